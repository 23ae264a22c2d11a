#pragma once

#include "registry/RegistryValue.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

namespace tallyport {

class TdmAccRejestr;
class TOraSession;

// Security levels stored with the entries a registry creates.
namespace reglevel {
inline constexpr int kUser = 100;
inline constexpr int kSerwis = 500;
inline constexpr int kAdmin = 1000;
}  // namespace reglevel

// Typed settings in the database-backed registry, addressed by a key path relative to the
// instance's default path and a value name: on the global registry ("\GLOBAL") the pair
// "Rewizor", "OutputDir" is value OutputDir of key \GLOBAL\Rewizor. Nothing is raised and nothing
// is cached: a read that fails for any reason (missing, of a type that does not convert, no
// connection) gives the caller's default, a write that fails gives false, and the failure goes
// to the registry log. A write creates the missing keys of its path and the value; every write is
// committed when it returns. Each instance has its own store and lock.
class TRegAccess {
public:
    explicit TRegAccess(TOraSession* session);
    ~TRegAccess();
    TRegAccess(const TRegAccess&) = delete;
    TRegAccess& operator=(const TRegAccess&) = delete;

    void SetDBSession(TOraSession* session);
    TOraSession* DBSession() const;

    // With `checkPath` a path that does not exist is refused: the default path becomes empty (the
    // instance then addresses the tree from its root) and DefaultPathOK() false.
    bool SetDefaultPath(const QString& path, bool checkPath);
    const QString& pDefaultPath() const { return m_defaultPath; }
    bool DefaultPathOK() const { return m_defaultPathOk; }
    bool CheckDefaultPathOK();

    // The level written into the keys and values this instance creates.
    void SetSecurityLevel(int level);
    void SetAdminLevel() { SetSecurityLevel(reglevel::kAdmin); }
    void SetSerwisLevel() { SetSecurityLevel(reglevel::kSerwis); }
    void SetUserLevel() { SetSecurityLevel(reglevel::kUser); }
    int SLevel() const;
    // The store's result code of the last read or write (1 after an exception).
    int RegError() const;

    bool ReadBool(const QString& path, const QString& ident, bool defaultValue);
    DateTime ReadDateTime(const QString& path, const QString& ident, DateTime defaultValue);
    double ReadFloat(const QString& path, const QString& ident, double defaultValue);
    int ReadInteger(const QString& path, const QString& ident, int defaultValue);
    // With `upCase` the result, the default included, is upper-cased.
    QString ReadString(const QString& path, const QString& ident, const QString& defaultValue,
                       bool upCase = false);

    bool WriteBool(const QString& path, const QString& ident, bool value);
    bool WriteDateTime(const QString& path, const QString& ident, DateTime value);
    bool WriteFloat(const QString& path, const QString& ident, double value);
    bool WriteInteger(const QString& path, const QString& ident, int value);
    bool WriteString(const QString& path, const QString& ident, const QString& value);

    // An entry of either kind named `ident` exists under the key.
    bool ValueExists(const QString& path, const QString& ident);
    bool DelValue(const QString& path, const QString& ident);
    bool ModKomentarz(const QString& path, const QString& ident, const QString& komentarz);

    bool KeyExists(const QString& path);
    bool PathExists(const QString& path) { return KeyExists(path); }
    // `path` is absolute here: the default path is not put in front. The new key gets level 1000.
    bool CreateKey(const QString& path, const QString& newKey);
    // `path` is absolute; true when the key now bears the name `newKey`.
    bool ModKey(const QString& path, const QString& newKey);
    // Deletes the key with everything under it.
    bool DelKey(const QString& path);
    // The names of the values directly under the key; nothing when it is not found.
    std::optional<QStringList> ReadKeys(const QString& path);
    QStringList GetWorkstationNames();

private:
    std::optional<RegistryValue> readData(const QString& path, const QString& ident,
                                          QChar requestedType);
    bool writeData(const QString& path, const QString& ident, QChar dataType,
                   const RegistryValue& value);
    // The instance's key path for a path given relative to it.
    QString keyPath(const QString& path) const;

    std::unique_ptr<TdmAccRejestr> m_store;
    mutable std::mutex m_lock;
    int m_securityLevel = reglevel::kAdmin;
    QString m_defaultPath;
    bool m_defaultPathOk = true;
    int m_regError = 0;
};

// A registry on "\GLOBAL", and one on "\WORKSTATIONS\<station>", paths not checked.
std::unique_ptr<TRegAccess> CreateOwnGlobalReg(TOraSession* session);
std::unique_ptr<TRegAccess> CreateOwnLocalReg(const QString& stationName, TOraSession* session);

}  // namespace tallyport
