/*
 * Serves user-interface texts from the language file through LanguageFile, falling back to the
 * caller's default. The constructor replaces CommonTexts' built-in texts with those of the Main
 * section. SetSection caches one section's texts for lookUp, so GetTxt with a different section
 * re-reads the file first. Lookups key the hash by the case-folded component name. Every fallback
 * goes through writeMissing, which writes only when the switch is on, and every write encodes line
 * breaks as "<BR>".
 */
#include "support/TMultiLangManager.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tallyport {

namespace {

const QString kMainSection = u"Main"_s;
const QString kNewMark = u"<NEW>"_s;

}  // namespace

QString decodeLanguageText(QString text) {
    // Example: "Line<br>two<New>" becomes "Line", CR LF, "two".
    return text.replace(u"<BR>"_s, u"\r\n"_s, Qt::CaseInsensitive)
        .remove(kNewMark, Qt::CaseInsensitive);
}

QString encodeLanguageText(QString text) {
    // Doubled pairs go first: LF CR LF CR would otherwise become LF, "<BR>", CR, and then a single
    // "<BR>" once the strays were removed.
    return text.replace(u"\r\n\r\n"_s, u"<BR><BR>"_s)
        .replace(u"\n\r\n\r"_s, u"<BR><BR>"_s)
        .replace(u"\r\n"_s, u"<BR>"_s)
        .replace(u"\n\r"_s, u"<BR>"_s)
        .remove(u'\r')
        .remove(u'\n');
}

// The initializers depend on member order: m_langFile uses m_langCode, and m_fileExisted is read
// before the loop below can create the file.
TMultiLangManager::TMultiLangManager(const QString& baseName, const QString& langCode,
                                     bool zapiszNoweZmienne)
    : m_langCode(langCode.isEmpty() ? u"PL"_s : langCode),
      m_langFile(baseName + u'.' + m_langCode),
      m_fileExisted(m_langFile.exists()),
      m_zapiszNoweZmienne(zapiszNoweZmienne) {
    const QHash<QString, QString> main = m_langFile.readSection(kMainSection);
    const QList<CommonTexts::Text> builtIns = m_commonTexts.all();
    for (const CommonTexts::Text& builtIn : builtIns) {
        const QString text = decodeLanguageText(main.value(builtIn.name.toCaseFolded()));
        // An empty value counts as missing, so the built-in text stays and is written back when
        // the switch is on.
        if (text.isEmpty()) {
            // Common texts are the translators' starting point: listed plainly, never as new.
            writeMissing(kMainSection, builtIn.name, builtIn.value);
        } else {
            m_commonTexts.setText(builtIn.name, text);
        }
    }
}

QString TMultiLangManager::programBaseName(const QString& programFilePath) {
    // The name's last point, not the path's: "/opt/app.d/tallyport" has no extension.
    const QFileInfo program(programFilePath);
    // Example: "/opt/app.d/tallyport.bin" gives "/opt/app.d/tallyport".
    return program.path() + u'/' + program.completeBaseName();
}

void TMultiLangManager::SetSection(const QString& section) {
    m_section = section;
    m_sectionTexts = m_langFile.readSection(section);
}

QString TMultiLangManager::GetTxt(const QString& section, const QString& component,
                                  QString& aDefault) {
    // An empty section keeps the current one, and the same section skips re-reading the file.
    if (!section.isEmpty() && section != m_section) {
        SetSection(section);
    }
    return GetTxt(component, aDefault);
}

QString TMultiLangManager::GetTxt(const QString& component, QString& aDefault) {
    aDefault = lookUp(component, aDefault);
    return aDefault;
}

QString TMultiLangManager::GetConstTxt(const QString& section, const QString& component,
                                       const QString& aDefault) {
    // A copy is passed, so the caller's default stays unchanged while the section may still
    // switch.
    QString text = aDefault;
    return GetTxt(section, component, text);
}

QString TMultiLangManager::GetConstTxt(const QString& component, const QString& aDefault) {
    return lookUp(component, aDefault);
}

void TMultiLangManager::SetTxt(const QString& section, const QString& component,
                               const QString& value) {
    writeText(section, component, value);
}

QString TMultiLangManager::lookUp(const QString& component, const QString& aDefault) {
    const QString text = decodeLanguageText(m_sectionTexts.value(component.toCaseFolded()));
    if (!text.isEmpty()) {
        return text;
    }
    // "<NEW>" marks only texts added to a file that existed at construction. decodeLanguageText
    // strips the mark, so a marked text reads back as the plain default.
    writeMissing(m_section, component, m_fileExisted ? kNewMark + aDefault : aDefault);
    return aDefault;
}

void TMultiLangManager::writeMissing(const QString& section, const QString& component,
                                     const QString& text) {
    if (m_zapiszNoweZmienne) {
        writeText(section, component, text);
    }
}

void TMultiLangManager::writeText(const QString& section, const QString& component,
                                  const QString& text) {
    // A text that cannot be written stays out of the file; the program goes on with it.
    m_langFile.writeValue(section, component, encodeLanguageText(text));
}

}  // namespace tallyport
