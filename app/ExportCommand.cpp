#include "app/ExportCommand.h"

#include "app/ExportAction.h"
#include "app/ExportSettings.h"
#include "export/ExportCancelled.h"
#include "registry/TRegAccess.h"
#include "startup/StandardErrorMessageSink.h"
#include "startup/TSimpleComponents.h"
#include "startup/TdmMainODAC.h"
#include "support/Error.h"

#include <QDir>

#include <csignal>

#include <unistd.h>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// Set by Ctrl+C while the export runs; the run stops cleanly at the next document.
volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void requestCancel(int) {
    g_interrupted = 1;
}

// Ctrl+C cancels the export instead of killing the process, so that no temporary file is left
// and the earlier export stays; the previous handler returns with the scope.
class CancelOnInterrupt {
public:
    CancelOnInterrupt() : m_previous(std::signal(SIGINT, requestCancel)) { g_interrupted = 0; }
    ~CancelOnInterrupt() { std::signal(SIGINT, m_previous); }
    CancelOnInterrupt(const CancelOnInterrupt&) = delete;
    CancelOnInterrupt& operator=(const CancelOnInterrupt&) = delete;

    static bool requested() { return g_interrupted != 0; }

private:
    void (*m_previous)(int);
};

// One line on a terminal, rewritten in place; nothing when the stream is a file or a pipe.
class TerminalProgress {
public:
    explicit TerminalProgress(std::FILE* stream)
        : m_stream(isatty(fileno(stream)) ? stream : nullptr) {}
    ~TerminalProgress() {
        if (m_shown) {
            std::fputc('\n', m_stream);
            std::fflush(m_stream);
        }
    }
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    void show(qsizetype written, qsizetype total) {
        if (m_stream == nullptr) {
            return;
        }
        const QString line = u"\rDokumenty: %1 z %2"_s.arg(written).arg(total);
        std::fputs(line.toLocal8Bit().constData(), m_stream);
        std::fflush(m_stream);
        m_shown = true;
    }

private:
    std::FILE* m_stream;
    bool m_shown = false;
};

}  // namespace

int runExportCommand(const CommandLine& command, const QStringList& arguments,
                     const ProgramFiles& files, std::FILE* out, std::FILE* err) {
    // An empty folder would be the root folder: a wrong command line, found before connecting.
    if (command.directory && command.directory->isEmpty()) {
        printLine(err, u"Folder eksportu (--dir) nie może być pusty"_s);
        return 2;
    }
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
        QString exported;
        {
            const CancelOnInterrupt interrupt;
            TerminalProgress progress(err);
            ExportObserver observer;
            observer.progress = [&progress](qsizetype written, qsizetype total) {
                progress.show(written, total);
            };
            observer.cancelRequested = &CancelOnInterrupt::requested;
            exported = exportPeriod(files.settingsPath, components->mainModule()->GetSession(),
                                    globalRegistry, request, observer);
        }
        printLine(out, QDir::toNativeSeparators(exported));
        return 0;
    } catch (const ExportCancelled& cancelled) {
        printLine(err, cancelled.message());
        return 1;
    } catch (const Error& error) {
        printLine(err, exportFailureMessage(error.message()));
        return 1;
    }
}

}  // namespace tallyport
