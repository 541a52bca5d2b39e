#pragma once
// The monitors of the communications layer: each turns what the protocols
// hand the layer (data packets, status records, errors) into events of the
// logger object. They keep no lock: the data monitor and the channel monitor
// are used by one download at a time, the others only forward.

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/maths/unset.h"
#include "platform/afx/object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CLogger;
class CLoggerDataPacket;
class CTelemetryStatus;

// The bytes the frame search looked at: how many, and where it found the
// frame's start and end (-1 when not found).
struct SReceivedBytesEvent {
    const unsigned char* bytes = nullptr;
    long count = 0;
    long start = -1;
    long end = -1;
};
using ReceivedBytesHandler = std::function<int(const SReceivedBytesEvent&)>;

// One reading that is not set and the channels it was reported for.
class CDataError : public CObject
{
public:
    void SetValue(double value) { m_value = value; }
    double GetValue() const { return m_value; }
    int AddChannel(int channel)
    {
        m_channels.push_back(channel);
        return static_cast<int>(m_channels.size()) - 1;
    }
    // Only inside the list; 0 outside it.
    int SetChannel(int index, int channel)
    {
        if (index < 0 || index >= GetChannelCount())
            return 0;
        m_channels[static_cast<size_t>(index)] = channel;
        return 1;
    }
    int GetChannel(int index) const
    {
        return index >= 0 && index < GetChannelCount() ? m_channels[static_cast<size_t>(index)] : -1;
    }
    int GetChannelCount() const { return static_cast<int>(m_channels.size()); }

private:
    double m_value = 0.0;
    std::vector<int> m_channels;
};

// A reading whose magnitude reaches this value is not set.
constexpr double kReadingNotSetLimit = kUnsetInvalid;

class CDataMonitor : public CObject
{
public:
    explicit CDataMonitor(CLogger* owner) : m_pOwner(owner) {}
    // The packet to the logger's data event, then its readings checked.
    void ReportPacket(CLoggerDataPacket* packet, int firstFlag);
    // One data error per reading that is not set (single or several-channel
    // packets; other kinds have none to check).
    void CheckReadings(CLoggerDataPacket* packet);

private:
    CLogger* m_pOwner;
};

class CChannelMonitor : public CObject
{
public:
    explicit CChannelMonitor(CLogger* owner) : m_pOwner(owner) {}
    // 1 when the time since the previous packet of the same channel differs
    // from the interval seen before; a new channel starts over (answer 0).
    int Check(const CLoggerDataPacket* packet);
    // A channel change event, only for protocols other than the 21-series.
    void ReportPacket(CLoggerDataPacket* packet);
    long long GetInterval() const { return m_interval; }

private:
    CLogger* m_pOwner;
    long long m_interval = 0;
    long long m_lastTime = 0;
    int m_channel = 0;
};

class CCommunicationsMonitor : public CObject
{
public:
    explicit CCommunicationsMonitor(CLogger* owner) : m_pOwner(owner) {}
    // Hands an error to the logger's error event, or keeps it while errors
    // are held.
    void ReportError(long code);

    // While held, errors wait for the outcome of what raised them: a later
    // success turns them into warnings (KeepHeldAsWarnings), a failure
    // reports them after all (ReleaseHeldErrors). Both end the holding.
    void HoldErrors() { m_bHolding = true; }
    void KeepHeldAsWarnings();
    void ReleaseHeldErrors();
    // A failure that a retry recovered from: kept for the caller to show,
    // never reported as an error.
    void ReportWarning(long code) { m_warnings.push_back(code); }
    const std::vector<long>& GetWarnings() const { return m_warnings; }
    void ClearWarnings() { m_warnings.clear(); }

    // Bytes of late or broken answers dropped before a request.
    void CountDiscardedBytes(long count) { m_discardedBytes += count; }
    long GetDiscardedBytes() const { return m_discardedBytes; }

private:
    CLogger* m_pOwner;
    bool m_bHolding = false;
    std::vector<long> m_held;
    std::vector<long> m_warnings;
    long m_discardedBytes = 0;
};

class CLoggerStatusMonitor : public CObject
{
public:
    explicit CLoggerStatusMonitor(CLogger* owner) : m_pOwner(owner) {}

    void ReportAttributesAndTrigger(CObject* attributes, CObject* trigger);
    void ReportLoggerLastError(std::uint16_t code);
    void ReportLoggerStatistics(CObject* statistics);
    void ReportLoggerStatusFlags(std::uint16_t flags);
    void ReportProfiles(CObject* sampleProfile, CObject* probeProfile);
    void ReportStatusCode(int code, CObject* object);
    void ReportLoggerMessage(const char* text);
    void ReportTelemetryPacket(CObject* packet);
    void ReportNewTransmitter(std::uint16_t transmitter);
    void ReportAlarm();
    void ReportTelemetryRecord(int a, int b, int c, int d);
    int HasTelemetryRecordHandler() const;
    // The temperature event; with checkAlarm an alarm when the temperature
    // reaches the limit.
    void ReportTemperatureCheck(const CDegreesC& temperature, const CDegreesC& limit, CObject* object,
                                int checkAlarm, int alarmCode);
    // A radio telemetry status record: status code, level, alarm and
    // temperature events as the record asks, then the record itself.
    void ReportTelemetryStatus(CTelemetryStatus* status, CObject* object);
    // Both set and temperature at or above the limit.
    static int IsAtOrAbove(const CDegreesC& temperature, const CDegreesC& limit);

    // ---- what the frame search sees of the received bytes
    // Takes the handler of the received bytes in place of the one before (an
    // empty one switches the view off). Set it before a session starts: the
    // frame search may run on the telemetry thread.
    void SetReceivedBytesHandler(ReceivedBytesHandler handler) { m_pReceivedBytesHandler = std::move(handler); }
    // Whether a handler takes the bytes the frame search looks at.
    int IsActive() const { return m_pReceivedBytesHandler ? 1 : 0; }
    // The handler gets the bytes held when the frame search looked, and
    // where it found the frame's start and end (-1 when not found).
    void ReportReceivedBytes(const unsigned char* bytes, long count, long start, long end);

private:
    CLogger* m_pOwner;
    CDegreesC m_scratch;
    ReceivedBytesHandler m_pReceivedBytesHandler;
};
