#include "bluetooth_clock.h"

#include <atomic>
#include <chrono>

namespace {
std::atomic<qint64> g_offsetMs{0};
}

quint64 BluetoothClock::now()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<quint64>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count() + g_offsetMs.load());
}

void BluetoothClock::setOffset(qint64 ms)
{
    g_offsetMs = ms;
}
