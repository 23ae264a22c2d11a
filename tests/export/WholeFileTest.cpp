#include "export/CentralExportDatabase.h"
#include "export/TdmExportRewizor.h"
#include "schema/Schema.h"
#include "sql/access/TOraScript.h"
#include "support/Text.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/ScopedNumericLocale.h"
#include "tests/common/TestDatabase.h"
#include "tests/common/Values.h"
#include "verify/ExportFileVerification.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

// Whole export files from a fixture database, compared byte for byte with the expected files
// in tests/export/expected. TALLYPORT_UPDATE_EXPECTED=1 rewrites those from the SQLite run;
// review every change before committing it.
struct WholeFileCase {
    const char* name;
    const char* ini;
    int majorVersion;
    int minorVersion;
    const char* fileName = "1.epp";
    const char* from = "2024-03-01 00:00:00.000";
    const char* to = "2024-03-31 23:59:59.999";
};

constexpr char kCategories[] =
    "[Kategorie Dokumentow]\r\n"
    "FV=Sprzeda\xBF bez p\xB3"
    "atno\x9C"
    "ci\r\n"
    "FV-Gotowka=Sprzeda\xBF got\xF3wkowa\r\n"
    "FV-Przelew=Sprzeda\xBF przelewem\r\n"
    "FV-Karta=Sprzeda\xBF kart\xB9\r\n"
    "FV-Czek=Sprzeda\xBF czekiem\r\n"
    "FKOR-Przelew=\"Korekta, przelew\"\r\n";

const WholeFileCase kCases[] = {
    {"gt-defaults", "", 1, 7699},
    {"rev1-nip-codes",
     "[Naglowek]\r\nNrMag= MAG1 \r\ninfoVersion=\"1.05.1\"\r\n"
     "[Zadania]\r\nRewizorFormat=1\r\nEksportowacNIPjakoKodKontrah=1\r\n",
     1, 77},
    {"rev2-no-fiscal-status",
     "[Naglowek]\r\ninfoVersion=\"1.05.3\"\r\n"
     "[Zadania]\r\nRewizorFormat=2\r\nEksportowacStatusFiskalizacji=0\r\n",
     1, 77},
    {"rev3-jpk",
     "[Naglowek]\r\nPrefixFileName=EX\r\nWstawDateWnazwiePliku=1\r\n"
     "infoVersion=\"1.06\"\r\n[Zadania]\r\nRewizorFormat=3\r\n",
     2, 128, "EX240301-0000_240331-2359_1.epp"},
    {"rev4-without-contractors",
     "[Naglowek]\r\ninfoVersion=1.11\r\n"
     "[Zadania]\r\nRewizorFormat=4\r\nEksportowacKontrah=0\r\nEksportowacNIPjakoKodKontrah=1\r\n",
     2, 128},
    {"rev3-without-documents", "[Zadania]\r\nRewizorFormat=3\r\nEksportowacDokRozch=0\r\n", 2, 128},
    {"empty-period", "[Zadania]\r\nRewizorFormat=3\r\n", 2, 128, "1.epp", "2023-01-01 00:00:00.000",
     "2023-01-31 23:59:59.999"},
};

// Every text column of the tables the export reads.
const struct {
    const char16_t* table;
    std::initializer_list<const char16_t*> columns;
} kTextColumns[] = {
    {u"KONTRAHENTAKT",
     {u"LOGO", u"NAZWA", u"NAZWASKR", u"MIEJSCOWOSC", u"KODPOCZT", u"ULICANUMER", u"NIP", u"REGON",
      u"TELEFON", u"EMAIL", u"KONTO", u"KODKRAJU"}},
    {u"KIEROWCAAKT", {u"NAZWISKO", u"IMIE", u"NREWID"}},
    {u"AUTOAKT", {u"NRREJ", u"NRINW"}},
    {u"NAGLDOKROZCH", {u"NRDOK", u"ODBIORCA", u"NRKARTAKIEROWCA", u"NRKARTAAUTO"}},
    {u"KSEFNAGLDOKROZCH", {u"NRKSEF"}},
    {u"VAT", {u"NAZWA"}},
    {u"FORMAPLAKT", {u"NAZWA"}},
};

using test::at;

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll()
                                          : QByteArray("<missing " + path.toUtf8() + '>');
}

QString expectedPath(const QString& fileName) {
    return QDir(QStringLiteral(TALLYPORT_EXPORT_TEST_DIR)).filePath(u"expected/"_s + fileName);
}

class WholeFileTest : public test::EngineTest {
protected:
    void createFixture() {
        createCentralSchema(session());
        QFile file(
            QDir(QStringLiteral(TALLYPORT_EXPORT_TEST_DIR)).filePath(u"fixtures/headoffice.sql"_s));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        TOraScript script(&session());
        script.SetSQL(QString::fromUtf8(file.readAll()));
        script.Execute();
    }

    // Runs the export of one case into its own folder; returns the export file's path.
    QString runCase(const WholeFileCase& c) {
        session().ExecSQL(u"DELETE FROM TABLESVER"_s);
        session().ExecSQL(
            u"INSERT INTO TABLESVER (MAJVERSION, MINVERSION) VALUES (%1, %2)"_s.arg(c.majorVersion)
                .arg(c.minorVersion));
        const QString folder = database().dir().filePath(QString::fromLatin1(c.name));
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString ini = folder + u"/tallyport.ini"_s;
        QByteArray settings(c.ini);
        if (QByteArray(c.name) != "gt-defaults") {
            settings += kCategories;
        }
        database().dir().write(QString::fromLatin1(c.name) + u"/tallyport.ini"_s, settings);

        CentralExportDatabase central(session());
        TdmExportRewizor engine(ini, central, [] { return at("2024-04-02 10:15:00.000"); });
        engine.Directory = folder + u"/out"_s;
        EXPECT_TRUE(QDir().mkpath(engine.Directory));
        engine.NrEmisji = u"1"_s;
        engine.DataOd = at(c.from);
        engine.DataDo = at(c.to);
        engine.RunExport();
        return engine.ExportFilename;
    }

    // Runs every case and compares its files with the expected ones, or rewrites those.
    void expectTheExpectedFiles(bool update) {
        for (const WholeFileCase& c : kCases) {
            SCOPED_TRACE(c.name);
            const QString exported = runCase(c);
            EXPECT_EQ(QFileInfo(exported).fileName(), QString::fromLatin1(c.fileName));
            const QByteArray file = readFile(exported);
            // The summary's first line is the export file's path, which differs per run.
            QByteArray summary = readFile(exported + u"_INFO"_s);
            summary.replace(toWindows1250(exported), "<export file>");

            const QString name = QString::fromLatin1(c.name);
            if (update) {
                QFile(expectedPath(name + u".epp"_s)).remove();
                QFile out(expectedPath(name + u".epp"_s));
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                out.write(file);
                QFile outSummary(expectedPath(name + u".epp_INFO"_s));
                ASSERT_TRUE(outSummary.open(QIODevice::WriteOnly));
                outSummary.write(summary);
                continue;
            }
            EXPECT_EQ(file, readFile(expectedPath(name + u".epp"_s)));
            EXPECT_EQ(summary, readFile(expectedPath(name + u".epp_INFO"_s)));
            // What the export writes passes its own check, summary included.
            const ExportFileVerification check = ExportFileVerification::run(exported);
            EXPECT_TRUE(check.summaryPath.has_value());
            for (const Finding& finding : check.findings.first()) {
                ADD_FAILURE() << "line " << finding.line << ": " << finding.reason.toStdString();
            }
        }
    }
};

TEST_P(WholeFileTest, ExportsMatchTheExpectedFiles) {
    createFixture();
    expectTheExpectedFiles(qEnvironmentVariableIntValue("TALLYPORT_UPDATE_EXPECTED") == 1 &&
                           way() == ConnectionWay::SqliteFile);
}

// A driver that prints numbers by the client's locale writes a decimal comma under a Polish
// one; the file must not change by a byte.
TEST_P(WholeFileTest, ExportsTheSameUnderAPolishNumericLocale) {
    const test::ScopedNumericLocale polish("pl_PL.UTF-8");
    ASSERT_TRUE(polish.isSet());
    createFixture();
    expectTheExpectedFiles(false);
}

// The central database comes from Oracle, where an empty text is null: the export must not
// tell '' from null in any text column it reads.
TEST_P(WholeFileTest, EmptyTextsExportAsNulls) {
    createFixture();
    for (const auto& t : kTextColumns) {
        for (const char16_t* column : t.columns) {
            session().ExecSQL(u"UPDATE %1 SET %2 = '' WHERE %2 IS NULL"_s.arg(
                QString::fromUtf16(t.table), QString::fromUtf16(column)));
        }
    }
    expectTheExpectedFiles(false);
}

// A run that fails ends the read transaction of its source queries: nothing stays locked.
TEST_P(WholeFileTest, FailedRunEndsItsTransaction) {
    createFixture();
    session().ExecSQL(u"DROP TABLE PLATNOSCI"_s);
    const QString folder = database().dir().filePath(u"failed"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    database().dir().write(u"failed/tallyport.ini"_s, "[Zadania]\r\nRewizorFormat=3\r\n");
    CentralExportDatabase central(session());
    TdmExportRewizor engine(folder + u"/tallyport.ini"_s, central);
    engine.Directory = folder;
    engine.NrEmisji = u"1"_s;
    engine.DataOd = at("2024-03-01 00:00:00.000");
    engine.DataDo = at("2024-03-31 23:59:59.999");
    EXPECT_THROW(engine.RunExport(), EOraError);
    EXPECT_FALSE(session().InTransaction());
    database().connect()->ExecSQL(u"DELETE FROM VATDOKROZCH"_s);
    EXPECT_FALSE(QFileInfo::exists(engine.ExportFilename));
}

TALLYPORT_EVERY_WAY_TEST_SUITE(WholeFileTest);

}  // namespace
}  // namespace tallyport
