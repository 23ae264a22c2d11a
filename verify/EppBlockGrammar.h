#pragma once

#include "verify/EppSection.h"
#include "verify/Findings.h"

#include <QStringView>

#include <optional>

namespace tallyport {

class EppContentChecker;

// The block structure of the export file: "[INFO]" and its record, then blocks that each open
// with "[NAGLOWEK]" and close with an empty line: a document (its header record, and its VAT
// rows under "[ZAWARTOSC]") or a named section (its name, "[ZAWARTOSC]", its records). Hands
// every record to the content checks in its place; after a line out of place it reports once
// and picks the structure up again at the next tag.
class EppBlockGrammar {
public:
    EppBlockGrammar(EppContentChecker& content, Findings& findings);

    void line(qsizetype number, QStringView text);
    void end(qsizetype lastLine);

private:
    enum class Expect {
        InfoTag,
        InfoRecord,
        InfoEnd,
        BlockStart,
        BlockHead,
        HeadEnd,
        DocumentContentOrNextBlock,
        ContentTag,
        Records,
    };

    void blockHead(qsizetype number, QStringView text);
    void records(qsizetype number, QStringView text);
    void outOfPlace(qsizetype number, QStringView text);
    bool inSection() const { return m_section.has_value() || m_unknownSection; }

    EppContentChecker& m_content;
    Findings& m_findings;
    Expect m_expect = Expect::InfoTag;
    std::optional<EppSection> m_section;  // the named section being read
    bool m_unknownSection = false;        // a section of a name the format does not have
    std::optional<EppSection> m_lastSection;
    bool m_lost = false;  // after a line out of place, until the next tag
};

}  // namespace tallyport
