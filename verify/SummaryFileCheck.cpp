#include "verify/SummaryFileCheck.h"

#include "verify/EppLineReader.h"
#include "verify/RecordFields.h"

#include <QRegularExpression>
#include <QStringList>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kSummaryLines = 7;

void report(Findings& findings, qsizetype line, const QString& reason) {
    findings.add(FindingFile::Summary, line, FindingKind::Summary, reason);
}

// A file name that carries the period ("EX240301-0000_240331-2359_1.epp") against the period of
// the [INFO] record.
void checkNamedPeriod(const QString& name, const ExportFileFacts& facts, Findings& findings) {
    // For "EX240301-0000_240331-2359_1.epp" the captures are 240301 and 240331, giving
    // "240301-240331". The $ anchors only the end, so a name with a path before it still matches.
    static const QRegularExpression stamp(u"(\\d{6})-\\d{4}_(\\d{6})-\\d{4}_[^_]*\\.epp$"_s);
    const QRegularExpressionMatch match = stamp.match(name);
    if (!match.hasMatch() || facts.periodStart.isEmpty()) {
        return;
    }
    const QString named = match.captured(1) + u'-' + match.captured(2);
    // mid(2) drops the first two characters of each stored period value before it is compared with
    // the six digits of the stamp.
    const QString period = facts.periodStart.mid(2) + u'-' + facts.periodEnd.mid(2);
    if (named != period) {
        report(findings, 1,
               u"okres w nazwie pliku (%1) różni się od okresu w rekordzie [INFO] (%2)"_s.arg(
                   named, period));
    }
}

void checkTotal(const QString& text, qsizetype line, QStringView label, qint64 fileTotal,
                const ExportFileFacts& facts, Findings& findings) {
    // The label must match exactly, spaces included, and the rest must be an amount: "Vat
    // : 12.30" reads as 1230. Totals are compared only when the export's sums are known.
    const std::optional<qint64> amount =
        text.startsWith(label) ? amountInHundredths(QStringView(text).sliced(label.size()))
                               : std::nullopt;
    if (!amount) {
        report(findings, line,
               u"oczekiwano \"%1\" i kwoty w postaci 0.00, jest: %2"_s.arg(label, text));
    } else if (facts.countedKnown && *amount != fileTotal) {
        report(findings, line,
               u"%1%2, a dokumenty pliku sumują się do %3"_s.arg(label, formatHundredths(*amount),
                                                                 formatHundredths(fileTotal)));
    }
}

}  // namespace

void checkSummaryFile(QIODevice& summary, const QString& exportFileName,
                      const ExportFileFacts& facts, Findings& findings) {
    EppLineReader reader(summary, findings, FindingFile::Summary);
    QStringList lines;
    // One line past the seventh tells that there are more; the rest is never read.
    while (lines.size() <= kSummaryLines) {
        const std::optional<QString> line = reader.next();
        if (!line) {
            break;
        }
        lines.append(*line);
    }
    if (lines.size() > kSummaryLines) {
        report(findings, kSummaryLines + 1,
               u"podsumowanie ma więcej niż %1 wierszy"_s.arg(kSummaryLines));
    } else if (lines.size() < kSummaryLines) {
        report(findings, qMax<qsizetype>(lines.size(), 1),
               u"podsumowanie ma %1 wierszy, oczekiwano %2"_s.arg(lines.size()).arg(kSummaryLines));
    }
    lines.resize(kSummaryLines);

    // The path is the one the export wrote to; the file may have moved since, its name not.
    const QString named = lines[0].section(u'/', -1).section(u'\\', -1);
    if (named != exportFileName) {
        report(findings, 1, u"podsumowanie dotyczy pliku %1, nie %2"_s.arg(named, exportFileName));
    }
    checkNamedPeriod(named, facts, findings);
    for (const qsizetype empty : {1, 2}) {
        if (!lines[empty].isEmpty()) {
            report(findings, empty + 1,
                   u"oczekiwano pustego wiersza, jest: %1"_s.arg(lines[empty]));
        }
    }
    if (lines[3] != u"Faktury: ") {
        report(findings, 4, u"oczekiwano \"Faktury: \", jest: %1"_s.arg(lines[3]));
    }
    checkTotal(lines[4], 5, u"Sprzedaz brutto: ", facts.counted.gross, facts, findings);
    checkTotal(lines[5], 6, u"Sprzedaz netto : ", facts.counted.net, facts, findings);
    checkTotal(lines[6], 7, u"Vat            : ", facts.counted.vat, facts, findings);
}

}  // namespace tallyport
