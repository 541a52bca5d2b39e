/*
 * Adds a point count and a sampling interval to a run and carries both through copying, assignment
 * and the archive. The run's own data is handled by the base class, whose record comes first in
 * the archive. Both constructors mark the process file as borrowed.
 */
#include "kalvix/model/curves/ideal_curve.h"

#include "kalvix/model/probes/probe_result.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <new>

// Curves register under the root class: asking the registration whether a
// curve is a run answers no, as earlier readers expect.
IMPLEMENT_SERIAL(CIdealCurve, CObject, CIdealCurve::kSchema | VERSIONABLE_SCHEMA)

CIdealCurve::CIdealCurve()
{
    m_bProcessFileBorrowed = 1;
}

CIdealCurve::CIdealCurve(const CIdealCurve& other)
    : CVekfile(other), m_nPointCount(other.m_nPointCount), m_tInterval(other.m_tInterval)
{
    // Set after the base copy, so the new curve borrows the file whatever the other's flag says.
    m_bProcessFileBorrowed = 1;
}

CIdealCurve& CIdealCurve::operator=(const CIdealCurve& other)
{
    if (this == &other)
        return *this;
    m_nPointCount = other.m_nPointCount;
    m_tInterval = other.m_tInterval;
    CVekfile::operator=(other);
    return *this;
}

void CIdealCurve::Serialize(CArchive& ar)
{
    CVekfile::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CIdealCurve));
        ar << m_nPointCount << m_tInterval;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CIdealCurve), &schema);
    if (schema < 1 || schema > static_cast<UINT>(kSchema))
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_nPointCount >> m_tInterval;
}

CIdealCurve* CIdealCurve::Clone() const
{
    // Failed allocation of the object gives null, so test the result; the caller owns the new
    // curve.
    return new (std::nothrow) CIdealCurve(*this);
}

int CIdealCurve::GetPointCount()
{
    // Zero stands for a count not yet set; the learned count is stored, which is why this method
    // is not const.
    if (m_nPointCount == 0 && !m_aProbeResults.empty() && m_aProbeResults.front())
        m_nPointCount = m_aProbeResults.front()->GetSampleCount();
    return m_nPointCount;
}
