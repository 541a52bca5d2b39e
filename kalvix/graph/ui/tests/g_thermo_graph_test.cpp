#include "kalvix/graph/ui/plugins/g_thermo_graph.h"
#include "kalvix/graph/ui/tools/palette_scale.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_floating_bar.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <vector>

namespace g_thermo_graph_test {

// A run over a 300 mm product whose probes (no positions set) are sampled
// every second: probe n has the given number of samples at 100 + 10 n.
struct CThermoRun
{
    CVekfile run;
    explicit CThermoRun(std::vector<int> samples)
    {
        auto* file = new CProcessFile;
        file->SetProduct(new CProduct);
        file->GetProduct()->SetLength(CMillimeters(300, kLengthMillimeters));
        run.SetProcessFile(file);
        int number = 1;
        for (int count : samples) {
            auto* probe = new CProbeResult(number);
            probe->SetMeasurementType(0);
            probe->SetProbeType(2);
            std::vector<double> values(static_cast<size_t>(count), 100.0 + 10 * number);
            probe->SetData(values.data(), count, CMilliseconds(1000), 0);
            run.AddProbeResult(probe);
            ++number;
        }
    }
};

class GThermoGraphTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        graph.resize(700, 400);
        ASSERT_TRUE(graph.AttachPlugin(&axes));
    }
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CGraph graph;
    CGAxes axes;
};

TEST_F(GThermoGraphTest, ProbesWithoutPositionsSpreadOverTheProduct)
{
    CThermoRun r({301, 301, 301});
    CGThermoGraph thermo(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&thermo));
    ASSERT_FALSE(thermo.HasNoData());
    const auto& probes = thermo.GetProbes();
    ASSERT_EQ(probes.size(), 3u);
    EXPECT_DOUBLE_EQ(probes[1].position, 150);
    EXPECT_EQ(probes[0].cell, 0);
    EXPECT_EQ(probes[1].cell, 24);
    EXPECT_EQ(probes[2].cell, 49);
    // 300 000 ms over 150 columns of 2000 ms.
    EXPECT_EQ(thermo.GetColumnCount(), 150);
    EXPECT_NEAR(thermo.GetValueAt(100000, 147), 120, 1e-9);
    // Between probes the values are interpolated along the product.
    EXPECT_TRUE(thermo.IsFilled(10, 12));
    const double between = thermo.GetValueAt(20000, 75);
    EXPECT_GT(between, 110);
    EXPECT_LT(between, 120);
    graph.GetPicture();
}

TEST_F(GThermoGraphTest, AProbeWithoutAValueInAColumnIsLeftOutOfTheInterpolation)
{
    // The middle probe stops after 100 s; the top probe after 200 s.
    CThermoRun r({301, 101, 201});
    CGThermoGraph thermo(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&thermo));
    // At 150 s the middle probe has no value: the cells between the outer
    // probes run from 110 to 130 instead of dipping towards 0.
    const double middle = thermo.GetValueAt(150000, 150);
    EXPECT_NEAR(middle, 120, 0.5);
    EXPECT_NEAR(thermo.GetValueAt(150000, 147), 120, 0.5);
    EXPECT_TRUE(thermo.IsFilled(75, 24));
    // At 250 s only the bottom probe has a value: nothing above it is filled.
    EXPECT_TRUE(thermo.IsFilled(125, 0));
    EXPECT_FALSE(thermo.IsFilled(125, 1));
    EXPECT_FALSE(thermo.IsFilled(125, 24));
}

TEST_F(GThermoGraphTest, RefusedWithoutAxesBesideProbeTracesOrTwice)
{
    CThermoRun r({10, 10});
    CGThermoGraph first(&r.run), second(&r.run), third(&r.run);
    CGraph bare;
    EXPECT_FALSE(bare.AttachPlugin(&first)) << "no axes";
    EXPECT_TRUE(graph.AttachPlugin(&first));
    EXPECT_FALSE(graph.AttachPlugin(&second)) << "a second";
    CGraph traces;
    CGAxes traceAxes;
    CGProbeResult probes;
    ASSERT_TRUE(traces.AttachPlugin(&traceAxes));
    ASSERT_TRUE(traces.AttachPlugin(&probes));
    EXPECT_FALSE(traces.AttachPlugin(&third)) << "beside probe traces";
}

TEST_F(GThermoGraphTest, OneUsableProbeShowsTheNote)
{
    CThermoRun r({10});
    CGThermoGraph thermo(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&thermo));
    EXPECT_TRUE(thermo.HasNoData());
    EXPECT_FALSE(axes.IsVisible());
    EXPECT_FALSE(graph.GetLegendVisible());
}

// The chart's oven bar shows as the graph is asked, but never for an oven of
// type 1; each new fill applies it.
TEST_F(GThermoGraphTest, TheOvenBarFollowsTheFlagAndTheOvenType)
{
    struct Case {
        BOOL shown;
        int ovenType;
        bool visible;
    };
    for (const Case& c : {Case{TRUE, 0, true}, Case{FALSE, 0, false}, Case{TRUE, 1, false}, Case{TRUE, 2, true}}) {
        SCOPED_TRACE(c.ovenType * 10 + c.shown);
        CThermoRun r({61, 61});
        auto* oven = new COven;
        oven->SetOvenTypeCode(c.ovenType);
        r.run.GetProcessFile()->SetOven(oven, 1);
        CGraph chart;
        CGAxes chartAxes;
        CGOvenBar bar;
        ASSERT_TRUE(chart.AttachPlugin(&chartAxes));
        ASSERT_TRUE(chart.AttachPlugin(&bar));
        bar.SetVisible(!c.visible);
        CGThermoGraph thermo(&r.run);
        thermo.SetOvenBarShown(c.shown);
        ASSERT_TRUE(chart.AttachPlugin(&thermo));
        EXPECT_EQ(bar.IsVisible() != 0, c.visible);
    }
}

// The graph's axis ranges are the axes plug-in's; without one nothing is set.
TEST_F(GThermoGraphTest, AxisRangesPassThroughToTheAxes)
{
    CThermoRun r({61, 61});
    CGThermoGraph thermo(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&thermo));
    thermo.SetAxisLimits(atBottom, -1000, 90000);
    EXPECT_TRUE(thermo.SetAxisRange(atBottom, 5000, 20000));
    double low = 0, high = 0;
    ASSERT_TRUE(axes.GetAxisRange(atBottom, low, high));
    EXPECT_EQ(low, 5000);
    EXPECT_EQ(high, 20000);
    ASSERT_TRUE(thermo.GetAxisLimits(atBottom, low, high));
    EXPECT_EQ(low, -1000);
    EXPECT_EQ(high, 90000);
    CGThermoGraph loose(&r.run);
    EXPECT_FALSE(loose.SetAxisRange(atBottom, 0, 1));
    EXPECT_FALSE(loose.GetAxisRange(atBottom, low, high));
}

TEST(GThermoGraphScale, StepsFitTheRowsBetweenThePalettesEnds)
{
    struct Case { double low, high; int rows; double step; };
    const Case cases[] = {
        {0, 256, 12, 50},     // 12 x 20 = 240 falls short: the step before 20
        {20, 250, 5, 50},
        {0, 100, 5, 20},      // exactly 5 x 20
        {0, 0.5, 10, 0.1},       // no step decides
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ChooseScaleStep(c.low, c.high, c.rows), c.step)
            << c.low << ".." << c.high << " in " << c.rows;
    // 20..250 with room for 10 rows: steps of 50, six rows from 250 down.
    const SPaletteScale scale = LayOutPaletteScale(20, 250, 10);
    EXPECT_DOUBLE_EQ(scale.step, 50);
    EXPECT_EQ(scale.rows, 6);
    EXPECT_DOUBLE_EQ(scale.first, 250);
    // The default palette with room for 13 rows: 0..300 in steps of 50.
    const SPaletteScale wide = LayOutPaletteScale(0, 256, 12);
    EXPECT_EQ(wide.rows, 7);
    EXPECT_DOUBLE_EQ(wide.first, 300);
}

} // namespace g_thermo_graph_test
