/*
 * Runs a line-by-line state machine over the export file. m_expect says what the next line may be;
 * tags and empty lines move it on, and records go to EppContentChecker as the info record, a
 * document header, a VAT row or a section record. Section heads are checked for a known name and
 * for order: each section must come after the last one in EppSection order, and documents must
 * come before any section. A stray line is reported once, then the grammar stays quiet until a tag
 * lets it resume. end reports an empty file or an open block and then lets the content checks
 * close.
 */
#include "verify/EppBlockGrammar.h"

#include "verify/EppContentChecker.h"
#include "verify/RecordFields.h"

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView kInfoTag = u"[INFO]";
constexpr QStringView kHeadTag = u"[NAGLOWEK]";
constexpr QStringView kContentTag = u"[ZAWARTOSC]";

// A section's head line: its name in quotes and nothing else.
bool isSectionNameLine(QStringView text) {
    // Any head line that fails this test is read as a document header, not as a section.
    return isQuoted(text) && !text.contains(u',');
}

}  // namespace

EppBlockGrammar::EppBlockGrammar(EppContentChecker& content, Findings& findings)
    : m_content(content), m_findings(findings) {}

void EppBlockGrammar::line(qsizetype number, QStringView text) {
    // A tag ends the silence after a stray line in any state, so a tag that is itself out of place
    // is reported again.
    if (text == kInfoTag || text == kHeadTag || text == kContentTag) {
        m_lost = false;
    }
    switch (m_expect) {
        case Expect::InfoTag:
            return text == kInfoTag ? void(m_expect = Expect::InfoRecord)
                                    : outOfPlace(number, text);
        case Expect::InfoRecord:
            m_content.infoRecord(number, text);
            m_expect = Expect::InfoEnd;
            return;
        case Expect::InfoEnd:
        case Expect::HeadEnd:
            if (!text.isEmpty()) {
                return outOfPlace(number, text);
            }
            if (m_expect == Expect::InfoEnd) {
                m_expect = Expect::BlockStart;
            } else {
                // After a section name (even an unknown one), the block must go on with
                // [ZAWARTOSC]; a document may have no rows, so its block can be followed directly
                // by the next [NAGLOWEK].
                m_expect = inSection() ? Expect::ContentTag : Expect::DocumentContentOrNextBlock;
            }
            return;
        case Expect::BlockStart:
            return text == kHeadTag ? void(m_expect = Expect::BlockHead) : outOfPlace(number, text);
        case Expect::BlockHead:
            return blockHead(number, text);
        case Expect::DocumentContentOrNextBlock:
            if (text == kContentTag) {
                m_expect = Expect::Records;
            } else if (text == kHeadTag) {
                m_expect = Expect::BlockHead;
            } else {
                outOfPlace(number, text);
            }
            return;
        case Expect::ContentTag:
            return text == kContentTag ? void(m_expect = Expect::Records)
                                       : outOfPlace(number, text);
        case Expect::Records:
            return records(number, text);
    }
}

void EppBlockGrammar::blockHead(qsizetype number, QStringView text) {
    // An empty line follows the head line whether it names a section or holds a document header.
    m_expect = Expect::HeadEnd;
    m_unknownSection = false;
    if (!isSectionNameLine(text)) {
        // A document after a section is reported but still read as a document, and it ends the
        // named section for records().
        if (m_lastSection) {
            m_findings.add(number, FindingKind::Grammar,
                           u"dokument po sekcji %1: dokumenty poprzedzają sekcje"_s.arg(
                               sectionName(*m_lastSection)));
        }
        m_section.reset();
        m_content.documentHeader(number, text);
        return;
    }
    const QString name = unquoted(text);
    m_section = sectionNamed(name);
    if (!m_section) {
        // The records of an unknown section are then skipped by records(): they are neither VAT
        // rows nor section records.
        m_unknownSection = true;
        m_findings.add(number, FindingKind::Grammar, u"nieznana sekcja \"%1\""_s.arg(name));
        return;
    }
    // An equal value is a repeated section and a smaller one is out of order; either way, the
    // section is still read and becomes the last one.
    if (m_lastSection && *m_section <= *m_lastSection) {
        m_findings.add(number, FindingKind::Grammar,
                       *m_section == *m_lastSection
                           ? u"sekcja %1 drugi raz"_s.arg(name)
                           : u"sekcja %1 po sekcji %2: nie na swoim miejscu"_s.arg(
                                 name, sectionName(*m_lastSection)));
    }
    m_lastSection = m_section;
    m_content.sectionStart(number, *m_section);
}

void EppBlockGrammar::records(qsizetype number, QStringView text) {
    // The empty line closes the block: a section gets its end checks, and a document's rows simply
    // stop.
    if (text.isEmpty()) {
        if (m_section) {
            m_content.sectionEnd(number, *m_section);
        }
        m_expect = Expect::BlockStart;
    } else if (text == kHeadTag || text == kContentTag || text == kInfoTag) {
        if (m_section) {
            m_content.sectionEnd(number, *m_section);
        }
        outOfPlace(number, text);
    } else if (m_section) {
        m_content.sectionRecord(number, *m_section, text);
    } else if (!m_unknownSection) {
        m_content.vatRow(number, text);
    }
}

void EppBlockGrammar::outOfPlace(qsizetype number, QStringView text) {
    static constexpr struct {
        Expect state;
        QStringView what;
    } kExpected[] = {
        {Expect::InfoTag, u"[INFO] na początku pliku"},
        {Expect::InfoEnd, u"pustego wiersza po rekordzie [INFO]"},
        {Expect::BlockStart, u"[NAGLOWEK]"},
        {Expect::HeadEnd, u"pustego wiersza"},
        {Expect::DocumentContentOrNextBlock, u"[ZAWARTOSC] albo [NAGLOWEK]"},
        {Expect::ContentTag, u"[ZAWARTOSC]"},
        {Expect::Records, u"pustego wiersza kończącego blok"},
    };
    // Only one entry matches any state. InfoRecord and BlockHead have no entry because they accept
    // any line and never get here.
    if (!m_lost) {
        for (const auto& expected : kExpected) {
            if (expected.state == m_expect) {
                m_findings.add(number, FindingKind::Grammar,
                               u"oczekiwano %1, jest: %2"_s.arg(
                                   expected.what,
                                   text.isEmpty() ? u"pusty wiersz"_s : text.left(40).toString()));
            }
        }
    }
    // Pick the structure up again at a tag; until then stay quiet.
    if (text == kInfoTag) {
        // Resuming sets the state the tag leads to, so an [INFO] in the middle of the file is read
        // again as an info record.
        m_expect = Expect::InfoRecord;
    } else if (text == kHeadTag) {
        m_expect = Expect::BlockHead;
    } else if (text == kContentTag) {
        m_expect = Expect::Records;
    } else {
        m_lost = true;
    }
}

void EppBlockGrammar::end(qsizetype lastLine) {
    if (lastLine == 0) {
        m_findings.add(1, FindingKind::Grammar, u"plik jest pusty"_s);
    } else if (m_expect != Expect::BlockStart && m_expect != Expect::DocumentContentOrNextBlock) {
        m_findings.add(lastLine, FindingKind::Grammar,
                       u"plik kończy się w środku bloku (brak pustego wiersza zamykającego)"_s);
    }
    m_content.fileEnd(lastLine);
}

}  // namespace tallyport
