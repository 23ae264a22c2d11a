#pragma once

#include "sql/EOraError.h"

#include <QString>

#include <functional>

namespace tallyport {

class TOraSession;

enum class ScriptErrorAction { Fail, Abort, Continue };

// Runs a script statement by statement (split at semicolons and "/" lines), each as it is:
// scripts carry no parameters, so a colon in a trigger body stays what it is.
class TOraScript {
public:
    explicit TOraScript(TOraSession* session = nullptr) : m_session(session) {}

    void SetSession(TOraSession* session) { m_session = session; }
    void SetSQL(const QString& script) { m_script = script; }
    const QString& SQL() const { return m_script; }

    // Before each statement; may change its text or set omit to skip it.
    std::function<void(QString& sql, bool& omit)> BeforeExecute;
    // On a failing statement: Fail raises the error (also without a handler), Abort stops
    // quietly, Continue goes on with the next statement.
    std::function<ScriptErrorAction(const EOraError& error, const QString& sql)> OnError;

    void Execute();

private:
    TOraSession* m_session;
    QString m_script;
};

}  // namespace tallyport
