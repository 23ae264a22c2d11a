// Tallyport: the export window, or with a command the same export without a window.

#include "app/CheckCommand.h"
#include "app/CommandLine.h"
#include "app/DisplayAvailability.h"
#include "app/ExportCommand.h"
#include "app/PolishQtTexts.h"
#include "app/ProfileCommand.h"
#include "app/UpgradeCommand.h"
#include "app/VerifyCommand.h"
#include "startup/ProgramFiles.h"
#include "support/Log.h"
#include "support/NumericLocale.h"
#include "ui/DialogMessageSink.h"
#include "ui/TfExport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>

#include <cstdio>

using namespace tallyport;

namespace {

constexpr int kQtMessageLogDays = 21;

// Every run, window or command, begins here once its application object is made.
void nameApplication() {
    useNeutralNumericLocale();
    QCoreApplication::setApplicationName(QStringLiteral("Tallyport"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TALLYPORT_VERSION));
}

// The package builds the installed program; a program built and run from its folder keeps its
// files beside itself.
ProgramFiles programFiles() {
    return TALLYPORT_INSTALLED_LAYOUT ? ProgramFiles::installed() : ProgramFiles::besideProgram();
}

// The program's files for a run that works with them, the user's folders made on first use.
ProgramFiles preparedProgramFiles() {
    const ProgramFiles files = programFiles();
    for (const QString& failure : files.prepareUserFolders()) {
        std::fprintf(stderr, "%s\n", failure.toLocal8Bit().constData());
    }
    return files;
}

int runWindow(int argc, char** argv, const CommandLine& command) {
    if (!displayAvailable()) {
        // A command word mistyped on a machine without a screen reads as the window's line.
        if (!command.ignored.isEmpty()) {
            std::fprintf(stderr, "Nieznane polecenie lub parametr: %s\n",
                         command.ignored.join(u' ').toLocal8Bit().constData());
        }
        std::fputs(
            "Brak ekranu, na którym można pokazać okno programu (zmienna DISPLAY nie jest "
            "ustawiona).\nBez okna: \"tallyport export --month RRRR-MM\" eksportuje "
            "miesiąc, \"tallyport check\" sprawdza połączenie z bazą danych, "
            "\"tallyport --help\" wymienia wszystkie polecenia.\n",
            stderr);
        return 1;
    }
    QApplication app(argc, argv);
    nameApplication();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tallyport.png")));
    logIgnoredArguments(command, DiagnosticLog::process());
    const PolishQtTexts qtTexts;
    DialogMessageSink messages;
    TfExport window(messages, command.startUp, preparedProgramFiles());
    window.show();
    return app.exec();
}

// The database driver's own warnings (a server's notice, a statement it could not free on a
// broken connection) go to a log: on the terminal they would bury the message that says what
// happened.
void logQtMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    DiagnosticLog::process().write(u"QtMessages", text, kQtMessageLogDays);
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
}

// Headless: no display is needed.
int runCommand(int argc, char** argv, const CommandLine& command) {
    QCoreApplication app(argc, argv);
    nameApplication();
    // The system's reasons ("Brak pliku lub katalogu") in the window's words.
    const PolishQtTexts qtTexts;
    qInstallMessageHandler(logQtMessage);
    switch (command.command) {
        case CommandLine::Command::Help:
            std::fputs((usageText() + u'\n' + programFiles().describe()).toLocal8Bit().constData(),
                       stdout);
            return 0;
        case CommandLine::Command::Version:
            std::printf("Tallyport %s\n", TALLYPORT_VERSION);
            return 0;
        case CommandLine::Command::Invalid:
            std::fprintf(stderr, "%s\n\n%s", command.error.toLocal8Bit().constData(),
                         usageText().toLocal8Bit().constData());
            return 2;
        case CommandLine::Command::Export:
            return runExportCommand(command, preparedProgramFiles());
        case CommandLine::Command::Upgrade:
            return runUpgradeCommand(command, preparedProgramFiles());
        case CommandLine::Command::Check:
            // Nothing prepared: check writes no file of the user's.
            return runCheckCommand(command, programFiles());
        case CommandLine::Command::Profile:
            return runProfileCommand(command,
                                     command.showProfile ? programFiles() : preparedProgramFiles());
        case CommandLine::Command::Verify:
            return runVerifyCommand(command);
        case CommandLine::Command::Window:
            break;
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Read once, before the application object, which decides between a window and none.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const CommandLine command = parseCommandLine(arguments);
    if (command.command == CommandLine::Command::Window) {
        return runWindow(argc, argv, command);
    }
    return runCommand(argc, argv, command);
}
