#pragma once

#include "app/CommandLine.h"
#include "startup/ProgramFiles.h"

#include <cstdio>

namespace tallyport {

// `tallyport profile`: writes the connection profile ("Dirararo" unless "-P=" names another) in
// the folder the start-up reads, as every profile is stored, with the password read from `in`:
// a command line is seen by every user of the machine and kept in shell histories. An existing
// profile keeps the values not given. Prints the profile as `--show` does and returns 0; 2 for
// a wrong command line or a value the profile file cannot hold as given (nothing written), 1
// when the file cannot be written.
//
// With `--show` it writes nothing and prints the profile the start-up would use, without the
// password: its file (or the built-in values a first export writes), user, alias and alias
// file, and the connection it makes.
int runProfileCommand(const CommandLine& command, const ProgramFiles& files, std::FILE* in = stdin,
                      std::FILE* out = stdout, std::FILE* err = stderr);

}  // namespace tallyport
