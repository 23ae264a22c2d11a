#pragma once

#include "source/ExportSource.h"

#include <QList>

#include <vector>

namespace tallyport {

// One rate of one side of a document's VAT table: the document itself or, for a correction, its
// earlier state. A null symbol or rate reads as 0 in `row` and matches no other row.
struct VatSideRow {
    bool earlierState = false;
    bool symbolIsNull = false;
    bool rateIsNull = false;
    Money rate;  // the rate as stored, for matching; `row.VATProcent` is the rate the file shows
    VatRow row;
};

// A document's VAT table from the rows of both its sides: per symbol and rate the document's
// values less the earlier state's, a rate of one side alone counting the other as 0. Ordered by
// symbol and rate, nulls last; where that leaves the order open, the document's rows first, in
// the order given.
QList<VatRow> vatTableOf(const std::vector<VatSideRow>& sides);

}  // namespace tallyport
