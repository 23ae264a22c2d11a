/*
 * Converts between DateTime's day count and Qt dates, and turns a count into a calendar date.
 * clockReading() rounds the count to whole milliseconds and splits it into a day and a millisecond
 * of that day. toQDateTime(), civilDate() and date() all start from that split, so they agree on
 * rounding.
 */
#include "DateTime.h"

#include <cmath>

namespace tallyport {

namespace {

constexpr qint64 kMsPerDay = 24LL * 60 * 60 * 1000;
// Days from 0000-03-01 to the epoch 1899-12-30.
constexpr qint64 kEpochFromMarch0000 = 693899;

QDate epoch() {
    return QDate(1899, 12, 30);
}

}  // namespace

DateTime DateTime::fromQDateTime(const QDateTime& value) {
    const qint64 day = epoch().daysTo(value.date());
    const qint64 ms = value.time().msecsSinceStartOfDay();
    // Example: 1900-01-01 12:00 is 2 days after the epoch plus 43,200,000 of 86,400,000 ms, giving
    // 2.5.
    return DateTime(static_cast<double>(day) + static_cast<double>(ms) / kMsPerDay);
}

DateTime DateTime::fromDate(QDate date) {
    return DateTime(static_cast<double>(epoch().daysTo(date)));
}

std::optional<DateTime::ClockReading> DateTime::clockReading() const {
    const double totalMs = std::round(m_days * kMsPerDay);
    // Above 1e16 ms a double no longer holds every whole millisecond, and the cast to qint64 needs
    // a finite value in range.
    if (!std::isfinite(totalMs) || std::fabs(totalMs) > 1e16) {
        return std::nullopt;
    }
    const auto ms = static_cast<qint64>(totalMs);
    // Floor division keeps the time of day positive for dates before the epoch.
    ClockReading reading{ms / kMsPerDay, ms % kMsPerDay};
    // Example: -0.25 days is -21,600,000 ms. Division gives day 0 with remainder -21,600,000,
    // which becomes day -1 at 64,800,000 ms, that is 1899-12-29 18:00.
    if (reading.msOfDay < 0) {
        reading.msOfDay += kMsPerDay;
        --reading.day;
    }
    return reading;
}

QDateTime DateTime::toQDateTime() const {
    const std::optional<ClockReading> reading = clockReading();
    if (!reading) {
        return {};
    }
    // UTC stands for "no zone": a wall-clock reading never falls into a daylight-saving gap.
    return QDateTime(epoch().addDays(reading->day),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(reading->msOfDay)), Qt::UTC);
}

std::optional<DateTime::Civil> DateTime::civilDate() const {
    const std::optional<ClockReading> reading = clockReading();
    if (!reading) {
        return std::nullopt;
    }
    // Days to a proleptic Gregorian date by 400-year eras counted from 0000-03-01.
    const qint64 days = reading->day + kEpochFromMarch0000;
    // Subtracting 146096 from a negative count makes the truncating division round down to the era
    // before.
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int month =
        static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    // January and February belong to the year after the one their March-based year started in.
    const qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    if (year < 1 || year > 9999) {
        return std::nullopt;
    }
    return Civil{static_cast<int>(year), month, day};
}

QDate DateTime::date() const {
    return toQDateTime().date();
}

DateTime DateTime::wholeDays() const {
    // std::trunc drops the fraction toward zero: 2.75 becomes 2.
    return DateTime(std::trunc(m_days));
}

}  // namespace tallyport
