// The logger pages of a reflow survey offscreen: the probe count the page
// accepts, the note on the programmed logger with its steps and recording
// time, and the download that keeps a run without readings.
#include "kalvix/prediction/ui/reflow_survey_logger_pages.h"

#include "kalvix/comms/ui/comms_wizard.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "kalvix/wizard/ui/tests/scripted_logger.h"
#include "kalvix/wizard/ui/tests/wizard_test_support.h"
#include "kalvix/wizard/ui/wizard_formatter.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace reflow_survey_logger_pages_test {
namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;
using kalvix::wizard::test::CScriptedComms;

// One survey page, then a last page.
using CSurveyPageWizard = kalvix::wizard::test::CHostedPageWizard<CCommsWizard>;

// Hosts one logger page at a time in a wizard and checks its texts, its layout and the values it
// passes on. Show builds the wizard around the page a test supplies and shows it, so the page has
// been set up once before the test goes on. Tests then change the wizard, the options or the
// scripted logger and call OnActivatePage to make the page take up the change. Texts come from a
// small string table, so they can be compared word for word. Message boxes are recorded in
// messages and answered with the current value of answer.
class ReflowSurveyLoggerPages : public ::testing::Test
{
protected:
    ReflowSurveyLoggerPages()
        : m_texts({{1428, "Records for %1 %2."},
                   {1433, "No readings."},
                   {41655, "Unplug."},
                   {41656, "Barrier."},
                   {41659, "Next."},
                   {1443, "As for the survey."},
                   {41666, "As below."},
                   {41667, "Wait for the zones."}}),
          m_boxes([this](const SMessageBoxRequest& request) {
              messages.emplace_back(request.text);
              return answer;
          })
    {
        kalvix::ui::test::App();
        services.options = &options;
    }
    // The template id must belong to the page that make creates. The kind is set before the wizard
    // is initialised and shown, so the first activation already sees it; 10 is the survey wizard
    // and 9 the operator wizard.
    std::unique_ptr<CSurveyPageWizard> Show(std::function<CWizardDlgBase*(CCommsWizard*)> make, UINT templateId,
                                            int kind = 10)
    {
        auto wizard = std::make_unique<CSurveyPageWizard>(std::move(make), templateId, 309, nullptr, nullptr, 2);
        wizard->m_nWizardKind = kind;
        wizard->EnsureInitialised();
        wizard->show();
        QApplication::processEvents();
        return wizard;
    }

    CScopedStringTable m_texts;
    kalvix::testing::ScopedStringLoader loader;
    std::vector<std::string> messages;
    // Read each time a box opens, so a test can change the reply between two calls.
    int answer = IDOK;
    CScopedMessageBoxHandler m_boxes;
    CGlobalOptions options;
    CScopedProgramOptions programOptions{&options};
    CFakeAppServices services;
    // Pages are given its address. As a fixture member it outlives the wizards, which are locals
    // of the tests.
    CScriptedComms comms;
};

// Two recipes compete here: the one in the chosen process file and the one in the reference run's
// own process file. Kind 10 must take the first and kind 9 the second.
TEST_F(ReflowSurveyLoggerPages, TheOvenSetUpShowsTheSurveysRecipeOrUnderTheOperatorWizardItsTemplates)
{
    CProcessFile chosen;
    auto* recipe = new CReflowRecipe;
    chosen.SetRecipe(recipe, 1);
    chosen.SetOwnsRecipe(1);
    for (const int kind : {10, 9}) {
        auto wizard = Show([&chosen](CCommsWizard* w) { return new CReflowMarquonBaseLineSurveyOvenSetup(w, &chosen); },
                           3259, kind);
        std::unique_ptr<CVekfile> survey = MakeSampleRun(2, 5, [](int, int sample) { return 20.0 + sample; }, false);
        auto* file = new CProcessFile;
        auto* surveyRecipe = new CReflowRecipe;
        file->SetRecipe(surveyRecipe, 1);
        file->SetOwnsRecipe(1);
        // Ownership forms a chain: the process file owns the recipe, the run owns the process
        // file, and release() passes the run on to the wizard.
        survey->SetProcessFile(file);
        survey->SetProcessFileOwned(true);
        wizard->SetReferenceRun(survey.release());
        auto* page = dynamic_cast<CReflowMarquonBaseLineSurveyOvenSetup*>(wizard->page);
        ASSERT_NE(page, nullptr);
        // Show activated the page before the reference run was set, so it is activated again to
        // choose its recipe.
        page->OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(page->m_pRecipe, kind == 9 ? static_cast<CRecipe*>(surveyRecipe) : recipe) << kind;
        // The red note: the operator sets the oven up as the survey was run.
        auto* note = qobject_cast<QLabel*>(page->GetDlgItem(IDC_REFLOW_SURVEY_OVEN_NOTE));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->text().toStdString(), kind == 9 ? "As for the survey." : "As below.");
        // QLabel draws its text in the WindowText colour, so this is the colour the user sees.
        EXPECT_EQ(note->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // Asks whether the note would be visible if the page were, so the state of the windows
        // around the page doesn't matter.
        EXPECT_TRUE(note->isVisibleTo(page));
        EXPECT_EQ(page->GetPictureId(), 3280u);
    }
    auto wizard = Show([](CCommsWizard* w) { return new CReflowMarquonBaseLineSurveyOvenStabilize(w); }, 3260);
    auto* note = qobject_cast<QLabel*>(wizard->page->GetDlgItem(IDC_REFLOW_SURVEY_OVEN_NOTE));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text().toStdString(), "Wait for the zones.");
    EXPECT_EQ(note->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

// The count starts at 1 and 2 is already out of range, so the upper limit without a logger is one
// probe.
TEST_F(ReflowSurveyLoggerPages, WithoutALoggerTheProbeCountPageAcceptsOneProbeOnly)
{
    auto wizard = Show([this](CCommsWizard* w) { return new CReflowMarquonBaseLineSurveySelectProbes(w, &comms); },
                       IDD_REFLOW_SURVEY_PROBES);
    auto* page = dynamic_cast<CReflowMarquonBaseLineSurveySelectProbes*>(wizard->page);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(wizard->GetShownPage(), page);
    auto* edit = qobject_cast<QLineEdit*>(page->GetDlgItem(IDC_REFLOW_SURVEY_PROBE_COUNT));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text().toStdString(), "1");
    edit->setText("2");
    // UpdateData(TRUE) reads the edit into the page and checks the range; a refused value gives
    // one message and false.
    EXPECT_FALSE(page->UpdateData(TRUE));
    EXPECT_EQ(messages.size(), 1u) << "the range message";
    edit->setText("1");
    ASSERT_TRUE(page->UpdateData(TRUE));
    // Leaving the page forward is what hands the count to the wizard, so the value must have been
    // read from the edit first.
    page->OnActivatePage(FALSE, TRUE);
    EXPECT_EQ(wizard->m_nProbesToUse, 1);
}

TEST_F(ReflowSurveyLoggerPages, TheNoteLeavesOutUnpluggingOverBluetoothAndGivesTheRecordingTime)
{
    struct Case {
        int transport;
        long long recordingMs;
        bool hours;
    };
    // The two cases lie on either side of an hour: 59 minutes are 3540000 ms and two hours are
    // 7200000 ms. Transport 1 is Bluetooth.
    for (const Case& c : {Case{0, 59 * 60000LL, false}, Case{1, 2 * 3600000LL, true}}) {
        comms.transport = c.transport;
        auto wizard = Show(
            [this](CCommsWizard* w) {
                return new CReflowMarquonBaseLineSurveyInformLoggerReset(w, &comms, 1428, 3265,
                                                                         IDD_REFLOW_SURVEY_INFORM_RESET);
            },
            IDD_REFLOW_SURVEY_INFORM_RESET);
        // The duration arrives after the page was first shown, so the note is built again by the
        // activation below.
        wizard->SetRecordingDuration(CMilliseconds(c.recordingMs));
        auto* page = dynamic_cast<CReflowMarquonBaseLineSurveyInformLoggerReset*>(wizard->page);
        ASSERT_NE(page, nullptr);
        page->OnActivatePage(TRUE, TRUE);
        const bool bluetooth = c.transport == 1;
        // The first step is the one about unplugging. Its bullet and its text must be hidden
        // together, or a lone bullet would remain.
        EXPECT_EQ(page->GetDlgItem(kReflowSurveyStepBullets[0])->isVisible(), !bluetooth);
        EXPECT_EQ(page->GetDlgItem(kReflowSurveyStepTexts[0])->isVisible(), !bluetooth);
        // The step after it takes its place over Bluetooth.
        const int firstTop = page->GetDlgItem(kReflowSurveyStepTexts[0])->y();
        const int secondTop = page->GetDlgItem(kReflowSurveyStepTexts[1])->y();
        // A hidden label keeps its position, so its top can still be compared: equal over
        // Bluetooth, different otherwise.
        EXPECT_EQ(secondTop == firstTop, bluetooth) << c.transport;
        const std::string text = page->GetRecordingText().GetString();
        // Under an hour in the user's time format, else as hours, minutes
        // and seconds.
        const CUnitsFormatter& formatter = GetWizardFormatter(nullptr);
        // The time and its unit fill %1 and %2 of text 1428, with the space between them coming
        // from that text.
        const std::string shown = c.hours ? formatter.FormatTime(c.recordingMs, false, true, 3) + " " +
                                                formatter.GetTimeUnitText(false, true, 3)
                                          : formatter.FormatTime(c.recordingMs) + " " + formatter.GetTimeUnitText();
        EXPECT_EQ(text, "Records for " + shown + ".");
        // Checks the long form against a fixed text as well, since the comparison above relies on
        // the same formatter as the page.
        EXPECT_EQ(text.find("02:00:00") != std::string::npos, c.hours) << text;
    }
}

TEST_F(ReflowSurveyLoggerPages, UnderTheOperatorWizardTheNoteNamesTheProbesAndFinishAsksFirst)
{
    CStringTable::Instance().Set(1449, "Connect %d probes.");
    auto wizard = Show(
        [this](CCommsWizard* w) {
            return new CReflowMarquonBaseLineSurveyInformLoggerReset(w, &comms, 1428, 3289,
                                                                     IDD_REFLOW_OPERATOR_INFORM_RESET);
        },
        IDD_REFLOW_OPERATOR_INFORM_RESET);
    auto* page = dynamic_cast<CReflowMarquonBaseLineSurveyInformLoggerReset*>(wizard->page);
    ASSERT_NE(page, nullptr);
    // Show used its default kind of 10 here. The same page object answers 0 further down, after
    // the kind has become 9.
    EXPECT_EQ(page->HideFinish(), 1) << "the survey wizard finishes later";
    wizard->m_nWizardKind = 9;
    // The number put in place of %d in text 1449.
    wizard->m_nProbesUsed = 4;
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(std::string(page->GetDlgItemText(IDC_REFLOW_OPERATOR_PROBES_TEXT).GetString()), "Connect 4 probes.");
    // A line longer than the page is wide is shown whole, the steps below it.
    CStringTable::Instance().Set(1449, "Connect %d probes to the logger, one to each place of the board that the "
                                       "survey measured, in the order of their numbers, then close the lid.");
    // The longer text is taken up, and the steps are laid out anew, only when the page is
    // activated again.
    page->OnActivatePage(TRUE, TRUE);
    const auto* probesLine = qobject_cast<QLabel*>(page->GetDlgItem(IDC_REFLOW_OPERATOR_PROBES_TEXT));
    ASSERT_NE(probesLine, nullptr);
    // heightForWidth gives the height the wrapped text needs at the label's present width; a lower
    // label would cut off its last lines.
    EXPECT_GE(probesLine->height(), probesLine->heightForWidth(probesLine->width()));
    EXPECT_GT(page->GetDlgItem(kReflowSurveyStepTexts[0])->y(), probesLine->geometry().bottom());
    // The last step is found from the size of the array, so the check still holds if steps are
    // added.
    const QWidget* lastStep = page->GetDlgItem(kReflowSurveyStepTexts[std::size(kReflowSurveyStepTexts) - 1]);
    EXPECT_GT(page->GetDlgItem(IDC_REFLOW_SURVEY_NOTE_PICTURE)->y(), lastStep->geometry().bottom())
        << "the picture is below the last step, not over it";
    EXPECT_EQ(page->HideFinish(), 0);
    answer = IDCANCEL;
    // Cancel in the question stops the finish and OK lets it go on.
    EXPECT_EQ(page->CanFinish(), 0);
    answer = IDOK;
    EXPECT_EQ(page->CanFinish(), 1);
    // One question for each CanFinish call, and no other box earlier in the test.
    EXPECT_EQ(messages.size(), 2u);
}

// The interval is held between 50 and 3000000: 20 is raised to 50, 4000000 is lowered to 3000000,
// and 2000 passes unchanged.
TEST_F(ReflowSurveyLoggerPages, TheProgrammingPageTakesTheOptionsIntervalWithinItsLimits)
{
    for (const auto& [asked, programmed] :
         std::vector<std::pair<long long, long long>>{{20, 50}, {4000000, 3000000}, {2000, 2000}}) {
        options.GetOperatorWizardSettings()->SetSampleInterval(asked);
        // Built anew in each pass, after the option is set, and asked directly without a wizard or
        // being shown.
        CReflowMarquonBaseLineSurveyResetLoggerProgressDlg page(nullptr, &comms, -1);
        EXPECT_EQ(page.GetSampleInterval(), programmed) << asked;
        EXPECT_FALSE(page.HasTemperatureTrigger());
    }
}

TEST_F(ReflowSurveyLoggerPages, TheDownloadPageKeepsARunWithoutReadings)
{
    auto wizard = Show([this](CCommsWizard* w) { return new CReflowMarquonDownloadLoggerProgressDlg(w, &comms, -1); },
                       187);
    // A run just constructed has no readings. UpdateData must then return false, which keeps the
    // user on the page, and show text 1433.
    wizard->SetDownloadedRun(std::make_unique<CVekfile>());
    EXPECT_FALSE(wizard->page->UpdateData(TRUE));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "No readings.");
    wizard->SetDownloadedRun(MakeSampleRun(2, 10, [](int, int sample) { return 20.0 + sample; }, false));
    EXPECT_TRUE(wizard->page->UpdateData(TRUE));
    // Still one message, so the run with readings was accepted without a box.
    EXPECT_EQ(messages.size(), 1u);
}

} // namespace
} // namespace reflow_survey_logger_pages_test
