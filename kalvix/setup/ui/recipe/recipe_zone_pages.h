// The recipe wizard's zone pages: the set temperatures of the zones inside
// the oven, and the profile zones of a reflow recipe (named groups of
// consecutive oven zones, those of the profile before the divider row and
// the others after it). Both edit the recipe in place.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <functional>
#include <memory>

class CGOvenEditor;
class CGReflowOvenEditor;
class CGraph;
class CGXGrid;
class COven;
class CUnitsFormatter;
class COvenSetupGrid;
class CProcessFile;
class CRecipe;
class CReflowRecipe;

// A set temperature dragged on an oven chart (in the user's unit): clamped
// to the product limits and stored as the zone's first or second
// temperature, the other one kept. Nothing for a timed zone; true when
// stored.
bool StoreDraggedZoneTemperature(CRecipe& recipe, const COven& oven, const CUnitsFormatter& formatter, int zoneIndex,
                                 bool second, double displayValue);

struct SZoneLimitMovedEvent;
class QWidget;
// The chart of a page's oven over its placeholder (made once), and the
// oven editor of the process file's oven on it, whose temperature marks can
// be dragged while editable. The chart belongs to the placeholder; the
// caller keeps the editor and detaches it before deleting it.
CGraph* MakeZoneTemperatureChart(QWidget* place);
std::unique_ptr<CGOvenEditor> MakeZoneTemperatureEditor(CGraph* chart, CProcessFile* file,
                                                        const CUnitsFormatter* formatter, const char* name,
                                                        bool editable,
                                                        std::function<void(const SZoneLimitMovedEvent&)> moved);

class CRecipeSetupWizardZoneTemperaturesDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum { IDD = 692, IDC_INTRO = 2161, IDC_GRID = 1842, IDC_CHART_PLACE = 1890, IDC_NOTE = 2697, IDC_CHART = 9997 };

    // mode: 0 the recipe wizard, 1 the board set-up wizard, 2 the oven
    // characterisation wizard, 3 the process wizard. None is owned.
    CRecipeSetupWizardZoneTemperaturesDlg(CWizard* wizard, CRecipe* recipe, CProcessFile* processFile, int mode);
    ~CRecipeSetupWizardZoneTemperaturesDlg() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int GetNextChoice() override;
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;

    // The owning wizard's choice of successor (empty: the first).
    std::function<int()> m_nextChoice;
    // Modes 1 and 2: the owning wizard's check of the recipe.
    std::function<bool(CRecipe&)> m_checkRecipe;

    COvenSetupGrid* GetGrid() const { return m_grid; }
    // Both set temperatures are shown (else only the second column).
    bool ShowsTwoTemperatures() const;
    // The chart's temperature axis over the recipe's set temperatures, in
    // the user's unit.
    void GetAxisRange(double& lowest, double& highest) const;
    // A zone's set temperature dragged on the chart.
    void OnTemperatureDragged(int zoneIndex, bool second, double displayValue);
    CGOvenEditor* GetEditor() const { return m_editor.get(); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void CreateEditor();
    void UpdateAxis();

    CRecipe* m_pRecipe;
    CProcessFile* m_pProcessFile;
    int m_nMode;
    COvenSetupGrid* m_grid;
    CGraph* m_chart = nullptr;
    std::unique_ptr<CGOvenEditor> m_editor;
};

class CRecipeSetupWizardProfileZonesDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum {
        IDD = 829,
        IDC_GRID = 1901,
        IDC_CHART_PLACE = 1900,
        IDC_INSERT_BEFORE = 1902,
        IDC_INSERT_AFTER = 1903,
        IDC_ADD = 1904,
        IDC_DELETE = 1905,
        IDC_NOTE = 2697,
    };
    static constexpr int kMostRows = 50;
    static constexpr UINT IDS_TOO_MANY_ZONES = 363;
    static constexpr UINT IDS_DUPLICATE_ZONES = 394;

    // None is owned; the recipe is a reflow recipe (else the page edits
    // nothing).
    CRecipeSetupWizardProfileZonesDlg(CWizard* wizard, COven* oven, CRecipe* recipe, CProcessFile* processFile);
    ~CRecipeSetupWizardProfileZonesDlg() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;

    void OnAdd();
    void OnInsertAfter();
    void OnInsertBefore();
    void OnDelete();
    // A cell of the grid was stored.
    void OnCellStored(int row, int column);
    CGXGrid* GetGrid() const { return m_grid; }
    int GetDividerRow() const { return m_nDividerRow; }
    // The oven with the recipe's profile zones as spans above it.
    CGReflowOvenEditor* GetProfileZoneEditor() const { return m_profileZoneEditor.get(); }
    // The profile zone of a grid row; -1 for the header and the divider.
    int ListIndexOfRow(int row) const;
    // A set temperature dragged on the chart (in the user's unit): stored
    // in the recipe unless it is locked.
    void OnTemperatureDragged(int zoneIndex, bool second, double displayValue);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CReflowRecipe* Reflow() const;
    bool IsLocked() const;
    void FillGrid();
    void UpdateButtons();
    // The chart of the oven with the profile zones above it.
    void ShowChart();
    void RedrawChart();
    int CurrentRow() const;
    bool RefuseMoreRows();

    COven* m_pOven;
    CRecipe* m_pRecipe;
    CProcessFile* m_pProcessFile;
    CGXGrid* m_grid;
    CGraph* m_chart = nullptr;
    std::unique_ptr<CGReflowOvenEditor> m_profileZoneEditor;
    int m_nInnerZones = 0;
    int m_nDividerRow = 1;
    bool m_bFilling = false;
};
