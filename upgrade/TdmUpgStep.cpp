#include "upgrade/TdmUpgStep.h"

#include "schema/TAppDBTools.h"
#include "sql/TOraQuery.h"
#include "sql/TOraSQL.h"
#include "sql/TOraScript.h"
#include "upgrade/UpgradeFiles.h"

#include <QDir>

#include <algorithm>
#include <array>

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

constexpr int kFirstToleratingStep = 99;

}  // namespace

bool TdmUpgStep::HasModule(int step) {
    static constexpr std::array kOlderSteps{51, 52, 53, 62, 64, 71, 72, 74, 75, 76};
    return (step >= 81 && step <= 128) ||
           std::find(kOlderSteps.begin(), kOlderSteps.end(), step) != kOlderSteps.end();
}

TdmUpgStep::TdmUpgStep(int step, TOraSession& session, QString scriptFolder, QString logFolder)
    : m_step(step),
      m_session(session),
      m_scriptFolder(std::move(scriptFolder)),
      m_logFolder(std::move(logFolder)) {}

QString TdmUpgStep::Suffix() const {
    return u"2%1_2%2"_s.arg(m_step - 1).arg(m_step);
}

QString TdmUpgStep::LogFilePath() const {
    return QDir(m_logFolder).filePath(u"dm_"_s + Suffix() + u".log"_s);
}

// The data corrections of steps 51 to 62, 125 and 126 and the registry settings that steps 127
// and 128 add are not known to this program: those steps run their script only.
bool TdmUpgStep::MakeUpgrade() {
    switch (m_step) {
        case 111:
            addVatRate256();
            break;
        case 118:
            createTableWithoutColumn(u"AnalitykaPozTow"_s, u"ID"_s);
            break;
        case 122:
            createTableWithoutColumn(u"TANKHIST"_s, u"IDTANK"_s);
            break;
        default:
            break;
    }
    runScript(u"dm_"_s + Suffix(), Errors::Counted);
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

// The creating script comes with the step's script, named after the table:
// "dm_2117_2118_AnalitykaPozTow.sql".
void TdmUpgStep::createTableWithoutColumn(const QString& table, const QString& column) {
    if (!TAppDBTools::CzyIstniejeKolumna(table, column, m_session)) {
        runScript(u"dm_"_s + Suffix() + u'_' + table, Errors::Ignored);
    }
}

void TdmUpgStep::runScript(const QString& fileStem, Errors errors) {
    TOraScript script(&m_session);
    script.OnError = [this, errors](const EOraError& error, const QString& sql) {
        appendUpgradeLog(LogFilePath(), sql, error.message());
        if (errors == Errors::Counted && !tolerates(error.ErrorCode())) {
            m_isError = true;
        }
        return ScriptErrorAction::Continue;
    };
    const QString path = QDir(m_scriptFolder).filePath(fileStem + u".sql"_s);
    try {
        script.SetSQL(readUpgradeScript(path));
        script.Execute();
    } catch (const Error& error) {
        appendUpgradeLog(LogFilePath(), QDir::toNativeSeparators(path), error.message());
        if (errors == Errors::Counted) {
            m_isError = true;
        }
    }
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
