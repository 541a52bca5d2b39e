/*
 * Turns stored quantities (milliseconds, millimetres, degrees Celsius) into the numbers, decimal
 * counts and unit texts a user sees, and typed numbers back into stored ones. The free functions
 * hold the arithmetic for each unit code; the members of CUnitsFormatter pick the code, from the
 * formatter's own setting or from an argument pair such as useUnit and unit, whose second half
 * counts only when the first is true. ForDisplay and FromDisplay conversions mirror each other, so
 * a factor changed in one has to change in the other. Limits are rounded by formatting and parsing
 * them again, which ties them to the decimals chosen here. Unit names are looked up by id in the
 * string table.
 */
#include "kalvix/foundation/units/units_formatter.h"

#include "kalvix/foundation/foundation_internal.h"
#include "kalvix/foundation/humidity_conversions.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "platform/afx/datetime.h"

#include <cmath>

// Covers more than the values GetSpecialValueText has a text for: NaN and a marker without its own
// text, such as 8999999999999995.0, count as invalid too.
bool IsInvalidMarker(double value)
{
    return !IsValidFiniteValue(value);
}

// The marker is a lower bound, not a single value: any count at or above kInvalidTimeCount is
// invalid, while negative times pass as real ones.
bool IsInvalidTime(std::int64_t milliseconds)
{
    return milliseconds >= kInvalidTimeCount;
}

// Unknown codes become 0, milliseconds. The result stays within 0 to 6, which GetTimeUnitText
// relies on when it indexes its table of ids.
int NormalizeTimeFormat(int code)
{
    return (code >= 1 && code <= 6) ? code : 0;
}

// Called with 1.0 it gives the length of one millisecond in the base, for example 1/60000 for base
// 2, and the rate conversions below multiply or divide by that. Codes 2 and 4 are both minutes,
// and 3, 5 and 6 are all hours: they differ in how a time is written, not in its unit. Other codes
// leave the value in milliseconds.
double ConvertMillisecondsToTimeBase(double value, int base)
{
    switch (base) {
    case 1: return value / 1000.0;
    case 2: case 4: return value / 60000.0;
    case 3: case 5: case 6: return value / 3600000.0;
    default: return value;
    }
}

// Unit 0 and unknown codes both stay in millimetres. LengthUnitToMillimeters has to keep the same
// factors and the same default, or a length shown and read back would change.
double MillimetersToLengthUnit(double mm, int unit)
{
    switch (unit) {
    case 1: return mm / 10.0;
    case 2: return mm / 1000.0;
    case 3: return mm / 25.4;
    case 4: return mm / 304.8;
    default: return mm;
    }
}

double LengthUnitToMillimeters(double value, int unit)
{
    switch (unit) {
    case 1: return value * 10.0;
    case 2: return value * 1000.0;
    case 3: return value * 25.4;
    case 4: return value * 304.8;
    default: return value;
    }
}

// The status is tested first, so a date that is not valid gives -1 and its weekday is never asked
// for.
int GetDayOfWeekNumber(const COleDateTime& dateTime)
{
    if (dateTime.GetStatus() != COleDateTime::valid)
        return -1;
    return dateTime.GetDayOfWeek();
}

// Counted from midnight in whole seconds, so the result is a multiple of 1000: 01:02:03 gives
// 3723000.
std::int64_t GetCurrentTimeOfDay()
{
    const struct tm now = CLocaleFormatter::Now();
    return now.tm_hour * 3600000LL + now.tm_min * 60000LL + now.tm_sec * 1000LL;
}

// Fills %1 to %9 by position, the first %s with the first argument, and turns %% into a single
// percent sign. With the arguments 5 and 10, "between %1 and %2" becomes "between 5 and 10".
std::string FormatMessageText(std::string_view pattern, std::initializer_list<std::string> args)
{
    // One pass from left to right: an inserted text is never scanned again.
    std::vector<std::string> list(args);
    std::string out;
    bool sUsed = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size()) {
            const char n = pattern[i + 1];
            if (n >= '1' && n <= '9') {
                std::size_t index = static_cast<std::size_t>(n - '1');
                // A number without an argument inserts nothing, yet the placeholder is still
                // consumed and does not show up in the message.
                if (index < list.size())
                    out += list[index];
                ++i;
                continue;
            }
            // Only the first %s is replaced. A later one, or one with no arguments given, falls
            // through and is copied as it stands.
            if (n == 's' && !sUsed && !list.empty()) {
                out += list[0];
                sUsed = true;
                ++i;
                continue;
            }
            if (n == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

namespace {
// One converter serves all formatters, so replacing it also affects those that already exist. It
// starts out set and is never null afterwards.
CUnitsFormatter::HumidityConverter g_humidityConverter = &ConvertHumidity;
} // namespace

// Passing null restores ConvertHumidity.
void CUnitsFormatter::SetHumidityConverter(HumidityConverter converter)
{
    g_humidityConverter = converter ? converter : &ConvertHumidity;
}

CUnitsFormatter::HumidityConverter CUnitsFormatter::GetHumidityConverter()
{
    return g_humidityConverter;
}

CUnitsFormatter::CUnitsFormatter() : CUnitsFormatter(CLocaleSettings::User())
{
}

CUnitsFormatter::CUnitsFormatter(const CLocaleSettings& locale)
    : CLocaleFormatter(true, locale), m_productLimits(std::make_unique<CProductLimits>())
{
}

// Defaulted here, where CProductLimits is a complete type, as deleting the owned object requires.
CUnitsFormatter::~CUnitsFormatter() = default;

// An unknown stored format reads as 0 here, although m_timeFormat itself keeps the unknown code;
// methods that use the field directly apply their own default.
int CUnitsFormatter::GetTimeFormat(bool useFormat, int format) const
{
    return NormalizeTimeFormat(useFormat ? format : m_timeFormat);
}

// ---- decimals ---------------------------------------------------------------------

int CUnitsFormatter::GetLengthDecimals(bool useUnit, int unit, bool precise) const
{
    switch (useUnit ? unit : m_lengthUnit) {
    case 0: return precise ? 1 : 0;
    case 1: return precise ? 2 : 1;
    case 2: case 3: case 4: return precise ? 4 : 2;
    default: return 1;
    }
}

int CUnitsFormatter::GetLineSpeedDecimals(bool useUnit, int unit) const
{
    switch (useUnit ? unit : m_lengthUnit) {
    case 0: return 1;
    case 1: return 2;
    case 2: case 3: case 4: return 3;
    default: return 1;
    }
}

// Unit 4 shows humidity as a dew point, which is a temperature and so takes the temperature's
// decimals. GetHumidityUnitText follows the same rule for the unit.
int CUnitsFormatter::GetHumidityDecimals(bool useUnit, int unit) const
{
    return (useUnit ? unit : m_humidityUnit) == 4 ? m_temperatureDecimals : 1;
}

int CUnitsFormatter::GetMassDecimals(bool useUnit, int unit) const
{
    return (useUnit ? unit : m_massUnit) == 1 ? 3 : 0;
}

// The type codes are those of GetQuantityUnitText. A type not listed gets no decimals here and an
// empty unit there.
int CUnitsFormatter::GetMeasurementDecimals(int type) const
{
    switch (type) {
    case 0: case 7: return m_temperatureDecimals;
    case 3: return GetHumidityDecimals(false, 0);
    case 4: return m_type4Decimals;
    case 5: return GetMassDecimals(false, 0);
    case 6: return m_type6Decimals;
    default: return 0;
    }
}

// ---- conversions ------------------------------------------------------------------

namespace {
// The first two convert a point on the scale and include the offset of 32; the other two convert a
// difference and must leave it out. 100 °C is 212 °F as a reading but 180 °F as a difference.
double ToFahrenheit(double c) { return c * 9.0 / 5.0 + 32.0; }
double FromFahrenheit(double f) { return (f - 32.0) * 5.0 / 9.0; }
double DifferenceToFahrenheit(double c) { return c * 9.0 / 5.0; }
double DifferenceFromFahrenheit(double f) { return f * 5.0 / 9.0; }
} // namespace

double CUnitsFormatter::ConvertTemperatureFromDisplay(double value) const
{
    std::string ignored;
    // A special value is a code, not a reading. It is returned as it is, because scaling it would
    // turn it into a number that no longer matches its marker.
    if (GetSpecialValueText(value, ignored))
        return value;
    return m_temperatureUnit == 1 ? FromFahrenheit(value) : value;
}

// For offsets, bands and tolerances: 18 in °F gives 10, where the absolute conversion would
// subtract 32 first.
double CUnitsFormatter::ConvertTemperatureDifferenceFromDisplay(double value) const
{
    return m_temperatureUnit == 1 ? DifferenceFromFahrenheit(value) : value;
}

double CUnitsFormatter::ConvertTemperatureForDisplay(double celsius) const
{
    return m_temperatureUnit == 1 ? ToFahrenheit(celsius) : celsius;
}

// The stored value is °C times milliseconds. 60000 in base 2 is 1 °C·min, shown in Fahrenheit as
// 1.8, without the offset because the temperature part is a difference.
double CUnitsFormatter::ConvertTemperatureTimeForDisplay(double value, bool useBase, int base) const
{
    const int b = useBase ? base : GetTimeFormat(false, 0);
    double v = value * ConvertMillisecondsToTimeBase(1.0, b);
    return m_temperatureUnit == 1 ? DifferenceToFahrenheit(v) : v;
}

double CUnitsFormatter::ConvertTemperatureTimeFromDisplay(double value, bool useBase, int base) const
{
    const int b = useBase ? base : GetTimeFormat(false, 0);
    double v = m_temperatureUnit == 1 ? DifferenceFromFahrenheit(value) : value;
    const double oneMs = ConvertMillisecondsToTimeBase(1.0, b);
    return oneMs != 0 ? v / oneMs : v;
}

// The stored slope is °C per millisecond, so dividing by the length of one millisecond gives the
// rate per base unit: 0.002 in base 1 is 2 °C/s, or 3.6 °F/s.
double CUnitsFormatter::ConvertSlopeForDisplay(double value, bool useBase, int base, bool useUnit, int unit) const
{
    const double oneMs = ConvertMillisecondsToTimeBase(1.0, useBase ? base : m_slopeTimeBase);
    double v = oneMs != 0 ? value / oneMs : value;
    return (useUnit ? unit : m_temperatureUnit) == 1 ? DifferenceToFahrenheit(v) : v;
}

double CUnitsFormatter::ConvertSlopeFromDisplay(double value, bool useBase, int base) const
{
    double v = m_temperatureUnit == 1 ? DifferenceFromFahrenheit(value) : value;
    return v * ConvertMillisecondsToTimeBase(1.0, useBase ? base : m_slopeTimeBase);
}

double CUnitsFormatter::ConvertLineSpeedForDisplay(double value, bool useBase, int base) const
{
    const double oneMs = ConvertMillisecondsToTimeBase(1.0, useBase ? base : m_lineSpeedTimeBase);
    double v = MillimetersToLengthUnit(value, m_lengthUnit);
    return oneMs != 0 ? v / oneMs : v;
}

// Dividing by the base's milliseconds turns a rate per base unit into one per millisecond: 1000
// mm/min becomes 1000 / 60000, about 0.0167 mm/ms.
double CUnitsFormatter::ConvertLineSpeedFromDisplay(double value, bool useBase, int base) const
{
    return ConvertMillisecondsToTimeBase(LengthUnitToMillimeters(value, m_lengthUnit),
                                         useBase ? base : m_lineSpeedTimeBase);
}

// Goes through the text itself, so the result is exactly what the user reads: 31.3436 mm in inches
// is 1.234, shown as "1.23", and comes back as 31.242 mm. A text that does not parse leaves the
// length unrounded.
double CUnitsFormatter::RoundLengthForDisplay(double mm, int unit) const
{
    const std::string text = FormatDouble(MillimetersToLengthUnit(mm, unit), kNumPrecision,
                                          GetLengthDecimals(true, unit, false), 0);
    double shown = 0;
    if (!ParseDouble(text, shown))
        return mm;
    return LengthUnitToMillimeters(shown, unit);
}

namespace {
// Limits for millimetres, metres and unknown units are rounded in centimetres, only inches and
// feet in their own unit. With one decimal, 12.56 mm is 1.256 cm, rounds to 1.3 and gives 13 mm.
int LimitUnit(int unit)
{
    return (unit == 3 || unit == 4) ? unit : 1;
}
} // namespace

double CUnitsFormatter::RoundLengthLimit(double mm, bool useUnit, int unit) const
{
    return RoundLengthForDisplay(mm, LimitUnit(useUnit ? unit : m_lengthUnit));
}

// The unit and base used for the text must also be used on the way back, hence the single b for
// both directions.
double CUnitsFormatter::RoundLineSpeedForDisplay(double value, int unit, bool useBase, int base) const
{
    const int b = useBase ? base : m_lineSpeedTimeBase;
    const double oneMs = ConvertMillisecondsToTimeBase(1.0, b);
    double shown = MillimetersToLengthUnit(value, unit);
    if (oneMs != 0)
        shown /= oneMs;
    const std::string text = FormatDouble(shown, kNumPrecision, GetLineSpeedDecimals(true, unit), 0);
    double back = 0;
    if (!ParseDouble(text, back))
        return value;
    return ConvertMillisecondsToTimeBase(LengthUnitToMillimeters(back, unit), b);
}

double CUnitsFormatter::RoundLineSpeedLimit(double value, bool useBase, int base) const
{
    return RoundLineSpeedForDisplay(value, LimitUnit(m_lengthUnit), useBase, base);
}

namespace {
// Unlike ConvertMillisecondsToTimeBase, an unknown format gives 0, so the callers below return 0
// for it instead of treating the number as milliseconds.
std::int64_t TimeBaseLength(int format)
{
    switch (format) {
    case 0: return 1;
    case 1: return 1000;
    case 2: case 4: return 60000;
    case 3: case 5: case 6: return 3600000;
    default: return 0;
    }
}
} // namespace

// Fractions of a millisecond are cut towards zero, for negative values too. In format 2, 1.5 gives
// 90000 and -1.5 gives -90000.
std::int64_t CUnitsFormatter::TimeFromDisplayValue(double value) const
{
    return static_cast<std::int64_t>(std::trunc(value * static_cast<double>(TimeBaseLength(m_timeFormat))));
}

std::int64_t CUnitsFormatter::TimeFromDisplayCount(std::int64_t count) const
{
    return count * TimeBaseLength(m_timeFormat);
}

// Counts completed units only: in format 2, 179999 ms is 2 minutes.
std::int64_t CUnitsFormatter::TimeToDisplayCount(std::int64_t milliseconds) const
{
    const int narrowed = static_cast<std::int32_t>(milliseconds);
    switch (TimeBaseLength(m_timeFormat)) {
    case 1: return milliseconds;
    case 1000: return MillisecondsToWholeSeconds(narrowed);
    case 60000: return MillisecondsToWholeMinutes(narrowed);
    case 3600000: return MillisecondsToWholeHours(narrowed);
    default: return 0;
    }
}

// ---- unit texts -------------------------------------------------------------------

std::string CUnitsFormatter::GetDegreeSymbolText() const
{
    return m_showDegreeSymbol ? T(33115) : std::string();
}

std::string CUnitsFormatter::GetDegreeSignText() const
{
    return T(m_languageShowsDegreeSign ? 33156 : 33178);
}

std::string CUnitsFormatter::GetTemperatureUnitLetter() const
{
    return T(m_temperatureUnit == 0 ? 33171 : 33172);
}

std::string CUnitsFormatter::GetTemperatureUnitText(bool useUnit, int unit) const
{
    const int u = useUnit ? unit : m_temperatureUnit;
    std::string text = T(u == 0 ? 33171 : 33172);
    if (m_showDegreeSymbol)
        text = GetDegreeSymbolText() + text;
    return text;
}

std::string CUnitsFormatter::GetLengthUnitText(bool useUnit, int unit) const
{
    switch (useUnit ? unit : m_lengthUnit) {
    case 0: return T(33117);
    case 1: return T(33118);
    case 2: return T(33119);
    // The ids do not follow the order of the unit codes here: unit 3, inches, has the higher id
    // and unit 4, feet, the lower.
    case 3: return T(33121);
    case 4: return T(33120);
    default: return {};
    }
}

std::string CUnitsFormatter::GetSpeedUnitText(bool useUnit, int unit, bool useBase, int base) const
{
    return GetLengthUnitText(useUnit, unit) + T(33132) +
           GetTimeUnitName(true, useBase ? base : m_lineSpeedTimeBase, true);
}

// Gives only the time part, such as "s"; GetSlopeDisplayUnitText puts the temperature unit and the
// slash in front.
std::string CUnitsFormatter::GetSlopeUnitText(bool useBase, int base) const
{
    return GetTimeUnitName(true, useBase ? base : m_slopeTimeBase, true);
}

std::string CUnitsFormatter::GetSlopeDisplayUnitText() const
{
    return GetTemperatureUnitText() + "/" + GetSlopeUnitText();
}

// useUnits switches the temperature unit and the time base together, so base is ignored when it is
// false.
std::string CUnitsFormatter::GetTemperatureTimeUnitText(bool useUnits, int temperatureUnit, int base) const
{
    const std::string temperature = useUnits ? GetTemperatureUnitText(true, temperatureUnit) : GetTemperatureUnitText();
    const int b = useUnits ? base : GetTimeFormat(false, 0);
    return "(" + temperature + ")" + GetTimeUnitName(true, b, true);
}

std::string CUnitsFormatter::GetTimeUnitName(bool useBase, int base, bool shortName) const
{
    switch (useBase ? base : m_timeFormat) {
    case 0: return T(shortName ? 33122 : 33159);
    case 1: return T(shortName ? 33123 : 33160);
    case 2: case 4: return T(shortName ? 33124 : 33161);
    case 3: case 5: case 6: return T(shortName ? 33125 : 33162);
    default: return {};
    }
}

std::string CUnitsFormatter::GetTimeUnitText(bool timeOfDay, bool useFormat, int format) const
{
    std::uint32_t id = 33126;
    // The time-of-day picture needs both the caller's request and the user's setting; otherwise
    // the picture of the elapsed-time format is used.
    if (timeOfDay && m_timeOfDay) {
        id = 33145;
    } else {
        // Indexed by the normalized format, so a new format code needs an entry here as well as a
        // wider range in NormalizeTimeFormat.
        static const std::uint32_t ids[] = {33126, 33127, 33128, 33129, 33175, 33176, 33179};
        id = ids[GetTimeFormat(useFormat, format)];
    }
    return LocalizeTimeText(T(id));
}

// Only format 2 is typed as minutes and seconds, and alternative affects that one alone, choosing
// "mm:ss" over "mm:ss.ss". Other formats ask for hours, minutes and seconds.
std::string CUnitsFormatter::GetTimeEntryFormatText(int format, bool alternative) const
{
    const std::uint32_t id = format == 2 ? (alternative ? 33153 : 33128) : 33129;
    return LocalizeTimeText(T(id));
}

std::string CUnitsFormatter::GetHumidityUnitText(bool useUnit, int unit) const
{
    switch (useUnit ? unit : m_humidityUnit) {
    case 0: return T(33147);
    case 1: return T(33148);
    case 2: return T(33149);
    case 3: return T(33150);
    // Reached by unit 4, the dew point, and by unknown codes.
    default: return GetTemperatureUnitText();
    }
}

std::string CUnitsFormatter::GetMassUnitText(bool useUnit, int unit) const
{
    switch (useUnit ? unit : m_massUnit) {
    case 1: return T(33164);
    case 0: return T(33165);
    default: return {};
    }
}

std::string CUnitsFormatter::GetType4UnitText() const { return T(33169); }

std::string CUnitsFormatter::GetType6UnitText(bool useUnit, int unit) const
{
    return (useUnit ? unit : m_type6Unit) == 0 ? T(33163) : std::string();
}

std::string CUnitsFormatter::GetFrequencyUnitText() const { return T(33154); }

std::string CUnitsFormatter::GetQuantityUnitText(int type) const
{
    switch (type) {
    case 0: case 7: return GetTemperatureUnitText();
    case 3: return GetHumidityUnitText();
    case 4: return GetType4UnitText();
    case 5: return GetMassUnitText();
    case 6: return GetType6UnitText();
    default: return {};
    }
}

std::string CUnitsFormatter::GetInvalidValueText() const { return T(33100); }

// Writes text only on a match, so a caller can preset it and keep that content when the result is
// false. A marker can be invalid and still have no row here.
bool CUnitsFormatter::GetSpecialValueText(double value, std::string& text) const
{
    static const struct { double value; std::uint32_t id; } table[] = {
        {kUnsetGap, 33101}, {kUnsetBelowRange, 33102}, {kUnsetNoValueAtTime, 33103},
        {kUnsetEventMark, 33104}, {kUnsetNotConnected, 33105}, {kUnsetBrokenConnection, 33106},
        {kUnsetAboveRange, 33107}, {kUnsetBadProbe, 33108},
    };
    for (const auto& row : table)
        if (IsEqualDouble(value, row.value, false)) {
            text = T(row.id);
            return true;
        }
    return false;
}
