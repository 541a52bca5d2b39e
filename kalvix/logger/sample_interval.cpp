#include "kalvix/logger/sample_interval.h"

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CSampleInterval, CObject, 1)

CSampleInterval::CSampleInterval(const CSampleInterval& other)
    : CObject(), m_interval(other.m_interval), m_nFirstSampleIndex(other.m_nFirstSampleIndex),
      m_startTime(other.m_startTime)
{
}

CSampleInterval& CSampleInterval::operator=(const CSampleInterval& other)
{
    m_interval = other.m_interval;
    m_nFirstSampleIndex = other.m_nFirstSampleIndex;
    m_startTime = other.m_startTime;
    return *this;
}

bool CSampleInterval::operator==(const CSampleInterval& other) const
{
    return m_interval == other.m_interval && m_nFirstSampleIndex == other.m_nFirstSampleIndex &&
           m_startTime == other.m_startTime;
}

void CSampleInterval::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CSampleInterval));
        ar << m_interval << m_nFirstSampleIndex << m_startTime;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CSampleInterval), &schema);
    if (schema != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_interval >> m_nFirstSampleIndex >> m_startTime;
}
