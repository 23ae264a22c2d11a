/*
 * Implements mod, upper and concat as SQLite scalar functions and registers them on a connection
 * in place of SQLite's own forms. Each function reads its text arguments and writes its text
 * result through the two helpers, which move text between SQLite's UTF-8 and QString.
 */
#include "sql/sqlite/SqliteFunctions.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <cmath>

namespace tallyport {

namespace {

QString textArgument(sqlite3_value* value) {
    // Reads by byte count rather than up to a terminator, so a value holding zero bytes is kept
    // whole.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                             sqlite3_value_bytes(value));
}

void resultText(sqlite3_context* context, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is freed on return.
    sqlite3_result_text(context, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// Remainder with the sign of the dividend, as Oracle and PostgreSQL give it; null on a zero
// divisor like SQLite's own "%".
void mod(sqlite3_context* context, int, sqlite3_value** args) {
    // numeric_type applies numeric affinity, so a text '7' counts as an integer and mod('7', 2)
    // gives 1.
    const int dividendType = sqlite3_value_numeric_type(args[0]);
    const int divisorType = sqlite3_value_numeric_type(args[1]);
    if (dividendType == SQLITE_NULL || divisorType == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    if (dividendType == SQLITE_INTEGER && divisorType == SQLITE_INTEGER) {
        const sqlite3_int64 divisor = sqlite3_value_int64(args[1]);
        if (divisor == 0) {
            sqlite3_result_null(context);
        } else if (divisor == -1) {
            sqlite3_result_int64(context, 0);  // avoids the overflow of INT64_MIN % -1
        } else {
            // C++ % truncates toward zero, so the sign follows the dividend: -7 % 3 is -1 and 7 %
            // -3 is 1.
            sqlite3_result_int64(context, sqlite3_value_int64(args[0]) % divisor);
        }
        return;
    }
    const double divisor = sqlite3_value_double(args[1]);
    if (divisor == 0.0) {
        sqlite3_result_null(context);
        return;
    }
    // One float operand makes the result a float: mod(7.5, 2) is 1.5, and fmod also keeps the
    // dividend's sign.
    sqlite3_result_double(context, std::fmod(sqlite3_value_double(args[0]), divisor));
}

void upper(sqlite3_context* context, int, sqlite3_value** args) {
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // QString::toUpper maps letters beyond ASCII, e.g. 'ż' to 'Ż'.
    resultText(context, textArgument(args[0]).toUpper());
}

void concat(sqlite3_context* context, int count, sqlite3_value** args) {
    QString joined;
    for (int i = 0; i < count; ++i) {
        // Nulls are skipped, so concat('a', NULL, 'b') gives 'ab'. All-null or no arguments give
        // empty text, not null.
        if (sqlite3_value_type(args[i]) != SQLITE_NULL) {
            joined += textArgument(args[i]);
        }
    }
    resultText(context, joined);
}

}  // namespace

bool registerSqliteFunctions(sqlite3* connection) {
    // DETERMINISTIC tells SQLite that equal arguments give equal results, which allows the
    // functions in index expressions.
    constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // A count of -1 lets concat take any number of arguments. The && stops at the first refusal,
    // and the functions registered before it stay registered.
    return sqlite3_create_function_v2(connection, "mod", 2, kFlags, nullptr, mod, nullptr, nullptr,
                                      nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(connection, "upper", 1, kFlags, nullptr, upper, nullptr,
                                      nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(connection, "concat", -1, kFlags, nullptr, concat, nullptr,
                                      nullptr, nullptr) == SQLITE_OK;
}

}  // namespace tallyport
