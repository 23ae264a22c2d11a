#pragma once

#include "sql/access/OraStatement.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace tallyport {

class TOraQuery;

// A column of the open query, read from the current row. In edit or insert state the
// setters change the row being edited.
class TOraField : public TOraValue {
public:
    TOraField(TOraQuery& query, int index, QString name)
        : m_query(query), m_index(index), m_name(std::move(name)) {}

    const QString& FieldName() const { return m_name; }
    int Index() const { return m_index; }
    QVariant Value() const override;

protected:
    void Assign(const QVariant& value) override;

private:
    TOraQuery& m_query;
    int m_index;
    QString m_name;
};

enum class DataSetState { Inactive, Browse, Edit, Insert };

// A query whose rows are fetched whole when it opens. Rows can be changed through the
// statements given for that: the update statement sees each field as ":FIELD" (the new
// value) and ":OLD_FIELD" (the value read), the insert statement sees ":FIELD".
//
// Unidirectional, the query holds only the current row: each Next reads the next one from the
// engine's statement. Such a query is read once from the top: First only before the first Next,
// no Locate, no editing; RecordCount counts the rows read so far.
class TOraQuery : public OraStatement {
public:
    explicit TOraQuery(TOraSession* session = nullptr) : OraStatement(session) {}

    void Open();
    void Close();
    bool Active() const { return m_state != DataSetState::Inactive; }
    DataSetState State() const { return m_state; }

    void First();
    void Next();
    bool Eof() const;
    bool IsEmpty() const { return m_rows.empty(); }
    int RecordCount() const {
        return static_cast<int>(m_uniDirectional ? m_rowsRead : m_rows.size());
    }

    // Takes effect at the next Open.
    void SetUniDirectional(bool uniDirectional);
    bool UniDirectional() const { return m_uniDirectional; }

    // Field objects stay the same across reopening while the columns stay the same.
    TOraField& FieldByName(const QString& name);
    TOraField* FindField(const QString& name);
    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    TOraField& Field(int index) { return *m_fields.at(index); }

    // Moves to the first row whose field equals the value (numbers compared as numbers,
    // texts as texts); stays put and returns false when no row does.
    bool Locate(const QString& fieldName, const QVariant& value,
                Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);

    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool ReadOnly() const { return m_readOnly; }
    void SetSQLUpdate(const QString& sql) { m_sqlUpdate = sql; }
    void SetSQLInsert(const QString& sql) { m_sqlInsert = sql; }
    void Edit();
    void Insert();
    void Post();
    void Cancel();

protected:
    void statementChanging() override { Close(); }
    void preparedReleasing() override;

private:
    friend class TOraField;

    void fetchAll(EngineStatement& query);
    // Reads the cursor's next row into the current one; at the end the last row stays current.
    void fetchNext();
    void endCursor();
    QVariant fieldValue(int index) const;
    void setFieldValue(int index, const QVariant& value);
    void requireEditable() const;
    QVariant postParameterValue(const QString& name) const;

    std::vector<std::unique_ptr<TOraField>> m_fields;
    std::vector<QList<QVariant>> m_rows;
    std::size_t m_position = 0;
    bool m_eof = true;
    bool m_uniDirectional = false;
    EngineStatement* m_cursor = nullptr;  // the open unidirectional walk's statement
    std::size_t m_rowsRead = 0;
    DataSetState m_state = DataSetState::Inactive;
    bool m_readOnly = false;
    QString m_sqlUpdate;
    QString m_sqlInsert;
    QList<QVariant> m_editRow;
};

// The access pack's smart query behaves like the plain one here.
using TSmartQuery = TOraQuery;

}  // namespace tallyport
