/*
 * Runs the export file verification and reports it. It prints the shown findings with their file
 * and line, then a count of the findings not shown. It notes when the summary's amounts could not
 * be checked, then prints either the findings total or a success line with the counts. An Error
 * while reading maps to exit code 2.
 */
#include "app/VerifyCommand.h"

#include "app/CommandOutput.h"
#include "support/Error.h"
#include "verify/ExportFileVerification.h"

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

constexpr int kClean = 0;
constexpr int kFindings = 1;
constexpr int kUnreadable = 2;

QString fileOf(const ExportFileVerification& result, FindingFile file) {
    // A finding outside the export file names the summary path, or an empty one when no summary
    // was verified.
    return file == FindingFile::Export ? result.exportPath : result.summaryPath.value_or(QString());
}

}  // namespace

int runVerifyCommand(const CommandLine& command, std::FILE* out, std::FILE* err) {
    try {
        const ExportFileVerification result =
            ExportFileVerification::run(command.exportFile, command.summary);
        const QList<Finding> shown = result.findings.first();
        for (const Finding& finding : shown) {
            printLine(out, u"%1, wiersz %2: %3"_s.arg(fileOf(result, finding.file))
                               .arg(finding.line)
                               .arg(finding.reason));
        }
        // first() may hold fewer findings than total(); the rest are only counted here.
        if (result.findings.total() > shown.size()) {
            printLine(out, u"… i dalsze: %1"_s.arg(result.findings.total() - shown.size()));
        }
        // With a summary present but its counted amounts unknown, the amount comparison was
        // skipped, and the operator is told so.
        if (result.summaryPath && !result.facts.countedKnown) {
            printLine(out,
                      u"Kwot podsumowania nie sprawdzono: korekta niesie w pliku tylko zmianę "
                      u"względem dokumentu korygowanego."_s);
        }
        if (!result.findings.isEmpty()) {
            printLine(out, u"Znalezione błędy: %1"_s.arg(result.findings.total()));
            return kFindings;
        }
        printLine(
            out,
            u"Plik poprawny: %1 (dokumenty: %2, kontrahenci: %3%4)"_s.arg(command.exportFile)
                .arg(result.facts.documents)
                .arg(result.facts.contractors)
                .arg(result.summaryPath ? u"; podsumowanie %1 zgodne"_s.arg(*result.summaryPath)
                                        : QString()));
        return kClean;
    } catch (const Error& error) {
        printLine(err, error.message());
        return kUnreadable;
    }
}

}  // namespace tallyport
