#pragma once

#include "support/Error.h"

#include <QString>

namespace tallyport {

// Oracle error numbers that callers act on, mapped from each engine's own errors.
namespace oraerr {
inline constexpr int kResourceBusy = 54;            // lock not available, database busy
inline constexpr int kNameInUse = 955;              // the object to create exists already
inline constexpr int kNotAllVariablesBound = 1008;  // a parameter without a value
inline constexpr int kOperationCancelled = 1013;    // statement time-out or cancel
inline constexpr int kInvalidLogon = 1017;          // wrong user name or password
inline constexpr int kNotAvailable = 1034;          // server starting or shutting down
inline constexpr int kIndexNotFound = 1418;         // the index to drop does not exist
inline constexpr int kColumnExists = 1430;          // the column to add exists already
inline constexpr int kEndOfChannel = 3113;          // connection lost
inline constexpr int kNotConnected = 3114;          // no session
inline constexpr int kUnknownService = 12154;       // unknown alias, database or file
inline constexpr int kConnectTimeout = 12170;       // no answer while connecting
inline constexpr int kNoListener = 12541;           // connection refused
inline constexpr int kUnknownHost = 12545;          // host name not resolved
inline constexpr int kOtherEngineError = 20000;     // everything else; see EOraError::EngineCode
}  // namespace oraerr

// A database failure with the Oracle error number that the connection code diagnoses.
class EOraError : public Error {
public:
    EOraError(int errorCode, QString message, QString engineCode = {}, bool permanent = false)
        : Error(std::move(message)),
          m_errorCode(errorCode),
          m_engineCode(std::move(engineCode)),
          m_permanent(permanent) {}

    int ErrorCode() const { return m_errorCode; }
    // The database's own code (an SQLSTATE, an SQLite result code, an ODBC driver's native
    // number), empty when none.
    const QString& EngineCode() const { return m_engineCode; }
    // A connection failure that waiting cannot mend: a server text or alias that names nothing
    // usable, a database file that is missing, damaged or no database, a database of a kind the
    // program does not know.
    bool Permanent() const { return m_permanent; }

private:
    int m_errorCode;
    QString m_engineCode;
    bool m_permanent;
};

enum class OraErrorContext { Connect, Statement };

// A failure as the database driver reported it.
struct DriverError {
    QString nativeCode;  // SQLite's result code, PostgreSQL's SQLSTATE, an ODBC native number
    QString sqlState;    // the ODBC SQLSTATE; empty from the other drivers
    QString message;
};

// The one error for a connection that broke after it was made: "Połączenie z bazą danych zostało
// przerwane: " and why.
EOraError connectionLost(const QString& cause);

// An engine's failure as the program's error: `number` is the Oracle number that fits it (0 when
// none does, then kOtherEngineError), and a statement that met a lost connection says so in the
// one way connectionLost does.
EOraError engineError(OraErrorContext context, int number, const DriverError& error,
                      bool permanent = false);

namespace oraerr {
// The number for an SQLSTATE, PostgreSQL's own and ODBC's standard ones; 0 when none fits.
int fromSqlState(QStringView state);
// The number for a connection failure that the PostgreSQL client reports as text only.
int fromLibpqMessage(const QString& message);
// The number for a PostgreSQL server's error, reached through libpq or ODBC: by its SQLSTATE,
// else by the client's text; 0 when none fits.
int fromPostgres(QStringView state, const QString& message);
// The number in an Oracle message ("ORA-00955: ..."); 0 when it holds none.
int fromOracleMessage(const QString& message);
}  // namespace oraerr

}  // namespace tallyport
