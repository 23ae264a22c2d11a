/*
 * Presents a query result as a data set in one of two modes. In the buffered mode, Open reads
 * every row into m_rows and closes the engine cursor at once, and navigation moves an index over
 * that buffer. In the unidirectional mode, the engine statement stays open as m_cursor, and each
 * fetch overwrites a single buffered row. Fields read and write through the query by column index,
 * seeing the edit copy while editing. Post writes that copy through a separate TOraSQL command,
 * whose parameters are filled from field values, and updates the buffer only after the command
 * succeeds.
 */
#include "sql/access/TOraQuery.h"

#include "sql/EngineConnection.h"
#include "sql/access/TOraSQL.h"

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

// A Post parameter with this prefix names a column's value as it was before the edit.
constexpr QLatin1StringView kOldPrefix("OLD_");

// A Locate search value of one of these types is compared as a number.
bool isNumber(const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            return true;
        default:
            return false;
    }
}

}  // namespace

QVariant TOraField::Value() const {
    return m_query.fieldValue(m_index);
}

void TOraField::Assign(const QVariant& value) {
    m_query.setFieldValue(m_index, value);
}

void TOraQuery::Open() {
    Close();
    EngineStatement& query = run(runnableText());
    const int columns = query.columnCount();
    // Field objects are kept when the column names match in order, so TOraField references held by
    // callers stay valid when the same statement is reopened.
    bool sameColumns = static_cast<int>(m_fields.size()) == columns;
    for (int i = 0; sameColumns && i < columns; ++i) {
        sameColumns = m_fields[i]->FieldName() == query.columnName(i);
    }
    if (!sameColumns) {
        m_fields.clear();
        for (int i = 0; i < columns; ++i) {
            m_fields.push_back(std::make_unique<TOraField>(*this, i, query.columnName(i)));
        }
    }
    m_state = DataSetState::Browse;
    if (m_uniDirectional) {
        m_cursor = &query;
        // The first row is fetched now, so that Eof is correct right after Open.
        fetchNext();
        return;
    }
    fetchAll(query);
    First();
}

void TOraQuery::fetchAll(EngineStatement& query) {
    const int columns = static_cast<int>(m_fields.size());
    try {
        guarded([&] {
            while (query.next()) {
                QList<QVariant> row;
                row.reserve(columns);
                for (int i = 0; i < columns; ++i) {
                    row.append(query.value(i));
                }
                m_rows.push_back(std::move(row));
            }
        });
    } catch (const EOraError&) {
        // On failure, the partial rows are discarded and the cursor is closed before the error
        // goes on.
        Close();
        query.close();
        throw;
    }
    query.close();  // releases SQLite's read lock at once
}

void TOraQuery::fetchNext() {
    if (m_cursor == nullptr) {
        m_eof = true;
        return;
    }
    bool fetched = false;
    try {
        fetched = guarded([&] { return m_cursor->next(); });
    } catch (const EOraError&) {
        // A failed fetch ends the cursor and marks Eof before the error is rethrown.
        m_eof = true;
        endCursor();
        throw;
    }
    if (!fetched) {
        endCursor();
        m_eof = true;
        return;
    }
    if (m_rows.empty()) {
        // The single row is created on the first fetch with one slot per field, and each later
        // fetch overwrites it.
        m_rows.emplace_back(static_cast<qsizetype>(m_fields.size()));
    }
    QList<QVariant>& row = m_rows.front();
    for (qsizetype i = 0; i < row.size(); ++i) {
        row[i] = m_cursor->value(static_cast<int>(i));
    }
    // m_rowsRead counts fetches, which lets First tell whether the cursor has moved past the first
    // row.
    ++m_rowsRead;
    m_eof = false;
}

void TOraQuery::endCursor() {
    if (m_cursor != nullptr) {
        m_cursor->close();
        m_cursor = nullptr;
    }
}

void TOraQuery::preparedReleasing() {
    m_cursor = nullptr;  // the engine's statement goes with the prepared statement
}

void TOraQuery::SetUniDirectional(bool uniDirectional) {
    if (uniDirectional != m_uniDirectional) {
        // Switching mode closes the query, so it has to be opened again.
        Close();
        m_uniDirectional = uniDirectional;
    }
}

void TOraQuery::Close() {
    endCursor();
    m_rows.clear();
    m_editRow.clear();
    m_position = 0;
    m_rowsRead = 0;
    m_eof = true;
    m_state = DataSetState::Inactive;
}

void TOraQuery::First() {
    if (m_uniDirectional) {
        // After Open, m_rowsRead is 1, and First does nothing; after one Next it is 2, and First
        // raises because a cursor cannot go back.
        if (m_rowsRead > 1) {
            throw Error(u"Zapytanie jednokierunkowe nie wraca do pierwszego wiersza"_s);
        }
        return;
    }
    m_position = 0;
    m_eof = m_rows.empty();
}

void TOraQuery::Next() {
    if (m_uniDirectional) {
        fetchNext();
    } else if (m_position + 1 < m_rows.size()) {
        ++m_position;
    } else {
        m_eof = true;  // the last row stays current, as in the access pack
    }
}

bool TOraQuery::Eof() const {
    return m_eof;
}

TOraField& TOraQuery::FieldByName(const QString& name) {
    if (TOraField* field = FindField(name)) {
        return *field;
    }
    throw Error(u"Nie znaleziono pola %1"_s.arg(name));
}

TOraField* TOraQuery::FindField(const QString& name) {
    for (const auto& field : m_fields) {
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0) {
            return field.get();
        }
    }
    return nullptr;
}

bool TOraQuery::Locate(const QString& fieldName, const QVariant& value,
                       Qt::CaseSensitivity sensitivity) {
    if (m_uniDirectional) {
        throw Error(u"Zapytanie jednokierunkowe nie szuka wierszy"_s);
    }
    const TOraField& field = FieldByName(fieldName);
    const std::size_t start = m_position;
    const bool eof = m_eof;
    for (m_position = 0; m_position < m_rows.size(); ++m_position) {
        // Fields read at m_position, so advancing m_position is what changes the compared row. A
        // numeric search skips nulls; a text search compares AsString, so a null field matches an
        // empty string.
        const bool equal = isNumber(value)
                               ? !field.IsNull() && field.AsFloat() == value.toDouble()
                               : field.AsString().compare(value.toString(), sensitivity) == 0;
        if (equal) {
            m_eof = false;
            return true;
        }
    }
    m_position = start;
    m_eof = eof;
    return false;
}

void TOraQuery::Edit() {
    requireEditable();
    if (m_rows.empty()) {
        throw Error(u"Brak wiersza do edycji"_s);
    }
    // Edits go to a copy; the buffered row stays as it was until Post, and Post reads OLD_ values
    // from it.
    m_editRow = m_rows[m_position];
    m_state = DataSetState::Edit;
}

void TOraQuery::Insert() {
    requireEditable();
    // A new row starts with a null in every column.
    m_editRow = QList<QVariant>(static_cast<qsizetype>(m_fields.size()));
    m_state = DataSetState::Insert;
}

void TOraQuery::Post() {
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert) {
        throw Error(u"Zapytanie nie jest w trybie edycji"_s);
    }
    const QString& statement = m_state == DataSetState::Edit ? m_sqlUpdate : m_sqlInsert;
    if (statement.isEmpty()) {
        throw Error(u"Brak polecenia zapisu wiersza"_s);
    }
    // The command runs on the same session as the query. Its parameter names come from the text
    // with macros applied.
    TOraSQL command(Session());
    command.SetSQL(statement);
    for (const QString& name : command.ParameterNames()) {
        command.ParamByName(name).SetValue(postParameterValue(name));
    }
    command.Execute();
    // The buffer changes only after Execute succeeds; if Execute raises, the query stays in its
    // edit state with the copy intact.
    if (m_state == DataSetState::Edit) {
        m_rows[m_position] = m_editRow;
    } else {
        // The new row goes after the current one, or first in an empty buffer, and becomes
        // current: at position 2 of 5 rows it lands at index 3.
        m_position = m_rows.empty() ? 0 : m_position + 1;
        m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(m_position), m_editRow);
        m_eof = false;
    }
    m_editRow.clear();
    m_state = DataSetState::Browse;
}

void TOraQuery::Cancel() {
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert) {
        m_editRow.clear();
        m_state = DataSetState::Browse;
    }
}

QVariant TOraQuery::fieldValue(int index) const {
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert) {
        // value() gives a null QVariant for an index outside the row.
        return m_editRow.value(index);
    }
    return m_position < m_rows.size() ? m_rows[m_position].value(index) : QVariant();
}

void TOraQuery::setFieldValue(int index, const QVariant& value) {
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert) {
        throw Error(u"Zapytanie nie jest w trybie edycji"_s);
    }
    // The index must lie inside the edit row, which holds one slot per column.
    m_editRow[index] = value;
}

void TOraQuery::requireEditable() const {
    if (!Active()) {
        throw Error(u"Zapytanie nie jest otwarte"_s);
    }
    // A unidirectional query counts as read-only because its one reused row is overwritten by
    // every fetch.
    if (m_readOnly || m_uniDirectional) {
        throw Error(u"Zapytanie jest tylko do odczytu"_s);
    }
}

QVariant TOraQuery::postParameterValue(const QString& name) const {
    // An exact field name is checked first, so a column actually called OLD_X is used as it stands
    // before X's old value is considered.
    for (const auto& field : m_fields) {
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0) {
            return m_editRow.value(field->Index());
        }
    }
    if (name.startsWith(kOldPrefix, Qt::CaseInsensitive)) {
        const QStringView column = QStringView(name).mid(kOldPrefix.size());
        for (const auto& field : m_fields) {
            if (field->FieldName().compare(column, Qt::CaseInsensitive) == 0) {
                // An inserted row has no earlier values, so every OLD_ parameter is null for it.
                return m_state == DataSetState::Edit ? m_rows[m_position].value(field->Index())
                                                     : QVariant();
            }
        }
    }
    throw Error(u"Polecenie zapisu używa parametru :%1, którego nie ma wśród pól"_s.arg(name));
}

}  // namespace tallyport
