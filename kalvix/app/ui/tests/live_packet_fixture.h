#pragma once
// A telemetry packet of several probes, as the logger's relay hands it to
// the handlers registered on the manager.

#include "kalvix/comms/layer/comms_event_handler.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"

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

} // namespace app_ui_fixture
