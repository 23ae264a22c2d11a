/*
 * Checks one document at a time. start closes the previous document and opens the next one with
 * its header totals. addRow sums the rows and keeps the nets of rows with zero rate and zero VAT.
 * finish compares the two once. The header agrees with the rows when the VAT is equal and the net
 * and gross differ by the same amount; for an invoice, that amount must also be the sum of some
 * zero-rate nets.
 */
#include "verify/DocumentTotals.h"

#include "verify/RecordFields.h"

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// Rows are kept per VAT symbol and rate: a document has a handful of rows of rate 0 at most.
constexpr qsizetype kMostZeroRateRows = 16;

QString describe(const Amounts& amounts) {
    return u"netto %1, VAT %2, brutto %3"_s.arg(formatHundredths(amounts.net),
                                                formatHundredths(amounts.vat),
                                                formatHundredths(amounts.gross));
}

}  // namespace

void DocumentTotals::start(Findings& findings, qsizetype headerLine, Rule rule, Amounts header) {
    // Finishing here is what checks a document when the next header follows its last row.
    finish(findings);
    m_open = true;
    m_comparable = rule != Rule::NotComparable;
    m_line = headerLine;
    m_rule = rule;
    m_header = header;
    m_rows = {};
    m_zeroRateNets.clear();
}

void DocumentTotals::addRow(qint64 rateHundredths, const Amounts& row) {
    m_rows += row;
    if (rateHundredths == 0 && row.vat == 0) {
        m_zeroRateNets.append(row.net);
    }
}

void DocumentTotals::finish(Findings& findings) {
    if (!m_open) {
        return;
    }
    m_open = false;
    if (!m_comparable) {
        return;
    }
    const qint64 netDifference = m_rows.net - m_header.net;
    // Example: rows net 110.00, VAT 23.00, gross 133.00 against header net 100.00, VAT 23.00,
    // gross 123.00. Both differences are 10.00, so they agree for a correction, and for an invoice
    // only if its zero-rate nets can make 10.00.
    const bool agree = m_rows.vat == m_header.vat &&
                       netDifference == m_rows.gross - m_header.gross &&
                       (m_rule == Rule::RowsLessAnyDeposit || depositsExplain(netDifference));
    if (!agree) {
        findings.add(m_line, FindingKind::Sum,
                     u"kwoty nagłówka (%1) nie zgadzają się z sumą wierszy VAT (%2)"_s.arg(
                         describe(m_header), describe(m_rows)));
    }
}

// Whether some of the rows of rate 0 add up to `difference`: the deposit the header leaves out.
bool DocumentTotals::depositsExplain(qint64 difference) const {
    if (difference == 0) {
        return true;
    }
    // Every non-empty subset of at most 16 nets is tried, which is at most 65535 sums; zero-rate
    // rows beyond the sixteenth never take part.
    const qsizetype count = qMin(m_zeroRateNets.size(), kMostZeroRateRows);
    for (quint32 subset = 1; subset < (1u << count); ++subset) {
        qint64 sum = 0;
        for (qsizetype row = 0; row < count; ++row) {
            if (subset & (1u << row)) {
                sum += m_zeroRateNets[row];
            }
        }
        if (sum == difference) {
            return true;
        }
    }
    return false;
}

}  // namespace tallyport
