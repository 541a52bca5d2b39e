#pragma once
// The material records of a board: CSpecificHeatCapacity, one point of a
// heat-capacity curve, and CEntityProperties, the emissivity, density,
// conductivity and heat-capacity curve of the laminate or of a component
// material. A board keeps seven of them (CPcb, pcb.h).
//
// Stored form of CEntityProperties: the class record (schema 2), the
// material id, emissivity, density and conductivity, and a count of curve
// points written as 0; the curve is not stored (a board rebuilds its
// defaults). Points found on reading are read and dropped.

#include "kalvix/foundation/degrees_c.h"

#include <vector>

class CArchive;

class CSpecificHeatCapacity : public CObject
{
    DECLARE_DYNAMIC(CSpecificHeatCapacity)
public:
    CSpecificHeatCapacity() = default;
    CSpecificHeatCapacity(double value, double celsius) : m_value(value), m_temperature(celsius, kUnitCelsius) {}
    CSpecificHeatCapacity(const CSpecificHeatCapacity& other) = default;
    CSpecificHeatCapacity& operator=(const CSpecificHeatCapacity& other) = default;
    ~CSpecificHeatCapacity() override = default;

    double GetValue() const { return m_value; }
    const CDegreesC& GetTemperature() const { return m_temperature; }
    void Set(double value, const CDegreesC& temperature)
    {
        m_value = value;
        m_temperature = temperature;
    }

    // Bytes of the archive form: two doubles.
    static constexpr int kStoredSize = 16;

private:
    double m_value = 0.0;  // J/(kg K)
    CDegreesC m_temperature;
};

CArchive& operator<<(CArchive& ar, const CSpecificHeatCapacity& point);
CArchive& operator>>(CArchive& ar, CSpecificHeatCapacity& point);

class CEntityProperties : public CObject
{
    DECLARE_SERIAL(CEntityProperties)
public:
    CEntityProperties();
    CEntityProperties(const CEntityProperties& other) = default;
    CEntityProperties& operator=(const CEntityProperties& other) = default;
    ~CEntityProperties() override = default;

    BOOL GetEmissivity(double& value) const;
    BOOL GetDensity(double& value) const;
    BOOL GetConductivity(double& value) const;
    void SetEmissivity(double value) { m_emissivity = value; }
    void SetDensity(double value) { m_density = value; }
    void SetConductivity(double value) { m_conductivity = value; }
    BOOL GetMaterialId(int& id) const
    {
        id = m_materialId;
        return TRUE;
    }
    void SetMaterialId(int id) { m_materialId = id; }

    void AddSpecificHeat(const CSpecificHeatCapacity& point) { m_specificHeats.push_back(point); }
    void ClearSpecificHeats() { m_specificHeats.clear(); }
    int GetSpecificHeatCount() const { return static_cast<int>(m_specificHeats.size()); }
    const std::vector<CSpecificHeatCapacity>& GetSpecificHeats() const { return m_specificHeats; }
    // The value of the first point whose temperature lies strictly above t;
    // the last point's value when none does; 0 without points.
    double GetSpecificHeatAt(const CDegreesC& t) const;

    void Serialize(CArchive& ar) override;
    // The record without its class record.
    void SerializeFields(CArchive& ar);

private:
    double m_emissivity;
    double m_density;
    double m_conductivity;
    int m_materialId = 2;
    std::vector<CSpecificHeatCapacity> m_specificHeats;
};

CArchive& operator<<(CArchive& ar, const CEntityProperties& record);
CArchive& operator>>(CArchive& ar, CEntityProperties& record);
