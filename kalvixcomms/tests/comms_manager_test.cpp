// The service program's connection and exchange against the in-process
// logger simulator: retries, busy polling, unacceptable answers, late
// frames, the link check and the frame search.
#include "kalvix/comms/transport/ring_buffer.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/vek21/vek21_packet.h"
#include "kalvixcomms/tests/support/manager_fixture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <memory>

namespace comms_manager_test {

using kalvixcomms::CCommsManager;

class Exchange : public ManagerFixture
{
protected:
    // Returns whether the exchange was accepted, and leaves error and answer for the caller to
    // inspect. The two are separate results: an exchange can fail although error says that
    // something answered.
    bool SendDetails(BOOL retry, int& error, CVek21Response& answer)
    {
        CVek21Command command("LDET", 'R', 0, nullptr);
        return manager.ExchangePackets(command, answer, error, retry) != 0;
    }
};

TEST_F(Exchange, AQuickCommandTakesAnyQueryAnswerAndTheLinkCheckSendsXonOnlyOffUsb)
{
    ASSERT_TRUE(ConnectLogger());
    EXPECT_EQ(Count("QUERY"), 1);
    EXPECT_EQ(Count("XON"), 1);

    // This must be set before connecting, because the transport is chosen during the connection.
    usbAttached = true;
    ASSERT_TRUE(ConnectLogger(0));
    EXPECT_EQ(transport->GetTransportKind(), kTransportUsb);
    // Still one QUERY after two connections: the counts belong to the latest connection's
    // simulator and start again at zero with each ConnectLogger.
    EXPECT_EQ(Count("QUERY"), 1);
    EXPECT_EQ(Count("XON"), 0);
    // The raw bytes are searched as well, since 0x11 is the XON character and could go out without
    // being counted as a command.
    for (const std::string& write : transport->Writes())
        EXPECT_EQ(write.find('\x11'), std::string::npos);
}

TEST_F(Exchange, AnAnswerForAnotherCommandIsSentAgainThreeTimesWithRetryAndOnceWithout)
{
    struct SCase {
        BOOL retry;
        int sends;
    };
    for (const SCase& c : {SCase{TRUE, 3}, SCase{FALSE, 1}}) {
        ASSERT_TRUE(ConnectLogger());
        // Five faulty answers outnumber the three sends allowed, so no attempt can succeed by
        // chance of the limit.
        Logger().SetFaults("LDET", loggersim::CommandFaults{0, 5});
        int error = 99;
        CVek21Response answer;
        EXPECT_FALSE(SendDetails(c.retry, error, answer));
        EXPECT_EQ(Count("LDET"), c.sends);
        EXPECT_EQ(error, kalvixcomms::kAnswered);  // answered, but for another command
    }
}

TEST_F(Exchange, AnUnacceptableAnswerEndsAtOnceWithAttemptsLeft)
{
    ASSERT_TRUE(ConnectLogger());
    loggersim::CommandFaults damaged;
    // One damaged answer is enough: a second send would have been answered properly, so the single
    // LDET counted below proves that nothing was sent again despite retry.
    damaged.damagedChecks = 1;
    Logger().SetFaults("LDET", damaged);
    int error = 0;
    CVek21Response answer;
    EXPECT_FALSE(SendDetails(TRUE, error, answer));
    EXPECT_EQ(error, kalvixcomms::kUnacceptableAnswer);
    EXPECT_EQ(Count("LDET"), 1);
}

TEST_F(Exchange, ABusyLoggerIsPolledWithStatusOnceASecondUntilItAnswers)
{
    ASSERT_TRUE(ConnectLogger());
    loggersim::CommandFaults busy;
    // The LDET itself and the first two STAT polls are answered busy, and the third STAT brings
    // the real answer. That makes three polls and three waits of one second.
    busy.busyAnswers = 3;
    Logger().SetFaults("LDET", busy);
    const ULONGLONG start = clock.TickCount64();
    int error = -1;
    CVek21Response answer;
    ASSERT_TRUE(SendDetails(TRUE, error, answer));
    EXPECT_EQ(Count("LDET"), 1);
    EXPECT_EQ(Count("STAT"), 3);
    EXPECT_GE(clock.TickCount64() - start, 3000U);
    // A fourth wait would reach 4000 ms, so the two bounds together allow exactly three one-second
    // pauses on the test clock.
    EXPECT_LT(clock.TickCount64() - start, 4000U);
    // The answer that ends the polling carries the name of the command first sent, although the
    // last one sent was STAT.
    EXPECT_EQ(answer.GetResponseName(), "LDET");
    EXPECT_EQ(answer.GetStatus(), 'A');
    EXPECT_EQ(answer.GetDataLength(), 99);
}

TEST_F(Exchange, AbortEndsTheBusyPolling)
{
    ASSERT_TRUE(ConnectLogger());
    loggersim::CommandFaults busy;
    busy.busyAnswers = 100;
    Logger().SetFaults("LDET", busy);
    // 2500 ms lies between the second poll at 2 s and the third at 3 s, which makes the expected
    // count of two exact.
    const ULONGLONG abortAt = clock.TickCount64() + 2500;
    // The hook runs while the exchange waits, so the abort arrives in the middle of the call
    // without a second thread.
    pump.onLook = [&] {
        if (clock.TickCount64() >= abortAt)
            manager.SetAbort(1);
    };
    int error = -1;
    CVek21Response answer;
    SendDetails(TRUE, error, answer);
    EXPECT_EQ(Count("STAT"), 2);
}

// At the time-out the bytes waiting are counted before a frame is looked for. More than 17 are
// worth a try; 17 or fewer end without a frame, even if they contain a whole one.
TEST_F(Exchange, ATimeOutWithMoreThanSeventeenBytesWaitingStillYieldsAFrame)
{
    struct SCase {
        std::string frame;
        bool taken;
    };
    const std::string longAnswer = loggersim::BuildResponse('A', "LDET", 'R', "12");
    // The eight bytes of the short frame and nine of filler make 17, exactly on the limit that is
    // still refused.
    const std::string quick = "[QZZZZ]]" + std::string(9, 'x');  // 17 bytes
    ASSERT_GT(longAnswer.size(), 17U);
    for (const SCase& c : {SCase{longAnswer, true}, SCase{quick, false}}) {
        ASSERT_TRUE(ConnectLogger());
        transport->SetPacketTimeout(500);
        // The same 500 ms as the packet timeout, so the bytes turn up when the wait is already
        // over and cannot be taken by the normal path.
        const ULONGLONG deadline = clock.TickCount64() + 500;
        bool delivered = false;
        pump.onLook = [&] {
            if (!delivered && clock.TickCount64() >= deadline) {
                transport->Deliver(c.frame);
                delivered = true;
            }
        };
        CVek21Packet packet;
        int error = 0;
        EXPECT_EQ(manager.ReceivePacket(packet, error) != 0, c.taken) << c.frame;
        EXPECT_EQ(error, c.taken ? kalvixcomms::kAnswered : kalvixcomms::kNoFrame);
        // The hook refers to variables of this loop pass and must be removed before they go out of
        // scope, as the next connection waits through the same pump.
        pump.onLook = nullptr;
    }
}

TEST(ExtractFrame, TakesOneFrameAndDropsWhatCannotBelongToIt)
{
    struct SCase {
        const char* name;
        std::string bytes;
        std::string frame;  // empty: none
        std::string left;
    };
    // Each row gives the bytes received, the frame expected and what must remain in the buffer.
    // Bytes in front of a frame are dropped with it, and bytes behind it stay for the next call.
    // An opening without its end keeps everything in place, since the rest may still arrive.
    const SCase cases[] = {
        {"bytes before the opening", "xyz[QZZZZ]]tail", "[QZZZZ]]", "tail"},
        {"a stray terminator before the opening", "ab]]cd[QZZZZ]]", "[QZZZZ]]", ""},
        {"a second opening inside", "[RA[QZZZZ]]", "[QZZZZ]]", ""},
        {"a long frame", "--{RAxx}}", "{RAxx}}", ""},
        {"no opening at all", "garbage", "", ""},
        {"incomplete: left in place", "zz[QZZ", "", "zz[QZZ"},
        {"a lone closing byte inside", "[QA]x[QZZZZ]]", "[QZZZZ]]", ""},
    };
    for (const SCase& c : cases) {
        CRingBuffer ring(256);
        ring.SetEnabled(TRUE);
        ring.Write(c.bytes.data(), static_cast<int>(c.bytes.size()));
        char* frame = nullptr;
        int length = 0;
        const BOOL found = CCommsManager::ExtractFrame(&ring, &frame, &length);
        // The frame is a new[] array that the caller owns. It stays null when none was found,
        // which the smart pointer accepts.
        std::unique_ptr<char[]> owned(frame);
        EXPECT_EQ(found != 0, !c.frame.empty()) << c.name;
        EXPECT_EQ(std::string(frame != nullptr ? frame : "", static_cast<size_t>(length)), c.frame) << c.name;
        std::string left(static_cast<size_t>(ring.GetCount()), '\0');
        // Peek copies without consuming, and the count taken just before gives the exact length to
        // compare.
        ring.Peek(left.data(), ring.GetCount());
        EXPECT_EQ(left, c.left) << c.name;
    }
    char* frame = nullptr;
    int length = 0;
    // A missing buffer is an ordinary "no frame", not a crash.
    EXPECT_FALSE(CCommsManager::ExtractFrame(nullptr, &frame, &length));
}

TEST_F(Exchange, ChoosingTheTransportWarnsOnlyWhenAskedAndNoUsbLoggerIsThere)
{
    // With no USB logger attached, mode 0 falls back to the serial port, and the last argument
    // decides whether the user is told.
    manager.SelectTransport(3, 0, TRUE);
    EXPECT_EQ(manager.GetPortInformation().GetModeWord(), kalvixcomms::kSelectSerial);
    EXPECT_EQ(messages, std::vector<std::string>{"Vek21 USB Logger NOT Available."});
    manager.SelectTransport(3, 0, FALSE);
    // The count is still 1: the second call made the same choice silently.
    EXPECT_EQ(messages.size(), 1U);
    manager.SelectTransport(3, 1, TRUE);
    // Mode 1 selects USB as asked, though the warning above showed that no USB logger is there.
    EXPECT_EQ(manager.GetPortInformation().GetModeWord(), kalvixcomms::kSelectUsb);
    EXPECT_EQ(manager.GetPortInformation().GetPort(), 3);
    EXPECT_EQ(manager.GetPortInformation().GetBaudRate(), 9600);
}

TEST_F(Exchange, ASilentLoggerFailsTheConnectionWithLastErrorOne)
{
    prepare = [](CSimulatedTransport& t) { t.Logger().SetPersona("silent"); };
    EXPECT_FALSE(ConnectLogger());
    EXPECT_EQ(manager.GetLastError(), kalvixcomms::kConnectFailed);
    // A connection gives up after three unanswered queries.
    EXPECT_EQ(Count("QUERY"), 3);
}

// A serial port this user may not open: the technician is told once how
// to get its use, and the retry question follows as for any port.
class CRefusedPort : public CSimulatedTransport
{
public:
    CRefusedPort() : CSimulatedTransport(kTransportSerial) {}
    int Connect(int, int, int, const char*, int*) override
    {
        // The system error is recorded before returning 0, because the return value alone does not
        // tell a refused permission from other failures.
        RecordError(EACCES);
        return 0;
    }
};

TEST_F(Exchange, APortRefusedForWantOfPermissionSaysHowToJoinItsGroupOnce)
{
    char pattern[] = "/tmp/kalvixcomms_port_XXXXXX";
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    SetSerialDevicePath(7, pattern);
    manager.SetTransportFactory([](int) { return new CRefusedPort; });
    // Messages from before the two attempts would spoil the count of one.
    messages.clear();
    // Both attempts fail in the same way, yet the advice is given at the first one alone.
    for (int attempt = 0; attempt < 2; ++attempt) {
        manager.SelectTransport(7, 2, FALSE);
        EXPECT_FALSE(manager.Connect("", FALSE));
    }
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0], SerialAccessAdvice(pattern, EACCES));
    EXPECT_NE(messages[0].find("usermod -aG"), std::string::npos);
    // Port 7 must not keep pointing at the temporary file once that is removed.
    SetSerialDevicePath(7, "");
    std::remove(pattern);
}

}  // namespace comms_manager_test
