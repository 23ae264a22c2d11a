#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace tallyport {

// The shapes a field of the export file takes.
enum class FieldShape {
    Any,           // text of the operator's own (the `info` fields of the [INFO] record)
    Empty,         // nothing between the commas
    Literal,       // exactly `values`, quotes included
    OneOf,         // one of `values`, separated by '|', quotes included
    Text,          // quoted text of at most `maxLength` characters (-1: no limit)
    OptionalText,  // the same or empty
    BareText,      // text without quotes
    Digits,        // digits only, possibly none
    Integer,       // digits with an optional minus
    Amount,        // "-1234.50"
    Date,          // "YYYYMMDD000000"
    OptionalDate,  // the same or empty
    RateText,      // a VAT rate in quotes: "zw" or an integer
};

struct FieldRule {
    FieldShape shape = FieldShape::Any;
    QStringView values = {};
    qsizetype maxLength = -1;
};

// Why `field` does not take the shape of `rule`, in Polish; nothing when it does.
std::optional<QString> ruleBreach(const FieldRule& rule, QStringView field);

}  // namespace tallyport
