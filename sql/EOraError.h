#pragma once

#include "support/Error.h"

#include <QString>

class QSqlError;

namespace tallyport {

enum class OraEngine { Sqlite, PostgreSql };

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
    EOraError(int errorCode, QString message, QString engineCode = {})
        : Error(std::move(message)), m_errorCode(errorCode), m_engineCode(std::move(engineCode)) {}

    int ErrorCode() const { return m_errorCode; }
    // The engine's own code (a PostgreSQL SQLSTATE, an SQLite result code), empty when none.
    const QString& EngineCode() const { return m_engineCode; }

private:
    int m_errorCode;
    QString m_engineCode;
};

enum class OraErrorContext { Connect, Statement };

// Translates a Qt Sql error of the given engine into the Oracle-numbered error.
EOraError toOraError(OraEngine engine, OraErrorContext context, const QSqlError& error);

}  // namespace tallyport
