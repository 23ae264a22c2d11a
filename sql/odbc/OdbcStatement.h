#pragma once

#include "sql/EngineConnection.h"
#include "sql/odbc/ColumnValues.h"
#include "sql/odbc/ParameterValues.h"
#include "sql/odbc/StatementHandle.h"

#include <vector>

namespace tallyport::odbc {

// A statement the driver prepares once and runs as often as asked, reading its rows one at a
// time with SQLGetData.
class OdbcStatement : public EngineStatement {
public:
    OdbcStatement(OdbcLink& link, const QString& text);

    void execute(std::span<const QVariant> values) override;
    int columnCount() const override { return static_cast<int>(m_columns.size()); }
    QString columnName(int column) const override { return m_columns.at(column).name; }
    bool next() override;
    QVariant value(int column) const override { return m_row.at(column); }
    qint64 rowsAffected() const override { return m_rowsAffected; }
    void close() override;

private:
    struct Column {
        QString name;
        ColumnForm form;
    };

    void describeResult();

    StatementHandle m_statement;
    ParameterValues m_parameters;
    std::vector<Column> m_columns;
    std::vector<QVariant> m_row;
    qint64 m_rowsAffected = 0;
    bool m_open = false;
};

}  // namespace tallyport::odbc
