// A simulated 21-series logger on a pseudo-terminal behind one serial port
// of a test's communications manager, as a logger wizard meets it: first to
// be identified and programmed, then back from the oven with its recorded
// run (a fresh simulator on the same port).
#pragma once

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CPtyLogger
{
public:
    // The host's port becomes the simulator's; the 21-series protocol is
    // tried first, in text mode.
    CPtyLogger(CFakeCommsHost& host, int port, std::string persona = "vek21-16")
        : m_nPort(port), m_strPersona(std::move(persona)),
          m_pSimulator(std::make_unique<SimulatorProcess>(Options(m_log)))
    {
        host.settings.port = port;
        host.settings.binary = 0;
        host.settings.lookForVek21First = 1;
        SetSerialDevicePath(port, m_pSimulator->SlavePath());
    }
    ~CPtyLogger() { SetSerialDevicePath(m_nPort, ""); }
    CPtyLogger(const CPtyLogger&) = delete;
    CPtyLogger& operator=(const CPtyLogger&) = delete;

    bool IsRunning() const { return !m_pSimulator->SlavePath().empty(); }
    // The command log of the logger before it went through the oven.
    const SSimulatorLog& GetLog() const { return m_log; }
    // A reset reached the logger: its log holds the mode command.
    bool WasProgrammed() const
    {
        for (const std::string& line : m_log.Lines())
            if (line.find("MODE") != std::string::npos)
                return true;
        return false;
    }
    // The logger back from the oven with its recorded run; false when the
    // simulator did not start.
    bool ComeBackWithItsRun()
    {
        m_pRecordedLog = std::make_unique<SSimulatorLog>();
        m_pRecorded = std::make_unique<SimulatorProcess>(Options(*m_pRecordedLog));
        if (m_pRecorded->SlavePath().empty())
            return false;
        SetSerialDevicePath(m_nPort, m_pRecorded->SlavePath());
        return true;
    }

private:
    std::vector<std::string> Options(const SSimulatorLog& log) const
    {
        // Its earlier runs were downloaded: a reset asks nothing.
        return {"--persona", m_strPersona, "--log", log.path, "--hot-data", "0"};
    }

    int m_nPort;
    std::string m_strPersona;
    SSimulatorLog m_log;
    std::unique_ptr<SimulatorProcess> m_pSimulator;
    std::unique_ptr<SSimulatorLog> m_pRecordedLog;
    std::unique_ptr<SimulatorProcess> m_pRecorded;
};

// What a reset left in the logger on the host's port: its first probe's
// first sample interval in milliseconds, as a fresh logger object reads the
// logger's details (-1 when they cannot be read, or hold no interval). The
// logger object in use lets go of the port first.
inline std::int64_t FirstIntervalReadAfresh(CCommsManager& inUse, CFakeCommsHost& host)
{
    inUse.GetLogger()->Disconnect();
    CCommsManager fresh(0, &host);
    fresh.ConfigurePort();
    std::int64_t interval = -1;
    if (fresh.GetLogger()->ReadLoggerDetails(CString()) == 1) {
        const CProbeSampleIntervals* back =
            fresh.GetLogger()->GetResetParameters()->GetSampleProfile()->GetProbeSampleIntervals(0);
        if (back != nullptr && back->GetInterval(0) != nullptr)
            interval = back->GetInterval(0)->GetInterval().GetMilliseconds();
    }
    fresh.GetLogger()->Disconnect();
    return interval;
}
