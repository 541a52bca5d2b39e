// Downloads of the 21-series personas through the logger object and the
// real serial transport against the simulator program on pseudo-terminals,
// with the answers late, dribbled out in pieces or echoing another block:
// a download never keeps a wrong block, an extra run or shifted readings,
// and it fails exactly when the run was not read whole. The extra channels
// (internal temperature, battery voltage or percent) are decoded at their
// places. Timing cases run side by side, each on its own pseudo-terminal.
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/tests/support/download_record.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/packet_data.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/sample_profile.h"
#include "scripts/loggersim/vek21_event_logger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace download_pty_test {

using loggersim::Vek21EventLogger;

// Each case takes a port of its own, so cases can run at once.
constexpr int kFirstPort = 40;
constexpr long kRun1Values = 400;
const long kBlockReadFailed = static_cast<std::int32_t>(0x87100001);

// The type 16 persona with options on a port, logging to log; null when
// it did not start.
std::unique_ptr<SimulatorProcess> StartOnPort(int port, const SSimulatorLog& log,
                                              const std::vector<std::string>& options)
{
    std::vector<std::string> words = {"--persona", "vek21-16", "--log", log.path};
    words.insert(words.end(), options.begin(), options.end());
    auto simulator = std::make_unique<SimulatorProcess>(words);
    if (simulator->SlavePath().empty())
        return nullptr;
    SetSerialDevicePath(port, simulator->SlavePath());
    return simulator;
}

// The download options of the extra channels.
struct SExtras {
    int internal = 0;
    int voltage = 0;
    int percent = 0;
};

// One download of a run from the simulator program started with options.
struct SDownloadCase {
    SDownloadCase() = default;
    SDownloadCase(std::vector<std::string> simulatorOptions, int runNumber)
        : options(std::move(simulatorOptions)), run(runNumber)
    {
    }

    std::vector<std::string> options;
    int run = 0;
    SExtras extras;

    // Filled by Run.
    int result = -1;
    int recordedRuns = -1;
    long discarded = 0;
    std::vector<long> warnings;
    std::vector<std::string> logged;
    SDownloadRecord record;

    void Run(int port)
    {
        SSimulatorLog log;
        const std::unique_ptr<SimulatorProcess> simulator = StartOnPort(port, log, options);
        if (simulator == nullptr)
            return;
        {
            CLogger logger(0);
            logger.SetPortSettings(port, 9600, 0, 0, 0, 8, 2);
            logger.SetLookForVek21First(1);
            record.Listen(logger);
            logger.SetDownloadInternalTemperature(extras.internal);
            logger.SetDownloadBatteryVoltage(extras.voltage);
            logger.SetDownloadBatteryPercent(extras.percent);
            result = logger.Download(run, CString(), 0);
            recordedRuns = logger.GetCapabilities()->GetAttributes()->GetRecordedRunCount();
            warnings = logger.GetWarnings();
            discarded = logger.GetDiscardedBytes();
            logger.Disconnect();
        }
        SetSerialDevicePath(port, "");
        logged = log.Lines();
    }
};

// Runs the cases at once, each on its own port.
void RunSideBySide(const std::vector<std::function<void(int)>>& cases)
{
    std::vector<std::thread> threads;
    for (size_t i = 0; i < cases.size(); ++i)
        threads.emplace_back(cases[i], kFirstPort + static_cast<int>(i));
    for (std::thread& thread : threads)
        thread.join();
}

void RunSideBySide(const std::vector<SDownloadCase*>& cases)
{
    std::vector<std::function<void(int)>> runs;
    for (SDownloadCase* c : cases)
        runs.emplace_back([c](int port) { c->Run(port); });
    RunSideBySide(runs);
}

// One block read by the protocol on the simulator started with options,
// after the download start for a run.
struct SBlockReadCase {
    explicit SBlockReadCase(std::vector<std::string> simulatorOptions) : options(std::move(simulatorOptions)) {}

    std::vector<std::string> options;
    int run = 1;

    int started = -1;
    int result = -1;
    int readings = -1;
    int blockNumber = -1;
    long errorCode = 0;
    std::vector<std::string> requests;  // logged once the download started

    void Run(int port)
    {
        SSimulatorLog log;
        const std::unique_ptr<SimulatorProcess> simulator = StartOnPort(port, log, options);
        if (simulator == nullptr)
            return;
        {
            CVek21Protocol protocol(nullptr, 1);
            if (protocol.Connect(port, 0, nullptr) == 1) {
                protocol.SetRequestedRun(run);
                CLoggerCapabilities capabilities;
                started = protocol.StartDownload(&capabilities, nullptr);
                const size_t before = log.LinesOnceLogged("EVDA").size();
                CPacketData data;
                int finished = 0;
                int count = 0;
                result = protocol.GetPacketData(&data, &finished, &count, 0, 0);
                readings = data.GetReadingCount();
                blockNumber = protocol.GetBlockNumber();
                errorCode = protocol.GetErrorCode();
                const std::vector<std::string> lines = log.Lines();
                requests.assign(lines.begin() + static_cast<long>(std::min(before, lines.size())), lines.end());
            }
        }
        SetSerialDevicePath(port, "");
    }
};

double ProbeValue(int run, long k)
{
    return (Vek21EventLogger::ValueCode(run, k) - 2000) / 10.0;
}

// The readings of a run of the simulator's default runs, exactly.
void ExpectWholeRun(const SDownloadCase& c, long values)
{
    ASSERT_EQ(c.record.values.size(), static_cast<size_t>(values));
    for (long k = 0; k < values; ++k)
        ASSERT_DOUBLE_EQ(c.record.values[static_cast<size_t>(k)], ProbeValue(c.run, k)) << k;
}

long BlockRequests(const std::vector<std::string>& logged)
{
    return std::count(logged.begin(), logged.end(), std::string("EVDA"));
}


TEST(DownloadOnPty, LateAndDribbledAnswersNeverGiveWrongReadings)
{
    enum class Outcome { Whole, WholeOrFailed };
    struct STimingCase {
        const char* name;
        std::vector<std::string> options;
        Outcome outcome;
    };
    // A block of 250 values is a 540-byte frame: in 5-byte pieces 5 ms
    // apart it arrives within its second. Query answers 400 ms late come
    // within the query's half second, 600 and 800 ms late after it: the
    // retry takes the first try's answer (query answers are all alike) and
    // the one that follows must not answer a later command.
    const std::vector<STimingCase> table = {
        {"pieces 5 ms apart", {"--pieces", "5/5/400"}, Outcome::Whole},
        {"queries 400 ms late", {"--late", "QUERY=400"}, Outcome::Whole},
        {"queries 600 ms late", {"--late", "QUERY=600"}, Outcome::WholeOrFailed},
        {"queries 800 ms late", {"--late", "QUERY=800"}, Outcome::WholeOrFailed},
    };
    std::vector<SDownloadCase> cases(table.size());
    std::vector<std::function<void(int)>> runs;
    for (size_t i = 0; i < table.size(); ++i) {
        cases[i].options = table[i].options;
        cases[i].options.insert(cases[i].options.end(), {"--runs", "2"});
        cases[i].run = 1;
        runs.emplace_back([&c = cases[i]](int port) { c.Run(port); });
    }
    // Beside them, 5-byte pieces 20 ms apart: a 540-byte block takes over
    // two seconds, past its deadline at every try.
    SBlockReadCase dribbled({"--runs", "2", "--pieces", "5/20/400"});
    runs.emplace_back([&dribbled](int port) { dribbled.Run(port); });
    RunSideBySide(runs);

    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        const SDownloadCase& c = cases[i];
        // Never a third run from a logger holding two.
        EXPECT_EQ(c.recordedRuns, 2);
        EXPECT_TRUE(c.record.runStarts.empty());
        if (table[i].outcome == Outcome::Whole || c.result == 1) {
            EXPECT_EQ(c.result, 1);
            ExpectWholeRun(c, kRun1Values);
        } else {
            EXPECT_EQ(c.result, 0);
            EXPECT_FALSE(c.record.errors.empty());
            // What was handed on is the run's beginning, in place.
            ASSERT_LT(c.record.values.size(), static_cast<size_t>(kRun1Values));
            for (size_t k = 0; k < c.record.values.size(); ++k)
                ASSERT_DOUBLE_EQ(c.record.values[k], ProbeValue(1, static_cast<long>(k))) << k;
        }
    }

    // Three tries, each timed out; nothing decoded, the block still to read.
    EXPECT_EQ(dribbled.started, 1);
    EXPECT_EQ(dribbled.result, 0);
    EXPECT_EQ(dribbled.readings, 0);
    EXPECT_EQ(dribbled.blockNumber, 1);
    EXPECT_EQ(dribbled.errorCode, kBlockReadFailed);
    EXPECT_EQ(dribbled.requests, (std::vector<std::string>{"EVDA", "EVDA", "EVDA"}));
}

TEST(DownloadOnPty, AnAnswerForAnotherBlockOrRunIsRetriedAndNeverStored)
{
    // Once: recovered by the exchange's second try. Three times in a row:
    // the read fails and the next read recovers. Nine times: every read
    // fails and so does the download.
    SDownloadCase onceBlock({"--runs", "2", "--wrong-block", "EVDA=1"}, 1);
    SDownloadCase onceIndex({"--runs", "3", "--wrong-index", "EVDA=1"}, 1);
    SDownloadCase threeTimes({"--runs", "2", "--wrong-block", "EVDA=3"}, 1);
    SDownloadCase always({"--runs", "2", "--wrong-block", "EVDA=9"}, 1);
    // Asked for run 1 and answered for a run 2 it does not hold: the
    // logger's end of data before the run's first block.
    SDownloadCase refused({"--runs", "2", "--wrong-index", "EVDA=1"}, 1);
    RunSideBySide({&onceBlock, &onceIndex, &threeTimes, &always, &refused});

    for (const SDownloadCase* c : {&onceBlock, &onceIndex, &threeTimes}) {
        SCOPED_TRACE(c->options.back());
        EXPECT_EQ(c->result, 1);
        ExpectWholeRun(*c, kRun1Values);
        EXPECT_EQ(c->recordedRuns, std::stoi(c->options[1]));
        // Recovered: a warning the caller can show, no error.
        EXPECT_EQ(c->warnings, std::vector<long>{kBlockReadFailed});
        EXPECT_EQ(std::count(c->record.errors.begin(), c->record.errors.end(), kBlockReadFailed), 0);
    }
    // Headers 0 to 2 and the summary, blocks 1, 2 and the refusal after
    // them, plus the retries.
    EXPECT_EQ(BlockRequests(onceBlock.logged), 4 + 3 + 1);
    EXPECT_EQ(BlockRequests(threeTimes.logged), 4 + 3 + 3);

    EXPECT_EQ(always.result, 0);
    EXPECT_TRUE(always.record.values.empty());
    EXPECT_TRUE(always.warnings.empty());
    EXPECT_EQ(std::count(always.record.errors.begin(), always.record.errors.end(), kBlockReadFailed),
              CLogger::kMaxFailedReads);

    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.record.values.empty());
    EXPECT_EQ(std::count(refused.record.errors.begin(), refused.record.errors.end(), kBlockReadFailed), 1);
}

// The value of an extra channel as the program converts it.
double ExtraValue(Vek21EventLogger::ExtraChannel channel, long n)
{
    const int code = Vek21EventLogger::ExtraCode(channel, n);
    return channel == Vek21EventLogger::kVoltage ? code - 2000.0 : (code - 2000) / 10.0;
}

// The samples of run 0 of three probes at one period with the extra
// channels of an extras code after the eight module channels.
std::vector<SSample> ExpectedSamples(int extras, long steps)
{
    std::vector<SSample> samples;
    for (long n = 0; n < steps; ++n) {
        SSample sample;
        for (int c = 0; c < 3; ++c)
            sample.emplace_back(c, ProbeValue(0, 3 * n + c));
        int channel = 8;
        if (extras & 1)
            sample.emplace_back(channel++, ExtraValue(Vek21EventLogger::kInternal, n));
        if (extras & 4)
            sample.emplace_back(channel, ExtraValue(Vek21EventLogger::kVoltage, n));
        else if (extras & 2)
            sample.emplace_back(channel, ExtraValue(Vek21EventLogger::kPercent, n));
        samples.push_back(sample);
    }
    return samples;
}

TEST(DownloadOnPty, EveryExtrasCodeDecodesEachChannelAtItsPlace)
{
    // The decoder on every extras code 0 to 7, the blocks read from the
    // simulator with that code: run 0 of three probes, 200 steps, cut into
    // blocks of 250 values whatever the step's width.
    SSimulatorLog log;
    SimulatorProcess simulator({"--persona", "vek21-16", "--log", log.path, "--probes", "3"});
    ASSERT_FALSE(simulator.SlavePath().empty());
    SetSerialDevicePath(kFirstPort, simulator.SlavePath());
    auto protocol = std::make_unique<CVek21Protocol>(nullptr, 1);
    ASSERT_EQ(protocol->Connect(kFirstPort, 0, nullptr), 1);
    CLoggerCapabilities capabilities;
    ASSERT_EQ(protocol->StartDownload(&capabilities, nullptr), 1);
    for (int extras = 0; extras < 8; ++extras) {
        SCOPED_TRACE(extras);
        const int channels = 8 + CVek21Protocol::ExtraChannelCount(extras);
        std::uint16_t periods[64] = {10, 10, 10};
        for (int c = 8; c < channels; ++c)
            periods[c] = 10;
        protocol->PrepareDecoding(periods, channels, 0, extras);
        std::vector<double> values;
        for (int block = 1; block < 10; ++block) {
            char request[9];
            std::snprintf(request, sizeof request, "0%05d%d4", block, extras);
            CVek21Command command("EVDA", 'R', 8, reinterpret_cast<const unsigned char*>(request));
            CVek21Response response;
            int error = 0;
            ASSERT_EQ(protocol->ExchangeCommand(command, response, &error, 1), 1);
            if (response.GetStatus() == 'N')
                break;
            std::vector<std::uint16_t> words;
            for (long i = 8; i + 1 < response.GetDataLength(); i += 2)
                words.push_back(static_cast<std::uint16_t>(response.GetData()[i] | response.GetData()[i + 1] << 8));
            CPacketData packet;
            protocol->DecodeBlock(words.data(), static_cast<int>(words.size()), 0, extras, &packet);
            for (int i = 0; i < packet.GetReadingCount(); ++i) {
                double value = 0;
                packet.GetReading(i, &value);
                values.push_back(value);
            }
        }
        std::vector<double> expected;
        for (const SSample& sample : ExpectedSamples(extras, 200))
            for (const auto& [channel, value] : sample)
                expected.push_back(value);
        EXPECT_EQ(values, expected);
    }

    // The battery as percent without its voltage: the cycle of three
    // probes holds five values and the run gets the percent channel.
    protocol->SetChannelOption(1);
    protocol->SetEventModeOption(1);
    ASSERT_EQ(protocol->GetExtrasCode(), 3);
    int sum = 0;
    int internal = 0;
    int battery = 0;
    EXPECT_EQ(protocol->GetValuesPerCycle(0, 1, 1, &sum, &internal, &battery), 5);
    EXPECT_EQ(sum, 3);
    EXPECT_EQ(battery, 1);
    CSampleProfile sample;
    CProbeProfile probes;
    probes.AddProbe(CProbe());
    ASSERT_EQ(protocol->SetDownloadProfiles(&sample, &probes), 1);
    ASSERT_EQ(probes.GetProbeCount(), 3);
    EXPECT_EQ(probes.GetProbe(1)->GetProbeType(), 7);  // internal temperature
    EXPECT_EQ(probes.GetProbe(2)->GetMeasurementType(),
              CVek21Protocol::MeasurementTypeOfSensor(CVek21Protocol::kPercentChannelKind));
    EXPECT_EQ(probes.GetProbe(2)->GetProbeType(),
              CVek21Protocol::ProbeTypeOfChannelType(CVek21Protocol::kPercentChannelKind));
    protocol.reset();
    SetSerialDevicePath(kFirstPort, "");
}

TEST(DownloadOnPty, TheDownloadOptionsGetEveryExtraChannelTheyAskFor)
{
    // Options to extras code: none 0, internal 1, internal and percent 3
    // (the battery as percent without its voltage), internal and voltage
    // 5; percent wins where both battery options are set.
    const std::vector<std::pair<SExtras, int>> table = {
        {{0, 0, 0}, 0}, {{1, 0, 0}, 1}, {{1, 0, 1}, 3}, {{1, 1, 0}, 5}, {{1, 1, 1}, 3}, {{0, 0, 1}, 0},
    };
    std::vector<SDownloadCase> cases(table.size());
    std::vector<SDownloadCase*> pointers;
    for (size_t i = 0; i < table.size(); ++i) {
        cases[i].options = {"--probes", "3"};
        cases[i].extras = table[i].first;
        pointers.push_back(&cases[i]);
    }
    RunSideBySide(pointers);
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].second);
        EXPECT_EQ(cases[i].result, 1);
        EXPECT_EQ(cases[i].record.samples, ExpectedSamples(table[i].second, 200));
        EXPECT_TRUE(cases[i].warnings.empty());
    }
}

}  // namespace download_pty_test
