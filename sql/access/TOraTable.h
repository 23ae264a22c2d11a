#pragma once

#include "sql/access/TOraQuery.h"

namespace tallyport {

// A query over every row and column of one table, named at run time.
class TOraTable : public TOraQuery {
public:
    explicit TOraTable(TOraSession* session = nullptr) : TOraQuery(session) {}

    // Raises for a text that is not a plain table name (it becomes part of the statement).
    void SetTableName(const QString& tableName);
    const QString& TableName() const { return m_tableName; }

private:
    QString m_tableName;
};

}  // namespace tallyport
