#pragma once
// A slope marker: two points a user places on a run's graph to mark a slope.
// The run keeps its markers and stores them with itself.

#include "kalvix/foundation/time_measurement_pair.h"

class CSlopeMarker : public CObject
{
    DECLARE_SERIAL(CSlopeMarker)
public:
    CSlopeMarker() = default;
    CSlopeMarker(const CSlopeMarker& other);
    CSlopeMarker& operator=(const CSlopeMarker& other);
    ~CSlopeMarker() override = default;

    int IsEqual(const CSlopeMarker& other) const;

    // Stored times are doubles of milliseconds; loading truncates them
    // toward zero to whole milliseconds.
    void Serialize(CArchive& ar) override;

    const CTimeMeasurementPair& GetFirstPoint() const { return m_start; }
    const CTimeMeasurementPair& GetSecondPoint() const { return m_end; }

    CTimeMeasurementPair m_start;
    CTimeMeasurementPair m_end;
};
