// The run-file page of the overlay sheet: a grid of the run files laid
// over the current run (shown, name, browse), Add and Remove for its last
// row, and the choice of how overlays are drawn (as recorded, or adjusted
// to the run's line speed). The page edits only the sheet's slots.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"
#include "platform/ui/property_sheet.h"

#include <functional>
#include <memory>

class CGXGrid;
class CPredictor;
class QLayout;
class CVekfile;
class COverlayPropertySheet;

inline constexpr UINT IDD_OVERLAY_RUN_FILES = 2791;
inline constexpr int IDC_OPV_GRID = 2074;
inline constexpr int IDC_OPV_ADD = 2075;
inline constexpr int IDC_OPV_REMOVE = 2076;
inline constexpr int IDC_OPV_AS_RECORDED = 1692;
inline constexpr int IDC_OPV_LINE_SPEED = 1648;
inline constexpr int IDC_OPV_MODE_LABEL = 1884;
inline constexpr int IDC_OPV_MODE_NOTE = 1872;

// The list grid of the overlay pages: shown, name, browse; a placeholder
// row while it lists nothing.
std::unique_ptr<CGXGrid> MakeOverlayListGrid(CPropertyPage* page, QWidget* place, int id);
void ShowOverlayPlaceholder(CGXGrid& grid, DWORD row, const CString& text);
void SetUpOverlayListRow(CGXGrid& grid, DWORD row, bool browseEnabled);
// The name shortened to fit the cell (its font, the column's width less 4
// pixels), the whole name as the cell's tooltip.
void ShowOverlayRowName(CGXGrid& grid, DWORD row, const CString& name);
void CompactPathForCell(CString& text, const CString& path, const CGXGrid& grid, DWORD row, DWORD column);
// The controls of the list pages: a grid placeholder and Add and Remove.
QWidget* AddOverlayListControls(CPropertyPage* page, QLayout* layout, const char* placeName, int addId,
                                int removeId);

class COverlayPageVekfiles : public CPropertyPage
{
    Q_OBJECT
public:
    explicit COverlayPageVekfiles(int prediction = 0, UINT templateId = IDD_OVERLAY_RUN_FILES);
    ~COverlayPageVekfiles() override;

    // Makes the reflow predictor a prediction file is loaded into (the
    // document's set-up); without one prediction files are refused.
    using PredictorMaker = std::function<std::unique_ptr<CPredictor>()>;
    void SetPredictorMaker(PredictorMaker maker) { m_makePredictor = std::move(maker); }

    BOOL OnInitDialog() override;

    void OnAdd();
    void OnRemove();
    void OnModeAsRecorded();
    void OnModeLineSpeed();
    // 1 when the click was taken: the check box switches the row's run on
    // or off, the browse button picks a file for the row.
    int OnGridClick(int row, int column);
    // The file chooser's check: TRUE keeps the chosen file.
    BOOL ValidateRunFile(const CString& path);

    bool IsReadOnly() const;
    bool IsEmpty() const { return m_bEmpty; }
    int GetMaxRows() const { return m_nMaxRows; }
    CGXGrid* GetGrid() const { return m_pGrid.get(); }

private:
    void BuildGrid();
    void AddRow();
    void UpdateButtons();
    void ShowPlaceholder(DWORD row);
    int SlotOfRow(int row) const;
    int RowCount() const;
    int Browse(int row);
    CVekfile* OpenChosen(const CString& path, bool showMessages);
    // The predicted run of a prediction file (a copy, the caller's), or
    // null; unusable is set when the file loaded but gives no run.
    CVekfile* PredictedRunOf(const CString& path, bool& unusable) const;

    COverlayPropertySheet* m_pSheet = nullptr;
    std::unique_ptr<CGXGrid> m_pGrid;
    int m_bPrediction;
    bool m_bFixedLastRow = false;
    bool m_bEmpty = true;
    int m_nMaxRows = 10;
    PredictorMaker m_makePredictor;
};
