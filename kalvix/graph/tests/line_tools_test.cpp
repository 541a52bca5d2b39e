// The zone lines the graph draws over a run: one at every zone entrance,
// labelled by name or heated-zone number, the set temperatures of the zone,
// a closing line, and the single oven-start line without zones.
#include "kalvix/foundation/string_table.h"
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

CString Caption(unsigned id)
{
    return CString(LoadStringText(id).c_str());
}

TEST(OvenStartCursorLines, OneLinePerZoneAndAClosingLine)
{
    ZonedRun zoned({1, 0, 1});
    zoned.oven->GetZone(3)->SetName("Peak");
    CZoneLines plugin;
    SOvenStartCursorOptions options;
    BuildOvenStartCursorLines(&plugin, &zoned.run, nullptr, options, CMilliseconds(0), true, false, false, nullptr);
    ASSERT_EQ(plugin.GetLineCount(), 4);
    const char* labels[] = {"#1", "", "Peak", ""};
    const double positions[] = {0.0, 2000.0, 4000.0, 6000.0};
    for (int i = 0; i < 4; ++i) {
        const SZoneLine* line = plugin.GetLine(i);
        EXPECT_STREQ(line->zoneLabel, labels[i]) << i;
        EXPECT_DOUBLE_EQ(line->position, positions[i]) << i;
        EXPECT_EQ(line->toolIndex, i);
        EXPECT_EQ(line->movable, 1);
        EXPECT_EQ(line->segment, 0);
    }
    EXPECT_STREQ(plugin.GetLine(0)->caption, Caption(650));
    EXPECT_STREQ(plugin.GetLine(1)->caption, "");
}

TEST(OvenStartCursorLines, HeatedZoneNumbersSetTemperaturesAndFixedStart)
{
    ZonedRun zoned({1, 1, 1, 1}, 1);
    COvenSettings& settings = zoned.recipe->GetOvenSettings();
    settings.SetZoneCount(6);
    settings.SetZoneTemperatures(2, CDegreesC(150.0, 1), CDegreesC(160.0, 1));
    CZoneLines plugin;
    SOvenStartCursorOptions options;
    options.showSetTemperatures = true;
    BuildOvenStartCursorLines(&plugin, &zoned.run, nullptr, options, CMilliseconds(0), true, true, false, nullptr);
    ASSERT_EQ(plugin.GetLineCount(), 5);
    EXPECT_STREQ(plugin.GetLine(3)->zoneLabel, "#4");   // an unnamed fourth heated zone
    EXPECT_EQ(plugin.GetLine(0)->movable, 0);          // the fixed start
    EXPECT_EQ(plugin.GetLine(1)->movable, 1);
    EXPECT_EQ(plugin.GetLine(2)->movable, 0);          // after the timed zone
    EXPECT_EQ(plugin.GetLine(1)->values, (std::vector<double>{150.0, 160.0}));
    EXPECT_EQ(plugin.GetLine(1)->segment, 1);

    CZoneLines single;
    options.bothTemperatures = false;
    BuildOvenStartCursorLines(&single, &zoned.run, nullptr, options, CMilliseconds(0), true, false, false, nullptr);
    EXPECT_EQ(single.GetLine(1)->values, (std::vector<double>{160.0}));
}

TEST(OvenStartCursorLines, WithoutZonesOneCaptionLine)
{
    CVekfile bare(0);
    CZoneLines plugin;
    const SOvenStartCursorOptions options;
    BuildOvenStartCursorLines(&plugin, &bare, nullptr, options, CMilliseconds(7000), true, false, true, nullptr);
    ASSERT_EQ(plugin.GetLineCount(), 2);
    EXPECT_DOUBLE_EQ(plugin.GetLine(0)->position, 0.0);
    EXPECT_STREQ(plugin.GetLine(0)->caption, Caption(650));
    EXPECT_DOUBLE_EQ(plugin.GetLine(1)->position, 7000.0);
    EXPECT_STREQ(plugin.GetLine(1)->caption, Caption(1465));

    ZonedRun zoned({1, 1});
    CZoneLines hidden;
    const int cursor = 1;
    BuildOvenStartCursorLines(&hidden, &zoned.run, nullptr, options, CMilliseconds(7000), false, false, true, &cursor);
    EXPECT_EQ(hidden.GetLineCount(), 1);
    BuildOvenStartCursorLines(nullptr, &zoned.run, nullptr, options, CMilliseconds(0), true, false, false, nullptr);
}

}  // namespace line_tools_test
