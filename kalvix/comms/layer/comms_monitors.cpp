/*
 * Sorts incoming packets, errors and status records into calls on the owning logger. A data packet
 * is reported first and then scanned for unset readings, while packet times are compared
 * separately to notice a changed interval. Errors can be parked until their outcome is known, and
 * one telemetry status record may fan out into several events in a fixed order. Each monitor keeps
 * a plain pointer to its logger, which must outlive it.
 */
#include "kalvix/comms/layer/comms_monitors.h"

#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/protocol/protocol.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/logger/interval_change.h"

#include <cmath>

namespace {

constexpr int kStatusCodeNone = 21;
constexpr int kStatusLevelReached = 100;

// The magnitude is tested, so large negative values count as unset too; a NaN fails the comparison
// and passes as set.
bool IsNotSet(double value)
{
    return std::fabs(value) >= kReadingNotSetLimit;
}

}  // namespace

// ---- data monitor

void CDataMonitor::ReportPacket(CLoggerDataPacket* packet, int firstFlag)
{
    // A null packet skips only this step and is still handed to the data event.
    if (packet != nullptr)
        packet->DescribeTelemetryLayout();
    m_pOwner->ReportDataPacket(packet, firstFlag);
    CheckReadings(packet);
}

void CDataMonitor::CheckReadings(CLoggerDataPacket* packet)
{
    if (packet == nullptr)
        return;
    const CPacketData& readings = packet->m_Readings;
    const int kind = readings.GetPacketKind();
    if (kind != CPacketData::kindDataBlock && kind != CPacketData::kindTelemetry)
        return;
    // A data block has only its first reading checked, reported under the header's probe number.
    // Telemetry has every reading checked, with the index as channel: if the second of three is
    // unset, one error names channel 1.
    const int count = kind == CPacketData::kindDataBlock ? (readings.GetReadingCount() > 0 ? 1 : 0)
                                                         : readings.GetReadingCount();
    for (int i = 0; i < count; ++i) {
        double value = 0.0;
        if (!readings.GetReading(i, &value) || !IsNotSet(value))
            continue;
        CDataError error;
        error.SetValue(value);
        error.AddChannel(kind == CPacketData::kindDataBlock ? static_cast<int>(packet->m_Header.GetProbe()) : i);
        m_pOwner->ReportDataError(&error);
    }
}

// ---- channel monitor

int CChannelMonitor::Check(const CLoggerDataPacket* packet)
{
    // With packets of channel 0 at 0, 1000, 2000 and 2500 ms, the answers are 0, 1, 0, 1: the
    // interval becomes 1000, holds, then becomes 500. If channel 3 follows at 2600, the interval
    // returns to 0 and the answer is 0.
    const long long time = packet->m_Header.GetTime().GetMilliseconds();
    const int channel = static_cast<int>(packet->m_Header.GetProbe());
    int changed = 0;
    if (time - m_lastTime != m_interval) {
        if (channel != m_channel) {
            m_channel = channel;
            m_interval = 0;
            m_lastTime = 0;
        } else {
            m_interval = time - m_lastTime;
            changed = 1;
        }
    }
    m_lastTime = time;
    return changed;
}

void CChannelMonitor::ReportPacket(CLoggerDataPacket* packet)
{
    if (packet == nullptr || m_pOwner->GetProtocolType() == kProtocolVek21)
        return;
    if (!Check(packet))
        return;
    // The new interval of the channel, from this packet on.
    CChannelChangeInformation information;
    // Check has already stored this packet's time in m_lastTime, so the change is dated from this
    // packet.
    information.AddChange(CIntervalChange(m_channel, CMilliseconds(m_interval), CMilliseconds(m_lastTime)));
    m_pOwner->ReportChannelChange(&information);
}

// ---- communications monitor

void CCommunicationsMonitor::ReportError(long code)
{
    if (m_bHolding)
        m_held.push_back(code);
    else
        m_pOwner->ReportCommsError(code);
}

void CCommunicationsMonitor::KeepHeldAsWarnings()
{
    m_bHolding = false;
    m_warnings.insert(m_warnings.end(), m_held.begin(), m_held.end());
    m_held.clear();
}

void CCommunicationsMonitor::ReleaseHeldErrors()
{
    // Holding ends and the list is moved to a local before anything is reported, so an error
    // raised by a handler meanwhile goes straight out and cannot disturb the loop.
    m_bHolding = false;
    const std::vector<long> held = std::move(m_held);
    m_held.clear();
    for (const long code : held)
        m_pOwner->ReportCommsError(code);
}

// ---- status monitor

void CLoggerStatusMonitor::ReportAttributesAndTrigger(CObject* attributes, CObject* trigger)
{
    m_pOwner->ReportAttributesAndTrigger(attributes, trigger);
}
void CLoggerStatusMonitor::ReportLoggerLastError(std::uint16_t code) { m_pOwner->ReportLoggerLastError(code); }
void CLoggerStatusMonitor::ReportLoggerStatistics(CObject* statistics) { m_pOwner->ReportLoggerStatistics(statistics); }
void CLoggerStatusMonitor::ReportLoggerStatusFlags(std::uint16_t flags) { m_pOwner->ReportLoggerStatusFlags(flags); }
void CLoggerStatusMonitor::ReportProfiles(CObject* sample, CObject* probes) { m_pOwner->ReportProfiles(sample, probes); }
void CLoggerStatusMonitor::ReportStatusCode(int code, CObject* object) { m_pOwner->ReportStatusCode(code, object); }
void CLoggerStatusMonitor::ReportLoggerMessage(const char* text) { m_pOwner->ReportLoggerMessage(text); }
void CLoggerStatusMonitor::ReportTelemetryPacket(CObject* packet) { m_pOwner->ReportTelemetryPacket(packet); }
void CLoggerStatusMonitor::ReportNewTransmitter(std::uint16_t transmitter)
{
    m_pOwner->ReportNewTransmitter(transmitter);
}
void CLoggerStatusMonitor::ReportAlarm() { m_pOwner->ReportLoggerAlarm(1); }

void CLoggerStatusMonitor::ReportTelemetryRecord(int a, int b, int c, int d)
{
    if (m_pOwner->HasTelemetryRecordHandler())
        m_pOwner->ReportTelemetryRecord(a, b, c, d);
}

int CLoggerStatusMonitor::HasTelemetryRecordHandler() const
{
    return m_pOwner->HasTelemetryRecordHandler();
}

int CLoggerStatusMonitor::IsAtOrAbove(const CDegreesC& temperature, const CDegreesC& limit)
{
    const double t = temperature.GetCelsius();
    const double l = limit.GetCelsius();
    // An unset value on either side answers 0, so a placeholder cannot raise an alarm. Equality
    // counts: 85 against a limit of 85 gives 1.
    if (std::fabs(t) >= kReadingNotSetLimit || std::fabs(l) >= kReadingNotSetLimit)
        return 0;
    return t >= l ? 1 : 0;
}

void CLoggerStatusMonitor::ReportTemperatureCheck(const CDegreesC& temperature, const CDegreesC& limit,
                                                  CObject* object, int checkAlarm, int alarmCode)
{
    // The event points at this member copy, which the next temperature or status report
    // overwrites.
    m_scratch = temperature;
    m_pOwner->ReportTemperatures(&m_scratch, object);
    if (checkAlarm && IsAtOrAbove(temperature, limit))
        m_pOwner->ReportLoggerAlarm(alarmCode);
}

void CLoggerStatusMonitor::ReportTelemetryStatus(CTelemetryStatus* status, CObject* object)
{
    if (status == nullptr)
        return;
    // Code 21, memory used 40 and 90 degrees against an enabled limit of 85 give an alarm with 0,
    // the temperatures, then the record. With code 21, memory below 100 and no alarm, only the
    // record is reported.
    bool reported = false;
    const int code = status->GetLoggerStatus();
    if (code != kStatusCodeNone) {
        m_pOwner->ReportStatusCode(code, object);
        reported = true;
    }
    if (status->GetMemoryUsed() >= kStatusLevelReached) {
        m_pOwner->ReportStatusLevel();
        reported = true;
    }
    int enabled = 0;
    const CDegreesC limit = status->GetTemperatureLimit(&enabled);
    m_scratch = status->GetInternalTemperature();
    bool temperatures = reported;
    if (enabled && IsAtOrAbove(m_scratch, limit)) {
        m_pOwner->ReportLoggerAlarm(code == 2 ? 1 : 0);
        temperatures = true;
    }
    if (temperatures)
        m_pOwner->ReportTemperatures(&m_scratch, nullptr);
    m_pOwner->ReportTelemetryStatus(status);
}

void CLoggerStatusMonitor::ReportReceivedBytes(const unsigned char* bytes, long count, long start, long end)
{
    // The event borrows the caller's buffer without copying it, and the handler's answer is
    // ignored.
    if (m_pReceivedBytesHandler)
        m_pReceivedBytesHandler(SReceivedBytesEvent{bytes, count, start, end});
}
