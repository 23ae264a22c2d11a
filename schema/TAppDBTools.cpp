/*
 * Reads the schema version from TABLESVER and asks whether a column exists; the minor number is
 * moved behind the point by repeated exact division on Money.
 */
#include "schema/TAppDBTools.h"

#include "sql/access/Catalog.h"
#include "sql/access/TOraQuery.h"

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

// One tenth of an amount, rounded to the ten-thousandth with halves to the even digit.
Money tenthHalfEven(Money value) {
    const std::int64_t units = value.units();
    std::int64_t quotient = units / 10;
    const std::int64_t remainder = units % 10;  // carries the sign of units
    const std::int64_t away = units < 0 ? -1 : 1;
    const std::int64_t half = remainder * away;
    // Rounds half to even: 125 units give 12 and 135 give 14; for -135 the remainder is -5, so the
    // step goes away from zero to -14.
    if (half > 5 || (half == 5 && quotient % 2 != 0)) {
        quotient += away;
    }
    return Money::fromUnits(quotient);
}

}  // namespace

Money TAppDBTools::GetDBVersion(TOraSession& session) {
    TOraQuery query(&session);
    query.SetSQL(u"SELECT * FROM TABLESVER"_s);
    query.Open();
    // Only the first row is read.
    if (query.IsEmpty()) {
        return Money();
    }
    const qint64 minor = query.FieldByName(u"MINVERSION"_s).AsInteger();
    const qint64 major = query.FieldByName(u"MAJVERSION"_s).AsInteger();
    Money fraction = Money::fromInteger(minor);
    // One division per digit of minor, so 128 takes three and becomes .128; 0 has one digit and
    // stays 0.
    for (qsizetype digit = QString::number(minor).size(); digit > 0; --digit) {
        fraction = tenthHalfEven(fraction);
    }
    return Money::fromInteger(major) + fraction;
}

bool TAppDBTools::CzyIstniejeKolumna(const QString& Tabela, const QString& Kolumna,
                                     TOraSession& session) {
    return columnExists(session, Tabela, Kolumna);
}

}  // namespace tallyport
