#pragma once
// CTUSControlSpecificationWizard: makes or edits a furnace class
// specification (named classes, each a band of an upper and a lower
// tolerance, class 1 the tightest) and saves it as a file. Page 1
// (CTUSControlSpecificationSetup) names it and edits the classes in an
// ordered grid; page 2 (CTUSControlSpecificationSave) chooses the file and
// writes it on Finish.

#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>
#include <vector>

class CFurnaceClassSpecification;
class CGXGrid;

inline constexpr UINT IDD_TUS_CONTROL_SPECIFICATION_SETUP = 3205;
inline constexpr UINT IDD_TUS_CONTROL_SPECIFICATION_SAVE = 3206;

class CTUSControlSpecificationWizard : public CWizard
{
    Q_OBJECT
public:
    // specification: taken (null: a new one); path: its file (empty: new).
    CTUSControlSpecificationWizard(QWidget* parent, CFurnaceClassSpecification* specification, const CString& path);
    ~CTUSControlSpecificationWizard() override;

    int CreatePages() override;
    int DefineSequence() override;

    CFurnaceClassSpecification* GetSpecification() const { return m_pSpecification.get(); }
    const CString& GetFileName() const { return m_strFileName; }
    // Ends in a separator.
    const CString& GetFolder() const { return m_strFolder; }

private:
    CString m_strFileName;
    CString m_strFolder;
    int m_bCompareWithOwnFile = 1;
    std::unique_ptr<CFurnaceClassSpecification> m_pSpecification;
};

class CTUSControlSpecificationSetup : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDC_CLASS_GRID = 590, IDC_SPECIFICATION_NAME = 5058, IDC_ADD_CLASS = 5059, IDC_REMOVE_CLASS = 1625 };
    explicit CTUSControlSpecificationSetup(CTUSControlSpecificationWizard* wizard);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int IsPageComplete(BOOL /*isCurrent*/) override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

    void OnAddClass();
    void OnRemoveClass();
    // The user stored a tolerance: the table is put in order again.
    void OnClassCellChanged(int row, int column);
    CGXGrid* GetGrid() const { return m_pGrid; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    struct SClassRow
    {
        double upper;
        double lower;
    };
    std::vector<SClassRow> ReadRows() const;
    void WriteRows(const std::vector<SClassRow>& rows);

    CTUSControlSpecificationWizard* m_pOwner;
    CGXGrid* m_pGrid = nullptr;
    bool m_bFahrenheit = false;
    double m_dMaximum = 100.0;
    int m_nDecimals = 1;
};

class CTUSControlSpecificationSave : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDC_BROWSE = 5242, IDC_FILE_NAME = 2902, IDC_FOLDER = 2977 };
    CTUSControlSpecificationSave(CTUSControlSpecificationWizard* wizard, const CString& fileName, const CString& folder,
                                 int compareWithOwnFile);

    CString GetPageTitle() override;
    int OnHelp() override;
    // Finish: checks the name and writes the file; a file that cannot be
    // written keeps the page (and the classes typed) open.
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    void OnBrowse();
    const CString& GetFolder() const { return m_strFolder; }

protected:
    BOOL OnInitDialog() override;

private:
    void ShowFolder();

    CTUSControlSpecificationWizard* m_pOwner;
    CString m_strFileName;
    CString m_strFolder;
    int m_bCompareWithOwnFile;
};
