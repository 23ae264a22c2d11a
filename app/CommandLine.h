#pragma once

#include "startup/StartUpOptions.h"
#include "support/DateTime.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace tallyport {

// The command line, read once: the command with its options, and the start-up's switches
// ("-P=", "-PROFILE=", "HIDESCREEN"), which may stand anywhere on the line.
struct CommandLine {
    enum class Command { Window, Help, Version, Export, Upgrade, Check, Verify, Invalid };

    Command command = Command::Window;
    StartUpOptions startUp;
    // The period as wall-clock readings, both ends included.
    DateTime from;
    DateTime to;
    std::optional<QString> directory;
    std::optional<QString> scripts;  // the schema upgrade's folder of SQL files
    QString exportFile;              // the file that verify checks
    std::optional<QString> summary;  // its summary, when not the one beside it
    QString error;                   // why the line is invalid
};

// `arguments` without the program's own name; `today` anchors "--month previous".
CommandLine parseCommandLine(const QStringList& arguments, QDate today = QDate::currentDate());

QString usageText();

}  // namespace tallyport
