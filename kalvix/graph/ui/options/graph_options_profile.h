// The main page of the graph options: what the profile chart shows (grid
// lines, oven zones and their limits, bars, bands, memos, probe key, zoom
// behaviour), the chart's background colour, the overlay outline switch
// and a grid with one row per probe giving its colour, line style, line
// thickness and (optionally) symbol. Reduced to the probe grid it is the
// whole graph options of the trend charts.
//
// The page reads and writes the graph options of the global options
// directly, but only on OK: until then its controls hold the values.
#pragma once

#include "platform/afx/types.h"
#include "platform/ui/property_sheet.h"

#include <memory>

class CColorButton;
class CGlobalOptions;
class CGraphOptions;
class CGXGrid;
class CProbeColors;
class CSelectColorDlg;

inline constexpr UINT IDD_GRAPH_OPTIONS_PROFILE = 840;
inline constexpr UINT IDD_GRAPH_OPTIONS_PROFILE_FURNACE = 3131;

// Controls of the page (by the option each one edits).
inline constexpr int IDC_GOP_REFLOW_ZONE = 2755;
inline constexpr int IDC_GOP_PROFILE_ZONES = 2753;
inline constexpr int IDC_GOP_ELEMENTS_LABEL = 4865;
inline constexpr int IDC_GOP_GRID_LABEL = 4867;
inline constexpr int IDC_GOP_OVERLAY_LABEL = 4868;
inline constexpr int IDC_GOP_ZONES_FRAME = 4866;
inline constexpr int IDC_GOP_ZOOM_FRAME = 4869;
inline constexpr int IDC_GOP_BACKGROUND = 5496;
inline constexpr int IDC_GOP_COLOURED_BORDERS = 5497;
inline constexpr int IDC_GOP_OUTLINE_COLOURS = 5498;
inline constexpr int IDC_GOP_GRID_LINES = 1800;
inline constexpr int IDC_GOP_OVEN_BAR = 1828;
inline constexpr int IDC_GOP_THRESHOLDS = 2763;
inline constexpr int IDC_GOP_LIQUIDUS = 2754;
inline constexpr int IDC_GOP_OVEN_ZONES = 2750;
inline constexpr int IDC_GOP_ZONE_LIMITS = 2751;
inline constexpr int IDC_GOP_NUMERICAL_LIMITS = 5486;
inline constexpr int IDC_GOP_VERTICAL_LABELS = 2752;
inline constexpr int IDC_GOP_MEMOS = 1792;
inline constexpr int IDC_GOP_MIMIC_BAR = 4778;
inline constexpr int IDC_GOP_QI_BAND = 4791;
inline constexpr int IDC_GOP_CARRIER_PROBES = 1822;
inline constexpr int IDC_GOP_PROBE_KEY = 2756;
inline constexpr int IDC_GOP_OVEN_FULL_ZOOM = 1891;
inline constexpr int IDC_GOP_EXCLUDE_DISABLED = 1892;
inline constexpr int IDC_GOP_PROBE_GRID = 2749;

// Opens the modeless palette picker under a colour cell of an options grid,
// the cell's nearest palette colour chosen; the caller owns it.
CSelectColorDlg* OpenGridCellColourPicker(QWidget* owner, CGXGrid& grid, int row, int column, CProbeColors& palette);

class CGraphOptionsProfile : public CPropertyPage
{
    Q_OBJECT
public:
    // listOnly: only the probe grid; withSymbols: the symbol column too;
    // templateId: 840, or 3131 in the furnace family (no 1892 there).
    CGraphOptionsProfile(int listOnly = 0, int withSymbols = 0, UINT templateId = IDD_GRAPH_OPTIONS_PROFILE,
                         CGlobalOptions* options = nullptr);
    ~CGraphOptionsProfile() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The picker for a grid cell: a second click on the same cell closes
    // it, a click on another colour cell moves it there.
    void OnGridClick(int row, int column);
    void OnBackgroundColourButton();
    void OnColorSelected();
    void ClosePicker();
    void OnOvenZonesClicked();
    void OnZoneLimitsClicked();
    void OnColouredBordersClicked();
    // The run colours of overlays, on the working copy.
    void OnOverlayOutlineColours();
    // The overlay outline colours are edited on the page's working copy,
    // which OK keeps only while coloured borders are on.
    CProbeColors& GetOutlineWorkingCopy() { return *m_outlineCopy; }
    // The symbol pictures of the list that load, in order; how many.
    int LoadSymbolBitmaps(std::initializer_list<UINT> ids);

    CSelectColorDlg* GetPicker() const { return m_pPicker; }
    CGXGrid* GetProbeGrid() const { return m_pGrid.get(); }
    CColorButton* GetBackgroundButton() const { return m_pBackground; }
    bool IsPickerForButton() const { return m_pPicker != nullptr && m_bPickerForButton; }
    int GetPickerRow() const { return m_nPickerRow; }
    int GetListOnly() const { return m_bListOnly; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void hideEvent(QHideEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void BuildControls();
    void FillProbeGrid();
    void PlaceProbeGrid();
    void ApplyFamilyLayout(int family);

    int m_bListOnly;
    int m_bWithSymbols;
    CGlobalOptions* m_pOptions;
    CGraphOptions* m_pGraphOptions = nullptr;
    CProbeColors* m_pProbeColors = nullptr;
    std::unique_ptr<CProbeColors> m_outlineCopy;
    std::unique_ptr<CGXGrid> m_pGrid;
    CColorButton* m_pBackground = nullptr;
    CSelectColorDlg* m_pPicker = nullptr;
    bool m_bPickerForButton = false;
    int m_nPickerRow = -1;
    int m_nPickerColumn = -1;
};
