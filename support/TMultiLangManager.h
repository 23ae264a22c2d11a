#pragma once

#include "support/CommonTexts.h"
#include "support/LanguageFile.h"

#include <QCoreApplication>
#include <QHash>
#include <QString>

namespace tallyport {

// User-interface texts in the workstation's language from the language file beside the program
// ("<program>.<code>", an INI file with one section per window), falling back to built-in texts.
// With ZapiszNoweZmienne on, every text that had to fall back is written into the file for the
// translators, marked "<NEW>" when the file existed before. In the file a line break is "<BR>".
class TMultiLangManager {
public:
    // `baseName`: the program file's path without its extension (programBaseName).
    // `langCode`: the installation's language code, as the connection profiles give it; "PL"
    // when empty.
    // `zapiszNoweZmienne`: the global registry's switch "ZapiszNoweZmienneLang" under
    // "Siec\StacjaKonf", false when there is no registry; the caller reads it.
    TMultiLangManager(const QString& baseName, const QString& langCode, bool zapiszNoweZmienne);

    // The program file's full path up to the last point of its name.
    static QString programBaseName(
        const QString& programFilePath = QCoreApplication::applicationFilePath());

    const QString& LangCode() const { return m_langCode; }
    const QString& LangFilePath() const { return m_langFile.filePath(); }
    const CommonTexts& commonTexts() const { return m_commonTexts; }

    const QString& Section() const { return m_section; }
    void SetSection(const QString& section);
    bool ZapiszNoweZmienne() const { return m_zapiszNoweZmienne; }
    void SetZapiszNoweZmienne(bool on) { m_zapiszNoweZmienne = on; }

    // The text of `component` in the section (switched to first when named), else `aDefault`.
    // GetTxt also leaves the text in `aDefault`.
    QString GetTxt(const QString& section, const QString& component, QString& aDefault);
    QString GetTxt(const QString& component, QString& aDefault);
    QString GetConstTxt(const QString& section, const QString& component, const QString& aDefault);
    QString GetConstTxt(const QString& component, const QString& aDefault);

    // Writes the text into the file whatever ZapiszNoweZmienne says.
    void SetTxt(const QString& section, const QString& component, const QString& value);

private:
    QString lookUp(const QString& component, const QString& aDefault);
    void writeMissing(const QString& section, const QString& component, const QString& text);
    void writeText(const QString& section, const QString& component, const QString& text);

    QString m_langCode;
    LanguageFile m_langFile;
    bool m_fileExisted;
    bool m_zapiszNoweZmienne;
    CommonTexts m_commonTexts;
    QString m_section;
    QHash<QString, QString> m_sectionTexts;
};

// "<BR>" (any case) becomes CR LF and "<NEW>" (any case) goes.
QString decodeLanguageText(QString text);
// Line breaks become "<BR>" (a blank line "<BR><BR>"); a stray CR or LF goes.
QString encodeLanguageText(QString text);

}  // namespace tallyport
