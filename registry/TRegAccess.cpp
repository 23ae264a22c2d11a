/*
 * Turns typed reads and writes of settings into calls on its TdmAccRejestr store, holding the
 * instance mutex for each call. Every path, except the ones CreateKey and ModKey receive, is first
 * prefixed with the default path by keyPath. readData and writeData do the shared work: they
 * record the store's result code in m_regError and turn exceptions into log entries. The typed
 * wrappers only choose the type letter and pick their alternative out of the RegistryValue
 * variant. The two factory functions create instances fixed on the global branch or on one
 * workstation's branch.
 */
#include "registry/TRegAccess.h"

#include "registry/DebuggerPresence.h"
#include "registry/RegistryErrorReport.h"
#include "registry/TdmAccRejestr.h"
#include "registry/ValueConversion.h"
#include "support/Log.h"

#include <QElapsedTimer>

#include <limits>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

constexpr int kTimerLogFileCount = 5;

// A path relative to a default path starts with a separator.
QString withLeadingSeparator(const QString& path) {
    // An empty path stays empty, so keyPath("") addresses the default key itself. "Rewizor"
    // becomes "\Rewizor", while "\Rewizor" and "/Rewizor" are left as they are.
    if (path.isEmpty() || path.front() == u'\\' || path.front() == u'/') {
        return path;
    }
    return u'\\' + path;
}

template <typename T>
const T* valueAs(const std::optional<RegistryValue>& value) {
    // Gives null both when no value was read and when the variant holds another alternative, so
    // callers fall back to their default in either case.
    return value ? std::get_if<T>(&*value) : nullptr;
}

}  // namespace

TRegAccess::TRegAccess(TOraSession* session) : m_store(std::make_unique<TdmAccRejestr>(session)) {}

TRegAccess::~TRegAccess() = default;

void TRegAccess::SetDBSession(TOraSession* session) {
    const std::lock_guard lock(m_lock);
    m_store->SetDBSession(session);
}

TOraSession* TRegAccess::DBSession() const {
    const std::lock_guard lock(m_lock);
    return m_store->GetDBSession();
}

bool TRegAccess::SetDefaultPath(const QString& path, bool checkPath) {
    const std::lock_guard lock(m_lock);
    m_defaultPath = path;
    // Without the check, m_defaultPathOk keeps whatever value an earlier checked call left in it.
    if (!checkPath) {
        return true;
    }
    m_defaultPathOk = m_store->PathExist(path);
    if (!m_defaultPathOk) {
        m_defaultPath.clear();
    }
    return m_defaultPathOk;
}

bool TRegAccess::CheckDefaultPathOK() {
    const std::lock_guard lock(m_lock);
    // This does not update m_defaultPathOk. An empty default path counts as fine because it means
    // the tree's root.
    return m_defaultPath.isEmpty() || m_store->PathExist(m_defaultPath);
}

void TRegAccess::SetSecurityLevel(int level) {
    const std::lock_guard lock(m_lock);
    m_securityLevel = level;
}

int TRegAccess::SLevel() const {
    const std::lock_guard lock(m_lock);
    return m_securityLevel;
}

int TRegAccess::RegError() const {
    const std::lock_guard lock(m_lock);
    return m_regError;
}

QString TRegAccess::keyPath(const QString& path) const {
    // With the default path "\GLOBAL", keyPath("Rewizor") gives "\GLOBAL\Rewizor".
    return m_defaultPath + withLeadingSeparator(path);
}

std::optional<RegistryValue> TRegAccess::readData(const QString& path, const QString& ident,
                                                  QChar requestedType) {
    // The timer covers the wait for the lock as well as the read itself.
    QElapsedTimer timer;
    timer.start();
    std::optional<RegistryValue> result;
    {
        const std::lock_guard lock(m_lock);
        try {
            QChar storedType;
            RegistryValue stored;
            m_regError = m_store->ReadValue(keyPath(path), ident, storedType, stored);
            if (m_regError == regresult::kOk) {
                // A value stored under another letter is passed through ConvertValue. The result
                // stays empty when the store's code is not kOk.
                result = storedType == requestedType
                             ? stored
                             : ConvertValue(stored, storedType, requestedType);
            }
        } catch (const std::exception& error) {
            DiagnosticLog::process().logException(u"TRegAccess", &error, u"ReadData");
            reportRegistryError(u"TRegAccess.ReadData "_s + path + u' ' + ident, &error);
        }
    }
    if (debuggerAttached()) {
        DiagnosticLog::process().write(u"RegAccessTimers.log",
                                       u" | %1ms - %2 %3"_s.arg(timer.elapsed()).arg(path, ident),
                                       kTimerLogFileCount);
    }
    return result;
}

bool TRegAccess::writeData(const QString& path, const QString& ident, QChar dataType,
                           const RegistryValue& value) {
    const std::lock_guard lock(m_lock);
    try {
        const QString key = keyPath(path);
        // Any code other than kOk, whether the value is missing or the key is missing, leads to
        // creating the key path and then a new value. The code from NewValue then becomes the
        // recorded one.
        m_regError = m_store->ModValue(key, ident, dataType, value);
        if (m_regError != regresult::kOk &&
            m_store->CheckAndCreatePath(key, m_securityLevel) == regresult::kOk) {
            m_regError = m_store->NewValue(key, m_securityLevel, ident, dataType, value, QString());
        }
    } catch (const std::exception& error) {
        DiagnosticLog::process().logException(u"TRegAccess", &error, u"WriteData");
        // Gives the caller a non-kOk code even though the store never returned one.
        m_regError = 1;
        reportRegistryError(u"TRegAccess.WriteData "_s + path + u" / "_s + ident, &error);
    }
    return m_regError == regresult::kOk;
}

bool TRegAccess::ReadBool(const QString& path, const QString& ident, bool defaultValue) {
    const auto value = readData(path, ident, regtype::kBool);
    const qint64* number = valueAs<qint64>(value);
    // Only a stored 1 reads as true: a stored 2 gives false, not the default. A missing value, or
    // one that does not convert, gives the default.
    return number ? *number == 1 : defaultValue;
}

DateTime TRegAccess::ReadDateTime(const QString& path, const QString& ident,
                                  DateTime defaultValue) {
    const auto value = readData(path, ident, regtype::kDate);
    const DateTime* date = valueAs<DateTime>(value);
    return date ? *date : defaultValue;
}

double TRegAccess::ReadFloat(const QString& path, const QString& ident, double defaultValue) {
    const auto value = readData(path, ident, regtype::kFloat);
    const double* number = valueAs<double>(value);
    return number ? *number : defaultValue;
}

int TRegAccess::ReadInteger(const QString& path, const QString& ident, int defaultValue) {
    const auto value = readData(path, ident, regtype::kInteger);
    const qint64* number = valueAs<qint64>(value);
    // A stored value outside the int range, such as 3000000000, gives the default instead of a
    // truncated number.
    const bool fits = number && *number >= std::numeric_limits<int>::min() &&
                      *number <= std::numeric_limits<int>::max();
    return fits ? static_cast<int>(*number) : defaultValue;
}

QString TRegAccess::ReadString(const QString& path, const QString& ident,
                               const QString& defaultValue, bool upCase) {
    const auto value = readData(path, ident, regtype::kString);
    const QString* text = valueAs<QString>(value);
    const QString result = text ? *text : defaultValue;
    // The default is upper-cased too, so ReadString(p, v, "abc", true) on a missing value gives
    // "ABC".
    return upCase ? result.toUpper() : result;
}

bool TRegAccess::WriteBool(const QString& path, const QString& ident, bool value) {
    return writeData(path, ident, regtype::kBool, qint64(value ? 1 : 0));
}

bool TRegAccess::WriteDateTime(const QString& path, const QString& ident, DateTime value) {
    return writeData(path, ident, regtype::kDate, value);
}

bool TRegAccess::WriteFloat(const QString& path, const QString& ident, double value) {
    return writeData(path, ident, regtype::kFloat, value);
}

bool TRegAccess::WriteInteger(const QString& path, const QString& ident, int value) {
    return writeData(path, ident, regtype::kInteger, qint64(value));
}

bool TRegAccess::WriteString(const QString& path, const QString& ident, const QString& value) {
    return writeData(path, ident, regtype::kString, value);
}

bool TRegAccess::ValueExists(const QString& path, const QString& ident) {
    const std::lock_guard lock(m_lock);
    // The value name is appended as one more path element. PathExist looks it up with no kind
    // restriction, so a key named `ident` also counts.
    return m_store->PathExist(keyPath(path) + u'\\' + ident);
}

bool TRegAccess::DelValue(const QString& path, const QString& ident) {
    const std::lock_guard lock(m_lock);
    return m_store->DelValue(keyPath(path), ident) == regresult::kOk;
}

bool TRegAccess::ModKomentarz(const QString& path, const QString& ident, const QString& komentarz) {
    const std::lock_guard lock(m_lock);
    return m_store->ModKomentarz(keyPath(path), ident, komentarz);
}

bool TRegAccess::KeyExists(const QString& path) {
    const std::lock_guard lock(m_lock);
    return m_store->PathExist(keyPath(path));
}

bool TRegAccess::CreateKey(const QString& path, const QString& newKey) {
    const std::lock_guard lock(m_lock);
    // The new key's level is kAdmin, not the instance's m_securityLevel.
    return m_store->PathExist(path) &&
           m_store->NewKey(path, reglevel::kAdmin, newKey) == regresult::kOk;
}

bool TRegAccess::ModKey(const QString& path, const QString& newKey) {
    const std::lock_guard lock(m_lock);
    return m_store->ModKey(path, newKey) == regresult::kOk;
}

bool TRegAccess::DelKey(const QString& path) {
    const std::lock_guard lock(m_lock);
    // The second argument asks the store to delete the key together with every entry under it.
    return m_store->DelKey(keyPath(path), true) == regresult::kOk;
}

std::optional<QStringList> TRegAccess::ReadKeys(const QString& path) {
    const std::lock_guard lock(m_lock);
    return m_store->ReadKeys(keyPath(path));
}

QStringList TRegAccess::GetWorkstationNames() {
    const std::lock_guard lock(m_lock);
    return m_store->GetWorkstationNames();
}

std::unique_ptr<TRegAccess> CreateOwnGlobalReg(TOraSession* session) {
    auto registry = std::make_unique<TRegAccess>(session);
    // The path is not checked, so m_defaultPathOk stays at its initial true even if the branch is
    // missing.
    registry->SetDefaultPath(u"\\GLOBAL"_s, false);
    return registry;
}

std::unique_ptr<TRegAccess> CreateOwnLocalReg(const QString& stationName, TOraSession* session) {
    auto registry = std::make_unique<TRegAccess>(session);
    registry->SetDefaultPath(u"\\WORKSTATIONS\\"_s + stationName, false);
    return registry;
}

}  // namespace tallyport
