/*
 * Runs the whole check of one export file: its lines go from EppLineReader through EppBlockGrammar
 * to EppContentChecker, all adding to the same Findings. The facts the checker gathered are then
 * held against the summary file. A file that cannot be read throws Error, while faults in the
 * content only become findings.
 */
#include "verify/ExportFileVerification.h"

#include "support/Error.h"
#include "verify/EppBlockGrammar.h"
#include "verify/EppContentChecker.h"
#include "verify/EppLineReader.h"
#include "verify/SummaryFileCheck.h"

#include <QFile>
#include <QFileInfo>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void failRead(const QString& path, const QString& why) {
    throw Error(u"Nie można odczytać pliku %1: %2"_s.arg(path, why));
}

// Checked before opening: opening a pipe blocks until a writer comes, and a device such as
// /dev/zero never ends.
void openForReading(QFile& file) {
    const QFileInfo info(file.fileName());
    // A path that does not exist passes this test and then fails in open with the file's own error
    // text.
    if (info.exists() && !info.isFile()) {
        failRead(file.fileName(), u"to nie jest zwykły plik (katalog, potok, urządzenie)"_s);
    }
    if (!file.open(QIODevice::ReadOnly)) {
        failRead(file.fileName(), file.errorString());
    }
}

void checkReadToTheEnd(const QFile& file) {
    if (file.error() != QFileDevice::NoError) {
        failRead(file.fileName(), file.errorString());
    }
}

}  // namespace

ExportFileVerification ExportFileVerification::run(const QString& path,
                                                   const std::optional<QString>& summaryPath) {
    ExportFileVerification result;
    result.exportPath = path;
    result.summaryPath = summaryPath;
    // The "_INFO" summary beside the file is looked for only when no summary path is given.
    if (!summaryPath && QFileInfo::exists(path + u"_INFO"_s)) {
        result.summaryPath = path + u"_INFO"_s;
    }

    QFile file(path);
    openForReading(file);
    EppContentChecker content(result.findings);
    EppBlockGrammar grammar(content, result.findings);
    EppLineReader lines(file, result.findings, FindingFile::Export);
    while (const std::optional<QString> line = lines.next()) {
        grammar.line(lines.lineNumber(), *line);
    }
    // The reader takes a failed read for the end of the file, so the file's error is checked
    // before the grammar is told the file has ended.
    checkReadToTheEnd(file);
    grammar.end(lines.lineNumber());
    // The facts are copied only after the grammar's end, and the summary is checked after that,
    // since it is held against them.
    result.facts = content.facts();

    if (result.summaryPath) {
        QFile summary(*result.summaryPath);
        openForReading(summary);
        // The summary is given the export's name without its directory.
        checkSummaryFile(summary, QFileInfo(path).fileName(), result.facts, result.findings);
        checkReadToTheEnd(summary);
    }
    return result;
}

}  // namespace tallyport
