#pragma once

#include <QDate>
#include <QDateTime>

namespace tallyport {

// A period with both ends included.
struct Period {
    QDateTime from;
    QDateTime to;
};

// The export window's period at start: the first day of the month at 00:00 to the last
// millisecond of today.
Period defaultExportPeriod(QDate today);
// The issue dialog's period: the whole of yesterday.
Period yesterdayPeriod(QDate today);

}  // namespace tallyport
