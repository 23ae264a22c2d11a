/*
 * Builds the start periods from a given date; each ends at kEndOfDay, so the last day counts
 * whole.
 */
#include "app/DefaultPeriods.h"

namespace tallyport {

namespace {

// The last millisecond of a day, so a period that ends here includes all of that day.
const QTime kEndOfDay(23, 59, 59, 999);

}  // namespace

Period defaultExportPeriod(QDate today) {
    return {QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0)),
            QDateTime(today, kEndOfDay)};
}

Period yesterdayPeriod(QDate today) {
    const QDate yesterday = today.addDays(-1);
    return {QDateTime(yesterday, QTime(0, 0)), QDateTime(yesterday, kEndOfDay)};
}

}  // namespace tallyport
