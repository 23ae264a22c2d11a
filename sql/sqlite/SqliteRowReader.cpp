/*
 * Serves reads on a SQLite connection. The read connection makes one row reader per statement; the
 * reader compiles the statement once and can run it many times. Each run resets the statement and
 * binds every placeholder, and next steps through the rows until done. The typed getters read the
 * common storage classes of the current row directly and leave every other case to the session's
 * HeldValue conversions. Failures in prepare, bind or step are thrown as the program's error.
 */
#include "sql/sqlite/SqliteRowReader.h"

#include "sql/HeldValue.h"
#include "sql/IsoDateTime.h"
#include "sql/sqlite/SqliteErrors.h"
#include "sql/sqlite/SqliteValues.h"

#include <sqlite3.h>

#include <cmath>

namespace tallyport {

namespace {

// The longest timestamp decoded here: past the millisecond the session's parser decides.
constexpr int kLongestIsoDateTime = 23;
// Whole numbers that fit in money's ten-thousandths.
constexpr qint64 kLargestWholeMoney = std::numeric_limits<qint64>::max() / Money::kScale;

[[noreturn]] void raise(sqlite3* connection, int code) {
    throw sqliteError(connection, code, OraErrorContext::Statement);
}

class SqliteRowReader : public RowReader {
public:
    SqliteRowReader(sqlite3* connection, const ReadText& statement)
        : m_connection(connection), m_statement(statement) {
        const QByteArray text = statement.text().toUtf8();
        // PERSISTENT tells SQLite the statement is kept for reuse, since each run resets it rather
        // than preparing it again.
        const int code =
            sqlite3_prepare_v3(m_connection, text.constData(), static_cast<int>(text.size()),
                               SQLITE_PREPARE_PERSISTENT, &m_handle, nullptr);
        if (code != SQLITE_OK) {
            raise(m_connection, code);
        }
    }

    ~SqliteRowReader() override { sqlite3_finalize(m_handle); }

    // Copies are barred, because each copy would finalize the same handle.
    SqliteRowReader(const SqliteRowReader&) = delete;
    SqliteRowReader& operator=(const SqliteRowReader&) = delete;

    void run(const ReadArguments& arguments) override {
        // Resetting first lets a reader that is mid-walk or finished run again; each position then
        // gets its new binding.
        sqlite3_reset(m_handle);
        for (std::size_t i = 0; i < m_statement.placeholderCount(); ++i) {
            // SQLite numbers placeholders from 1.
            const int position = static_cast<int>(i) + 1;
            const auto value = m_statement.value(arguments, i);
            // A placeholder holds either a whole-number key, which is bound straight, or a
            // date-time, which is bound as text through the shared binder.
            const qint64* key = std::get_if<qint64>(&value);
            const int code =
                key != nullptr
                    ? sqlite3_bind_int64(m_handle, position, *key)
                    : bindSqliteValue(m_handle, position,
                                      QVariant::fromValue(std::get<BoundDateTime>(value)));
            if (code != SQLITE_OK) {
                raise(m_connection, code);
            }
        }
        // Only a run opens stepping. A reader that was never run keeps m_done true, so its next
        // gives false.
        m_done = false;
    }

    bool next() override {
        if (m_done) {
            return false;
        }
        const int code = sqlite3_step(m_handle);
        if (code == SQLITE_ROW) {
            return true;
        }
        // This is set before raising, so a caller that catches the error and calls next again gets
        // false rather than a further step.
        m_done = true;
        if (code != SQLITE_DONE) {
            raise(m_connection, code);
        }
        return false;
    }

    bool isNull(int column) const override { return type(column) == SQLITE_NULL; }

    qint64 integer(int column) const override {
        if (type(column) == SQLITE_INTEGER) {
            return sqlite3_column_int64(m_handle, column);
        }
        // Any other storage class is converted by the session's own rules.
        return held(column).AsInteger();
    }

    Money money(int column) const override {
        switch (type(column)) {
            case SQLITE_INTEGER: {
                const qint64 whole = sqlite3_column_int64(m_handle, column);
                // Past this bound, whole × scale would overflow qint64, so such values go to the
                // held conversion instead.
                if (std::llabs(whole) <= kLargestWholeMoney) {
                    return Money::fromInteger(whole);
                }
                break;
            }
            case SQLITE_FLOAT:
                return Money::fromDouble(sqlite3_column_double(m_handle, column));
            default:
                break;
        }
        return held(column).AsMoney();
    }

    QString text(int column) const override {
        if (type(column) == SQLITE_TEXT) {
            // Read as UTF-16, which skips a round trip through UTF-8.
            return sqliteColumnText(m_handle, column);
        }
        return held(column).AsString();
    }

    DateTime dateTime(int column) const override {
        if (type(column) == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_handle, column));
            const int length = sqlite3_column_bytes(m_handle, column);
            // A longer text, such as one with microseconds, goes to the session's parser; so does
            // a short text that fails to parse.
            if (length <= kLongestIsoDateTime) {
                if (const std::optional<DateTime> parsed = isoDateTime(text, length)) {
                    return *parsed;
                }
            }
        }
        return held(column).AsDateTime();
    }

private:
    int type(int column) const { return sqlite3_column_type(m_handle, column); }

    // The value as a query of the session reads it, for the session's own conversions.
    HeldValue held(int column) const { return HeldValue(sqliteColumnValue(m_handle, column)); }

    sqlite3* m_connection;
    ReadText m_statement;
    sqlite3_stmt* m_handle = nullptr;
    // True until a run, and true again once stepping has ended.
    bool m_done = true;
};

class SqliteReadConnection : public ReadConnection {
public:
    explicit SqliteReadConnection(sqlite3* connection) : m_connection(connection) {}

    // SQLite steps every statement of a connection on its own, so a walk needs nothing else.
    std::unique_ptr<RowReader> prepare(const ReadText& statement, ReadMode) override {
        // The connection is only borrowed; no reader closes it.
        return std::make_unique<SqliteRowReader>(m_connection, statement);
    }

private:
    sqlite3* m_connection;
};

}  // namespace

std::unique_ptr<ReadConnection> openSqliteReadConnection(sqlite3* connection) {
    return std::make_unique<SqliteReadConnection>(connection);
}

}  // namespace tallyport
