#include "app/CheckCommand.h"

#include "app/CommandOutput.h"
#include "app/ExportAction.h"
#include "app/ExportSettings.h"
#include "app/HeadlessStartUp.h"
#include "app/ProfileInUse.h"
#include "export/CentralExportDatabase.h"
#include "registry/RegistryNewKey.h"
#include "registry/TRegAccess.h"
#include "registry/TdmAccRejestr.h"
#include "source/ExportSource.h"
#include "sql/DatabaseDialect.h"
#include "sql/TOraValue.h"
#include "startup/StandardErrorMessageSink.h"
#include "startup/TdmMainODAC.h"
#include "support/Error.h"

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

QString databaseLine(const TOraSession& session) {
    const QString name = session.Dialect().name();
    return session.Way() == ConnectionWay::Odbc ? u"Baza danych: %1 przez ODBC"_s.arg(name)
                                                : u"Baza danych: %1"_s.arg(name);
}

QString schemaLine(TdmMainODAC& mainModule) {
    const int version = mainModule.SchemaVersion();
    const QString required = TdmMainODAC::VersionText(TdmMainODAC::kRequiredSchemaVersion);
    return u"Wersja struktur danych: %1 (%2 %3)"_s.arg(
        TdmMainODAC::VersionText(version),
        version == TdmMainODAC::kRequiredSchemaVersion ? u"zgodna z wymaganą"_s
                                                       : u"niezgodna z wymaganą"_s,
        required);
}

// A registry that cannot be read gives its defaults everywhere else; here it is a failure.
void requireRegistryRead(const TRegAccess& registry) {
    if (registry.RegError() == regresult::kError) {
        throw Error(
            u"Nie można odczytać rejestru ustawień (REJESTR): szczegóły w dzienniku "
            u"rejestru"_s);
    }
}

QString outputDirText(TRegAccess* globalRegistry) {
    if (globalRegistry == nullptr) {
        return u"(brak)"_s;
    }
    const QString folder = rewizor::outputDir(*globalRegistry);
    requireRegistryRead(*globalRegistry);
    return folder;
}

QString lastExportText(TRegAccess* globalRegistry) {
    if (globalRegistry == nullptr) {
        return u"(brak)"_s;
    }
    const bool exists = globalRegistry->ValueExists(u"Rewizor"_s, u"DataExportu"_s);
    requireRegistryRead(*globalRegistry);
    if (!exists) {
        return u"(brak)"_s;
    }
    return globalRegistry->ReadDateTime(u"Rewizor"_s, u"DataExportu"_s, DateTime())
        .toQDateTime()
        .toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s);
}

// The month's documents as the export counts them, then read as the export reads them: every
// statement with its key lists, amounts and dates crosses the link, and nothing is written.
QStringList readMonth(ExportSource& source, QDate today) {
    const QDate first(today.year(), today.month(), 1);
    const QDateTime last(first.addMonths(1).addDays(-1), QTime(23, 59, 59, 999));
    source.setDataOd(DateTime::fromDate(first));
    source.setDataDo(DateTime::fromQDateTime(last));
    const qsizetype counted = source.documentCount();
    qsizetype read = 0;
    qint64 positions = 0;
    Money gross;
    source.forEachDocument([&](const SalesDocument& document, const DocumentReads& reads) {
        ++read;
        positions += reads.positionCount;
        gross += document.RazemWartoscBrutto;
    });
    qsizetype contractors = 0;
    source.forEachContractor([&](const Contractor&) { ++contractors; });
    return {
        u"Dokumenty sprzedaży w miesiącu %1: %2"_s.arg(first.toString(u"yyyy-MM"_s)).arg(counted),
        u"Odczytane jak w eksporcie: dokumentów %1, pozycji %2, brutto %3, kontrahentów %4"_s
            .arg(read)
            .arg(positions)
            .arg(oravalue::moneyText(gross))
            .arg(contractors)};
}

// readMonth on the session's central database; a failure names the statement that met it.
QStringList monthDocumentsLines(TOraSession& session, QDate today) {
    CentralExportDatabase database(session);
    const std::unique_ptr<ExportSource> source = database.openSource();
    try {
        return readMonth(*source, today);
    } catch (const Error& error) {
        if (source->failedStatement().isEmpty()) {
            throw;
        }
        throw Error(u"Instrukcja %1: %2"_s.arg(source->failedStatement(), error.message()));
    }
}

}  // namespace

int runCheckCommand(const CommandLine& command, const ProgramFiles& files, std::FILE* out,
                    std::FILE* err, QDate today, Clock* clock) {
    // Where the files are comes first, then the profile and the alias the connection takes: a
    // failed connection is often a wrong alias file or profile.
    std::fputs(files.describe().toLocal8Bit().constData(), out);
    for (const QString& line :
         ProfileInUse::find(files, command.startUp).describe(files.aliasFiles())) {
        printLine(out, line);
    }
    std::fflush(out);
    StandardErrorMessageSink messages(err);
    HeadlessStartUp startUp(messages, command.startUp, files, err, clock);
    // The administrator is told the first failure at once: waiting would only hide it.
    startUp.switches().StopOnFirstError = true;
    startUp.keepProfilesInMemory();
    const std::unique_ptr<TSimpleComponents> components = startUp.openForExport(err);
    if (!components) {
        return 1;
    }
    TdmMainODAC& mainModule = *components->mainModule();
    TOraSession& session = mainModule.GetSession();
    TRegAccess* globalRegistry = components->globalRegistry();
    try {
        printLine(out, databaseLine(session));
        printLine(out, u"Serwer: %1 %2"_s.arg(session.ServerName(), session.ServerVersion()));
        printLine(out, schemaLine(mainModule));
        printLine(out, u"OutputDir: "_s + outputDirText(globalRegistry));
        printLine(out, u"DataExportu: "_s + lastExportText(globalRegistry));
        RegistryNewKey newKey;
        newKey.SetSession(&session);
        printLine(out, u"Nowy klucz rejestru: "_s + newKey.describe());
        for (const QString& line : monthDocumentsLines(session, today)) {
            printLine(out, line);
        }
        return 0;
    } catch (const Error& error) {
        printLine(err, exportFailureMessage(error.message()));
        return 1;
    }
}

}  // namespace tallyport
