// The colours of overlaid runs: one row per run number with the palette
// colour its traces are outlined in, picked with the palette picker. The
// probe colours change only on OK.
#pragma once

#include "platform/ui/dialog.h"

#include <memory>

class CGXGrid;
class CProbeColors;
class CSelectColorDlg;

class CSelectOverlayOutlineColorsDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 3412;
    static constexpr int kGridId = 1894;
    static constexpr int kVisibleRows = 10;

    explicit CSelectOverlayOutlineColorsDlg(QWidget* parent = nullptr);
    ~CSelectOverlayOutlineColorsDlg() override;

    // The colours edited (not owned); without them nothing is shown.
    void SetProbeColors(CProbeColors* colours) { m_pColours = colours; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnGridCellClicked(int row, int column);
    void OnColorSelected();
    void ClosePicker();

    CGXGrid* GetGrid() const { return m_pGrid.get(); }
    CSelectColorDlg* GetPicker() const { return m_pPicker; }

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    CProbeColors* m_pColours = nullptr;
    std::unique_ptr<CGXGrid> m_pGrid;
    CSelectColorDlg* m_pPicker = nullptr;
    int m_nPickerRow = -1;
};
