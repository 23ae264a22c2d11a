#include "sql/postgres/PqRowReader.h"

#include "sql/DatabaseDialect.h"
#include "sql/PrintedValue.h"
#include "sql/postgres/PqLink.h"
#include "sql/postgres/PqValues.h"
#include "support/Error.h"

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tallyport {

namespace {

// Rows a walk fetches at a time.
constexpr int kWalkFetchRows = 1000;

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

Result checked(PqLink& link, PGresult* raw, ExecStatusType expected) {
    Result result(raw);
    if (result == nullptr || PQresultStatus(result.get()) != expected) {
        link.raise(result.get());
    }
    return result;
}

QByteArray statementName(const char* kind) {
    static std::atomic<qulonglong> counter{0};
    return QByteArray("tallyport_") + kind + '_' + QByteArray::number(++counter);
}

// A run's values, bound as every statement of the connection binds them.
std::vector<QVariant> runValues(const ReadText& statement, const ReadArguments& arguments) {
    std::vector<QVariant> values(statement.placeholderCount());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto value = statement.value(arguments, i);
        values[i] = std::holds_alternative<qint64>(value)
                        ? QVariant(std::get<qint64>(value))
                        : QVariant::fromValue(std::get<BoundDateTime>(value));
    }
    return values;
}

// The connection the readers share. Runs asked ahead are sent at once in libpq's pipeline mode,
// each followed by a sync point of its own, so that the server works on them while the program
// works on other rows; their results come back in the order asked and wait for their readers.
// Everything else runs one command at a time, after the pipeline has been emptied.
class PqPipeline {
public:
    explicit PqPipeline(PqLink& link) : m_link(link), m_connection(link.handle()) {}

    PqLink& link() const { return m_link; }

    void send(const RowReader* owner, const QByteArray& statementName,
              const PqParameters& parameters) {
        throwIfFailed();
        if (PQpipelineStatus(m_connection) == PQ_PIPELINE_OFF) {
            enterPipelineMode();
        }
        if (PQsendQueryPrepared(m_connection, statementName.constData(), parameters.count(),
                                parameters.values(), parameters.lengths(), parameters.formats(),
                                0) == 0 ||
            PQpipelineSync(m_connection) == 0) {
            m_link.raise(nullptr);
        }
        m_runs.push_back(Run{owner, nullptr});
    }

    // The result of `owner`'s oldest run asked ahead, waiting for it as long as it takes.
    Result take(const RowReader* owner) {
        const auto run = std::ranges::find(m_runs, owner, &Run::owner);
        if (run == m_runs.end()) {
            throwIfFailed();
            throw std::logic_error("no run was asked ahead for this reader");
        }
        const auto index = run - m_runs.begin();
        receiveThrough(index + 1);
        Result result = std::move(m_runs[index].result);
        m_runs.erase(m_runs.begin() + index);
        if (std::ranges::all_of(m_runs, [](const Run& kept) { return kept.result != nullptr; })) {
            leavePipelineMode();
        }
        if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
            m_link.raise(result.get());
        }
        return result;
    }

    // Receives every run still on its way, so that the connection takes single commands again.
    void settle() {
        receiveThrough(std::ssize(m_runs));
        leavePipelineMode();
    }

    // Drops `owner`'s runs, received or not: its reader is going.
    void forget(const RowReader* owner) noexcept {
        try {
            settle();
        } catch (const Error&) {
            // The connection failed; what is left of the pipeline goes with it.
        }
        std::erase_if(m_runs, [owner](const Run& run) { return run.owner == owner; });
    }

private:
    struct Run {
        const RowReader* owner;
        Result result;  // null while on its way
    };

    // Receives the results of the first `count` runs.
    void receiveThrough(std::ptrdiff_t count) {
        for (std::ptrdiff_t i = 0; i < count; ++i) {
            if (m_runs[i].result == nullptr) {
                m_runs[i].result = receive();
            }
        }
    }

    // The next run's result, then the end of its results and its sync point; a run that failed
    // gives its error as its result. When the connection fails, nothing more will come.
    Result receive() {
        Result result(PQgetResult(m_connection));
        const Result end(result != nullptr ? PQgetResult(m_connection) : nullptr);
        const Result sync(result != nullptr ? PQgetResult(m_connection) : nullptr);
        if (result == nullptr || end != nullptr || sync == nullptr ||
            PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC) {
            // The run's own error says why, such as the server ending the connection.
            const PGresult* why =
                result != nullptr && PQresultStatus(result.get()) != PGRES_TUPLES_OK
                    ? result.get()
                    : (sync != nullptr ? sync.get() : end.get());
            m_failure = m_link.failure(why);
            m_runs.clear();
            throw *m_failure;
        }
        return result;
    }

    // Once the pipeline has failed, every run asked and every run to come fails the same way.
    void throwIfFailed() const {
        if (m_failure) {
            throw *m_failure;
        }
    }

    void enterPipelineMode() {
        if (PQenterPipelineMode(m_connection) == 0) {
            m_link.raise(nullptr);
        }
    }

    void leavePipelineMode() {
        if (PQpipelineStatus(m_connection) != PQ_PIPELINE_OFF &&
            PQexitPipelineMode(m_connection) == 0) {
            m_link.raise(nullptr);
        }
    }

    PqLink& m_link;
    PGconn* m_connection;
    std::deque<Run> m_runs;  // in the order asked
    std::optional<EOraError> m_failure;
};

class PqRowReader : public RowReader {
public:
    PqRowReader(PqPipeline& pipeline, const ReadText& statement, ReadMode mode)
        : m_pipeline(pipeline),
          m_link(pipeline.link()),
          m_connection(m_link.handle()),
          m_statement(statement),
          m_mode(mode),
          m_text(statement.numberedText().toUtf8()) {
        m_pipeline.settle();
        if (m_mode == ReadMode::Result) {
            m_name = statementName("read");
            checked(m_link,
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
        m_pipeline.forget(this);
        if (m_mode == ReadMode::Result) {
            runQuietly("DEALLOCATE " + m_name);
        } else if (m_cursorOpen) {
            runQuietly("CLOSE " + m_name);
        }
    }

    PqRowReader(const PqRowReader&) = delete;
    PqRowReader& operator=(const PqRowReader&) = delete;

    // A walk's rows are fetched as it goes; only whole results are asked ahead.
    void ask(const ReadArguments& arguments) override {
        if (m_mode != ReadMode::Result) {
            return;
        }
        m_pipeline.send(this, m_name, PqParameters(runValues(m_statement, arguments)));
        m_asked.emplace_back(arguments);
    }

    void run(const ReadArguments& arguments) override {
        m_result.reset();
        m_row = -1;
        if (!m_asked.empty()) {
            const AskedArguments asked = std::move(m_asked.front());
            m_asked.pop_front();
            asked.requireRunOf(arguments);
            m_result = m_pipeline.take(this);
            return;
        }
        m_pipeline.settle();
        const PqParameters parameters(runValues(m_statement, arguments));
        if (m_mode == ReadMode::Result) {
            m_result = checked(
                m_link,
                PQexecPrepared(m_connection, m_name.constData(), parameters.count(),
                               parameters.values(), parameters.lengths(), parameters.formats(), 0),
                PGRES_TUPLES_OK);
            return;
        }
        if (m_cursorOpen) {
            checked(m_link, PQexec(m_connection, ("CLOSE " + m_name).constData()),
                    PGRES_COMMAND_OK);
            m_cursorOpen = false;
        }
        const QByteArray declare = "DECLARE " + m_name + " NO SCROLL CURSOR FOR " + m_text;
        checked(m_link,
                PQexecParams(m_connection, declare.constData(), parameters.count(), nullptr,
                             parameters.values(), parameters.lengths(), parameters.formats(), 0),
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
        m_pipeline.settle();
        const QByteArray fetch =
            "FETCH FORWARD " + QByteArray::number(kWalkFetchRows) + " FROM " + m_name;
        m_result.reset();  // one block of rows at a time
        m_result = checked(m_link, PQexec(m_connection, fetch.constData()), PGRES_TUPLES_OK);
        m_row = 0;
        if (PQntuples(m_result.get()) == 0) {
            checked(m_link, PQexec(m_connection, ("CLOSE " + m_name).constData()),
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
    // Runs a command whose failure does not matter: the clean-up of a run that may have failed.
    void runQuietly(const QByteArray& command) {
        try {
            m_pipeline.settle();
        } catch (const Error&) {
            return;
        }
        Result(PQexec(m_connection, command.constData()));
    }

    PqPipeline& m_pipeline;
    PqLink& m_link;
    PGconn* m_connection;
    ReadText m_statement;
    ReadMode m_mode;
    QByteArray m_text;  // with $n placeholders
    QByteArray m_name;  // of the prepared statement or the cursor
    bool m_cursorOpen = false;
    std::deque<AskedArguments> m_asked;  // in the order asked
    Result m_result;
    int m_row = -1;
};

class PqReadConnection : public ReadConnection {
public:
    // The keyed reads keep one plan each until the export's transaction ends.
    explicit PqReadConnection(PqLink& link) : m_pipeline(link) {
        checked(link, PQexec(link.handle(), postgresOnePlanStatement().toUtf8().constData()),
                PGRES_TUPLES_OK);
    }

    std::unique_ptr<RowReader> prepare(const ReadText& statement, ReadMode mode) override {
        return std::make_unique<PqRowReader>(m_pipeline, statement, mode);
    }

private:
    PqPipeline m_pipeline;
};

}  // namespace

std::unique_ptr<ReadConnection> openPqReadConnection(PqLink& link) {
    return std::make_unique<PqReadConnection>(link);
}

}  // namespace tallyport
