// The oven set-up wizard's own pages: the password of a protected oven, the
// oven type (with its preview) and the save page that names, protects and
// writes the oven file. The oven characterisation and process set-up
// wizards use the password and save pages too.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "platform/afx/afxstring.h"

#include <memory>
#include <vector>

class CDialog;
class CFileListBox;
class CGOvenPreview;
class COven;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Helpers the set-up wizards' pages share (the oven's and the product's).
namespace oven_setup_wizard_pages {
// A text through the industry's substitution.
CString IndustryText(UINT id);
int IndustryMessage(UINT id, UINT style, QWidget* parent);
int ProductFamily();
BOOL ShowTemplateHelp(UINT templateId);
QLineEdit* MakeEdit(int maxLength, bool password);
void SelectAllAndFocus(QLineEdit* edit);

// The save pages' shared steps, by the ids of their controls.
struct SSavePageControls
{
    int folder;
    int title;
    int confirmation;
};
// The folder shortened to its static, the whole folder as its tooltip.
void ShowSaveFolder(CDialog* page, int folderId, const CString& folder);
// A chosen file's name into the title edit; its folder, ending in a
// separator, into folder. False (nothing changed) for an empty path.
bool TakeChosenFile(CDialog* page, const CString& path, int titleId, CString& folder);
// The typed title must hold more than blanks (blankMessage) and be a valid
// file title (invalidMessage); a typed password needs an equal confirmation
// (774 when missing, 776 when different). The edit at fault gets the focus.
bool CheckSaveEntries(CDialog* page, const SSavePageControls& controls, const CString& title,
                      const CString& password, const CString& confirmation, int blankMessage, UINT invalidMessage);
} // namespace oven_setup_wizard_pages

// The text of the note a page shows while its oven is locked.
inline constexpr UINT IDS_OVEN_LOCKED_NOTE = 2702;

// The password page of the set-up wizards: a prompt over a masked entry,
// emptied when the page is reached forwards and usable only while the file
// it protects is locked.
class CSetupPasswordPage : public CWizardDlgBase
{
public:
    enum { IDD = 767, IDC_PROMPT = 2968, IDC_PASSWORD = 2685 };
    static constexpr int kMaxPasswordLength = 16;

protected:
    explicit CSetupPasswordPage(CWizard* wizard);
    void InitPasswordPage(const CString& prompt);
    void ActivatePasswordPage(BOOL show, BOOL forward, bool unlocked);

    QLineEdit* m_edit = nullptr;
};

class COvenSetupWizardPasswordDlg : public CSetupPasswordPage
{
    Q_OBJECT

public:
    // The oven is not owned.
    COvenSetupWizardPasswordDlg(CWizard* wizard, COven* oven);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    COven* m_pOven;
};

class COvenSetupWizardInstructionsDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum {
        IDD = 960,
        IDC_TYPE1 = 1687,
        IDC_TYPE2 = 1644,
        IDC_TYPE3 = 1694,
        IDC_TYPE4 = 5181,
        IDC_TYPE_COMBO = 5406,
        IDC_PREVIEW = 4721,
    };
    static constexpr int kRadioIds[4] = {IDC_TYPE1, IDC_TYPE2, IDC_TYPE3, IDC_TYPE4};

    COvenSetupWizardInstructionsDlg(CWizard* wizard, int fixedType, int fixedTypeCode);
    ~COvenSetupWizardInstructionsDlg() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;

    void ShowOvenPreview(int typeCode);
    // The type the page's choice stands for now.
    int GetChosenType() const;
    // The codes offered for a family (empty for the combo families: see
    // ComboTypes) in the order of the radio buttons.
    static std::vector<int> RadioTypes(int productFamily);
    static std::vector<int> ComboTypes(int productFamily);
    bool UsesCombo() const { return m_bCombo; }
    const CGOvenPreview* GetPreview() const { return m_preview.get(); }
    int GetPreviewType() const { return m_nPreviewType; }

protected:
    BOOL OnInitDialog() override;

private:
    void OnRadioClicked();

    int m_bFixedType;
    int m_nFixedType;
    int m_types[4] = {0, 0, 0, 0};
    bool m_bCombo = false;
    QRadioButton* m_radios[4] = {};
    QComboBox* m_combo = nullptr;
    QWidget* m_previewPlace = nullptr;
    std::unique_ptr<CGOvenPreview> m_preview;
    int m_nPreviewType = -1;
};

class COvenSetupWizardSaveOvenDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum {
        IDD = 534,
        IDC_FOLDER = 1961,
        IDC_FILE_LIST = 2991,
        IDC_BROWSE = 5242,
        IDC_TITLE = 1963,
        IDC_COMMENTS = 1880,
        IDC_PASSWORD = 2685,
        IDC_CONFIRMATION = 1715,
        IDC_LOCKED_NOTE = 2697,
        IDC_COMMENTS_LABEL = 1932,
        IDC_LIST_LABEL = 4725,
    };
    static constexpr int kMaxTitleLength = 254;
    static constexpr int kMaxCommentsLength = 500;
    static constexpr int kMaxPasswordLength = 16;

    // folder ends in a separator. existingFile: the oven was opened from
    // its file (saving over that file asks nothing).
    COvenSetupWizardSaveOvenDlg(CWizard* wizard, COven* oven, const CString& fileName, const CString& folder,
                                int existingFile, int hideFinish);
    ~COvenSetupWizardSaveOvenDlg() override;

    CString GetPageTitle() override;
    int HideFinish() override { return m_bHideFinish; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    // Writes the oven file (see the .cpp); 1 complete.
    int IsPageComplete(BOOL isCurrent) override;

    void ShowFolder();
    void OnBrowse();
    void OnListSelectionChanged();
    void SetStoredFileName(const CString& name) { m_strFileName = name; }
    const CString& GetStoredFileName() const { return m_strFileName; }
    const CString& GetFolder() const { return m_strFolder; }
    void SetFolder(const CString& folder);
    bool IsEditable() const;
    CFileListBox* GetFileList() const { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    COven* m_pOven;
    CString m_strFileName;
    CString m_strFolder;
    int m_bExistingFile;
    int m_bHideFinish;
    CString m_strTitle;
    CString m_strComments;
    CString m_strPassword;
    CString m_strConfirmation;
    CFileListBox* m_list = nullptr;
};
