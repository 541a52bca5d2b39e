/*
 * Copies, releases and archives a calculation record that owns its parameters object. Every
 * replacement goes through SetParameters, which deletes the old object before it takes the new
 * one, while the archive carries just the index and the zoom.
 */
#include "kalvix/model/run/vekfile_calculation.h"

#include "kalvix/model/parameters/analysis_parameters.h"
#include "platform/afx/archive.h"

IMPLEMENT_SERIAL(CVekfileCalculation, CObject, 1 | VERSIONABLE_SCHEMA)

CVekfileCalculation::CVekfileCalculation(const CVekfileCalculation& other) : CObject()
{
    *this = other;
}

CVekfileCalculation& CVekfileCalculation::operator=(const CVekfileCalculation& other)
{
    if (this == &other)
        return *this;
    m_nIndex = other.m_nIndex;
    m_zoom = other.m_zoom;
    // Cloning keeps two records from deleting the same object.
    SetParameters(other.m_pParameters ? other.m_pParameters->Clone() : nullptr);
    m_nValue = other.m_nValue;
    return *this;
}

CVekfileCalculation::~CVekfileCalculation()
{
    delete m_pParameters;
}

void CVekfileCalculation::SetParameters(CAnalysisParameters* parameters)
{
    // Handing back the pointer already held must not delete it.
    if (parameters == m_pParameters)
        return;
    delete m_pParameters;
    m_pParameters = parameters;
}

void CVekfileCalculation::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CVekfileCalculation));
        ar << m_nIndex;
        m_zoom.Serialize(ar);
        return;
    }
    ar.ReadClass(RUNTIME_CLASS(CVekfileCalculation));
    ar >> m_nIndex;
    m_zoom.Serialize(ar);
}
