// The status packet a logger sends over radio telemetry besides its data:
// the part of it the run checks read.
#pragma once

#include "kalvix/foundation/degrees_c.h"

class CTelemetryStatus
{
public:
    CTelemetryStatus() = default;
    explicit CTelemetryStatus(const CDegreesC& internal) : m_internalTemperature(internal) {}

    // The logger's own internal temperature when the packet was sent.
    const CDegreesC& GetInternalTemperature() const { return m_internalTemperature; }
    void SetInternalTemperature(const CDegreesC& temperature) { m_internalTemperature = temperature; }

private:
    CDegreesC m_internalTemperature;
};
