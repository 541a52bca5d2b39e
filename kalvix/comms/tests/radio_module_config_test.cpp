// The radio module and configuration utilities against the in-process
// simulator: the module read against the wanted settings, programmed only
// where it differs, the configuration word's switches, and the report
// writer.
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/layer/radio_module_config.h"
#include "kalvix/comms/tests/support/comms_session.h"
#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvix/comms/tests/support/logger_session.h"
#include "kalvix/logger/rax21.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace radio_module_config_test {
namespace {

// Runs the radio module functions against a simulated logger and judges them by the commands the
// simulator received, not by return values alone. The fixture's tests connect first, since the
// functions under test work on the session's logger. The message sink is shared by the whole
// process, so the fixture puts it in place on construction and takes it out on destruction. The
// two tests outside the fixture cover the manager's link to a receiver, and a text file that is
// appended to or started afresh.
class RadioModule : public ::testing::Test
{
protected:
    RadioModule()
    {
        SetRadioModuleMessageSink([this](UINT id) { messages.push_back(static_cast<int>(id)); });
    }
    // The sink has captured this fixture's address, so it is removed before the messages vector is
    // destroyed.
    ~RadioModule() override { SetRadioModuleMessageSink(nullptr); }
    // A failed assertion here returns from this helper only; the calling test carries on, marked
    // as failed.
    void Connect() { ASSERT_EQ(session.logger.ReadAttributes(session.logger.GetCapabilities(), CString()), 1); }
    loggersim::LoggerSimulator& Simulator() { return session.Transport()->Logger(); }
    // Both name and access must match, so reading a setting does not count as writing it.
    int Count(const std::string& name, char access)
    {
        int n = 0;
        for (const loggersim::ReceivedCommand& command : Simulator().Commands())
            n += command.name == name && command.access == access ? 1 : 0;
        return n;
    }

    CLoggerSession session{"vek21-16"};
    std::vector<int> messages;
};

TEST_F(RadioModule, AModuleAlreadyAsWantedGetsNoWrite)
{
    Connect();
    CRax21 module;
    module.m_nSecondChannel = 255;
    // A last argument of 0 keeps the interleave the module reports; the next test passes 3 and
    // gets 3 instead.
    ASSERT_EQ(ReadRadioModule(&module, &session.logger, 1, 0), 0);
    const int interleave = module.m_nInterleaveCount;
    EXPECT_EQ(interleave, 5) << "as the module reports it";
    // A result of 1 does not mean that something was written: the settings are unchanged since the
    // read, so no write goes out.
    EXPECT_EQ(ProgramRadioModule(&session.logger, &module), 1);
    EXPECT_EQ(Count("RAIL", 'W'), 0);
    EXPECT_EQ(Count("RACH", 'W'), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(RadioModule, AnotherInterleaveIsWrittenAndARefusalToldOnce)
{
    Connect();
    CRax21 module;
    module.m_nSecondChannel = 255;
    ASSERT_EQ(ReadRadioModule(&module, &session.logger, 1, 3), 0);
    EXPECT_EQ(module.m_nInterleaveCount, 3) << "the count given";
    // Picks a channel sure to differ from the one just read: 7 becomes 8, anything else becomes 7.
    module.m_nChannel = static_cast<unsigned char>(module.m_nChannel == 7 ? 8 : 7);
    EXPECT_EQ(ProgramRadioModule(&session.logger, &module), 1);
    EXPECT_EQ(Count("RAIL", 'W'), 1);
    EXPECT_LE(messages.size(), 1u) << "a refused write is told at most once";
}

TEST_F(RadioModule, TheConfigurationWordFollowsTheOptions)
{
    Connect();
    std::string table(244, '\0');
    // The word lies at byte 196, low byte first, so 0x10 in the second byte means 0x10 << 8 =
    // 0x1000.
    table[196 + 1] = 0x10;   // 0x1000 open-circuit detection on
    Simulator().Service().SetConfigTable(table);
    // Fetches the table anew on each call and so sees the latest write. The unsigned cast keeps a
    // byte such as 0x80 from being sign-extended over the higher bits.
    const auto word = [this] {
        const std::string& t = Simulator().Service().ConfigTable();
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w |= static_cast<std::uint32_t>(static_cast<unsigned char>(t[196 + static_cast<size_t>(i)])) << (8 * i);
        return w;
    };
    // With both arguments after the type at 0, the word stays as it is even though the later ones
    // are all 1.
    EXPECT_EQ(UpdateLoggerConfigFlags(&session.logger, 16, 0, 0, 1, 1, 1, 1), 1) << "nothing asked";
    EXPECT_EQ(word(), 0x1000u);
    EXPECT_EQ(UpdateLoggerConfigFlags(&session.logger, 16, 1, 1, 1, 1, 1, 1), 1);
    EXPECT_EQ(word(), 0x40u) << "type 16: requested bit, open circuit off, nothing else";
    // The calls build on one another: 0x40 is already in the word here. The last three arguments
    // at 1 go with 0x8000, 0x10000000 and 0x20000000; at 0 in the next call, those bits go away
    // again.
    EXPECT_EQ(UpdateLoggerConfigFlags(&session.logger, 26, 0, 1, 0, 1, 1, 1), 1);
    EXPECT_EQ(word(), 0x40u | 0x1000u | 0x8000u | 0x10000000u | 0x20000000u);
    EXPECT_EQ(UpdateLoggerConfigFlags(&session.logger, 26, 0, 1, 0, 0, 0, 0), 1);
    EXPECT_EQ(word(), 0x40u | 0x1000u);
}

// The wizards' battery page asks the manager's link for the receiver's
// settings (through a link of their own) and the logger's module.
TEST(RadioModuleSeams, TheManagersLinkReadsTheReceiverAndTheModule)
{
    CCommsSession session;
    ASSERT_TRUE(session.Connect(nullptr));
    ICommsLink* link = session.manager.GetCommsLink();
    CRax21 module;
    // The receiver's link of its own needs a USB receiver, never the
    // logger's serial port.
    CFakeCommsHost receiverHost;
    SetCommsManagerHost(&receiverHost);
    EXPECT_FALSE(link->ReadRadioReceiverSettings(module));
    receiverHost.usbOther = true;
    SetTransportMaker(kTransportUsb, &CSessionTransport::Make);
    // The result is kept and asserted only after the maker and host are reset. A failed ASSERT
    // leaves the test at once, and the manager would keep the address of a destroyed receiverHost.
    const bool read = link->ReadRadioReceiverSettings(module);
    SetTransportMaker(kTransportUsb, nullptr);
    SetCommsManagerHost(nullptr);
    ASSERT_TRUE(read);
    EXPECT_LT(module.m_nChannel, 40);
    EXPECT_EQ(module.m_nSecondChannel, module.m_nChannel) << "the receiver's channel is the one wanted";
    EXPECT_TRUE(link->ReadLoggerRax21Settings(module, link->GetLogger(), false, 0));
    EXPECT_EQ(module.m_nInterleaveCount, 5);
}

TEST(ReportWriter, AppendsAndStartsAfresh)
{
    // The process id keeps test runs going on at the same time from sharing the file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kalvix-report-" + std::to_string(getpid()) + ".txt");
    // The last argument chooses the mode: 1 drops what the file held, 0 adds at its end.
    AppendTextToFile(CString(path.string().c_str()), CString("old\r\n"), 1);
    AppendTextToFile(CString(path.string().c_str()), CString("two\r\n"), 0);
    std::stringstream first;
    // Binary mode, so that the \r\n pairs are compared exactly as written.
    first << std::ifstream(path, std::ios::binary).rdbuf();
    EXPECT_EQ(first.str(), "old\r\ntwo\r\n");
    AppendTextToFile(CString(path.string().c_str()), CString("new\r\n"), 1);
    std::stringstream second;
    second << std::ifstream(path, std::ios::binary).rdbuf();
    EXPECT_EQ(second.str(), "new\r\n");
    std::filesystem::remove(path);
    AppendTextToFile(CString("/nonexistent-folder/x.txt"), CString("lost"), 0);   // swallowed
}

} // namespace
} // namespace radio_module_config_test
