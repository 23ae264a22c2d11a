/*
 * Tests the sqltext helpers on statement text alone, with no database connection. toPositional
 * turns named parameters into question marks and reports their order, macroNames and expandMacros
 * find and substitute ampersand macros, splitReturningInto separates a RETURNING ... INTO tail,
 * and splitScript cuts a script into statements. Each test compares the whole output with literal
 * text, so quoted text, comments, dollar quotes and PL/SQL blocks must come through untouched.
 */
#include "sql/SqlText.h"
#include "tests/common/QtPrinters.h"

#include <gtest/gtest.h>

namespace tallyport::sqltext {
namespace {

using namespace Qt::StringLiterals;

// One case holds the input, the expected rewritten text, and the parameter names in the order
// their question marks appear.
struct PositionalCase {
    const char16_t* sql;
    const char16_t* text;
    QStringList order;
};

TEST(SqlTextTest, ParametersBecomePositionalOutsideLiteralsAndComments) {
    const PositionalCase cases[] = {
        {u"SELECT * FROM T WHERE ID = :ID AND P = :id",
         u"SELECT * FROM T WHERE ID = ? AND P = ?",
         {u"ID"_s, u"id"_s}},
        {u"SELECT ':x', \":y\" FROM T WHERE A = :a",
         u"SELECT ':x', \":y\" FROM T WHERE A = ?",
         {u"a"_s}},
        {u"SELECT 'it''s :x' || :b", u"SELECT 'it''s :x' || ?", {u"b"_s}},
        {u"SELECT a::text, b FROM t WHERE c = :c;",
         u"SELECT a::text, b FROM t WHERE c = ?",
         {u"c"_s}},
        {u"--ilosc: pozycji\nSELECT /* :no */ :p1", u" \nSELECT   ?", {u"p1"_s}},
        {u"SELECT $$ :body $$, $t$ ; $t$ FROM x WHERE y = :y",
         u"SELECT $$ :body $$, $t$ ; $t$ FROM x WHERE y = ?",
         {u"y"_s}},
        {u"SELECT V$SESSION FROM DUAL", u"SELECT V$SESSION FROM DUAL", {}},
    };
    for (const PositionalCase& c : cases) {
        const PositionalStatement result = toPositional(QStringView(c.sql));
        EXPECT_EQ(result.text, QString::fromUtf16(c.text))
            << QString::fromUtf16(c.sql).toStdString();
        EXPECT_EQ(result.parameterOrder, c.order) << QString::fromUtf16(c.sql).toStdString();
    }
    // Unlike parameterOrder, parameterNames lists each name once without regard to case and keeps
    // its first spelling, so ":Id" and ":ID" give only "Id".
    EXPECT_EQ(parameterNames(u"WHERE A = :Id OR B = :ID OR C = :other"),
              (QStringList{u"Id"_s, u"other"_s}));
}

TEST(SqlTextTest, MacrosAreReplacedOrRemoved) {
    // Only the unquoted "&Period" counts as a macro; "&NotAMacro" sits inside a string literal and
    // is left alone.
    const QString sql = u"SELECT * FROM T WHERE S = 0 &Period ORDER BY '&NotAMacro'"_s;
    EXPECT_EQ(macroNames(sql), QStringList{u"Period"_s});
    // The callback returns the same answer for any macro name; nullopt means the macro is removed.
    auto expand = [&](std::optional<QString> text) {
        return expandMacros(sql, [&](QStringView) { return text; });
    };
    EXPECT_EQ(expand(u"AND D >= :DataOd"_s),
              u"SELECT * FROM T WHERE S = 0 AND D >= :DataOd ORDER BY '&NotAMacro'"_s);
    // Removing the macro keeps the spaces on both sides of it, hence the two spaces after "0".
    EXPECT_EQ(expand(std::nullopt), u"SELECT * FROM T WHERE S = 0  ORDER BY '&NotAMacro'"_s);
}

TEST(SqlTextTest, ReturningIntoSplitsIntoStatementAndTargets) {
    // The INTO list is cut off and its names become the targets. The statement keeps "returning
    // ID, NAME" and its own input parameters.
    const auto split = splitReturningInto(
        u"insert into REJESTR (ID, NAME) values (NULLIF(:ID, 0), :NAME)\n"
        u"returning ID, NAME into :ID, :NAME");
    ASSERT_TRUE(split.has_value());
    EXPECT_EQ(
        split->statement,
        u"insert into REJESTR (ID, NAME) values (NULLIF(:ID, 0), :NAME)\nreturning ID, NAME"_s);
    EXPECT_EQ(split->targets, (QStringList{u"ID"_s, u"NAME"_s}));

    // No split happens for a RETURNING without INTO, for an INTO with no RETURNING, or for a
    // "returning into" nested inside parentheses.
    EXPECT_FALSE(splitReturningInto(u"insert into T values (1) returning ID").has_value());
    EXPECT_FALSE(splitReturningInto(u"SELECT a INTO b FROM c").has_value());
    EXPECT_FALSE(
        splitReturningInto(u"insert into T select x from (select 1 returning into) q").has_value());
}

TEST(SqlTextTest, ScriptSplitsAtTopLevelSemicolonsAndSlashLines) {
    const QString script =
        uR"(-- header comment only;
CREATE TABLE A (X varchar(10) DEFAULT ';');
CREATE FUNCTION f() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    NEW.ID := 1;
    RETURN NEW;
END;
$$;
CREATE TRIGGER t AFTER INSERT ON A BEGIN
    UPDATE A SET X = 'y'; DELETE FROM A WHERE 0;
END;
CREATE TRIGGER p BEFORE INSERT ON A FOR EACH ROW EXECUTE FUNCTION f();
SELECT 1 FROM A
/
SELECT 4 / 2 FROM A
)"_s;
    // Six statements are expected. Semicolons inside a comment, a quoted default, a dollar-quoted
    // function body or a trigger's BEGIN...END do not split. A "/" alone on its line ends a
    // statement, while "4 / 2" inside a line does not.
    const QStringList statements = splitScript(script);
    ASSERT_EQ(statements.size(), 6) << statements.join(u"\n----\n"_s).toStdString();
    EXPECT_TRUE(statements[0].endsWith(u"DEFAULT ';')"_s));
    EXPECT_TRUE(statements[1].endsWith(u"END;\n$$"_s));
    // A block statement keeps the semicolon after its END.
    EXPECT_TRUE(statements[2].endsWith(u"WHERE 0;\nEND;"_s));
    // An ordinary statement loses its closing semicolon.
    EXPECT_TRUE(statements[3].endsWith(u"FUNCTION f()"_s));
    EXPECT_EQ(statements[4], u"SELECT 1 FROM A"_s);
    EXPECT_EQ(statements[5], u"SELECT 4 / 2 FROM A"_s);
}

// Oracle's PL/SQL as its own tools read a script: a block runs to its "/" line whatever it holds,
// and keeps the semicolon after its END.
TEST(SqlTextTest, PlSqlBlocksStayWholeUpToTheirSlashLine) {
    // The name labels each case through SCOPED_TRACE, so a failure shows which script broke.
    const struct {
        const char* name;
        const char16_t* script;
        QStringList statements;
    } cases[] = {
        {"a procedure with nested blocks, quotes and comments",
         uR"(CREATE OR REPLACE PROCEDURE p(a NUMBER) IS
  x VARCHAR2(10) := 'a;b';  -- not the end;
BEGIN
  IF a > 0 THEN
    BEGIN x := '/'; END;
  END IF;
  /* a comment;
  /
  */
END p;
/
SELECT 1 FROM DUAL;)",
         {u"CREATE OR REPLACE PROCEDURE p(a NUMBER) IS\n  x VARCHAR2(10) := 'a;b';  -- not the "
          u"end;\nBEGIN\n  IF a > 0 THEN\n    BEGIN x := '/'; END;\n  END IF;\n  /* a comment;\n"
          u"  /\n  */\nEND p;"_s,
          u"SELECT 1 FROM DUAL"_s}},
        {"an anonymous block with a declaration and a loop",
         uR"(DECLARE
  n NUMBER := 0;
BEGIN
  FOR r IN (SELECT 1 FROM DUAL) LOOP n := n + 1; END LOOP;
END;
/
DROP TABLE T)",
         {u"DECLARE\n  n NUMBER := 0;\nBEGIN\n  FOR r IN (SELECT 1 FROM DUAL) LOOP n := n + 1; "
          u"END LOOP;\nEND;"_s,
          u"DROP TABLE T"_s}},
        {"a text holding a slash line",
         u"BEGIN\n  INSERT INTO T VALUES ('\n/\n');\nEND;\n/\n",
         {u"BEGIN\n  INSERT INTO T VALUES ('\n/\n');\nEND;"_s}},
        {"a package body of two procedures",
         uR"(CREATE PACKAGE BODY k AS
  PROCEDURE a IS BEGIN NULL; END a;
  PROCEDURE b IS BEGIN NULL; END b;
END k;
/)",
         {u"CREATE PACKAGE BODY k AS\n  PROCEDURE a IS BEGIN NULL; END a;\n  PROCEDURE b IS BEGIN "
          u"NULL; END b;\nEND k;"_s}},
        {"an Oracle trigger with a declaration, CASE and IF",
         uR"(CREATE OR REPLACE TRIGGER REJESTR_ID BEFORE INSERT ON REJESTR FOR EACH ROW
DECLARE
  v NUMBER;
BEGIN
  v := CASE WHEN :NEW.ID = 0 THEN NULL ELSE :NEW.ID END;
  IF v IS NULL THEN SELECT REJESTR_SEQ.NEXTVAL INTO :NEW.ID FROM DUAL; END IF;
END;
/
CREATE INDEX I ON T (X);)",
         {u"CREATE OR REPLACE TRIGGER REJESTR_ID BEFORE INSERT ON REJESTR FOR EACH ROW\nDECLARE\n"
          u"  v NUMBER;\nBEGIN\n  v := CASE WHEN :NEW.ID = 0 THEN NULL ELSE :NEW.ID END;\n  IF v "
          u"IS NULL THEN SELECT REJESTR_SEQ.NEXTVAL INTO :NEW.ID FROM DUAL; END IF;\nEND;"_s,
          u"CREATE INDEX I ON T (X)"_s}},
        {"a transaction begun and committed",
         u"BEGIN;\nUPDATE T SET X = 1;\nCOMMIT;",
         {u"BEGIN"_s, u"UPDATE T SET X = 1"_s, u"COMMIT"_s}},
        {"alternative quotes holding quotes, semicolons and a slash line",
         u"BEGIN\n  x := q'[it's; done\n/\n]' || Nq'{a'b}' || q'!;!';\nEND;\n/\n"
         u"SELECT q'(a;b)' FROM DUAL;\nSELECT 2 FROM DUAL",
         {u"BEGIN\n  x := q'[it's; done\n/\n]' || Nq'{a'b}' || q'!;!';\nEND;"_s,
          u"SELECT q'(a;b)' FROM DUAL"_s, u"SELECT 2 FROM DUAL"_s}},
        {"a unit naming itself by its inquiry directives",
         u"CREATE PROCEDURE p IS\nBEGIN\n  log($$PLSQL_UNIT, $$PLSQL_LINE);\nEND;\n/\n"
         u"SELECT 3 FROM DUAL",
         {u"CREATE PROCEDURE p IS\nBEGIN\n  log($$PLSQL_UNIT, $$PLSQL_LINE);\nEND;"_s,
          u"SELECT 3 FROM DUAL"_s}},
    };
    // These cases cover several things. A "/" inside a block comment, a string or a q-quote does
    // not end a block. "$$PLSQL_UNIT" is not a dollar quote. "BEGIN;" is a statement of its own,
    // not the start of a block.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(splitScript(QString::fromUtf16(c.script)), c.statements);
    }
}

// A long line of divisions: every slash is looked at, and none is alone on its line.
TEST(SqlTextTest, LongLineOfSlashesIsOneStatement) {
    // The line has 80000 copies of "/1". The semicolon and the slash line after it together close
    // one statement and add no empty one.
    const QString divisions = u"SELECT 1"_s + u"/1"_s.repeated(80000) + u" FROM DUAL"_s;
    EXPECT_EQ(splitScript(divisions + u";\n/\n"_s), QStringList{divisions});
}

}  // namespace
}  // namespace tallyport::sqltext
