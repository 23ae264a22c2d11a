#include "support/Error.h"
#include "support/Text.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/TempDir.h"
#include "verify/ExportFileVerification.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

// A JPK-revision export with every kind of record, as the export tests expect it to be written,
// under the name the export gave it (the period in the name).
constexpr char kSample[] = "rev3-jpk.epp";
const QString kSampleName = u"EX240301-0000_240331-2359_1.epp"_s;

QByteArray expectedExport(const char* name) {
    QFile file(
        QDir(QStringLiteral(TALLYPORT_EXPECTED_EXPORTS_DIR)).filePath(QString::fromLatin1(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The 1-based number of the first line holding `text`.
qsizetype lineHolding(const QByteArray& file, QByteArrayView text) {
    const qsizetype at = file.indexOf(text);
    return at < 0 ? -1 : file.first(at).count('\n') + 1;
}

// Replaces the first `from` by `to`; returns the line it was on.
qsizetype edit(QByteArray& file, QByteArrayView from, QByteArrayView to) {
    const qsizetype line = lineHolding(file, from);
    file.replace(file.indexOf(from), from.size(), to);
    return line;
}

class ExportFileVerificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        epp = expectedExport(kSample);
        summary = expectedExport("rev3-jpk.epp_INFO");
        ASSERT_FALSE(epp.isEmpty());
        ASSERT_FALSE(summary.isEmpty());
        summary.replace("<export file>", toWindows1250(dir.filePath(kSampleName)));
    }

    ExportFileVerification verify() const {
        dir.write(name, epp);
        dir.write(name + u"_INFO"_s, summary);
        return ExportFileVerification::run(dir.filePath(name));
    }

    test::TempDir dir;
    QString name = kSampleName;
    QByteArray epp;
    QByteArray summary;
};

TEST_F(ExportFileVerificationTest, TheFileAsWrittenHasNoFindings) {
    const ExportFileVerification result = verify();
    EXPECT_EQ(result.findings.total(), 0) << result.findings.first().value(0).reason.toStdString();
    EXPECT_EQ(result.facts.documents, 9);
    EXPECT_EQ(result.facts.contractors, 5);
    EXPECT_EQ(result.summaryPath, dir.filePath(kSampleName + u"_INFO"_s));
}

struct Damage {
    const char* name;
    FindingFile file;
    FindingKind kind;
    // Damages the export file or the summary; returns the line the damage is on.
    std::function<qsizetype(QByteArray& epp, QByteArray& summary)> apply;
};

const Damage kDamages[] = {
    {"CutLastLine", FindingFile::Export, FindingKind::LineEnd,
     [](QByteArray& epp, QByteArray&) {
         epp.chop(10);
         return epp.count('\n') + 1;
     }},
    {"LfLineEnd", FindingFile::Export, FindingKind::LineEnd,
     [](QByteArray& epp, QByteArray&) { return edit(epp, "\"FS\",1,0,00020324", "\n"); }},
    {"Utf8ReEncoding", FindingFile::Export, FindingKind::Encoding,
     [](QByteArray& epp, QByteArray&) {
         epp = fromWindows1250(epp).toUtf8();
         return lineHolding(epp, "FLOTA P");
     }},
    {"NulByte", FindingFile::Export, FindingKind::Encoding,
     [](QByteArray& epp, QByteArray&) {
         return edit(epp, "\"Piotrkowska 10\"", QByteArrayView("\"Piotrkowska\0 10\"", 17));
     }},
    {"LineLongerThanAnyRecord", FindingFile::Export, FindingKind::LineEnd,
     [](QByteArray& epp, QByteArray&) {
         return edit(epp, "\"Piotrkowska 10\"", "\"" + QByteArray(100'000, 'x') + "\"");
     }},
    {"MissingField", FindingFile::Export, FindingKind::FieldCount,
     [](QByteArray& epp, QByteArray&) {
         return edit(epp, "\"8\",8.00,10.00,0.80,10.80,10.00,", "\"8\",8.00,10.00,0.80,10.80,");
     }},
    {"ExtraField", FindingFile::Export, FindingKind::FieldCount,
     [](QByteArray& epp, QByteArray&) {
         return edit(epp, "\"Polska\",\"PL\",0,\"de\"", "\"Polska\",\"PL\",0,\"de\",");
     }},
    {"QuoteLeftOpen", FindingFile::Export, FindingKind::Grammar,
     [](QByteArray& epp, QByteArray&) {
         return edit(epp, "\"FV/0003/03/24\",", "\"FV/0003/03/24,");
     }},
    {"HeaderNetOffByOneHundredth", FindingFile::Export, FindingKind::Sum,
     [](QByteArray& epp, QByteArray&) { return edit(epp, ",110.00,23.80,", ",110.01,23.80,"); }},
    {"DocumentTwice", FindingFile::Export, FindingKind::Reference,
     [](QByteArray& epp, QByteArray&) {
         return edit(epp, "00050324,,,\"FV/0005/03/24\"", "00030324,,,\"FV/0003/03/24\"");
     }},
    {"ContractorMissingFromTheRegister", FindingFile::Export, FindingKind::Reference,
     [](QByteArray& epp, QByteArray&) {
         epp.replace("\"STACJA KOWALSKI\"", "\"STACJA NOWAK\"");
         // Back in the register only: the documents now name a contractor it lacks.
         edit(epp, "0,\"STACJA NOWAK\"", "0,\"STACJA KOWALSKI\"");
         return lineHolding(epp, "\"FZAL/0001/03/24\"");
     }},
    {"ListEntryNamingAnAbsentDocument", FindingFile::Export, FindingKind::Reference,
     [](QByteArray& epp, QByteArray&) {
         return edit(epp, "\"FS FV/0002/03/24\",0\r\n", "\"FS FV/0009/03/24\",0\r\n");
     }},
    {"SummaryOfAnotherFile", FindingFile::Summary, FindingKind::Summary,
     [](QByteArray&, QByteArray& summary) {
         summary.replace("EX240301-0000_240331-2359_1.epp", "EX240201-0000_240229-2359_1.epp");
         return qsizetype(1);
     }},
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class DamagedExportTest : public ExportFileVerificationTest,
                          public ::testing::WithParamInterface<Damage> {};

// Each damage is found where it is, before anything that follows from it.
TEST_P(DamagedExportTest, IsFoundAtItsLine) {
    const Damage& damage = GetParam();
    const qsizetype line = damage.apply(epp, summary);
    const QList<Finding> findings = verify().findings.first();
    ASSERT_FALSE(findings.isEmpty());
    EXPECT_EQ(findings.front().file, damage.file);
    EXPECT_EQ(findings.front().line, line) << findings.front().reason.toStdString();
    EXPECT_EQ(findings.front().kind, damage.kind) << findings.front().reason.toStdString();
}

INSTANTIATE_TEST_SUITE_P(OneFaultEach, DamagedExportTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// A file whose records are of another revision than the [INFO] record declares (a configuration
// whose version text and format disagree): found once per kind of record, which is then checked
// as what it is.
TEST_F(ExportFileVerificationTest, RecordsOfAnotherRevisionThanDeclaredAreFoundOnce) {
    edit(epp, "\"1.06\"", "\"1.05\"");
    const qsizetype rowOf19Fields = edit(epp, "\"zw\",-1.00,50.00,", "\"zw\",-1.00,50.00,0.00,");
    const QList<Finding> findings = verify().findings.first();
    const QList<qsizetype> lines{
        lineHolding(epp, "\"FV/0001/03/24\""),   // payment fields of 1.06
        lineHolding(epp, "\"8\",8.00,10.00"),    // VAT rows of 1.06
        rowOf19Fields,                           // still checked
        lineHolding(epp, "\"WYMAGALNOSCMPP\""),  // sections 1.05 has not
        lineHolding(epp, "\"DOKUMENTYZNACZNIKIJPKVAT\""),
    };
    QList<qsizetype> found;
    for (const Finding& finding : findings) {
        found.append(finding.line);
    }
    EXPECT_EQ(found, lines);
    EXPECT_EQ(findings.value(1).reason,
              u"wiersz VAT: liczba pól 18 jak od wersji 1.05.3, a plik deklaruje wersję 1.05"_s);
}

// The summary's totals hold the file's invoices when no correction hides its own totals.
TEST_F(ExportFileVerificationTest, SummaryTotalsAreSummedFromTheDocuments) {
    name = u"1.epp"_s;
    epp = expectedExport("empty-period.epp");
    summary = expectedExport("empty-period.epp_INFO");
    summary.replace("<export file>", "1.epp");
    summary.replace("Sprzedaz netto : 0.00", "Sprzedaz netto : 0.01");
    const QList<Finding> findings = verify().findings.first();
    ASSERT_EQ(findings.size(), 1) << findings.front().reason.toStdString();
    EXPECT_EQ(findings.front().file, FindingFile::Summary);
    EXPECT_EQ(findings.front().line, 6);
}

TEST_F(ExportFileVerificationTest, UnreadableFilesThrow) {
    EXPECT_THROW(ExportFileVerification::run(dir.filePath(u"missing.epp"_s)), Error);
    EXPECT_THROW(ExportFileVerification::run(dir.path()), Error);
    dir.write(kSampleName, epp);
    EXPECT_THROW(ExportFileVerification::run(dir.filePath(kSampleName), dir.filePath(u"x_INFO"_s)),
                 Error);
}

}  // namespace
}  // namespace tallyport
