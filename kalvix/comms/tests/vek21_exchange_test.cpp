// The 21-series command exchange and command line against the in-process
// logger simulator under the test clock: retries, busy polls and time-outs
// take no real time.
#include "kalvix/comms/tests/support/scripted_pump.h"
#include "kalvix/comms/tests/support/simulated_transport.h"
#include "kalvix/comms/tests/support/vek21_session.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "platform/win/clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek21_exchange_test {

using kalvix::win::FakeClock;
using kalvix::win::ScopedTestClock;
using loggersim::CommandFaults;

class Vek21Exchange : public Vek21Session
{
protected:
    int Exchange(const char* name, CVek21Response& response, int& error, int retry = 1)
    {
        CVek21Command command(name, 'R', 0, nullptr);
        return protocol->ExchangeCommand(command, response, &error, retry);
    }
    std::string Events() const
    {
        std::string text;
        for (const std::string& event : transport->Events())
            text += event + " ";
        return text;
    }
};

TEST_F(Vek21Exchange, AnAnsweredCommandHandsOverItsResponse)
{
    CVek21Response response;
    int error = 1;
    ASSERT_EQ(Exchange("VPRO", response, error), 1);
    EXPECT_EQ(error, kVek21Answered);
    EXPECT_EQ(response.GetResponseName(), "VPRO");
    EXPECT_EQ(response.GetStatus(), 'A');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(response.GetData()), 5), "01.22");
    EXPECT_EQ(transport->GetPacketTimeout(), CVek21Protocol::kCommandTimeoutMs);
    EXPECT_EQ(protocol->PingLogger(), 1);
    EXPECT_EQ(transport->GetPacketTimeout(), CVek21Protocol::kQueryTimeoutMs);
}

TEST_F(Vek21Exchange, ASilentLoggerGetsThreeSendsWithAPurgeBeforeTheRetries)
{
    Logger().SetFaults("LDET", CommandFaults{3, 0, 0, 0, false});
    CVek21Response response;
    int error = 0;
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(Exchange("LDET", response, error), 0);
    EXPECT_EQ(error, kVek21NoResponse);
    EXPECT_EQ(Events(), "send purge send purge send ");
    EXPECT_GE(GetTickCount64() - start, 3000u);

    // Without the retry flag one send is all.
    Logger().SetFaults("LDET", CommandFaults{1, 0, 0, 0, false});
    EXPECT_EQ(Exchange("LDET", response, error, 0), 0);
    EXPECT_EQ(error, kVek21NoResponse);
    EXPECT_EQ(Logger().CommandLog().size(), 4u);
}

TEST_F(Vek21Exchange, AForeignAnswerIsRejectedAndTheCommandSentAgain)
{
    Logger().SetFaults("LDET", CommandFaults{0, 1, 0, 0, false});
    CVek21Response response;
    int error = 0;
    ASSERT_EQ(Exchange("LDET", response, error), 1);
    EXPECT_EQ(error, kVek21Answered);
    EXPECT_EQ(response.GetResponseName(), "LDET");
    EXPECT_EQ(response.GetDataLength(), 99);
    EXPECT_EQ(Logger().CommandLog(), (std::vector<std::string>{"LDET", "LDET"}));
    EXPECT_EQ(Events(), "send purge send ");
}

TEST_F(Vek21Exchange, ABusyLoggerIsPolledUntilItHandsOverTheDelayedResponse)
{
    for (const bool split : {false, true}) {
        SCOPED_TRACE(split ? "answers in pieces" : "whole answers");
        Logger().SetFaults("LDET", CommandFaults{0, 0, 0, 2, split});
        CVek21Response response;
        int error = 1;
        const size_t before = Logger().CommandLog().size();
        const ULONGLONG start = GetTickCount64();
        ASSERT_EQ(Exchange("LDET", response, error), 1);
        EXPECT_EQ(error, kVek21Answered);
        // 'B' for the command and the first poll, 'A' for the second.
        const std::vector<std::string> log(Logger().CommandLog().begin() + static_cast<long>(before),
                                           Logger().CommandLog().end());
        EXPECT_EQ(log, (std::vector<std::string>{"LDET", "STAT", "STAT"}));
        EXPECT_GE(GetTickCount64() - start, 2000u);
        EXPECT_EQ(response.GetResponseName(), "LDET");
        EXPECT_EQ(response.GetStatus(), 'A');
        EXPECT_TRUE(response.IsValid());
        EXPECT_EQ(response.GetDataLength(), 99);
    }
}

TEST_F(Vek21Exchange, AnInvalidFrameIsFinal)
{
    Logger().SetFaults("LDET", CommandFaults{0, 0, 1, 0, false});
    CVek21Response response;
    int error = 0;
    EXPECT_EQ(Exchange("LDET", response, error), 0);
    EXPECT_EQ(error, kVek21InvalidResponse);
    EXPECT_EQ(Events(), "send ");
}

TEST_F(Vek21Exchange, AFailedSendIsRetriedUnlessTheConnectionIsGone)
{
    CVek21Response response;
    int error = 0;
    transport->FailSends(1, false);
    EXPECT_EQ(Exchange("ERRO", response, error), 1);
    EXPECT_EQ(Events(), "send-failed purge send ");

    transport->FailSends(1, true);
    EXPECT_EQ(Exchange("ERRO", response, error), 0);
    EXPECT_EQ(error, kVek21SendFailed);
    EXPECT_EQ(Events(), "send-failed purge send send-failed disconnect ");

    EXPECT_EQ(Exchange("ERRO", response, error), 0);
    EXPECT_EQ(error, kVek21NotSent);
}

TEST_F(Vek21Exchange, ACancelInTheBusyWaitIsReportedAsACancelNotAnAnswer)
{
    Logger().SetFaults("EVDA", CommandFaults{0, 0, 0, 10, false});
    pump.at = 5;
    pump.action = [] { CVek21Protocol::m_bStaticCancelOperation = 1; };
    CVek21Response response;
    int error = 0;
    EXPECT_EQ(Exchange("EVDA", response, error), 0);
    EXPECT_EQ(error, kVek21Cancelled);
    EXPECT_EQ(response.GetPacket(), nullptr);
    // The next exchange starts afresh.
    EXPECT_EQ(Exchange("ERRO", response, error), 1);
    EXPECT_EQ(error, kVek21Answered);
}

TEST_F(Vek21Exchange, TimeOutsDoubleOverBluetoothAndOnceOnRequest)
{
    CVek21Response response;
    int error = 0;
    CVek21Protocol::m_bDoubleNextTimeout = 1;
    EXPECT_EQ(Exchange("ERRO", response, error), 1);
    EXPECT_EQ(transport->GetPacketTimeout(), 2000);
    EXPECT_EQ(CVek21Protocol::m_bDoubleNextTimeout.load(), 0);
    EXPECT_EQ(Exchange("ERRO", response, error), 1);
    EXPECT_EQ(transport->GetPacketTimeout(), 1000);

    CSimulatedTransport bluetooth(kTransportBluetooth);
    bluetooth.Connect(1, 0, 0, nullptr, nullptr);
    CVek21Command query;
    unsigned char text[] = "[QXXXX]]";
    query.SetPacket(text, 8, 1);
    EXPECT_EQ(CVek21Protocol::ExchangePackets(&bluetooth, query, response, &error, 1, 0, nullptr), 1);
    EXPECT_EQ(bluetooth.GetPacketTimeout(), 1000);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(response.GetPacket()), 8), "[QZZZZ]]");
}

TEST_F(Vek21Exchange, ResynchronisingSendsXonThenTheQuery)
{
    EXPECT_EQ(CVek21Protocol::ResynchroniseLogger(transport, 0, nullptr), 1);
    EXPECT_EQ(Logger().CommandLog(), (std::vector<std::string>{"XON", "QUERY"}));
}

// ---- the command line

TEST_F(Vek21Exchange, TheCommandLineCollectsLinesUntilThePrompt)
{
    struct {
        const char* name;
        std::vector<std::string> answer;
        int maximum;
        std::vector<std::string> lines;
        int result;
    } cases[] = {
        {"a text line and the prompt", {"Logger file system"}, 4, {"Logger file system\r\n", "CLI:"}, 1},
        {"more lines than asked for", {"one", "two", "three"}, 2, {"one\r\n", "two\r\n"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Logger().SetCommandLineLines(c.answer);
        std::vector<std::string> lines{"stale"};
        EXPECT_EQ(protocol->CLICommand("[QSSSS]]\r", c.maximum, 10000, &lines), c.result);
        EXPECT_EQ(lines, c.lines);
        EXPECT_TRUE(Logger().InCommandLine());
        EXPECT_EQ(protocol->LoggerCLIMode(0), 0);
        EXPECT_FALSE(Logger().InCommandLine());
    }
    Logger().SetCommandLineLines({});
    EXPECT_EQ(protocol->LoggerCLIMode(1), 1);
    std::vector<std::string> lines;
    EXPECT_EQ(protocol->CLICommand("dir\r", 4, 10000, &lines), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"CLI:"}));
    EXPECT_EQ(Logger().CommandLog().back(), "CLI:dir");
}

TEST_F(Vek21Exchange, APromptInLowerCaseCountsAsThePrompt)
{
    Logger().SetPersona("silent");
    pump.at = 2;
    pump.action = [&] { transport->Deliver("text\r\nlogger cli: "); };
    std::vector<std::string> lines;
    EXPECT_EQ(protocol->CLICommand("dir\r", 4, 1000, &lines), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"text\r\n", "logger cli:"}));
    // Collecting stops at the prompt: what came after it in the same read is
    // not made a line.
    EXPECT_EQ(transport->GetBytesAvailable(), 0);
}

TEST_F(Vek21Exchange, ACommandLineWithoutAnAnswerEndsAtItsDeadline)
{
    Logger().SetPersona("silent");
    transport->Deliver("left over");
    std::vector<std::string> lines;
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(protocol->CLICommand("dir\r", 4, 500, &lines), 0);
    EXPECT_TRUE(lines.empty());
    EXPECT_GE(GetTickCount64() - start, 500u);
    protocol->Disconnect();
    EXPECT_EQ(protocol->CLICommand("dir\r", 4, 500, &lines), 0);
}

}  // namespace vek21_exchange_test
