#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace tallyport {

// The lines of an INI text with the lookup and edit rules of the Windows profile functions:
// names match without regard to case, only the first of two equal sections is searched and the
// first of two equal keys wins, ";" as the first non-blank character makes a comment, blanks
// around names and values are dropped. An edit changes one line or inserts one; every other
// line (comments, blank lines, the case of names) stays exactly as it was.
class IniDocument {
public:
    static IniDocument parse(QStringView text);

    // The value of the key with surrounding blanks removed (quotes still on), or nothing when
    // the section or the key is absent.
    std::optional<QString> value(QStringView section, QStringView key) const;

    // Replaces the key's value, or adds the key after the last key of its section, or adds the
    // section with the key at the end.
    void setValue(QStringView section, QStringView key, QStringView value);

    // The whole text with CR LF after every line.
    QString toText() const;

private:
    struct SectionRange {
        qsizetype header;    // index of the "[name]" line
        qsizetype lastLine;  // index of its last key line, or of the header when it has none
    };

    std::optional<SectionRange> findSection(QStringView section) const;
    std::optional<qsizetype> findKey(const SectionRange& range, QStringView key) const;

    QStringList m_lines;
};

}  // namespace tallyport
