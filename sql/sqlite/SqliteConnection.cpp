#include "sql/sqlite/SqliteConnection.h"

#include "sql/DatabaseDialect.h"
#include "sql/sqlite/SqliteErrors.h"
#include "sql/sqlite/SqliteFunctions.h"
#include "sql/sqlite/SqliteRowReader.h"
#include "sql/sqlite/SqliteValues.h"

#include <QUrl>

#include <sqlite3.h>

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

// How long a statement waits for another connection's lock unless told otherwise.
constexpr int kDefaultBusyMs = 5000;

class SqliteStatement : public EngineStatement {
public:
    SqliteStatement(sqlite3* connection, const QString& text) : m_connection(connection) {
        const char16_t* rest = nullptr;
        const int code = sqlite3_prepare16_v3(
            m_connection, text.utf16(), static_cast<int>(text.size() * sizeof(char16_t)),
            SQLITE_PREPARE_PERSISTENT, &m_handle, reinterpret_cast<const void**>(&rest));
        if (code != SQLITE_OK) {
            raise(code);
        }
        const auto* end = reinterpret_cast<const char16_t*>(text.utf16()) + text.size();
        const QStringView tail(rest, end - rest);
        if (!tail.trimmed().isEmpty()) {
            sqlite3_finalize(m_handle);
            throw EOraError(oraerr::kOtherEngineError,
                            u"Jedno polecenie naraz: %1"_s.arg(text.simplified()));
        }
    }
    ~SqliteStatement() override { sqlite3_finalize(m_handle); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void execute(std::span<const QVariant> values) override {
        close();
        if (m_handle == nullptr) {
            return;  // a text of blanks and comments runs as nothing
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (const int code = bindSqliteValue(m_handle, static_cast<int>(i) + 1, values[i]);
                code != SQLITE_OK) {
                raise(code);
            }
        }
        // The first step runs the statement; a query's first row waits for next().
        m_started = true;
        m_pending = step();
        if (!m_pending) {
            m_rowsAffected = sqlite3_changes64(m_connection);
            close();
        }
    }

    int columnCount() const override { return sqlite3_column_count(m_handle); }
    QString columnName(int column) const override {
        return QString::fromUtf8(sqlite3_column_name(m_handle, column));
    }

    bool next() override {
        if (m_pending) {
            m_pending = false;
            return true;
        }
        if (!m_started) {
            return false;
        }
        if (step()) {
            return true;
        }
        close();
        return false;
    }

    QVariant value(int column) const override { return sqliteColumnValue(m_handle, column); }
    qint64 rowsAffected() const override { return m_rowsAffected; }

    // A reset statement holds no read lock.
    void close() override {
        if (m_started) {
            sqlite3_reset(m_handle);
            m_started = false;
            m_pending = false;
        }
    }

private:
    bool step() {
        const int code = sqlite3_step(m_handle);
        if (code == SQLITE_ROW) {
            return true;
        }
        if (code != SQLITE_DONE) {
            const EOraError error = sqliteError(m_connection, code, OraErrorContext::Statement);
            sqlite3_reset(m_handle);
            m_started = false;
            throw error;
        }
        return false;
    }

    [[noreturn]] void raise(int code) const {
        throw sqliteError(m_connection, code, OraErrorContext::Statement);
    }

    sqlite3* m_connection;
    sqlite3_stmt* m_handle = nullptr;
    bool m_started = false;
    bool m_pending = false;  // a row stepped to by execute() and not yet handed out
    qint64 m_rowsAffected = 0;
};

class SqliteConnection : public EngineConnection {
public:
    explicit SqliteConnection(sqlite3* connection) : m_connection(connection) {}
    ~SqliteConnection() override { sqlite3_close_v2(m_connection); }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // The functions the portable statements use, then the dialect's settings: their first read
    // of the file fails a file that is no database.
    void prepareSession() {
        if (!registerSqliteFunctions(m_connection)) {
            throw EOraError(oraerr::kOtherEngineError,
                            u"Nie można przygotować połączenia SQLite"_s);
        }
        sqlite3_busy_timeout(m_connection, kDefaultBusyMs);
        for (const QString& statement : dialect().sessionSetup()) {
            try {
                execute(statement);
            } catch (const EOraError&) {
                throw sqliteError(m_connection, sqlite3_extended_errcode(m_connection),
                                  OraErrorContext::Connect);
            }
        }
    }

    const DatabaseDialect& dialect() const override { return sqliteDialect(); }
    QString databaseName() const override { return dialect().name(); }
    void requireOpen() override {}

    std::unique_ptr<EngineStatement> prepare(const QString& text) override {
        return std::make_unique<SqliteStatement>(m_connection, text);
    }
    void execute(const QString& text) override {
        SqliteStatement statement(m_connection, text);
        statement.execute({});
        while (statement.next()) {
        }
    }

    void begin() override { execute(u"BEGIN"_s); }
    void commit() override { execute(u"COMMIT"_s); }
    void rollback() override { execute(u"ROLLBACK"_s); }

    // SQLite has no statement time-out; a statement waits this long for another one's lock.
    void setStatementTimeout(int seconds) override {
        sqlite3_busy_timeout(m_connection, seconds > 0 ? seconds * 1000 : kDefaultBusyMs);
    }

    std::function<void()> statementCancel() override {
        return [connection = m_connection] { sqlite3_interrupt(connection); };
    }

    std::unique_ptr<ReadConnection> openReads() override {
        return openSqliteReadConnection(m_connection);
    }

private:
    sqlite3* m_connection;
};

}  // namespace

std::unique_ptr<EngineConnection> connectSqlite(const QString& file) {
    const QByteArray uri =
        QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded).toUtf8() + "?mode=rw";
    sqlite3* handle = nullptr;
    const int code =
        sqlite3_open_v2(uri.constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
    if (code != SQLITE_OK) {
        const EOraError error = sqliteError(handle, code, OraErrorContext::Connect);
        sqlite3_close_v2(handle);
        throw error;
    }
    auto connection = std::make_unique<SqliteConnection>(handle);
    connection->prepareSession();
    return connection;
}

}  // namespace tallyport
