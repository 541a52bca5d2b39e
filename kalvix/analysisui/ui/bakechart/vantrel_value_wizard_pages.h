// The pages of the product value (VNV) wizard.
#pragma once

#include "kalvix/analysisui/ui/bakechart/titled_wizard_page.h"
#include "kalvix/setup/ui/setup_save_page.h"

#include <memory>

class CCureSchedule;
class CCureScheduleGraphEditing;
class CCureScheduleParametersGrid;
class CVantrelValueAlarmGrid;
class CVantrelValueWizardDlg;
class QLabel;
class QRadioButton;

// What every page but the save page shares: the wizard's schedule and units.
class CVantrelValueWizardPage : public CTitledWizardPage
{
    Q_OBJECT
public:
    CVantrelValueWizardPage(UINT templateId, CVantrelValueWizardDlg* wizard, UINT titleId);

protected:
    CVantrelValueWizardDlg* Wizard() const { return m_pVnvWizard; }
    CCureSchedule* Schedule() const;

    // Has no initialiser, so the constructor has to set it before Wizard() hands it out.
    CVantrelValueWizardDlg* m_pVnvWizard;
};

// Unlike the pages below it names no template id of its own: the id and the text come from the
// caller, so one class can serve several text pages. The title is not a parameter, though the base
// constructor takes a titleId, so the constructor has to supply one.
class CVantrelValueWizardIntroDlg : public CVantrelValueWizardPage
{
    Q_OBJECT
public:
    CVantrelValueWizardIntroDlg(UINT templateId, CVantrelValueWizardDlg* wizard, const char* text);
};

// One cure point: index 0 point 3 (the coolest), 1 point 2, 2 point 1; the
// points entered before it shown read only.
class CVantrelValueWizardTimeAtTempDlg : public CVantrelValueWizardPage
{
    Q_OBJECT
public:
    enum { IDD = 5173, IDC_TEMPERATURE = 1007, IDC_TIME = 1009, IDC_ENTERED = 5265 };
    // The index follows the order of entry while the point numbers run the other way: point = 3 -
    // pointIndex. Index 0 has no earlier points to show; index 2 is point 1 and has two.
    CVantrelValueWizardTimeAtTempDlg(CVantrelValueWizardDlg* wizard, int pointIndex);
    // Defined out of line because the grid type is only forward declared here: unique_ptr needs
    // the complete type to delete it, which an implicit destructor in this header would not have.
    // The other pages that hold a unique_ptr need theirs for the same reason.
    ~CVantrelValueWizardTimeAtTempDlg() override;
    BOOL OnInitDialog() override;
    // OnInitDialog runs once for a dialog, but a page can be entered again from either side, so
    // whatever depends on values from other pages has to be refreshed on entry.
    int OnEnterPage(BOOL forward) override;
    // Lent, not given: m_grid stays the owner, so the pointer is null until a grid has been made
    // and must not be kept beyond the page.
    CCureScheduleParametersGrid* GetGrid() const { return m_grid.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_nPoint;
    std::unique_ptr<CCureScheduleParametersGrid> m_grid;
};

// The three points sorted hottest first with their times editable, and the
// two temperature limits.
class CVantrelValueWizardMinMaxTempDlg : public CVantrelValueWizardPage
{
    Q_OBJECT
public:
    enum { IDD = 313, IDC_ERROR = 5274, IDC_LOWER = 5270, IDC_UPPER = 5271 };
    static constexpr UINT kTextTimesOutOfOrder = 1613;
    static constexpr UINT kTextUpperBelowPoint1 = 1614;
    static constexpr UINT kTextLowerAbovePoint3 = 1615;

    explicit CVantrelValueWizardMinMaxTempDlg(CVantrelValueWizardDlg* wizard);
    ~CVantrelValueWizardMinMaxTempDlg() override;
    BOOL OnInitDialog() override;
    int OnEnterPage(BOOL forward) override;
    CCureScheduleParametersGrid* GetGrid() const { return m_grid.get(); }
    CString GetErrorText() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::unique_ptr<CCureScheduleParametersGrid> m_grid;
};

// The schedule on its iso-cure graph, edited on a copy that goes back to
// the wizard only when leaving forward.
class CVantrelValueWizardEditCureScheduleDlg : public CVantrelValueWizardPage
{
    Q_OBJECT
public:
    enum { IDD = 5172, IDC_EDIT_ON_GRAPH = 1764, IDC_RESET = 1651, IDC_READ_OUT = 5260, IDC_GRAPH = 5261 };
    explicit CVantrelValueWizardEditCureScheduleDlg(CVantrelValueWizardDlg* wizard);
    ~CVantrelValueWizardEditCureScheduleDlg() override;
    BOOL OnInitDialog() override;
    int OnEnterPage(BOOL forward) override;
    int OnLeavePage(BOOL forward) override;
    void OnEditOnGraph();
    void OnReset();
    CCureScheduleGraphEditing* GetGraph() const { return m_graph.get(); }
    // Dereferences m_working unchecked, so call it only once the page holds a copy. The reference
    // ends when that copy is replaced or the page destroyed.
    const CCureSchedule& GetWorkingCopy() const { return *m_working; }

private:
    // Declared before m_graph on purpose of lifetime: members are destroyed in reverse order, so
    // the graph goes first and the copy outlives it.
    std::unique_ptr<CCureSchedule> m_working;
    std::unique_ptr<CCureScheduleGraphEditing> m_graph;
};

// The one page here that overrides GetNextChoice. It keeps a pointer to just the no-alarms button:
// with two choices, the state of one tells both.
class CVantrelValueWizardSelectAlarmsDlg : public CVantrelValueWizardPage
{
    Q_OBJECT
public:
    enum { IDD = 321, IDC_ALARMS = 1014, IDC_NO_ALARMS = 1015 };
    explicit CVantrelValueWizardSelectAlarmsDlg(CVantrelValueWizardDlg* wizard);
    int GetNextChoice() override;
    QRadioButton* GetNoAlarmsButton() const { return m_none; }

private:
    // Null until the button is made; users of GetNoAlarmsButton() have to allow for that.
    QRadioButton* m_none = nullptr;
};

class CVantrelValueWizardSetupAlarmsDlg : public CVantrelValueWizardPage
{
    Q_OBJECT
public:
    enum { IDD = 319, IDC_GRID = 5279 };
    explicit CVantrelValueWizardSetupAlarmsDlg(CVantrelValueWizardDlg* wizard);
    ~CVantrelValueWizardSetupAlarmsDlg() override;
    BOOL OnInitDialog() override;
    int OnEnterPage(BOOL forward) override;
    CVantrelValueAlarmGrid* GetGrid() const { return m_grid.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::unique_ptr<CVantrelValueAlarmGrid> m_grid;
};

// Derives from the setup save page, not from CVantrelValueWizardPage, so it has neither Wizard()
// nor Schedule() and keeps its own wizard pointer.
class CVantrelValueWizardSaveDlg : public CSetupSavePage
{
    Q_OBJECT
public:
    enum { IDD = 320, IDC_FOLDER = 5280, IDC_FILE_LIST = 5281, IDC_TITLE = 5282 };
    CVantrelValueWizardSaveDlg(CVantrelValueWizardDlg* wizard, const CString& fileName, const CString& folder);
    ~CVantrelValueWizardSaveDlg() override;
    CString GetPageTitle() override;
    int OnHelp() override;

protected:
    bool HasDocument() const override;
    // Fixed answers for what this page does not offer: it is never locked, comments read as empty
    // and are dropped when set, and DefaultTitle() proposes nothing.
    bool IsLocked() const override { return false; }
    CString GetComments() const override { return CString(); }
    void SetComments(const CString&) override {}
    // Kept with the parameters as its hash, written into the file.
    void SetPassword(const CString& password) override;
    CString DefaultTitle() const override { return CString(); }
    CString FileExtension() const override;
    SSaveListedFolder ListedFolder(const CGlobalOptions& options) const override;
    SSavePrompt Prompt(const IAppServices* app) const override;
    bool MayReplace(const CString& path) override;
    int WriteDocument(const CString& path, const CString& fileName) override;

private:
    CVantrelValueWizardDlg* m_pVnvWizard;
};
