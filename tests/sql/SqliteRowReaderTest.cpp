#include "sql/RowReader.h"
#include "sql/access/TOraQuery.h"
#include "sql/access/TOraSession.h"
#include "support/Error.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

// What one accessor makes of a value: the value as text, or that it failed.
template <typename Read>
QString outcome(Read read) {
    try {
        return read();
    } catch (const Error&) {
        return u"<error>"_s;
    }
}

// A row of a session's query, converted as its fields convert.
struct FieldRow {
    TOraQuery& query;

    bool isNull(int column) const { return query.Field(column).IsNull(); }
    qint64 integer(int column) const { return query.Field(column).AsInteger(); }
    Money money(int column) const { return query.Field(column).AsMoney(); }
    QString text(int column) const { return query.Field(column).AsString(); }
    DateTime dateTime(int column) const { return query.Field(column).AsDateTime(); }
};

template <typename Row>
QString outcomes(const Row& row) {
    return (row.isNull(0) ? u"null|"_s : u"value|"_s) +
           outcome([&] { return QString::number(row.integer(0)); }) + u'|' +
           outcome([&] { return QString::number(row.money(0).units()); }) + u'|' +
           outcome([&] { return row.text(0); }) + u'|' +
           outcome([&] { return QString::number(row.dateTime(0).days(), 'g', 17); });
}

const QString kShapes = u"SELECT v FROM shapes ORDER BY n"_s;

QStringList readAll(ReadConnection& connection) {
    const ReadText statement(kShapes, [](QStringView) { return std::optional<QString>(); });
    const std::unique_ptr<RowReader> row = connection.prepare(statement, ReadMode::Result);
    row->run({});
    QStringList read;
    while (row->next()) {
        read << outcomes(*row);
    }
    return read;
}

QStringList readThroughQuery(TOraSession& session) {
    TOraQuery query(&session);
    query.SetSQL(kShapes);
    QStringList read;
    for (query.Open(); !query.Eof(); query.Next()) {
        read << outcomes(FieldRow{query});
    }
    return read;
}

// The reader decodes the common shapes itself and hands the rest to the session's conversions:
// every value must come out as a query of the session reads it, failures included.
TEST(SqliteRowReaderTest, ReadsEveryShapeAsTheSessionsQueriesDo) {
    const test::TempDir dir;
    QFile file(dir.filePath(u"shapes.db"_s));  // SQLite takes an empty file as empty
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    TOraSession session;
    session.SetAliasFolder(dir.path());
    session.SetServer(u"shapes"_s);
    session.Connect();
    session.ExecSQL(u"CREATE TABLE shapes (n INTEGER, v)"_s);
    session.ExecSQL(
        u"INSERT INTO shapes VALUES (1, 42), (2, 12.5), (3, '12.50'), (4, -0.105), "
        u"(5, 922337203685477580), (6, '2024-03-17 14:05:00.123'), (7, '2024-03-17'), "
        u"(8, '2024-03-17T14:05:00'), (9, ' 2024-03-17 14:05 '), "
        u"(10, '2024-03-17 14:05:00.1'), (11, '2024-03-17 14:05:00.123456'), "
        u"(12, '2024-02-30'), (13, NULL), (14, 'Łódź'), (15, ''), (16, x'4142'), "
        u"(17, 0.1 + 0.2), (18, '2024-03-17 14:05:00.')"_s);

    const QStringList expected = readThroughQuery(session);
    const std::unique_ptr<ReadConnection> reads = session.OpenReads();
    const QStringList read = readAll(*reads);
    ASSERT_EQ(read.size(), 18);
    for (qsizetype i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i], expected[i]) << "row " << i + 1;
    }
}

}  // namespace
}  // namespace tallyport
