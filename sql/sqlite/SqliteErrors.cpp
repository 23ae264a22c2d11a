/*
 * Turns a SQLite result code into the program's error. The code's low byte picks out a busy
 * database, an interrupt, or a file that cannot be opened while connecting. Any other code is
 * matched by its message text against the schema errors, and 0 means nothing matched.
 */
#include "sql/sqlite/SqliteErrors.h"

#include <QString>

#include <sqlite3.h>

#include <array>
#include <utility>

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

// SQLite tells the schema errors that upgrade scripts meet when run twice by their text only.
int fromMessage(const QString& message) {
    static const std::array<std::pair<QLatin1StringView, int>, 4> kTexts{{
        {"duplicate column name"_L1, oraerr::kColumnExists},
        {"already exists"_L1, oraerr::kNameInUse},
        {"already another table or index"_L1, oraerr::kNameInUse},
        {"no such index"_L1, oraerr::kIndexNotFound},
    }};
    // The first text that matches wins. For example, "table t already exists" matches "already
    // exists" and gives kNameInUse.
    for (const auto& [text, number] : kTexts) {
        if (message.contains(text, Qt::CaseInsensitive)) {
            return number;
        }
    }
    return 0;
}

int errorNumber(int primaryCode, OraErrorContext context, const QString& message) {
    switch (primaryCode) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return oraerr::kResourceBusy;
        case SQLITE_INTERRUPT:
            return oraerr::kOperationCancelled;
        // Outside a connect, CANTOPEN falls through to the text match.
        case SQLITE_CANTOPEN:
            if (context == OraErrorContext::Connect) {
                return oraerr::kUnknownService;
            }
            break;
        default:
            break;
    }
    return fromMessage(message);
}

bool failsForGood(int primaryCode) {
    return primaryCode == SQLITE_CORRUPT || primaryCode == SQLITE_CANTOPEN ||
           primaryCode == SQLITE_NOTADB;
}

}  // namespace

EOraError sqliteError(sqlite3* connection, int code, OraErrorContext context) {
    // Extended codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517 = 5 +
    // 2×256, and masking it gives SQLITE_BUSY (5).
    const int primary = code & 0xff;
    // With no connection there is no message of its own, so SQLite's generic text for the code is
    // used.
    const QString message = connection != nullptr ? QString::fromUtf8(sqlite3_errmsg(connection))
                                                  : QString::fromUtf8(sqlite3_errstr(code));
    // The full code, extended bits included, is kept as the driver's code.
    const DriverError error{QString::number(code), {}, message};
    // Only a connect failure can be marked as final; the same code on a statement stays retryable.
    return engineError(context, errorNumber(primary, context, message), error,
                       context == OraErrorContext::Connect && failsForGood(primary));
}

}  // namespace tallyport
