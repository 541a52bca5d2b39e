#include "kalvix/analysis/display/time_at_reached_text.h"

#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"

namespace {

constexpr unsigned kNeverAboveLevel = 43250;
constexpr unsigned kNoLevelSet = 43251;

std::string Fill(std::string text, const std::string& first, const std::string& second)
{
    for (const std::string* argument : {&first, &second}) {
        const std::size_t at = text.find("%s");
        if (at == std::string::npos)
            break;
        text.replace(at, 2, *argument);
    }
    return text;
}

} // namespace

std::string FormatTimeAtReached(const CUnitsFormatter& units, const CTimeAtMeasurementResult& entry,
                                double levelCelsius)
{
    if (!entry.IsNeverAboveLevel())
        return units.FormatTime(entry.GetFirstTime());
    return Fill(LoadStringText(kNeverAboveLevel), units.GetInvalidValueText(),
                units.FormatTemperature(levelCelsius) + units.GetTemperatureUnitText());
}

std::string FormatTimeAtNoLevel(const CUnitsFormatter& units)
{
    return Fill(LoadStringText(kNoLevelSet), units.GetInvalidValueText(), std::string());
}
