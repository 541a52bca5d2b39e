// The baseline survey wizard offscreen: where the baseline comes from, the
// furnace page, the limits derived and adjusted on the graph pages, the save
// page's folders and names, and what Cancel hands over.
#include "kalvix/workflows/ui/baseline_survey_wizard.h"

#include "kalvix/analysis/curves/cab_furnace_survey_tolerance_curve.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/model/documents/creation_hooks.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/temperature_limits.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "kalvix/workflows/ui/baseline_limits_grid.h"
#include "kalvix/workflows/ui/baseline_results_grid.h"
#include "platform/gridkit/gx_range.h"
#include "platform/gridkit/gx_style.h"
#include "kalvix/workflows/ui/baseline_survey_graph_pages.h"
#include "kalvix/workflows/ui/baseline_survey_pages.h"
#include "kalvix/workflows/ui/calibration_offset_wizard.h"
#include "platform/afx/system_path.h"
#include "platform/chart/axis.h"
#include "platform/ui/tests/file_chooser_answers.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include "kalvix/foundation/industry_customizer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include "kalvix/setup/ui/oven_setup_grid.h"
#include "kalvix/storage/ui/path_window.h"
#include "kalvix/workflows/ui/tests/support/wizard_download_run.h"
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace baseline_survey_wizard_test {
namespace {

// Answers every message box, remembering its text.
// A furnace installation: the runs it reads hold furnace recipes.
struct SFurnaceRecipes
{
    // Without this hook a run opened from disk would not be certain to hold a CFurnaceRecipe, and
    // the tests that cast the recipe to that type to read its limits would get null.
    struct Creator : CRecipeCreator {
        CRecipe* CreateRecipe() override { return new CFurnaceRecipe; }
    };
    SFurnaceRecipes() { SetRecipeCreator(new Creator); }
    ~SFurnaceRecipes() { SetRecipeCreator(nullptr); }
};

// Takes over the message boxes while it is alive, so no test blocks on one. When two are alive,
// the one made last gets the boxes. The handler captures this, so the object must stay where it
// was built.
struct SBaselineBoxes
{
    int answer = IDOK;
    std::vector<std::string> texts;
    // The answer is read when a box opens, not when the handler is installed, so a test may change
    // it after construction.
    kalvix::ui::CScopedMessageBoxHandler handler{[this](const kalvix::ui::SMessageBoxRequest& box) {
        texts.push_back(box.text);
        return answer;
    }};
};

// Every test gets an empty temporary run folder, its own options and a fake comms host, and drives
// the wizard's pages directly or with OnNext and OnBack. No logger is involved; a downloaded run
// is handed in where one is needed.
class BaselineSurveyWizardTest : public ::testing::Test
{
protected:
    BaselineSurveyWizardTest() : manager(0, &host)
    {
        kalvix::ui::test::App();
        services.options = &options;
        services.commsManager = &manager;
        services.unitsFormatter = &units;
        // Keeps a pointer to this fixture's options outside the fixture; the destructor resets it
        // before the options are destroyed.
        SetVekfileSaveOptions(&options);
        options.SetVekfileDir(Folder());
        // Short stand-out texts for the string ids the pages use. Tests recognise a message by
        // comparing with these words, so two messages that must be told apart need different
        // texts.
        for (const auto& [id, text] : std::vector<std::pair<UINT, const char*>>{
                 {752, "No baseline"}, {2427, "No run file"}, {2725, "Blank name"}, {1182, "Bad name"},
                 {2726, "Replace?"}, {784, ".vek"}, {747, ".vek"}, {149, "Untitled"}, {364, "Zone %d"},
                 {33113, "Range"}, {488, "No furnace name"}})
            CStringTable::Instance().Set(id, text);
    }
    ~BaselineSurveyWizardTest() override { SetVekfileSaveOptions(nullptr); }

    // The wizard is shown and its events processed, because several tests check the page on
    // display. It keeps pointers to the fixture's manager and options and so must be released
    // before the fixture goes.
    std::unique_ptr<CBaseLineSurveyWizard> MakeWizard()
    {
        auto wizard = std::make_unique<CBaseLineSurveyWizard>(nullptr, &manager, &options);
        wizard->EnsureInitialised();
        wizard->show();
        QApplication::processEvents();
        return wizard;
    }
    // Takes the 1-based kBaselinePage numbers and subtracts 1 for GetPage. The result belongs to
    // the wizard and is null when the page is of another class.
    template <class T>
    static T* Page(CBaseLineSurveyWizard& wizard, int number)
    {
        return dynamic_cast<T*>(wizard.GetPage(number - 1));
    }
    // The reverse of Page: gives the 1-based number, which can be compared with the kBaselinePage
    // constants directly.
    static int Shown(CBaseLineSurveyWizard& wizard) { return wizard.GetPageNumber(wizard.GetShownPage()); }

    // A run file of the given type: three probes peaking at 590, 600 and 610
    // for a while, in a furnace recipe (with limits when given).
    CString WriteRun(const char* name, int runType, const CTemperatureLimits* limits = nullptr, bool locked = false)
    {
        // The type and the locked flag are set before writing, so they travel in the file and the
        // wizard meets them on opening it.
        std::unique_ptr<CVekfile> run = MakeRun(limits);
        run->SetRunType(runType);
        run->m_bDetailsLocked = locked ? 1 : 0;
        const CString path = Folder() + name;
        EXPECT_TRUE(WriteSampleRun(run.get(), path.GetString()));
        return path;
    }
    // Builds the run in memory, for use as a download as well as for writing. The caller owns it.
    static std::unique_ptr<CVekfile> MakeRun(const CTemperatureLimits* limits = nullptr)
    {
        // Samples 0 to 19 climb from 20 to 400, samples 20 to 79 stand at the peak and the rest
        // lie at 100. Probe 0 peaks at 590, probe 1 at 600 and probe 2 at 610, so the mean peak is
        // 600, on which many expected limits rest.
        std::unique_ptr<CVekfile> run = MakeSampleRun(3, 120, [](int probe, int sample) {
            const double peak = 590.0 + 10.0 * probe;
            return sample < 20 ? 20.0 + sample * 20.0 : sample < 80 ? peak : 100.0;
        }, false);
        auto* recipe = new CFurnaceRecipe;
        // The values are assigned into the recipe's own limits object, so the caller's limits may
        // go away. With null the recipe keeps its unset limits, which makes the peak page derive
        // them.
        if (limits != nullptr)
            *recipe->GetTemperatureLimits() = *limits;
        auto* process = new CProcessFile;
        process->SetOven(MakeSampleOven(120000, 4), 1);
        process->GetOven()->SetManufacturer("Line 3");
        process->SetRecipe(recipe, 1);
        run->SetProcessFile(process);
        // Passes the process file allocated above to the run; nothing here deletes it.
        run->SetProcessFileOwned(true);
        return run;
    }
    // The wizard on the peak-temperature page with the file as baseline.
    void FromFile(CBaseLineSurveyWizard& wizard, const CString& path)
    {
        auto* first = Page<CBaseLineSurveyWizardNewBaseline>(wizard, kBaselinePageFirst);
        ASSERT_NE(first, nullptr);
        // The third choice accepts a run of any type, so this helper works with whatever type the
        // file was written with.
        first->Choose(3);
        first->SetOtherFile(path);
        // Catches a refusal message so that it does not block, and lets the assertion below print
        // it when the page did not change.
        SBaselineBoxes boxes;
        wizard.OnNext();
        ASSERT_EQ(Shown(wizard), kBaselinePagePeak) << (boxes.texts.empty() ? std::string() : boxes.texts.front());
    }
    // Ends with a slash, since callers append file and folder names without one.
    CString Folder() const { return CString(folder.path().toUtf8().constData()) + "/"; }

    kalvix::testing::ScopedStringLoader strings;
    SFurnaceRecipes furnaceRecipes;
    QTemporaryDir folder;
    CGlobalOptions options;
    CUnitsFormatter units;
    CFakeAppServices services;
    // The manager is constructed with a pointer to the host, so the host has to stay declared
    // before it.
    CFakeCommsHost host;
    CCommsManager manager;
};

TEST_F(BaselineSurveyWizardTest, ANewSurveyVisitsEveryPageAndAFileGoesStraightToTheGraphs)
{
    auto wizard = MakeWizard();
    ASSERT_EQ(wizard->GetPageCount(), 13);
    EXPECT_EQ(Shown(*wizard), kBaselinePageFirst);
    EXPECT_EQ(wizard->m_nProcessKind, kBaselineSurveyProcessKind);
    auto* first = Page<CBaseLineSurveyWizardNewBaseline>(*wizard, kBaselinePageFirst);
    // The first page opens with a choice that leads on to the next page, giving 0; choosing a
    // baseline file gives 1, the way to the graph pages.
    EXPECT_EQ(first->GetNextChoice(), 0);
    first->Choose(2);
    EXPECT_EQ(first->GetNextChoice(), 1);

    // Type 7 is not a baseline survey's type, which shows that the third choice does not ask for
    // one.
    const CString path = WriteRun("Survey.vek", 7);
    FromFile(*wizard, path);
    EXPECT_EQ(wizard->m_bUseBaselineFile, 1);
    EXPECT_EQ(wizard->GetCurrentRun(), wizard->GetBaselineRun());
    EXPECT_EQ(wizard->GetCurrentRun()->GetProbeCalibrationOffsets(), nullptr) << "no correction for a file";
    wizard->OnBack();
    EXPECT_EQ(Shown(*wizard), kBaselinePageFirst) << "back along the path taken";
    // Choosing a new survey after a file must undo the file's route: Next now stops at the process
    // page and m_bUseBaselineFile falls back from 1 to 0.
    first->Choose(1);
    wizard->OnNext();
    EXPECT_EQ(Shown(*wizard), kBaselinePageProcess);
    EXPECT_EQ(wizard->m_bUseBaselineFile, 0);
}

TEST_F(BaselineSurveyWizardTest, FileChoicesNeedAFileAndABaselineRunType)
{
    auto wizard = MakeWizard();
    auto* first = Page<CBaseLineSurveyWizardNewBaseline>(*wizard, kBaselinePageFirst);
    struct Case {
        int choice;
        const char* file;   // null: none chosen
        int runType;
        const char* message;
    };
    // Choice 2 gives the same message for no file and for a file of type 1, since neither yields a
    // baseline; choice 3 has a message of its own.
    const Case cases[] = {{2, nullptr, 0, "No baseline"}, {2, "Other.vek", 1, "No baseline"},
                          {3, nullptr, 0, "No run file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        first->Choose(c.choice);
        // Both file fields are set in each round, so a file from the round before cannot satisfy
        // the page.
        first->SetBaselineFile(c.file != nullptr ? WriteRun(c.file, c.runType) : CString());
        first->SetOtherFile(CString());
        SBaselineBoxes boxes;
        EXPECT_EQ(first->IsPageComplete(TRUE), 0);
        EXPECT_EQ(boxes.texts, std::vector<std::string>{c.message});
    }
    // A baseline run (type 4) is taken; its memos and notes stay behind, and
    // details locked in the file are open again in the new survey.
    first->Choose(2);
    first->SetBaselineFile(WriteRun("Base.vek", kBaselineSurveyRunType, nullptr, true));
    // A second collector with no expected text: accepting the file must not raise any message.
    SBaselineBoxes none;
    EXPECT_EQ(first->IsPageComplete(TRUE), 1);
    EXPECT_TRUE(none.texts.empty());
    EXPECT_EQ(wizard->GetBaselineRun()->GetProbeCount(), 3);
    EXPECT_EQ(wizard->GetBaselineRun()->GetMemoCount(), 0);
    EXPECT_EQ(wizard->GetBaselineRun()->m_bDetailsLocked, 0);
}

TEST_F(BaselineSurveyWizardTest, BrowsingTakesAFileThatOpensAndNamesItAsARunOfItsKind)
{
    // Gives baseline surveys and ordinary runs different extensions; the fixture uses .vek for
    // both, which would hide a mix-up. Set before the wizard is made.
    CStringTable::Instance().Set(784, ".vkb");
    CStringTable::Instance().Set(761, ".vek");
    // Both files are written before the wizard exists, so the page's list finds them when it is
    // filled.
    const CString plain = WriteRun("Plain.vek", 1);
    const CString base = WriteRun("Base.vek", kBaselineSurveyRunType);
    auto wizard = MakeWizard();
    auto* first = Page<CBaseLineSurveyWizardNewBaseline>(*wizard, kBaselinePageFirst);
    ASSERT_EQ(first->GetFileList()->count(), 2);
    std::vector<CString> answers;
    std::size_t asked = 0;
    // Hands out the answers in order and then acts like a cancelled chooser, so a page that keeps
    // asking after a refusal cannot loop for ever.
    kalvix::ui::test::CFileChooserAnswers chooser([&](CString& path, bool, const CString&) {
        if (asked >= answers.size())
            return false;
        path = answers[asked++];
        return true;
    });
    first->Choose(2);
    // One click uses both answers: the ordinary run is refused with a message, the chooser opens
    // again and the baseline survey is taken.
    answers = {plain, base};
    SBaselineBoxes boxes;
    first->GetDlgItemAs<QPushButton>(CBaseLineSurveyWizardNewBaseline::IDC_BROWSE_BASELINE)->click();
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"No baseline"}) << "the ordinary run is refused";
    EXPECT_EQ(first->GetBaselineFile(), base);
    // The tooltip shows Base.vkb although the file on disk is Base.vek: the extension comes from
    // the kind of run, not from the path.
    EXPECT_EQ(first->GetDlgItemAs<QLabel>(CBaseLineSurveyWizardNewBaseline::IDC_BASELINE_TEXT)->toolTip(),
              QString::fromUtf8((Folder() + "Base.vkb").GetString()))
        << "a baseline survey is named with its own extension";
    EXPECT_EQ(first->GetFileList()->currentRow(), -1) << "the list's choice is cleared";

    // Any run for the third choice, named as a run of its kind.
    first->Choose(3);
    answers = {plain};
    // The answers were replaced, so counting starts again. With asked still at 2 and one answer
    // left, the chooser would count as cancelled.
    asked = 0;
    first->GetDlgItemAs<QPushButton>(CBaseLineSurveyWizardNewBaseline::IDC_BROWSE_OTHER)->click();
    EXPECT_EQ(first->GetOtherFile(), plain);
    EXPECT_EQ(first->GetDlgItemAs<QLabel>(CBaseLineSurveyWizardNewBaseline::IDC_OTHER_TEXT)->toolTip(),
              QString::fromUtf8(plain.GetString()));
    // The collector still holds the one refusal from the first part, so a count of 1 means that
    // browsing for any run raised nothing new.
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(first->IsPageComplete(TRUE), 1);
    EXPECT_EQ(wizard->GetBaselineRun()->GetRunType(), 1);
}

TEST_F(BaselineSurveyWizardTest, ZonesAreAddedBeforeTheExitAndDeletedAgain)
{
    auto wizard = MakeWizard();
    auto* page = Page<CBaseLineSurveyWizardSetupProcess>(*wizard, kBaselinePageProcess);
    ASSERT_NE(page, nullptr);
    // The page has not been visited, so its controls are set up here before they are used.
    page->EnsureInitialised();
    EXPECT_FALSE(page->GetDeleteButton()->isEnabled()) << "only the entry and the exit";
    COvenSetupGrid* grid = page->GetZoneGrid();
    EXPECT_TRUE(grid->HasPlaceholder());
    page->OnAddZone();
    page->OnAddZone();
    // This is the page's own copy of the process file, not the wizard's; the wizard receives the
    // data when the page is completed further down.
    const COven* oven = page->GetPageProcessFile()->GetOven();
    // Entry, two added zones and exit. Index 0 is the entry, so the added zones have the indexes 1
    // and 2, which are also their row numbers in the grid.
    ASSERT_EQ(oven->GetZoneCount(), 4);
    EXPECT_EQ(oven->GetZone(1)->GetName(), CString("Zone 1"));
    EXPECT_EQ(oven->GetZone(2)->GetName(), CString("Zone 2"));
    EXPECT_FALSE(oven->GetZone(3)->IsInsideOven()) << "the exit stays last";
    // A new zone starts with a length of 1000 and a duration of one minute, so it is usable before
    // the user types anything.
    EXPECT_DOUBLE_EQ(oven->GetZone(1)->GetLength().GetValue(0), 1000.0);
    EXPECT_EQ(oven->GetZone(1)->GetDuration().GetMilliseconds(), 60000);
    // The grid lists just the zones inside the oven: 2 rows for the 4 zones, without the entry and
    // the exit.
    EXPECT_EQ(grid->GetRowCount(), 2);
    EXPECT_FALSE(grid->HasPlaceholder());
    EXPECT_EQ(grid->GetCellText(2, 1), CString("Zone 2"));
    EXPECT_TRUE(page->GetDeleteButton()->isEnabled());
    // A temperature typed in the grid is the zone's set point in the page's
    // recipe (both settings), a typed name renames the zone.
    grid->SetValueRange(CGXRange(1, 2), "250");
    grid->SetValueRange(CGXRange(1, 1), "Heat 1");
    CDegreesC setPoint;
    ASSERT_TRUE(page->GetPageProcessFile()->GetRecipe()->GetOvenSettings().GetZoneSetpoint(1, setPoint));
    EXPECT_NEAR(setPoint.GetCelsius(), 250.0, 1e-6);
    EXPECT_EQ(oven->GetZone(1)->GetName(), CString("Heat 1"));

    // A name is needed; the page's copy goes to the wizard.
    SBaselineBoxes boxes;
    // Everything else on the page is valid by now, so the blank furnace name is what stops the
    // data exchange.
    EXPECT_FALSE(page->UpdateData(TRUE));
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"No furnace name"});
    page->GetDlgItemAs<QLineEdit>(CBaseLineSurveyWizardSetupProcess::IDC_FURNACE_NAME)->setText("Line 3");
    EXPECT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(page->IsPageComplete(TRUE), 1);
    EXPECT_EQ(wizard->GetProcessFile()->GetOven()->GetManufacturer(), CString("Line 3"));
    EXPECT_EQ(wizard->GetProcessFile()->GetOven()->GetZoneCount(), 4);

    // Deletion follows the grid's current row. With row 1 current, "Heat 1" goes and "Zone 2"
    // moves up to index 1.
    grid->SetCurrentCell(1, 1);
    page->OnDeleteZone();
    EXPECT_EQ(oven->GetZone(1)->GetName(), CString("Zone 2")) << "the zone of the current row went";
    EXPECT_TRUE(page->GetDeleteButton()->isEnabled());
    // Removes the last inside zone without selecting a row again. Entry and exit cannot be
    // deleted, so the button is disabled and the placeholder row comes back.
    page->OnDeleteZone();
    EXPECT_FALSE(page->GetDeleteButton()->isEnabled());
    EXPECT_TRUE(grid->HasPlaceholder());
}

// The missing-name message is worded for the installation's industry.
TEST_F(BaselineSurveyWizardTest, TheMissingFurnaceNameIsWordedForTheIndustry)
{
    // A different text from the fixture's "No furnace name", so the result shows which of the two
    // string ids was used.
    CStringTable::Instance().Set(2287, "No furnace file name");
    // The customizer and its substitution table are in place before the wizard is made and before
    // the message is looked up.
    CreateIndustryCustomizer(3);
    RegisterIndustrySubstitutionTable();
    auto wizard = MakeWizard();
    auto* page = Page<CBaseLineSurveyWizardSetupProcess>(*wizard, kBaselinePageProcess);
    ASSERT_NE(page, nullptr);
    page->EnsureInitialised();
    page->GetDlgItemAs<QLineEdit>(CBaseLineSurveyWizardSetupProcess::IDC_FURNACE_NAME)->clear();
    SBaselineBoxes boxes;
    EXPECT_FALSE(page->UpdateData(TRUE));
    // Removed as soon as the message has been collected and before the comparison, so the
    // industry's wording does not carry over into other tests.
    DeleteIndustryCustomizer();
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"No furnace file name"});
}

TEST_F(BaselineSurveyWizardTest, UnsetPeakLimitsAreDerivedOnForwardEntryAndSetOnesKept)
{
    {
        // The first wizard lives in its own block and is gone before the second one is made.
        auto wizard = MakeWizard();
        FromFile(*wizard, WriteRun("Fresh.vek", 4));
        auto* peak = Page<CBaseLineSurveyWizardSetupPeakTemp>(*wizard, kBaselinePagePeak);
        // With a mean peak of 600 the fail limits lie 11 % to either side: 600 x 1.11 = 666 and
        // 600 x 0.89 = 534.
        EXPECT_DOUBLE_EQ(peak->GetPageLimits().GetNominal(), 600);
        EXPECT_DOUBLE_EQ(peak->GetPageLimits().GetUpperFail(), 666);
        EXPECT_DOUBLE_EQ(peak->GetPageLimits().GetLowerFail(), 534);
    }
    // Only the four outer limits are given and the nominal is left out, so the grid has to work
    // out its row 3 from the two warnings.
    CTemperatureLimits set;
    set.SetUpperFail(700);
    set.SetUpperWarning(650);
    set.SetLowerWarning(550);
    set.SetLowerFail(500);
    auto wizard = MakeWizard();
    FromFile(*wizard, WriteRun("Set.vek", 4, &set));
    auto* peak = Page<CBaseLineSurveyWizardSetupPeakTemp>(*wizard, kBaselinePagePeak);
    EXPECT_DOUBLE_EQ(peak->GetPageLimits().GetUpperFail(), 700);
    EXPECT_DOUBLE_EQ(peak->GetPageLimits().GetLowerFail(), 500);
    EXPECT_EQ(peak->GetGrid()->CellText(3).toStdString(), units.FormatTemperature(600)) << "the middle of 550 and 650";
    // The limit lines above and below the run stay on the chart.
    EXPECT_GT(peak->GetCurrentRange().GetHighValue(), 700.0);
    EXPECT_LT(peak->GetCurrentRange().GetLowValue(), 500.0);

    // Typed limits reach the recipe on Next.
    peak->GetGrid()->SetValueRange(CGXRange(1, 1), "720");
    wizard->OnNext();
    ASSERT_EQ(Shown(*wizard), kBaselinePageTime);
    const auto* recipe = dynamic_cast<const CFurnaceRecipe*>(wizard->GetCurrentRun()->GetRecipe());
    EXPECT_DOUBLE_EQ(recipe->GetTemperatureLimits()->GetUpperFail(), 720);
}

// A new survey's thermocouples read 10 degrees low: the run is corrected
// before anything is derived from it, so the peak limits centre on the
// corrected peaks (600, 610 and 620) and the chart's full range holds them.
TEST_F(BaselineSurveyWizardTest, PeakLimitsOfANewSurveyComeFromTheCorrectedReadings)
{
    auto wizard = MakeWizard();
    auto* first = Page<CBaseLineSurveyWizardNewBaseline>(*wizard, kBaselinePageFirst);
    first->Choose(1);
    wizard->OnNext();
    ASSERT_EQ(wizard->m_bUseBaselineFile, 0);

    CMeasurementCorrection low;
    CMeasurementCorrectionProbes set;
    for (unsigned probe = 1; probe <= 3; ++probe)
        set.AddProbe(probe);
    // A reading of 90 at a true 100 means a correction of +10. With a single set point the same 10
    // is expected at the peaks, which turns 590, 600 and 610 into 600, 610 and 620.
    set.AddSetPoint(CMeasurementCorrectionSetPoint(100.0, 90.0, 90.0));
    low.AddCorrectionProbes(&set);
    // The coefficients are worked out before saving, so the file the page opens already contains
    // them.
    low.CalculateCoefficients();
    const CString path = Folder() + "low.tcf";
    ASSERT_TRUE(SaveMeasurementCorrection(&low, path));
    auto* correction = Page<CBaseLineSurveyWizardCorrectionFactors>(*wizard, kBaselinePageCorrection);
    correction->EnsureInitialised();
    correction->GetDlgItemAs<QRadioButton>(CBaseLineSurveyWizardCorrectionFactors::IDC_APPLY)->click();
    ASSERT_TRUE(correction->ChooseFile(path));
    // Completing the page is what hands the chosen correction to the wizard, so it has to come
    // before the peak page is entered.
    ASSERT_EQ(correction->IsPageComplete(TRUE), 1);

    // Takes the place of the logger's download. The wizard owns the run from here on and the test
    // reaches it through GetDownloadedRun.
    wizard->SetDownloadedRun(MakeRun());
    auto* peak = Page<CBaseLineSurveyWizardSetupPeakTemp>(*wizard, kBaselinePagePeak);
    // Activated and going forward: that is the entry on which the run is corrected and then the
    // limits are derived. In the other order they would centre on 600 instead of 610.
    peak->OnActivatePage(TRUE, TRUE);
    CVekfile* run = wizard->GetDownloadedRun();
    ASSERT_NE(run->GetProbeCalibrationOffsets(), nullptr);
    EXPECT_DOUBLE_EQ(peak->GetPageLimits().GetNominal(), 610);
    EXPECT_DOUBLE_EQ(peak->GetPageLimits().GetLowerFail(), 543) << "610 x 0.89, rounded";
    // 610 x 1.11 = 677.1, rounded to 677.
    EXPECT_DOUBLE_EQ(peak->GetPageLimits().GetUpperFail(), 677);
    // The uncorrected run tops out at 610, so reaching 620 means that the full zoom was worked out
    // again after the correction.
    EXPECT_GE(run->GetFullZoom().GetHighValue(), 620.0);
    const auto* recipe = dynamic_cast<const CFurnaceRecipe*>(run->GetRecipe());
    ASSERT_NE(recipe, nullptr);
    // The recipe holds the derived limits as soon as the page is entered, before Next is pressed.
    EXPECT_DOUBLE_EQ(recipe->GetTemperatureLimits()->GetNominal(), 610);
}

TEST_F(BaselineSurveyWizardTest, TheBrazingLevelIsReadWithinTheProductLimits)
{
    auto wizard = MakeWizard();
    FromFile(*wizard, WriteRun("Level.vek", 4));
    wizard->OnNext();
    ASSERT_EQ(Shown(*wizard), kBaselinePageTime);
    auto* time = Page<CBaseLineSurveyWizardSetupTimeAtBrazing>(*wizard, kBaselinePageTime);
    // 590 is the lowest of the three peaks, a level that each probe reaches, so all of them have a
    // time at it.
    EXPECT_DOUBLE_EQ(time->GetBrazingLevel(), 590) << "the derived level";
    EXPECT_GT(time->GetPageLimits().GetNominal().GetMilliseconds(), 0);

    // Setting the text is enough: the level and the limits follow each change of the field,
    // without leaving it.
    time->GetLevelEdit()->setText("abc");
    EXPECT_DOUBLE_EQ(time->GetBrazingLevel(), 0.0) << "no number counts as 0";
    time->GetLevelEdit()->setText("550");
    EXPECT_DOUBLE_EQ(time->GetBrazingLevel(), 550.0);
    // Kept to show that a refused level leaves the time limits alone as well as the level itself.
    const long long at550 = time->GetPageLimits().GetNominal().GetMilliseconds();
    time->GetLevelEdit()->setText("2001");
    EXPECT_DOUBLE_EQ(time->GetBrazingLevel(), 550.0) << "out of range: unchanged";
    EXPECT_EQ(time->GetPageLimits().GetNominal().GetMilliseconds(), at550);
    SBaselineBoxes boxes;
    // The field still reads 2001. While typing that was ignored silently; on Next it is reported
    // and the page stays.
    wizard->OnNext();
    EXPECT_EQ(Shown(*wizard), kBaselinePageTime);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Range"});

    double celsius = 0.0;
    CUnitsFormatter fahrenheit;
    fahrenheit.SetTemperatureUnit(1);
    // The range is given in Celsius and the text is in the user's unit: 3632 F is (3632 - 32) /
    // 1.8 = 2000 C, exactly the upper end, which is allowed. 3633 F is about 2000.6 C and is
    // refused.
    EXPECT_TRUE(ReadBaselineLevel(&fahrenheit, "3632", -273.0, 2000.0, celsius));
    EXPECT_NEAR(celsius, 2000.0, 1e-9);
    EXPECT_FALSE(ReadBaselineLevel(&fahrenheit, "3633", -273.0, 2000.0, celsius));
    // Empty text is refused here, whereas letters typed into the level field count as 0.
    EXPECT_FALSE(ReadBaselineLevel(&fahrenheit, "", -273.0, 2000.0, celsius));
}

// Types into a limits cell and leaves the cell open, as when the user clicks Next straight away.
void TypeWithoutLeaving(CBaseLineSurveyLimitsGrid& grid, int row, const std::string& text)
{
    // Nothing moves off the cell afterwards, so its text has not been taken into the limits when
    // this returns. The caller decides what closes it.
    grid.SetCurrentCell(static_cast<ROWCOL>(row), grid.ValueColumn());
    // The characters go through the grid's key handling one at a time, as typing does, and the
    // first one replaces what the cell showed.
    for (char ch : text)
        grid.ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(ch));
}

TEST_F(BaselineSurveyWizardTest, ALimitStillBeingTypedReachesTheRecipeOnNext)
{
    auto wizard = MakeWizard();
    FromFile(*wizard, WriteRun("Typing.vek", 4));
    auto* peak = Page<CBaseLineSurveyWizardSetupPeakTemp>(*wizard, kBaselinePagePeak);
    // Typing replaces the upper fail of 666.
    TypeWithoutLeaving(*peak->GetGrid(), 1, "720");
    wizard->OnNext();
    ASSERT_EQ(Shown(*wizard), kBaselinePageTime);
    // The recipe belongs to the run, which stays the same from page to page, so the pointer is
    // still good on the save page.
    auto* recipe = dynamic_cast<CFurnaceRecipe*>(wizard->GetCurrentRun()->GetRecipe());
    ASSERT_NE(recipe, nullptr);
    EXPECT_DOUBLE_EQ(recipe->GetTemperatureLimits()->GetUpperFail(), 720);

    auto* time = Page<CBaseLineSurveyWizardSetupTimeAtBrazing>(*wizard, kBaselinePageTime);
    // A copy, because the page's limits change as soon as the typed text is taken.
    const CTimeLimits before = time->GetPageLimits();
    const std::string shown = time->GetGrid()->CellText(5).toStdString();
    ASSERT_FALSE(shown.empty());
    // Adding a digit to the text shown gives a longer time whatever the derived value was. The
    // upper fail has to grow and the nominal must stay as it was.
    TypeWithoutLeaving(*time->GetGrid(), 5, shown + "0");
    wizard->OnNext();
    ASSERT_EQ(Shown(*wizard), kBaselinePageSave);
    EXPECT_GT(recipe->GetTimeLimits()->GetUpperFail().GetMilliseconds(), before.GetUpperFail().GetMilliseconds())
        << "typed over " << shown;
    EXPECT_EQ(recipe->GetTimeLimits()->GetNominal().GetMilliseconds(), before.GetNominal().GetMilliseconds());
}

// A limit typed beyond the product's temperatures, or a time past its
// longest, is told with its cell's message when Next is pressed straight
// away, stays typed and keeps the page; the recipe keeps what it had.
TEST_F(BaselineSurveyWizardTest, ALimitStillBeingTypedOutOfItsRangeKeepsThePage)
{
    // The three texts share the opening "Please enter a ", which the check below looks for, so it
    // holds for the number grid as well as for the time grid.
    CStringTable::Instance().Set(50302, "Please enter a number between %1 and %2.");
    CStringTable::Instance().Set(50308, "Please enter a time between %1 and %2.");
    CStringTable::Instance().Set(50309, "Please enter a time as %1.");
    for (const bool time : {false, true}) {
        SCOPED_TRACE(time ? "time at brazing" : "peak temperature");
        auto wizard = MakeWizard();
        FromFile(*wizard, WriteRun(time ? "TimeRange.vek" : "PeakRange.vek", 4));
        auto* recipe = dynamic_cast<CFurnaceRecipe*>(wizard->GetCurrentRun()->GetRecipe());
        ASSERT_NE(recipe, nullptr);
        CBaseLineSurveyLimitsGrid* grid = nullptr;
        // Chosen by page: 99999 lies far above the highest temperature, and 9999:00:00 past the
        // longest time.
        std::string typed = "99999";
        int page = kBaselinePagePeak;
        if (time) {
            wizard->OnNext();
            ASSERT_EQ(Shown(*wizard), kBaselinePageTime);
            page = kBaselinePageTime;
            grid = Page<CBaseLineSurveyWizardSetupTimeAtBrazing>(*wizard, kBaselinePageTime)->GetGrid();
            typed = "9999:00:00";
        } else {
            grid = Page<CBaseLineSurveyWizardSetupPeakTemp>(*wizard, kBaselinePagePeak)->GetGrid();
        }
        // Both limits are read before typing and compared afterwards in both rounds, so the
        // refused entry must leave the recipe's temperature and its time alone.
        const double upperFail = recipe->GetTemperatureLimits()->GetUpperFail();
        const long long longest = recipe->GetTimeLimits()->GetUpperFail().GetMilliseconds();
        TypeWithoutLeaving(*grid, 1, typed);
        SBaselineBoxes boxes;
        wizard->OnNext();
        EXPECT_EQ(Shown(*wizard), page);
        // Exactly one box: the refusal must not be repeated by a second check of the page.
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0].rfind("Please enter a ", 0), 0u) << "the cell's own message: " << boxes.texts[0];
        // The text comes from the open cell's control, not from the grid's stored value: the user
        // finds the entry still there to correct.
        CString kept;
        grid->GetCurrentCellControl()->GetCurrentText(kept);
        EXPECT_EQ(std::string(kept.GetString()), typed);
        EXPECT_DOUBLE_EQ(recipe->GetTemperatureLimits()->GetUpperFail(), upperFail);
        EXPECT_EQ(recipe->GetTimeLimits()->GetUpperFail().GetMilliseconds(), longest);
    }
}

// A limit typed beyond the chart widens the range shown, so its line stays
// in sight; a range the user zoomed to is kept.
TEST_F(BaselineSurveyWizardTest, ALimitTypedPastTheChartWidensItUnlessTheUserZoomed)
{
    for (const bool zoomed : {false, true}) {
        SCOPED_TRACE(zoomed);
        auto wizard = MakeWizard();
        FromFile(*wizard, WriteRun(zoomed ? "Zoomed.vek" : "Whole.vek", 4));
        auto* peak = Page<CBaseLineSurveyWizardSetupPeakTemp>(*wizard, kBaselinePagePeak);
        ASSERT_NE(peak->GetChart(), nullptr);
        // Makes sure that 900 really lies beyond the chart at first; otherwise the widening below
        // would prove nothing.
        ASSERT_LT(peak->GetCurrentRange().GetHighValue(), 900.0);
        if (zoomed) {
            // The rectangle is in chart values, left, top, right, bottom: 20 s to 60 s in
            // milliseconds, and 620 down to 560 degrees.
            CTRect rect(20000, 620, 60000, 560);
            SAxesZoomEvent zoom;
            zoom.zoomed = 1;
            // The event holds a pointer to the local rectangle, which must live until OnAxesZoom
            // has returned.
            zoom.rect = &rect;
            ASSERT_EQ(peak->OnAxesZoom(zoom), 1);
        }
        const CZoom before = peak->GetCurrentRange();
        TypeWithoutLeaving(*peak->GetGrid(), 1, "900");
        // Moving to another row closes the open cell, which takes 900 into the page's limits and
        // updates the chart without pressing Next.
        peak->GetGrid()->SetCurrentCell(3, peak->GetGrid()->ValueColumn());
        ASSERT_DOUBLE_EQ(peak->GetPageLimits().GetUpperFail(), 900);
        if (zoomed)
            EXPECT_EQ(peak->GetCurrentRange(), before);
        else
            EXPECT_GT(peak->GetCurrentRange().GetHighValue(), 900.0);
    }
}

TEST_F(BaselineSurveyWizardTest, TheRunGoesIntoAFolderOfItsNameInsideTheFurnacesFolder)
{
    auto wizard = MakeWizard();
    FromFile(*wizard, WriteRun("Line.vek", 4));
    // From the peak page, one Next leads to the time page and a second to the save page. On the
    // way both pages write their limits into the run's recipe.
    wizard->OnNext();
    wizard->OnNext();
    ASSERT_EQ(Shown(*wizard), kBaselinePageSave);
    EXPECT_EQ(wizard->m_bSavePageReached, 1);
    auto* save = Page<CBaseLineSurveyWizardSave>(*wizard, kBaselinePageSave);
    EXPECT_EQ(save->GetFolder(), Folder() + "Line 3/");

    // "a.b.vek" still has a dot once the extension is removed, and "a:b" holds a colon; both get
    // the bad-name message, while blanks count as no name.
    for (const auto& [typed, message] : std::vector<std::pair<const char*, const char*>>{
             {"  ", "Blank name"}, {"a.b.vek", "Bad name"}, {"a:b", "Bad name"}}) {
        SBaselineBoxes boxes;
        save->GetNameEdit()->setText(typed);
        EXPECT_EQ(save->IsPageComplete(TRUE), 0) << typed;
        EXPECT_EQ(boxes.texts, std::vector<std::string>{message});
    }
    // The typed extension is not doubled: Base1 names the folder and Base1.vek the file inside it.
    save->GetNameEdit()->setText("Base1.vek");
    SBaselineBoxes none;
    EXPECT_EQ(save->IsPageComplete(TRUE), 1);
    EXPECT_TRUE(none.texts.empty());
    const CString path = Folder() + "Line 3/Base1/Base1.vek";
    EXPECT_TRUE(kalvix::afx::IsFilePath(path.GetString()));
    EXPECT_EQ(wizard->GetCurrentRun()->GetFilename(), path);
    EXPECT_EQ(wizard->GetCurrentRun()->GetRunType(), kBaselineSurveyRunType);
    // Reopened, the run holds the limits the graph pages showed.
    std::unique_ptr<CVekfile> reopened(OpenVekfile(path, 1, -1, -1));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetRunType(), kBaselineSurveyRunType);
    const auto* recipe = dynamic_cast<const CFurnaceRecipe*>(reopened->GetRecipe());
    ASSERT_NE(recipe, nullptr);
    // The 666 derived for a mean peak of 600; the user changed nothing on the graph pages.
    EXPECT_DOUBLE_EQ(recipe->GetTemperatureLimits()->GetUpperFail(), 666);
    EXPECT_GT(recipe->GetTimeLimits()->GetNominal().GetMilliseconds(), 0);
    const auto* levels =
        dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(recipe->GetTimeAtLevelParameters());
    ASSERT_NE(levels, nullptr);
    // The brazing level is stored as the recipe's only time-at-level entry, with the 590 that the
    // time page derived.
    ASSERT_EQ(levels->GetLevelCount(), 1);
    EXPECT_DOUBLE_EQ(levels->GetLevel(0), 590);

    // Saving again asks; No keeps the user on the page.
    SBaselineBoxes no;
    no.answer = IDNO;
    EXPECT_EQ(save->IsPageComplete(TRUE), 0);
    EXPECT_EQ(no.texts, std::vector<std::string>{"Replace?"});
}

TEST_F(BaselineSurveyWizardTest, AFurnaceNamedDotDotStaysInsideTheRunFileFolder)
{
    auto wizard = MakeWizard();
    FromFile(*wizard, WriteRun("Dots.vek", 4));
    // Changed in the loaded run before the save page is reached, because that page builds its
    // folder from the name. Used as it stands, it would lead two levels up.
    wizard->GetCurrentRun()->GetProcessFile()->GetOven()->SetManufacturer("../..");
    wizard->OnNext();
    wizard->OnNext();
    auto* save = Page<CBaseLineSurveyWizardSave>(*wizard, kBaselinePageSave);
    // Such a name gives no furnace folder at all: the run's folder is placed directly in the run
    // file folder.
    EXPECT_EQ(save->GetFolder(), Folder());
    save->GetNameEdit()->setText("Base2");
    EXPECT_EQ(save->IsPageComplete(TRUE), 1);
    EXPECT_TRUE(kalvix::afx::IsFilePath((Folder() + "Base2/Base2.vek").GetString()));
}

// Browse on the save page starts where the user last put runs when asked to
// remember it (else in the default run folder) and remembers the new choice.
TEST_F(BaselineSurveyWizardTest, BrowseOnTheSavePageStartsInTheRememberedFolderAndRemembersTheChoice)
{
    QTemporaryDir remembered;
    QTemporaryDir picked;
    const CString rememberedFolder = CString(remembered.path().toUtf8().constData()) + "/";
    // Has no slash at the end, like a path from a folder dialog. The page and the options are
    // expected to add it.
    const CString pickedFolder(picked.path().toUtf8().constData());
    // start is where the chooser must open, lastAfter what the options must hold afterwards. With
    // remember 0 the pick is used for this run but the remembered folder stays as it was.
    struct SCase { int remember; CString start; CString lastAfter; };
    for (const SCase& c : std::vector<SCase>{{1, rememberedFolder, pickedFolder + "/"},
                                             {0, Folder(), rememberedFolder}}) {
        options.SetRememberLastDirectory(c.remember);
        options.SetLastVekfileDir(rememberedFolder);
        auto wizard = MakeWizard();
        FromFile(*wizard, WriteRun("Browse.vek", 4));
        wizard->OnNext();
        wizard->OnNext();
        auto* save = Page<CBaseLineSurveyWizardSave>(*wizard, kBaselinePageSave);
        ASSERT_EQ(Shown(*wizard), kBaselinePageSave);
        // Names a folder that does not exist yet, so the starting folder can be seen not to depend
        // on the run's name.
        save->GetNameEdit()->setText("NotMadeYet");
        CString started;
        // The function captures locals of this round by reference, so the previous chooser is put
        // back before they go out of scope.
        const FolderChooser previous = SetFolderChooser([&](QWidget*, const CString& initial, const CString&) {
            started = initial;
            return pickedFolder;
        });
        auto* browse = qobject_cast<QPushButton*>(save->GetDlgItem(CBaseLineSurveyWizardSave::IDC_BROWSE));
        ASSERT_NE(browse, nullptr);
        browse->click();
        SetFolderChooser(previous);
        EXPECT_EQ(started, c.start) << c.remember;
        EXPECT_EQ(save->GetFolder(), pickedFolder + "/") << c.remember;
        EXPECT_EQ(options.GetLastVekfileDir(), c.lastAfter) << c.remember;
    }
}

TEST_F(BaselineSurveyWizardTest, ARunThatCannotBeWrittenKeepsTheUserOnTheSavePage)
{
    auto wizard = MakeWizard();
    FromFile(*wizard, WriteRun("Blocked.vek", 4));
    wizard->OnNext();
    wizard->OnNext();
    auto* save = Page<CBaseLineSurveyWizardSave>(*wizard, kBaselinePageSave);
    // A file where the run's folder would go.
    QDir().mkpath(folder.filePath("Line 3"));
    {
        // The inner block closes the file before the page tries to save. With a plain file named
        // Base3 in the way, the folder of that name cannot be made.
        QFile blocker(folder.filePath("Line 3/Base3"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    save->GetNameEdit()->setText("Base3");
    // Collects whatever message the failure raises so that it does not block; its wording is not
    // checked.
    SBaselineBoxes boxes;
    EXPECT_EQ(save->IsPageComplete(TRUE), 0);
    EXPECT_EQ(Shown(*wizard), kBaselinePageSave);
}

TEST_F(BaselineSurveyWizardTest, CancelHandsTheRunOverOnlyFromTheSavePage)
{
    {
        // First case: the save page was reached but left with Back, so Cancel counts as one from
        // the graph pages and the run keeps its file name.
        auto wizard = MakeWizard();
        FromFile(*wizard, WriteRun("Early.vek", 4));
        wizard->OnNext();
        wizard->OnNext();
        wizard->OnBack();
        EXPECT_EQ(wizard->m_bSavePageReached, 0) << "left backwards";
        SBaselineBoxes boxes;
        wizard->OnCommand(IDCANCEL);
        EXPECT_EQ(wizard->GetEndCode(), IDCANCEL);
        EXPECT_NE(wizard->GetCurrentRun()->GetFilename(), CString("Untitled")) << "the document takes nothing";
    }
    auto wizard = MakeWizard();
    FromFile(*wizard, WriteRun("Late.vek", 4));
    wizard->OnNext();
    wizard->OnNext();
    SBaselineBoxes boxes;
    // Cancelled on the save page: the flag stays at 1, and the run is renamed "Untitled" and
    // handed over without being written.
    wizard->OnCommand(IDCANCEL);
    EXPECT_TRUE(boxes.texts.empty()) << "nothing asked";
    EXPECT_EQ(wizard->GetEndCode(), IDCANCEL);
    ASSERT_EQ(wizard->m_bSavePageReached, 1);
    // Ownership moves from the wizard to the test, as it would to a document, so the run outlives
    // the wizard.
    std::unique_ptr<CVekfile> run = wizard->TakeCurrentRun();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetFilename(), CString("Untitled"));
    EXPECT_EQ(run->GetRunType(), kBaselineSurveyRunType);
}

TEST_F(BaselineSurveyWizardTest, TheLoggerSummaryWordsItsRecordingTimeByTheHour)
{
    auto wizard = MakeWizard();
    auto* page = Page<CBaseLineSurveyInformLoggerReset>(*wizard, kBaselinePageInformReset);
    ASSERT_NE(page, nullptr);
    wizard->m_sampleInterval = CMilliseconds(3000);
    struct Case {
        long long minutes;
        std::string text;
    };
    // The wording changes at exactly 60 minutes: 59 minutes is formatted as a plain time, 60
    // already as a duration with the longer unit text.
    const Case cases[] = {
        {59, units.FormatTime(CMilliseconds(59 * 60000)) + " " + units.GetTimeUnitText()},
        {60, units.FormatDurationEx(3, 60 * 60000, 0) + " " + units.GetTimeUnitText(false, true, 3)},
    };
    for (const Case& c : cases) {
        // The summary is composed when the page is activated, so the duration has to be set first.
        wizard->SetRecordingDuration(CMilliseconds(c.minutes * 60000));
        page->OnActivatePage(TRUE, TRUE);
        EXPECT_NE(page->GetSummary().toStdString().find(c.text), std::string::npos)
            << c.minutes << ": " << page->GetSummary().toStdString();
    }
}

// Over Bluetooth there is no lead: the inform-reset page drops its
// take-away line and says the logger may go, and the inform-download page
// asks for the logger in range instead of the lead.
TEST_F(BaselineSurveyWizardTest, TheLoggerPagesWordTheirStepsByTheTransport)
{
    for (const auto& [id, text] : std::vector<std::pair<UINT, const char*>>{
             {756, "Take the lead off."}, {1969, "Send it now."}, {42542, "Bring it back."},
             {41651, "Connect the lead."}, {1962, "Keep it in range."}})
        CStringTable::Instance().Set(id, text);
    using Reset = CBaseLineSurveyInformLoggerReset;
    using Download = CBaseLineSurveyWizardInformDownloadLogger;
    // 0 is the cable and 1 Bluetooth.
    for (int transport : {0, 1}) {
        auto wizard = MakeWizard();   // it picks the cable
        // Has to follow MakeWizard, which would otherwise set the transport back to the cable in
        // both rounds.
        manager.SetTransportType(transport);
        wizard->SetRecordingDuration(CMilliseconds(3600000));
        auto* reset = Page<Reset>(*wizard, kBaselinePageInformReset);
        auto* download = Page<Download>(*wizard, kBaselinePageInformDownload);
        ASSERT_NE(reset, nullptr);
        ASSERT_NE(download, nullptr);
        reset->EnsureInitialised();
        download->EnsureInitialised();
        reset->OnActivatePage(TRUE, TRUE);
        download->OnActivatePage(TRUE, TRUE);
        const bool bluetooth = transport == 1;
        // isHidden tells whether the label itself was hidden. isVisible would be false on a page
        // that is not on display, whatever the transport.
        EXPECT_EQ(reset->GetDlgItem(Reset::IDC_TAKE_AWAY)->isHidden(), bluetooth) << transport;
        EXPECT_EQ(reset->GetDlgItem(Reset::IDC_TAKE_AWAY_BULLET)->isHidden(), bluetooth) << transport;
        EXPECT_EQ(reset->GetDlgItemText(Reset::IDC_BLUETOOTH), CString(bluetooth ? "Send it now." : "Bring it back."));
        EXPECT_FALSE(reset->GetSummary().isEmpty());
        EXPECT_EQ(download->GetDlgItemText(Download::IDC_CONNECT),
                  CString(bluetooth ? "Keep it in range." : "Connect the lead."));
        // The picture and the hidden Finish button are the same for both transports; only the
        // wording differs.
        EXPECT_EQ(download->GetPictureId(), 3116u);
        EXPECT_EQ(download->HideFinish(), 1);

        // Backwards nothing is prepared; left forward the empty run the
        // download fills is made.
        download->OnActivatePage(FALSE, FALSE);
        EXPECT_EQ(wizard->GetDownloadedRun(), nullptr);
        download->OnActivatePage(FALSE, TRUE);
        EXPECT_NE(wizard->GetDownloadedRun(), nullptr) << transport;
    }
}

TEST_F(BaselineSurveyWizardTest, CorrectionFactorsNeedAThermocoupleFileWhenApplied)
{
    CStringTable::Instance().Set(2435, "No correction file");
    auto wizard = MakeWizard();
    auto* page = Page<CBaseLineSurveyWizardCorrectionFactors>(*wizard, kBaselinePageCorrection);
    ASSERT_NE(page, nullptr);
    page->EnsureInitialised();
    EXPECT_EQ(page->IsPageComplete(TRUE), 1) << "not applied: nothing needed";
    page->GetDlgItemAs<QRadioButton>(CBaseLineSurveyWizardCorrectionFactors::IDC_APPLY)->click();
    {
        SBaselineBoxes boxes;
        EXPECT_EQ(page->IsPageComplete(TRUE), 0);
        EXPECT_EQ(boxes.texts, std::vector<std::string>{"No correction file"});
    }
    CMeasurementCorrection logger;
    // This flag alone marks the file as logger correction factors. The second object keeps the
    // default and is taken for a thermocouple file.
    logger.m_nLoggerCorrection = 1;
    const CString loggerPath = Folder() + "logger.tcf";
    ASSERT_TRUE(SaveMeasurementCorrection(&logger, loggerPath));
    EXPECT_FALSE(page->ChooseFile(loggerPath)) << "logger correction factors are not offered";
    CMeasurementCorrection thermocouples;
    const CString path = Folder() + "probes.tcf";
    ASSERT_TRUE(SaveMeasurementCorrection(&thermocouples, path));
    ASSERT_TRUE(page->ChooseFile(path));
    // Completing the page is the step that loads the chosen file into the wizard, which is why the
    // correction is looked at after it.
    EXPECT_EQ(page->IsPageComplete(TRUE), 1);
    ASSERT_NE(wizard->GetMeasurementCorrection(), nullptr);
    EXPECT_EQ(wizard->GetMeasurementCorrection()->GetFilePath(), path);
    page->GetDlgItemAs<QRadioButton>(CBaseLineSurveyWizardCorrectionFactors::IDC_DO_NOT_APPLY)->click();
    EXPECT_EQ(page->IsPageComplete(TRUE), 1);
    EXPECT_EQ(wizard->GetMeasurementCorrection(), nullptr) << "switched back: cleared";
}

// New correction factors are made with the calibration offset wizard, for a
// new file; what it saves is chosen afterwards with Browse, so the page's
// choice stays as it was.
TEST_F(BaselineSurveyWizardTest, NewCorrectionFactorsOpenTheCalibrationOffsetWizard)
{
    auto wizard = MakeWizard();
    auto* page = Page<CBaseLineSurveyWizardCorrectionFactors>(*wizard, kBaselinePageCorrection);
    ASSERT_NE(page, nullptr);
    page->EnsureInitialised();
    auto* button = page->GetDlgItemAs<QPushButton>(CBaseLineSurveyWizardCorrectionFactors::IDC_NEW_CORRECTION);
    ASSERT_NE(button, nullptr);
    int shown = 0;
    {
        // Stands in for the dialog's modal loop: it looks at the open wizard and ends it with
        // Cancel. The block limits it to this one click.
        kalvix::ui::CScopedModalLoopHandler answer([&shown, page](QDialog& dialog) {
            auto* offsets = dynamic_cast<CCalibrationOffsetWizard*>(&dialog);
            EXPECT_NE(offsets, nullptr);
            if (offsets != nullptr) {
                ++shown;
                EXPECT_FALSE(offsets->IsEditMode()) << "a new set of correction factors";
                EXPECT_TRUE(offsets->GetFilePath().IsEmpty());
                EXPECT_EQ(offsets->parentWidget(), page);
            }
            return IDCANCEL;
        });
        button->click();
    }
    // The checks inside the handler do not run if no dialog opens, so the count is needed to prove
    // that the wizard appeared once.
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(page->GetFile().IsEmpty());
    // The page still does not apply any factors, so it is complete without a file.
    EXPECT_EQ(page->IsPageComplete(TRUE), 1);
    EXPECT_EQ(wizard->GetMeasurementCorrection(), nullptr);
}

TEST_F(BaselineSurveyWizardTest, TheResultsGridGradesEachTemperatureProbeByTheRecipesLimits)
{
    // Placed around the peaks so that each probe gets a different grade: 590 lies between the
    // warnings, 600 passes 598 but not 605, and 610 passes 605.
    CTemperatureLimits limits;
    limits.SetUpperFail(605);
    limits.SetUpperWarning(598);
    limits.SetLowerWarning(500);
    limits.SetLowerFail(400);
    std::unique_ptr<CVekfile> run(OpenVekfile(WriteRun("Graded.vek", 4, &limits), 1, -1, -1));
    ASSERT_NE(run, nullptr);
    run->UpdateFullZoom();
    auto* recipe = dynamic_cast<CFurnaceRecipe*>(run->GetRecipe());
    ASSERT_NE(recipe, nullptr);
    // Only the upper time limits are set; the lower ones stay at 0, which the column 2 check
    // depends on.
    recipe->GetTimeLimits()->SetUpperFail(CMilliseconds(1000));
    recipe->GetTimeLimits()->SetUpperWarning(CMilliseconds(500));
    CBaseLineSurveyResultsGrid grid;
    grid.SetUnitsFormatter(&units);
    grid.SetRun(run.get());
    grid.SetLevel(2000.0);   // never reached: no time above it
    grid.InitialiseGrid();
    grid.FillValues(true);
    ASSERT_EQ(grid.GetRowCount(), 3u);
    // The grades are 2 for within the limits, 1 for a warning and 0 for a failure.
    EXPECT_EQ(grid.GetGrade(1, 1), 2) << "590";
    EXPECT_EQ(grid.GetGrade(2, 1), 1) << "600: at or above the upper warning";
    EXPECT_EQ(grid.GetGrade(3, 1), 0) << "610: at or above the upper fail";
    // Bold marks a failure alone; the warning in row 2 keeps the normal weight.
    EXPECT_TRUE(grid.LookupStyleRowCol(3, 1).GetFont().GetBold());
    EXPECT_FALSE(grid.LookupStyleRowCol(2, 1).GetFont().GetBold());
    // No probe reaches 2000, so each time is 0. A value equal to the lower fail already fails, and
    // 0 is not greater than 0.
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(grid.GetGrade(row, 2), 0) << "no time at all is at the lower fail of 0: " << row;
    EXPECT_FALSE(grid.IsCellEnabled(1, 1)) << "results are read-only";

}

TEST_F(BaselineSurveyWizardTest, TheTolerancePageTakesTemperaturesWithinTheProductLimits)
{
    auto wizard = MakeWizard();
    CBaseLineSurveyWizardToleranceDlg page(3118, wizard.get(), nullptr);
    page.EnsureInitialised();
    CCABFurnaceSurveyToleranceCurve curve;
    // From here each accepted field change goes into the page's own value and into the curve,
    // which the checks below read side by side.
    page.SetToleranceCurve(&curve);
    page.GetField(CBaseLineSurveyWizardToleranceDlg::IDC_LEVEL)->setText("abc");
    EXPECT_DOUBLE_EQ(page.m_level, 0.0) << "no number counts as 0";
    EXPECT_DOUBLE_EQ(curve.m_tempMarkerLine, 0.0);
    page.GetField(CBaseLineSurveyWizardToleranceDlg::IDC_BAND_START)->setText("150");
    // Refused while typing without a message; the end of the band keeps its 0 and the text stays
    // in the field.
    page.GetField(CBaseLineSurveyWizardToleranceDlg::IDC_BAND_END)->setText("2001");
    EXPECT_DOUBLE_EQ(page.m_bandStart, 150.0);
    EXPECT_DOUBLE_EQ(curve.m_tempBandStart, 150.0);
    EXPECT_DOUBLE_EQ(page.m_bandEnd, 0.0) << "out of range: unchanged";
    {
        SBaselineBoxes boxes;
        // The 2001 still in the field is now reported, and the exchange fails.
        EXPECT_FALSE(page.UpdateData(TRUE));
        EXPECT_EQ(boxes.texts, std::vector<std::string>{"Range"});
    }
    // The same bad text is still there, so passing now shows that the check is skipped and not
    // that the value became valid.
    page.m_bEditMode = 0;
    SBaselineBoxes none;
    EXPECT_TRUE(page.UpdateData(TRUE)) << "edit mode off: nothing checked";
    EXPECT_TRUE(none.texts.empty());
}

// The fit button stands beside the temperatures while they are edited and
// gives a zoomed chart the run's whole extent back; a page that only shows
// results has neither.
TEST_F(BaselineSurveyWizardTest, TheTolerancePagesFitButtonShowsTheWholeRunAgain)
{
    auto wizard = MakeWizard();
    std::unique_ptr<CVekfile> run(OpenVekfile(WriteRun("Fitted.vek", 4), 1, -1, -1));
    ASSERT_NE(run, nullptr);
    run->UpdateFullZoom();
    for (int editMode : {1, 0}) {
        SCOPED_TRACE(editMode);
        CBaseLineSurveyWizardToleranceDlg page(3118, wizard.get(), nullptr);
        // Set before the page is initialised, so the controls are laid out for the right mode.
        page.m_bEditMode = editMode;
        page.EnsureInitialised();
        page.resize(640, 480);
        // isVisible needs a page that is really shown; the size gives the chart room to draw.
        page.show();
        page.SetRun(run.get());
        page.OnActivatePage(TRUE, TRUE);
        QApplication::processEvents();
        QPushButton* fit = page.GetFitButton();
        ASSERT_NE(fit, nullptr);
        EXPECT_EQ(fit->isVisible(), editMode == 1);
        for (int id : {CBaseLineSurveyWizardToleranceDlg::IDC_BAND_START, CBaseLineSurveyWizardToleranceDlg::IDC_LEVEL})
            EXPECT_EQ(page.GetField(id)->isVisible(), editMode == 1);
        // A page that only shows results has no fit button to press, so the zoom part is for edit
        // mode.
        if (editMode == 0)
            continue;
        ASSERT_NE(page.GetChart(), nullptr);
        // Remembered before zooming, as the range the button has to restore exactly.
        const CZoom full = page.GetCurrentRange();
        EXPECT_TRUE(page.IsFullRange());
        CTRect rect(20000, 500, 60000, 100);
        SAxesZoomEvent zoom;
        zoom.zoomed = 1;
        zoom.rect = &rect;
        ASSERT_EQ(page.OnAxesZoom(zoom), 1);
        EXPECT_FALSE(page.IsFullRange());
        fit->click();
        EXPECT_TRUE(page.IsFullRange());
        EXPECT_EQ(page.GetCurrentRange(), full);
        double start = 0, end = 0;
        // Looks at the chart's own time axis too, since the page's range could be restored without
        // the drawing following. The axis counts in milliseconds, like the range's times.
        page.GetChart()->GetAxes()->GetAxisRange(atBottom, start, end);
        EXPECT_EQ(static_cast<long long>(start), full.GetStartTime().GetMilliseconds());
        EXPECT_EQ(static_cast<long long>(end), full.GetEndTime().GetMilliseconds());
    }
}

TEST_F(BaselineSurveyWizardTest, TheTimeBandsCentreOnTheMeanTimeAtTheLevel)
{
    // Probe 1 is at 500 or above from 20 s to 79 s, probe 2 from 30 s to 69 s.
    std::unique_ptr<CVekfile> run = MakeSampleRun(3, 100, [](int probe, int sample) {
        if (probe == 2)
            return 900.0;   // disabled below
        const int from = probe == 0 ? 20 : 30;
        const int to = probe == 0 ? 79 : 69;
        return sample >= from && sample <= to ? 600.0 : 100.0;
    }, false);
    // Probe 2 stands at 900 throughout but is switched off, so the centre has to come from the
    // other two probes.
    run->SetProbeEnabled(2, 0);
    long long centre = 0;
    ASSERT_TRUE(BaselineBandCentre(run.get(), 500.0, centre));
    // Means 25 s and 74 s: the middle 49.5 s.
    EXPECT_EQ(centre, 49500);
    // No reading gets to 1000, so the function reports failure and does not write to its output,
    // which still holds the value from the call before.
    EXPECT_FALSE(BaselineBandCentre(run.get(), 1000.0, centre)) << "nobody reaches it";
    EXPECT_EQ(centre, 49500) << "left as it was";
}

TEST_F(BaselineSurveyWizardTest, AReflowBaselineIsNamedAfterOvenAndRecipeWithoutAnOvenFolder)
{
    auto wizard = MakeWizard();
    // Set before the pages are visited, since the save page's name and folder depend on the
    // process kind.
    wizard->m_nProcessKind = 10;
    FromFile(*wizard, WriteRun("Reflow.vek", 4));
    CProcessFile* file = wizard->GetCurrentRun()->GetProcessFile();
    // Oven and recipe names are changed before the two Next calls, because the save page takes its
    // suggested name from them.
    file->GetOven()->SetManufacturer("Oven A");
    file->GetRecipe()->SetName("R1");
    wizard->OnNext();
    wizard->OnNext();
    auto* save = Page<CBaseLineSurveyWizardSave>(*wizard, kBaselinePageSave);
    EXPECT_EQ(save->GetNameEdit()->text(), QStringLiteral("Oven A-R1"));
    EXPECT_EQ(save->GetFolder(), Folder());
    // The suggested name is used without typing. It names the folder and the file, directly below
    // the run file folder with no "Oven A" folder between.
    EXPECT_EQ(save->IsPageComplete(TRUE), 1);
    EXPECT_TRUE(kalvix::afx::IsFilePath((Folder() + "Oven A-R1/Oven A-R1.vek").GetString()));
}

// The run downloaded is the wizard's own: the download page is handed it,
// so the logger's run never goes into a run the document has open.
TEST_F(BaselineSurveyWizardTest, TheDownloadPageFillsTheWizardsOwnRun)
{
    // A wizard just made holds no downloaded run yet, so the one the helper finds must have been
    // created on the way to the download.
    auto wizard = MakeWizard();
    ExpectTheDownloadFillsTheWizardsOwnRun(*wizard);
}

} // namespace
} // namespace baseline_survey_wizard_test
