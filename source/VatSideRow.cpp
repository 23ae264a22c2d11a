/*
 * Builds a document's VAT table from the rows of both its sides. Each current row is paired with
 * every earlier row of the same symbol and rate and yields their difference; a current row with no
 * such partner stands as it is, and an earlier row with no partner is subtracted from a zero row.
 * Each entry keeps a pointer to the side row that supplied its symbol and rate. The entries are
 * stable-sorted by that row's symbol and rate, and only then are their values copied out.
 */
#include "source/VatSideRow.h"

#include <algorithm>
#include <tuple>

namespace tallyport {

namespace {

// Rows with a null symbol or rate never match, not even each other, so each such row gets an entry
// of its own.
bool sameRate(const VatSideRow& a, const VatSideRow& b) {
    return !a.symbolIsNull && !a.rateIsNull && !b.symbolIsNull && !b.rateIsNull &&
           a.row.VATSymbol == b.row.VATSymbol && a.rate == b.rate;
}

// Symbol and shown rate come from `after`. For example, an after brutto of 123.00 and a before
// brutto of 100.00 give a brutto of 23.00.
VatRow difference(const VatRow& after, const VatRow& before) {
    return VatRow{after.VATSymbol,
                  after.VATProcent,
                  after.Brutto - before.Brutto,
                  after.Netto - before.Netto,
                  after.BruttoPrzedplaty - before.BruttoPrzedplaty,
                  after.NettoPrzedplaty - before.NettoPrzedplaty};
}

// Tuple comparison puts false before true, so non-null symbols sort ahead of null ones, and within
// one symbol non-null rates come ahead of null ones.
auto orderOf(const VatSideRow& side) {
    return std::make_tuple(side.symbolIsNull, side.row.VATSymbol, side.rateIsNull, side.rate);
}

}  // namespace

QList<VatRow> vatTableOf(const std::vector<VatSideRow>& sides) {
    struct Entry {
        const VatSideRow* side;  // whose symbol and rate the entry has
        VatRow row;
    };
    std::vector<Entry> table;
    // Whether any row of the chosen side shares `side`'s symbol and rate. Each call scans all
    // rows, so the whole build is quadratic in their number.
    const auto matchIn = [&sides](const VatSideRow& side, bool earlierState) {
        return std::ranges::any_of(sides, [&](const VatSideRow& other) {
            return other.earlierState == earlierState && sameRate(side, other);
        });
    };
    for (const VatSideRow& after : sides) {
        if (after.earlierState) {
            continue;
        }
        for (const VatSideRow& before : sides) {
            // An earlier side with several rows of the same symbol and rate yields one difference
            // entry for each of them.
            if (before.earlierState && sameRate(after, before)) {
                table.push_back({&after, difference(after.row, before.row)});
            }
        }
        // A current row with no earlier counterpart enters unchanged, as if the earlier side held
        // 0.
        if (!matchIn(after, true)) {
            table.push_back({&after, after.row});
        }
    }
    for (const VatSideRow& before : sides) {
        // Earlier rows with a current partner were already covered above. Only the unmatched ones
        // add an entry, negated: an earlier brutto of 40.00 gives -40.00.
        if (before.earlierState && !matchIn(before, false)) {
            const VatRow zero{before.row.VATSymbol, before.row.VATProcent, {}, {}, {}, {}};
            table.push_back({&before, difference(zero, before.row)});
        }
    }
    // A stable sort keeps insertion order among equal keys, so current rows' entries stay ahead of
    // the earlier-only ones appended after them. The `side` pointers point into `sides`, which
    // outlives this call.
    std::ranges::stable_sort(
        table, [](const Entry& a, const Entry& b) { return orderOf(*a.side) < orderOf(*b.side); });
    QList<VatRow> rows;
    rows.reserve(static_cast<qsizetype>(table.size()));
    for (const Entry& entry : table) {
        rows.append(entry.row);
    }
    return rows;
}

}  // namespace tallyport
