#pragma once

#include "support/DateTime.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace tallyport {

// What the command line asks for. Profile switches ("-P=", "-PROFILE=") and "HIDESCREEN" are
// left to the start-up, which reads them from the raw arguments.
struct CommandLine {
    enum class Command { Window, Help, Version, Export, Upgrade, Check, Invalid };

    Command command = Command::Window;
    // The period as wall-clock readings, both ends included.
    DateTime from;
    DateTime to;
    std::optional<QString> directory;
    std::optional<QString> scripts;  // the schema upgrade's folder of SQL files
    QString error;                   // why the line is invalid
};

// `arguments` without the program's own name; `today` anchors "--month previous".
CommandLine parseCommandLine(const QStringList& arguments, QDate today = QDate::currentDate());

QString usageText();

}  // namespace tallyport
