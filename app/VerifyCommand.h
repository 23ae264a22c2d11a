#pragma once

#include <QStringList>

#include <cstdio>

namespace tallyport {

// `tallyport verify FILE.epp [--summary FILE_INFO]`: checks an export file, and its summary (the
// one named, or "FILE.epp_INFO" beside it), before the accounting program imports it. Prints
// each finding with its line to `out`, at most 100 and then their count, and returns 0 for a
// clean file, 1 with findings, 2 when a file cannot be read or the command line is wrong (why
// goes to `err`). `arguments` are the program's arguments, the command first.
int runVerifyCommand(const QStringList& arguments, std::FILE* out = stdout,
                     std::FILE* err = stderr);

}  // namespace tallyport
