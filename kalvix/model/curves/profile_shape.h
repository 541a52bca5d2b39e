// A coarse description of one probe's trace (characteristic points and a
// fitted slope) used to group probes whose traces look alike. Never stored.
#pragma once

#include "platform/afx/object.h"

#include <cstdint>
#include <functional>
#include <vector>

class CProfileShape : public CObject
{
public:
    CProfileShape() = default;

    void SetSampleCount(int count) { m_nSampleCount = count; }
    int GetSampleCount() const { return m_nSampleCount; }
    int GetPointCount() const { return m_nPointCount; }
    void SetPointCount(int count);
    // Negative indices throw the invalid-argument exception.
    void SetPoint(int index, std::uint32_t position, double value);
    bool GetPoint(int index, std::uint32_t& position, double& value) const;
    void SetSlope(double slope) { m_dSlope = slope; }
    double GetSlope() const { return m_dSlope; }

    void AddGroupMember(int probeIndex) { m_groupMembers.push_back(probeIndex); }
    int GetGroupMember(int index) const;   // -1 past the end
    int GetGroupMemberCount() const { return static_cast<int>(m_groupMembers.size()); }
    void SetGrouped(int grouped) { m_bGrouped = grouped; }
    int IsGrouped() const { return m_bGrouped; }

    bool Matches(const CProfileShape& other) const;

    // Groups of alike shapes, walked in order: each shape not yet grouped
    // for which `starts` holds opens a group, records the later shapes it
    // matches as its members and marks them grouped. With `joinOnce` a shape
    // already in a group joins no other. Each group lists its opening shape
    // first, then its members.
    static std::vector<std::vector<int>> Group(std::vector<CProfileShape>& shapes,
                                               const std::function<bool(int)>& starts, bool joinOnce);

private:
    int m_nSampleCount = 0;
    int m_nPointCount = 0;
    std::vector<std::uint32_t> m_positions;
    std::vector<double> m_values;
    std::vector<int> m_groupMembers;
    int m_bGrouped = 0;
    double m_dSlope = 0.0;
};
