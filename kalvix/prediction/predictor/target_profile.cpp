// The target profile's point operations.
#include "kalvix/prediction/predictor/target_profile.h"

#include <cmath>

// A point goes after those already at the same time: inserting time 10 into 0, 10, 10, 20 returns
// index 3.
int CTargetProfile::InsertAtTime(double time, double value)
{
    std::size_t i = 0;
    while (i < m_points.size() && m_points[i].time <= time)
        ++i;
    m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(i), SPoint{time, value});
    return static_cast<int>(i);
}

// An index out of range is ignored, so the -1 of a failed search may be passed in.
void CTargetProfile::Remove(int i)
{
    if (i >= 0 && i < GetCount())
        m_points.erase(m_points.begin() + i);
}

int CTargetProfile::FindFirstAtOrAbove(double value) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_points[static_cast<std::size_t>(i)].value >= value)
            return i;
    return -1;
}

int CTargetProfile::FindFirstEqual(double value) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (std::fabs(m_points[static_cast<std::size_t>(i)].value - value) <= 1e-9)
            return i;
    return -1;
}

int CTargetProfile::FindHighest() const
{
    int k = -1;
    for (int i = 0; i < GetCount(); ++i)
        if (k < 0 || m_points[static_cast<std::size_t>(i)].value > m_points[static_cast<std::size_t>(k)].value)
            k = i;
    return k;
}

// The first segment holding the time wins. The check after the loop serves a profile of one point,
// which has no segment, and a time just past the end. On false the output is left untouched.
bool CTargetProfile::GetValueAt(double time, double* value) const
{
    for (std::size_t i = 0; i + 1 < m_points.size(); ++i)
    {
        const SPoint& a = m_points[i];
        const SPoint& b = m_points[i + 1];
        if (time >= a.time && time <= b.time)
        {
            *value = b.time > a.time ? a.value + (b.value - a.value) * (time - a.time) / (b.time - a.time) : b.value;
            return true;
        }
    }
    if (!m_points.empty() && std::fabs(time - m_points.back().time) <= 1e-9)
    {
        *value = m_points.back().value;
        return true;
    }
    return false;
}

// For points (0, 20), (100, 220), (200, 120) and level 170 the rise is at 75 and the fall at 150.
// A trace that never drops again falls at its last point's time, and a later fall replaces an
// earlier one.
bool CTargetProfile::GetCrossings(double level, double* rise, double* fall) const
{
    bool risen = false;
    for (std::size_t i = 0; i < m_points.size(); ++i)
    {
        const SPoint& b = m_points[i];
        const SPoint* a = i > 0 ? &m_points[i - 1] : nullptr;
        // The first point has no predecessor, so a trace that starts at or above the level rises
        // at that point's own time.
        auto at = [&]() {
            return a && b.value != a->value ? a->time + (level - a->value) * (b.time - a->time) / (b.value - a->value)
                                            : b.time;
        };
        if (!risen && b.value >= level)
        {
            *rise = at();
            *fall = m_points.back().time;
            risen = true;
        }
        else if (risen && a && a->value >= level && b.value < level)
            *fall = at();
    }
    return risen;
}
