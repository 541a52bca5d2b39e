// Times an in-process download of a 21-series run of 500,000 values (2,000
// blocks) through the logger object, the communications layer, the protocol
// and the simulator, under the test clock so no wait takes real time. Prints
//   bench=logger_download values=<n> blocks=<n> ms=<best of 3> limit=2000 result=<pass|fail>
// and exits non-zero when the limit is missed or the readings are wrong.
#include "bench/bench_timing.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/tests/support/logger_session.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr long kValues = 500000;
constexpr int kChannels = 4;
constexpr double kLimitMs = 2000.0;

struct SCount {
    long readings = 0;
    bool ordered = true;
    int On(const SLoggerDataPacketEvent& e)
    {
        CLoggerDataPacket* packet = e.packet;
        for (int i = 0; i < packet->m_Readings.GetReadingCount(); ++i, ++readings) {
            double value = 0;
            packet->m_Readings.GetReading(i, &value);
            ordered = ordered && value == (loggersim::Vek21EventLogger::ValueCode(0, readings) - 2000) / 10.0;
        }
        return 1;
    }
};

}  // namespace

int main()
{
    double best = 1e300;
    bool correct = true;
    for (int repeat = 0; repeat < 3; ++repeat) {
        CSessionTransport::s_setup = [](loggersim::LoggerSimulator& logger) {
            std::vector<loggersim::SimulatedEvent> events(1);
            for (int c = 0; c < kChannels; ++c)
                events[0].periods[c] = 10;
            events[0].values = kValues;
            logger.Events().SetEvents(events);
        };
        CLoggerSession session("vek21-16");
        SCount count;
        session.logger.SetDataPacketHandler([&count](const SLoggerDataPacketEvent& e) { return count.On(e); });
        const auto start = std::chrono::steady_clock::now();
        const int result = session.logger.Download(0, CString(), 1);
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
        correct = correct && result == 1 && count.readings == kValues && count.ordered;
    }
    const double limitMs = bench::PassLimit(kLimitMs);
    const bool pass = correct && best < limitMs;
    std::printf("bench=logger_download values=%ld blocks=%ld ms=%.1f limit=%.0f result=%s\n", kValues,
                kValues / 250, best, limitMs, pass ? "pass" : "fail");
    return pass ? 0 : 1;
}
