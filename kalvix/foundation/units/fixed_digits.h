#pragma once

// The digits of "%.*f" written without printf, for the formatters that write
// many numbers (a table's export writes millions).

#include <charconv>
#include <algorithm>
#include <array>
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

// std::to_chars(value, std::chars_format::fixed) without a precision (the
// fewest decimals that read back as the value; of several such texts the
// nearest to it) for the values readings take, at a fraction of its time:
// normal numbers from 2^-10 to below 2^53 whose mantissa is not a power of
// two. A double there is m / 2^s with s from 1 to 62 and m below 2^53, and
// every number within half its step reads back as it; with d decimals the
// whole numbers n for which n / 10^d lies there are found with one product
// of 128 bits, and the fewest decimals that have one by a search over d
// (every text of d decimals is one of d + 1 as well). Of those n the nearest
// to the value is the one rounded from m * 10^d / 2^s. Written at 'at'
// (room for 26 chars); returns the end, or nullptr outside that range or
// where the value lies exactly halfway between two texts: to_chars decides
// those.
inline char* WriteShortestFixed(char* at, double value)
{
    static constexpr std::uint64_t kPowers[] = {1ull,
                                                10ull,
                                                100ull,
                                                1000ull,
                                                10000ull,
                                                100000ull,
                                                1000000ull,
                                                10000000ull,
                                                100000000ull,
                                                1000000000ull,
                                                10000000000ull,
                                                100000000000ull,
                                                1000000000000ull,
                                                10000000000000ull,
                                                100000000000000ull,
                                                1000000000000000ull,
                                                10000000000000000ull,
                                                100000000000000000ull,
                                                1000000000000000000ull,
                                                10000000000000000000ull};
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    __builtin_memcpy(&bits, &value, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ffu);
    const std::uint64_t fraction = bits & ((1ull << 52) - 1);
    const int shift = 1075 - biased;
    // A power of two has a step below it half the one above: to_chars.
    if (fraction == 0 || shift < 1 || shift > 62)
        return nullptr;
    using Wide = unsigned __int128;
    const std::uint64_t m = fraction | (1ull << 52);
    // x / 2^by rounded down, for by from 1 to 63 and a quotient below 2^64.
    const auto down = [](Wide x, int by) {
        return (static_cast<std::uint64_t>(x) >> by) | (static_cast<std::uint64_t>(x >> 64) << (64 - by));
    };
    // The whole numbers of d decimals between (2m - 1) / 2^k and
    // (2m + 1) / 2^k, the value's half steps, which an even mantissa takes
    // when read back: one more quotient of their ends (less one, inside
    // them) than of the lower end's.
    const int k = shift + 1;
    const unsigned inside = (m & 1u) == 0 ? 0u : 1u;
    const auto has = [&](int d) {
        const Wide low = static_cast<Wide>(2 * m - 1) * kPowers[d];
        const Wide high = low + 2 * static_cast<Wide>(kPowers[d]);
        return down(high - inside, k) > down(low - 1 + inside, k);
    };
    // 10^d >= 2^s makes the half steps a whole number apart: some n lies
    // between them. d = floor(s * log10(2)) + 1 is that, at most 19.
    // Readings that need more than the user's decimals mostly need all but
    // one or two of them: those two are tried without a branch, which would
    // go either way from one reading to the next.
    const int most = ((shift * 78913) >> 18) + 1;
    const bool one = has(most - 1);
    const bool two = most >= 2 && has(most - 2);
    int d = most - (one ? 1 : 0) - (one && two ? 1 : 0);
    if (one && two) {
        int bottom = 0;
        while (bottom < d) {
            const int middle = (bottom + d) / 2;
            if (has(middle))
                d = middle;
            else
                bottom = middle + 1;
        }
    }
    // Texts of more than 16 decimals (below about 0.01) and whole parts of
    // more than 8 digits are to_chars' own.
    if (d > 16 || !(value < 1e8 && value > -1e8))
        return nullptr;
    const Wide product = static_cast<Wide>(m) * kPowers[d];
    std::uint64_t n = down(product, shift);
    const std::uint64_t rest = static_cast<std::uint64_t>(product) & ((1ull << shift) - 1);
    const std::uint64_t half = 1ull << (shift - 1);
    if (rest == half)
        return nullptr;
    n += rest > half ? 1u : 0u;
    // The whole part, and the decimals as the number they spell: the value's
    // own whole part, or one more where the rounding carried into it.
    std::uint64_t whole = static_cast<std::uint64_t>(value < 0 ? -value : value);
    std::uint64_t decimals = n - whole * kPowers[d];
    if (decimals >= kPowers[d]) {
        ++whole;
        decimals -= kPowers[d];
    }
    // Each part's digits in the lanes of a 64-bit word, 8 to a word, the
    // first in its lowest byte as the word is stored: the whole part with
    // its first digit first, the decimals padded with zeros to 16; each word
    // stored whole where its digits go, and what follows them written over.
    // No text is copied from a buffer (a read of short stores just written
    // stalls the processor), and no loop runs over a part's length.
    const auto eight = [](std::uint32_t v) {
        // Two lanes of 4 digits, four of 2, eight of 1: a quotient by 100
        // (by 10) of the lane's value by a product and a shift, exact below
        // 10,000 (below 100).
        std::uint64_t x = (v / 10000u) | (static_cast<std::uint64_t>(v % 10000u) << 32);
        const std::uint64_t hundreds = ((x * 10486u) >> 20) & 0x0000007F0000007Full;
        x = hundreds | ((x - hundreds * 100u) << 16);
        const std::uint64_t tens = ((x * 103u) >> 10) & 0x000F000F000F000Full;
        x = tens | ((x - tens * 10u) << 8);
        return x | 0x3030303030303030ull;
    };
    // The count of the whole part's digits (at least one) from its bit
    // length (log10(2) ~ 1233 / 4096).
    const int guess = ((64 - __builtin_clzll(whole | 1u)) * 1233) >> 12;
    const int length = std::max(1, guess + (whole >= kPowers[guess] ? 1 : 0));
    if (bits >> 63)
        *at++ = '-';
    if (whole < 1000) {
        // Most readings' whole parts: their digits from a table.
        static constexpr auto kWholes = [] {
            std::array<std::uint32_t, 1000> texts{};
            for (std::uint32_t v = 0; v < 1000; ++v) {
                const std::uint32_t digits[3] = {v / 100, v / 10 % 10, v % 10};
                const int skip = v >= 100 ? 0 : v >= 10 ? 1 : 2;
                std::uint32_t text = 0;
                for (int i = skip, shift = 0; i < 3; ++i, shift += 8)
                    text |= ('0' + digits[i]) << shift;
                texts[v] = text;
            }
            return texts;
        }();
        __builtin_memcpy(at, &kWholes[whole], 4);
    } else {
        const std::uint64_t first = eight(static_cast<std::uint32_t>(whole * kPowers[8 - length]));
        __builtin_memcpy(at, &first, 8);
    }
    at += length;
    if (d == 0)
        return at;
    *at++ = '.';
    const std::uint64_t padded = decimals * kPowers[16 - d];
    const std::uint64_t high = eight(static_cast<std::uint32_t>(padded / 100000000u));
    const std::uint64_t low = eight(static_cast<std::uint32_t>(padded % 100000000u));
    __builtin_memcpy(at, &high, 8);
    __builtin_memcpy(at + 8, &low, 8);
    return at + d;
}
