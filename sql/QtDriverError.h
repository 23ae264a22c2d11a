#pragma once

#include "sql/ConnectionTarget.h"
#include "sql/EOraError.h"

class QSqlError;
class QSqlQuery;

namespace tallyport {

// A failure as Qt's driver reports it, for the dialect to number.
DriverError driverError(const QSqlError& error);

// A statement's failure; through ODBC with the statement's SQLSTATE, which Qt does not pass on.
DriverError statementError(ConnectionWay way, const QSqlError& error, const QSqlQuery* failed);

}  // namespace tallyport
