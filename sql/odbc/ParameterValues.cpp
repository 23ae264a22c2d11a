#include "sql/odbc/ParameterValues.h"

#include "sql/TOraValue.h"
#include "sql/odbc/OdbcLink.h"
#include "sql/odbc/StatementHandle.h"
#include "sql/odbc/WideText.h"
#include "support/Error.h"

#include <sqlext.h>

#include <limits>

namespace tallyport::odbc {

namespace {

using namespace Qt::StringLiterals;

// RAW's limit on Oracle: a longer value goes to a BLOB, which takes only a long type.
constexpr qsizetype kLongestShortBytes = 2000;
// Characters of a refused text shown in its error.
constexpr qsizetype kShownTextChars = 40;

struct Binding {
    SQLSMALLINT cType;
    SQLSMALLINT sqlType;
    SQLULEN size;
    SQLSMALLINT decimalDigits;
    SQLPOINTER data;
    SQLLEN bytes;
};

bool isWholeNumber(const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return true;
        default:
            return false;
    }
}

void requireDatabaseSize(const QString& text) {
    if (text.size() * 3 <= kLongestTextBytes) {
        return;  // three UTF-8 bytes at most for each UTF-16 unit
    }
    const qsizetype bytes = text.toUtf8().size();
    if (bytes > kLongestTextBytes) {
        throw Error(u"Tekst parametru ma %1 bajtów, a baza danych przyjmuje najwyżej %2: \"%3…\""_s
                        .arg(bytes)
                        .arg(kLongestTextBytes)
                        .arg(text.left(kShownTextChars)));
    }
}

}  // namespace

void ParameterValues::bind(StatementHandle& statement, std::size_t index, const QVariant& value) {
    Slot& slot = m_slots.at(index);
    const auto text = [&slot](QString content) {
        requireDatabaseSize(content);
        slot.text = std::move(content);
        return Binding{SQL_C_WCHAR,
                       SQL_VARCHAR,
                       static_cast<SQLULEN>(std::max<qsizetype>(slot.text.size(), 1)),
                       0,
                       wideText(slot.text),
                       static_cast<SQLLEN>(slot.text.size() * sizeof(SQLWCHAR))};
    };
    // An exact number's digits: the driver converts them to the database's number itself.
    const auto decimal = [&slot](QString digits) {
        slot.text = std::move(digits);
        const qsizetype point = slot.text.indexOf(u'.');
        const qsizetype fraction = point < 0 ? 0 : slot.text.size() - point - 1;
        const qsizetype whole = (point < 0 ? slot.text.size() : point) - (slot.text[0] == u'-');
        return Binding{SQL_C_WCHAR,
                       SQL_NUMERIC,
                       static_cast<SQLULEN>(whole + fraction),
                       static_cast<SQLSMALLINT>(fraction),
                       wideText(slot.text),
                       static_cast<SQLLEN>(slot.text.size() * sizeof(SQLWCHAR))};
    };
    const auto whole = [&](qint64 number) {
        if (number < std::numeric_limits<SQLINTEGER>::min() ||
            number > std::numeric_limits<SQLINTEGER>::max()) {
            return decimal(QString::number(number));
        }
        slot.integer = static_cast<SQLINTEGER>(number);
        return Binding{SQL_C_SLONG, SQL_INTEGER, 10, 0, &slot.integer, 0};
    };

    Binding binding{};
    if (!value.isValid()) {
        binding = text({});
    } else if (oravalue::isMoney(value)) {
        binding = decimal(oravalue::moneyText(value.value<Money>()));
    } else if (oravalue::isBoundDateTime(value)) {
        binding = text(statement.link().dateTimeText(value.value<BoundDateTime>()));
    } else if (value.metaType().id() == QMetaType::ULongLong &&
               value.toULongLong() > static_cast<qulonglong>(std::numeric_limits<qint64>::max())) {
        binding = decimal(QString::number(value.toULongLong()));
    } else if (isWholeNumber(value)) {
        binding = whole(value.toLongLong());
    } else if (value.metaType().id() == QMetaType::Bool) {
        binding = whole(value.toBool() ? 1 : 0);
    } else if (value.metaType().id() == QMetaType::Double ||
               value.metaType().id() == QMetaType::Float) {
        slot.number = value.toDouble();
        binding = Binding{SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &slot.number, 0};
    } else if (value.metaType().id() == QMetaType::QString) {
        binding = text(value.toString());
    } else if (value.metaType().id() == QMetaType::QByteArray) {
        slot.bytes = value.toByteArray();
        const bool longBytes = slot.bytes.size() > kLongestShortBytes;
        binding = Binding{SQL_C_BINARY,
                          static_cast<SQLSMALLINT>(longBytes ? SQL_LONGVARBINARY : SQL_VARBINARY),
                          static_cast<SQLULEN>(std::max<qsizetype>(slot.bytes.size(), 1)),
                          0,
                          slot.bytes.data(),
                          static_cast<SQLLEN>(slot.bytes.size())};
    } else {
        throw Error(u"Nieobsługiwany rodzaj wartości parametru: %1"_s.arg(
            QString::fromLatin1(value.typeName())));
    }
    slot.indicator = value.isNull() ? SQL_NULL_DATA : binding.bytes;
    statement.check(SQLBindParameter(statement.get(), static_cast<SQLUSMALLINT>(index + 1),
                                     SQL_PARAM_INPUT, binding.cType, binding.sqlType, binding.size,
                                     binding.decimalDigits, binding.data, binding.bytes,
                                     &slot.indicator));
}

}  // namespace tallyport::odbc
