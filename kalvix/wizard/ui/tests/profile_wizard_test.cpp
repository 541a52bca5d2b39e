/*
 * Checks the page order of the profile wizard and the values its pages share, first through plain
 * functions that compute the order and the telemetry choice, then through a wizard shown in the Qt
 * event loop. The wizard tests set a stub link and an options object, build the wizard on both,
 * and read its pages and their successors. Those inputs belong to the fixture and carry over from
 * one loop pass to the next, so a case sets again what it depends on. Page numbers count from 1
 * while GetPage takes an index from 0: page 13 is GetPage(12).
 */
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/ui/reset/telemetry_mode_page.h"
#include "kalvix/dialogs/ui/selection/specify_oven_product_recipe_dlg.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/profile_wizard.h"
#include "kalvix/wizard/ui/tests/wizard_test_support.h"
#include "kalvix/wizard/ui/wizard_battery_page.h"
#include "kalvix/wizard/ui/wizard_brisko_pages.h"
#include "kalvix/wizard/ui/wizard_reset_summary_page.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPushButton>

#include <string>
#include <vector>

using kalvix::wizard::test::CWizardFixture;

namespace {

// A link without a logger object whose transport choice a test sets.
class CProfileWizardTestComms : public ICommsLink
{
public:
    ILoggerLink* GetLogger() override { return nullptr; }
    int RegisterEventHandler(EventHandler, int) override { return -1; }
    int RegisterPayloadHandler(PayloadHandler, int) override { return -1; }
    void UnregisterEventHandler(int) override {}
    // The three recorded calls share one list, so a test can check their order as well as their
    // number.
    void CreateLogger() override { calls.push_back("create"); }
    void ConfigurePort() override { calls.push_back("port"); }
    int ChooseTransport(int, int) override
    {
        calls.push_back("transport");
        return transport;
    }
    // The Bluetooth test expects devices in the wizard only when this is 1, so the default of 2
    // leaves them out.
    int transport = 2;
    std::vector<std::string> calls;
};

// Returns page numbers in successor order. A page without a node and a node without a list both
// give an empty result, so a match with a non-empty list also proves that the node exists.
std::vector<int> ProfileWizardSuccessors(CProfileWizard& wizard, int number)
{
    std::vector<int> next;
    CWizardNode* node = wizard.FindNode(wizard.GetPage(number - 1));
    if (node != nullptr && node->m_pSuccessors)
        for (CWizardDlgBase* page : *node->m_pSuccessors)
            next.push_back(wizard.GetPageNumber(page));
    return next;
}

} // namespace

// The first declared page is the first page shown; the tail after the reset
// follows the correction-factor and process-file offers.
TEST(ProfileWizardSequence, FirstPageAndTailFollowTheOptions)
{
    struct Case {
        SProfileWizardSequenceState state;
        int first;
        std::vector<int> after10;
        std::vector<int> after13;
        int last;
    };
    // The third flag brings in pages 12 and 18, the fourth pages 11 and 17. With both set, page 11
    // goes first: 13 leads to 11 and the order ends at 12. With neither, page 10 names 13 twice
    // and page 13 can only lead back to the start.
    const Case cases[] = {
        {{false, 0, false, false}, 1, {13, 13}, {1}, 13},
        {{false, 1, false, false}, 1, {13, 13}, {1}, 13},
        {{false, 2, false, false}, 20, {13, 13}, {20}, 13},
        {{true, 0, true, true}, 16, {13, 17}, {1, 11}, 12},
        {{true, 3, true, false}, 16, {13, 18}, {20, 12}, 12},
        {{false, 0, false, true}, 1, {13, 17}, {1, 11}, 11},
    };
    for (const Case& c : cases) {
        // First and last page in one number: 113 is a start at page 1 and an end at page 13.
        SCOPED_TRACE(c.first * 100 + c.last);
        const auto next = ProfileWizardSequence(c.state);
        // Must stop the test here, because front() on an empty vector is undefined.
        ASSERT_FALSE(next.empty());
        EXPECT_EQ(next.front().first, c.first);
        // Counts the pages with no successor. A tail after the reset gives exactly one, page 11 or
        // 12. Without a tail the count is 0, since page 13 still lists the page that starts the
        // next logger.
        int ends = 0;
        for (const auto& entry : next) {
            if (entry.first == 10) {
                EXPECT_EQ(entry.second, c.after10);
            }
            if (entry.first == 13) {
                EXPECT_EQ(entry.second, c.after13);
            }
            if (entry.second.empty()) {
                EXPECT_EQ(entry.first, c.last);
                ++ends;
            }
        }
        // Page 13 offers Finish itself when nothing follows the reset.
        EXPECT_EQ(ends, c.last == 13 ? 0 : 1);
        // The first entry is page 16 in these cases, so its successor is the page that would
        // otherwise come first: 20 with 3 devices, 1 with none.
        if (c.state.multipleLoggersOption) {
            EXPECT_EQ(next.front().second, (std::vector<int>{c.state.bluetoothDevices >= 2 ? 20 : 1}));
        }
    }
}

TEST(TelemetryPage, NextChoiceByWizardKindTypeAndMode)
{
    struct Case {
        int kind, type, mode, choice, telemetry;
    };
    // Type 8 gives choice 0 under both kinds. Type 24 in mode 1 gives choice 1 under both, but
    // sets the telemetry value only under kind 3.
    const Case cases[] = {
        {16, 11, 0, 1, 0}, {16, 24, 1, 1, 0}, {16, 8, 2, 0, 0}, {3, 8, 1, 0, 0},  {3, 19, 0, 1, 0},
        {3, 23, 0, 2, 0},  {3, 25, 2, 2, 0},  {3, 24, 1, 1, 1}, {3, 24, 3, 1, 1}, {3, 26, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.type) + "/" + std::to_string(c.mode));
        int telemetry = 0;
        EXPECT_EQ(TelemetryPageNextChoice(c.kind, c.type, c.mode, &telemetry), c.choice);
        EXPECT_EQ(telemetry, c.telemetry);
    }
    // The flag decides for type 22 but does not make type 14 a radio type.
    EXPECT_TRUE(IsRadioTelemetryType(16, false));
    EXPECT_FALSE(IsRadioTelemetryType(14, true));
    EXPECT_FALSE(IsRadioTelemetryType(22, false));
    EXPECT_TRUE(IsRadioTelemetryType(22, true));
}

// The link and the options are members so that they outlive the wizards, which are locals holding
// pointers to them.
class ProfileWizardTest : public CWizardFixture
{
protected:
    CProfileWizardTestComms m_comms;
    CGlobalOptions m_options;
};

TEST_F(ProfileWizardTest, BluetoothDevicesAndTheMultipleLoggerOptionChooseTheFirstPage)
{
    struct Case {
        int transport;
        int devices;
        BOOL multiple;
        int first;
    };
    // Three devices count for nothing on transport 2. On transport 1 a single device needs no
    // choosing and the wizard starts at page 1, while two bring up page 20. The multiple-logger
    // option puts page 16 ahead of either.
    const Case cases[] = {{2, 3, FALSE, 1}, {1, 1, FALSE, 1}, {1, 2, FALSE, 20}, {1, 2, TRUE, 16}, {2, 0, TRUE, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first * 10 + c.devices);
        m_comms.transport = c.transport;
        // Replaces the whole list, so devices from the previous case do not add up.
        m_options.GetBluetoothDevices().assign(static_cast<size_t>(c.devices), SBluetoothDevice{});
        m_options.SetResetMultipleLoggersInResetWizard(c.multiple);
        CProfileWizard wizard(nullptr, &m_comms, &m_options);
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
        ASSERT_NE(wizard.GetShownPage(), nullptr);
        EXPECT_EQ(wizard.GetPageNumber(wizard.GetShownPage()), c.first);
        // Over Bluetooth every known device is offered, marked in range.
        EXPECT_EQ(wizard.m_bluetoothDevices.size(), c.transport == 1 ? static_cast<size_t>(c.devices) : 0u);
        for (const SBluetoothDevice& device : wizard.m_bluetoothDevices)
            EXPECT_EQ(device.m_inRange, 1);
        // The multiple-logger page leads to the Bluetooth page or the connect page.
        if (c.multiple) {
            EXPECT_EQ(ProfileWizardSuccessors(wizard, 16),
                      (std::vector<int>{c.transport == 1 && c.devices >= 2 ? 20 : 1}));
        }
        // Building and showing the wizard makes each call once, in this order.
        EXPECT_EQ(m_comms.calls, (std::vector<std::string>{"create", "port", "transport"}));
        // The next case uses the same link, and would otherwise find six entries instead of three.
        m_comms.calls.clear();
    }
}

TEST_F(ProfileWizardTest, PagesShareTheWizardsValuesAndTheTailFollowsTheOptions)
{
    // 0 means the process-file pages 11 and 17 are offered; 1 takes them out of the order.
    m_options.SetUseProcessFile(0);
    m_options.SetPromptForCorrectionFactorsWhenDownloading(1);
    CProfileWizard wizard(nullptr, &m_comms, &m_options);
    wizard.EnsureInitialised();
    wizard.show();
    QApplication::processEvents();
    // All twenty pages must exist, even those this order does not visit, such as page 20 without
    // Bluetooth.
    for (int number = 1; number <= 20; ++number)
        ASSERT_NE(wizard.GetPage(number - 1), nullptr) << number;
    EXPECT_NE(dynamic_cast<CWizardSelectTelemetryDlg*>(wizard.GetPage(3)), nullptr);
    auto* battery = dynamic_cast<CWizardDisplayBatteryCharge*>(wizard.GetPage(2));
    ASSERT_NE(battery, nullptr);
    // Compares addresses, not values: the page has to point at the wizard's own members, as a
    // choice stored in a copy would not reach the other pages.
    EXPECT_EQ(battery->m_pSamplingChoice, &wizard.m_nTelemetryMode);
    EXPECT_EQ(battery->m_pNoiseRejectionAnswer, &wizard.m_bApplyMainsRejection);
    EXPECT_EQ(ProfileWizardSuccessors(wizard, 3), (std::vector<int>{4, 5, 6, 14}));
    // The order of successors counts as well as the set: a sorted 8, 9, 10 would fail here.
    EXPECT_EQ(ProfileWizardSuccessors(wizard, 7), (std::vector<int>{9, 10, 8}));
    EXPECT_EQ(ProfileWizardSuccessors(wizard, 10), (std::vector<int>{13, 17}));
    EXPECT_EQ(ProfileWizardSuccessors(wizard, 13), (std::vector<int>{1, 11}));
    EXPECT_EQ(ProfileWizardSuccessors(wizard, 11), (std::vector<int>{12}));
    // The battery page's leave event answers 1, any other event -1.
    EXPECT_EQ(wizard.OnBatteryPageEvent(1), 1);
    EXPECT_EQ(wizard.OnBatteryPageEvent(2), -1);
}

// Without the process-file offer the offsets page after a run of loggers is
// reached from the summary only: it hides Back.
TEST_F(ProfileWizardTest, TheOffsetsPageAfterTheRunHidesBackWithoutTheProcessFileOffer)
{
    for (const BOOL useProcessFile : {FALSE, TRUE}) {
        SCOPED_TRACE(useProcessFile);
        m_options.SetUseProcessFile(useProcessFile);
        m_options.SetPromptForCorrectionFactorsWhenDownloading(1);
        CProfileWizard wizard(nullptr, &m_comms, &m_options);
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
        ASSERT_NE(wizard.GetPage(17), nullptr);
        // With the option FALSE, page 10 leads to page 17 and Back stays on page 18; with TRUE,
        // page 10 leads straight to 18 and Back is hidden.
        EXPECT_EQ(wizard.GetPage(17)->HideBack(), useProcessFile ? 1 : 0);
        EXPECT_EQ(ProfileWizardSuccessors(wizard, 10), (std::vector<int>{13, useProcessFile ? 18 : 17}));
    }
}

// The summary ends the wizard itself only when neither the process file nor
// the calibration offsets are offered after the reset.
TEST_F(ProfileWizardTest, TheSummaryFinishesOnlyWhenNothingFollowsTheReset)
{
    struct Case {
        BOOL useProcessFile;
        BOOL correctionFactors;
        int finishes;
    };
    // The remaining pair, FALSE with TRUE, has its successors checked in the test of the shared
    // values, where page 13 leads to 1 and 11.
    const Case cases[] = {{TRUE, FALSE, 1}, {FALSE, FALSE, 0}, {TRUE, TRUE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.useProcessFile * 10 + c.correctionFactors);
        m_options.SetUseProcessFile(c.useProcessFile);
        m_options.SetPromptForCorrectionFactorsWhenDownloading(c.correctionFactors);
        CProfileWizard wizard(nullptr, &m_comms, &m_options);
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
        auto* summary = dynamic_cast<CWizardInformLoggerReset*>(wizard.GetPage(12));
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->m_nContinuation, c.finishes);
        // One successor is the way back for another logger; the second, when present, is the first
        // page of the tail.
        EXPECT_EQ(ProfileWizardSuccessors(wizard, 13).size(), c.finishes ? 1u : 2u);
    }
}

// With the oven, product and recipe chosen while downloading, the set-up
// page after the summary is for the run to come: Back is offered and, when no
// calibration offsets follow, Finish ends the wizard there. The second such
// page, after a run of loggers, offers neither.
TEST_F(ProfileWizardTest, TheOvenProductRecipePageOffersBackAndFinishWhenNothingFollows)
{
    m_options.SetSpecifyOvenProductAndRecipeWhenDownloading(1);
    for (const BOOL correctionFactors : {FALSE, TRUE}) {
        SCOPED_TRACE(correctionFactors);
        m_options.SetPromptForCorrectionFactorsWhenDownloading(correctionFactors);
        CProfileWizard wizard(nullptr, &m_comms, &m_options, true, true);
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
        // Pages 11 and 17 are two objects of one class, so only their place in the wizard tells
        // them apart.
        auto* setUp = dynamic_cast<CSpecifyOvenProductRecipeDlg*>(wizard.GetPage(10));
        auto* afterRun = dynamic_cast<CSpecifyOvenProductRecipeDlg*>(wizard.GetPage(16));
        ASSERT_NE(setUp, nullptr);
        ASSERT_NE(afterRun, nullptr);
        EXPECT_EQ(setUp->HideBack(), 0);
        EXPECT_EQ(afterRun->HideBack(), 1);
        // Clears the button so that the check sees what activating the page did, not an earlier
        // state.
        wizard.ShowFinish(FALSE);
        setUp->OnActivatePage(TRUE, FALSE);
        // The comparison with FALSE turns the BOOL into a bool before it is matched. With
        // correction factors on, the offsets page still follows, so Finish must stay hidden.
        EXPECT_EQ(wizard.IsButtonShown(CWizard::FinishButton) != FALSE, !correctionFactors);
        // Needed again because page 11 has just shown Finish in the pass without correction
        // factors.
        wizard.ShowFinish(FALSE);
        afterRun->OnActivatePage(TRUE, FALSE);
        EXPECT_FALSE(wizard.IsButtonShown(CWizard::FinishButton));
    }
}

// The pass/fail page works on the parameters the identify page made for the
// connected logger: none before a logger that judges runs, then the wizard's
// own, edited on the page's copy and written back when left going forward.
TEST_F(ProfileWizardTest, ThePassFailPageEditsTheParametersTheIdentifyPageMade)
{
    // Stands in for the set-up dialog, which would otherwise wait for a user. The runner is
    // static, shared by all pages of this class, so it is reset at the end of the test.
    CWizardBriskoSetupDlg::SetSetupDialogRunner([](COvenPassFailParameters& parameters, int, QWidget*) {
        parameters.m_bLevelTest = 1;
        return IDOK;
    });
    CProfileWizard wizard(nullptr, &m_comms, &m_options);
    wizard.EnsureInitialised();
    wizard.show();
    QApplication::processEvents();
    auto* page = dynamic_cast<CWizardBriskoSetupDlg*>(wizard.GetPage(7));
    ASSERT_NE(page, nullptr);
    page->EnsureInitialised();
    // No parameters yet: entering and leaving changes nothing.
    page->OnActivatePage(TRUE, TRUE);
    // The first argument is FALSE on leaving, the second TRUE for going forward. Even this
    // writing-back path must not create parameters.
    page->OnActivatePage(FALSE, TRUE);
    EXPECT_EQ(wizard.m_pPassFailParameters, nullptr);

    // The identify page's parameters (the wizard's pages free them).
    wizard.m_pPassFailParameters = new COvenPassFailParameters;
    // Set before the page is entered, because entering is when the page takes its copy.
    wizard.m_pPassFailParameters->m_bPeakTest = 1;
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page->GetOwnParameters().m_bPeakTest, 1);
    page->GetDlgItemAs<QPushButton>(IDC_BRISKO_SET_UP)->click();
    // The click changed only the page's copy; the wizard's value stays 0 until the page is left.
    EXPECT_EQ(wizard.m_pPassFailParameters->m_bLevelTest, 0);
    page->OnActivatePage(FALSE, TRUE);
    EXPECT_EQ(wizard.m_pPassFailParameters->m_bLevelTest, 1);
    // The peak test set before entry survives the round trip, so writing back keeps what the
    // dialog did not touch.
    EXPECT_EQ(wizard.m_pPassFailParameters->m_bPeakTest, 1);
    CWizardBriskoSetupDlg::SetSetupDialogRunner(nullptr);
}
