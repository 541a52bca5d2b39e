// A reflow line as its engineer and its operator meet it, with the document
// behind both wizards and the simulator program on a pseudo-terminal: the
// engineer records a baseline survey of two bands, and the operator's run
// against it has its sensors checked with the logger's live readings and,
// running between the inner and the outer band, shows amber.
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/document_operator_runs.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/options/users_manager.h"
#include "kalvix/prediction/ui/reflow_baseline_survey_wizard.h"
#include "kalvix/prediction/ui/reflow_operator_wizard.h"
#include "kalvix/prediction/ui/reflow_survey_band_page.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "kalvix/workflows/reflow_survey_rules.h"
#include "kalvix/workflows/ui/baseline_survey_pages.h"
#include "kalvix/workflows/ui/select_baseline_survey_page.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace reflow_operator_walk_test {
namespace {

using namespace app_ui_fixture;

constexpr int kReflowWalkPort = 73;
// The probes the logger is programmed with, all of them through the oven.
constexpr int kReflowWalkProbes = 8;
// What the logger reads while it waits: its probes, then its own sensor.
constexpr const char* kReflowWalkLive = "24,23,22,21,20,19,18,17,30";

// The logger's probes through a reflow oven, one reading a second: flat at 25 °C
// for 10 s, up at 1.5 °C/s to 220 °C, held, then down; every reading
// raised by offset.
std::string WriteReflowTrace(const std::string& path, double offset)
{
    std::ofstream out(path);
    out << "# interval 1000\n";
    for (int i = 0; i < 220; ++i) {
        const double rise = std::clamp((i - 10) * 1.5, 0.0, 195.0);
        const double fall = i > 180 ? (i - 180) * 2.0 : 0.0;
        const double value = 25.0 + rise - fall + offset;
        for (int probe = 0; probe < kReflowWalkProbes; ++probe)
            out << value << (probe + 1 < kReflowWalkProbes ? ' ' : '\n');
    }
    return path;
}

// The application's services as the wizards meet them: a new run is set up
// by the document.
class CWalkServices : public CFakeAppServices
{
public:
    explicit CWalkServices(CKalvixDoc& document) : m_document(document) {}
    void SetUpProcessFileDefaults(CVekfile* run) override { m_document.SetUpProcessFileDefaults(run); }

private:
    CKalvixDoc& m_document;
};

class ReflowLineWalk : public ::testing::Test
{
protected:
    ReflowLineWalk()
        : boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
              questions.emplace_back(request.text);
              return IDYES;
          })
    {
        kalvix::ui::test::App();
        options.SetIniFile(folder.Path("Vantrel.ini"));
        const CString dir = CString(folder.Folder().c_str());
        options.SetVekfileDir(dir);
        options.SetOvenDir(dir);
        options.SetRecipeDir(dir);
        doc.SetFrame(&frame);
        doc.SetOptions(&options);
        doc.SetProductFamily(kProductReflow);
        doc.SetCustomizeableFeatures(&features);
        doc.BuildAnalysisCatalogue();
        services.options = &options;
        services.debugOptions = &debug;
        services.unitsFormatter = &units;
        services.commsManager = &manager;
        host.settings.port = kReflowWalkPort;
        host.settings.binary = 0;
        host.settings.lookForVek21First = 1;
        SetVekfileSaveOptions(&options);
        SetOperatorRunServices(&operatorRuns);
    }
    ~ReflowLineWalk() override
    {
        SetOperatorRunServices(nullptr);
        SetVekfileSaveOptions(nullptr);
        SetSerialDevicePath(kReflowWalkPort, "");
        doc.CloseAllEntries();
        doc.SetFrame(nullptr);
    }

    // A simulated logger on the port: recording that trace, reporting those
    // live readings.
    std::unique_ptr<SimulatorProcess> Logger(const std::string& trace, const char* live)
    {
        // What the logger held before was downloaded: its reset asks nothing.
        auto logger = std::make_unique<SimulatorProcess>(
            std::vector<std::string>{"--persona", "vek21-16", "--trace", trace, "--live", live, "--hot-data", "0"});
        SetSerialDevicePath(kReflowWalkPort, logger->SlavePath());
        return logger;
    }

    static int Shown(CWizard& wizard) { return wizard.GetPageNumber(wizard.GetShownPage()); }
    // Next, and the page shown then.
    static int Next(CWizard& wizard)
    {
        wizard.OnNext();
        QApplication::processEvents();
        return Shown(wizard);
    }
    // Next onto a page that works with the logger, and the page shown once
    // its work is done.
    static int Through(CWizard& wizard, int page)
    {
        wizard.OnNext();
        for (int i = 0; i < 3000 && Shown(wizard) == page; ++i)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return Shown(wizard);
    }
    static bool Downloaded(CDownloadLoggerProgressDlg* download)
    {
        for (int i = 0; i < 3000 && download->m_nResult != 1 && download->m_nResult != 0; ++i)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return download->m_nResult == 1;
    }
    CVekfile* RunAgainstSurvey(CReflowMarquonOperatorModeWizard& wizard, const CString& surveyPath, double offset);
    std::string LastQuestion() const { return questions.empty() ? std::string() : questions.back(); }

    // The engineer's survey: a new oven and recipe, two bands of the
    // default widths, saved as "Line 1"; its path.
    CString RecordSurvey()
    {
        const std::string trace = WriteReflowTrace(folder.Path("survey.txt"), 0.0);
        std::unique_ptr<SimulatorProcess> logger = Logger(trace, kReflowWalkLive);
        manager.ConfigurePort();
        auto wizard = std::make_unique<CReflowMarquonBaseLineSurveyWizard>(nullptr, &manager, nullptr, &options);
        wizard->EnsureInitialised();
        wizard->show();
        QApplication::processEvents();
        dynamic_cast<CBaseLineSurveyWizardNewBaseline*>(wizard->GetShownPage())->Choose(1);
        EXPECT_EQ(Next(*wizard), kReflowSurveyPageOvenRecipe);
        EXPECT_EQ(Next(*wizard), kReflowSurveyPageStabilise) << LastQuestion();
        EXPECT_EQ(Next(*wizard), kReflowSurveyPageConnect);
        EXPECT_EQ(Through(*wizard, kReflowSurveyPageIdentify), kReflowSurveyPageBattery) << LastQuestion();
        EXPECT_EQ(Next(*wizard), kReflowSurveyPageProbes);
        EXPECT_EQ(Through(*wizard, kReflowSurveyPageProgram), kReflowSurveyPageInformReset) << LastQuestion();
        EXPECT_EQ(Next(*wizard), kReflowSurveyPageInformDownload);
        // The logger comes back from the oven with the survey's run.
        logger = Logger(trace, kReflowWalkLive);
        wizard->OnNext();
        auto* download = dynamic_cast<CDownloadLoggerProgressDlg*>(wizard->GetShownPage());
        if (download == nullptr || !Downloaded(download)) {
            ADD_FAILURE() << "no download: " << (download != nullptr ? download->GetLastError() : -1);
            return CString();
        }
        EXPECT_EQ(Next(*wizard), kReflowSurveyPageBands);
        wizard->GetShownPage()->GetDlgItemAs<QRadioButton>(IDC_SURVEY_TWO_BANDS)->setChecked(true);
        EXPECT_EQ(Next(*wizard), kReflowSurveyPageOvenStart);
        EXPECT_EQ(Next(*wizard), kReflowSurveyPageTolerance);
        EXPECT_EQ(Next(*wizard), kReflowSurveyPageSave);
        auto* save = dynamic_cast<CBaseLineSurveyWizardSave*>(wizard->GetShownPage());
        if (save == nullptr) {
            ADD_FAILURE() << "no save page";
            return CString();
        }
        save->GetDlgItemAs<QLineEdit>(CBaseLineSurveyWizardSave::IDC_NAME)->setText("Line 1");
        EXPECT_EQ(save->IsPageComplete(TRUE), 1) << LastQuestion();
        std::unique_ptr<CVekfile> survey = wizard->TakeCurrentRun();
        if (survey == nullptr) {
            ADD_FAILURE() << "no survey";
            return CString();
        }
        EXPECT_EQ(survey->GetRunType(), 6);
        const CToleranceCurve* curve = survey->GetRecipe()->GetToleranceCurve(0);
        EXPECT_TRUE(curve != nullptr && curve->GetBandCount() == 2);
        return survey->GetFilename();
    }

    ScratchFolder folder;
    CGlobalOptions options{kProductReflow};
    CScopedProgramOptions programOptions{&options};
    CGlobalDebugOptions debug;
    CUnitsFormatter units;
    CCustomizeableFeatures features{kProductReflow};
    FakeFrame frame;
    CKalvixDoc doc;
    CWalkServices services{doc};
    CDocumentOperatorRuns operatorRuns{[this] { return &doc; }, [this] { return &features; }};
    CUsersManager users;
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
    CScopedStringTable texts{{{33233, "<New>"}, {784, ".vek"}, {747, ".vek"}, {761, ".vek"}, {149, "Untitled"},
                              {339, "Downloading the logger"}, {42443, "Downloaded."}}};
    kalvix::testing::ScopedStringLoader loader;
    std::vector<std::string> questions;
    kalvix::ui::CScopedMessageBoxHandler boxes;
};

// One operator run against the survey, its logger recording the survey's
// trace raised by offset and reporting the live readings given; the verdict
// page's run.
CVekfile* ReflowLineWalk::RunAgainstSurvey(CReflowMarquonOperatorModeWizard& wizard, const CString& surveyPath,
                                          double offset)
{
    const std::string trace = WriteReflowTrace(folder.Path("run.txt"), offset);
    std::unique_ptr<SimulatorProcess> logger = Logger(trace, kReflowWalkLive);
    wizard.EnsureInitialised();
    wizard.show();
    QApplication::processEvents();
    EXPECT_EQ(Shown(wizard), kReflowPageName);
    // The only operator, without a password, goes straight to the surveys.
    EXPECT_EQ(Next(wizard), kReflowPageSurvey);
    auto* selection = dynamic_cast<COperatorWizardSelectBaseLineSurvey*>(wizard.GetShownPage());
    if (selection == nullptr || !selection->ChooseFile(surveyPath)) {
        ADD_FAILURE() << "the survey is not offered: " << LastQuestion();
        return nullptr;
    }
    EXPECT_EQ(Next(wizard), kReflowPageNewOrDownload) << LastQuestion();
    if (auto* start = dynamic_cast<COperatorWizardNewOrDownload*>(wizard.GetShownPage())) {
        EXPECT_FALSE(start->GetPageTitle().IsEmpty());
        start->Choose(false);
    }
    // The survey's oven has no zones inside: the oven is only waited for.
    EXPECT_EQ(Next(wizard), kReflowPageStabilise);
    EXPECT_EQ(Next(wizard), kReflowPageConnect);
    EXPECT_EQ(Through(wizard, kReflowPageIdentify), kReflowPageBattery) << LastQuestion();
    // The battery page checks the sensors with the logger's live readings:
    // cooler than the survey's start, they pass and the logger is reset.
    EXPECT_EQ(Through(wizard, kReflowPageProgram), kReflowPageInformReset)
        << "sensor check " << wizard.GetLastSensorCheck() << " " << LastQuestion();
    EXPECT_EQ(wizard.GetLastSensorCheck(), kSensorCheckPassed);
    EXPECT_EQ(wizard.GetReadings(), (std::vector<double>{24, 23, 22, 21, 20, 19, 18, 17}));
    EXPECT_EQ(Next(wizard), kReflowPageInformDownload);
    // Back from the oven.
    logger = Logger(trace, kReflowWalkLive);
    wizard.OnNext();
    auto* download = dynamic_cast<CDownloadLoggerProgressDlg*>(wizard.GetShownPage());
    if (download == nullptr || !Downloaded(download)) {
        ADD_FAILURE() << "no download: " << (download != nullptr ? download->GetLastError() : -1);
        return nullptr;
    }
    EXPECT_EQ(download->GetPageTitle(), CString("Downloading the logger")) << "titled once it has finished too";
    EXPECT_EQ(download->GetDlgItemText(IDC_DOWNLOAD_STATUS), CString("Downloaded.")) << "the finished page says so";
    EXPECT_EQ(Next(wizard), kReflowPageVerdict) << LastQuestion();
    return wizard.GetDownloadedRun();
}

TEST_F(ReflowLineWalk, ARunIsJudgedAgainstTheBandsOfARecordedSurveyAfterALiveSensorCheck)
{
    const CString surveyPath = RecordSurvey();
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(surveyPath.IsEmpty());
    users.AddUser("Anna", "", CUser::kOperator);
    // The survey's bands: 3 degrees inside, 5 outside.
    const struct {
        const char* what;
        double offset;
        int verdict;
    } cases[] = {
        {"inside the inner band", 1.0, 2},
        {"between the inner and the outer band", 4.0, 1},
        {"outside the outer band", 7.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CReflowMarquonOperatorModeWizard wizard(nullptr, &manager, 0, 0, &options, &users);
        CVekfile* run = RunAgainstSurvey(wizard, surveyPath, c.offset);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->GetRunType(), 7);
        EXPECT_EQ(run->GetRunStatus(), c.verdict);
        // What the main window's chart header lights: the worst of the
        // run's results sets, on the three lamps of a two-band survey.
        int shown = run->GetResultsStatus(true);
        for (int i = 0; i < run->GetResultsSetCount(); ++i)
            shown = std::min(shown, run->GetResultsSetStatus(i, true));
        EXPECT_EQ(shown, c.verdict);
        const CRecipe* recipe = run->GetRecipe();
        ASSERT_TRUE(recipe != nullptr && recipe->GetToleranceCurveCount() > 0);
        EXPECT_EQ(recipe->GetToleranceCurve(0)->GetBandCount(), 2);
        EXPECT_EQ(run->GetOverlayCount(), 1) << "the survey rides along";
    }
}

// A document that cannot give the run a process file (no main window)
// leaves the run's own in place and keeps no copy of the choice (the
// address-sanitizer build would report one).
TEST(DocumentOperatorRuns, ARunTheDocumentCannotSetUpKeepsItsOwnProcessFile)
{
    kalvix::ui::test::App();
    CKalvixDoc doc;
    CCustomizeableFeatures features{kProductReflow};
    CDocumentOperatorRuns operatorRuns{[&doc] { return &doc; }, [&features] { return &features; }};
    CVekfile run(0);
    auto* own = new CProcessFile;
    run.SetProcessFile(own);
    const CProcessFile choice;
    EXPECT_EQ(operatorRuns.PrepareOperatorRun(&run, CString(), &choice), 0);
    EXPECT_EQ(run.GetProcessFile(), own);
}

} // namespace
} // namespace reflow_operator_walk_test
