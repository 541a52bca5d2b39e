// Whether an analysis is computed over the whole run, per oven zone or per
// listed stretch of zones.
#pragma once

#include "platform/afx/object.h"

#include <vector>

struct SZoneCalcIndices
{
    int first = 0;   // zones inside the oven, 0-based, both inclusive
    int last = 0;
    bool operator==(const SZoneCalcIndices& o) const { return first == o.first && last == o.last; }
};

class CZoneCalculation : public CObject
{
    DECLARE_SERIAL(CZoneCalculation)
public:
    enum Type { typePerZone = 0, typeWholeRun = 1, typeRanges = 2 };

    CZoneCalculation();
    CZoneCalculation(const CZoneCalculation& other);
    CZoneCalculation& operator=(const CZoneCalculation& other);
    ~CZoneCalculation() override = default;

    void CopyFrom(const CZoneCalculation& other);
    void CopyTo(CZoneCalculation* other) const;

    bool operator==(const CZoneCalculation& other) const;
    bool operator!=(const CZoneCalculation& other) const { return !(*this == other); }

    int GetCalculationType() const { return m_nType; }
    void SetCalculationType(int type) { m_nType = type; }
    int GetLiveRunOption() const { return m_nLiveRunOption; }
    void SetLiveRunOption(int option) { m_nLiveRunOption = option; }

    int GetRangeCount() const { return static_cast<int>(m_ranges.size()); }
    void GetRange(int& first, int& last, int index) const;   // 0, 0 out of range
    void SetRange(int first, int last, int index);
    void AddRange(int first, int last) { m_ranges.push_back({first, last}); }
    void ClearRanges() { m_ranges.clear(); }
    bool ContainsRange(int first, int last) const;

    void Serialize(CArchive& ar) override;

    int m_nType = typeWholeRun;
    std::vector<SZoneCalcIndices> m_ranges;
    int m_nLiveRunOption = 0;
};
