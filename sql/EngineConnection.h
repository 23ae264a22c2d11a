#pragma once

#include "sql/ConnectionTarget.h"
#include "sql/EOraError.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <span>

namespace tallyport {

class DatabaseDialect;
class ReadConnection;

// A statement of an engine connection with "?" placeholders taken by position, prepared once and
// run any number of times. Every failure raises EOraError with the program's error number.
//
// Values it binds: a null QVariant, whole numbers (int, qint64), double, bool, QString,
// QByteArray, Money and BoundDateTime; the engine binds each in the form its database compares
// (amounts exactly, date-times as "yyyy-MM-dd HH:mm:ss.zzz" text, or to the whole second where
// the database keeps no fraction).
//
// Values it reads: null as a null QVariant; integer columns as qint64; exact decimals (NUMERIC,
// Oracle's NUMBER) as their text with a decimal point ("12.50"), never through a binary float;
// floats as double; text as QString; bytes as QByteArray; timestamps as QDateTime with the clock
// reading the database holds (a date alone may come as QDate, and SQLite's dates are its text).
// The session's conversions (TOraValue) read every one of these forms.
class EngineStatement {
public:
    virtual ~EngineStatement() = default;

    // Runs the statement with one value for each placeholder; the result of an earlier run is
    // dropped first.
    virtual void execute(std::span<const QVariant> values) = 0;

    // The columns of the result, named as the database names them; none for a statement that
    // returns no rows.
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // Moves to the next row; false after the last.
    virtual bool next() = 0;
    virtual QVariant value(int column) const = 0;
    // The rows an insert, update or delete changed.
    virtual qint64 rowsAffected() const = 0;
    // Ends the result before its last row: a reader's lock and a server's cursor go at once.
    virtual void close() = 0;
};

// One open connection to one database on the engine's own client library: the single place
// for that engine's connecting, running statements with bound values, decoding values,
// cancelling, and turning its errors into the program's error numbers.
class EngineConnection {
public:
    virtual ~EngineConnection() = default;

    // The SQL text of the database behind the connection.
    virtual const DatabaseDialect& dialect() const = 0;
    // The database's name as its server reports it (through ODBC, the driver's name for it).
    virtual QString databaseName() const = 0;

    // Raises the loss when the server has ended the connection.
    virtual void requireOpen() = 0;

    // `text` holds "?" placeholders and no text of the program's own markers.
    virtual std::unique_ptr<EngineStatement> prepare(const QString& text) = 0;
    // Runs a text without placeholders as it is (DDL too), dropping any rows it returns.
    virtual void execute(const QString& text) = 0;

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;

    // How long a statement may run or wait for a lock from now on, in whole seconds; 0 is the
    // database's default.
    virtual void setStatementTimeout(int seconds) = 0;
    // Whether "INSERT ... RETURNING col INTO :param" hands the values back as a row.
    virtual bool returnsInsertedValues() const { return true; }

    // Stops the statement the connection's thread is running, when called from another thread;
    // nothing when none runs. The function must not be called once the connection is gone.
    virtual std::function<void()> statementCancel() = 0;

    // The export's bulk reads on this connection; they must not outlive it.
    virtual std::unique_ptr<ReadConnection> openReads() = 0;
};

// Opens the connection a target names. A failure raises EOraError, permanent when waiting cannot
// mend it.
std::unique_ptr<EngineConnection> connectEngine(const ConnectionTarget& target,
                                                const QString& userName, const QString& password);

}  // namespace tallyport
