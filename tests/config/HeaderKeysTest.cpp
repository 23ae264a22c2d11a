#include "config/HeaderKeys.h"
#include "tests/common/TempDir.h"

#include "tests/common/QtPrinters.h"

#include <gtest/gtest.h>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

TEST(HeaderKeysTest, CreatesMissingKeysWithTheirDefaults) {
    test::TempDir dir;
    const IniFile ini(dir.filePath(u"t.ini"_s));
    const HeaderKeys keys = prepareHeaderKeys(ini);
    EXPECT_EQ(keys.info, kDefaultInfo);
    EXPECT_EQ(keys.infoVersion, u"1.05");
    EXPECT_EQ(dir.read(u"t.ini"_s),
              "[Naglowek]\r\n"
              "info=0,1250,\"WinVantora\",\"ADMIN\",\"Administrator\",\"Administrator\",,,,,"
              "\"MAG\",,,,1,\r\n"
              "infoVersion=\"1.05\"\r\n");
}

TEST(HeaderKeysTest, MigratesAnOldVersionField) {
    const struct {
        const char* storedInfo;
        const char* storedVersion;
        const char16_t* info;
        const char16_t* version;
        const char* infoLineAfter;
    } cases[] = {
        {"\"1.05\",0,1250,\"X\",", "\"1.06\"", u"0,1250,\"X\",", u"1.06", "info=0,1250,\"X\","},
        {"\"1.0 no comma", "1.06", u"\"1.0 no comma", u"1.06", "info=\"1.0 no comma"},
        {"0,1250,", "", u"0,1250,", u"", "info=0,1250,"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        dir.write(u"t.ini"_s, QByteArray("[Naglowek]\r\ninfo=") + c.storedInfo +
                                  "\r\ninfoVersion=" + c.storedVersion + "\r\n");
        const HeaderKeys keys = prepareHeaderKeys(IniFile(dir.filePath(u"t.ini"_s)));
        EXPECT_EQ(keys.info, QStringView(c.info)) << c.storedInfo;
        EXPECT_EQ(keys.infoVersion, QStringView(c.version)) << c.storedInfo;
        EXPECT_TRUE(dir.read(u"t.ini"_s).contains(QByteArray(c.infoLineAfter) + "\r\n"))
            << c.storedInfo;
    }
}

TEST(HeaderKeysTest, RefusedWriteStops) {
    test::TempDir dir;
    EXPECT_THROW(prepareHeaderKeys(IniFile(dir.filePath(u"missing/t.ini"_s))), IniFileError);
}

}  // namespace
}  // namespace tallyport
