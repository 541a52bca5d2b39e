#pragma once
// A communications manager whose logger object speaks to the in-process
// 21-series simulator, set up as the test asks before it connects.

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/logger_session.h"
#include "kalvix/comms/protocol/protocol.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

class CCommsSession
{
public:
    explicit CCommsSession(const std::string& persona = "vek21-16") : m_session(persona) {}

    // Connects the manager's logger with the simulator set up by setup.
    bool Connect(const std::function<void(loggersim::LoggerSimulator&)>& setup)
    {
        CSessionTransport::s_setup = setup;
        manager.GetLogger()->SetLookForVek21First(1);
        return manager.GetLogger()->ReadAttributes(manager.GetLogger()->GetCapabilities(), CString()) == 1;
    }
    loggersim::LoggerSimulator& Simulator()
    {
        auto* transport = static_cast<CSimulatedTransport*>(manager.GetLogger()->GetProtocol()->GetTransport(0));
        return transport->Logger();
    }

private:
    CLoggerSession m_session;

public:
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
};
