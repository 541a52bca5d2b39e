#pragma once
// What the 21-series service tests share: a protocol connected to the
// in-process simulator under the test clock, and the commands the simulator
// received, filtered by name.

#include "kalvix/comms/tests/support/scripted_pump.h"
#include "kalvix/comms/tests/support/simulated_transport.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/logger/packet_data.h"
#include "platform/win/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Little-endian fields as the loggers' binary replies carry them.
inline std::string Vek21Le32(std::uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

inline std::string Vek21Le16(std::uint16_t value)
{
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// The readings of a packet, in order.
inline std::vector<double> Vek21Readings(const CPacketData& data)
{
    std::vector<double> values;
    for (int i = 0; i < data.GetReadingCount(); ++i) {
        double value = 0;
        data.GetReading(i, &value);
        values.push_back(value);
    }
    return values;
}

class Vek21Session : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCommsMessagePump(&pump);
        SetTransportMaker(kTransportSerial, []() -> CLowLevelComms* { return new CSimulatedTransport; });
        protocol = std::make_unique<CVek21Protocol>(nullptr, 1);
        SetTransportMaker(kTransportSerial, nullptr);
        transport = static_cast<CSimulatedTransport*>(protocol->GetTransport(0));
        ASSERT_EQ(protocol->Connect(1, 0, nullptr), 1);
    }
    void TearDown() override
    {
        protocol.reset();
        SetCommsMessagePump(nullptr);
        CVek21Protocol::m_bStaticCancelOperation = 0;
    }

    loggersim::LoggerSimulator& Logger() { return transport->Logger(); }
    loggersim::Vek21Service& Service() { return transport->Logger().Service(); }
    // The data of every command of a name and access ('\0' any), in order.
    std::vector<std::string> Sent(const std::string& name, char access = '\0') const
    {
        std::vector<std::string> data;
        for (const loggersim::ReceivedCommand& command : transport->Logger().Commands())
            if (command.name == name && (access == '\0' || command.access == access))
                data.push_back(command.data);
        return data;
    }
    // Command names with their access letter ("FILE:A"), in order.
    std::vector<std::string> Log() const
    {
        std::vector<std::string> log;
        for (const loggersim::ReceivedCommand& command : transport->Logger().Commands())
            log.push_back(command.name + ":" + command.access);
        return log;
    }

    kalvix::win::FakeClock clock;
    kalvix::win::ScopedTestClock useClock{&clock};
    CScriptedPump pump;
    std::unique_ptr<CVek21Protocol> protocol;
    CSimulatedTransport* transport = nullptr;
};
