#include "app/HeadlessStartUp.h"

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

void printLine(std::FILE* stream, const QString& text) {
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stream);
}

HeadlessStartUp::HeadlessStartUp(MessageSink& messages, const QStringList& arguments,
                                 const ProgramFiles& files, std::FILE* err)
    : m_startLog(arguments, err), m_environment{messages, arguments, &m_startLog, files.folder} {
    const std::optional<int> deadline =
        MachineSettings().readInteger(kCommandLineKey, kConnectDeadlineName);
    if (deadline && *deadline > 0) {
        m_environment.settings.switches.ConnectDeadline = std::chrono::seconds(*deadline);
    }
    // After many failed connections the local database server is started, as the window does.
    m_environment.startLocalDatabase = [this, folder = files.folder](TProfileList& profiles) {
        StartLocalDatabase({m_startLog, profiles, folder});
    };
}

std::unique_ptr<TSimpleComponents> HeadlessStartUp::open(TSimpleCompParts parts) {
    try {
        return TSimpleComponents::CreateDirararo(parts, m_environment);
    } catch (const ENoConnection& error) {
        // Why the last attempt failed: the retries may have ended before showing any message.
        if (error.diagnosis().isEmpty()) {
            throw;
        }
        throw Error(error.message() + u": "_s + error.diagnosis());
    }
}

}  // namespace tallyport
