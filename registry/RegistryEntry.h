#pragma once

#include "registry/RegistryValue.h"

#include <QLatin1StringView>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

namespace tallyport {

class TOraQuery;

// The data column of each value type letter.
struct DataColumn {
    QChar letter;
    QLatin1StringView column;
};
inline constexpr std::array<DataColumn, 5> kDataColumns{{
    {regtype::kDate, QLatin1StringView("DATAD")},
    {regtype::kFloat, QLatin1StringView("DATAF")},
    {regtype::kInteger, QLatin1StringView("DATAI")},
    {regtype::kBool, QLatin1StringView("DATAL")},
    {regtype::kString, QLatin1StringView("DATAS")},
}};

// The index in kDataColumns, or nothing for a letter without a data column ("N", "B").
std::optional<std::size_t> dataColumnIndex(QChar letter);

// The value converted to the type of the letter's column, as it is bound and compared. Raises
// Error when the value does not fit the letter.
QVariant columnValue(QChar letter, const RegistryValue& value);

// Whether a stored column equals a value converted by columnValue, compared as the letter's type.
bool sameColumnValue(QChar letter, const QVariant& stored, const QVariant& wanted);

// One row of table REJESTR as the store reads it: the key and type columns and the data columns.
struct RegistryEntry {
    qint64 id = 0;
    int securityLevel = 0;
    qint64 parentKeyId = 0;
    QString keyType;
    QString name;
    QString dataType;
    std::array<QVariant, kDataColumns.size()> data;  // by kDataColumns

    // The columns every statement that reads entries selects, joined by ", ".
    static QString columns();
    // The current row of a query that selected columns().
    static RegistryEntry read(TOraQuery& query);

    bool isValue() const { return keyType == QLatin1StringView("V"); }
    bool isKey() const { return keyType == QLatin1StringView("K"); }
    // An empty DATATYPE reads as "S".
    QChar typeLetter() const { return dataType.isEmpty() ? regtype::kString : dataType[0]; }
    // The column of the type letter, as that type; nothing for a letter without a column.
    RegistryValue value() const;
};

}  // namespace tallyport
