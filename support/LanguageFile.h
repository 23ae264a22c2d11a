#pragma once

#include "support/IniTextFile.h"

#include <QHash>
#include <QString>
#include <QStringView>

namespace tallyport {

// A language file: an INI file in Windows-1250, read and rewritten whole on every call, with the
// profile-string rules that translators' tools expect: section and value names match without
// regard to case, blanks around names and values do not count, lines starting with ";" are
// comments. A missing file reads as empty.
class LanguageFile {
public:
    explicit LanguageFile(QString filePath);

    const QString& filePath() const { return m_filePath; }
    bool exists() const;

    // The section's values keyed by case-folded name; the first of two equal names counts.
    QHash<QString, QString> readSection(QStringView section) const;

    // Replaces the value or adds it at the end of its section, the section at the end of the
    // file. False for an empty section or name, a text that spans lines, or a file that cannot be
    // read or written.
    bool writeValue(QStringView section, QStringView name, QStringView value);

private:
    IniTextFile file() const;

    QString m_filePath;
};

}  // namespace tallyport
