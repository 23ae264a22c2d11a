#include "app/ExportCommand.h"

#include "app/ExportAction.h"
#include "app/ExportSettings.h"
#include "registry/TRegAccess.h"
#include "startup/ConsoleStartLog.h"
#include "startup/StandardErrorMessageSink.h"
#include "startup/TSimpleComponents.h"
#include "startup/TdmMainODAC.h"
#include "startup/TdmStartORA.h"
#include "support/Error.h"
#include "support/MachineSettings.h"

#include <QDir>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// How long the command line retries the connection; machine-wide, five minutes by default.
constexpr QStringView kCommandLineKey = u"\\Software\\Orvel\\Vantora\\Tallyport";
constexpr QStringView kConnectDeadlineName = u"ConnectDeadlineSeconds";

void printLine(std::FILE* stream, const QString& text) {
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stream);
}

}  // namespace

int runExportCommand(const CommandLine& command, const QStringList& arguments,
                     const ProgramFiles& files, std::FILE* out, std::FILE* err) {
    StandardErrorMessageSink messages(err);
    ConsoleStartLog startLog(arguments, err);
    StartUpEnvironment environment{messages, arguments, &startLog, files.folder};
    const std::optional<int> deadline =
        MachineSettings().readInteger(kCommandLineKey, kConnectDeadlineName);
    if (deadline && *deadline > 0) {
        environment.settings.switches.ConnectDeadline = std::chrono::seconds(*deadline);
    }
    // After many failed connections the local database server is started, as the window does.
    environment.startLocalDatabase = [&startLog, &files](TProfileList& profiles) {
        StartLocalDatabase({startLog, profiles, files.folder});
    };
    std::unique_ptr<TSimpleComponents> components;
    try {
        components = TSimpleComponents::CreateDirararo(
            scpMainOdac | scpGlobalReg | scpLocalReg | scpUserReg, environment);
    } catch (const ENoConnection& error) {
        // Why the last attempt failed: the retries may have ended before showing any message.
        printLine(err, error.diagnosis().isEmpty() ? error.message()
                                                   : error.message() + u": "_s + error.diagnosis());
        return 1;
    } catch (const Error& error) {
        printLine(err, error.message());
        return 1;
    }

    TRegAccess* globalRegistry = components->globalRegistry();
    QString directory = command.directory.value_or(QString());
    if (globalRegistry != nullptr) {
        rewizor::ensureLastExportDate(*globalRegistry);
        if (!command.directory) {
            directory = rewizor::outputDir(*globalRegistry);
        }
    }
    const ExportRequest request{directory, command.from, command.to};
    try {
        const QString exported = exportPeriod(
            files.settingsPath, components->mainModule()->GetSession(), globalRegistry, request);
        printLine(out, QDir::toNativeSeparators(exported));
        return 0;
    } catch (const Error& error) {
        printLine(err, exportFailureMessage(error.message()));
        return 1;
    }
}

}  // namespace tallyport
