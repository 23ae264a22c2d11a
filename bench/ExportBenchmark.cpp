// tallyport-export-bench: exports 2024 from a sample database and compares the time with the
// time the engine's own client needs to read the same rows.
//
//   tallyport-export-bench sqlite:FILE.db | postgresql://USER:PASSWORD@HOST:PORT/DB [COPY.epp]
//
// With COPY.epp the export file is kept there, to compare runs of different builds byte for byte.

#include "bench/DatabaseArgument.h"
#include "export/CentralExportDatabase.h"
#include "export/TdmExportRewizor.h"
#include "sql/TOraSession.h"
#include "support/Error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/resource.h>

#include <cstdio>

using namespace tallyport;
using namespace Qt::StringLiterals;

namespace {

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Seconds the engine's command-line client takes to read the floor's rows; negative when it
// cannot run.
double clientSeconds(const QString& argument, const QString& floorSql) {
    QProcess client;
    client.setStandardOutputFile(QProcess::nullDevice());
    client.setStandardInputFile(floorSql);
    if (argument.startsWith(u"sqlite:"_s)) {
        client.setProgram(u"sqlite3"_s);
        client.setArguments({argument.mid(7)});
    } else {
        client.setProgram(u"psql"_s);
        client.setArguments({u"-X"_s, u"-q"_s, u"-v"_s, u"ON_ERROR_STOP=1"_s, argument});
    }
    QElapsedTimer timer;
    timer.start();
    client.start();
    if (!client.waitForFinished(-1) || client.exitCode() != 0) {
        return -1;
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2 && arguments.size() != 3) {
        std::fprintf(
            stderr,
            "usage: tallyport-export-bench sqlite:FILE.db | [odbc:]postgresql://... [COPY.epp]\n");
        return 2;
    }
    // "odbc:postgresql://...": the same database through PostgreSQL's ODBC driver.
    const bool throughOdbc = arguments[1].startsWith(u"odbc:"_s);
    const QString database = throughOdbc ? arguments[1].mid(5) : arguments[1];
    const QString copy = arguments.value(2);
    QTemporaryDir work;
    const QString ini = work.filePath(u"tallyport.ini"_s);
    {
        // The richest revision: every list and the GTU query per document.
        QFile settings(ini);
        if (!settings.open(QIODevice::WriteOnly) ||
            settings.write("[Zadania]\r\nRewizorFormat=4\r\n") < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(ini));
            return 1;
        }
    }

    qint64 documents = 0;
    double exportSeconds = 0;
    qint64 fileBytes = 0;
    try {
        TOraSession session;
        setSessionTargetFromArgument(session, database, false);
        if (throughOdbc) {
            reachThroughOdbc(session, work.path());
        }
        session.Connect();
        CentralExportDatabase central(session);
        TdmExportRewizor engine(ini, central);
        engine.Directory = work.path();
        engine.NrEmisji = u"1"_s;
        engine.DataOd = DateTime::fromQDateTime(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
        engine.DataDo =
            DateTime::fromQDateTime(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999)));
        QElapsedTimer timer;
        timer.start();
        engine.RunExport();
        exportSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        QFile file(engine.ExportFilename);
        fileBytes = file.size();
        if (!copy.isEmpty() &&
            ((QFile::exists(copy) && !QFile::remove(copy)) || !file.copy(copy))) {
            std::fprintf(stderr, "cannot copy the export file to %s\n", qPrintable(copy));
            return 1;
        }
        // A document block is "[NAGLOWEK]" and a record; a named section has its name alone.
        bool afterHeader = false;
        if (file.open(QIODevice::ReadOnly)) {
            while (!file.atEnd()) {
                const QByteArray line = file.readLine();
                documents += afterHeader && line.contains(',') ? 1 : 0;
                afterHeader = line == "[NAGLOWEK]\r\n";
            }
        }
    } catch (const Error& error) {
        std::fprintf(stderr, "export failed: %s\n", error.message().toLocal8Bit().constData());
        return 1;
    }
    const double peak = peakMegabytes();

    QFile::copy(u":/floor.sql"_s, work.filePath(u"floor.sql"_s));
    const double floor = clientSeconds(database, work.filePath(u"floor.sql"_s));
    std::printf("database        %s%s\n", throughOdbc ? "(ODBC) " : "",
                qPrintable(QUrl(database).toDisplayString(QUrl::RemovePassword)));
    std::printf("documents       %lld\n", static_cast<long long>(documents));
    std::printf("export file     %.1f MB\n", static_cast<double>(fileBytes) / 1e6);
    std::printf("export time     %.2f s\n", exportSeconds);
    std::printf("documents/s     %.0f\n", static_cast<double>(documents) / exportSeconds);
    std::printf("peak memory     %.0f MB\n", peak);
    if (floor > 0) {
        std::printf("client floor    %.2f s\n", floor);
        std::printf("export / floor  %.2f\n", exportSeconds / floor);
    } else {
        std::printf("client floor    (the engine's client could not run)\n");
    }
    return 0;
}
