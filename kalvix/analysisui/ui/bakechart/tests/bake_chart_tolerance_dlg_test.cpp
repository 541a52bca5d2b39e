// The bake chart tolerance page: at most one curve, added, replaced from its
// row's button and removed through the analysis view's file request, a locked page that writes
// nothing, and the placeholder row once the curve is gone.
#include "kalvix/analysisui/ui/bakechart/bake_chart_tolerance_dlg.h"

#include "kalvix/analysis/curves/bake_chart_tolerance_curve.h"
#include "kalvix/analysisui/ui/analysis_page_requests.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/tests/test_app.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace bake_chart_tolerance_dlg_test {

// The fixture plays the file request in place of a real dialog: the handler set on the view logs
// each request, then times out, refuses or adds a curve, as timeOut, answer and nextName say.
// Tests change those members between page calls, and the handler reads them afresh each time
// because it captures this.
class BakeChartToleranceTest : public ::testing::Test
{
protected:
    BakeChartToleranceTest() : texts({{33543, "None"}})
    {
        GXInitialize();
        RegisterBakeChartToleranceCurveOps();
        parameters.DeleteAllToleranceCurves();
        view.PageHandlers().bakeChartFile = [this](int code, SBakeChartFileRequest* request) {
            // Logged before any early return, so refused and timed-out requests count too.
            codes.push_back(code);
            // A request without a structure is logged as -1, which can't be mistaken for the flag
            // values 0 and 1.
            closeAfterTimeOut.push_back(request != nullptr ? request->closeAfterTimeOut : -1);
            // Checked ahead of answer, so a timeout wins even while answer is still true, and no
            // curve is added.
            if (timeOut && request != nullptr) {
                request->timedOut = 1;
                return 0;
            }
            if (!answer || request == nullptr || !request->toleranceCurve || request->parameters == nullptr)
                return 0;
            auto* curve = new CBakeChartToleranceCurve;
            curve->SetFilename(CString(("/curves/" + nextName + ".tol").c_str()));
            // The curve goes to the parameters named in the request, not to the fixture's own; a
            // test can therefore see it in the grid while the fixture's count is still 0.
            request->parameters->AddToleranceCurve(curve);
            return 1;
        };
    }
    void Open(CBakeChartToleranceDlg& page, int editable = 1)
    {
        // Source, lock and view are set before EnsureBuilt, since the tests check the button
        // states and grid straight afterwards.
        page.m_pSource = &parameters;
        page.m_bEditable = editable;
        page.m_pAnalysisView = &view;
        page.EnsureBuilt();
    }
    bool Enabled(CBakeChartToleranceDlg& page, int id) const { return page.GetDlgItem(id)->isEnabled(); }

    CScopedStringTable texts;
    // Members are constructed in declaration order, so this one makes the application before view
    // exists. Moving it below view would reverse that.
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CAnalysisView view;
    CBakeChartAnalysisParameters parameters;
    std::vector<int> codes;
    std::vector<int> closeAfterTimeOut;
    bool answer = true;
    bool timeOut = false;
    std::string nextName = "first";
};

TEST_F(BakeChartToleranceTest, HoldsAtMostOneCurveAndWritesItBackOnOk)
{
    CBakeChartToleranceDlg page;
    Open(page);
    EXPECT_TRUE(page.GetGrid()->IsPlaceholderShown());
    EXPECT_TRUE(Enabled(page, CBakeChartToleranceDlg::IDC_ADD));
    EXPECT_FALSE(Enabled(page, CBakeChartToleranceDlg::IDC_REMOVE));
    page.OnAdd();
    EXPECT_EQ(codes, std::vector<int>{7});
    EXPECT_EQ(page.GetGrid()->GetCellCStringValue(1, 1).str(), "first");
    EXPECT_FALSE(Enabled(page, CBakeChartToleranceDlg::IDC_ADD));
    EXPECT_TRUE(Enabled(page, CBakeChartToleranceDlg::IDC_REMOVE));
    EXPECT_EQ(parameters.GetToleranceCurveCount(), 0) << "nothing before OK";
    // The row's button replaces the curve; a click in the name column does
    // not.
    nextName = "second";
    page.GetGrid()->OnLButtonClickedRowCol(1, 1, 0, CPoint(1, 1));
    EXPECT_EQ(codes.size(), 1u);
    page.GetGrid()->OnClickedButtonRowCol(1, 2);
    EXPECT_EQ(codes.size(), 2u);
    EXPECT_EQ(page.GetGrid()->GetCellCStringValue(1, 1).str(), "second");
    // The handler now returns 0 without adding a curve, so the old one has to stay until a new one
    // has arrived.
    answer = false;
    page.GetGrid()->OnClickedButtonRowCol(1, 2);
    EXPECT_EQ(page.GetGrid()->GetCellCStringValue(1, 1).str(), "second") << "nothing loaded, nothing replaced";
    answer = true;
    // One add and one successful replacement leave a count of 1, not 2: the new curve takes the
    // old one's place.
    ASSERT_EQ(page.GetWorkingParameters()->GetToleranceCurveCount(), 1);
    page.OnOK();
    ASSERT_EQ(parameters.GetToleranceCurveCount(), 1);
    // The title is the file name without folder or extension: "/curves/second.tol" gives "second".
    EXPECT_EQ(ToleranceCurveFileTitle(*dynamic_cast<CBakeChartToleranceCurve*>(parameters.GetToleranceCurve(0))).str(),
              "second");
}

TEST_F(BakeChartToleranceTest, RemovingShowsThePlaceholderAndALockedPageWritesNothing)
{
    auto* curve = new CBakeChartToleranceCurve;
    curve->SetFilename("/curves/kept.tol");
    parameters.AddToleranceCurve(curve);
    {
        CBakeChartToleranceDlg locked;
        Open(locked, 0);
        EXPECT_FALSE(Enabled(locked, CBakeChartToleranceDlg::IDC_ADD));
        EXPECT_FALSE(Enabled(locked, CBakeChartToleranceDlg::IDC_REMOVE));
        EXPECT_FALSE(locked.GetDlgItem(CBakeChartToleranceDlg::IDC_READ_ONLY_NOTE)->isHidden());
        // Called directly, past the disabled button, so the lock has to hold in the page's methods
        // and not just in its controls.
        locked.OnRemove();
        locked.OnOK();
        EXPECT_EQ(parameters.GetToleranceCurveCount(), 1);
    }
    CBakeChartToleranceDlg page;
    Open(page);
    EXPECT_TRUE(page.GetDlgItem(CBakeChartToleranceDlg::IDC_READ_ONLY_NOTE)->isHidden());
    EXPECT_FALSE(Enabled(page, CBakeChartToleranceDlg::IDC_ADD));
    page.OnRemove();
    EXPECT_TRUE(page.GetGrid()->IsPlaceholderShown());
    EXPECT_EQ(page.GetGrid()->GetCellCStringValue(1, 0).str(), "None");
    EXPECT_TRUE(Enabled(page, CBakeChartToleranceDlg::IDC_ADD));
    // A request that loads nothing leaves the list alone.
    answer = false;
    page.OnAdd();
    EXPECT_TRUE(page.GetGrid()->IsPlaceholderShown());
    page.OnOK();
    // OK carries a removal back as well: the source held one curve when the page opened and now
    // holds none.
    EXPECT_EQ(parameters.GetToleranceCurveCount(), 0);
}

TEST_F(BakeChartToleranceTest, ALiveRunsFileDialogLeftUnattendedEndsTheSheetAsCancelled)
{
    for (int live : {0, 1}) {
        SCOPED_TRACE(live);
        // Both passes log to the same vector, and the check below expects exactly one entry, {0}
        // and then {1}.
        closeAfterTimeOut.clear();
        CPropertySheet sheet(CString("Overlays"));
        CBakeChartToleranceDlg page;
        page.m_bAutoClose = live;
        sheet.AddPage(&page);
        Open(page);
        sheet.show();
        // In the pass with live 0 the request succeeds and the sheet stays open; with live 1 it
        // times out.
        timeOut = live != 0;
        page.OnAdd();
        EXPECT_EQ(closeAfterTimeOut, std::vector<int>{live});
        EXPECT_EQ(sheet.isVisible(), live == 0) << "a timed-out prompt ends the sheet";
        if (live) {
            EXPECT_EQ(sheet.result(), IDCANCEL);
        }
        // The page is a local object, so it is taken off the sheet while both still exist.
        sheet.RemovePage(&page);
    }
    timeOut = false;
}

TEST_F(BakeChartToleranceTest, AClickOnACurvesNameMovesToItsReplaceButton)
{
    auto* curve = new CBakeChartToleranceCurve;
    curve->SetFilename("/curves/kept.tol");
    parameters.AddToleranceCurve(curve);
    CBakeChartToleranceDlg page;
    Open(page);
    // Starting in the name column makes the later column 2 the result of the click alone.
    page.GetGrid()->SetCurrentCell(1, 1);
    page.GetGrid()->OnLButtonClickedRowCol(1, 1, 0, CPoint(1, 1));
    ROWCOL row = 0;
    ROWCOL col = 0;
    ASSERT_TRUE(page.GetGrid()->GetCurrentCell(row, col));
    EXPECT_EQ(row, 1u);
    EXPECT_EQ(col, 2u);
    EXPECT_TRUE(codes.empty()) << "nothing is loaded by the click";
}

} // namespace bake_chart_tolerance_dlg_test
