/*
 * Keeps machine-wide settings in one INI file: each registry-style key is a section, and each
 * named value is a name=value line. Every call builds an IniTextFile with kRules and code-page
 * detection and loads the whole file afresh; nothing is cached. Writes edit that document and save
 * it whole. A store that fails to load makes reads find nothing and writes return false. Integers
 * are stored as decimal text, and booleans as 1 or 0.
 */
#include "support/MachineSettings.h"

#include "support/Error.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tallyport {

namespace {

// Values keep their blanks, as registry texts such as "startup; " do; "#" comments too. A new
// file has LF line ends, one edited on Windows keeps its CR LF.
constexpr IniRules kRules{false, u";#", u"\n", true};

bool fitsOnOneLine(QStringView text) {
    return !text.contains(u'\n') && !text.contains(u'\r');
}

// A key becomes a "[key]" header, so a "]" would end its name early.
bool isStorableKey(QStringView key) {
    return !key.trimmed().isEmpty() && fitsOnOneLine(key) && !key.contains(u']');
}

// A name starts a "name=value" line. An "=" would split it, a leading "[" would make it a header,
// a leading ";" or "#" a comment, and surrounding blanks would be stripped on reading, so " Log"
// could never be found again.
bool isStorableName(QStringView name) {
    return !name.isEmpty() && name.trimmed() == name && fitsOnOneLine(name) &&
           !name.contains(u'=') && !name.startsWith(u'[') && !name.startsWith(u';') &&
           !name.startsWith(u'#');
}

// The store's document, or nothing when the file cannot serve as one: then reads find nothing
// and writes refuse, so that a store we could not see is never replaced.
std::optional<IniDocument> load(IniTextFile& file) {
    try {
        return file.load();
    } catch (const Error& error) {
        qWarning().noquote() << error.message();
        return std::nullopt;
    }
}

// Without the right to write machine-wide settings a write simply fails, as in the registry.
bool save(IniTextFile& file, const IniDocument& document) {
    try {
        // The parent folder is made first, so that the first write can create the store in a
        // folder that does not exist yet.
        QDir().mkpath(QFileInfo(file.path()).absolutePath());
        file.save(document);
        return true;
    } catch (const Error&) {
        return false;
    }
}

std::optional<int> toInteger(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    bool ok = false;
    // Only decimal integer text converts: "1" gives 1, while "yes" gives nothing, which readBool
    // passes on as nothing.
    const int value = text->toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

MachineSettings::MachineSettings() : m_filePath(defaultFilePath()) {}

MachineSettings::MachineSettings(QString filePath) : m_filePath(std::move(filePath)) {}

QString MachineSettings::defaultFilePath() {
    const QString overridden = qEnvironmentVariable("TALLYPORT_MACHINE_SETTINGS");
    if (!overridden.isEmpty()) {
        return overridden;
    }
#ifdef Q_OS_WIN
    return qEnvironmentVariable("ProgramData", u"C:\\ProgramData"_s) +
           u"\\Tallyport\\machine-settings.ini"_s;
#else
    return u"/etc/tallyport/machine-settings.ini"_s;
#endif
}

IniTextFile MachineSettings::file() const {
    return IniTextFile(m_filePath, kRules, IniCodePage::Detect);
}

bool MachineSettings::keyExists(QStringView key) const {
    IniTextFile store = file();
    const auto document = load(store);
    return document && document->hasSection(key);
}

bool MachineSettings::valueExists(QStringView key, QStringView name) const {
    return readString(key, name).has_value();
}

// Sub-keys are the next path part of sections named key + "\". For key "\A", the sections "\A\B\C"
// and "\a\b" give a single "B": names match without regard to case, and the first spelling is
// kept.
QStringList MachineSettings::subKeys(QStringView key) const {
    QStringList names;
    IniTextFile store = file();
    const auto document = load(store);
    if (!document) {
        return names;
    }
    const QString prefix = key.toString() + u'\\';
    for (const QString& section : document->sectionNames()) {
        if (!section.startsWith(prefix, Qt::CaseInsensitive)) {
            continue;
        }
        const QString name = section.sliced(prefix.size()).section(u'\\', 0, 0);
        if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive)) {
            names.append(name);
        }
    }
    return names;
}

std::optional<QString> MachineSettings::readString(QStringView key, QStringView name) const {
    IniTextFile store = file();
    const auto document = load(store);
    return document ? document->value(key, name) : std::nullopt;
}

std::optional<int> MachineSettings::readInteger(QStringView key, QStringView name) const {
    return toInteger(readString(key, name));
}

std::optional<bool> MachineSettings::readBool(QStringView key, QStringView name) const {
    const auto number = readInteger(key, name);
    return number ? std::optional<bool>(*number != 0) : std::nullopt;
}

bool MachineSettings::createKey(QStringView key) {
    IniTextFile store = file();
    // An unstorable key, or a store that cannot be read, returns false without touching the file.
    auto document = isStorableKey(key) ? load(store) : std::nullopt;
    if (!document) {
        return false;
    }
    // An existing section counts as success, and the file is not rewritten.
    if (document->hasSection(key)) {
        return true;
    }
    document->addSection(key);
    return save(store, *document);
}

bool MachineSettings::writeString(QStringView key, QStringView name, QStringView value) {
    // Checked before loading, so a refused name or value never rewrites the file.
    const bool storable = isStorableKey(key) && isStorableName(name) && fitsOnOneLine(value);
    IniTextFile store = file();
    auto document = storable ? load(store) : std::nullopt;
    if (!document) {
        return false;
    }
    // Like the registry, a value keeps the spelling of its name when it is overwritten.
    document->setValue(key, name, value);
    return save(store, *document);
}

bool MachineSettings::writeInteger(QStringView key, QStringView name, int value) {
    return writeString(key, name, QString::number(value));
}

bool MachineSettings::writeBool(QStringView key, QStringView name, bool value) {
    return writeInteger(key, name, value ? 1 : 0);
}

}  // namespace tallyport
