#pragma once

#include "support/DateTime.h"
#include "support/Money.h"

#include <QDateTime>
#include <QString>

namespace tallyport::test {

// A wall-clock moment, as tests write it.
inline DateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                   int ms = 0) {
    return DateTime::fromQDateTime(
        QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms)));
}

// "yyyy-MM-dd HH:mm:ss.zzz", the form the database fixtures use.
inline DateTime at(const char* text) {
    return DateTime::fromQDateTime(QDateTime::fromString(
        QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
}

// An amount written as the database prints it ("-12.30"); the text must be a number.
inline Money money(const char* text) {
    return Money::parse(QString::fromLatin1(text)).value();
}

}  // namespace tallyport::test
