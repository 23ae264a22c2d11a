#pragma once

#include "registry/RegistryValue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tallyport {

class RegistryNewKey;
class RegistryPathLookup;
class TOraSession;
struct RegistryEntry;
struct RegistryStatements;
enum class EntryKind;

// The result codes of the registry store's operations.
namespace regresult {
inline constexpr int kOk = 0;
inline constexpr int kEmptyPath = 1;
inline constexpr int kNotFound = 2;       // or the path cannot be completed
inline constexpr int kWrongKind = 3;      // a key where a value is wanted
inline constexpr int kParentIsValue = 4;  // a new value's path names a value, not a key
inline constexpr int kDuplicate = 5;      // a sibling of the same kind and name exists
inline constexpr int kNotDeleted = 6;
inline constexpr int kError = 7;  // an exception, no connection, a write that did not happen
}  // namespace regresult

// The settings tree in table REJESTR: keys and typed values addressed by paths (see
// registry/RegistryPath.h), names matched without regard to case whatever the server's locale
// (registry/RegistryPathLookup.h). Every statement runs with
// auto-commit, so a change is visible to other sessions when the call returns. Failures are
// written to the registry log and give a result code or false; only NewValue lets exceptions
// through. Not thread-safe: its facade serialises the calls.
class TdmAccRejestr {
public:
    explicit TdmAccRejestr(TOraSession* session);
    ~TdmAccRejestr();
    TdmAccRejestr(const TdmAccRejestr&) = delete;
    TdmAccRejestr& operator=(const TdmAccRejestr&) = delete;

    // Binds every statement to the session, which must outlive the store or be replaced.
    void SetDBSession(TOraSession* session);
    TOraSession* GetDBSession() const { return m_session; }

    // An entry of either kind exists at the path.
    bool PathExist(const QString& path);

    // The stored type letter ("S" when none is stored) and the value of its column; nothing for a
    // letter without one. kWrongKind also when there is no such value.
    int ReadValue(const QString& path, const QString& ident, QChar& dataType, RegistryValue& value);
    // Updates an existing value, writing only when the column of `dataType` differs from `value`.
    // Busy rows are tried three times; kError when every attempt met a busy row.
    int ModValue(const QString& path, const QString& ident, QChar dataType,
                 const RegistryValue& value);
    // Inserts a value under the existing key at `path`. Exceptions reach the caller.
    int NewValue(const QString& path, int securityLevel, const QString& name, QChar dataType,
                 const RegistryValue& value, const QString& komentarz);
    int DelValue(const QString& path, const QString& ident);

    // Creates the key `name` under the key at `path` (the root when empty).
    int NewKey(const QString& path, int securityLevel, const QString& name);
    // Creates every missing key along the path: kOk, kEmptyPath, or kNotFound when the path
    // still does not exist afterwards.
    int CheckAndCreatePath(const QString& path, int securityLevel);
    int ModKey(const QString& path, const QString& newName);
    // With `cascade` the key goes with its whole subtree, in one transaction; without it a key
    // that has entries under it is kept (kNotDeleted).
    int DelKey(const QString& path, bool cascade);
    int ModSLevel(const QString& path, int newLevel);

    // The names of the values (not keys) directly under the key, or nothing when the key is not
    // found or the read fails.
    std::optional<QStringList> ReadKeys(const QString& path);
    // The names of the entries under every key named "WORKSTATIONS", wherever it lies.
    QStringList GetWorkstationNames();

    // True once the value was found; the comment is written only when it differs.
    bool ModKomentarz(const QString& path, const QString& ident, const QString& komentarz);
    QString ReadKomentarz(const QString& path, const QString& ident);

    // `pathIdent` ends in the value name.
    bool GetSecurityLevel(const QString& pathIdent, int& level);
    static QString GetSecurityLevelDesc(int level, bool full);

    // Runs a statement of the program's own making; failures are reported, not raised.
    bool ExecSQL(const QString& sql);

    // The id of the last key inserted or renamed, or the parent id of the last key deleted.
    qint64 LastKeyID() const { return m_lastKeyId; }

    // How long a value update waits for a row another session holds (seconds) before it counts
    // as busy.
    void SetUpdateTimeout(int seconds);

private:
    enum class Lookup { Found, NotFound, Error, EmptyPath };

    Lookup lookUp(const QString& path, const QString& valueName, EntryKind lastKind,
                  RegistryEntry& entry);
    int locate(const QString& path, const QString& valueName, EntryKind lastKind,
               RegistryEntry& entry);
    // Runs `operation` on the key at `path`, guarded: a failed lookup gives its code, an exception
    // is reported with `report` and gives kError.
    template <typename Operation>
    int onKey(const QString& path, const QString& report, Operation operation);
    std::optional<qint64> insertEntry(qint64 parentId, int securityLevel, QChar keyType,
                                      const QString& name, QChar dataType,
                                      const RegistryValue& value, const QString& komentarz);
    qint64 insertedId(qint64 parentId, QChar keyType, const QString& name);
    // Runs `operation` in a transaction of its own unless the session is in one already.
    template <typename Operation>
    auto inOwnTransaction(Operation operation);
    int updateValue(const QString& path, const QString& ident, qint64 id, QChar dataType,
                    const RegistryValue& value);
    QList<qint64> subtreeIds(qint64 keyId);
    void deleteRows(const QList<qint64>& ids);
    QString comment(qint64 id);

    TOraSession* m_session = nullptr;
    std::unique_ptr<RegistryPathLookup> m_lookup;
    std::unique_ptr<RegistryStatements> m_statements;
    std::unique_ptr<RegistryNewKey> m_newKey;
    qint64 m_lastKeyId = 0;
};

}  // namespace tallyport
