/*
 * Runs the axis labeller on a chart whose bottom axis spans 0 to 600000 ms, asking for labels,
 * widening zooms and reading the step tables. The labeller writes the step and label count it
 * chose into the record, and the label value goes in and comes back through one variable, so the
 * order of calls matters.
 */
#include "kalvix/graph/ui/tools/axis_labeller.h"
#include "platform/chart/graph.h"
#include "platform/chart/graph_plugin.h"

#include "platform/ui/tests/test_app.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace axis_labeller_test {

namespace {

class LabellerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        graph.resize(900, 400);
        graph.AttachPlugin(&owner);
        CTSeries s = graph.GetSeries(owner.PiAddSeries("trace", scLine));
        s.AddXY(0, 0);
        s.AddXY(600000, 100);
        graph.GetAxis(atBottom).SetMinMax(0, 600000);
        graph.GetPicture();
        record.timeAxis = 1;
        record.horizontal = 1;
        record.axisCode = atBottom;
        record.format = "000";
        record.fewestLabels = 2;
        record.mostLabels = 10;
        record.smallestStep = 1.0;
    }
    // Members are built in order, so this one creates the application before the chart below it.
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CGraph graph;
    CGraphPlugin owner;
    CAxisLabeller labeller;
    SAxisLabellerRecord record;
};

TEST_F(LabellerTest, TenMinutesOfTimeStepByAMinute)
{
    double value = 0;
    BOOL more = FALSE;
    // Label 0 settles the step: 600000 / 60000 gives 10 labels, just the most the record allows,
    // where 30000 would give 20.
    ASSERT_TRUE(labeller.GetNextLabel(&graph, record, 0, value, more));
    EXPECT_TRUE(more);
    EXPECT_EQ(record.step, 60000);
    EXPECT_EQ(record.labelCount, 10);
    EXPECT_EQ(value, 0);
    labeller.GetNextLabel(&graph, record, 1, value, more);
    EXPECT_EQ(value, 60000);
    // A first value on a multiple of the step moves one step on.
    value = 120000;
    // Index 0 starts again from the value passed in; 0 itself stayed 0 above, while 120000 moves
    // on by 60000.
    labeller.GetNextLabel(&graph, record, 0, value, more);
    EXPECT_EQ(value, 180000);
}

TEST_F(LabellerTest, APreferredStepIsUsedWhenTheLabelsFit)
{
    // 600000 / 100000 gives 6 labels, within the record's 2 to 10, so this step replaces the 60000
    // chosen without a preference.
    record.preferredStep = 100000;
    double value = 0;
    BOOL more = FALSE;
    labeller.GetNextLabel(&graph, record, 0, value, more);
    EXPECT_EQ(record.step, 100000);
    EXPECT_EQ(record.labelCount, 6);
}

// A zoom narrower than the smallest step grows by half that step on either side: 10000 to 12000
// with a step of 5000 becomes 7500 to 14500. The zoom 5000 wide with a step of 1000 is left alone
// and reported as FALSE.
TEST_F(LabellerTest, ZoomsNarrowerThanTheSmallestStepWiden)
{
    struct Case { int horizontal; double smallest; CTRect zoom; CTRect widened; BOOL changed; };
    const Case cases[] = {
        {1, 5000, CTRect(10000, 0, 12000, 0), CTRect(7500, 0, 14500, 0), TRUE},     // 2 s -> 7 s
        {0, 0.1, CTRect(0, 20.05, 0, 20.0), CTRect(0, 20.1, 0, 19.95), TRUE},       // 0.05 -> 0.15
        {1, 1000, CTRect(0, 0, 5000, 0), CTRect(0, 0, 5000, 0), FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smallest);
        SAxisLabellerRecord r = record;
        r.horizontal = c.horizontal;
        r.axisCode = c.horizontal ? atBottom : atLeft;
        r.timeAxis = c.horizontal;
        r.smallestStep = c.smallest;
        CTRect zoom = c.zoom;
        EXPECT_EQ(labeller.WidenZoom(&graph, r, zoom), c.changed);
        EXPECT_NEAR(zoom.GetLeft(), c.widened.GetLeft(), 1e-9);
        EXPECT_NEAR(zoom.GetRight(), c.widened.GetRight(), 1e-9);
        EXPECT_NEAR(zoom.GetTop(), c.widened.GetTop(), 1e-9);
        EXPECT_NEAR(zoom.GetBottom(), c.widened.GetBottom(), 1e-9);
    }
}

TEST_F(LabellerTest, TablesAndCapacity)
{
    record.labelKind = 4;
    labeller.SelectTable(record);
    EXPECT_EQ(labeller.GetTableSize(), 29);
    for (int i = 1; i < labeller.GetTableSize(); ++i)
        EXPECT_LT(labeller.GetTableEntry(i - 1), labeller.GetTableEntry(i));
    // The label kind is still 4 here, so the time axis flag alone switches from the 29 entries to
    // the 33.
    record.timeAxis = 0;
    labeller.SelectTable(record);
    EXPECT_EQ(labeller.GetTableSize(), 33);
    EXPECT_DOUBLE_EQ(labeller.GetTableEntry(0), 0.00001);
    EXPECT_DOUBLE_EQ(labeller.GetTableEntry(32), 500000);
    // Without a chart, or with an empty label, the capacity is 100.
    CAxisLabeller fresh;
    EXPECT_EQ(fresh.GetLabelCapacity(record, FALSE), 100);
    double value = 0;
    BOOL more = FALSE;
    record.format = "";
    labeller.GetNextLabel(&graph, record, 0, value, more);
    EXPECT_EQ(labeller.GetLabelCapacity(record, FALSE), 100);
}

} // namespace

} // namespace axis_labeller_test
