#pragma once

#include "startup/ConsoleStartLog.h"
#include "startup/TSimpleComponents.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace tallyport {

class MessageSink;

// One line of a command's output, flushed at once.
void printLine(std::FILE* stream, const QString& text);

// Where a headless command finds the program's files.
struct ProgramFiles {
    QString folder;        // profiles, the embedded database, aliases.ini
    QString settingsPath;  // the configuration file
};

// The start-up of the window for a command without one: the profile ("Dirararo" unless the
// command line names another), the connection retried for the machine-wide
// "ConnectDeadlineSeconds", the start log on standard error, and the local database server
// started after many failed connections.
class HeadlessStartUp {
public:
    HeadlessStartUp(MessageSink& messages, const QStringList& arguments, const ProgramFiles& files,
                    std::FILE* err);
    HeadlessStartUp(const HeadlessStartUp&) = delete;
    HeadlessStartUp& operator=(const HeadlessStartUp&) = delete;

    // Raises Error "Brak połączenia z bazą danych" with the last failure's diagnosis when no
    // connection could be made. What it returns must be released before this object.
    std::unique_ptr<TSimpleComponents> open(TSimpleCompParts parts);

    // The connection's switches, for a command to set before `open`.
    ConnectionSwitches& switches() { return m_environment.settings.switches; }

private:
    ConsoleStartLog m_startLog;
    StartUpEnvironment m_environment;
};

}  // namespace tallyport
