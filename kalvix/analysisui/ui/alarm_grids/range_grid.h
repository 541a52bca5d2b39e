// CRangeGrid: the temperature ranges of a rise/fall analysis, one row per
// range with its name and its lower and upper temperature, and optionally
// the range's seven display flags. The lower temperature is kept below the
// upper one as the user types.
#pragma once

#include "grid/grid.h"

class CRiseFallAnalysisDisplayOptions;
class CRiseFallAnalysisParameters;
class CRiseFallRange;
struct CRangeDisplayOptions;
class CUnitsFormatter;

class CRangeGrid : public CGXGrid
{
    Q_OBJECT
public:
    void FillGrid();
    void StoreRanges();
    void AddRangeRow();
    // 1 when a row was deleted.
    int DeleteCurrentRange();
    // The owner's cell-stored notification from this grid.
    void OnCellStored(int row, int col);
    // The owner's right-click notification on an enabled cell.
    void OnCheckBoxRightClick(int row, int col);
    void AddPlaceholderRow();
    void RemovePlaceholderRow();
    void FillRangeRow(int row, const CRiseFallRange* range, const CRangeDisplayOptions* flags);
    void ResizeToRows();

    CUnitsFormatter* m_pUnitsFormatter = nullptr;
    CRiseFallAnalysisParameters* m_pRiseFallParameters = nullptr;
    CRiseFallAnalysisDisplayOptions* m_pDisplayOptions = nullptr;
    int m_nMaxVisibleRows = 5;
    CRect m_rcFit;
    int m_bEditable = 1;
    int m_bPlaceholderShown = 1;
    int m_bUpperFirst = 0;
    int m_bShowNameColumn = 1;
    int m_bShowDisplayColumns = 0;
    int m_bShowColumn6 = 0;
    int m_bShowColumn9 = 0;
    int m_bAltPlaceholderText = 0;

    int LowerCol() const { return m_bUpperFirst ? 3 : 2; }
    int UpperCol() const { return m_bUpperFirst ? 2 : 3; }

protected:
    BOOL IsShownFlagColumn(int col) const;
};
