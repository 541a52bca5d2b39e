#pragma once
// The document's live sessions against a logger on a pseudo-terminal: the
// host's settings that point the communications manager at the port, and
// a guard that gives up a session that hangs so the test fails instead.

#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/transport/serial_port.h"

#include <atomic>
#include <chrono>
#include <memory>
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

// A simulator's pseudo-terminal stands for the serial port of that number
// for as long as this lives.
class CMappedPtyPort
{
public:
    CMappedPtyPort(int port, const std::string& slavePath) : m_port(port) { SetSerialDevicePath(port, slavePath); }
    ~CMappedPtyPort() { SetSerialDevicePath(m_port, ""); }
    CMappedPtyPort(const CMappedPtyPort&) = delete;
    CMappedPtyPort& operator=(const CMappedPtyPort&) = delete;

private:
    int m_port;
};

// A document in its frame whose communications manager reaches the
// simulator on the serial port of that number.
class CDocumentOnPty
{
public:
    CDocumentOnPty(int port, const std::string& slavePath) : m_mapped(port, slavePath)
    {
        ListenOnPtyPort(host, port);
        manager = std::make_unique<CCommsManager>(0, &host);
        doc.SetFrame(&frame);
        doc.SetCommsManager(manager.get());
    }
    ~CDocumentOnPty()
    {
        doc.SetCommsManager(nullptr);
        doc.SetOptions(nullptr);
        doc.SetFrame(nullptr);
    }
    CDocumentOnPty(const CDocumentOnPty&) = delete;
    CDocumentOnPty& operator=(const CDocumentOnPty&) = delete;

private:
    CMappedPtyPort m_mapped;

public:
    CFakeCommsHost host;
    std::unique_ptr<CCommsManager> manager;
    FakeFrame frame;
    CKalvixDoc doc;
};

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
