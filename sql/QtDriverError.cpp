#include "sql/QtDriverError.h"

#include "sql/OdbcDriver.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tallyport {

DriverError driverError(const QSqlError& error) {
    return {error.nativeErrorCode(),
            {},
            error.databaseText().isEmpty() ? error.text() : error.databaseText()};
}

DriverError statementError(ConnectionWay way, const QSqlError& error, const QSqlQuery* failed) {
    DriverError driver = driverError(error);
    if (way == ConnectionWay::Odbc && failed != nullptr) {
        driver.sqlState = odbc::sqlState(*failed);
    }
    return driver;
}

}  // namespace tallyport
