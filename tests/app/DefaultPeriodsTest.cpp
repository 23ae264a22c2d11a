/*
 * Checks that defaultExportPeriod, given today's date, spans from midnight on the first of that
 * month to the last millisecond of today.
 */
#include "app/DefaultPeriods.h"

#include <gtest/gtest.h>

namespace tallyport {
namespace {

TEST(DefaultPeriodsTest, ExportWindowStartsWithTheMonthSoFar) {
    const QTime endOfDay(23, 59, 59, 999);
    const struct {
        QDate today;
        QDate firstDay;
    } cases[] = {
        {QDate(2024, 3, 17), QDate(2024, 3, 1)},
        {QDate(2024, 3, 1), QDate(2024, 3, 1)},  // on the 1st: that day alone
        {QDate(2024, 12, 31), QDate(2024, 12, 1)},
    };
    for (const auto& c : cases) {
        const Period period = defaultExportPeriod(c.today);
        EXPECT_EQ(period.from, QDateTime(c.firstDay, QTime(0, 0)));
        // The end is 23:59:59.999 of today, so the whole current day falls inside the period.
        EXPECT_EQ(period.to, QDateTime(c.today, endOfDay));
    }
}

}  // namespace
}  // namespace tallyport
