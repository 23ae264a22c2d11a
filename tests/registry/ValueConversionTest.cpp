/*
 * Checks ConvertValue, which turns a registry value stored under one type letter into the value
 * asked for under another, against a table of cases run under a Polish locale. Each case gives the
 * stored value, its stored type, the requested type, and the expected value or none when the
 * conversion must fail. PrintTo lets a failing row name its stored value.
 */
#include "registry/ValueConversion.h"

#include "tests/registry/RegistryTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tallyport {

// Found by the test framework through the value's own namespace.
void PrintTo(const RegistryValue& value, std::ostream* out) {
    // Each alternative of the variant has its own branch: strings are quoted, dates print as a day
    // count, an empty variant prints as nothing, and numbers are streamed as they are.
    std::visit(
        [out](const auto& held) {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, QString>) {
                *out << '"' << held.toStdString() << '"';
            } else if constexpr (std::is_same_v<Held, DateTime>) {
                *out << "days " << held.days();
            } else if constexpr (std::is_same_v<Held, std::monostate>) {
                *out << "nothing";
            } else {
                *out << held;
            }
        },
        value);
}

namespace {

struct ConversionCase {
    RegistryValue stored;
    char16_t storedType;
    char16_t requestedType;
    std::optional<RegistryValue> expected;  // nothing: the conversion fails
};

TEST(ValueConversionTest, FollowsTheConversionTable) {
    // The locale fixes the decimal comma and the no-break thousands separator that the expected
    // strings use, for the scope of this test.
    const test::ScopedPolishLocale polish;
    const DateTime afternoon =
        DateTime::fromQDateTime(QDateTime(QDate(2026, 2, 11), QTime(13, 45), Qt::UTC));
    const std::optional<RegistryValue> fails;
    // Floats convert to integers only when they are whole to four decimals, so 3.00001 gives 3 and
    // 3.5 fails. Floats become strings with five decimals and no leading zero, as in ,25000.
    // Strings become floats rounded to four decimals and refuse a thousands separator. Integers
    // become logicals only from 0 and 1. Strings give logical 1 from tak, Yes and 1abc, and 0 from
    // 0, NIE, no and the empty string.
    const std::vector<ConversionCase> cases{
        {afternoon, u'D', u'S', u"11.02.2026"_s},
        {afternoon, u'D', u'I', fails},
        {afternoon, u'D', u'F', fails},
        {3.0, u'F', u'I', qint64(3)},
        {-2.0, u'F', u'I', qint64(-2)},
        {3.00001, u'F', u'I', qint64(3)},  // beyond four decimals
        {3.5, u'F', u'I', fails},
        {-3.5, u'F', u'I', fails},
        {12345.5, u'F', u'S', u"12\u00a0345,50000"_s},
        {0.25, u'F', u'S', u",25000"_s},
        {-0.25, u'F', u'S', u"-,25000"_s},
        {1.0, u'F', u'L', fails},
        {qint64(7), u'I', u'F', 7.0},
        {qint64(1), u'I', u'L', qint64(1)},
        {qint64(0), u'I', u'L', qint64(0)},
        {qint64(2), u'I', u'L', fails},
        {qint64(-12), u'I', u'S', u"-12"_s},
        {qint64(1), u'I', u'D', fails},
        {qint64(1), u'L', u'F', 1.0},
        {qint64(1), u'L', u'I', qint64(1)},
        {qint64(0), u'L', u'S', u"0"_s},
        {u"12,5"_s, u'S', u'F', 12.5},
        {u" 1,23456 "_s, u'S', u'F', 1.2346},
        {u"1\u00a0234,5"_s, u'S', u'F', fails},
        {u"abc"_s, u'S', u'F', fails},
        {u"42"_s, u'S', u'I', qint64(42)},
        {u" 7"_s, u'S', u'I', qint64(7)},
        {u""_s, u'S', u'I', qint64(0)},
        {u"4.2"_s, u'S', u'I', fails},
        {u"1,0"_s, u'S', u'I', fails},
        {u"12a"_s, u'S', u'I', fails},
        {u"12-"_s, u'S', u'I', fails},
        {u"tak"_s, u'S', u'L', qint64(1)},
        {u" Yes "_s, u'S', u'L', qint64(1)},
        {u"1abc"_s, u'S', u'L', qint64(1)},
        {u"0"_s, u'S', u'L', qint64(0)},
        {u"NIE"_s, u'S', u'L', qint64(0)},
        {u"no"_s, u'S', u'L', qint64(0)},
        {u""_s, u'S', u'L', qint64(0)},
        {u"maybe"_s, u'S', u'L', fails},
        {u"2026-02-11"_s, u'S', u'D', fails},
        {std::monostate(), u'B', u'S', fails},
        {u"5"_s, u'I', u'F', fails},  // a value that is not of its stored type
    };
    // Comparing optionals means a failed conversion matches only an empty expectation.
    for (const ConversionCase& c : cases) {
        EXPECT_EQ(ConvertValue(c.stored, QChar(c.storedType), QChar(c.requestedType)), c.expected)
            << ::testing::PrintToString(c.stored) << " " << char(c.storedType) << " -> "
            << char(c.requestedType);
    }
}

}  // namespace
}  // namespace tallyport
