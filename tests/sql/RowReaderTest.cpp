#include "sql/RowReader.h"
#include "sql/access/TOraQuery.h"
#include "sql/access/TOraSession.h"
#include "support/Error.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace tallyport::test {
namespace {

using namespace Qt::StringLiterals;

// Every way in has a reader of its own, which decodes the driver's values itself: each must
// read what the session's own queries read, through a key list and the period's bounds.
class RowReaderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        session().ExecSQL(
            u"CREATE TABLE SHAPES (N integer, M numeric(15,4), T varchar(4000), D timestamp, "
            u"F double precision)"_s);
        // Timestamps with their milliseconds, as the schema stores them in SQLite's text.
        session().ExecSQL(
            u"INSERT INTO SHAPES VALUES "
            u"(1, 12.5, 'Łódź', '2024-03-17 14:05:00.123', 0.1), "
            u"(2, -0.105, '', '2024-03-17 00:00:00.000', 2.5), "
            u"(3, 99999999999.9999, '%1', '2024-12-31 23:59:59.999', NULL), "
            u"(4, NULL, NULL, NULL, NULL), "
            u"(5, 0, 'a;b''c?', '2024-01-01 00:00:00.000', -3.75)"_s.arg(QString(4000, u'ż')));
        session().StartTransaction(TransactionMode::ReadOnlySnapshot);
        m_reads = session().OpenReads();
    }

    void TearDown() override {
        m_reads.reset();
        EngineTest::TearDown();
    }

    // A row as text: every column through the accessor its kind is read with.
    static QString rowOf(const RowReader& row) {
        QStringList columns;
        for (int column = 0; column < 5; ++column) {
            columns << (row.isNull(column) ? u"null"_s : u"value"_s);
        }
        columns << QString::number(row.integer(0)) << QString::number(row.money(1).units())
                << row.text(2) << QString::number(row.dateTime(3).days(), 'g', 17)
                << QString::number(row.money(4).units()) << QString::number(row.integer(1));
        return columns.join(u'|');
    }

    // What the session's own query reads of the rows with the given N, a line each.
    QString expected(const std::set<int>& keys) {
        TOraQuery query;
        query.SetSession(&session());
        query.SetSQL(u"SELECT N, M, T, D, F FROM SHAPES ORDER BY N"_s);
        query.Open();
        QStringList rows;
        for (; !query.Eof(); query.Next()) {
            if (!keys.contains(static_cast<int>(query.FieldByName(u"N"_s).AsInteger()))) {
                continue;
            }
            QStringList columns;
            for (const QString& name : {u"N"_s, u"M"_s, u"T"_s, u"D"_s, u"F"_s}) {
                columns << (query.FieldByName(name).Value().isNull() ? u"null"_s : u"value"_s);
            }
            columns << QString::number(query.FieldByName(u"N"_s).AsInteger())
                    << QString::number(query.FieldByName(u"M"_s).AsMoney().units())
                    << query.FieldByName(u"T"_s).AsString()
                    << QString::number(query.FieldByName(u"D"_s).AsDateTime().days(), 'g', 17)
                    << QString::number(query.FieldByName(u"F"_s).AsMoney().units())
                    << QString::number(query.FieldByName(u"M"_s).AsInteger());
            rows << columns.join(u'|');
        }
        return rows.join(u'\n');
    }

    static QString readAll(RowReader& row, const ReadArguments& arguments) {
        row.run(arguments);
        QStringList rows;
        while (row.next()) {
            rows << rowOf(row);
        }
        return rows.join(u'\n');
    }

    static ReadText keyed() {
        return ReadText(
            u"SELECT N, M, T, D, F FROM SHAPES WHERE N IN (&Klucze) "
            u"AND D BETWEEN :pDataOd AND :pDataDo ORDER BY N",
            [](QStringView) { return std::optional<QString>(); });
    }

    static DateTime at(int year, int month, int day, QTime time = QTime(0, 0)) {
        return DateTime::fromQDateTime(QDateTime(QDate(year, month, day), time, Qt::UTC));
    }

    std::unique_ptr<ReadConnection> m_reads;
};

TEST_P(RowReaderTest, ReadsAsTheSessionDoesRunAfterRun) {
    const std::unique_ptr<RowReader> row = m_reads->prepare(keyed(), ReadMode::Result);
    const std::vector<qint64> all{1, 2, 3, 4, 5};
    EXPECT_EQ(readAll(*row, {at(2024, 1, 1), at(2024, 12, 31, QTime(23, 59, 59, 999)), all}),
              expected({1, 2, 3, 5}));
    // Fewer keys, and a period that ends on a row's own second.
    const std::vector<qint64> some{2, 5};
    EXPECT_EQ(readAll(*row, {at(2024, 1, 1), at(2024, 3, 17), some}), expected({2, 5}));
    EXPECT_EQ(readAll(*row, {at(2025, 1, 1), at(2025, 12, 31), all}), QString());
}

TEST_P(RowReaderTest, AWalkGoesOnWhileOtherReadsRun) {
    const std::unique_ptr<RowReader> walk =
        m_reads->prepare(ReadText(u"SELECT N, M, T, D, F FROM SHAPES ORDER BY N",
                                  [](QStringView) { return std::optional<QString>(); }),
                         ReadMode::Walk);
    const std::unique_ptr<RowReader> side = m_reads->prepare(keyed(), ReadMode::Result);
    walk->run({});
    QStringList walked;
    while (walk->next()) {
        walked << rowOf(*walk);
        const std::vector<qint64> key{walk->integer(0)};
        readAll(*side, {at(2024, 1, 1), at(2024, 12, 31), key});
    }
    EXPECT_EQ(walked.join(u'\n'), expected({1, 2, 3, 4, 5}));
}

// Runs asked ahead come back to their readers whatever the order they are read in, after a query
// of the session's own left its end unread; one asked and never read leaves the connection to the
// session's own queries.
TEST_P(RowReaderTest, RunsAskedAheadReadWhatTheyAsked) {
    const ReadArguments year{at(2024, 1, 1), at(2024, 12, 31, QTime(23, 59, 59, 999)), {}};
    const std::vector<qint64> first{1, 2};
    const std::vector<qint64> second{3, 5};
    const std::vector<qint64> third{5};
    const QString firstRows = expected({1, 2});
    const std::unique_ptr<RowReader> a = m_reads->prepare(keyed(), ReadMode::Result);
    const std::unique_ptr<RowReader> b = m_reads->prepare(keyed(), ReadMode::Result);
    // A query of the session's own, closed before its last row.
    TOraQuery left;
    left.SetSession(&session());
    left.SetSQL(u"SELECT N FROM SHAPES"_s);
    left.Open();
    left.Close();
    a->ask({year.from, year.to, first});
    b->ask({year.from, year.to, second});
    a->ask({year.from, year.to, third});
    const QString secondRead = readAll(*b, {year.from, year.to, second});
    const QString firstRead = readAll(*a, {year.from, year.to, first});
    const QString thirdRead = readAll(*a, {year.from, year.to, third});
    EXPECT_EQ(secondRead, expected({3, 5}));
    EXPECT_EQ(firstRead, firstRows);
    EXPECT_EQ(thirdRead, expected({5}));

    std::unique_ptr<RowReader> dropped = m_reads->prepare(keyed(), ReadMode::Result);
    dropped->ask({year.from, year.to, first});
    dropped.reset();
    EXPECT_EQ(expected({1, 2}), firstRows);
}

// A run that fails on the server fails where it is read. PostgreSQL then fails every statement
// of the transaction, so the run asked after it fails too (the ODBC driver rolls back to a
// savepoint of its own and goes on).
TEST_P(RowReaderTest, AFailedRunAskedAheadIsAnError) {
    if (way() == ConnectionWay::SqliteFile) {
        GTEST_SKIP() << "SQLite casts any text to a number";
    }
    const std::unique_ptr<RowReader> failing =
        m_reads->prepare(ReadText(u"SELECT CAST(T AS integer) FROM SHAPES WHERE N IN (&Klucze)",
                                  [](QStringView) { return std::optional<QString>(); }),
                         ReadMode::Result);
    const std::unique_ptr<RowReader> after = m_reads->prepare(keyed(), ReadMode::Result);
    const std::vector<qint64> key{1};
    failing->ask({{}, {}, key});
    after->ask({at(2024, 1, 1), at(2024, 12, 31), key});
    EXPECT_THROW(failing->run({{}, {}, key}), EOraError);
    if (way() == ConnectionWay::PostgresServer) {
        EXPECT_THROW(after->run({at(2024, 1, 1), at(2024, 12, 31), key}), EOraError);
    }
}

// A connection the server ends while a run asked ahead is on its way: that run and every run
// after it say the connection is lost, and the readers go quietly.
TEST_P(RowReaderTest, ALostConnectionFailsTheRunsAskedAhead) {
    if (way() == ConnectionWay::SqliteFile) {
        GTEST_SKIP() << "SQLite has no server to end the connection";
    }
    TOraQuery pid;
    pid.SetSession(&session());
    pid.SetSQL(u"SELECT pg_backend_pid() AS pid"_s);
    pid.Open();
    const qint64 backend = pid.FieldByName(u"pid"_s).AsInteger();
    pid.Close();
    const std::unique_ptr<RowReader> slow =
        m_reads->prepare(ReadText(u"SELECT N FROM SHAPES, pg_sleep(2) WHERE N IN (&Klucze)",
                                  [](QStringView) { return std::optional<QString>(); }),
                         ReadMode::Result);
    const std::unique_ptr<RowReader> after = m_reads->prepare(keyed(), ReadMode::Result);
    const ReadArguments keys{at(2024, 1, 1), at(2024, 12, 31), {}};
    const std::vector<qint64> key{1};

    slow->ask({{}, {}, key});
    after->ask({keys.from, keys.to, key});
    TOraSession admin;
    server()->configure(admin, server()->adminDatabase);
    admin.Connect();
    admin.ExecSQL(u"SELECT pg_terminate_backend(%1)"_s.arg(backend));

    const auto lost = [](const std::function<void()>& reads) -> QString {
        try {
            reads();
            ADD_FAILURE() << "a run read on an ended connection";
        } catch (const EOraError& error) {
            EXPECT_EQ(error.ErrorCode(), oraerr::kEndOfChannel) << error.message().toStdString();
            return error.message();
        }
        return {};
    };
    // One message, with the server's reason, for every run; libpq's own reads keep the reason
    // for the runs after the first.
    const QString lostPrefix = u"Połączenie z bazą danych zostało przerwane: "_s;
    const QString reason = lost([&] { slow->run({{}, {}, key}); });
    EXPECT_TRUE(reason.startsWith(lostPrefix) && reason.contains(u"terminating connection"_s))
        << reason.toStdString();
    const QString later[] = {lost([&] {
                                 after->run({keys.from, keys.to, key});
                             }),
                             lost([&] {
                                 after->ask({keys.from, keys.to, key});
                                 after->run({keys.from, keys.to, key});
                             })};
    for (const QString& message : later) {
        if (way() == ConnectionWay::PostgresServer) {
            EXPECT_EQ(message, reason);
        } else {
            EXPECT_TRUE(message.startsWith(lostPrefix)) << message.toStdString();
        }
    }
}

TEST_P(RowReaderTest, WrongKindsAndFailuresAreErrors) {
    const std::unique_ptr<RowReader> row =
        m_reads->prepare(ReadText(u"SELECT T FROM SHAPES WHERE N = 1",
                                  [](QStringView) { return std::optional<QString>(); }),
                         ReadMode::Result);
    row->run({});
    ASSERT_TRUE(row->next());
    EXPECT_THROW(row->money(0), Error);
    EXPECT_THROW(row->dateTime(0), Error);
    EXPECT_FALSE(row->next());

    EXPECT_THROW(m_reads
                     ->prepare(ReadText(u"SELECT NOPE FROM SHAPES",
                                        [](QStringView) { return std::optional<QString>(); }),
                               ReadMode::Result)
                     ->run({}),
                 EOraError);
}

// A reader that binds buffers of a size of its own must never hand over part of a value.
TEST_P(RowReaderTest, ALongTextIsWholeOrAnError) {
    m_reads.reset();
    session().Rollback();
    session().ExecSQL(u"CREATE TABLE LONGS (L text)"_s);
    const QString text = QString(5000, u'ą') + u'!';
    session().ExecSQL(u"INSERT INTO LONGS VALUES ('%1')"_s.arg(text));
    session().StartTransaction(TransactionMode::ReadOnlySnapshot);
    m_reads = session().OpenReads();
    const std::unique_ptr<RowReader> row = m_reads->prepare(
        ReadText(u"SELECT L FROM LONGS", [](QStringView) { return std::optional<QString>(); }),
        ReadMode::Result);
    row->run({});
    ASSERT_TRUE(row->next());
    try {
        EXPECT_EQ(row->text(0), text);
    } catch (const Error& error) {
        EXPECT_EQ(way(), ConnectionWay::Odbc) << error.what();
    }
}

TALLYPORT_EVERY_WAY_TEST_SUITE(RowReaderTest);

}  // namespace
}  // namespace tallyport::test
