#pragma once
// The zone settings page of the oven characterisation: for every heated
// inner zone the lowest and the highest setting the characterisation may
// use, and which zones are heated (the zone markers). Left forward, the
// oven description goes into the characterised oven, which from then on is
// the process file's oven.

#include "kalvix/wizard/ui/wizard_dlg_base.h"

class CGXGrid;
class CProcessFile;
class QVBoxLayout;
class QLabel;

inline constexpr UINT IDD_CHAR_ZONE_SETTINGS = 949;
inline constexpr int IDC_CHAR_ZONE_GRID = 2965;
inline constexpr int IDC_CHAR_ZONE_LOCKED = 2697;
// The legend: the heated and the unheated marker's pictures and texts.
inline constexpr int IDC_CHAR_ZONE_HEATED_PICTURE = 5305;
inline constexpr int IDC_CHAR_ZONE_UNHEATED_PICTURE = 5304;
inline constexpr UINT IDB_CHAR_ZONE_HEATED = 3367;
inline constexpr UINT IDB_CHAR_ZONE_UNHEATED = 3368;

class CCharWizardZoneSettingsDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    CCharWizardZoneSettingsDlg(CWizard* wizard, CProcessFile* processFile);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;
    // A temperature still being typed counts as typed once its cell's range
    // takes it: Back asks the cell first, Next checks it in the exchange.
    int CanGoBack() override;
    int OnLeavePage(BOOL forward) override;
    int GetNextChoice() override;
    int OnHelp() override;

    void FillGrid();
    // A cell of row (zone) and column was stored: -1 ignored, else 0.
    int OnCellChanged(int row, int column);
    // The marker of a zone was clicked: heated and unheated swap when the
    // heated zones stay one unbroken block; 1 when handled.
    int OnMarkerClicked(int row, int column);
    CGXGrid* GetGrid() const { return m_pGrid; }
    int IsEditable() const { return m_bEditable; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowMarker(int row, int heated);
    void CreateLegend(QVBoxLayout* layout);
    void RenumberHeatedZones();

    CGXGrid* m_pGrid = nullptr;
    CProcessFile* m_pProcessFile;
    QLabel* m_pLocked = nullptr;
    int m_bEditable = 1;
    bool m_bGridReady = false;
};
