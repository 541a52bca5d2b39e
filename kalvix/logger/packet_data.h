// The readings of one data or telemetry packet. The protocols fill it; the
// live displays and the sampled download read it. Not stored.
#pragma once

#include "platform/afx/object.h"

#include <vector>

class CPacketData : public CObject
{
public:
    enum Kind {
        kindDataBlock = 0,
        kindTelemetry = 1,
        kindTelemetrySecond = 2,
        // Stands for telemetry packets that were missed.
        kindFiller = 3,
        kindNotSet = 4,
    };

    CPacketData() = default;
    CPacketData(const CPacketData& other) = default;
    CPacketData& operator=(const CPacketData& other) = default;
    ~CPacketData() override = default;

    int AddReading(double value);
    // Empties the readings; the kind stays.
    void RemoveAll() { m_readings.clear(); }
    int GetReadingCount() const { return static_cast<int>(m_readings.size()); }
    // 0 at or past the end (out untouched); a negative index raises the
    // invalid-argument exception.
    int GetReading(int i, double* out) const;
    int SetReading(int i, double value);

    int GetPacketKind() const { return m_nKind; }
    void SetPacketKind(int kind) { m_nKind = kind; }

    // How the readings are laid out: formatOneProbe (all readings for one
    // channel) or formatSeveralProbes (one reading per channel in order for
    // telemetry, else per group of channels named by a 64-bit mask).
    enum Format { formatOneProbe = 0, formatSeveralProbes = 1 };
    int GetFormat() const { return m_nFormat; }
    void SetFormat(int format) { m_nFormat = format; }
    // The channel of a one-probe packet, counted from 0.
    int GetChannel() const { return m_nChannel; }
    void SetChannel(int channel) { m_nChannel = channel; }
    // Where the readings go, counted back from the samples a probe holds
    // (1: appended); 0 when the packet gives none.
    int GetSamplePosition() const { return m_nSamplePosition; }
    void SetSamplePosition(int position) { m_nSamplePosition = position; }
    // One mask per group of a several-probe packet; bit i set: channel i of
    // the group has a reading (the readings follow group by group).
    void AddChannelMask(unsigned long long mask) { m_channelMasks.push_back(mask); }
    const std::vector<unsigned long long>& GetChannelMasks() const { return m_channelMasks; }

private:
    std::vector<double> m_readings;
    int m_nKind = kindNotSet;
    int m_nFormat = formatOneProbe;
    int m_nChannel = 0;
    int m_nSamplePosition = 0;
    std::vector<unsigned long long> m_channelMasks;
};
