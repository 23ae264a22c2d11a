#include "support/IniDocument.h"

#include "tests/common/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tallyport {
namespace {

// Look-ups answer from an index; every edit that adds a line moves the lines after it, and the
// answers must follow.
TEST(IniDocumentTest, LookUpsFollowEveryEdit) {
    IniDocument document = IniDocument::parse(
        u"[Kategorie Dokumentów]\r\nFV=1\r\n[Main]\r\nA=1\r\n; [Main] once more below\r\n"
        u"[main]\r\nA=hidden\r\nB=hidden\r\n"_s);
    EXPECT_EQ(document.value(u"KATEGORIE DOKUMENTÓW", u"fv"), u"1"_s);
    EXPECT_EQ(document.value(u"Main", u"B"), std::nullopt);  // only the first [Main] counts

    document.setValue(u"kategorie dokumentów", u"KOR", u"2");  // inserted: later lines move
    document.setValue(u"Nowa", u"X", u"3");                    // appended with its section
    document.addSection(u"Pusta");
    document.setValue(u"MAIN", u"b", u"4");  // inserted into the first [Main]
    document.setValue(u"Main", u"a", u"5");  // replaced in place, spelling kept

    const struct {
        const char16_t* section;
        const char16_t* key;
        std::optional<QString> value;
    } expected[] = {
        {u"Kategorie Dokumentów", u"FV", u"1"_s},
        {u"Kategorie Dokumentów", u"KOR", u"2"_s},
        {u"Main", u"A", u"5"_s},
        {u"Main", u"B", u"4"_s},
        {u"Nowa", u"X", u"3"_s},
        {u"Pusta", u"X", std::nullopt},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(document.value(e.section, e.key), e.value)
            << QStringView(e.section).toString().toStdString() << "/"
            << QStringView(e.key).toString().toStdString();
    }
    EXPECT_TRUE(document.hasSection(u"PUSTA"));
    EXPECT_EQ(document.toText(),
              u"[Kategorie Dokumentów]\r\nFV=1\r\nKOR=2\r\n[Main]\r\nA=5\r\nb=4\r\n"
              u"; [Main] once more below\r\n[main]\r\nA=hidden\r\nB=hidden\r\n[Nowa]\r\nX=3\r\n"
              u"[Pusta]\r\n"_s);
}

}  // namespace
}  // namespace tallyport
