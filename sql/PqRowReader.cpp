#include "sql/PqRowReader.h"

#include "sql/DatabaseDialect.h"
#include "sql/DriverHandle.h"
#include "sql/EOraError.h"
#include "sql/PrintedValue.h"
#include "sql/TOraValue.h"
#include "support/Error.h"

#include <libpq-fe.h>

#include <atomic>
#include <vector>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// Rows a walk fetches at a time.
constexpr int kWalkFetchRows = 1000;

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

[[noreturn]] void raise(PGconn* connection, const PGresult* result) {
    const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* message = result != nullptr ? PQresultErrorMessage(result) : nullptr;
    if (message == nullptr || *message == '\0') {
        message = PQerrorMessage(connection);
    }
    const DriverError error{QString::fromLatin1(state), {}, QString::fromUtf8(message)};
    throw postgresDialect().toOraError(OraErrorContext::Statement, error);
}

Result checked(PGconn* connection, PGresult* raw, ExecStatusType expected) {
    Result result(raw);
    if (result == nullptr || PQresultStatus(result.get()) != expected) {
        raise(connection, result.get());
    }
    return result;
}

// Runs a command whose failure does not matter: the clean-up of a run that may have failed.
void runQuietly(PGconn* connection, const QByteArray& command) {
    Result(PQexec(connection, command.constData()));
}

QByteArray statementName(const char* kind) {
    static std::atomic<qulonglong> counter{0};
    return QByteArray("tallyport_") + kind + '_' + QByteArray::number(++counter);
}

class PqRowReader : public RowReader {
public:
    PqRowReader(PGconn* connection, const ReadText& statement, ReadMode mode)
        : m_connection(connection),
          m_statement(statement),
          m_mode(mode),
          m_text(statement.numberedText().toUtf8()) {
        if (m_mode == ReadMode::Result) {
            m_name = statementName("read");
            checked(m_connection,
                    PQprepare(m_connection, m_name.constData(), m_text.constData(),
                              static_cast<int>(m_statement.placeholderCount()), nullptr),
                    PGRES_COMMAND_OK);
        } else {
            m_name = statementName("walk");
        }
    }

    // A statement or cursor left behind would stay with the connection for its lifetime.
    ~PqRowReader() override {
        m_result.reset();
        if (m_mode == ReadMode::Result) {
            runQuietly(m_connection, "DEALLOCATE " + m_name);
        } else if (m_cursorOpen) {
            runQuietly(m_connection, "CLOSE " + m_name);
        }
    }

    PqRowReader(const PqRowReader&) = delete;
    PqRowReader& operator=(const PqRowReader&) = delete;

    void run(const ReadArguments& arguments) override {
        const std::size_t count = m_statement.placeholderCount();
        std::vector<QByteArray> texts(count);
        std::vector<const char*> values(count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto value = m_statement.value(arguments, i);
            texts[i] =
                std::holds_alternative<qint64>(value)
                    ? QByteArray::number(std::get<qint64>(value))
                    : oravalue::dateTimeText(std::get<BoundDateTime>(value).value).toLatin1();
            values[i] = texts[i].constData();
        }
        m_result.reset();
        m_row = -1;
        if (m_mode == ReadMode::Result) {
            m_result =
                checked(m_connection,
                        PQexecPrepared(m_connection, m_name.constData(), static_cast<int>(count),
                                       values.data(), nullptr, nullptr, 0),
                        PGRES_TUPLES_OK);
            return;
        }
        if (m_cursorOpen) {
            checked(m_connection, PQexec(m_connection, ("CLOSE " + m_name).constData()),
                    PGRES_COMMAND_OK);
            m_cursorOpen = false;
        }
        const QByteArray declare = "DECLARE " + m_name + " NO SCROLL CURSOR FOR " + m_text;
        checked(m_connection,
                PQexecParams(m_connection, declare.constData(), static_cast<int>(count), nullptr,
                             values.data(), nullptr, nullptr, 0),
                PGRES_COMMAND_OK);
        m_cursorOpen = true;
    }

    bool next() override {
        if (m_result != nullptr && m_row + 1 < PQntuples(m_result.get())) {
            ++m_row;
            return true;
        }
        if (!m_cursorOpen) {
            return false;
        }
        const QByteArray fetch =
            "FETCH FORWARD " + QByteArray::number(kWalkFetchRows) + " FROM " + m_name;
        m_result.reset();  // one block of rows at a time
        m_result = checked(m_connection, PQexec(m_connection, fetch.constData()), PGRES_TUPLES_OK);
        m_row = 0;
        if (PQntuples(m_result.get()) == 0) {
            checked(m_connection, PQexec(m_connection, ("CLOSE " + m_name).constData()),
                    PGRES_COMMAND_OK);
            m_cursorOpen = false;
            return false;
        }
        return true;
    }

    bool isNull(int column) const override {
        return PQgetisnull(m_result.get(), m_row, column) != 0;
    }

    qint64 integer(int column) const override {
        if (isNull(column)) {
            return 0;
        }
        return printedInteger(PQgetvalue(m_result.get(), m_row, column),
                              PQgetlength(m_result.get(), m_row, column));
    }

    Money money(int column) const override {
        if (isNull(column)) {
            return Money();
        }
        return printedMoney(PQgetvalue(m_result.get(), m_row, column),
                            PQgetlength(m_result.get(), m_row, column));
    }

    QString text(int column) const override {
        const int length = PQgetlength(m_result.get(), m_row, column);
        return length == 0 ? QString()
                           : QString::fromUtf8(PQgetvalue(m_result.get(), m_row, column), length);
    }

    DateTime dateTime(int column) const override {
        if (isNull(column)) {
            return DateTime();
        }
        return printedDateTime(PQgetvalue(m_result.get(), m_row, column),
                               PQgetlength(m_result.get(), m_row, column));
    }

private:
    PGconn* m_connection;
    ReadText m_statement;
    ReadMode m_mode;
    QByteArray m_text;  // with $n placeholders
    QByteArray m_name;  // of the prepared statement or the cursor
    bool m_cursorOpen = false;
    Result m_result;
    int m_row = -1;
};

class PqReadConnection : public ReadConnection {
public:
    // The keyed reads keep one plan each until the export's transaction ends.
    explicit PqReadConnection(PGconn* connection) : m_connection(connection) {
        checked(m_connection, PQexec(m_connection, postgresOnePlanStatement().toUtf8().constData()),
                PGRES_TUPLES_OK);
    }

    std::unique_ptr<RowReader> prepare(const ReadText& statement, ReadMode mode) override {
        return std::make_unique<PqRowReader>(m_connection, statement, mode);
    }

private:
    PGconn* m_connection;
};

}  // namespace

std::unique_ptr<ReadConnection> openPqReadConnection(const QSqlDatabase& database) {
    PGconn* connection = driverHandle<PGconn>(database, "pg_conn*");
    if (connection == nullptr) {
        throw EOraError(oraerr::kNotConnected, u"Brak połączenia z bazą danych"_s);
    }
    return std::make_unique<PqReadConnection>(connection);
}

}  // namespace tallyport
