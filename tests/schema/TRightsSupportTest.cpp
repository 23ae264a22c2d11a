/*
 * Tests TRightsSupport, which adds or removes a right bit in the UPRAWNIENIA byte block of every
 * row of UZYTKOWNIK and of AKTOR. Rows are written with insert and read back with rightsOf.
 * Expected blocks come from rightsWith, which places 32-bit words at byte offset group times four.
 * Each test runs the same checks on both tables through the member-function pointers in kHolders.
 */
#include "schema/Schema.h"
#include "schema/TRightsSupport.h"
#include "sql/access/TOraQuery.h"
#include "sql/access/TOraSQL.h"
#include "support/Error.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/TestDatabase.h"
#include "tests/schema/SchemaTestSupport.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <map>

namespace tallyport::test {
namespace {

using namespace Qt::StringLiterals;

using Words = std::map<int, quint32>;

// 404 bytes holding the given words, least significant byte first.
QByteArray rightsWith(const Words& words) {
    // The block always has the full layout size, and groups that are not named stay zero.
    QByteArray rights(TRightsSupport::kRightsSize, '\0');
    for (const auto& [group, word] : words) {
        // Group g takes bytes 4g to 4g+3, so in the 404-byte block group 100 is the last that
        // fits.
        qToLittleEndian(word, rights.data() + group * 4);
    }
    return rights;
}

class TRightsSupportTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!IsSkipped()) {
            createCentralSchema(session());
        }
    }

    // A row of UZYTKOWNIK or AKTOR; a null value leaves UPRAWNIENIA empty.
    void insert(const QString& table, int id, const QByteArray& rights) {
        TOraSQL command(&session());
        command.SetSQL(
            u"INSERT INTO %1 (ID, NAZWA, UPRAWNIENIA, AKTYWNY) "
            "VALUES (:ID, :NAZWA, :UPRAWNIENIA, 1)"_s.arg(table));
        command.ParamByName(u"ID"_s).SetAsInteger(id);
        command.ParamByName(u"NAZWA"_s).SetAsString(u"Wiersz %1"_s.arg(id));
        // Only a null QByteArray clears the parameter, which leaves the column as SQL NULL.
        if (rights.isNull()) {
            command.ParamByName(u"UPRAWNIENIA"_s).Clear();
        } else {
            command.ParamByName(u"UPRAWNIENIA"_s).SetAsBytes(rights);
        }
        command.Execute();
    }

    QByteArray rightsOf(const QString& table, int id) {
        TOraQuery query(&session());
        query.SetSQL(u"SELECT UPRAWNIENIA, NAZWA FROM %1 WHERE ID = :ID"_s.arg(table));
        query.ParamByName(u"ID"_s).SetAsInteger(id);
        query.Open();
        // Checking NAZWA as well shows that the update left the row's other columns alone.
        EXPECT_EQ(query.FieldByName(u"NAZWA"_s).AsString(), u"Wiersz %1"_s.arg(id));
        return query.FieldByName(u"UPRAWNIENIA"_s).AsBytes();
    }

    struct Holders {
        QString table;
        // Pointers to one table's add and remove members, so the same test body runs for users and
        // for actors.
        bool (TRightsSupport::*add)(int, quint32);
        bool (TRightsSupport::*remove)(int, quint32);
    };
    const Holders kHolders[2] = {
        {u"UZYTKOWNIK"_s, &TRightsSupport::AddRightToAllUsers,
         &TRightsSupport::RemoveRightFromAllUsers},
        {u"AKTOR"_s, &TRightsSupport::AddRightToAllActors,
         &TRightsSupport::RemoveRightFromAllActors},
    };
};

// Every row gets the bit and is written back at full length. A null block becomes zeros plus the
// bit, a short block keeps its bytes and is padded with zeros, and a longer block is cut to the
// layout.
TEST_P(TRightsSupportTest, AddingSetsTheBitInEveryRowWrittenAsFullLength) {
    QByteArray shortValue("\x01\x02\x03", 3);
    QByteArray longValue = rightsWith({{100, 7}}) + QByteArray(6, '\x55');
    for (const Holders& holders : kHolders) {
        SCOPED_TRACE(holders.table.toStdString());
        insert(holders.table, 1, QByteArray());                       // empty
        insert(holders.table, 2, rightsWith({{69, 0x40000 | 0x1}}));  // already granted
        insert(holders.table, 3, shortValue);
        insert(holders.table, 4, longValue);

        TRightsSupport rights(session());
        // Adding the bit again to row 2, which already holds it, leaves that bit set once.
        EXPECT_TRUE((rights.*holders.add)(69, 0x40000));

        EXPECT_EQ(rightsOf(holders.table, 1), rightsWith({{69, 0x40000}}));
        EXPECT_EQ(rightsOf(holders.table, 2), rightsWith({{69, 0x40001}}));
        // The three bytes 01 02 03 land in group 0 and read little-endian as 0x030201.
        EXPECT_EQ(rightsOf(holders.table, 3), rightsWith({{0, 0x030201}, {69, 0x40000}}));
        // The six extra 0x55 bytes are dropped, while group 100 keeps its 7.
        EXPECT_EQ(rightsOf(holders.table, 4), rightsWith({{69, 0x40000}, {100, 7}}));
    }
}

// The mask bits are cleared only from a word that holds all of them. 0x601 loses 0x600 and becomes
// 0x1, while 0x400 alone is left as it is. An empty block is still written back as a full zeroed
// block.
TEST_P(TRightsSupportTest, RemovingClearsOnlyAWordHoldingTheWholeMask) {
    for (const Holders& holders : kHolders) {
        SCOPED_TRACE(holders.table.toStdString());
        insert(holders.table, 1, rightsWith({{12, 0x400 | 0x200 | 0x1}}));
        insert(holders.table, 2, rightsWith({{12, 0x400}}));  // one of the two bits
        insert(holders.table, 3, QByteArray());

        TRightsSupport rights(session());
        EXPECT_TRUE((rights.*holders.remove)(12, 0x600));

        EXPECT_EQ(rightsOf(holders.table, 1), rightsWith({{12, 0x1}}));
        EXPECT_EQ(rightsOf(holders.table, 2), rightsWith({{12, 0x400}}));
        EXPECT_EQ(rightsOf(holders.table, 3), rightsWith({}));
    }
}

// Row 2 refuses the update, so the call returns false, yet rows 1 and 3 still gain bit 32, turning
// 1 into 33.
TEST_P(TRightsSupportTest, ARowThatCannotBeWrittenFailsTheResultButNotTheOthers) {
    for (const Holders& holders : kHolders) {
        SCOPED_TRACE(holders.table.toStdString());
        for (int id = 1; id <= 3; ++id) {
            insert(holders.table, id, rightsWith({{38, 1}}));
        }
        // The trigger sets row 2 apart from its neighbours.
        refuseUpdatesOfRow(session(), holders.table, 2);

        TRightsSupport rights(session());
        EXPECT_FALSE((rights.*holders.add)(38, 32));

        EXPECT_EQ(rightsOf(holders.table, 1), rightsWith({{38, 33}}));
        EXPECT_EQ(rightsOf(holders.table, 2), rightsWith({{38, 1}}));
        EXPECT_EQ(rightsOf(holders.table, 3), rightsWith({{38, 33}}));
    }
}

// Group 101 lies past the 404-byte layout and -1 lies before it. Both throw Error before anything
// is written, and the user row stays empty.
TEST_P(TRightsSupportTest, AGroupOutsideTheLayoutIsRefusedBeforeAnyRowChanges) {
    insert(u"UZYTKOWNIK"_s, 1, QByteArray());
    TRightsSupport rights(session());
    EXPECT_THROW(rights.AddRightToAllUsers(101, 1), Error);
    EXPECT_THROW(rights.RemoveRightFromAllActors(-1, 1), Error);
    EXPECT_TRUE(rightsOf(u"UZYTKOWNIK"_s, 1).isEmpty());
}

TALLYPORT_ENGINE_TEST_SUITE(TRightsSupportTest);

}  // namespace
}  // namespace tallyport::test
