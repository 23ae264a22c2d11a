/*
 * Holds one rule per field, in order, for each record kind, and hands the tables out as spans.
 * Layouts that vary with the schema revision are written at full length and cut with first(): the
 * contractor's country code, the VAT row's prepayment and margin-invoice blocks, and the JPK
 * markers' last zero.
 */
#include "verify/RecordLayouts.h"

#include "config/ExportConfiguration.h"

#include <QString>

namespace tallyport {

namespace {

using enum FieldShape;

// A Literal or OneOf rule's values include any quotes the field carries, so zero matches a bare 0
// and pl matches only "PL" in quotes.
constexpr FieldRule empty{Empty};
constexpr FieldRule amount{Amount};
constexpr FieldRule zero{Literal, u"0"};
constexpr FieldRule zeroOrOne{OneOf, u"0|1"};
constexpr FieldRule anyText{Text};
constexpr FieldRule optionalDate{OptionalDate};
constexpr FieldRule polska{Literal, u"\"Polska\""};
constexpr FieldRule pl{Literal, u"\"PL\""};
// A quoted text of at most maxLength characters; anyText keeps -1 and so has no limit.
constexpr FieldRule text(qsizetype maxLength) {
    return {Text, {}, maxLength};
}

// Twenty-four fields. The period dates sit at 16 and 17, as info::kPeriodStart and kPeriodEnd
// expect.
constexpr FieldRule kInfoRecord[] = {
    anyText,  // the format version
    {Any},
    {Literal, u"1250"},  // the code page the file is written in
    {Any},
    {Any},
    {Any},
    {Any},
    {Any},
    {Any},
    {Any},
    {Any},
    {Any},
    {Any},
    {Any},
    {Any},
    {Any},
    {Date},  // period start
    {Date},  // period end
    {Literal, u"\"Administrator\""},
    {Date},  // the day of the export
    polska,
    pl,
    empty,
    zero,
};

// The numbers in these comments count from 1, and the header:: positions count from 0: field 7,
// the number, is header::kNumber = 6. In OneOf "0|" the empty alternative allows an empty field.
constexpr FieldRule kDocumentHeader[] = {
    {OneOf, u"\"FS\"|\"KFS\"|\"\""},  // 1 kind code
    {Literal, u"1"},
    {OneOf, u"0|"},  // fiscal status
    {Digits},        // the number's digits
    empty,
    empty,
    anyText,  // 7 number
    anyText,  // corrected number
    optionalDate,
    empty,
    empty,
    text(20),  // 12 contractor code
    text(40),
    text(255),
    text(30),
    text(6),
    text(50),
    text(20),
    text(255),  // 19 category
    empty,
    text(255),  // 21 warehouse
    optionalDate,
    optionalDate,
    optionalDate,
    {Integer},  // 25 line count
    zero,
    empty,
    amount,  // 28 net
    amount,
    amount,
    {Literal, u"0.00"},
    empty,
    empty,
    {OneOf, u"\"gotówka\"|\"przelew\"|\"karta\"|\"czek\"|\"\""},  // 34 payment form
    optionalDate,
    amount,  // 36 paid
    amount,
    zero,
    zero,
    {Literal, u"1"},
    zeroOrOne,  // 41 prepayment kind
    empty,
    text(255),  // 43 recipient
    empty,
    {Literal, u"0.000"},
    {Literal, u"0.000"},
    {Literal, u"\"PLN\""},
    {Literal, u"1.00"},
    empty,
    empty,
    empty,
    empty,
    zero,
    zero,
    zero,
    {Literal, u"\"karta\""},
    amount,  // 57 card amount
    {OneOf, u"\"przelew\"|\"\""},
    amount,  // 59 credit amount
    polska,
    pl,
    zero,
};
// The header:: positions hold only while the layout has exactly these 62 fields.
static_assert(std::size(kDocumentHeader) == 62);

// Holds 5 base fields, 9 for the prepayment revision and 4 for the margin-invoice revision, 18 in
// all. With the prepayment flag alone, vatRowRules keeps 14.
constexpr FieldRule kVatRow[] = {
    {RateText},
    amount,
    amount,
    amount,
    amount,
    // prepayment revision
    amount,
    amount,
    amount,
    amount,
    amount,
    amount,
    amount,
    amount,
    amount,
    // margin-invoice revision
    {Literal, u"0.00"},
    {Literal, u"0.00"},
    {Literal, u"0.00"},
    {Literal, u"0.00"},
};

// contractorRules drops the last rule, the country code, for schemas without it, leaving 30.
constexpr FieldRule kContractor[] = {
    {OneOf, u"0|1|2"},  // kind
    text(20),           // code
    text(40),
    text(255),
    text(30),
    text(6),
    text(50),
    text(20),
    text(20),
    text(255),  // 10 telephone
    empty,
    empty,
    text(255),  // 13 e-mail
    empty,
    empty,
    {Literal, u"\"\""},
    {Literal, u"\"\""},
    text(10),  // 18 short code
    empty,
    empty,
    empty,
    empty,
    empty,
    empty,
    empty,
    empty,
    text(255),  // 27 account
    polska,
    pl,
    zero,
    {OptionalText, {}, 2},  // country code, from schema 1.77 on
};

constexpr FieldRule kCompletionDate[] = {anyText, optionalDate};
constexpr FieldRule kSplitPayment[] = {anyText, {Integer}};
// ksef::kStatusDigit and kModeWord point at the third and fifth rule.
constexpr FieldRule kKsef[] = {anyText,
                               {BareText},
                               {OneOf, u"0|2|3"},
                               optionalDate,
                               {OneOf, u"OFFLINE24|ONLINE ACCEPT|ONLINE"}};

// Two zeros, the related-party flag, eleven zeros, thirteen GTU flags, and the last zero of
// the FP revision.
constexpr FieldRule kJpkMarkers[] = {
    anyText,   zero,      zero,      zeroOrOne, zero,      zero,      zero,      zero,
    zero,      zero,      zero,      zero,      zero,      zero,      zero,      zeroOrOne,
    zeroOrOne, zeroOrOne, zeroOrOne, zeroOrOne, zeroOrOne, zeroOrOne, zeroOrOne, zeroOrOne,
    zeroOrOne, zeroOrOne, zeroOrOne, zeroOrOne, zero,
};

}  // namespace

// Compares the raw field, quotes included, with each format's text in index order and returns the
// first that matches.
std::optional<int> rewizorFormatOfVersion(QStringView versionField) {
    for (int format = 0; format < ExportConfiguration::kFormatCount; ++format) {
        if (versionField == formatVersionText(format)) {
            return format;
        }
    }
    return std::nullopt;
}

// The spans view static arrays, so they stay valid for the whole run.
std::span<const FieldRule> infoRecordRules() {
    return kInfoRecord;
}

std::span<const FieldRule> documentHeaderRules() {
    return kDocumentHeader;
}

std::span<const FieldRule> contractorRules(bool withCountryCode) {
    return std::span(kContractor).first(withCountryCode ? 31 : 30);
}

std::span<const FieldRule> completionDateRules() {
    return kCompletionDate;
}

std::span<const FieldRule> splitPaymentRules() {
    return kSplitPayment;
}

std::span<const FieldRule> ksefRules() {
    return kKsef;
}

std::span<const FieldRule> vatRowRules(const FormatFlags& flags) {
    return std::span(kVatRow).first(5 + (flags.RewizorWersjaZaliczki ? 9 : 0) +
                                    (flags.RewizorWersjaFakturaMarza ? 4 : 0));
}

// Without the FP revision the final zero is cut, leaving the document and 27 flags.
std::span<const FieldRule> jpkMarkerRules(const FormatFlags& flags) {
    return std::span(kJpkMarkers).first(flags.RewizorWersjaFP ? 29 : 28);
}

}  // namespace tallyport
