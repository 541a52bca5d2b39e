#include "kalvix/graph/ui/g_axes.h"
#include "kalvix/graph/ui/g_probe_result.h"
#include "kalvix/graph/ui/g_view_data_cursor.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace g_view_data_cursor_test {

namespace {

class ViewDataCursorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        graph.resize(800, 600);
        for (int number = 1; number <= 5; ++number) {
            auto* probe = new CProbeResult(number);
            std::vector<double> values;
            for (int i = 0; i < 11; ++i)
                values.push_back(20 + i * number);
            probe->AppendSegment(values.data(), CMilliseconds(10000), CMilliseconds(0), static_cast<int>(values.size()));
            run.AddProbeResult(probe);
        }
        ASSERT_TRUE(graph.AttachPlugin(&axes));
        axes.SetAxisRange(atBottom, 0, 100000);
        axes.SetAxisRange(atLeft, 0, 100);
        for (int i = 0; i < 5; ++i) {
            traces.push_back(std::make_unique<CGProbeResult>(&run, -1));
            traces.back()->m_penWidth = 2;
            traces.back()->SetProbeIndex(i);
            ASSERT_TRUE(graph.AttachPlugin(traces.back().get()));
        }
        cursor.SetRun(&run, 0, FALSE);
        ASSERT_TRUE(graph.AttachPlugin(&cursor));
        graph.GetPicture();
    }
    long Width(int probe)
    {
        CTSeries s;
        traces[probe]->GetSeries(s);
        return s.GetLinePen().GetWidth();
    }
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CVekfile run;
    CGraph graph;
    CGAxes axes;
    std::vector<std::unique_ptr<CGProbeResult>> traces;
    CGViewDataCursor cursor;
};

TEST_F(ViewDataCursorTest, UpOnProbeZeroOfFiveSelectsProbeFourAndMovesTheWidening)
{
    EXPECT_EQ(cursor.GetType(), "CGViewDataCursor");
    EXPECT_EQ(cursor.GetSelectedTrace(), traces[0].get());
    EXPECT_EQ(Width(0), 4);
    graph.ChartKeyDown(38, 0);
    EXPECT_EQ(cursor.GetProbeIndex(), 4);
    EXPECT_EQ(cursor.GetSelectedTrace(), traces[4].get());
    EXPECT_EQ(Width(0), 2);
    EXPECT_EQ(Width(4), 4);
    graph.ChartKeyDown(40, 0);
    EXPECT_EQ(cursor.GetProbeIndex(), 0);
}

TEST_F(ViewDataCursorTest, TimesSnapToTheNearestSampleAndArrowsStepThroughSamples)
{
    EXPECT_EQ(cursor.SnapTime(CMilliseconds(30000)).GetMilliseconds(), 30000);
    EXPECT_EQ(cursor.SnapTime(CMilliseconds(33000)).GetMilliseconds(), 30000);
    EXPECT_EQ(cursor.SnapTime(CMilliseconds(37000)).GetMilliseconds(), 40000);
    cursor.SetCursorTime(CMilliseconds(90000), TRUE, 0);
    graph.ChartKeyDown(39, 0);
    EXPECT_EQ(cursor.GetCursorTime(0).GetMilliseconds(), 100000);
    graph.ChartKeyDown(39, 0);   // past the last sample: nothing
    EXPECT_EQ(cursor.GetCursorTime(0).GetMilliseconds(), 100000);
    graph.ChartKeyDown(37, 0);
    EXPECT_EQ(cursor.GetCursorTime(0).GetMilliseconds(), 90000);
}

TEST_F(ViewDataCursorTest, ASecondDataCursorIsRefusedAndHidingRestoresTheWidth)
{
    CGViewDataCursor second;
    second.SetRun(&run, 1, FALSE);
    EXPECT_FALSE(graph.AttachPlugin(&second));
    cursor.SetVisible(FALSE);
    EXPECT_EQ(Width(0), 2);
    EXPECT_EQ(cursor.GetSelectedTrace(), nullptr);
    cursor.SetVisible(TRUE);
    EXPECT_EQ(Width(0), 4);
}

} // namespace

} // namespace g_view_data_cursor_test
