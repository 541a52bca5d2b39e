// Where, in a recorded run, the product entered the oven.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/datetime.h"
#include "platform/afx/object.h"

// 1 when the two date-times differ: different statuses, an invalid one, or
// valid ones half a second or more apart.
int CompareDateTimes(const COleDateTime& a, const COleDateTime& b);

class COvenStart : public CObject
{
    DECLARE_SERIAL(COvenStart)
public:
    enum StartMode { modeTriggerRising = 0, modeTriggerFalling = 1, modeTemperature = 2, modeNone = 3, modeValue = 5 };
    enum StartType { typeDistance = 0, typeTime = 1, typeClockTime = 2, typeTemperature = 3, typeNone = 4 };

    COvenStart() = default;
    COvenStart(const COvenStart& other);
    COvenStart& operator=(const COvenStart& other);
    ~COvenStart() override = default;

    bool IsEqual(const COvenStart& other) const;

    // The value that defines the start: kind 0 distance (mm), 1 time (ms),
    // 2 clock time (OLE date), 3 temperature (degC); false and kind 4 when
    // the start is not given by a value.
    bool GetStartValue(int& kind, double& value) const;

    int GetStartMode() const { return m_nStartMode; }
    void SetStartMode(int mode) { m_nStartMode = mode; }
    int GetStartType() const { return m_nStartType; }
    void SetStartType(int type) { m_nStartType = type; }
    const CMillimeters& GetDistance() const { return m_distance; }
    void SetDistance(const CMillimeters& distance) { m_distance = distance; }
    const CMilliseconds& GetTime() const { return m_time; }
    void SetTime(const CMilliseconds& time) { m_time = time; }
    const COleDateTime& GetClockTime() const { return m_clockTime; }
    void SetClockTime(const COleDateTime& clockTime) { m_clockTime = clockTime; }
    const CDegreesC& GetTemperature() const { return m_temperature; }
    void SetTemperature(const CDegreesC& temperature) { m_temperature = temperature; }

    void Serialize(CArchive& ar) override;

    int m_nStartMode = modeNone;
    int m_nStartType = typeDistance;
    CMillimeters m_distance;
    CMilliseconds m_time;
    COleDateTime m_clockTime;
    CDegreesC m_temperature;
};
