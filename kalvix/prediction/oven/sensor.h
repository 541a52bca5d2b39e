#pragma once
// The small records of a characterised oven: CSensor, the metal disc that
// travels through the oven on the artefact (its dimensions, material and the
// heat capacity, areas and mass derived from them in SI units), and
// CMetaZone, an oven zone with the range of reference-run samples that lie in
// it.
//
// Stored form of CSensor: class record (schema 2); diameter and thickness
// (mm), density, specific heat, heat capacity, emissivity, surface area,
// heat capacity per area, mass, face area (doubles). Schema 1 has no face
// area, which is then computed. CMetaZone: the zone's own record, then its
// class record (schema 1) and the first and last sample index.

#include "kalvix/foundation/millimeters.h"
#include "kalvix/model/process/oven.h"
#include "platform/afx/object.h"

class CSensor : public CObject
{
    DECLARE_SERIAL(CSensor)
public:
    CSensor();
    CSensor(const CSensor& other) = default;
    CSensor& operator=(const CSensor& other) = default;
    ~CSensor() override = default;

    virtual void CalculateHeatCapacity();
    virtual void CalculateSurfaceArea();
    virtual void CalculateFaceArea();
    virtual void CalculateHeatCapacityPerArea();
    virtual void CalculateMass();

    double GetHeatCapacity() const { return m_heatCapacity; }
    double GetEmissivity() const { return m_emissivity; }
    double GetSurfaceArea() const { return m_surfaceArea.GetMillimeters(); }
    double GetFaceArea() const { return m_faceArea.GetMillimeters(); }
    double GetHeatCapacityPerArea() const { return m_heatCapacityPerArea; }
    double GetMass() const { return m_mass; }
    const CMillimeters& GetDiameter() const { return m_diameter; }
    const CMillimeters& GetThickness() const { return m_thickness; }
    double GetDensity() const { return m_density; }
    double GetSpecificHeat() const { return m_specificHeat; }
    // Setters recompute every derived value.
    void SetDimensions(double diameterMm, double thicknessMm);
    void SetMaterial(double density, double specificHeat, double emissivity);

    bool IsEqual(const CSensor& other) const;
    void Serialize(CArchive& ar) override;

private:
    void CalculateAll();
    double Radius() const { return m_diameter.GetMillimeters() / 2000.0; }

    CMillimeters m_diameter{17.3, 0};
    CMillimeters m_thickness{1.5, 0};
    double m_density = 7850;
    double m_specificHeat = 460;
    double m_heatCapacity = 0;
    double m_emissivity = 1.0;
    CMillimeters m_surfaceArea;
    double m_heatCapacityPerArea = 0;
    double m_mass = 0;
    CMillimeters m_faceArea;
};

class CMetaZone : public CZone
{
    DECLARE_SERIAL(CMetaZone)
public:
    CMetaZone() = default;
    CMetaZone(const CMetaZone& other) = default;
    CMetaZone& operator=(const CMetaZone& other) = default;
    ~CMetaZone() override = default;

    int GetFirstSampleIndex() const { return m_firstSampleIndex; }
    int GetLastSampleIndex() const { return m_lastSampleIndex; }
    void SetSampleRange(int first, int last)
    {
        m_firstSampleIndex = first;
        m_lastSampleIndex = last;
    }
    bool IsSameMetaZone(const CMetaZone& other) const
    {
        return IsEqual(other) && m_firstSampleIndex == other.m_firstSampleIndex &&
               m_lastSampleIndex == other.m_lastSampleIndex;
    }

    void Serialize(CArchive& ar) override;

private:
    int m_firstSampleIndex = -1;
    int m_lastSampleIndex = -1;
};
