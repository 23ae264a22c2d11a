#include "upgrade/TupgAlterTable.h"

#include "schema/TAppDBTools.h"
#include "schema/TRightsSupport.h"
#include "sql/DatabaseDialect.h"
#include "sql/access/TOraQuery.h"
#include "sql/access/TOraSession.h"
#include "upgrade/CountryCodes.h"
#include "upgrade/UpgradeRegistry.h"

#include <QDateTime>

#include <algorithm>

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

const QString kCounterPath = u"ORVEL"_s;
const QString kCounterName = u"AlterDBVer"_s;
const QString kCounterDateName = u"AlterDBVerData"_s;
const QString kContractorsKey = u"GLOBAL\\Kontrahenci"_s;

}  // namespace

TupgAlterTable::TupgAlterTable(TOraSession& session, UpgradeRegistry& registry,
                               StopRequested stopRequested)
    : m_session(session), m_registry(registry), m_stopRequested(std::move(stopRequested)) {}

bool TupgAlterTable::AlterTables() {
    m_errorMessage.clear();
    const int done = m_registry.ReadInteger(kCounterPath, kCounterName, 0);
    try {
        for (int number = done + 1; number <= kLastChange; ++number) {
            stopIfRequested(m_stopRequested);
            applyChange(number);
            m_registry.WriteInteger(kCounterPath, kCounterName, number);
            m_registry.WriteDateTime(kCounterPath, kCounterDateName,
                                     DateTime::fromQDateTime(QDateTime::currentDateTime()));
        }
        return true;
    } catch (const UpgradeStopped&) {
        throw;
    } catch (const Error& error) {
        m_errorMessage =
            u"Wersja:%1 Maks.Wer:%2 Opis:%3"_s.arg(done).arg(kLastChange).arg(error.message());
        return false;
    }
}

// Only the changes whose statements this program knows do anything; the others (among them
// table JOURNALENTRYFP of 52 and the registry settings of 55 to 61) are counted as done without
// work.
void TupgAlterTable::applyChange(int number) {
    switch (number) {
        case 1:
            addColumn(u"kodkreskowy"_s, u"KOD_EMB"_s,
                      u"ALTER TABLE kodkreskowy ADD KOD_EMB varchar(32)"_s);
            break;
        case 4:  // the registry's lookups by name and parent
            executeIgnoringOraErrors(
                u"CREATE INDEX idx_RejestryNameParent ON Rejestr (name, ParentKEyID)"_s);
            executeIgnoringOraErrors(
                u"CREATE INDEX idx_RejestryParentNameKey ON Rejestr (ParentKeyID, name, KEYTYPE)"_s);
            break;
        case 7:
            widenTextColumn(u"UZYTKOWNIK"_s, u"HASLO"_s, 100);
            break;
        case 34:
            replaceCountryCodes();
            break;
        case 38:
            changeRightOfAll(69, 0x40000, Right::Grant);
            break;
        case 41:
            changeRightOfAll(27, 8192, Right::Grant);
            break;
        case 42:
            changeRightOfAll(38, 32, Right::Grant);
            break;
        case 45:
            changeRightOfAll(0, 0x10000000, Right::Grant);
            changeRightOfAll(12, 1024, Right::Withdraw);
            break;
        default:
            break;
    }
}

void TupgAlterTable::addColumn(const QString& table, const QString& column,
                               const QString& alterStatement) {
    try {
        if (!TAppDBTools::CzyIstniejeKolumna(table, column, m_session)) {
            m_session.ExecSQL(alterStatement);
        }
    } catch (const EOraError&) {
        // A table that is missing or refuses the column stays as it is.
    }
}

// Never narrows: a column that already holds `length` characters stays as it is, and one
// declared longer in bytes keeps its number, counted in characters. A database that enforces no
// declared length, or a missing column, has nothing to widen.
void TupgAlterTable::widenTextColumn(const QString& table, const QString& column, int length) {
    const DatabaseDialect& dialect = m_session.Dialect();
    const QString lengths = dialect.textColumnLengthStatement();
    if (lengths.isEmpty()) {
        return;
    }
    TOraQuery declared(&m_session);
    declared.SetSQL(lengths);
    declared.ParamByName(u"table_name"_s).SetAsString(table);
    declared.ParamByName(u"column_name"_s).SetAsString(column);
    declared.Open();
    if (declared.Eof() || declared.FieldByName(u"HOLDS"_s).AsInteger() >= length) {
        return;
    }
    const qint64 widened =
        std::max<qint64>(length, declared.FieldByName(u"DECLARED"_s).AsInteger());
    executeIgnoringOraErrors(
        dialect.widenTextColumnStatement(table, column, static_cast<int>(widened)));
}

void TupgAlterTable::executeIgnoringOraErrors(const QString& statement) {
    try {
        m_session.ExecSQL(statement);
    } catch (const EOraError&) {
        // Done before, or not applicable to this schema.
    }
}

// A value left in place or unwritten ends the walk before the counter passes the change.
void TupgAlterTable::replaceCountryCodes() {
    const QString oldList = u"KodyKrajowUE"_s;
    if (m_registry.ValueExists(kContractorsKey, oldList) &&
        !m_registry.DelValue(kContractorsKey, oldList)) {
        throw Error(
            u"Nie udało się usunąć wartości rejestru %1\\%2"_s.arg(kContractorsKey, oldList));
    }
    if (!m_registry.WriteString(kContractorsKey, u"KodyKrajow"_s, countryCodes().join(u"\r\n"_s))) {
        throw Error(
            u"Nie udało się zapisać wartości rejestru %1\\KodyKrajow"_s.arg(kContractorsKey));
    }
}

// A row left unwritten ends the walk before the counter passes the change, so that the next
// walk gives it the right; both operations are safe to repeat.
void TupgAlterTable::changeRightOfAll(int group, quint32 mask, Right change) {
    TRightsSupport rights(m_session);
    const bool grant = change == Right::Grant;
    const bool users = grant ? rights.AddRightToAllUsers(group, mask)
                             : rights.RemoveRightFromAllUsers(group, mask);
    const bool actors = grant ? rights.AddRightToAllActors(group, mask)
                              : rights.RemoveRightFromAllActors(group, mask);
    if (!users || !actors) {
        throw Error(u"Nie udało się zapisać uprawnień wszystkich użytkowników i ról"_s);
    }
}

}  // namespace tallyport
