#pragma once
// What the document's live handlers will do, reduced to the run and the
// telemetry auto-save file: every data packet the communications manager
// relays grows the live run and is queued for the file; the session is
// stopped once it reaches a given sequence (a CM burst ends by itself).
// Hooks let a test hand the statuses and packets to more (windows, checks).

#include "kalvix/app/telemetry_auto_save_file.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/datetime.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One probe's samples: (milliseconds, value).
using SProbeTrace = std::vector<std::pair<long long, double>>;

inline std::vector<SProbeTrace> TracesOf(const CVekfile& run)
{
    std::vector<SProbeTrace> traces;
    for (int p = 0; p < run.GetProbeCount(); ++p) {
        const CProbeResult* probe = const_cast<CVekfile&>(run).GetProbeResult(p);
        SProbeTrace trace;
        for (int s = 0; s < probe->GetSampleCount(); ++s) {
            CMilliseconds time;
            probe->GetSampleTime(s, time);
            trace.emplace_back(time.GetMilliseconds(), probe->GetValue(static_cast<unsigned>(s)));
        }
        traces.push_back(trace);
    }
    return traces;
}

// Starts the simulator with the settings and points the manager's logger at
// its pseudo-terminal as the port: CM telemetry comes over the cable,
// 21-series radio frames through the receiver. Null when it did not start.
inline std::unique_ptr<SimulatorProcess> StartTelemetrySimulator(CCommsManager& manager, int port,
                                                                 const std::vector<std::string>& settings, bool vek21)
{
    auto simulator = std::make_unique<SimulatorProcess>(settings);
    if (simulator->SlavePath().empty())
        return nullptr;
    SetSerialDevicePath(port, simulator->SlavePath());
    CLogger* logger = manager.GetLogger();
    logger->SetPortSettings(port, 9600, 0, 0, 0, 8, 2);
    logger->SetLookForVek21First(vek21 ? 1 : 0);
    if (vek21)
        logger->SetRealTimeReceiverMode(1);
    else
        logger->SetTelemetryMode(1);
    return simulator;
}

class CLiveTelemetryHarness
{
public:
    CLiveTelemetryHarness(CCommsManager& manager, CUnitsFormatter& units, CGlobalOptions& options, int probes,
                          long stopAt)
        : m_manager(manager), m_autoSave(&units, &options, SAutoSaveDocumentSettings()), m_stopAt(stopAt)
    {
        run = MakeSampleRun(probes, 0, [](int, int) { return 0.0; }, false);
        run->SetLoggerNumber(1);
        run->SetRealTime(1, false);
        m_statusId = manager.RegisterEventHandler(kCommsEventTelemetryStatus, [this](const SCommsManagerEvent& e) {
            auto* status = static_cast<CTelemetryStatus*>(e.first);
            lastSequence = status->GetSequenceId();
            if (onStatus)
                onStatus(status);
            return 1;
        });
        m_dataId = manager.RegisterEventHandler(kCommsEventDataRecord, [this](const SCommsManagerEvent& e) {
            return OnData(e);
        });
    }
    ~CLiveTelemetryHarness()
    {
        m_manager.RemoveEventHandler(m_statusId);
        m_manager.RemoveEventHandler(m_dataId);
    }
    CLiveTelemetryHarness(const CLiveTelemetryHarness&) = delete;
    CLiveTelemetryHarness& operator=(const CLiveTelemetryHarness&) = delete;
    bool Flush() { return m_autoSave.Flush(); }

    std::unique_ptr<CVekfile> run;
    std::vector<std::vector<double>> received;
    std::vector<int> samplesAfterPacket;
    std::vector<long> sequences;
    long lastSequence = -1;
    // Each status as it arrives, and each data packet once the run holds it.
    std::function<void(CTelemetryStatus*)> onStatus;
    std::function<void(CLoggerDataPacket*)> onData;

private:
    int OnData(const SCommsManagerEvent& e)
    {
        auto* packet = static_cast<CLoggerDataPacket*>(e.first);
        // The end of a CM burst comes as a packet without readings.
        if (packet->m_Readings.GetReadingCount() == 0)
            return 1;
        if (received.empty()) {
            CLoggerAttributes attributes(*m_manager.GetLogger()->GetCapabilities()->GetAttributes());
            m_autoSave.AddLoggerInfo(attributes, COleDateTime(2026, 12, 19, 10, 0, 0), 1);
            m_autoSave.AddSampleInterval(1000, 1);
            m_autoSave.AddRealTimeSampleInterval(run.get(), 0);
        }
        std::vector<double> readings;
        for (int i = 0; i < packet->m_Readings.GetReadingCount(); ++i) {
            double value = 0;
            packet->m_Readings.GetReading(i, &value);
            readings.push_back(value);
        }
        received.push_back(readings);
        sequences.push_back(lastSequence);
        run->AppendLivePacket(&packet->m_Readings, 0);
        m_autoSave.AddData(packet, 1, run.get());
        samplesAfterPacket.push_back(run->GetProbeResult(0)->GetSampleCount());
        if (onData)
            onData(packet);
        if (lastSequence >= m_stopAt)
            m_manager.GetLogger()->StopTelemetry();
        return 1;
    }

    CCommsManager& m_manager;
    CTelemetryAutoSaveFile m_autoSave;
    long m_stopAt;
    int m_statusId = 0;
    int m_dataId = 0;
};
