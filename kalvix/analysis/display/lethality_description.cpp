/*
 * Builds the short text for one lethality set. The reference temperature, the z value and, on
 * request, the D value are formatted with the caller's units and then put in that order into a
 * template from the string table.
 */
#include "kalvix/analysis/display/lethality_description.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"

#include <initializer_list>

namespace {

constexpr unsigned kDescriptionWithD = 33522;
constexpr unsigned kDescriptionWithoutD = 33923;

// Replaces each "%s" in turn: "%s, z %s" with 121.10 and 10.00 gives "121.10, z 10.00". Arguments
// without a placeholder left are dropped, and placeholders without an argument stay in the text.
std::string FillInOrder(std::string text, std::initializer_list<std::string> arguments)
{
    std::size_t from = 0;
    for (const std::string& argument : arguments) {
        const std::size_t at = text.find("%s", from);
        if (at == std::string::npos)
            break;
        text.replace(at, 2, argument);
        // The search goes on behind the inserted text, so a "%s" inside an argument is not taken
        // for a placeholder.
        from = at + argument.size();
    }
    return text;
}

} // namespace

std::string FormatLethalityDescription(const CUnitsFormatter& units, const CF0AnalysisParameters& parameters, int set,
                                       bool withDValue)
{
    const std::string reference = units.FormatDegreesC(parameters.GetReferenceTemperature(set).GetCelsius(), true, 2);
    std::string z;
    // The z value is a temperature difference, so a scale's zero offset must not enter it: 10
    // degrees Celsius apart is 18 degrees Fahrenheit, not 50.
    units.FormatTemperatureDifferenceEx(z, parameters.GetZValue(set).GetCelsius(), false, false, true, 2);
    if (!withDValue)
        return FillInOrder(LoadStringText(kDescriptionWithoutD), {reference, z});
    const std::string d =
        units.FormatTime(parameters.GetDValue(set), false, true, 2) + " " + units.GetTimeUnitText(false, true, 2);
    return FillInOrder(LoadStringText(kDescriptionWithD), {reference, z, d});
}
