// The radio location commands against the in-process simulator: the
// location chosen is written to each receiver, or to the logger's own
// module, and a cancelled dialog writes nothing.
#include "kalvix/comms/layer/comms_manager_host.h"
#include "kalvix/comms/protocol/protocol.h"
#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/logger_session.h"
#include "kalvix/comms/ui/set_telemetry_location_dlg.h"
#include "kalvix/comms/ui/telemetry_location_commands.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace telemetry_location_commands_test {
namespace {

// Runs the commands against a simulated logger, with modal dialogs and message boxes answered by
// handlers.
class LocationCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        // The hook is static, so it reaches transports the test does not create itself. It is set
        // before the first read, since the capabilities read there come from the simulator it
        // prepares.
        CSessionTransport::s_setup = [](loggersim::LoggerSimulator& logger) {
            logger.Events().SetCapabilities(0x1FFD | 0x4000);
        };
        ASSERT_EQ(session.logger.ReadAttributes(session.logger.GetCapabilities(), CString()), 1);
    }
    void TearDown() override
    {
        // A static hook left in place would carry over into the next test.
        CSessionTransport::s_setup = nullptr;
    }
    // The dialog picks the group given; -1 cancels it.
    kalvix::ui::CScopedModalLoopHandler ChooseGroup(int code)
    {
        // The handler works only while the returned object lives, so callers must keep it in a
        // variable. The lambda copies code but uses the fixture through this.
        return kalvix::ui::CScopedModalLoopHandler([this, code](QDialog& shown) {
            auto* dialog = dynamic_cast<CSetTelemetryLocation*>(&shown);
            // A dialog of another type is cancelled too, and shownPrompt then stays as it was.
            if (dialog == nullptr || code < 0)
                return static_cast<int>(IDCANCEL);
            shownPrompt = dialog->GetDlgItemText(IDC_LOCATION_PROMPT);
            dialog->SelectCode(code);
            dialog->OnOK();
            // If OnOK refuses the choice, the end code is not IDOK and the command sees a dialog
            // that was not accepted.
            return dialog->GetEndCode();
        });
    }
    // Looks straight into the simulator's memory, so the tests check what was stored and not what
    // the command reports. An address past the end reads as 0, which can't pass for the channels
    // 10 and 20 expected below.
    unsigned char Byte(int bank, int address)
    {
        std::string& memory = session.Transport()->Logger().Service().Eeproms()[bank];
        return address < static_cast<int>(memory.size()) ? static_cast<unsigned char>(memory[address]) : 0;
    }

    CScopedStringTable texts{{{1770, "Receivers at"}, {1771, "A"}, {1772, "B"}, {1773, "C"}, {1951, "Written"}}};
    kalvix::testing::ScopedStringLoader loader;
    std::vector<std::string> boxes;
    kalvix::ui::CScopedMessageBoxHandler box{[this](const kalvix::ui::SMessageBoxRequest& request) {
        boxes.push_back(request.text);
        // Questions are answered with No, so an offer to retry is declined.
        return IDNO;
    }};
    CString shownPrompt;
    // Declared last and so destroyed first, while the strings and the box handler are still in
    // place.
    CLoggerSession session{"vek21-16"};
};

TEST_F(LocationCommands, EveryReceiverGetsTheGroupChosenFromTheFirstOnesSettings)
{
    // The two receivers differ in channel, but one dialog serves both: group 1 gives channel 10,
    // expected at address 32 of the banks numbered by m_byIndex.
    std::vector<CRadioReceiver> receivers(2);
    receivers[0].m_byIndex = 1;
    receivers[0].m_Module.m_nChannel = 3;
    receivers[1].m_byIndex = 2;
    {
        // The inner block removes this handler before the cancelling one is installed further
        // down.
        auto loop = ChooseGroup(1);
        EXPECT_TRUE(EditReceiversLocation(nullptr, &session.logger, receivers, false));
    }
    EXPECT_EQ(shownPrompt, CString("Receivers at"));
    EXPECT_EQ(Byte(1, 32), 10);
    EXPECT_EQ(Byte(2, 32), 10);
    EXPECT_EQ(boxes, std::vector<std::string>{"Written"});
    EXPECT_GE(session.clock.SleepCalls(), 2u) << "a pause before each receiver";

    // The first run left its message here, which would hide whether the cancelled run adds one.
    boxes.clear();
    auto cancel = ChooseGroup(-1);
    EXPECT_FALSE(EditReceiversLocation(nullptr, &session.logger, receivers, false));
    EXPECT_TRUE(boxes.empty()) << "a cancelled dialog says nothing";
}

// The choice must reach both the caller's module, which goes from 5 to 20, and bank 255, where the
// logger's own module is stored.
TEST_F(LocationCommands, TheTransmittersModuleGetsTheGroupChosen)
{
    CRax21 module;
    module.m_nChannel = 5;
    auto loop = ChooseGroup(2);
    EXPECT_TRUE(EditTransmitterLocation(nullptr, &session.logger, module, false));
    EXPECT_EQ(module.m_nChannel, 20);
    EXPECT_EQ(Byte(255, 32), 20);
}

// A receiver on the programmable group that was never given a frequency
// is still read, so the command offers it the location to set instead of
// asking again and again whether to retry the read.
TEST_F(LocationCommands, TheReceiversCommandReadsAReceiverNeverGivenAFrequency)
{
    // This command gets its connection through the host and the USB transport maker, not from the
    // fixture's session, so both are replaced for the test.
    CFakeCommsHost receiverHost;
    receiverHost.usbOther = true;
    SetCommsManagerHost(&receiverHost);
    SetTransportMaker(kTransportUsb, &CSessionTransport::Make);
    // Replaces the hook from SetUp, and TearDown clears it. Channel 33 puts receiver 1 in the
    // programmable group, while its zeroed memory holds no frequency.
    CSessionTransport::s_setup = [](loggersim::LoggerSimulator& logger) {
        logger.Telemetry().SetReceiverChannel(1, 33);
        logger.Service().Eeproms()[1] = std::string(256, '\0');  // no frequency stored
    };
    {
        auto loop = ChooseGroup(1);
        RunReceiversLocationCommand(nullptr, false);
    }
    // Both registrations are global and the host is a local object, so they are taken back before
    // it goes out of scope.
    SetTransportMaker(kTransportUsb, nullptr);
    SetCommsManagerHost(nullptr);
    EXPECT_EQ(shownPrompt, CString("Receivers at")) << "the location dialog was offered";
    // The success message alone proves that no retry question came up.
    EXPECT_EQ(boxes, std::vector<std::string>{"Written"});
}

// Only the missing frequencies are filled in; the receiver's channel 33 is kept.
TEST(ReceiverLocationModule, AReceiverWithoutFrequenciesIsOfferedThePlansDefaults)
{
    CRadioReceiver receiver;
    receiver.m_Module.m_nChannel = 33;
    const CRax21 offered = LocationModuleOfReceiver(receiver);
    EXPECT_EQ(offered.m_nChannel, 33);
    EXPECT_DOUBLE_EQ(offered.m_dBaseFrequency, 434.04);
    EXPECT_DOUBLE_EQ(offered.m_dChannelSpacing, 0.075);
}

} // namespace
} // namespace telemetry_location_commands_test
