#pragma once
// A telemetry packet of several probes, as the logger's relay hands it to
// the handlers registered on the manager, and the profiles a live logger
// reports.

#include "kalvix/comms/layer/comms_event_handler.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"

#include <vector>

namespace app_ui_fixture {

inline void DispatchLivePacket(CCommsManager& manager, const std::vector<double>& values)
{
    CLoggerDataPacket packet;
    packet.m_Readings.SetPacketKind(CPacketData::kindTelemetry);
    packet.m_Readings.SetFormat(CPacketData::formatSeveralProbes);
    for (const double v : values)
        packet.m_Readings.AddReading(v);
    SCommsManagerEvent event;
    event.manager = &manager;
    event.mask = kCommsEventDataRecord;
    event.count = 5;
    event.logger = manager.GetLogger();
    event.first = &packet;
    event.value = 1;
    manager.Dispatch(event);
}

// A telemetry status as the logger's relay hands it to the handlers.
inline void DispatchTelemetryStatus(CCommsManager& manager, CTelemetryStatus& status)
{
    SCommsManagerEvent event;
    event.manager = &manager;
    event.mask = kCommsEventTelemetryStatus;
    event.logger = manager.GetLogger();
    event.first = &status;
    manager.Dispatch(event);
}

// Transmitter 11 is heard and tells its details: serial 4711, a type-23
// logger (the attributes, which the caller may complete, come back).
inline void IdentifyLiveLogger(CLogger& logger, CLoggerAttributes attributes = {})
{
    logger.ReportNewTransmitter(11);
    attributes.SetIdentityString("4711", 0);
    attributes.SetLoggerType(23);
    logger.ReportAttributesAndTrigger(&attributes, nullptr);
}

// The logger reports that many probes, each sampled at the interval.
inline void ReportLiveLoggerProfiles(CLogger& logger, int probeCount, long long intervalMs)
{
    CProbeProfile probes;
    CProbeSampleIntervals intervals;
    for (int p = 0; p < probeCount; ++p) {
        probes.AddProbe(CProbe());
        intervals.AddInterval(CSampleInterval(CMilliseconds(intervalMs), 0, CMilliseconds(0)));
    }
    CSampleProfile samples;
    samples.AddProbeSampleIntervals(intervals);
    logger.ReportProfiles(&samples, &probes);
}

} // namespace app_ui_fixture
