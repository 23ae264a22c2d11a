// Runs the ODBC engine's binds and reads of every kind and a bulk read of keys and a period, for
// a test that reads unixODBC's trace of them: the driver manager reads its trace settings once
// in a process, so the trace needs a process of its own. The connection string is the argument;
// user and password come in TALLYPORT_TRACE_USER and TALLYPORT_TRACE_PASSWORD.

#include "sql/RowReader.h"
#include "sql/odbc/OdbcConnection.h"
#include "tests/sql/OdbcValueCases.h"

#include <QDateTime>

#include <array>
#include <iostream>

using namespace tallyport;
using namespace Qt::StringLiterals;

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: odbc_trace_run CONNECTION-STRING\n";
        return 2;
    }
    try {
        const auto connection = connectOdbc(QString::fromLocal8Bit(argv[1]),
                                            qEnvironmentVariable("TALLYPORT_TRACE_USER"),
                                            qEnvironmentVariable("TALLYPORT_TRACE_PASSWORD"));
        connection->execute(test::odbcValuesTable());
        const std::vector<test::OdbcValueCase> cases = test::odbcValueCases();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            test::roundTrip(*connection, static_cast<int>(i), cases[i]);
        }
        // A walk is prepared by the driver and bound, as every read is on Oracle.
        const ReadText text(
            u"SELECT K, I, N, M, D, T, F FROM VALS "
            u"WHERE K IN (&Klucze) OR D BETWEEN :pDataOd AND :pDataDo"_s,
            [](QStringView) { return std::optional<QString>(); });
        const auto reads = connection->openReads();
        const auto reader = reads->prepare(text, ReadMode::Walk);
        const std::array<qint64, 2> keys{0, 3};
        const auto day = [](int d) {
            return DateTime::fromQDateTime(QDateTime(QDate(2024, 3, d), QTime(0, 0), Qt::UTC));
        };
        reader->run({day(17), day(18), keys});
        int rows = 0;
        while (reader->next()) {
            ++rows;
        }
        std::cout << rows << " rows read\n";
        return rows == 3 ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
