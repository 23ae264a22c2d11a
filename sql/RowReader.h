#pragma once

#include "sql/ReadText.h"
#include "support/DateTime.h"
#include "support/Money.h"

#include <QString>

#include <memory>

namespace tallyport {

// One read statement of the export, prepared once and run any number of times, its rows read
// forward by column position (the order of the select list). A null value reads as "", 0,
// money 0 and the zero date-time. Database errors raise EOraError.
class RowReader {
public:
    virtual ~RowReader() = default;

    // Asks for a run ahead of reading it: an engine that runs statements away from the program
    // (a server) may start on it now and work on it while the program works on other rows. The
    // runs asked are read in the order asked, each by run() with the same arguments. Engines
    // that run a statement in the program itself run it then.
    virtual void ask(const ReadArguments& arguments) { static_cast<void>(arguments); }
    // Runs the statement afresh; the rows of an earlier run are dropped.
    virtual void run(const ReadArguments& arguments) = 0;
    // Moves to the next row; false after the last.
    virtual bool next() = 0;

    virtual bool isNull(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    virtual Money money(int column) const = 0;
    virtual QString text(int column) const = 0;
    virtual DateTime dateTime(int column) const = 0;
};

enum class ReadMode {
    // The whole result is read at once: a chunk's side rows.
    Result,
    // The rows are stepped while other statements of the connection run between them: the
    // document list, whose chunks are completed by side reads as it goes.
    Walk
};

// The engine's own way to run the export's reads on a session's open connection
// (TOraSession::OpenReads). Its readers must not outlive it, nor it the session's connection.
class ReadConnection {
public:
    virtual ~ReadConnection() = default;
    virtual std::unique_ptr<RowReader> prepare(const ReadText& statement, ReadMode mode) = 0;
};

}  // namespace tallyport
