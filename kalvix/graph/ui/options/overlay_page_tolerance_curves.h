// The tolerance-curve page of the overlay sheet: the tolerance curves of
// the run's recipe (at most four), each switched on or off, replaced from
// a file, added or the last removed; in the reflow family a second grid
// for the recipe's process tolerance curve. A process file locked by its
// password shows the curves but takes no change.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"
#include "platform/ui/property_sheet.h"

#include <memory>

class CGXGrid;
class COverlayPropertySheet;
class CToleranceCurve;

inline constexpr UINT IDD_OVERLAY_TOLERANCE_CURVES = 2793;
inline constexpr int IDC_OPT_CURVE_GRID = 2077;
inline constexpr int IDC_OPT_ADD = 2075;
inline constexpr int IDC_OPT_REMOVE = 2076;
inline constexpr int IDC_OPT_PROCESS_GRID = 2082;
inline constexpr int IDC_OPT_PROCESS_ADD = 2083;
inline constexpr int IDC_OPT_PROCESS_REMOVE = 2084;
inline constexpr int IDC_OPT_PROCESS_LABEL = 2079;
inline constexpr int IDC_OPT_LOCKED_NOTICE = 2025;
inline constexpr int IDC_OPT_LOCKED_HINT = 2697;

// A tolerance-curve file a list may take: ordinary and pointwise reflow
// curves pass; another kind is refused with a message naming the file, a
// file that does not load silently.
BOOL ValidateListedToleranceCurveFile(const CString& path);
// The name a curve read from a file is listed under: the file's folder and
// title with the suffix text appended unless the title holds it.
CString ListedToleranceCurveName(const CString& path, UINT suffixId);

class COverlayPageToleranceCurves : public CPropertyPage
{
    Q_OBJECT
public:
    explicit COverlayPageToleranceCurves(int prediction = 0);
    ~COverlayPageToleranceCurves() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    void OnAdd();
    void OnRemove();
    void OnAddProcessCurve();
    void OnRemoveProcessCurve();
    // 1 when the click was taken.
    int OnGridClick(int gridId, int row, int column);
    // The file chooser's check: curves of kind 0 and 2 only.
    BOOL ValidateToleranceCurve(const CString& path);

    bool IsEditable() const { return m_bEditable; }
    bool IsEmpty() const { return m_bEmpty; }
    bool ShowsProcessCurve() const { return m_bShowProcessCurve; }
    CGXGrid* GetCurveGrid() const { return m_pCurveGrid.get(); }
    CGXGrid* GetProcessGrid() const { return m_pProcessGrid.get(); }
    // The notice of a locked process file is red until it is unlocked.
    bool IsLockedNoticeRed() const;

private:
    bool BrowseEditable() const;
    int RowCount() const;
    void AddRow();
    void AddProcessCurveRow();
    void UpdateButtons();
    void InitProcessCurveGrid(bool show);
    int BrowseCurve(int row);
    int BrowseProcessCurve();
    std::unique_ptr<CToleranceCurve> LoadChosenCurve(const CString& path) const;
    CString NamedAfterFile(const CString& path, UINT suffixId) const;

    COverlayPropertySheet* m_pSheet = nullptr;
    std::unique_ptr<CGXGrid> m_pCurveGrid;
    std::unique_ptr<CGXGrid> m_pProcessGrid;
    int m_bPrediction;
    bool m_bEmpty = true;
    bool m_bShowProcessCurve = false;
    bool m_bProcessGridEmpty = true;
    bool m_bEditable = true;
};
