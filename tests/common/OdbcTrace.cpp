#include "tests/common/OdbcTrace.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

namespace tallyport::test {

namespace {

using namespace Qt::StringLiterals;

// Oracle's ODBC driver manual, "Features Not Supported": the ODBC 3.0 types but SQL_C_SBIGINT,
// SQL_C_UBIGINT and intervals. Long text types are left out: Oracle takes them into LONG only.
// So are the national ones for parameters: the driver binds them as NVARCHAR2, which the schema's
// VARCHAR2 columns are converted to for a comparison (no index) and clash with in CASE or NVL.
const std::set<int> kOracleCTypes{
    SQL_C_CHAR,    SQL_C_WCHAR,     SQL_C_SSHORT,    SQL_C_USHORT,
    SQL_C_SLONG,   SQL_C_ULONG,     SQL_C_FLOAT,     SQL_C_DOUBLE,
    SQL_C_BIT,     SQL_C_STINYINT,  SQL_C_UTINYINT,  SQL_C_BINARY,
    SQL_C_NUMERIC, SQL_C_TYPE_DATE, SQL_C_TYPE_TIME, SQL_C_TYPE_TIMESTAMP};
const std::set<int> kOracleSqlTypes{
    SQL_CHAR,      SQL_VARCHAR,       SQL_DECIMAL,   SQL_NUMERIC,       SQL_SMALLINT,
    SQL_INTEGER,   SQL_REAL,          SQL_FLOAT,     SQL_DOUBLE,        SQL_BINARY,
    SQL_VARBINARY, SQL_LONGVARBINARY, SQL_TYPE_DATE, SQL_TYPE_TIMESTAMP};

}  // namespace

OdbcTrace::OdbcTrace() {
    QFile systemDrivers(u"/etc/odbcinst.ini"_s);
    EXPECT_TRUE(systemDrivers.open(QIODevice::ReadOnly));
    m_dir.write(u"odbcinst.ini"_s, systemDrivers.readAll() + "\n[ODBC]\nTrace=Yes\nTraceFile=" +
                                       m_dir.filePath(u"trace.log"_s).toUtf8() + '\n');
}

QProcessEnvironment OdbcTrace::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"ODBCSYSINI"_s, m_dir.path());
    return environment;
}

OdbcTrace::Types OdbcTrace::types() const {
    static const QRegularExpression call(uR"(\[(SQL\w+)\.c\])"_s);
    static const QRegularExpression type(uR"(^\s*(C Type|Target Type|SQL Type) = (-?\d+))"_s);
    Types seen;
    QString function;
    for (const QString& line : QString::fromUtf8(m_dir.read(u"trace.log"_s)).split(u'\n')) {
        if (const QRegularExpressionMatch match = call.match(line); match.hasMatch()) {
            function = match.captured(1);
        } else if (const QRegularExpressionMatch match = type.match(line); match.hasMatch()) {
            (match.captured(1) == u"SQL Type" ? seen.sqlTypes : seen.cTypes[function])
                .insert(match.captured(2).toInt());
        }
    }
    return seen;
}

QStringList OdbcTrace::outsideOracle() const {
    const Types seen = types();
    QStringList outside;
    for (const auto& [function, cTypes] : seen.cTypes) {
        for (const int cType : cTypes) {
            if (!kOracleCTypes.contains(cType)) {
                outside << u"%1 with C type %2"_s.arg(function).arg(cType);
            }
        }
    }
    for (const int sqlType : seen.sqlTypes) {
        if (!kOracleSqlTypes.contains(sqlType)) {
            outside << u"a parameter of SQL type %1"_s.arg(sqlType);
        }
    }
    return outside;
}

}  // namespace tallyport::test
