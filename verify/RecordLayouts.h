#pragma once

#include "export/FormatFlags.h"
#include "verify/FieldRule.h"

#include <QStringView>

#include <optional>
#include <span>

// The fields of every record kind of the export file, in order, as the export writes them.
namespace tallyport {

// The `RewizorFormat` whose version text (quotes included) the [INFO] record's first field
// holds; nothing for a version no format item writes.
std::optional<int> rewizorFormatOfVersion(QStringView versionField);

std::span<const FieldRule> infoRecordRules();
std::span<const FieldRule> documentHeaderRules();
std::span<const FieldRule> contractorRules(bool withCountryCode);
// The trailing lists begin each entry with the document it names.
std::span<const FieldRule> completionDateRules();
std::span<const FieldRule> splitPaymentRules();
std::span<const FieldRule> ksefRules();
// The revision decides how many fields a VAT row and a JPK marker entry have.
std::span<const FieldRule> vatRowRules(const FormatFlags& flags);
std::span<const FieldRule> jpkMarkerRules(const FormatFlags& flags);

// Positions (from 0) of the fields the checks read.
namespace info {
inline constexpr qsizetype kVersion = 0;
inline constexpr qsizetype kPeriodStart = 16;
inline constexpr qsizetype kPeriodEnd = 17;
}  // namespace info

namespace header {
inline constexpr qsizetype kKind = 0;
inline constexpr qsizetype kNumberDigits = 3;
inline constexpr qsizetype kNumber = 6;
inline constexpr qsizetype kCorrectedNumber = 7;
inline constexpr qsizetype kContractorCode = 11;
inline constexpr qsizetype kSaleDate = 22;
inline constexpr qsizetype kNet = 27;
inline constexpr qsizetype kVat = 28;
inline constexpr qsizetype kGross = 29;
inline constexpr qsizetype kPaymentWord = 33;
inline constexpr qsizetype kPaid = 35;
inline constexpr qsizetype kKindFlag = 40;
inline constexpr qsizetype kCardAmount = 56;
inline constexpr qsizetype kCreditName = 57;
inline constexpr qsizetype kCreditAmount = 58;
}  // namespace header

namespace vatrow {
inline constexpr qsizetype kRateText = 0;
inline constexpr qsizetype kRateValue = 1;
inline constexpr qsizetype kNet = 2;
inline constexpr qsizetype kVat = 3;
inline constexpr qsizetype kGross = 4;
// With the prepayment revision: the three amounts again, then the prepayment's net, VAT and
// gross, twice.
inline constexpr qsizetype kRepeatedAmounts = 5;
inline constexpr qsizetype kPrepaymentNet = 8;
inline constexpr qsizetype kRepeatedPrepayment = 11;
}  // namespace vatrow

namespace contractor {
inline constexpr qsizetype kCode = 1;
}  // namespace contractor

namespace ksef {
inline constexpr qsizetype kStatusDigit = 2;
inline constexpr qsizetype kModeWord = 4;
}  // namespace ksef

}  // namespace tallyport
