#pragma once

#include "profiles/ConnectionSettings.h"
#include "startup/ProgramFiles.h"
#include "startup/StartUpOptions.h"

#include <QString>
#include <QStringList>

namespace tallyport {

// The connection profile a start-up with the given options connects with, found as the start-up
// finds it but without writing a file: where the profile's file is missing, the values that the
// first start-up writes there.
struct ProfileInUse {
    enum class Source {
        File,        // read from its file
        Unreadable,  // its file exists but cannot be read: the fallback values
        NotWritten,  // no file yet: the built-in values, written by the first export
    };

    QString name;
    QString file;
    Source source = Source::File;
    TRecVantoraProfile profile;

    static ProfileInUse find(const ProgramFiles& files, const StartUpOptions& options);

    // For the administrator, one line each: the profile and its file, the user, the alias and
    // the alias file it is looked up in (or the server in direct mode), and the connection it
    // makes, without the password.
    QStringList describe(const AliasFiles& aliases) const;
};

}  // namespace tallyport
