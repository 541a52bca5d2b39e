// The probe labels dialog over the fixture run: its rows and size, the
// labels written back (never an overlay's into the product), the read-only
// merged runs and the live run's closing after five minutes.
#include "kalvix/analysisui/ui/pages/edit_probe_labels_dlg.h"

#include "grid/grid.h"
#include "grid/tests/grid_typing.h"
#include "grid/probe_button.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "platform/gridkit/gx_style.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/probes/derived_probe_result.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"

#include <QStyle>

#include <gtest/gtest.h>

namespace edit_probe_labels_dlg_test {

using result_grid_fixture::CResultGridTest;
using result_grid_fixture::SRunShape;

class EditProbeLabelsTest : public CResultGridTest
{
protected:
    void BuildRun(const SRunShape& shape)
    {
        auto* analysis = new CMaximumMinimumAnalysis;
        analysis->SetDisplayOptions(new CMaximumMinimumAnalysisDisplayOptions);
        Build(shape, analysis, new CMaximumMinimumAnalysisParameters);
    }
    CAnalysisViewPage* Page() const { return view.GetPage(0); }
    // Runs the dialog: the handler types into it and presses a button.
    int Run(const std::function<int(CEditProbeLabelsDlg&)>& work)
    {
        CEditProbeLabelsDlg dialog(Page(), run.get());
        kalvix::ui::CScopedModalLoopHandler handler([&](QDialog& shown) {
            return work(static_cast<CEditProbeLabelsDlg&>(shown));
        });
        return static_cast<int>(dialog.DoModal());
    }
    static void Type(CEditProbeLabelsDlg& dialog, int row, const char* label)
    {
        dialog.GetGrid()->SetValueRange(CGXRange(static_cast<ROWCOL>(row), 1), CString(label));
    }
};

TEST_F(EditProbeLabelsTest, OkWritesTheLabelsAndOnlyTheBaseRunsIntoTheProduct)
{
    BuildRun({240, 4, {2}});
    auto* product = new CProduct;
    for (int i = 0; i < 9; ++i) {
        CProbeMapEntry entry;
        entry.SetLabel("map");
        product->AddProbeMapEntry(entry);
    }
    run->GetProcessFile()->SetProduct(product);
    const int result = Run([](CEditProbeLabelsDlg& dialog) {
        EXPECT_EQ(dialog.GetProbeRowCount(), 9);   // seven base probes, two of the overlay
        EXPECT_EQ(dialog.GetRowProbe(8), 7);
        // Each row starts with the probe's button, carrying its global index.
        int index = -1;
        EXPECT_TRUE(dialog.GetGrid()->IsProbeButton(8, 0));
        EXPECT_TRUE(dialog.GetGrid()->GetProbeButtonIndex(8, 0, index));
        EXPECT_EQ(index, 7);
        Type(dialog, 1, "Left edge");
        Type(dialog, 8, "Overlay one");
        dialog.OnOK();
        return dialog.result();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(run->GetProbeResult(0)->GetLabel(), CString("Left edge"));
    EXPECT_EQ(run->GetOverlay(0)->GetProbeResult(0)->GetLabel(), CString("Overlay one"));
    EXPECT_EQ(product->GetProbeMapEntry(0)->GetLabel(), CString("Left edge"));
    // The overlay's first probe has global index 7: the product's entry 7
    // belongs to another probe and keeps its label.
    EXPECT_EQ(product->GetProbeMapEntry(7)->GetLabel(), CString("map"));
}

// A label still being typed when OK is pressed (the cell not left) is
// written back like the others, into the product's probe map too.
TEST_F(EditProbeLabelsTest, OkWritesTheLabelStillBeingTyped)
{
    BuildRun({240, 4, {2}});
    auto* product = new CProduct;
    for (int i = 0; i < 7; ++i)
        product->AddProbeMapEntry(CProbeMapEntry());
    run->GetProcessFile()->SetProduct(product);
    EXPECT_EQ(Run([](CEditProbeLabelsDlg& dialog) {
                  Type(dialog, 1, "Left edge");
                  grid_typing::TypeIntoCell(*dialog.GetGrid(), 2, 1, "Centre");
                  dialog.OnOK();
                  return dialog.result();
              }),
              IDOK);
    EXPECT_EQ(run->GetProbeResult(0)->GetLabel(), CString("Left edge"));
    EXPECT_EQ(run->GetProbeResult(1)->GetLabel(), CString("Centre"));
    EXPECT_EQ(product->GetProbeMapEntry(1)->GetLabel(), CString("Centre"));
}

TEST_F(EditProbeLabelsTest, CancelKeepsTheLabelsAndAMergedRunIsReadOnly)
{
    BuildRun({});
    run->GetProbeResult(0)->SetLabel("Before");
    Run([](CEditProbeLabelsDlg& dialog) {
        Type(dialog, 1, "After");
        dialog.OnCancel();
        return dialog.result();
    });
    EXPECT_EQ(run->GetProbeResult(0)->GetLabel(), CString("Before"));
    run->SetSourceType(1);
    Run([](CEditProbeLabelsDlg& dialog) {
        EXPECT_TRUE(dialog.IsReadOnly());
        EXPECT_EQ(dialog.GetGrid()->GetCellCStringValue(1, 1), CString("Before"));
        Type(dialog, 1, "After");
        dialog.OnOK();
        return dialog.result();
    });
    EXPECT_EQ(run->GetProbeResult(0)->GetLabel(), CString("Before"));
}

TEST_F(EditProbeLabelsTest, MoreThanTwentyFourProbesWidenTheDialogByTheScrollBar)
{
    for (const int overlayProbes : {17, 18}) {   // 24 and 25 probes in all
        BuildRun({240, 4, {overlayProbes}});
        Run([overlayProbes](CEditProbeLabelsDlg& dialog) {
            const int rows = dialog.GetProbeRowCount();
            EXPECT_EQ(rows, 7 + overlayProbes);
            const int bar = rows > CEditProbeLabelsDlg::kRowsShown
                                ? dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                                : 0;
            EXPECT_EQ(dialog.GetLaidOutWidth(), dialog.GetGrid()->geometry().right() + 20 + bar) << rows;
            dialog.OnCancel();
            return dialog.result();
        });
    }
}

TEST_F(EditProbeLabelsTest, ALiveRunsDialogCancelsItselfAfterFiveMinutes)
{
    BuildRun({});
    CEditProbeLabelsDlg still(Page(), run.get());
    EXPECT_EQ(still.GetAutoCloseTimer(), nullptr);
    run->SetRealTime(1, false);
    const int result = Run([](CEditProbeLabelsDlg& dialog) {
        CTimer* timer = dialog.GetAutoCloseTimer();
        EXPECT_NE(timer, nullptr);
        if (timer == nullptr)
            return 0;
        EXPECT_EQ(timer->GetInterval(), CEditProbeLabelsDlg::kAutoCloseMs);
        EXPECT_TRUE(timer->IsRunning());
        Type(dialog, 1, "Typed");
        dialog.OnAutoCloseTimer();
        EXPECT_FALSE(timer->IsRunning());
        return dialog.result();
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_NE(run->GetProbeResult(0)->GetLabel(), CString("Typed"));
}

// How each probe is named: the base run's by number (a derived probe with the
// probe it comes from), an overlay's with its run number or, for a survey,
// the survey's name; a merged compare-with-last run marks its own probes and
// shows its last visible overlay plain.
TEST_F(EditProbeLabelsTest, ProbesAreNamedByTheirRunAndWhereTheyComeFrom)
{
    CScopedStringTable texts({{33886, "#%1"}, {33653, "(run %s)"}, {33480, "(survey)"}, {33846, "(base)"},
                              {24084, "from"}});
    struct Case {
        const char* what;
        int sourceType, runType, secondOverlayType;
        const char* base;
        const char* firstOverlay;
        const char* secondOverlay;
    };
    const Case cases[] = {
        {"plain", 0, 0, 0, "#1", "#1 (run 1)", "#1 (run 2)"},
        {"survey overlay", 0, 0, 4, "#1", "#1 (run 1)", "#1 (survey)"},
        {"compare with last", 1, 3, 0, "#1 (base)", "#1 (run 1)", "#1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildRun({240, 4, {2, 2}});
        run->SetSourceType(c.sourceType);
        run->SetRunType(c.runType);
        run->GetOverlay(1)->SetRunType(c.secondOverlayType);
        CEditProbeLabelsDlg dialog(Page(), run.get());
        const int firstOverlay = run->GetProbeCount(false, false);
        EXPECT_EQ(dialog.GetProbeName(0), CString(c.base));
        EXPECT_EQ(dialog.GetProbeName(firstOverlay), CString(c.firstOverlay));
        EXPECT_EQ(dialog.GetProbeName(firstOverlay + 2), CString(c.secondOverlay));
    }
    // A derived probe of the base run, made from its second probe.
    BuildRun({240, 4, {}});
    auto* derived = new CDerivedProbeResult(8);
    derived->SetMeasurementType(4);
    derived->AddSourceProbe(1, 0);
    const int at = run->AddProbeResult(derived);
    ASSERT_GE(at, 0);
    CEditProbeLabelsDlg dialog(Page(), run.get());
    CString expected;
    expected.Format("#8 from #%d", run->GetProbeNumber(1));
    EXPECT_EQ(dialog.GetProbeName(at), expected);
}

// In a multi-logger set each logger's probes carry the logger's number and
// colour; an overlay that is no logger of the set is numbered after them.
TEST_F(EditProbeLabelsTest, TheLoggersOfASetShowTheirNumberAndColour)
{
    CScopedStringTable texts({{33886, "#%1"}, {33653, "(run %s)"}});
    BuildRun({240, 4, {2, 2}});
    run->m_bMultiLogger = 1;
    run->GetOverlay(0)->m_bMultiLogger = 1;
    const int member = run->GetProbeCount(false, false);
    const int other = member + 2;
    Run([&](CEditProbeLabelsDlg& dialog) {
        CGXGrid* grid = dialog.GetGrid();
        const auto loggerOf = [&](int global) {
            for (int row = 1; row <= grid->GetRowCount(); ++row) {
                int index = -1;
                if (grid->GetProbeButtonIndex(row, 0, index) && index == global) {
                    const CGXStyle style = grid->LookupStyleRowCol(row, 0);
                    return style.GetIncludeUserAttribute(GX_UA_PROBE_LOGGER)
                               ? std::string(style.GetUserAttribute(GX_UA_PROBE_LOGGER))
                               : std::string("none");
                }
            }
            return std::string("missing");
        };
        EXPECT_EQ(loggerOf(0), "1");
        EXPECT_EQ(loggerOf(member), "2");
        EXPECT_EQ(loggerOf(other), "none");
        for (int i = 0; i < 3; ++i) {
            COLORREF colour = 0xFFFFFFFF;
            grid->GetProbeButtonNumberBkColor(i, colour);
            EXPECT_EQ(colour, loggerColours.GetLoggerColour(i)) << i;
        }
        EXPECT_EQ(dialog.GetProbeName(member), CString("#1"));
        EXPECT_EQ(dialog.GetProbeName(other), CString("#1 (run 1)"));
        return IDCANCEL;
    });
}

// The labels grid takes the grid font the user chose for the analysis view.
TEST_F(EditProbeLabelsTest, TheGridTakesTheViewsGridFont)
{
    BuildRun({});
    view.GetViewOptions()->m_bGridFont = 1;
    view.GetViewOptions()->m_nGridFontHeight = 19;
    Run([](CEditProbeLabelsDlg& dialog) {
        CGXFont font;
        EXPECT_TRUE(dialog.GetGrid()->GetFont(font));
        EXPECT_EQ(std::abs(static_cast<int>(font.GetLogFont().lfHeight)), 19);
        dialog.OnCancel();
        return dialog.result();
    });
}

} // namespace edit_probe_labels_dlg_test
