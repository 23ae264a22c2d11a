#pragma once

#include "tests/common/TempDir.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <map>
#include <set>

namespace tallyport::test {

// unixODBC's trace of the processes given environment(): the system's drivers, with the trace on
// into a file of a scratch folder. The driver manager reads its trace settings once in a process,
// so what is traced runs as a process of its own.
class OdbcTrace {
public:
    OdbcTrace();

    QProcessEnvironment environment() const;

    // The C types each call passed (SQLBindParameter, SQLBindCol, SQLGetData), and the SQL types
    // of the parameters, as the trace shows them so far.
    struct Types {
        std::map<QString, std::set<int>> cTypes;
        std::set<int> sqlTypes;
    };
    Types types() const;

    // What the trace shows that Oracle's ODBC driver does not take, one line each.
    QStringList outsideOracle() const;

private:
    TempDir m_dir;
};

}  // namespace tallyport::test
