// The reflow baseline-survey wizard offscreen: its band settings for a new
// and an edited survey, the pages it declares, and what it stores with the
// survey run when it saves or is cancelled after the survey was complete.
#include "kalvix/prediction/ui/reflow_baseline_survey_wizard.h"

#include "kalvix/analysisui/ui/advanced_tolerances_dlg.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve_additional_parameters.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "kalvix/wizard/ui/tests/wizard_test_support.h"
#include "kalvix/workflows/ui/baseline_survey_pages.h"
#include "kalvix/workflows/reflow_survey_envelope.h"
#include "kalvix/workflows/reflow_survey_rules.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace reflow_baseline_survey_wizard_test {
namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;
using kalvix::wizard::test::CScriptedPage;

// The wizard with stand-ins for the pages it shares with other wizards.
class CSurveyWizardWithPages : public CReflowMarquonBaseLineSurveyWizard
{
public:
    using CReflowMarquonBaseLineSurveyWizard::CReflowMarquonBaseLineSurveyWizard;
    using CReflowMarquonBaseLineSurveyWizard::OnCancel;
    // Has to be cleared before CreatePages, because the shared pages are requested from there.
    // Once false, the override returns null for every shared page, which is how the bare wizard
    // below ends up without pages.
    bool withSharedPages = true;

protected:
    CWizardDlgBase* CreateSharedPage(int page) override
    {
        if (!withSharedPages)
            return nullptr;
        // The wizard's own class is asked first, so a page it can build itself stays the real one.
        // Only a null answer is replaced by a scripted page, which is why the tests below can
        // still find real pages with dynamic_cast.
        CWizardDlgBase* own = CReflowMarquonBaseLineSurveyWizard::CreateSharedPage(page);
        return own != nullptr ? own : new CScriptedPage(this);
    }
};

// The document's side of a completed survey, recorded.
class CSurveyDocumentServices : public CFakeAppServices
{
public:
    // Only the address is recorded; the run is not touched and not owned here. Comparing a whole
    // vector with {run} then checks both which run was handed over and that it happened exactly
    // once.
    void SetUpProcessFileDefaults(CVekfile* run) override { completed.push_back(run); }
    void RefreshMeasurementCorrections(CVekfile* run) override { corrected.push_back(run); }
    std::vector<CVekfile*> completed;
    std::vector<CVekfile*> corrected;
};

// A survey run of three probes whose recipe holds the reflow survey
// analysis with an inner band of 2 and an outer band of 6.
std::unique_ptr<CVekfile> SurveyRun(int bands)
{
    // Sample values are 100 + 10 * probe + sample, so probe 1 reads 115 at sample 5. The probes
    // run in parallel ten degrees apart.
    std::unique_ptr<CVekfile> run =
        MakeSampleRun(3, 40, [](int probe, int sample) { return 100.0 + 10.0 * probe + sample; }, false);
    auto* recipe = new CReflowRecipe;
    auto* parameters = new CReflowMarquonAnalysisParameters(0);
    // These widths sit in the analysis, not in the curve, so they are present even when bands is
    // 0. The edit test reads them back as m_innerBand 2 and m_outerBand 6.
    StoreSurveyBandWidths(*parameters, 2.0, 6.0, false, true);
    recipe->AddAnalysisParameters(parameters);
    // With bands 0 the recipe gets no curve at all. The tests that build an envelope rely on this:
    // they expect exactly one curve afterwards, the new one.
    if (bands > 0) {
        auto* curve = new CToleranceCurve;
        curve->SetBandCount(bands);
        recipe->AddToleranceCurve(curve);
    }
    auto* file = new CProcessFile;
    file->SetRecipe(recipe, 1);
    // The recipe and the process file are raw allocations. This flag and SetProcessFileOwned below
    // tie them to the run, so the caller only has to hold the returned pointer.
    file->SetOwnsRecipe(1);
    run->SetProcessFile(file);
    run->SetProcessFileOwned(true);
    return run;
}

class ReflowBaselineSurveyWizardTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so host exists before manager takes its address, and
    // questions exists before the message box handler that writes to it. Keep those declarations
    // in this order; destruction runs in reverse and depends on it too.
    ReflowBaselineSurveyWizardTest()
        : manager(0, &host), m_texts({{149, "Untitled"}, {343, "Lose the run?"}}),
          m_boxes([this](const SMessageBoxRequest& request) {
              // Every question is recorded and answered No, so no message box blocks a test and a
              // refused cancel leaves the run where it was.
              questions.emplace_back(request.text);
              return IDNO;
          })
    {
        // Qt needs its application object before the first widget is constructed. The wizards are
        // made in the test bodies, which run after this constructor.
        kalvix::ui::test::App();
        // The services hold plain pointers to fixture members. options and debug are declared
        // before services and so outlive it.
        services.options = &options;
        services.debugOptions = &debug;
        services.commsManager = &manager;
    }

    CGlobalOptions options;
    CGlobalDebugOptions debug;
    CScopedProgramOptions programOptions{&options};
    CSurveyDocumentServices services;
    CFakeCommsHost host;
    CCommsManager manager;
    CScopedStringTable m_texts;
    kalvix::testing::ScopedStringLoader loader;
    std::vector<std::string> questions;
    CScopedMessageBoxHandler m_boxes;
};

TEST_F(ReflowBaselineSurveyWizardTest, ANewSurveyStartsWithTwoBandsOfFiveAndThreeDegrees)
{
    // The null third argument is what makes this a new survey; the edit test passes a run there
    // instead.
    CSurveyWizardWithPages wizard(nullptr, &manager, nullptr, &options);
    EXPECT_EQ(wizard.m_nWizardKind, kReflowSurveyWizardKind);
    EXPECT_FALSE(wizard.IsEditMode());
    EXPECT_EQ(wizard.m_bSingleBand, 0);
    const CToleranceCurveAdditionalParameters* bands = wizard.GetBandSettings();
    EXPECT_EQ(bands->m_tempOuterUpper.GetCelsius(), 5.0);
    EXPECT_EQ(bands->m_tempOuterLower.GetCelsius(), 5.0);
    EXPECT_EQ(bands->m_tempInnerUpper.GetCelsius(), 3.0);
    EXPECT_EQ(bands->m_tempInnerLower.GetCelsius(), 3.0);
}

TEST_F(ReflowBaselineSurveyWizardTest, AnEditedSurveyKeepsItsBandsAndTheirNumber)
{
    // Both rounds have the same widths in the analysis and differ only in the curve's band count,
    // so m_bSingleBand can only follow the curve.
    for (const int count : {1, 2}) {
        std::unique_ptr<CVekfile> run = SurveyRun(count);
        // The wizard borrows the run through a raw pointer. run is declared first, so it is
        // destroyed after the wizard.
        CSurveyWizardWithPages wizard(nullptr, &manager, run.get(), &options);
        EXPECT_TRUE(wizard.IsEditMode());
        EXPECT_EQ(wizard.m_bSingleBand, count == 1 ? 1 : 0) << count;
        EXPECT_EQ(wizard.m_innerBand, 2.0);
        EXPECT_EQ(wizard.m_outerBand, 6.0);
        EXPECT_EQ(wizard.GetBandSettings()->m_tempOuterUpper.GetCelsius(), 6.0);
        EXPECT_EQ(wizard.GetBandSettings()->m_tempInnerLower.GetCelsius(), 2.0);
        // Editing declares one page, against the 16 or 17 of a new survey, since nothing has to be
        // measured again.
        ASSERT_EQ(wizard.CreatePages(), 1);
        EXPECT_EQ(wizard.GetPageCount(), 1) << "the envelope page alone";
    }
}

TEST_F(ReflowBaselineSurveyWizardTest, TheCorrectionFilePageIsAddedOnlyWhenTheOptionAsksForIt)
{
    for (const int prompt : {0, 1}) {
        // The option is set before the wizard is constructed, and the extra page shows in the
        // count: 16 pages with 0, 17 with 1. DefineSequence has to succeed for both counts.
        options.SetPromptForCorrectionFactorsWhenDownloading(prompt);
        CSurveyWizardWithPages wizard(nullptr, &manager, nullptr, &options);
        ASSERT_EQ(wizard.CreatePages(), 1);
        EXPECT_EQ(wizard.GetPageCount(), prompt ? 17 : 16);
        ASSERT_EQ(wizard.DefineSequence(), 1);
    }
    // Without the pages it shares with other wizards it cannot run.
    CSurveyWizardWithPages bare(nullptr, &manager, nullptr, &options);
    bare.withSharedPages = false;
    // A missing shared page fails the whole creation, and the count of 0 shows that no partial set
    // of pages is left behind.
    EXPECT_EQ(bare.CreatePages(), 0);
    EXPECT_EQ(bare.GetPageCount(), 0);
}

TEST_F(ReflowBaselineSurveyWizardTest, ACancelAfterTheSurveyIsCompleteStoresItWithoutAsking)
{
    CSurveyWizardWithPages wizard(nullptr, &manager, nullptr, &options);
    wizard.EnsureInitialised();
    wizard.show();
    QApplication::processEvents();
    std::unique_ptr<CVekfile> survey = SurveyRun(0);
    // SetDownloadedRun takes the run over, so its address is kept here for the checks after the
    // cancel. It stays valid as long as the wizard holds the run.
    CVekfile* run = survey.get();
    wizard.SetDownloadedRun(std::move(survey));
    // The envelope is made from the survey run, so the run must be handed over first. Its two
    // bands come from the wizard's defaults, as the recipe had no curve.
    wizard.BuildToleranceCurve();
    ASSERT_NE(wizard.GetToleranceCurve(), nullptr);
    CToleranceCurve* curve = wizard.GetToleranceCurve();
    EXPECT_EQ(curve->GetBandCount(), 2);

    // This flag marks the survey as complete. The cancel test further down leaves it unset and is
    // asked about losing the run.
    wizard.m_bSavePageReached = 1;
    wizard.OnCancel();
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(wizard.GetEndCode(), IDCANCEL);
    // An unstored run has type 0, as the other cancel test checks, so 6 shows that the cancel
    // really stored the survey.
    EXPECT_EQ(run->GetRunType(), 6);
    EXPECT_EQ(std::string(run->GetFilename().GetString()), "Untitled");
    ASSERT_EQ(run->GetRecipe()->GetToleranceCurveCount(), 1);
    // The same curve object moves into the recipe, it is not copied. The wizard must then let go
    // of its pointer, or the curve would have two owners.
    EXPECT_EQ(run->GetRecipe()->GetToleranceCurve(0), curve);
    EXPECT_NE(run->GetRecipe()->IsToleranceCurveSelected(0), 0);
    EXPECT_EQ(wizard.GetToleranceCurve(), nullptr) << "the recipe holds it now";
}

// The shared save page completes the run through the furnace survey's
// completion: the envelope goes to the recipe, the document completes the
// process file, and a newly measured run (not a cancelled one, nor one
// taken from a file) has its corrections applied again.
TEST_F(ReflowBaselineSurveyWizardTest, TheSavePagesCompletionStoresTheSurveyAndHandsItToTheDocument)
{
    struct Case {
        const char* name;
        int fromFile;
        bool cancelled;
        bool corrected;
    };
    const Case cases[] = {{"a measured survey saved", 0, false, true},
                          {"a measured survey cancelled on the save page", 0, true, false},
                          {"a survey taken from a file saved", 1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The services are shared by all cases, so the recordings of the previous round must go
        // before the vectors are compared.
        services.completed.clear();
        services.corrected.clear();
        CSurveyWizardWithPages wizard(nullptr, &manager, nullptr, &options);
        EXPECT_EQ(wizard.m_nProcessKind, kReflowSurveyWizardKind) << "the shared pages' reflow naming";
        ASSERT_EQ(wizard.CreatePages(), 1);
        // Page constants count from 1 while GetPage takes an index from 0, hence the - 1.
        EXPECT_NE(dynamic_cast<CBaseLineSurveyWizardNewBaseline*>(wizard.GetPage(kReflowSurveyPageNewOrExisting - 1)),
                  nullptr);
        EXPECT_NE(dynamic_cast<CBaseLineSurveyWizardSave*>(wizard.GetPage(kReflowSurveyPageSave - 1)), nullptr);
        // Selects which run GetSurveyRun returns: the baseline run when 1, the downloaded run when
        // 0. It is set before the envelope is built, which works on that run.
        wizard.m_bUseBaselineFile = c.fromFile;
        CVekfile* run = nullptr;
        if (c.fromFile) {
            run = wizard.GetBaselineRun();
            ASSERT_NE(dynamic_cast<CReflowRecipe*>(run->GetRecipe()), nullptr) << "a reflow recipe to start with";
            // The contents are assigned into the wizard's existing baseline run instead of
            // replacing it. The address in run therefore stays the one GetSurveyRun returns, while
            // opened is gone at the end of this block.
            std::unique_ptr<CVekfile> opened = SurveyRun(0);
            *run = *opened;
        } else {
            std::unique_ptr<CVekfile> survey = SurveyRun(0);
            run = survey.get();
            wizard.SetDownloadedRun(std::move(survey));
        }
        ASSERT_EQ(wizard.GetSurveyRun(), run);
        wizard.BuildToleranceCurve();
        CToleranceCurve* curve = wizard.GetToleranceCurve();
        ASSERT_NE(curve, nullptr);
        CBaseLineSurveyWizard& shared = wizard;
        shared.CompleteRun(c.cancelled);
        EXPECT_EQ(run->GetRunType(), 6);
        // A cancelled survey is given a name by the completion itself, as the "Untitled" of the
        // cancel test shows. The other two cases leave the run unnamed.
        EXPECT_EQ(run->GetHasFilename(), c.cancelled ? 1 : 0);
        ASSERT_EQ(run->GetRecipe()->GetToleranceCurveCount(), 1);
        EXPECT_EQ(run->GetRecipe()->GetToleranceCurve(0), curve);
        EXPECT_EQ(services.completed, std::vector<CVekfile*>{run});
        EXPECT_EQ(services.corrected, c.corrected ? std::vector<CVekfile*>{run} : std::vector<CVekfile*>{});
    }
}

// A survey recorded before, chosen on the first page, is the survey run:
// the wizard goes straight on to its bands with the file's probes and
// without its old envelope; choosing to measure again goes to the oven.
TEST_F(ReflowBaselineSurveyWizardTest, ASurveyRunFileChosenFirstGoesStraightToItsBands)
{
    QTemporaryDir folder;
    const CString dir = CString(folder.path().toUtf8().constData());
    options.SetVekfileDir(dir);
    SetVekfileSaveOptions(&options);
    const CString path = dir + "/Line 2.vkb";
    {
        // The saved survey has an envelope of two bands on purpose: only then does the later count
        // of 0 curves prove that the old one was dropped.
        std::unique_ptr<CVekfile> earlier = SurveyRun(2);
        earlier->SetFilename(path);
        ASSERT_EQ(SaveVekfile(earlier.get(), 0, 0, 6, nullptr), 1);
        ASSERT_TRUE(QFile::exists(folder.filePath("Line 2.vkb"))) << QDir(folder.path()).entryList().join(",").toStdString();
    }
    CReflowMarquonBaseLineSurveyWizard wizard(nullptr, &manager, nullptr, &options);
    wizard.EnsureInitialised();
    wizard.show();
    QApplication::processEvents();
    auto* first = dynamic_cast<CBaseLineSurveyWizardNewBaseline*>(wizard.GetShownPage());
    ASSERT_NE(first, nullptr);
    // Choice 2 takes a recorded file and choice 1 measures anew. The file's path is set before
    // OnNext, which reads it while leaving the page.
    first->Choose(2);
    first->SetBaselineFile(path);
    wizard.OnNext();
    QApplication::processEvents();
    EXPECT_EQ(wizard.GetPageNumber(wizard.GetShownPage()), kReflowSurveyPageBands) << (questions.empty() ? "" : questions.back());
    EXPECT_EQ(wizard.m_bUseBaselineFile, 1);
    const CVekfile* survey = wizard.GetSurveyRun();
    ASSERT_EQ(survey, wizard.GetBaselineRun());
    EXPECT_EQ(survey->GetProbeCount(), 3);
    ASSERT_NE(survey->GetRecipe(), nullptr);
    EXPECT_EQ(survey->GetRecipe()->GetToleranceCurveCount(), 0) << "the envelope is made again";

    wizard.OnBack();
    QApplication::processEvents();
    ASSERT_EQ(wizard.GetShownPage(), first);
    // The flag has to fall back to 0 here, or the run read from the file would still count as the
    // survey although the user is measuring again.
    first->Choose(1);
    wizard.OnNext();
    QApplication::processEvents();
    EXPECT_EQ(wizard.GetPageNumber(wizard.GetShownPage()), kReflowSurveyPageOvenRecipe);
    EXPECT_EQ(wizard.m_bUseBaselineFile, 0);
    // The save code was handed a pointer to this fixture's options, which die with the test, so it
    // is withdrawn.
    SetVekfileSaveOptions(nullptr);
}

TEST_F(ReflowBaselineSurveyWizardTest, ACancelBeforeTheSurveyIsCompleteAsksBeforeTheRunIsLost)
{
    CSurveyWizardWithPages wizard(nullptr, &manager, nullptr, &options);
    wizard.EnsureInitialised();
    wizard.show();
    QApplication::processEvents();
    wizard.SetDownloadedRun(SurveyRun(0));
    wizard.OnCancel();
    // The handler answered No, so the question appears once and the run is still held by the
    // wizard.
    EXPECT_EQ(questions, std::vector<std::string>{"Lose the run?"});
    EXPECT_EQ(wizard.GetDownloadedRun()->GetRunType(), 0) << "nothing stored";
}

// The per-zone widths are edited on copies: OK takes them into the reflow
// survey analysis, Cancel leaves the analysis as it was.
TEST_F(ReflowBaselineSurveyWizardTest, ZoneWidthsAreTakenOnOkOnly)
{
    for (const int answer : {IDOK, IDCANCEL}) {
        CSurveyWizardWithPages wizard(nullptr, &manager, nullptr, &options);
        CReflowMarquonAnalysisParameters* parameters = wizard.GetAnalysisParameters();
        // One entry per zone, two zones here. The alarm limits belong to the outer band and the
        // warning limits to the inner one, as the edits in the dialog show further down.
        parameters->m_alarmLimitsAbove = {5, 5};
        parameters->m_alarmLimitsBelow = {5, 5};
        parameters->m_warningLimitsAbove = {3, 3};
        parameters->m_warningLimitsBelow = {3, 3};
        int shown = 0;
        // Runs in place of the dialog's modal loop and returns its answer. An unexpected dialog is
        // cancelled without being counted, so the check on shown would fail.
        kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
            auto* zones = dynamic_cast<CAdvancedTolerancesDlg*>(&dialog);
            if (zones == nullptr)
                return static_cast<int>(IDCANCEL);
            ++shown;
            EXPECT_EQ(zones->m_bOneBand, 0);
            EXPECT_EQ(zones->m_nHelpTopic, 3245u);
            EXPECT_EQ(zones->m_bShowApply, 0);
            (*zones->m_pOuterPlus)[1] = 8.0;
            (*zones->m_pInnerMinus)[0] = 1.0;
            EXPECT_EQ(parameters->m_alarmLimitsAbove[1], 5.0) << "the analysis waits for OK";
            return answer;
        });
        COven oven;
        EXPECT_EQ(wizard.EditZoneTolerances(nullptr, &oven, 0, 3245), answer);
        EXPECT_EQ(shown, 1);
        const bool taken = answer == IDOK;
        // OK gives {5, 8} and Cancel keeps {5, 5}; the inner lower list below likewise becomes {1,
        // 3} or stays {3, 3}. The untouched outer lower list would reveal values written to the
        // wrong side.
        EXPECT_EQ(parameters->m_alarmLimitsAbove, (std::vector<double>{5, taken ? 8.0 : 5.0})) << answer;
        EXPECT_EQ(parameters->m_warningLimitsBelow, (std::vector<double>{taken ? 1.0 : 3.0, 3})) << answer;
        EXPECT_EQ(parameters->m_alarmLimitsBelow, (std::vector<double>{5, 5})) << answer;
    }
}

} // namespace
} // namespace reflow_baseline_survey_wizard_test
