#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/units/fixed_digits.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "platform/afx/datetime.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>
#include <iterator>
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/milliseconds.h"

namespace units_formatter_test {

namespace {

// A small language pack: just the texts these tests look at.
const CStringTable::Texts kTexts = {
    {33100, "n/a"}, {33101, "special-1"}, {33106, "special-6"}, {33102, "special-2"}, {33103, "special-3"},
    {33115, "deg"}, {33171, "C"}, {33172, "F"}, {33117, "mm"}, {33118, "cm"}, {33119, "m"},
    {33120, "ft"}, {33121, "in"}, {33122, "ms"}, {33123, "s"}, {33124, "min"}, {33125, "h"},
    {33132, "/"}, {33126, "ms"}, {33127, "ss.ss"}, {33128, "mm:ss.ss"}, {33129, "hh:mm:ss"}, {33153, "mm:ss"},
    {33136, "-"}, {33137, "+"}, {33147, "%RH"}, {33164, "kg"}, {33165, "g"},
    {33138, "Sun"}, {33139, "Mon"}, {33140, "Tue"}, {33141, "Wed"}, {33142, "Thu"}, {33143, "Fri"},
    {33144, "Sat"}, {33133, "D"}, {33134, "M"}, {33135, "Y"},
    {33109, "Enter the time as %s."}, {33110, "Enter a temperature in %s."},
    {33111, "Enter a length in %s."}, {33112, "Enter a time between %1 and %2 %3."},
    {33113, "Enter a temperature between %1 and %2 %3."}, {33114, "Enter a length between %1 and %2 %3."},
    {33152, "Enter the date as %s."}, {33157, "Enter a whole number between %1 and %2."},
    {33158, "Enter a whole number."}, {0xF111, "Enter a number."},
    {0xF113, "Enter a number between %1 and %2."},
};

class UnitsTest : public ::testing::Test
{
protected:
    CScopedStringTable texts{kTexts};
    CUnitsFormatter f;
};

} // namespace

TEST_F(UnitsTest, RatesAndTemperaturesConvertForDisplay)
{
    // Defaults: °C, mm, slope per second, line speed per minute.
    EXPECT_NEAR(f.ConvertSlopeForDisplay(0.002, false, 0, false, 0), 2.0, 1e-12);
    EXPECT_NEAR(f.ConvertLineSpeedForDisplay(0.0166667, false, 0), 1000.0, 1e-2);
    EXPECT_NEAR(f.ConvertLineSpeedFromDisplay(1000.0, false, 0), 1000.0 / 60000.0, 1e-12);
    EXPECT_NEAR(f.ConvertLineSpeedForDisplay(0.5, true, 0), 0.5, 1e-12);
    EXPECT_NEAR(f.ConvertLineSpeedForDisplay(0.5, true, 99), 0.5, 1e-12);
    EXPECT_NEAR(f.ConvertSlopeFromDisplay(2.0, false, 0), 0.002, 1e-15);

    f.SetTemperatureUnit(1);
    EXPECT_DOUBLE_EQ(f.ConvertTemperatureForDisplay(100), 212);
    EXPECT_DOUBLE_EQ(f.ConvertTemperatureFromDisplay(212), 100);
    EXPECT_DOUBLE_EQ(f.ConvertTemperatureFromDisplay(8999999999999998.0), 8999999999999998.0);
    EXPECT_EQ(f.FormatTemperatureDifference(100), "180.0");
    EXPECT_NEAR(f.ConvertSlopeForDisplay(0.002, false, 0, false, 0), 3.6, 1e-12);
    EXPECT_EQ(f.FormatTemperature(25), "77.0");
    EXPECT_EQ(f.FormatTemperatureDifference(25), "45.0");
    EXPECT_EQ(f.FormatTemperature(100, false, false, false, 0, true, 0), "100.0");

    // Temperature-time: °C·ms shown per minute, Fahrenheit as a difference.
    f.SetTimeUnit(2);
    EXPECT_NEAR(f.ConvertTemperatureTimeForDisplay(60000.0, false, 0), 1.8, 1e-12);
    EXPECT_NEAR(f.ConvertTemperatureTimeFromDisplay(1.8, false, 0), 60000.0, 1e-6);
    EXPECT_EQ(f.FormatTemperatureTime(kInvalidDisplayValue), "n/a");
}

// What a user types is in the unit shown: a temperature (a limit, a level,
// a set point) converts with the offset of the scale, a difference (an
// offset, a band, a tolerance, a z value) by the scale alone, a slope and a
// temperature-time by the scale per time. Each read, in both units, and
// written back as typed.
TEST_F(UnitsTest, TypedTemperaturesAndDifferencesConvertEachByItsRule)
{
    struct Case
    {
        const char* what;
        int unit;
        double typed;
        double celsius;
    };
    const Case absolutes[] = {{"a limit in °F", 1, 392.0, 200.0}, {"a set point in °F", 1, 71.6, 22.0},
                              {"a level in °C", 0, 183.0, 183.0}, {"below freezing in °F", 1, -40.0, -40.0}};
    const Case differences[] = {{"an offset in °F", 1, 10.0, 50.0 / 9.0}, {"a tolerance in °F", 1, 18.0, 10.0},
                                {"a z value in °C", 0, 10.0, 10.0}, {"a negative offset in °F", 1, -9.0, -5.0}};
    for (const bool absolute : {true, false})
        for (const Case& c : absolute ? absolutes : differences) {
            SCOPED_TRACE(c.what);
            f.SetTemperatureUnit(c.unit);
            char typed[32];
            std::snprintf(typed, sizeof typed, "%.1f", c.typed);
            double read = 0.0;
            ASSERT_TRUE(f.ReadTemperatureField(typed, read, absolute, nullptr));
            EXPECT_NEAR(read, c.celsius, 1e-9);
            EXPECT_NEAR(absolute ? f.ConvertTemperatureFromDisplay(c.typed)
                                 : f.ConvertTemperatureDifferenceFromDisplay(c.typed),
                        c.celsius, 1e-9);
            EXPECT_EQ(f.WriteTemperatureField(read, absolute, true, 1), typed) << "written back as typed";
        }
    // A slope of 3.6 °F/s is 2 °C/s (0.002 °C per ms); 1.8 °F·min of area
    // is 1 °C·min.
    f.SetTemperatureUnit(1);
    f.SetTimeUnit(2);
    EXPECT_NEAR(f.ConvertSlopeFromDisplay(3.6, false, 0), 0.002, 1e-15);
    EXPECT_NEAR(f.ConvertTemperatureTimeFromDisplay(1.8, false, 0), 60000.0, 1e-6);
}

// The export's writer of readings gives FormatTemperature's text in every
// unit, decimals and decimal mark, and leaves to it what is not a plain
// number (the invalid marker, an exponent, a locale without leading zeros).
TEST_F(UnitsTest, TheTemperatureWriterWritesWhatFormatTemperatureWrites)
{
    // Readings it writes itself, and readings near a half or beyond its
    // range that it may leave to FormatTemperature.
    const double plain[] = {0.0, -0.0, 21.17, 0.07, -0.04, 183.26, 1234.5678, -40.0, 999.93};
    const double eitherWay[] = {21.15, 0.05, 183.25, 2.5, 5e8, 2e9};
    for (char decimal : {'.', ','})
        for (int unit : {0, 1})
            for (int decimals : {0, 1, 2, 3}) {
                CLocaleSettings locale;
                locale.decimalSeparator = decimal;
                CUnitsFormatter formatter(locale);
                formatter.SetTemperatureUnit(unit);
                formatter.SetTemperatureDecimals(decimals);
                const CTemperatureTextWriter writer(formatter);
                for (const double* readings : {std::begin(plain), std::begin(eitherWay)}) {
                    const bool mustWrite = readings == std::begin(plain);
                    const double* last = mustWrite ? std::end(plain) : std::end(eitherWay);
                    for (const double* celsius = readings; celsius != last; ++celsius) {
                        char text[CTemperatureTextWriter::kRoom];
                        const char* end = writer.Write(text, *celsius);
                        if (end == nullptr) {
                            EXPECT_FALSE(mustWrite) << *celsius;
                            continue;
                        }
                        EXPECT_EQ(std::string(text, static_cast<std::size_t>(end - text)), formatter.FormatTemperature(*celsius, true))
                            << *celsius << " unit " << unit << " decimals " << decimals << " mark " << decimal;
                    }
                }
                char text[CTemperatureTextWriter::kRoom];
                EXPECT_EQ(writer.Write(text, kInvalidDisplayValue), nullptr);
            }
    CLocaleSettings noZero;
    noZero.leadingZero = 0;
    CUnitsFormatter formatter(noZero);
    char text[CTemperatureTextWriter::kRoom];
    EXPECT_EQ(CTemperatureTextWriter(formatter).Write(text, 0.5), nullptr);
    formatter.SetExponentUpperThreshold(100.0);
    EXPECT_EQ(CTemperatureTextWriter(formatter).Write(text, 150.0), nullptr);
}

// The exact writer of an export that is read again: the user's decimals
// where they give the reading back, else the fewest digits that do (a
// reading near a half included); in °F the reading's own digits and one
// more, never the conversion's rounding error; a marker is no number.
TEST_F(UnitsTest, ExactReadingsComeBackWhenRead)
{
    const struct
    {
        double celsius;
        int unit;
        char decimal;
        const char* text;
    } cases[] = {
        {22.0, 0, '.', "22.0"},   {41.85, 0, '.', "41.85"}, {45.55, 0, ',', "45,55"},
        {-3.25, 0, '.', "-3.25"}, {0.1 + 0.2, 0, '.', "0.30000000000000004"},
        {100.0, 1, '.', "212.0"}, {25.37, 1, '.', "77.666"},  {397.7, 1, '.', "747.86"},
        {397.66, 1, ',', "747,788"}, {22.0, 1, '.', "71.6"},   {-40.0, 1, '.', "-40.0"},
        {21.35, 1, '.', "70.43"},  {0.1 + 0.2, 1, '.', nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.celsius);
        CLocaleSettings locale;
        locale.decimalSeparator = c.decimal;
        CUnitsFormatter formatter(locale);
        formatter.SetTemperatureDecimals(1);
        formatter.SetTemperatureUnit(c.unit);
        char text[CTemperatureTextWriter::kRoom];
        const char* end = CTemperatureTextWriter(formatter, true).Write(text, c.celsius);
        ASSERT_NE(end, nullptr);
        std::string written(text, static_cast<std::size_t>(end - text));
        if (c.text != nullptr) {
            EXPECT_EQ(written, c.text);
        }
        std::replace(written.begin(), written.end(), c.decimal, '.');
        const double read = std::strtod(written.c_str(), nullptr);
        if (c.unit == 1) {
            // Read back as the importer reads °F.
            EXPECT_NEAR((read - 32.0) * 5.0 / 9.0, c.celsius, 1e-12) << written;
            EXPECT_LE(written.size(), 20u) << written;
        } else {
            EXPECT_EQ(read, c.celsius) << written;
        }
        EXPECT_EQ(CTemperatureTextWriter(formatter, true).Write(text, kUnsetNoValueAtTime), nullptr);
    }
}

// Over a sweep of readings (whole, of the user's decimals, of more digits,
// negative, near zero), in °C: every text the exact writer gives reads back
// as the reading, and it has the user's decimals exactly where those give
// the reading back, else the fewest digits that do.
TEST_F(UnitsTest, ExactReadingsKeepTheUserDecimalsWhereTheyReadBack)
{
    std::vector<double> readings = {0.0, -0.0, -0.04, 0.05, 1e-7, 999.95, -273.15, 5e8 / 7.0};
    for (int i = -3000; i <= 3000; i += 7) {
        readings.push_back(i / 10.0);
        readings.push_back(i / 100.0);
        readings.push_back(i / 3.0);
        readings.push_back(i * 0.001 + 22.0);
    }
    for (int decimals = 0; decimals <= 3; ++decimals) {
        CUnitsFormatter formatter;
        formatter.SetTemperatureDecimals(decimals);
        const CTemperatureTextWriter writer(formatter, true);
        for (const double celsius : readings) {
            char text[CTemperatureTextWriter::kRoom];
            const char* end = writer.Write(text, celsius);
            ASSERT_NE(end, nullptr) << celsius;
            const std::string written(text, static_cast<std::size_t>(end - text));
            double read = 0.0;
            ASSERT_EQ(std::from_chars(written.data(), written.data() + written.size(), read).ptr,
                      written.data() + written.size());
            EXPECT_EQ(read, celsius) << written;
            char fixed[64];
            std::snprintf(fixed, sizeof fixed, "%.*f", decimals, celsius);
            if (std::strtod(fixed, nullptr) == celsius) {
                EXPECT_EQ(written, fixed) << celsius << " decimals " << decimals;
            } else {
                const auto shortest = std::to_chars(fixed, fixed + sizeof fixed, celsius, std::chars_format::fixed);
                EXPECT_EQ(written, std::string(fixed, shortest.ptr)) << celsius << " decimals " << decimals;
            }
        }
    }
}

// The shortest fixed text of a reading is the one std::to_chars writes, byte
// for byte, wherever it gives one: across every binary exponent it takes
// (mantissas of every kind, both signs, readings of a few decimals, ones
// that carry into the whole part), and never past its room; the values it
// leaves to to_chars are those whose step below differs from the one above,
// of too many digits, or none.
TEST(ShortestFixedText, IsTheTextToCharsWrites)
{
    std::vector<double> values = {22.1,  0.3,          0.1 + 0.2,   203.17000000000002, 99.99999999999999,
                                  9.95,  0.9999999999999999, 1.0000000000000002, 12345678.9, 99999999.99999999,
                                  0.015625 * 3, 4503599627370495.5, 1.5, 2.5, -0.0625 * 5};
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    const auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return state;
    };
    // Every exponent the writer takes (2^-10 to 2^53) and a few beyond it.
    for (int exponent = -14; exponent <= 56; ++exponent) {
        for (int i = 0; i < 2000; ++i) {
            const std::uint64_t bits = (next() >> 12) | (static_cast<std::uint64_t>(1023 + exponent) << 52) |
                                       (i % 2 ? 1ull << 63 : 0);
            double value = 0.0;
            std::memcpy(&value, &bits, sizeof value);
            values.push_back(value);
        }
    }
    for (int i = -40000; i <= 40000; i += 3) {
        values.push_back(i / 10.0);
        values.push_back(i / 100.0);
        values.push_back(i / 1000.0);
        values.push_back(i / 7.0);
    }
    int written = 0;
    for (const double value : values) {
        char text[40];
        std::memset(text, '#', sizeof text);
        const char* end = WriteShortestFixed(text, value);
        EXPECT_EQ(std::count(text + 26, text + sizeof text, '#'), 14) << value;
        if (end == nullptr)
            continue;
        ++written;
        char expected[400];
        const auto shortest = std::to_chars(expected, expected + sizeof expected, value, std::chars_format::fixed);
        ASSERT_EQ(std::string(static_cast<const char*>(text), end), std::string(expected, shortest.ptr)) << value;
    }
    // Most of them (all but the large, the tiny and the powers of two).
    EXPECT_GT(written, static_cast<int>(values.size() / 2));
    const double leftToToChars[] = {0.0, -0.0, 0.5, 256.0, 1e8, -2e9, 0.0001, 1e-300, 1e300, 9007199254740993.0,
                                    std::numeric_limits<double>::infinity(), std::nan("")};
    for (const double value : leftToToChars) {
        char text[40];
        EXPECT_EQ(WriteShortestFixed(text, value), nullptr) << value;
    }
}

TEST_F(UnitsTest, SpecialAndInvalidValues)
{
    const double notSet = 8999999999999999.0;
    EXPECT_EQ(f.FormatTemperature(notSet), "n/a");
    EXPECT_EQ(f.FormatTemperature(notSet, true), "special-1");
    EXPECT_EQ(f.FormatTemperatureDifference(notSet, true), "n/a");
    EXPECT_EQ(f.FormatDegreesC(8999999999999998.0), "special-2");
    std::string text = "kept";
    EXPECT_FALSE(f.GetSpecialValueText(8999999999999995.0, text));
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(IsInvalidMarker(notSet));
    // A sample's status markers and a sample without a reading are no
    // numbers either: shown as no value, or as their own text where they
    // have one.
    for (const double marker : {kUnsetNoReading, 8999999999999995.0, kUnsetNoValueAtTime, kUnsetInvalid,
                                -kUnsetInvalid, kLargestDouble, std::nan("")}) {
        SCOPED_TRACE(marker);
        EXPECT_TRUE(IsInvalidMarker(marker));
        EXPECT_EQ(f.FormatTemperature(marker), "n/a");
        EXPECT_EQ(f.FormatTemperatureDifference(marker), "n/a");
        EXPECT_EQ(f.FormatMeasurement(marker, 0, false, 0.0, 0.0, false, false, 0).find("8999"), std::string::npos);
    }
    EXPECT_EQ(f.FormatTemperature(kUnsetNoValueAtTime, true), "special-3");
    EXPECT_FALSE(IsInvalidMarker(kUnboundedValue));
    EXPECT_EQ(f.FormatType4Value(8999999999999991.0), "n/a");
    EXPECT_EQ(f.FormatMass(8999999999999991.0), "special-6");
    EXPECT_EQ(f.FormatTime(kInvalidTimeCount), "n/a");
    EXPECT_EQ(f.FormatValue(1e17), "n/a");
    EXPECT_EQ(f.FormatSlope(kInvalidDisplayValue), "n/a");
    EXPECT_EQ(f.FormatSpeed(kInvalidDisplayValue), "n/a");
}

TEST_F(UnitsTest, QuantitiesAndDecimals)
{
    EXPECT_EQ(f.FormatTemperature(0.0, false, true), "+0.0");
    EXPECT_EQ(f.FormatTemperature(-0.5, false, true), "-0.5");
    EXPECT_EQ(f.FormatMass(1500), "1.500");
    EXPECT_EQ(f.FormatLength(25.4, true, 3), "1.00");
    EXPECT_EQ(f.FormatLength(25.4, true, 7), "");
    EXPECT_EQ(f.FormatType6Value(12345), "12.35");
    EXPECT_EQ(f.FormatFrequency(50), "50.000");
    f.SetLengthUnit(1);
    EXPECT_EQ(f.FormatSpeed(0.0166667, -1), "100.00");
    EXPECT_EQ(f.FormatValue(12.345), "12.3");
    EXPECT_EQ(f.FormatMeasurement(12.345, 8, false, 0, 0, false, false, 0), "12.3");
    EXPECT_EQ(f.FormatMeasurement(20, 0, false, 0, 0, false, true, 2), "20.00");
    EXPECT_EQ(f.FormatMeasurement(20, 1, false, 0, 0, false, false, 0), "");
    EXPECT_EQ(f.FormatMeasurement(1500, 5, false, 0, 0, false, false, 0), "1.500");
    // Voltage and current readings keep their value: no unit conversion.
    EXPECT_EQ(f.FormatVoltage(1.23456, 2), "1.23");
    EXPECT_EQ(f.FormatCurrent(0.5, 1), "0.5");
    EXPECT_EQ(f.FormatVoltage(12.5), f.FormatDouble(12.5, kNumPrecision, f.GetMeasurementDecimals(5), 0));
    EXPECT_EQ(f.FormatCurrent(-3.25), f.FormatDouble(-3.25, kNumPrecision, f.GetMeasurementDecimals(6), 0));

    struct Case { int unit; int plain; int precise; int speed; };
    const Case cases[] = {{0, 0, 1, 1}, {1, 1, 2, 2}, {2, 2, 4, 3}, {3, 2, 4, 3}, {4, 2, 4, 3}, {9, 1, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(f.GetLengthDecimals(true, c.unit, false), c.plain) << c.unit;
        EXPECT_EQ(f.GetLengthDecimals(true, c.unit, true), c.precise) << c.unit;
        EXPECT_EQ(f.GetLineSpeedDecimals(true, c.unit), c.speed) << c.unit;
    }
    f.SetHumidityUnit(4);
    f.SetTemperatureDecimals(3);
    EXPECT_EQ(f.GetHumidityDecimals(false, 0), 3);
    EXPECT_EQ(f.GetHumidityUnitText(), "degC");
}

TEST_F(UnitsTest, UnitTexts)
{
    EXPECT_EQ(f.GetTemperatureUnitText(), "degC");
    EXPECT_EQ(f.GetTemperatureUnitText(true, 1), "degF");
    f.SetShowDegreeSymbol(false);
    EXPECT_EQ(f.GetTemperatureUnitText(), "C");
    EXPECT_EQ(f.GetSlopeDisplayUnitText(), "C/s");
    EXPECT_EQ(f.GetSpeedUnitText(), "mm/min");
    EXPECT_EQ(f.GetTemperatureTimeUnitText(), "(C)ms");
    EXPECT_EQ(f.GetTimeUnitName(true, 5, true), "h");
    EXPECT_EQ(f.GetTimeUnitName(true, 9, true), "");
    EXPECT_EQ(f.GetLengthUnitText(true, 4), "ft");
    EXPECT_EQ(f.GetMassUnitText(), "kg");

    CUnitsFormatter german(CLocaleSettings::Germany());
    german.SetTimeUnit(2);
    EXPECT_EQ(german.GetTimeUnitText(), "mm:ss,ss");
}

TEST_F(UnitsTest, RoundedLimitsMatchWhatTheUserReads)
{
    f.SetLengthUnit(2);   // metres: limits round to whole millimetres through centimetres
    EXPECT_DOUBLE_EQ(f.RoundLengthLimit(12.34, false, 0), 12.0);
    EXPECT_DOUBLE_EQ(f.RoundLengthLimit(12.56, false, 0), 13.0);
    EXPECT_NEAR(f.RoundLengthLimit(25.4 * 1.234, true, 3), 25.4 * 1.23, 1e-9);
}

TEST_F(UnitsTest, TimeDisplayCounts)
{
    f.SetTimeUnit(2);
    EXPECT_EQ(f.TimeFromDisplayValue(1.5), 90000);
    EXPECT_EQ(f.TimeFromDisplayValue(-1.5), -90000);
    EXPECT_EQ(f.TimeToDisplayCount(179999), 2);
    f.SetTimeUnit(9);
    EXPECT_EQ(f.TimeFromDisplayCount(5), 0);
    EXPECT_EQ(f.GetTimeFormat(false, 0), 0);   // an unknown format counts as milliseconds
}

TEST_F(UnitsTest, ParsingValues)
{
    double v = -1;
    EXPECT_TRUE(f.ParseDouble("  12.5", v));
    EXPECT_DOUBLE_EQ(v, 12.5);
    v = -1;
    EXPECT_FALSE(f.ParseDouble("1,234.5", v));
    EXPECT_FALSE(f.ParseDouble("12.5x", v));
    EXPECT_FALSE(f.ParseDouble("", v));
    EXPECT_DOUBLE_EQ(v, -1);

    double mm = 0;
    EXPECT_FALSE(f.ParseLength("12.7", false, 0, false, &mm));
    EXPECT_TRUE(f.ParseLength("12.7", false, 0, true, &mm));
    EXPECT_DOUBLE_EQ(mm, 12.7);
    EXPECT_TRUE(f.ParseLength("1.25", true, 1, false, &mm));
    EXPECT_DOUBLE_EQ(mm, 12.5);
    EXPECT_FALSE(f.ParseLength("1", true, 1, false, static_cast<double*>(nullptr)));

    f.SetTemperatureUnit(1);
    double c = 0;
    EXPECT_TRUE(f.ParseTemperature("212", c, false));
    EXPECT_DOUBLE_EQ(c, 100);
    EXPECT_TRUE(f.ParseTemperature("18", c, true));
    EXPECT_DOUBLE_EQ(c, 10);
    EXPECT_DOUBLE_EQ(f.ParseMass("1.5"), 1500);
    EXPECT_DOUBLE_EQ(f.ParseMass("x"), 0);

    std::int64_t ms = 0;
    EXPECT_TRUE(f.ParseTimeText("-01:30", ms, false, 1));
    EXPECT_EQ(ms, -90000);
    EXPECT_FALSE(f.ParseTimeText("-", ms, false, 1));
    EXPECT_TRUE(f.ParseTimeText("02:05.50", ms, true, 0, true, 2));
    EXPECT_EQ(ms, 125500);

    CUnitsFormatter german(CLocaleSettings::Germany());
    EXPECT_TRUE(german.ParseDouble("12,5", v));
    EXPECT_DOUBLE_EQ(v, 12.5);
    EXPECT_FALSE(german.ParseDouble("12.5", v));
}

TEST_F(UnitsTest, DatesAndRunTimes)
{
    COleDateTime start;
    start.m_dt = 45356.5;   // 2024-03-05 12:00 (a Tuesday)
    EXPECT_EQ(f.FormatDate(start), "05/03/24");
    EXPECT_EQ(f.FormatClockTime(start, false), "12:00:00");
    COleDateTime bad;
    bad.m_status = COleDateTime::invalid;
    EXPECT_EQ(f.FormatDate(bad), "");
    EXPECT_EQ(GetDayOfWeekNumber(bad), -1);

    f.SetTimeUnit(3);
    EXPECT_EQ(f.FormatRunTime(start, 0, 1000, 90000, false, 0), "00:01:30");
    f.SetTimeOfDayFormat(true);
    EXPECT_EQ(f.FormatRunTime(start, 0, 1000, 90000, false, 0), "12:01:30");
    EXPECT_EQ(f.FormatRunTime(start, 0, 1000, 90000, true, 0), "05/03/24 12:01:30");
    EXPECT_EQ(f.FormatRunTime(start, 0, 2 * 86400000LL, 86400000LL, false, 0), "Wed 12:00:00");
    COleDateTime early;
    early.m_dt = 27759.0;   // 31 December 1976: shown as elapsed time
    EXPECT_EQ(f.FormatRunTime(early, 0, 1000, 90000, false, 0), "00:01:30");
    EXPECT_EQ(f.FormatRunTime(start, 0, 1000, kInvalidTimeCount, false, 0), "n/a");

    COleDateTime parsed;
    std::uint16_t status = 0;
    EXPECT_TRUE(f.ParseClockTimeToDateTime(parsed, "06:30:15", status, 0));
    EXPECT_EQ(f.FormatDate(parsed), "30/12/99");
    EXPECT_EQ(f.FormatClockTime(parsed, false), "06:30:15");
    EXPECT_FALSE(f.ParseClockTimeToDateTime(parsed, "26:30:15", status, 0));
    EXPECT_EQ(parsed.GetStatus(), COleDateTime::invalid);
}

// The time of day by style: 2 in hours and minutes, others with seconds, in
// the regional clock; nothing for an invalid value.
TEST_F(UnitsTest, TimeOfDayStyles)
{
    const CUnitsFormatter twelve(CLocaleSettings::UnitedStates());
    const COleDateTime afternoon(2024, 3, 5, 14, 5, 9);
    const COleDateTime morning(2024, 3, 5, 9, 7, 0);
    COleDateTime bad;
    bad.m_status = COleDateTime::invalid;
    struct Case
    {
        const CUnitsFormatter* formatter;
        const COleDateTime* time;
        int style;
        const char* want;
    };
    const Case cases[] = {
        {&f, &afternoon, 2, "14:05"},     {&f, &morning, 2, "09:07"},      {&f, &afternoon, 0, "14:05:09"},
        {&twelve, &afternoon, 2, "2:05PM"}, {&twelve, &morning, 2, "9:07AM"}, {&twelve, &afternoon, 0, "2:05:09PM"},
        {&f, &bad, 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.formatter->FormatTimeOfDay(*c.time, c.style), c.want) << c.want;
}

// The interval and duration texts of the logger pages: a duration with the
// picture kind first, and the unit caption beside it.
TEST_F(UnitsTest, DurationsWithTheKindFirstAndTheirUnitTexts)
{
    const struct {
        int kind;
        std::int64_t ms;
        int digits;
        bool twentyFour;
        const char* want;
    } cases[] = {
        {1, 300, 2, false, "0:00.30"},    // minutes and seconds, hundredths
        {1, 50, 2, false, "0:00.05"},
        {1, 1000, 1, false, "0:01.0"},
        {1, 3723000, 0, false, "62:03"},  // the hours go into the minutes
        {0, 3723000, 0, true, "01:02:03"},
        {2, 90061000, 0, true, "25:01"},  // days go into the hours
    };
    for (const auto& c : cases) {
        EXPECT_EQ(f.FormatDurationEx(c.kind, c.ms, c.digits, false, c.twentyFour), c.want) << c.ms;
        EXPECT_EQ(f.FormatDurationEx(c.kind, CMilliseconds(c.ms), c.digits, false, c.twentyFour),
                  f.FormatDuration(c.ms, c.digits, false, c.twentyFour, c.kind));
    }

    EXPECT_EQ(f.GetSpeedTimeUnitText(2), "mm:ss.ss");
    EXPECT_EQ(f.GetSpeedTimeUnitText(2, true), "mm:ss");
    EXPECT_EQ(f.GetSpeedTimeUnitText(3), "hh:mm:ss");
    EXPECT_EQ(f.GetSpeedTimeUnitText(3, true), "hh:mm:ss");
    EXPECT_EQ(f.GetSpeedTimeUnitText(0), "hh:mm:ss");
    CUnitsFormatter german(CLocaleSettings::Germany());
    EXPECT_EQ(german.GetSpeedTimeUnitText(2), "mm:ss,ss");
    EXPECT_EQ(german.FormatDurationEx(1, 300, 2), "0:00,30");
}

// A time in a sentence: a count with its short unit, a clock form with its
// picture, never a number beside the bare picture "ss.ss".
TEST_F(UnitsTest, ATimeWithItsUnitFollowsTheTimeFormat)
{
    const struct {
        int format;
        std::int64_t ms;
        const char* want;
    } cases[] = {
        {1, 2100000, "2100.00 s"},
        {2, 2100000, "35:00.00 (mm:ss.ss)"},
        {3, 2100000, "00:35:00 (hh:mm:ss)"},
        {4, 2100000, "35.00 min"},
        {1, kInvalidTimeCount, "n/a"},
    };
    for (const auto& c : cases) {
        f.SetTimeUnit(c.format);
        EXPECT_EQ(FormatTimeWithUnit(f, c.ms), c.want) << c.format;
    }
}

TEST_F(UnitsTest, TextHelpers)
{
    CUnitsFormatter german(CLocaleSettings::Germany());
    EXPECT_EQ(german.LocalizeDecimalPoints("between 1.5 and 2.25. End."), "between 1,5 and 2,25. End.");
    EXPECT_EQ(german.DelocalizeDecimalPoints("1,5 and a,b"), "1.5 and a,b");
    EXPECT_EQ(f.GetDatePictureHint("dd/MM/yy"), "DD/MM/YY");
    EXPECT_EQ(f.PrependPlusSign("5"), "+5");
    // Asked for, the sign stands before a value of 0 or more only.
    for (double celsius : {5.0, 0.0, -5.0}) {
        const char* sign = celsius >= 0 ? "+" : "";
        EXPECT_EQ(f.FormatTemperature(celsius, false, true), sign + f.FormatTemperature(celsius)) << celsius;
        EXPECT_EQ(f.FormatTemperatureDifference(celsius, false, true), sign + f.FormatTemperatureDifference(celsius))
            << celsius;
    }
    EXPECT_TRUE(f.CheckTimeTextChar("12:30:15.5"));
    EXPECT_FALSE(f.CheckTimeTextChar("12:30:15:5"));
    EXPECT_FALSE(f.CheckTimeTextChar("12:3a"));
}


TEST_F(UnitsTest, ValueTypesGoThroughTheSameRules)
{
    f.SetTemperatureUnit(1);
    EXPECT_EQ(f.FormatDegreesC(CDegreesC(100, kUnitCelsius)), "212.0");
    CDegreesC parsed;
    EXPECT_TRUE(f.ParseTemperature("212", parsed, false));
    EXPECT_DOUBLE_EQ(parsed.GetCelsius(), 100);
    f.ConvertTemperatureFromDisplay(32, parsed);
    EXPECT_DOUBLE_EQ(parsed.GetCelsius(), 0);

    f.SetTimeUnit(1);
    EXPECT_EQ(f.FormatTime(CMilliseconds(5050)), "05.05");
    EXPECT_EQ(f.TimeToDisplayCount(CMilliseconds(5999)), 5);
    EXPECT_EQ(f.FormatLength(CMillimeters(25.4, 0), true, 3), "1.00");
    CMillimeters length;
    EXPECT_TRUE(f.ParseLength("2.5", true, 1, false, &length));
    EXPECT_DOUBLE_EQ(length.GetMillimeters(), 25.0);
    EXPECT_FALSE(f.ParseLength("2.5", true, 1, false, static_cast<CMillimeters*>(nullptr)));
}

TEST_F(UnitsTest, DecimalMinutesTakeTheAskedDecimals)
{
    f.SetTimeUnit(4);
    EXPECT_EQ(f.FormatTime(500), "0.01");
    f.SetDecimalMinutesDigits(6);
    EXPECT_EQ(f.FormatTime(500), "0.008333");
    EXPECT_EQ(f.FormatTime(90000), "1.500000");
    f.SetDecimalMinutesDigits(12);
    EXPECT_EQ(f.GetDecimalMinutesDigits(), 9);
    f.SetDecimalMinutesDigits(-1);
    EXPECT_EQ(f.GetDecimalMinutesDigits(), 0);
}

TEST_F(UnitsTest, HumidityInTheChosenUnit)
{
    // Relative humidity as measured; dew point in the temperature unit.
    EXPECT_EQ(f.FormatHumidity(55.0, 20.0, false, 0, 1e300, false, 0), "55.0");
    const std::string dewC = f.FormatHumidity(50.0, 20.0, true, 4, 1e300, true, 1);
    EXPECT_EQ(dewC, "9.3");
    f.SetTemperatureUnit(1);
    EXPECT_EQ(f.FormatHumidity(50.0, 20.0, true, 4, 1e300, true, 1), "48.7");
    EXPECT_EQ(f.FormatHumidity(8999999999999999.0, 20.0, false, 0, 1e300, false, 0), "special-1");
    // Without the humidity flag a stored dew point is shown as a temperature.
    f.SetHumidityUnit(4);
    EXPECT_EQ(f.FormatMeasurement(10.0, 3, false, 0, 0, false, true, 1), "50.0");
}

}  // namespace units_formatter_test
