#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>

namespace tallyport {

// A point in time as the central database's programs count it: days since 1899-12-30 00:00,
// the fraction being the time of day. Zero means "no date". Values are wall-clock times with no
// time zone; conversions to and from Qt keep the clock reading and never shift it.
class DateTime {
public:
    constexpr DateTime() = default;
    constexpr explicit DateTime(double days) : m_days(days) {}

    static DateTime fromQDateTime(const QDateTime& value);
    static DateTime fromDate(QDate date);

    // Rounded to the millisecond, in Qt::UTC (the clock reading as it is, no zone applied); an
    // invalid QDateTime for values too far out of range.
    QDateTime toQDateTime() const;
    QDate date() const;

    struct Civil {
        int year;
        int month;
        int day;
    };
    // The date of date() computed without QDate, for writers that print one per record;
    // nothing outside the years 1 to 9999 (and where date() is invalid).
    std::optional<Civil> civilDate() const;

    constexpr double days() const { return m_days; }
    constexpr bool isZero() const { return m_days == 0.0; }
    // The whole days: the date of a value with its time of day removed.
    DateTime wholeDays() const;

    constexpr auto operator<=>(const DateTime&) const = default;

private:
    struct ClockReading {
        qint64 day;  // since the epoch, floored
        qint64 msOfDay;
    };
    // Rounded to the millisecond; nothing for values too far out of range.
    std::optional<ClockReading> clockReading() const;

    double m_days = 0.0;
};

}  // namespace tallyport
