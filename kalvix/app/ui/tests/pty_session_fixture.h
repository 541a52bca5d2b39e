#pragma once
// The document's live sessions against a logger on a pseudo-terminal: the
// host's settings that point the communications manager at the port, and
// a guard that gives up a session that hangs so the test fails instead.

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace app_ui_fixture {

// A serial port of that number, no Bluetooth and no USB receiver override.
inline void ListenOnPtyPort(CFakeCommsHost& host, int port)
{
    host.settings.enableBluetooth = 0;
    host.settings.alwaysOverrideWithUsb = 0;
    host.settings.port = port;
    host.ports = {"COM" + std::to_string(port)};
}

// Runs the session; should it still listen after 30 s, the logger is
// aborted.
template <typename F>
auto WhileLoggerWatched(CCommsManager& manager, F&& run)
{
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 300 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!done && manager.GetLogger() != nullptr)
            manager.GetLogger()->Abort();
    });
    struct SJoin
    {
        std::atomic<bool>& done;
        std::thread& watchdog;
        ~SJoin()
        {
            done = true;
            watchdog.join();
        }
    } join{done, watchdog};
    return run();
}

} // namespace app_ui_fixture
