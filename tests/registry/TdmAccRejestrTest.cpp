/*
 * Exercises TdmAccRejestr, a tree of keys and typed values kept as rows of the REJESTR table, on
 * each engine the suite is instantiated for. SetUp builds a fresh store over the fixture's
 * session, and TearDown destroys it before the base fixture tears down, so the store never
 * outlives the session it was handed. Tests create keys with CheckAndCreatePath or NewKey and
 * values with NewValue. They read values back through readInteger and check both the returned
 * codes and the REJESTR rows directly with SQL. Path spelling, name sanitising, duplicates, busy
 * rows, subtree deletion, renaming and listing each get a test of their own.
 */
#include "registry/TdmAccRejestr.h"

#include "sql/access/TOraSQL.h"
#include "tests/registry/RegistryTestSupport.h"

#include <QElapsedTimer>

#include <future>
#include <thread>

using namespace Qt::StringLiterals;

namespace tallyport {
namespace {

using test::RegistryEngineTest;
using test::RegistryLogWatch;

// Fixture owning one store per test; when the base fixture skips the engine, store stays null and
// no test body runs.
class TdmAccRejestrTest : public RegistryEngineTest {
protected:
    void SetUp() override {
        RegistryEngineTest::SetUp();
        if (!IsSkipped()) {
            // The store is given the session's address, so it can only be made once the base SetUp
            // has set up the session.
            store = std::make_unique<TdmAccRejestr>(&session());
        }
    }
    void TearDown() override {
        // Reset before the base TearDown, because the store holds the address of the session that
        // the base fixture owns.
        store.reset();
        RegistryEngineTest::TearDown();
    }

    // Copies the read into value only when it came back as a qint64; for a string, a date or a
    // failed read, value is left as the caller set it, so callers preset it and rely on the
    // returned code.
    int readInteger(const QString& path, const QString& ident, qint64& value) {
        QChar type;
        RegistryValue read;
        const int code = store->ReadValue(path, ident, type, read);
        if (const auto* number = std::get_if<qint64>(&read)) {
            value = *number;
        }
        return code;
    }

    std::unique_ptr<TdmAccRejestr> store;
};
TALLYPORT_ENGINE_TEST_SUITE(TdmAccRejestrTest);

TEST_P(TdmAccRejestrTest, CreatesAMissingKeyChainAndFindsItUnderEveryPathForm) {
    // CheckAndCreatePath makes both GLOBAL and Rewizor, so with the value there are three rows,
    // all at level 500.
    ASSERT_EQ(store->CheckAndCreatePath(u"\\GLOBAL\\Rewizor"_s, 500), regresult::kOk);
    ASSERT_EQ(store->NewValue(u"GLOBAL/Rewizor"_s, 500, u"Okres"_s, u'I', qint64(12), u""_s),
              regresult::kOk);
    EXPECT_EQ(rowCount(), 3);
    EXPECT_EQ(selectValue(u"SELECT COUNT(*) FROM REJESTR WHERE SECURITYLEVEL = 500"_s).toInt(), 3);

    // Leading, trailing and doubled leading separators, either slash, blanks around the path and
    // any letter case all resolve to the same key.
    for (const QString& path : {u"GLOBAL/Rewizor"_s, u"\\GLOBAL\\Rewizor\\"_s, u"/GLOBAL/Rewizor"_s,
                                u"\\\\global\\REWIZOR"_s, u"  /Global\\rewizor/ "_s}) {
        qint64 value = 0;
        // The value name is trimmed and matched without regard to case, so " okres " finds Okres.
        EXPECT_EQ(readInteger(path, u" okres "_s, value), regresult::kOk) << path.toStdString();
        EXPECT_EQ(value, 12) << path.toStdString();
    }
    // A doubled separator ends the path; a one-character path names a key under the root.
    EXPECT_TRUE(store->PathExist(u"GLOBAL//Nowhere"_s));
    // CheckAndCreatePath answers kEmptyPath both for this path and for the empty one, so Z is made
    // with NewKey under the empty root path instead.
    EXPECT_EQ(store->CheckAndCreatePath(u"Z"_s, 1000), regresult::kEmptyPath);
    EXPECT_EQ(store->NewKey(u""_s, 1000, u"Z"_s), regresult::kOk);
    EXPECT_TRUE(store->PathExist(u"Z"_s));
    EXPECT_EQ(store->CheckAndCreatePath(u""_s, 1000), regresult::kEmptyPath);
}

// Duplicate checks ignore letter case for values and keys alike. A value used as a path gives
// kParentIsValue and a missing parent gives kNotFound, and no refused call adds a row.
TEST_P(TdmAccRejestrTest, ReportsDuplicatesAndWrongKinds) {
    ASSERT_EQ(store->CheckAndCreatePath(u"\\GLOBAL\\Rewizor\\Sub"_s, 1000), regresult::kOk);
    ASSERT_EQ(store->NewValue(u"\\GLOBAL\\Rewizor"_s, 1000, u"OutputDir"_s, u'S', u"c:\\x"_s, {}),
              regresult::kOk);
    const qint64 rows = rowCount();

    EXPECT_EQ(store->NewValue(u"\\GLOBAL\\Rewizor"_s, 1000, u"OUTPUTDIR"_s, u'S', u"y"_s, {}),
              regresult::kDuplicate);
    EXPECT_EQ(store->NewValue(u"\\GLOBAL\\Rewizor\\OutputDir"_s, 1000, u"x"_s, u'S', u"y"_s, {}),
              regresult::kParentIsValue);
    EXPECT_EQ(store->NewValue(u"\\GLOBAL\\Missing"_s, 1000, u"x"_s, u'S', u"y"_s, {}),
              regresult::kNotFound);
    EXPECT_EQ(store->NewKey(u"\\GLOBAL"_s, 1000, u"rewizor"_s), regresult::kDuplicate);
    EXPECT_EQ(store->NewKey(u"\\GLOBAL\\Missing"_s, 1000, u"x"_s), regresult::kNotFound);
    // Renaming a key to its own name in another case matches the key itself and is refused as a
    // duplicate.
    EXPECT_EQ(store->ModKey(u"\\GLOBAL\\Rewizor\\Sub"_s, u"SUB"_s), regresult::kDuplicate);
    EXPECT_EQ(rowCount(), rows);

    qint64 unused = 0;
    EXPECT_EQ(readInteger(u"\\GLOBAL"_s, u"Rewizor"_s, unused), regresult::kWrongKind);  // a key
    // ReadValue reports a missing value as kWrongKind, while ModValue and DelValue report the same
    // case as kNotFound.
    EXPECT_EQ(readInteger(u"\\GLOBAL\\Rewizor"_s, u"Nothing"_s, unused), regresult::kWrongKind);
    EXPECT_EQ(store->ModValue(u"\\GLOBAL\\Rewizor"_s, u"Nothing"_s, u'S', u"x"_s),
              regresult::kNotFound);
    EXPECT_EQ(store->DelValue(u"\\GLOBAL\\Rewizor"_s, u"Nothing"_s), regresult::kNotFound);
    // The name is matched without regard to case, and exactly one row goes.
    EXPECT_EQ(store->DelValue(u"\\GLOBAL\\Rewizor"_s, u"outputdir"_s), regresult::kOk);
    EXPECT_EQ(rowCount(), rows - 1);
}

// Quotes, slashes and backslashes in key and value names are stored as x and the names are
// trimmed. A name written raw and the same name written sanitised therefore reach the same row.
TEST_P(TdmAccRejestrTest, NamesAreSanitisedAndNeverChangeAStatement) {
    ASSERT_EQ(store->CheckAndCreatePath(u"\\GLOBAL\\O'Brien"_s, 1000), regresult::kOk);
    ASSERT_EQ(
        store->NewValue(u"\\GLOBAL\\O'Brien"_s, 1000, u" it's a/b\\c "_s, u'I', qint64(5), {}),
        regresult::kOk);
    // The key is stored as OxBrien, and the trimmed value name as itxs axbxc.
    EXPECT_EQ(selectValue(u"SELECT COUNT(*) FROM REJESTR WHERE NAME IN ('OxBrien', 'itxs axbxc')"_s)
                  .toInt(),
              2);

    qint64 value = 0;
    // The sanitised key path with the raw value name, and the raw path with the sanitised
    // upper-case name, both find the value.
    EXPECT_EQ(readInteger(u"\\GLOBAL\\OXBRIEN"_s, u"it's a/b\\c"_s, value), regresult::kOk);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(readInteger(u"\\GLOBAL\\O'Brien"_s, u"ITXS AXBXC"_s, value), regresult::kOk);

    // The watch collects log text written from here on, so any statement that fails during the
    // loop would show up in it.
    const RegistryLogWatch log;
    for (const QString& injected :
         {u"x' OR '1'='1"_s, u"x') OR 1=1 --"_s, u"'; DELETE FROM REJESTR; --"_s}) {
        // Each text is sanitised into a plain name that matches nothing. Reads give kWrongKind and
        // deletes give kNotFound, and the rows stay three: GLOBAL, OxBrien and the value.
        EXPECT_EQ(readInteger(u"\\GLOBAL\\O'Brien"_s, injected, value), regresult::kWrongKind);
        EXPECT_FALSE(store->PathExist(u"\\GLOBAL\\"_s + injected));
        EXPECT_EQ(store->DelValue(u"\\GLOBAL\\O'Brien"_s, injected), regresult::kNotFound);
    }
    EXPECT_EQ(rowCount(), 3);
    EXPECT_EQ(log.newText(), QString());  // not one statement failed
}

// ModValue retries a row that another open transaction holds. In the first block the row stays
// held, so all three attempts are logged and nothing is written. In the second block the holder
// commits during the retries, so a later attempt writes.
TEST_P(TdmAccRejestrTest, BusyRowIsTriedThreeTimesAndAFailedUpdateIsNoSuccess) {
    ASSERT_EQ(store->NewKey(u""_s, 1000, u"GLOBAL"_s), regresult::kOk);
    ASSERT_EQ(store->NewValue(u"\\GLOBAL"_s, 1000, u"Licznik"_s, u'I', qint64(1), {}),
              regresult::kOk);
    // A short timeout keeps the three attempts within a few seconds.
    store->SetUpdateTimeout(1);
    // The row is held by updating it inside an uncommitted transaction on a second connection.
    const QString holdRow = u"UPDATE REJESTR SET KOMENTARZ = 'held' WHERE NAME = 'Licznik'"_s;

    {  // held for the whole update: three attempts, nothing written, an error code
        const std::unique_ptr<TOraSession> holder = database().connect();
        holder->StartTransaction();
        holder->ExecSQL(holdRow);
        const RegistryLogWatch log;
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(store->ModValue(u"\\GLOBAL"_s, u"Licznik"_s, u'I', qint64(2)), regresult::kError);
        // 3 * 1100 - 100 = 3200 ms: three waits of about 1.1 s each, less 100 ms of slack.
        EXPECT_GE(timer.elapsed(), 3 * 1100 - 100);
        // One log line per attempt, naming the path and the value name.
        EXPECT_EQ(log.newText().count(u"54 = Resource busy [\\GLOBAL Licznik]"_s), 3);
        holder->Rollback();
    }
    qint64 value = 0;
    ASSERT_EQ(readInteger(u"\\GLOBAL"_s, u"Licznik"_s, value), regresult::kOk);
    // The failed update left the original 1 in place.
    EXPECT_EQ(value, 1);

    {  // released after the first attempt: a later one writes
        // The promise is set only after the holder's update has gone through. ModValue therefore
        // always meets a busy row first, and the commit after 1400 ms comes within the retry
        // window.
        std::promise<void> holding;
        std::thread holderThread([this, &holding, &holdRow] {
            const std::unique_ptr<TOraSession> holder = database().connect();
            holder->StartTransaction();
            holder->ExecSQL(holdRow);
            holding.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(1400));
            holder->Commit();
        });
        holding.get_future().wait();
        const RegistryLogWatch log;
        EXPECT_EQ(store->ModValue(u"\\GLOBAL"_s, u"Licznik"_s, u'I', qint64(2)), regresult::kOk);
        // Joined so that the holder's commit and connection are finished before the value is read
        // back.
        holderThread.join();
        EXPECT_GE(log.newText().count(u"54 = Resource busy"_s), 1);
    }
    ASSERT_EQ(readInteger(u"\\GLOBAL"_s, u"Licznik"_s, value), regresult::kOk);
    EXPECT_EQ(value, 2);
}

// Without the subtree flag, DelKey refuses a key that has anything under it. With the flag it
// removes the key, its subkeys and all their values, and leaves sibling keys alone.
TEST_P(TdmAccRejestrTest, DeletesAKeyWithItsWholeSubtreeOnly) {
    for (const QString& path : {u"\\A\\B\\C"_s, u"\\A\\B2"_s}) {
        ASSERT_EQ(store->CheckAndCreatePath(path, 1000), regresult::kOk);
    }
    ASSERT_EQ(store->NewValue(u"\\A"_s, 1000, u"v"_s, u'I', qint64(1), {}), regresult::kOk);
    ASSERT_EQ(store->NewValue(u"\\A\\B"_s, 1000, u"v"_s, u'I', qint64(2), {}), regresult::kOk);
    ASSERT_EQ(store->NewValue(u"\\A\\B\\C"_s, 1000, u"v"_s, u'I', qint64(3), {}), regresult::kOk);
    // Seven rows: keys A, B, C and B2, and one value under each of A, B and C.
    ASSERT_EQ(rowCount(), 7);

    // B has both C and a value under it, so the delete is refused and nothing changes.
    EXPECT_EQ(store->DelKey(u"\\A\\B"_s, false), regresult::kNotDeleted);
    EXPECT_EQ(store->DelKey(u"\\A\\\\B"_s, true), regresult::kNotFound);  // would cut to \A
    EXPECT_EQ(rowCount(), 7);

    const qint64 aId = selectValue(u"SELECT ID FROM REJESTR WHERE NAME = 'A'"_s).toLongLong();
    EXPECT_EQ(store->DelKey(u"\\A\\B"_s, true), regresult::kOk);
    // After the delete, LastKeyID holds the ID of A, the parent of the removed key.
    EXPECT_EQ(store->LastKeyID(), aId);
    EXPECT_EQ(rowCount(), 3);  // A, its value and B2
    EXPECT_FALSE(store->PathExist(u"\\A\\B\\C"_s));
    EXPECT_TRUE(store->PathExist(u"\\A\\B2"_s));
    EXPECT_EQ(store->DelKey(u"\\A\\B2"_s, false), regresult::kOk);  // nothing under it
}

// The old path was read once before the rename, yet afterwards it no longer resolves, and the new
// sanitised name does.
TEST_P(TdmAccRejestrTest, RenamedKeyIsFoundUnderItsNewNameOnly) {
    ASSERT_EQ(store->CheckAndCreatePath(u"\\GLOBAL\\Old"_s, 1000), regresult::kOk);
    ASSERT_EQ(store->NewValue(u"\\GLOBAL\\Old"_s, 1000, u"v"_s, u'I', qint64(1), {}),
              regresult::kOk);
    qint64 value = 0;
    ASSERT_EQ(readInteger(u"\\GLOBAL\\Old"_s, u"v"_s, value), regresult::kOk);  // now cached

    // The new name New's is stored as Newxs, and LastKeyID then points at the renamed row.
    EXPECT_EQ(store->ModKey(u"\\GLOBAL\\Old"_s, u"New's"_s), regresult::kOk);
    EXPECT_EQ(store->LastKeyID(),
              selectValue(u"SELECT ID FROM REJESTR WHERE NAME = 'Newxs'"_s).toLongLong());
    EXPECT_EQ(readInteger(u"\\GLOBAL\\Old"_s, u"v"_s, value), regresult::kWrongKind);
    EXPECT_EQ(readInteger(u"\\GLOBAL\\Newxs"_s, u"v"_s, value), regresult::kOk);
    EXPECT_EQ(store->ModKey(u"\\GLOBAL\\Gone"_s, u"x"_s), regresult::kNotFound);
}

// Workstation names come from WORKSTATIONS keys both at the root and under GLOBAL, whatever their
// letter case. ReadKeys lists only the values a and b of Keys, not its subkey Sub, and gives
// nullopt for a missing key.
TEST_P(TdmAccRejestrTest, ListsValuesCommentsLevelsAndWorkstations) {
    // Before any key exists, the list is empty rather than a failure.
    EXPECT_EQ(store->GetWorkstationNames(), QStringList());
    for (const QString& path : {u"\\WORKSTATIONS\\ST1"_s, u"\\WORKSTATIONS\\ST2"_s,
                                u"\\GLOBAL\\workstations\\ST3"_s, u"\\GLOBAL\\Keys\\Sub"_s}) {
        ASSERT_EQ(store->CheckAndCreatePath(path, 1000), regresult::kOk);
    }
    EXPECT_EQ(store->GetWorkstationNames(), (QStringList{u"ST1"_s, u"ST2"_s, u"ST3"_s}));

    ASSERT_EQ(store->NewValue(u"\\GLOBAL\\Keys"_s, 100, u"a"_s, u'S', u"1"_s, u"first"_s),
              regresult::kOk);
    ASSERT_EQ(store->NewValue(u"\\GLOBAL\\Keys"_s, 100, u"b"_s, u'L', qint64(1), {}),
              regresult::kOk);
    EXPECT_EQ(store->ReadKeys(u"\\GLOBAL\\Keys"_s), (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(store->ReadKeys(u"\\GLOBAL\\None"_s), std::nullopt);

    EXPECT_EQ(store->ReadKomentarz(u"\\GLOBAL\\Keys"_s, u"a"_s), u"first"_s);
    // The value name is matched without regard to case, and a missing value gives false.
    EXPECT_TRUE(store->ModKomentarz(u"\\GLOBAL\\Keys"_s, u"A"_s, u"drugi"_s));
    EXPECT_EQ(store->ReadKomentarz(u"\\GLOBAL\\Keys"_s, u"a"_s), u"drugi"_s);
    EXPECT_FALSE(store->ModKomentarz(u"\\GLOBAL\\Keys"_s, u"none"_s, u"x"_s));

    int level = 0;
    // GetSecurityLevel takes the value name as the last element of the path.
    EXPECT_TRUE(store->GetSecurityLevel(u"\\GLOBAL\\Keys\\b"_s, level));
    EXPECT_EQ(level, 100);
    EXPECT_FALSE(store->GetSecurityLevel(u"\\GLOBAL\\Keys\\none"_s, level));
    // On a key, ModSLevel changes that key's own row, which is read back here directly.
    EXPECT_EQ(store->ModSLevel(u"\\GLOBAL\\Keys"_s, 500), regresult::kOk);
    EXPECT_EQ(selectValue(u"SELECT SECURITYLEVEL FROM REJESTR WHERE NAME = 'Keys'"_s).toInt(), 500);
}

// ExecSQL runs arbitrary text. It reports a database error as false plus a log line containing
// "exec sql " rather than as an exception.
TEST_P(TdmAccRejestrTest, ExecSqlReportsInsteadOfRaising) {
    const RegistryLogWatch log;
    EXPECT_TRUE(store->ExecSQL(u"UPDATE REJESTR SET SECURITYLEVEL = 1"_s));
    EXPECT_FALSE(store->ExecSQL(u"UPDATE NO_SUCH_TABLE SET X = 1"_s));
    EXPECT_TRUE(log.newText().contains(u"exec sql "_s));
}

}  // namespace
}  // namespace tallyport
