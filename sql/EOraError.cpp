#include "sql/EOraError.h"

#include <QSqlError>

#include <array>
#include <utility>

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

int fromSqlState(QStringView state) {
    static constexpr std::array<std::pair<std::u16string_view, int>, 9> kStates{{
        {u"28P01", oraerr::kInvalidLogon},
        {u"42P07", oraerr::kNameInUse},  // a table, index or sequence of that name exists
        {u"42710", oraerr::kNameInUse},  // a trigger or constraint of that name exists
        {u"42701", oraerr::kColumnExists},
        {u"3D000", oraerr::kUnknownService},
        {u"57P03", oraerr::kNotAvailable},
        {u"55P03", oraerr::kResourceBusy},
        {u"57014", oraerr::kOperationCancelled},
        {u"57P01", oraerr::kEndOfChannel},  // administrator shut the server down
    }};
    for (const auto& [code, number] : kStates) {
        if (state == QStringView(code)) {
            return number;
        }
    }
    return state.startsWith(u"08") ? oraerr::kEndOfChannel : 0;
}

using ErrorText = std::pair<QLatin1StringView, int>;

// The number of the first text that the message contains; 0 when none.
template <std::size_t N>
int numberForText(const std::array<ErrorText, N>& texts, const QString& message) {
    for (const auto& [text, number] : texts) {
        if (message.contains(text, Qt::CaseInsensitive)) {
            return number;
        }
    }
    return 0;
}

// libpq reports connection failures as text only (no SQLSTATE reaches Qt at that stage).
int fromLibpqMessage(const QString& message) {
    static const std::array<ErrorText, 12> kTexts{{
        {"password authentication failed"_L1, oraerr::kInvalidLogon},
        {"no password supplied"_L1, oraerr::kInvalidLogon},
        {"role \""_L1, oraerr::kInvalidLogon},        // role "x" does not exist
        {"database \""_L1, oraerr::kUnknownService},  // database "x" does not exist
        {"connection refused"_L1, oraerr::kNoListener},
        {"the database system is starting up"_L1, oraerr::kNotAvailable},
        {"the database system is shutting down"_L1, oraerr::kNotAvailable},
        {"the database system is not yet accepting connections"_L1, oraerr::kNotAvailable},
        {"could not translate host name"_L1, oraerr::kUnknownHost},
        {"timeout expired"_L1, oraerr::kConnectTimeout},
        {"server closed the connection"_L1, oraerr::kEndOfChannel},
        {"no connection to the server"_L1, oraerr::kEndOfChannel},
    }};
    return numberForText(kTexts, message);
}

// SQLite tells the schema errors that upgrade scripts meet when run twice by their text only.
int fromSqliteMessage(const QString& message) {
    static const std::array<ErrorText, 4> kTexts{{
        {"duplicate column name"_L1, oraerr::kColumnExists},
        {"already exists"_L1, oraerr::kNameInUse},
        {"already another table or index"_L1, oraerr::kNameInUse},
        {"no such index"_L1, oraerr::kIndexNotFound},
    }};
    return numberForText(kTexts, message);
}

int fromSqliteCode(OraErrorContext context, int code) {
    constexpr int kBusy = 5;
    constexpr int kLocked = 6;
    constexpr int kInterrupt = 9;
    constexpr int kCantOpen = 14;
    switch (code & 0xff) {  // the primary code of an extended result code
        case kBusy:
        case kLocked:
            return oraerr::kResourceBusy;
        case kInterrupt:
            return oraerr::kOperationCancelled;
        case kCantOpen:
            return context == OraErrorContext::Connect ? oraerr::kUnknownService : 0;
        default:
            return 0;
    }
}

}  // namespace

EOraError toOraError(OraEngine engine, OraErrorContext context, const QSqlError& error) {
    const QString engineCode = error.nativeErrorCode();
    const QString message = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    int number = 0;
    if (engine == OraEngine::PostgreSql) {
        number = fromSqlState(engineCode);
        if (number == 0 && engineCode == u"42704" && message.contains(u"index \""_s)) {
            number = oraerr::kIndexNotFound;  // 42704 is any missing object
        }
        if (number == 0) {
            number = fromLibpqMessage(message);
        }
    } else {
        bool numeric = false;
        const int code = engineCode.toInt(&numeric);
        number = numeric ? fromSqliteCode(context, code) : 0;
        if (number == 0) {
            number = fromSqliteMessage(message);
        }
    }
    return EOraError(number != 0 ? number : oraerr::kOtherEngineError, message.trimmed(),
                     engineCode);
}

}  // namespace tallyport
