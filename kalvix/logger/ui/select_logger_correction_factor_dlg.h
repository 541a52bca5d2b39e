#pragma once
// Chooses the logger correction file for the current run from the run-file
// folder or by browsing, showing the selected file's logger, certificate,
// probe types and expiry date; a file made for another logger, or expired
// when the run started, is taken only when the user confirms.

#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

class CFileListBox;
class CMeasurementCorrection;
class CVekfile;
class QPushButton;

class CSelectLoggerCorrectionFactorDlg : public CDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 3231,
        IDC_LOGGER_NAME = 5124,
        IDC_LOGGER_TEXT = 5125,
        IDC_EXPIRY = 5126,
        IDC_PROBE_TYPES = 5127,
        IDC_FILE_LIST = 3553,
        IDC_BROWSE = 3554,
    };

    // run: the document's current run (not owned; may be null).
    explicit CSelectLoggerCorrectionFactorDlg(const CVekfile* run, QWidget* parent = nullptr);

    const CString& GetSelectedPath() const { return m_strSelectedPath; }
    // Asks before a correction of another logger or one expired at the
    // run's start is taken; true when it may be taken.
    bool CheckCorrectionForRun(const CMeasurementCorrection& correction) const;

    BOOL OnInitDialog() override;
    void OnSelectionChanged();
    void OnBrowse();
    void OnOK() override;

    CFileListBox* GetFileList() const { return m_files; }
    QPushButton* GetBrowseButton() const { return m_browse; }

private:
    void ShowDetails(const CString& path);

    const CVekfile* m_run;
    CFileListBox* m_files = nullptr;
    QPushButton* m_browse = nullptr;
    CString m_strSelectedPath;
};
