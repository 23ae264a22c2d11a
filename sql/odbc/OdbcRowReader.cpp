#include "sql/odbc/OdbcRowReader.h"

#include "sql/DatabaseDialect.h"
#include "sql/PrintedValue.h"
#include "sql/TOraValue.h"
#include "sql/odbc/ColumnValues.h"
#include "sql/odbc/FetchedRows.h"
#include "sql/odbc/OdbcLink.h"
#include "sql/odbc/ParameterValues.h"
#include "sql/odbc/ReadAhead.h"
#include "sql/odbc/StatementHandle.h"
#include "sql/odbc/WideText.h"
#include "support/Error.h"

#include <QStringView>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <deque>
#include <exception>
#include <vector>

namespace tallyport {

using namespace Qt::StringLiterals;
using odbc::BoundColumn;
using odbc::ColumnForm;
using odbc::FetchedRows;
using odbc::OdbcLink;
using odbc::ReadAhead;
using odbc::StatementHandle;

namespace {

// What a block of fetched rows may take, and the most rows it holds.
constexpr std::size_t kBlockBytes = 1 << 20;
constexpr std::size_t kMostBlockRows = 256;
// Characters bound for a text column of no stated size or a longer one; a longer value is an
// error, never cut.
constexpr SQLULEN kLongestBoundText = 4000;
// Characters bound for a number or date that the driver gives as text.
constexpr SQLULEN kPrintedNumberChars = 64;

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
    if (size == 0 || size > kLongestBoundText / 2) {
        return kLongestBoundText;
    }
    return isCharacterType(type) ? size * 2 : std::max(kPrintedNumberChars, size + 2);
}

// Numbers that are not 32-bit whole ones are read as the digits the driver prints, in single
// bytes: the driver copies those, where UTF-16 would cost it a conversion of every value.
bool printsDigits(ColumnForm form) {
    return form == ColumnForm::PrintedInteger || form == ColumnForm::Decimal ||
           form == ColumnForm::Float;
}

// A column's values are bound in the driver's own binary form where it is a 32-bit whole number
// or a date, as printed digits where it is another number, and in UTF-16 otherwise. Rows are
// read from a copy of the blocks fetched: a block at a time as the program steps them, or a
// whole run at once where the run was asked ahead and fetched on the connection's read-ahead
// thread.
class OdbcRowReader : public RowReader {
public:
    OdbcRowReader(OdbcLink& link, ReadAhead& readAhead, const ReadText& statement, ReadMode mode)
        : m_statement(link), m_readAhead(readAhead), m_text(statement), m_mode(mode) {
        m_readAhead.settle();
        if (mode == ReadMode::Result) {
            m_kept = link.dialect().keptOdbcRead(keptReadName(), m_text.numberedText());
        }
        if (m_kept) {
            for (const QString& preparation : m_kept->prepare) {
                StatementHandle(link).executeDirect(preparation);
            }
            return;
        }
        m_parameters.resize(m_text.placeholderCount());
        m_statement.prepare(m_text.text());
    }

    // A read kept on the server would stay there for the connection's lifetime. A failure
    // here leaves nothing worse: the transaction that failed ends with the export.
    ~OdbcRowReader() override {
        m_readAhead.drop(this);
        if (m_kept) {
            close();
            const QString& release = m_kept->release;
            SQLExecDirectW(m_statement.get(), odbc::wideText(release), odbc::wideLength(release));
        }
    }

    OdbcRowReader(const OdbcRowReader&) = delete;
    OdbcRowReader& operator=(const OdbcRowReader&) = delete;

    // A walk's rows are fetched as it goes; only whole results are asked ahead.
    void ask(const ReadArguments& arguments) override {
        if (m_mode != ReadMode::Result) {
            return;
        }
        auto outcome = std::make_shared<AskedOutcome>();
        AskedArguments asked(arguments);
        const ReadAhead::Ticket ticket = m_readAhead.give(this, [this, outcome, asked] {
            try {
                execute(asked.arguments());
                while (fetchBlock()) {
                    outcome->rows.append(m_columns, m_fetched);
                }
            } catch (...) {
                outcome->failure = std::current_exception();
            }
        });
        m_asked.push_back(AskedRun{std::move(asked), std::move(outcome), ticket});
    }

    void run(const ReadArguments& arguments) override {
        m_rows.clear();
        m_row = kBeforeFirst;
        m_stepping = false;
        if (!m_asked.empty()) {
            const AskedRun asked = std::move(m_asked.front());
            m_asked.pop_front();
            asked.arguments.requireRunOf(arguments);
            m_readAhead.waitFor(asked.ticket);
            if (asked.outcome->failure) {
                std::rethrow_exception(asked.outcome->failure);
            }
            m_rows = std::move(asked.outcome->rows);
            return;
        }
        m_readAhead.settle();
        execute(arguments);
        m_stepping = true;
    }

    bool next() override {
        if (m_row + 1 < m_rows.rowCount()) {  // kBeforeFirst + 1 is the first row
            ++m_row;
            return true;
        }
        m_rows.clear();
        m_row = kBeforeFirst;
        if (!m_stepping) {
            return false;
        }
        m_readAhead.settle();
        if (!fetchBlock()) {
            m_stepping = false;
            return false;
        }
        m_rows.append(m_columns, m_fetched);
        m_row = 0;
        return m_rows.rowCount() > 0;
    }

    bool isNull(int column) const override { return indicator(column) == SQL_NULL_DATA; }

    qint64 integer(int column) const override {
        if (isNull(column)) {
            return 0;
        }
        switch (formAt(column)) {
            case ColumnForm::Integer:
                return integerAt(column);
            case ColumnForm::DateTime:
                throw Error(u"Data w kolumnie %1 nie jest liczbą"_s.arg(column + 1));
            default:
                return printed(column, printedInteger);
        }
    }

    Money money(int column) const override {
        if (isNull(column)) {
            return Money();
        }
        switch (formAt(column)) {
            case ColumnForm::Integer:
                return Money::fromInteger(integerAt(column));
            case ColumnForm::DateTime:
                throw Error(u"Data w kolumnie %1 nie jest kwotą"_s.arg(column + 1));
            default:
                return printed(column, printedMoney);
        }
    }

    QString text(int column) const override {
        if (isNull(column)) {
            return {};
        }
        switch (formAt(column)) {
            case ColumnForm::Integer:
                return QString::number(integerAt(column));
            case ColumnForm::DateTime:
                return oravalue::dateTimeText(timestampAt(column));
            case ColumnForm::PrintedInteger:
            case ColumnForm::Decimal:
                return odbc::decimalText(QString::fromLatin1(digitsAt(column)));
            case ColumnForm::Float:
                return QString::fromLatin1(digitsAt(column));
            default:
                return textAt(column).toString();
        }
    }

    DateTime dateTime(int column) const override {
        if (isNull(column)) {
            return DateTime();
        }
        switch (formAt(column)) {
            case ColumnForm::DateTime:
                return timestampAt(column);
            case ColumnForm::Integer:
                throw Error(u"Liczba w kolumnie %1 nie jest datą"_s.arg(column + 1));
            default:
                return printed(column, printedDateTime);
        }
    }

private:
    static constexpr std::size_t kBeforeFirst = static_cast<std::size_t>(-1);

    // A run asked ahead: its arguments, to be matched by the run that reads it, and what the
    // read-ahead thread made of it, to be taken once the ticket's job has run.
    struct AskedOutcome {
        FetchedRows rows;
        std::exception_ptr failure;
    };
    struct AskedRun {
        AskedArguments arguments;
        std::shared_ptr<AskedOutcome> outcome;
        ReadAhead::Ticket ticket;
    };

    static QString keptReadName() {
        static std::atomic<qulonglong> counter{0};
        return u"tallyport_read_"_s + QString::number(++counter);
    }

    static QVariant boundValue(const std::variant<qint64, BoundDateTime>& value) {
        if (const qint64* key = std::get_if<qint64>(&value)) {
            return QVariant(*key);
        }
        return QVariant::fromValue(std::get<BoundDateTime>(value));
    }

    // The kept read's run with its values written in: keys as numbers, the period's ends as
    // quoted text in the form the link binds them.
    QString keptRun(const ReadArguments& arguments) const {
        QStringList values;
        for (std::size_t i = 0; i < m_text.placeholderCount(); ++i) {
            const auto value = m_text.value(arguments, i);
            if (const qint64* key = std::get_if<qint64>(&value)) {
                values << QString::number(*key);
                continue;
            }
            QString text = m_statement.link().dateTimeText(std::get<BoundDateTime>(value));
            values << u'\'' + text.replace(u'\'', u"''"_s) + u'\'';
        }
        return values.isEmpty() ? m_kept->run : m_kept->run + u'(' + values.join(u", "_s) + u')';
    }

    // Runs the statement for `arguments`, its rows to be fetched; on whichever thread holds the
    // connection now.
    void execute(const ReadArguments& arguments) {
        close();
        if (m_kept) {
            m_statement.executeDirect(keptRun(arguments));
        } else {
            for (std::size_t i = 0; i < m_parameters.size(); ++i) {
                m_parameters.bind(m_statement, i, boundValue(m_text.value(arguments, i)));
            }
            m_statement.execute();
        }
        m_open = true;
        if (m_columns.empty()) {
            bindColumns();
        }
    }

    // The next block of the open run into the column buffers (m_fetched rows); false, and the
    // cursor closed, after the last. A row the driver could not convert stops the read with its
    // reason.
    bool fetchBlock() {
        m_fetched = 0;
        if (!m_open) {
            return false;
        }
        if (!m_statement.fetch()) {
            close();
            return false;
        }
        for (SQLULEN row = 0; row < m_fetched; ++row) {
            if (m_rowStatus[row] == SQL_ROW_ERROR) {
                m_statement.raise();
            }
        }
        return true;
    }

    // A statement's cursor must be closed before it runs again.
    void close() {
        if (m_open) {
            m_statement.closeCursor();
            m_open = false;
        }
    }

    // Binds every column for blocks of rows that fit kBlockBytes; the bindings hold for every
    // later run of the statement.
    void bindColumns() {
        const SQLHSTMT handle = m_statement.get();
        SQLSMALLINT count = 0;
        m_statement.check(SQLNumResultCols(handle, &count));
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
            m_statement.check(SQLDescribeColW(handle, i + 1, name.data(),
                                              static_cast<SQLSMALLINT>(name.size()), &nameLength,
                                              &type, &size, &digits, &nullable));
            BoundColumn& column = m_columns[i];
            column.form = odbc::columnForm(type);
            if (column.form == ColumnForm::Integer) {
                column.cType = SQL_C_SLONG;
                column.valueBytes = sizeof(SQLINTEGER);
            } else if (column.form == ColumnForm::DateTime) {
                column.cType = SQL_C_TYPE_TIMESTAMP;
                column.valueBytes = sizeof(SQL_TIMESTAMP_STRUCT);
            } else if (printsDigits(column.form)) {
                column.cType = SQL_C_CHAR;
                column.valueBytes = kPrintedNumberChars + 1;
            } else {
                column.cType = SQL_C_WCHAR;
                column.valueBytes =
                    static_cast<SQLLEN>((boundTextUnits(type, size) + 1) * sizeof(SQLWCHAR));
            }
            rowBytes += static_cast<std::size_t>(column.valueBytes) + sizeof(SQLLEN);
        }
        const std::size_t rows = std::clamp<std::size_t>(
            kBlockBytes / std::max<std::size_t>(rowBytes, 1), 1, kMostBlockRows);
        m_rowStatus.resize(rows);
        m_statement.check(SQLSetStmtAttr(handle, SQL_ATTR_ROW_BIND_TYPE,
                                         reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0));
        m_statement.check(
            SQLSetStmtAttr(handle, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0));
        m_statement.check(SQLSetStmtAttr(handle, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0));
        m_statement.check(SQLSetStmtAttr(handle, SQL_ATTR_ROW_STATUS_PTR, m_rowStatus.data(), 0));
        for (SQLUSMALLINT i = 0; i < count; ++i) {
            BoundColumn& column = m_columns[i];
            column.values.resize(rows * static_cast<std::size_t>(column.valueBytes));
            column.indicators.resize(rows);
            m_statement.check(SQLBindCol(handle, i + 1, column.cType, column.values.data(),
                                         column.valueBytes, column.indicators.data()));
        }
    }

    SQLLEN indicator(int column) const {
        return m_rows.indicator(m_row, static_cast<std::size_t>(column));
    }

    const std::byte* valueAt(int column) const {
        return m_rows.value(m_row, static_cast<std::size_t>(column));
    }

    ColumnForm formAt(int column) const { return m_columns[static_cast<std::size_t>(column)].form; }

    qint64 integerAt(int column) const {
        SQLINTEGER value = 0;
        std::memcpy(&value, valueAt(column), sizeof value);
        return value;
    }

    DateTime timestampAt(int column) const {
        SQL_TIMESTAMP_STRUCT value{};
        std::memcpy(&value, valueAt(column), sizeof value);
        return DateTime::fromQDateTime(odbc::timestampClock(value));
    }

    // The bytes of a value bound as characters, which must have fitted its buffer.
    qsizetype characterBytes(int column, SQLLEN unitBytes) const {
        const SQLLEN length = indicator(column);
        const SQLLEN room = m_columns[static_cast<std::size_t>(column)].valueBytes;
        if (length == SQL_NO_TOTAL || length < 0 || length >= room) {
            throw Error(u"Wartość w kolumnie %1 dłuższa niż %2 znaków"_s.arg(column + 1)
                            .arg(room / unitBytes - 1));
        }
        return static_cast<qsizetype>(length);
    }

    QStringView textAt(int column) const {
        return QStringView(
            reinterpret_cast<const char16_t*>(valueAt(column)),
            characterBytes(column, sizeof(SQLWCHAR)) / static_cast<qsizetype>(sizeof(SQLWCHAR)));
    }

    QLatin1StringView digitsAt(int column) const {
        return QLatin1StringView(reinterpret_cast<const char*>(valueAt(column)),
                                 characterBytes(column, 1));
    }

    // A number or date the driver printed, read by one of the text decoders.
    template <typename Value>
    Value printed(int column, Value (*decode)(const char*, int)) const {
        if (m_columns[static_cast<std::size_t>(column)].cType == SQL_C_CHAR) {
            const QLatin1StringView digits = digitsAt(column);
            return decode(digits.data(), static_cast<int>(digits.size()));
        }
        const QStringView value = textAt(column);
        std::array<char, kPrintedNumberChars + 2> narrow{};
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

    StatementHandle m_statement;
    ReadAhead& m_readAhead;
    ReadText m_text;
    ReadMode m_mode;
    std::optional<DatabaseDialect::KeptRead> m_kept;
    // The statement, its parameters, its column buffers and its cursor are used by one thread
    // at a time: the read-ahead thread while a run asked ahead is on its way, else the reader's.
    odbc::ParameterValues m_parameters;  // of a read the driver prepares
    std::vector<BoundColumn> m_columns;
    std::vector<SQLUSMALLINT> m_rowStatus;
    SQLULEN m_fetched = 0;
    bool m_open = false;
    std::deque<AskedRun> m_asked;  // in the order asked
    // The rows being read, and the one at hand; stepping while they come from a cursor that this
    // thread fetches as it goes.
    bool m_stepping = false;
    FetchedRows m_rows;
    std::size_t m_row = kBeforeFirst;
};

class OdbcReadConnection : public ReadConnection {
public:
    explicit OdbcReadConnection(std::shared_ptr<OdbcLink> link) : m_link(std::move(link)) {}

    // Each statement has its own cursor on the connection, so a walk needs nothing else.
    std::unique_ptr<RowReader> prepare(const ReadText& statement, ReadMode mode) override {
        return std::make_unique<OdbcRowReader>(*m_link, m_readAhead, statement, mode);
    }

private:
    std::shared_ptr<OdbcLink> m_link;
    ReadAhead m_readAhead;  // ends after the readers, which must not outlive this
};

}  // namespace

std::unique_ptr<ReadConnection> openOdbcReadConnection(std::shared_ptr<odbc::OdbcLink> link) {
    return std::make_unique<OdbcReadConnection>(std::move(link));
}

}  // namespace tallyport
