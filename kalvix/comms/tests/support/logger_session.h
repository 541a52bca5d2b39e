#pragma once
// What the logger object tests share: a logger object whose serial
// transport is the in-process simulator with a chosen persona, under the
// test clock, and event hooks that record what they see.

#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/tests/support/scripted_pump.h"
#include "kalvix/comms/tests/support/simulated_transport.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "platform/win/clock.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A simulated transport that sets up its logger as the session asks and
// lets a test act on what is sent.
class CSessionTransport : public CSimulatedTransport
{
public:
    static inline std::string s_persona = "vek21-16";
    static inline std::function<void(loggersim::LoggerSimulator&)> s_setup;
    static inline std::function<void(const std::string&)> s_onSend;
    // Whether the runs of a run persona count as never downloaded (its
    // hot-data flag), as the simulator starts them.
    static inline bool s_hotData = true;

    // The commands of the last transport that went away, as "NAME A" (the
    // four letters and the access), and the headers it was sent.
    static inline std::vector<std::string> s_lastCommands;
    static inline std::vector<std::string> s_lastWritten;

    ~CSessionTransport() override
    {
        s_lastCommands = Commands(Logger());
        s_lastWritten = Logger().Events().WrittenHeaders();
    }
    static std::vector<std::string> Commands(const loggersim::LoggerSimulator& logger)
    {
        std::vector<std::string> names;
        for (const loggersim::ReceivedCommand& command : logger.Commands())
            names.push_back(command.name + " " + command.access);
        return names;
    }
    CSessionTransport()
    {
        Logger().SetPersona(s_persona);
        if (!s_hotData)
            Logger().Events().SetHotData(false);
        if (s_setup)
            s_setup(Logger());
    }
    // The device each connection was opened to, in order.
    static inline std::vector<std::string> s_connectedDevices;
    int Connect(int port, int flag, int deviceKind, const char* deviceName, int* cancelFlag) override
    {
        s_connectedDevices.emplace_back(deviceName != nullptr ? deviceName : "");
        return CSimulatedTransport::Connect(port, flag, deviceKind, deviceName, cancelFlag);
    }
    int SendPacket(const char* data, int length) override
    {
        if (s_onSend)
            s_onSend(std::string(data, static_cast<size_t>(length)));
        return CSimulatedTransport::SendPacket(data, length);
    }
    static CLowLevelComms* Make() { return new CSessionTransport; }
};

// Appends the readings of a data-packet event's packet and, when asked, its
// sample count.
inline void AppendPacketReadings(const SLoggerDataPacketEvent& event, std::vector<double>& readings,
                                 std::vector<int>* samples = nullptr)
{
    CLoggerDataPacket* packet = event.packet;
    for (int i = 0; i < packet->m_Readings.GetReadingCount(); ++i) {
        double value = 0;
        packet->m_Readings.GetReading(i, &value);
        readings.push_back(value);
    }
    if (samples != nullptr)
        samples->push_back(static_cast<int>(packet->m_Header.m_ParallelData.size()));
}

class CLoggerSession
{
public:
    explicit CLoggerSession(const std::string& persona)
    {
        CSessionTransport::s_persona = persona;
        SetCommsMessagePump(&pump);
        SetTransportMaker(kTransportSerial, &CSessionTransport::Make);
        logger.SetLookForVek21First(1);
    }
    ~CLoggerSession()
    {
        logger.Disconnect();
        SetTransportMaker(kTransportSerial, nullptr);
        SetCommsMessagePump(nullptr);
        CSessionTransport::s_setup = nullptr;
        CSessionTransport::s_onSend = nullptr;
        CSessionTransport::s_lastCommands.clear();
        CSessionTransport::s_lastWritten.clear();
        CSessionTransport::s_connectedDevices.clear();
        CVek21Protocol::m_bStaticCancelOperation = 0;
    }
    CLoggerSession(const CLoggerSession&) = delete;
    CLoggerSession& operator=(const CLoggerSession&) = delete;

    // Installs a hook for an event kind that records its name in the
    // events, then runs the action on the event.
    template <class Event>
    void Hook(const std::string& name, std::function<void(const Event&)> action = nullptr)
    {
        logger.SetEventHandler(LoggerEventHandler<Event>([this, name, action](const Event& event) {
            events.push_back(name);
            if (action)
                action(event);
            return 1;
        }));
    }
    CSimulatedTransport* Transport() const
    {
        CProtocol* protocol = logger.GetProtocol();
        return protocol != nullptr ? static_cast<CSimulatedTransport*>(protocol->GetTransport(0)) : nullptr;
    }
    // Every command as "NAME A", also after the link was closed.
    std::vector<std::string> CommandLog() const
    {
        CSimulatedTransport* transport = Transport();
        return transport != nullptr ? CSessionTransport::Commands(transport->Logger())
                                    : CSessionTransport::s_lastCommands;
    }
    std::vector<std::string> WrittenHeaders() const
    {
        CSimulatedTransport* transport = Transport();
        return transport != nullptr ? transport->Logger().Events().WrittenHeaders() : CSessionTransport::s_lastWritten;
    }
    int Count(const std::string& name) const
    {
        int n = 0;
        for (const std::string& event : events)
            n += event == name ? 1 : 0;
        return n;
    }

    kalvix::win::FakeClock clock;
    kalvix::win::ScopedTestClock useClock{&clock};
    CScriptedPump pump;
    std::vector<std::string> events;
    CLogger logger{0};
};
