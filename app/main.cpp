// Tallyport: the export window, or with a command the same export without a window.

#include "app/CheckCommand.h"
#include "app/CommandLine.h"
#include "app/ExportCommand.h"
#include "app/UpgradeCommand.h"
#include "config/SettingsPath.h"
#include "ui/DialogMessageSink.h"
#include "ui/TfExport.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>

using namespace tallyport;

namespace {

void nameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Tallyport"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TALLYPORT_VERSION));
}

ProgramFiles programFiles() {
    return {QCoreApplication::applicationDirPath(), settingsPathFor()};
}

int runWindow(int argc, char** argv) {
    QApplication app(argc, argv);
    nameApplication();
    DialogMessageSink messages;
    TfExport window(messages, app.arguments().mid(1), programFiles());
    window.show();
    return app.exec();
}

// Headless: no display is needed.
int runCommand(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    nameApplication();
    const QStringList arguments = app.arguments().mid(1);
    const CommandLine command = parseCommandLine(arguments);
    switch (command.command) {
        case CommandLine::Command::Help:
            std::fputs(usageText().toLocal8Bit().constData(), stdout);
            return 0;
        case CommandLine::Command::Version:
            std::printf("Tallyport %s\n", TALLYPORT_VERSION);
            return 0;
        case CommandLine::Command::Invalid:
            std::fprintf(stderr, "%s\n\n%s", command.error.toLocal8Bit().constData(),
                         usageText().toLocal8Bit().constData());
            return 2;
        case CommandLine::Command::Export:
            return runExportCommand(command, arguments, programFiles());
        case CommandLine::Command::Upgrade:
            return runUpgradeCommand(command, arguments, programFiles());
        case CommandLine::Command::Check:
            return runCheckCommand(arguments, programFiles());
        case CommandLine::Command::Window:
            break;
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Only to choose the mode; the application object decodes the arguments for the work.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    if (parseCommandLine(arguments).command == CommandLine::Command::Window) {
        return runWindow(argc, argv);
    }
    return runCommand(argc, argv);
}
