#pragma once

#include "sql/EOraError.h"
#include "sql/SqlText.h"
#include "sql/TOraValue.h"
#include "sql/access/TOraSession.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace tallyport {

class EngineStatement;

// A ":Name" parameter. It must be given a value (null included) before the statement runs.
class TOraParam : public TOraValue {
public:
    explicit TOraParam(QString name) : m_name(std::move(name)) {}

    const QString& Name() const { return m_name; }
    bool Bound() const { return m_bound; }
    QVariant Value() const override { return m_value; }
    void SetValue(const QVariant& value) { Assign(value); }

protected:
    void Assign(const QVariant& value) override {
        m_value = value;
        m_bound = true;
    }

private:
    QString m_name;
    QVariant m_value;
    bool m_bound = false;
};

// An "&Name" macro: its text replaces the marker while active; inactive, the marker vanishes.
class TOraMacro {
public:
    explicit TOraMacro(QString name) : m_name(std::move(name)) {}

    const QString& Name() const { return m_name; }
    void SetValue(const QString& text) { m_value = text; }
    const QString& Value() const { return m_value; }
    void SetActive(bool active) { m_active = active; }
    bool Active() const { return m_active; }

private:
    QString m_name;
    QString m_value;
    bool m_active = true;
};

// What queries and commands share: the statement text, parameters bound by name without
// regard to case, macros, and a prepared statement kept while the final text stays the same.
class OraStatement {
public:
    explicit OraStatement(TOraSession* session = nullptr);
    virtual ~OraStatement();
    OraStatement(const OraStatement&) = delete;
    OraStatement& operator=(const OraStatement&) = delete;

    void SetSession(TOraSession* session);
    TOraSession* Session() const { return m_session; }

    // A new text drops the parameters and macros of the old one.
    void SetSQL(const QString& sql);
    const QString& SQL() const { return m_sql; }

    // Raises for a name that appears neither in the text nor in any macro's text.
    TOraParam& ParamByName(const QString& name);
    TOraMacro& MacroByName(const QString& name);
    // The parameters of the text as it would run now (macros applied), each once.
    QStringList ParameterNames() const;

    // Seconds a statement may run or wait for a lock, as the database allows (see
    // EngineConnection::setStatementTimeout); 0 means the database's default.
    void SetCommandTimeout(int seconds) { m_commandTimeout = seconds; }
    int CommandTimeout() const { return m_commandTimeout; }

    void Prepare();
    void UnPrepare() { releasePrepared(); }
    bool Prepared() const { return m_prepared != nullptr; }

protected:
    TOraSession& session() const;
    // The text with the macros applied, worked out again only when the text or a macro changed:
    // statements run once per document must not re-read their text every time.
    const QString& expandedSQL() const;
    // The text handed to the engine; commands cut Oracle's "INTO :params" here.
    virtual QString runnableText() const { return expandedSQL(); }
    // Runs the text with every parameter bound; raises EOraError on failure.
    EngineStatement& run(const QString& text);
    // Runs `work` on the statement that `run` returned, keeping the number of a failure as the
    // session's LastError.
    template <typename Work>
    decltype(auto) guarded(Work&& work) const;
    // Called when the text changes or the session goes away, before the change.
    virtual void statementChanging() {}
    // Called before the statement that `run` returned is dropped.
    virtual void preparedReleasing() {}

private:
    friend class TOraSession;

    struct PreparedStatement;

    struct ExpandedText {
        QString macroState;
        QString text;
    };

    void releasePrepared();
    PreparedStatement& prepared(const QString& text);
    TOraParam* findParam(QStringView name) const;
    QString macroState() const;

    TOraSession* m_session = nullptr;
    QString m_sql;
    std::vector<std::unique_ptr<TOraParam>> m_params;
    std::vector<std::unique_ptr<TOraMacro>> m_macros;
    int m_commandTimeout = 0;
    std::unique_ptr<PreparedStatement> m_prepared;
    mutable std::optional<ExpandedText> m_expanded;
};

template <typename Work>
decltype(auto) OraStatement::guarded(Work&& work) const {
    return session().guarded(std::forward<Work>(work));
}

}  // namespace tallyport
