#pragma once
// The offset wizard's last page: the file name and folder of the correction
// worked on, written when the user moves on (once per certificate); an
// edited correction can be printed.

#include "platform/afx/afxstring.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

class CFileListBox;
class CLoggerMeasurementOffsetWizard;

// The controls of a correction file's save page, laid out on the page: the
// list of files, the name edit (at most 254 characters), the folder label
// and the browse button, known by the page's ids.
struct SCorrectionSaveControlIds
{
    int files = 0;
    int name = 0;
    int folder = 0;
    int browse = 0;
};
CFileListBox* AddCorrectionSaveControls(CWizardDlgBase* page, const SCorrectionSaveControlIds& ids);
// When the options keep run files in the default folder: the list of the
// correction files (pattern string id) there in place of the browse button.
void OfferCorrectionFilesOfDefaultFolder(CWizardDlgBase* page, const SCorrectionSaveControlIds& ids, UINT patternId);

class CLoggerMeasurementWizardSave : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum {
        IDD = 3210,
        IDC_NAME = 5071,
        IDC_BROWSE = 2038,
        IDC_FILES = 4768,
        IDC_FOLDER = 2977,
        IDC_PRINT = 3562,
    };
    CLoggerMeasurementWizardSave(CLoggerMeasurementOffsetWizard* wizard, const CString& folder, const CString& filePath,
                                 int editing);

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    int HideFinish() override;
    int OnHelp() override;
    int GetNextChoice() override;
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

    void OnListSelection();
    void OnBrowse();
    // Print: the wizard's current correction goes to the print settings and
    // the document prints it (the report of the offsets, this print only).
    void OnPrint();

    const CString& GetFolder() const { return m_strFolder; }
    const CString& GetFileText() const { return m_strFileText; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CLoggerMeasurementOffsetWizard* Wizard() const;
    void ShowFolder();

    CFileListBox* m_files = nullptr;
    CString m_strFileText;
    CString m_strFolder;
    CString m_strName;
    int m_bEditing;
};
