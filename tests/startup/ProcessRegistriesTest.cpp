/*
 * Checks the process-wide global, local and user registries: opening each on its default path,
 * what a checked open does when that path is missing, reopening onto the same object, the security
 * level a registry gets, and CloseRegs resetting all three to null. Each test runs once for every
 * parameter the engine suite macro supplies, and TearDown closes the registries before the base
 * fixture tears down, so the next test starts with none open.
 */
#include "startup/ProcessRegistries.h"

#include "registry/TRegAccess.h"
#include "registry/TdmAccRejestr.h"
#include "tests/registry/RegistryTestSupport.h"

using namespace Qt::StringLiterals;

namespace tallyport {
namespace {

using test::RegistryEngineTest;

const QString kRewizor = u"Rewizor"_s;

class ProcessRegistriesTest : public RegistryEngineTest {
protected:
    // The registries are process-wide, so they are closed here, before the base fixture's own
    // TearDown runs.
    void TearDown() override {
        CloseRegs();
        RegistryEngineTest::TearDown();
    }
};
TALLYPORT_ENGINE_TEST_SUITE(ProcessRegistriesTest);

TEST_P(ProcessRegistriesTest, ACheckedDefaultPathThatDoesNotExistLeavesTheRoot) {
    // With check set and no \GLOBAL key yet, the open reports failure but still gives a registry
    // on the root: an empty default path and DefaultPathOK false.
    EXPECT_FALSE(OpenGlobalReg(true, &session()));
    TRegAccess& reg = *GlobalReg();
    EXPECT_EQ(reg.pDefaultPath(), QString());
    EXPECT_FALSE(reg.DefaultPathOK());
    EXPECT_TRUE(reg.CheckDefaultPathOK());
    ASSERT_TRUE(reg.WriteString(kRewizor, u"OutputDir"_s, u"c:\\out"_s));
    EXPECT_TRUE(reg.KeyExists(u"\\Rewizor"_s));
    EXPECT_EQ(rowCount(), 2);  // Rewizor directly under the root, and its value

    // Once the own global branch exists, the checked open succeeds, the default path becomes
    // \GLOBAL, and reads find the value written there rather than the one under the root.
    ASSERT_TRUE(
        CreateOwnGlobalReg(&session())->WriteString(kRewizor, u"OutputDir"_s, u"c:\\global"_s));
    EXPECT_TRUE(OpenGlobalReg(true, &session()));
    EXPECT_EQ(GlobalReg()->pDefaultPath(), u"\\GLOBAL"_s);
    EXPECT_EQ(GlobalReg()->ReadString(kRewizor, u"OutputDir"_s, {}), u"c:\\global"_s);
}

TEST_P(ProcessRegistriesTest, ProcessRegistriesOpenOnTheirPathsAndClose) {
    EXPECT_TRUE(OpenGlobalReg(false, &session()));
    // The local open for ST1 fails while that workstation branch is absent, yet LocalReg already
    // returns an object, whose address is kept to compare after the reopen.
    EXPECT_FALSE(OpenLocalReg(u"ST1"_s, true, &session()));
    TRegAccess* const local = LocalReg();
    ASSERT_TRUE(CreateOwnLocalReg(u"ST1"_s, &session())->WriteBool(kRewizor, u"b"_s, true));
    EXPECT_TRUE(OpenLocalReg(u"ST1"_s, true, &session()));
    EXPECT_EQ(LocalReg(), local);  // pointed at its path again, not made anew
    EXPECT_TRUE(LocalReg()->ReadBool(kRewizor, u"b"_s, false));
    // The workstation written through CreateOwnLocalReg is listed by the global registry.
    EXPECT_EQ(GlobalReg()->GetWorkstationNames(), QStringList{u"ST1"_s});

    EXPECT_TRUE(OpenUserReg(u"."_s, false, &session()));
    EXPECT_EQ(UserReg()->SLevel(), reglevel::kSerwis);
    ASSERT_TRUE(UserReg()->WriteInteger(kRewizor, u"u"_s, 1));
    int level = 0;
    // The level is read back through a separate TdmAccRejestr on the same session, at the full
    // path under \USERS\. that the user registry wrote.
    EXPECT_TRUE(TdmAccRejestr(&session()).GetSecurityLevel(u"\\USERS\\.\\Rewizor\\u"_s, level));
    EXPECT_EQ(level, reglevel::kSerwis);

    CloseRegs();
    EXPECT_EQ(GlobalReg(), nullptr);
    EXPECT_EQ(LocalReg(), nullptr);
    EXPECT_EQ(UserReg(), nullptr);
}

}  // namespace
}  // namespace tallyport
