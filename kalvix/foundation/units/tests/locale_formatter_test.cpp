/*
 * Exercises the formatter's numbers, from double or integer to text and from typed text back to a
 * value, then the expansion of placeholders and the handling of regional settings. British and
 * German formatters are set side by side because their thousands and decimal separators are
 * swapped, so a mix-up shows at once. A default-built formatter takes the user's settings of the
 * moment, which the tests expect to be British; the test that changes them therefore restores
 * them. One test compares fixed decimals with snprintf over many values, and the others use
 * literal expected texts.
 */
#include "kalvix/foundation/units/locale_formatter.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/string_table.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace locale_formatter_test {

namespace {

// Settings that drop the zero before the decimal separator, so 0.25 is ".25" and 0 to two decimals
// is ".00".
CLocaleSettings NoLeadingZero()
{
    CLocaleSettings s;
    s.leadingZero = 0;
    return s;
}

} // namespace

TEST(LocaleNumbers, FormatDoubleGroupingPrecisionAndWidth)
{
    CLocaleFormatter uk;
    CLocaleFormatter de(true, CLocaleSettings::Germany());
    CLocaleFormatter noZero(true, NoLeadingZero());
    struct Case { const CLocaleFormatter* f; double v; unsigned flags; int prec; int width; const char* want; };
    // A width limits the length of the text: decimals go first (12.345 in 5 characters is
    // "12.35"), then the whole part stands alone, cut and not rounded (12345.6 is "12345"), and a
    // number that still does not fit becomes ">9999" or "<-999". Width 1 sets no limit, as "12.5"
    // shows. The sign takes no part in grouping, hence "-123,456". With no flags there are six
    // decimals.
    const Case cases[] = {
        {&uk, 1234567.891, kNumPrecision | kNumGroup, 2, 0, "1,234,567.89"},
        {&de, 1234567.891, kNumPrecision | kNumGroup, 2, 0, "1.234.567,89"},
        {&uk, -1234567, kNumPrecision | kNumGroup, 0, 0, "-1,234,567"},
        {&uk, -123456, kNumPrecision | kNumGroup, 0, 0, "-123,456"},
        {&uk, 999.5, kNumPrecision | kNumGroup, 1, 0, "999.5"},
        {&uk, 1234.5, kNumPrecision, 1, 0, "1234.5"},
        {&uk, 12.345, kNumPrecision, 3, 5, "12.35"},
        {&uk, 12345.6, kNumPrecision, 3, 5, "12345"},
        {&uk, 123456.7, kNumPrecision, 3, 5, ">9999"},
        {&uk, -123456.7, kNumPrecision, 3, 5, "<-999"},
        {&uk, 12.5, kNumPrecision, 1, 1, "12.5"},
        {&uk, 0.000001, kNumPrecision, 6, 0, "0.000001"},
        {&uk, 0.000001, kNumLocaleDigits, 0, 0, "1.00e-06"},
        {&uk, 3e25, kNumPrecision | kNumGroup, 1, 0, "3.0e+25"},
        {&uk, 0, kNumPrecision, 2, 0, "0.00"},
        {&noZero, 0.25, kNumPrecision, 2, 0, ".25"},
        {&noZero, -0.5, kNumPrecision, 1, 0, "-.5"},
        {&noZero, 0, kNumPrecision, 2, 0, ".00"},
        {&noZero, 1.5, kNumPrecision, 1, 0, "1.5"},
        {&uk, 2.5, 0, 0, 0, "2.500000"},
        {&uk, 2.5, kNumPrecision20, 0, 0, "2.50000000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.f->FormatDouble(c.v, c.flags, c.prec, c.width), c.want) << c.v << " flags " << c.flags;
}

// A number to fixed decimals is printf's text, whichever way the formatter
// takes to write it: halves that are not exact in binary, exact halves (to
// even), values just either side of a half, negative zero, the largest values
// before the exponent, and many at random.
TEST(LocaleNumbers, FixedDecimalsAreThoseOfPrintf)
{
    // Both 1e20 and -1e20 are expected in fixed form, so the exponent starts above that size. Tiny
    // values such as 5e-324 also stay fixed when a precision is given.
    std::vector<double> values = {0.0,    -0.0,   0.15,  0.25,   2.5,     -2.5,   0.125,  1.005,  1e-7,
                                  -0.04,  -0.05,  4.35,  0.45,   1.0 / 3, 99999.95, 123.45, 1234.5678,
                                  999999999.95,   999999999.5,   1e9,     -1e9,   4294967295.5, 1e15,
                                  1e20,   -1e20,  5e-324, 0.0049999999999999, 0.005000000000000001};
    // The fixed seed repeats the same values on each run with the same library, so a failure can
    // be reproduced.
    std::mt19937_64 random(20261231);
    std::uniform_real_distribution<double> reading(-2000.0, 2000.0);
    std::uniform_int_distribution<int> tenths(-20000, 20000);
    for (int i = 0; i < 5000; ++i) {
        values.push_back(reading(random));
        // Readings of a logger's resolution, and the halves between them.
        values.push_back(tenths(random) / 10.0);
        // A tenths value of 12 gives 0.125, a half when written to two decimals.
        values.push_back((tenths(random) + 0.5) / 100.0);
        // The nearest double towards zero from a half, which must round down in size where the
        // half itself might not.
        values.push_back(std::nextafter((tenths(random) + 0.5) / 10.0, 0.0));
    }
    CLocaleFormatter uk;
    char expected[512];
    int wrong = 0;
    for (double value : values)
        for (int decimals = 0; decimals <= 8; ++decimals) {
            // snprintf uses the decimal point of the C locale in force, so the comparison relies
            // on that being ".", as it is at program start.
            std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
            const std::string text = uk.FormatDouble(value, kNumPrecision, decimals);
            // The text is compared first, so matches are not counted. There are over 180,000
            // comparisons; the first ten differences are printed and the rest are just counted.
            if (text != expected && ++wrong <= 10)
                ADD_FAILURE() << "%.*f of " << value << " to " << decimals << ": " << text << ", not " << expected;
        }
    EXPECT_EQ(wrong, 0);
}

TEST(LocaleNumbers, IntegersSignificantAndThresholds)
{
    CLocaleFormatter uk;
    CLocaleFormatter de(true, CLocaleSettings::Germany());
    EXPECT_EQ(uk.FormatLong(-1234567, kNumGroup), "-1,234,567");
    EXPECT_EQ(uk.FormatLong(999, kNumGroup), "999");
    EXPECT_EQ(uk.FormatLong(1234567, 0), "1234567");
    EXPECT_EQ(de.FormatUnsignedLong(1234567u, kNumGroup), "1.234.567");
    EXPECT_EQ(de.FormatSignificant(1.0 / 3.0, 6), "0,333333");
    // The third argument asks for three decimals, so trailing zeros are kept.
    EXPECT_EQ(uk.FormatSignificant(2.0, 15, 3), "2.000");

    CLocaleFormatter f;
    // The setters return the threshold now in force, so a refused value shows as the old one, 1e20
    // here and 1e-5 for the lower threshold below.
    EXPECT_EQ(f.SetExponentUpperThreshold(5), 1e20);   // 10 or less is refused
    EXPECT_EQ(f.SetExponentUpperThreshold(1e6), 1e6);
    // 2e6 is above the new threshold of 1e6, so the exponent form takes over even with a
    // precision.
    EXPECT_EQ(f.FormatDouble(2e6, kNumPrecision, 1), "2.0e+06");
    EXPECT_EQ(f.SetExponentLowerThreshold(0.5), 1e-5);
}

TEST(LocaleNumbers, NumberGrammar)
{
    CLocaleFormatter uk;
    const unsigned both = kNumGroup | kNumDecimal;
    struct Case { const char* text; unsigned flags; bool ok; int fraction; };
    // The last column is the number of digits after the decimal separator, and 0 for refused text.
    // Groups after the first need exactly three digits, so "1,23.5" and "12,34" fail. An exponent
    // may have three digits but not four, and needs at least one.
    const Case cases[] = {
        {"1,234.5", both, true, 1},
        {"1,234,567.25", both, true, 2},
        {"-12.5e-3", kNumDecimal, true, 1},
        {".5", 0, true, 1},
        {"5.", kNumDecimal, true, 0},
        {"+7", 0, true, 0},
        {"1e123", 0, true, 0},
        {"1,234", kNumGroup, true, 0},
        {"1,23.5", both, false, 0},
        {"12,34", both, false, 0},
        {"1.2.3", both, false, 0},
        {"1e1234", both, false, 0},
        {"e5", both, false, 0},
        {"1,234.5", kNumDecimal, false, 0},     // thousands not allowed
        {"1.5", 0, false, 0},                    // decimal only with the flag (after the first character)
        {"1e", 0, false, 0},
        {"1-2", 0, false, 0},
        {"", both, false, 0},
        {"-", both, false, 0},
        {"12a", both, false, 0},
        {",123", both, false, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that the count is written for refused text too.
        int fraction = -1;
        EXPECT_EQ(uk.IsNumberText(c.text, &fraction, c.flags), c.ok) << c.text;
        EXPECT_EQ(fraction, c.fraction) << c.text;
    }
    CLocaleFormatter de(true, CLocaleSettings::Germany());
    // The count is optional; a null pointer is accepted for it.
    EXPECT_TRUE(de.IsNumberText("1.234,5", nullptr, both));
    EXPECT_FALSE(de.IsNumberText("1,234.5", nullptr, both));
}

TEST(LocaleNumbers, Conversions)
{
    CLocaleFormatter uk;
    CLocaleFormatter de(true, CLocaleSettings::Germany());
    int status = -1;
    // The number at the start is still returned when other text follows, and the status tells the
    // caller about the rest.
    EXPECT_DOUBLE_EQ(uk.StringToDouble("12abc", 0, &status), 12.0);
    EXPECT_EQ(status, kConvTrailing);
    EXPECT_DOUBLE_EQ(de.StringToDouble("1.234,5", kNumGroup, &status), 1234.5);
    EXPECT_EQ(status, 0);
    // The decimal comma is read with no flags at all, unlike in IsNumberText, where it needs
    // kNumDecimal.
    EXPECT_DOUBLE_EQ(de.StringToDouble("1,5", 0, &status), 1.5);
    EXPECT_EQ(status, 0);
    // 1e999 is beyond the largest double, about 1.8e308. The status is checked here and the
    // returned value is not.
    uk.StringToDouble("1e999", 0, &status);
    EXPECT_EQ(status, kConvRange);
    EXPECT_EQ(uk.StringToLong("-42", 0, &status), -42);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(uk.IsIntegerText("123", 0));
    EXPECT_FALSE(uk.IsIntegerText("12.5", 0));
    EXPECT_FALSE(uk.IsIntegerText("", 0));
    // Digits alone are not enough: the value must also fit, and this one is too large for 64 bits.
    EXPECT_FALSE(uk.IsIntegerText("99999999999999999999999", 0));
    EXPECT_TRUE(uk.IsNegativeNumber("-0.5", 0));
    EXPECT_FALSE(uk.IsNegativeNumber("0.5", 0));
    // A minus sign counts only when the text is a number.
    EXPECT_FALSE(uk.IsNegativeNumber("-x", 0));
}

// A number a user typed, read up to its first character that is no part of
// it (a unit after it, say), with the decimal separator it was shown with.
TEST(LocaleNumbers, LeadingNumberOfTypedText)
{
    CLocaleFormatter uk(true, CLocaleSettings::UnitedKingdom());
    CLocaleFormatter de(true, CLocaleSettings::Germany());
    struct Case
    {
        const CLocaleFormatter* formatter;
        const char* text;
        bool read;
        double value;
    };
    // The German formatter reads "1,5" and "1.5" alike, while the British one stops at the comma
    // and returns 1.0. Leading blanks are skipped. Text with no number at its start, ",5" in
    // British included, is refused.
    const Case cases[] = {
        {&de, "1,5", true, 1.5},      {&de, " -0,25 mm", true, -0.25}, {&de, "1.5", true, 1.5},
        {&uk, "1.5", true, 1.5},      {&uk, "1,5", true, 1.0},         {&uk, "183 C", true, 183.0},
        {&de, "", false, 0.0},        {&de, "mm", false, 0.0},          {&uk, ",5", false, 0.0},
    };
    for (const Case& c : cases) {
        // On failure the value must be left as it was, so -7.0, which no row expects, has to
        // survive.
        double value = -7.0;
        EXPECT_EQ(c.formatter->ReadLeadingNumber(c.text, value), c.read) << c.text;
        EXPECT_DOUBLE_EQ(value, c.read ? c.value : -7.0) << c.text;
    }
}

TEST(LocalePlaceholders, ExpandAndReplace)
{
    CLocaleFormatter de(true, CLocaleSettings::Germany());
    std::string out;
    EXPECT_FALSE(de.ExpandPlaceholders("plain text", out, 15));
    EXPECT_EQ(out, "plain text");
    // The last argument is a mask of the kinds of placeholder to expand. With 15 the separators
    // for thousands, decimals, lists, times and dates are all replaced by the German ones; with 2,
    // below, "!,!" is left alone and the result is false.
    EXPECT_TRUE(de.ExpandPlaceholders("1!,!000!.!5 ?,? a!:!b !/!", out, 15));
    EXPECT_EQ(out, "1.000,5 ; a:b .");
    EXPECT_FALSE(de.ExpandPlaceholders("1!,!000", out, 2));
    EXPECT_EQ(out, "1!,!000");

    struct tm fixed {};
    // Years count from 1900 and months from 0, so this is 5 March 2024, 15:07:00.
    fixed.tm_year = 124;
    fixed.tm_mon = 2;
    fixed.tm_mday = 5;
    fixed.tm_hour = 15;
    fixed.tm_min = 7;
    CLocaleFormatter::SetClock([fixed] { return fixed; });
    CLocaleFormatter uk;
    EXPECT_TRUE(uk.ExpandPlaceholders("on !d! at !t!", out, 12));
    EXPECT_EQ(out, "on 05/03/24 at 15:07:00");
    // The clock is static, so it is cleared for the tests that follow.
    CLocaleFormatter::SetClock(nullptr);

    std::string text = "aXbXX";
    // The search goes on after the inserted text. The replacement contains the search text, so
    // looking at it again would never end.
    EXPECT_TRUE(CLocaleFormatter::ReplaceText(text, "X", "XY"));
    EXPECT_EQ(text, "aXYbXYXY");
    // An empty search text is refused, since it would match at every position.
    EXPECT_FALSE(CLocaleFormatter::ReplaceText(text, "", "z"));
}

TEST(LocaleSettings, CacheAndDecimalSeparatorOverride)
{
    CLocaleFormatter cached(true, CLocaleSettings::Germany());
    EXPECT_EQ(cached.GetCachedDecimalSeparator(), ',');
    cached.SetDecimalSeparator('.');   // exporters write "." for the duration of an export
    EXPECT_EQ(cached.FormatDouble(1.5, kNumPrecision, 1), "1.5");
    cached.SetDecimalSeparator(',');
    EXPECT_EQ(cached.FormatDouble(1.5, kNumPrecision, 1), "1,5");

    CLocaleFormatter uncached(false);
    EXPECT_EQ(uncached.GetCachedDecimalSeparator(), '.');
    // Without a cache the override does not reach GetDecimalSeparator, which still gives the
    // user's ".".
    uncached.SetDecimalSeparator(',');
    EXPECT_EQ(uncached.GetDecimalSeparator(), '.');
    EXPECT_EQ(uncached.GetShortDateFormat(), "dd/MM/yy");
    EXPECT_EQ(uncached.GetDigitGrouping(), 3);
}

// The user's settings are read when a formatter is made and kept in its
// cache; a formatter without a cache reads them at every call.
TEST(LocaleSettings, FormattersTakeTheUsersSettingsWhenTheyAreMade)
{
    // Restores the British user settings when the test ends, even if it is left early, because the
    // user's settings are shared by the formatters made in other tests.
    struct RestoreUser
    {
        ~RestoreUser() { CLocaleSettings::SetUser(CLocaleSettings::UnitedKingdom()); }
    } restore;
    // Both are made before the switch to German: the first must keep its British cache, and the
    // second must follow the change.
    CLocaleFormatter before;
    CLocaleFormatter uncached(false);
    CLocaleSettings::SetUser(CLocaleSettings::Germany());
    CLocaleFormatter after;
    EXPECT_EQ(after.FormatDouble(1234567.891, kNumPrecision | kNumGroup, 2), "1.234.567,89");
    EXPECT_EQ(after.GetShortDateFormat(), "dd.MM.yyyy");
    EXPECT_EQ(before.FormatDouble(1234567.891, kNumPrecision | kNumGroup, 2), "1,234,567.89");
    EXPECT_EQ(uncached.GetDecimalSeparator(), ',');
    // The cached separator of a formatter without a cache stays as it was, even though
    // GetDecimalSeparator above already returns the comma.
    EXPECT_EQ(uncached.GetCachedDecimalSeparator(), '.');
    // A CUnitsFormatter built at this point picks up the German settings too.
    EXPECT_EQ(CUnitsFormatter().FormatDouble(0.25, kNumPrecision, 2), "0,25");
    // A refresh takes the settings of the moment.
    CLocaleSettings::SetUser(CLocaleSettings::UnitedStates());
    // With no argument the call reads the user's settings again, so this German formatter turns to
    // the 12-hour clock and "." of the United States.
    after.LoadLocaleSettings();
    EXPECT_FALSE(after.Is24HourClock());
    EXPECT_EQ(after.GetDecimalSeparator(), '.');
}

}  // namespace locale_formatter_test
