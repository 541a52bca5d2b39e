// One batch of readings a logger sent during a run, with the header that
// says which probes they belong to and when they were taken. Both logger
// protocols produce them; the run file, the sampled download and the live
// displays read them.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/logger/packet_data.h"
#include "platform/afx/object.h"

#include <cstdint>
#include <vector>

// One entry of a parallel-data list: which probes have a reading in this
// sample and where in the packet's reading list each one is.
struct _SParallelDataMask {
    std::uint32_t m_dwMaskLow = 0;   // probes 0-31
    std::uint32_t m_dwMaskHigh = 0;  // probes 32-63
    std::int16_t m_nReadingIndex[64] = {};

    bool HasProbe(int probe) const;
    void SetProbe(int probe, std::int16_t readingIndex);
};

class CPacketHeader : public CObject
{
    DECLARE_DYNAMIC(CPacketHeader)
public:
    // Reading layouts.
    static constexpr std::uint32_t kLayoutProbeOrder = 1;
    static constexpr std::uint32_t kLayoutParallel = 2;

    CPacketHeader() = default;
    CPacketHeader(const CPacketHeader& other) = default;
    CPacketHeader& operator=(const CPacketHeader& other) = default;
    ~CPacketHeader() override = default;

    std::uint32_t GetReadingLayout() const { return m_nReadingLayout; }
    void SetReadingLayout(std::uint32_t layout) { m_nReadingLayout = layout; }
    std::uint32_t GetHeaderCode1() const { return m_nHeaderCode1; }
    void SetHeaderCode1(std::uint32_t code) { m_nHeaderCode1 = code; }
    std::int32_t GetHeaderCode2() const { return m_nHeaderCode2; }
    void SetHeaderCode2(std::int32_t code) { m_nHeaderCode2 = code; }
    std::uint32_t GetScope() const { return m_nScope; }
    void SetScope(std::uint32_t scope) { m_nScope = scope; }
    std::uint32_t GetProbe() const { return m_nProbe; }
    void SetProbe(std::uint32_t probe) { m_nProbe = probe; }
    CMilliseconds GetTime() const { return m_Time; }
    void SetTime(const CMilliseconds& time) { m_Time = time; }

    // The reading index of a probe in a parallel-data entry; -1 for an entry
    // outside the list or a probe above 63.
    int GetParallelProbeReading(int entry, int probe) const;
    // The entry, or null when the list has no such entry.
    const _SParallelDataMask* GetParallelEntry(int entry) const;

    std::uint32_t m_nReadingLayout = 3;
    std::uint32_t m_nHeaderCode1 = 2;
    std::int32_t m_nHeaderCode2 = 4;
    CMilliseconds m_Time;
    std::uint32_t m_nScope = 2;
    std::uint32_t m_nProbe = 0xFFFFFFFFU;
    std::vector<std::uint32_t> m_Values;
    std::uint32_t m_nHeaderCode3 = 0;
    std::uint32_t m_nHeaderCode4 = 0xFFFFFFFFU;
    std::vector<_SParallelDataMask> m_ParallelData;
    std::uint16_t m_nLoggerNumber = 0;
    std::int32_t m_lSequenceStep = 0;
};

class CLoggerDataPacket : public CObject
{
    DECLARE_DYNAMIC(CLoggerDataPacket)
public:
    CLoggerDataPacket() = default;
    ~CLoggerDataPacket() override = default;

    // A telemetry packet whose header says it holds samples of all channels
    // gives its readings the several-probe layout a live run reads: in
    // channel order for a telemetry packet, else by the channel mask of its
    // one sample (all readings when it names none). Other packets, and
    // packets of several samples, keep their layout.
    void DescribeTelemetryLayout();

    CPacketData m_Readings;
    CPacketHeader m_Header;
};
