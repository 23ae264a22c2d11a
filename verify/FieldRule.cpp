/*
 * Decides whether one field of a record has the shape its FieldRule asks for and, when it does
 * not, words the finding. ruleBreach picks the test by rule.shape and quotes the field through
 * shown. A result of nothing means the field fits.
 */
#include "verify/FieldRule.h"

#include "verify/RecordFields.h"

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kShownLength = 40;

// The field as the report quotes it: cut when long, "(puste)" when empty.
QString shown(QStringView field) {
    if (field.isEmpty()) {
        return u"(puste)"_s;
    }
    // E.g. a 50-character field is quoted as its first 40 characters followed by "…".
    return field.size() > kShownLength ? field.first(kShownLength).toString() + u"…"_s
                                       : field.toString();
}

// `values` lists the allowed values separated by '|', e.g. "0|1" accepts "0" and "1" but not "01".
bool isOneOf(QStringView field, QStringView values) {
    for (const QStringView value : values.tokenize(u'|')) {
        if (field == value) {
            return true;
        }
    }
    return false;
}

// A negative maxLength sets no limit; the limit counts what unquoted leaves of the field, not the
// whole quoted field.
std::optional<QString> textBreach(QStringView field, qsizetype maxLength) {
    if (!isQuoted(field)) {
        return u"oczekiwano tekstu w cudzysłowie, jest: %1"_s.arg(shown(field));
    }
    if (maxLength >= 0 && unquoted(field).size() > maxLength) {
        return u"tekst dłuższy niż %1 znaków: %2"_s.arg(maxLength).arg(shown(field));
    }
    return std::nullopt;
}

// Only the text inside the quotes must be an integer: e.g. "\"23\"" fits, while 23 without quotes
// does not; "zw" is the one word allowed.
bool isRateText(QStringView field) {
    return isQuoted(field) && (field == u"\"zw\"" || isInteger(field.sliced(1, field.size() - 2)));
}

}  // namespace

std::optional<QString> ruleBreach(const FieldRule& rule, QStringView field) {
    // Every breach reads "oczekiwano <what>, jest: <field>", e.g. a Digits rule given 12a reports
    // "oczekiwano samych cyfr, jest: 12a".
    const auto expected = [field](const QString& what) {
        return std::optional(u"oczekiwano %1, jest: %2"_s.arg(what, shown(field)));
    };
    switch (rule.shape) {
        case FieldShape::Any:
            return std::nullopt;
        case FieldShape::Empty:
            return field.isEmpty() ? std::nullopt : expected(u"pustego pola"_s);
        case FieldShape::Literal:
            return field == rule.values ? std::nullopt : expected(rule.values.toString());
        case FieldShape::OneOf:
            return isOneOf(field, rule.values)
                       ? std::nullopt
                       : expected(u"jednej z wartości "_s +
                                  rule.values.toString().replace(u'|', u", "_s));
        case FieldShape::Text:
            return textBreach(field, rule.maxLength);
        case FieldShape::OptionalText:
            // An optional text may be empty; when present, it must meet the same quoting and
            // length rules as Text.
            return field.isEmpty() ? std::nullopt : textBreach(field, rule.maxLength);
        case FieldShape::BareText:
            return field.startsWith(u'"') ? expected(u"tekstu bez cudzysłowu"_s) : std::nullopt;
        case FieldShape::Digits:
            return isDigits(field) ? std::nullopt : expected(u"samych cyfr"_s);
        case FieldShape::Integer:
            return isInteger(field) ? std::nullopt : expected(u"liczby całkowitej"_s);
        case FieldShape::Amount:
            return amountInHundredths(field) ? std::nullopt : expected(u"kwoty w postaci 0.00"_s);
        case FieldShape::Date:
            return isDate(field) ? std::nullopt : expected(u"daty RRRRMMDD000000"_s);
        case FieldShape::OptionalDate:
            return field.isEmpty() || isDate(field)
                       ? std::nullopt
                       : expected(u"daty RRRRMMDD000000 albo pustego pola"_s);
        case FieldShape::RateText:
            return isRateText(field) ? std::nullopt
                                     : expected(u"stawki VAT w cudzysłowie (\"23\", \"zw\")"_s);
    }
    // Reached only for a shape no case names; such a field is taken as fitting.
    return std::nullopt;
}

}  // namespace tallyport
