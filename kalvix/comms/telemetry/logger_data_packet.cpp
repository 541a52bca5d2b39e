/*
 * Maps probe numbers to mask bits and reading indexes, and completes the layout of telemetry
 * readings from the packet header.
 */
#include "kalvix/comms/telemetry/logger_data_packet.h"

IMPLEMENT_DYNAMIC(CPacketHeader, CObject)
IMPLEMENT_DYNAMIC(CLoggerDataPacket, CObject)

bool _SParallelDataMask::HasProbe(int probe) const
{
    if (probe < 0 || probe > 63)
        return false;
    // Probe 40 is bit 8 of the high word.
    const std::uint32_t word = probe < 32 ? m_dwMaskLow : m_dwMaskHigh;
    return (word >> (probe % 32)) & 1U;
}

void _SParallelDataMask::SetProbe(int probe, std::int16_t readingIndex)
{
    if (probe < 0 || probe > 63)
        return;
    std::uint32_t& word = probe < 32 ? m_dwMaskLow : m_dwMaskHigh;
    word |= 1U << (probe % 32);
    m_nReadingIndex[probe] = readingIndex;
}

int CPacketHeader::GetParallelProbeReading(int entry, int probe) const
{
    const _SParallelDataMask* mask = GetParallelEntry(entry);
    if (!mask || probe < 0 || probe > 63)
        return -1;
    // An entry the mask does not name still holds its initial index 0, which looks like a real
    // reading; HasProbe tells the two apart.
    return mask->m_nReadingIndex[probe];
}

const _SParallelDataMask* CPacketHeader::GetParallelEntry(int entry) const
{
    if (entry < 0 || static_cast<size_t>(entry) >= m_ParallelData.size())
        return nullptr;
    return &m_ParallelData[static_cast<size_t>(entry)];
}

void CLoggerDataPacket::DescribeTelemetryLayout()
{
    const int kind = m_Readings.GetPacketKind();
    if (m_Header.GetScope() != 1 || (kind != CPacketData::kindTelemetry && kind != CPacketData::kindFiller))
        return;
    // One channel mask can describe only a single sample.
    if (m_Header.m_ParallelData.size() > 1)
        return;
    m_Readings.SetFormat(CPacketData::formatSeveralProbes);
    // Masks already present are kept, so a second call on the same packet adds nothing.
    if (kind == CPacketData::kindTelemetry || !m_Readings.GetChannelMasks().empty())
        return;
    unsigned long long mask = 0;
    if (m_Header.m_ParallelData.empty()) {
        const int count = m_Readings.GetReadingCount();
        // Three readings give mask 7, channels 0 to 2. Shifting a 64-bit value by 64 is undefined,
        // hence the separate case for full masks.
        mask = count >= 64 ? ~0ULL : (1ULL << count) - 1;
    } else {
        const _SParallelDataMask& sample = m_Header.m_ParallelData.front();
        // The high word is widened before the shift, otherwise its bits would be lost.
        mask = static_cast<unsigned long long>(sample.m_dwMaskHigh) << 32 | sample.m_dwMaskLow;
    }
    m_Readings.AddChannelMask(mask);
}
