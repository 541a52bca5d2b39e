/*
 * Exercises the formatter's dates, times of day, clock fields and durations in both directions,
 * field values to text and text to field values. Many of the tests walk a table of cases and
 * stream the input into the failure message, so a failing row names itself. A parser answers in
 * three ways, by its return value, its output fields and a status word, and the table loops
 * compare the fields only where the parse is meant to succeed. A default-built formatter gives
 * dd/MM/yy and a 24-hour clock here; other conventions come from a CLocaleSettings passed in. The
 * message handler and the clock are static and shared by all formatters, so the test that sets
 * them also clears them.
 */
#include "kalvix/foundation/units/locale_formatter.h"
#include "kalvix/foundation/string_table.h"

#include <gtest/gtest.h>

namespace locale_date_time_test {

namespace {

// Settings for a 12-hour clock: clockType 0 selects it, and hourLeadingZero 0 gives "3:07:00PM"
// rather than "03:07:00PM". The other settings keep their defaults.
CLocaleSettings TwelveHour()
{
    CLocaleSettings s;
    s.clockType = 0;
    s.hourLeadingZero = 0;
    s.amDesignator = "AM";
    s.pmDesignator = "PM";
    return s;
}

// Sign texts by string id. The duration test installs them for its scope, since its expected texts
// include "-02:05" and "+7".
const CStringTable::Texts kSigns = {{33136, "-"}, {33137, "+"}};

} // namespace

TEST(LocaleDates, FormatDateFieldsFollowsThePicture)
{
    CLocaleFormatter uk;
    EXPECT_EQ(uk.FormatDateFields(5, 3, 2024), "05/03/24");
    EXPECT_EQ(uk.FormatDateFields(31, 12, 1999), "31/12/99");
    CLocaleSettings s;
    // Single letters in the picture mean no padding, so day 5 is "5" here and "05" under dd.
    s.shortDatePicture = "d/M/yyyy";
    CLocaleFormatter us(true, s);
    EXPECT_EQ(us.FormatDateFields(5, 3, 2024), "5/3/2024");
    // A four-digit year in the picture expands a two-digit year, so 24 is written as 2024.
    EXPECT_EQ(us.FormatDateFields(5, 3, 24), "5/3/2024");
    EXPECT_EQ(us.FormatDateFields(0, 3, 2024), "3/2024");   // a zero field is left out with its separator
}

TEST(LocaleDates, ParseDateByPictureStatus)
{
    // Dates report through the time status bits: kTimeBadSecond stands for the day, kTimeBadMinute
    // for the month and kTimeBadHour for the year.
    struct Case { const char* text; const char* picture; bool ok; std::uint16_t status; int d, m, y; };
    // A field may be shorter than its picture ("1/1/84") but not longer: "001" and a four-digit
    // year against yy both give kTimeTooManyDigits. An empty field, as in "12//24", is
    // kTimeBadText.
    const Case cases[] = {
        {"31/04/24", "dd/MM/yy", false, kTimeBadSecond, 0, 0, 0},
        {"29/02/23", "dd/MM/yy", false, kTimeBadSecond, 0, 0, 0},
        {"29/02/24", "dd/MM/yy", true, 0, 29, 2, 2024},
        {"01/13/24", "dd/MM/yy", false, kTimeBadMinute, 0, 0, 0},
        {"01/01/1900", "dd/MM/yyyy", false, kTimeBadHour, 0, 0, 0},
        {"12//24", "dd/MM/yy", false, kTimeBadText, 0, 0, 0},
        {"31/12/99", "dd/MM/yy", true, 0, 31, 12, 1999},
        {"1/1/84", "dd/MM/yy", true, 0, 1, 1, 2084},
        {"01/01/2024", "dd/MM/yy", false, kTimeTooManyDigits, 0, 0, 0},
        {"001/01/24", "dd/MM/yy", false, kTimeTooManyDigits, 0, 0, 0},
        {"01/01", "dd/MM/yy", false, kTimeBadSecond, 0, 0, 0},   // year never reached
        // Gregorian calendar: 2100 is no leap year, 2000 and 2400 are.
        {"29/02/2100", "dd/MM/yyyy", false, kTimeBadSecond, 0, 0, 0},
        {"29/02/2000", "dd/MM/yyyy", true, 0, 29, 2, 2000},
        {"29/02/2400", "dd/MM/yyyy", true, 0, 29, 2, 2400},
    };
    for (const Case& c : cases) {
        // The outputs go year, month, day, the reverse of the order in the text and in the table.
        int y = 0, m = 0, d = 0;
        // Starting from 0xFFFF proves that the parser writes the status on success too, since
        // those rows expect 0.
        std::uint16_t status = 0xFFFF;
        EXPECT_EQ(ParseDateByPicture(c.text, y, m, d, status, c.picture), c.ok) << c.text;
        EXPECT_EQ(status, c.status) << c.text;
        if (c.ok) {
            EXPECT_EQ(d, c.d) << c.text;
            EXPECT_EQ(m, c.m) << c.text;
            EXPECT_EQ(y, c.y) << c.text;
        }
    }
    int y, m, d;
    std::uint16_t status;
    EXPECT_FALSE(ParseDateByPicture("1a/01/24", y, m, d, status, "dd/MM/yy"));
}

TEST(LocaleDates, ParseDateMessageAndCheckedForm)
{
    // The %s takes the formatter's date picture and !d! takes today's date, which is why the clock
    // is fixed below.
    CScopedStringTable texts({{33146, "Enter the date as %s (today: !d!)."}});
    std::string shown;
    // The handler holds a reference to the local string, so it must be removed before this test
    // returns.
    CLocaleFormatter::SetMessageHandler([&](const std::string& text, unsigned, unsigned) { shown = text; });
    struct tm fixed {};
    // A tm counts years from 1900 and months from 0, so these values mean 2 January 2024.
    fixed.tm_year = 124;
    fixed.tm_mon = 0;
    fixed.tm_mday = 2;
    CLocaleFormatter::SetClock([fixed] { return fixed; });

    CLocaleFormatter uk;
    int y, m, d;
    std::uint16_t status;
    EXPECT_FALSE(uk.ParseDate("32/01/24", y, m, d, status, true));
    EXPECT_EQ(shown, "Enter the date as dd/MM/yy (today: 02/01/24).");
    shown.clear();
    // With the last argument false the same bad date is refused silently, and the cleared string
    // stays empty.
    EXPECT_FALSE(uk.ParseDate("32/01/24", y, m, d, status, false));
    EXPECT_EQ(shown, "");

    EXPECT_TRUE(uk.ParseDateChecked("02/01/24", y, m, d, status));
    // The checked form wants the text to match the whole picture: a missing year is kTimeBadText
    // here, while ParseDateByPicture reports kTimeBadSecond for such a text. A trailing separator
    // is refused as well.
    EXPECT_FALSE(uk.ParseDateChecked("02/01", y, m, d, status));
    EXPECT_EQ(status, kTimeBadText);
    EXPECT_FALSE(uk.ParseDateChecked("02/01/24/", y, m, d, status));

    // The checks above are EXPECT and not ASSERT, so a failed one still lets control reach these
    // two resets.
    CLocaleFormatter::SetMessageHandler(nullptr);
    CLocaleFormatter::SetClock(nullptr);
}

TEST(LocaleTimes, FormatTimeOfDayAndClockFields)
{
    CLocaleFormatter twelve(true, TwelveHour());
    CLocaleFormatter uk;
    EXPECT_EQ(twelve.FormatTimeOfDay(15, 7, 0, false), "3:07:00PM");
    // Hour 0 is written as 12 on the 12-hour clock.
    EXPECT_EQ(twelve.FormatTimeOfDay(0, 5, 9, false), "12:05:09AM");
    EXPECT_EQ(twelve.FormatTimeOfDay(15, 7, 0, true), "3:07:00");
    EXPECT_EQ(uk.FormatTimeOfDay(15, 7, 0, false), "15:07:00");
    // Seconds of -1 leave the seconds out but keep the separator before them.
    EXPECT_EQ(uk.FormatTimeOfDay(9, 7, -1, false), "09:07:");

    // Milliseconds round to the decimals asked for, 456 to .46, but do not carry: 999 stays at .99
    // and leaves the seconds alone.
    EXPECT_EQ(uk.FormatClockFields(1, 2, 3, 456, 2, false, false, 0), "01:02:03.46");
    EXPECT_EQ(uk.FormatClockFields(1, 2, 3, 999, 2, false, false, 0), "01:02:03.99");
    // The last argument selects the layout. With 1 the hours fold into the minutes, 2 * 60 + 5 =
    // 125; with 2 only hours and minutes are written.
    EXPECT_EQ(uk.FormatClockFields(2, 5, 30, 0, 0, false, false, 1), "125:30");
    EXPECT_EQ(uk.FormatClockFields(7, 45, 0, 0, 0, false, false, 2), "07:45");
    // Hour 0 stays 0 here, where FormatTimeOfDay writes 12.
    EXPECT_EQ(twelve.FormatClockFields(0, 5, 0, 0, 0, true, false, 0), "0:05:00AM");
    EXPECT_EQ(twelve.FormatClockFields(13, 5, 0, 0, 0, false, true, 0), "13:05:00");
}

TEST(LocaleTimes, DurationTextInEveryFormat)
{
    CScopedStringTable texts(kSigns);
    CLocaleFormatter uk;
    struct Case { long long ms; int format; bool pad, plus, fraction; const char* want; };
    // Formats: 0 is plain milliseconds, 1 seconds, 2 mm:ss, 3 hh:mm:ss, 4 decimal minutes, 5
    // decimal hours, 6 hh:mm. Without the fraction the rest is cut off, so 3599999 ms is "00:59";
    // with it the seconds round, so 59995 ms becomes "60.00". Hours do not wrap at a day: 90000000
    // ms is "25:00:00".
    const Case cases[] = {
        {5050, 1, false, false, true, "05.05"},
        {-125000, 2, false, false, false, "-02:05"},
        {90000, 4, false, false, false, "1.50"},
        {5400000, 5, false, false, false, "1.50"},
        {3599999, 6, false, false, false, "00:59"},
        {59995, 1, false, false, true, "60.00"},
        {3723000, 3, false, false, false, "01:02:03"},
        {90000000, 3, false, false, false, "25:00:00"},
        {7, 0, true, false, false, "07"},
        {7, 0, false, true, false, "+7"},
        {125004, 2, false, false, true, "02:05.00"},
        {119999, 4, false, false, false, "2.00"},   // 1.9999 min carries into the minutes
        {1234, 1, false, false, false, "01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uk.FormatDurationText(c.ms, c.format, c.pad, c.plus, c.fraction), c.want)
            << c.ms << " format " << c.format;
    CLocaleFormatter de(true, CLocaleSettings::Germany());
    EXPECT_EQ(de.FormatDurationText(5050, 1, false, false, true), "05,05");
}

TEST(LocaleTimes, ParseTimeKindsAndClocks)
{
    CLocaleFormatter twelve(true, TwelveHour());
    CLocaleFormatter uk;
    struct Case { const CLocaleFormatter* f; const char* text; int kind; bool ok; std::uint16_t status;
                  int h, m, s, ms; };
    // Kind 0 reads h:m:s with optional seconds, 1 reads m:s and 2 reads h:m. In kind 1 the minutes
    // may pass 59 and are split, 125:30 giving 2 h 5 min 30 s, though 999 is refused. The status
    // is a set of bits, so "123:00:00" reports two faults at once. On the 12-hour clock 12 AM is
    // hour 0 and the designator may be in lower case.
    const Case cases[] = {
        {&twelve, "12:30:00AM", 0, true, 0, 0, 30, 0, 0},
        {&twelve, "12:30:00pm", 0, true, 0, 12, 30, 0, 0},
        {&twelve, "1:30:00PM", 0, true, 0, 13, 30, 0, 0},
        {&twelve, "13:00:00", 0, false, kTimeBadHour, 0, 0, 0, 0},
        {&twelve, "1:30:00XM", 0, false, kTimeBadText, 0, 0, 0, 0},
        {&uk, "999:00", 1, false, kTimeBadMinute, 0, 0, 0, 0},
        {&uk, "125:30", 1, true, 0, 2, 5, 30, 0},
        {&uk, "23:59:59.5", 0, true, 0, 23, 59, 59, 500},
        {&uk, "23:59:59.123", 0, true, 0, 23, 59, 59, 123},
        {&uk, "24:00:00", 0, false, kTimeBadHour, 0, 0, 0, 0},
        {&uk, "12:60:00", 0, false, kTimeBadMinute, 0, 0, 0, 0},
        {&uk, "12:00:60", 0, false, kTimeBadSecond, 0, 0, 0, 0},
        {&uk, "123:00:00", 0, false, kTimeTooManyDigits | kTimeBadHour, 0, 0, 0, 0},
        {&uk, "12:30", 0, true, 0, 12, 30, 0, 0},
        {&uk, "5.5", 1, true, 0, 0, 0, 5, 500},
        {&uk, "1a:00", 1, false, kTimeBadText, 0, 0, 0, 0},
        {&uk, "07:45", 2, true, 0, 7, 45, 0, 0},
    };
    for (const Case& c : cases) {
        int h = 0, m = 0, s = 0, ms = 0;
        std::uint16_t status = 0;
        EXPECT_EQ(c.f->ParseTime(c.text, h, m, s, ms, status, c.kind), c.ok) << c.text;
        EXPECT_EQ(status, c.status) << c.text;
        if (c.ok) {
            EXPECT_EQ(h, c.h) << c.text;
            EXPECT_EQ(m, c.m) << c.text;
            EXPECT_EQ(s, c.s) << c.text;
            EXPECT_EQ(ms, c.ms) << c.text;
        }
    }
    // The clock override: a 24-hour reading on a 12-hour locale.
    int h, m, s, ms;
    std::uint16_t status;
    EXPECT_TRUE(twelve.ParseTime("13:00:00", h, m, s, ms, status, 0, true, true));
    EXPECT_EQ(h, 13);
    // ParseTime accepts "12:30" for kind 0, but the checked form needs the seconds as well.
    EXPECT_FALSE(uk.ParseTimeChecked("12:30", h, m, s, ms, status, 0));
    EXPECT_EQ(status, kTimeBadText);
    EXPECT_TRUE(uk.ParseTimeChecked("12:30:15", h, m, s, ms, status, 0));
    EXPECT_EQ(s, 15);

    EXPECT_TRUE(uk.ParseTimeOfDay("23:05:09", h, m, s, status));
    // Packs the three fields into one number, 23 * 10000 + 5 * 100 + 9, to compare them in one
    // check.
    EXPECT_EQ(h * 10000 + m * 100 + s, 230509);
    EXPECT_FALSE(uk.ParseTimeOfDay("23:5x:09", h, m, s, status));
    EXPECT_EQ(status, kTimeBadText);
    EXPECT_FALSE(uk.ParseTimeOfDay("25:00:00", h, m, s, status));
    EXPECT_EQ(status, kTimeBadHour);
    EXPECT_FALSE(uk.ParseTimeOfDayChecked("25:00", h, m, s, status));
}

TEST(LocaleTimes, ParseDurationByFormat)
{
    CLocaleFormatter uk;
    struct Case { const char* text; int format; bool ok; std::uint16_t status; long long h, m; int s, ms; };
    // The format numbers are those of FormatDurationText. Decimal units are split downwards, 1.50
    // min into 1 min 30 s and 1.25 h into 1 h 15 min, but nothing carries upwards: 75.05 s stays
    // 75 s and 50 ms, and format 0 puts the whole number into the milliseconds. More than two
    // decimals are refused.
    const Case cases[] = {
        {"12345", 0, true, 0, 0, 0, 0, 12345},
        {"5.5", 1, true, 0, 0, 0, 5, 500},
        {"75.05", 1, true, 0, 0, 0, 75, 50},
        {"5.555", 1, false, kTimeTooManyDigits, 0, 0, 0, 0},
        {"02:05.50", 2, true, 0, 0, 2, 5, 500},
        {"02:65", 2, false, kTimeBadSecond, 0, 0, 0, 0},
        {"01:02:03", 3, true, 0, 1, 2, 3, 0},
        {"01:62:03", 3, false, kTimeBadMinute, 0, 0, 0, 0},
        {"1.50", 4, true, 0, 0, 1, 30, 0},
        {"1.505", 4, false, kTimeTooManyDigits, 0, 0, 0, 0},
        {"1.25", 5, true, 0, 1, 15, 0, 0},
        {"100:30", 6, true, 0, 100, 30, 0, 0},
        {"01:75", 6, false, kTimeBadMinute, 0, 0, 0, 0},
        {"1x", 3, false, kTimeBadText, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The outputs start at -1, so a zero expected in a row must have been written by the
        // parser.
        long long h = -1, m = -1;
        int s = -1, ms = -1;
        std::uint16_t status = 0;
        EXPECT_EQ(uk.ParseDurationByType(c.text, c.format, h, m, s, ms, status), c.ok) << c.text;
        EXPECT_EQ(status, c.status) << c.text;
        if (c.ok) {
            EXPECT_EQ(h, c.h) << c.text;
            EXPECT_EQ(m, c.m) << c.text;
            EXPECT_EQ(s, c.s) << c.text;
            EXPECT_EQ(ms, c.ms) << c.text;
        }
    }
    EXPECT_EQ(uk.CountTimeFractionDigits("12:30.25"), 2);
    EXPECT_EQ(uk.CountTimeFractionDigits("12:30"), 0);
    // A second point, or a point with no digit before it, counts as no fraction.
    EXPECT_EQ(uk.CountTimeFractionDigits("1.2.3"), 0);
    EXPECT_EQ(uk.CountTimeFractionDigits(".5"), 0);
}

TEST(LocaleTimes, YearExpansion)
{
    struct Case { long long year; int width; long long want; };
    // At width 4, years 0 to 84 fall in the 2000s and 85 to 99 in the 1900s, while 100 and
    // negative years pass through unchanged. Width 2 keeps the last two digits.
    const Case cases[] = {{0, 4, 2000}, {84, 4, 2084}, {85, 4, 1985}, {99, 4, 1999}, {100, 4, 100},
                          {-1, 4, -1}, {2024, 2, 24}, {7, 2, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(ExpandYear(c.year, c.width), c.want) << c.year << "/" << c.width;
    // The arguments are day, month, year, and the result is the status bit of the field at fault.
    EXPECT_EQ(ValidateDate(-1, 1, 2000), kTimeBadSecond);
    EXPECT_EQ(ValidateDate(1, 1, 1984), kTimeBadHour);
    EXPECT_EQ(ValidateDate(31, 6, 2024), kTimeBadSecond);
}

}  // namespace locale_date_time_test
