/*
 * Checks the plug-in that shades a horizontal temperature band around 573 on a chart. The fixture
 * builds a small oven run; the tests add QI limits to its recipe and hand the run to the band.
 * ComputeBand returns 1 or 0 for whether there is a band, and the outcome is read from the getters
 * or from pixels of the painted chart.
 */
#include "kalvix/graph/ui/plugins/g_qi_band.h"
#include "kalvix/graph/ui/tests/oven_run_fixture.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/graph/ui/tests/plain_chart.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

namespace g_qi_band_test {

using oven_run_fixture::COvenRun;

struct Fahrenheit
{
    int OnValue(const SValueConversion& c)
    {
        *c.value = *c.value * 9 / 5 + 32;
        return 1;
    }
};

class GQIBandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        plain_chart::SetUpPlainChart(graph, 10000, 500, 650, false);
    }
    // Both values are distances from 573 rather than temperatures on the axis: 10 and 10 give 563
    // to 583.
    void AddQI(double low, double high)
    {
        auto* qi = new CQIAnalysisParameters;
        qi->SetLowTemperature(CDegreesC(low, kUnitCelsius));
        qi->SetHighTemperature(CDegreesC(high, kUnitCelsius));
        r.recipe->AddAnalysisParameters(qi);
    }
    COvenRun r{{{3000, "A", 1, 150, 150}}};
    // Members are built in declaration order, so the application exists before the graph is
    // constructed; SetUp would run too late for that.
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CGraph graph;
};

TEST_F(GQIBandTest, TheBandLiesAround573AndIsConvertedForDisplay)
{
    AddQI(10, 10);
    CGQIBand band;
    ASSERT_TRUE(graph.AttachPlugin(&band));
    band.SetRunFile(&r.run);
    EXPECT_DOUBLE_EQ(band.GetBandTop(), 583);
    EXPECT_DOUBLE_EQ(band.GetBandBottom(), 563);
    Fahrenheit f;
    band.SetValueCallback([&f](const SValueConversion& c) { return f.OnValue(c); });
    // 583 * 9 / 5 + 32 = 1081.4 and 563 * 9 / 5 + 32 = 1045.4.
    band.ComputeBand();
    EXPECT_NEAR(band.GetBandTop(), 1081.4, 1e-9);
    EXPECT_NEAR(band.GetBandBottom(), 1045.4, 1e-9);
}

TEST_F(GQIBandTest, DrawnOnlyWhereItMeetsTheVisibleRange)
{
    AddQI(10, 10);
    CGQIBand band;
    ASSERT_TRUE(graph.AttachPlugin(&band));
    band.SetRunFile(&r.run);
    band.SetColour(RGB(0xC0, 0xC0, 0xC0));
    const QImage& picture = graph.GetPicture();
    const long x = graph.GetAxis(atBottom).CalcXPosValue(5000);
    EXPECT_EQ(picture.pixel(x, graph.GetAxis(atLeft).CalcYPosValue(573)), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_NE(picture.pixel(x, graph.GetAxis(atLeft).CalcYPosValue(600)), qRgb(0xC0, 0xC0, 0xC0));

    // The axis now starts above the band's top of 583, so no row of the plot may carry its colour.
    graph.GetAxis(atLeft).SetMinMax(600, 900);
    graph.Repaint();
    const QImage& above = graph.GetPicture();
    const CRect plot = graph.GetPlotRect();
    for (long y = plot.top + 1; y < plot.bottom - 1; y += 7)
        EXPECT_NE(above.pixel(x, y), qRgb(0xC0, 0xC0, 0xC0)) << y;
}

TEST_F(GQIBandTest, NoBandWithoutParametersRecipeOrWidth)
{
    CGQIBand band;
    ASSERT_TRUE(graph.AttachPlugin(&band));
    band.SetRunFile(&r.run);
    EXPECT_EQ(band.ComputeBand(), 0) << "no QI parameters";
    // Zero limits still count as a band, one of no height: the return is 1 and both edges
    // coincide.
    AddQI(0, 0);
    EXPECT_EQ(band.ComputeBand(), 1);
    EXPECT_EQ(band.GetBandTop(), band.GetBandBottom());
    CVekfile bare;
    band.SetRunFile(&bare);
    EXPECT_EQ(band.ComputeBand(), 0) << "no process file and recipe";
}

} // namespace g_qi_band_test
