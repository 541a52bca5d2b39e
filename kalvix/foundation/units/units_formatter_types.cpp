// CUnitsFormatter operations on the value types.
#include "kalvix/foundation/units/units_formatter.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/milliseconds.h"

// Lets callers pass CDegreesC, CMilliseconds and CMillimeters to CUnitsFormatter: each method
// takes the plain number out of the object, calls the overload for plain numbers and, when
// parsing, puts the result back in the base unit. Formatting and conversion rules therefore stay
// in those overloads.
std::string CUnitsFormatter::FormatDegreesC(const CDegreesC& temperature, bool useDecimals, int decimals,
                                            bool useUnit, int unit) const
{
    return FormatDegreesC(temperature.GetCelsius(), useDecimals, decimals, useUnit, unit);
}

double CUnitsFormatter::ConvertTemperatureForDisplay(const CDegreesC& temperature) const
{
    return ConvertTemperatureForDisplay(temperature.GetCelsius());
}

void CUnitsFormatter::ConvertTemperatureFromDisplay(double value, CDegreesC& out) const
{
    // The inner call has already converted the display value to °C, so the unit given here is
    // Celsius whatever the user's unit is.
    out.SetValue(ConvertTemperatureFromDisplay(value), kUnitCelsius);
}

bool CUnitsFormatter::ParseTemperature(std::string_view text, CDegreesC& out, bool difference) const
{
    double celsius;
    // On a failed parse out keeps its former value.
    if (!ParseTemperature(text, celsius, difference))
        return false;
    out.SetValue(celsius, kUnitCelsius);
    return true;
}

std::string CUnitsFormatter::FormatTime(const CMilliseconds& time, bool pad, bool useFormat, int format, bool plus,
                                        bool fraction) const
{
    // The cast picks the std::int64_t overload, which does the work.
    return FormatTime(static_cast<std::int64_t>(time.GetMilliseconds()), pad, useFormat, format, plus, fraction);
}

std::string CUnitsFormatter::FormatDurationEx(int kind, const CMilliseconds& duration, int fractionDigits,
                                              bool keepZeroHour, bool twentyFour) const
{
    // kind comes first here but last in FormatDuration.
    return FormatDuration(static_cast<std::int64_t>(duration.GetMilliseconds()), fractionDigits, keepZeroHour,
                          twentyFour, kind);
}

std::int64_t CUnitsFormatter::TimeToDisplayCount(const CMilliseconds& time) const
{
    return TimeToDisplayCount(static_cast<std::int64_t>(time.GetMilliseconds()));
}

std::string CUnitsFormatter::FormatLength(const CMillimeters& length, bool useUnit, int unit, int decimals) const
{
    return FormatLength(length.GetMillimeters(), useUnit, unit, decimals);
}

bool CUnitsFormatter::ParseLength(std::string_view text, bool useUnit, int unit, bool precise,
                                  CMillimeters* out) const
{
    // The inner overload gets the address of a local and could not notice a null out, so it is
    // tested here.
    if (!out)
        return false;
    double mm;
    if (!ParseLength(text, useUnit, unit, precise, &mm))
        return false;
    out->SetValue(mm, kLengthMillimeters);
    return true;
}
