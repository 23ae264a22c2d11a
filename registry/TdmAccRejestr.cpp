/*
 * Carries out registry operations on the REJESTR table and reports each outcome as a regresult
 * code, false or an empty result instead of raising. Exceptions still get through where a method
 * is not wrapped in guarded. A path is resolved by locate: it asks the path lookup helper with the
 * normalised path, then with the path as given if the first attempt fails to run. Writes then bind
 * the prepared statements kept in RegistryStatements. SetDBSession must supply a connected session
 * before use. Inserts and deletes open their own transaction only when the session has none.
 */
#include "registry/TdmAccRejestr.h"

#include "registry/RegistryEntry.h"
#include "registry/RegistryErrorReport.h"
#include "registry/RegistryNewKey.h"
#include "registry/RegistryPath.h"
#include "registry/RegistryPathLookup.h"
#include "registry/RegistryQueryRows.h"
#include "registry/RegistryStatements.h"
#include "sql/DatabaseDialect.h"
#include "sql/access/TOraSession.h"
#include "support/Log.h"
#include "support/Text.h"

#include <QRegularExpression>
#include <QThread>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

constexpr int kUpdateAttempts = 3;
constexpr unsigned long kBusyPauseMs = 100;

// Runs one operation of the store, which never raises: an exception is reported (after an entry
// in the stack-trace log when `traceInfo` is given) and gives `onError`. `report` is read only
// when the operation fails, so an operation may update the text as it goes.
template <typename Operation, typename Result>
Result guarded(Operation operation, Result onError, const QString& report,
               const QString& traceInfo = {}) {
    try {
        return operation();
    } catch (const std::exception& error) {
        if (!traceInfo.isEmpty()) {
            DiagnosticLog::process().logException(u"Rejestr", &error, traceInfo);
        }
        reportRegistryError(report, &error);
        return onError;
    }
}

bool isBusy(const EOraError& error) {
    // Only these two codes count as a busy row for updateValue's retries. Any other Oracle error
    // fails at once.
    return error.ErrorCode() == oraerr::kResourceBusy ||
           error.ErrorCode() == oraerr::kOperationCancelled;
}

// Whether decoding keeps every name of the path: a doubled separator would silently cut it
// short, which must never make a delete hit the key above the one meant.
bool decodesWhole(const QString& path) {
    static const QRegularExpression separators(u"[\\\\/]"_s);
    // Counts the names that are not blank between separators. "\A\B" splits into "", "A" and "B",
    // which gives 2, and DecodePath must return the same 2 names.
    qsizetype names = 0;
    for (const QString& part : path.split(separators)) {
        names += trimmedText(part).isEmpty() ? 0 : 1;
    }
    return DecodePath(path, false).size() == names;
}

}  // namespace

TdmAccRejestr::TdmAccRejestr(TOraSession* session)
    : m_lookup(std::make_unique<RegistryPathLookup>()),
      m_statements(std::make_unique<RegistryStatements>()),
      m_newKey(std::make_unique<RegistryNewKey>()) {
    // A null session is not passed on here, so building without one does not log the nil-session
    // report.
    if (session != nullptr) {
        SetDBSession(session);
    }
}

TdmAccRejestr::~TdmAccRejestr() = default;

void TdmAccRejestr::SetDBSession(TOraSession* session) {
    m_session = session;
    // Open cursors of the previous session are closed before the helpers are bound to the new one.
    m_lookup->Close();
    m_statements->closeQueries();
    if (session == nullptr) {
        reportRegistryError(u"TdmAccRejestr.SetDBSession - ora=NIL !!"_s);
    }
    m_lookup->SetSession(session);
    m_statements->SetSession(session);
    m_newKey->SetSession(session);
}

void TdmAccRejestr::SetUpdateTimeout(int seconds) {
    for (TOraSQL& update : m_statements->updates) {
        update.SetCommandTimeout(seconds);
    }
}

TdmAccRejestr::Lookup TdmAccRejestr::lookUp(const QString& path, const QString& valueName,
                                            EntryKind lastKind, RegistryEntry& entry) {
    // Both checks come before any query, so an unusable session gives Lookup::Error without
    // raising.
    if (m_session == nullptr) {
        reportRegistryError(u" Session = nil "_s + path + u' ' + valueName);
        return Lookup::Error;
    }
    if (!m_session->Connected()) {
        reportRegistryError(u"BRAK POŁĄCZENIA Z BAZĄ session:"_s + m_session->Server() + u' ' +
                            path + u' ' + valueName);
        return Lookup::Error;
    }
    return guarded(
        [&] {
            QStringList names;
            // Key names are stored sanitised, so a path naming one with an apostrophe finds it.
            for (const QString& name : DecodePath(path, true)) {
                names.append(CheckCorrectChars(name));
            }
            if (names.isEmpty()) {
                return Lookup::EmptyPath;
            }
            // With a value name the lookup goes one level deeper. A key-only kind becomes a value
            // kind for that last name, while EntryKind::Any stays as it is.
            if (!valueName.isEmpty()) {
                names.append(valueName);
                if (lastKind == EntryKind::Key) {
                    lastKind = EntryKind::Value;
                }
            }
            std::optional<RegistryEntry> found = m_lookup->find(names, lastKind);
            if (!found) {
                return Lookup::NotFound;
            }
            entry = std::move(*found);
            return Lookup::Found;
        },
        Lookup::Error, u" PrepareSQLSelecty "_s + path + u' ' + valueName,
        u"PrepareSQLSelectEx "_s + path + u'\\' + valueName);
}

int TdmAccRejestr::locate(const QString& path, const QString& valueName, EntryKind lastKind,
                          RegistryEntry& entry) {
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
    // Found, NotFound and EmptyPath from the normalised path are returned as they are. Only an
    // Error, mapped to -1 here, leads to the second attempt.
    const int first = code(lookUp(NormalizePath(path), valueName, lastKind, entry), -1);
    if (first >= 0) {
        return first;
    }
    // The normalised form failed to run; the path as given gets one more try.
    return code(lookUp(path, valueName, lastKind, entry), regresult::kError);
}

template <typename Operation>
int TdmAccRejestr::onKey(const QString& path, const QString& report, Operation operation) {
    return guarded(
        [&] {
            RegistryEntry key;
            // A path that is missing or empty, or that fails to resolve, returns its locate code,
            // and the operation is not run.
            if (const int found = locate(path, QString(), EntryKind::Key, key);
                found != regresult::kOk) {
                return found;
            }
            return operation(key);
        },
        regresult::kError, report);
}

bool TdmAccRejestr::PathExist(const QString& path) {
    return guarded(
        [&] {
            RegistryEntry entry;
            // Uses the same two-attempt scheme as locate, but with EntryKind::Any, so a path
            // naming a value also exists.
            const Lookup result = lookUp(NormalizePath(path), QString(), EntryKind::Any, entry);
            if (result == Lookup::Error) {
                return lookUp(path, QString(), EntryKind::Any, entry) == Lookup::Found;
            }
            return result == Lookup::Found;
        },
        false, u" Path Exist "_s + path);
}

template <typename Operation>
auto TdmAccRejestr::inOwnTransaction(Operation operation) {
    // Dereferences m_session, so callers must have a session. Inside a caller's transaction,
    // committing and rolling back are left to that caller.
    const bool own = !m_session->InTransaction();
    if (own) {
        m_session->StartTransaction();
    }
    try {
        auto result = operation();
        if (own) {
            m_session->Commit();
        }
        return result;
    } catch (...) {
        if (own) {
            // A failing rollback is swallowed, so the operation's exception is the one rethrown.
            try {
                m_session->Rollback();
            } catch (...) {
                // The operation's own error is the one to report.
            }
        }
        throw;
    }
}

std::optional<qint64> TdmAccRejestr::insertEntry(qint64 parentId, int securityLevel, QChar keyType,
                                                 const QString& name, QChar dataType,
                                                 const RegistryValue& value,
                                                 const QString& komentarz) {
    return inOwnTransaction([&]() -> std::optional<qint64> {
        // When the helper supplies an id it is bound explicitly; otherwise the insert leaves ID to
        // the database.
        const std::optional<qint64> id = m_newKey->insertedValue();
        TOraSQL& insert = m_statements->insert;
        // The text is set on every call, because it changes with withId.
        insert.SetSQL(RegistryStatements::insertText(id.has_value()));
        if (id) {
            insert.ParamByName(u"ID"_s).SetAsInteger(*id);
        }
        insert.ParamByName(u"SECURITYLEVEL"_s).SetAsInteger(securityLevel);
        insert.ParamByName(u"PARENTKEYID"_s).SetAsInteger(parentId);
        insert.ParamByName(u"KEYTYPE"_s).SetAsString(QString(keyType));
        insert.ParamByName(u"NAME"_s).SetAsString(name);
        insert.ParamByName(u"DATATYPE"_s).SetAsString(QString(dataType));
        // Every data column starts at zero or empty. Only the column belonging to dataType is then
        // overwritten, so a key (no data column) keeps them all blank.
        insert.ParamByName(u"DATAI"_s).SetAsInteger(0);
        insert.ParamByName(u"DATAF"_s).SetAsFloat(0.0);
        insert.ParamByName(u"DATAD"_s).SetAsDateTime(DateTime());
        insert.ParamByName(u"DATAS"_s).SetAsString(QString());
        insert.ParamByName(u"DATAL"_s).SetAsInteger(0);
        insert.ParamByName(u"KOMENTARZ"_s).SetAsString(komentarz);
        if (const std::optional<std::size_t> column = dataColumnIndex(dataType)) {
            insert.ParamByName(kDataColumns[*column].column).SetValue(columnValue(dataType, value));
        }
        insert.Execute();
        // No row inserted means nullopt, and the transaction opened here is still committed.
        if (insert.RowsProcessed() == 0) {
            return std::nullopt;
        }
        return insertedId(parentId, keyType, name);
    });
}

// The ID the new row really got, whatever assigned it: parent, name and kind are unique, and the
// row is read within the insert's transaction, before anyone could rename or remove it.
qint64 TdmAccRejestr::insertedId(qint64 parentId, QChar keyType, const QString& name) {
    TOraQuery& query = m_statements->insertedId;
    query.ParamByName(u"PARENTKEYID"_s).SetAsInteger(parentId);
    query.ParamByName(u"NAME"_s).SetAsString(name);
    query.ParamByName(u"KEYTYPE"_s).SetAsString(QString(keyType));
    QList<qint64> ids;
    forEachRow(query, [&](TOraQuery& row) { ids.append(row.FieldByName(u"ID"_s).AsInteger()); });
    // Exactly one row with a positive ID is required. Anything else raises, which rolls back an
    // insert that opened its own transaction.
    if (ids.size() != 1 || ids.front() <= 0) {
        throw Error(u"Nie odczytano identyfikatora nowego wpisu %1 (wierszy: %2, ID %3)"_s.arg(name)
                        .arg(ids.size())
                        .arg(ids.value(0)));
    }
    return ids.front();
}

int TdmAccRejestr::ReadValue(const QString& path, const QString& ident, QChar& dataType,
                             RegistryValue& value) {
    const QString name = CheckCorrectChars(ident);
    return guarded(
        [&] {
            RegistryEntry entry;
            const int found = locate(path, name, EntryKind::Value, entry);
            // Only kError passes through unchanged. A missing value or an empty path both become
            // kWrongKind.
            if (found == regresult::kError) {
                return found;  // a failed read is not a value of another kind
            }
            if (found != regresult::kOk || !entry.isValue()) {
                return regresult::kWrongKind;
            }
            dataType = entry.typeLetter();
            value = entry.value();
            return regresult::kOk;
        },
        regresult::kError, u"Read Value  ["_s + path + u' ' + name + u"] -"_s,
        u" ReadValue "_s + path + u'\\' + name);
}

int TdmAccRejestr::ModValue(const QString& path, const QString& ident, QChar dataType,
                            const RegistryValue& value) {
    const QString name = CheckCorrectChars(ident);
    return guarded(
        [&] {
            RegistryEntry entry;
            if (const int found = locate(path, name, EntryKind::Value, entry);
                found != regresult::kOk) {
                return found;
            }
            if (!entry.isValue()) {
                return regresult::kWrongKind;
            }
            // A letter without a data column, or data equal to what is stored, gives kOk without
            // issuing an update.
            const std::optional<std::size_t> column = dataColumnIndex(dataType);
            if (!column ||
                sameColumnValue(dataType, entry.data[*column], columnValue(dataType, value))) {
                return regresult::kOk;
            }
            return updateValue(path, name, entry.id, dataType, value);
        },
        regresult::kError, u"edycja zmiennej 3 ["_s + path + u' ' + name + u"] - "_s);
}

int TdmAccRejestr::updateValue(const QString& path, const QString& ident, qint64 id, QChar dataType,
                               const RegistryValue& value) {
    // Dereferences the column index unchecked. ModValue only calls this after confirming the
    // letter has a column.
    TOraSQL& update = m_statements->updates[*dataColumnIndex(dataType)];
    update.ParamByName(u"datatype"_s).SetAsString(QString(dataType));
    update.ParamByName(u"value"_s).SetValue(columnValue(dataType, value));
    update.ParamByName(u"id"_s).SetAsInteger(id);
    const QString where = u" ["_s + path + u' ' + ident + u']';
    // Each busy result is reported and followed by a 100 ms pause, including after the last
    // attempt. Three busy results therefore cost about 300 ms before kError.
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
    RegistryEntry key;
    // This is not run under guarded, so an exception from the lookup of the child or from the
    // insert reaches the caller.
    if (const int found = locate(path, QString(), EntryKind::Key, key); found != regresult::kOk) {
        RegistryEntry other;
        // A missing key whose path names an existing value gives kParentIsValue. Otherwise the
        // locate code is returned.
        const bool namesValue = found == regresult::kNotFound &&
                                locate(path, QString(), EntryKind::Value, other) == regresult::kOk;
        return namesValue ? regresult::kParentIsValue : found;
    }
    if (m_lookup->findChild(key.id, valueName, EntryKind::Value)) {
        return regresult::kDuplicate;
    }
    if (!insertEntry(key.id, securityLevel, u'V', valueName, dataType, value, komentarz)) {
        reportRegistryError(u"NewValue błąd zapisu "_s + path + u'\\' + valueName);
        return regresult::kError;
    }
    return regresult::kOk;
}

int TdmAccRejestr::NewKey(const QString& path, int securityLevel, const QString& name) {
    const QString keyName = CheckCorrectChars(name);
    const QString where = u"nowy klucz 2 \\"_s + path + u'\\' + keyName;
    QString report = where + u"  Msg:[CheckCorrectChars]"_s;  // names the step reached
    return guarded(
        [&] {
            // An empty path leaves the parent id at 0, so the key is created at the top of the
            // tree.
            qint64 parentId = 0;
            if (!path.isEmpty()) {
                report = where + u"  Msg:[PrepareSQLSelect_KeyID]"_s;
                RegistryEntry parent;
                if (const int found = locate(path, QString(), EntryKind::Key, parent);
                    found != regresult::kOk) {
                    return found;
                }
                parentId = parent.id;
            }
            report = where + u"  Msg:[sqCheckDup]"_s;
            if (m_lookup->findChild(parentId, keyName, EntryKind::Key)) {
                reportRegistryError(where + u" EXIT; [sqCheckDup - exit]"_s);
                return regresult::kDuplicate;
            }
            report = where + u"  Msg:[oqInsert]"_s;
            const std::optional<qint64> id =
                insertEntry(parentId, securityLevel, u'K', keyName, regtype::kKey, {}, QString());
            if (!id) {
                throw Error(u"Nie zapisano klucza"_s);
            }
            m_lastKeyId = *id;
            return regresult::kOk;
        },
        regresult::kError, report, u"NewKey"_s);
}

int TdmAccRejestr::CheckAndCreatePath(const QString& path, int securityLevel) {
    // For "\A\B" it checks "\A" and, if missing, creates A under the top of the tree (empty
    // `reached`). It then checks "\A\B" and creates B under "\A".
    const QStringList names = DecodePath(path, false);
    if (names.isEmpty()) {
        return regresult::kEmptyPath;
    }
    QString reached;
    for (const QString& name : names) {
        const QString next = reached + u'\\' + name;
        if (!PathExist(next)) {
            // NewKey's code is ignored: the final PathExist alone decides the result, so a key
            // created by someone else in the meantime still counts.
            NewKey(reached, securityLevel, name);
        }
        reached = next;
    }
    return PathExist(reached) ? regresult::kOk : regresult::kNotFound;
}

int TdmAccRejestr::DelValue(const QString& path, const QString& ident) {
    const QString name = CheckCorrectChars(ident);
    const QString where = u" ["_s + path + u' ' + name + u"] -"_s;
    return guarded(
        [&] {
            RegistryEntry entry;
            // This calls lookUp directly with the path as given, without locate's normalised first
            // attempt. Any result other than Found becomes kNotFound.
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
        },
        regresult::kError, u"kasowanie zmiennej"_s + where + u' ');
}

int TdmAccRejestr::ModKey(const QString& path, const QString& newName) {
    const QString keyName = CheckCorrectChars(newName);
    const QString where = u"\\"_s + path + u'\\' + keyName;
    return onKey(path, u" edycja klucza 2 "_s + where, [&](const RegistryEntry& key) {
        // Siblings are the entries sharing this key's parentKeyId, so a sibling key with the new
        // name blocks the rename.
        if (m_lookup->findChild(key.parentKeyId, keyName, EntryKind::Key)) {
            reportRegistryError(u" edycja klucza 1 "_s + where);
            return regresult::kDuplicate;
        }
        if (key.name != keyName) {
            TOraSQL& rename = m_statements->rename;
            rename.ParamByName(u"NAME"_s).SetAsString(keyName);
            rename.ParamByName(u"ID"_s).SetAsInteger(key.id);
            rename.Execute();
            m_lookup->forgetAll();
        }
        m_lastKeyId = key.id;
        return regresult::kOk;
    });
}

QList<qint64> TdmAccRejestr::subtreeIds(qint64 keyId) {
    // Breadth-first: the list grows while it is walked, which is why an index is used instead of a
    // range loop. For key 5 with children 7 and 8, where 7 holds 9, it gives [5, 7, 8, 9].
    QList<qint64> ids{keyId};
    TOraQuery& children = m_statements->childIds;
    for (qsizetype next = 0; next < ids.size(); ++next) {
        children.ParamByName(u"ID"_s).SetAsInteger(ids[next]);
        forEachRow(children,
                   [&](TOraQuery& row) { ids.append(row.FieldByName(u"ID"_s).AsInteger()); });
    }
    return ids;
}

void TdmAccRejestr::deleteRows(const QList<qint64>& ids) {
    // The lambda returns true only because inOwnTransaction stores and returns the operation's
    // result. A void result would not compile there. The rows are deleted in one transaction, the
    // key first and its descendants after it.
    inOwnTransaction([&] {
        TOraSQL& remove = m_statements->deleteRow;
        for (const qint64 id : ids) {
            remove.ParamByName(u"ID"_s).SetAsInteger(id);
            remove.Execute();
        }
        return true;
    });
}

int TdmAccRejestr::DelKey(const QString& path, bool cascade) {
    // Refuses a path whose decoding would drop names, before anything is looked up.
    if (!decodesWhole(path)) {
        return regresult::kNotFound;
    }
    return onKey(path, u" usuwanie klucza \\"_s + path, [&](const RegistryEntry& key) {
        const QList<qint64> ids = subtreeIds(key.id);
        // Without cascade, only a key with nothing under it is deleted. A single child of either
        // kind gives kNotDeleted.
        if (!cascade && ids.size() > 1) {
            return regresult::kNotDeleted;
        }
        deleteRows(ids);
        // After the delete, the last key id points at the parent of the removed key.
        m_lastKeyId = key.parentKeyId;
        return regresult::kOk;
    });
}

int TdmAccRejestr::ModSLevel(const QString& path, int newLevel) {
    return onKey(path, u" mod. uprawnien "_s + path, [&](const RegistryEntry& key) {
        TOraSQL& update = m_statements->setSecurityLevel;
        update.ParamByName(u"LEVEL"_s).SetAsInteger(newLevel);
        update.ParamByName(u"ID"_s).SetAsInteger(key.id);
        update.Execute();
        return regresult::kOk;
    });
}

std::optional<QStringList> TdmAccRejestr::ReadKeys(const QString& path) {
    // A missing session gives nullopt directly, without the session report that lookUp would
    // write.
    if (m_session == nullptr) {
        return std::nullopt;
    }
    return guarded(
        [&]() -> std::optional<QStringList> {
            RegistryEntry key;
            // The path is found with EntryKind::Any. The query then keeps only the rows of kind
            // 'V' under it, ordered by ID.
            if (lookUp(path, QString(), EntryKind::Any, key) != Lookup::Found) {
                return std::nullopt;
            }
            TOraQuery& query = m_statements->valueNames;
            query.ParamByName(u"ID"_s).SetAsInteger(key.id);
            QStringList names;
            forEachRow(query, [&](TOraQuery& row) {
                names.append(row.FieldByName(u"NAME"_s).AsString());
            });
            return names;
        },
        std::optional<QStringList>(), u" ReadKeys "_s + path);
}

QStringList TdmAccRejestr::GetWorkstationNames() {
    return guarded(
        [&] {
            QStringList names;
            forEachRow(m_statements->workstationNames, [&](TOraQuery& row) {
                names.append(row.FieldByName(u"NAME"_s).AsString());
            });
            return names;
        },
        QStringList(), u" GetWorkstationNames"_s);
}

QString TdmAccRejestr::comment(qint64 id) {
    TOraQuery& query = m_statements->readComment;
    query.ParamByName(u"ID"_s).SetAsInteger(id);
    QString text;
    // Gives an empty text when no row matches. If several rows came back, the last one would win.
    forEachRow(query, [&](TOraQuery& row) { text = row.FieldByName(u"KOMENTARZ"_s).AsString(); });
    return text;
}

bool TdmAccRejestr::ModKomentarz(const QString& path, const QString& ident,
                                 const QString& komentarz) {
    return guarded(
        [&] {
            RegistryEntry entry;
            if (locate(path, CheckCorrectChars(ident), EntryKind::Value, entry) != regresult::kOk) {
                return false;
            }
            // The stored comment is read first, so an unchanged comment issues no update. A
            // missing value gives false.
            if (comment(entry.id) != komentarz) {
                TOraSQL& update = m_statements->writeComment;
                update.ParamByName(u"KOMENTARZ"_s).SetAsString(komentarz);
                update.ParamByName(u"ID"_s).SetAsInteger(entry.id);
                update.Execute();
            }
            return true;
        },
        false, u" mod Komentarz 1 \\"_s + path);
}

QString TdmAccRejestr::ReadKomentarz(const QString& path, const QString& ident) {
    return guarded(
        [&] {
            RegistryEntry entry;
            if (locate(path, CheckCorrectChars(ident), EntryKind::Value, entry) != regresult::kOk) {
                // A missing value and an empty comment both give an empty text.
                return QString();
            }
            return comment(entry.id);
        },
        QString(), u" ed. Komentarza 2 \\"_s + path);
}

bool TdmAccRejestr::GetSecurityLevel(const QString& pathIdent, int& level) {
    QString path;
    QString ident;
    // This method is not run under guarded. It returns false, leaving `level` as it was, when the
    // text cannot be split or the value is not found.
    if (!SeparatePathIdent(pathIdent, path, ident)) {
        return false;
    }
    RegistryEntry entry;
    if (locate(path, CheckCorrectChars(ident), EntryKind::Value, entry) != regresult::kOk) {
        return false;
    }
    level = entry.securityLevel;
    return true;
}

QString TdmAccRejestr::GetSecurityLevelDesc(int level, bool full) {
    // The cases match reglevel's kUser, kSerwis and kAdmin. For example, 2000 gives the read-only
    // label, while 200 or 0 give "-" (full) or " .  " (short).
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
    return guarded(
        [&] {
            // Runs whatever text the caller passes, on the shared oraSql statement, which is
            // re-prepared on each call.
            m_statements->oraSql.SetSQL(sql);
            m_statements->oraSql.Execute();
            return true;
        },
        false, u"exec sql"_s);
}

}  // namespace tallyport
