/*
 * Runs the chart's settings dialog on a real graph: its widgets start from the graph's aspect,
 * accepting writes the edits back, and rejecting drops them.
 */
#include "platform/chart/chart_editor.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <QApplication>
#include <QCheckBox>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace chart_editor_test {

TEST(ChartEditor, ShowsTheAspectAndOkWritesItBack)
{
    kalvix::ui::test::App();
    CGraph graph;
    graph.GetAspect().rotation = 345;
    graph.GetAspect().zoom = 95;
    {
        CChartEditor editor(&graph);
        EXPECT_EQ(editor.Rotation()->value(), 345);
        EXPECT_EQ(editor.Zoom()->value(), 95);
        EXPECT_FALSE(editor.View3D()->isChecked());
        editor.View3D()->setChecked(true);
        editor.Rotation()->setValue(300);
        editor.Zoom()->setValue(120);
        // Queued before ShowEditor, since a zero timer fires from an event loop: accept() then
        // runs while ShowEditor is waiting, and its result 1 comes back here.
        QTimer::singleShot(0, &editor, [&editor] { editor.accept(); });
        EXPECT_EQ(editor.ShowEditor(), 1);
    }
    EXPECT_TRUE(graph.GetAspect().view3D);
    EXPECT_EQ(graph.GetAspect().rotation, 300);
    EXPECT_EQ(graph.GetAspect().zoom, 120);

    // This editor opens on the 300 stored above, so an edit that leaked through reject() would
    // show as 10.
    CChartEditor cancelled(&graph);
    cancelled.Rotation()->setValue(10);
    QTimer::singleShot(0, &cancelled, [&cancelled] { cancelled.reject(); });
    EXPECT_EQ(cancelled.ShowEditor(), 0);
    EXPECT_EQ(graph.GetAspect().rotation, 300) << "cancel leaves the chart";
}

} // namespace chart_editor_test
