/*
 * Runs the export from the command line. It checks the folder argument, opens the connection and
 * registries through HeadlessStartUp, picks the folder and creates it when asked, then calls
 * exportPeriod with an observer that counts documents and shows progress. Results go to out and
 * messages to err, with exit code 0, 1 or 2. The interrupt guard and the progress line live in an
 * inner block, so both end, and the progress line gets its newline, before the result is printed.
 */
#include "app/ExportCommand.h"

#include "app/CancelOnInterrupt.h"
#include "app/CommandOutput.h"
#include "app/ExportAction.h"
#include "app/ExportSettings.h"
#include "export/ExportCancelled.h"
#include "registry/TRegAccess.h"
#include "sql/access/TOraSession.h"
#include "startup/StandardErrorMessageSink.h"
#include "startup/TSimpleComponents.h"
#include "startup/TdmMainODAC.h"
#include "support/Error.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// One line on a terminal, rewritten in place; nothing when the stream is a file or a pipe.
class TerminalProgress {
public:
    // Progress shows only when the stream is a terminal; for a file or pipe m_stream stays null
    // and show does nothing.
    explicit TerminalProgress(std::FILE* stream)
        : m_stream(isatty(fileno(stream)) ? stream : nullptr) {}
    // Ends the rewritten line so later output starts on a fresh line; skipped when nothing was
    // shown.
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
        // The carriage return moves back to the line's start, so each call overwrites the last,
        // e.g. "Dokumenty: 3 z 10".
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

int runExportCommand(const CommandLine& command, const ProgramFiles& files, std::FILE* out,
                     std::FILE* err) {
    // An empty folder would be the root folder: a wrong command line, found before connecting.
    if (command.directory && command.directory->isEmpty()) {
        printLine(err, u"Folder eksportu (--dir) nie może być pusty"_s);
        return 2;
    }
    StandardErrorMessageSink messages(err);
    HeadlessStartUp startUp(messages, command.startUp, files, err);
    const std::unique_ptr<TSimpleComponents> components = startUp.openForExport(err);
    if (!components) {
        return 1;
    }

    TRegAccess* globalRegistry = components->globalRegistry();
    // With --dir the given folder wins; otherwise the registry's stored folder, or an empty string
    // when there is no registry.
    QString directory = command.directory.value_or(QString());
    if (globalRegistry != nullptr) {
        // Writes the default last-export date when the registry lacks one, before the export runs.
        rewizor::ensureLastExportDate(*globalRegistry);
        if (!command.directory) {
            directory = rewizor::outputDir(*globalRegistry);
        }
    }
    // Only the folder asked for here: a stored one that is missing may be a share not mounted,
    // which a new local folder would hide.
    if (command.directory && !QFileInfo::exists(directory)) {
        if (!QDir().mkpath(directory)) {
            printLine(err, exportFailureMessage(u"Nie można utworzyć katalogu eksportu %1"_s.arg(
                               QDir::toNativeSeparators(directory))));
            return 1;
        }
        printLine(err,
                  u"Utworzono katalog eksportu: %1"_s.arg(QDir::toNativeSeparators(directory)));
    }
    const ExportRequest request{directory, command.from, command.to};
    TOraSession& session = components->mainModule()->GetSession();
    try {
        ExportOutcome outcome;
        // Holds the count from the last progress call; stays 0 when the observer is never called.
        qsizetype documents = 0;
        {
            // Both the guard and the progress line end at the block's close, so the progress
            // newline comes before the result line.
            const CancelOnInterrupt interrupt(session);
            TerminalProgress progress(err);
            ExportObserver observer;
            observer.progress = [&progress, &documents](qsizetype written, qsizetype total) {
                documents = written;
                progress.show(written, total);
            };
            observer.cancelRequested = &CancelOnInterrupt::requested;
            outcome =
                exportPeriod(files.settingsFile(), session, globalRegistry, request, observer);
        }
        printLine(out, u"%1 (dokumentów: %2)"_s.arg(QDir::toNativeSeparators(outcome.exportFile))
                           .arg(documents));
        // The file exists but the registry was not updated: the path is still printed, yet the
        // exit code is 1.
        if (!outcome.remembered) {
            printLine(err, notRememberedMessage(outcome.exportFile));
            return 1;
        }
        return 0;
    } catch (const ExportCancelled& cancelled) {
        // A cancelled run exits 1 with the cancel's own text, without the export failure prefix.
        printLine(err, cancelled.message());
        return 1;
    } catch (const Error& error) {
        printLine(err, exportFailureMessage(error.message()));
        return 1;
    }
}

}  // namespace tallyport
