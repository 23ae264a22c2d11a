#pragma once

#include "app/CommandLine.h"
#include "app/HeadlessStartUp.h"

#include <QString>
#include <QStringList>

#include <cstdio>

namespace tallyport {

// `tallyport export ...`: the start-up of the export window (profile, connection, registries),
// the export, and the registry values the window stores. Prints the export file's path to `out`
// and returns 0; on failure prints the window's message to `err` and returns 1; an empty folder
// returns 2 before connecting. On a terminal `err`
// shows the progress, and Ctrl+C cancels the export (1, nothing written).
int runExportCommand(const CommandLine& command, const QStringList& arguments,
                     const ProgramFiles& files, std::FILE* out = stdout, std::FILE* err = stderr);

}  // namespace tallyport
