// The cure window points dialog: the delete rule of three points, a
// read-only dialog, OK and Cancel towards the caller's parameters, and a
// cure window imported from a CSV file.
#include "kalvix/analysisui/ui/bakechart/cure_window_points_dlg.h"
#include "kalvix/analysisui/ui/cure_window_points_dlg.h"

#include "kalvix/analysisui/ui/analysis_page_requests.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"

#include "kalvix/analysisui/ui/bakechart/bc_temp_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/graph/ui/views/bake_chart_graph.h"
#include "kalvix/foundation/time_measurement_pair.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/testing/model_a_fixture.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace cure_window_points_dlg_test {

// Checks a dialog that edits a working copy of the caller's first cure window and writes it to
// m_pSource only in OnOK. The grid changes the working copy and the graph is redrawn from it, so
// the tests compare three places: the caller's parameters, the working parameters and the graph.
// m_pSource and m_bEditable are set before EnsureInitialised, which fills the controls. The second
// fixture uses the variant that imports through a handler of the analysis view and can be closed
// by a timer. Message boxes and file choosers are answered by handlers, so no test waits for a
// user.
class CureWindowPointsTest : public ::testing::Test
{
protected:
    CureWindowPointsTest()
        : texts({{2561, "not imported: %1"}, {2710, "too few points"}, {33128, "mm:ss.ss"}})
    {
        // Runs in the body, after appFirst has made the application and before a test builds a
        // dialog with its grid.
        GXInitialize();
        units.SetTimeUnit(2);
        app.options = &options;
        app.unitsFormatter = &units;
        // Points the bake chart folder at the scratch directory, which keeps the tests away from
        // the user's own files.
        options.SetBakeChartDir(CString(dir.File("").c_str()));
        parameters.RemoveAllCureWindows();
    }
    void AddWindow(int points)
    {
        CCureWindow window;
        window.SetName("Oven A");
        // Point p lies at p + 1 minutes and 100 + 10 * p degrees: three points give 1 min/100, 2
        // min/110 and 3 min/120.
        for (int p = 0; p < points; ++p)
            window.AddPoint(CTimeMeasurementPair(CMilliseconds(60000LL * (p + 1)), 100.0 + 10 * p));
        parameters.AddCureWindow(window);
    }
    // A widget's enabled state does not depend on its being visible, so the buttons can be checked
    // without showing the dialog.
    bool Enabled(CCureWindowPointsDlg& dialog, int id) const { return dialog.GetDlgItem(id)->isEnabled(); }

    CScopedStringTable texts;
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    model_a::ScratchDir dir;
    CGlobalOptions options;
    CUnitsFormatter units;
    // Keeps plain pointers to options and units, which are declared before it and therefore
    // outlive it.
    CFakeAppServices app;
    CBakeChartAnalysisParameters parameters;
    std::vector<std::string> messages;
    // Records the text and answers OK at once. It writes to messages, which is declared earlier
    // and so still exists as long as the handler does.
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    }};
};

TEST_F(CureWindowPointsTest, DeleteNeedsMoreThanThreePointsAndOkWritesTheWindowBack)
{
    AddWindow(3);
    CCureWindowPointsDlg dialog;
    dialog.m_pSource = &parameters;
    dialog.EnsureInitialised();
    ASSERT_NE(dialog.GetGrid(), nullptr);
    EXPECT_EQ(dialog.GetGrid()->GetRowCount(), 3u);
    // With exactly three points deleting is off; the fourth point added below switches it on.
    EXPECT_FALSE(Enabled(dialog, CCureWindowPointsDlg::IDC_DELETE_POINT));
    EXPECT_TRUE(Enabled(dialog, CCureWindowPointsDlg::IDC_ADD_POINT));
    dialog.OnAddPoint();
    EXPECT_TRUE(Enabled(dialog, CCureWindowPointsDlg::IDC_DELETE_POINT));
    // The graph shows the working window as it changes.
    EXPECT_EQ(dialog.GetGraph()->GetCureWindows()[0].GetPointCount(), 4);
    EXPECT_EQ(parameters.GetCureWindow(0)->GetPointCount(), 3) << "nothing written before OK";
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    ASSERT_EQ(parameters.GetCureWindow(0)->GetPointCount(), 4);
    // The name has no field in the grid, so it has to survive the trip through the working copy.
    EXPECT_EQ(parameters.GetCureWindow(0)->GetName().str(), "Oven A");
}

// A value typed into the grid moves the point on the graph before OK; the
// caller's window changes only with OK, which also takes a value still
// being typed.
TEST_F(CureWindowPointsTest, ATypedPointShowsOnTheGraphAtOnce)
{
    AddWindow(3);
    CCureWindowPointsDlg dialog;
    dialog.m_pSource = &parameters;
    dialog.EnsureInitialised();
    CBCTempGrid* grid = dialog.GetGrid();
    ASSERT_NE(grid, nullptr);
    // The temperature is the last column, behind the time.
    const ROWCOL temperature = grid->GetColCount();
    // Row 2 is point 1, which AddWindow placed at 110.
    grid->SetValueRange(CGXRange(2, temperature), "175");
    EXPECT_DOUBLE_EQ(dialog.GetWorkingParameters()->GetCureWindow(0)->GetPoint(1).GetValue(), 175.0);
    EXPECT_DOUBLE_EQ(dialog.GetGraph()->GetCureWindows()[0].GetPoint(1).GetValue(), 175.0);
    EXPECT_DOUBLE_EQ(parameters.GetCureWindow(0)->GetPoint(1).GetValue(), 110.0);
    // A point still being typed when OK is pressed is written back too.
    grid->SetCurrentCell(3, temperature);
    // The characters arrive as key messages and nothing ends the edit, so the cell is still open
    // when OnOK runs. OnOK has to take over the open edit before it copies the window, or point 2
    // would keep its 120.
    for (const char ch : std::string("185"))
        grid->ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(ch));
    dialog.OnOK();
    EXPECT_DOUBLE_EQ(parameters.GetCureWindow(0)->GetPoint(1).GetValue(), 175.0);
    EXPECT_DOUBLE_EQ(parameters.GetCureWindow(0)->GetPoint(2).GetValue(), 185.0);
}

TEST_F(CureWindowPointsTest, ReadOnlyCancelAndAMissingWindowWriteNothing)
{
    AddWindow(4);
    // A copy by value, since the pointer would show any change made to the source and the
    // comparisons below would prove nothing.
    const CCureWindow before = *parameters.GetCureWindow(0);
    {
        CCureWindowPointsDlg readOnly;
        readOnly.m_pSource = &parameters;
        readOnly.m_bEditable = 0;
        readOnly.EnsureInitialised();
        for (int id : {int{CCureWindowPointsDlg::IDC_ADD_POINT}, int{CCureWindowPointsDlg::IDC_INSERT_POINT},
                       int{CCureWindowPointsDlg::IDC_DELETE_POINT}, int{CCureWindowPointsDlg::IDC_MOVE_UP},
                       int{CCureWindowPointsDlg::IDC_MOVE_DOWN}, int{CCureWindowPointsDlg::IDC_IMPORT}})
            EXPECT_FALSE(Enabled(readOnly, id)) << id;
        // Goes past the disabled buttons straight to the grid: even a row added this way must not
        // reach the source through OK.
        readOnly.GetGrid()->AddPoint();
        readOnly.OnOK();
        EXPECT_EQ(*parameters.GetCureWindow(0), before);
    }
    {
        CCureWindowPointsDlg cancelled;
        cancelled.m_pSource = &parameters;
        cancelled.EnsureInitialised();
        cancelled.GetGrid()->SetCurrentCell(1, 1);
        // Four points allow one deletion. It shows in the working copy, which makes the Cancel
        // below a real test of discarding a change.
        cancelled.OnDeletePoint();
        EXPECT_EQ(cancelled.GetWorkingParameters()->GetCureWindow(0)->GetPointCount(), 3);
        cancelled.OnCancel();
        EXPECT_EQ(*parameters.GetCureWindow(0), before);
    }
    // Without a window in the source: an empty one is shown, none is added.
    parameters.RemoveAllCureWindows();
    CCureWindowPointsDlg empty;
    empty.m_pSource = &parameters;
    empty.EnsureInitialised();
    EXPECT_TRUE(empty.GetGrid()->IsPlaceholderShown());
    // The working window now has a point, but the source has no window to write it to, and OK must
    // not create one.
    empty.OnAddPoint();
    empty.OnOK();
    EXPECT_EQ(parameters.GetCureWindowCount(), 0);
}

TEST_F(CureWindowPointsTest, ImportReplacesTheWorkingWindowAndABadFileChangesNothing)
{
    AddWindow(3);
    const std::string good = dir.File("good.csv"), bad = dir.File("bad.csv");
    // The leading # lines name the time format and the temperature unit of the rows; the bad file
    // has neither.
    std::ofstream(good) << "#time format = mm:ss.ss\n#temperature unit = C\n1:00,120\n2:00,130\n3:00,140\n4:00,150\n";
    std::ofstream(bad) << "1:00,120\n";
    std::string chosen = bad;
    // The path is read from chosen at each call, so assigning another file name changes what the
    // next import picks. Returning true stands for a user who confirmed the choice.
    kalvix::ui::CScopedFileChooserHandler files(
        [&chosen](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths = {CString(chosen.c_str())};
            return true;
        });
    CCureWindowPointsDlg dialog;
    dialog.m_pSource = &parameters;
    dialog.EnsureInitialised();
    dialog.OnImport();
    EXPECT_FALSE(messages.empty());
    // rfind with start position 0 matches only at the beginning, so this asks whether the message
    // starts with that text.
    EXPECT_EQ(messages.front().rfind("not imported: ", 0), 0u) << messages.front();
    // A failed import leaves the three points of the working window as they were.
    EXPECT_EQ(dialog.GetWorkingParameters()->GetCureWindow(0)->GetPointCount(), 3);
    chosen = good;
    messages.clear();
    dialog.OnImport();
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(dialog.GetGrid()->GetRowCount(), 4u);
    EXPECT_TRUE(Enabled(dialog, CCureWindowPointsDlg::IDC_DELETE_POINT));
    dialog.OnOK();
    ASSERT_EQ(parameters.GetCureWindow(0)->GetPointCount(), 4);
    // The last row, 4:00, is 4 * 60000 = 240000 ms.
    EXPECT_EQ(parameters.GetCureWindow(0)->GetPoint(3).GetTime().GetMilliseconds(), 240000);
}

// The same dialog opened from the analysis view's settings: its cure window
// imported through the view, and a time-out that waits for a running import.
class AnalysisCureWindowPointsTest : public CureWindowPointsTest
{
protected:
    AnalysisCureWindowPointsTest()
    {
        // Plays the part of the file import: it notes the code, then either returns 0 for nothing
        // imported or adds a window to the request's parameters and returns 1.
        view.PageHandlers().bakeChartCsv = [this](int code, SBakeChartCsvRequest* request) {
            codes.push_back(code);
            // Called in the middle of the import, before the outcome is decided. The check is
            // needed because calling an empty std::function throws.
            if (during)
                during();
            if (request == nullptr || request->parameters == nullptr || !answer)
                return 0;
            CCureWindow window;
            window.SetName("From file");
            // Five points, a number no source window in these tests has, so a count of 5 can only
            // come from the import.
            for (int p = 0; p < 5; ++p)
                window.AddPoint(CTimeMeasurementPair(CMilliseconds(30000LL * (p + 1)), 150.0 + p));
            request->parameters->AddCureWindow(window);
            return 1;
        };
    }
    CAnalysisView view;
    std::vector<int> codes;
    bool answer = true;
    std::function<void()> during;
};

TEST_F(AnalysisCureWindowPointsTest, AWindowImportedThroughTheViewReachesTheSourceOnlyOnOk)
{
    AddWindow(3);
    {
        CAnalysisViewCureWindowPointsDlg dialog(nullptr, &units, TRUE, &view, 0);
        dialog.m_pSource = &parameters;
        dialog.EnsureInitialised();
        ASSERT_NE(dialog.GetGrid(), nullptr);
        EXPECT_FALSE(Enabled(dialog, CCureWindowPointsDlg::IDC_DELETE_POINT));
        dialog.OnImport();
        EXPECT_EQ(codes, std::vector<int>{kBakeChartCsvCode});
        EXPECT_EQ(dialog.GetWorkingParameters()->GetCureWindow(0)->GetPointCount(), 5);
        EXPECT_TRUE(Enabled(dialog, CCureWindowPointsDlg::IDC_DELETE_POINT));
        // Cancel drops the imported points as it drops edits, so the second dialog below starts
        // from the original three.
        dialog.OnCancel();
        EXPECT_EQ(parameters.GetCureWindow(0)->GetPointCount(), 3);
    }
    CAnalysisViewCureWindowPointsDlg dialog(nullptr, &units, TRUE, &view, 0);
    dialog.m_pSource = &parameters;
    dialog.EnsureInitialised();
    dialog.OnImport();
    dialog.OnOK();
    EXPECT_EQ(parameters.GetCureWindow(0)->GetPointCount(), 5);
    EXPECT_EQ(parameters.GetCureWindow(0)->GetName().str(), "From file");
}

TEST_F(AnalysisCureWindowPointsTest, ATimeOutDuringAnImportClosesTheDialogWhenTheImportReturns)
{
    AddWindow(4);
    // The last argument, 1 here and 0 in the test above, gives the dialog its auto-close timer.
    // The test calls OnTimeOut itself instead of waiting for it.
    CAnalysisViewCureWindowPointsDlg dialog(nullptr, &units, TRUE, &view, 1);
    ASSERT_NE(dialog.GetAutoCloseTimer(), nullptr);
    dialog.m_pSource = &parameters;
    dialog.EnsureInitialised();
    answer = false;
    // Assigned after the dialog is built because it captures the dialog by reference. An end code
    // of 0 means the dialog has not been closed.
    during = [&dialog] {
        dialog.OnTimeOut();
        EXPECT_EQ(dialog.GetEndCode(), 0) << "still open while the import runs";
    };
    dialog.OnImport();
    // The time-out was only remembered during the import and takes effect once the handler has
    // returned, so the dialog is not closed underneath its own running import.
    EXPECT_EQ(dialog.GetEndCode(), IDCANCEL);
    // A user's cancel and a time-out are told apart by this flag, not by the end code alone.
    EXPECT_TRUE(dialog.WasClosedByTimeOut());
    EXPECT_EQ(parameters.GetCureWindow(0)->GetPointCount(), 4);
}

// A dialog that closes itself hands that to the file dialog of its import,
// and closes as cancelled when the file dialog reports it closed itself; its
// chart is drawn on the analysis view's graph background.
TEST_F(AnalysisCureWindowPointsTest, TheImportsFileDialogClosesWithTheDialog)
{
    AddWindow(4);
    view.CreateTabStrip();
    ASSERT_NE(view.GetViewOptions(), nullptr);
    view.GetViewOptions()->m_graphBackColour = RGB(12, 34, 56);
    CAnalysisViewCureWindowPointsDlg dialog(nullptr, &units, TRUE, &view, 1);
    dialog.m_pSource = &parameters;
    dialog.EnsureInitialised();
    ASSERT_NE(dialog.GetGraph(), nullptr);
    EXPECT_EQ(dialog.GetGraph()->WallColour, RGB(12, 34, 56));
    // Neither 0 nor 1, so a handler that was never called cannot pass for one that received a
    // value.
    int closing = -1;
    // Replaces the fixture's handler, so answer, during and codes play no part in this test.
    view.PageHandlers().bakeChartCsv = [&closing](int, SBakeChartCsvRequest* request) {
        closing = request->closeAfterTimeOut;
        // OnTimeOut is not called here: the dialog learns of the time-out from this field alone.
        // The return value 0 by itself means only that nothing was imported.
        request->timedOut = 1;
        return 0;
    };
    dialog.OnImport();
    EXPECT_EQ(closing, 1);
    EXPECT_EQ(dialog.GetEndCode(), IDCANCEL);
    EXPECT_EQ(parameters.GetCureWindow(0)->GetPointCount(), 4);
}

} // namespace cure_window_points_dlg_test
