/*
 * Keeps one process-wide sink behind a mutex and mirrors its presence in an atomic flag, so the
 * per-frame path takes the lock only while a sink is set.
 */
#include "kalvix/comms/protocol/raw_telemetry_tap.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace raw_telemetry_tap {
namespace {
std::mutex& SinkLock()
{
    static std::mutex lock;
    return lock;
}
RawTelemetrySink& Sink()
{
    static RawTelemetrySink sink;
    return sink;
}
std::atomic<bool> g_tapped{false};
} // namespace
} // namespace raw_telemetry_tap

void SetRawTelemetrySink(RawTelemetrySink sink)
{
    using namespace raw_telemetry_tap;
    std::lock_guard<std::mutex> lock(SinkLock());
    Sink() = std::move(sink);
    g_tapped.store(static_cast<bool>(Sink()), std::memory_order_release);
}

bool HasRawTelemetrySink()
{
    return raw_telemetry_tap::g_tapped.load(std::memory_order_acquire);
}

void TapRawTelemetry(const unsigned char* bytes, int length, int start, int end)
{
    using namespace raw_telemetry_tap;
    if (!g_tapped.load(std::memory_order_acquire) || bytes == nullptr || length <= 0)
        return;
    std::lock_guard<std::mutex> lock(SinkLock());
    // Tested again because the sink may have been removed between the flag test and the lock. It
    // runs with the lock held, so it must not call SetRawTelemetrySink itself.
    if (Sink())
        Sink()(bytes, length, start, end);
}
