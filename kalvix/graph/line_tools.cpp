/*
 * Works out the text and temperatures shown at a zone line from the oven, the recipe and the
 * display options, and fetches the oven-start caption by a string number that is first mapped to
 * the industry's wording.
 */
#include "kalvix/graph/line_tools.h"

#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/recipes/recipe.h"

#include <cstdio>

namespace {

CString LineCaption(unsigned id)
{
    return CString(LoadStringText(static_cast<std::uint32_t>(GetIndustryResourceId(static_cast<int>(id), 0))).c_str());
}

}  // namespace

SZoneLineContent GetZoneLineContent(const COven& oven, int zoneIndex, int insideIndex, const CRecipe* recipe,
                                    const SOvenStartCursorOptions& options)
{
    SZoneLineContent content;
    const CZone* zone = oven.GetZone(zoneIndex);
    const int heated = oven.GetHeatedZoneNumber(zoneIndex);
    // A negative heated number means the zone gets no label, even if it has a name.
    if (zone && heated >= 0) {
        content.zoneLabel = zone->GetName();
        if (content.zoneLabel.IsEmpty()) {
            char label[16];
            // The heated number counts from 0, so an unnamed zone with number 2 shows "#3".
            std::snprintf(label, sizeof label, "#%d", heated + 1);
            content.zoneLabel = label;
        }
    }
    CDegreesC first, second;
    int setting = 0;
    // insideIndex starts at 0 while the settings are asked from 1.
    if (options.showSetTemperatures && recipe &&
        recipe->GetOvenSettings().GetZoneSettings(insideIndex + 1, first, second, setting)) {
        if (setting == 0)
            content.segment = 1;
        if (options.bothTemperatures)
            content.values = {first.GetCelsius(), second.GetCelsius()};
        else
            content.values = {second.GetCelsius()};
    }
    return content;
}

CString GetOvenStartCursorCaption()
{
    return LineCaption(650);
}
