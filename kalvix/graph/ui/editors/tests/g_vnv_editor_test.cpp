/*
 * Sends simulated mouse presses, moves and releases to a chart editor and checks what it does with
 * its handles, limit lines, curve and mouse position reports. CVnvWindow sets up a ready editor
 * whose handlers append events to vectors, so a test can ask afterwards what was reported. Mouse
 * calls take pixels, so the tests convert times and values through the editor's own axes. After a
 * change of range or curve they request the picture first and convert afterwards.
 */
#include "kalvix/graph/ui/editors/g_vnv_editor.h"
#include "platform/ui/tests/test_app.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace g_vnv_editor_test {

// An editor of 500 x 350 over 0..60 s and 0..100 degrees with handles at
// (0 s, 100), (20 s, 90) and (40 s, 60).
struct CVnvWindow
{
    QWidget parent;
    CGVNVEditor editor;
    std::vector<SVNVHandleDragEvent> drags;
    std::vector<SVNVLimitsChangedEvent> limits;
    // What the drag handler returns: 0 refuses the drag, 1 allows it. It is read at the time of
    // the call, so a test can change it between presses.
    int dragAnswer = 1;

    CVnvWindow()
    {
        editor.SetHandlePoint(0, 0, 100);
        editor.SetHandlePoint(1, 20000, 90);
        editor.SetHandlePoint(2, 40000, 60);
        // The handlers capture this, so the struct has to stay where it was built. A drag that ran
        // reports here at its end as well, with starting at 0.
        editor.SetHandleDragHandler([this](const SVNVHandleDragEvent& e) {
            drags.push_back(e);
            return dragAnswer;
        });
        editor.SetHandleMoveHandler([](const SVNVHandleMoveEvent&) { return 1; });
        editor.SetLimitsChangedHandler([this](const SVNVLimitsChangedEvent& e) { limits.push_back(e); });
        editor.Create(&parent, CRect(0, 0, 500, 350));
        editor.SetRange(-2000, 60000, 0, 110);
        editor.GetPicture();
    }
    // The pixel depends on the axis as it is now, so a pixel kept from before a range change no
    // longer matches its time.
    long X(double t) { return editor.GetAxis(atBottom).CalcXPosValue(t); }
    long Y(double v) { return editor.GetAxis(atLeft).CalcYPosValue(v); }
};

class VnvEditorTest : public ::testing::Test
{
protected:
    // Qt needs an application object before the first widget, and SetUp runs before the test body
    // builds one.
    void SetUp() override { kalvix::ui::test::App(); }
};

TEST_F(VnvEditorTest, CurveIsTakenOnlyOnceTheWindowExists)
{
    // Create was never called on this editor, so the curve is refused with 0 and nothing of it is
    // kept for later.
    CGVNVEditor early;
    const double times[] = {0, 1000}, values[] = {20, 30};
    EXPECT_EQ(early.SetCurve(2, times, values), 0);
    EXPECT_TRUE(early.GetCurveTimes().empty());
    CVnvWindow window;
    EXPECT_EQ(window.editor.SetCurve(2, times, values), 1);
    EXPECT_EQ(window.editor.GetSeries(window.editor.GetCurveSeries()).GetCount(), 2);
    EXPECT_EQ(window.editor.GetSeries(window.editor.GetCurveSeries()).GetTitle(), "Curve");
}

TEST_F(VnvEditorTest, MinimumLineSnapsBackBelowTheLastHandle)
{
    CVnvWindow window;
    // 30 s lies between the handles at 20 s and 40 s, so the press at 20 takes hold of the minimum
    // line and not of a handle. Dragged to 80, the line passes the last handle's 60 and on release
    // goes back to 60 - 1 = 59.
    const long x = window.X(30000);
    window.editor.ChartMouseDown(1, 0, x, window.Y(20));
    window.editor.ChartMouseMove(0, x, window.Y(80));
    window.editor.ChartMouseUp(1, 0, x, window.Y(80));
    double maximum = 0, minimum = 0;
    window.editor.GetLimits(maximum, minimum);
    EXPECT_DOUBLE_EQ(minimum, 59);
    EXPECT_DOUBLE_EQ(window.editor.GetTool(window.editor.GetMinimumTool()).GetValue(), 59);
    // Calling back() on an empty vector is undefined, so the test stops here if no event came.
    ASSERT_FALSE(window.limits.empty());
    EXPECT_DOUBLE_EQ(window.limits.back().minimum, 59);
}

TEST_F(VnvEditorTest, MousePositionOnlyInsideThePlausibleRange)
{
    CVnvWindow window;
    window.editor.SetRange(0, 60000, 0, 10000);
    window.editor.GetPicture();
    std::vector<double> times;
    // The event hands over the time through a pointer, so the handler stores the number and not
    // the event.
    window.editor.SetMousePositionHandler([&times](const SVNVMousePositionEvent& e) { times.push_back(*e.time); });
    const CTAxis bottom = window.editor.GetAxis(atBottom), left = window.editor.GetAxis(atLeft);
    const long middleY = (left.GetIStartPos() + left.GetIEndPos()) / 2;
    window.editor.ChartMouseMove(0, bottom.GetIStartPos(), middleY);   // time 0
    window.editor.ChartMouseMove(0, window.X(30000), left.GetIStartPos());   // value 10000
    EXPECT_TRUE(times.empty());
    window.editor.ChartMouseMove(0, window.X(30000), middleY);
    EXPECT_EQ(times.size(), 1u);
}

TEST_F(VnvEditorTest, OnlyAHandleTheOwnerAllowsStartsADrag)
{
    CVnvWindow window;
    const double times[] = {0, 60000}, values[] = {30, 30};
    // The flat curve puts a curve point under the mouse at 30 s, well away from the three handles.
    window.editor.SetCurve(2, times, values);
    window.editor.GetPicture();
    // The curve is no handle.
    window.editor.ChartMouseDown(1, 0, window.X(30000), window.Y(30));
    EXPECT_FALSE(window.editor.IsDraggingHandle());
    window.editor.ChartMouseUp(1, 0, window.X(30000), window.Y(30));
    // The owner refuses.
    window.dragAnswer = 0;
    window.editor.ChartMouseDown(1, 0, window.X(20000), window.Y(90));
    EXPECT_FALSE(window.editor.IsDraggingHandle());
    window.editor.ChartMouseUp(1, 0, window.X(20000), window.Y(90));
    // One event so far: the press on the curve asked nobody, and the refused drag reported no end.
    ASSERT_EQ(window.drags.size(), 1u);
    // Allowed: the handle follows the mouse and the end is told.
    window.dragAnswer = 1;
    window.editor.ChartMouseDown(1, 0, window.X(20000), window.Y(90));
    ASSERT_TRUE(window.editor.IsDraggingHandle());
    window.editor.ChartMouseMove(0, window.X(25000), window.Y(70));
    window.editor.ChartMouseUp(1, 0, window.X(25000), window.Y(70));
    double time = 0, value = 0;
    window.editor.GetHandlePoint(1, time, value);
    // Mouse positions are whole pixels. 62000 ms over at most 500 pixels is at least 124 ms a
    // pixel, and 110 degrees over at most 350 is at least 0.31, so an exact match cannot be
    // expected.
    EXPECT_NEAR(time, 25000, 200);
    EXPECT_NEAR(value, 70, 0.5);
    EXPECT_EQ(window.drags.back().starting, 0);
}

TEST_F(VnvEditorTest, WithoutEditingTheLimitLinesAreDrawnAndCannotBeDragged)
{
    CVnvWindow window;
    window.editor.m_editingEnabled = 0;
    window.editor.Repaint();
    const QImage& picture = window.editor.GetPicture();
    const long y = window.Y(80);
    // The maximum line stands at 80, and 45 s is past the last handle, so the pixel there shows
    // the line itself.
    EXPECT_EQ(picture.pixel(window.X(45000), y), qRgb(255, 0, 0));
    EXPECT_FALSE(window.editor.GetTool(window.editor.GetMaximumTool()).GetActive());
    window.editor.ChartMouseDown(1, 0, window.X(45000), y);
    window.editor.ChartMouseMove(0, window.X(45000), window.Y(95));
    window.editor.ChartMouseUp(1, 0, window.X(45000), window.Y(95));
    EXPECT_TRUE(window.limits.empty());
}

} // namespace g_vnv_editor_test
