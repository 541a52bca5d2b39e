#include "kalvix/prediction/board/component_definition.h"

#include "kalvix/foundation/maths/unset.h"
#include "platform/afx/archive.h"

IMPLEMENT_SERIAL(CComponentDefinition, CComponentPlacement, VERSIONABLE_SCHEMA | 2)

CComponentDefinition::CComponentDefinition()
    : m_reserved(kUnsetInvalid), m_capacitance(kUnsetInvalid), m_tolerance(kUnsetInvalid),
      m_thermalConductance(kUnsetInvalid), m_maximumPower(kUnsetInvalid), m_operatingPower(kUnsetInvalid),
      m_resistance(kUnsetInvalid), m_thetaJB(kUnsetInvalid), m_thetaJC(kUnsetInvalid)
{
}

BOOL CComponentDefinition::Held(double held, double& value)
{
    value = held;
    return held != kUnsetInvalid ? TRUE : FALSE;
}

void CComponentDefinition::Serialize(CArchive& ar)
{
    CComponentPlacement::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(CComponentDefinition));
    double* values[] = {&m_reserved,     &m_capacitance,    &m_tolerance,  &m_thermalConductance, &m_maximumPower,
                        &m_operatingPower, &m_resistance, &m_thetaJB, &m_thetaJC};
    if (ar.IsStoring())
    {
        for (double* value : values)
            ar << *value;
        ar << m_otherProperty;
    }
    else
    {
        for (double* value : values)
            ar >> *value;
        ar >> m_otherProperty;
    }
}
