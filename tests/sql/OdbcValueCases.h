#pragma once

#include "sql/EngineConnection.h"
#include "sql/TOraValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <array>
#include <vector>

namespace tallyport::test {

// A table with a column of every kind the ODBC engine binds; each case writes the row of its
// own key K.
inline QString odbcValuesTable() {
    return QStringLiteral(
        "CREATE TABLE VALS (K integer, I integer, N bigint, M numeric(15,4), D timestamp(3), "
        "T varchar(4000), B bytea, F double precision)");
}

// A value bound into a column and what reading the column gives back.
struct OdbcValueCase {
    QString column;
    QVariant bound;
    QVariant read;
};

inline std::vector<OdbcValueCase> odbcValueCases() {
    using namespace Qt::StringLiterals;
    const QDateTime clock(QDate(2024, 3, 17), QTime(14, 5, 0, 123), Qt::UTC);
    const QString longestText(2000, u'ż');  // 4,000 bytes in UTF-8: the most a text may have
    const QByteArray bytes("\0\x01\xff", 3);
    const QByteArray longBytes(3000, '\x7f');  // beyond what Oracle's RAW takes
    return {
        {u"I"_s, qint64(2147483647), qint64(2147483647)},
        {u"I"_s, int(-2147483647 - 1), qint64(-2147483647 - 1)},
        {u"I"_s, true, qint64(1)},
        {u"N"_s, qint64(12345678901), qint64(12345678901)},
        {u"N"_s, qint64(-9876543210), qint64(-9876543210)},
        {u"N"_s, QVariant(), QVariant()},
        {u"M"_s, QVariant::fromValue(Money::fromUnits(-123456789)), u"-12345.6789"_s},
        {u"M"_s, QVariant::fromValue(Money::fromUnits(5000)), u"0.5000"_s},
        {u"D"_s, QVariant::fromValue(BoundDateTime{DateTime::fromQDateTime(clock)}), clock},
        {u"T"_s, u""_s, u""_s},
        {u"T"_s, u"Łódź „cytat” ; ? '"_s, u"Łódź „cytat” ; ? '"_s},
        {u"T"_s, longestText, longestText},
        {u"T"_s, QVariant(), QVariant()},
        {u"B"_s, bytes, bytes},
        {u"B"_s, longBytes, longBytes},
        {u"F"_s, 0.1, 0.1},
    };
}

// Writes the case's value into the row of `key` as a bound parameter and reads it back.
inline QVariant roundTrip(EngineConnection& connection, int key, const OdbcValueCase& valueCase) {
    using namespace Qt::StringLiterals;
    const QVariant keyValue(key);
    const std::array written{keyValue, valueCase.bound};
    connection.prepare(u"INSERT INTO VALS (K, %1) VALUES (?, ?)"_s.arg(valueCase.column))
        ->execute(written);
    const auto select =
        connection.prepare(u"SELECT %1 FROM VALS WHERE K = ?"_s.arg(valueCase.column));
    select->execute(std::span(&keyValue, 1));
    return select->next() ? select->value(0) : QVariant(u"no row"_s);
}

}  // namespace tallyport::test
