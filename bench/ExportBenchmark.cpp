// tallyport-export-bench: exports 2024 from a sample database and, in turn with it, times the
// floor: the engine's own client reading the rows any export of the period must read.
//
//   tallyport-export-bench [--rounds N] [--floor DIR] DATABASE [COPY.epp]
//
// DATABASE is sqlite:FILE.db or postgresql://USER:PASSWORD@HOST:PORT/DB; odbc:postgresql://...
// exports from the same database through PostgreSQL's ODBC driver (the floor stays the native
// client's). With COPY.epp the export file is kept there, to compare runs of different builds
// byte for byte. The last round's file and summary are checked as `tallyport verify` checks
// them; findings exit 1.

#include "bench/ClientFloor.h"
#include "bench/DatabaseArgument.h"
#include "export/CentralExportDatabase.h"
#include "export/TdmExportRewizor.h"
#include "sql/TOraValue.h"
#include "sql/access/TOraSession.h"
#include "support/Error.h"
#include "support/NumericLocale.h"
#include "verify/ExportFileVerification.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tallyport;
using namespace Qt::StringLiterals;

namespace {

const DateTime kFrom = DateTime::fromQDateTime(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
const DateTime kTo =
    DateTime::fromQDateTime(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999)));

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double median(std::vector<double> values) {
    std::ranges::sort(values);
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The richest revision, 1.11, declared as such: every list and the GTU markers of every
// document.
void writeSettings(const QString& ini) {
    QFile settings(ini);
    if (!settings.open(QIODevice::WriteOnly) ||
        settings.write("[Naglowek]\r\ninfoVersion=\"1.11\"\r\n[Zadania]\r\nRewizorFormat=4\r\n") <
            0) {
        throw Error(u"Cannot write %1"_s.arg(ini));
    }
}

// One export of the period on a session of its own, through ODBC when asked; returns its seconds
// (connecting aside) and the export file's path.
double exportSeconds(const QString& database, bool throughOdbc, const QString& folder,
                     QString& exportFile) {
    TOraSession session;
    setSessionTargetFromArgument(session, database, false);
    if (throughOdbc) {
        reachThroughOdbc(session, folder);
    }
    session.Connect();
    CentralExportDatabase central(session);
    TdmExportRewizor engine(folder + u"/tallyport.ini"_s, central);
    engine.Directory = folder;
    engine.NrEmisji = u"1"_s;
    engine.DataOd = kFrom;
    engine.DataDo = kTo;
    QElapsedTimer timer;
    timer.start();
    engine.RunExport();
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    exportFile = engine.ExportFilename;
    return seconds;
}

// The file checked as `tallyport verify` checks it; prints the first findings.
ExportFileVerification verified(const QString& exportFile) {
    ExportFileVerification check = ExportFileVerification::run(exportFile);
    for (const Finding& finding : check.findings.first().mid(0, 5)) {
        std::printf("finding         line %lld: %s\n", static_cast<long long>(finding.line),
                    qPrintable(finding.reason));
    }
    return check;
}

void keepCopy(const QString& exportFile, const QString& copy) {
    if ((QFile::exists(copy) && !QFile::remove(copy)) || !QFile::copy(exportFile, copy)) {
        throw Error(u"Cannot copy the export file to %1"_s.arg(copy));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    useNeutralNumericLocale();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Exports 2024 from a sample database and times it against the engine's own client."_s);
    parser.addHelpOption();
    parser.addPositionalArgument(
        u"database"_s, u"sqlite:FILE.db or [odbc:]postgresql://USER:PASSWORD@HOST:PORT/DB"_s);
    parser.addPositionalArgument(u"copy"_s, u"Where to keep the export file (optional)."_s,
                                 u"[COPY.epp]"_s);
    const QCommandLineOption rounds(
        u"rounds"_s, u"Rounds of the export and the floor in turn (default 3)."_s, u"N"_s, u"3"_s);
    const QCommandLineOption floor(u"floor"_s,
                                   u"Folder of the floor scripts (default ../shared/floor beside "
                                   u"the source tree)."_s,
                                   u"DIR"_s, QStringLiteral(TALLYPORT_FLOOR_DIR));
    parser.addOptions({rounds, floor});
    parser.process(app);
    const QStringList arguments = parser.positionalArguments();
    bool roundsValid = false;
    const int roundCount = parser.value(rounds).toInt(&roundsValid);
    if (arguments.isEmpty() || arguments.size() > 2 || !roundsValid || roundCount < 1) {
        parser.showHelp(2);
    }
    // "odbc:postgresql://...": the same database through PostgreSQL's ODBC driver.
    const bool throughOdbc = arguments[0].startsWith(u"odbc:"_s);
    const QString database = throughOdbc ? arguments[0].mid(5) : arguments[0];

    try {
        const ClientFloor client(parser.value(floor), database, oravalue::dateTimeText(kFrom),
                                 oravalue::dateTimeText(kTo));
        QTemporaryDir work;
        writeSettings(work.filePath(u"tallyport.ini"_s));
        std::vector<double> exports;
        std::vector<double> floors;
        std::vector<double> ratios;
        QString exportFile;
        for (int round = 0; round < roundCount; ++round) {
            exports.push_back(exportSeconds(database, throughOdbc, work.path(), exportFile));
            floors.push_back(client.run());
            ratios.push_back(exports.back() / floors.back());
            std::printf("round %d         export %.2f s, floor %.2f s, ratio %.2f\n", round + 1,
                        exports.back(), floors.back(), ratios.back());
        }
        if (arguments.size() == 2) {
            keepCopy(exportFile, arguments[1]);
        }
        const double exportPeak = peakMegabytes();  // before the check, which holds more
        const ExportFileVerification check = verified(exportFile);
        const qsizetype documents = check.facts.documents;
        const double exportMedian = median(exports);
        std::printf("database        %s%s\n", throughOdbc ? "(ODBC) " : "",
                    qPrintable(QUrl(database).toDisplayString(QUrl::RemovePassword)));
        std::printf("documents       %lld\n", static_cast<long long>(documents));
        std::printf("export file     %.1f MB\n",
                    static_cast<double>(QFile(exportFile).size()) / 1e6);
        std::printf("export time     %.2f s (median of %d)\n", exportMedian, roundCount);
        std::printf("documents/s     %.0f\n", static_cast<double>(documents) / exportMedian);
        std::printf("peak memory     %.0f MB\n", exportPeak);
        std::printf("client floor    %.2f s (median)\n", median(floors));
        std::printf("export / floor  %.2f (median of the rounds' ratios)\n", median(ratios));
        std::printf("verify          %lld findings\n",
                    static_cast<long long>(check.findings.total()));
        if (!check.findings.isEmpty()) {
            return 1;
        }
    } catch (const Error& error) {
        std::fprintf(stderr, "%s\n", error.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
