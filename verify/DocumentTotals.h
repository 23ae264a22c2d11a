#pragma once

#include "verify/Findings.h"

#include <QList>

namespace tallyport {

// Net, VAT and gross in hundredths.
struct Amounts {
    qint64 net = 0;
    qint64 vat = 0;
    qint64 gross = 0;

    Amounts& operator+=(const Amounts& other) {
        net += other.net;
        vat += other.vat;
        gross += other.gross;
        return *this;
    }
    bool operator==(const Amounts&) const = default;
};

// A document's header totals against its VAT rows. The header leaves out the deposit, which is
// a row of rate 0 like any other (net equal to gross); a correction's rows carry the change of
// every rate, deposit included, while its header subtracts the earlier state, deposit included,
// from its own totals without deposit.
class DocumentTotals {
public:
    enum class Rule {
        RowsLessDeposit,     // an invoice: header = rows less some rows of rate 0
        RowsLessAnyDeposit,  // a correction: header = rows less a net-only difference
        NotComparable,       // the header does not follow from the rows in the file
    };

    // Finishes the document before, then starts one.
    void start(Findings& findings, qsizetype headerLine, Rule rule, Amounts header);
    // Rows whose amounts are not readable leave the totals unchecked.
    void addRow(qint64 rateHundredths, const Amounts& row);
    void rowUnreadable() { m_comparable = false; }
    // Checks the document started last, once.
    void finish(Findings& findings);

private:
    bool depositsExplain(qint64 difference) const;

    bool m_open = false;
    bool m_comparable = false;
    qsizetype m_line = 0;
    Rule m_rule = Rule::NotComparable;
    Amounts m_header;
    Amounts m_rows;
    QList<qint64> m_zeroRateNets;
};

}  // namespace tallyport
