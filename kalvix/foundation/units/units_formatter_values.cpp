// Value text and parsing of CUnitsFormatter.
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/units/time_with_unit.h"

#include "kalvix/foundation/foundation_internal.h"
#include "kalvix/foundation/units/fixed_digits.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/string_table.h"
#include "platform/afx/datetime.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <ctime>

namespace {

// Writes stored values as text in the user's units and reads such text back. A formatter first
// deals with the markers for invalid or special values, then converts the unit, then hands the
// number to FormatDouble with the caller's or the user's decimals. Dates travel as OLE day
// numbers, which are split into calendar fields for text and made linear for arithmetic. Most
// parsers return false and leave the caller's variable alone on bad text. The localizing helpers
// at the end adapt finished messages to the user's separators.
constexpr std::uint32_t kTextMinus = 33136;
constexpr std::uint32_t kTextPlus = 33137;

using kalvix::afx::CivilFromDays;
using kalvix::afx::DaysFromCivil;

// The day number of OLE day 0. Adding it turns an OLE day into the count CivilFromDays takes, and
// subtracting it goes the other way.
const long long kOleEpochDays = DaysFromCivil(1899, 12, 30);

// A reading shown in °F at the digits its °C reading has and one more (nine
// fifths of a number of n decimals has at most n + 1), trailing zeros dropped
// down to the user's decimals: 397.7 °C is 747.86, not the conversion's
// 747.8599999999999. Null for a reading of more digits than a logger gives.
char* WriteFahrenheitAtReadingDigits(char* at, char* last, double celsius, double fahrenheit, int fewest)
{
    constexpr int kMostDecimals = 6;
    char reading[64];
    // Without a precision, to_chars gives the fewest digits that read back as the same double, so
    // the decimals counted below are those of the reading itself. A number too long for the buffer
    // ends in null.
    const auto own = std::to_chars(reading, reading + sizeof reading, celsius, std::chars_format::fixed);
    if (own.ec != std::errc())
        return nullptr;
    const char* point = std::find(reading, own.ptr, '.');
    // A reading without a point has 0 decimals and gets 1: 20 °C is first written as 68.0. 397.7
    // has 1 and gets 2, giving 747.86.
    const int decimals = point == own.ptr ? 1 : static_cast<int>(own.ptr - point - 1) + 1;
    if (decimals > kMostDecimals)
        return nullptr;
    const auto written = std::to_chars(at, last, fahrenheit, std::chars_format::fixed, decimals);
    if (written.ec != std::errc())
        return nullptr;
    char* end = written.ptr;
    // The count of kept decimals stops the loop at the point, so zeros of the whole part stay:
    // 100.0 loses one zero, not three. If fewest is larger than the decimals written, nothing is
    // added.
    for (int kept = decimals; kept > fewest && end[-1] == '0'; --kept)
        --end;
    // With all decimals gone the bare point is dropped too, so 68. becomes 68.
    if (end[-1] == '.')
        --end;
    return end;
}

struct Fields
{
    int year, month, day, hour, minute, second;
};

// Splits an OLE date into calendar and clock fields. Returns false for a status other than valid
// and for numbers outside the range; f is then not filled and must not be read.
bool OleToFields(const COleDateTime& value, Fields& f)
{
    if (value.GetStatus() != COleDateTime::valid)
        return false;
    const double dt = value.m_dt;
    // This has to come before the cast to long long below, which is undefined for NaN, infinity or
    // a number too large.
    if (!std::isfinite(dt) || std::fabs(dt) > 2958466.0)
        return false;
    double day = std::trunc(dt);
    // The time of day is the distance from the whole day, whatever the sign: -1.25 is day -1 at
    // 06:00.
    double fraction = std::fabs(dt - day);
    // Rounded and not cut, because most seconds have no exact binary fraction of a day and would
    // otherwise show one second too few.
    long long seconds = std::llround(fraction * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        day += dt < 0 ? -1 : 1;
    }
    CivilFromDays(kOleEpochDays + static_cast<long long>(day), f.year, f.month, f.day);
    f.hour = static_cast<int>(seconds / 3600);
    f.minute = static_cast<int>(seconds / 60 % 60);
    f.second = static_cast<int>(seconds % 60);
    return true;
}

// The reverse of OleToFields. The fields are taken as they are, without a check, so the caller
// must supply a real date and time.
COleDateTime FieldsToOle(const Fields& f)
{
    COleDateTime out;
    const long long day = DaysFromCivil(f.year, static_cast<unsigned>(f.month), static_cast<unsigned>(f.day)) -
                          kOleEpochDays;
    const double fraction = (f.hour * 3600.0 + f.minute * 60.0 + f.second) / 86400.0;
    // Before day 0 the fraction is subtracted, since an OLE date holds the time as a magnitude:
    // day -1 at 06:00 is -1.25.
    out.m_dt = day >= 0 ? day + fraction : day - fraction;
    out.m_status = COleDateTime::valid;
    return out;
}

double Linear(const COleDateTime& v)
{
    const double dt = v.m_dt;
    if (dt >= 0)
        return dt;
    const double day = std::trunc(dt);
    return day + std::fabs(dt - day);
}

// The reverse of Linear: -0.75 has floor -1 and fraction 0.25 and becomes -1.25 again.
COleDateTime FromLinear(double linear)
{
    COleDateTime out;
    if (linear >= 0) {
        out.m_dt = linear;
    } else {
        const double day = std::floor(linear);
        const double fraction = linear - day;
        out.m_dt = fraction == 0 ? day : day - fraction;
    }
    out.m_status = COleDateTime::valid;
    return out;
}

} // namespace

// ---- numbers and quantities ---------------------------------------------------

std::string CUnitsFormatter::FormatValue(double value, int decimals) const
{
    if (IsInvalidMarker(value))
        return GetInvalidValueText();
    // -1 asks for the user's length decimals, although the value itself is not converted.
    if (decimals == -1)
        decimals = GetLengthDecimals(false, 0, false);
    return FormatDouble(value, kNumPrecision, decimals, 0);
}

std::string CUnitsFormatter::FormatTemperature(double celsius, bool special, bool plus, bool useDecimals,
                                               int decimals, bool useUnit, int unit) const
{
    const int u = useUnit ? unit : m_temperatureUnit;
    std::string text;
    // The marker must be caught before the conversion, which would turn it into an ordinary
    // number. With special set, GetSpecialValueText may replace the invalid text by a text of its
    // own.
    if (IsInvalidMarker(celsius)) {
        text = GetInvalidValueText();
        if (special)
            GetSpecialValueText(celsius, text);
        return text;
    }
    const double shown = u == 1 ? celsius * 9.0 / 5.0 + 32.0 : celsius;
    text = FormatDouble(shown, kNumPrecision, useDecimals ? decimals : m_temperatureDecimals, 0);
    // The sign is judged on the number shown, not on the °C value: -10 °C shown as 14 °F gets a
    // plus.
    if (plus && IsGreaterOrEqualDouble(shown, 0.0))
        text = PrependPlusSign(text);
    return text;
}

// An invalid reading gives an empty field here, where FormatTemperature would give the invalid
// text.
std::string CUnitsFormatter::FormatReadingField(double celsius) const
{
    return IsInvalidMarker(celsius) ? std::string() : FormatTemperature(celsius);
}

// Copies the settings once, so that Write needs no calls to the formatter. Later changes to the
// formatter do not reach an existing writer.
CTemperatureTextWriter::CTemperatureTextWriter(const CUnitsFormatter& formatter, bool exact)
    : m_usable(formatter.HasLeadingZero()),
      m_exact(exact),
      m_fahrenheit(formatter.GetTemperatureUnit() == 1),
      m_decimals(formatter.GetTemperatureDecimals()),
      m_decimal(formatter.GetDecimalSeparator()),
      m_limit(formatter.GetExponentUpperThreshold())
{
}

// Writes into the caller's buffer, which needs kRoom characters, and returns the end of the text
// without a closing zero. Null means that this writer gives no text for the value, and the
// buffer's content is then of no use.
char* CTemperatureTextWriter::Write(char* at, double celsius) const
{
    // As FormatTemperature: the invalid marker has its own text; the value
    // in the user's unit to its decimals, as FormatDouble writes a plain
    // fixed number.
    if (!m_usable || IsInvalidMarker(celsius))
        return nullptr;
    const double shown = m_fahrenheit ? celsius * 9.0 / 5.0 + 32.0 : celsius;
    // Written as a negated comparison so that NaN, for which each comparison is false, is turned
    // away along with numbers past the limit.
    if (!(std::fabs(shown) <= m_limit))
        return nullptr;
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    // In an exact export, a reading whose value times 10^decimals lies
    // clearly between two whole numbers is not given back by the user's
    // decimals (one that is lies within a few 1e-7 of a whole number, the
    // reading's and the product's rounding counted): it goes straight to the
    // fewest digits, without writing and checking the decimals first.
    bool rounded = false;
    if (m_exact && m_decimals >= 0 && m_decimals <= 6) {
        const double product = std::fabs(shown) * kPowersOfTen[m_decimals];
        // Keeps the product within the range of std::uint32_t, which the cast on the next line
        // relies on.
        if (product < 1e9) {
            const double part = product - static_cast<double>(static_cast<std::uint32_t>(product));
            // With 1 decimal, 21.37 gives 213.7 and a part of 0.7, so it counts as rounded; 21.4
            // gives 214 within rounding error and does not.
            rounded = part > 1e-6 && part < 1.0 - 1e-6;
        }
    }
    std::uint32_t scaled = 0;
    char* end = rounded ? nullptr : WriteFixedDigits(at, shown, m_decimals, &scaled);
    if (m_exact) {
        // The user's decimals when they give the reading back; else (a
        // reading they would round, or one so near a half that the digits
        // need an exact conversion) the fewest digits that do. The digits
        // read back as the whole number they spell over a power of ten (both
        // exact, the division rounds as reading the text would), so no text
        // is parsed.
        const double magnitude = end ? static_cast<double>(scaled) / kPowersOfTen[m_decimals] : 0.0;
        const double read = std::signbit(shown) ? -magnitude : magnitude;
        // Exact comparison is intended: the digits are kept only if they give the very same
        // double.
        if (!end || read != shown) {
            // A °F reading: the digits of the reading, not those of its
            // conversion's rounding error.
            if (char* converted = m_fahrenheit ? WriteFahrenheitAtReadingDigits(at, at + kRoom, celsius, shown,
                                                                                std::max(m_decimals, 0))
                                               : nullptr) {
                // The writers use a point. A separator of 0 means none is set, and the point
                // stays.
                if (m_decimal != 0 && m_decimal != '.')
                    std::replace(at, converted, '.', m_decimal);
                return converted;
            }
            // Tried in order: the shortest fixed form, then to_chars in fixed form, then to_chars
            // free to use an exponent, which needs less room for very large or very small numbers.
            char* shortest = WriteShortestFixed(at, shown);
            if (!shortest) {
                auto written = std::to_chars(at, at + kRoom, shown, std::chars_format::fixed);
                if (written.ec != std::errc())
                    written = std::to_chars(at, at + kRoom, shown);
                if (written.ec != std::errc())
                    return nullptr;
                shortest = written.ptr;
            }
            if (m_decimal != 0 && m_decimal != '.')
                std::replace(at, shortest, '.', m_decimal);
            return shortest;
        }
    }
    // The point stands just in front of the decimals, so its place follows from the end: in 21.4
    // with 1 decimal it is end[-2]. Without decimals there is no point to replace.
    if (end && m_decimal != 0 && m_decimals > 0)
        end[-m_decimals - 1] = m_decimal;
    return end;
}

std::string CUnitsFormatter::FormatTemperatureDifference(double celsius, bool /*special*/, bool plus,
                                                         bool useDecimals, int decimals, bool useUnit,
                                                         int unit) const
{
    const int u = useUnit ? unit : m_temperatureUnit;
    if (IsInvalidMarker(celsius))
        return GetInvalidValueText();
    // A difference is scaled but not shifted by 32: 10 °C apart is 18 °F apart.
    const double shown = u == 1 ? celsius * 9.0 / 5.0 : celsius;
    std::string text = FormatDouble(shown, kNumPrecision, useDecimals ? decimals : m_temperatureDecimals, 0);
    if (plus && IsGreaterOrEqualDouble(shown, 0.0))
        text = PrependPlusSign(text);
    return text;
}

std::string& CUnitsFormatter::FormatTemperatureDifferenceEx(std::string& out, double celsius, bool special,
                                                            bool plus, bool useDecimals, int decimals,
                                                            bool useUnit, int unit) const
{
    out = FormatTemperatureDifference(celsius, special, plus, useDecimals, decimals, useUnit, unit);
    return out;
}

std::string CUnitsFormatter::FormatDegreesC(double celsius, bool useDecimals, int decimals, bool useUnit,
                                            int unit) const
{
    std::string text;
    // The special texts are looked up first and without a flag, unlike in FormatTemperature; the
    // invalid text is for markers that have none.
    if (GetSpecialValueText(celsius, text))
        return text;
    if (IsInvalidMarker(celsius))
        return GetInvalidValueText();
    const int u = useUnit ? unit : m_temperatureUnit;
    const double shown = u == 1 ? celsius * 9.0 / 5.0 + 32.0 : celsius;
    return FormatDouble(shown, kNumPrecision, useDecimals ? decimals : m_temperatureDecimals, 0);
}

std::string CUnitsFormatter::FormatTemperatureTime(double value, bool useBase, int base) const
{
    if (IsInvalidMarker(value))
        return GetInvalidValueText();
    return FormatDouble(ConvertTemperatureTimeForDisplay(value, useBase, base), kNumPrecision,
                        m_temperatureTimeDecimals, 0);
}

std::string CUnitsFormatter::FormatSlope(double value, bool useBase, int base, bool useUnit, int unit) const
{
    const double shown = ConvertSlopeForDisplay(value, useBase, base, useUnit, unit);
    // Both numbers are tested, since the conversion can yield a marker itself and can also change
    // a marker it was given.
    if (IsInvalidMarker(shown) || IsInvalidMarker(value))
        return GetInvalidValueText();
    return FormatDouble(shown, kNumPrecision, GetSlopeDecimals(), 0);
}

std::string CUnitsFormatter::FormatSpeed(double value, int decimals, bool useBase, int base) const
{
    // The cast turns negative numbers into very large ones, so one test catches -1 as well as 11
    // and replaces them by the user's decimals.
    if (static_cast<unsigned>(decimals) > 10)
        decimals = GetLineSpeedDecimals(false, 0);
    if (IsInvalidMarker(value))
        return GetInvalidValueText();
    return FormatDouble(ConvertLineSpeedForDisplay(value, useBase, base), kNumPrecision, decimals, 0);
}

std::string CUnitsFormatter::FormatLength(double mm, bool useUnit, int unit, int decimals) const
{
    const int u = useUnit ? unit : m_lengthUnit;
    // Units outside 0 to 4 give an empty text before any conversion is tried.
    if (u < 0 || u > 4)
        return {};
    if (decimals < 0)
        decimals = GetLengthDecimals(true, u, false);
    return FormatDouble(MillimetersToLengthUnit(mm, u), kNumPrecision, decimals, 0);
}

std::string CUnitsFormatter::FormatHumidity(double relativeHumidity, double temperature, bool useUnit, int unit,
                                            double referenceTemperature, bool useDecimals, int decimals) const
{
    std::string text;
    // Special values are taken out before the converter is called. Its result is tested again
    // below, because the conversion can end in the invalid marker.
    if (GetSpecialValueText(relativeHumidity, text))
        return text;
    const int u = useUnit ? unit : m_humidityUnit;
    // The converter takes the temperature first and the humidity second, the reverse of this
    // method's parameters.
    const double value = GetHumidityConverter()(temperature, relativeHumidity, u, m_temperatureUnit == 0 ? 1 : 0,
                                                referenceTemperature);
    if (IsInvalidMarker(value))
        return GetInvalidValueText();
    return FormatDouble(value, kNumPrecision, useDecimals ? decimals : GetHumidityDecimals(true, u), 0);
}

std::string CUnitsFormatter::FormatMass(double grams, int decimals) const
{
    std::string text;
    if (GetSpecialValueText(grams, text))
        return text;
    if (decimals == -1)
        decimals = GetMassDecimals(false, 0);
    // Mass is stored in grams; unit 1 shows thousands of them, so 2500 becomes 2.5. A unit other
    // than 0 and 1 gives an empty text.
    if (m_massUnit == 1)
        return FormatDouble(grams / 1000.0, kNumPrecision, decimals, 0);
    if (m_massUnit == 0)
        return FormatDouble(grams, kNumPrecision, decimals, 0);
    return {};
}

std::string CUnitsFormatter::FormatType4Value(double value, int decimals) const
{
    std::string special;
    // The special text is looked up only to learn whether there is one. Every such value shows the
    // invalid text, unlike in FormatType6Value.
    if (IsEqualDouble(value, kLargestDouble, false) || GetSpecialValueText(value, special))
        return GetInvalidValueText();
    if (decimals == -1)
        decimals = m_type4Decimals;
    return FormatDouble(value, kNumPrecision, decimals, 0);
}

std::string CUnitsFormatter::FormatType6Value(double value, int decimals) const
{
    std::string text;
    if (GetSpecialValueText(value, text))
        return text;
    if (decimals < 0)
        decimals = m_type6Decimals;
    // Shown as a thousandth of the stored value, 1500 as 1.5; ParseType6Value multiplies by 1000
    // to match.
    return FormatDouble(value / 1000.0, kNumPrecision, decimals, 0);
}

std::string CUnitsFormatter::FormatFrequency(double value, bool useDecimals, int decimals) const
{
    return FormatDouble(value, kNumPrecision, useDecimals ? decimals : m_frequencyDecimals, 0);
}

std::string CUnitsFormatter::FormatVoltage(double volts, int decimals) const
{
    std::string text;
    if (GetSpecialValueText(volts, text))
        return text;
    return FormatDouble(volts, kNumPrecision, decimals < 0 ? GetMeasurementDecimals(5) : decimals, 0);
}

std::string CUnitsFormatter::FormatCurrent(double amperes, int decimals) const
{
    std::string text;
    if (GetSpecialValueText(amperes, text))
        return text;
    return FormatDouble(amperes, kNumPrecision, decimals < 0 ? GetMeasurementDecimals(6) : decimals, 0);
}

std::string CUnitsFormatter::FormatMeasurement(double value, int type, bool humidity, double temperature,
                                               double reference, bool difference, bool useDecimals,
                                               int decimals) const
{
    // -1 makes the formatters for types 4, 5, 6 and 8 use their own default decimals.
    const int given = useDecimals ? decimals : -1;
    // A sample without a reading of any other kind than a temperature: its
    // marker's text, else the invalid text (never the marker as a number).
    if (type >= 3 && type <= 8 && type != 7 && IsInvalidMarker(value)) {
        std::string text;
        return GetSpecialValueText(value, text) ? text : GetInvalidValueText();
    }
    // Types without a case, such as 1 and 2, give an empty text.
    switch (type) {
    case 0:
        return difference ? FormatTemperatureDifference(value, true, false, useDecimals, decimals)
                          : FormatTemperature(value, true, false, useDecimals, decimals);
    case 3: {
        // With humidity set the value is a relative humidity and is converted to the user's unit;
        // otherwise it is shown as it comes.
        if (humidity)
            return FormatHumidity(value, temperature, false, 0, reference, useDecimals, decimals);
        std::string text;
        if (GetSpecialValueText(value, text))
            return text;
        double shown = value;
        // In humidity unit 4 the value is treated as a temperature, so it follows the user's
        // temperature unit: 10 becomes 50.
        if (m_humidityUnit == 4 && m_temperatureUnit == 1)
            shown = value * 9.0 / 5.0 + 32.0;
        return FormatDouble(shown, kNumPrecision, useDecimals ? decimals : GetHumidityDecimals(false, 0), 0);
    }
    case 4: return FormatType4Value(value, given);
    case 5: return FormatMass(value, given);
    case 6: return FormatType6Value(value, given);
    case 7: return FormatTemperatureDifference(value, false, false, useDecimals, decimals);
    case 8: return FormatValue(value, given);
    default: return {};
    }
}

// ---- times and dates ----------------------------------------------------------------

std::string CUnitsFormatter::FormatTime(std::int64_t milliseconds, bool pad, bool useFormat, int format, bool plus,
                                        bool fraction) const
{
    if (IsInvalidTime(milliseconds))
        return GetInvalidValueText();
    return FormatDurationText(milliseconds, GetTimeFormat(useFormat, format), pad, plus, fraction);
}

namespace {
// A time format that counts one unit (seconds, minutes, ...) rather than
// showing clock fields.
bool IsCountedTimeFormat(const CUnitsFormatter& units)
{
    // GetTimeLengthPattern has single-unit pictures for these same numbers, while 2, 3 and 6 have
    // pictures with colons.
    switch (units.GetTimeFormat(false, 0)) {
    case 0: case 1: case 4: case 5:
        return true;
    default:
        return false;
    }
}
} // namespace

std::string FormatTimeWithUnit(const CUnitsFormatter& units, std::int64_t milliseconds)
{
    const std::string value = units.FormatTime(milliseconds);
    // The invalid text is returned bare, since a unit after it would make no sense.
    if (IsInvalidTime(milliseconds))
        return value;
    return IsCountedTimeFormat(units) ? value + " " + TimeUnitLabel(units) : value + " (" + TimeUnitLabel(units) + ")";
}

std::string TimeUnitLabel(const CUnitsFormatter& units)
{
    // A count's short unit; a clock form's picture says how to read the fields.
    return IsCountedTimeFormat(units) ? units.GetTimeUnitName(false, 0, true) : units.GetTimeUnitText();
}

std::string TimeAxisUnitLabel(const CUnitsFormatter& units, bool clockTimes)
{
    // The time-of-day picture needs both: an axis that shows clock times and a user format that is
    // a time of day. Otherwise the label is that of a duration.
    return clockTimes && units.IsTimeOfDayFormat() ? units.GetTimeUnitText(true) : TimeUnitLabel(units);
}

std::string CUnitsFormatter::FormatDuration(std::int64_t milliseconds, int fractionDigits, bool keepZeroHour,
                                            bool twentyFour, int kind) const
{
    // Each field is cut from the whole count, and the days are folded back into the hours:
    // 90061001 ms has 1 day and 1 hour and is passed on as 25 h, 1 min, 1 s, 1 ms.
    const long long days = milliseconds / 86400000;
    const long long hours = milliseconds / 3600000 % 24;
    const int minutes = static_cast<int>(milliseconds / 60000 % 60);
    const int seconds = static_cast<int>(milliseconds / 1000 % 60);
    const int ms = static_cast<int>(milliseconds % 1000);
    return FormatClockFields(hours + 24 * days, minutes, seconds, ms, fractionDigits, keepZeroHour, twentyFour,
                             kind);
}

std::string CUnitsFormatter::FormatDate(const COleDateTime& dateTime) const
{
    Fields f;
    if (!OleToFields(dateTime, f))
        return {};
    return FormatDateFields(f.day, f.month, f.year);
}

std::string CUnitsFormatter::FormatClockTime(const COleDateTime& dateTime, bool noDesignator) const
{
    Fields f;
    // An invalid date still goes to the formatter, with -1 in each field, whereas the overload
    // with a style returns an empty text.
    if (!OleToFields(dateTime, f))
        return FormatTimeOfDay(-1, -1, -1, noDesignator);
    return FormatTimeOfDay(f.hour, f.minute, f.second, noDesignator);
}

std::string CUnitsFormatter::FormatTimeOfDay(const COleDateTime& dateTime, int style) const
{
    Fields f;
    if (!OleToFields(dateTime, f))
        return {};
    if (style != 2)
        return FormatTimeOfDay(f.hour, f.minute, f.second, false);
    // The picture's seconds are left out with the separator in front of them.
    std::string text = FormatTimeOfDay(f.hour, f.minute, -1, true);
    if (!text.empty() && text.back() == GetLocaleSettings().timeSeparator)
        text.pop_back();
    if (!Is24HourClock())
        text += f.hour < 12 ? GetAMDesignator() : GetPMDesignator();
    return text;
}

std::string CUnitsFormatter::FormatClockTimeFields(const COleDateTime& dateTime, int fractionDigits,
                                                   bool keepZeroHour, bool twentyFour, int kind) const
{
    Fields f;
    if (!OleToFields(dateTime, f))
        return {};
    // Milliseconds are passed as 0, because OleToFields rounds to whole seconds.
    return FormatClockFields(f.hour, f.minute, f.second, 0, fractionDigits, keepZeroHour, twentyFour, kind);
}

std::string CUnitsFormatter::FormatCurrentClockTime(int fractionDigits, bool keepZeroHour, int kind) const
{
    return FormatClockTimeFromTm(Now(), fractionDigits, keepZeroHour, kind);
}

std::string CUnitsFormatter::FormatClockTimeFromTm(const struct tm& t, int fractionDigits, bool keepZeroHour,
                                                   int kind) const
{
    return FormatClockFields(t.tm_hour, t.tm_min, t.tm_sec, 0, fractionDigits, keepZeroHour, false, kind);
}

// Shows a moment of a run either as a time of day, from start plus offset plus time, or as elapsed
// time. offset, runLength and time are in milliseconds.
std::string CUnitsFormatter::FormatRunTime(const COleDateTime& start, std::int64_t offset, std::int64_t runLength,
                                           std::int64_t time, bool showDate, int kind, bool pad,
                                           bool fraction) const
{
    if (IsInvalidTime(time))
        return GetInvalidValueText();
    // Built on the first call and kept. A start before 1977 is treated like an invalid one and
    // leads to the elapsed time.
    static const COleDateTime kEarliest = FieldsToOle({1977, 1, 1, 0, 0, 0});
    Fields startFields;
    // A start that is not a valid date cannot give a time of day: the
    // elapsed time is shown instead.
    if (m_timeOfDay && OleToFields(start, startFields) && Linear(start) >= Linear(kEarliest)) {
        const COleDateTime moment =
            FromLinear(Linear(start) + static_cast<double>(offset + time) / 86400000.0);
        // The moment is formatted in 24-hour form; a date or weekday is put in front below.
        std::string text = FormatClockTimeFields(moment, 0, false, true, kind);
        if (showDate) {
            text = FormatDate(moment) + " " + text;
        } else if (runLength > 86400000) {
            Fields f;
            if (OleToFields(moment, f)) {
                const long long days = DaysFromCivil(f.year, f.month, f.day);
                // Day 0 of the count gives 11 % 7 = 4, a Thursday. The remainder of a negative
                // count is at least -6, so adding 11 keeps the sum positive.
                const int weekday = static_cast<int>(((days % 7) + 11) % 7);   // 0 = Sunday
                // The seven weekday names must stay at consecutive ids from 33138 on, Sunday
                // first.
                text = T(33138 + weekday) + " " + text;
            }
        }
        return text;
    }
    return FormatTime(time, pad, false, 0, false, fraction);
}

// ---- parsing --------------------------------------------------------------------------

bool CUnitsFormatter::ParseDouble(std::string_view text, double& value) const
{
    // Blanks in front are removed here; whatever follows the number is left to IsNumberText to
    // judge.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    if (!IsNumberText(text, nullptr, kNumDecimal))
        return false;
    int status = 0;
    // Text of the right form can still fail to convert, so the status is tested as well before
    // value is assigned.
    double v = StringToDouble(text, kNumDecimal, &status);
    if (status != 0)
        return false;
    value = v;
    return true;
}

// Gives millimetres. Unit 0 is millimetres already and is stored unconverted; the other units are
// read with decimals and converted.
bool CUnitsFormatter::ParseLength(std::string_view text, bool useUnit, int unit, bool precise, double* mm) const
{
    if (!mm)
        return false;
    const int u = useUnit ? unit : m_lengthUnit;
    if (u != 0) {
        double v;
        if (!ParseDouble(text, v))
            return false;
        *mm = LengthUnitToMillimeters(v, u);
        return true;
    }
    // In whole-millimetre mode a fraction is refused, not rounded: 12.5 fails, 12 passes.
    if (!precise) {
        if (!IsIntegerText(text, 0))
            return false;
        int status = 0;
        long long v = StringToLong(text, 0, &status);
        if (status != 0)
            return false;
        *mm = static_cast<double>(v);
        return true;
    }
    double v;
    if (!ParseDouble(text, v))
        return false;
    *mm = v;
    return true;
}

bool CUnitsFormatter::ParseLineSpeed(std::string_view text, double& value, bool useBase, int base) const
{
    double v;
    if (!ParseDouble(text, v))
        return false;
    value = ConvertLineSpeedFromDisplay(v, useBase, base);
    return true;
}

bool CUnitsFormatter::ParseTemperature(std::string_view text, double& celsius, bool difference) const
{
    double v;
    if (!ParseDouble(text, v))
        return false;
    if (m_temperatureUnit == 1)
        v = difference ? v * 5.0 / 9.0 : (v - 32.0) * 5.0 / 9.0;
    celsius = v;
    return true;
}

// Has no way to report an error: unreadable text gives 0, the same as a typed 0.
double CUnitsFormatter::ParseMass(std::string_view text) const
{
    double v;
    if (!ParseDouble(text, v))
        return 0;
    return m_massUnit == 1 ? v * 1000.0 : v;
}

double CUnitsFormatter::ParseType6Value(std::string_view text) const
{
    double v;
    if (!ParseDouble(text, v))
        return 0;
    return v * 1000.0;
}

bool CUnitsFormatter::ParseTimeEntry(std::int64_t& milliseconds, std::string_view text, std::uint16_t& status,
                                     int kind) const
{
    int h, m, s, ms;
    if (!ParseTime(text, h, m, s, ms, status, kind)) {
        milliseconds = 0;
        return false;
    }
    // The LL constants make the sum 64 bits wide. In plain int the product would overflow from 597
    // hours on. On failure the result is set to 0, unlike in ParseTimeText, which leaves it alone.
    milliseconds = h * 3600000LL + m * 60000LL + s * 1000LL + ms;
    return true;
}

bool CUnitsFormatter::ParseTimeText(std::string_view text, std::int64_t& milliseconds, bool byFormat, int kind,
                                    bool useFormat, int format, bool useClock, bool twentyFour) const
{
    bool negative = false;
    const std::string minus = T(kTextMinus);
    // The minus is a text from the string table and may be longer than one character. An empty
    // entry must be skipped, as it would match the start of every text.
    if (!minus.empty() && text.substr(0, minus.size()) == minus) {
        text.remove_prefix(minus.size());
        negative = true;
    }
    // Refuses an empty text and also a minus with nothing after it.
    if (text.empty())
        return false;
    std::uint16_t status = 0;
    long long h = 0, m = 0;
    int s = 0, ms = 0;
    bool ok;
    if (byFormat) {
        ok = ParseDurationByFormat(text, h, m, s, ms, status, useFormat, format);
    } else {
        // ParseTime gives hours and minutes as int, the duration parser as long long, so these two
        // go through locals.
        int hi, mi;
        ok = ParseTime(text, hi, mi, s, ms, status, kind, useClock, twentyFour);
        h = hi;
        m = mi;
    }
    if (!ok)
        return false;
    std::int64_t total = h * 3600000LL + m * 60000LL + s * 1000LL + ms;
    // The sign applies to the sum of all fields: minus 1 h 30 min is -5400000 ms, not -1 h plus 30
    // min.
    milliseconds = negative ? -total : total;
    return true;
}

bool CUnitsFormatter::ParseDurationByFormat(std::string_view text, long long& hour, long long& minute, int& second,
                                            int& millisecond, std::uint16_t& status, bool useFormat,
                                            int format) const
{
    const int f = GetTimeFormat(useFormat, format);
    // The picture and the number f must belong to the same format, so both come from one
    // GetTimeFormat call.
    return ParseDurationByPicture(text, BuildDurationPicture(f), f, hour, minute, second, millisecond, status,
                                  GetFractionDigits(), GetDecimalMinutesDigits(), GetDecimalHoursDigits());
}

bool CUnitsFormatter::ParseClockTimeToDateTime(COleDateTime& out, std::string_view text, std::uint16_t& status,
                                               int kind) const
{
    status = 0;
    int h, m, s, ms;
    if (!ParseTime(text, h, m, s, ms, status, kind)) {
        // On failure the caller's old date is overwritten and marked invalid. On success the
        // milliseconds are dropped, since the fields end at whole seconds.
        out = COleDateTime();
        out.m_status = COleDateTime::invalid;
        return false;
    }
    out = FieldsToOle({1999, 12, 30, h, m, s});
    return true;
}

// ---- texts ------------------------------------------------------------------------------

namespace {
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
} // namespace

// Changes a point only between two digits, so the full stop of a sentence stays: with a decimal
// comma, "0.5 to 2.5 mm." becomes "0,5 to 2,5 mm."
std::string CUnitsFormatter::LocalizeDecimalPoints(std::string text) const
{
    const char decimal = GetDecimalSeparator();
    if (decimal == '.' || decimal == 0)
        return text;
    // Starting at 1 and testing i + 1 keeps both neighbours inside the text, also for an empty
    // one, where size() - 1 would wrap round.
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == '.' && IsDigitChar(text[i - 1]) && IsDigitChar(text[i + 1]))
            text[i] = decimal;
    return text;
}

std::string CUnitsFormatter::DelocalizeDecimalPoints(std::string text) const
{
    const char decimal = GetDecimalSeparator();
    if (decimal == '.' || decimal == 0)
        return text;
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == decimal && IsDigitChar(text[i - 1]) && IsDigitChar(text[i + 1]))
            text[i] = '.';
    return text;
}

// For messages with time pictures. In "ss.t" the point stands between letters, so the digit rule
// of LocalizeDecimalPoints would leave it unchanged; here the first point is taken whatever its
// neighbours are, unless it ends the text.
std::string CUnitsFormatter::LocalizeTimeText(std::string text) const
{
    const char decimal = GetDecimalSeparator();
    if (decimal != '.' && decimal != 0) {
        std::size_t p = text.find('.');
        if (p != std::string::npos && p + 1 < text.size())
            text[p] = decimal;
    }
    const char tsep = GetTimeSeparator();
    if (tsep != 0)
        ReplaceText(text, ":", std::string(1, tsep));
    return text;
}

std::string CUnitsFormatter::GetTimeLengthPattern(int kind) const
{
    // One t for each fraction digit, so 3 digits give ss.ttt for kind 1. Kind 0 keeps a single t
    // when there are none.
    const std::string t(GetFractionDigits() > 0 ? GetFractionDigits() : 0, 't');
    switch (kind) {
    case 0: return t.empty() ? std::string("t") : t;
    case 1: return "ss." + t;
    case 2: return "mm:ss." + t;
    case 3: return "hh:mm:ss";
    case 4: return "mm.mm";
    case 5: return "hh.hh";
    case 6: return "hh:mm";
    default: return {};
    }
}

bool CUnitsFormatter::ParseTimeLengthPattern(std::string_view text, std::string_view pattern, int kind,
                                             long long& hour, long long& minute, int& second,
                                             int& millisecond) const
{
    std::uint16_t status = 0;
    if (!ParseDurationByPicture(text, pattern, kind, hour, minute, second, millisecond, status, GetFractionDigits(),
                                GetDecimalMinutesDigits(), GetDecimalHoursDigits()))
        return false;
    // Too many digits is tolerated; any other bit in the status makes the text fail, even though
    // the parser itself returned true.
    return (status & ~kTimeTooManyDigits) == 0;
}

std::string CUnitsFormatter::PrependPlusSign(const std::string& text) const
{
    return T(kTextPlus) + text;
}

// Replaces each picture letter by the user's letter for month, day or year and keeps the date
// separator. Other characters, such as blanks or quotes, are dropped.
std::string CUnitsFormatter::GetDatePictureHint(std::string_view picture) const
{
    const char separator = GetDateSeparator();
    std::string out;
    for (char c : picture) {
        if (c == 'M')
            out += T(33134);
        else if (c == 'd')
            out += T(33133);
        else if (c == 'y')
            out += T(33135);
        else if (c == separator && separator != 0)
            out += c;
    }
    return out;
}

// Tests characters and their order, not whether the text is a time. Empty text passes, and so does
// 12:30:15.5 with its two separators and one fraction.
bool CUnitsFormatter::CheckTimeTextChar(std::string_view text) const
{
    const char tsep = GetTimeSeparator();
    const char dsep = GetDateSeparator();
    const char decimal = GetDecimalSeparator();
    int separators = 0;
    bool fraction = false;
    bool digitBefore = false;
    for (char c : text) {
        if (IsDigitChar(c)) {
            // Tells whether the current field has a digit yet; a separator resets it, so a
            // fraction cannot follow a separator directly.
            digitBefore = true;
        } else if ((c == tsep || c == dsep) && c != 0) {
            // A fraction has to be in the last field, so no separator may follow it, and three
            // fields allow at most two separators.
            if (fraction || ++separators > 2)
                return false;
            digitBefore = false;
        } else if (c == decimal && decimal != 0) {
            if (fraction || !digitBefore)
                return false;
            fraction = true;
        } else {
            return false;
        }
    }
    return true;
}
