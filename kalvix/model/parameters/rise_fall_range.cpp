/*
 * Copies, compares and stores one temperature range; the copy constructor goes through the
 * assignment operator, so a new field belongs in the assignment, the comparison and both
 * directions of Serialize.
 */
#include "kalvix/model/parameters/rise_fall_range.h"

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cmath>

IMPLEMENT_SERIAL(CRiseFallRange, CObject, 2 | VERSIONABLE_SCHEMA)

CRiseFallRange::CRiseFallRange(const CRiseFallRange& other) : CObject()
{
    *this = other;
}

CRiseFallRange& CRiseFallRange::operator=(const CRiseFallRange& other)
{
    if (this == &other)
        return *this;
    m_strName = other.m_strName;
    m_dLow = other.m_dLow;
    m_dHigh = other.m_dHigh;
    m_nRangeFlag = other.m_nRangeFlag;
    m_dExtraValue1 = other.m_dExtraValue1;
    m_dExtraValue2 = other.m_dExtraValue2;
    return *this;
}

int CRiseFallRange::IsEqual(const CRiseFallRange& other) const
{
    if (this == &other)
        return 1;
    // The tolerance absorbs rounding: extra values of 0.001 and 0.0010000005 differ by 5e-10 and
    // count as equal. A NaN makes two separate objects unequal.
    return m_strName == other.m_strName && m_dLow == other.m_dLow && m_dHigh == other.m_dHigh &&
           m_nRangeFlag == other.m_nRangeFlag && std::fabs(m_dExtraValue1 - other.m_dExtraValue1) < 1e-9 &&
           std::fabs(m_dExtraValue2 - other.m_dExtraValue2) < 1e-9;
}

void CRiseFallRange::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CRiseFallRange));
        ar << m_strName << m_dLow << m_dHigh << m_nRangeFlag << m_dExtraValue1 << m_dExtraValue2;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CRiseFallRange), &schema);
    if (schema < 1 || schema > 2)
        AfxThrowArchiveException(CArchiveException::badSchema);
    // A schema 1 record ends with the range flag, so the extra values then keep what the object
    // held, 0.0 in a new one.
    ar >> m_strName >> m_dLow >> m_dHigh >> m_nRangeFlag;
    if (schema >= 2)
        ar >> m_dExtraValue1 >> m_dExtraValue2;
}
