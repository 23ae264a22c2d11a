/*
 * Reads one column of the current ODBC row into a QVariant. columnForm maps the driver's SQL type
 * to a reading form, and readColumn reads fixed-size values with one SQLGetData call and long
 * values piece by piece. BIGINT, NUMERIC, DECIMAL and all remaining types are fetched as UTF-16
 * text. Decimals are then normalised by decimalText, and BIGINT digits are parsed to qint64.
 */
#include "sql/odbc/ColumnValues.h"

#include "sql/odbc/StatementHandle.h"
#include "sql/odbc/WideText.h"
#include "support/Error.h"

#include <array>
#include <optional>

namespace tallyport::odbc {

namespace {

using namespace Qt::StringLiterals;

// A value of a variable length, in as many pieces as it takes; null when the value is.
std::optional<QByteArray> readPieces(const StatementHandle& statement, SQLUSMALLINT column,
                                     SQLSMALLINT cType) {
    // A piece of text ends in a null character, which is not the value's.
    const SQLLEN terminator = cType == SQL_C_WCHAR ? sizeof(SQLWCHAR) : 0;
    std::array<char, 8192> piece{};
    QByteArray value;
    for (;;) {
        SQLLEN length = 0;
        const SQLRETURN result = SQLGetData(statement.get(), column, cType, piece.data(),
                                            static_cast<SQLLEN>(piece.size()), &length);
        // SQL_NO_DATA means the column has nothing more to give, so what has been gathered so far
        // is the value.
        if (result == SQL_NO_DATA) {
            return value;
        }
        statement.check(result);
        if (length == SQL_NULL_DATA) {
            return std::nullopt;
        }
        // room is how much of a piece belongs to the value. For wide text one SQLWCHAR is kept for
        // the terminator, e.g. 8192 − 2 = 8190 bytes where SQLWCHAR is two bytes; binary pieces
        // use all 8192.
        const SQLLEN room = static_cast<SQLLEN>(piece.size()) - terminator;
        // A length beyond room, or SQL_NO_TOTAL, means the piece was cut short and another
        // SQLGetData call continues it.
        const bool more = length == SQL_NO_TOTAL || length > room;
        value.append(piece.data(), more ? room : length);
        if (!more) {
            return value;
        }
    }
}

template <typename Value>
std::optional<Value> readFixed(const StatementHandle& statement, SQLUSMALLINT column,
                               SQLSMALLINT cType) {
    Value value{};
    SQLLEN length = 0;
    // One call is enough for a fixed-size C type; length is read only to tell null from a value.
    statement.check(SQLGetData(statement.get(), column, cType, &value, sizeof value, &length));
    if (length == SQL_NULL_DATA) {
        return std::nullopt;
    }
    return value;
}

QString asText(const QByteArray& utf16) {
    return fromWide(reinterpret_cast<const SQLWCHAR*>(utf16.constData()),
                    utf16.size() / static_cast<qsizetype>(sizeof(SQLWCHAR)));
}

}  // namespace

ColumnForm columnForm(SQLSMALLINT sqlType) {
    switch (sqlType) {
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
            return ColumnForm::Integer;
        case SQL_BIGINT:
            return ColumnForm::PrintedInteger;
        case SQL_NUMERIC:
        case SQL_DECIMAL:
            return ColumnForm::Decimal;
        case SQL_REAL:
        case SQL_FLOAT:
        case SQL_DOUBLE:
            return ColumnForm::Float;
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIMESTAMP:
        case SQL_DATE:
        case SQL_TIMESTAMP:
            return ColumnForm::DateTime;
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
            return ColumnForm::Bytes;
        default:
            return ColumnForm::Text;
    }
}

QDateTime timestampClock(const SQL_TIMESTAMP_STRUCT& value) {
    const QDate date(value.year, value.month, value.day);
    // fraction is in nanoseconds, and dividing by 1,000,000 keeps milliseconds: 123456789 gives
    // 123 ms.
    const QTime time(value.hour, value.minute, value.second,
                     static_cast<int>(value.fraction / 1'000'000));
    return QDateTime(date, time, Qt::UTC);
}

QString decimalText(QString printed) {
    printed = printed.trimmed();
    printed.replace(u',', u'.');
    // For example, " -,5" trims to "-,5", becomes "-.5", and a 0 is inserted after the sign,
    // giving "-0.5"; ".5" gives "0.5".
    const qsizetype sign = printed.startsWith(u'-') ? 1 : 0;
    if (printed.size() > sign && printed[sign] == u'.') {
        printed.insert(sign, u'0');
    }
    return printed;
}

QVariant readColumn(const StatementHandle& statement, SQLUSMALLINT column, ColumnForm form) {
    const auto orNull = [](const auto& value) {
        return value ? QVariant::fromValue(*value) : QVariant();
    };
    switch (form) {
        case ColumnForm::Integer: {
            const auto value = readFixed<SQLINTEGER>(statement, column, SQL_C_SLONG);
            // SQLINTEGER is widened so that every integer form yields qint64.
            return value ? QVariant(static_cast<qint64>(*value)) : QVariant();
        }
        case ColumnForm::Float:
            return orNull(readFixed<SQLDOUBLE>(statement, column, SQL_C_DOUBLE));
        case ColumnForm::DateTime: {
            const auto value =
                readFixed<SQL_TIMESTAMP_STRUCT>(statement, column, SQL_C_TYPE_TIMESTAMP);
            return value ? QVariant(timestampClock(*value)) : QVariant();
        }
        case ColumnForm::Bytes:
            return orNull(readPieces(statement, column, SQL_C_BINARY));
        case ColumnForm::PrintedInteger:
        case ColumnForm::Decimal:
        case ColumnForm::Text:
            break;
    }
    const std::optional<QByteArray> utf16 = readPieces(statement, column, SQL_C_WCHAR);
    if (!utf16) {
        return {};
    }
    const QString text = asText(*utf16);
    if (form == ColumnForm::Text) {
        return text;
    }
    const QString number = decimalText(text);
    // A decimal stays as text, so no digits are lost to a double.
    if (form == ColumnForm::Decimal) {
        return number;
    }
    bool whole = false;
    // BIGINT digits must parse as a whole qint64. Text such as "12.0", or a value beyond qint64's
    // range, raises an Error naming the text and the column.
    const qint64 value = number.toLongLong(&whole);
    if (!whole) {
        throw Error(
            u"Wartość '%1' w kolumnie %2 nie jest liczbą całkowitą"_s.arg(text).arg(column));
    }
    return value;
}

}  // namespace tallyport::odbc
