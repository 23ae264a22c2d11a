#include "sql/odbc/OdbcStatement.h"

#include "sql/odbc/WideText.h"

#include <array>

namespace tallyport::odbc {

using namespace Qt::StringLiterals;

OdbcStatement::OdbcStatement(OdbcLink& link, const QString& text) : m_statement(link) {
    m_statement.prepare(text);
    SQLSMALLINT count = 0;
    m_statement.check(SQLNumParams(m_statement.get(), &count));
    m_parameters.resize(static_cast<std::size_t>(count));
}

void OdbcStatement::execute(std::span<const QVariant> values) {
    close();
    if (values.size() != m_parameters.size()) {
        // A driver may run a parameter without a value as null.
        throw EOraError(
            oraerr::kNotAllVariablesBound,
            u"Instrukcja ma %1 parametrów, a podano %2 wartości"_s.arg(m_parameters.size())
                .arg(values.size()));
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        m_parameters.bind(m_statement, i, values[i]);
    }
    m_statement.execute();
    SQLLEN rows = 0;
    m_statement.check(SQLRowCount(m_statement.get(), &rows));
    m_rowsAffected = std::max<SQLLEN>(rows, 0);
    describeResult();
    m_open = !m_columns.empty();
}

bool OdbcStatement::next() {
    m_row.clear();
    if (!m_open) {
        return false;
    }
    if (!m_statement.fetch()) {
        close();
        return false;
    }
    m_row.reserve(m_columns.size());
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        m_row.push_back(
            readColumn(m_statement, static_cast<SQLUSMALLINT>(i + 1), m_columns[i].form));
    }
    return true;
}

void OdbcStatement::close() {
    if (m_open) {
        m_statement.closeCursor();
        m_open = false;
    }
    m_row.clear();
}

void OdbcStatement::describeResult() {
    SQLSMALLINT count = 0;
    m_statement.check(SQLNumResultCols(m_statement.get(), &count));
    m_columns.clear();
    for (SQLUSMALLINT i = 1; i <= count; ++i) {
        std::array<SQLWCHAR, 256> name{};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        m_statement.check(SQLDescribeColW(m_statement.get(), i, name.data(),
                                          static_cast<SQLSMALLINT>(name.size()), &nameLength, &type,
                                          &size, &digits, &nullable));
        nameLength = std::min(nameLength, static_cast<SQLSMALLINT>(name.size() - 1));
        m_columns.push_back({fromWide(name.data(), nameLength), columnForm(type)});
    }
}

}  // namespace tallyport::odbc
