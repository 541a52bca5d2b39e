/*
 * Pins how CUnitsFormatter handles entry fields. The Read functions turn typed text in the chosen
 * display unit into the stored one (mm, degrees Celsius, ms, mm per ms), the Write functions go
 * the other way, and the Check functions compare a stored value with stored limits. A refusal
 * fills a CFieldMessage, whose text is built from the string table and names the unit or limits as
 * the user sees them. Where the tests look at the target after a refused read, it still has its
 * earlier value.
 */
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/string_table.h"
#include "platform/afx/datetime.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

namespace units_field_test {

namespace {

// Fixed texts for the ids the formatter looks up, so that the expected messages do not hang on a
// language pack. The placeholders are %s for a unit or format, and %1, %2 and %3 for the limits
// and the unit. 4242 plays a caller's own message, which the tests pass by id.
const CStringTable::Texts kTexts = {
    {33115, "deg"}, {33171, "C"}, {33172, "F"}, {33117, "mm"}, {33118, "cm"}, {33124, "min"}, {33132, "/"},
    {33126, "ms"}, {33128, "mm:ss.ss"}, {33129, "hh:mm:ss"}, {33136, "-"}, {33137, "+"},
    {33133, "D"}, {33134, "M"}, {33135, "Y"},
    {33109, "Enter the time as %s."}, {33110, "Enter a temperature in %s."},
    {33111, "Enter a length in %s."}, {33112, "Enter a time between %1 and %2 %3."},
    {33113, "Enter a temperature between %1 and %2 %3."}, {33114, "Enter a length between %1 and %2 %3."},
    {33130, "Enter a speed between %1 and %2 %3."}, {33131, "Enter a speed in %s."},
    {33152, "Enter the date as %s."}, {33157, "Enter a whole number between %1 and %2."},
    {33158, "Enter a whole number."}, {0xF111, "Enter a number."},
    {0xF113, "Enter a number between %1 and %2."}, {4242, "Own message %1..%2"},
};

// GoogleTest builds a new fixture for each test, so a unit set in one does not reach the next.
class FieldTest : public ::testing::Test
{
protected:
    // Declared first: the texts are in place before the formatter is built and go only after it is
    // destroyed.
    CScopedStringTable texts{kTexts};
    CUnitsFormatter f;
    CFieldMessage message;
};

} // namespace

TEST_F(FieldTest, NumbersAndIntegers)
{
    double d = 7;
    // A thousands separator is refused, not skipped, and d keeps its 7.
    EXPECT_FALSE(f.ReadDoubleField("1,234.5", d, &message));
    EXPECT_EQ(message.text, "Enter a number.");
    EXPECT_EQ(d, 7);
    EXPECT_TRUE(f.ReadDoubleField(" 12.5", d, &message));
    EXPECT_EQ(d, 12.5);
    // Only the first 30 characters of a field are read.
    EXPECT_TRUE(f.ReadDoubleField(std::string(30, '1') + "x", d, nullptr));

    int i = 3;
    EXPECT_FALSE(f.ReadIntField("12.5", i, &message));
    EXPECT_EQ(message.text, "Enter a whole number.");
    EXPECT_FALSE(f.ReadIntField("99999999999", i, &message));   // does not fit: refused, not cut
    EXPECT_EQ(i, 3);
    EXPECT_TRUE(f.ReadIntField("-42", i, &message));
    EXPECT_EQ(i, -42);

    EXPECT_FALSE(f.CheckIntRange(11, 0, 10, -1, &message));
    EXPECT_EQ(message.text, "Enter a whole number between 0 and 10.");
    EXPECT_EQ(message.style, 0x30u);
    // The help id is the id of the text that was shown.
    EXPECT_EQ(message.helpId, 33157u);
    // The limits themselves are allowed.
    EXPECT_TRUE(f.CheckIntRange(10, 0, 10, -1, &message));

    // With a fixed number of decimals the limits read 0.0 and 2.0; without, as in the German case
    // below, they keep only the digits they need.
    EXPECT_FALSE(f.CheckDoubleRange(2.5, 0, 2, true, 1, &message));
    EXPECT_EQ(message.text, "Enter a number between 0.0 and 2.0.");
    EXPECT_FALSE(f.CheckDoubleRangeMessage(2.5, 0.5, 2, 4242, true, &message));
    EXPECT_EQ(message.text, "Own message 0.5..2");
    // The flag decides whether the limits are put into the caller's text; when it is off, %1 and
    // %2 stay as they are.
    EXPECT_FALSE(f.CheckDoubleRangeMessage(2.5, 0.5, 2, 4242, false, &message));
    EXPECT_EQ(message.text, "Own message %1..%2");

    CUnitsFormatter german(CLocaleSettings::Germany());
    EXPECT_FALSE(german.CheckDoubleRange(2.5, 0.5, 2, false, 0, &message));
    EXPECT_EQ(message.text, "Enter a number between 0,5 and 2.");
}

TEST_F(FieldTest, LengthsInDisplayUnitsWithRoundedLimits)
{
    double mm = 1;
    // In millimetres a length must be a whole number, while centimetres, further down, take
    // decimals.
    EXPECT_FALSE(f.ReadLengthField("12.5", mm, false, 0, false, 0, false, &message));
    EXPECT_EQ(message.text, "Enter a length in mm.");
    EXPECT_FALSE(f.ReadLengthField("12.5", mm, true, 4242, false, 0, false, &message));
    // The caller's text gets the unit as %1, and nothing for %2.
    EXPECT_EQ(message.text, "Own message mm..");
    f.SetLengthUnit(1);
    EXPECT_TRUE(f.ReadLengthField("1.25", mm, false, 0, false, 0, false, &message));
    EXPECT_DOUBLE_EQ(mm, 12.5);
    // 12.6 mm are 1.26 cm, rounded to one decimal.
    EXPECT_EQ(f.WriteLengthField(12.6, false, 0, false), "1.3");
    // With the flag on, the length is written in whole millimetres although the unit is
    // centimetres, and cut: 12.7 gives 12.
    EXPECT_EQ(f.WriteLengthField(12.7, true, 0, false), "12");

    // A limit of 12.34 mm reads 1.2 cm, so a typed 1.2 passes.
    ASSERT_TRUE(f.ReadLengthField("1.2", mm, false, 0, false, 0, false, &message));
    // 1.2 cm is 12.0 mm, below the exact limit of 12.34. The limit has to be rounded as it is
    // displayed, or the very value the message names would be refused.
    EXPECT_TRUE(f.CheckLengthRange(mm, 12.34, 100, false, 0, false, 0, false, &message));
    ASSERT_TRUE(f.ReadLengthField("1.1", mm, false, 0, false, 0, false, &message));
    EXPECT_FALSE(f.CheckLengthRange(mm, 12.34, 100, false, 0, false, 0, false, &message));
    EXPECT_EQ(message.text, "Enter a length between 1.2 and 10.0 cm.");
    EXPECT_EQ(message.helpId, 33114u);
    // A bound that is not set never fails the check.
    EXPECT_TRUE(f.CheckLengthRange(1e6, 0, kUnsetValue, false, 0, false, 0, false, &message));
}

TEST_F(FieldTest, TemperaturesAndSpeeds)
{
    f.SetTemperatureUnit(1);
    f.SetShowDegreeSymbol(false);
    double c = 0;
    // The flag tells a temperature from a difference. As a temperature, 212 F is (212 - 32) / 1.8
    // = 100; as a difference, 18 F is 18 / 1.8 = 10, without the offset of 32.
    EXPECT_TRUE(f.ReadTemperatureField("212", c, true, &message));
    EXPECT_DOUBLE_EQ(c, 100);
    EXPECT_TRUE(f.ReadTemperatureField("18", c, false, &message));
    EXPECT_DOUBLE_EQ(c, 10);
    EXPECT_FALSE(f.ReadTemperatureField("hot", c, true, &message));
    EXPECT_EQ(message.text, "Enter a temperature in F.");
    EXPECT_EQ(f.WriteTemperatureField(100, true, false, 0), "212.0");
    EXPECT_EQ(f.WriteTemperatureField(100, false, false, 0), "180.0");
    EXPECT_FALSE(f.CheckTemperatureRange(300, 0, 250, true, false, 0, &message));
    EXPECT_EQ(message.text, "Enter a temperature between 32.0 and 482.0 F.");

    f.SetTemperatureUnit(0);
    double speed = 0;
    EXPECT_TRUE(f.ReadLineSpeedField("600", speed, false, 0, &message));
    // Display is in mm per minute, storage in mm per ms: 600 / 60,000 = 0.01.
    EXPECT_DOUBLE_EQ(speed, 0.01);
    EXPECT_FALSE(f.ReadLineSpeedField("fast", speed, false, 0, &message));
    EXPECT_EQ(message.text, "Enter a speed in mm/min.");
    EXPECT_FALSE(f.CheckLineSpeedRange(0.2, 0.001, 0.1, false, 0, &message));
    EXPECT_EQ(message.text, "Enter a speed between 60.0 and 6000.0 mm/min.");
    // Limits kept in mm/ms from whole display values show those values.
    EXPECT_FALSE(f.CheckLineSpeedRange(0.001, 270.0 / 60000.0, 0.166, false, 0, &message));
    // 270 / 60,000 has no exact binary form, so turning it back may miss 270 by a tiny amount; the
    // text must show 270.0 all the same.
    EXPECT_EQ(message.text, "Enter a speed between 270.0 and 9960.0 mm/min.");
}

TEST_F(FieldTest, TimesAndDates)
{
    std::int64_t ms = 1;
    EXPECT_TRUE(f.ReadTimeEntryField("-02:30", ms, 1, false, &message));
    // The sign covers the whole entry: -(2 * 60 + 30) * 1000.
    EXPECT_EQ(ms, -150000);
    EXPECT_FALSE(f.ReadTimeEntryField("02:3x", ms, 1, false, &message));
    EXPECT_EQ(message.text, "Enter the time as mm:ss.ss.");
    EXPECT_FALSE(f.ReadTimeEntryClockField("25:00:00", ms, 0, false, false, &message));
    EXPECT_EQ(message.text, "Enter the time as hh:mm:ss.");
    EXPECT_FALSE(message.selectText);
    EXPECT_TRUE(f.ReadTimeField("01:02:03", ms, true, 0, true, 3, false, false, &message));
    EXPECT_EQ(ms, 3723000);

    f.SetTimeUnit(2);
    // 200,000 ms are 3 min 20 s, over the limit of two minutes.
    EXPECT_FALSE(f.CheckTimeRange(200000, 0, 120000, false, 0, &message));
    EXPECT_EQ(message.text, "Enter a time between 00:00.00 and 02:00.00 mm:ss.ss.");

    COleDateTime date;
    EXPECT_TRUE(f.ReadDateField("31/12/99", date, false, &message));
    EXPECT_EQ(f.FormatDate(date), "31/12/99");
    EXPECT_EQ(f.FormatClockTime(date, false), "00:00:00");
    // The flag picks the end of the day, 23:59:59, in place of midnight.
    EXPECT_TRUE(f.ReadDateField("31/12/99", date, true, &message));
    EXPECT_EQ(f.FormatClockTime(date, false), "23:59:59");
    const double kept = date.m_dt;
    EXPECT_FALSE(f.ReadDateField("", date, false, &message));
    EXPECT_EQ(message.text, "Enter the date as dd/mm/yy.");
    EXPECT_FALSE(message.selectText);
    // An empty date field is refused, and the date read before stays.
    EXPECT_EQ(date.m_dt, kept);
}

}  // namespace units_field_test
