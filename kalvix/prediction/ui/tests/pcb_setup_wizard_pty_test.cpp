// The board set-up wizard's measurement against the simulator program on a
// pseudo-terminal: a board by its dimensions, the sample oven and recipe,
// the logger identified and programmed with the board's probes, the run
// downloaded into the wizard's profile and shown on the graph page.
#include "kalvix/prediction/ui/pcb_setup_wizard.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/pty_logger.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/controls/ui/buttons/button_bank.h"
#include "kalvix/foundation/ui/colored_button.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/model/process/product.h"
#include "kalvix/prediction/ui/pcb_setup_wizard_oven_pages.h"
#include "kalvix/prediction/ui/pcb_setup_wizard_pages.h"
#include "kalvix/prediction/ui/pcb_setup_wizard_probes_page.h"
#include "kalvix/prediction/ui/pcb_setup_wizard_profile_page.h"
#include "kalvix/prediction/ui/pcb_setup_wizard_result_pages.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/tests/test_app.h"
#include "kalvix/wizard/ui/tests/wizard_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace pcb_setup_wizard_pty_test {
namespace {

using kalvix::wizard::test::RunPosted;

// The fixture hands this port number to CPtyLogger, and the test body never names a port itself.
constexpr int kPcbWizardPtyPort = 73;

// Members are built in declaration order and torn down in reverse, and the fixture leans on that.
// The options exist before programOptions takes their address, the host before the manager and the
// logger that use it, and the question list before the message box handler that writes to it.
class PcbSetupWizardMeasurementOnPty : public ::testing::Test
{
protected:
    // Each message box is answered with IDYES at once, so no question can stop the run waiting for
    // a user. The text is kept so that a failed page check can print what the wizard last asked.
    PcbSetupWizardMeasurementOnPty()
        : boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
              questions.emplace_back(request.text);
              return IDYES;
          })
    {
        kalvix::ui::test::App();
        // The services get bare pointers to members of this fixture, so these members have to stay
        // alive as long as a wizard may read them.
        services.options = &options;
        services.debugOptions = &debug;
        services.unitsFormatter = &units;
        services.commsManager = &manager;
        // The two folders come first because QFile::copy does not create missing directories;
        // without them both copies further down would return false.
        QDir(folder.path()).mkdir("ovens");
        QDir(folder.path()).mkdir("recipes");
        options.SetOvenDir(kalvix::ui::ToCString(folder.filePath("ovens")));
        options.SetRecipeDir(kalvix::ui::ToCString(folder.filePath("recipes")));
        options.SetVekfileDir(kalvix::ui::ToCString(folder.path()));
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function with a
        // value and so cannot be used in a constructor.
        EXPECT_TRUE(QFile::copy(KALVIX_SAMPLE_OVEN_FILE, folder.filePath("ovens/line.ovn")));
        EXPECT_TRUE(QFile::copy(KALVIX_SAMPLE_RECIPE_FILE, folder.filePath("recipes/line.rcx")));
    }
    static CWizardDlgBase* Shown(CPcbSetupWizardDlg& wizard) { return wizard.GetShownPage(); }
    static void Next(CPcbSetupWizardDlg& wizard)
    {
        // The page change is looked at only after the posted work has run, so callers compare the
        // shown page after this helper and not after a bare OnNext.
        wizard.OnNext();
        RunPosted();
    }
    // Next onto a logger page; the page shown once that page has done its
    // work (the page itself when it stays).
    static CWizardDlgBase* Through(CPcbSetupWizardDlg& wizard, CWizardDlgBase* page)
    {
        wizard.OnNext();
        // Ends as soon as another page is shown, and otherwise after 3000 passes. In that case the
        // old page is returned and the caller's ASSERT_EQ reports it.
        for (int i = 0; i < 3000 && Shown(wizard) == page; ++i)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return Shown(wizard);
    }
    // Calling back() on an empty vector is undefined, so a run without questions gives an empty
    // string.
    std::string LastQuestion() const { return questions.empty() ? std::string() : questions.back(); }

    QTemporaryDir folder;
    CGlobalOptions options{kFamilyReflow};
    CScopedProgramOptions programOptions{&options};
    CGlobalDebugOptions debug;
    CUnitsFormatter units;
    CFakeAppServices services;
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
    kalvix::testing::ScopedStringLoader strings;
    // Strings 362 and 369 carry the file patterns, which have to match the extensions of the
    // copied line.ovn and line.rcx for the pages to list them.
    CScopedStringTable texts{{{362, "*.ovn"}, {369, "*.rcx"}, {433, "P"}}};
    CPtyLogger logger{host, kPcbWizardPtyPort};
    std::vector<std::string> questions;
    // Declared last and so destroyed first: its callback writes to the question list through this.
    kalvix::ui::CScopedMessageBoxHandler boxes;
};

TEST_F(PcbSetupWizardMeasurementOnPty, ABoardByItsDimensionsIsMeasuredThroughTheOvenAndDownloadedIntoItsProfile)
{
    ASSERT_TRUE(logger.IsRunning());
    // The port is configured before the wizard is built on the manager's link.
    manager.ConfigurePort();
    // No product and an empty path: the wizard starts on a new board, at the choice between an IDF
    // file and dimensions.
    CPcbSetupWizardDlg wizard(manager.GetCommsLink(), nullptr, CString(), nullptr, &options, &debug);
    wizard.SetKnownComponentsPath(kalvix::ui::ToCString(folder.filePath("Components.txt")));
    wizard.EnsureInitialised();
    wizard.show();
    QApplication::processEvents();
    ASSERT_EQ(Shown(wizard), wizard.GetUseIdfPage());

    // By hand, measured: the profile page proposes measuring.
    wizard.GetUseIdfPage()->GetDlgItemAs<QPushButton>(1514)->click();
    RunPosted();
    ASSERT_EQ(Shown(wizard), wizard.GetProfilePage());
    EXPECT_EQ(wizard.IsUsingIdf(), 0);
    Next(wizard);
    ASSERT_EQ(Shown(wizard), wizard.GetOvenPage()) << LastQuestion();
    Next(wizard);
    ASSERT_EQ(Shown(wizard), wizard.GetRecipePage()) << LastQuestion();
    Next(wizard);
    // The sample recipe fits the oven: its check passes on by itself.
    if (Shown(wizard) == wizard.GetValidatePage())
        Next(wizard);
    ASSERT_EQ(Shown(wizard), wizard.GetProbesPage()) << LastQuestion();
    // The second probe stays out of the measurement.
    wizard.GetProbesPage()->GetButtonBank()->GetButton(1)->SetState(CEnhancedButton::StateLatched);
    // A latched button means left out. Index 1 is the second probe, whose interval mask bit 0 is
    // expected to be 0 in the logger's reset further down, while probe 0 keeps 1.
    Next(wizard);
    ASSERT_EQ(Shown(wizard), wizard.GetOvenSetupPage()) << LastQuestion();
    ASSERT_NE(wizard.GetVekfile(), nullptr);
    EXPECT_EQ(wizard.HasLoggerHandlers(), 1) << "a measured profile follows the logger";
    // The download page writes into the very run the wizard holds, not into a copy, which is why
    // the samples can later be read from GetVekfile.
    EXPECT_EQ(wizard.GetDownloadPage()->GetOutputRun(), wizard.GetVekfile());

    Next(wizard);
    ASSERT_EQ(Shown(wizard), wizard.GetStabilisePage());
    Next(wizard);
    ASSERT_EQ(Shown(wizard), wizard.GetConnectLeadPage());
    // The identify page works with the logger and moves on by itself, so the test waits for the
    // change instead of pressing Next again.
    ASSERT_EQ(Through(wizard, wizard.GetIdentifyPage()), wizard.GetBatteryPage())
        << wizard.GetIdentifyPage()->m_nResult << " " << LastQuestion();
    // The battery page gave the logger the oven's reset with the board's
    // probe choice.
    const CProbeProfile* probes = manager.GetLogger()->GetResetParameters()->GetProbeProfile();
    // Stops here when probes are missing, since the next two lines index probes 0 and 1.
    ASSERT_GE(probes->GetProbeCount(), 2);
    EXPECT_EQ(probes->GetProbe(0)->IsIntervalMaskBitSet(0), 1);
    EXPECT_EQ(probes->GetProbe(1)->IsIntervalMaskBitSet(0), 0);
    ASSERT_EQ(Through(wizard, wizard.GetProgramPage()), wizard.GetInformResetPage())
        << wizard.GetProgramPage()->m_nResult << " " << LastQuestion();
    // Asked of the simulator, so it shows that the programming reached the far end and not just
    // that the page moved on.
    EXPECT_TRUE(logger.WasProgrammed());
    Next(wizard);
    ASSERT_EQ(Shown(wizard), wizard.GetInformDownloadPage());

    // The logger comes back with its recorded run.
    ASSERT_TRUE(logger.ComeBackWithItsRun());
    // OnNext is called bare, without running posted work, so the download page is still up when
    // the next check looks at it.
    wizard.OnNext();
    CDownloadLoggerProgressDlg* download = wizard.GetDownloadPage();
    ASSERT_EQ(Shown(wizard), download);
    // Three ways out: the page moved on, the result became 0, or 3000 passes went by. The
    // assertion that follows accepts a result of 1 and nothing else.
    for (int i = 0; i < 3000 && Shown(wizard) == download && download->m_nResult != 0; ++i)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_EQ(download->m_nResult, 1) << download->GetLastError();
    // The page may already have moved on by itself; an unconditional Next would then leave the
    // graph page too.
    if (Shown(wizard) == download)
        Next(wizard);
    ASSERT_EQ(Shown(wizard), wizard.GetGraphPage());
    CVekfile* run = wizard.GetVekfile();
    // Checked before GetProbeResult(0) is used, which needs at least one probe.
    ASSERT_GT(run->GetProbeCount(), 0);
    ASSERT_GT(run->GetProbeResult(0)->GetSampleCount(), 1);
    EXPECT_EQ(wizard.GetGraphPage()->m_pRun, run);
}

} // namespace
} // namespace pcb_setup_wizard_pty_test
