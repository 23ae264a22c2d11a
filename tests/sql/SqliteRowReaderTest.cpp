#include "sql/HeldValue.h"
#include "sql/SqliteRowReader.h"
#include "support/Error.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/TempDir.h"

#include <QSqlDatabase>
#include <QSqlQuery>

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

// A row of Qt Sql's values converted as the session's own queries convert them.
struct HeldRow {
    const QSqlQuery& query;

    bool isNull(int column) const { return query.isNull(column); }
    qint64 integer(int column) const { return held(column).AsInteger(); }
    Money money(int column) const { return held(column).AsMoney(); }
    QString text(int column) const { return held(column).AsString(); }
    DateTime dateTime(int column) const { return held(column).AsDateTime(); }
    HeldValue held(int column) const { return HeldValue(query.value(column)); }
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

QStringList readThroughQt(const QSqlDatabase& connection) {
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    EXPECT_TRUE(query.exec(kShapes));
    QStringList read;
    while (query.next()) {
        read << outcomes(HeldRow{query});
    }
    return read;
}

// The SQLite library's reader decodes the common shapes itself and hands the rest to the
// session's conversions: every value must come out as through Qt Sql, failures included.
TEST(SqliteRowReaderTest, ReadsEveryShapeAsQtSqlDoes) {
    const test::TempDir dir;
    const QString connectionName = u"sqlite_row_reader_test"_s;
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(u"QSQLITE"_s, connectionName);
        connection.setDatabaseName(dir.filePath(u"shapes.db"_s));
        ASSERT_TRUE(connection.open());
        QSqlQuery setup(connection);
        ASSERT_TRUE(setup.exec(u"CREATE TABLE shapes (n INTEGER, v)"_s));
        ASSERT_TRUE(setup.exec(
            u"INSERT INTO shapes VALUES (1, 42), (2, 12.5), (3, '12.50'), (4, -0.105), "
            u"(5, 922337203685477580), (6, '2024-03-17 14:05:00.123'), (7, '2024-03-17'), "
            u"(8, '2024-03-17T14:05:00'), (9, ' 2024-03-17 14:05 '), "
            u"(10, '2024-03-17 14:05:00.1'), (11, '2024-03-17 14:05:00.123456'), "
            u"(12, '2024-02-30'), (13, NULL), (14, 'Łódź'), (15, ''), (16, x'4142'), "
            u"(17, 0.1 + 0.2), (18, '2024-03-17 14:05:00.')"_s));

        const std::unique_ptr<ReadConnection> library = openSqliteReadConnection(connection);
        const QStringList expected = readThroughQt(connection);
        const QStringList read = readAll(*library);
        ASSERT_EQ(read.size(), 18);
        for (qsizetype i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i], expected[i]) << "row " << i + 1;
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
}

}  // namespace
}  // namespace tallyport
