#include "registry/TdmAccRejestr.h"

#include "registry/RegistryErrorReport.h"
#include "registry/RegistryPath.h"
#include "registry/TCacheRejestrID.h"
#include "sql/TOraQuery.h"
#include "sql/TOraSQL.h"
#include "sql/TOraSession.h"
#include "support/Log.h"
#include "support/Text.h"

#include <QRegularExpression>
#include <QThread>

#include <array>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

constexpr int kQueryTimeoutSeconds = 10;
constexpr int kWriteTimeoutSeconds = 5;
constexpr int kUpdateAttempts = 3;
constexpr unsigned long kBusyPauseMs = 100;

constexpr auto kInsert =
    uR"(INSERT INTO REJESTR (ID, SECURITYLEVEL, PARENTKEYID, KEYTYPE, NAME,
    DATATYPE, DATAI, DATAF, DATAD, DATAS, DATAL, DATAB, KOMENTARZ)
VALUES (NULLIF(:ID, 0), :SECURITYLEVEL, :PARENTKEYID, :KEYTYPE, :NAME, :DATATYPE, :DATAI, :DATAF,
    :DATAD, :DATAS, :DATAL, NULL, :KOMENTARZ)
RETURNING ID INTO :ID)";

// The data columns by type letter; the update of each sets the letter and that column.
struct DataColumn {
    QChar letter;
    QLatin1StringView column;
};
constexpr std::array<DataColumn, 5> kDataColumns{{
    {regtype::kDate, "DATAD"_L1},
    {regtype::kFloat, "DATAF"_L1},
    {regtype::kInteger, "DATAI"_L1},
    {regtype::kBool, "DATAL"_L1},
    {regtype::kString, "DATAS"_L1},
}};

std::optional<std::size_t> dataColumnIndex(QChar letter) {
    for (std::size_t i = 0; i < kDataColumns.size(); ++i) {
        if (kDataColumns[i].letter == letter) {
            return i;
        }
    }
    return std::nullopt;
}

// A column value held after its query is closed, read with the access layer's conversions.
class HeldValue final : public TOraValue {
public:
    explicit HeldValue(QVariant value) : m_value(std::move(value)) {}
    QVariant Value() const override { return m_value; }

protected:
    void Assign(const QVariant& value) override { m_value = value; }

private:
    QVariant m_value;
};

// The value converted to the type of the letter's column, as it is bound and compared.
QVariant columnValue(QChar letter, const RegistryValue& value) {
    if (letter == regtype::kDate) {
        if (const auto* date = std::get_if<DateTime>(&value)) {
            return oravalue::dateTimeText(*date);
        }
    } else if (letter == regtype::kFloat) {
        if (const auto* number = std::get_if<double>(&value)) {
            return *number;
        }
        if (const auto* whole = std::get_if<qint64>(&value)) {
            return static_cast<double>(*whole);
        }
    } else if (letter == regtype::kInteger) {
        if (const auto* whole = std::get_if<qint64>(&value)) {
            return *whole;
        }
    } else if (letter == regtype::kBool) {
        if (const auto* whole = std::get_if<qint64>(&value)) {
            return qint64(*whole != 0 ? 1 : 0);
        }
    } else if (letter == regtype::kString) {
        if (const auto* text = std::get_if<QString>(&value)) {
            return *text;
        }
    }
    throw Error(u"Wartość nie pasuje do typu %1"_s.arg(letter));
}

bool sameColumnValue(QChar letter, const QVariant& stored, const QVariant& wanted) {
    const HeldValue held(stored);
    if (letter == regtype::kDate) {
        return oravalue::dateTimeText(held.AsDateTime()) == wanted.toString();
    }
    if (letter == regtype::kFloat) {
        return held.AsFloat() == wanted.toDouble();
    }
    if (letter == regtype::kString) {
        return held.AsString() == wanted.toString();
    }
    return held.AsInteger() == wanted.toLongLong();
}

bool isBusy(const EOraError& error) {
    return error.ErrorCode() == oraerr::kResourceBusy ||
           error.ErrorCode() == oraerr::kOperationCancelled;
}

// Whether decoding keeps every name of the path: a doubled separator would silently cut it
// short, which must never make a delete hit the key above the one meant.
bool decodesWhole(const QString& path) {
    static const QRegularExpression separators(u"[\\\\/]"_s);
    qsizetype names = 0;
    for (const QString& part : path.split(separators)) {
        names += trimmedText(part).isEmpty() ? 0 : 1;
    }
    return DecodePath(path, false).size() == names;
}

}  // namespace

struct TdmAccRejestr::Entry {
    qint64 id = 0;
    int securityLevel = 0;
    qint64 parentKeyId = 0;
    QString keyType;
    QString name;
    QString dataType;
    std::array<QVariant, kDataColumns.size()> data;  // by kDataColumns

    static Entry read(TOraQuery& query) {
        Entry entry;
        entry.id = query.FieldByName(u"ID"_s).AsInteger();
        entry.securityLevel = static_cast<int>(query.FieldByName(u"SECURITYLEVEL"_s).AsInteger());
        entry.parentKeyId = query.FieldByName(u"PARENTKEYID"_s).AsInteger();
        entry.keyType = query.FieldByName(u"KEYTYPE"_s).AsString();
        entry.name = query.FieldByName(u"NAME"_s).AsString();
        entry.dataType = query.FieldByName(u"DATATYPE"_s).AsString();
        for (std::size_t i = 0; i < kDataColumns.size(); ++i) {
            entry.data[i] = query.FieldByName(kDataColumns[i].column).Value();
        }
        return entry;
    }

    bool isValue() const { return keyType == u"V"_s; }
    bool isKey() const { return keyType == u"K"_s; }
    QChar typeLetter() const { return dataType.isEmpty() ? regtype::kString : dataType[0]; }
};

struct TdmAccRejestr::Statements {
    TOraQuery lookup;
    TOraQuery lookupById;
    TOraQuery checkDup;
    TOraQuery childIds;
    TOraQuery valueNames;
    TOraQuery workstationNames;
    TOraQuery readComment;
    TOraSQL insert;
    std::array<TOraSQL, kDataColumns.size()> updates;
    TOraSQL writeComment;
    TOraSQL rename;
    TOraSQL setSecurityLevel;
    TOraSQL deleteRow;
    TOraSQL oraSql;
    TCacheRejestrID rowIds;

    Statements() {
        lookup.SetReadOnly(true);
        lookup.SetCommandTimeout(kQueryTimeoutSeconds);
        lookupById.SetReadOnly(true);
        lookupById.SetCommandTimeout(kQueryTimeoutSeconds);
        lookupById.SetSQL(lookupByIdStatement());
        checkDup.SetReadOnly(true);
        checkDup.SetCommandTimeout(kQueryTimeoutSeconds);
        checkDup.SetSQL(
            u"SELECT ID FROM REJESTR WHERE PARENTKEYID = :ParentKeyID"
            " AND Upper(NAME) = Upper(:Name) AND KEYTYPE = :KeyType"_s);
        childIds.SetReadOnly(true);
        childIds.SetSQL(u"SELECT ID FROM REJESTR WHERE PARENTKEYID = :ID"_s);
        valueNames.SetReadOnly(true);
        valueNames.SetSQL(
            u"SELECT NAME FROM REJESTR WHERE PARENTKEYID = :ID AND KEYTYPE = 'V' ORDER BY ID"_s);
        workstationNames.SetReadOnly(true);
        workstationNames.SetSQL(
            u"SELECT ID, NAME FROM REJESTR WHERE PARENTKEYID IN (SELECT ID FROM REJESTR"
            " WHERE Upper(NAME) = 'WORKSTATIONS' AND KEYTYPE = 'K') ORDER BY ID"_s);
        readComment.SetReadOnly(true);
        readComment.SetCommandTimeout(kWriteTimeoutSeconds);
        readComment.SetSQL(u"SELECT KOMENTARZ FROM REJESTR WHERE ID = :ID"_s);
        insert.SetCommandTimeout(kWriteTimeoutSeconds);
        insert.SetSQL(QString::fromUtf16(kInsert));
        for (std::size_t i = 0; i < kDataColumns.size(); ++i) {
            updates[i].SetCommandTimeout(kWriteTimeoutSeconds);
            updates[i].SetSQL(
                u"UPDATE REJESTR SET DATATYPE = :datatype, %1 = :value WHERE ID = :id"_s.arg(
                    kDataColumns[i].column));
        }
        writeComment.SetCommandTimeout(kQueryTimeoutSeconds);
        writeComment.SetSQL(u"UPDATE REJESTR SET KOMENTARZ = :KOMENTARZ WHERE ID = :ID"_s);
        rename.SetSQL(u"UPDATE REJESTR SET NAME = :NAME WHERE ID = :ID"_s);
        setSecurityLevel.SetSQL(u"UPDATE REJESTR SET SECURITYLEVEL = :LEVEL WHERE ID = :ID"_s);
        deleteRow.SetSQL(u"DELETE FROM REJESTR WHERE ID = :ID"_s);
    }

    template <typename Visit>
    void forEach(Visit visit) {
        for (OraStatement* statement : std::initializer_list<OraStatement*>{
                 &lookup, &lookupById, &checkDup, &childIds, &valueNames, &workstationNames,
                 &readComment, &insert, &writeComment, &rename, &setSecurityLevel, &deleteRow,
                 &oraSql}) {
            visit(*statement);
        }
        for (TOraSQL& update : updates) {
            visit(update);
        }
    }

    void closeQueries() {
        for (TOraQuery* query : {&lookup, &lookupById, &checkDup, &childIds, &valueNames,
                                 &workstationNames, &readComment}) {
            query->Close();
        }
    }
};

TdmAccRejestr::TdmAccRejestr(TOraSession* session) : m_statements(std::make_unique<Statements>()) {
    if (session != nullptr) {
        SetDBSession(session);
    }
}

TdmAccRejestr::~TdmAccRejestr() = default;

void TdmAccRejestr::SetDBSession(TOraSession* session) {
    m_session = session;
    m_statements->closeQueries();
    if (session == nullptr) {
        reportRegistryError(u"TdmAccRejestr.SetDBSession - ora=NIL !!"_s);
    }
    m_statements->forEach([session](OraStatement& statement) { statement.SetSession(session); });
}

void TdmAccRejestr::SetUpdateTimeout(int seconds) {
    for (TOraSQL& update : m_statements->updates) {
        update.SetCommandTimeout(seconds);
    }
}

TdmAccRejestr::Lookup TdmAccRejestr::lookUp(const QString& path, const QString& valueName,
                                            EntryKind lastKind, Entry& entry) {
    if (m_session == nullptr) {
        reportRegistryError(u" Session = nil "_s + path + u' ' + valueName);
        return Lookup::Error;
    }
    if (!m_session->Connected()) {
        reportRegistryError(u"BRAK POŁĄCZENIA Z BAZĄ session:"_s + m_session->Server() + u' ' +
                            path + u' ' + valueName);
        return Lookup::Error;
    }
    try {
        QStringList names;
        // Key names are stored sanitised, so a path naming one with an apostrophe must find it.
        for (const QString& name : DecodePath(path, true)) {
            names.append(CheckCorrectChars(name));
        }
        if (names.isEmpty()) {
            return Lookup::EmptyPath;
        }
        if (!valueName.isEmpty()) {
            names.append(valueName.toUpper());
            if (lastKind == EntryKind::Key) {
                lastKind = EntryKind::Value;
            }
        }
        const QString statement = lookupStatement(static_cast<int>(names.size()), lastKind);
        const TCacheRejestrID::LookupKey key = QStringList{statement} + names;

        // A cached row deleted since (by any session) is looked up afresh: ids are never reused,
        // so a missing id only means the entry may have been made again under a new one.
        if (const qint64 cachedId = m_statements->rowIds.GetID(key); cachedId > 0) {
            TOraQuery& byId = m_statements->lookupById;
            byId.ParamByName(u"ID"_s).SetAsInteger(cachedId);
            byId.Open();
            const bool found = !byId.IsEmpty();
            if (found) {
                entry = Entry::read(byId);
            }
            byId.Close();
            if (found) {
                return Lookup::Found;
            }
            m_statements->rowIds.DelID(key);
        }

        TOraQuery& query = m_statements->lookup;
        query.SetSQL(statement);
        for (int i = 0; i < names.size(); ++i) {
            query.ParamByName(lookupNameParameter(i)).SetAsString(names[i]);
        }
        query.Open();
        const bool found = !query.IsEmpty();
        if (found) {
            entry = Entry::read(query);
        }
        query.Close();
        if (!found) {
            return Lookup::NotFound;
        }
        if (entry.id > 0) {
            m_statements->rowIds.AddID(key, entry.id);
        }
        return Lookup::Found;
    } catch (const std::exception& error) {
        DiagnosticLog::process().logException(u"Rejestr", &error,
                                              u"PrepareSQLSelectEx "_s + path + u'\\' + valueName);
        reportRegistryError(u" PrepareSQLSelecty "_s + path + u' ' + valueName, &error);
        return Lookup::Error;
    }
}

int TdmAccRejestr::locate(const QString& path, const QString& valueName, EntryKind lastKind,
                          Entry& entry) {
    const auto code = [](Lookup result, int onError) {
        switch (result) {
            case Lookup::Found:
                return regresult::kOk;
            case Lookup::NotFound:
                return regresult::kNotFound;
            case Lookup::EmptyPath:
                return regresult::kEmptyPath;
            case Lookup::Error:
                break;
        }
        return onError;
    };
    const int first = code(lookUp(NormalizePath(path), valueName, lastKind, entry), -1);
    if (first >= 0) {
        return first;
    }
    // The normalised form failed to run; the path as given gets one more try.
    return code(lookUp(path, valueName, lastKind, entry), regresult::kError);
}

bool TdmAccRejestr::PathExist(const QString& path) {
    try {
        Entry entry;
        const Lookup result = lookUp(NormalizePath(path), QString(), EntryKind::Any, entry);
        if (result == Lookup::Error) {
            return lookUp(path, QString(), EntryKind::Any, entry) == Lookup::Found;
        }
        return result == Lookup::Found;
    } catch (const std::exception& error) {
        reportRegistryError(u" Path Exist "_s + path, &error);
        return false;
    }
}

bool TdmAccRejestr::siblingExists(qint64 parentId, const QString& name, QChar keyType) {
    TOraQuery& query = m_statements->checkDup;
    query.ParamByName(u"ParentKeyID"_s).SetAsInteger(parentId);
    query.ParamByName(u"Name"_s).SetAsString(name);
    query.ParamByName(u"KeyType"_s).SetAsString(QString(keyType));
    query.Open();
    const bool exists = !query.IsEmpty();
    query.Close();
    return exists;
}

std::optional<qint64> TdmAccRejestr::insertEntry(qint64 parentId, int securityLevel, QChar keyType,
                                                 const QString& name, QChar dataType,
                                                 const RegistryValue& value,
                                                 const QString& komentarz) {
    TOraSQL& insert = m_statements->insert;
    insert.ParamByName(u"ID"_s).SetAsInteger(0);
    insert.ParamByName(u"SECURITYLEVEL"_s).SetAsInteger(securityLevel);
    insert.ParamByName(u"PARENTKEYID"_s).SetAsInteger(parentId);
    insert.ParamByName(u"KEYTYPE"_s).SetAsString(QString(keyType));
    insert.ParamByName(u"NAME"_s).SetAsString(name);
    insert.ParamByName(u"DATATYPE"_s).SetAsString(QString(dataType));
    insert.ParamByName(u"DATAI"_s).SetAsInteger(0);
    insert.ParamByName(u"DATAF"_s).SetAsFloat(0.0);
    insert.ParamByName(u"DATAD"_s).SetAsDateTime(DateTime());
    insert.ParamByName(u"DATAS"_s).SetAsString(QString());
    insert.ParamByName(u"DATAL"_s).SetAsInteger(0);
    insert.ParamByName(u"KOMENTARZ"_s).SetAsString(komentarz);
    if (const std::optional<std::size_t> column = dataColumnIndex(dataType)) {
        const QString parameter = kDataColumns[*column].column;
        insert.ParamByName(parameter).SetValue(columnValue(dataType, value));
    }
    insert.Execute();
    if (insert.RowsProcessed() == 0) {
        return std::nullopt;
    }
    return insert.ParamByName(u"ID"_s).AsInteger();
}

int TdmAccRejestr::ReadValue(const QString& path, const QString& ident, QChar& dataType,
                             RegistryValue& value) {
    const QString name = CheckCorrectChars(ident);
    try {
        Entry entry;
        if (locate(path, name, EntryKind::Value, entry) != regresult::kOk || !entry.isValue()) {
            return regresult::kWrongKind;
        }
        dataType = entry.typeLetter();
        const std::optional<std::size_t> column = dataColumnIndex(dataType);
        const HeldValue stored(column ? entry.data[*column] : QVariant());
        if (dataType == regtype::kDate) {
            value = stored.AsDateTime();
        } else if (dataType == regtype::kFloat) {
            value = stored.AsFloat();
        } else if (dataType == regtype::kInteger || dataType == regtype::kBool) {
            value = stored.AsInteger();
        } else if (dataType == regtype::kString) {
            value = stored.AsString();
        }
        return regresult::kOk;
    } catch (const std::exception& error) {
        DiagnosticLog::process().logException(u"Rejestr", &error,
                                              u" ReadValue "_s + path + u'\\' + name);
        reportRegistryError(u"Read Value  ["_s + path + u' ' + name + u"] -"_s, &error);
        return regresult::kError;
    }
}

int TdmAccRejestr::ModValue(const QString& path, const QString& ident, QChar dataType,
                            const RegistryValue& value) {
    const QString name = CheckCorrectChars(ident);
    try {
        Entry entry;
        if (const int found = locate(path, name, EntryKind::Value, entry);
            found != regresult::kOk) {
            return found;
        }
        if (!entry.isValue()) {
            return regresult::kWrongKind;
        }
        const std::optional<std::size_t> column = dataColumnIndex(dataType);
        if (!column ||
            sameColumnValue(dataType, entry.data[*column], columnValue(dataType, value))) {
            return regresult::kOk;
        }
        return updateValue(path, name, entry.id, dataType, value);
    } catch (const std::exception& error) {
        reportRegistryError(u"edycja zmiennej 3 ["_s + path + u' ' + name + u"] - "_s, &error);
        return regresult::kError;
    }
}

int TdmAccRejestr::updateValue(const QString& path, const QString& ident, qint64 id, QChar dataType,
                               const RegistryValue& value) {
    TOraSQL& update = m_statements->updates[*dataColumnIndex(dataType)];
    update.ParamByName(u"datatype"_s).SetAsString(QString(dataType));
    update.ParamByName(u"value"_s).SetValue(columnValue(dataType, value));
    update.ParamByName(u"id"_s).SetAsInteger(id);
    const QString where = u" ["_s + path + u' ' + ident + u']';
    for (int attempt = 0; attempt < kUpdateAttempts; ++attempt) {
        try {
            update.Execute();
            return regresult::kOk;
        } catch (const EOraError& error) {
            if (!isBusy(error)) {
                reportRegistryError(u"edycja zmiennej 1"_s + where, &error);
                return regresult::kError;
            }
            reportRegistryError(u"54 = Resource busy"_s + where, &error);
            QThread::msleep(kBusyPauseMs);
        } catch (const std::exception& error) {
            DiagnosticLog::process().logException(u"Rejestr", &error,
                                                  u" ModValue "_s + path + u'\\' + ident);
            reportRegistryError(u"edycja zmiennej 2"_s + where, &error);
            return regresult::kError;
        }
    }
    return regresult::kError;  // the row stayed busy: nothing was written
}

int TdmAccRejestr::NewValue(const QString& path, int securityLevel, const QString& name,
                            QChar dataType, const RegistryValue& value, const QString& komentarz) {
    const QString valueName = CheckCorrectChars(name);
    Entry key;
    if (const int found = locate(path, QString(), EntryKind::Key, key); found != regresult::kOk) {
        Entry other;
        const bool namesValue = found == regresult::kNotFound &&
                                locate(path, QString(), EntryKind::Value, other) == regresult::kOk;
        return namesValue ? regresult::kParentIsValue : found;
    }
    if (siblingExists(key.id, valueName, u'V')) {
        return regresult::kDuplicate;
    }
    if (!insertEntry(key.id, securityLevel, u'V', valueName, dataType, value, komentarz)) {
        reportRegistryError(u"NewValue błąd zapisu "_s + path + u'\\' + valueName);
        return regresult::kError;
    }
    return regresult::kOk;
}

int TdmAccRejestr::NewKey(const QString& path, int securityLevel, const QString& name) {
    QString step = u"[CheckCorrectChars]"_s;
    const QString keyName = CheckCorrectChars(name);
    const QString where = u"nowy klucz 2 \\"_s + path + u'\\' + keyName;
    try {
        qint64 parentId = 0;
        if (!path.isEmpty()) {
            step = u"[PrepareSQLSelect_KeyID]"_s;
            Entry parent;
            if (const int found = locate(path, QString(), EntryKind::Key, parent);
                found != regresult::kOk) {
                return found;
            }
            parentId = parent.id;
        }
        step = u"[sqCheckDup]"_s;
        if (siblingExists(parentId, keyName, u'K')) {
            step = u"[sqCheckDup - exit]"_s;
            reportRegistryError(where + u" EXIT; "_s + step);
            return regresult::kDuplicate;
        }
        step = u"[oqInsert]"_s;
        const std::optional<qint64> id =
            insertEntry(parentId, securityLevel, u'K', keyName, regtype::kKey, {}, QString());
        if (!id) {
            throw Error(u"Nie zapisano klucza"_s);
        }
        step = u"[oqInsert OK ] ID:"_s + QString::number(*id);
        m_lastKeyId = *id;
        return regresult::kOk;
    } catch (const std::exception& error) {
        DiagnosticLog::process().logException(u"Rejestr", &error, u"NewKey");
        reportRegistryError(where + u"  Msg:"_s + step, &error);
        return regresult::kError;
    }
}

int TdmAccRejestr::CheckAndCreatePath(const QString& path, int securityLevel) {
    try {
        const QStringList names = DecodePath(path, false);
        if (names.isEmpty()) {
            return regresult::kEmptyPath;
        }
        QString reached;
        for (const QString& name : names) {
            const QString next = reached + u'\\' + name;
            if (!PathExist(next)) {
                NewKey(reached, securityLevel, name);
            }
            reached = next;
        }
        return PathExist(reached) ? regresult::kOk : regresult::kNotFound;
    } catch (const std::exception&) {
        return regresult::kNotFound;
    }
}

int TdmAccRejestr::DelValue(const QString& path, const QString& ident) {
    const QString name = CheckCorrectChars(ident);
    const QString where = u" ["_s + path + u' ' + name + u"] -"_s;
    try {
        Entry entry;
        if (lookUp(path, name, EntryKind::Value, entry) != Lookup::Found) {
            return regresult::kNotFound;
        }
        if (!entry.isValue()) {
            return regresult::kWrongKind;
        }
        try {
            deleteRows({entry.id});
        } catch (const EOraError& error) {
            reportRegistryError(u"usuwanie zmiennej"_s + where, &error);
            return regresult::kNotDeleted;
        }
        return regresult::kOk;
    } catch (const std::exception& error) {
        reportRegistryError(u"kasowanie zmiennej"_s + where + u' ', &error);
        return regresult::kError;
    }
}

int TdmAccRejestr::ModKey(const QString& path, const QString& newName) {
    const QString keyName = CheckCorrectChars(newName);
    const QString where = u"\\"_s + path + u'\\' + keyName;
    try {
        Entry key;
        if (const int found = locate(path, QString(), EntryKind::Key, key);
            found != regresult::kOk) {
            return found;
        }
        if (siblingExists(key.parentKeyId, keyName, u'K')) {
            reportRegistryError(u" edycja klucza 1 "_s + where);
            return regresult::kDuplicate;
        }
        if (key.name != keyName) {
            TOraSQL& rename = m_statements->rename;
            rename.ParamByName(u"NAME"_s).SetAsString(keyName);
            rename.ParamByName(u"ID"_s).SetAsInteger(key.id);
            rename.Execute();
            // Cached lookups through the old name would still find the renamed key.
            m_statements->rowIds.Clear();
        }
        m_lastKeyId = key.id;
        return regresult::kOk;
    } catch (const std::exception& error) {
        reportRegistryError(u" edycja klucza 2 "_s + where, &error);
        return regresult::kError;
    }
}

QList<qint64> TdmAccRejestr::subtreeIds(qint64 keyId) {
    QList<qint64> ids{keyId};
    TOraQuery& children = m_statements->childIds;
    for (qsizetype next = 0; next < ids.size(); ++next) {
        children.ParamByName(u"ID"_s).SetAsInteger(ids[next]);
        children.Open();
        for (children.First(); !children.Eof(); children.Next()) {
            ids.append(children.FieldByName(u"ID"_s).AsInteger());
        }
        children.Close();
    }
    return ids;
}

void TdmAccRejestr::deleteRows(const QList<qint64>& ids) {
    TOraSQL& remove = m_statements->deleteRow;
    const bool ownTransaction = ids.size() > 1 && !m_session->InTransaction();
    if (ownTransaction) {
        m_session->StartTransaction();
    }
    try {
        for (const qint64 id : ids) {
            remove.ParamByName(u"ID"_s).SetAsInteger(id);
            remove.Execute();
        }
        if (ownTransaction) {
            m_session->Commit();
        }
    } catch (...) {
        if (ownTransaction) {
            try {
                m_session->Rollback();
            } catch (...) {
                // The delete's own error is the one to report.
            }
        }
        throw;
    }
}

int TdmAccRejestr::DelKey(const QString& path, bool cascade) {
    try {
        if (!decodesWhole(path)) {
            return regresult::kNotFound;
        }
        Entry key;
        if (const int found = locate(path, QString(), EntryKind::Key, key);
            found != regresult::kOk) {
            return found;
        }
        const QList<qint64> ids = subtreeIds(key.id);
        if (!cascade && ids.size() > 1) {
            return regresult::kNotDeleted;
        }
        deleteRows(ids);
        m_lastKeyId = key.parentKeyId;
        return regresult::kOk;
    } catch (const std::exception& error) {
        reportRegistryError(u" usuwanie klucza \\"_s + path, &error);
        return regresult::kError;
    }
}

int TdmAccRejestr::ModSLevel(const QString& path, int newLevel) {
    try {
        Entry key;
        if (const int found = locate(path, QString(), EntryKind::Key, key);
            found != regresult::kOk) {
            return found;
        }
        TOraSQL& update = m_statements->setSecurityLevel;
        update.ParamByName(u"LEVEL"_s).SetAsInteger(newLevel);
        update.ParamByName(u"ID"_s).SetAsInteger(key.id);
        update.Execute();
        return regresult::kOk;
    } catch (const std::exception& error) {
        reportRegistryError(u" mod. uprawnien "_s + path, &error);
        return regresult::kError;
    }
}

std::optional<QStringList> TdmAccRejestr::ReadKeys(const QString& path) {
    if (m_session == nullptr) {
        return std::nullopt;
    }
    try {
        Entry key;
        if (lookUp(path, QString(), EntryKind::Any, key) != Lookup::Found) {
            return std::nullopt;
        }
        TOraQuery& query = m_statements->valueNames;
        query.ParamByName(u"ID"_s).SetAsInteger(key.id);
        query.Open();
        QStringList names;
        for (query.First(); !query.Eof(); query.Next()) {
            names.append(query.FieldByName(u"NAME"_s).AsString());
        }
        query.Close();
        return names;
    } catch (const std::exception& error) {
        reportRegistryError(u" ReadKeys "_s + path, &error);
        return std::nullopt;
    }
}

QStringList TdmAccRejestr::GetWorkstationNames() {
    QStringList names;
    try {
        TOraQuery& query = m_statements->workstationNames;
        query.Open();
        for (query.First(); !query.Eof(); query.Next()) {
            names.append(query.FieldByName(u"NAME"_s).AsString());
        }
        query.Close();
    } catch (const std::exception& error) {
        reportRegistryError(u" GetWorkstationNames"_s, &error);
        m_statements->closeQueries();
        return {};
    }
    return names;
}

QString TdmAccRejestr::comment(qint64 id) {
    TOraQuery& query = m_statements->readComment;
    query.ParamByName(u"ID"_s).SetAsInteger(id);
    query.Open();
    const QString text = query.IsEmpty() ? QString() : query.FieldByName(u"KOMENTARZ"_s).AsString();
    query.Close();
    return text;
}

bool TdmAccRejestr::ModKomentarz(const QString& path, const QString& ident,
                                 const QString& komentarz) {
    try {
        Entry entry;
        if (locate(path, CheckCorrectChars(ident), EntryKind::Value, entry) != regresult::kOk) {
            return false;
        }
        if (comment(entry.id) != komentarz) {
            TOraSQL& update = m_statements->writeComment;
            update.ParamByName(u"KOMENTARZ"_s).SetAsString(komentarz);
            update.ParamByName(u"ID"_s).SetAsInteger(entry.id);
            update.Execute();
        }
        return true;
    } catch (const std::exception& error) {
        reportRegistryError(u" mod Komentarz 1 \\"_s + path, &error);
        return false;
    }
}

QString TdmAccRejestr::ReadKomentarz(const QString& path, const QString& ident) {
    try {
        Entry entry;
        if (locate(path, CheckCorrectChars(ident), EntryKind::Value, entry) != regresult::kOk) {
            return {};
        }
        return comment(entry.id);
    } catch (const std::exception& error) {
        reportRegistryError(u" ed. Komentarza 2 \\"_s + path, &error);
        return {};
    }
}

bool TdmAccRejestr::GetSecurityLevel(const QString& pathIdent, int& level) {
    QString path;
    QString ident;
    if (!SeparatePathIdent(pathIdent, path, ident)) {
        return false;
    }
    Entry entry;
    if (locate(path, CheckCorrectChars(ident), EntryKind::Value, entry) != regresult::kOk) {
        return false;
    }
    level = entry.securityLevel;
    return true;
}

QString TdmAccRejestr::GetSecurityLevelDesc(int level, bool full) {
    switch (level) {
        case 100:
            return full ? u"Użytkownik"_s : u"u"_s;
        case 500:
            return full ? u"Serwis"_s : u"s"_s;
        case 1000:
            return full ? u"Administrator"_s : u"a"_s;
        default:
            if (level > 1000) {
                return full ? u"Tylko do odczytu"_s : u" -  "_s;
            }
            return full ? u"-"_s : u" .  "_s;
    }
}

bool TdmAccRejestr::ExecSQL(const QString& sql) {
    try {
        m_statements->oraSql.SetSQL(sql);
        m_statements->oraSql.Execute();
        return true;
    } catch (const std::exception& error) {
        reportRegistryError(u"exec sql"_s, &error);
        return false;
    }
}

}  // namespace tallyport
