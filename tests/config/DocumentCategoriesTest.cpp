#include "config/DocumentCategories.h"
#include "tests/common/TempDir.h"

#include "tests/common/QtPrinters.h"

#include <gtest/gtest.h>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

struct CategoryCase {
    const char* file;  // body of section "Kategorie Dokumentow"
    int kind;
    int variant;
    const char16_t* expected;
};

constexpr char kFull[] =
    "FV=faktura\r\nFV-Gotowka=gotowka\r\nFV-Przelew=przelew\r\nFV-Karta=karta\r\n"
    "FV-Czek=czek\r\nFKOR-Przelew=korekta przelew\r\nFKOR-Karta=\r\n"
    "WZ=wz\r\nRW=rw\r\nPZ=pz\r\nMM=mm\r\nKW=kw\r\nKW-doFVK=kw fvk\r\nKP=kp\r\nKP-doFV=kp fv\r\n"
    "KP-doFVK=kp fvk\r\nKP-doParagon=kp pa\r\nParagon=pa\r\nParagon-Karta=pa karta\r\n"
    "Zwrot=zw\r\nRN=rn\r\nPN=pn\r\n";

TEST(DocumentCategoriesTest, LooksUpTheKeyOfKindAndVariant) {
    const CategoryCase cases[] = {
        {kFull, 1, 0, u"faktura"},
        {kFull, 1, 4, u"karta"},
        {kFull, 48, 1, u"gotowka"},
        {kFull, 1, 3, u""},          // no key for payment type 3
        {kFull, 10, 0, u"gotowka"},  // no FKOR-Gotowka: the FV key of cash
        {kFull, 49, 1, u"gotowka"},
        {kFull, 67, 2, u"korekta przelew"},
        {kFull, 10, 4, u""},  // FKOR-Karta present but empty wins
        {kFull, 10, 8, u"czek"},
        {kFull, 10, 3, u""},
        {kFull, 3, 7, u"wz"},
        {kFull, 4, 0, u"rw"},
        {kFull, 5, 0, u"pz"},
        {kFull, 6, 0, u"mm"},
        {kFull, 8, 0, u"kw"},
        {kFull, 8, 10, u"kw fvk"},
        {kFull, 8, 1, u""},
        {kFull, 9, 0, u"kp"},
        {kFull, 9, 1, u"kp fv"},
        {kFull, 9, 10, u"kp fvk"},
        {kFull, 9, 12, u"kp pa"},
        {kFull, 9, 5, u""},
        {kFull, 12, 4, u"pa karta"},
        {kFull, 12, 1, u"pa"},
        {kFull, 17, 0, u"zw"},
        {kFull, 18, 0, u"rn"},
        {kFull, 19, 0, u"pn"},
        {kFull, 30, 0, u"RWKOR"},  // the one key with a default of its own
        {"RWK=\r\n", 30, 0, u""},
        {kFull, 2, 0, u""},
        {"", 1, 1, u""},
        {"fkor-gotowka=\"  quoted \"\r\n", 10, 1, u"  quoted "},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        dir.write(u"t.ini"_s, QByteArray("[Kategorie Dokumentow]\r\n") + c.file);
        EXPECT_EQ(RewizorKategoriaDok(IniFile(dir.filePath(u"t.ini"_s)), c.kind, c.variant),
                  QStringView(c.expected))
            << "kind " << c.kind << " variant " << c.variant;
    }
}

}  // namespace
}  // namespace tallyport
