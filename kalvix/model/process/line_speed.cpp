/*
 * Holds and stores the line's speeds and the positions where they begin, in two lists that belong
 * together by index but are sized separately. SetSpeedCount and SetPositionCount each refill their
 * own list with defaults, so both counts have to be set before the values are filled in. The
 * indexed setters never grow a list; only AddSpeed appends. The mode is a separate field that
 * AddSpeed and RemoveSpeed leave alone, so it can differ from what the speed count suggests.
 */
#include "kalvix/model/process/line_speed.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/model_archive_internal.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CLineSpeed, CObject, 2 | VERSIONABLE_SCHEMA)

namespace {

CMillimeters ZeroMm()
{
    return CMillimeters(0.0, kLengthMillimeters);
}

}  // namespace

// One position and one speed, so index 0 is valid from the start.
CLineSpeed::CLineSpeed() : m_positions(1, ZeroMm()), m_speeds(1, kDefaultSpeed) {}

CLineSpeed::CLineSpeed(const CLineSpeed& other) : CObject()
{
    *this = other;
}

CLineSpeed& CLineSpeed::operator=(const CLineSpeed& other)
{
    if (this != &other) {
        m_nMode = other.m_nMode;
        m_positions = other.m_positions;
        m_speeds = other.m_speeds;
    }
    return *this;
}

bool CLineSpeed::operator==(const CLineSpeed& other) const
{
    if (this == &other)
        return true;
    if (m_nMode != other.m_nMode || m_positions.size() != other.m_positions.size() ||
        m_speeds.size() != other.m_speeds.size())
        return false;
    for (std::size_t i = 0; i < m_positions.size(); ++i)
        if (std::fabs(m_positions[i].GetMillimeters() - other.m_positions[i].GetMillimeters()) > 1e-7)
            return false;
    for (std::size_t i = 0; i < m_speeds.size(); ++i)
        if (RoundToDecimals(m_speeds[i], 4) != RoundToDecimals(other.m_speeds[i], 4))
            return false;
    return true;
}

// Mode and positions are ignored: a single 0.01 matches 0.01, 0.01, 0.01, and 0.01, 0.02 matches
// 0.01, 0.02, 0.02.
bool CLineSpeed::HasSameSpeeds(const CLineSpeed& other) const
{
    if (this == &other)
        return true;
    // An empty list has no last speed to repeat, and size() - 1 would wrap around below. Two
    // distinct objects without speeds therefore count as different.
    if (m_speeds.empty() || other.m_speeds.empty())
        return false;
    const std::size_t n = std::max(m_speeds.size(), other.m_speeds.size());
    for (std::size_t i = 0; i < n; ++i) {
        const double a = m_speeds[std::min(i, m_speeds.size() - 1)];
        const double b = other.m_speeds[std::min(i, other.m_speeds.size() - 1)];
        if (!IsEqualDouble(RoundToDecimals(a, 4), RoundToDecimals(b, 4), true))
            return false;
    }
    return true;
}

double CLineSpeed::GetSpeed(int index) const
{
    CheckIndex(index);
    return index < GetSpeedCount() ? m_speeds[static_cast<std::size_t>(index)] : 0.0;
}

CMillimeters CLineSpeed::GetPosition(int index) const
{
    CheckIndex(index);
    return index < GetPositionCount() ? m_positions[static_cast<std::size_t>(index)] : ZeroMm();
}

// On false, `speed` and `position` keep the caller's values.
bool CLineSpeed::GetSpeedAndPosition(int index, double& speed, CMillimeters& position) const
{
    CheckIndex(index);
    if (index >= GetSpeedCount() || index >= GetPositionCount())
        return false;
    speed = m_speeds[static_cast<std::size_t>(index)];
    position = m_positions[static_cast<std::size_t>(index)];
    return true;
}

bool CLineSpeed::SetSpeed(int index, double speed)
{
    CheckIndex(index);
    if (index >= GetSpeedCount())
        return false;
    m_speeds[static_cast<std::size_t>(index)] = speed;
    return true;
}

bool CLineSpeed::SetSpeedAndPosition(int index, double speed, const CMillimeters& position)
{
    CheckIndex(index);
    if (index >= GetSpeedCount() || index >= GetPositionCount())
        return false;
    m_speeds[static_cast<std::size_t>(index)] = speed;
    m_positions[static_cast<std::size_t>(index)] = position;
    return true;
}

void CLineSpeed::SetPosition(int index, const CMillimeters& position)
{
    CheckIndex(index);
    if (index < GetPositionCount())
        m_positions[static_cast<std::size_t>(index)] = position;
}

// A bad index, even a negative one, is ignored here. Later speeds move down one place while the
// positions stay, so speed i + 1 now pairs with position i.
void CLineSpeed::RemoveSpeed(int index)
{
    if (index >= 0 && index < GetSpeedCount())
        m_speeds.erase(m_speeds.begin() + index);
}

// Existing speeds are lost even if the count is unchanged, and a count of 0 or less leaves none.
// Positions are not touched.
void CLineSpeed::Initialise(int mode, int count)
{
    m_speeds.clear();
    m_nMode = mode;
    if (count > 0)
        m_speeds.assign(static_cast<std::size_t>(count), kDefaultSpeed);
}

// A count of 0 empties the list and selects single mode; a negative one changes nothing.
void CLineSpeed::SetSpeedCount(int count)
{
    if (count < 0)
        return;
    Initialise(count > 1 ? modeMulti : modeSingle, count);
}

// A count of 0 or less is ignored, so this never empties the list.
void CLineSpeed::SetPositionCount(int count)
{
    if (count <= 0)
        return;
    m_positions.assign(static_cast<std::size_t>(count), ZeroMm());
}

void CLineSpeed::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CLineSpeed));
        ar << m_nMode << static_cast<int>(m_positions.size());
        for (const CMillimeters& position : m_positions)
            ar << position;
        ar << static_cast<int>(m_speeds.size());
        for (double speed : m_speeds)
            ar << speed;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CLineSpeed), &schema);
    if (schema < 1 || schema > 2)
        AfxThrowArchiveException(CArchiveException::badSchema);
    // Everything is read into locals and moved into the members at the end, so an exception part
    // way leaves the object as it was.
    int mode = 0;
    int positionCount = 0;
    ar >> mode >> positionCount;
    positionCount = CModelStorage::CheckCount(positionCount);
    std::vector<CMillimeters> positions(static_cast<std::size_t>(positionCount), ZeroMm());
    // Schema 1 stores the number of positions but not their values; they stay at 0 mm and the
    // speed count follows directly.
    if (schema >= 2)
        for (CMillimeters& position : positions)
            ar >> position;
    int speedCount = 0;
    ar >> speedCount;
    speedCount = CModelStorage::CheckCount(speedCount);
    std::vector<double> speeds(static_cast<std::size_t>(speedCount), 0.0);
    for (double& speed : speeds)
        ar >> speed;
    m_nMode = mode;
    m_positions = std::move(positions);
    m_speeds = std::move(speeds);
}
