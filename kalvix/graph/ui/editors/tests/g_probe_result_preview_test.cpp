/*
 * Tests the small previews of probe results by setting a run, or none, and reading back the
 * series, axis ranges and pen widths of the chart. The runs are synthetic, with a constant value
 * for each probe, so expected counts and positions can be worked out by hand. A preview draws
 * nothing until it has colours, and changes to a run's overlays are followed by another SetRun
 * before the series are counted again.
 */
#include "kalvix/controls/probe_colors.h"
#include "kalvix/graph/ui/editors/g_probe_result_preview.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/tests/test_app.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace g_probe_result_preview_test {

// A run of probes 1..n sampled every second for the given time at 100 + the
// probe number.
std::unique_ptr<CVekfile> MakeRun(int probes, int seconds)
{
    auto run = std::make_unique<CVekfile>();
    for (int n = 1; n <= probes; ++n) {
        // One sample more than the seconds, so that both ends are covered: 480 seconds give 481
        // samples from 0 to 480000 ms.
        std::vector<double> values(static_cast<size_t>(seconds) + 1, 100.0 + n);
        auto* probe = new CProbeResult(n);
        probe->SetData(values.data(), static_cast<int>(values.size()), CMilliseconds(1000), 0);
        run->AddProbeResult(probe);
    }
    return run;
}

class ProbeResultPreviewTest : public ::testing::Test
{
protected:
    void SetUp() override { kalvix::ui::test::App(); }
    // Previews are given this object's address. As a fixture member it outlives those previews,
    // which are local to the test bodies.
    CProbeColors colours;
};

TEST_F(ProbeResultPreviewTest, ColoursWithoutARunShowTheSampleProbes)
{
    QWidget parent;
    CGProbeResultPreview preview;
    preview.Create(&parent, CRect(0, 0, 300, 200));
    EXPECT_EQ(preview.GetSeriesCount(), 0);   // no colours: nothing drawn
    preview.SetProbeColours(&colours);
    preview.SetUpdatesEnabled(1);
    // With colours set, a null run makes the preview supply a sample run of its own, which is what
    // OwnsRun reports.
    preview.SetRun(nullptr);
    ASSERT_TRUE(preview.OwnsRun());
    ASSERT_EQ(preview.GetSeriesCount(), 5);
    const double offsets[] = {30, 15, 0, -20, -40};
    // The sample probes lie around 25, so the first values are 55, 40, 25, 5 and -15.
    for (long i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(preview.GetSeries(i).GetYValue(0), 25 + offsets[i]) << i;
    auto run = MakeRun(2, 60);
    // A run from outside replaces the sample and stays the caller's: OwnsRun turns false.
    preview.SetRun(run.get());
    EXPECT_FALSE(preview.OwnsRun());
    EXPECT_EQ(preview.GetSeriesCount(), 2);
}

TEST_F(ProbeResultPreviewTest, FiftyPointsOverEightMinutesLieNinePointSixSecondsApart)
{
    QWidget parent;
    auto run = MakeRun(1, 480);
    CGProbeResultPreview preview(run.get(), &colours);
    preview.Create(&parent, CRect(0, 0, 300, 200));
    const CTSeries series = preview.GetSeries(0);
    ASSERT_EQ(series.GetCount(), 50);
    // The step is the duration divided by the number of points: 480000 / 50 = 9600 ms. The last
    // point is therefore at 49 steps, 470400 ms, one step short of the end.
    EXPECT_DOUBLE_EQ(series.GetXValue(1) - series.GetXValue(0), 9600);
    EXPECT_DOUBLE_EQ(series.GetXValue(49), 49 * 9600.0);
    EXPECT_EQ(series.GetTitle(), "#1");
}

TEST_F(ProbeResultPreviewTest, AxesKeepThreePercentMarginsAndHiddenOverlaysAddNothing)
{
    QWidget parent;
    auto run = MakeRun(2, 100);
    // The overlay is given up by its unique_ptr and passed to the run as a plain pointer; the test
    // does not delete it.
    auto* overlay = MakeRun(3, 100).release();
    run->AddOverlay(overlay);
    run->SetOverlayVisible(0, 0);
    CGProbeResultPreview preview(run.get(), &colours);
    preview.Create(&parent, CRect(0, 0, 300, 200));
    EXPECT_EQ(preview.GetSeriesCount(), 2);
    CZoom extents;
    ASSERT_TRUE(run->CalculateExtents(extents));
    const double span = static_cast<double>(extents.GetDuration().GetMilliseconds());
    // The margin is a share of the span and not a fixed amount: a span of 100000 ms moves the
    // minimum 3000 ms ahead of the start.
    EXPECT_DOUBLE_EQ(preview.GetAxisScalesMin(atBottom), extents.GetStartTime().GetMilliseconds() - 0.03 * span);
    EXPECT_DOUBLE_EQ(preview.GetAxisScalesMax(atLeft), extents.GetHighValue() + 0.03 * extents.GetValueSpan());
    run->SetOverlayVisible(0, 1);
    preview.SetRun(run.get());
    // Two probes of the run and three of the overlay, now that it is visible.
    EXPECT_EQ(preview.GetSeriesCount(), 5);
}

TEST_F(ProbeResultPreviewTest, HighlightingByNumberTextMatchesTheWholeNumberOnly)
{
    QWidget parent;
    auto run = MakeRun(11, 10);
    run->GetProbeResult(1)->SetLabel("Board 1 edge");
    CGProbeResultPreview preview(run.get(), &colours);
    preview.Create(&parent, CRect(0, 0, 300, 200));
    // The text is compared in two ways: with a probe's number it must match as a whole, while in a
    // label it may be a part, as in "Board 1 edge". A highlighted series is drawn with a pen of
    // width 2.
    preview.HighlightProbe(-1, "1");
    std::vector<long> wide;
    for (long i = 0; i < preview.GetSeriesCount(); ++i)
        if (preview.GetSeries(i).GetLinePen().GetWidth() == 2)
            wide.push_back(i);
    // Probe 1 by its number and probe 2 by its label; not probes 10 and 11.
    EXPECT_EQ(wide, (std::vector<long>{0, 1}));
    preview.HighlightProbe(10, nullptr);
    EXPECT_EQ(preview.GetSeries(9).GetLinePen().GetWidth(), 2);
    // A new highlight replaces the earlier one, so series 0 is back to width 1.
    EXPECT_EQ(preview.GetSeries(0).GetLinePen().GetWidth(), 1);
    // By the label of the probe at an index: every probe carrying it.
    run->GetProbeResult(4)->SetLabel("Board 1 edge");
    // Index 1 is probe 2, whose label probe 5 at index 4 now shares, so both are widened.
    preview.HighlightProbeAt(1, 1);
    wide.clear();
    for (long i = 0; i < preview.GetSeriesCount(); ++i)
        if (preview.GetSeries(i).GetLinePen().GetWidth() == 2)
            wide.push_back(i);
    EXPECT_EQ(wide, (std::vector<long>{1, 4}));
}

TEST_F(ProbeResultPreviewTest, ZoomPreviewOutlinesTheSelectedSavedZoom)
{
    QWidget parent;
    auto run = MakeRun(1, 100);
    CZoom zoom;
    zoom.Set(CMilliseconds(10000), CMilliseconds(40000), 90, 120);
    run->AddSavedZoom(zoom);
    CGVekZoomPreview preview(run.get(), &colours);
    preview.Create(&parent, CRect(0, 0, 300, 200));
    EXPECT_EQ(preview.GetRectangleSeries(), -1);
    preview.SelectZoom(0);
    ASSERT_GE(preview.GetRectangleSeries(), 0);
    const CTSeries shape = preview.GetSeries(preview.GetRectangleSeries());
    // The second time given to Set is the zoom's end and not its length, so the outline's right
    // side lies at 40000.
    EXPECT_DOUBLE_EQ(shape.GetXValue(1), 40000);
    EXPECT_DOUBLE_EQ(shape.GetYValue(0), 90);
    // There is one saved zoom, so index 3 does not exist. Such a selection removes the outline and
    // does not keep the previous one.
    preview.SelectZoom(3);
    EXPECT_EQ(preview.GetRectangleSeries(), -1);
}

} // namespace g_probe_result_preview_test
