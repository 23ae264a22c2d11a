#include "app/ExportCommand.h"

#include "app/ExportAction.h"
#include "app/ExportSettings.h"
#include "registry/TRegAccess.h"
#include "startup/StandardErrorMessageSink.h"
#include "startup/TSimpleComponents.h"
#include "startup/TdmMainODAC.h"
#include "support/Error.h"

#include <QDir>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

void printLine(std::FILE* stream, const QString& text) {
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stream);
}

}  // namespace

int runExportCommand(const CommandLine& command, const QStringList& arguments,
                     const ProgramFiles& files, std::FILE* out, std::FILE* err) {
    StandardErrorMessageSink messages(err);
    HeadlessStartUp startUp(messages, arguments, files, err);
    std::unique_ptr<TSimpleComponents> components;
    try {
        components = startUp.open(scpMainOdac | scpGlobalReg | scpLocalReg | scpUserReg);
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
