/*
 * Copies, compares and archives a pair of time and value points. Saving writes the start point and
 * then the end point, each as two doubles; loading runs ReadPoint twice in that same order and
 * throws on an unknown schema or an impossible time.
 */
#include "kalvix/model/run/records/slope_marker.h"

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CSlopeMarker, CObject, 1 | VERSIONABLE_SCHEMA)

CSlopeMarker::CSlopeMarker(const CSlopeMarker& other) : CObject()
{
    *this = other;
}

CSlopeMarker& CSlopeMarker::operator=(const CSlopeMarker& other)
{
    if (this != &other) {
        m_start = other.m_start;
        m_end = other.m_end;
    }
    return *this;
}

int CSlopeMarker::IsEqual(const CSlopeMarker& other) const
{
    return this == &other || (m_start == other.m_start && m_end == other.m_end);
}

namespace {

void ReadPoint(CArchive& ar, CTimeMeasurementPair& point)
{
    double time = 0.0;
    double value = 0.0;
    ar >> time >> value;
    // A damaged time (not a number, or beyond what a time can hold) would
    // make the conversion undefined: refuse the record.
    if (!(time > -9.2e18 && time < 9.2e18))
        AfxThrowArchiveException(CArchiveException::genericException);
    // The point is set only after its time has passed the check, so a refused point keeps its old
    // content; when the second is refused, the first has already been replaced.
    CMilliseconds t;
    t.SetMillisecondsFromDouble(time);
    point.Set(t, value);
}

}  // namespace

void CSlopeMarker::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CSlopeMarker));
        ar << m_start.GetTime().GetMillisecondsAsDouble() << m_start.GetValue();
        ar << m_end.GetTime().GetMillisecondsAsDouble() << m_end.GetValue();
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CSlopeMarker), &schema);
    if (schema != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ReadPoint(ar, m_start);
    ReadPoint(ar, m_end);
}
