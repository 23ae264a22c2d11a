#include "registry/RegistryPathLookup.h"

#include "tests/registry/RegistryTestSupport.h"

using namespace Qt::StringLiterals;

namespace tallyport {
namespace {

using test::RegistryEngineTest;

// The tree: GLOBAL (1) > Łódź (2) > value Źródło (3), a key Źródło (4) beside the value.
class RegistryPathLookupTest : public RegistryEngineTest {
protected:
    void SetUp() override {
        RegistryEngineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        insert(1, 0, u"K"_s, u"GLOBAL"_s);
        insert(2, 1, u"K"_s, u"Łódź"_s);
        insert(3, 2, u"V"_s, u"Źródło"_s);
        insert(4, 2, u"K"_s, u"Źródło"_s);
        lookup.SetSession(&session());
    }

    void insert(int id, int parent, const QString& keyType, const QString& name) {
        execute(
            u"INSERT INTO REJESTR (ID, SECURITYLEVEL, PARENTKEYID, KEYTYPE, NAME, DATATYPE)"
            " VALUES (%1, 1000, %2, '%3', '%4', 'S')"_s.arg(id)
                .arg(parent)
                .arg(keyType, name));
    }

    qint64 idOf(const QStringList& names, EntryKind kind) {
        const std::optional<RegistryEntry> entry = lookup.find(names, kind);
        return entry ? entry->id : 0;
    }

    RegistryPathLookup lookup;
};
TALLYPORT_ENGINE_TEST_SUITE(RegistryPathLookupTest);

TEST_P(RegistryPathLookupTest, NamesMatchInAnyCaseByUnicodeRulesAndKindsApart) {
    const struct {
        QStringList names;
        EntryKind kind;
        qint64 id;  // 0: not found
    } cases[] = {
        {{u"GLOBAL"_s, u"Łódź"_s}, EntryKind::Key, 2},
        {{u"global"_s, u"ŁÓDŹ"_s}, EntryKind::Key, 2},
        {{u"Global"_s, u"łódź"_s, u"ŹRÓDŁO"_s}, EntryKind::Value, 3},
        {{u"GLOBAL"_s, u"łódź"_s, u"źródło"_s}, EntryKind::Key, 4},
        {{u"GLOBAL"_s, u"Łódź"_s, u"Źródło"_s}, EntryKind::Any, 3},  // the first made
        {{u"GLOBAL"_s, u"Lodz"_s}, EntryKind::Key, 0},
        {{u"ŁÓDŹ"_s}, EntryKind::Key, 0},                 // not under the root
        {{u"GLOBAL"_s, u"Łódź"_s}, EntryKind::Value, 0},  // a key, not a value
        {{u"GLOBAL"_s, u"Łódź "_s}, EntryKind::Key, 0},   // blanks count
        {{u"GLOBAL"_s, u"Łódź"_s, u"x"_s, u"y"_s}, EntryKind::Any, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.join(u'\\').toStdString());
        EXPECT_EQ(idOf(c.names, c.kind), c.id);
        EXPECT_EQ(idOf(c.names, c.kind), c.id);  // the same again, kept or not
    }
    const std::optional<RegistryEntry> child = lookup.findChild(1, u"łÓdŹ"_s, EntryKind::Key);
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(child->name, u"Łódź"_s);
    EXPECT_EQ(child->parentKeyId, 1);
}

TEST_P(RegistryPathLookupTest, KeptIdsServeRepeatsUntilTheRowGoesOrAreForgotten) {
    const QStringList path{u"GLOBAL"_s, u"Łódź"_s, u"Źródło"_s};
    ASSERT_EQ(idOf(path, EntryKind::Value), 3);

    // A repeat reads the kept id: a rename behind the lookup's back goes unseen...
    execute(u"UPDATE REJESTR SET NAME = 'Ujście' WHERE ID = 3"_s);
    EXPECT_EQ(idOf(path, EntryKind::Value), 3);
    // ...until the kept ids are forgotten.
    lookup.forgetAll();
    EXPECT_EQ(idOf(path, EntryKind::Value), 0);
    EXPECT_EQ(idOf({u"GLOBAL"_s, u"Łódź"_s, u"UJŚCIE"_s}, EntryKind::Value), 3);

    // A kept row that has gone is looked up afresh and found again under its new id.
    execute(u"DELETE FROM REJESTR WHERE ID = 3"_s);
    insert(7, 2, u"V"_s, u"Ujście"_s);
    EXPECT_EQ(idOf({u"GLOBAL"_s, u"łódź"_s, u"ujście"_s}, EntryKind::Value), 7);
    // Another kind of the same path is kept apart.
    EXPECT_EQ(idOf({u"GLOBAL"_s, u"łódź"_s, u"ujście"_s}, EntryKind::Key), 0);
}

}  // namespace
}  // namespace tallyport
