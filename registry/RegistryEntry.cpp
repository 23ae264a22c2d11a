/*
 * Maps registry values to and from the typed data columns of table REJESTR. The type letter picks
 * one data column through kDataColumns. columnValue converts a value for binding into that column,
 * and sameColumnValue compares a stored column with such a converted value. RegistryEntry::read
 * and value turn a selected row back into its key, type and typed value.
 */
#include "registry/RegistryEntry.h"

#include "sql/HeldValue.h"
#include "sql/access/TOraQuery.h"
#include "support/Error.h"

#include <QStringList>

namespace tallyport {

using namespace Qt::StringLiterals;

// Linear search over the five entries; a letter absent from the table gives nothing.
std::optional<std::size_t> dataColumnIndex(QChar letter) {
    for (std::size_t i = 0; i < kDataColumns.size(); ++i) {
        if (kDataColumns[i].letter == letter) {
            return i;
        }
    }
    return std::nullopt;
}

QVariant columnValue(QChar letter, const RegistryValue& value) {
    // Dates are bound as text, so sameColumnValue compares the stored column through the same text
    // form.
    if (letter == regtype::kDate) {
        if (const auto* date = std::get_if<DateTime>(&value)) {
            return oravalue::dateTimeText(*date);
        }
    } else if (letter == regtype::kFloat) {
        if (const auto* number = std::get_if<double>(&value)) {
            return *number;
        }
        // A whole number is accepted for a float column and widened, e.g. 3 binds as 3.0.
        if (const auto* whole = std::get_if<qint64>(&value)) {
            return static_cast<double>(*whole);
        }
    } else if (letter == regtype::kInteger) {
        if (const auto* whole = std::get_if<qint64>(&value)) {
            return *whole;
        }
    } else if (letter == regtype::kBool) {
        if (const auto* whole = std::get_if<qint64>(&value)) {
            // Booleans are stored as 0 or 1: any non-zero number, e.g. 5, binds as 1.
            return qint64(*whole != 0 ? 1 : 0);
        }
    } else if (letter == regtype::kString) {
        if (const auto* text = std::get_if<QString>(&value)) {
            return *text;
        }
    }
    // Reached when the variant holds another type than the letter wants, or when the letter has no
    // data column.
    throw Error(u"Wartość nie pasuje do typu %1"_s.arg(letter));
}

bool sameColumnValue(QChar letter, const QVariant& stored, const QVariant& wanted) {
    const HeldValue held(stored);
    if (letter == regtype::kDate) {
        return oravalue::dateTimeText(held.AsDateTime()) == wanted.toString();
    }
    if (letter == regtype::kFloat) {
        return held.AsFloat() == wanted.toDouble();
    }
    if (letter == regtype::kString) {
        return held.AsString() == wanted.toString();
    }
    // Integer and boolean columns both compare as whole numbers.
    return held.AsInteger() == wanted.toLongLong();
}

QString RegistryEntry::columns() {
    QStringList names{u"ID"_s,      u"SECURITYLEVEL"_s, u"PARENTKEYID"_s,
                      u"KEYTYPE"_s, u"NAME"_s,          u"DATATYPE"_s};
    for (const DataColumn& column : kDataColumns) {
        names.append(column.column);
    }
    return names.join(u", "_s);
}

// Reads every data column, not just the one for the type letter; value() picks the right one
// later.
RegistryEntry RegistryEntry::read(TOraQuery& query) {
    RegistryEntry entry;
    entry.id = query.FieldByName(u"ID"_s).AsInteger();
    entry.securityLevel = static_cast<int>(query.FieldByName(u"SECURITYLEVEL"_s).AsInteger());
    entry.parentKeyId = query.FieldByName(u"PARENTKEYID"_s).AsInteger();
    entry.keyType = query.FieldByName(u"KEYTYPE"_s).AsString();
    entry.name = query.FieldByName(u"NAME"_s).AsString();
    entry.dataType = query.FieldByName(u"DATATYPE"_s).AsString();
    for (std::size_t i = 0; i < kDataColumns.size(); ++i) {
        entry.data[i] = query.FieldByName(kDataColumns[i].column).Value();
    }
    return entry;
}

RegistryValue RegistryEntry::value() const {
    const QChar letter = typeLetter();
    const std::optional<std::size_t> column = dataColumnIndex(letter);
    // An entry whose type letter has no data column gives a default-constructed RegistryValue.
    if (!column) {
        return {};
    }
    const HeldValue stored(data[*column]);
    if (letter == regtype::kDate) {
        return stored.AsDateTime();
    }
    if (letter == regtype::kFloat) {
        return stored.AsFloat();
    }
    if (letter == regtype::kString) {
        return stored.AsString();
    }
    // Integer and boolean letters both read as a whole number.
    return stored.AsInteger();
}

}  // namespace tallyport
