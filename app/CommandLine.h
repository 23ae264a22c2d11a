#pragma once

#include "startup/StartUpOptions.h"
#include "support/DateTime.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace tallyport {

class DiagnosticLog;

// The command line, read once: the command with its options, and the start-up's switches
// ("-P=", "-PROFILE=", "HIDESCREEN"), which may stand anywhere on the line. A line whose first
// word names no command opens the window.
struct CommandLine {
    enum class Command { Window, Help, Version, Export, Upgrade, Check, Verify, Profile, Invalid };

    Command command = Command::Window;
    StartUpOptions startUp;
    // The period as wall-clock readings, both ends included.
    DateTime from;
    DateTime to;
    std::optional<QString> directory;
    std::optional<QString> scripts;  // the schema upgrade's folder of SQL files
    QString exportFile;              // the file that verify checks
    std::optional<QString> summary;  // its summary, when not the one beside it
    // The connection profile's values that `profile` writes; the password never comes from here.
    std::optional<QString> user;
    std::optional<QString> alias;
    bool showProfile = false;  // `profile --show`: print it, write nothing
    QString error;             // why the line is invalid
    QStringList ignored;       // what the window has no use for, in the line's order
};

// `arguments` without the program's own name; `today` anchors "--month previous". A command is
// read strictly (an unknown option, a profile given twice make the line invalid); the window
// takes the first profile given and ignores every other argument.
CommandLine parseCommandLine(const QStringList& arguments, QDate today = QDate::currentDate());

// Notes each argument that the window ignored, and why, in the program's day log "Tallyport".
void logIgnoredArguments(const CommandLine& line, DiagnosticLog& log);

QString usageText();

}  // namespace tallyport
