// The overlay sheet and its run-file page, offscreen: runs with overlays
// made in memory, run files saved to a temporary folder for the page's
// file chooser, which the tests answer.
#include "kalvix/dialogs/prediction_file.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/options/overlay_page_tolerance_curves.h"
#include "kalvix/graph/ui/options/overlay_page_vekfiles.h"
#include "kalvix/graph/ui/options/overlay_property_sheet.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "grid/grid.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <QDialogButtonBox>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

CVekfile* MakeOverlayRun(const char* name, int runType = 1, bool multiLogger = false)
{
    auto* run = new CVekfile;
    run->SetFilename(name);
    run->SetRunType(runType);
    run->m_bMultiLogger = multiLogger ? 1 : 0;
    return run;
}

std::vector<std::string> OverlayNames(const CVekfile& run)
{
    std::vector<std::string> names;
    for (int i = 0; i < run.GetOverlayCount(); ++i)
        names.push_back(run.GetOverlay(i)->GetFilename().GetString());
    return names;
}

std::vector<int> OverlayVisibility(const CVekfile& run)
{
    std::vector<int> shown;
    for (int i = 0; i < run.GetOverlayCount(); ++i)
        shown.push_back(run.IsOverlayVisible(i));
    return shown;
}

class OverlaySheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        services.options = &options;
        services.unitsFormatter = &formatter;
        SetVekfileSaveOptions(&options);
    }
    void TearDown() override { SetVekfileSaveOptions(nullptr); }
    void AddOverlays(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            run.AddOverlay(MakeOverlayRun(name));
    }
    // A run file on disk of the run type.
    std::string SavedRun(const char* name, int runType)
    {
        CVekfile saved;
        saved.SetRunType(runType);
        const std::string path = folder.filePath(QString::fromUtf8(name)).toStdString();
        saved.SetFilename(path.c_str());
        EXPECT_EQ(SaveVekfile(&saved, 0, 0, 12, nullptr), 1);
        return path;
    }
    // Runs the sheet with its run-file page; the body works the page, then
    // OK or Cancel.
    int RunSheet(const std::function<void(COverlayPropertySheet&, COverlayPageVekfiles&)>& body, bool ok,
                 int prediction = 0)
    {
        COverlayPropertySheet sheet(IDS_OVERLAY_SHEET_CAPTION, nullptr, 0, prediction);
        sheet.SetRun(&run);
        COverlayPageVekfiles page(prediction);
        page.SetPredictorMaker(makePredictor);
        sheet.AddPage(&page);
        kalvix::ui::CScopedModalLoopHandler handler([&](QDialog&) {
            if (body)
                body(sheet, page);
            sheet.PressButton(ok ? PSBTN_OK : PSBTN_CANCEL);
            return sheet.GetEndCode();
        });
        const int result = static_cast<int>(sheet.DoModal());
        closedWithOk = sheet.ClosedWithOk();
        return result;
    }
    static bool Enabled(COverlayPageVekfiles& page, int id) { return page.GetDlgItem(id)->isEnabled(); }

    QTemporaryDir folder;
    CGlobalOptions options{kFamilyReflow};
    CUnitsFormatter formatter;
    CFakeAppServices services;
    CVekfile run;
    int closedWithOk = -1;
    COverlayPageVekfiles::PredictorMaker makePredictor;
};

// OK without a change leaves the overlays as they were and writes only
// the overlay mode (0 for a prediction); Cancel writes nothing.
TEST_F(OverlaySheetTest, OkWithoutChangeWritesOnlyTheOverlayMode)
{
    AddOverlays({"a.vek", "b.vek"});
    run.SetOverlayVisible(1, 0);
    run.SetOverlayMode(1);
    EXPECT_EQ(RunSheet({}, true), IDOK);
    EXPECT_EQ(closedWithOk, 1);
    EXPECT_EQ(OverlayNames(run), (std::vector<std::string>{"a.vek", "b.vek"}));
    EXPECT_EQ(OverlayVisibility(run), (std::vector<int>{1, 0}));
    EXPECT_EQ(run.m_nOverlayMode, 1);

    EXPECT_EQ(RunSheet([](COverlayPropertySheet& sheet, COverlayPageVekfiles&) { sheet.SetRunFileVisible(0, 0); },
                       false),
              IDCANCEL);
    EXPECT_EQ(closedWithOk, 0);
    EXPECT_EQ(OverlayVisibility(run), (std::vector<int>{1, 0}));

    RunSheet({}, true, 1);
    EXPECT_EQ(run.m_nOverlayMode, 0);
    EXPECT_EQ(run.GetOverlayCount(), 2);
}

// An overlay whose name has no extension is listed, and kept, with the
// run-file extension after its own folder, or after nothing for a bare
// name. A name too long for its cell is shortened there, keeping its file
// name, and shown whole as the cell's tooltip.
TEST_F(OverlaySheetTest, NamesGetTheRunFileExtensionAndFitTheirCell)
{
    const std::string deep = "/runs/a-folder-name-far-too-long-for-the-name-column/and-one-more-level-below-it/deep.vek";
    std::string kept;
    CStringTable::Instance().Lookup(761, kept);
    CStringTable::Instance().Set(761, ".vek");
    AddOverlays({"plain", "/runs/kept", "/runs/has.vek", deep.c_str()});
    RunSheet([&](COverlayPropertySheet& sheet, COverlayPageVekfiles& page) {
        const std::string expected[] = {"plain.vek", "/runs/kept.vek", "/runs/has.vek", deep};
        CGXGrid* grid = page.GetGrid();
        for (int slot = 0; slot < 4; ++slot) {
            SCOPED_TRACE(slot);
            const auto row = static_cast<DWORD>(slot + 1);
            EXPECT_EQ(sheet.GetRunFile(slot)->GetFilename().GetString(), expected[slot]);
            const CGXStyle style = grid->LookupStyleRowCol(row, 2);
            EXPECT_EQ(style.GetUserAttribute(GX_IDS_UA_TOOLTIPTEXT).GetString(), expected[slot]);
            const std::string shown = grid->GetCellCStringValue(row, 2).GetString();
            EXPECT_LE(grid->GetTextExtentInStyle(shown.c_str(), style).cx, grid->GetColWidth(2) - 4);
            if (slot < 3)
                EXPECT_EQ(shown, expected[slot]);
            else
                EXPECT_TRUE(shown.size() < deep.size() && shown.ends_with("deep.vek")) << shown;
        }
    }, false);
    CStringTable::Instance().Set(761, kept);
}

// The Help button and F1 open the run files' help on the first page and
// the curves' help on the next.
TEST_F(OverlaySheetTest, HelpFollowsThePageShown)
{
    COverlayPropertySheet sheet(IDS_OVERLAY_SHEET_CAPTION, nullptr, 0, 0);
    sheet.SetRun(&run);
    COverlayPageVekfiles files(0);
    COverlayPageToleranceCurves curves(0);
    sheet.AddPage(&files);
    sheet.AddPage(&curves);
    kalvix::ui::CScopedModalLoopHandler handler([&](QDialog&) {
        QPushButton* help = sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help);
        EXPECT_TRUE(help != nullptr && help->isVisibleTo(&sheet));
        if (help != nullptr)
            help->click();
        sheet.SetActivePage(1);
        for (QShortcut* key : sheet.findChildren<QShortcut*>())
            if (key->key() == QKeySequence(QKeySequence::HelpContents))
                emit key->activated();
        sheet.PressButton(PSBTN_CANCEL);
        return sheet.GetEndCode();
    });
    sheet.DoModal();
    EXPECT_EQ(services.helpTopics, (std::vector<UINT>{2791, 2793}));
}

// The sheet and its pages draw in the dialog font when the options force it,
// and keep the pages' own font otherwise.
TEST_F(OverlaySheetTest, TheSheetTakesTheForcedDialogFont)
{
    for (const int forced : {0, 1}) {
        SCOPED_TRACE(forced);
        options.SetForceDialogFont(forced);
        COverlayPropertySheet sheet(IDS_OVERLAY_SHEET_CAPTION, nullptr, 0, 0);
        sheet.SetRun(&run);
        COverlayPageVekfiles files(0);
        sheet.AddPage(&files);
        bool hasFont = false;
        kalvix::ui::CScopedModalLoopHandler handler([&](QDialog&) {
            hasFont = sheet.GetSheetFont() != nullptr;
            sheet.PressButton(PSBTN_CANCEL);
            return sheet.GetEndCode();
        });
        sheet.DoModal();
        EXPECT_EQ(hasFont, forced != 0);
    }
}

// Hiding every overlay of a run whose own traces are hidden shows the run
// again; the run has no recipe, and its overlays are written all the same.
TEST_F(OverlaySheetTest, HidingEverythingShowsTheBaseRunAndNoRecipeIsNeeded)
{
    AddOverlays({"a.vek", "b.vek", "c.vek"});
    run.m_bShowBaseRun = 0;
    ASSERT_EQ(run.GetRecipe(), nullptr);
    RunSheet([](COverlayPropertySheet& sheet, COverlayPageVekfiles& page) {
        for (int row = 1; row <= 3; ++row)
            EXPECT_EQ(page.OnGridClick(row, 1), 1);   // each box was ticked
        EXPECT_EQ(sheet.IsRunFileVisible(2), 0);
    }, true);
    EXPECT_EQ(OverlayVisibility(run), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(run.IsBaseRunShown());
}

// A run compared with its last overlay keeps that overlay in the last
// slot, as a fixed last row that Remove skips; it comes back last.
TEST_F(OverlaySheetTest, TheComparedRunKeepsItsLastOverlayLast)
{
    run.SetSourceType(1);
    run.SetRunType(3);
    AddOverlays({"a.vek", "b.vek", "c.vek", "compared.vek"});
    RunSheet([](COverlayPropertySheet& sheet, COverlayPageVekfiles& page) {
        EXPECT_STREQ(sheet.GetRunFile(9)->GetFilename().GetString(), "compared.vek");
        EXPECT_STREQ(sheet.GetRunFile(2)->GetFilename().GetString(), "c.vek");
        EXPECT_EQ(sheet.GetRunFile(3), nullptr);
        ASSERT_EQ(page.GetGrid()->GetRowCount(), 4u);
        EXPECT_EQ(page.OnGridClick(4, 3), 0);   // no browsing on the fixed row
        EXPECT_EQ(page.OnGridClick(4, 1), 1);   // but it can be hidden
        EXPECT_EQ(sheet.IsRunFileVisible(9), 0);
        page.OnRemove();                         // takes c.vek, not the fixed row
        EXPECT_EQ(sheet.GetRunFile(2), nullptr);
        EXPECT_NE(sheet.GetRunFile(9), nullptr);
    }, true);
    EXPECT_EQ(OverlayNames(run), (std::vector<std::string>{"a.vek", "b.vek", "compared.vek"}));
    EXPECT_EQ(OverlayVisibility(run), (std::vector<int>{1, 1, 0}));
}

// Removing every other row leaves the fixed one, which Remove never takes.
TEST_F(OverlaySheetTest, TheFixedLastRowOutlastsRemove)
{
    run.SetSourceType(1);
    run.SetRunType(3);
    AddOverlays({"a.vek", "compared.vek"});
    RunSheet([](COverlayPropertySheet& sheet, COverlayPageVekfiles& page) {
        page.OnRemove();
        ASSERT_EQ(page.GetGrid()->GetRowCount(), 1u);
        EXPECT_FALSE(page.GetDlgItem(IDC_OPV_REMOVE)->isEnabled());
        page.OnRemove();
        EXPECT_EQ(page.GetGrid()->GetRowCount(), 1u);
        EXPECT_NE(sheet.GetRunFile(9), nullptr);
    }, true);
    EXPECT_EQ(OverlayNames(run), (std::vector<std::string>{"compared.vek"}));
}

// Members of the run's multi-logger set are not listed, come back first
// with their visibility, and take their places from the page's rows.
TEST_F(OverlaySheetTest, MultiLoggerMembersStayFirstAndCountTowardTheLimit)
{
    run.AddOverlay(MakeOverlayRun("member1.vek", 1, true));
    run.AddOverlay(MakeOverlayRun("member2.vek", 1, true));
    run.SetOverlayVisible(1, 0);
    AddOverlays({"other.vek"});
    RunSheet([](COverlayPropertySheet& sheet, COverlayPageVekfiles& page) {
        EXPECT_EQ(sheet.GetKeptOverlayCount(), 2);
        EXPECT_STREQ(sheet.GetRunFile(0)->GetFilename().GetString(), "other.vek");
        EXPECT_EQ(page.GetGrid()->GetRowCount(), 1u);
        EXPECT_EQ(page.GetMaxRows(), 8);
        sheet.SetRunFile(1, MakeOverlayRun("added.vek"));
    }, true);
    EXPECT_EQ(OverlayNames(run), (std::vector<std::string>{"member1.vek", "member2.vek", "other.vek", "added.vek"}));
    EXPECT_EQ(OverlayVisibility(run), (std::vector<int>{1, 0, 1, 1}));
}

// A live run's sheet cancels itself after two minutes and writes nothing.
TEST_F(OverlaySheetTest, ALiveRunsSheetCancelsItself)
{
    AddOverlays({"a.vek"});
    run.SetSeparateLoggerTabs(1, false);
    int interval = 0;
    EXPECT_EQ(RunSheet([&](COverlayPropertySheet& sheet, COverlayPageVekfiles&) {
        ASSERT_NE(sheet.GetCloseTimer(), nullptr);
        interval = static_cast<int>(sheet.GetCloseTimer()->GetInterval());
        EXPECT_TRUE(sheet.GetCloseTimer()->IsRunning());
        sheet.SetRunFileVisible(0, 0);
        sheet.OnCloseTimer();
    }, true), IDCANCEL);
    EXPECT_EQ(interval, COverlayPropertySheet::kLiveCloseTime);
    EXPECT_EQ(closedWithOk, 0);
    EXPECT_EQ(OverlayVisibility(run), (std::vector<int>{1}));
}

// The page on a run without overlays: the placeholder; a file chosen for
// it becomes row 1 with its name, a cancelled chooser restores the
// placeholder; survey and combined runs are read-only; a wave-solder run
// takes only wave-solder runs.
TEST_F(OverlaySheetTest, ThePageAddsRunFilesThroughTheChooser)
{
    const std::string other = SavedRun("other.vek", 1);
    const std::string wave = SavedRun("wave.vek", 2);
    std::vector<std::string> answers;
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            if (answers.empty())
                return false;
            paths.push_back(answers.front().c_str());
            answers.erase(answers.begin());
            return true;
        });
    std::vector<UINT> messages;
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.helpId);
        return IDOK;
    });

    RunSheet([&](COverlayPropertySheet& sheet, COverlayPageVekfiles& page) {
        EXPECT_TRUE(page.IsEmpty());
        EXPECT_TRUE(Enabled(page, IDC_OPV_ADD));
        EXPECT_FALSE(Enabled(page, IDC_OPV_REMOVE));
        page.OnAdd();   // cancelled
        EXPECT_TRUE(page.IsEmpty());
        EXPECT_EQ(sheet.GetRunFile(0), nullptr);
        answers = {other};
        page.OnAdd();
        EXPECT_FALSE(page.IsEmpty());
        ASSERT_NE(sheet.GetRunFile(0), nullptr);
        // The chosen folder and title (the suffix comes from the language pack).
        const CString name = page.GetGrid()->GetCellCStringValue(1, 2);
        EXPECT_EQ(name.Find(folder.path().toStdString().c_str()), 0) << name.GetString();
        EXPECT_NE(name.Find("/other"), -1) << name.GetString();
        EXPECT_EQ(sheet.GetRunFile(0)->GetFilename(), name);
        EXPECT_TRUE(page.GetGrid()->IsChecked(1, 1));
        EXPECT_TRUE(Enabled(page, IDC_OPV_REMOVE));
        answers = {wave};
        page.OnAdd();   // refused: the run is no wave-solder run
        EXPECT_EQ(sheet.GetRunFile(1), nullptr);
        EXPECT_EQ(page.GetGrid()->GetRowCount(), 1u);
    }, true);
    EXPECT_EQ(messages, (std::vector<UINT>{181}));
    ASSERT_EQ(run.GetOverlayCount(), 1);
    EXPECT_NE(std::string(run.GetOverlay(0)->GetFilename().GetString()).find("/other"), std::string::npos);

    for (int type : {4, 5, 6, 7, 11}) {
        SCOPED_TRACE(type);
        run.SetRunType(type);
        RunSheet([](COverlayPropertySheet& sheet, COverlayPageVekfiles& page) {
            EXPECT_TRUE(page.IsReadOnly());
            EXPECT_FALSE(Enabled(page, IDC_OPV_ADD));
            EXPECT_FALSE(Enabled(page, IDC_OPV_REMOVE));
            EXPECT_EQ(page.OnGridClick(1, 3), 0);
            EXPECT_TRUE(page.GetDlgItem(IDC_OPV_AS_RECORDED)->isHidden());
            EXPECT_TRUE(sheet.IsChanged());
        }, false);
    }
}

// A prediction file that loads but predicts nothing is refused with its
// message; without a predictor it is refused silently.
TEST_F(OverlaySheetTest, AnUnusablePredictionIsRefused)
{
    const CScopedStringTable texts({{1075, "pdn"}});   // the prediction files' extension
    const std::string path = folder.filePath(QStringLiteral("empty.pdn")).toStdString();
    CPredictor empty;
    CString error;
    ASSERT_TRUE(SavePredictionFile(&empty, path.c_str(), &error)) << error.GetString();
    std::vector<UINT> messages;
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.helpId);
        return IDOK;
    });
    RunSheet([&](COverlayPropertySheet&, COverlayPageVekfiles& page) {
        EXPECT_FALSE(page.ValidateRunFile(path.c_str()));
    }, false);
    EXPECT_TRUE(messages.empty());
    makePredictor = [] { return std::make_unique<CPredictor>(); };
    RunSheet([&](COverlayPropertySheet& sheet, COverlayPageVekfiles& page) {
        EXPECT_FALSE(page.ValidateRunFile(path.c_str()));
        EXPECT_EQ(sheet.GetRunFile(0), nullptr);
    }, false);
    EXPECT_EQ(messages, (std::vector<UINT>{387}));
}

// Ten rows fill the page: Add is off until Remove takes the last.
TEST_F(OverlaySheetTest, TenRowsFillThePage)
{
    for (int i = 0; i < 10; ++i)
        run.AddOverlay(MakeOverlayRun(("run" + std::to_string(i) + ".vek").c_str()));
    RunSheet([](COverlayPropertySheet& sheet, COverlayPageVekfiles& page) {
        EXPECT_EQ(page.GetGrid()->GetRowCount(), 10u);
        EXPECT_FALSE(Enabled(page, IDC_OPV_ADD));
        page.OnRemove();
        EXPECT_EQ(page.GetGrid()->GetRowCount(), 9u);
        EXPECT_EQ(sheet.GetRunFile(9), nullptr);
        EXPECT_TRUE(Enabled(page, IDC_OPV_ADD));
    }, true);
    EXPECT_EQ(run.GetOverlayCount(), 9);
}

} // namespace
