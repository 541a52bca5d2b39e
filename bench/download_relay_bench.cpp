// Times 1,000,000 data-record events of the logger object relayed by the
// communications manager to the handlers a download dialog registers (data
// record, status code, warning flag and logger status; the data-record one
// counts the events and asks the logger for the percentage every 50th), the
// handler array shared with a telemetry thread's lock as in a live download.
// Prints
//   bench=download_relay events=<n> ms=<best of 3> limit=1000 result=<pass|fail>
// and exits non-zero when the limit is missed or an event went astray.
#include "bench/bench_timing.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr long kEvents = 1000000;
constexpr double kLimitMs = 1000.0;
constexpr int kProgressEvery = 50;

struct SDownloadHandlers {
    long records = 0;
    long asked = 0;
    int counter = 0;
    int percent = 0;
    int OnRecord(const SCommsManagerEvent& e)
    {
        if (e.count != 5)
            return -1;
        ++records;
        if (++counter < kProgressEvery)
            return 1;
        counter = 0;
        ++asked;
        int value = 0;
        if (e.logger->GetDownloadProgress(&value, 0))
            percent = std::min(value, 99);
        return 1;
    }
};

}  // namespace

int main()
{
    double best = 1e300;
    bool correct = true;
    for (int repeat = 0; repeat < 3; ++repeat) {
        CCommsManager manager(0, nullptr);
        SDownloadHandlers handlers;
        const int ids[] = {
            manager.RegisterEventHandler(kCommsEventStatusCode, [](const SCommsManagerEvent&) { return 1; }),
            manager.RegisterEventHandler(kCommsEventDataRecord,
                                         [&handlers](const SCommsManagerEvent& e) { return handlers.OnRecord(e); }),
            manager.RegisterEventHandler(kCommsEventWarningFlag, [](const SCommsManagerEvent&) { return 1; }),
            manager.RegisterEventHandler(kCommsEventLoggerStatus, [](const SCommsManagerEvent&) { return 1; }),
        };
        CLogger* logger = manager.GetLogger();
        const auto start = std::chrono::steady_clock::now();
        for (long i = 0; i < kEvents; ++i)
            logger->ReportDataPacket(nullptr, i == 0 ? 1 : 0);
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
        correct = correct && handlers.records == kEvents && handlers.asked == kEvents / kProgressEvery;
        for (const int id : ids)
            manager.RemoveEventHandler(id);
    }
    const double limitMs = bench::PassLimit(kLimitMs);
    const bool pass = correct && best < limitMs;
    std::printf("bench=download_relay events=%ld ms=%.1f limit=%.0f result=%s\n", kEvents, best, limitMs,
                pass ? "pass" : "fail");
    return pass ? 0 : 1;
}
