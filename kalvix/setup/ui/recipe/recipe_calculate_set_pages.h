// The recipe wizard's pages of analyses weighed against reference sets: the
// product value page (cure schedules, at most 200) and the F0 page
// (lethality sets, at most 20). Each has a grid of sets, the set the alarms
// use (or one set per alarm row), the set's own password, and loads or
// saves the whole set as a file of its own.
#pragma once

#include "kalvix/setup/ui/recipe/recipe_calculate_page.h"

#include <functional>

class CCureScheduleGrid;
class CLethalityParametersGrid;
class CGXGrid;

class CRecipeCalculateSetsDlg : public CRecipeSetupWizardCalculateDlg
{
    Q_OBJECT

public:
    // The page's own controls.
    struct SSetPageIds
    {
        int load;
        int save;
        int fileTitle;
        int password;
        int addSet;
        int deleteSet;
        int lockedNote;
        int protectedLabel;
        int chooser;
    };
    enum { IDC_SETS = 33519 };
    static constexpr UINT IDS_SETS_LEFT_OUT = 41260;

    ~CRecipeCalculateSetsDlg() override;

    // A parameter file opened (open 1) into, or saved from, the set; 1 when
    // it was. fileName: in, the proposed name; out, the path. Empty: the
    // page has no files.
    std::function<int(int open, CAnalysisParameters* set, CString* fileName)> m_parametersFile;
    // Asks for the set's password, or a new one (the set's own password,
    // not the recipe's).
    std::function<void(CAnalysisParameters& set)> m_askPassword;

    void OnAddSet();
    void OnDeleteSet();
    void OnLoadSet();
    void OnSaveSet();
    void OnPassword();
    int GetSetCount() const;
    int GetMostSets() const { return m_nMostSets; }
    // The set has a password that was not given.
    bool IsSetLocked() const;
    bool MayEdit() const;
    const SSetPageIds& Ids() const { return m_ids; }

protected:
    CRecipeCalculateSetsDlg(CWizard* wizard, CRecipe* recipe, int probeCount, int* returnedFromCalculation,
                            const SCalculatePageKind& kind, std::unique_ptr<CAnalysisParameters> working,
                            CAlarmGrid* grid, CGXGrid* sets, const SSetPageIds& ids, int mostSets);

    BOOL OnInitDialog() override;
    void LoadOwnControls(CDataExchange* pDX) override;
    void StoreOwnControls(CDataExchange* pDX) override;
    void RefreshControls() override;
    int ProbeColumn() const override { return IsPerRowMode() ? 4 : 3; }
    bool NotifiesTypeChanges() const override { return true; }
    void OnModeSwitched() override { FillSetList(); }
    void ResetDefaultAlarms() override;

    // What the two kinds of set differ in.
    virtual bool SetGridShowsNone() const = 0;
    virtual void FillSetGrid() = 0;
    // False when a set is not valid (the grid said why).
    virtual bool StoreSetGrid() = 0;
    virtual void AddSetRow() = 0;
    virtual bool DeleteSetRow() = 0;
    virtual int StoredSelection() const = 0;
    virtual void StoreSelection(int index) = 0;
    virtual int StoredPerRow() const = 0;
    virtual void StorePerRow(int perRow) = 0;
    virtual void GiveGridSetCount(int count) = 0;
    virtual void EnableGridAlarms(bool on) = 0;
    virtual void EnableSetGrid(bool on) = 0;
    // Cuts a loaded set to the page's limit; how many were left out.
    virtual int TrimLoadedSets() = 0;
    // The set grid's row count (0 with its empty row).
    virtual int SetRows() const = 0;

    void FillSetList();
    void ShowFileTitle();
    void LoadSetControls();

    CGXGrid* m_sets;
    SSetPageIds m_ids;
    // The file the set was last loaded from or saved to.
    CString m_strFilePath;
    int m_nMostSets;
};

class CRecipeSetupWizardCalculateVantrelValueDlg : public CRecipeCalculateSetsDlg
{
    Q_OBJECT

public:
    enum { IDD = 3012, IDC_GRID = 33955 };
    static constexpr int kMostCureSchedules = 200;

    CRecipeSetupWizardCalculateVantrelValueDlg(CWizard* wizard, CRecipe* recipe, int probeCount,
                                               int* returnedFromCalculation);
    CCureScheduleGrid* GetScheduleGrid() const;

protected:
    BOOL OnInitDialog() override;
    void BeforeGridFill() override;
    void SetPerRowMode(bool on) override;
    int* PerRowFlag() const override;
    bool SetGridShowsNone() const override;
    void FillSetGrid() override;
    bool StoreSetGrid() override;
    void AddSetRow() override;
    bool DeleteSetRow() override;
    int StoredSelection() const override;
    void StoreSelection(int index) override;
    int StoredPerRow() const override;
    void StorePerRow(int perRow) override;
    void GiveGridSetCount(int count) override;
    void EnableGridAlarms(bool on) override;
    void EnableSetGrid(bool on) override;
    int TrimLoadedSets() override;
    int SetRows() const override;
};

class CRecipeSetupWizardCalculateF0Dlg : public CRecipeCalculateSetsDlg
{
    Q_OBJECT

public:
    enum { IDD = 3046, IDC_GRID = 33955 };
    static constexpr int kMostLethalitySets = 20;

    CRecipeSetupWizardCalculateF0Dlg(CWizard* wizard, CRecipe* recipe, int probeCount, int* returnedFromCalculation);

    CString GetPageTitle() override;
    CLethalityParametersGrid* GetLethalityGrid() const;

protected:
    void BeforeGridFill() override;
    void SetPerRowMode(bool on) override;
    int* PerRowFlag() const override;
    bool SetGridShowsNone() const override;
    void FillSetGrid() override;
    bool StoreSetGrid() override;
    void AddSetRow() override;
    bool DeleteSetRow() override;
    int StoredSelection() const override;
    void StoreSelection(int index) override;
    int StoredPerRow() const override;
    void StorePerRow(int perRow) override;
    void GiveGridSetCount(int count) override;
    void EnableGridAlarms(bool on) override;
    void EnableSetGrid(bool on) override;
    int TrimLoadedSets() override;
    int SetRows() const override;
};
