// Where the part of a run inside its zoom window is to be saved as a new
// run file: the target folder (the run-file folder, or the folder of a run
// file chosen by browsing), the file name and whether the new file is
// opened afterwards. The dialog itself writes nothing.
#pragma once

#include "kalvix/controls/ui/custom_dlg.h"

class CGlobalOptions;
class QCheckBox;
class QLabel;
class QLineEdit;

class CVekfileExtractDlg : public CCustomDlg
{
    Q_OBJECT

public:
    enum {
        IDD = 3061,
        IDC_FOLDER = 2977,
        IDC_FILE_NAME = 3589,
        IDC_BROWSE = 649,
        IDC_OPEN_AFTERWARDS = 1817,
    };
    static constexpr int kMaxNameLength = 254;

    // Null options: the application's.
    explicit CVekfileExtractDlg(QWidget* parent = nullptr, CGlobalOptions* options = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBrowse();

    // After OK: the folder (ending in a separator), the file name with the
    // run-file extension and the open-afterwards flag.
    const CString& GetFolder() const { return m_folder; }
    const CString& GetFileName() const { return m_fileName; }
    CString GetTargetPath() const { return m_folder + m_fileName; }
    int GetOpenAfterwards() const { return m_openAfterwards; }

    QLineEdit* GetNameEdit() const { return m_name; }
    QLabel* GetFolderStatic() const { return m_folderStatic; }
    QCheckBox* GetOpenCheck() const { return m_open; }

private:
    void ShowFolder();

    CGlobalOptions* m_options = nullptr;
    CString m_folder;
    CString m_fileName;
    int m_openAfterwards = 1;
    QLabel* m_folderStatic = nullptr;
    QLineEdit* m_name = nullptr;
    QCheckBox* m_open = nullptr;
};
