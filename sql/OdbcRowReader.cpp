/*
 * Reads rows through the raw ODBC handle behind Qt's connection. openOdbcReadConnection wraps that
 * handle in an OdbcReadConnection, and its prepare makes one OdbcRowReader per statement, each
 * owning its own statement handle. A reader either prepares the text with placeholders bound on
 * every run, or, for a result read the dialect keeps on the server, runs the dialect's preparation
 * once and then its run text with the values written in. The first run describes the columns and
 * binds buffers for a block of rows. next walks the block and fetches another when it is used up,
 * and the typed getters decode the current row by its column's form.
 */
#include "sql/OdbcRowReader.h"

#include "sql/DatabaseDialect.h"
#include "sql/DriverHandle.h"
#include "sql/EOraError.h"
#include "sql/PrintedValue.h"
#include "sql/TOraValue.h"
#include "support/Error.h"

#include <QDateTime>
#include <QStringView>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <vector>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// Wide text is passed between ODBC and Qt's strings by reinterpreting pointers, which holds only
// while both use 16-bit units.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC's wide characters are UTF-16");

// What a block of fetched rows may take, and the most rows it holds.
constexpr std::size_t kBlockBytes = 1 << 20;
constexpr std::size_t kMostBlockRows = 256;
// Characters bound for a text column of no stated size or a longer one; a longer value is an
// error, never cut.
constexpr SQLULEN kLongestBoundText = 4000;
// Characters bound for a number or date that the driver gives as text.
constexpr SQLULEN kPrintedNumberChars = 64;

// Only the first diagnostic record is read. If even that fails, native code and SQLSTATE are empty
// and a fixed message stands in.
DriverError diagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
    std::array<SQLWCHAR, SQL_SQLSTATE_SIZE + 1> state{};
    std::array<SQLWCHAR, SQL_MAX_MESSAGE_LENGTH> message{};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(handleType, handle, 1, state.data(), &native, message.data(),
                                      static_cast<SQLSMALLINT>(message.size()), &length))) {
        return {{}, {}, u"Sterownik ODBC nie podał przyczyny błędu"_s};
    }
    // The reported length is that of the whole message even when it was cut to fit. It is held
    // within the array, minus the terminator, so the string is never read past the buffer.
    length = std::clamp<SQLSMALLINT>(length, 0, static_cast<SQLSMALLINT>(message.size() - 1));
    return {QString::number(native),
            QString::fromUtf16(reinterpret_cast<const char16_t*>(state.data())),
            QString::fromUtf16(reinterpret_cast<const char16_t*>(message.data()), length)};
}

// Owns one ODBC statement handle and frees it on destruction; copying is deleted so the handle is
// freed exactly once.
class Statement {
public:
    explicit Statement(SQLHDBC connection) {
        // No statement handle exists yet, so the reason is read from the connection, and the
        // failure is reported as not connected.
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &m_handle))) {
            const DriverError error = diagnostics(SQL_HANDLE_DBC, connection);
            m_handle = SQL_NULL_HSTMT;
            throw EOraError(oraerr::kNotConnected, error.message);
        }
    }
    ~Statement() { SQLFreeHandle(SQL_HANDLE_STMT, m_handle); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    SQLHSTMT handle() const { return m_handle; }

private:
    SQLHSTMT m_handle = SQL_NULL_HSTMT;
};

// How a column's values are bound: whole numbers and dates in the driver's own binary form,
// everything else as the driver prints it in UTF-16.
enum class ColumnForm { Integer, Timestamp, Text };

// Column-wise buffers for a block of rows: row r's value starts at r * valueBytes in `values`, and
// `indicators` holds one length or null mark per row.
struct BoundColumn {
    ColumnForm form;
    SQLLEN valueBytes;  // one row's buffer
    std::vector<std::byte> values;
    std::vector<SQLLEN> indicators;
};

// Old and new date codes alike come as a timestamp struct. Decimals, floats and every other type
// come as printed text, so amounts reach the money decoder as digits.
ColumnForm formOf(SQLSMALLINT type) {
    switch (type) {
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_BIGINT:
            return ColumnForm::Integer;
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIMESTAMP:
        case SQL_DATE:
        case SQL_TIMESTAMP:
            return ColumnForm::Timestamp;
        default:
            return ColumnForm::Text;
    }
}

bool isCharacterType(SQLSMALLINT type) {
    switch (type) {
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_LONGVARCHAR:
        case SQL_WCHAR:
        case SQL_WVARCHAR:
        case SQL_WLONGVARCHAR:
            return true;
        default:
            return false;
    }
}

// UTF-16 units bound for a text column: room for a stated size in characters outside the
// Basic Multilingual Plane, up to the bound, which also takes a size not stated (0) or
// unbounded (a driver's largest number).
SQLULEN boundTextUnits(SQLSMALLINT type, SQLULEN size) {
    // A size of 0, or over 2000 characters, gets the full 4000 units.
    if (size == 0 || size > kLongestBoundText / 2) {
        return kLongestBoundText;
    }
    // A VARCHAR of 100 gets 200 units, enough for surrogate pairs. A number of precision 10 gets
    // max(64, 12) = 64, and one of precision 100 gets 102, leaving room for a sign and a point.
    return isCharacterType(type) ? size * 2 : std::max(kPrintedNumberChars, size + 2);
}

// A parameter's value where the driver reads it at execution.
struct BoundParameter {
    // The driver reads these addresses at execution, so m_parameters is sized once, in the
    // constructor, and never resized afterwards.
    SQLBIGINT integer = 0;
    // A text holds at most 47 units, since bindParameter rejects 48 or more.
    std::array<SQLWCHAR, 48> text{};
    SQLLEN indicator = 0;
};

// m_row indexes the current row within the block, and m_fetched is the block's row count, which
// the driver writes on each fetch.
class OdbcRowReader : public RowReader {
public:
    OdbcRowReader(SQLHDBC connection, const DatabaseDialect& dialect, const ReadText& statement,
                  ReadMode mode)
        : m_statement(connection), m_dialect(dialect), m_text(statement) {
        // Only Result reads can be kept on the server, and only when the dialect offers a kept
        // form of the numbered text; otherwise m_kept stays empty and the text is prepared.
        if (mode == ReadMode::Result) {
            m_kept = dialect.keptOdbcRead(keptReadName(), m_text.numberedText());
        }
        if (m_kept) {
            // Each preparation runs on its own short-lived statement, and the first failure throws
            // out of the constructor.
            for (const QString& preparation : m_kept->prepare) {
                runDirectly(connection, preparation);
            }
            return;
        }
        m_parameters.resize(m_text.placeholderCount());
        check(SQLPrepareW(m_statement.handle(), wide(m_text.text()),
                          static_cast<SQLINTEGER>(m_text.text().size())));
    }

    // A read kept on the server would stay there for the connection's lifetime. A failure
    // here leaves nothing worse: the transaction that failed ends with the export.
    ~OdbcRowReader() override {
        // The cursor is closed first, because the release statement runs on this same handle. The
        // release's result is not checked.
        if (m_kept) {
            close();
            const QString& release = m_kept->release;
            SQLExecDirectW(m_statement.handle(), wide(release),
                           static_cast<SQLINTEGER>(release.size()));
        }
    }

    OdbcRowReader(const OdbcRowReader&) = delete;
    OdbcRowReader& operator=(const OdbcRowReader&) = delete;

    void run(const ReadArguments& arguments) override {
        // Clears the block counters even when no cursor is open, so next never sees rows left over
        // from the previous run.
        close();
        SQLRETURN executed = SQL_SUCCESS;
        if (m_kept) {
            const QString text = keptRun(arguments);
            executed = SQLExecDirectW(m_statement.handle(), wide(text),
                                      static_cast<SQLINTEGER>(text.size()));
        } else {
            for (std::size_t i = 0; i < m_parameters.size(); ++i) {
                bindParameter(i, m_text.value(arguments, i));
            }
            executed = SQLExecute(m_statement.handle());
        }
        // SQL_NO_DATA from execution is not an error. The cursor still counts as open, and the
        // first fetch then finds no data and closes it.
        if (executed != SQL_NO_DATA) {
            check(executed);
        }
        m_open = true;
        // The result's columns can only be described after a statement has run, so binding waits
        // for the first run.
        if (m_columns.empty()) {
            bindColumns();
        }
    }

    bool next() override {
        // After a fetch m_row is 0. In a block of 3, the calls give rows 0, 1 and 2; the fourth
        // call makes m_row 3, which is not below 3, so it fetches again.
        if (++m_row < m_fetched) {
            return checkedRow();
        }
        if (!m_open) {
            return false;
        }
        // Cleared before fetching, so a fetch that throws leaves no stale block behind.
        m_row = 0;
        m_fetched = 0;
        const SQLRETURN fetched = SQLFetch(m_statement.handle());
        if (fetched == SQL_NO_DATA) {
            close();
            return false;
        }
        check(fetched);
        // A fetch that returns no rows ends the walk without closing the cursor.
        return m_fetched > 0 && checkedRow();
    }

    bool isNull(int column) const override { return indicator(column) == SQL_NULL_DATA; }

    // NULL reads as 0. Text is decoded from printed digits, and a timestamp is refused with its
    // column numbered from 1.
    qint64 integer(int column) const override {
        if (isNull(column)) {
            return 0;
        }
        switch (m_columns[column].form) {
            case ColumnForm::Integer:
                return integerAt(column);
            case ColumnForm::Text:
                return printed(column, printedInteger);
            case ColumnForm::Timestamp:
                break;
        }
        throw Error(u"Data w kolumnie %1 nie jest liczbą"_s.arg(column + 1));
    }

    Money money(int column) const override {
        if (isNull(column)) {
            return Money();
        }
        switch (m_columns[column].form) {
            case ColumnForm::Integer:
                // A whole-number column becomes a whole amount.
                return Money::fromInteger(integerAt(column));
            case ColumnForm::Text:
                return printed(column, printedMoney);
            case ColumnForm::Timestamp:
                break;
        }
        throw Error(u"Data w kolumnie %1 nie jest kwotą"_s.arg(column + 1));
    }

    QString text(int column) const override {
        if (isNull(column)) {
            return {};
        }
        switch (m_columns[column].form) {
            case ColumnForm::Integer:
                return QString::number(integerAt(column));
            case ColumnForm::Timestamp:
                // Timestamps are formatted by the value layer's date-time text.
                return oravalue::dateTimeText(timestampAt(column));
            case ColumnForm::Text:
                break;
        }
        return textAt(column).toString();
    }

    DateTime dateTime(int column) const override {
        if (isNull(column)) {
            return DateTime();
        }
        switch (m_columns[column].form) {
            case ColumnForm::Timestamp:
                return timestampAt(column);
            case ColumnForm::Text:
                // Printed dates go through the text decoder passed to printed, and an integer
                // column is refused.
                return printed(column, printedDateTime);
            case ColumnForm::Integer:
                break;
        }
        throw Error(u"Liczba w kolumnie %1 nie jest datą"_s.arg(column + 1));
    }

private:
    // ODBC's W functions take a non-const pointer for the statement text, but only read it. The
    // length is passed separately in UTF-16 units.
    static SQLWCHAR* wide(const QString& text) {
        return const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(text.utf16()));
    }

    static QString keptReadName() {
        // The atomic counter gives each kept read a distinct name within the process, even across
        // threads; the first name ends in 1.
        static std::atomic<qulonglong> counter{0};
        return u"tallyport_read_"_s + QString::number(++counter);
    }

    void runDirectly(SQLHDBC connection, const QString& text) const {
        // A separate statement that is freed when this method returns, whether it succeeds or
        // throws.
        const Statement statement(connection);
        if (!SQL_SUCCEEDED(SQLExecDirectW(statement.handle(), wide(text),
                                          static_cast<SQLINTEGER>(text.size())))) {
            throw m_dialect.toOraError(OraErrorContext::Statement,
                                       diagnostics(SQL_HANDLE_STMT, statement.handle()));
        }
    }

    // The kept read's run with its values written in: keys as numbers, the period's ends as
    // quoted text in the form the dialect binds them.
    QString keptRun(const ReadArguments& arguments) const {
        QStringList values;
        for (std::size_t i = 0; i < m_text.placeholderCount(); ++i) {
            const auto value = m_text.value(arguments, i);
            if (const qint64* key = std::get_if<qint64>(&value)) {
                values << QString::number(*key);
                continue;
            }
            QString text =
                m_dialect.bindingValue(QVariant::fromValue(std::get<BoundDateTime>(value)))
                    .toString();
            values << u'\'' + text.replace(u'\'', u"''"_s) + u'\'';
        }
        // Keys 7 and 9 give the run text followed by "(7, 9)". A period end containing a quote has
        // it doubled, and a read with no placeholders runs the text unchanged.
        return values.isEmpty() ? m_kept->run : m_kept->run + u'(' + values.join(u", "_s) + u')';
    }

    void check(SQLRETURN result) const {
        if (!SQL_SUCCEEDED(result)) {
            raise();
        }
    }

    [[noreturn]] void raise() const {
        // Diagnostics always come from this reader's statement and are mapped to an Oracle-style
        // error by the dialect.
        throw m_dialect.toOraError(OraErrorContext::Statement,
                                   diagnostics(SQL_HANDLE_STMT, m_statement.handle()));
    }

    // A statement's cursor must be closed before it runs again.
    void close() {
        if (m_open) {
            SQLFreeStmt(m_statement.handle(), SQL_CLOSE);
            m_open = false;
        }
        m_fetched = 0;
        m_row = 0;
    }

    // A key as a whole number; the period's ends as text in the form the dialect binds them.
    void bindParameter(std::size_t index, const std::variant<qint64, BoundDateTime>& value) {
        BoundParameter& parameter = m_parameters[index];
        // ODBC numbers parameters from 1.
        const auto number = static_cast<SQLUSMALLINT>(index + 1);
        if (const qint64* key = std::get_if<qint64>(&value)) {
            // The value is copied into the parameter's own storage, because the driver reads the
            // bound address at SQLExecute, not now.
            parameter.integer = *key;
            check(SQLBindParameter(m_statement.handle(), number, SQL_PARAM_INPUT, SQL_C_SBIGINT,
                                   SQL_BIGINT, 0, 0, &parameter.integer, 0, nullptr));
            return;
        }
        const QString text =
            m_dialect.bindingValue(QVariant::fromValue(std::get<BoundDateTime>(value))).toString();
        // The array holds 48 units, so text of 48 units or more is refused before copying.
        if (static_cast<std::size_t>(text.size()) >= parameter.text.size()) {
            throw Error(u"Za długi parametr odczytu: %1"_s.arg(text));
        }
        std::memcpy(parameter.text.data(), text.utf16(), text.size() * sizeof(SQLWCHAR));
        // The length is given in bytes, so no terminator is needed: 19 characters give 38. Stale
        // units left from a longer earlier value lie beyond it and are never read.
        parameter.indicator = static_cast<SQLLEN>(text.size() * sizeof(SQLWCHAR));
        check(SQLBindParameter(m_statement.handle(), number, SQL_PARAM_INPUT, SQL_C_WCHAR,
                               SQL_WVARCHAR, static_cast<SQLULEN>(text.size()), 0,
                               parameter.text.data(), parameter.indicator, &parameter.indicator));
    }

    // Binds every column for blocks of rows that fit kBlockBytes; the bindings hold for every
    // later run of the statement.
    void bindColumns() {
        const SQLHSTMT handle = m_statement.handle();
        SQLSMALLINT count = 0;
        check(SQLNumResultCols(handle, &count));
        std::size_t rowBytes = 0;
        m_columns.resize(static_cast<std::size_t>(count));
        for (SQLUSMALLINT i = 0; i < count; ++i) {
            SQLSMALLINT type = 0;
            SQLULEN size = 0;
            SQLSMALLINT digits = 0;
            SQLSMALLINT nullable = 0;
            // PostgreSQL's driver fails without room for the name, which is not needed here.
            std::array<SQLWCHAR, 128> name{};
            SQLSMALLINT nameLength = 0;
            check(SQLDescribeColW(handle, i + 1, name.data(), static_cast<SQLSMALLINT>(name.size()),
                                  &nameLength, &type, &size, &digits, &nullable));
            BoundColumn& column = m_columns[i];
            column.form = formOf(type);
            switch (column.form) {
                case ColumnForm::Integer:
                    column.valueBytes = sizeof(SQLBIGINT);
                    break;
                case ColumnForm::Timestamp:
                    column.valueBytes = sizeof(SQL_TIMESTAMP_STRUCT);
                    break;
                case ColumnForm::Text:
                    column.valueBytes =
                        static_cast<SQLLEN>((boundTextUnits(type, size) + 1) * sizeof(SQLWCHAR));
                    break;
            }
            // Each row also costs one indicator per column.
            rowBytes += static_cast<std::size_t>(column.valueBytes) + sizeof(SQLLEN);
        }
        // With rows of 8010 bytes, 1048576 / 8010 gives 130 rows. A row over 1 MiB still gets one
        // row, and tiny rows stop at 256. The max guards against a row size of 0.
        const std::size_t rows = std::clamp<std::size_t>(
            kBlockBytes / std::max<std::size_t>(rowBytes, 1), 1, kMostBlockRows);
        m_rowStatus.resize(rows);
        check(SQLSetStmtAttr(handle, SQL_ATTR_ROW_BIND_TYPE,
                             reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0));
        check(
            SQLSetStmtAttr(handle, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0));
        // The driver writes each fetch's row count into m_fetched, which next compares against.
        // Because this address is held, the reader must stay where it is, and copying is deleted.
        check(SQLSetStmtAttr(handle, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0));
        check(SQLSetStmtAttr(handle, SQL_ATTR_ROW_STATUS_PTR, m_rowStatus.data(), 0));
        for (SQLUSMALLINT i = 0; i < count; ++i) {
            BoundColumn& column = m_columns[i];
            // Buffers are sized before SQLBindCol and never resized afterwards, because the driver
            // keeps their addresses.
            column.values.resize(rows * static_cast<std::size_t>(column.valueBytes));
            column.indicators.resize(rows);
            const SQLSMALLINT cType = column.form == ColumnForm::Integer     ? SQL_C_SBIGINT
                                      : column.form == ColumnForm::Timestamp ? SQL_C_TYPE_TIMESTAMP
                                                                             : SQL_C_WCHAR;
            check(SQLBindCol(handle, i + 1, cType, column.values.data(), column.valueBytes,
                             column.indicators.data()));
        }
    }

    // A row the driver could not convert stops the read with its reason.
    bool checkedRow() const {
        // Only SQL_ROW_ERROR stops the read. A row that succeeded with information, such as cut
        // text, passes, and the cut text is caught by textAt.
        if (m_rowStatus[m_row] == SQL_ROW_ERROR) {
            raise();
        }
        return true;
    }

    SQLLEN indicator(int column) const {
        return m_columns[static_cast<std::size_t>(column)].indicators[m_row];
    }

    const std::byte* valueAt(int column) const {
        const BoundColumn& bound = m_columns[static_cast<std::size_t>(column)];
        return bound.values.data() + m_row * static_cast<std::size_t>(bound.valueBytes);
    }

    // The value is copied out of the byte buffer rather than read through a cast pointer.
    qint64 integerAt(int column) const {
        SQLBIGINT value = 0;
        std::memcpy(&value, valueAt(column), sizeof value);
        return value;
    }

    DateTime timestampAt(int column) const {
        SQL_TIMESTAMP_STRUCT value{};
        std::memcpy(&value, valueAt(column), sizeof value);
        const QDate date(value.year, value.month, value.day);
        const QTime time(value.hour, value.minute, value.second,
                         static_cast<int>(value.fraction / 1'000'000));
        return DateTime::fromQDateTime(QDateTime(date, time, Qt::UTC));
    }

    QStringView textAt(int column) const {
        const SQLLEN length = indicator(column);
        const SQLLEN room = m_columns[static_cast<std::size_t>(column)].valueBytes;
        // The indicator is the value's full length in bytes, without the terminator. Unknown
        // (SQL_NO_TOTAL), or the whole room or more, means the value was cut. That is an error
        // naming the limit: 8002 bytes of room gives 4000 characters.
        if (length == SQL_NO_TOTAL || length < 0 || length >= room) {
            throw Error(u"Wartość w kolumnie %1 dłuższa niż %2 znaków"_s.arg(column + 1)
                            .arg(room / static_cast<SQLLEN>(sizeof(SQLWCHAR)) - 1));
        }
        // The view points into the bound buffer and is valid only until the next fetch overwrites
        // it.
        return QStringView(reinterpret_cast<const char16_t*>(valueAt(column)),
                           static_cast<qsizetype>(length / static_cast<SQLLEN>(sizeof(SQLWCHAR))));
    }

    // A number or date the driver printed, read by one of the text decoders.
    template <typename Value>
    Value printed(int column, Value (*decode)(const char*, int)) const {
        const QStringView value = textAt(column);
        std::array<char, kPrintedNumberChars + 2> narrow{};
        // A value of 66 units or more is converted to UTF-8. Shorter ones are narrowed on the
        // stack, with any non-ASCII unit written as '?'.
        if (value.size() >= static_cast<qsizetype>(narrow.size())) {
            const QByteArray text = value.toUtf8();
            return decode(text.constData(), static_cast<int>(text.size()));
        }
        for (qsizetype i = 0; i < value.size(); ++i) {
            const char16_t unit = value[i].unicode();
            narrow[static_cast<std::size_t>(i)] = unit < 0x80 ? static_cast<char>(unit) : '?';
        }
        return decode(narrow.data(), static_cast<int>(value.size()));
    }

    Statement m_statement;
    const DatabaseDialect& m_dialect;
    ReadText m_text;
    std::optional<DatabaseDialect::KeptRead> m_kept;
    std::vector<BoundParameter> m_parameters;  // of a read the driver prepares
    std::vector<BoundColumn> m_columns;
    std::vector<SQLUSMALLINT> m_rowStatus;
    SQLULEN m_fetched = 0;
    SQLULEN m_row = 0;
    bool m_open = false;
};

class OdbcReadConnection : public ReadConnection {
public:
    OdbcReadConnection(SQLHDBC connection, const DatabaseDialect& dialect)
        : m_connection(connection), m_dialect(dialect) {}

    // Each statement has its own cursor on the connection, so a walk needs nothing else.
    std::unique_ptr<RowReader> prepare(const ReadText& statement, ReadMode mode) override {
        return std::make_unique<OdbcRowReader>(m_connection, m_dialect, statement, mode);
    }

private:
    SQLHDBC m_connection;
    const DatabaseDialect& m_dialect;
};

}  // namespace

std::unique_ptr<ReadConnection> openOdbcReadConnection(const QSqlDatabase& database,
                                                       const DatabaseDialect& dialect) {
    // A null handle means Qt's driver holds no open connection.
    SQLHDBC connection = driverHandle<void>(database, "void*");
    if (connection == SQL_NULL_HDBC) {
        throw EOraError(oraerr::kNotConnected, u"Brak połączenia z bazą danych"_s);
    }
    return std::make_unique<OdbcReadConnection>(connection, dialect);
}

}  // namespace tallyport
