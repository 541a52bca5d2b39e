// The oven set-up wizard's own pages: the password of a protected oven, the
// oven type (with its preview) and the save page that names, protects and
// writes the oven file. The oven characterisation and process set-up
// wizards use the password and save pages too.
#pragma once

#include "kalvix/setup/ui/setup_save_page.h"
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
// The tooltip of the quarter-turn buttons: the turn with its degree sign.
CString QuarterTurnTooltip();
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
    // Saving: reads the typed password and, when check accepts it, unlocks
    // the file (unlock). Otherwise wrongMessage asks whether to try again:
    // Yes fails the exchange with the entry selected, No goes on locked.
    template <class Check, class Unlock>
    void ExchangePassword(CDataExchange* pDX, UINT wrongMessage, Check check, Unlock unlock)
    {
        const CString typed = TypedPassword(pDX);
        if (!typed.IsEmpty() && check(typed)) {
            unlock();
            return;
        }
        AskAgainOrGoOnLocked(pDX, wrongMessage);
    }

    QLineEdit* m_edit = nullptr;

private:
    CString TypedPassword(CDataExchange* pDX);
    void AskAgainOrGoOnLocked(CDataExchange* pDX, UINT wrongMessage);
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

// The oven's file: writing over the file the oven came from asks nothing.
class COvenSetupWizardSaveOvenDlg : public CSetupSavePage
{
    Q_OBJECT

public:
    enum { IDD = 534, IDC_FOLDER = 1961, IDC_FILE_LIST = 2991, IDC_TITLE = 1963 };
    static constexpr int kMaxCommentsLength = 500;

    // folder ends in a separator. existingFile: the oven was opened from
    // its file (saving over that file asks nothing).
    COvenSetupWizardSaveOvenDlg(CWizard* wizard, COven* oven, const CString& fileName, const CString& folder,
                                int existingFile, int hideFinish);
    ~COvenSetupWizardSaveOvenDlg() override;

    CString GetPageTitle() override;
    int OnHelp() override;

protected:
    BOOL OnInitDialog() override;
    bool HasDocument() const override { return m_pOven != nullptr; }
    bool IsLocked() const override;
    CString GetComments() const override;
    void SetComments(const CString& comments) override;
    void SetPassword(const CString& password) override;
    CString DefaultTitle() const override;
    CString FileExtension() const override;
    SSaveListedFolder ListedFolder(const CGlobalOptions& options) const override;
    SSavePrompt Prompt(const IAppServices* app) const override;
    bool MayReplace(const CString& path) override;
    int WriteDocument(const CString& path, const CString& fileName) override;

private:
    COven* m_pOven;
    int m_bExistingFile;
};
