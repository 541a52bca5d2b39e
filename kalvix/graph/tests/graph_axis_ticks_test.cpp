// Tick intervals of the graph options handed to a chart's axes.

#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

#include <map>

namespace graph_axis_ticks_test {

namespace {

// Records what each axis was given.
struct AxisLog : IChartAxisTicks
{
    // None of the tests expects -1, so a field that still holds it shows that its setter was not
    // called.
    struct Axis
    {
        int automatic = -1;
        double increment = -1.0;
        int minorTicks = -1;
    };
    void SetAxisAutomaticIncrement(int axis, bool automatic) override { axes[axis].automatic = automatic; }
    void SetAxisFixedIncrement(int axis, double increment) override { axes[axis].increment = increment; }
    void SetAxisMinorTickCount(int axis, int count) override { axes[axis].minorTicks = count; }
    // A call to one of the setters creates the axis entry, so the size of the map tells which axes
    // were touched at all.
    std::map<int, Axis> axes;
};

// A run in automatic zoom whose recipe fixes its range and tick intervals.
struct RunWithRecipe
{
    explicit RunWithRecipe(int zoomMode)
    {
        run.SetZoomMode(zoomMode);
        auto* process = new CProcessFile;
        recipe = new CRecipe;
        recipe->m_bFixedValueRange = 1;
        recipe->m_nReserved3 = 1;
        recipe->m_dReserved3 = 25.0;
        recipe->m_dReserved4 = 5.0;
        process->SetRecipe(recipe, 1);
        run.SetProcessFile(process);
    }
    CVekfile run;
    // Kept beside the run so that a test can change the recipe's flags after the constructor has
    // handed it to the process.
    CRecipe* recipe;
};

// The Y intervals do not divide evenly (10 by 3) while the X intervals do (60000 by 15000), so
// both kinds of division are covered.
CGraphOptions FixedOptions()
{
    CGraphOptions g;
    g.SpecifyYAxisTickInterval = 1;
    g.YAxisMajorTickInterval = 10.0;
    g.YAxisMinorTickInterval = 3.0;
    g.SpecifyXAxisTickInterval = 1;
    g.SetXAxisMajorTickInterval(CMilliseconds(60000));
    g.SetXAxisMinorTickInterval(CMilliseconds(15000));
    return g;
}

} // namespace

TEST(GraphAxisTicks, OptionsIntervalsReachBothAxes)
{
    const CGraphOptions g = FixedOptions();
    CUnitsFormatter celsius;
    AxisLog log;
    g.ApplyAxisTickIntervals(&log, true, true, nullptr, &celsius);
    ASSERT_EQ(log.axes.size(), 2u);
    EXPECT_EQ(log.axes[0].automatic, 0);
    EXPECT_DOUBLE_EQ(log.axes[0].increment, 10.0);
    // Three whole steps of 3 fit into 10, and the count is one less than the steps: 2. On the
    // other axis 60000 / 15000 gives 4 steps and so 3 ticks.
    EXPECT_EQ(log.axes[0].minorTicks, 2);
    EXPECT_EQ(log.axes[3].automatic, 0);
    EXPECT_DOUBLE_EQ(log.axes[3].increment, 60000.0);
    EXPECT_EQ(log.axes[3].minorTicks, 3);
}

TEST(GraphAxisTicks, FreeIntervalsGiveAutomaticIncrementAndDefaultMinorTicks)
{
    CGraphOptions g = FixedOptions();
    g.SpecifyYAxisTickInterval = 0;
    // The X interval stays fixed and only its minor part is 0, which shows that the default of 3
    // minor ticks does not depend on automatic increments.
    g.SpecifyXAxisTickInterval = 1;
    g.SetXAxisMinorTickInterval(CMilliseconds(0));
    CUnitsFormatter celsius;
    AxisLog log;
    g.ApplyAxisTickIntervals(&log, true, true, nullptr, &celsius);
    EXPECT_EQ(log.axes[0].automatic, 1);
    EXPECT_EQ(log.axes[0].minorTicks, 3);
    EXPECT_EQ(log.axes[3].automatic, 0);
    EXPECT_EQ(log.axes[3].minorTicks, 3); // no minor interval
}

TEST(GraphAxisTicks, RecipeOfARunInAutomaticZoomDecidesTheTemperatureAxis)
{
    struct Case
    {
        const char* what;
        int zoomMode;
        int fixedRange;
        int recipeFlag;
        int automatic;
        double increment;
        int minorTicks;
    };
    // In the first row the recipe's 25 and 5 replace the options' 10 and 3, giving 25 / 5 - 1 = 4
    // ticks. With its flag off the axis turns automatic, though the options ask for fixed
    // intervals. In the last row the zoom mode is 0, so the same flag has no effect.
    const Case cases[] = {
        {"recipe intervals", 1, 1, 1, 0, 25.0, 4},
        {"recipe flag off", 1, 1, 0, 1, 10.0, 3},
        {"range not fixed: flag only", 1, 0, 1, 0, 10.0, 2},
        {"manual zoom keeps the options", 0, 1, 0, 0, 10.0, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RunWithRecipe r(c.zoomMode);
        r.recipe->m_bFixedValueRange = c.fixedRange;
        r.recipe->m_nReserved3 = c.recipeFlag;
        CUnitsFormatter celsius;
        AxisLog log;
        // The X axis is switched off in this call, so axis 3 must have no entry at all.
        FixedOptions().ApplyAxisTickIntervals(&log, true, false, &r.run, &celsius);
        ASSERT_EQ(log.axes.count(3), 0u);
        EXPECT_EQ(log.axes[0].automatic, c.automatic);
        EXPECT_DOUBLE_EQ(log.axes[0].increment, c.increment);
        EXPECT_EQ(log.axes[0].minorTicks, c.minorTicks);
    }
}

TEST(GraphAxisTicks, FahrenheitIntervalsAreWholeDegreesOnTheTemperatureAxisOnly)
{
    CGraphOptions g = FixedOptions();
    g.YAxisMajorTickInterval = 7.0;  // 12.6 F
    g.YAxisMinorTickInterval = 1.5;  // 2.7 F
    CUnitsFormatter fahrenheit;
    fahrenheit.SetTemperatureUnit(1);
    AxisLog log;
    // An interval is a difference, so it is scaled by 1.8 without the offset of 32, then rounded:
    // 12.6 to 13 and 2.7 to 3. The time axis must keep its 60000.
    g.ApplyAxisTickIntervals(&log, true, true, nullptr, &fahrenheit);
    EXPECT_DOUBLE_EQ(log.axes[0].increment, 13.0);
    EXPECT_EQ(log.axes[0].minorTicks, 3); // 13 / 3 - 1
    EXPECT_DOUBLE_EQ(log.axes[3].increment, 60000.0);
}

TEST(GraphAxisTicks, NothingWithoutAxesFormatterOrAxisToSet)
{
    const CGraphOptions g = FixedOptions();
    CUnitsFormatter celsius;
    AxisLog log;
    // The first call lacks the formatter, the second has both axes switched off, the third lacks
    // the chart axes. The first two share one log, so a single setter call from either would leave
    // an entry in it.
    g.ApplyAxisTickIntervals(&log, true, true, nullptr, nullptr);
    g.ApplyAxisTickIntervals(&log, false, false, nullptr, &celsius);
    g.ApplyAxisTickIntervals(nullptr, true, true, nullptr, &celsius);
    EXPECT_TRUE(log.axes.empty());
}

}  // namespace graph_axis_ticks_test
