/*
 * Draws the profile zones of a reflow recipe as bands above the curves and checks their rows,
 * labels, time windows and arrow heads. Each test builds an oven run with its own list of zones,
 * hands it to the plugin and attaches that to the chart, after which rows, labels and the reflow
 * window can be read without drawing. Changes made to the run afterwards, such as switching a
 * probe off, are followed by RebuildAll before the results are read again.
 */
#include "kalvix/graph/ui/plugins/g_profile_zones.h"
#include "kalvix/graph/ui/tests/oven_run_fixture.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/profile_zone.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

namespace g_profile_zones_test {

using oven_run_fixture::COvenRun;

// Six inner oven zones of 1000 mm each under a reflow recipe with the given
// profile zones (first and last oven zone numbers).
struct CReflowRun : COvenRun
{
    CReflowRecipe* reflow;
    // Only the first profile zone gets firstName; the others are called "Zone". An empty firstName
    // therefore gives exactly one unnamed zone.
    CReflowRun(std::initializer_list<std::pair<int, int>> profile, const char* firstName = "")
        : COvenRun({{1000, "1", 1, 100, 100}, {1000, "2", 1, 120, 120}, {1000, "3", 1, 150, 150},
                    {1000, "4", 1, 180, 180}, {1000, "5", 1, 220, 220}, {1000, "6", 0, 50, 50}})
    {
        reflow = new CReflowRecipe;
        reflow->GetLineSpeed().SetFirstSpeed(1.0);
        // The oven settings are taken from the fixture's recipe, so this has to come before
        // SetRecipe replaces that recipe.
        reflow->SetOvenSettings(recipe->GetOvenSettings());
        reflow->SetReflowTemperature(CDegreesC(100, kUnitCelsius));
        int i = 0;
        for (const auto& [first, last] : profile) {
            CProfileZone zone(i == 0 ? firstName : "Zone", first, last, 0);
            reflow->AddProfileZone(&zone);
            ++i;
        }
        run.GetProcessFile()->SetRecipe(reflow, 1);   // the fixture's own goes
        // Without this the base member would still point to the recipe that was replaced.
        recipe = reflow;
    }
};

class GProfileZonesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        graph.resize(800, 500);
        graph.SetLegendVisible(FALSE);
        // Wide enough for the six oven zones, which end at 6000, and for the reflow window, which
        // starts at 8000.
        graph.GetAxis(atBottom).SetMinMax(0, 15000);
        graph.GetAxis(atLeft).SetMinMax(0, 300);
    }
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CGraph graph;
};

TEST_F(GProfileZonesTest, ZonesSharingOvenZonesTakeTheOtherRow)
{
    // Zones 1-3 take row 0. Zones 3-5 share oven zone 3 with them and move to row 1. Zones 5-6
    // clash with row 1 only and go back to row 0. Zones 2-5 overlap bands in both rows and get -1.
    CReflowRun r({{1, 3}, {3, 5}, {5, 6}, {2, 5}});
    CGProfileZones zones(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&zones));
    ASSERT_EQ(zones.GetProfileZoneCount(), 4);
    EXPECT_EQ(zones.GetRow(0), 0);
    EXPECT_EQ(zones.GetRow(1), 1);
    EXPECT_EQ(zones.GetRow(2), 0);
    EXPECT_EQ(zones.GetRow(3), -1) << "neither row is free: drawn at the box top";
    // Time windows at 1 mm/ms: oven zone k spans (k - 1) to k seconds.
    EXPECT_EQ(zones.GetProfileStarts()[1], 2000);
    EXPECT_EQ(zones.GetProfileEnds()[1], 5000);
    // The probe rises from 20 by 1 degree per 100 ms: the time-at-level
    // analysis has it reach 100 at 8 s.
    EXPECT_EQ(zones.GetWindowStart(), 8000);
    graph.GetPicture();
}

TEST_F(GProfileZonesTest, UnnamedZonesTakeTheFormatWithTheirNumber)
{
    CReflowRun r({{1, 2}, {3, 4}}, "");
    CGProfileZones zones(&r.run);
    zones.SetUnnamedZoneFormat("Zone %s");
    ASSERT_TRUE(graph.AttachPlugin(&zones));
    // The first zone has no name and takes the format with its number, 1; the second keeps its own
    // name.
    EXPECT_EQ(zones.GetProfileLabels(), (std::vector<std::string>{"Zone 1", "Zone"}));
    zones.SetShowLabels(FALSE);
    // Hidden labels become empty texts, still one for each zone, so the list keeps matching the
    // zones by index.
    EXPECT_EQ(zones.GetProfileLabels(), (std::vector<std::string>{"", ""}));
    // A format with other conversions is not used as a format.
    zones.SetShowLabels(TRUE);
    // Only the %s is replaced, as plain text. Passed to a printf function, %n would write through
    // an argument that was never given.
    zones.SetUnnamedZoneFormat("%n%d %s");
    zones.RebuildAll();
    EXPECT_EQ(zones.GetProfileLabels().front(), "%n%d 1");
}

TEST_F(GProfileZonesTest, ASolidBandHasArrowHeadsUnlessCutByThePlotEdge)
{
    CReflowRun r({{2, 3}});
    CGProfileZones zones(&r.run);
    // The reflow window and the labels are switched off so that the pixels read below show the
    // band alone.
    zones.SetShowReflowWindow(FALSE);
    zones.SetBandLineStyle(psSolid);
    zones.SetBandLineColour(RGB(0, 0, 255));
    zones.SetShowLabels(FALSE);
    ASSERT_TRUE(graph.AttachPlugin(&zones));
    const QImage& picture = graph.GetPicture();
    const CRect plot = graph.GetPlotRect();
    // Oven zones 2 to 3 at one second each give a band from 1000 to 3000 ms.
    const long x1 = graph.GetAxis(atBottom).CalcXPosValue(1000);
    const long x2 = graph.GetAxis(atBottom).CalcXPosValue(3000);
    const long h = graph.GetCanvas().TextHeight("M");
    // The band's line runs one text height below the top of the plot.
    const long y = plot.top + h;
    const QRgb blue = qRgb(0, 0, 255);
    EXPECT_EQ(picture.pixel((x1 + x2) / 2 + 5, y), blue);
    // This pixel is 4 to the side of the band's end and 4 off its line, so only an arrow head can
    // colour it.
    EXPECT_EQ(picture.pixel(x1 + 4, y - 4), blue) << "start arrow";
    EXPECT_EQ(picture.pixel(x2 - 4, y + 4), blue) << "end arrow";

    // Scrolled so that the band starts left of the plot: its line begins at
    // the plot's edge without a start arrow.
    graph.GetAxis(atBottom).SetMinMax(2000, 17000);
    // The axis now starts at 2000, so just the part of the band from 2000 to 3000 is left to draw.
    graph.Repaint();
    const QImage& scrolled = graph.GetPicture();
    const long left = graph.GetPlotRect().left;
    EXPECT_EQ(scrolled.pixel(left + 2, y), blue);
    EXPECT_NE(scrolled.pixel(left + 4, y - 4), blue);
}

TEST_F(GProfileZonesTest, NoReflowWindowWhileAProbeStaysBelowTheReflowTemperature)
{
    CReflowRun r({{1, 3}});
    auto* cold = new CProbeResult(2);
    cold->SetMeasurementType(0);
    cold->SetProbeType(2);
    // All 150 readings stay at 60, below the reflow temperature of 100. One enabled probe that
    // never reaches it is enough to leave the window at 0 to 0, even though the fixture's own
    // probe gets there at 8 s.
    const std::vector<double> values(150, 60.0);
    cold->SetData(values.data(), static_cast<int>(values.size()), CMilliseconds(100), 0);
    r.run.AddProbeResult(cold);
    CGProfileZones zones(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&zones));
    EXPECT_EQ(zones.GetWindowStart(), 0);
    EXPECT_EQ(zones.GetWindowEnd(), 0);
    // Switched off, the cold probe no longer counts.
    cold->SetEnabled(0);
    zones.RebuildAll();
    EXPECT_EQ(zones.GetWindowStart(), 8000);
}

TEST_F(GProfileZonesTest, NoRunForgetsTheProcessFile)
{
    CReflowRun r({{1, 3}});
    CGProfileZones zones(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&zones));
    // Taking the run away clears the process file and the zones at once, with no RebuildAll, and
    // the drawing hook then has to cope with having neither and return 0.
    zones.SetVekfile(nullptr);
    EXPECT_EQ(zones.GetProcessFile(), nullptr);
    EXPECT_EQ(zones.GetProfileZoneCount(), 0);
    EXPECT_EQ(zones.DoOnBeforeDrawAxes(&graph), 0);
}

} // namespace g_profile_zones_test
