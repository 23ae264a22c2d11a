#include "upgrade/TdmUpgStep.h"

#include "schema/TAppDBTools.h"
#include "sql/access/TOraQuery.h"
#include "sql/access/TOraSQL.h"
#include "sql/access/TOraScript.h"
#include "upgrade/UpgradeRegistry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

constexpr int kFirstToleratingStep = 99;

// The tables that steps 118 and 122 create when their key column is missing; the creating
// script comes with the step's script, named after the table: "dm_2117_2118_AnalitykaPozTow.sql".
struct CreatedTable {
    int step;
    QString table;
    QString keyColumn;
};
const std::array kCreatedTables{CreatedTable{118, u"AnalitykaPozTow"_s, u"ID"_s},
                                CreatedTable{122, u"TANKHIST"_s, u"IDTANK"_s}};

// Steps 127 and 128 both move the payment terminals' settings; whichever runs first does it
// and records when under "Serwis", so that it is done once. The folder brings the migration.
constexpr std::array kMigratingSteps{127, 128};
const QString kMigrationScript = u"dm_PaymentTerminalsRegistrySettings.sql"_s;
const QString kServiceKey = u"GLOBAL\\Serwis"_s;
const QString kMigrationTime = u"MigratePaymentTerminalsRegistrySettings"_s;

QString suffixOf(int step) {
    return u"2%1_2%2"_s.arg(step - 1).arg(step);
}

const CreatedTable* createdTableOf(int step) {
    const auto found = std::find_if(kCreatedTables.begin(), kCreatedTables.end(),
                                    [step](const CreatedTable& t) { return t.step == step; });
    return found == kCreatedTables.end() ? nullptr : &*found;
}

bool migrates(int step) {
    return std::find(kMigratingSteps.begin(), kMigratingSteps.end(), step) != kMigratingSteps.end();
}

}  // namespace

bool TdmUpgStep::HasModule(int step) {
    static constexpr std::array kOlderSteps{51, 52, 53, 62, 64, 71, 72, 74, 75, 76};
    return (step >= 81 && step <= 128) ||
           std::find(kOlderSteps.begin(), kOlderSteps.end(), step) != kOlderSteps.end();
}

QStringList TdmUpgStep::ScriptFileNames(int step) {
    if (!HasModule(step)) {
        return {};
    }
    QStringList names{u"dm_"_s + suffixOf(step) + u".sql"_s};
    if (const CreatedTable* created = createdTableOf(step)) {
        names << u"dm_"_s + suffixOf(step) + u'_' + created->table + u".sql"_s;
    }
    if (migrates(step)) {
        names << kMigrationScript;
    }
    return names;
}

TdmUpgStep::TdmUpgStep(int step, TOraSession& session, UpgradeFolders folders,
                       UpgradeRegistry& registry, StopRequested stopRequested)
    : m_step(step),
      m_session(session),
      m_folders(std::move(folders)),
      m_registry(registry),
      m_stopRequested(std::move(stopRequested)) {}

QString TdmUpgStep::Suffix() const {
    return suffixOf(m_step);
}

QString TdmUpgStep::LogFilePath() const {
    return QDir(m_folders.logs).filePath(u"dm_"_s + Suffix() + u".log"_s);
}

// The data corrections of steps 51 to 62, 125 and 126 and the registry settings that steps 127
// and 128 add are not known to this program: those steps run their scripts only.
bool TdmUpgStep::MakeUpgrade() {
    if (m_step == 111) {
        addVatRate256();
    }
    if (const CreatedTable* created = createdTableOf(m_step)) {
        createTableWithoutColumn(created->table, created->keyColumn);
    }
    if (!runScript(u"dm_"_s + Suffix() + u".sql"_s, Errors::Counted)) {
        m_isError = true;
    }
    if (migrates(m_step)) {
        migratePaymentTerminalSettingsOnce();
    }
    return !m_isError;
}

void TdmUpgStep::addVatRate256() {
    TOraQuery existing(&m_session);
    existing.SetSQL(u"SELECT COUNT(*) AS N FROM VAT WHERE SYMBOL = 256"_s);
    existing.Open();
    const bool missing = existing.FieldByName(u"N"_s).AsInteger() == 0;
    existing.Close();
    if (missing) {
        // The table has no activity flag here: the rate is added with the value 0 only.
        TOraSQL insert(&m_session);
        insert.SetSQL(
            u"INSERT INTO VAT (VATID, SYMBOL, PROCENT) "
            "SELECT COALESCE(MAX(VATID), 0) + 1, 256, 0 FROM VAT"_s);
        insert.Execute();
    }
}

void TdmUpgStep::createTableWithoutColumn(const QString& table, const QString& column) {
    if (!TAppDBTools::CzyIstniejeKolumna(table, column, m_session)) {
        runScript(u"dm_"_s + Suffix() + u'_' + table + u".sql"_s, Errors::Ignored);
    }
}

// Without the migration's script nothing is moved, so no time is recorded either; a migration
// with errors is not recorded, so that a later upgrade runs it again.
void TdmUpgStep::migratePaymentTerminalSettingsOnce() {
    if (m_registry.ValueExists(kServiceKey, kMigrationTime) ||
        !QFile::exists(QDir(m_folders.scripts).filePath(kMigrationScript))) {
        return;
    }
    if (!runScript(kMigrationScript, Errors::Counted)) {
        m_isError = true;
        return;
    }
    if (!m_registry.WriteDateTime(kServiceKey, kMigrationTime,
                                  DateTime::fromQDateTime(QDateTime::currentDateTime()))) {
        appendUpgradeLog(LogFilePath(), kServiceKey + u'\\' + kMigrationTime,
                         u"Nie udało się zapisać czasu migracji w rejestrze"_s);
        m_isError = true;
    }
}

bool TdmUpgStep::runScript(const QString& fileName, Errors errors) {
    bool clean = true;
    TOraScript script(&m_session);
    script.BeforeExecute = [this](QString&, bool&) { stopIfRequested(m_stopRequested); };
    script.OnError = [this, errors, &clean](const EOraError& error, const QString& sql) {
        appendUpgradeLog(LogFilePath(), sql, error.message());
        if (errors == Errors::Counted && !tolerates(error.ErrorCode())) {
            clean = false;
        }
        return ScriptErrorAction::Continue;
    };
    const QString path = QDir(m_folders.scripts).filePath(fileName);
    try {
        script.SetSQL(readUpgradeScript(path));
        script.Execute();
    } catch (const UpgradeStopped&) {
        throw;
    } catch (const Error& error) {
        appendUpgradeLog(LogFilePath(), QDir::toNativeSeparators(path), error.message());
        if (errors == Errors::Counted) {
            clean = false;
        }
    }
    return clean;
}

bool TdmUpgStep::tolerates(int oraErrorNumber) const {
    if (m_step == 89 || m_step == 91) {
        return oraErrorNumber == oraerr::kNameInUse || oraErrorNumber == oraerr::kColumnExists;
    }
    if (m_step >= kFirstToleratingStep) {
        return oraErrorNumber == oraerr::kNameInUse || oraErrorNumber == oraerr::kIndexNotFound ||
               oraErrorNumber == oraerr::kColumnExists;
    }
    return false;
}

}  // namespace tallyport
