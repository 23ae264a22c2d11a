/*
 * Reads and writes translators' language files through a fresh IniTextFile with the default
 * IniRules and the Windows-1250 code page. Each read loads the whole file; each write loads it,
 * edits it and saves it.
 */
#include "support/LanguageFile.h"

#include "support/Error.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace tallyport {

namespace {

bool spansLines(QStringView text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

}  // namespace

LanguageFile::LanguageFile(QString filePath) : m_filePath(std::move(filePath)) {}

IniTextFile LanguageFile::file() const {
    return IniTextFile(m_filePath, IniRules{}, IniCodePage::Windows1250);
}

bool LanguageFile::exists() const {
    return QFile::exists(m_filePath);
}

QHash<QString, QString> LanguageFile::readSection(QStringView section) const {
    QHash<QString, QString> values;
    try {
        for (const auto& [name, value] : file().load().entries(section)) {
            // Duplicates are dropped by case-folded name, so the first spelling and its value win,
            // as in the document's own lookup.
            if (!values.contains(name.toCaseFolded())) {
                values.insert(name.toCaseFolded(), value);
            }
        }
    } catch (const Error&) {
        // An unusable language file leaves the built-in texts in effect.
    }
    return values;
}

bool LanguageFile::writeValue(QStringView section, QStringView name, QStringView value) {
    // A line break in any part would split the written line into lines the file reads differently,
    // so such input is refused before the file is touched.
    if (section.trimmed().isEmpty() || name.trimmed().isEmpty() || spansLines(section) ||
        spansLines(name) || spansLines(value)) {
        return false;
    }
    try {
        IniTextFile store = file();
        IniDocument document = store.load();
        document.setValue(section.trimmed(), name.trimmed(), value);
        store.save(document);
        return true;
    } catch (const Error&) {
        return false;
    }
}

}  // namespace tallyport
