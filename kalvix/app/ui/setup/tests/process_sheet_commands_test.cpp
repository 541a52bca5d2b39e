// The process sheet as the document opens it for the current run: an alarm
// added on the maximum/minimum page and accepted with OK reaches the run's
// own process file.
#include "grid/grid.h"
#include "kalvix/analysisui/ui/alarm_grids/max_min_alarm_grid.h"
#include "kalvix/analysisui/ui/bakechart/process_recipe_bake_chart_page.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/setup/process_sheet_commands.h"
#include "kalvix/controls/ui/hover_control.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/setup/ui/process_file_password_dlg.h"
#include "kalvix/setup/ui/process_overview_page.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/setup/ui/process/simplified_process_details_dlg.h"
#include "kalvix/setup/ui/process_property_sheet.h"
#include "kalvix/setup/ui/recipe/process_analysis_max_min_page.h"
#include "kalvix/setup/ui/recipe/process_calculations_page.h"
#include "kalvix/setup/ui/recipe/tests/analyses_bytes.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/wait_for_events.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/setup/ui/recipe/process_analysis_page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <utility>
#include <vector>

namespace process_sheet_commands_test {

using namespace app_ui_fixture;

// A run of two probes with the document's default set-up, the current entry.
CVekfile* AddCurrentRun(CKalvixDoc& doc, FakeFrame& frame, ScratchFolder& folder)
{
    std::unique_ptr<CVekfile> made = MakeRun(2, 100);
    CVekfile* run = made.get();
    doc.SetUpProcessFileDefaults(run);
    const std::string path = folder.Path("run.vek");
    run->SetFilename(path.c_str());
    doc.AppendEntry(path.c_str(), made.release());
    frame.AddRunTab("x", "", TRUE, FALSE, -1);
    doc.SetCurrentEntry(0);
    return run;
}

// The sheet's calculations page made the active page (null: none).
CPPageProcessRecipeCalculationsDlg* ShowCalculations(CPSheetProcess& sheet)
{
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        if (auto* calculations = dynamic_cast<CPPageProcessRecipeCalculationsDlg*>(sheet.GetPage(i))) {
            sheet.SetActivePage(i);
            calculations->resize(800, 500);
            calculations->OnSetActive();
            return calculations;
        }
    return nullptr;
}

// An oven installation's document with the process sheet registered and a
// run of two probes as its current entry.
class ProcessSheetOnTheCurrentRun : public ::testing::Test
{
protected:
    ProcessSheetOnTheCurrentRun()
    {
        options.SetIniFile(folder.Path("Vantrel.ini"));
        features.BuildDefaults();
        // The pages reach the options and the formatter through the services.
        app.options = &options;
        app.unitsFormatter = &formatter;
        doc.SetFrame(&frame);
        doc.SetOptions(&options);
        doc.SetCustomizeableFeatures(&features);
        doc.SetProductFamily(kProductOven);
        RegisterProcessSheet(doc, {});
        run = AddCurrentRun(doc, frame, folder);
    }

    ScratchFolder folder;
    CGlobalOptions options{kProductOven};
    CCustomizeableFeatures features{kProductOven};
    CUnitsFormatter formatter;
    CFakeAppServices app;
    FakeFrame frame;
    CKalvixDoc doc;
    // Keeps the file-sheet runner of the other tests once this one ends.
    CScopedCommandRunner<SSetUpFileSheetRequest> fileSheets{[](SSetUpFileSheetRequest&) { return IDCANCEL; }};
    CVekfile* run = nullptr;
};

// The same document with simplified process editing: the run's process
// opens in the one-page details dialog.
class SimplifiedProcessEditing : public ProcessSheetOnTheCurrentRun
{
protected:
    SimplifiedProcessEditing() { doc.SetSimplifiedProcessEditing(true); }

    CScopedCommandRunner<SBakeChartDefinitionSheetRequest> keep{
        [](SBakeChartDefinitionSheetRequest&) { return IDCANCEL; }};
};

TEST_F(ProcessSheetOnTheCurrentRun, AMaximumAlarmAcceptedWithOkReachesTheRun)
{
    ASSERT_NE(run->GetProcessFile()->GetRecipe()->FindAnalysisParameters(2, 0), nullptr);

    bool added = false;
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
        auto* sheet = dynamic_cast<CPSheetProcess*>(&dialog);
        if (sheet == nullptr)
            return IDCANCEL;
        if (CPPageProcessRecipeCalculationsDlg* calculations = ShowCalculations(*sheet)) {
            CPPageProcessAnalysisMaxMinDlg* maxMin = nullptr;
            for (int row = 0; row < calculations->GetList()->count() && maxMin == nullptr; ++row) {
                calculations->GetList()->setCurrentRow(row);
                calculations->OnAnalysisSelChange();
                maxMin = dynamic_cast<CPPageProcessAnalysisMaxMinDlg*>(calculations->GetCurrentPage());
            }
            // A maximum-above alarm at 150 degrees: the run's hotter probe
            // reaches about 220.
            if (maxMin != nullptr) {
                maxMin->OnConditionalAlarms();
                maxMin->OnAddAlarm();
                CMaxMinAlarmGrid* grid = maxMin->GetGrid();
                const ROWCOL last = grid->GetRowCount();
                grid->SetValueRange(CGXRange(last, grid->m_nCheckCol), "1");
                grid->SetValueRange(CGXRange(last, grid->m_nValueCol), "150");
                added = true;
            }
        }
        sheet->OnOK();
        return sheet->m_bAccepted ? IDOK : IDCANCEL;
    });
    doc.OnEditProcessFile();
    ASSERT_TRUE(added);
    const auto* maxMin = dynamic_cast<const CMaximumMinimumAnalysisParameters*>(
        run->GetProcessFile()->GetRecipe()->FindAnalysisParameters(2, 0));
    ASSERT_NE(maxMin, nullptr);
    ASSERT_GT(maxMin->GetAlarmParametersCount(), 0);
    EXPECT_EQ(maxMin->GetAlarmParameters(maxMin->GetAlarmParametersCount() - 1)->GetAlarmType(),
              CMaximumMinimumAnalysisParameters::alarmMaximumAbove);
    EXPECT_DOUBLE_EQ(maxMin->GetAlarmParameters(maxMin->GetAlarmParametersCount() - 1)->GetDoubleValue(), 150);
    doc.SetFrame(nullptr);
}

// Set-up > Open Recipe on a recipe locked by its password: every analysis of
// the sheet's calculations page is shown read-only, its alarm buttons do
// nothing and leaving each page stores nothing into the recipe.
TEST_F(ProcessSheetOnTheCurrentRun, ALockedRecipeOpenedAloneShowsEveryAnalysisReadOnly)
{
    const std::string path = folder.Path("locked.rcx");
    {
        std::unique_ptr<CRecipe> recipe(doc.CreateDefaultRecipe());
        ASSERT_NE(recipe, nullptr);
        recipe->CreateDefaultAnalyses();
        recipe->SetPassword("secret");
        ASSERT_TRUE(SaveRecipe(recipe.get(), path.c_str()));
    }
    kalvix::ui::CScopedMessageBoxHandler boxes([](const kalvix::ui::SMessageBoxRequest&) { return IDOK; });
    std::vector<std::string> shown;
    std::string before, after;
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
        auto* sheet = dynamic_cast<CPSheetProcess*>(&dialog);
        if (sheet == nullptr)
            return IDCANCEL;
        const CRecipe* recipe = sheet->GetProcessFile()->GetRecipe();
        before = AnalysesBytes(*recipe);
        if (CPPageProcessRecipeCalculationsDlg* calculations = ShowCalculations(*sheet)) {
            EXPECT_FALSE(calculations->IsEditable());
            QListWidget* list = calculations->GetList();
            for (int row = 0; row < list->count(); ++row) {
                list->setCurrentRow(row);
                calculations->OnAnalysisSelChange();
                CPPageProcessAnalysisDlg* page = calculations->GetCurrentPage();
                if (page == nullptr) {
                    ADD_FAILURE() << "no page for row " << row;
                    continue;
                }
                const std::string name = list->item(row)->text().toStdString();
                SCOPED_TRACE(name);
                shown.push_back(name);
                EXPECT_FALSE(page->IsEditable());
                for (QWidget* control : page->findChildren<QWidget*>())
                    if ((qobject_cast<QLineEdit*>(control) || qobject_cast<QAbstractButton*>(control) ||
                         qobject_cast<QComboBox*>(control)) &&
                        control->isVisibleTo(page)) {
                        EXPECT_FALSE(control->isEnabled()) << control->metaObject()->className();
                    }
                page->OnConditionalAlarms();
                page->OnAddAlarm();
                page->OnDeleteAlarm();
            }
            EXPECT_TRUE(calculations->UpdateData(TRUE));
        }
        after = AnalysesBytes(*recipe);
        return IDCANCEL;
    });
    auto chooser = ChooseFileOnce(path);
    doc.OnCmdMsg(ID_EDIT_RECIPE, nullptr);
    EXPECT_GE(shown.size(), 3u) << "the recipe's analyses are listed";
    EXPECT_FALSE(before.empty());
    EXPECT_TRUE(after == before) << "a locked recipe keeps its analyses";
    doc.SetFrame(nullptr);
}

// The overview page's recipe wizard, from Edit Process File on the current
// run: the wizard works on a process file of its own, and the recipe it
// made (accepted with OK) becomes the sheet's and, with the sheet's OK, the
// run's; a cancelled wizard changes nothing.
TEST_F(ProcessSheetOnTheCurrentRun, TheOverviewPagesRecipeWizardGivesTheRunItsRecipe)
{
    for (const int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        const CString before = run->GetProcessFile()->GetRecipe()->GetName();
        std::vector<bool> ownFile;
        CScopedCommandRunner<SRecipeSetupWizardRequest> wizard([&](SRecipeSetupWizardRequest& request) {
            ownFile.push_back(request.file != nullptr && request.file != run->GetProcessFile()
                              && request.recipe != nullptr && request.recipe == request.file->GetRecipe());
            if (request.recipe != nullptr)
                request.recipe->SetName("made by the wizard");
            return answer;
        });
        bool clicked = false;
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
            auto* sheet = dynamic_cast<CPSheetProcess*>(&dialog);
            if (sheet == nullptr)
                return IDCANCEL;
            for (int i = 0; i < sheet->GetPageCount(); ++i) {
                auto* overview = dynamic_cast<CPPageProcessOverviewDlg*>(sheet->GetPage(i));
                if (overview == nullptr)
                    continue;
                sheet->SetActivePage(i);
                // A click on the recipe link starts the wizard.
                if (auto* link = qobject_cast<CHoverControl*>(
                        overview->GetDlgItem(CPPageProcessOverviewDlg::IDC_RECIPE_WIZARD))) {
                    const QPointF at(link->width() / 2.0, link->height() / 2.0);
                    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                    QApplication::sendEvent(link, &release);
                    clicked = kalvix::ui::test::ProcessEventsUntil([&] { return !ownFile.empty(); });
                }
            }
            sheet->OnOK();
            return sheet->m_bAccepted ? IDOK : IDCANCEL;
        });
        doc.OnEditProcessFile();
        ASSERT_TRUE(clicked);
        EXPECT_EQ(ownFile, std::vector<bool>{true});
        EXPECT_EQ(run->GetProcessFile()->GetRecipe()->GetName(), answer == IDOK ? CString("made by the wizard") : before);
    }
    doc.SetFrame(nullptr);
}

// The run properties' Details run the same sheet on the dialog's scratch
// copy, read only when the dialog asks (a line-speed copy's set-up); the
// sheet has the document's prediction mode from Details and from Edit
// Process File alike, which keeps a line-speed copy's set-up read only too.
TEST_F(ProcessSheetOnTheCurrentRun, RunPropertiesDetailsRunTheSheetOnTheScratchCopy)
{

    // Per sheet shown: read only, prediction mode.
    std::vector<std::pair<int, int>> sheets;
    std::vector<const CProcessFile*> edited;
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
        auto* sheet = dynamic_cast<CPSheetProcess*>(&dialog);
        if (sheet == nullptr)
            return IDCANCEL;
        sheets.emplace_back(sheet->IsReadOnly(), sheet->GetPredictionMode());
        edited.push_back(sheet->GetProcessFile());
        return IDCANCEL;
    });
    std::vector<const CProcessFile*> scratches;
    CScopedCommandRunner<SRunPropertiesRequest> properties([&](SRunPropertiesRequest& request) {
        EXPECT_TRUE(request.editProcessDetails);
        CProcessFile scratch(*request.run->GetProcessFile());
        scratches.push_back(&scratch);
        if (request.editProcessDetails) {
            EXPECT_FALSE(request.editProcessDetails(scratch, request.run->GetRunType() == 11));
        }
        return IDCANCEL;
    });
    doc.OnCmdMsg(ID_RUN_PROPERTIES, nullptr);
    run->SetRunType(11);
    doc.OnCmdMsg(ID_RUN_PROPERTIES, nullptr);
    EXPECT_EQ(edited, scratches);
    // A prediction open beside the run: its kind is the document's mode.
    auto* predictor = new CPredictor;
    predictor->SetKind(3);
    predictor->AdoptPredictedRun(MakeRun(2, 40).release());
    doc.AppendEntry("", predictor);
    frame.AddRunTab("prediction", "", TRUE, FALSE, -1);
    doc.SetCurrentEntry(0);
    ASSERT_EQ(doc.GetPredictionMode(), 3);
    doc.OnCmdMsg(ID_RUN_PROPERTIES, nullptr);
    doc.OnCmdMsg(ID_EDIT_PROCESS_FILE, nullptr);
    run->SetRunType(0);
    doc.OnCmdMsg(ID_EDIT_PROCESS_FILE, nullptr);
    EXPECT_EQ(sheets, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 3}, {1, 3}, {0, 3}}));
    doc.CloseAllEntries();
    doc.SetFrame(nullptr);
}

// With simplified process editing a line-speed copy keeps its set-up as the
// sheet keeps it: the oven, zones, product and file controls are off, the
// password stays as it is, an Append pressed and OK change nothing;
// the limits pages still take edits. Any other run is edited as usual.
TEST_F(SimplifiedProcessEditing, ALineSpeedCopyKeepsItsSetUp)
{
    struct SLook
    {
        bool append, ovenType, loadOven, saveAs, password, limitsEditable;
    };
    std::vector<SLook> seen;
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& shown) {
        auto* details = dynamic_cast<CSimplifiedProcessDetailsDlg*>(&shown);
        if (details == nullptr)
            return IDCANCEL;
        details->EnsureInitialised();
        const auto enabled = [&](int id) { return details->GetDlgItem(id)->isEnabled(); };
        QListWidget* analyses = details->GetAnalysisList();
        bool limitsEditable = false;
        if (analyses->count() > 0) {
            analyses->setCurrentRow(0);
            details->OnAnalysisSelected();
            limitsEditable = details->GetShownAnalysisPage() != nullptr &&
                             details->GetShownAnalysisPage()->IsEditable() != FALSE;
        }
        seen.push_back({enabled(CSimplifiedProcessDetailsDlg::IDC_APPEND_ZONE),
                        enabled(CSimplifiedProcessDetailsDlg::IDC_OVEN_TYPE),
                        enabled(CSimplifiedProcessDetailsDlg::IDC_LOAD_OVEN),
                        enabled(CSimplifiedProcessDetailsDlg::IDC_SAVE_PROCESS_AS),
                        enabled(CSimplifiedProcessDetailsDlg::IDC_PASSWORD), limitsEditable});
        details->GetDlgItemAs<QAbstractButton>(CSimplifiedProcessDetailsDlg::IDC_APPEND_ZONE)->click();
        details->GetDlgItemAs<QAbstractButton>(IDOK)->click();
        if (details->GetEndCode() == 0)
            details->EndDialog(IDCANCEL);
        return details->GetEndCode();
    });
    struct SCase
    {
        int runType;
        bool setUpEditable;
        bool passwordChangeable;
    };
    for (const SCase& c : {SCase{11, false, false}, SCase{0, true, true}}) {
        run->SetRunType(c.runType);
        const int zones = run->GetProcessFile()->GetOven()->GetZoneCount(0, 1);
        seen.clear();
        doc.OnCmdMsg(ID_EDIT_PROCESS_FILE, nullptr);
        ASSERT_EQ(seen.size(), 1u) << c.runType;
        const SLook& look = seen.front();
        EXPECT_EQ(look.append, c.setUpEditable) << c.runType;
        EXPECT_EQ(look.ovenType, c.setUpEditable) << c.runType;
        EXPECT_EQ(look.loadOven, c.setUpEditable) << c.runType;
        EXPECT_EQ(look.saveAs, c.setUpEditable) << c.runType;
        EXPECT_EQ(look.password, c.passwordChangeable) << c.runType;
        EXPECT_TRUE(look.limitsEditable) << c.runType;
        EXPECT_EQ(run->GetProcessFile()->GetOven()->GetZoneCount(0, 1), zones + (c.setUpEditable ? 1 : 0))
            << c.runType;
    }
    doc.CloseAllEntries();
    doc.SetFrame(nullptr);
}

// Set-up > Open Bake Chart Definition shows the file in the sheet's bake
// chart page alone (it did nothing: the request had no runner).
TEST(ProcessSheetCommandsTest, ABakeChartDefinitionOpensInTheBakeChartPageAlone)
{
    ScratchFolder folder;
    CGlobalOptions options{kProductOven};
    options.SetIniFile(folder.Path("Vantrel.ini"));
    CUnitsFormatter formatter;
    CFakeAppServices app;
    app.options = &options;
    app.unitsFormatter = &formatter;
    FakeFrame frame;
    CKalvixDoc doc;
    doc.SetFrame(&frame);
    doc.SetOptions(&options);
    doc.SetProductFamily(kProductOven);
    CScopedCommandRunner<SSetUpFileSheetRequest> fileSheets{[](SSetUpFileSheetRequest&) { return IDCANCEL; }};
    CScopedCommandRunner<SBakeChartDefinitionSheetRequest> keep{
        [](SBakeChartDefinitionSheetRequest&) { return IDCANCEL; }};
    RegisterProcessSheet(doc, {});

    CProcessFile file;
    CRecipe* recipe = doc.CreateDefaultRecipe();
    ASSERT_NE(recipe, nullptr);
    recipe->CreateDefaultAnalyses();
    file.SetRecipe(recipe, 1);
    std::vector<std::string> pages;
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
        auto* sheet = dynamic_cast<CPSheetProcess*>(&dialog);
        if (sheet == nullptr)
            return IDCANCEL;
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            pages.push_back(dynamic_cast<CPPageProcessRecipeBakeChartDlg*>(sheet->GetPage(i)) ? "bake chart" : "other");
        return IDCANCEL;
    });
    SBakeChartDefinitionSheetRequest request{&file, nullptr};
    const std::optional<int> answer = CCommandRunners::Run(request);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, IDCANCEL);
    EXPECT_EQ(pages, std::vector<std::string>{"bake chart"});
}

// With simplified process editing the run's process details open on one
// page, on a copy that only OK hands back; a process file edited by itself
// opens there too, without OK. A reflow installation's dialog numbers the
// heated zones.
TEST_F(SimplifiedProcessEditing, TheRunsProcessIsEditedOnOnePage)
{
    const int zones = run->GetProcessFile()->GetOven()->GetZoneCount(0, 1);

    std::vector<bool> processFileModes;
    std::vector<bool> heatedNumbering;
    int answer = IDCANCEL;
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& shown) {
        auto* details = dynamic_cast<CSimplifiedProcessDetailsDlg*>(&shown);
        if (details == nullptr)
            return IDCANCEL;
        details->EnsureInitialised();
        processFileModes.push_back(details->IsProcessFileMode());
        heatedNumbering.push_back(details->HasHeatedZoneNumbering());
        details->OnAppendZone();
        if (answer == IDOK)
            details->OnOK();
        else
            details->EndDialog(IDCANCEL);
        return details->GetEndCode();
    });
    doc.OnCmdMsg(ID_EDIT_PROCESS_FILE, nullptr);
    EXPECT_EQ(run->GetProcessFile()->GetOven()->GetZoneCount(0, 1), zones);
    answer = IDOK;
    doc.OnCmdMsg(ID_EDIT_PROCESS_FILE, nullptr);
    EXPECT_EQ(run->GetProcessFile()->GetOven()->GetZoneCount(0, 1), zones + 1);

    CProcessFile alone(*run->GetProcessFile());
    SSetUpFileSheetRequest request;
    request.processFile = &alone;
    request.fileKind = 1;
    CCommandRunners::Run(request);
    EXPECT_EQ(processFileModes, (std::vector<bool>{false, false, true}));
    doc.SetProductFamily(kProductReflow);
    CCommandRunners::Run(request);
    EXPECT_EQ(heatedNumbering, (std::vector<bool>{false, false, false, true}));
}

// With simplified process editing a process file with a password opens on
// the one-page dialog read-only: nothing there edits it and OK hands
// nothing back. The password button asks for the password; a wrong one
// leaves the file locked, the right one unlocks it and the edits reach the
// run. A locked file edited by itself closes without asking to save.
TEST_F(SimplifiedProcessEditing, AProtectedProcessStaysLocked)
{
    CProcessFile* process = run->GetProcessFile();
    process->SetPassword("secret");
    process->SetUnlocked(0);
    const int zones = process->GetOven()->GetZoneCount(0, 1);

    // What the user types into each password prompt, in turn.
    std::vector<const char*> typed;
    std::vector<std::string> messages;
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
        messages.emplace_back(request.text);
        return IDNO;
    });
    struct SSeen
    {
        bool appendEnabled;
        bool ovenTypeEnabled;
        bool saveAsEnabled;
        bool lockShown;
    };
    std::vector<SSeen> seen;
    // Each details dialog: the password button once per typed password when
    // asked, then a look at the controls, Append and OK (Close alone).
    int passwordPrompts = 0;
    bool unlockFirst = false;
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& shown) {
        if (auto* prompt = dynamic_cast<CProcessFilePasswordDlg*>(&shown)) {
            prompt->EnsureInitialised();
            prompt->GetDlgItemAs<QLineEdit>(CProcessFilePasswordDlg::IDC_PASSWORD)
                ->setText(QString::fromLatin1(typed.at(static_cast<size_t>(passwordPrompts++))));
            prompt->OnOK();
            if (prompt->GetEndCode() != IDOK)
                prompt->EndDialog(IDCANCEL);
            return prompt->GetEndCode();
        }
        auto* details = dynamic_cast<CSimplifiedProcessDetailsDlg*>(&shown);
        if (details == nullptr) {
            // A message shown as a window of its own.
            messages.emplace_back(shown.windowTitle().toStdString());
            return IDCANCEL;
        }
        details->EnsureInitialised();
        const auto button = [&](int id) { return details->GetDlgItemAs<QAbstractButton>(id); };
        if (unlockFirst)
            for (size_t i = 0; i < typed.size(); ++i)
                button(CSimplifiedProcessDetailsDlg::IDC_PASSWORD)->click();
        seen.push_back({button(CSimplifiedProcessDetailsDlg::IDC_APPEND_ZONE)->isEnabled(),
                        details->GetDlgItem(CSimplifiedProcessDetailsDlg::IDC_OVEN_TYPE)->isEnabled(),
                        button(CSimplifiedProcessDetailsDlg::IDC_SAVE_PROCESS_AS)->isEnabled(),
                        !details->GetDlgItem(CSimplifiedProcessDetailsDlg::IDC_LOCK)->isHidden()});
        button(CSimplifiedProcessDetailsDlg::IDC_APPEND_ZONE)->click();
        if (details->IsProcessFileMode())
            button(IDCANCEL)->click();
        else
            button(IDOK)->click();
        if (details->GetEndCode() == 0)
            details->EndDialog(IDCANCEL);
        return details->GetEndCode();
    });

    doc.OnCmdMsg(ID_EDIT_PROCESS_FILE, nullptr);
    EXPECT_EQ(run->GetProcessFile()->GetOven()->GetZoneCount(0, 1), zones);
    // A wrong password, then the right one.
    unlockFirst = true;
    typed = {"wrong", "secret"};
    doc.OnCmdMsg(ID_EDIT_PROCESS_FILE, nullptr);
    EXPECT_EQ(passwordPrompts, 2);
    // The wrong password was refused with a message.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(run->GetProcessFile()->GetOven()->GetZoneCount(0, 1), zones + 1);
    EXPECT_EQ(run->GetProcessFile()->IsUnlocked(), 1);

    // Edited by itself the locked file has nothing to save.
    CProcessFile alone(*run->GetProcessFile());
    alone.SetUnlocked(0);
    unlockFirst = false;
    messages.clear();
    SSetUpFileSheetRequest request;
    request.processFile = &alone;
    request.fileKind = 1;
    CCommandRunners::Run(request);
    EXPECT_EQ(alone.GetOven()->GetZoneCount(0, 1), zones + 1);
    EXPECT_TRUE(messages.empty());

    ASSERT_EQ(seen.size(), 3u);
    // Locked, unlocked after the right password, locked by itself.
    for (const auto& [index, editable] : {std::pair{0, false}, std::pair{1, true}, std::pair{2, false}}) {
        const SSeen& look = seen[static_cast<size_t>(index)];
        EXPECT_EQ(look.appendEnabled, editable) << index;
        EXPECT_EQ(look.ovenTypeEnabled, editable) << index;
        EXPECT_EQ(look.saveAsEnabled, editable) << index;
        EXPECT_TRUE(look.lockShown) << index;
    }
}

} // namespace process_sheet_commands_test

