// Tallyport: the export window, or with a command the same export without a window.

#include "app/CommandLine.h"
#include "app/ExportCommand.h"
#include "config/SettingsPath.h"

#include <QCoreApplication>

#include <cstdio>

using namespace tallyport;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tallyport"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TALLYPORT_VERSION));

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
            return runExportCommand(command, arguments,
                                    {QCoreApplication::applicationDirPath(), settingsPathFor()});
        case CommandLine::Command::Window:
            break;
    }
    std::fprintf(stderr,
                 "Okno eksportu nie jest dostępne w tej wersji; użyj polecenia export.\n\n%s",
                 usageText().toLocal8Bit().constData());
    return 2;
}
