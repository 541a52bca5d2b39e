#pragma once

// The digits of "%.*f" written without printf, for the formatters that write
// many numbers (a table's export writes millions).

#include <charconv>
#include <cmath>
#include <cstdint>

// "%.*f" in the C locale of a value with 0 to 6 decimals, below 1e9 in its
// last digit, by integer arithmetic: the value scaled to a whole number of
// its last digit, rounded to the nearest. Written at 'at' (room for 24
// chars); returns the end, or nullptr where the scaled value lies so near a
// half that the product's own rounding could decide the digit, or the value
// is out of that range: then an exact conversion must decide. 'scaledOut'
// (when given) gets the whole number the digits spell without their point:
// the text reads back as that number over 10^digits, one correctly rounded
// division of two exact doubles.
inline char* WriteFixedDigits(char* at, double value, int digits, std::uint32_t* scaledOut = nullptr)
{
    static constexpr double kPowers[] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    if (digits < 0 || digits > 6 || !std::isfinite(value))
        return nullptr;
    const double scaled = std::fabs(value) * kPowers[digits];
    if (!(scaled < 1e9))
        return nullptr;
    // Below 1e9 and not negative: the conversion truncates, as floor would.
    const auto whole = static_cast<std::uint32_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    if (std::fabs(fraction - 0.5) <= 1e-6)
        return nullptr;
    std::uint32_t n = whole + (fraction > 0.5 ? 1u : 0u);
    if (scaledOut)
        *scaledOut = n;
    // The digits are written straight into place from the last one back,
    // the decimals first (zeros where the number has fewer digits), then the
    // whole part (at least "0"): no copy from a buffer of its own, whose
    // short stores read back at once stall the processor.
    int length = 1;
    for (std::uint32_t rest = n; rest >= 10u; rest /= 10u)
        ++length;
    if (length < digits + 1)
        length = digits + 1;
    if (std::signbit(value))
        *at++ = '-';
    char* const end = at + length + (digits > 0 ? 1 : 0);
    char* p = end;
    for (int i = 0; i < digits; ++i) {
        *--p = static_cast<char>('0' + n % 10u);
        n /= 10u;
    }
    if (digits > 0)
        *--p = '.';
    do {
        *--p = static_cast<char>('0' + n % 10u);
        n /= 10u;
    } while (n != 0);
    return end;
}
