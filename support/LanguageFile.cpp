#include "support/LanguageFile.h"

#include "support/Text.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <optional>

using namespace Qt::StringLiterals;

namespace tallyport {

namespace {

std::optional<QString> sectionName(QStringView line) {
    const QStringView trimmed = line.trimmed();
    if (trimmed.size() < 2 || !trimmed.startsWith(u'[') || !trimmed.endsWith(u']')) {
        return std::nullopt;
    }
    return trimmed.sliced(1, trimmed.size() - 2).trimmed().toString();
}

struct ValueLine {
    QString name;
    QString value;
};

std::optional<ValueLine> valueLine(QStringView line) {
    const qsizetype equals = line.indexOf(u'=');
    if (line.trimmed().startsWith(u';') || equals < 0) {
        return std::nullopt;
    }
    return ValueLine{line.first(equals).trimmed().toString(),
                     line.sliced(equals + 1).trimmed().toString()};
}

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool spansLines(QStringView text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

// Nothing when the file exists but cannot be read, so that a write never replaces what it could
// not see.
std::optional<QStringList> loadLines(const QString& filePath) {
    QFile file(filePath);
    if (!file.exists()) {
        return QStringList();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QString text = fromWindows1250(file.readAll());
    text.replace(u"\r\n"_s, u"\n"_s);
    QStringList lines = text.split(u'\n');
    if (lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

bool saveLines(const QString& filePath, const QStringList& lines) {
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    for (const QString& line : lines) {
        file.write(toWindows1250(line) + "\r\n");
    }
    return file.commit();
}

}  // namespace

LanguageFile::LanguageFile(QString filePath) : m_filePath(std::move(filePath)) {}

bool LanguageFile::exists() const {
    return QFile::exists(m_filePath);
}

QHash<QString, QString> LanguageFile::readSection(QStringView section) const {
    QHash<QString, QString> values;
    bool inSection = false;
    for (const QString& line : loadLines(m_filePath).value_or(QStringList())) {
        if (const auto name = sectionName(line)) {
            inSection = sameName(*name, section);
        } else if (const auto entry = valueLine(line);
                   inSection && entry && !values.contains(entry->name.toCaseFolded())) {
            values.insert(entry->name.toCaseFolded(), entry->value);
        }
    }
    return values;
}

bool LanguageFile::writeValue(QStringView section, QStringView name, QStringView value) {
    if (section.trimmed().isEmpty() || name.trimmed().isEmpty() || spansLines(section) ||
        spansLines(name) || spansLines(value)) {
        return false;
    }
    auto lines = loadLines(m_filePath);
    if (!lines) {
        return false;
    }
    const QString newLine = name.trimmed().toString() + u'=' + value.toString();
    qsizetype insertAt = -1;  // after the section's last non-blank line
    bool inSection = false;
    for (qsizetype i = 0; i < lines->size(); ++i) {
        const QString& line = (*lines)[i];
        if (const auto header = sectionName(line)) {
            if (inSection) {
                break;
            }
            inSection = sameName(*header, section.trimmed());
            insertAt = inSection ? i + 1 : insertAt;
        } else if (const auto entry = valueLine(line);
                   inSection && entry && sameName(entry->name, name.trimmed())) {
            (*lines)[i] = newLine;
            return saveLines(m_filePath, *lines);
        } else if (inSection && !line.trimmed().isEmpty()) {
            insertAt = i + 1;
        }
    }
    if (insertAt < 0) {
        lines->append(u'[' + section.trimmed().toString() + u']');
        insertAt = lines->size();
    }
    lines->insert(insertAt, newLine);
    return saveLines(m_filePath, *lines);
}

}  // namespace tallyport
