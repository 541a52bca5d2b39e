// Per-zone set temperatures of a recipe (a first and a second heater), with
// the zone's timed and heated flags.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "platform/afx/object.h"

#include <vector>

class COvenSettings : public CObject
{
    DECLARE_SERIAL(COvenSettings)
public:
    explicit COvenSettings(int zoneCount = 0);
    COvenSettings(const COvenSettings& other);
    COvenSettings& operator=(const COvenSettings& other);
    ~COvenSettings() override = default;

    bool operator==(const COvenSettings& other) const;
    bool operator!=(const COvenSettings& other) const { return !(*this == other); }

    int GetZoneCount() const { return static_cast<int>(m_first.size()); }
    bool GetZoneTemperatures(int zone, CDegreesC& first, CDegreesC& second) const;
    bool GetZoneSettings(int zone, CDegreesC& first, CDegreesC& second, int& timed) const;
    bool SetZoneTemperatures(int zone, const CDegreesC& first, const CDegreesC& second);
    bool SetZoneSettings(int zone, const CDegreesC& first, const CDegreesC& second, int timed);
    int IsZoneHeated(int zone) const;     // 1 for a zone out of range
    void SetZoneHeated(int zone, int heated);

    int AddZone(const CDegreesC& first, const CDegreesC& second, int timed = 0);
    int InsertZone(int index, const CDegreesC& first, const CDegreesC& second, int timed);
    bool RemoveZone(int zone);
    void SetZoneCount(int count);
    void Clear() { SetZoneCount(0); }
    // Keeps zones 0..keep and the last zone.
    void TruncateZones(int keep);

    // The effective set point: the heater that is not 0 degC, else the mean.
    bool GetZoneSetpoint(int zone, CDegreesC& temperature) const;
    bool GetZoneSetpoints(std::vector<CDegreesC>& temperatures) const;
    // Moves the set point and keeps the difference of the two heaters.
    void SetZoneSetpoint(int zone, const CDegreesC& temperature);
    bool HasEqualTemperatures() const;
    bool AreZoneStepsWithin(double maximumStep, int firstZone, int lastZone) const;
    void LimitZoneStep(int zone, int neighbour, double maximumStep);
    void ShiftZone(int zone, double delta);
    void ShiftZone(int zone, double delta, double bound);

    void Serialize(CArchive& ar) override;

    std::vector<CDegreesC> m_first;
    std::vector<CDegreesC> m_second;
    std::vector<int> m_timed;
    std::vector<int> m_heated;

private:
    bool InRange(int zone) const;
};
