#pragma once
// A cure schedule: the cure requirement of one coating or adhesive as three
// cure points (at each point's temperature the material is fully cured after
// the point's time), bounded by a lower temperature below which no cure is
// counted and an upper one above which a peak is an alarm. Point 1 is the
// hottest, point 3 the coolest; nothing here enforces that order.

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"

// One cure point while the three are being ordered.
struct SVANTREL_VALUE_TIMEAT_TEMP
{
    CMilliseconds time;
    CDegreesC temperature;
};

class CCureSchedule : public CObject
{
    DECLARE_SERIAL(CCureSchedule)
public:
    // celsius: 1 takes the defaults for a Celsius display, 0 those for a
    // Fahrenheit display (round Fahrenheit values); all held in degrees C.
    explicit CCureSchedule(int celsius = 1);
    CCureSchedule(const CCureSchedule& other);
    CCureSchedule& operator=(const CCureSchedule& other);
    ~CCureSchedule() override = default;

    bool operator==(const CCureSchedule& other) const;
    bool operator!=(const CCureSchedule& other) const { return !(*this == other); }

    CMilliseconds GetTime1() const { return m_time1; }
    CMilliseconds GetTime2() const { return m_time2; }
    CMilliseconds GetTime3() const { return m_time3; }
    CDegreesC GetTemperature1() const { return m_temperature1; }
    CDegreesC GetTemperature2() const { return m_temperature2; }
    CDegreesC GetTemperature3() const { return m_temperature3; }
    CDegreesC GetLowerTemperatureLimit() const { return m_lowerLimit; }
    CDegreesC GetUpperTemperatureLimit() const { return m_upperLimit; }

    void SetTime1(const CMilliseconds& t) { m_time1 = t; }
    void SetTime2(const CMilliseconds& t) { m_time2 = t; }
    void SetTime3(const CMilliseconds& t) { m_time3 = t; }
    void SetTemperature1(const CDegreesC& t) { m_temperature1 = t; }
    void SetTemperature2(const CDegreesC& t) { m_temperature2 = t; }
    void SetTemperature3(const CDegreesC& t) { m_temperature3 = t; }
    void SetLowerTemperatureLimit(const CDegreesC& t) { m_lowerLimit = t; }
    void SetUpperTemperatureLimit(const CDegreesC& t) { m_upperLimit = t; }

    // Orders the three points by falling temperature (point 1 the hottest),
    // each time staying with its temperature; the limits are not touched.
    void SortCurePoints();

    void Serialize(CArchive& ar) override;

private:
    CMilliseconds m_time1;
    CMilliseconds m_time2;
    CMilliseconds m_time3;
    CDegreesC m_temperature1;
    CDegreesC m_temperature2;
    CDegreesC m_temperature3;
    CDegreesC m_lowerLimit;
    CDegreesC m_upperLimit;
};
