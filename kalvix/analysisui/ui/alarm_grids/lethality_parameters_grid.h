// CLethalityParametersGrid: the lethality sets of an F0 analysis, one row
// per set: its name, reference temperature, z value and decimal reduction
// time.
#pragma once

#include "grid/grid.h"

class CF0AnalysisParameters;
class CUnitsFormatter;

class CLethalityParametersGrid : public CGXGrid
{
    Q_OBJECT
public:
    void FillLethalitySets();
    void StoreLethalitySets();
    void AddLethalitySet();
    // 1 when a row was deleted.
    int DeleteCurrentLethalitySet();
    void SetTimeColumnEnabled(BOOL enabled);
    BOOL IsPlaceholderShown() const { return m_bPlaceholderShown; }

    CUnitsFormatter* m_pUnitsFormatter = nullptr;
    CF0AnalysisParameters* m_pF0Parameters = nullptr;
    int m_bPlaceholderShown = 0;
    int m_nMaxRows = 6;
    CRect m_rcFit;
    int m_bEditable = 1;

protected:
    void MakeLethalityRow(int row, double reference, double z, long long decimalReduction, const CString& name);
    void AddPlaceholderRow();
    void RemovePlaceholderRow();
    void ResizeToRows();
};
