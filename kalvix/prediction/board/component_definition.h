#pragma once
// CComponentDefinition: one component type of an IDF library file (geometry
// name, part number, units, height, outline and, from IDF 3.0, its electrical
// and thermal properties), kept in a board's library under its library key.
//
// Stored form: the placement's (entity.h), then the class record of
// CComponentDefinition (schema 2), the nine property values as doubles and
// the text of a property of another name.

#include "kalvix/prediction/board/entity.h"

class CComponentDefinition : public CComponentPlacement
{
    DECLARE_SERIAL(CComponentDefinition)
public:
    CComponentDefinition();
    CComponentDefinition(const CComponentDefinition& other) = default;
    CComponentDefinition& operator=(const CComponentDefinition& other) = default;
    ~CComponentDefinition() override = default;

    // Property values as the file gives them; a getter is FALSE while its
    // value is not set.
    void SetCapacitance(double value) { m_capacitance = value; }
    void SetTolerance(double value) { m_tolerance = value; }
    void SetThermalConductance(double value) { m_thermalConductance = value; }
    void SetMaximumPower(double value) { m_maximumPower = value; }
    void SetOperatingPower(double value) { m_operatingPower = value; }
    void SetResistance(double value) { m_resistance = value; }
    void SetThetaJB(double value) { m_thetaJB = value; }
    void SetThetaJC(double value) { m_thetaJC = value; }
    void SetOtherProperty(const CString& text) { m_otherProperty = text; }
    BOOL GetReserved(double& value) const { return Held(m_reserved, value); }
    BOOL GetCapacitance(double& value) const { return Held(m_capacitance, value); }
    BOOL GetTolerance(double& value) const { return Held(m_tolerance, value); }
    BOOL GetThermalConductance(double& value) const { return Held(m_thermalConductance, value); }
    BOOL GetMaximumPower(double& value) const { return Held(m_maximumPower, value); }
    BOOL GetOperatingPower(double& value) const { return Held(m_operatingPower, value); }
    BOOL GetResistance(double& value) const { return Held(m_resistance, value); }
    BOOL GetThetaJB(double& value) const { return Held(m_thetaJB, value); }
    BOOL GetThetaJC(double& value) const { return Held(m_thetaJC, value); }
    BOOL GetOtherProperty(CString& text) const
    {
        text = m_otherProperty;
        return m_otherProperty.IsEmpty() ? FALSE : TRUE;
    }

    void Serialize(CArchive& ar) override;

private:
    static BOOL Held(double held, double& value);

    double m_reserved;
    double m_capacitance;
    double m_tolerance;
    double m_thermalConductance;
    double m_maximumPower;
    double m_operatingPower;
    double m_resistance;
    double m_thetaJB;
    double m_thetaJC;
    CString m_otherProperty;
};
