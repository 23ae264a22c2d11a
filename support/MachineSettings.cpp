#include "support/MachineSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace tallyport {

namespace {

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// "[name]" gives the name; anything else is not a section header.
std::optional<QStringView> sectionHeader(QStringView line) {
    const QStringView trimmed = line.trimmed();
    if (trimmed.size() < 2 || !trimmed.startsWith(u'[') || !trimmed.endsWith(u']')) {
        return std::nullopt;
    }
    return trimmed.sliced(1, trimmed.size() - 2).trimmed();
}

struct Entry {
    QStringView name;
    QStringView value;
};

// "name=value": the value is everything after the first "=", untrimmed, because registry texts
// such as "startup; " keep their trailing blanks.
std::optional<Entry> entryLine(QStringView line) {
    const QStringView trimmed = line.trimmed();
    if (trimmed.startsWith(u';') || trimmed.startsWith(u'#')) {
        return std::nullopt;
    }
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) {
        return std::nullopt;
    }
    return Entry{line.first(equals).trimmed(), line.sliced(equals + 1)};
}

bool fitsOnOneLine(QStringView text) {
    return !text.contains(u'\n') && !text.contains(u'\r');
}

bool isStorableKey(QStringView key) {
    return !key.trimmed().isEmpty() && fitsOnOneLine(key) && !key.contains(u']');
}

bool isStorableName(QStringView name) {
    return !name.isEmpty() && name.trimmed() == name && fitsOnOneLine(name) &&
           !name.contains(u'=') && !name.startsWith(u'[') && !name.startsWith(u';') &&
           !name.startsWith(u'#');
}

// The file as lines. Empty when the file is missing; nothing when it exists but cannot be read,
// so that a write never replaces a store it could not see.
std::optional<QStringList> loadLines(const QString& filePath) {
    QFile file(filePath);
    if (!file.exists()) {
        return QStringList();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    return lines;
}

bool saveLines(const QString& filePath, const QStringList& lines) {
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    for (const QString& line : lines) {
        file.write(line.toUtf8());
        file.write("\n");
    }
    return file.commit();
}

// Where a key's lines lie: the header's index and the index after its last non-blank line.
struct SectionSpan {
    qsizetype header = -1;
    qsizetype end = -1;
};

std::optional<SectionSpan> findSection(const QStringList& lines, QStringView key) {
    std::optional<SectionSpan> span;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto header = sectionHeader(lines[i])) {
            if (span) {
                break;
            }
            if (sameName(*header, key)) {
                span = SectionSpan{i, i + 1};
            }
        } else if (span && !lines[i].trimmed().isEmpty()) {
            span->end = i + 1;
        }
    }
    return span;
}

// The key's span, its header appended first when the key is missing.
SectionSpan ensureSection(QStringList& lines, QStringView key) {
    if (const auto span = findSection(lines, key)) {
        return *span;
    }
    if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) {
        lines.append(QString());
    }
    lines.append(u'[' + key.toString() + u']');
    return SectionSpan{lines.size() - 1, lines.size()};
}

std::optional<QString> findValue(const QStringList& lines, QStringView key, QStringView name) {
    bool inKey = false;
    for (const QString& line : lines) {
        if (const auto header = sectionHeader(line)) {
            inKey = sameName(*header, key);
        } else if (const auto entry = entryLine(line);
                   inKey && entry && sameName(entry->name, name)) {
            return entry->value.toString();
        }
    }
    return std::nullopt;
}

std::optional<int> toInteger(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    bool ok = false;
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

bool MachineSettings::keyExists(QStringView key) const {
    const auto lines = loadLines(m_filePath);
    return lines && findSection(*lines, key).has_value();
}

bool MachineSettings::valueExists(QStringView key, QStringView name) const {
    return readString(key, name).has_value();
}

QStringList MachineSettings::subKeys(QStringView key) const {
    QStringList names;
    const auto lines = loadLines(m_filePath);
    if (!lines) {
        return names;
    }
    const QString prefix = key.toString() + u'\\';
    for (const QString& line : *lines) {
        const auto header = sectionHeader(line);
        if (!header || !header->startsWith(prefix, Qt::CaseInsensitive)) {
            continue;
        }
        const QString name = header->sliced(prefix.size()).toString().section(u'\\', 0, 0);
        if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive)) {
            names.append(name);
        }
    }
    return names;
}

std::optional<QString> MachineSettings::readString(QStringView key, QStringView name) const {
    const auto lines = loadLines(m_filePath);
    return lines ? findValue(*lines, key, name) : std::nullopt;
}

std::optional<int> MachineSettings::readInteger(QStringView key, QStringView name) const {
    return toInteger(readString(key, name));
}

std::optional<bool> MachineSettings::readBool(QStringView key, QStringView name) const {
    const auto number = readInteger(key, name);
    return number ? std::optional<bool>(*number != 0) : std::nullopt;
}

bool MachineSettings::createKey(QStringView key) {
    auto lines = isStorableKey(key) ? loadLines(m_filePath) : std::nullopt;
    if (!lines) {
        return false;
    }
    if (findSection(*lines, key)) {
        return true;
    }
    ensureSection(*lines, key);
    return saveLines(m_filePath, *lines);
}

bool MachineSettings::writeString(QStringView key, QStringView name, QStringView value) {
    const bool storable = isStorableKey(key) && isStorableName(name) && fitsOnOneLine(value);
    auto lines = storable ? loadLines(m_filePath) : std::nullopt;
    if (!lines) {
        return false;
    }
    const SectionSpan span = ensureSection(*lines, key);
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        const auto entry = entryLine((*lines)[i]);
        if (entry && sameName(entry->name, name)) {
            // Like the registry, a value keeps the spelling of its name when it is overwritten.
            (*lines)[i] = entry->name.toString() + u'=' + value.toString();
            return saveLines(m_filePath, *lines);
        }
    }
    lines->insert(span.end, name.toString() + u'=' + value.toString());
    return saveLines(m_filePath, *lines);
}

bool MachineSettings::writeInteger(QStringView key, QStringView name, int value) {
    return writeString(key, name, QString::number(value));
}

bool MachineSettings::writeBool(QStringView key, QStringView name, bool value) {
    return writeInteger(key, name, value ? 1 : 0);
}

}  // namespace tallyport
