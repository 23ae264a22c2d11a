#include "DateTime.h"

#include <cmath>

namespace tallyport {

namespace {

constexpr qint64 kMsPerDay = 24LL * 60 * 60 * 1000;

QDate epoch() {
    return QDate(1899, 12, 30);
}

}  // namespace

DateTime DateTime::fromQDateTime(const QDateTime& value) {
    const qint64 day = epoch().daysTo(value.date());
    const qint64 ms = value.time().msecsSinceStartOfDay();
    return DateTime(static_cast<double>(day) + static_cast<double>(ms) / kMsPerDay);
}

DateTime DateTime::fromDate(QDate date) {
    return DateTime(static_cast<double>(epoch().daysTo(date)));
}

QDateTime DateTime::toQDateTime() const {
    const double totalMs = std::round(m_days * kMsPerDay);
    if (!std::isfinite(totalMs) || std::fabs(totalMs) > 1e16) {
        return {};
    }
    const auto ms = static_cast<qint64>(totalMs);
    // Floor division keeps the time of day positive for dates before the epoch.
    qint64 day = ms / kMsPerDay;
    qint64 msOfDay = ms % kMsPerDay;
    if (msOfDay < 0) {
        msOfDay += kMsPerDay;
        --day;
    }
    // UTC stands for "no zone": a wall-clock reading never falls into a daylight-saving gap.
    return QDateTime(epoch().addDays(day),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(msOfDay)), Qt::UTC);
}

QDate DateTime::date() const {
    return toQDateTime().date();
}

DateTime DateTime::wholeDays() const {
    return DateTime(std::trunc(m_days));
}

}  // namespace tallyport
