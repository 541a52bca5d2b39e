// A reflow target profile as a chain of regions laid end to end in time,
// with the reflow region that carries the peak requirements.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <vector>

class CRegion;
class CReflowRegion;
class CStructuredStorage;

class CTargetProfileEditParameters : public CObject
{
    DECLARE_SERIAL(CTargetProfileEditParameters)
public:
    CTargetProfileEditParameters();
    CTargetProfileEditParameters(const CTargetProfileEditParameters& other);
    CTargetProfileEditParameters& operator=(const CTargetProfileEditParameters& other);
    ~CTargetProfileEditParameters() override;

    int GetRegionCount() const { return static_cast<int>(m_regions.size()); }
    int AddRegion(CRegion* region);                  // -1 for null
    int InsertRegion(CRegion* region, int index);    // -1 for null or a negative index
    bool RemoveRegion(int index);
    void RemoveAllRegions();
    CRegion* GetRegion(int index) const;
    CReflowRegion* GetReflowRegion() const;

    CMilliseconds GetTotalDuration() const;
    bool GetRegionStartTime(int index, CMilliseconds& start) const;
    // The region that holds the time (a boundary belongs to the earlier one), -1 for none.
    int FindRegionAtTime(const CMilliseconds& time) const;
    // Where the chain rises through and falls back through the liquidus.
    bool GetLiquidusCrossings(CMilliseconds& riseTime, CMilliseconds& fallTime, int& riseRegion,
                              int& fallRegion) const;
    bool GetLowestRegionSlope(double& slope) const;
    bool GetHighestRegionSlope(double& slope) const;

    void Serialize(CArchive& ar) override;

    // The class of a stored region, from the class records at the start of
    // its bytes: the region's base part comes first, followed by the record
    // of the derived class when there is one. Null when the bytes do not
    // hold a region. The records are read rather than the bytes searched for
    // a class name, which a region's name or another text field may hold.
    static const CRuntimeClass* StoredRegionClass(const std::vector<unsigned char>& bytes);

    CString m_strText1;
    CString m_strText2;
    CString m_strText3;
    std::vector<CRegion*> m_regions;   // owned; entries may be null
    int m_nCreationMethod = 0;

private:
    void StoreRegions(CStructuredStorage* storage);
    void LoadRegions(CStructuredStorage* storage, int count);
};
