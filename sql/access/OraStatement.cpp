/*
 * Keeps one statement's text, its named parameters and macros, and at most one engine-prepared
 * statement, all tied to a session. Macro expansion is done lazily and cached under a fingerprint
 * of every macro's state. The expanded text is converted to positional form and prepared only when
 * it differs from the text already prepared. Running binds values in the prepared positional
 * order, looking each parameter up by name without case. The session holds a set of attached
 * statements, which construction, SetSession and destruction keep up to date.
 */
#include "sql/access/OraStatement.h"

#include "sql/EngineConnection.h"

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

// Searches linearly and returns the first case-insensitive match, or nullptr when none matches.
template <typename T>
T* findByName(const std::vector<std::unique_ptr<T>>& items, QStringView name) {
    for (const auto& item : items) {
        if (item->Name().compare(name, Qt::CaseInsensitive) == 0) {
            return item.get();
        }
    }
    return nullptr;
}

}  // namespace

// text is the final text before positional conversion, and prepared() compares against it.
// parameterOrder names the parameter bound at each position, and a name may repeat.
struct OraStatement::PreparedStatement {
    QString text;
    QStringList parameterOrder;
    std::unique_ptr<EngineStatement> statement;
};

OraStatement::OraStatement(TOraSession* session) {
    SetSession(session);
}

// Prepared state is released while the session is still attached, so that preparedReleasing runs
// with the session present.
OraStatement::~OraStatement() {
    releasePrepared();
    if (m_session != nullptr) {
        m_session->detach(this);
    }
}

void OraStatement::SetSession(TOraSession* session) {
    if (session == m_session) {
        return;
    }
    // Subclasses are notified before the old prepared statement and the old session are let go.
    statementChanging();
    releasePrepared();
    if (m_session != nullptr) {
        m_session->detach(this);
    }
    m_session = session;
    if (m_session != nullptr) {
        m_session->attach(this);
    }
}

void OraStatement::SetSQL(const QString& sql) {
    statementChanging();
    releasePrepared();
    m_sql = sql;
    // References returned earlier by ParamByName or MacroByName do not survive this call.
    m_params.clear();
    m_macros.clear();
    // Clearing the cache forces a fresh expansion even when the macro fingerprint would happen to
    // match.
    m_expanded.reset();
}

TOraParam& OraStatement::ParamByName(const QString& name) {
    if (TOraParam* param = findParam(name)) {
        return *param;
    }
    // A name is accepted if it appears in the base text or in any macro's value, active or not.
    // The parameter object is created on its first request and reused afterwards.
    bool known = sqltext::parameterNames(m_sql).contains(name, Qt::CaseInsensitive);
    for (const auto& macro : m_macros) {
        known =
            known || sqltext::parameterNames(macro->Value()).contains(name, Qt::CaseInsensitive);
    }
    if (!known) {
        throw Error(u"Nieznany parametr :%1"_s.arg(name));
    }
    m_params.push_back(std::make_unique<TOraParam>(name));
    return *m_params.back();
}

TOraMacro& OraStatement::MacroByName(const QString& name) {
    if (TOraMacro* macro = findByName(m_macros, name)) {
        return *macro;
    }
    if (!sqltext::macroNames(m_sql).contains(name, Qt::CaseInsensitive)) {
        throw Error(u"Nieznane makro &%1"_s.arg(name));
    }
    statementChanging();
    m_macros.push_back(std::make_unique<TOraMacro>(name));
    return *m_macros.back();
}

QStringList OraStatement::ParameterNames() const {
    return sqltext::parameterNames(runnableText());
}

// A text without parameters is not prepared here; run prepares it when it executes.
void OraStatement::Prepare() {
    const QString text = runnableText();
    if (!sqltext::parameterNames(text).isEmpty()) {
        prepared(text);
    }
}

TOraSession& OraStatement::session() const {
    if (m_session == nullptr) {
        throw EOraError(oraerr::kNotConnected, u"Zapytanie nie ma sesji bazy danych"_s);
    }
    return *m_session;
}

// The fingerprint for each macro is its name, '+' or '-' for active, its value and a newline; for
// example, an active macro W with value "x=1" gives "W+x=1\n". Any change in this string makes
// expandedSQL expand again.
QString OraStatement::macroState() const {
    QString state;
    for (const auto& macro : m_macros) {
        state += macro->Name() + (macro->Active() ? u'+' : u'-') + macro->Value() + u'\n';
    }
    return state;
}

const QString& OraStatement::expandedSQL() const {
    QString state = macroState();
    if (!m_expanded || m_expanded->macroState != state) {
        QString text =
            sqltext::expandMacros(m_sql, [this](QStringView name) -> std::optional<QString> {
                const TOraMacro* macro = findByName(m_macros, name);
                if (macro == nullptr || !macro->Active()) {
                    return std::nullopt;
                }
                return macro->Value();
            });
        m_expanded.emplace(ExpandedText{std::move(state), std::move(text)});
    }
    return m_expanded->text;
}

EngineStatement& OraStatement::run(const QString& text) {
    TOraSession& owner = session();
    // The statement's timeout is set on the session before every run, since the session may be
    // shared with statements that use other timeouts.
    owner.applyTimeout(m_commandTimeout);
    PreparedStatement& prepared = this->prepared(text);
    std::vector<QVariant> values;
    values.reserve(static_cast<std::size_t>(prepared.parameterOrder.size()));
    for (const QString& name : prepared.parameterOrder) {
        const TOraParam* param = findParam(name);
        // A parameter that was never assigned, not even by Clear, stops the run before execution.
        // LastError is set by hand here because this throw happens outside guarded.
        if (param == nullptr || !param->Bound()) {
            owner.m_lastError = oraerr::kNotAllVariablesBound;
            throw EOraError(oraerr::kNotAllVariablesBound,
                            u"Parametr :%1 nie ma wartości"_s.arg(name));
        }
        values.push_back(param->Value());
    }
    guarded([&] { prepared.statement->execute(values); });
    return *prepared.statement;
}

OraStatement::PreparedStatement& OraStatement::prepared(const QString& text) {
    // Only an identical text reuses the prepared statement; a change in any character causes a
    // fresh prepare.
    if (m_prepared && m_prepared->text == text) {
        return *m_prepared;
    }
    // The old statement is released first, so a failed prepare leaves no prepared statement
    // behind.
    releasePrepared();
    TOraSession& owner = session();
    EngineConnection& engine = owner.connection();
    sqltext::PositionalStatement positional = sqltext::toPositional(text);
    std::unique_ptr<EngineStatement> statement =
        guarded([&] { return engine.prepare(positional.text); });
    m_prepared = std::make_unique<PreparedStatement>(
        PreparedStatement{text, positional.parameterOrder, std::move(statement)});
    return *m_prepared;
}

void OraStatement::releasePrepared() {
    preparedReleasing();
    m_prepared.reset();
}

TOraParam* OraStatement::findParam(QStringView name) const {
    return findByName(m_params, name);
}

}  // namespace tallyport
