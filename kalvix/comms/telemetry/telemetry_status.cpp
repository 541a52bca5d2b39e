/*
 * Keeps the packet counters and logger figures of one telemetry run and derives the rate and
 * missed share that displays show. Counting the first received packet stamps the tick from which
 * GetRateText measures. The first probe mask and the logger image are filled once and then held,
 * with zero meaning not yet seen. Reset leaves the logger image, the expected count and the newly
 * missed count as they are.
 */
#include "kalvix/comms/telemetry/telemetry_status.h"

#include "platform/win/clock.h"

#include <cstdio>
#include <cstring>

IMPLEMENT_DYNAMIC(CTelemetryStatus, CObject)

CTelemetryStatus::CTelemetryStatus()
{
    Reset();
}

CTelemetryStatus::CTelemetryStatus(const CDegreesC& internal)
{
    Reset();
    m_InternalTemperature = internal;
    m_MaxInternalTemperature = internal;
}

void CTelemetryStatus::Reset()
{
    m_nBatteryLevel = kBatteryUnknown;
    m_nCondition = 0;
    m_InternalTemperature = CDegreesC();
    m_MaxInternalTemperature = CDegreesC();
    m_lMissedPackets = 0;
    m_lBadFrames = 0;
    m_lBadRadioFrames = 0;
    m_lBadLengths = 0;
    m_lRadioCountFirst = 0;
    m_lRadioCountSecond = 0;
    m_lLatePackets = 0;
    m_lReceivedPackets = 0;
    m_nMemoryUsed = -1;
    m_dwRateStartTick = 0;
    m_nLoggerStatus = 21;
    // A limit that was set survives the reset. The constructors can test the flag here because its
    // member initializer has already run.
    if (!m_bTemperatureLimitKnown)
        m_TemperatureLimit = CDegreesC();
    m_nCmFlags = 0;
    m_byDisplayFlags = 3;
    m_nLastLoggerWord = 0;
    m_wTransmitter = 0;
    m_nRunIndex = -1;
    m_FirstProbeMask[0] = 0;
    m_FirstProbeMask[1] = 0;
    m_StartTime = CMilliseconds();
    m_FirstPacketDate = COleDateTime();
    m_SequenceWindow = CTelemetrySequenceWindow();
    m_nLastRpc = 257;
    m_Track = STransmitterTrack();
    m_nPacketOrigin = kOriginReceived;
}

void CTelemetryStatus::AddMissedPackets(long n)
{
    // The total and the newly missed count rise together, but ClearNewlyMissed and
    // RemoveMissedPackets each lower just one of them.
    m_lMissedPackets += n;
    m_lNewlyMissed += n;
}

void CTelemetryStatus::RemoveMissedPackets(long n)
{
    m_lMissedPackets -= n;
    if (m_lMissedPackets < 0)
        m_lMissedPackets = 0;
}

void CTelemetryStatus::CountReceivedPackets(long n)
{
    // Tested before adding, so the tick belongs to the first packet and later counts leave it
    // alone.
    if (m_lReceivedPackets == 0)
        m_dwRateStartTick = GetTickCount();
    m_lReceivedPackets += n;
}

void CTelemetryStatus::ResetPacketCounts()
{
    m_lMissedPackets = 0;
    // GetMissedPacketShare subtracts 1 from this counter, so 1 here stands for nothing expected
    // yet.
    m_lExpectedPackets = 1;
}

void CTelemetryStatus::SetTemperatureLimit(const CDegreesC& limit)
{
    m_TemperatureLimit = limit;
    m_bTemperatureLimitKnown = 1;
}

void CTelemetryStatus::SetInternalTemperature(const CDegreesC& temperature)
{
    m_InternalTemperature = temperature;
    if (temperature > m_MaxInternalTemperature)
        m_MaxInternalTemperature = temperature;
}

void CTelemetryStatus::SetFirstProbeMask(std::uint32_t low, std::uint32_t high)
{
    // A mask of two zero words leaves the place open for the next call.
    if (m_FirstProbeMask[0] == 0 && m_FirstProbeMask[1] == 0) {
        m_FirstProbeMask[0] = low;
        m_FirstProbeMask[1] = high;
    }
}

CDegreesC CTelemetryStatus::GetTemperatureLimit(int* known) const
{
    if (known)
        *known = m_bTemperatureLimitKnown;
    return m_TemperatureLimit;
}

void CTelemetryStatus::SetWindowSize(unsigned char size, int force)
{
    const unsigned char current = m_SequenceWindow.GetWindowSize();
    // From size 1, an unforced 32 is taken and an unforced 64 after it is ignored. Zero is ignored
    // even when forced.
    if (size != 0 && size != current && (force || current == 1))
        m_SequenceWindow.SetWindowSize(size);
}

void CTelemetryStatus::UpdateLoggerInfo(const unsigned char* data, int full)
{
    if (!data)
        return;
    // Bytes 3 and 4 mark the whole group as filled. The copies keep their offsets, so data must
    // reach byte 32.
    if (m_LoggerInfo[3] == 0 && m_LoggerInfo[4] == 0) {
        std::memcpy(m_LoggerInfo + 3, data + 3, 2);    // logger word
        std::memcpy(m_LoggerInfo + 31, data + 31, 2);  // probe mask bits 0-15
        std::memcpy(m_LoggerInfo + 6, data + 6, 8);    // transducer-interface slots
    }
    if (full && m_LoggerInfo[16] == 0 && m_LoggerInfo[17] == 0)
        std::memcpy(m_LoggerInfo + 16, data + 16, 10);
}

std::string CTelemetryStatus::GetRateText() const
{
    double rate = 0.0;
    if (m_lReceivedPackets > 0 && m_dwRateStartTick != 0) {
        // Unsigned subtraction stays right when the tick counter wraps past zero.
        const std::uint32_t elapsed = GetTickCount() - m_dwRateStartTick;
        if (elapsed > 0)
            rate = static_cast<double>(m_lReceivedPackets) / elapsed * 1000.0;
    }
    const long whole = static_cast<long>(rate);
    // Cuts off instead of rounding. The small addition keeps 1.15 from showing as 1.14, since its
    // fraction times 100 comes out just under 15.
    const long hundredths = static_cast<long>((rate - static_cast<double>(whole)) * 100.0 + 1e-9);
    char text[48];
    std::snprintf(text, sizeof text, "%ld.%02ld", whole, hundredths);
    return text;
}

int CTelemetryStatus::GetMissedPacketShare() const
{
    const long missed = m_lMissedPackets;
    if (missed == 0)
        return 0;
    // With 3 missed and a counter of 201, 3 / 200 gives 1.5, shown as 1. With 1 missed of 1000 the
    // 0 is raised to 1.
    const long expected = m_lExpectedPackets - 1 < 0 ? 0 : m_lExpectedPackets - 1;
    if (expected == 0)
        return 1;
    long share = static_cast<long>(static_cast<double>(missed) / expected * 100.0);
    if (share == 0)
        share = 1;
    return share > 100 ? 100 : static_cast<int>(share);
}
