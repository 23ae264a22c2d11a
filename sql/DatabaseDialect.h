#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tallyport {

// Column types that the central schema's definitions name by their meaning.
enum class ColumnKind {
    Money,         // an amount with two decimals
    Percent,       // a rate with two decimals
    DateTime,      // a date with the time of day
    Binary,        // raw bytes
    GeneratedKey,  // an integer primary key that the database assigns on insert
};

// The SQL text that differs between the databases the program reads: SQLite, PostgreSQL and
// Oracle. The statements of the program are written once in portable SQL; every text that cannot
// be is asked of the session's dialect, so that no caller picks behaviour by database. How values
// are bound and errors numbered belongs to each engine's connection.
class DatabaseDialect {
public:
    virtual ~DatabaseDialect() = default;

    // The database's name as the program shows it: "SQLite", "PostgreSQL", "Oracle".
    virtual QString name() const = 0;

    // Statements run once after connecting (formats of the session and the like).
    virtual QStringList sessionSetup() const { return {}; }
    // A cheap statement that proves the link is alive.
    virtual QString pingStatement() const = 0;
    // The server's version as one text, one row and one column: the first of these statements
    // that runs gives it (a newer server's fuller form first).
    virtual QStringList serverVersionStatements() const = 0;
    // Run right after a transaction starts, to make it one read-only state of the database;
    // empty when the transaction itself is that.
    virtual QString snapshotStatement() const = 0;

    // Catalogue questions about the objects of the session's own schema. Objects: parameter
    // :object_type (TABLE, VIEW, INDEX, SEQUENCE, TRIGGER, PROCEDURE, FUNCTION), column
    // OBJECT_NAME upper-cased. Column: parameters :table_name and :column_name, a row when the
    // column exists; both names match without regard to case.
    virtual QString userObjectsStatement() const = 0;
    virtual QString columnExistsStatement() const = 0;

    // A row when the database fills the column itself where an insert leaves it out (a
    // default, an identity, SQLite's row id); parameters :table_name and :column_name.
    virtual QString columnFilledByDatabaseStatement() const = 0;
    // The next value of the named sequence: one row, column ID; empty where the database has
    // no sequences. The name must be checked by the caller: it is written into the text.
    virtual QString sequenceValueStatement(const QString& /*sequence*/) const { return {}; }

    // The type to declare a column of this kind with.
    virtual QString columnType(ColumnKind kind) const = 0;
    // The statement that widens a text column to `length` characters; empty when the database
    // does not enforce declared lengths.
    virtual QString widenTextColumnStatement(const QString& table, const QString& column,
                                             int length) const = 0;
    // A text column's declared length: parameters :table_name and :column_name; one row when
    // the column exists, with DECLARED (the number it was declared with) and HOLDS (how many
    // characters of any kind it surely holds, less than DECLARED for a length in bytes). Empty
    // when the database does not enforce declared lengths.
    virtual QString textColumnLengthStatement() const = 0;

    // A read run many times through ODBC, kept prepared on the server under `name`: where the
    // database's driver sends every run as a new statement with its values written in, for the
    // server to plan anew each time (PostgreSQL's does), these statements prepare it once
    // (`prepare`, from its text with numbered placeholders), run it (`run`, followed by its
    // values in parentheses) and free it (`release`). Nothing where the driver keeps its
    // statements prepared itself.
    struct KeptRead {
        QStringList prepare;
        QString run;
        QString release;
    };
    virtual std::optional<KeptRead> keptOdbcRead(const QString& /*name*/,
                                                 const QString& /*numberedText*/) const {
        return std::nullopt;
    }
};

const DatabaseDialect& sqliteDialect();
const DatabaseDialect& postgresDialect();
// Asks a PostgreSQL server to keep one plan for each statement prepared in the transaction, to
// its end (a thousand keys a run, planned anew, cost more than reading the rows); a server
// before version 12, which has no such choice, plans as before. One row, one column.
QString postgresOnePlanStatement();
const DatabaseDialect& oracleDialect();

// The dialect of a database as ODBC names it (SQL_DBMS_NAME); null for one the program does
// not know.
const DatabaseDialect* dialectForDbmsName(const QString& dbmsName);

}  // namespace tallyport
