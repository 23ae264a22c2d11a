// tallyport-sample-db: creates a synthetic central database for the demo and the benchmarks.

#include "bench/DatabaseArgument.h"
#include "bench/SampleDatabase.h"
#include "sql/TOraSession.h"
#include "support/Error.h"
#include "support/NumericLocale.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

using namespace tallyport;
using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    useNeutralNumericLocale();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Creates a central database filled with synthetic head-office documents."_s);
    parser.addHelpOption();
    parser.addPositionalArgument(
        u"database"_s, u"sqlite:FILE.db or postgresql://USER:PASSWORD@HOST:PORT/DB (empty)"_s);
    const QCommandLineOption documents(u"documents"_s, u"Exported documents (default 1000)."_s,
                                       u"N"_s, u"1000"_s);
    const QCommandLineOption contractors(u"contractors"_s, u"Contractors (default 200)."_s, u"N"_s,
                                         u"200"_s);
    const QCommandLineOption seed(u"seed"_s, u"Random seed (default 20240101)."_s, u"N"_s,
                                  u"20240101"_s);
    const QCommandLineOption firstDay(u"first-day"_s,
                                      u"First day of the documents (default 2024-01-01)."_s,
                                      u"YYYY-MM-DD"_s, u"2024-01-01"_s);
    const QCommandLineOption days(u"days"_s, u"Days the documents spread over (default 366)."_s,
                                  u"N"_s, u"366"_s);
    parser.addOptions({documents, contractors, seed, firstDay, days});
    parser.process(app);

    if (parser.positionalArguments().size() != 1) {
        parser.showHelp(2);
    }
    SampleDatabaseOptions options;
    bool ok = true;
    const auto integer = [&](const QCommandLineOption& option) {
        bool valid = false;
        const int value = parser.value(option).toInt(&valid);
        ok = ok && valid && value > 0;
        return value;
    };
    options.documents = integer(documents);
    options.contractors = integer(contractors);
    options.days = integer(days);
    options.seed = parser.value(seed).toULongLong(&ok);
    options.firstDay = QDate::fromString(parser.value(firstDay), Qt::ISODate);
    if (!ok || !options.firstDay.isValid()) {
        std::fprintf(stderr, "Invalid option value.\n");
        return 2;
    }

    try {
        TOraSession session;
        setSessionTargetFromArgument(session, parser.positionalArguments().front(), true);
        session.Connect();
        createSampleDatabase(session, options);
        session.Disconnect();
    } catch (const Error& error) {
        std::fprintf(stderr, "%s\n", error.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
