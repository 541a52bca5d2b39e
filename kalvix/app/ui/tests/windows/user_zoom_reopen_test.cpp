// A zoom the user drew on the graph comes back with the run: the sample run
// zoomed with a rubber band on the main window's profile chart, saved with
// File > Save, closed and opened again with File > Open shows that
// window again.
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/app/ui/tests/app_startup_fixture.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/axis.h"
#include "platform/chart/graph.h"
#include "platform/ui/command.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace user_zoom_reopen_test {

using app_startup_fixture::FakeApp;

// Adds nothing to StartupTest; it gives the test a suite name of its own and takes the scratch
// folder from the base.
class UserZoomReopen : public app_startup_fixture::StartupTest
{
};

TEST_F(UserZoomReopen, ARubberBandZoomIsShownAgainWhenTheSavedRunIsOpenedAgain)
{
    const std::string path = folder.Path("Zoomed.vek");
    // The test saves over its run, so it works on a copy and the installed sample stays as it was.
    std::filesystem::copy_file(std::filesystem::path(KALVIX_PROGRAM_DIR) / "Samples" / "Sample Oven Run.vek", path,
                               std::filesystem::copy_options::overwrite_existing);
    FakeApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({CString(path.c_str())}));
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    frame->resize(1024, 768);
    frame->show();
    QApplication::processEvents();
    CKalvixDoc* doc = app.GetDocument();
    ASSERT_NE(doc->GetVekfile(), nullptr);
    ASSERT_EQ(doc->GetVekfile()->GetZoomMode(), 0) << "the sample opens on its whole extent";

    // The band drawn over the middle of the plot.
    auto chart = [&] { return frame->GetGraphView() != nullptr ? frame->GetGraphView()->GetProfileChart() : nullptr; };
    ASSERT_NE(chart(), nullptr);
    // Drawn first, so that the plot rectangle and the axis read next belong to this run at this
    // window size.
    chart()->GetPicture();
    const CRect plot = chart()->GetPlotRect();
    ASSERT_GT(plot.Width(), 200);
    // For a plot from 100 with a width of 400 the band runs from 200 to 300: a quarter of the
    // width, and half of the height.
    const long x0 = plot.left + plot.Width() / 4, x1 = plot.left + plot.Width() / 2;
    const long y0 = plot.top + plot.Height() / 4, y1 = plot.top + plot.Height() * 3 / 4;
    // The pixels are turned into times before the drag, because the zoom rescales the axis and the
    // same pixels then mean other times.
    const double from = chart()->GetAxis(atBottom).CalcPosPoint(x0);
    const double to = chart()->GetAxis(atBottom).CalcPosPoint(x1);
    chart()->ChartMouseDown(1, 0, x0, y0);
    chart()->ChartMouseMove(0, x1, y1);
    chart()->ChartMouseUp(1, 0, x1, y1);
    QApplication::processEvents();
    // A copy, so it outlives the run that is closed below.
    const CZoom zoomed = doc->GetVekfile()->GetUserZoom();
    ASSERT_EQ(doc->GetVekfile()->GetZoomMode(), 3);
    // The window the band spans, on the graph's label steps.
    ASSERT_LT(zoomed.GetStartTime().GetMillisecondsAsDouble(), to);
    ASSERT_GT(zoomed.GetEndTime().GetMillisecondsAsDouble(), from);
    // The band is a quarter of the width, but its ends move to label steps, so the test asks for
    // an overlap and for less than three quarters: of 1000 s, some 250 s drawn and under 750 s
    // allowed.
    ASSERT_LT(zoomed.GetDuration().GetMillisecondsAsDouble(), doc->GetVekfile()->GetFullZoom().GetDuration().GetMillisecondsAsDouble() * 0.75);
    chart()->GetPicture();
    const double shownFrom = chart()->GetAxisScalesMin(atBottom);
    const double shownTo = chart()->GetAxisScalesMax(atBottom);

    // Saved before it is closed, so the zoom can come back only from the file.
    CCommandRouter::Instance().Execute(ID_FILE_SAVE);
    QApplication::processEvents();
    CCommandRouter::Instance().Execute(ID_CLOSE_RUN);
    QApplication::processEvents();
    ASSERT_EQ(doc->GetVekfile(), nullptr) << "the run is closed";
    {
        // The handler answers for this one command and ends with the block.
        kalvix::ui::CScopedFileChooserHandler chooser = app_ui_fixture::ChooseFileOnce(path);
        CCommandRouter::Instance().Execute(ID_OPEN_RUN_FILES);
    }
    QApplication::processEvents();

    CVekfile* again = doc->GetVekfile();
    ASSERT_NE(again, nullptr) << "opened again with File > Open";
    EXPECT_EQ(again->GetZoomMode(), 3);
    EXPECT_EQ(again->GetUserZoom().GetStartTime(), zoomed.GetStartTime());
    EXPECT_EQ(again->GetUserZoom().GetEndTime(), zoomed.GetEndTime());
    // The times must match exactly; the values are doubles and are given a small tolerance.
    EXPECT_NEAR(again->GetUserZoom().GetLowValue(), zoomed.GetLowValue(), 1e-6);
    EXPECT_NEAR(again->GetUserZoom().GetHighValue(), zoomed.GetHighValue(), 1e-6);
    ASSERT_NE(chart(), nullptr);
    chart()->GetPicture();
    // The axis counts in milliseconds, like the times it was compared with above, so the scale may
    // be off by one millisecond.
    EXPECT_NEAR(chart()->GetAxisScalesMin(atBottom), shownFrom, 1.0) << "the graph shows the zoom again";
    EXPECT_NEAR(chart()->GetAxisScalesMax(atBottom), shownTo, 1.0);
}

} // namespace user_zoom_reopen_test
