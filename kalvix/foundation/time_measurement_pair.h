#pragma once
// CTimeMeasurementPair: a measurement taken at a time. Equality is exact (no
// tolerance on the measurement).

#include "kalvix/foundation/milliseconds.h"

class CTimeMeasurementPair : public CObject {
    DECLARE_DYNAMIC(CTimeMeasurementPair)
public:
    CTimeMeasurementPair() = default;
    CTimeMeasurementPair(const CTimeMeasurementPair& other) = default;
    CTimeMeasurementPair& operator=(const CTimeMeasurementPair& other) = default;
    ~CTimeMeasurementPair() override = default;
    CTimeMeasurementPair(const CMilliseconds& time, double value) : m_time(time), m_value(value) {}

    CMilliseconds GetTime() const { return m_time; }
    double GetValue() const { return m_value; }
    void SetTime(const CMilliseconds& time) { m_time = time; }
    void SetValue(double value) { m_value = value; }
    void Set(const CMilliseconds& time, double value)
    {
        m_time = time;
        m_value = value;
    }

    bool operator==(const CTimeMeasurementPair& b) const
    {
        return this == &b || (m_time == b.m_time && m_value == b.m_value);
    }
    bool operator!=(const CTimeMeasurementPair& b) const { return !(*this == b); }

private:
    CMilliseconds m_time;
    double m_value = 0.0;
};
