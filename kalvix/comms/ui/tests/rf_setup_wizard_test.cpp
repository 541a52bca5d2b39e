// The radio set-up wizard: the frequency page over a receiver's channel
// group, the search for the quietest channel against simulated receivers
// on a pseudo-terminal (ratings, Stop and Cancel putting the receivers
// back), and the last page writing the chosen channel.
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/telemetry/frequency_scan.h"
#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/ui/frequency_grid.h"
#include "kalvix/comms/ui/rf_configure_receivers_page.h"
#include "kalvix/comms/ui/rf_setup_wizard.h"
#include "kalvix/comms/ui/tests/receiver_link_fixture.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include <functional>
#include <memory>

namespace rf_setup_wizard_test {
namespace {

// Links the fixture to a device: SetSerialDevicePath maps this number to the simulator's terminal,
// or to a path that does not exist.
constexpr int kReceiverPort = 71;

// Adds wizard helpers to the receiver link fixture, from which host, units and boxes come. A test
// either builds its own wizard and calls Start, or calls EnterSearch, which keeps the manager, the
// receiver list and the wizard in members so that they outlive the helper. In these tests page 0
// chooses a frequency, page 2 searches and page 3 writes the channel.
class RfWizardFixture : public CReceiverLinkFixture
{
protected:
    RfWizardFixture() : CReceiverLinkFixture(kReceiverPort) {}

    // The pages are made when the wizard is first shown.
    static void Start(CRFSetupWizard& wizard)
    {
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
        // An ASSERT leaves only this function, so the caller goes on after a failure here. Page 3
        // is the highest index the tests use.
        ASSERT_NE(wizard.GetPage(3), nullptr);
    }

    CRadioReceiver OnChannel(int channel)
    {
        CRadioReceiver receiver;
        receiver.SetBand(static_cast<unsigned char>(channel));
        return receiver;
    }

    // The receivers the simulator holds, read over the manager's link.
    std::vector<int> ReceiverChannels(CCommsManager& manager)
    {
        // Stays empty when the link cannot be opened or the read fails, so the caller's comparison
        // with the expected channels fails instead of passing by accident.
        std::vector<int> channels;
        CLogger* logger = OpenWizardReceiverLink(&manager);
        std::vector<CRadioReceiver> read;
        if (logger != nullptr && logger->GetReceivers(&read, 1, 0, 0))
            for (const CRadioReceiver& receiver : read)
                channels.push_back(receiver.GetBand());
        return channels;
    }

    // The simulated receivers read over the manager's link and all put on
    // the channel the search starts from.
    void ReadReceiversOnChannel(CCommsManager& manager, int channel, std::vector<CRadioReceiver>& receivers)
    {
        // ASSERT macros need a function returning void, which is why the receivers come back
        // through the reference.
        CLogger* logger = OpenWizardReceiverLink(&manager);
        ASSERT_NE(logger, nullptr);
        ASSERT_EQ(logger->GetReceivers(&receivers, 1, 0, 0), 1);
        ASSERT_EQ(logger->SetReceiverConfiguration(channel, 1, 0, &receivers), 1);
    }

    // The search page of a wizard over the receivers the simulator holds,
    // all first put on the channel given, entered going forwards; null when
    // the receivers could not be read.
    CRFSelectBestFrequency* EnterSearch(const SimulatorProcess& simulator, int channel)
    {
        // The path has to be in place before the manager opens the port, which happens in
        // ReadReceiversOnChannel.
        SetSerialDevicePath(kReceiverPort, simulator.SlavePath());
        searchManager = std::make_unique<CCommsManager>(0, &host);
        ReadReceiversOnChannel(*searchManager, channel, searchReceivers);
        // A failed ASSERT in the helper ended only the helper; without this check a wizard would
        // be built over receivers that were never read.
        if (HasFatalFailure())
            return nullptr;
        searchWizard = std::make_unique<CRFSetupWizard>(nullptr, searchManager.get(), &searchReceivers, &units);
        Start(*searchWizard);
        auto* search = static_cast<CRFSelectBestFrequency*>(searchWizard->GetPage(2));
        search->OnEnterPage(TRUE);
        return search;
    }
    // The wizard is given pointers to the manager and the list. Members are destroyed in reverse
    // order, so the wizard, declared last of the three, goes first.
    std::unique_ptr<CCommsManager> searchManager;
    std::vector<CRadioReceiver> searchReceivers;
    std::unique_ptr<CRFSetupWizard> searchWizard;

    // Fixed texts for the string ids, so the expected strings do not hang on the real resources.
    // Texts 924 and 33154 stand around the number in "Set to 429.275 MHz".
    CScopedStringTable texts{{{932, "Choose a frequency"}, {924, "Set to "}, {33154, "MHz"}, {930, "90,90"}}};
};

// Against the simulator program on a pseudo-terminal: run on their own.
using RfWizardOnPty = RfWizardFixture;

TEST_F(RfWizardFixture, TheFrequencyPageStepsAndTakesTypedFrequenciesOfTheGroup)
{
    // Channel 23 selects the group of ten from 20 to 29. The frequencies lie 0.05 MHz apart, so
    // index 3 is 429.275 + 3 * 0.05 = 429.425, the value the box starts with.
    std::vector<CRadioReceiver> receivers = {OnChannel(23)};
    CRFSetupWizard wizard(nullptr, nullptr, &receivers, &units);
    Start(wizard);
    auto* page = static_cast<CRFSelectFrequency*>(wizard.GetPage(0));
    ASSERT_EQ(wizard.GetFrequencyCount(), 10);
    EXPECT_DOUBLE_EQ(wizard.GetFrequency(0), 429.275);
    EXPECT_DOUBLE_EQ(wizard.GetFrequency(9), 429.725);
    EXPECT_EQ(page->GetDlgItemText(CRFSelectFrequency::kEdit), CString("429.425")) << "the receivers' channel first";

    // Six steps go from index 3 to the last, 9; the other six must change nothing.
    for (int i = 0; i < 12; ++i)
        page->Step(1);
    EXPECT_EQ(page->GetDlgItemText(CRFSelectFrequency::kEdit), CString("429.725")) << "no step past the last";

    const struct {
        const char* typed;
        int index;
        // Only an exact frequency of the group is taken. 429.33 lies between two channels and
        // falls back to index 0, just as text that is no number does.
        const char* shown;
    } typed[] = {{"429.325", 1, "429.325"}, {"429.33", 0, "429.275"}, {"no number", 0, "429.275"}};
    for (const auto& t : typed) {
        page->SetDlgItemText(CRFSelectFrequency::kEdit, CString(t.typed));
        page->OnEditLeft();
        EXPECT_EQ(page->GetIndex(), t.index) << t.typed;
        EXPECT_EQ(page->GetDlgItemText(CRFSelectFrequency::kEdit), CString(t.shown)) << t.typed;
    }

    // The last table entry left index 0, so one step gives index 1, which is channel 20 + 1 = 21.
    page->Step(1);
    EXPECT_EQ(page->GetNextChoice(), 1) << "a typed frequency goes straight to the last page";
    page->OnLeavePage(TRUE);
    EXPECT_EQ(wizard.m_nSelectedChannel, 21);
    EXPECT_DOUBLE_EQ(wizard.GetSelectedFrequency(), 429.325);

    // Both radio buttons are set by hand, one on and the other off, and the next choice turns from
    // 1 to 0.
    page->CheckDlgButton(CRFSelectFrequency::kSearchRadio, 1);
    page->CheckDlgButton(CRFSelectFrequency::kEnterRadio, 0);
    EXPECT_EQ(page->GetNextChoice(), 0);
}

// Under a comma-decimal desktop the frequencies carry the comma: in the
// frequency box (typed ones read back), in the search's grid and on the
// last page.
TEST_F(RfWizardFixture, FrequenciesAreShownAndReadWithTheUsersDecimalSeparator)
{
    CLocaleSettings locale;
    locale.decimalSeparator = ',';
    locale.thousandsSeparator = '.';
    // Loaded before the wizard is made, so the first text in the box already carries the comma.
    units.LoadLocaleSettings(locale);
    std::vector<CRadioReceiver> receivers = {OnChannel(23)};
    CRFSetupWizard wizard(nullptr, nullptr, &receivers, &units);
    Start(wizard);
    auto* page = static_cast<CRFSelectFrequency*>(wizard.GetPage(0));
    EXPECT_EQ(page->GetDlgItemText(CRFSelectFrequency::kEdit), CString("429,425"));
    page->SetDlgItemText(CRFSelectFrequency::kEdit, CString("429,325"));
    page->OnEditLeft();
    // Index 1 proves that the comma was understood: text that could not be read would have given
    // index 0.
    EXPECT_EQ(page->GetIndex(), 1);
    EXPECT_EQ(page->GetDlgItemText(CRFSelectFrequency::kEdit), CString("429,325"));
    page->OnLeavePage(TRUE);

    // This wizard has no manager, yet entering the search page still fills the grid with the ten
    // frequencies.
    auto* search = static_cast<CRFSelectBestFrequency*>(wizard.GetPage(2));
    search->OnEnterPage(TRUE);
    CFrequencyGrid* grid = search->GetGrid();
    ASSERT_EQ(grid->GetRowCount(), 10u);
    // Grid rows count from 1, so row 1 is frequency index 0 and row 10 is index 9.
    EXPECT_EQ(grid->GetValueRowCol(1, 1), CString("429,275"));
    EXPECT_EQ(grid->GetValueRowCol(10, 1), CString("429,725"));

    auto* configure = static_cast<CRFConfigureReceivers*>(wizard.GetPage(3));
    configure->OnEnterPage(TRUE);
    EXPECT_EQ(configure->GetDlgItemText(CRFConfigureReceivers::kFrequencyTextId), CString("Set to 429,325 MHz"));
}

TEST_F(RfWizardFixture, WithoutReceiversThereIsNothingToChoose)
{
    std::vector<CRadioReceiver> none;
    CRFSetupWizard wizard(nullptr, nullptr, &none, &units);
    Start(wizard);
    EXPECT_EQ(wizard.GetFrequencyCount(), 0);
    EXPECT_EQ(wizard.GetChannel(3), 0);
    // With an empty list the count and the channel come back as 0, but the selected frequency has
    // no such neutral value and throws.
    EXPECT_THROW(wizard.GetSelectedFrequency(), std::invalid_argument);
}

TEST_F(RfWizardFixture, StartWithoutAReceiverLinkShowsTheReceiverError)
{
    SetSerialDevicePath(kReceiverPort, "/nonexistent/kalvix-receiver");
    std::vector<CRadioReceiver> receivers = {OnChannel(20)};
    CCommsManager manager(0, &host);
    CRFSetupWizard wizard(nullptr, &manager, &receivers, &units);
    Start(wizard);
    auto* search = static_cast<CRFSelectBestFrequency*>(wizard.GetPage(2));
    search->OnEnterPage(TRUE);
    EXPECT_EQ(search->GetState(), CRFSelectBestFrequency::kReceiverError);
    EXPECT_FALSE(search->IsScanning());
    // The failed search must not trap the user on this page, so Next stays enabled.
    EXPECT_TRUE(wizard.IsButtonEnabled(CWizard::NextButton));
}

TEST_F(RfWizardOnPty, TheSearchRatesSimulatedChannelsStopPutsTheReceiversBackAndTheLastPageWritesTheChoice)
{
    // The signals are picked to give different ratings: 20, 28, 36 and 52 come out as 5, 4, 3 and
    // 1, so a lower signal rates better and 8 more costs one point.
    SimulatorProcess simulator({"--persona", "vek21-16", "--receivers", "11,12,13", "--channel-signal", "20=20",
                                "--channel-signal", "21=36", "--channel-signal", "22=52", "--channel-signal",
                                "23=28"});
    ASSERT_FALSE(simulator.SlavePath().empty());
    SetSerialDevicePath(kReceiverPort, simulator.SlavePath());
    CCommsManager manager(0, &host);
    std::vector<CRadioReceiver> receivers;
    {
        CLogger* logger = OpenWizardReceiverLink(&manager);
        ASSERT_NE(logger, nullptr);
        ASSERT_EQ(logger->GetReceivers(&receivers, 1, 0, 0), 1);
        ASSERT_EQ(receivers.size(), 3u);
        // Channel 24 is in the same group but is not among the four channels measured below, so a
        // later reading of 24 shows that the receivers were really put back.
        ASSERT_EQ(logger->SetReceiverConfiguration(24, 1, 0, &receivers), 1) << "the network starts on 24";
    }
    CRFSetupWizard wizard(nullptr, &manager, &receivers, &units);
    Start(wizard);
    auto* search = static_cast<CRFSelectBestFrequency*>(wizard.GetPage(2));
    search->OnEnterPage(TRUE);
    ASSERT_TRUE(search->IsScanning()) << "the search starts by itself the first time";
    EXPECT_EQ(search->GetStartChannel(), 24);
    EXPECT_FALSE(wizard.IsButtonEnabled(CWizard::NextButton));
    // Each tick measures one channel, beginning with the first of the group, so four ticks cover
    // 20 to 23. Calling OnTimer directly avoids waiting for the real timer.
    for (int tick = 0; tick < 4; ++tick)
        search->OnTimer(CRFSelectBestFrequency::kScanTimer);
    const std::vector<SFrequencyRating>& ratings = search->GetScan()->GetRatings();
    EXPECT_EQ(ratings[0].rating, 5);
    EXPECT_EQ(ratings[1].rating, 3);
    EXPECT_EQ(ratings[2].rating, 1);
    EXPECT_EQ(ratings[3].rating, 4);
    CFrequencyGrid* grid = search->GetGrid();
    // The number of markers is the rating: row 2 is channel 21, rated 3.
    EXPECT_EQ(grid->GetMarkerCount(2), 3);
    EXPECT_EQ(grid->GetMarkerPicture(4), 0) << "the row measured last";
    EXPECT_EQ(grid->GetMarkerPicture(1), 1);

    search->OnStop();
    EXPECT_FALSE(search->IsScanning());
    EXPECT_EQ(search->GetState(), CRFSelectBestFrequency::kIdle);
    EXPECT_TRUE(wizard.IsButtonEnabled(CWizard::NextButton));
    EXPECT_EQ(ReceiverChannels(manager), (std::vector<int>{24, 24, 24})) << "back on the starting channel";

    // Going on without a choice is refused; with one, the last page writes it.
    EXPECT_FALSE(search->UpdateData(TRUE));
    EXPECT_EQ(boxes, std::vector<std::string>{"Choose a frequency"});
    grid->SelectRow(1);
    EXPECT_TRUE(search->UpdateData(TRUE));
    // Leaving forwards is what stores the choice in the wizard; row 1 is the group's first
    // channel, 20.
    search->OnLeavePage(TRUE);
    EXPECT_EQ(wizard.m_nSelectedChannel, 20);

    auto* configure = static_cast<CRFConfigureReceivers*>(wizard.GetPage(3));
    configure->OnEnterPage(TRUE);
    EXPECT_EQ(configure->GetDlgItemText(CRFConfigureReceivers::kFrequencyTextId), CString("Set to 429.275 MHz"));
    EXPECT_FALSE(wizard.IsButtonEnabled(CWizard::FinishButton)) << "configure first";
    configure->OnConfigure();
    EXPECT_EQ(configure->GetShownResult(), CRFConfigureReceivers::kConfigured);
    EXPECT_TRUE(wizard.IsButtonEnabled(CWizard::FinishButton));
    // Read back from the simulator, while the loop below checks the list in memory: configuring
    // must change both.
    EXPECT_EQ(ReceiverChannels(manager), (std::vector<int>{20, 20, 20}));
    for (const CRadioReceiver& receiver : receivers)
        EXPECT_EQ(receiver.GetBand(), 20) << "the list holds the new channel";

    // Set directly, because the grid offers only channels 20 to 29 and could never lead to 40.
    wizard.m_nSelectedChannel = 40;
    configure->OnConfigure();
    EXPECT_EQ(configure->GetShownResult(), CRFConfigureReceivers::kRefused) << "no channel of 40 or more";
    configure->OnEnterPage(TRUE);
    EXPECT_EQ(configure->GetShownResult(), -1) << "entering again clears the result";
}

// Stop pressed while a measurement waits for the receivers (the serial
// transport looks for waiting messages meanwhile).
struct CStopDuringMeasurementPump : ICommsMessagePump {
    bool PumpWaitingMessage() override { return true; }
    bool HasWaitingMessage() override
    {
        // IsBusy limits the press to a running measurement, and pressed limits it to one. The flag
        // is set before OnStop, so a nested call would not press again.
        if (!pressed && page->GetScan()->IsBusy()) {
            pressed = true;
            page->OnStop();
            scanningAfterPress = page->IsScanning();
        }
        // Reports nothing to pump; the press is a side effect of being polled.
        return false;
    }
    // Must be set before the pump is installed, since HasWaitingMessage uses it without a null
    // check.
    CRFSelectBestFrequency* page = nullptr;
    bool pressed = false;
    bool scanningAfterPress = false;
};

TEST_F(RfWizardOnPty, StopDuringAMeasurementEndsTheSearchAtTheNextTickAndPutsTheReceiversBack)
{
    // Each answer comes 40 ms late, so Stop lands while one is awaited.
    SimulatorProcess simulator({"--persona", "vek21-16", "--receivers", "11,12", "--channel-signal", "0=52", "--late", "40"});
    ASSERT_FALSE(simulator.SlavePath().empty());
    // Starting on channel 6 selects the group from 0, so the first tick measures channel 0, whose
    // signal of 52 gives rating 1.
    CRFSelectBestFrequency* search = EnterSearch(simulator, 6);
    ASSERT_NE(search, nullptr);
    CRFSetupWizard& wizard = *searchWizard;
    ASSERT_TRUE(search->IsScanning());

    CStopDuringMeasurementPump pump;
    pump.page = search;
    SetCommsMessagePump(&pump);
    search->OnTimer(CRFSelectBestFrequency::kScanTimer);
    // The pump is a local object installed by pointer, so it is taken out before the ASSERT below
    // could leave the test.
    SetCommsMessagePump(nullptr);
    ASSERT_TRUE(pump.pressed) << "Stop came during the measurement";
    EXPECT_TRUE(pump.scanningAfterPress) << "the measurement runs to its end";
    EXPECT_TRUE(search->IsScanning()) << "the stop waits for the next tick";
    EXPECT_EQ(search->GetScan()->GetRatings()[0].rating, 1) << "the measurement was kept";
    EXPECT_FALSE(search->GetDlgItem(5025)->isEnabled()) << "Stop is not pressed twice";
    EXPECT_FALSE(wizard.IsButtonEnabled(CWizard::NextButton));

    // This tick carries out the pending stop instead of measuring, which is why the second rating
    // stays 0.
    search->OnTimer(CRFSelectBestFrequency::kScanTimer);
    EXPECT_FALSE(search->IsScanning());
    EXPECT_EQ(search->GetState(), CRFSelectBestFrequency::kIdle);
    EXPECT_TRUE(search->GetDlgItem(5025)->isEnabled());
    EXPECT_TRUE(wizard.IsButtonEnabled(CWizard::NextButton));
    EXPECT_EQ(search->GetScan()->GetRatings()[1].rating, 0) << "nothing more was measured";
    EXPECT_EQ(ReceiverChannels(*searchManager), (std::vector<int>{6, 6})) << "back on the starting channel";
}

TEST_F(RfWizardOnPty, CancelDuringTheSearchPutsTheReceiversBack)
{
    SimulatorProcess simulator({"--persona", "vek21-16", "--receivers", "11,12"});
    ASSERT_FALSE(simulator.SlavePath().empty());
    CRFSelectBestFrequency* search = EnterSearch(simulator, 7);
    ASSERT_NE(search, nullptr);
    // Two ticks move the receivers to channels 0 and 1, away from the starting channel 7, so the
    // final read can tell whether they were put back.
    search->OnTimer(CRFSelectBestFrequency::kScanTimer);
    search->OnTimer(CRFSelectBestFrequency::kScanTimer);
    ASSERT_TRUE(search->IsScanning());
    // CanCancel does more than answer: before returning 1 it ends the search and restores the
    // channel. No measurement is running between ticks, so it need not wait for another one.
    EXPECT_EQ(search->CanCancel(), 1);
    EXPECT_FALSE(search->IsScanning());
    EXPECT_EQ(ReceiverChannels(*searchManager), (std::vector<int>{7, 7})) << "not left on the last channel measured";
}

} // namespace
} // namespace rf_setup_wizard_test
