#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <utility>

namespace tallyport {

// Where the INI files of the program truly differ.
struct IniRules {
    // Blanks around a value do not count (the profile-string rule); the machine-wide settings
    // keep them, as registry texts such as "startup; " do.
    bool trimValues = true;
    // The characters that make a line a comment when they come first after blanks.
    QStringView commentStarts = u";";
    QStringView lineEnd = u"\r\n";
    // Whether a file keeps the line end its first line has (CR LF, LF or CR) rather than taking
    // `lineEnd`, which then serves new files only.
    bool keepsLineEnd = false;
};

// The lines of an INI text with the lookup and edit rules of the Windows profile functions:
// names match without regard to case, only the first of two equal sections is searched and the
// first of two equal keys wins, a line without "=" is a key with an empty value. An edit changes
// one line or inserts one; every other line (comments, blank lines, the case of names) stays
// exactly as it was. Look-ups go through an index of the sections and their keys, so that their
// cost does not grow with the file (a run looks up keys for every document).
class IniDocument {
public:
    explicit IniDocument(IniRules rules = {}) : m_rules(rules) {}
    static IniDocument parse(QStringView text, IniRules rules = {});

    // The value of the key (with surrounding blanks removed when the rules say so, quotes still
    // on), or nothing when the section or the key is absent.
    std::optional<QString> value(QStringView section, QStringView key) const;
    // The keys and values of the section in file order; empty when it is absent.
    QList<std::pair<QString, QString>> entries(QStringView section) const;
    bool hasSection(QStringView section) const;
    // Every section name in file order, as spelled in the file.
    QStringList sectionNames() const;

    // Replaces the key's value, or adds the key after the last key of its section, or adds the
    // section with the key at the end.
    void setValue(QStringView section, QStringView key, QStringView value);
    // Adds an empty section at the end unless it exists.
    void addSection(QStringView section);

    // The whole text with the line end (see IniRules) after every line.
    QString toText() const;

private:
    struct Section {
        qsizetype header = 0;    // index of the "[name]" line
        qsizetype lastLine = 0;  // index of its last key line, or of the header when it has none
        QHash<QString, qsizetype> keys;  // folded name: the line of its first key
    };

    const Section* findSection(QStringView section) const;
    std::optional<qsizetype> findKey(QStringView section, QStringView key) const;
    // Builds the index afresh; every edit that adds a line moves the lines after it.
    void reindex();

    IniRules m_rules;
    QStringView m_lineEnd = m_rules.lineEnd;
    QStringList m_lines;
    QHash<QString, Section> m_sections;  // folded name: the first section of that name
};

}  // namespace tallyport
