#include "app/HeadlessStartUp.h"

#include "app/CommandOutput.h"
#include "app/FirstRunHint.h"
#include "startup/StandardErrorMessageSink.h"
#include "startup/TdmStartORA.h"
#include "support/Error.h"
#include "support/MachineSettings.h"

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// How long a command retries the connection; machine-wide, five minutes by default.
constexpr QStringView kCommandLineKey = u"\\Software\\Orvel\\Vantora\\Tallyport";
constexpr QStringView kConnectDeadlineName = u"ConnectDeadlineSeconds";

}  // namespace

HeadlessStartUp::HeadlessStartUp(MessageSink& messages, const StartUpOptions& options,
                                 const ProgramFiles& files, std::FILE* err, Clock* clock)
    : m_startLog(options.hideStartLog, err),
      m_environment{messages, options, &m_startLog, files, clock} {
    const std::optional<int> deadline =
        MachineSettings().readInteger(kCommandLineKey, kConnectDeadlineName);
    if (deadline && *deadline > 0) {
        m_environment.settings.switches.ConnectDeadline = std::chrono::seconds(*deadline);
    }
    // The failure that ends the retries is said once, in the last message (see open).
    m_environment.settings.switches.ShowEndingFailure = false;
    // After many failed connections the local database server is started, as the window does.
    m_environment.startLocalDatabase = [this, files](TProfileList& profiles) {
        StartLocalDatabase({m_startLog, profiles, files.aliasFiles()});
    };
}

std::unique_ptr<TSimpleComponents> HeadlessStartUp::open(TSimpleCompParts parts) {
    try {
        return TSimpleComponents::CreateDirararo(parts, m_environment);
    } catch (const ENoConnection& error) {
        // Why the last attempt failed: the retries may have ended before showing any message.
        QString message = error.message();
        if (!error.diagnosis().isEmpty()) {
            message += u": "_s + withConsoleLineBreaks(error.diagnosis());
        }
        if (const QString hint = firstRunHint(m_environment.files); !hint.isEmpty()) {
            message += u'\n' + hint;
        }
        throw Error(message);
    }
}

std::unique_ptr<TSimpleComponents> HeadlessStartUp::openForExport(std::FILE* err) {
    try {
        return open(scpMainOdac | scpGlobalReg | scpLocalReg | scpUserReg);
    } catch (const Error& error) {
        printLine(err, error.message());
        return nullptr;
    }
}

}  // namespace tallyport
