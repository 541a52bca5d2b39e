// The logger's changing state: battery, internal temperature and the
// recording time its memory still allows. The logger object keeps one; the
// reset screens and battery pages show it. Not stored.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/object.h"

class CVolatile : public CObject
{
public:
    CVolatile() = default;
    CVolatile(const CVolatile& other) = default;
    CVolatile& operator=(const CVolatile& other) = default;
    ~CVolatile() override = default;

    int GetBatteryState() const { return m_nBatteryState; }
    void SetBatteryState(int state) { m_nBatteryState = state; }
    int GetBatteryType() const { return m_nBatteryType; }
    void SetBatteryType(int type) { m_nBatteryType = type; }
    int GetChargeable() const { return m_nChargeable; }
    void SetChargeable(int chargeable) { m_nChargeable = chargeable; }
    CDegreesC* GetInternalTemperature() { return &m_internalTemperature; }
    const CDegreesC* GetInternalTemperature() const { return &m_internalTemperature; }
    void SetInternalTemperature(const CDegreesC& t) { m_internalTemperature = t; }
    CMilliseconds* GetRecordingTime() { return &m_recordingTime; }
    const CMilliseconds* GetRecordingTime() const { return &m_recordingTime; }
    void SetRecordingTime(const CMilliseconds& time) { m_recordingTime = time; }

    // Written directly by the protocols.
    int m_nBatteryHours = 0;
    int m_nChargerState = 0;
    double m_dBatteryVolts = 0.0;

private:
    int m_nBatteryState = 0;
    CMilliseconds m_recordingTime;
    CDegreesC m_internalTemperature;
    int m_nChargeable = 0;
    int m_nBatteryType = 0;
};
