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

private:
    std::vector<double> m_readings;
    int m_nKind = kindNotSet;
};
