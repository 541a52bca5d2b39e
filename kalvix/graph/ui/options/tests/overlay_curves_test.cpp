// The overlay sheet's tolerance curves and their page, offscreen: a run
// whose process file carries a recipe with curves; curve files saved to a
// temporary folder for the page's file chooser, which the tests answer.
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/options/overlay_page_tolerance_curves.h"
#include "kalvix/graph/ui/options/overlay_page_vekfiles.h"
#include "kalvix/graph/ui/options/overlay_property_sheet.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "grid/grid.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

CProbeResult* CurveTestTrace(int number, int count, const std::function<double(double)>& f)
{
    auto* probe = new CProbeResult(number);
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(f(i * 1000.0));
    probe->SetData(values.data(), count, CMilliseconds(1000), 0);
    return probe;
}

std::function<double(double)> CurveTestBell(double peak)
{
    return [peak](double t) { return 25.0 + 200.0 * std::exp(-std::pow((t - peak) / 15000.0, 2)); };
}

// A reflow-point curve whose outer bands lie either side of a profile
// that peaks 7 s before the run's.
CToleranceCurve* AlignableCurve(const char* name)
{
    auto* curve = new CToleranceCurve;
    curve->SetCurveKind(CToleranceCurve::kindReflowPointwise);
    const auto shape = CurveTestBell(60000.0);
    const auto early = [shape](double offset) { return [=](double t) { return shape(t + 7000.0) + offset; }; };
    curve->SetTrace(CurveTestTrace(0, 120, early(10.0)), CToleranceCurve::traceOuterUpper);
    for (int position : {1, 2, 3})
        curve->SetTrace(CurveTestTrace(0, 120, [](double) { return 25.0; }), position);
    curve->SetTrace(CurveTestTrace(0, 120, early(-10.0)), CToleranceCurve::traceOuterLower);
    curve->SetFilename(name);
    return curve;
}

class OverlayCurvesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        services.options = &options;
        services.unitsFormatter = &formatter;
        run.AddProbeResult(CurveTestTrace(1, 120, CurveTestBell(60000.0)));
        run.SetStartTimes(CMilliseconds(5000));
        auto* file = new CProcessFile;
        recipe = new CRecipe;
        file->SetRecipe(recipe, 1);
        run.SetProcessFile(file);
        run.SetProcessFileOwned(true);
    }
    void AddCurves(int count)
    {
        for (int i = 0; i < count; ++i)
            recipe->AddToleranceCurve(AlignableCurve(("curve" + std::to_string(i) + ".tol").c_str()));
    }
    // Runs the sheet with both pages, the curve page active.
    int RunSheet(const std::function<void(COverlayPropertySheet&, COverlayPageToleranceCurves&)>& body, bool ok,
                 int prediction = 0)
    {
        COverlayPropertySheet sheet(IDS_OVERLAY_SHEET_CAPTION, nullptr, 1, prediction);
        sheet.SetRun(&run);
        COverlayPageVekfiles runFiles(prediction);
        COverlayPageToleranceCurves curves(prediction);
        sheet.AddPage(&runFiles);
        sheet.AddPage(&curves);
        kalvix::ui::CScopedModalLoopHandler handler([&](QDialog&) {
            if (body)
                body(sheet, curves);
            sheet.PressButton(ok ? PSBTN_OK : PSBTN_CANCEL);
            return sheet.GetEndCode();
        });
        return static_cast<int>(sheet.DoModal());
    }
    static bool Enabled(CPropertyPage& page, int id) { return page.GetDlgItem(id)->isEnabled(); }

    CGlobalOptions options{kFamilyReflow};
    CUnitsFormatter formatter;
    CFakeAppServices services;
    CVekfile run;
    CRecipe* recipe = nullptr;
    QTemporaryDir folder;
};

// Two curves, the second off: two rows, its box clear, Add on; OK without
// a change writes both back with their flags and moves neither.
TEST_F(OverlayCurvesTest, UnchangedCurvesGoBackAsTheyWere)
{
    AddCurves(2);
    recipe->SetToleranceCurveSelected(1, 0);
    RunSheet([](COverlayPropertySheet&, COverlayPageToleranceCurves& page) {
        ASSERT_EQ(page.GetCurveGrid()->GetRowCount(), 2u);
        EXPECT_TRUE(page.GetCurveGrid()->IsChecked(1, 1));
        EXPECT_FALSE(page.GetCurveGrid()->IsChecked(2, 1));
        EXPECT_TRUE(Enabled(page, IDC_OPT_ADD));
        EXPECT_TRUE(page.ShowsProcessCurve());
    }, true);
    ASSERT_EQ(recipe->GetToleranceCurveCount(), 2);
    EXPECT_EQ(recipe->IsToleranceCurveSelected(0), 1);
    EXPECT_EQ(recipe->IsToleranceCurveSelected(1), 0);
    EXPECT_EQ(recipe->GetToleranceCurve(1)->GetFirstStartTime().GetMilliseconds(), 0);
}

// Only a curve switched on here is aligned to the run (reflow family with
// automatic alignment); a combined run (type 11) aligns none.
TEST_F(OverlayCurvesTest, OnlyANewlyShownCurveIsAligned)
{
    for (int type : {1, 11}) {
        SCOPED_TRACE(type);
        recipe->RemoveAllToleranceCurves();
        AddCurves(4);
        recipe->SetToleranceCurveSelected(1, 0);
        run.SetRunType(type);
        RunSheet([](COverlayPropertySheet&, COverlayPageToleranceCurves& page) {
            EXPECT_EQ(page.OnGridClick(IDC_OPT_CURVE_GRID, 2, 1), 1);   // curve 2 on
        }, true);
        ASSERT_EQ(recipe->GetToleranceCurveCount(), 4);
        EXPECT_EQ(recipe->IsToleranceCurveSelected(1), 1);
        EXPECT_EQ(recipe->GetToleranceCurve(0)->GetFirstStartTime().GetMilliseconds(), 0);
        EXPECT_EQ(recipe->GetToleranceCurve(2)->GetFirstStartTime().GetMilliseconds(), 0);
        if (type == 11)
            EXPECT_EQ(recipe->GetToleranceCurve(1)->GetFirstStartTime().GetMilliseconds(), 0);
        else
            EXPECT_NE(recipe->GetToleranceCurve(1)->GetFirstStartTime().GetMilliseconds(), 0);
    }
}

// Four curves: Add off; Remove takes row 4. A prediction's placeholder
// takes one curve, after which Add stays off.
TEST_F(OverlayCurvesTest, AddAndRemoveFollowTheRows)
{
    AddCurves(4);
    RunSheet([](COverlayPropertySheet& sheet, COverlayPageToleranceCurves& page) {
        EXPECT_FALSE(Enabled(page, IDC_OPT_ADD));
        page.OnRemove();
        EXPECT_EQ(page.GetCurveGrid()->GetRowCount(), 3u);
        EXPECT_EQ(sheet.GetToleranceCurve(3), nullptr);
        EXPECT_TRUE(Enabled(page, IDC_OPT_ADD));
    }, true);
    EXPECT_EQ(recipe->GetToleranceCurveCount(), 3);

    recipe->RemoveAllToleranceCurves();
    const std::string path = folder.filePath(QStringLiteral("target.tol")).toStdString();
    std::unique_ptr<CToleranceCurve> saved(AlignableCurve(path.c_str()));
    ASSERT_EQ(SaveToleranceCurve(saved.get(), path.c_str()), 1);
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths.push_back(path.c_str());
            return true;
        });
    RunSheet([](COverlayPropertySheet& sheet, COverlayPageToleranceCurves& page) {
        EXPECT_TRUE(page.IsEmpty());
        EXPECT_TRUE(Enabled(page, IDC_OPT_ADD));
        EXPECT_FALSE(page.ShowsProcessCurve());
        page.OnAdd();
        EXPECT_FALSE(page.IsEmpty());
        ASSERT_NE(sheet.GetToleranceCurve(0), nullptr);
        EXPECT_FALSE(Enabled(page, IDC_OPT_ADD));
    }, true, 1);
    ASSERT_EQ(recipe->GetToleranceCurveCount(), 1);
    EXPECT_NE(std::string(recipe->GetToleranceCurve(0)->GetFilename().GetString()).find("/target"),
              std::string::npos);
}

// A curve of another kind is refused with its message.
TEST_F(OverlayCurvesTest, ABakeChartCurveIsRefused)
{
    const std::string path = folder.filePath(QStringLiteral("bake.tol")).toStdString();
    std::unique_ptr<CToleranceCurve> saved(AlignableCurve(path.c_str()));
    saved->SetCurveKind(CToleranceCurve::kindBakeChart);
    ASSERT_EQ(SaveToleranceCurve(saved.get(), path.c_str()), 1);
    std::vector<UINT> messages;
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.helpId);
        return IDOK;
    });
    RunSheet([&](COverlayPropertySheet& sheet, COverlayPageToleranceCurves& page) {
        EXPECT_FALSE(page.ValidateToleranceCurve(path.c_str()));
        EXPECT_EQ(sheet.GetToleranceCurve(0), nullptr);
    }, false);
    // The text carries the path where the language pack gives its place.
    EXPECT_EQ(messages, (std::vector<UINT>{936}));
}

// A process file locked by its password: nothing can be changed and the
// notice is red; unlocked in this run of the program, all is editable.
TEST_F(OverlayCurvesTest, ALockedProcessFileTakesNoChange)
{
    AddCurves(2);
    run.GetProcessFile()->SetPassword("secret");
    RunSheet([](COverlayPropertySheet& sheet, COverlayPageToleranceCurves& page) {
        EXPECT_FALSE(page.IsEditable());
        EXPECT_FALSE(Enabled(page, IDC_OPT_ADD));
        EXPECT_FALSE(Enabled(page, IDC_OPT_REMOVE));
        EXPECT_FALSE(Enabled(page, IDC_OPT_PROCESS_ADD));
        EXPECT_EQ(page.OnGridClick(IDC_OPT_CURVE_GRID, 1, 1), 0);
        EXPECT_EQ(sheet.IsToleranceCurveSelected(0), 1);
        EXPECT_TRUE(page.IsLockedNoticeRed());
    }, false);
    run.GetProcessFile()->SetUnlocked(1);
    RunSheet([](COverlayPropertySheet&, COverlayPageToleranceCurves& page) {
        EXPECT_TRUE(page.IsEditable());
        EXPECT_TRUE(Enabled(page, IDC_OPT_ADD));
        EXPECT_FALSE(page.IsLockedNoticeRed());
        EXPECT_TRUE(page.GetDlgItem(IDC_OPT_LOCKED_NOTICE)->isHidden());
    }, false);
}

// Outside reflow the process-curve grid and its controls are hidden.
// The recipe's process curve fills the one row: its box and browse button
// follow the lock, its name cell is never open for typing.
TEST_F(OverlayCurvesTest, TheProcessCurveRowOpensItsBoxAndBrowseButtonOnly)
{
    recipe->SetTargetProfile(AlignableCurve("process.tol"));
    recipe->SetShowTargetProfile(1);
    struct Case { bool locked; bool boxAndBrowse; };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.locked);
        if (c.locked)
            run.GetProcessFile()->SetPassword("secret");
        RunSheet([&c](COverlayPropertySheet&, COverlayPageToleranceCurves& page) {
            ASSERT_TRUE(page.ShowsProcessCurve());
            const CGXGrid* grid = page.GetProcessGrid();
            EXPECT_TRUE(grid->IsChecked(1, 1));
            EXPECT_EQ(grid->IsCellEnabled(1, 1) != FALSE, c.boxAndBrowse);
            EXPECT_FALSE(grid->IsCellEnabled(1, 2));
            EXPECT_EQ(grid->IsCellEnabled(1, 3) != FALSE, c.boxAndBrowse);
        }, false);
    }
}

TEST_F(OverlayCurvesTest, TheProcessCurveIsAReflowMatter)
{
    CGlobalOptions oven(kFamilyOven);
    services.options = &oven;
    RunSheet([](COverlayPropertySheet&, COverlayPageToleranceCurves& page) {
        EXPECT_FALSE(page.ShowsProcessCurve());
        EXPECT_TRUE(page.GetProcessGrid()->isHidden());
        EXPECT_TRUE(page.GetDlgItem(IDC_OPT_PROCESS_ADD)->isHidden());
    }, false);
    services.options = &options;
}

} // namespace
