#pragma once
// A service-program manager on the in-process logger simulator under a test
// clock: every transport the manager opens is a simulated one, whose logger
// the test scripts before or between exchanges.

#include "kalvix/comms/tests/support/simulated_transport.h"
#include "kalvixcomms/comms_manager.h"
#include "platform/win/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <functional>
#include <string>
#include <vector>

// A pump that runs an action at every look for messages (a logger that
// answers late, a user pressing abort) and never has a message.
struct SLookingPump : ICommsMessagePump {
    bool PumpWaitingMessage() override { return true; }
    bool HasWaitingMessage() override
    {
        if (onLook)
            onLook();
        return false;
    }
    std::function<void()> onLook;
};

// A simulated transport that lets a test change the logger before each
// write reaches it.
class CHookedTransport : public CSimulatedTransport
{
public:
    using CSimulatedTransport::CSimulatedTransport;
    ~CHookedTransport() override
    {
        if (onDestroy)
            onDestroy(*this);
    }
    int SendPacket(const char* data, int length) override
    {
        if (beforeSend)
            beforeSend(std::string(data != nullptr ? data : "", data != nullptr ? static_cast<size_t>(length) : 0));
        return CSimulatedTransport::SendPacket(data, length);
    }
    std::function<void(const std::string&)> beforeSend;
    std::function<void(CHookedTransport&)> onDestroy;
};

class ManagerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager.SetTransportFactory([this](int selected) {
            transport = new CHookedTransport(selected == kalvixcomms::kSelectUsb ? kTransportUsb
                                                : selected == kalvixcomms::kSelectBluetooth ? kTransportBluetooth
                                                                                            : kTransportSerial);
            // The manager deletes its transport when a tool ends: the
            // logger as it was stays for the test to look at.
            transport->onDestroy = [this](CHookedTransport& gone) {
                lastLogger = gone.Logger();
                if (transport == &gone)
                    transport = nullptr;
            };
            if (prepare)
                prepare(*transport);
            return transport;
        });
        manager.SetUsbPresence([this] { return usbAttached; });
        manager.SetMessageHandler([this](const CString& text, unsigned) {
            messages.emplace_back(text.GetString());
            return answer;
        });
        SetCommsMessagePump(&pump);
        // The report lines of a download or reset go to a file of the test's
        // own, never the current folder's.
        // A folder of their own, where the reports a run keeps go too.
        char pattern[] = "/tmp/kalvixcomms_report_XXXXXX";
        if (mkdtemp(pattern) != nullptr)
            reportFolder = pattern;
        reportPath = reportFolder + "/OutputFile.txt";
        manager.SetReportFile(reportPath.c_str());
    }
    void TearDown() override
    {
        if (!reportFolder.empty())
            std::filesystem::remove_all(reportFolder);
        SetCommsMessagePump(nullptr);
        if (transport != nullptr)
            transport->onDestroy = nullptr;
    }

    // The commands of one name the logger received, in order.
    std::vector<loggersim::ReceivedCommand> Received(const std::string& name)
    {
        std::vector<loggersim::ReceivedCommand> found;
        for (const loggersim::ReceivedCommand& command : Logger().Commands())
            if (command.name == name)
                found.push_back(command);
        return found;
    }
    // Selects the serial port (or USB) and connects.
    bool ConnectLogger(int choice = 2)
    {
        manager.SelectTransport(1, choice, FALSE);
        return manager.Connect("", FALSE) != 0;
    }
    // The logger of the open transport, else of the last one closed.
    loggersim::LoggerSimulator& Logger() { return transport != nullptr ? transport->Logger() : lastLogger; }
    int Count(const std::string& command)
    {
        const std::vector<std::string>& log = Logger().CommandLog();
        return static_cast<int>(std::count(log.begin(), log.end(), command));
    }

    kalvix::win::FakeClock clock;
    kalvix::win::ScopedTestClock useClock{&clock};
    SLookingPump pump;
    kalvixcomms::CCommsManager manager;
    CHookedTransport* transport = nullptr;
    loggersim::LoggerSimulator lastLogger;
    std::string reportFolder;
    std::string reportPath;
    std::function<void(CSimulatedTransport&)> prepare;
    bool usbAttached = false;
    std::vector<std::string> messages;
    int answer = 0;
};
