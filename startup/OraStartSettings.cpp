/*
 * Fills in the machine-wide "orastart" settings and reads back the few the start uses.
 * StartSettingsStore decides once, from the marker value, whether the scrambled string values pass
 * through Szyfr when written and DeSzyfr when read. readOraStartSettings first writes each missing
 * string default and the timeout through it, then reads. Values already present are never
 * overwritten.
 */
#include "startup/OraStartSettings.h"

#include "profiles/ProfileScrambler.h"
#include "support/MachineSettings.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace tallyport {

namespace {

constexpr QStringView kScrambledMarker = u"werorastart";
constexpr QStringView kProcessTimeOut = u"ProcessTimeOut_sec";

struct StringValue {
    QStringView name;
    QString defaultValue;
    // True for the values the family keeps scrambled; false leaves a value plain even when the key
    // is marked.
    bool scrambled = true;
};

// The default script file lies in tempFolder and is written with the platform's separators.
QList<StringValue> stringValues(const QString& tempFolder) {
    return {
        {u"Startowac", u"1"_s},
        {u"SCmd", u"N"_s},
        {u"LoginString", QString()},
        {u"SQLFileName",
         QDir::toNativeSeparators(QDir(tempFolder).filePath(u"vantoraOStartup.sql"_s))},
        {u"ProgramName", u"svrmgrl.exe"_s},
        {u"Linijka1", u"connect internal/%s; "_s},
        {u"Linijka2", u"startup; "_s},
        {u"Linijka3", u"quit; "_s},
        {u"Linijka4", u"quisterbold"_s},
        {u"PgCtl", u"pg_ctl"_s, false},
        {u"PgData", QString(), false},
    };
}

class StartSettingsStore {
public:
    // The marker is written on first use, when the key does not exist yet. A key that exists
    // without it was written plain (by hand, say) and stays plain.
    explicit StartSettingsStore(MachineSettings& settings)
        : m_settings(settings),
          m_scrambled(settings.valueExists(kOraStartKey, kScrambledMarker) ||
                      (!settings.keyExists(kOraStartKey) &&
                       settings.writeString(kOraStartKey, kScrambledMarker, u"2"))) {}

    // An existing value keeps whatever the administrator or an earlier run wrote.
    void writeMissing(const StringValue& value) {
        if (!m_settings.valueExists(kOraStartKey, value.name)) {
            m_settings.writeString(
                kOraStartKey, value.name,
                value.scrambled && m_scrambled ? Szyfr(value.defaultValue) : value.defaultValue);
        }
    }
    QString read(QStringView name, bool scrambled) const {
        const QString stored = m_settings.readString(kOraStartKey, name).value_or(QString());
        return scrambled && m_scrambled ? DeSzyfr(stored) : stored;
    }

private:
    MachineSettings& m_settings;
    bool m_scrambled;
};

}  // namespace

OraStartSettings readOraStartSettings(MachineSettings& settings, const QString& tempFolder) {
    // The store must be made before the defaults are written, since its marker check decides
    // whether they are written scrambled.
    StartSettingsStore store(settings);
    for (const StringValue& value : stringValues(tempFolder)) {
        store.writeMissing(value);
    }
    const OraStartSettings defaults;
    if (!settings.valueExists(kOraStartKey, kProcessTimeOut)) {
        settings.writeInteger(kOraStartKey, kProcessTimeOut,
                              static_cast<int>(defaults.processTimeOut.count()));
    }
    // The timeout falls back to the 90-second default when the stored value cannot be read as an
    // integer.
    return OraStartSettings{
        .startowac = store.read(u"Startowac", true) != u"0"_s,
        .processTimeOut =
            std::chrono::seconds(settings.readInteger(kOraStartKey, kProcessTimeOut)
                                     .value_or(static_cast<int>(defaults.processTimeOut.count()))),
        .pgCtl = store.read(u"PgCtl", false),
        .pgData = store.read(u"PgData", false),
    };
}

}  // namespace tallyport
