// The live readings of a reset screen against the simulator program on a
// pseudo-terminal: the first poll comes at once and the next five seconds
// later, the readings reach their callbacks, the events borrowed from the
// communications manager are given back on stop; a stop during a poll is
// reported only after that poll; the link's end stops and cancels.
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/ui/reset/meter_inputs_manager.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/logger/logger_volatile.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <memory>

namespace meter_inputs_manager_test {
namespace {

// Runs the live readings against a simulator process in place of a logger. SetUp points this port
// number at the simulator's terminal, opens the port through the communications manager and hooks
// counting callbacks onto the readings. The tests then go through Start, StartPolling, Poll and
// Stop, and compare the counters, the timer's interval and the state of the manager's handlers.
// Poll is mostly called by hand, and the event loop runs just where a timer has to fire.
constexpr int kMeterPort = 81;

class MeterInputsManagerOnPty : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp skips the test body but not TearDown, which is why that one
        // checks comms for null.
        ASSERT_FALSE(simulator.SlavePath().empty());
        // The path has to be known before ConfigurePort uses the port number.
        SetSerialDevicePath(kMeterPort, simulator.SlavePath());
        host.settings.port = kMeterPort;
        host.settings.lookForVek21First = 1;
        comms = std::make_unique<CCommsManager>(0, &host);
        comms->CreateLogger();
        comms->ConfigurePort();
        inputs = std::make_unique<CMeterInputsManager>(&screen);
        inputs->SetCommsManager(comms.get());
        inputs->SetInternalReadingsCallback([this](int code, CMeterInputsManager* from, const CVolatile&) {
            EXPECT_EQ(code, 2);
            EXPECT_EQ(from, inputs.get());
            ++internalReadings;
        });
        inputs->SetProbeReadingsCallback(
            [this](int, CMeterInputsManager*, const CLoggerDataPacket&) { ++probeReadings; });
        inputs->SetStoppedCallback([this](int code, CMeterInputsManager*) {
            EXPECT_EQ(code, 1);
            ++stops;
            // The clock is valid once a test has started it, so -1 means that the stop was not
            // timed.
            stoppedAfter = sincePoll.isValid() ? sincePoll.elapsed() : -1;
        });
    }
    void TearDown() override
    {
        // The readings go first, as they were given a raw pointer to the manager and callbacks
        // into this fixture. The logger is disconnected when nothing polls it any more.
        inputs.reset();
        if (comms && comms->GetLogger())
            comms->GetLogger()->Disconnect();
    }

    // Members are constructed in the order of declaration, so this one creates the Qt application
    // before the QWidget below needs it. It must stay ahead of screen.
    struct SMeterApp
    {
        SMeterApp() { kalvix::ui::test::App(); }
    } app;
    SimulatorProcess simulator{{"--persona", "vek21-16"}};
    CFakeCommsHost host;
    std::unique_ptr<CCommsManager> comms;
    QWidget screen;
    std::unique_ptr<CMeterInputsManager> inputs;
    int internalReadings = 0;
    int probeReadings = 0;
    int stops = 0;
    qint64 stoppedAfter = -1;
    QElapsedTimer sincePoll;
};

TEST_F(MeterInputsManagerOnPty, PollsAtOnceThenEveryFiveSecondsAndGivesTheEventsBack)
{
    int listened = 0;
    // An earlier listener for the same event. Its slot is suspended and not removed, so one index
    // serves to look at it during and after the readings.
    const int earlier = comms->RegisterEventHandler(kCommsEventDataRecord, [&](const SCommsManagerEvent&) {
        ++listened;
        return 1;
    });
    inputs->Start();
    EXPECT_TRUE(comms->GetHandlerMask(earlier) & kCommsSlotSuspended) << "the screen's readings borrow the events";
    EXPECT_NE(inputs->GetProbeHandlerIndex(), -1);
    EXPECT_NE(inputs->GetEndHandlerIndex(), -1);
    inputs->Start();  // already running: nothing new registered

    inputs->StartPolling();
    CTimer* timer = inputs->GetTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->IsRunning());
    EXPECT_EQ(timer->GetInterval(), CMeterInputsManager::kFirstPollMs);
    // Called directly instead of waiting for the timer. The reading has arrived when it returns,
    // and the timer has gone from the first interval to the regular one.
    inputs->Poll();
    EXPECT_EQ(internalReadings, 1);
    EXPECT_TRUE(timer->IsRunning());
    EXPECT_EQ(timer->GetInterval(), CMeterInputsManager::kPollIntervalMs);
    EXPECT_EQ(listened, 0) << "the suspended listener hears nothing while the readings run";

    inputs->Stop(false);
    EXPECT_FALSE(inputs->IsRunning());
    EXPECT_FALSE(timer->IsRunning()) << "no poll was busy: nothing to wait for";
    // The stopped callback stays silent for a stop between polls, and as the timer is off, no
    // report can follow later.
    EXPECT_EQ(stops, 0);
    EXPECT_FALSE(comms->GetHandlerMask(earlier) & kCommsSlotSuspended) << "given back";
    EXPECT_EQ(inputs->GetProbeHandlerIndex(), -1);
    EXPECT_EQ(comms->GetLogger()->GetCancel(), 0) << "a stop without cancel leaves the exchange";
    inputs->Poll();
    EXPECT_EQ(internalReadings, 1) << "no reads once stopped";
}

TEST_F(MeterInputsManagerOnPty, AStopDuringAPollIsReportedAfterThePollEnds)
{
    inputs->Start();
    inputs->StartPolling();
    // The stop arrives while the poll is still talking to the logger (the
    // screen's OK pressed while a logger call pumps the messages).
    bool stoppedWhileBusy = false;
    // Replaces the counting callback from SetUp. It runs inside Poll, which is how the stop
    // arrives while the readings are busy.
    inputs->SetInternalReadingsCallback([&](int, CMeterInputsManager*, const CVolatile&) {
        stoppedWhileBusy = inputs->IsBusy();
        inputs->Stop(false);
        inputs->Stop(true);  // a second stop does nothing
    });
    inputs->Poll();
    ASSERT_TRUE(stoppedWhileBusy);
    // The clock starts once Poll has returned, a little after the report's timer was set. The
    // lower bound below is therefore 50 ms and not the full delay.
    sincePoll.start();
    EXPECT_FALSE(inputs->IsBusy());
    EXPECT_EQ(stops, 0) << "not before the poll has ended";
    EXPECT_EQ(comms->GetLogger()->GetCancel(), 0) << "the second stop did not cancel";
    // The polling timer is used again to delay the report, with a shorter interval.
    ASSERT_TRUE(inputs->GetTimer()->IsRunning());
    EXPECT_EQ(inputs->GetTimer()->GetInterval(), CMeterInputsManager::kStopReportMs);
    QElapsedTimer waited;
    waited.start();
    // The timer fires through the event loop, so events must be pumped here. The limit of 30
    // seconds keeps a missing report from hanging the test.
    while (stops == 0 && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(stops, 1);
    EXPECT_GE(stoppedAfter, 50) << "about 100 ms after the poll";
    EXPECT_LT(stoppedAfter, 1000);
    EXPECT_FALSE(inputs->GetTimer()->IsRunning());
}

TEST_F(MeterInputsManagerOnPty, TheLinksEndStopsTheReadingsAndCancelsTheLogger)
{
    inputs->Start();
    SCommsManagerEvent packetWithout;
    packetWithout.mask = kCommsEventDataRecord;
    packetWithout.count = 5;
    EXPECT_EQ(inputs->OnProbeReadings(packetWithout), -1) << "a data record without its packet";
    SCommsManagerEvent other;
    other.mask = kCommsEventStatusCode;
    // A status code with count 5 is not the end of the link and leaves the readings running; count
    // 4, below, ends them.
    other.count = 5;
    EXPECT_EQ(inputs->OnEndEvent(other), -1);
    EXPECT_TRUE(inputs->IsRunning());

    SCommsManagerEvent ended;
    ended.mask = kCommsEventStatusCode;
    ended.count = 4;
    // Goes through the manager and not straight to OnEndEvent, so it also shows that Start
    // registered the handler.
    comms->Dispatch(ended);
    EXPECT_FALSE(inputs->IsRunning());
    EXPECT_EQ(comms->GetLogger()->GetCancel(), 1);
    EXPECT_EQ(inputs->OnEndEvent(ended), 0) << "stopped: not for it any more";
}

} // namespace
} // namespace meter_inputs_manager_test
