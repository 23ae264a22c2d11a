/*
 * Maps each engine's failures onto the Oracle error numbers the program acts on, and builds the
 * EOraError for them. Lookups go from most to least specific: an exact SQLSTATE first, then a
 * PostgreSQL special case, then fragments of libpq's message text. Oracle's own messages carry
 * their number directly. A 0 from any lookup means no number fits, and engineError turns it into
 * the catch-all number.
 */
#include "sql/EOraError.h"

#include <QRegularExpression>

#include <array>
#include <utility>

namespace tallyport {

using namespace Qt::StringLiterals;

// The cause is flattened to one line, so every lost connection reads the same up to that point.
EOraError connectionLost(const QString& cause) {
    return EOraError(oraerr::kEndOfChannel,
                     u"Połączenie z bazą danych zostało przerwane: "_s + cause.simplified());
}

EOraError engineError(OraErrorContext context, int number, const DriverError& error,
                      bool permanent) {
    // Only during a statement is this number reported as a connection loss. While connecting, the
    // driver's message and code are kept.
    if (number == oraerr::kEndOfChannel && context == OraErrorContext::Statement) {
        return connectionLost(error.message);
    }
    // The ODBC SQLSTATE wins when there is one. The other drivers leave it empty, so their native
    // code is kept.
    const QString& code = error.sqlState.isEmpty() ? error.nativeCode : error.sqlState;
    return EOraError(number != 0 ? number : oraerr::kOtherEngineError, error.message.trimmed(),
                     code, permanent);
}

namespace oraerr {

namespace {

using ErrorText = std::pair<QLatin1StringView, int>;

}  // namespace

int fromSqlState(QStringView state) {
    static constexpr std::array<std::pair<std::u16string_view, int>, 17> kStates{{
        {u"28P01", kInvalidLogon},
        {u"28000", kInvalidLogon},  // ODBC: invalid authorization
        {u"42P07", kNameInUse},     // a table, index or sequence of that name exists
        {u"42710", kNameInUse},     // a trigger or constraint of that name exists
        {u"42S01", kNameInUse},     // ODBC: the table exists
        {u"42S11", kNameInUse},     // ODBC: the index exists
        {u"42701", kColumnExists},
        {u"42S21", kColumnExists},   // ODBC
        {u"42S12", kIndexNotFound},  // ODBC
        {u"3D000", kUnknownService},
        {u"57P03", kNotAvailable},
        {u"55P03", kResourceBusy},
        {u"57014", kOperationCancelled},
        {u"HYT00", kOperationCancelled},  // ODBC: the statement's time-out expired
        {u"HY008", kOperationCancelled},  // ODBC: cancelled
        {u"57P01", kEndOfChannel},        // administrator shut the server down
        {u"08S01", kEndOfChannel},        // ODBC: communication link failure
    }};
    // A linear scan for an exact match; every code in the table is distinct, so order does not
    // change the result.
    for (const auto& [code, number] : kStates) {
        if (state == QStringView(code)) {
            return number;
        }
    }
    // Any other class 08 state is a connection exception and counts as a lost connection: "08006"
    // gives kEndOfChannel. An unknown state outside class 08 gives 0.
    return state.startsWith(u"08") ? kEndOfChannel : 0;
}

int fromLibpqMessage(const QString& message) {
    // Matched as case-insensitive substrings, in order, with the first hit winning. The quoted
    // fragments catch the "role ... does not exist" and "database ... does not exist" messages by
    // their opening words.
    static const std::array<ErrorText, 12> kTexts{{
        {"password authentication failed"_L1, kInvalidLogon},
        {"no password supplied"_L1, kInvalidLogon},
        {"role \""_L1, kInvalidLogon},        // role "x" does not exist
        {"database \""_L1, kUnknownService},  // database "x" does not exist
        {"connection refused"_L1, kNoListener},
        {"the database system is starting up"_L1, kNotAvailable},
        {"the database system is shutting down"_L1, kNotAvailable},
        {"the database system is not yet accepting connections"_L1, kNotAvailable},
        {"could not translate host name"_L1, kUnknownHost},
        {"timeout expired"_L1, kConnectTimeout},
        {"server closed the connection"_L1, kEndOfChannel},
        {"no connection to the server"_L1, kEndOfChannel},
    }};
    for (const auto& [text, number] : kTexts) {
        if (message.contains(text, Qt::CaseInsensitive)) {
            return number;
        }
    }
    // An empty message matches no fragment and reaches this line.
    return 0;
}

int fromPostgres(QStringView state, const QString& message) {
    // The SQLSTATE decides first; the message text is consulted only when the state maps to
    // nothing.
    if (const int number = fromSqlState(state)) {
        return number;
    }
    // State 42704 is read as a missing index only when the message holds the word index followed
    // by a quote.
    if (state == u"42704" && message.contains(u"index \""_s)) {
        return kIndexNotFound;  // 42704 is any missing object
    }
    return fromLibpqMessage(message);
}

int fromOracleMessage(const QString& message) {
    // Takes the first "ORA-" followed by five digits: "ORA-00955: ..." gives 955.
    static const QRegularExpression oraNumber(u"ORA-(\\d{5})"_s);
    const QRegularExpressionMatch match = oraNumber.match(message);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

}  // namespace oraerr

}  // namespace tallyport
