/*
 * Creates the preview window with and without a curve and checks the series it builds, found by
 * their band names through SeriesNamed. Without a curve it draws a built-in sample, which a curve
 * set later replaces. The other tests cover a curve with one band level, titles shortened to a
 * pixel width, and a time gap in the traces.
 */
#include "kalvix/graph/ui/editors/g_tolerance_preview.h"
#include "kalvix/graph/ui/editors/tests/tolerance_curve_fixture.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "platform/ui/tests/test_app.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace g_tolerance_preview_test {

class TolerancePreviewTest : public ::testing::Test
{
protected:
    void SetUp() override { kalvix::ui::test::App(); }
};

// The series of the preview by the band they show.
CTSeries SeriesNamed(CGraph& graph, const std::string& name)
{
    for (long i = 0; i < graph.GetSeriesCount(); ++i)
        if (graph.GetSeries(i).GetName() == name)
            return graph.GetSeries(i);
    // No match gives an empty series, which lets a test check that a band is not shown.
    return CTSeries();
}

TEST_F(TolerancePreviewTest, WithoutACurveTheSampleIsShown)
{
    // Declared first so that the parent outlives the preview created in it.
    QWidget parent;
    CGTolerancePreview preview;
    preview.Create(&parent, CRect(0, 0, 300, 200));
    EXPECT_EQ(preview.GetToleranceCurve(), nullptr);
    // The curve that was set and the curve that is drawn are separate: the first is null here
    // while the second is the sample.
    ASSERT_NE(preview.GetShownCurve(), nullptr);
    EXPECT_EQ(preview.GetSeriesCount(), 5);
    const CTSeries initial = SeriesNamed(preview, "Band2");
    ASSERT_EQ(initial.GetCount(), 8);
    EXPECT_DOUBLE_EQ(initial.GetYValue(0), 25);
    EXPECT_DOUBLE_EQ(initial.GetYValue(4), 210);
    EXPECT_DOUBLE_EQ(initial.GetYValue(7), 72);
    EXPECT_DOUBLE_EQ(initial.GetXValue(7), 480000);
    // Checked at point 4, the peak of 210: the limits there are 240, 225, 190 and 170.
    const std::vector<std::pair<std::string, double>> offsets{{"Band0", 30}, {"Band1", 15}, {"Band3", -20}, {"Band4", -40}};
    for (const auto& [name, offset] : offsets)
        EXPECT_DOUBLE_EQ(SeriesNamed(preview, name).GetYValue(4), 210 + offset) << name;
    // A real curve replaces the sample.
    auto curve = tolerance_curve_fixture::MakeCurve({10, 20, 30}, 1000);
    preview.SetToleranceCurve(curve.get());
    EXPECT_EQ(preview.GetToleranceCurve(), curve.get());
    EXPECT_EQ(SeriesNamed(preview, "Band2").GetCount(), 3);
}

TEST_F(TolerancePreviewTest, OneBandLevelHidesTheInnerBand)
{
    QWidget parent;
    auto curve = tolerance_curve_fixture::MakeCurve({10, 20, 30}, 1000);
    curve->SetBandCount(1);
    CGTolerancePreview preview(curve.get());
    preview.Create(&parent, CRect(0, 0, 300, 200));
    EXPECT_EQ(preview.GetSeriesCount(), 5);
    preview.SetInnerVisible(1);
    EXPECT_EQ(preview.GetInnerVisible(), 0);
    // Five series less the two inner limits.
    EXPECT_EQ(preview.GetSeriesCount(), 3);
    EXPECT_TRUE(SeriesNamed(preview, "Band1").IsEmpty());
}

TEST_F(TolerancePreviewTest, LongTitlesEndInDotsAndShortOnesStay)
{
    QWidget parent;
    CGTolerancePreview preview;
    preview.Create(&parent, CRect(0, 0, 160, 120));
    const std::string shown = preview.ShortenToWidth("A title far too long for a small preview window", 80);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_LE(preview.GetCanvas().TextWidth(shown), 80);
    // Even one letter is wider than a pixel, yet it comes back unchanged instead of turning into
    // dots.
    EXPECT_EQ(preview.ShortenToWidth("W", 1), "W");
    preview.SetTitle("A title far too long for a small preview window");
    preview.GetPicture();
}

TEST_F(TolerancePreviewTest, AGapBetweenSegmentsBreaksTheLine)
{
    QWidget parent;
    auto curve = tolerance_curve_fixture::MakeCurve({10, 20, 30}, 1000);
    for (int band = 0; band < 5; ++band) {
        const double value = 50;
        // The samples end at 2 s with a step of 1 s, so one at 10 s leaves a gap.
        curve->GetTrace(band)->AppendSegment(&value, CMilliseconds(1000), CMilliseconds(10000), 1);
    }
    CGTolerancePreview preview(curve.get());
    preview.Create(&parent, CRect(0, 0, 300, 200));
    const CTSeries initial = SeriesNamed(preview, "Band2");
    ASSERT_EQ(initial.GetCount(), 4);
    // No extra point marks the gap: the appended sample itself becomes the null point, so the
    // count is 3 + 1.
    EXPECT_TRUE(initial.IsNull(3));
    EXPECT_FALSE(initial.IsNull(2));
}

} // namespace g_tolerance_preview_test
