#pragma once
// Chooses the calibration offset file to apply to the current run, or none:
// the correction files of the run-file folder with, for the selected file,
// the probes each of its groups covers; another file can be added by
// browsing (logger corrections are refused there).

#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

#include <vector>

class CFileListBox;
class CMeasurementCorrection;
class QLabel;
class QListWidget;
class QPushButton;

// One line per probe set of a calibration offset file: its identifier (or
// "unnamed") and the probes it covers, the probes first for a correction
// per probe group.
std::vector<CString> GetCorrectionProbeSetLines(const CMeasurementCorrection& correction);

class CSelectCalibrationFileDlg : public CDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 2458,
        IDC_FILE_LIST = 3553,
        IDC_BROWSE = 3554,
        IDC_GROUP_CAPTION = 5378,
        IDC_GROUP_LIST = 3555,
        IDC_HELP_BUTTON = 1465,
        IDC_NO_FILE = 3551,
    };

    explicit CSelectCalibrationFileDlg(QWidget* parent = nullptr);

    // Empty: no file.
    const CString& GetSelectedFile() const { return m_strSelectedFile; }

    BOOL OnInitDialog() override;
    void OnSelectionChanged();
    void OnBrowse();
    void OnNoFile();
    void OnOK() override;

    CFileListBox* GetFileList() const { return m_files; }
    QListWidget* GetGroupList() const { return m_groups; }
    QLabel* GetGroupCaption() const { return m_caption; }
    QPushButton* GetBrowseButton() const { return m_browse; }

private:
    CFileListBox* m_files = nullptr;
    QPushButton* m_browse = nullptr;
    QLabel* m_caption = nullptr;
    QListWidget* m_groups = nullptr;
    CString m_strDefaultCaption;
    CString m_strGroupCaption;
    CString m_strVariantCaption;
    CString m_strSelectedFile;
};
