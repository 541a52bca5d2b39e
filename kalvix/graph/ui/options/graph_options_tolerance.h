// The tolerance page of the graph options: the master switch of the
// tolerance curves and, per curve, whether its initial profile and its
// inner and outer boundaries are drawn and in which colours. The page
// writes the graph options only on OK.
#pragma once

#include "platform/afx/types.h"
#include "platform/ui/property_sheet.h"

#include <memory>

class CGlobalOptions;
class CGraphOptions;
class CGXGrid;
class CProbeColors;
class CSelectColorDlg;

inline constexpr UINT IDD_GRAPH_OPTIONS_TOLERANCE = 844;
inline constexpr int IDC_GOT_LABEL = 2763;
inline constexpr int IDC_GOT_CURVES_VISIBLE = 1802;
inline constexpr int IDC_GOT_GRID = 2757;

class CGraphOptionsTolerance : public CPropertyPage
{
    Q_OBJECT
public:
    explicit CGraphOptionsTolerance(CGlobalOptions* options = nullptr);
    ~CGraphOptionsTolerance() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // A check box of a curve was stored: the last shown part of a curve
    // stays shown.
    void OnGridCellChanged(int row, int column);
    // A colour cell opens the picker; the same cell again closes it.
    void OnGridClick(int row, int column);
    void OnColorSelected();
    void ClosePicker();

    CGXGrid* GetGrid() const { return m_pGrid.get(); }
    CSelectColorDlg* GetPicker() const { return m_pPicker; }
    int GetPickerRow() const { return m_nPickerRow; }
    int GetPickerColumn() const { return m_nPickerColumn; }

protected:
    void hideEvent(QHideEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void FillGrid();

    CGlobalOptions* m_pOptions;
    CGraphOptions* m_pGraphOptions = nullptr;
    CProbeColors* m_pProbeColors = nullptr;
    std::unique_ptr<CGXGrid> m_pGrid;
    CSelectColorDlg* m_pPicker = nullptr;
    int m_nPickerRow = -1;
    int m_nPickerColumn = -1;
    bool m_bFilling = false;
};
