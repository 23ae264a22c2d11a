#pragma once

#include "sql/access/OraStatement.h"

namespace tallyport {

// A command (DML, DDL). Oracle's "RETURNING a, b INTO :a, :b" is kept in the text: the
// databases that can run it as "RETURNING a, b" write the returned columns into the
// parameters after INTO, which need no value beforehand; the others leave the clause out.
class TOraSQL : public OraStatement {
public:
    explicit TOraSQL(TOraSession* session = nullptr) : OraStatement(session) {}

    void Execute();
    qint64 RowsProcessed() const { return m_rowsProcessed; }

    // On (the default), a command outside a transaction is committed at once. Off, the
    // command opens a transaction that the caller ends, as every command does in Oracle.
    void SetAutoCommit(bool autoCommit) { m_autoCommit = autoCommit; }
    bool AutoCommit() const { return m_autoCommit; }

protected:
    QString runnableText() const override;

private:
    bool returnsValues() const;

    bool m_autoCommit = true;
    qint64 m_rowsProcessed = 0;
};

}  // namespace tallyport
