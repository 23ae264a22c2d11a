/*
 * Checks the free registry path helpers and the security level texts without any database:
 * DecodePath splitting a path into names, NormalizePath and CodePath building path text back,
 * CheckCorrectChars and SeparatePathIdent preparing names, and
 * TdmAccRejestr::GetSecurityLevelDesc. Each test is a plain gtest test of inputs against expected
 * outputs.
 */
#include "registry/RegistryPath.h"
#include "registry/TdmAccRejestr.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tallyport {
namespace {

// One input path with the names DecodePath must give for it when asked to upper-case.
struct DecodeCase {
    QString path;
    QStringList names;
};

TEST(RegistryPathTest, DecodesEveryFormOfAPathToItsNames) {
    const QStringList globalRewizor{u"GLOBAL"_s, u"REWIZOR"_s};
    // Backslash and slash both separate and blanks around a name are trimmed; one leading or
    // trailing separator is dropped, an empty name ends the decode, a single name with no leading
    // separator gives nothing, and each character outside the ANSI code page comes back as a
    // question mark.
    const std::vector<DecodeCase> cases{
        {u"GLOBAL/Rewizor"_s, globalRewizor},
        {u"\\GLOBAL\\Rewizor\\"_s, globalRewizor},
        {u"/GLOBAL/Rewizor"_s, globalRewizor},
        {u"  \\GLOBAL/ Rewizor \\  "_s, globalRewizor},
        {u"\\\\GLOBAL\\Rewizor"_s, globalRewizor},     // a doubled leading separator is dropped
        {u"GLOBAL//Rewizor/Output"_s, {u"GLOBAL"_s}},  // a doubled one inside ends the path
        {u"\\\\\\GLOBAL"_s, {}},
        {u"X"_s, {}},
        {u"\\"_s, {}},
        {u""_s, {}},
        {u"\\X"_s, {u"X"_s}},
        {u"a\\zażółć"_s, {u"A"_s, u"ZAŻÓŁĆ"_s}},
        {u"a\\日本"_s, {u"A"_s, u"??"_s}},  // outside the ANSI code page
    };
    for (const DecodeCase& c : cases) {
        // The path is streamed with a failure so the failing case can be told apart.
        EXPECT_EQ(DecodePath(c.path, true), c.names) << c.path.toStdString();
    }
    // With false the names keep the case they were given in.
    EXPECT_EQ(DecodePath(u"/GLOBAL/Rewizor"_s, false), (QStringList{u"GLOBAL"_s, u"Rewizor"_s}));
}

TEST(RegistryPathTest, NormalisesSeparatorsAndAppendsTheValueName) {
    // NormalizePath writes slashes with one leading and none trailing, appends its second argument
    // trimmed as the last name, and turns an empty path into the root "/"; CodePath joins with
    // backslashes behind a leading one.
    EXPECT_EQ(NormalizePath(u"\\GLOBAL\\Rewizor\\"_s), u"/GLOBAL/Rewizor"_s);
    EXPECT_EQ(NormalizePath(u"GLOBAL"_s, u" OutputDir "_s), u"/GLOBAL/OutputDir"_s);
    EXPECT_EQ(NormalizePath(u"X"_s), u"/X"_s);
    EXPECT_EQ(NormalizePath(u""_s), u"/"_s);
    EXPECT_EQ(CodePath({u"GLOBAL"_s, u"Rewizor"_s}), u"\\GLOBAL\\Rewizor"_s);
}

TEST(RegistryPathTest, SanitisesNamesAndSeparatesTheValueName) {
    // Outer blanks are trimmed, an inner blank is kept, and each apostrophe, slash and backslash
    // becomes x.
    EXPECT_EQ(CheckCorrectChars(u" it's a/b\\c "_s), u"itxs axbxc"_s);

    QString path;
    QString ident;
    // The split is at the last separator of either kind, and the path part keeps its separators as
    // given.
    EXPECT_TRUE(SeparatePathIdent(u"\\GLOBAL/Rewizor\\OutputDir"_s, path, ident));
    EXPECT_EQ(path, u"\\GLOBAL/Rewizor"_s);
    EXPECT_EQ(ident, u"OutputDir"_s);
    // Fails when there is no separator or nothing follows the last one.
    EXPECT_FALSE(SeparatePathIdent(u"OutputDir"_s, path, ident));
    EXPECT_FALSE(SeparatePathIdent(u"\\GLOBAL\\"_s, path, ident));
}

TEST(RegistryPathTest, DescribesSecurityLevels) {
    // True asks for the long text and false for the short one; 999 and 0 match none of the named
    // levels and get the fallback texts.
    EXPECT_EQ(TdmAccRejestr::GetSecurityLevelDesc(100, true), u"Użytkownik"_s);
    EXPECT_EQ(TdmAccRejestr::GetSecurityLevelDesc(500, false), u"s"_s);
    EXPECT_EQ(TdmAccRejestr::GetSecurityLevelDesc(1000, true), u"Administrator"_s);
    EXPECT_EQ(TdmAccRejestr::GetSecurityLevelDesc(1001, true), u"Tylko do odczytu"_s);
    EXPECT_EQ(TdmAccRejestr::GetSecurityLevelDesc(1001, false), u" -  "_s);
    EXPECT_EQ(TdmAccRejestr::GetSecurityLevelDesc(999, true), u"-"_s);
    EXPECT_EQ(TdmAccRejestr::GetSecurityLevelDesc(0, false), u" .  "_s);
}

}  // namespace
}  // namespace tallyport
