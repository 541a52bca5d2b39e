/*
 * Decides whether two coarse traces look alike and gathers alike ones into groups. Matches
 * compares two shapes point by point, by value and by relative place along the trace, and then by
 * the angle of their slopes. Group runs Matches between an opening shape and the shapes after it,
 * and keeps its progress in the shapes themselves through the grouped flag and the member list.
 * Point count, points, sample count and slope must therefore be set before grouping.
 */
#include "kalvix/model/curves/profile_shape.h"

#include "kalvix/foundation/maths/line_fit.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "platform/afx/exceptions.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMaximumAngleDifference = 20.0;

bool IsMissingSlope(double slope)
{
    return std::fabs(slope - kUnboundedValue) <= 1e-9;
}

bool IsRising(double slope)
{
    return IsMissingSlope(slope) || slope >= 0.0;
}

// Where the point lies along the trace, 0 to 1; a trace of one sample or
// none has all its points at 0.
double RelativePosition(std::uint32_t position, int sampleCount)
{
    if (sampleCount <= 1)
        return 0.0;
    return static_cast<double>(position) / static_cast<double>(sampleCount - 1);
}

}  // namespace

void CProfileShape::SetPointCount(int count)
{
    if (count < 0)
        AfxThrowInvalidArgException();
    m_nPointCount = count;
    // Points set earlier are dropped, so the count comes before any SetPoint.
    m_positions.assign(static_cast<std::size_t>(count), 0);
    m_values.assign(static_cast<std::size_t>(count), 0.0);
}

void CProfileShape::SetPoint(int index, std::uint32_t position, double value)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    const auto i = static_cast<std::size_t>(index);
    // An index past the end is ignored, while a negative one throws.
    if (i >= m_positions.size() || i >= m_values.size())
        return;
    m_positions[i] = position;
    m_values[i] = value;
}

bool CProfileShape::GetPoint(int index, std::uint32_t& position, double& value) const
{
    if (index < 0)
        AfxThrowInvalidArgException();
    const auto i = static_cast<std::size_t>(index);
    if (i >= m_positions.size() || i >= m_values.size())
        return false;
    position = m_positions[i];
    value = m_values[i];
    return true;
}

int CProfileShape::GetGroupMember(int index) const
{
    if (index < 0)
        AfxThrowInvalidArgException();
    return index < GetGroupMemberCount() ? m_groupMembers[static_cast<std::size_t>(index)] : -1;
}

bool CProfileShape::Matches(const CProfileShape& other) const
{
    // A shape without points matches nothing, not even itself.
    if (m_nPointCount != other.m_nPointCount || m_nPointCount == 0)
        return false;
    const std::size_t n = std::min({m_values.size(), other.m_values.size(), m_positions.size(),
                                    other.m_positions.size(), static_cast<std::size_t>(m_nPointCount)});
    if (n < static_cast<std::size_t>(m_nPointCount))
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        const double larger = std::max(m_values[i], other.m_values[i]);
        const double smaller = std::min(m_values[i], other.m_values[i]);
        // The smaller value must reach four fifths of the larger: 100 and 80 pass, 100 and 79 do
        // not.
        if (smaller < larger - larger / 5.0)
            return false;
        const double a = RelativePosition(m_positions[i], m_nSampleCount);
        const double b = RelativePosition(other.m_positions[i], other.m_nSampleCount);
        if (std::fabs(a - b) > 0.5)
            return false;
    }
    const double angleA = SlopeToAngleFromVertical(m_dSlope);
    const double angleB = SlopeToAngleFromVertical(other.m_dSlope);
    // Slopes of one direction compare by difference, opposite ones by sum: angles of 8 and 11 pass
    // with 19, 12 and 11 fail with 23. A missing slope counts as rising.
    if (IsRising(m_dSlope) == IsRising(other.m_dSlope))
        return std::fabs(angleA - angleB) <= kMaximumAngleDifference;
    return angleA + angleB <= kMaximumAngleDifference;
}

std::vector<std::vector<int>> CProfileShape::Group(std::vector<CProfileShape>& shapes,
                                                   const std::function<bool(int)>& starts, bool joinOnce)
{
    std::vector<std::vector<int>> groups;
    const int n = static_cast<int>(shapes.size());
    for (int i = 0; i < n; ++i) {
        CProfileShape& shape = shapes[static_cast<std::size_t>(i)];
        // The flags are not reset here, so shapes grouped by an earlier call open no group. An
        // empty `starts` lets every ungrouped shape open one.
        if (shape.IsGrouped() || (starts && !starts(i)))
            continue;
        std::vector<int> group{i};
        shape.SetGrouped(1);
        for (int j = i + 1; j < n; ++j) {
            CProfileShape& other = shapes[static_cast<std::size_t>(j)];
            if (joinOnce && other.IsGrouped())
                continue;
            // Candidates are compared with the opening shape alone, so two members of a group need
            // not match each other.
            if (shape.Matches(other)) {
                shape.AddGroupMember(j);
                other.SetGrouped(1);
                group.push_back(j);
            }
        }
        groups.push_back(group);
    }
    return groups;
}
