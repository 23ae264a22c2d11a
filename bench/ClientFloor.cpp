#include "bench/ClientFloor.h"

#include "support/Error.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

namespace tallyport {

using namespace Qt::StringLiterals;

ClientFloor::ClientFloor(const QString& folder, const QString& database, const QString& from,
                         const QString& to) {
    const bool sqlite = database.startsWith(u"sqlite:"_s);
    const QString script =
        QDir(folder).filePath(sqlite ? u"floor_sqlite.sql"_s : u"floor_pg.sql"_s);
    if (!QFileInfo(script).isFile()) {
        throw Error(u"No floor script %1 (give the floor's folder with --floor)"_s.arg(script));
    }
    if (sqlite) {
        m_program = u"sqlite3"_s;
        m_arguments = {u"-bail"_s,
                       u"-cmd"_s,
                       u".parameter set :f '%1'"_s.arg(from),
                       u"-cmd"_s,
                       u".parameter set :t '%1'"_s.arg(to),
                       database.mid(7),
                       u".read '%1'"_s.arg(script)};
    } else {
        m_program = u"psql"_s;
        m_arguments = {database,
                       u"-X"_s,
                       u"-v"_s,
                       u"ON_ERROR_STOP=1"_s,
                       u"-v"_s,
                       u"f='%1'"_s.arg(from),
                       u"-v"_s,
                       u"t='%1'"_s.arg(to),
                       u"-q"_s,
                       u"-f"_s,
                       script,
                       u"-o"_s,
                       QProcess::nullDevice()};
    }
}

double ClientFloor::run() const {
    QProcess client;
    client.setStandardOutputFile(QProcess::nullDevice());
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    client.start(m_program, m_arguments);
    if (!client.waitForFinished(-1) || client.exitStatus() != QProcess::NormalExit ||
        client.exitCode() != 0) {
        throw Error(u"The floor's client %1 failed: %2"_s.arg(m_program, client.errorString()));
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

}  // namespace tallyport
