#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <sql.h>

#include <vector>

namespace tallyport::odbc {

class StatementHandle;

// The most bytes a text parameter may have, counted in UTF-8 as an Oracle database in its
// usual character set (AL32UTF8) counts them: its VARCHAR2 takes no more, and a longer text,
// or one bound as a long type, ends in ORA-01461. Every database behind ODBC is held to it, so
// that what passes here passes on Oracle.
inline constexpr qsizetype kLongestTextBytes = 4000;

// The values of a statement's parameters, kept where the driver reads them at execution, each
// bound in a C and SQL type that Oracle's ODBC driver takes (never its unsupported 64-bit
// integers, never a long type for text):
//   whole numbers and bools   SQL_C_SLONG as SQL_INTEGER when they fit 32 bits, else their
//                             digits as SQL_NUMERIC text
//   Money                     its exact digits as SQL_NUMERIC text
//   double                    SQL_C_DOUBLE as SQL_DOUBLE
//   QString, BoundDateTime    SQL_C_WCHAR as SQL_VARCHAR; a date-time in the text the link's
//                             database compares
//   QByteArray                SQL_C_BINARY as SQL_VARBINARY, SQL_LONGVARBINARY beyond RAW's
//                             2,000 bytes
//   null                      as a value of its type would be; untyped, as text
// Text beyond kLongestTextBytes and values of other types raise Error. Text goes as the
// database's own character type, never the national one (SQL_WVARCHAR): Oracle's driver binds
// that as NVARCHAR2, which makes the server convert a VARCHAR2 column to compare it (so its
// index goes unused) and fails with ORA-12704 where it meets one in CASE, NVL or UNION.
class ParameterValues {
public:
    // Room for `count` values; every parameter must be bound again.
    void resize(std::size_t count) { m_slots = std::vector<Slot>(count); }
    std::size_t size() const { return m_slots.size(); }

    // Binds `value` to the statement's parameter `index` (from 0).
    void bind(StatementHandle& statement, std::size_t index, const QVariant& value);

private:
    struct Slot {
        SQLINTEGER integer = 0;
        double number = 0;
        QString text;
        QByteArray bytes;
        SQLLEN indicator = 0;
    };

    std::vector<Slot> m_slots;
};

}  // namespace tallyport::odbc
