#pragma once
// What the CM protocol tests share: a protocol connected to the in-process
// CM persona, and the profiles a programming session sends.

#include "kalvix/comms/cm/cm_protocol.h"
#include "kalvix/comms/tests/support/scripted_pump.h"
#include "kalvix/comms/tests/support/simulated_transport.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "platform/afx/datetime.h"
#include "platform/win/clock.h"

#include <gtest/gtest.h>

#include <memory>

// A CM protocol whose first transport is a Transport (a CSimulatedTransport)
// with the CM persona, connected; the transport stays the protocol's. With
// a supervisor the protocol works for that supervisor's logger object.
template <class Transport = CSimulatedTransport>
std::unique_ptr<CCmProtocol> MakeCmOnSimulator(Transport*& transport, CProtocolSupervisor* supervisor = nullptr)
{
    SetTransportMaker(kTransportSerial, []() -> CLowLevelComms* { return new Transport; });
    auto protocol = std::make_unique<CCmProtocol>(supervisor);
    SetTransportMaker(kTransportSerial, nullptr);
    transport = static_cast<Transport*>(protocol->GetTransport(0));
    transport->Logger().SetPersona("cm");
    protocol->Connect(1, 0, nullptr);
    return protocol;
}

// The fixture of the CM protocol tests: a test clock, a scripted message
// pump and a protocol connected to the in-process CM persona; derived
// fixtures add their own set-up after this one's.
class CmSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCommsMessagePump(&pump);
        protocol = MakeCmOnSimulator(transport);
        ASSERT_EQ(protocol->IsConnected(), 1);
    }
    void TearDown() override
    {
        protocol.reset();
        SetCommsMessagePump(nullptr);
    }
    loggersim::CmLoggerSimulator& Cm() { return transport->Logger().Cm(); }

    kalvix::win::FakeClock clock;
    kalvix::win::ScopedTestClock useClock{&clock};
    CScriptedPump pump;
    std::unique_ptr<CCmProtocol> protocol;
    CSimulatedTransport* transport = nullptr;
};

// A sample profile of one interval.
inline CSampleProfile CmOneIntervalProfile(long long intervalMs)
{
    CSampleProfile sample;
    CProbeSampleIntervals group;
    group.AddInterval(CSampleInterval(CMilliseconds(intervalMs), 0, CMilliseconds()));
    sample.AddProbeSampleIntervals(group);
    return sample;
}

// A trigger profile of one condition.
inline CTriggerProfile CmTriggerProfile(const COleDateTime& time, int type, double level)
{
    CTriggerQuantity condition;
    condition.SetTriggerType(type);
    condition.SetTriggerLevel(level);
    condition.SetTriggerTime(time);
    CTriggerDefinitions definitions;
    definitions.AddTriggerQuantity(condition);
    CTriggerProfile profile;
    profile.AddTriggerDefinitions(definitions);
    return profile;
}
