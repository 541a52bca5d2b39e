// The pages of the bake chart set-up wizard, and the two pages the process
// and recipe set-up wizards borrow to keep the default bake chart or pick a
// bake chart file for their recipe.
#pragma once

#include "kalvix/analysisui/ui/bakechart/titled_wizard_page.h"
#include "kalvix/setup/ui/setup_save_page.h"

#include <memory>

class CBakeChartAnalysisParameters;
class CBakeChartGraph;
class CBakeChartSetupWizardDlg;
class CBCTargetPointsGrid;
class CBCTempGrid;
class CFileListBox;
class CRecipe;
class QLabel;
class QRadioButton;

// A bake chart file or a bake chart definition file read into parameters.
bool LoadBakeChartOrDefinition(CBakeChartAnalysisParameters& parameters, const CString& path);
// The file-dialog check: the file can be read as either.
BOOL IsLoadableBakeChartFile(const CString& path);

class CBakeChartSetupWizardInstructionsDlg : public CTitledWizardPage
{
    Q_OBJECT
public:
    enum { IDD = 3095 };
    explicit CBakeChartSetupWizardInstructionsDlg(CBakeChartSetupWizardDlg* wizard);
};

class CBakeChartSetupWizardCureWindowDlg : public CTitledWizardPage
{
    Q_OBJECT
public:
    enum { IDD = 3096, IDC_PLACE = 2762, IDC_GRAPH = 4796, IDC_DEFAULTS = 4822 };
    explicit CBakeChartSetupWizardCureWindowDlg(CBakeChartSetupWizardDlg* wizard);
    ~CBakeChartSetupWizardCureWindowDlg() override;
    BOOL OnInitDialog() override;
    int HasNoPicture() override { return 1; }
    void OnDefaults();
    CBakeChartGraph* GetGraph() const { return m_graph.get(); }

private:
    CBakeChartSetupWizardDlg* m_pSetupWizard;
    std::unique_ptr<CBakeChartGraph> m_graph;
};

class CBakeChartSetupWizardTemperaturePointsDlg : public CTitledWizardPage
{
    Q_OBJECT
public:
    enum { IDD = 3097, IDC_RANGE = 4799, IDC_LIST = 4805, IDC_MINIMUM = 4806, IDC_MAXIMUM = 4797, IDC_STEP = 4798,
           IDC_GRID = 1842, IDC_ADD = 2085, IDC_DELETE = 2086 };
    explicit CBakeChartSetupWizardTemperaturePointsDlg(CBakeChartSetupWizardDlg* wizard);
    ~CBakeChartSetupWizardTemperaturePointsDlg() override;
    BOOL OnInitDialog() override;
    int OnEnterPage(BOOL forward) override;
    void UpdateRangeControls();
    void UpdateDeleteButton();
    void OnAdd();
    void OnDelete();
    CBCTempGrid* GetGrid() const { return m_grid.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool IsListMode() const;

    CBakeChartSetupWizardDlg* m_pSetupWizard;
    std::unique_ptr<CBCTempGrid> m_grid;
    QRadioButton* m_range = nullptr;
    QRadioButton* m_list = nullptr;
};

class CBakeChartSetupWizardTargetPointsDlg : public CTitledWizardPage
{
    Q_OBJECT
public:
    enum { IDD = 3098, IDC_GRID = 1843, IDC_ADD = 2083, IDC_DELETE = 2084 };
    explicit CBakeChartSetupWizardTargetPointsDlg(CBakeChartSetupWizardDlg* wizard);
    ~CBakeChartSetupWizardTargetPointsDlg() override;
    BOOL OnInitDialog() override;
    int OnEnterPage(BOOL forward) override;
    void UpdateDeleteButton();
    void OnAdd();
    void OnDelete();
    CBCTargetPointsGrid* GetGrid() const { return m_grid.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CBakeChartSetupWizardDlg* m_pSetupWizard;
    std::unique_ptr<CBCTargetPointsGrid> m_grid;
};

class CBakeChartSetupWizardSaveDlg : public CSetupSavePage
{
    Q_OBJECT
public:
    enum { IDD = 3099, IDC_TITLE = 2902, IDC_FOLDER = 2903, IDC_FILE_LIST = 3096 };
    explicit CBakeChartSetupWizardSaveDlg(CBakeChartSetupWizardDlg* wizard);
    ~CBakeChartSetupWizardSaveDlg() override;
    CString GetPageTitle() override;
    int OnHelp() override;

protected:
    bool HasDocument() const override;
    bool IsLocked() const override { return false; }
    CString GetComments() const override { return CString(); }
    void SetComments(const CString&) override {}
    void SetPassword(const CString&) override {}
    CString DefaultTitle() const override { return CString(); }
    CString FileExtension() const override;
    SSaveListedFolder ListedFolder(const CGlobalOptions& options) const override;
    SSavePrompt Prompt(const IAppServices* app) const override;
    bool MayReplace(const CString& path) override;
    int WriteDocument(const CString& path, const CString& fileName) override;

private:
    CBakeChartSetupWizardDlg* m_pSetupWizard;
};

// Keeps the default bake chart for the recipe (its box ticked) or goes on
// to the selection page.
class CBakeChartSetupWizardSelectDefaultDlg : public CTitledWizardPage
{
    Q_OBJECT
public:
    enum { IDD = 3100, IDC_KEEP_DEFAULT = 4817 };
    CBakeChartSetupWizardSelectDefaultDlg(CWizard* wizard, CRecipe* recipe);
    int GetNextChoice() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CRecipe* m_pRecipe;
};

// A bake chart file for the recipe, shown on a preview chart.
class CBakeChartSetupWizardSelectBakeChartDlg : public CTitledWizardPage
{
    Q_OBJECT
public:
    enum { IDD = 3101, IDC_FILE_LIST = 4819, IDC_PATH = 4820, IDC_MESSAGE = 4821, IDC_BROWSE = 5242 };
    CBakeChartSetupWizardSelectBakeChartDlg(CWizard* wizard, CRecipe* recipe);
    ~CBakeChartSetupWizardSelectBakeChartDlg() override;
    BOOL OnInitDialog() override;
    // The file loaded and shown; false (and nothing shown) when it cannot be read.
    bool OnFileSelected(const CString& path);
    void OnBrowse();
    const CBakeChartAnalysisParameters* GetChosen() const { return m_chosen.get(); }
    CBakeChartGraph* GetGraph() const { return m_graph.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CRecipe* m_pRecipe;
    std::unique_ptr<CBakeChartAnalysisParameters> m_chosen;
    std::unique_ptr<CBakeChartGraph> m_graph;
    CFileListBox* m_list = nullptr;
};
