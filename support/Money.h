#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace tallyport {

// Fixed-point amount: a signed 64-bit count of ten-thousandths. Document amounts, totals, VAT
// rows and the schema version are held in it so that sums are exact.
class Money {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Money() = default;

    static constexpr Money fromUnits(std::int64_t tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromInteger(std::int64_t whole) { return Money(whole * kScale); }

    // Parses a plain decimal text such as "-1234.5678" or "12" (as databases print numbers),
    // also with an exponent ("1.5e-3"). Digits beyond the fourth decimal are rounded half away
    // from zero. Returns nothing for text that is not a number or does not fit.
    static std::optional<Money> parse(QStringView text);

    // Rounds a binary float to the nearest ten-thousandth (half away from zero). Only for
    // values that the database hands over as doubles, never for printing.
    static Money fromDouble(double value);

    constexpr std::int64_t units() const { return m_units; }
    double toDouble() const { return static_cast<double>(m_units) / kScale; }

    // "-1234.50": at least one integer digit, exactly two decimals, a point, no grouping.
    // The hundredth is rounded half to even; a result of zero carries no sign.
    QString toFixed2() const;
    // toFixed2's characters as ASCII, written so that they end at `end`; returns where they
    // begin. The buffer before `end` must hold kFixed2MaxChars.
    static constexpr int kFixed2MaxChars = 24;
    char* writeFixed2(char* end) const;

    constexpr Money operator-() const { return Money(-m_units); }
    constexpr Money operator+(Money other) const { return Money(m_units + other.m_units); }
    constexpr Money operator-(Money other) const { return Money(m_units - other.m_units); }
    constexpr Money& operator+=(Money other) {
        m_units += other.m_units;
        return *this;
    }
    constexpr Money& operator-=(Money other) {
        m_units -= other.m_units;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(std::int64_t units) : m_units(units) {}

    std::int64_t m_units = 0;
};

}  // namespace tallyport
