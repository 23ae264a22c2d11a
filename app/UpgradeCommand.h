#pragma once

#include "app/CommandLine.h"
#include "app/HeadlessStartUp.h"

#include <cstdio>

namespace tallyport {

// `tallyport upgrade ...`: what the office program does when the administrator accepts the
// upgrade that the schema version check offers. It connects as the export does, walks an older
// schema up to 2.128 with the SQL files of the scripts folder ("upgrade" beside the program
// unless --scripts names one), printing each step to `out`, then runs the numbered changes;
// the step logs go to the program's folder. Ctrl+C stops it between two statements. Returns 0
// when all of it went through; otherwise prints why to `err` and returns 1.
int runUpgradeCommand(const CommandLine& command, const ProgramFiles& files,
                      std::FILE* out = stdout, std::FILE* err = stderr);

}  // namespace tallyport
