#include "source/SideRows.h"

#include "source/VatSideRow.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace tallyport {

namespace {

constexpr int kDepositSymbol = 128;
constexpr std::int64_t kUnitsPerCent = Money::kScale / 100;

// numerator / denominator rounded to a whole number, half away from zero.
std::int64_t roundedQuotient(__int128 numerator, __int128 denominator) {
    const bool negative = (numerator < 0) != (denominator < 0);
    const __int128 n = numerator < 0 ? -numerator : numerator;
    const __int128 d = denominator < 0 ? -denominator : denominator;
    const auto quotient = static_cast<std::int64_t>((2 * n + d) / (2 * d));
    return negative ? -quotient : quotient;
}

int wholeRate(const std::optional<Money>& rate) {
    return rate ? static_cast<int>(std::llround(rate->toDouble())) : 0;
}

// A sum that stays empty while nothing but nulls is added, as SQL's SUM does.
class NullableSum {
public:
    void add(const std::optional<Money>& value) {
        if (value) {
            m_sum = m_sum.value_or(Money()) + *value;
        }
    }
    const std::optional<Money>& value() const { return m_sum; }

private:
    std::optional<Money> m_sum;
};

// Prepayments of one side grouped by symbol and rate, nulls being a group of their own.
using RateKey = std::tuple<std::optional<int>, std::optional<Money>>;

std::map<RateKey, Money> settledByRate(const HeaderRows& rows, DateTime issued) {
    std::map<RateKey, Money> groups;
    for (const SettledPrepayment& settled : rows.settled) {
        if (settled.prepaymentIssued && *settled.prepaymentIssued < issued) {
            groups[RateKey(settled.symbol, settled.rate)] += settled.kwota;
        }
    }
    return groups;
}

// Only known symbols and rates match, as in SQL.
bool matches(const RateKey& key, const std::optional<int>& symbol,
             const std::optional<Money>& rate) {
    return symbol && rate && std::get<0>(key) == symbol && std::get<1>(key) == rate;
}

VatSideRow sideRow(bool earlierState, const std::optional<int>& symbol,
                   const std::optional<Money>& rate, Money brutto, Money netto,
                   Money prepaidBrutto) {
    return VatSideRow{earlierState, !symbol, !rate, rate.value_or(Money()),
                      VatRow{symbol.value_or(0), wholeRate(rate), brutto, netto, prepaidBrutto,
                             prepaymentNet(prepaidBrutto, rate)}};
}

// One side's rates: its VAT rows, each with the prepayments of its symbol and rate, then the
// prepayments of rates it has no row of.
void appendSide(std::vector<VatSideRow>& sides, const HeaderRows& rows, bool earlierState,
                DateTime issued) {
    const std::map<RateKey, Money> settled = settledByRate(rows, issued);
    for (const VatDokRow& row : rows.vat) {
        Money prepaid;
        for (const auto& [key, gross] : settled) {
            if (matches(key, row.symbol, row.rate)) {
                prepaid = gross;
            }
        }
        sides.push_back(sideRow(earlierState, row.symbol, row.rate, row.brutto.value_or(Money()),
                                row.netto.value_or(Money()), prepaid));
    }
    for (const auto& [key, gross] : settled) {
        const auto& [symbol, rate] = key;
        const bool sold = std::ranges::any_of(
            rows.vat, [&key](const VatDokRow& row) { return matches(key, row.symbol, row.rate); });
        if (!sold) {
            sides.push_back(sideRow(earlierState, symbol, rate, Money(), Money(), gross));
        }
    }
}

}  // namespace

Money roundedToCents(Money amount) {
    return Money::fromUnits(roundedQuotient(amount.units(), kUnitsPerCent) * kUnitsPerCent);
}

Money prepaymentNet(Money gross, std::optional<Money> rate) {
    if (!rate) {
        return Money();
    }
    // gross * rate / (100 + rate), in cents: the units of both are ten-thousandths.
    const __int128 denominator = __int128(kUnitsPerCent) * (100 * Money::kScale + rate->units());
    if (denominator == 0) {
        return Money();  // a rate of -100 %, which the database divides into nothing
    }
    const std::int64_t vatCents =
        roundedQuotient(__int128(gross.units()) * rate->units(), denominator);
    return gross - Money::fromUnits(vatCents * kUnitsPerCent);
}

SalesSums salesSums(const HeaderRows& rows) {
    Money brutto;
    Money netto;
    Money deposit;
    for (const VatDokRow& row : rows.vat) {
        if (!row.inDictionary) {
            continue;
        }
        if (row.dictionarySymbol == kDepositSymbol) {
            deposit += row.brutto.value_or(Money());
        } else {
            brutto += row.brutto.value_or(Money());
            netto += row.netto.value_or(Money());
        }
    }
    SalesSums sums{roundedToCents(brutto), roundedToCents(netto), {}, {}};
    sums.vat = sums.brutto - sums.netto;
    sums.doZaplaty = sums.brutto + roundedToCents(deposit) - rows.payments;
    return sums;
}

CorrectedDocument correctedDocumentOf(DateTime issued, const QString& number,
                                      const HeaderRows& rows) {
    NullableSum brutto;
    NullableSum netto;
    for (const VatDokRow& row : rows.vat) {
        brutto.add(row.brutto);
        netto.add(row.netto);
    }
    const std::optional<Money>& b = brutto.value();
    const std::optional<Money>& n = netto.value();
    return CorrectedDocument{issued,
                             number,
                             b.value_or(Money()),
                             n.value_or(Money()),
                             b && n ? *b - *n : Money(),
                             b ? *b - rows.payments : Money()};
}

QList<VatRow> vatTableOf(const HeaderRows& document, const HeaderRows* earlierState,
                         DateTime issued) {
    std::vector<VatSideRow> sides;
    appendSide(sides, document, false, issued);
    if (earlierState != nullptr) {
        appendSide(sides, *earlierState, true, issued);
    }
    return vatTableOf(sides);
}

}  // namespace tallyport
