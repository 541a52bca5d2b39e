/*
 * Derives a disc's heat capacity, areas and mass from its size and material, and stores and loads
 * the disc and the meta zone. The constructor and both setters end in CalculateAll, so the derived
 * fields follow their inputs. Dimensions are held in millimetres and converted to metres for the
 * results. Loading takes the derived values from the archive instead of recomputing them, except
 * for the face area of schema 1.
 */
#include "kalvix/prediction/oven/sensor.h"

#include "platform/afx/archive.h"

#include <cmath>

IMPLEMENT_SERIAL(CSensor, CObject, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CMetaZone, CZone, VERSIONABLE_SCHEMA | 1)

namespace
{
constexpr double kSensorPi = 3.141592653589793;
}  // namespace

CSensor::CSensor()
{
    CalculateAll();
}

void CSensor::CalculateAll()
{
    // Heat capacity and surface area must precede their quotient, which reads both fields and
    // would otherwise use stale values.
    CalculateHeatCapacity();
    CalculateSurfaceArea();
    CalculateFaceArea();
    CalculateHeatCapacityPerArea();
    CalculateMass();
}

void CSensor::CalculateHeatCapacity()
{
    const double r = Radius();
    // Density times volume times specific heat: the default disc gives 7850 * 3.526e-7 * 460,
    // about 1.27 J/K.
    m_heatCapacity = m_density * (m_thickness.GetMillimeters() / 1000.0) * kSensorPi * r * r * m_specificHeat;
}

void CSensor::CalculateSurfaceArea()
{
    const double r = Radius();
    const double d = m_diameter.GetMillimeters() / 1000.0;
    // Rim plus both faces, about 5.52e-4 for the default disc. The CMillimeters field carries
    // square metres here, so its GetMillimeters yields the area as it is.
    m_surfaceArea.SetValue(kSensorPi * d * (m_thickness.GetMillimeters() / 1000.0) + 2 * kSensorPi * r * r, 0);
}

void CSensor::CalculateFaceArea()
{
    const double r = Radius();
    m_faceArea.SetValue(2 * kSensorPi * r * r, 0);
}

void CSensor::CalculateHeatCapacityPerArea()
{
    const double area = m_surfaceArea.GetMillimeters();
    m_heatCapacityPerArea = area != 0 ? m_heatCapacity / area : 0.0;
}

void CSensor::CalculateMass()
{
    const double r = Radius();
    m_mass = m_density * (m_thickness.GetMillimeters() / 1000.0) * kSensorPi * r * r;
}

void CSensor::SetDimensions(double diameterMm, double thicknessMm)
{
    m_diameter.SetValue(diameterMm, 0);
    m_thickness.SetValue(thicknessMm, 0);
    CalculateAll();
}

void CSensor::SetMaterial(double density, double specificHeat, double emissivity)
{
    m_density = density;
    m_specificHeat = specificHeat;
    m_emissivity = emissivity;
    CalculateAll();
}

bool CSensor::IsEqual(const CSensor& other) const
{
    // Exact comparison, derived values included.
    return m_diameter == other.m_diameter && m_thickness == other.m_thickness && m_density == other.m_density &&
           m_specificHeat == other.m_specificHeat && m_heatCapacity == other.m_heatCapacity &&
           m_emissivity == other.m_emissivity && m_surfaceArea == other.m_surfaceArea &&
           m_heatCapacityPerArea == other.m_heatCapacityPerArea && m_mass == other.m_mass &&
           m_faceArea == other.m_faceArea;
}

void CSensor::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteClass(RUNTIME_CLASS(CSensor));
        ar << m_diameter << m_thickness << m_density << m_specificHeat << m_heatCapacity << m_emissivity
           << m_surfaceArea << m_heatCapacityPerArea << m_mass << m_faceArea;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CSensor), &schema);
    // Checked before any field is read, because the schema decides the layout.
    if (schema < 1 || schema > 2)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_diameter >> m_thickness >> m_density >> m_specificHeat >> m_heatCapacity >> m_emissivity >>
        m_surfaceArea >> m_heatCapacityPerArea >> m_mass;
    // The diameter is loaded by now, which is all the face area needs.
    if (schema >= 2)
        ar >> m_faceArea;
    else
        CalculateFaceArea();
}

void CMetaZone::Serialize(CArchive& ar)
{
    // The base part comes first in both directions; storing and loading must keep the same order.
    CZone::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteClass(RUNTIME_CLASS(CMetaZone));
        ar << m_firstSampleIndex << m_lastSampleIndex;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CMetaZone), &schema);
    if (schema != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_firstSampleIndex >> m_lastSampleIndex;
}
