#include "sql/access/TOraQuery.h"
#include "sql/access/TOraSession.h"
#include "tests/common/TestDatabase.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

namespace tallyport::test {
namespace {

using namespace Qt::StringLiterals;

class StatementCancelTest : public EngineTest {
protected:
    // True once the server shows the sleeping statement at work; SQLite cannot be watched, so
    // there the cancel is simply repeated until the statement has ended.
    bool statementRunning() {
        if (way() != ConnectionWay::PostgresServer) {
            return true;
        }
        TOraQuery query(&session());
        query.SetSQL(
            u"SELECT count(*) AS n FROM pg_stat_activity WHERE state = 'active' AND query = "
            u"'SELECT pg_sleep(600)'"_s);
        query.Open();
        return query.FieldByName(u"n"_s).AsInteger() > 0;
    }
};

// A statement that would run for minutes ends with the cancel's own error, sent from the
// thread that waits for it.
TEST_P(StatementCancelTest, EndsARunningStatementFromAnotherThread) {
    const QString endless =
        way() == ConnectionWay::PostgresServer
            ? u"SELECT pg_sleep(600)"_s
            : u"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
              u"SELECT count(*) FROM n"_s;
    std::mutex lock;
    std::function<void()> running;
    std::atomic<bool> ended = false;
    std::optional<int> errorNumber;
    std::thread runner([&] {
        // A connection belongs to the thread that opens it.
        const std::unique_ptr<TOraSession> own = database().connect();
        {
            {
                const std::lock_guard guard(lock);
                running = own->StatementCancel();
            }
            try {
                own->ExecSQL(endless);
            } catch (const EOraError& error) {
                errorNumber = error.ErrorCode();
            }
            const std::lock_guard guard(lock);
            running = nullptr;
        }
        ended = true;
    });
    while (!ended) {
        if (statementRunning()) {
            const std::lock_guard guard(lock);
            if (running) {
                running();
            }
        }
        QThread::yieldCurrentThread();
    }
    runner.join();
    EXPECT_EQ(errorNumber, oraerr::kOperationCancelled);
}

TALLYPORT_EVERY_WAY_TEST_SUITE(StatementCancelTest);

}  // namespace
}  // namespace tallyport::test
