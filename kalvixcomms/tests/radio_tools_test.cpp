// The radio module tools and the location dialog's rules against the
// in-process logger simulator.
#include "kalvix/comms/telemetry/radio_frequency_choice.h"
#include "kalvix/logger/rax21.h"
#include "kalvixcomms/radio_tools.h"
#include "kalvixcomms/tests/support/details_text.h"
#include "kalvixcomms/tests/support/manager_fixture.h"
#include "kalvixcomms/tests/support/recording_host.h"

namespace radio_tools_test {

using namespace kalvixcomms;

// Drives the transmitter and receiver tools against the simulated logger, then checks the commands
// it received and the message boxes the host recorded. The fixture's prepare hook sets the LDET
// answer and then runs the test's own setUp hook. It builds the details text only when it runs, so
// a test has to change details or setUp before it calls a tool. The dialog test at the end needs
// no logger and checks number formatting and limits alone.
class RadioTools : public ManagerFixture
{
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        prepare = [this](CSimulatedTransport& t) {
            t.Logger().SetAnswer("LDET", details.Text());
            if (setUp)
                setUp(static_cast<CHookedTransport&>(t));
        };
    }
    SDetailsText details;
    std::function<void(CHookedTransport&)> setUp;
    CRecordingHost host;
};

TEST_F(RadioTools, ALoggerWithoutATransmitterIsToldSoAndNothingIsWritten)
{
    details.options = 0x1FF5;  // no bit 0x0008
    int chosen = 0;
    // Counts its calls, so chosen staying 0 shows that the missing transmitter is noticed before a
    // location is asked for.
    const LocationChooser choose = [&chosen](CRax21*, bool) { return ++chosen > 0; };
    EXPECT_FALSE(SetTransmitterLocation(manager, host, choose));
    EXPECT_FALSE(SetPowerOption(manager, host, 0x44));
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(std::count(host.boxes.begin(), host.boxes.end(), "This logger does not have a Rax21 transmitter fitted."),
              2);
    EXPECT_TRUE(Received("REZU").empty());
}

TEST_F(RadioTools, ThePowerOptionGoesIntoBothCells)
{
    details.options = 0x5FFD;
    details.optionByte = 0x20;
    ASSERT_TRUE(SetPowerOption(manager, host, 0x55));
    std::vector<std::string> writes;
    // REZU carries reads as well, so only access W counts. Each write is a cell address followed
    // by the value: 0x55 into 0xBC, then into 0xDC.
    for (const loggersim::ReceivedCommand& command : Received("REZU"))
        if (command.access == 'W')
            writes.push_back(command.data);
    EXPECT_EQ(writes, (std::vector<std::string>{"\xBC\x55", "\xDC\x55"}));
}

TEST_F(RadioTools, EveryReceiverGetsTheLocationAndARefusingOneIsOfferedForRetry)
{
    struct SCase {
        std::vector<int> answers;
        int secondWrites;
        bool thirdWritten;
    };
    for (const SCase& c : {SCase{{kAnswerYes}, 2, true}, SCase{{kAnswerNo}, 1, false}}) {
        int refusals = 0;
        std::string written;
        setUp = [&](CHookedTransport& t) {
            // Ten entries of three bytes: the first three start with 0x81 to 0x83, channels 1 to 3
            // with the top bit set, and the rest stay zero.
            std::string entries(30, '\0');
            for (int i = 0; i < 3; ++i) {
                entries[static_cast<size_t>(3 * i)] = static_cast<char>(0x81 + i);
                entries[static_cast<size_t>(3 * i + 1)] = static_cast<char>(10 + i);
            }
            t.Logger().SetAnswer("RXQY", entries);
            t.beforeSend = [&t, &refusals, &written](const std::string& bytes) {
                const size_t at = bytes.find("RXEEW");
                if (at == std::string::npos || at + 9 >= bytes.size())
                    return;
                // The command name, the access letter and three more bytes come before the data,
                // so offset 8 is its first byte; the mask turns 0x82 into 2.
                const auto channel = static_cast<unsigned char>(bytes[at + 8]) & 0x7F;
                written += static_cast<char>('0' + channel);
                // A refusal set here hits the very write about to go out. Only the first write to
                // channel 2 is refused; the next RXEE write clears it, which lets a retry through.
                if (channel == 2 && refusals++ == 0)
                    t.Logger().SetRefusal("RXEE", 5);
                else
                    t.Logger().ClearRefusal("RXEE");
            };
        };
        host.answers = c.answers;
        double base = 0;
        double offset = 0;
        const bool done = SetReceiverLocation(manager, host, [&](CRax21* module, bool receiver) {
            EXPECT_TRUE(receiver);
            base = module->m_dBaseFrequency;
            offset = module->m_dChannelSpacing;
            module->m_nChannel = 12;
            return true;
        });
        EXPECT_EQ(done, c.thirdWritten);
        EXPECT_DOUBLE_EQ(base, 434.04);
        EXPECT_DOUBLE_EQ(offset, 0.075);
        EXPECT_EQ(std::count(written.begin(), written.end(), '1') > 0, true);
        EXPECT_EQ(std::count(written.begin(), written.end(), '3') > 0, c.thirdWritten);
        EXPECT_EQ(host.boxes.back(), "Failed to configure the Rax21 receiver.\r\nWould you like to retry?");
        // Each location write starts at address 32; count the second's.
        int secondStarts = 0;
        for (const loggersim::ReceivedCommand& command : Received("RXEE"))
            if (command.access == 'W' && (static_cast<unsigned char>(command.data[0]) & 0x7F) == 2 &&
                command.data[1] == 32 && command.data[2] == 0)
                ++secondStarts;
        // Yes gives two starts, the refused write and its retry; No gives one and the third
        // receiver is never reached.
        EXPECT_EQ(secondStarts, c.secondWrites);
    }
}

TEST(LocationDialog, FrequenciesShownWithTheLocaleSeparatorAndTheirLimits)
{
    EXPECT_STREQ(location::FormatNumber(433.065, 4, ",").GetString(), "433,0650");
    EXPECT_STREQ(location::FormatNumber(0.075 * 1000, 1, ",").GetString(), "75,0");
    // A tenth of the 36.935 between 433.065 and the upper limit of 470, times 1000.
    EXPECT_DOUBLE_EQ(MaxLocationOffsetKhz(433.065), 3693.5);
    double base = 0;
    double offset = 0;
    CString message;
    int focus = 0;
    ASSERT_TRUE(location::ReadFrequencies("433.0650", "75.0", ".", &base, &offset, &message, &focus));
    EXPECT_DOUBLE_EQ(base, 433.065);
    EXPECT_DOUBLE_EQ(offset, 0.075);
    // 3693,6 is just over the limit that follows from this base. Focus 5458 goes with a bad
    // offset, 5457 below with a bad base.
    EXPECT_FALSE(location::ReadFrequencies("433,0650", "3693,6", ",", &base, &offset, &message, &focus));
    EXPECT_STREQ(message.GetString(), "Please enter a value between 1.0 and 3693.5.");
    EXPECT_EQ(focus, 5458);
    EXPECT_FALSE(location::ReadFrequencies("401", "75", ".", &base, &offset, &message, &focus));
    EXPECT_STREQ(message.GetString(), "Please enter a value between 402.0000 and 470.0000.");
    EXPECT_EQ(focus, 5457);
}

}  // namespace radio_tools_test
