#pragma once

#include "app/CommandLine.h"

#include <cstdio>

namespace tallyport {

// `tallyport verify FILE.epp [--summary FILE_INFO]`: checks an export file, and its summary (the
// one named, or "FILE.epp_INFO" beside it), before the accounting program imports it. Prints
// each finding with its line to `out`, at most 100 and then their count, and returns 0 for a
// clean file, 1 with findings, 2 when a file cannot be read (why goes to `err`).
int runVerifyCommand(const CommandLine& command, std::FILE* out = stdout, std::FILE* err = stderr);

}  // namespace tallyport
