#include "sql/QtRowReader.h"

#include "sql/DatabaseDialect.h"
#include "sql/HeldValue.h"
#include "sql/QtDriverError.h"
#include "sql/TOraValue.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tallyport {

namespace {

// A placeholder's value as the session's parameters bind it; a key as it is, since a thousand
// are bound for every chunk.
QVariant bindingOf(const std::variant<qint64, BoundDateTime>& value,
                   const DatabaseDialect& dialect) {
    if (const qint64* key = std::get_if<qint64>(&value)) {
        return QVariant(*key);
    }
    return dialect.bindingValue(QVariant::fromValue(std::get<BoundDateTime>(value)));
}

class QtRowReader : public RowReader {
public:
    QtRowReader(const QSqlDatabase& database, const QtReadDatabase& kind, const ReadText& statement)
        : m_query(database), m_kind(kind), m_statement(statement) {
        m_query.setForwardOnly(true);
        m_query.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!m_query.prepare(m_statement.text())) {
            raise();
        }
    }

    void run(const ReadArguments& arguments) override {
        for (std::size_t i = 0; i < m_statement.placeholderCount(); ++i) {
            m_query.bindValue(static_cast<int>(i),
                              bindingOf(m_statement.value(arguments, i), m_kind.dialect));
        }
        if (!m_query.exec()) {
            raise();
        }
    }

    bool next() override {
        if (m_query.next()) {
            return true;
        }
        if (m_query.lastError().isValid()) {
            raise();
        }
        return false;
    }

    bool isNull(int column) const override { return m_query.isNull(column); }
    qint64 integer(int column) const override { return field(column).AsInteger(); }
    Money money(int column) const override { return field(column).AsMoney(); }
    QString text(int column) const override { return field(column).AsString(); }
    DateTime dateTime(int column) const override { return field(column).AsDateTime(); }

private:
    HeldValue field(int column) const { return HeldValue(m_query.value(column)); }

    [[noreturn]] void raise() const {
        throw m_kind.dialect.toOraError(OraErrorContext::Statement,
                                        statementError(m_kind.way, m_query.lastError(), &m_query));
    }

    QSqlQuery m_query;
    QtReadDatabase m_kind;
    ReadText m_statement;
};

class QtReadConnection : public ReadConnection {
public:
    QtReadConnection(const QSqlDatabase& database, const QtReadDatabase& kind)
        : m_database(database), m_kind(kind) {}

    // Qt Sql steps every query on its own, so a walk needs nothing else.
    std::unique_ptr<RowReader> prepare(const ReadText& statement, ReadMode) override {
        return std::make_unique<QtRowReader>(m_database, m_kind, statement);
    }

private:
    QSqlDatabase m_database;
    QtReadDatabase m_kind;
};

}  // namespace

std::unique_ptr<ReadConnection> openQtReadConnection(const QSqlDatabase& database,
                                                     const QtReadDatabase& kind) {
    return std::make_unique<QtReadConnection>(database, kind);
}

}  // namespace tallyport
