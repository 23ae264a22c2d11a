#include "sql/SqlText.h"

#include <QRegularExpression>

#include <algorithm>

namespace tallyport::sqltext {

namespace {

using namespace Qt::StringLiterals;

enum class SegmentKind { Code, Literal, Comment };

struct Segment {
    SegmentKind kind;
    qsizetype begin;
    qsizetype end;  // one past the last character
};

bool isNameStart(QChar c) {
    return c.isLetter() || c == u'_';
}

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// The tag of a PostgreSQL dollar quote starting at `at` ("$$" or "$tag$"), empty when none.
// "$$PLSQL_UNIT" and its kind, Oracle's inquiry directives, quote nothing.
QStringView dollarTag(QStringView sql, qsizetype at) {
    if (at > 0 && isNameChar(sql[at - 1])) {
        return {};  // part of a name such as V$SESSION
    }
    if (at + 2 < sql.size() && sql[at + 1] == u'$' && isNameStart(sql[at + 2])) {
        return {};
    }
    qsizetype pos = at + 1;
    if (pos < sql.size() && sql[pos] != u'$' && !isNameStart(sql[pos])) {
        return {};  // "$1" is a positional parameter
    }
    while (pos < sql.size() && sql[pos] != u'$') {
        if (!isNameChar(sql[pos])) {
            return {};
        }
        ++pos;
    }
    return pos < sql.size() ? sql.mid(at, pos - at + 1) : QStringView();
}

// Where an Oracle alternative quote starting at `at` (q'[...]', nq'{...}', q'!...!') ends: one
// past its closing quote; -1 when none starts there.
qsizetype alternativeQuoteEnd(QStringView sql, qsizetype at) {
    if (at > 0 && isNameChar(sql[at - 1])) {
        return -1;
    }
    qsizetype quote = at + 1;
    if ((sql[at] == u'n' || sql[at] == u'N') && quote < sql.size() &&
        (sql[quote] == u'q' || sql[quote] == u'Q')) {
        ++quote;
    } else if (sql[at] != u'q' && sql[at] != u'Q') {
        return -1;
    }
    if (quote + 1 >= sql.size() || sql[quote] != u'\'' || sql[quote + 1].isSpace()) {
        return -1;
    }
    const QChar open = sql[quote + 1];
    const QChar close = open == u'['   ? u']'
                        : open == u'(' ? u')'
                        : open == u'{' ? u'}'
                        : open == u'<' ? u'>'
                                       : open;
    for (qsizetype pos = quote + 2; pos + 1 < sql.size(); ++pos) {
        if (sql[pos] == close && sql[pos + 1] == u'\'') {
            return pos + 2;
        }
    }
    return sql.size();
}

// Cuts the text into code, literals (strings, quoted names, dollar-quoted bodies, Oracle's
// alternative quotes) and comments.
QList<Segment> segments(QStringView sql) {
    QList<Segment> result;
    const qsizetype n = sql.size();
    qsizetype codeStart = 0;
    qsizetype pos = 0;
    auto closeCode = [&](qsizetype at) {
        if (at > codeStart) {
            result.append({SegmentKind::Code, codeStart, at});
        }
    };
    while (pos < n) {
        const QChar c = sql[pos];
        const QChar next = pos + 1 < n ? sql[pos + 1] : QChar();
        qsizetype end = -1;
        SegmentKind kind = SegmentKind::Literal;
        if (c == u'q' || c == u'Q' || c == u'n' || c == u'N') {
            end = alternativeQuoteEnd(sql, pos);
        } else if (c == u'\'' || c == u'"') {
            end = pos + 1;
            while (end < n) {
                if (sql[end] == c) {
                    if (end + 1 < n && sql[end + 1] == c) {
                        end += 2;  // doubled quote inside the literal
                        continue;
                    }
                    ++end;
                    break;
                }
                ++end;
            }
            end = qMin(end, n);
        } else if (c == u'-' && next == u'-') {
            kind = SegmentKind::Comment;
            end = sql.indexOf(u'\n', pos);
            end = end < 0 ? n : end;
        } else if (c == u'/' && next == u'*') {
            kind = SegmentKind::Comment;
            end = sql.indexOf(u"*/", pos + 2);
            end = end < 0 ? n : end + 2;
        } else if (c == u'$') {
            const QStringView tag = dollarTag(sql, pos);
            if (!tag.isEmpty()) {
                end = sql.indexOf(tag, pos + tag.size());
                end = end < 0 ? n : end + tag.size();
            }
        }
        if (end < 0) {
            ++pos;
            continue;
        }
        closeCode(pos);
        result.append({kind, pos, end});
        pos = end;
        codeStart = end;
    }
    closeCode(n);
    return result;
}

// A ":Name" parameter or "&Name" macro marker found in code.
struct Marker {
    qsizetype begin;  // at the colon or ampersand
    qsizetype end;
    QStringView name;
};

QList<Marker> markers(QStringView sql, QChar sign) {
    QList<Marker> result;
    for (const Segment& segment : segments(sql)) {
        if (segment.kind != SegmentKind::Code) {
            continue;
        }
        for (qsizetype pos = segment.begin; pos < segment.end; ++pos) {
            if (sql[pos] != sign) {
                continue;
            }
            if (sign == u':' && pos + 1 < segment.end && sql[pos + 1] == u':') {
                ++pos;  // a PostgreSQL cast "::type"
                continue;
            }
            if (pos + 1 >= segment.end || !isNameStart(sql[pos + 1])) {
                continue;
            }
            qsizetype end = pos + 1;
            while (end < segment.end && isNameChar(sql[end])) {
                ++end;
            }
            result.append({pos, end, sql.mid(pos + 1, end - pos - 1)});
            pos = end - 1;
        }
    }
    return result;
}

QStringList uniqueNames(const QList<Marker>& found) {
    QStringList names;
    for (const Marker& marker : found) {
        const QString name = marker.name.toString();
        if (!names.contains(name, Qt::CaseInsensitive)) {
            names.append(name);
        }
    }
    return names;
}

struct Word {
    qsizetype begin;
    qsizetype end;
    int depth;  // parenthesis depth
};

// The bare words of the code (names and keywords, not parameters), with their nesting.
QList<Word> codeWords(QStringView sql) {
    QList<Word> words;
    int depth = 0;
    for (const Segment& segment : segments(sql)) {
        if (segment.kind != SegmentKind::Code) {
            continue;
        }
        for (qsizetype pos = segment.begin; pos < segment.end; ++pos) {
            const QChar c = sql[pos];
            if (c == u'(') {
                ++depth;
            } else if (c == u')') {
                --depth;
            } else if (isNameStart(c) && (pos == 0 || !isNameChar(sql[pos - 1]))) {
                qsizetype end = pos + 1;
                while (end < segment.end && isNameChar(sql[end])) {
                    ++end;
                }
                if (pos == 0 || sql[pos - 1] != u':') {
                    words.append({pos, end, depth});
                }
                pos = end - 1;
            }
        }
    }
    return words;
}

// Looks no further than the first other character either way, so that a long line of
// divisions costs no more than its length.
bool isAloneOnLine(QStringView text, qsizetype pos) {
    for (qsizetype before = pos - 1; before >= 0 && text[before] != u'\n'; --before) {
        if (!text[before].isSpace()) {
            return false;
        }
    }
    for (qsizetype after = pos + 1; after < text.size() && text[after] != u'\n'; ++after) {
        if (!text[after].isSpace()) {
            return false;
        }
    }
    return true;
}

bool isWord(QStringView sql, const Word& word, QLatin1StringView keyword) {
    return sql.mid(word.begin, word.end - word.begin).compare(keyword, Qt::CaseInsensitive) == 0;
}

// Where a statement of a script ends: a plain statement at its semicolon (dropped), a PL/SQL
// unit (an anonymous block, a procedure, function, package or type) only at its "/" line, as
// Oracle's own tools read it, and a trigger at the semicolon after the END that closes its
// outermost BEGIN (SQLite's and Oracle's alike) or at its "/" line. Blocks keep their final
// semicolon, which PL/SQL needs. A body in dollar quotes (PostgreSQL) is one literal, so its
// statement ends at the semicolon after it.
class ScriptSplitter {
public:
    explicit ScriptSplitter(QStringView script) : m_script(script) {}

    void take(const Segment& segment) {
        if (segment.kind == SegmentKind::Literal && m_script[segment.begin] == u'$') {
            m_dollarBody = true;
        }
        if (segment.kind != SegmentKind::Code) {
            return;
        }
        for (qsizetype pos = segment.begin; pos < segment.end; ++pos) {
            const QChar c = m_script[pos];
            if (isNameStart(c) && (pos == 0 || !isNameChar(m_script[pos - 1]))) {
                qsizetype end = pos + 1;
                while (end < segment.end && isNameChar(m_script[end])) {
                    ++end;
                }
                word(m_script.mid(pos, end - pos).toString().toUpper());
                pos = end - 1;
            } else if (c == u'/' && isAloneOnLine(m_script, pos)) {
                endStatement(pos, pos + 1);
            } else if (c == u';') {
                semicolon(pos);
            }
        }
    }

    QStringList finish() {
        flush(m_script.size());
        return m_statements;
    }

private:
    enum class Kind { Plain, Trigger, PlSqlUnit };

    // Words that end a block after END, where END closes a loop or IF and not a block.
    static bool endsOtherThanBlock(const QString& word) {
        return word == "IF"_L1 || word == "LOOP"_L1;
    }

    void word(const QString& text) {
        if (m_firstWords.size() < 5) {
            m_firstWords.append(text);
        }
        if (m_endPending) {
            m_endPending = false;
            if (!endsOtherThanBlock(text)) {
                --m_depth;
            }
            return;  // the word after END names what it ends
        }
        if (text == "BEGIN"_L1 || text == "CASE"_L1) {
            ++m_depth;
            m_begun = m_begun || text == "BEGIN"_L1;
        } else if (text == "DECLARE"_L1) {
            m_declared = true;
        } else if (text == "END"_L1) {
            m_endPending = true;
        }
    }

    void semicolon(qsizetype pos) {
        if (m_endPending) {
            m_endPending = false;
            --m_depth;
        }
        switch (kind()) {
            case Kind::Plain:
                endStatement(pos, pos + 1);
                return;
            case Kind::Trigger:
                if (!m_begun && !m_declared) {
                    endStatement(pos, pos + 1);
                } else if (m_begun && m_depth <= 0) {
                    endStatement(pos + 1, pos + 1);
                }
                return;
            case Kind::PlSqlUnit:
                return;
        }
    }

    Kind kind() const {
        const QStringList& w = m_firstWords;
        if (m_dollarBody || w.isEmpty()) {
            return Kind::Plain;
        }
        // "BEGIN;" alone starts a transaction on some databases.
        if (w[0] == "DECLARE"_L1 ||
            (w[0] == "BEGIN"_L1 && w.size() > 1 && w[1] != "TRANSACTION"_L1 && w[1] != "WORK"_L1)) {
            return Kind::PlSqlUnit;
        }
        qsizetype at = 1;
        if (w.value(at) == "OR"_L1 && w.value(at + 1) == "REPLACE"_L1) {
            at += 2;
        }
        if (w.value(at) == "EDITIONABLE"_L1 || w.value(at) == "NONEDITIONABLE"_L1) {
            ++at;
        }
        const QString object = w.value(at);
        if (w[0] != "CREATE"_L1) {
            return Kind::Plain;
        }
        if (object == "TRIGGER"_L1) {
            return Kind::Trigger;
        }
        const bool unit = object == "PROCEDURE"_L1 || object == "FUNCTION"_L1 ||
                          object == "PACKAGE"_L1 || object == "TYPE"_L1;
        return unit ? Kind::PlSqlUnit : Kind::Plain;
    }

    // The statement runs to `end`; the next one starts at `next`.
    void endStatement(qsizetype end, qsizetype next) {
        flush(end);
        m_start = next;
        m_firstWords.clear();
        m_depth = 0;
        m_begun = false;
        m_declared = false;
        m_endPending = false;
        m_dollarBody = false;
    }

    void flush(qsizetype end) {
        const QString text = m_script.mid(m_start, end - m_start).trimmed().toString();
        const QList<Segment> parts = segments(text);
        const bool hasCode = std::any_of(parts.cbegin(), parts.cend(), [&](const Segment& part) {
            return part.kind != SegmentKind::Comment &&
                   !QStringView(text).mid(part.begin, part.end - part.begin).trimmed().isEmpty();
        });
        if (hasCode) {
            m_statements.append(text);
        }
    }

    QStringView m_script;
    QStringList m_statements;
    qsizetype m_start = 0;
    QStringList m_firstWords;   // of the statement in progress, upper-cased
    int m_depth = 0;            // open BEGIN and CASE
    bool m_begun = false;       // a BEGIN was met
    bool m_declared = false;    // a DECLARE section was met
    bool m_endPending = false;  // END was met; the next word or semicolon tells what it ends
    bool m_dollarBody = false;
};

}  // namespace

QString expandMacros(QStringView sql,
                     const std::function<std::optional<QString>(QStringView name)>& macroText) {
    QString result;
    qsizetype copied = 0;
    for (const Marker& marker : markers(sql, u'&')) {
        result += sql.mid(copied, marker.begin - copied);
        result += macroText(marker.name).value_or(QString());
        copied = marker.end;
    }
    result += sql.mid(copied);
    return result;
}

QStringList macroNames(QStringView sql) {
    return uniqueNames(markers(sql, u'&'));
}

QStringList parameterNames(QStringView sql) {
    return uniqueNames(markers(sql, u':'));
}

PositionalStatement toPositional(QStringView sql) {
    PositionalStatement result;
    const QList<Marker> params = markers(sql, u':');
    auto param = params.cbegin();
    for (const Segment& segment : segments(sql)) {
        if (segment.kind == SegmentKind::Comment) {
            result.text += u' ';
            continue;
        }
        qsizetype copied = segment.begin;
        for (; param != params.cend() && param->begin < segment.end; ++param) {
            result.text += sql.mid(copied, param->begin - copied);
            result.text += u'?';
            result.parameterOrder.append(param->name.toString());
            copied = param->end;
        }
        result.text += sql.mid(copied, segment.end - copied);
    }
    while (!result.text.isEmpty() && (result.text.back().isSpace() || result.text.back() == u';')) {
        result.text.chop(1);
    }
    return result;
}

QString numberPlaceholders(QStringView positional) {
    QString numbered;
    numbered.reserve(positional.size());
    int count = 0;
    for (const Segment& segment : segments(positional)) {
        const QStringView text = positional.mid(segment.begin, segment.end - segment.begin);
        if (segment.kind != SegmentKind::Code) {
            numbered += text;
            continue;
        }
        for (const QChar c : text) {
            if (c == u'?') {
                numbered += u'$' + QString::number(++count);
            } else {
                numbered += c;
            }
        }
    }
    return numbered;
}

std::optional<ReturningInto> splitReturningInto(QStringView sql) {
    const QList<Word> words = codeWords(sql);
    qsizetype returning = -1;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words[i].depth == 0 && isWord(sql, words[i], "RETURNING"_L1)) {
            returning = i;
        }
    }
    if (returning < 0) {
        return std::nullopt;
    }
    for (qsizetype i = returning + 1; i < words.size(); ++i) {
        if (words[i].depth != 0 || !isWord(sql, words[i], "INTO"_L1)) {
            continue;
        }
        static const QRegularExpression targetList(uR"(^\s*:\w+(\s*,\s*:\w+)*\s*;?\s*$)"_s,
                                                   QRegularExpression::UseUnicodePropertiesOption);
        const QStringView rest = sql.mid(words[i].end);
        if (!targetList.match(rest.toString()).hasMatch()) {
            return std::nullopt;
        }
        ReturningInto result;
        result.statement = sql.left(words[i].begin).trimmed().toString();
        result.withoutClause = sql.left(words[returning].begin).trimmed().toString();
        for (const Marker& marker : markers(rest, u':')) {
            result.targets.append(marker.name.toString());
        }
        return result;
    }
    return std::nullopt;
}

QStringList splitScript(QStringView script) {
    ScriptSplitter splitter(script);
    for (const Segment& segment : segments(script)) {
        splitter.take(segment);
    }
    return splitter.finish();
}

}  // namespace tallyport::sqltext
