/*
 * Walks a registry path one level at a time through prepared queries of REJESTR, matching names in
 * the program rather than in SQL. The id found is kept in TCacheRejestrID under the upper-cased
 * path and kind, so a repeat lookup reads one row by id.
 */
#include "registry/RegistryPathLookup.h"

#include "registry/RegistryQueryRows.h"

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

constexpr int kQueryTimeoutSeconds = 10;

bool sameName(const QString& stored, const QString& wanted) {
    return stored.toUpper() == wanted.toUpper();
}

QString keyTypeOf(EntryKind kind) {
    return kind == EntryKind::Value ? u"V"_s : u"K"_s;
}

}  // namespace

RegistryPathLookup::RegistryPathLookup() {
    // Siblings are matched on their names alone; only the one found is read whole.
    const QString children = u"SELECT ID, NAME FROM REJESTR WHERE PARENTKEYID = :PARENT"_s;
    // Rows come ordered by id, so the first match is the oldest of several entries with the same
    // name.
    m_children.SetSQL(children + u" AND KEYTYPE = :KEYTYPE ORDER BY ID"_s);
    m_childrenAnyKind.SetSQL(children + u" ORDER BY ID"_s);
    m_byId.SetSQL(u"SELECT "_s + RegistryEntry::columns() + u" FROM REJESTR WHERE ID = :ID"_s);
    for (TOraQuery* query : {&m_children, &m_childrenAnyKind, &m_byId}) {
        query->SetReadOnly(true);
        query->SetCommandTimeout(kQueryTimeoutSeconds);
    }
}

void RegistryPathLookup::SetSession(TOraSession* session) {
    for (TOraQuery* query : {&m_children, &m_childrenAnyKind, &m_byId}) {
        query->SetSession(session);
    }
}

void RegistryPathLookup::Close() {
    for (TOraQuery* query : {&m_children, &m_childrenAnyKind, &m_byId}) {
        query->Close();
    }
}

std::optional<RegistryEntry> RegistryPathLookup::find(const QStringList& names,
                                                      EntryKind lastKind) {
    // The cache key starts with the kind, "K", "V" or "*", followed by the upper-cased names, e.g.
    // {"V", "GLOBAL", "REWIZOR"}.
    TCacheRejestrID::LookupKey key{lastKind == EntryKind::Any ? u"*"_s : keyTypeOf(lastKind)};
    for (const QString& name : names) {
        key.append(name.toUpper());
    }
    // Only a positive kept id is tried directly.
    if (const qint64 keptId = m_rowIds.GetID(key); keptId > 0) {
        if (std::optional<RegistryEntry> entry = findById(keptId)) {
            return entry;
        }
        m_rowIds.DelID(key);  // ids are never reused: the entry may exist again under a new one
    }
    std::optional<RegistryEntry> entry;
    // The first element is searched under parent 0, the root; every element but the last must be a
    // key.
    qint64 parentId = 0;
    for (qsizetype i = 0; i < names.size(); ++i) {
        entry = findChild(parentId, names[i], i + 1 < names.size() ? EntryKind::Key : lastKind);
        if (!entry) {
            return std::nullopt;
        }
        parentId = entry->id;
    }
    // An empty names list leaves entry empty, so nothing is kept.
    if (entry && entry->id > 0) {
        m_rowIds.AddID(key, entry->id);
    }
    return entry;
}

std::optional<RegistryEntry> RegistryPathLookup::findChild(qint64 parentId, const QString& name,
                                                           EntryKind kind) {
    TOraQuery& query = kind == EntryKind::Any ? m_childrenAnyKind : m_children;
    query.ParamByName(u"PARENT"_s).SetAsInteger(parentId);
    if (kind != EntryKind::Any) {
        query.ParamByName(u"KEYTYPE"_s).SetAsString(keyTypeOf(kind));
    }
    qint64 matchId = 0;
    forEachRow(query, [&](TOraQuery& row) {
        // Only the first matching row is taken; the later rows are still read to the end.
        if (matchId == 0 && sameName(row.FieldByName(u"NAME"_s).AsString(), name)) {
            matchId = row.FieldByName(u"ID"_s).AsInteger();
        }
    });
    // The match is read again by id to get every column, since the sibling query selects only ID
    // and NAME.
    return matchId > 0 ? findById(matchId) : std::nullopt;
}

std::optional<RegistryEntry> RegistryPathLookup::findById(qint64 id) {
    m_byId.ParamByName(u"ID"_s).SetAsInteger(id);
    std::optional<RegistryEntry> found;
    // No row means the entry with that id is gone.
    forEachRow(m_byId, [&](TOraQuery& row) { found = RegistryEntry::read(row); });
    return found;
}

}  // namespace tallyport
