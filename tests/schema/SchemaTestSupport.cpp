/*
 * Installs a BEFORE UPDATE trigger that aborts every update of the one row whose ID matches. On a
 * SQLite file it uses RAISE(ABORT); on any other way it uses a PL/pgSQL trigger function.
 */
#include "tests/schema/SchemaTestSupport.h"

#include "sql/access/TOraSession.h"

namespace tallyport::test {

using namespace Qt::StringLiterals;

void refuseUpdatesOfRow(TOraSession& session, const QString& table, int id) {
    // The trigger is named after the table.
    const QString trigger = u"REFUSE_"_s + table;
    if (session.Way() == ConnectionWay::SqliteFile) {
        session.ExecSQL(
            u"CREATE TRIGGER %1 BEFORE UPDATE ON %2 WHEN OLD.ID = %3 "
            "BEGIN SELECT RAISE(ABORT, 'row refused'); END"_s.arg(trigger, table)
                .arg(id));
        return;
    }
    // The function REFUSE_ROW is created or replaced, so the triggers of every table share one
    // function.
    session.ExecSQL(
        u"CREATE OR REPLACE FUNCTION REFUSE_ROW() RETURNS trigger AS $$ "
        "BEGIN RAISE EXCEPTION 'row refused'; END $$ LANGUAGE plpgsql"_s);
    session.ExecSQL(
        u"CREATE TRIGGER %1 BEFORE UPDATE ON %2 FOR EACH ROW WHEN (OLD.ID = %3) "
        "EXECUTE FUNCTION REFUSE_ROW()"_s.arg(trigger, table)
            .arg(id));
}

}  // namespace tallyport::test
