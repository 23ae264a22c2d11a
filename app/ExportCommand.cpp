#include "app/ExportCommand.h"

#include "app/ExportAction.h"
#include "app/ExportSettings.h"
#include "startup/ConsoleStartLog.h"
#include "startup/MainModuleSettings.h"
#include "startup/ProcessRegistries.h"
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
    const std::optional<int> deadline =
        MachineSettings().readInteger(kCommandLineKey, kConnectDeadlineName);
    if (deadline && *deadline > 0) {
        mainModuleSettings().switches.ConnectDeadline = std::chrono::seconds(*deadline);
    }

    StandardErrorMessageSink messages(err);
    ConsoleStartLog startLog(arguments, err);
    StartUpEnvironment environment{messages, arguments, &startLog, files.folder};
    // After many failed connections the local database server is started, as the window does.
    environment.startLocalDatabase = [&startLog, &files] {
        StartLocalDatabase({startLog, files.folder});
    };
    std::unique_ptr<TSimpleComponents> components;
    try {
        components = TSimpleComponents::CreateDirararo(
            scpMainOdac | scpGlobalReg | scpLocalReg | scpUserReg, environment);
    } catch (const Error& error) {
        printLine(err, error.message());
        return 1;
    }

    TRegAccess* globalRegistry = GlobalReg();
    QString directory = command.directory.value_or(QString());
    if (globalRegistry != nullptr) {
        rewizor::ensureLastExportDate(*globalRegistry);
        if (!command.directory) {
            directory = rewizor::outputDir(*globalRegistry);
        }
    }
    const ExportRequest request{directory, command.from, command.to};
    try {
        const QString exported =
            exportPeriod(files.settingsPath, dmMainODAC()->GetSession(), globalRegistry, request);
        printLine(out, QDir::toNativeSeparators(exported));
        return 0;
    } catch (const Error& error) {
        printLine(err, exportFailureMessage(error.message()));
        return 1;
    }
}

}  // namespace tallyport
