// The recipe wizard's oven settings page: the conveyor of the recipe as
// one line speed, a speed per oven zone, a process time (recipes without a
// conveyor) or, for a tunnel-kiln recipe, the minutes per car advance over
// ranges of car positions; the reflow percentage and length of the reflow
// family; and the recipe's own process-axis zoom. It edits the recipe in
// place.
#pragma once

#include "kalvix/setup/ui/recipe/kiln_push_grid.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <functional>
#include <vector>

class CLinespeedsGrid;
class COven;
class CProcessFile;
class CRecipe;

class CRecipeSetupWizardOvenSettingsDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum {
        IDD = 688,
        IDC_SPEED = 1661,
        IDC_SPEED_UNIT = 1835,
        IDC_PER_ZONE = 1792,
        IDC_CUSTOM_ZOOM = 1793,
        IDC_ZOOM = 2028,
        IDC_REFLOW_PERCENT = 1665,
        IDC_REFLOW_PERCENT_UNIT = 2707,
        IDC_REFLOW_LENGTH = 1669,
        IDC_REFLOW_LENGTH_UNIT = 1840,
        IDC_ADD_SEGMENT = 96,
        IDC_DELETE_SEGMENT = 97,
        IDC_NOTE = 2697,
        IDC_ZONE_GRID = 4727,
        IDC_SEGMENT_GRID = 999,
    };
    static constexpr long long kShortestProcessMs = 1000;
    static constexpr long long kLongestProcessMs = 86400000;
    static constexpr double kFewestCarMinutes = CKilnPushGrid::kFewestCarMinutes;
    static constexpr double kMostCarMinutes = CKilnPushGrid::kMostCarMinutes;
    static constexpr double kShortestReflowMm = 50.0;
    static constexpr double kLongestReflowMm = 2000.0;

    // mode: 0 the recipe and process wizards, 1 the board set-up wizard, 2
    // the oven characterisation wizard (those pass reflow 1 and no process
    // file). None is owned.
    CRecipeSetupWizardOvenSettingsDlg(CWizard* wizard, CRecipe* recipe, int mode, int reflow,
                                      CProcessFile* processFile);
    ~CRecipeSetupWizardOvenSettingsDlg() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int GetNextChoice() override;
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;

    // Modes 1 and 2: the owning wizard's check of the recipe (false
    // refuses it, the wizard says why).
    std::function<bool(CRecipe&)> m_checkRecipe;
    int IsAccepted() const { return m_bAccepted; }

    void OnPerZoneClicked();
    void OnAddSegment();
    void OnDeleteSegment();
    void OnZoom();
    // A first or last car typed: the ranges around it follow.
    void OnSegmentCellStored(int row, int column);
    CLinespeedsGrid* GetZoneGrid() const { return m_zoneGrid; }
    CKilnPushGrid* GetSegmentGrid() const { return m_segmentGrid; }
    const std::vector<SKilnCarSegment>& GetSegments() const { return m_segmentGrid->GetSegments(); }
    std::vector<SKilnCarSegment>& Segments() { return m_segmentGrid->Segments(); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    COven* Oven() const;
    int InnerZoneCount() const;
    bool IsKiln() const;
    // No inner zone, or a timed oven: one speed that cannot be typed.
    bool IsFixed() const;
    void ApplyPerZoneRule();
    void UpdateSegmentButtons();

    CRecipe* m_pRecipe;
    int m_nMode;
    int m_bReflow;
    int m_bAccepted = 1;
    CProcessFile* m_pProcessFile;
    CLinespeedsGrid* m_zoneGrid = nullptr;
    CKilnPushGrid* m_segmentGrid = nullptr;
    bool m_bSpeedEnabled = true;
};
