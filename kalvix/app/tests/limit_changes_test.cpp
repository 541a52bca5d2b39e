// What another set-up changes of the limits a run is judged against: each
// limit switched on that the new recipe drops or moves is named once, and
// nothing is said of limits kept, limits that were off, or limits the new
// recipe adds.
#include "kalvix/app/limit_changes.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

#include <string>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace limit_changes_test {

// A recipe whose maximum/minimum analysis has these (alarm id, limit, on)
// alarms.
std::unique_ptr<COvenRecipe> Recipe(const std::vector<std::tuple<int, double, int>>& alarms)
{
    auto recipe = std::make_unique<COvenRecipe>();
    auto* parameters = new CMaximumMinimumAnalysisParameters;
    parameters->ClearAlarmParameters();
    for (const auto& [id, limit, on] : alarms)
        parameters->AddAlarmParameters(new CAlarmParametersDouble(id, limit, on));
    recipe->AddAnalysisParameters(parameters);
    return recipe;
}

TEST(LimitChanges, EachLimitDroppedOrMovedIsNamedOnce)
{
    CScopedStringTable texts({{45893, "Analysis %1"}, {45894, "%1: the limit at %2 is removed"},
                              {45895, "%1: the limit at %2 is %3 now"}, {33171, "C"}, {33172, "F"}});
    CVekfile run;
    CUnitsFormatter units;
    const auto before = Recipe({{1, 200.0, 1}, {2, 20.0, 1}, {256, 250.0, 0}});
    const struct
    {
        const char* name;
        std::vector<std::tuple<int, double, int>> after;
        std::vector<std::string> said;
    } cases[] = {
        {"the same limits", {{1, 200.0, 1}, {2, 20.0, 1}}, {}},
        {"the maximum dropped", {{2, 20.0, 1}}, {"the limit at 200.0 C is removed"}},
        {"the maximum switched off", {{1, 200.0, 0}, {2, 20.0, 1}}, {"the limit at 200.0 C is removed"}},
        {"the minimum moved", {{1, 200.0, 1}, {2, 25.0, 1}}, {"the limit at 20.0 C is 25.0 C now"}},
        {"a limit added, one that was off dropped", {{1, 200.0, 1}, {2, 20.0, 1}, {4, 5.0, 1}}, {}},
        {"no limits at all", {}, {"the limit at 200.0 C is removed", "the limit at 20.0 C is removed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto after = Recipe(c.after);
        const std::vector<std::string> lines = DescribeLimitChanges(run, before.get(), after.get(), units);
        ASSERT_EQ(lines.size(), c.said.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_NE(lines[i].find(c.said[i]), std::string::npos) << lines[i];
    }
    EXPECT_EQ(DescribeLimitChanges(run, before.get(), nullptr, units).size(), 2u) << "a set-up without a recipe";
    // The question speaks the language pack's words.
    CScopedStringTable other({{45893, "Auswertung %1"}, {45894, "%1: Grenze %2 entfaellt"}, {45895, "%1: %2 wird %3"},
                              {33171, "C"}, {33172, "F"}});
    const auto moved = Recipe({{1, 200.0, 1}, {2, 25.0, 1}});
    const std::vector<std::string> lines = DescribeLimitChanges(run, before.get(), moved.get(), units);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Auswertung 2: 20.0 C wird 25.0 C"), std::string::npos) << lines[0];
}

// In a Fahrenheit session the question gives each limit as the session
// shows it, with its unit: a temperature converted, a difference of
// temperatures scaled only.
TEST(LimitChanges, TheLimitsAreGivenInTheSessionsUnit)
{
    CScopedStringTable texts({{45893, "Analysis %1"}, {45894, "%1: the limit at %2 is removed"},
                              {45895, "%1: the limit at %2 is %3 now"}, {33171, "C"}, {33172, "F"}});
    CVekfile run;
    CUnitsFormatter units;
    units.SetTemperatureUnit(1);
    const auto before = Recipe({{1, 200.0, 1}, {4, 5.0, 1}});
    const auto after = Recipe({{1, 210.0, 1}});
    const std::vector<std::string> lines = DescribeLimitChanges(run, before.get(), after.get(), units);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("the limit at 392.0 F is 410.0 F now"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("the limit at 9.0 F is removed"), std::string::npos) << lines[1];
}

} // namespace limit_changes_test
