/*
 * Splits the script and runs each statement in order through the session's ExecSQL. BeforeExecute
 * may rewrite a statement or skip it, and OnError decides whether a failure propagates, ends the
 * run quietly or is passed over.
 */
#include "sql/access/TOraScript.h"

#include "sql/SqlText.h"
#include "sql/access/TOraSession.h"

namespace tallyport {

using namespace Qt::StringLiterals;

void TOraScript::Execute() {
    if (m_session == nullptr) {
        throw EOraError(oraerr::kNotConnected, u"Skrypt nie ma sesji bazy danych"_s);
    }
    // sql is a copy, so BeforeExecute can change it without touching m_script.
    for (QString sql : sqltext::splitScript(m_script)) {
        bool omit = false;
        if (BeforeExecute) {
            BeforeExecute(sql, omit);
        }
        if (omit) {
            continue;
        }
        try {
            m_session->ExecSQL(sql);
        } catch (const EOraError& error) {
            const ScriptErrorAction action =
                OnError ? OnError(error, sql) : ScriptErrorAction::Fail;
            if (action == ScriptErrorAction::Fail) {
                throw;
            }
            if (action == ScriptErrorAction::Abort) {
                return;
            }
        }
    }
}

}  // namespace tallyport
