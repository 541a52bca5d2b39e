// Plausibility limits of input values, held by the units formatter.
#pragma once

#include <cstdint>

class CProductLimits
{
public:
    CProductLimits() = default;
    virtual ~CProductLimits() = default;

    double GetMinimumTemperature() const { return m_minimumTemperature; }
    void SetMinimumTemperature(double value) { m_minimumTemperature = value; }
    double GetMaximumTemperature() const { return m_maximumTemperature; }
    void SetMaximumTemperature(double value) { m_maximumTemperature = value; }
    std::int64_t GetMinimumTime() const { return m_minimumTime; }
    void SetMinimumTime(std::int64_t value) { m_minimumTime = value; }
    std::int64_t GetMaximumTime() const { return m_maximumTime; }
    void SetMaximumTime(std::int64_t value) { m_maximumTime = value; }
    double GetMinimumLineSpeed() const { return m_minimumLineSpeed; }
    void SetMinimumLineSpeed(double value) { m_minimumLineSpeed = value; }
    double GetMaximumLineSpeed() const { return m_maximumLineSpeed; }
    void SetMaximumLineSpeed(double value) { m_maximumLineSpeed = value; }
    double GetMinimumSlope() const { return m_minimumSlope; }
    void SetMinimumSlope(double value) { m_minimumSlope = value; }
    double GetMaximumSlope() const { return m_maximumSlope; }
    void SetMaximumSlope(double value) { m_maximumSlope = value; }

private:
    double m_minimumTemperature = -273.0;          // °C
    double m_maximumTemperature = 2000.0;
    std::int64_t m_minimumTime = 0;                // ms
    std::int64_t m_maximumTime = 604800000;        // seven days
    double m_minimumLineSpeed = 1.666667e-5;       // mm per ms
    double m_maximumLineSpeed = 0.166;
    double m_maximumSlope = 2.0;                   // °C per ms
    double m_minimumSlope = -2.0;
};
