// The program as a user meets it: every command its menus, tool bars and
// context menus offer is handled by one of the command targets, in every
// product family; commands that run through several windows, from the menu.
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/app/ui/tests/app_startup_fixture.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/controls/ui/vantrel_tab_control.h"
#include "kalvix/dialogs/prediction_file.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/region.h"
#include "kalvix/model/curves/target_profile_construction.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/prediction/predictor/prediction_worker.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/prediction/tests/oven_fixture.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/prediction/ui/prediction_wizard.h"
#include "kalvix/prediction/ui/prediction_wizard_pages.h"
#include "kalvix/setup/ui/process/select_process_limits_dlg.h"
#include "kalvix/setup/ui/pass_fail_setup_dlg.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "platform/ui/file_dialog.h"
#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/workflows/ui/baseline_survey_pages.h"
#include "kalvix/workflows/ui/baseline_survey_wizard.h"
#include "kalvix/model/run/records/slope_marker.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/command.h"
#include "platform/ui/popup_menu.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QWidgetAction>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace program_commands_test {

using namespace app_startup_fixture;

// Gives access to how many slots listen to an action's trigger, for the
// menu entries that carry no command id. The actions are plain QActions, so
// the count is reached through a pointer to QObject's member, not by
// treating the action as one of these.
class CActionReceivers : public QAction
{
public:
    static int Count(const QAction* action)
    {
        int (QObject::*receiversOf)(const char*) const = &CActionReceivers::receivers;
        return (action->*receiversOf)(SIGNAL(triggered(bool)));
    }
};

// An entry the user could choose and nothing would happen: where it was
// offered, its text and its command id (0: an entry without one).
struct SDeadEntry
{
    std::string where;
    std::string text;
    UINT id = 0;
};

class ProgramCommandsTest : public StartupTest
{
protected:
    // Whether one of the program's command targets runs the command.
    static bool IsHandled(UINT id)
    {
        const CCommandRouter& router = CCommandRouter::Instance();
        for (CCommandRouter::Slot slot :
             {CCommandRouter::View, CCommandRouter::Document, CCommandRouter::Frame, CCommandRouter::Application})
            if (const CCmdTarget* target = router.GetTarget(slot); target != nullptr && target->HasCommandHandler(id))
                return true;
        return false;
    }

    // Every enabled entry of a menu (and its sub-menus) as the user sees it
    // when it opens: a command no target handles, or an entry without a
    // command that nothing listens to, is dead.
    void WalkMenu(QMenu& menu, const std::string& where, bool routerActions)
    {
        if (routerActions)
            CCommandRouter::Instance().UpdateMenu(&menu);
        emit menu.aboutToShow();
        for (QAction* action : menu.actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            if (QMenu* sub = action->menu()) {
                WalkMenu(*sub, where + " > " + sub->title().toStdString(), routerActions);
                continue;
            }
            Check(action, where);
        }
    }
    void Check(QAction* action, const std::string& where)
    {
        if (!action->isEnabled())
            return;
        ++walked;
        bool ok = false;
        const UINT id = action->data().toUInt(&ok);
        if (ok && id != 0) {
            if (!IsHandled(id))
                dead.push_back({where, action->text().toStdString(), id});
        } else if (CActionReceivers::Count(action) == 0) {
            dead.push_back({where, action->text().toStdString(), 0});
        }
    }
    // A context menu opened as the user opens it, walked instead of shown.
    template <typename Open>
    void WalkContextMenu(const std::string& where, Open open)
    {
        bool shown = false;
        kalvix::ui::CScopedPopupMenuHandler handler([&](QMenu& menu, const QPoint&) -> QAction* {
            shown = true;
            WalkMenu(menu, where, false);
            return nullptr;
        });
        open();
        EXPECT_TRUE(shown) << where << ": no menu opened";
    }

    // A marker's menu runs its entries through the graph's own route, not
    // the command targets: each enabled entry, chosen in turn on a fresh
    // marker, changes the run's markers or opens a window.
    template <typename Prepare, typename Open>
    void WalkMarkerMenu(const std::string& where, const CVekfile& run, Prepare prepare, Open open)
    {
        std::vector<QString> entries;
        {
            kalvix::ui::CScopedPopupMenuHandler list([&](QMenu& menu, const QPoint&) -> QAction* {
                for (QAction* action : menu.actions())
                    if (!action->isSeparator() && action->isVisible() && action->isEnabled())
                        entries.push_back(action->text());
                return nullptr;
            });
            prepare();
            open();
        }
        EXPECT_FALSE(entries.empty()) << where << ": no menu opened";
        for (const QString& entry : entries) {
            ++walked;
            prepare();
            const int memos = run.GetMemoCount(), slopes = run.GetSlopeMarkerCount();
            const size_t shown = messages.size();
            int windows = 0;
            kalvix::ui::CScopedModalLoopHandler modal([&](QDialog&) { return ++windows, IDCANCEL; });
            kalvix::ui::CScopedPopupMenuHandler choose([&](QMenu& menu, const QPoint&) -> QAction* {
                for (QAction* action : menu.actions())
                    if (action->text() == entry)
                        return action;
                return nullptr;
            });
            open();
            if (run.GetMemoCount() == memos && run.GetSlopeMarkerCount() == slopes && windows == 0 &&
                messages.size() == shown)
                dead.push_back({where, entry.toStdString(), 0});
        }
    }

    std::string Report() const
    {
        std::ostringstream out;
        for (const SDeadEntry& entry : dead)
            out << "\n  " << entry.where << ": \"" << entry.text << "\" (" << entry.id << ")";
        return out.str();
    }

    std::vector<SDeadEntry> dead;
    int walked = 0;
};

// One program start per family, the families one after the other: the main
// menu, every tool bar, and the context menus of the graph (the chart, a
// memo and a slope marker), of the run tab and of the analysis pane.
TEST_F(ProgramCommandsTest, EveryOfferedCommandIsHandledInEveryFamily)
{
    const struct
    {
        const char* name;
        int family;
    } families[] = {{"reflow", kProductReflow}, {"oven", kProductOven},   {"furnace", kProductFurnace},
                    {"food", kProductFood},     {"kiln", kProductKiln},   {"solar", kProductSolar}};
    const std::string runFile = WriteRunFile(folder.Path("Walk.vek"), 3, 60);
    for (const auto& f : families) {
        SCOPED_TRACE(f.name);
        SetFamily(f.family);
        FakeApp app(folder.Folder());
        ASSERT_TRUE(app.InitInstance({CString(runFile.c_str())}));
        CMainFrame* frame = app.GetMainFrame();
        CKalvixDoc* doc = app.GetDocument();
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(doc->GetVekfile(), nullptr);
        frame->resize(1000, 700);
        frame->show();
        QApplication::processEvents();
        const std::string family = f.name;

        for (QAction* top : frame->menuBar()->actions())
            if (QMenu* menu = top->menu())
                WalkMenu(*menu, family + " menu " + menu->title().toStdString(), true);
        for (QToolBar* bar : frame->findChildren<QToolBar*>()) {
            CCommandRouter::Instance().UpdateWidget(bar);
            // A bar's own widgets (the probe and logger buttons) are no
            // entries of their own.
            for (QAction* action : bar->actions())
                if (!action->isSeparator() && action->isVisible() && qobject_cast<QWidgetAction*>(action) == nullptr)
                    Check(action, family + " tool bar " + bar->objectName().toStdString());
        }

        CGraphView* graph = frame->GetGraphView();
        ASSERT_NE(graph, nullptr);
        graph->SetDisplayMode(0);
        WalkContextMenu(family + " graph", [&] { graph->ShowContextMenu(graph->GetProfileChart(), QPoint(20, 20)); });
        CVekfile* run = doc->GetVekfile();
        WalkMarkerMenu(
            family + " memo", *run,
            [&] {
                if (run->GetMemoCount() == 0)
                    run->AddMemoAtSample(0, 10, "memo");
            },
            [&] { graph->OnMemoContextMenu(0, QPoint(20, 20)); });
        WalkMarkerMenu(
            family + " slope marker", *run,
            [&] {
                if (run->GetSlopeMarkerCount() == 0)
                    run->AddSlopeMarker(CSlopeMarker());
            },
            [&] { graph->OnSlopeMarkerContextMenu(0, QPoint(20, 20)); });
        WalkContextMenu(family + " run tab", [&] { frame->OnRunTabClicked(true, QPoint(20, 20)); });

        CAnalysisView* analysis = frame->GetKalvixView() ? frame->GetKalvixView()->GetAnalysisView() : nullptr;
        ASSERT_NE(analysis, nullptr);
        const QList<CAnalysisGrid*> grids = analysis->findChildren<CAnalysisGrid*>();
        ASSERT_FALSE(grids.isEmpty()) << "the analysis pane shows the run's results";
        WalkContextMenu(family + " analysis pane",
                        [&] { grids.front()->OnRButtonClickedRowCol(0, 0, 0, CPoint(5, 5)); });
        frame->hide();
        app.ExitInstance();
    }
    EXPECT_GT(walked, 100) << "the walk reached the menus";
    EXPECT_TRUE(dead.empty()) << "entries offered that do nothing:" << Report();
}

// "Predict from the Run within Limits..." on a measured reflow run, as the
// user goes: the prediction wizard's choice of the current run, a limits file
// picked in the process-limits dialog, then the recipe search on the worker
// while the main window waits; its best recipe arrives as the prediction's
// run in a tab of its own. Cancelling the limits dialog starts nothing.

// Tools > Baseline Survey on another run file, through its pages to the save
// page: the folder it saves in takes the room beside Browse; Escape there
// leaves the document as it was (no "Untitled" survey asking to be saved),
// in the furnace and the oven installation alike.
TEST_F(ProgramCommandsTest, ABaselineSurveyOfARunFileCancelledOnItsSavePageLeavesNothing)
{
    for (const int family : {kProductFurnace, kProductOven}) {
        SCOPED_TRACE(family);
        SetFamily(family);
        const std::string runFile = folder.Path("Measured.vek");
        std::filesystem::copy_file(std::string(KALVIX_PROGRAM_DIR) + "/Samples/Sample Oven Run.vek", runFile,
                                   std::filesystem::copy_options::overwrite_existing);
        FakeApp app(folder.Folder());
        ASSERT_TRUE(app.InitInstance({CString(runFile.c_str())}));
        app.GetGlobalOptions()->SetVekfileDir(CString(folder.Path("A folder with a rather long name/for surveys").c_str()));
        CKalvixDoc* doc = app.GetDocument();
        ASSERT_EQ(doc->GetEntryCount(), 1);
        bool savePage = false;
        QString shown;
        QString whole;
        int labelWidth = 0;
        int roomWidth = 0;
        kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
            auto* wizard = qobject_cast<CBaseLineSurveyWizard*>(&dialog);
            if (wizard == nullptr)
                return static_cast<int>(QDialog::Rejected);
            wizard->EnsureInitialised();
            wizard->show();
            auto* first = dynamic_cast<CBaseLineSurveyWizardNewBaseline*>(wizard->GetShownPage());
            if (first == nullptr)
                return static_cast<int>(QDialog::Rejected);
            first->Choose(3);
            first->SetOtherFile(CString(runFile.c_str()));
            for (int next = 0; next < 8 && dynamic_cast<CBaseLineSurveyWizardSave*>(wizard->GetShownPage()) == nullptr;
                 ++next)
                wizard->OnNext();
            if (auto* save = dynamic_cast<CBaseLineSurveyWizardSave*>(wizard->GetShownPage())) {
                savePage = true;
                save->GetNameEdit()->setText("Line 3");
                QApplication::processEvents();
                shown = save->GetShownPathText();
                whole = save->GetPathText();
                const auto* label = save->GetDlgItemAs<QLabel>(CBaseLineSurveyWizardSave::IDC_PATH);
                const auto* browse = save->GetDlgItemAs<QPushButton>(CBaseLineSurveyWizardSave::IDC_BROWSE);
                labelWidth = label != nullptr ? label->width() : 0;
                roomWidth = browse != nullptr ? browse->x() - save->contentsRect().left() : 0;
            }
            // Escape.
            wizard->reject();
            return static_cast<int>(QDialog::Rejected);
        });
        CCommandRouter::Instance().UpdateActions();
        QAction* baseline = CCommandRouter::Instance().Action(ID_BASELINE_SURVEY_WIZARD);
        ASSERT_NE(baseline, nullptr);
        ASSERT_TRUE(baseline->isEnabled());
        baseline->trigger();
        ASSERT_TRUE(savePage) << "the wizard did not reach its save page";
        EXPECT_TRUE(whole.endsWith("/Line 3")) << whole.toStdString();
        // The folder takes the room beside Browse, and its end (the
        // survey's own name) is shown.
        EXPECT_GT(labelWidth, roomWidth * 3 / 4) << "the folder is squeezed to the width of its cut text";
        EXPECT_TRUE(shown.endsWith("/Line 3")) << shown.toStdString();
        EXPECT_GT(shown.size(), 30) << shown.toStdString();
        EXPECT_EQ(doc->GetEntryCount(), 1) << "the cancelled survey left a run behind";
        EXPECT_FALSE(doc->IsEntryModified(0));
        EXPECT_EQ(doc->GetCurrentIndex(), 0);
        app.ExitInstance();
    }
}

TEST_F(ProgramCommandsTest, PredictionFromTheRunWithinLimitsSearchesOnTheWorker)
{
    // Two probes rising through five zones of 500 mm at 0.6 m/min.
    COven oven;
    oven_fixture::SetZones(oven, 0, {500, 500, 500, 500, 500});
    std::vector<std::vector<double>> traces(2, std::vector<double>(300));
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < 300; ++i)
            traces[static_cast<size_t>(p)][static_cast<size_t>(i)] =
                std::round((25 + 200 * (1 - std::exp(-i / (80.0 + 20 * p)))) * 10) / 10;
    std::unique_ptr<CVekfile> measured =
        oven_fixture::MakeRun(oven, oven_fixture::MakeRecipe({150, 180, 200, 240, 250}, 0.01), traces, 1000);
    const std::string runFile = folder.Path("Measured.vek");
    ASSERT_TRUE(WriteSampleRun(measured.get(), runFile.c_str()));
    // The limits file, in the folder the dialog lists.
    const std::string limitsFolder = folder.Path("Limits");
    std::filesystem::create_directories(limitsFolder);
    CRecipePredictionProcessLimits limits;
    limits.m_liquidusTemperature = CDegreesC(200, 1);
    limits.m_minimumPeakTemperature = CDegreesC(215, 1);
    limits.m_maximumPeakTemperature = CDegreesC(235, 1);
    limits.m_minimumTimeAboveLiquidus = CMilliseconds(40000);
    limits.m_maximumTimeAboveLiquidus = CMilliseconds(90000);
    limits.m_conveyorSpeed = 0.01;
    ASSERT_TRUE(SaveProcessLimitsFile(&limits, CString((limitsFolder + "/Paste.plm").c_str())));

    SetFamily(kProductReflow);
    FakeApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({CString(runFile.c_str())}));
    app.GetGlobalOptions()->SetToleranceDir(CString(limitsFolder.c_str()));
    CMainFrame* frame = app.GetMainFrame();
    CKalvixDoc* doc = app.GetDocument();
    ASSERT_EQ(doc->GetEntryCount(), 1);

    for (bool chooseLimits : {false, true}) {
        SCOPED_TRACE(chooseLimits ? "limits chosen" : "limits dialog cancelled");
        bool offeredRun = false;
        int limitsListed = -1;
        kalvix::ui::CScopedModalLoopHandler windows([&](QDialog& dialog) {
            if (auto* wizard = qobject_cast<CPredictionWizard*>(&dialog)) {
                wizard->show();
                QApplication::processEvents();
                offeredRun = wizard->GetKindPage()->GetKindButton(2)->isEnabled();
                wizard->GetKindPage()->GetKindButton(2)->setChecked(true);
                wizard->GetButton(CWizard::NextButton)->click();
                QApplication::processEvents();
                return wizard->result();
            }
            if (auto* chooser = qobject_cast<CSelectProcessLimitsDlg*>(&dialog)) {
                CFileListBox* files = chooser->GetFileList();
                limitsListed = files->count();
                if (!chooseLimits)
                    return static_cast<int>(IDCANCEL);
                files->setCurrentRow(0);
                chooser->GetDlgItemAs<QPushButton>(IDOK)->click();
                return chooser->result();
            }
            return static_cast<int>(IDCANCEL);
        });
        EXPECT_TRUE(CCommandRouter::Instance().Execute(ID_PREDICT_FROM_RUN_LIMITS));
        EXPECT_TRUE(offeredRun) << "the measured run may be predicted from";
        EXPECT_EQ(limitsListed, 1);
        if (!chooseLimits) {
            EXPECT_EQ(doc->FindPredictor(), nullptr);
            EXPECT_TRUE(frame->isEnabled());
            continue;
        }
        // The search runs on the worker; the window waits until it is done.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while ((IsPredictionThreadRunning() || !frame->isEnabled()) && std::chrono::steady_clock::now() < deadline)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(frame->isEnabled()) << "the search ended";
        int index = -1;
        CPredictor* predictor = doc->FindPredictor(&index);
        ASSERT_NE(predictor, nullptr) << messages.size() << (messages.empty() ? "" : messages.back());
        EXPECT_EQ(predictor->GetKind(), 3);
        ASSERT_NE(predictor->GetProcessLimits(), nullptr);
        EXPECT_DOUBLE_EQ(predictor->GetProcessLimits()->m_maximumPeakTemperature.GetCelsius(), 235.0);
        EXPECT_GT(predictor->GetRecipeCount(), 0) << "recipes within the limits were found";
        EXPECT_EQ(doc->GetCurrentIndex(), index) << "the prediction is shown";
        EXPECT_NE(doc->GetVekfile(), nullptr);
        EXPECT_EQ(frame->GetRunTabStrip()->count(), 2) << "in a tab of its own";
    }
    app.ExitInstance();
}

// The prediction wizard's recipe search over a folder, run at once: a
// folder without recipe files and one whose files hold no recipe each say
// so, and leave no prediction behind; a folder holding a recipe gives its
// predicted profile in a prediction tab.
TEST_F(ProgramCommandsTest, ARecipeFolderSearchSaysWhyItFoundNothing)
{
    const auto sample = [this](const std::string& name) {
        const std::string copy = folder.Path(name);
        std::filesystem::copy_file(std::string(KALVIX_PROGRAM_DIR) + "/Samples/" + name, copy,
                                   std::filesystem::copy_options::overwrite_existing);
        return copy;
    };
    const std::string oven = sample("Sample Reflow Oven.ovn");
    const std::string target = sample("Sample Reflow Curve.tol");
    const std::string recipe = sample("Sample Reflow Recipe.rcx");
    const std::string board = folder.Path("board.pcb");
    std::unique_ptr<CNodedPcb> imported(oven_fixture::ImportSampleBoard(
        (std::string(KALVIX_SOURCE_DIR) + "/kalvix/prediction/tests/data/idf/sample_board.emn").c_str(), 3));
    ASSERT_TRUE(imported && SaveProduct(imported.get(), board.c_str()));
    const std::string recipes = folder.Path("Recipes");
    std::filesystem::create_directories(recipes);

    SetFamily(kProductReflow);
    FakeApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({}));
    CKalvixDoc* doc = app.GetDocument();
    CStringTable::Instance().Set(1175, "no recipe files");
    CStringTable::Instance().Set(1176, "no recipes");
    CScopedCommandRunner<SPredictionWizardRequest> wizard([&](SPredictionWizardRequest& request) {
        request.mode = 0;
        request.ovenPath = oven.c_str();
        request.boardPath = board.c_str();
        request.targetPath = target.c_str();
        request.recipeFolder = recipes.c_str();
        request.inBackground = false;
        return IDOK;
    });
    struct SCase
    {
        const char* file;       // what the folder holds
        const char* contents;
        const char* said;
    };
    for (const SCase& c : {SCase{nullptr, nullptr, "no recipe files"}, SCase{"Notes.rcx", "not a recipe", "no recipes"}}) {
        SCOPED_TRACE(c.said);
        if (c.file != nullptr)
            std::ofstream(recipes + "/" + c.file) << c.contents;
        messages.clear();
        EXPECT_TRUE(CCommandRouter::Instance().Execute(ID_PREDICTION_WIZARD));
        EXPECT_EQ(messages, std::vector<std::string>{c.said});
        EXPECT_EQ(doc->FindPredictor(), nullptr) << "no prediction is left behind";
    }
    std::filesystem::copy_file(recipe, recipes + "/Sample.rcx");
    messages.clear();
    EXPECT_TRUE(CCommandRouter::Instance().Execute(ID_PREDICTION_WIZARD));
    int index = -1;
    CPredictor* predictor = doc->FindPredictor(&index);
    ASSERT_NE(predictor, nullptr) << (messages.empty() ? std::string() : messages.back());
    EXPECT_EQ(predictor->GetKind(), 0);
    EXPECT_GT(predictor->GetRecipeCount(), 0);
    EXPECT_EQ(doc->GetCurrentIndex(), index) << "the prediction is shown";

    // The target profile's reflow region gives the search its targets, and
    // the predicted profile's reflow results are judged by them.
    const std::unique_ptr<CTargetProfileEditParameters> regions =
        CTargetProfileConstruction::LoadEditParameters(target.c_str());
    ASSERT_NE(regions, nullptr);
    const CReflowRegion* reflow = regions->GetReflowRegion();
    ASSERT_NE(reflow, nullptr);
    EXPECT_DOUBLE_EQ(predictor->GetLiquidusTemperature().GetCelsius(), reflow->m_liquidus.GetCelsius());
    EXPECT_DOUBLE_EQ(predictor->GetMaximumPeakTemperature().GetCelsius(), reflow->m_maximumPeak.GetCelsius());
    EXPECT_DOUBLE_EQ(predictor->GetMinimumPeakTemperature().GetCelsius(), reflow->m_minimumPeak.GetCelsius());
    EXPECT_EQ(predictor->GetMaximumTimeAboveLiquidus().GetMilliseconds(),
              reflow->m_timeAboveLiquidus.m_maximum.GetMilliseconds());
    EXPECT_EQ(predictor->GetMinimumTimeAboveLiquidus().GetMilliseconds(),
              reflow->m_timeAboveLiquidus.m_minimum.GetMilliseconds());
    double steepest = 0.0;
    ASSERT_TRUE(regions->GetHighestRegionSlope(steepest));
    EXPECT_DOUBLE_EQ(predictor->GetHighestRegionTemperature(), steepest);
    const CVekfile* shown = doc->GetVekfile();
    ASSERT_NE(shown, nullptr);
    const CAnalysis* peak = nullptr;
    for (int i = 0; i < shown->GetResultsSetCount() && peak == nullptr; ++i)
        if (const CResultsSet* set = shown->GetResultsSet(i); set != nullptr && set->GetCategory() == 1)
            for (int a = 0; a < set->GetAnalysisCount() && peak == nullptr; ++a)
                if (set->GetAnalysis(a)->GetType() == 2)
                    peak = set->GetAnalysis(a);
    ASSERT_NE(peak, nullptr) << "the reflow set holds the peak";
    EXPECT_TRUE(peak->IsEnabled());
    ASSERT_NE(peak->GetParameters(), nullptr);
    bool highestPeakAlarm = false;
    for (int i = 0; i < peak->GetParameters()->GetAlarmParametersCount(); ++i)
        if (const auto* alarm = dynamic_cast<const CAlarmParametersDouble*>(peak->GetParameters()->GetAlarmParameters(i)))
            highestPeakAlarm = highestPeakAlarm ||
                               (alarm->GetAlarmId() == 1 && alarm->IsEnabled() &&
                                std::abs(alarm->GetValue() - reflow->m_maximumPeak.GetCelsius()) < 1e-9);
    EXPECT_TRUE(highestPeakAlarm);
    app.ExitInstance();
}

// The pass/fail limits taken from a process file are read as the document
// opens process files: an older file, whose product value limits are kept
// under their former kind, still switches the product value section on.
TEST_F(ProgramCommandsTest, PassFailLimitsImportedFromAnOlderProcessFileKeepTheirProductValue)
{
    CProcessFile older;
    older.CreateDefaultParts();
    CRecipe* recipe = older.GetRecipe();
    ASSERT_NE(recipe, nullptr);
    recipe->RemoveAllAnalysisParameters();
    auto* value = new CVantrelValueAnalysisParameters;
    value->SetType(22);
    value->AddCureSchedule(CCureSchedule(1));
    value->AddAlarmParameters(new CAlarmParametersDouble(1, 250.0, 1, -1));
    recipe->AddAnalysisParameters(value);
    const std::string path = folder.Path("Older line.pro");
    ASSERT_TRUE(SaveProcessFile(&older, CString(path.c_str())));

    FakeApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({}));
    COvenPassFailParameters parameters;
    CPassFailSetupDlg dialog(app.GetMainFrame()->GetWindow(), &parameters, 21);
    dialog.EnsureInitialised();
    ASSERT_EQ(dialog.IsDlgButtonChecked(CPassFailSetupDlg::IDC_VALUE_ON), 0u);
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths = {CString(path.c_str())};
            return true;
        });
    dialog.GetDlgItemAs<QPushButton>(CPassFailSetupDlg::IDC_IMPORT)->click();
    EXPECT_EQ(dialog.GetDlgItemText(CPassFailSetupDlg::IDC_DESCRIPTION), CString("Older line"));
    EXPECT_EQ(dialog.IsDlgButtonChecked(CPassFailSetupDlg::IDC_VALUE_ON), 1u);
}

}  // namespace program_commands_test
