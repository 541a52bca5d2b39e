// The zones page of the oven set-up: one grid row per zone inside the oven
// (name, length or duration, start, timed flag), a chart of the oven whose
// zone boundaries can be dragged, and buttons to add, insert and remove
// zones. The page edits a working copy of the oven and copies it back when
// the page is left with Next.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>

class CGOvenEditor;
class CGXGrid;
class CGraph;
class COven;
class COvenZoneTable;
class CProcessFile;
class CUnitsFormatter;
struct SZoneBoundaryMovedEvent;

class COvenSetupWizardZonesDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum {
        IDD = 536,
        IDC_GRID = 1964,
        IDC_CHART = 1883,
        IDC_REMOVE = 1965,
        IDC_ADD = 1966,
        IDC_INSERT = 33515,
        IDC_ENLARGE = 2796,
        IDC_TOTAL_LABEL = 1967,
        IDC_TOTAL = 1968,
        IDC_COUNT_LABEL = 2168,
        IDC_COUNT = 1878,
        IDC_LOCKED_NOTE = 2697,
        IDC_KILN_COUNT = 4778,
        IDC_KILN_SCALE_LABEL = 4779,
        IDC_KILN_SCALE = 4780,
        IDC_KILN_COUNT_LABEL = 4781,
    };
    // Grid columns.
    enum { kNumberColumn = 1, kNameColumn = 2, kLengthColumn = 3, kStartColumn = 4, kTimedColumn = 5 };
    static constexpr int kMaxZones = 200;

    // The oven is not owned. lastZoneUnheated: leaving the page forward makes
    // the last zone inside the oven unheated.
    COvenSetupWizardZonesDlg(CWizard* wizard, COven* oven, int lastZoneUnheated);
    ~COvenSetupWizardZonesDlg() override;

    int GetNextChoice() override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;

    void RebuildZoneGrid(BOOL headers);
    void UpdateZoneButtons();

    // The user's edits (the grid's and buttons' handlers call these).
    void OnCellChanged(int row, int column);
    void OnTimedClicked(int row, BOOL checked);
    void OnMarkerClicked(int row);
    void OnAddZone();
    void OnInsertZone();
    void OnRemoveZone();
    void OnEnlarge();
    // A zone boundary dragged on the chart to a value of its axis.
    int OnBoundaryMoved(int zoneIndex, double boundary);

    CGXGrid* GetGrid() const { return m_pGrid; }
    COven* GetWorkingOven() const;
    CGOvenEditor* GetEditor() const;
    bool IsEditable() const { return m_bEditable; }
    bool HasTimedColumn() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    COven* m_pOven;
    int m_bLastZoneUnheated;
    std::unique_ptr<CProcessFile> m_process;
    CGXGrid* m_pGrid = nullptr;
    std::unique_ptr<COvenZoneTable> m_table;
    const CUnitsFormatter* m_formatter = nullptr;
    int m_nFamily = 0;
    bool m_bForward = false;
    bool m_bEditable = true;
    bool m_bKiln = false;
};
