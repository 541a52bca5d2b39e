// The second page of a bake chart's settings: the colour and pattern of each
// cure window and of each overlap, the probes' marker symbols, the pass
// colour of the result grids and how the chart is drawn (lines joined,
// overlaps, the mean, the mean only). The window colours go into the
// sheet's copy of the display options as the page is left; OK hands them to
// the analysis, the mean switch to the bake charts of the run and its
// overlays, and the symbols and the pass colour to the program's settings.
#pragma once

#include "platform/afx/types.h"
#include "platform/ui/property_sheet.h"

#include <memory>

class CAnalysis;
class CAnalysisViewOptions;
class CBakeChartAnalysisDisplayOptions;
class CBCColorsGrid;
class CColorButton;
class CProbeColors;
class CProbeSymbolsGrid;
class CSelectColorDlg;

inline constexpr UINT IDD_BAKE_CHART_COLOURS_PAGE = 24104;

class CAnalysisPropertyPageBakeChartColors : public CPropertyPage
{
    Q_OBJECT
public:
    enum {
        IDC_PASS_COLOUR_BUTTON = 33579,
        IDC_LINES_JOINED = 33978,
        IDC_DISPLAY_OVERLAPS = 33981,
        IDC_DISPLAY_MEAN = 33998,
        IDC_MEAN_ONLY = 33507,
        IDC_WINDOW_COLOURS = 33955,
        IDC_OVERLAP_COLOURS = 33957,
        IDC_PROBE_SYMBOLS = 33958
    };
    static constexpr int kSymbolRows = 24;

    CAnalysisPropertyPageBakeChartColors(CAnalysis* analysis, CBakeChartAnalysisDisplayOptions* options);
    ~CAnalysisPropertyPageBakeChartColors() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // A click on the pass-colour button or on a colour cell of one of the
    // two grids (a second click on the same closes the picker).
    void OnPassColourClicked();
    bool OnColourCellClicked(CBCColorsGrid* grid, int row, int column);
    void OnColourSelected();
    void ClosePicker();
    CSelectColorDlg* GetPicker() const { return m_pPicker; }
    CBCColorsGrid* GetWindowGrid() const { return m_pWindowGrid.get(); }
    CBCColorsGrid* GetOverlapGrid() const { return m_pOverlapGrid.get(); }
    CProbeSymbolsGrid* GetSymbolsGrid() const { return m_pSymbolsGrid.get(); }
    CColorButton* GetPassButton() const { return m_pPassButton; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void hideEvent(QHideEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void FillColourGrid(CBCColorsGrid* grid, bool windows);
    void StoreColourGrid(CBCColorsGrid* grid, bool windows);

    CAnalysis* m_pAnalysis;
    CBakeChartAnalysisDisplayOptions* m_pOptions;
    CAnalysisViewOptions* m_pViewOptions = nullptr;
    const CProbeColors* m_pProbeColours = nullptr;
    COLORREF m_passColour = 0xFFFFFF;
    int m_bColoursEditable = 1;
    CColorButton* m_pPassButton = nullptr;
    std::unique_ptr<CBCColorsGrid> m_pWindowGrid;
    std::unique_ptr<CBCColorsGrid> m_pOverlapGrid;
    std::unique_ptr<CProbeSymbolsGrid> m_pSymbolsGrid;
    // The open picker and what it serves: the button, or a cell of a grid.
    CSelectColorDlg* m_pPicker = nullptr;
    bool m_bPickerForButton = false;
    CBCColorsGrid* m_pPickerGrid = nullptr;
    int m_nPickerRow = 0;
    int m_nPickerColumn = 0;
};
