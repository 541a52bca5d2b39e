/*
 * Copies, compares and archives a channel's five settings, and tests or changes single bits of its
 * interval mask. The copy constructor goes through operator=, so a new field has to be added to
 * operator=, operator== and both branches of Serialize. Bit numbers outside 0 to 31 are ignored
 * when setting and read as not set.
 */
#include "kalvix/logger/probe.h"

#include "kalvix/logger/probe_profile.h"

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CProbe, CObject, 2 | VERSIONABLE_SCHEMA)

CProbe::CProbe(const CProbe& other) : CObject()
{
    *this = other;
}

CProbe& CProbe::operator=(const CProbe& other)
{
    if (this == &other)
        return *this;
    m_nMeasurementType = other.m_nMeasurementType;
    m_nProbeType = other.m_nProbeType;
    m_nVariant = other.m_nVariant;
    m_nIntervalMask = other.m_nIntervalMask;
    m_strLabel = other.m_strLabel;
    return *this;
}

bool CProbe::operator==(const CProbe& other) const
{
    return m_nMeasurementType == other.m_nMeasurementType && m_nProbeType == other.m_nProbeType &&
           m_nVariant == other.m_nVariant && m_nIntervalMask == other.m_nIntervalMask &&
           m_strLabel == other.m_strLabel;
}

void CProbe::SetIntervalMaskBit(int bit, int on)
{
    if (bit < 0 || bit > 31)
        return;
    if (on)
        m_nIntervalMask |= 1u << bit;
    else
        m_nIntervalMask &= ~(1u << bit);
}

int CProbe::IsIntervalMaskBitSet(int bit) const
{
    if (bit < 0 || bit > 31)
        return 0;
    return (m_nIntervalMask >> bit) & 1u;
}

bool CProbe::IsStandardProbeType() const
{
    return ::IsStandardProbeType(m_nProbeType);
}

int CProbe::IsInUse(int channelSet) const
{
    // Channel set 3 asks bit 3; set 0 answers 1 before bit 0 is looked at, even with an empty
    // mask.
    return channelSet == 0 ? 1 : IsIntervalMaskBitSet(channelSet);
}

void CProbe::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CProbe));
        ar << m_nMeasurementType << m_nProbeType << m_nVariant << m_nIntervalMask << m_strLabel;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CProbe), &schema);
    if (schema < 1 || schema > 2)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_nMeasurementType >> m_nProbeType >> m_nVariant >> m_nIntervalMask >> m_strLabel;
    // A schema 1 mask counts only as zero or not: 0x0004 loads as 0xFFFF, 0 stays 0.
    if (schema < 2 && m_nIntervalMask != 0)
        m_nIntervalMask = 0xFFFF;
}
