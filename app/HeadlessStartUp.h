#pragma once

#include "startup/ConsoleStartLog.h"
#include "startup/ProgramFiles.h"
#include "startup/TSimpleComponents.h"

#include <QString>

#include <cstdio>
#include <memory>

namespace tallyport {

class MessageSink;

// The start-up of the window for a command without one: the profile ("Dirararo" unless the
// command line names another), the connection retried for the machine-wide
// "ConnectDeadlineSeconds", the start log on standard error, and the local database server
// started after many failed connections.
class HeadlessStartUp {
public:
    // `clock` times the connection retries; null: the machine's.
    HeadlessStartUp(MessageSink& messages, const StartUpOptions& options, const ProgramFiles& files,
                    std::FILE* err, Clock* clock = nullptr);
    HeadlessStartUp(const HeadlessStartUp&) = delete;
    HeadlessStartUp& operator=(const HeadlessStartUp&) = delete;

    // Raises Error "Brak połączenia z bazą danych" with the last failure's diagnosis when no
    // connection could be made. What it returns must be released before this object.
    std::unique_ptr<TSimpleComponents> open(TSimpleCompParts parts);
    // What the export opens: the main module and the three registries. Null when no connection
    // could be made, the failure printed to `err`.
    std::unique_ptr<TSimpleComponents> openForExport(std::FILE* err);

    // The connection's switches, for a command to set before `open`.
    ConnectionSwitches& switches() { return m_environment.settings.switches; }
    // For a command that writes no file: a missing profile is made in memory only.
    void keepProfilesInMemory() { m_environment.profileWrites = ProfileWrites::InMemory; }

private:
    ConsoleStartLog m_startLog;
    StartUpEnvironment m_environment;
};

}  // namespace tallyport
