#pragma once

#include "app/CommandLine.h"
#include "startup/ProgramFiles.h"

#include <QDate>

#include <cstdio>

namespace tallyport {

class Clock;

// `tallyport check`: for the administrator who sets up a head office. Prints where the program's
// files are and what the connection takes from them (the profile and its file, the user, the
// alias and its file, the connection without the password), then connects as the export does
// and prints, one line each, the database and the way to it, the server's name and version
// as it reports them, the schema version and whether the version check passes, the stored
// "OutputDir" and "DataExportu", and the number of sales documents of `today`'s month, read
// with the export's own statements. Connects once, without waiting or retrying. Writes no
// profile and no registry value: a missing profile is followed through in memory, and `files`
// is used unprepared. Returns 0 when the export could run; otherwise prints the export's message
// for the failure to `err` and returns 1. `clock`: the machine's when null.
int runCheckCommand(const CommandLine& command, const ProgramFiles& files, std::FILE* out = stdout,
                    std::FILE* err = stderr, QDate today = QDate::currentDate(),
                    Clock* clock = nullptr);

}  // namespace tallyport
