/*
 * Parses INI text into a list of lines plus an index from case-folded section names to each
 * section's header line, its last key line and the line of each key. parse splits the text and
 * calls reindex. value, entries and findKey use the index and then re-parse only the line they
 * need, with the same rules. setValue and addSection edit m_lines and rebuild the index whenever
 * they insert a line, because every later line index moves. toText joins the lines again.
 */
#include "support/IniDocument.h"

namespace tallyport {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Only spaces and tabs are stripped, from both ends; other whitespace stays in the text, and an
// all-blank line gives an empty view.
QStringView stripBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

// Names match as QString::compare with Qt::CaseInsensitive matches them: code point by code
// point, each simply case-folded.
QString foldedName(QStringView name) {
    // Both sections and keys are hashed by this folded form, so "[Log]" and "[LOG]" land on one
    // entry.
    QString folded;
    folded.reserve(name.size());
    for (const char32_t c : name.toUcs4()) {
        folded.append(QChar::fromUcs4(QChar::toCaseFolded(c)));
    }
    return folded;
}

enum class LineKind { Other, Section, Key };

// The views point into the line given to parseLine, so callers turn them into strings before
// keeping them.
struct ParsedLine {
    LineKind kind = LineKind::Other;
    QStringView name;
    QStringView value;
};

// Empty and comment lines come back as Other. For "[ Log ]x" the name is "Log" and the text after
// "]" is ignored; a header without "]" takes the rest of the line as its name.
ParsedLine parseLine(QStringView line, const IniRules& rules) {
    const QStringView content = stripBlanks(line);
    if (content.isEmpty() || rules.commentStarts.contains(content.front())) {
        return {};
    }
    if (content.front() == u'[') {
        const qsizetype close = content.indexOf(u']');
        const QStringView name = close < 0 ? content.sliced(1) : content.sliced(1, close - 1);
        return {LineKind::Section, stripBlanks(name), {}};
    }
    // A line without "=" is a key with no value, as the Windows functions treat it.
    const qsizetype equals = content.indexOf(u'=');
    if (equals < 0) {
        return {LineKind::Key, content, {}};
    }
    // Without trimming, the value is cut from the raw line rather than from the stripped content,
    // so its blanks survive: "a = x " gives name "a" and value " x ".
    if (!rules.trimValues) {
        return {LineKind::Key, stripBlanks(content.first(equals)),
                line.sliced(line.indexOf(u'=') + 1)};
    }
    return {LineKind::Key, stripBlanks(content.first(equals)),
            stripBlanks(content.sliced(equals + 1))};
}

}  // namespace

// Example: "[s]\r\na=1\n" becomes the lines "[s]" and "a=1". With keepsLineEnd the document
// remembers CR LF from the first line end; otherwise it uses rules.lineEnd.
IniDocument IniDocument::parse(QStringView text, IniRules rules) {
    IniDocument document(rules);
    // CR LF, LF and CR all end a line; a final line end does not start another line.
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            document.m_lines.append(text.sliced(start, i - start).toString());
            QStringView lineEnd = text[i] == u'\r' ? u"\r" : u"\n";
            // A CR directly followed by LF is one line end, so "x\r\ny" gives two lines, not three
            // with an empty one between them.
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                lineEnd = u"\r\n";
                ++i;
            }
            // Only the first line end decides; a text with no line end at all keeps rules.lineEnd.
            if (rules.keepsLineEnd && document.m_lines.size() == 1) {
                document.m_lineEnd = lineEnd;
            }
            start = i + 1;
        }
    }
    // A last line without a line end is kept too; toText will add m_lineEnd after it.
    if (start < text.size()) {
        document.m_lines.append(text.sliced(start).toString());
    }
    document.reindex();
    return document;
}

// Keys before the first header, and keys under a repeated header, find current null and stay out
// of the index. lastLine moves only on key lines, so comments after a section's last key end up
// after any key that setValue inserts.
void IniDocument::reindex() {
    m_sections.clear();
    Section* current = nullptr;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const ParsedLine line = parseLine(m_lines[i], m_rules);
        if (line.kind == LineKind::Section) {
            // Only the first of two equal sections is searched.
            const QString name = foldedName(line.name);
            current =
                m_sections.contains(name) ? nullptr : &m_sections.insert(name, {i, i, {}}).value();
        } else if (line.kind == LineKind::Key && current) {
            current->lastLine = i;
            // The first of two equal keys wins.
            const QString name = foldedName(line.name);
            if (!current->keys.contains(name)) {
                current->keys.insert(name, i);
            }
        }
    }
}

const IniDocument::Section* IniDocument::findSection(QStringView section) const {
    const auto found = m_sections.constFind(foldedName(section));
    return found == m_sections.constEnd() ? nullptr : &found.value();
}

std::optional<qsizetype> IniDocument::findKey(QStringView section, QStringView key) const {
    const Section* range = findSection(section);
    if (!range) {
        return std::nullopt;
    }
    const auto found = range->keys.constFind(foldedName(key));
    return found == range->keys.constEnd() ? std::nullopt : std::optional(found.value());
}

// Only line indexes are stored in the index; the value is read from the line again on each call.
std::optional<QString> IniDocument::value(QStringView section, QStringView key) const {
    const auto line = findKey(section, key);
    if (!line) {
        return std::nullopt;
    }
    return parseLine(m_lines[*line], m_rules).value.toString();
}

// Every key line between the header and lastLine is listed, with repeated names included and names
// as spelled; comment and blank lines in between are skipped.
QList<std::pair<QString, QString>> IniDocument::entries(QStringView section) const {
    QList<std::pair<QString, QString>> found;
    if (const Section* range = findSection(section)) {
        for (qsizetype i = range->header + 1; i <= range->lastLine; ++i) {
            const ParsedLine line = parseLine(m_lines[i], m_rules);
            if (line.kind == LineKind::Key) {
                found.append({line.name.toString(), line.value.toString()});
            }
        }
    }
    return found;
}

bool IniDocument::hasSection(QStringView section) const {
    return findSection(section) != nullptr;
}

// This scans the lines rather than the index, so a name that is repeated in the file is listed
// each time.
QStringList IniDocument::sectionNames() const {
    QStringList names;
    for (const QString& text : m_lines) {
        const ParsedLine line = parseLine(text, m_rules);
        if (line.kind == LineKind::Section) {
            names.append(line.name.toString());
        }
    }
    return names;
}

void IniDocument::addSection(QStringView section) {
    if (!hasSection(section)) {
        m_lines.append(u'[' + section.toString() + u']');
        reindex();
    }
}

void IniDocument::setValue(QStringView section, QStringView key, QStringView value) {
    const Section* range = findSection(section);
    if (!range) {
        m_lines.append(u'[' + section.toString() + u']');
        m_lines.append(key.toString() + u'=' + value.toString());
    } else if (const auto line = findKey(section, key)) {
        // Keep the key as it is spelled in the file; the index stays as it is.
        const QString existingName = parseLine(m_lines[*line], m_rules).name.toString();
        m_lines[*line] = existingName + u'=' + value.toString();
        return;
    } else {
        // Inserting moves every later line down by one, which is why the index is rebuilt below.
        m_lines.insert(range->lastLine + 1, key.toString() + u'=' + value.toString());
    }
    reindex();
}

// Every line, the last one included, is followed by m_lineEnd.
QString IniDocument::toText() const {
    QString text;
    for (const QString& line : m_lines) {
        text += line;
        text += m_lineEnd;
    }
    return text;
}

}  // namespace tallyport
