// The frame of the recipe wizard's analysis pages: each edits a working copy
// of one analysis-parameters set of the recipe with its alarm grid, reports
// to the calculations page that it was visited, and writes the copy back
// only when left forward. A locked recipe is shown read-only and nothing is
// written into it.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>

class CAlarmGrid;
class CAnalysisParameters;
class COven;
class CProcessZoneBlock;
class CRecipe;
class QGridLayout;

class CRecipeSetupWizardCalculateDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum { IDC_LOCKED_NOTE = 2697, IDC_ADD_ALARM = 33964, IDC_DELETE_ALARM = 33965, IDC_MODE = 33962 };

    ~CRecipeSetupWizardCalculateDlg() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;

    CAnalysisParameters* GetWorkingCopy() const { return m_working.get(); }
    CAlarmGrid* GetAlarmGrid() const { return m_grid; }
    bool IsEditable() const { return m_bEditable; }
    void OnAddAlarm();
    void OnDeleteAlarm();
    // Switches the alarm grid between its common list and one row per
    // alarm; leaving the per-row list restores the kind's default alarms.
    void OnModeSwitch();
    bool IsPerRowMode() const;

protected:
    // What one page edits.
    struct SCalculatePageKind
    {
        UINT templateId;
        UINT titleId;
        int type;
        int instance;
        int gridId;
        // The grid's check and probe columns.
        int checkColumn;
        int probeColumn;
    };
    // The working copy and the grid belong to the page.
    CRecipeSetupWizardCalculateDlg(CWizard* wizard, CRecipe* recipe, int probeCount, int* returnedFromCalculation,
                                   const SCalculatePageKind& kind, std::unique_ptr<CAnalysisParameters> working,
                                   CAlarmGrid* grid);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The page's own controls: filled after the grid loaded, stored before
    // the grid stores (into the working copy).
    virtual void LoadOwnControls(CDataExchange* /*pDX*/) {}
    virtual void StoreOwnControls(CDataExchange* /*pDX*/) {}
    // Buttons and cells by the editable flag and the grid's rows.
    virtual void RefreshControls();
    virtual void DeleteGridAlarm();
    // The grid's probe column when it notifies (pages with a per-row mode
    // move it).
    virtual int ProbeColumn() const { return m_kind.probeColumn; }
    // The grid's per-row flag on pages that offer the mode switch (null:
    // no switch), and the kind's default alarms for the common list.
    virtual int* PerRowFlag() const { return nullptr; }
    // The recipe's set the page edits (null: the recipe has none).
    virtual CAnalysisParameters* FindStored() const;
    virtual void ResetDefaultAlarms() {}
    // After the grid reloaded in its other mode.
    virtual void OnModeSwitched() {}
    // The working copy was just copied from the recipe's set (before the
    // grid loads it); pages that gather alarms of other sets add them here.
    virtual void AfterCopyFromStored(CAnalysisParameters* /*stored*/) {}
    // Just before the grid is filled: pages with a per-row mode set the
    // grid's mode from the working copy here.
    virtual void BeforeGridFill() {}
    // The grid's per-row mode (pages whose grid lays its columns out by the
    // mode add to it).
    virtual void SetPerRowMode(bool on);
    // The working copy into the recipe when the page is left forward.
    virtual void WriteBack(CAnalysisParameters* stored);
    // A type chosen in the grid's type column (the grid's own answer unless
    // a page adds to it); only pages whose per-row list has a type column
    // are told.
    virtual bool NotifiesTypeChanges() const { return false; }
    virtual void OnAlarmTypeStored();
    // An alarm grid of the page given the application's formatter, colours
    // and help, the page's probe count and editable flag, and parameters.
    virtual void SetUpAlarmGrid(CAlarmGrid& grid, CAnalysisParameters* parameters) const;
    // A typed temperature (Celsius) checked against the product's limits;
    // the exchange fails outside them.
    static void ValidateProductTemperature(CDataExchange* pDX, double celsius);
    // Rows of the page's own controls go above the grid.
    QGridLayout* OwnLayout() const { return m_ownLayout; }
    // A page with a zone calculation over the oven's heated zones: the frame
    // loads the block before the grid fills (the stored ranges become the
    // grid's zone choices), checks the typed ranges first when the page is
    // left and stores the choice with the page.
    void AttachZoneBlock(CProcessZoneBlock* zones, const COven* oven);
    // The zone choices the block starts the grids with.
    virtual void GiveZoneChoices(const CString& text, int count);

    CRecipe* m_pRecipe;
    int m_nProbeCount;
    int* m_pReturnedFromCalculation;
    SCalculatePageKind m_kind;
    std::unique_ptr<CAnalysisParameters> m_working;
    CAlarmGrid* m_grid;
    bool m_bEditable = true;
    // The recipe holds the analysis and the grid was filled from it.
    bool m_bLoaded = false;

private:
    void LoadZoneBlock();

    QGridLayout* m_ownLayout = nullptr;
    CProcessZoneBlock* m_pZones = nullptr;
    const COven* m_pZoneOven = nullptr;
};

// The alarms of the rising-temperature analysis.
class CRecipeSetupWizardCalculateRisingTempDlg : public CRecipeSetupWizardCalculateDlg
{
    Q_OBJECT

public:
    enum { IDD = 5224, IDC_GRID = 4639 };

    CRecipeSetupWizardCalculateRisingTempDlg(CWizard* wizard, CRecipe* recipe, int probeCount,
                                             int* returnedFromCalculation);

protected:
    void DeleteGridAlarm() override;
};

class CWizard;
// The analysis page of a template id, or null while that page is not
// offered yet (the wizards then keep the recipe's settings for it).
CWizardDlgBase* MakeRecipeCalculatePage(CWizard* wizard, COven* oven, UINT templateId, CRecipe* recipe,
                                        int probeCount, int* returnedFromCalculation);
