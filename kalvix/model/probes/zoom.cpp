/*
 * Implements the time and value rectangle: comparing, overlapping, clipping, widening and storing
 * it, and finding which of several rectangles a time falls in. An extent search starts from
 * Empty() and feeds each rectangle to UnionWith; IntersectWith then cuts a rectangle down to
 * another. The bounds are plain values with no enforced order, so a reversed rectangle can exist
 * and callers have to expect one. The three FindZoomIndexAtTime overloads share the single search
 * over a raw array.
 */
#include "kalvix/model/probes/zoom.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "platform/afx/archive.h"
#include "platform/afx/collections.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CZoom, CObject, 1 | VERSIONABLE_SCHEMA)

CZoom::CZoom(const CMilliseconds& start, const CMilliseconds& end, double low, double high)
    : m_start(start), m_end(end), m_dLow(low), m_dHigh(high)
{
}

CZoom::CZoom(const CZoom& other)
    : CObject(), m_start(other.m_start), m_end(other.m_end), m_dLow(other.m_dLow), m_dHigh(other.m_dHigh)
{
}

CZoom& CZoom::operator=(const CZoom& other)
{
    if (this != &other)
        Set(other.m_start, other.m_end, other.m_dLow, other.m_dHigh);
    return *this;
}

// Start is the highest 32-bit value and end the lowest, so the first UnionWith replaces both:
// empty joined with 100 to 200 ms gives 100 to 200 ms.
CZoom CZoom::Empty()
{
    return CZoom(CMilliseconds(kEmptyStart), CMilliseconds(kEmptyEnd), kEmptyLow, kEmptyHigh);
}

void CZoom::Set(const CMilliseconds& start, const CMilliseconds& end, double low, double high)
{
    m_start = start;
    m_end = end;
    m_dLow = low;
    m_dHigh = high;
}

bool CZoom::operator==(const CZoom& other) const
{
    return IsEqualDouble(m_dHigh, other.m_dHigh, true) && IsEqualDouble(m_dLow, other.m_dLow, true) &&
           IsEqualDouble(m_end.GetMillisecondsAsDouble(), other.m_end.GetMillisecondsAsDouble(), true) &&
           IsEqualDouble(m_start.GetMillisecondsAsDouble(), other.m_start.GetMillisecondsAsDouble(), true);
}

// Expects t1 <= t2. Touching counts: a zoom of 100 to 200 ms overlaps the range 200 to 300 ms.
// With t1 equal to t2 the test becomes containment, which is how ContainsTime uses it.
bool CZoom::OverlapsTimeRange(const CMilliseconds& t1, const CMilliseconds& t2) const
{
    return t1 <= m_end && t2 >= m_start;
}

bool CZoom::OverlapsValueRange(double a, double b) const
{
    return a <= m_dHigh && b >= m_dLow;
}

bool CZoom::Overlaps(const CMilliseconds& t1, const CMilliseconds& t2, double a, double b) const
{
    return OverlapsTimeRange(t1, t2) && OverlapsValueRange(a, b);
}

// The four bounds are handled one by one, so the other zoom may limit just one side. Clipping 0 to
// 100 ms by 200 to 300 ms moves the start to 200 and leaves the end at 100, the reversed result
// that marks no overlap.
void CZoom::IntersectWith(const CZoom* other, bool clipTimes, bool clipValues)
{
    if (!other)
        return;
    if (clipTimes) {
        if (other->m_start.GetMilliseconds() != kEmptyStart && m_start < other->m_start)
            m_start = other->m_start;
        if (other->m_end.GetMilliseconds() != kEmptyEnd && m_end > other->m_end)
            m_end = other->m_end;
    }
    if (clipValues) {
        if (other->m_dLow != kEmptyLow && other->m_dLow > m_dLow)
            m_dLow = other->m_dLow;
        if (other->m_dHigh != kEmptyHigh && other->m_dHigh < m_dHigh)
            m_dHigh = other->m_dHigh;
    }
}

// Needs no test for empty bounds: the start of an empty zoom is too high, and its end too low, to
// widen a window of 32-bit times.
void CZoom::UnionWith(const CZoom* other, bool widenTimes, bool widenValues)
{
    if (!other)
        return;
    if (widenTimes) {
        if (other->m_start < m_start)
            m_start = other->m_start;
        if (other->m_end > m_end)
            m_end = other->m_end;
    }
    if (widenValues) {
        if (other->m_dLow < m_dLow)
            m_dLow = other->m_dLow;
        if (other->m_dHigh > m_dHigh)
            m_dHigh = other->m_dHigh;
    }
}

void CZoom::Serialize(CArchive& ar)
{
    // The field order is the stored format, so both branches must list the fields alike.
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CZoom));
        ar << m_start << m_end << m_dLow << m_dHigh;
        return;
    }
    // Every schema of the record holds the same four fields.
    ar.ReadClass(RUNTIME_CLASS(CZoom));
    ar >> m_start >> m_end >> m_dLow >> m_dHigh;
}

// The order of the bounds is not examined, so a reversed window can still count as valid.
bool IsZoomValid(const CZoom* zoom)
{
    if (!zoom)
        return true;
    if (!IsValidValue(zoom->GetLowValue()) || !IsValidValue(zoom->GetHighValue()))
        return false;
    return zoom->GetStartTime().GetMilliseconds() != CZoom::kEmptyEnd &&
           zoom->GetEndTime().GetMilliseconds() != CZoom::kEmptyEnd;
}

int FindZoomIndexAtTime(const CMilliseconds& t, const CZoom* zooms, int count, bool clamp)
{
    if (!zooms || count <= 0)
        return -1;
    // Windows 0 to 10 and 20 to 30: time 15 gives 1, and time 35 gives -1, or 1 with clamp. Where
    // two windows share a bound, the earlier one wins because the loop returns at the first match.
    for (int i = 0; i < count; ++i) {
        const CZoom& zoom = zooms[i];
        if (clamp) {
            if (i == 0 && t < zoom.GetStartTime())
                return 0;
            if (i == count - 1 && t > zoom.GetEndTime())
                return i;
        }
        if (i > 0 && t > zooms[i - 1].GetEndTime() && t < zoom.GetStartTime())
            return i;
        if (zoom.GetStartTime() <= t && t <= zoom.GetEndTime())
            return i;
    }
    return -1;
}

int FindZoomIndexAtTime(const CMilliseconds& t, const CArray<CZoom, const CZoom&>* zooms, bool clamp)
{
    if (!zooms)
        return -1;
    return FindZoomIndexAtTime(t, zooms->GetData(), static_cast<int>(zooms->GetSize()), clamp);
}

// An empty vector ends in the shared search's count test and gives -1, whatever data() returns.
int FindZoomIndexAtTime(const CMilliseconds& t, const std::vector<CZoom>* zooms, bool clamp)
{
    if (!zooms)
        return -1;
    return FindZoomIndexAtTime(t, zooms->data(), static_cast<int>(zooms->size()), clamp);
}
