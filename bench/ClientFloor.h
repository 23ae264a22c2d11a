#pragma once

#include <QString>
#include <QStringList>

namespace tallyport {

// The yardstick of the export's speed: the engine's own command-line client (sqlite3, psql)
// reading, for the same period, the rows that any export of it must at least read, with the
// floor scripts of a folder (floor_sqlite.sql, floor_pg.sql), its output thrown away.
class ClientFloor {
public:
    // `database` as the benchmark takes it ("sqlite:FILE.db" or a PostgreSQL URL); `from` and
    // `to` the period's ends as "yyyy-MM-dd HH:mm:ss.zzz". Throws Error when the folder has no
    // script for the engine.
    ClientFloor(const QString& folder, const QString& database, const QString& from,
                const QString& to);

    // The seconds one run of the client takes; throws Error when it cannot run or fails.
    double run() const;

private:
    QString m_program;
    QStringList m_arguments;
};

}  // namespace tallyport
