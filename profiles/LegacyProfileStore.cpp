/*
 * Reads connection profiles from the registry store. LegacyKey joins a root and a profile name
 * into one key and reads plain, scrambled or boolean values from it. readLegacyProfile picks a
 * layout by whether scrambled "param4" decodes to non-empty text. It keeps the profile only if
 * user and password are set and the password equals its copy under the second root.
 */
#include "profiles/LegacyProfileStore.h"

#include "profiles/ProfileScrambler.h"
#include "support/MachineSettings.h"

namespace tallyport {

namespace {

// Missing values read as empty or false, and scrambled values that fail their check sum read as
// empty, so no single value makes a read throw.
class LegacyKey {
public:
    LegacyKey(const MachineSettings& settings, QStringView root, const QString& name)
        : m_settings(settings), m_key(root.toString() + u'\\' + name) {}

    QString plain(QStringView value) const {
        return m_settings.readString(m_key, value).value_or(QString());
    }
    QString scrambled(QStringView value) const { return DeSzyfr(plain(value)); }
    bool flag(QStringView value) const { return m_settings.readBool(m_key, value).value_or(false); }

private:
    const MachineSettings& m_settings;
    QString m_key;
};

// "user/password@alias"; the password may itself hold "/" or "@".
TRecVantoraProfile fromConnectString(const LegacyKey& key) {
    const QString connectString = key.plain(u"DBConnectStr");
    const qsizetype slash = connectString.indexOf(u'/');
    // The split uses the first "/" and the last "@": "u/pa/s@x@DB" gives user "u", password
    // "pa/s@x" and alias "DB". Without a "/" before an "@", user and password stay empty and the
    // profile is rejected.
    const qsizetype at = connectString.lastIndexOf(u'@');
    TRecVantoraProfile profile;
    profile.StationName = key.plain(u"stationName");
    if (slash >= 0 && at > slash) {
        profile.DBUserName = connectString.first(slash);
        profile.DBPassword = connectString.sliced(slash + 1, at - slash - 1);
        profile.DBname = connectString.sliced(at + 1);
    }
    return profile;
}

TRecVantoraProfile fromScrambledValues(const LegacyKey& key) {
    return TRecVantoraProfile{key.scrambled(u"param0"), key.scrambled(u"param1"),
                              key.scrambled(u"param2"), key.scrambled(u"param3"),
                              key.plain(u"Serwer"),     key.plain(u"Port"),
                              key.flag(u"NET")};
}

}  // namespace

QStringList legacyProfileNames(const MachineSettings& settings) {
    return settings.subKeys(kLegacyProfilesKey);
}

std::optional<TRecVantoraProfile> readLegacyProfile(const MachineSettings& settings,
                                                    const QString& name) {
    const LegacyKey key(settings, kLegacyProfilesKey, name);
    // A "param4" that fails its check sum reads as empty, so that profile is read in the oldest
    // layout.
    const bool scrambledLayout = !key.scrambled(u"param4").isEmpty();
    const TRecVantoraProfile profile =
        scrambledLayout ? fromScrambledValues(key) : fromConnectString(key);
    const QString passwordCopy =
        LegacyKey(settings, kLegacyPasswordCopiesKey, name).scrambled(u"paramX");
    if (profile.DBUserName.isEmpty() || profile.DBPassword.isEmpty() ||
        profile.DBPassword != passwordCopy) {
        return std::nullopt;
    }
    return profile;
}

}  // namespace tallyport
