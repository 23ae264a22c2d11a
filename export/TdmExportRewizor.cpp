#include "export/TdmExportRewizor.h"

#include "config/SettingsKeys.h"
#include "export/ContractorSection.h"
#include "export/EdiFields.h"
#include "export/ExportFile.h"
#include "export/ExportFileName.h"
#include "export/ExportProgress.h"
#include "export/InfoHeader.h"
#include "support/Text.h"

namespace tallyport {

using namespace Qt::StringLiterals;
using namespace settings;

namespace {

// Schema from which contractor records carry the country code field.
constexpr Money kFirstSchemaWithCountryCode = Money::fromUnits(17700);

}  // namespace

TdmExportRewizor::TdmExportRewizor(const QString& iniPath, ExportDatabase& database, Clock now)
    : InIGlob(iniPath),
      m_database(database),
      m_now(std::move(now)),
      NrMag(trimmedText(InIGlob.readString(kNaglowek, kNrMag, QString()))) {}

DateTime TdmExportRewizor::currentDateTime() {
    return DateTime::fromQDateTime(QDateTime::currentDateTime());
}

void TdmExportRewizor::ZapiszInfo(const QString& info) {
    InfoFile.append(info);
}

void TdmExportRewizor::resetRun() {
    Lists = {};
    Totals = {};
    InfoFile.clear();
}

void TdmExportRewizor::RunExport(const ExportObserver& observer) {
    resetRun();
    ExportProgress progress(observer);
    ExportFilename = exportFileName(Directory, InIGlob.readString(kNaglowek, kPrefixFileName, {}),
                                    InIGlob.readBool(kNaglowek, kWstawDateWnazwiePliku, false),
                                    DataOd, DataDo, NrEmisji);
    const std::unique_ptr<ExportSource> dmExport = m_database.openSource();
    dmExport->setDataOd(DataOd);
    dmExport->setDataDo(DataDo);

    ZapiszInfo(ExportFilename);
    ZapiszInfo(QString());
    ZapiszInfo(QString());

    ExportFile file(ExportFilename);

    Flags = FormatFlags::fromRewizorFormat(InIGlob.readInteger(kZadania, kRewizorFormat, 0));
    ExportKodKontrahISO = m_database.schemaVersion() >= kFirstSchemaWithCountryCode;
    ExportNIPjakoKodKontrah = InIGlob.readBool(kZadania, kEksportowacNIPjakoKodKontrah, false);

    file.append(NaglowekInfo(InIGlob, DataOd, DataDo, m_now()));
    if (InIGlob.readBool(kZadania, kEksportowacDokRozch, true)) {
        const DocumentOptions options{Flags, ExportNIPjakoKodKontrah, NrMag};
        EksportDokumentow(*dmExport, InIGlob, options, Totals, Lists, progress,
                          [&file](QStringView piece) { file.append(piece); });
    }
    progress.checkCancel();
    if (InIGlob.readBool(kZadania, kEksportowacKontrah, true)) {
        file.append(EksportKontrahentow(*dmExport, {ExportNIPjakoKodKontrah, ExportKodKontrahISO}));
    }
    appendTrailingSections(file);
    progress.checkCancel();
    file.commit(summaryText());
    progress.finish();
}

// Written list by list from the held lines, without a copy of them all.
void TdmExportRewizor::appendTrailingSections(ExportFile& file) const {
    const auto add = [&file](QStringView name, const TrailingList& entries) {
        if (!entries.isEmpty()) {
            file.append(namedSectionHead(name));
            file.append(entries.lines());
            file.append(u"\r\n");
        }
    };
    add(u"DATYZAKONCZENIA", Lists.DataZakList);
    if (Flags.RewizorWersjaJPK) {
        add(u"WYMAGALNOSCMPP", Lists.MPPList);
        add(u"DOKUMENTYZNACZNIKIJPKVAT", Lists.JPKList);
    }
    add(u"DOKUMENTYKSEF", Lists.KsefAllDocList);
}

// The summary's seven lines: the file's path, two empty lines, then the totals.
QString TdmExportRewizor::summaryText() const {
    QStringList lines = InfoFile;
    lines << u"Faktury: "_s << u"Sprzedaz brutto: "_s + Totals.SprzBruttoFV.toFixed2()
          << u"Sprzedaz netto : "_s + Totals.SprzNettoFV.toFixed2()
          << u"Vat            : "_s + Totals.VATFV.toFixed2();
    return lines.join(u"\r\n") + u"\r\n"_s;
}

}  // namespace tallyport
