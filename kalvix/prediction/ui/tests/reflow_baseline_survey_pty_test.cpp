// The reflow baseline-survey wizard run whole against the simulator program
// on a pseudo-terminal: a new survey with a new oven and recipe, the logger
// identified, programmed and downloaded, two bands chosen, the oven start
// set and the envelope trimmed, then saved, and the survey run handed over
// as a reflow baseline survey with its envelope in its recipe.
#include "kalvix/prediction/ui/reflow_baseline_survey_wizard.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/pty_logger.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/prediction/ui/reflow_survey_band_page.h"
#include "kalvix/prediction/ui/reflow_survey_oven_recipe_page.h"
#include "kalvix/prediction/ui/reflow_survey_oven_start_page.h"
#include "kalvix/prediction/ui/reflow_survey_tolerance_page.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "kalvix/workflows/reflow_survey_rules.h"
#include "kalvix/workflows/ui/baseline_survey_pages.h"
#include "platform/afx/system_path.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace reflow_baseline_survey_pty_test {
namespace {

constexpr int kReflowSurveyPtyPort = 72;

// The document's side: the runs it was asked to complete.
class CSurveyDocument : public CFakeAppServices
{
public:
    void SetUpProcessFileDefaults(CVekfile* run) override { completed.push_back(run); }
    std::vector<CVekfile*> completed;
};

class ReflowBaselineSurveyOnPty : public ::testing::Test
{
protected:
    ReflowBaselineSurveyOnPty()
        : boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
              questions.emplace_back(request.text);
              return IDYES;
          })
    {
        kalvix::ui::test::App();
        services.options = &options;
        services.debugOptions = &debug;
        services.unitsFormatter = &units;
        services.commsManager = &manager;
        const CString dir = CString(folder.path().toUtf8().constData());
        options.SetVekfileDir(dir);
        options.SetOvenDir(dir);
        options.SetRecipeDir(dir);
        SetVekfileSaveOptions(&options);
    }
    ~ReflowBaselineSurveyOnPty() override { SetVekfileSaveOptions(nullptr); }

    static int Shown(CReflowMarquonBaseLineSurveyWizard& wizard)
    {
        return wizard.GetPageNumber(wizard.GetShownPage());
    }
    // Next, and the page that follows once a logger page has done its work.
    static int Next(CReflowMarquonBaseLineSurveyWizard& wizard)
    {
        const int from = Shown(wizard);
        wizard.OnNext();
        QApplication::processEvents();
        return Shown(wizard) == from ? -from : Shown(wizard);
    }
    // Next onto a logger page, and the page it moves on to once its work is
    // done (the page itself when it stays).
    static int Through(CReflowMarquonBaseLineSurveyWizard& wizard, int page)
    {
        wizard.OnNext();
        // The page works on as the logger answers: each pass waits for the
        // next event (an answer, a timer of the transport).
        for (int i = 0; i < 3000 && Shown(wizard) == page; ++i)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return Shown(wizard);
    }

    QTemporaryDir folder;
    CGlobalOptions options;
    CScopedProgramOptions programOptions{&options};
    CGlobalDebugOptions debug;
    CUnitsFormatter units;
    CSurveyDocument services;
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
    kalvix::testing::ScopedStringLoader strings;
    // The lists' new entry and the save page's run extension.
    CScopedStringTable texts{{{33233, "<New>"}, {784, ".vek"}, {747, ".vek"}, {149, "Untitled"}}};
    CPtyLogger logger{host, kReflowSurveyPtyPort};
    std::vector<std::string> questions;
    kalvix::ui::CScopedMessageBoxHandler boxes;
};

TEST_F(ReflowBaselineSurveyOnPty, ANewSurveyIsRecordedEnvelopedAndHandedOverAsAReflowBaselineSurvey)
{
    ASSERT_TRUE(logger.IsRunning());
    manager.ConfigurePort();
    auto wizard = std::make_unique<CReflowMarquonBaseLineSurveyWizard>(nullptr, &manager, nullptr, &options);
    wizard->EnsureInitialised();
    wizard->show();
    QApplication::processEvents();
    ASSERT_EQ(Shown(*wizard), kReflowSurveyPageNewOrExisting);

    // A new measurement with the new oven and the new recipe: the oven
    // set-up page is passed by (the recipe comes from no file).
    dynamic_cast<CBaseLineSurveyWizardNewBaseline*>(wizard->GetShownPage())->Choose(1);
    ASSERT_EQ(Next(*wizard), kReflowSurveyPageOvenRecipe);
    auto* ovenRecipe = dynamic_cast<CReflowMarquonBaseLineSurveySelectOvenRecipe*>(wizard->GetShownPage());
    ASSERT_NE(ovenRecipe, nullptr);
    EXPECT_EQ(ovenRecipe->GetOvenList()->currentRow(), 0) << "the new entry leads an empty folder";
    EXPECT_EQ(ovenRecipe->GetRecipeList()->currentRow(), 0);
    ASSERT_EQ(Next(*wizard), kReflowSurveyPageStabilise) << (questions.empty() ? "" : questions.back());
    ASSERT_NE(wizard->GetSurveyProcessFile()->GetOven(), nullptr);
    EXPECT_EQ(wizard->GetSurveyProcessFile()->GetOven()->GetZoneCount(), 2) << "just entry and exit";
    ASSERT_NE(wizard->GetSurveyProcessFile()->GetRecipe(), nullptr);
    ASSERT_EQ(Next(*wizard), kReflowSurveyPageConnect);

    // The logger is identified and programmed; the simulator then comes
    // back with its recorded run, which is downloaded.
    ASSERT_EQ(Through(*wizard, kReflowSurveyPageIdentify), kReflowSurveyPageBattery);
    ASSERT_EQ(Next(*wizard), kReflowSurveyPageProbes);
    ASSERT_EQ(Through(*wizard, kReflowSurveyPageProgram), kReflowSurveyPageInformReset)
        << dynamic_cast<CResetLoggerProgressDlg*>(wizard->GetShownPage())->m_nResult << " "
        << (questions.empty() ? "" : questions.back());
    EXPECT_TRUE(logger.WasProgrammed());
    ASSERT_EQ(Next(*wizard), kReflowSurveyPageInformDownload);
    ASSERT_TRUE(logger.ComeBackWithItsRun());
    wizard->OnNext();
    ASSERT_EQ(Shown(*wizard), kReflowSurveyPageDownload);
    auto* download = dynamic_cast<CDownloadLoggerProgressDlg*>(wizard->GetShownPage());
    ASSERT_NE(download, nullptr);
    for (int i = 0; i < 3000 && download->m_nResult != 1 && download->m_nResult != 0; ++i)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_EQ(download->m_nResult, 1) << download->GetLastError();
    ASSERT_EQ(Next(*wizard), kReflowSurveyPageBands);
    CVekfile* run = wizard->GetSurveyRun();
    ASSERT_NE(run, nullptr);
    ASSERT_GT(run->GetProbeCount(), 0);
    ASSERT_GT(run->GetProbeResult(0)->GetSampleCount(), 1);

    // Two bands of the default widths.
    wizard->GetShownPage()->GetDlgItemAs<QRadioButton>(IDC_SURVEY_TWO_BANDS)->setChecked(true);
    ASSERT_EQ(Next(*wizard), kReflowSurveyPageOvenStart);
    EXPECT_EQ(wizard->m_bSingleBand, 0);
    EXPECT_DOUBLE_EQ(wizard->m_outerBand, 5.0);
    EXPECT_DOUBLE_EQ(wizard->m_innerBand, 3.0);
    auto* start = dynamic_cast<CReflowMarquonBaseLineSurveySetOvenStart*>(wizard->GetShownPage());
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->GetKindCombo()->count(), 2) << "no distance without oven and recipe files";
    ASSERT_EQ(Next(*wizard), kReflowSurveyPageTolerance);
    ASSERT_NE(run->GetRecipe(), nullptr);
    EXPECT_EQ(run->GetRecipe()->GetOvenStart().GetStartMode(), 5);
    EXPECT_EQ(run->GetRecipe()->GetOvenStart().GetStartType(), 1) << "a start by time";

    // The envelope, two bands round the traces, loses its first sample.
    auto* tolerance = dynamic_cast<CReflowMarquonBaseLineSurveyEditTolerance*>(wizard->GetShownPage());
    ASSERT_NE(tolerance, nullptr);
    CToleranceCurve* curve = wizard->GetToleranceCurve();
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetBandCount(), 2);
    const CProbeResult* outer = curve->GetTrace(CToleranceCurve::traceOuterUpper);
    const CProbeResult* maximum = curve->GetTrace(CToleranceCurve::traceUpperSource);
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(maximum, nullptr);
    EXPECT_NEAR(outer->GetValue(1) - maximum->GetValue(1), 5.0, 1e-9);
    const double end = tolerance->GetTrimEnd();
    tolerance->OnRangeChanged(tolerance->GetTrimStart() + 1.0, end, true);
    EXPECT_TRUE(outer->IsSampleNotSet(0));
    EXPECT_FALSE(outer->IsSampleNotSet(1));

    // Saved under the suggested name: the run is the opener's, a reflow
    // baseline survey whose recipe holds the envelope, completed by the
    // document.
    ASSERT_EQ(Next(*wizard), kReflowSurveyPageSave);
    EXPECT_EQ(wizard->m_bSavePageReached, 1);
    auto* save = dynamic_cast<CBaseLineSurveyWizardSave*>(wizard->GetShownPage());
    ASSERT_NE(save, nullptr);
    save->GetDlgItemAs<QLineEdit>(CBaseLineSurveyWizardSave::IDC_NAME)->setText("Reflow survey");
    ASSERT_EQ(save->IsPageComplete(TRUE), 1) << questions.size() << (questions.empty() ? "" : questions.back());
    ASSERT_EQ(wizard->GetCurrentRun(), run);
    std::unique_ptr<CVekfile> taken = wizard->TakeCurrentRun();
    ASSERT_EQ(taken.get(), run);
    EXPECT_EQ(taken->GetRunType(), 6);
    ASSERT_NE(taken->GetRecipe()->GetToleranceCurve(0), nullptr);
    EXPECT_EQ(taken->GetRecipe()->GetToleranceCurve(0)->GetBandCount(), 2);
    EXPECT_TRUE(kalvix::afx::PathExists(taken->GetFilename().GetString())) << taken->GetFilename().GetString();
    EXPECT_FALSE(services.completed.empty());
    EXPECT_EQ(services.completed.back(), run);
}

} // namespace
} // namespace reflow_baseline_survey_pty_test
