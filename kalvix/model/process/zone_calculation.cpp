#include "kalvix/model/process/zone_calculation.h"

#include "kalvix/model/documents/model_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CZoneCalculation, CObject, 3 | VERSIONABLE_SCHEMA)

CZoneCalculation::CZoneCalculation() : m_ranges(1) {}

CZoneCalculation::CZoneCalculation(const CZoneCalculation& other) : CObject()
{
    CopyFrom(other);
}

CZoneCalculation& CZoneCalculation::operator=(const CZoneCalculation& other)
{
    CopyFrom(other);
    return *this;
}

void CZoneCalculation::CopyFrom(const CZoneCalculation& other)
{
    if (this == &other)
        return;
    m_nType = other.m_nType;
    m_ranges = other.m_ranges;
    m_nLiveRunOption = other.m_nLiveRunOption;
}

void CZoneCalculation::CopyTo(CZoneCalculation* other) const
{
    if (other && other != this)
        other->CopyFrom(*this);
}

bool CZoneCalculation::operator==(const CZoneCalculation& other) const
{
    if (this == &other)
        return true;
    return m_nType == other.m_nType && m_ranges == other.m_ranges && m_nLiveRunOption == other.m_nLiveRunOption;
}

void CZoneCalculation::GetRange(int& first, int& last, int index) const
{
    first = last = 0;
    if (index < 0 || index >= GetRangeCount())
        return;
    first = m_ranges[static_cast<std::size_t>(index)].first;
    last = m_ranges[static_cast<std::size_t>(index)].last;
}

void CZoneCalculation::SetRange(int first, int last, int index)
{
    if (index >= 0 && index < GetRangeCount())
        m_ranges[static_cast<std::size_t>(index)] = {first, last};
}

bool CZoneCalculation::ContainsRange(int first, int last) const
{
    for (const SZoneCalcIndices& range : m_ranges)
        if (range.first == first && range.last == last)
            return true;
    return false;
}

void CZoneCalculation::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CZoneCalculation));
        const int single = m_ranges.empty() ? 0 : m_ranges.front().first;
        ar << m_nType << single << m_nLiveRunOption << 0 << static_cast<int>(m_ranges.size());
        for (const SZoneCalcIndices& range : m_ranges)
            ar << range.first << range.last;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CZoneCalculation), &schema);
    if (schema < 1 || schema > 3)
        AfxThrowArchiveException(CArchiveException::badSchema);
    int type = 0;
    int single = 0;
    int option = 0;
    ar >> type >> single >> option;
    std::vector<SZoneCalcIndices> ranges{{single, single}};
    if (schema >= 2) {
        int listCount = 0;
        ar >> listCount;
        if (listCount > 0) {
            listCount = CModelStorage::CheckCount(listCount);
            ranges.clear();
            for (int i = 0; i < listCount; ++i) {
                int zone = 0;
                ar >> zone;
                ranges.push_back({zone, zone});
            }
        }
    }
    if (schema >= 3) {
        int rangeCount = 0;
        ar >> rangeCount;
        if (rangeCount > 0) {
            rangeCount = CModelStorage::CheckCount(rangeCount);
            ranges.clear();
            for (int i = 0; i < rangeCount; ++i) {
                SZoneCalcIndices range;
                ar >> range.first >> range.last;
                ranges.push_back(range);
            }
        }
    }
    m_nType = type;
    m_nLiveRunOption = option;
    m_ranges = std::move(ranges);
}
