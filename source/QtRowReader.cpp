#include "source/QtRowReader.h"

#include "sql/HeldValue.h"
#include "sql/OraStatement.h"
#include "sql/TOraValue.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tallyport {

namespace {

// A placeholder's value as the session's parameters bind it; a key as it is, since a thousand
// are bound for every chunk.
QVariant bindingOf(const std::variant<qint64, DateTime>& value, OraEngine engine) {
    if (const qint64* key = std::get_if<qint64>(&value)) {
        return QVariant(*key);
    }
    TOraParam param{QString()};
    param.SetAsDateTime(std::get<DateTime>(value));
    return oravalue::forBinding(param.Value(), engine);
}

class QtRowReader : public RowReader {
public:
    QtRowReader(const QSqlDatabase& database, OraEngine engine, const ReadText& statement)
        : m_query(database), m_engine(engine), m_statement(statement) {
        m_query.setForwardOnly(true);
        m_query.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!m_query.prepare(m_statement.text())) {
            raise();
        }
    }

    void run(const ReadArguments& arguments) override {
        for (std::size_t i = 0; i < m_statement.placeholderCount(); ++i) {
            m_query.bindValue(static_cast<int>(i),
                              bindingOf(m_statement.value(arguments, i), m_engine));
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
        throw toOraError(m_engine, OraErrorContext::Statement, m_query.lastError());
    }

    QSqlQuery m_query;
    OraEngine m_engine;
    ReadText m_statement;
};

class QtReadConnection : public ReadConnection {
public:
    QtReadConnection(const QSqlDatabase& database, OraEngine engine)
        : m_database(database), m_engine(engine) {}

    // Qt Sql steps every query on its own, so a walk needs nothing else.
    std::unique_ptr<RowReader> prepare(const ReadText& statement, ReadMode) override {
        return std::make_unique<QtRowReader>(m_database, m_engine, statement);
    }

private:
    QSqlDatabase m_database;
    OraEngine m_engine;
};

}  // namespace

std::unique_ptr<ReadConnection> openQtReadConnection(const QSqlDatabase& database,
                                                     OraEngine engine) {
    return std::make_unique<QtReadConnection>(database, engine);
}

}  // namespace tallyport
