#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tallyport {

// What the command line asks for. Profile switches ("-P=", "-PROFILE=") and "HIDESCREEN" are
// left to the start-up, which reads them from the raw arguments.
struct CommandLine {
    enum class Command { Window, Help, Export, Upgrade, Invalid };

    Command command = Command::Window;
    QDateTime from;
    QDateTime to;
    std::optional<QString> directory;
    std::optional<QString> scripts;  // the schema upgrade's folder of SQL files
    QString error;                   // why the line is invalid
};

// `arguments` without the program's own name.
CommandLine parseCommandLine(const QStringList& arguments);

QString usageText();

}  // namespace tallyport
