#pragma once

#include "app/CommandLine.h"
#include "app/HeadlessStartUp.h"

#include <QString>

#include <cstdio>

namespace tallyport {

// `tallyport export ...`: the start-up of the export window (profile, connection, registries),
// the export, and the registry values the window stores. A folder named by `--dir` that does not
// exist is made first, and said so on `err`. Prints the export file's path and the documents it
// holds to `out` ("PATH (dokumentów: N)") and returns 0; on failure prints the window's message to
// `err` and returns 1; an empty folder returns 2 before connecting. An export whose folder and
// period could not be stored prints its path and then says so on `err`, returning 1. On a terminal
// `err` shows the progress, and Ctrl+C cancels the export, the statement waiting on the server
// included (1, nothing written).
int runExportCommand(const CommandLine& command, const ProgramFiles& files, std::FILE* out = stdout,
                     std::FILE* err = stderr);

}  // namespace tallyport
