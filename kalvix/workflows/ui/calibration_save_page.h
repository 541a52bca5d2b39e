#pragma once
// The calibration offset wizard's last page: the name (and folder) of the
// thermocouple correction file. Finish checks the name, asks before writing
// over another file, completes the correction and writes it; the wizard
// closes only when the file was written.

#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "platform/afx/afxstring.h"

class CCalibrationOffsetWizard;
class CFileListBox;

class CCalibrationWizardSave : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 2789, IDC_NAME = 2037, IDC_BROWSE = 2038, IDC_FILES = 2997, IDC_FOLDER = 2977 };
    static constexpr int kNameLimit = 254;

    CCalibrationWizardSave(CCalibrationOffsetWizard* wizard, const CString& filePath, const CString& folder,
                           int editMode);

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    int OnHelp() override;
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

    void OnListSelection();
    void OnBrowse();

    const CString& GetFolder() const { return m_folder; }
    const CString& GetFileName() const { return m_fileName; }
    CFileListBox* GetFileList() const { return m_fileList; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CCalibrationOffsetWizard* Wizard() const;
    void ShowFolder();
    void TakeChosenFile(const CString& path);

    CString m_fileName;
    CString m_folder;
    CString m_fileTitle;
    int m_editMode;
    CFileListBox* m_fileList = nullptr;
};
