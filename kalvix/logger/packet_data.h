// The readings of one data or telemetry packet and the kind of packet they
// came in: 0 readings of a data block, 1 or 2 telemetry packets, 3 a filler
// for missed telemetry packets, 4 not yet set. Not stored.
#pragma once

#include "platform/afx/object.h"

#include <vector>

class CPacketData : public CObject
{
    DECLARE_DYNAMIC(CPacketData)
public:
    static constexpr int kKindNotSet = 4;

    CPacketData() = default;
    CPacketData(const CPacketData& other) = default;
    CPacketData& operator=(const CPacketData& other) = default;
    ~CPacketData() override = default;

    // Appends; returns the reading's index.
    int AddReading(double value);
    // Empties the readings; the kind stays.
    void RemoveAll() { m_readings.clear(); }
    int GetReadingCount() const { return static_cast<int>(m_readings.size()); }
    // 0 (output untouched) at or beyond the count; a negative index throws
    // the invalid-argument exception.
    int GetReading(int i, double* out) const;
    int SetReading(int i, double value);
    int GetPacketKind() const { return m_kind; }
    void SetPacketKind(int kind) { m_kind = kind; }

private:
    std::vector<double> m_readings;
    int m_kind = kKindNotSet;
};
