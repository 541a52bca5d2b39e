// CCheckFileSystemDlg: checks or repairs the file system of the logger the
// set-up dialog talks to, with the report kept in the run-file folder.
// Each button shows how its run ended; nothing can be pressed while one
// runs.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

class CLogger;

inline constexpr UINT IDD_CHECK_FILE_SYSTEM = 5649;
inline constexpr UINT IDC_CHECK_FILE_SYSTEM = 5665;
inline constexpr UINT IDC_CHECK_FILE_SYSTEM_STATUS = 5661;
inline constexpr UINT IDC_FIX_FILE_SYSTEM = 5666;
inline constexpr UINT IDC_FIX_FILE_SYSTEM_STATUS = 5662;

class CCheckFileSystemDlg : public CDialog
{
    Q_OBJECT

public:
    CCheckFileSystemDlg(QWidget* parent, CLogger* logger);
    ~CCheckFileSystemDlg() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnCheck();
    void OnFix();
    // Where the report goes (default: the options' run-file folder).
    void SetReportFolder(const CString& folder) { m_strReportFolder = folder; }
    bool IsBusy() const { return m_bBusy; }

private:
    CString ReportPath() const;
    void SetBusy(bool busy);

    CLogger* m_pLogger;
    CString m_strReportFolder;
    bool m_bBusy = false;
};
