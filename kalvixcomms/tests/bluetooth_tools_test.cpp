// The Bluetooth module set-up against the in-process logger simulator and
// the device removal against the Bluetooth server stand-in.
#include "kalvix/comms/bluetooth/bluetooth_manager.h"
#include "kalvixcomms/bluetooth_tools.h"
#include "kalvixcomms/tests/support/details_text.h"
#include "kalvixcomms/tests/support/manager_fixture.h"
#include "kalvixcomms/tests/support/recording_host.h"
#include "scripts/loggersim/bluetooth_server_simulator.h"

namespace bluetooth_tools_test {

using namespace kalvixcomms;

// The figures are position, total and elapsed seconds. The remaining time is extrapolated from the
// steps done so far, so it needs at least one finished step and one still to do.
TEST(TimeRemaining, PercentAndEstimate)
{
    // 5 of 22 is 22.7 %, rounded to 23. Five steps in 10 seconds are 2 seconds a step, so the 17
    // steps left take 34.
    EXPECT_STREQ(FormatTimeRemaining(5, 22, 10).GetString(), "23 % (Time remaining: 34 secs)");
    // At position 0 there is no rate to extrapolate from, and the estimate is left out instead of
    // dividing by zero.
    EXPECT_STREQ(FormatTimeRemaining(0, 22, 10).GetString(), "0 %");
    EXPECT_STREQ(FormatTimeRemaining(22, 22, 50).GetString(), "100 %");
}

class ModuleSetUp : public ManagerFixture
{
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        // The callback captures the fixture and runs at a later connection, so a test can still
        // change details and failing after SetUp and have the next logger obey them.
        prepare = [this](CSimulatedTransport& t) {
            t.Logger().SetAnswer("LDET", details.Text());
            for (const std::string& command : failing)
                t.Logger().SetCommandLineFailure(command);
        };
        // 23 is the type that the set-up accepts as a Korb3. A test for another type overwrites it
        // before connecting.
        details.type = 23;
    }
    std::vector<std::string> CommandLines()
    {
        std::vector<std::string> lines;
        // The match is on the start of the entry, so the bare "CLI" that opens the command line is
        // counted along with each "CLI:" line.
        for (const std::string& entry : Logger().CommandLog())
            if (entry.rfind("CLI", 0) == 0)
                lines.push_back(entry);
        return lines;
    }
    SDetailsText details;
    std::vector<std::string> failing;
    CRecordingHost host;
};

TEST_F(ModuleSetUp, AWholeRunSendsEveryLineAndEndsDone)
{
    ASSERT_TRUE(ConfigureBluetoothModule(manager, host));
    const std::vector<std::string> lines = CommandLines();
    // 21 entries: two that lead in, 17 set-up rows at indexes 2 to 18, then the power-off and the
    // exit.
    ASSERT_EQ(lines.size(), 1U + 1 + 17 + 1 + 1);
    EXPECT_EQ(lines[3], "CLI:bt -c \"config StreamingSerial = 0\"");
    EXPECT_EQ(lines[4], "CLI:bt -c \"config DeviceName = Korb3_999999999\"");
    EXPECT_EQ(host.statuses.back(), "Logger's Bluetooth chip configured successfully.");
    EXPECT_EQ(host.progressTexts.back(), "Done");
    EXPECT_EQ(host.lastPosition, 0);
}

TEST_F(ModuleSetUp, AFailingRowStopsTheListButThePowerOffAndTheExitStillGo)
{
    // The command is given without its value and closing quote, and the full line ending in "= 5"
    // still fails.
    failing = {"bt -c \"config GPIO_HostWakeup"};
    // Answering no to the retry question ends the run after one pass, so the last three lines
    // belong to the failed pass.
    host.answer = kAnswerNo;
    EXPECT_FALSE(ConfigureBluetoothModule(manager, host));
    const std::vector<std::string> lines = CommandLines();
    ASSERT_GE(lines.size(), 3U);
    EXPECT_EQ(lines[lines.size() - 3], "CLI:bt -c \"config GPIO_HostWakeup = 5\"");
    EXPECT_EQ(lines[lines.size() - 2], "CLI:bt -p 0");
    EXPECT_EQ(lines.back(), "CLI:bye");
    EXPECT_EQ(host.boxes.back(), "Failed to configure the Bluetooth module.\r\nDo you want to retry?");
    EXPECT_EQ(host.progressTexts.back(), "");
}

TEST_F(ModuleSetUp, ALoggerOtherThanAKorbThreeIsOfferedForRetry)
{
    details.type = 25;
    host.answer = kAnswerNo;
    EXPECT_FALSE(ConfigureBluetoothModule(manager, host));
    EXPECT_EQ(host.boxes.back(), strings::kRetryConnect);
    // The type is checked before the command line is opened, so a wrong logger receives no CLI
    // line at all.
    EXPECT_TRUE(CommandLines().empty());
}

TEST(DeviceRemoval, DetectListsTheServersDevicesAndRemovalUnpairsByAddress)
{
    loggersim::BluetoothServerSimulator server;
    server.AddDevice("VT5_1001", "00:11:22:33:44:55");
    server.AddDevice("Korb3_1002", "00:11:22:33:44:66");
    ASSERT_TRUE(server.Start());
    CBluetoothManager client;
    client.SetServerAddress(0x7F000001);
    // The port is known once the server has started, so Start must come before this.
    client.SetServerPort(server.Port());
    ASSERT_TRUE(client.EnsureConnected());
    const std::vector<SBluetoothDeviceEntry> entries = DetectBluetoothDevices(client);
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].address, "00:11:22:33:44:55");
    EXPECT_EQ(entries[0].text, "VT5_1001 (00:11:22:33:44:55)");
    RemoveBluetoothDevice(client, entries[0].address);
    // The server holds no device with this address, which is why the 1006 command counted below
    // arrives once for two removals.
    RemoveBluetoothDevice(client, "00:00:00:00:00:01");
    EXPECT_EQ(server.CountCommand(1005), 2);
    EXPECT_EQ(server.CountCommand(1006), 1);
    // Indexes come back highest first and -1 is dropped. Taking out entry 5 before 2 and 0 leaves
    // the positions of those still to be removed unchanged.
    EXPECT_EQ(RemovalOrder({0, 5, 2, -1}), (std::vector<int>{5, 2, 0}));
}

}  // namespace bluetooth_tools_test
