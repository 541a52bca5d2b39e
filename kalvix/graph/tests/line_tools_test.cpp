// What the zone lines the graph draws over a run show beside their places.
#include "kalvix/graph/line_tools.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace line_tools_test {

struct ZonedRun {
    CVekfile run;
    COven* oven = new COven;
    CRecipe* recipe = new CRecipe;

    // One inside zone of 2 s per flag (its heated state), outside zones at both ends.
    explicit ZonedRun(const std::vector<int>& heated, int timedZone = -1)
    {
        oven->SetOvenTypeCode(1);
        CZone outside;
        outside.SetInsideOven(0);
        oven->AddZone(outside);
        for (std::size_t i = 0; i < heated.size(); ++i) {
            CZone zone;
            zone.SetHeated(heated[i]);
            zone.SetDuration(CMilliseconds(2000));
            zone.SetTimedZone(static_cast<int>(i) == timedZone ? 1 : 0);
            oven->AddZone(zone);
        }
        oven->AddZone(outside);
        auto* file = new CProcessFile;
        file->SetOven(oven, 0);
        file->SetRecipe(recipe, 0);
        run.SetProcessFile(file);
    }
};

// What the line at each zone entrance shows: the zone's name, "#n" for the
// n-th heated zone without one, nothing for an unheated zone; the set
// temperatures only when shown, both or only the second.
TEST(ZoneLineContent, LabelsAndSetTemperatures)
{
    ZonedRun zoned({1, 0, 1, 1, 1}, 1);
    zoned.oven->GetZone(3)->SetName("Peak");
    COvenSettings& settings = zoned.recipe->GetOvenSettings();
    settings.SetZoneCount(7);
    settings.SetZoneTemperatures(4, CDegreesC(150.0, 1), CDegreesC(160.0, 1));
    SOvenStartCursorOptions options;
    const char* labels[] = {"#1", "", "Peak", "#3", "#4"};
    for (int inside = 0; inside < 5; ++inside)
        EXPECT_STREQ(GetZoneLineContent(*zoned.oven, inside + 1, inside, zoned.recipe, options).zoneLabel,
                     labels[inside])
            << inside;
    EXPECT_TRUE(GetZoneLineContent(*zoned.oven, 4, 3, zoned.recipe, options).values.empty()) << "not shown";

    options.showSetTemperatures = true;
    const SZoneLineContent both = GetZoneLineContent(*zoned.oven, 4, 3, zoned.recipe, options);
    EXPECT_EQ(both.values, (std::vector<double>{150.0, 160.0}));
    EXPECT_EQ(both.segment, 1);
    options.bothTemperatures = false;
    EXPECT_EQ(GetZoneLineContent(*zoned.oven, 4, 3, zoned.recipe, options).values, (std::vector<double>{160.0}));
    EXPECT_TRUE(GetZoneLineContent(*zoned.oven, 4, 3, nullptr, options).values.empty()) << "without a recipe";
}

}  // namespace line_tools_test
