// CDownloadLoggerProgressSimpleDlg: copies the raw contents of a 21-series
// logger into a logger dump (the files of its file system, its main memory
// and external flash) with the download dialog's look: progress, status,
// the retry prompt when the dump fails, Cancel and Close. The caller takes
// the dump after IDOK.
#pragma once

#include "kalvix/logger/logger_dump.h"
#include "platform/ui/dialog.h"
#include "platform/ui/timer_host.h"

#include <memory>

class CCommsAnimation;
class CCommsManager;
class CHorzStatus;
class CRetryDlg;
class QLabel;
class QPushButton;

inline constexpr UINT IDD_DOWNLOAD_PROGRESS_SIMPLE = 185;

class CDownloadLoggerProgressSimpleDlg : public CDialog, public CTimerHost
{
    Q_OBJECT

public:
    static constexpr UINT_PTR kCloseWaitTimer = 9999;

    CDownloadLoggerProgressSimpleDlg(QWidget* parent, CCommsManager* manager, int loggerType);
    ~CDownloadLoggerProgressSimpleDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void RunDump();
    void OnRetry();

    // The dump read; the dialog keeps it until it goes.
    CLoggerDump* GetDump() const { return m_dump.get(); }
    std::unique_ptr<CLoggerDump> TakeDump() { return std::move(m_dump); }
    int GetShownPercent() const { return m_nShownPercent; }
    CRetryDlg* GetRetryPanel() const { return m_pRetry; }
    QPushButton* GetCancelButton() const { return m_pCancel; }
    bool IsFinished() const { return m_bFinished; }
    QLabel* GetResultLabel() const { return m_pResult; }
    CCommsAnimation* GetAnimation() const { return m_pAnimation; }

protected:
    void OnTimer(UINT_PTR id) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetProgress(double percent);
    void ResetDisplay();

    CCommsManager* m_pManager;
    int m_nLoggerType;
    int m_bBusy = 0;
    bool m_bStarted = false;
    bool m_bFinished = false;
    int m_nShownPercent = 0;
    std::unique_ptr<CLoggerDump> m_dump;
    CHorzStatus* m_pStatusBar = nullptr;
    QLabel* m_pPercent = nullptr;
    QLabel* m_pStatus = nullptr;
    QLabel* m_pResult = nullptr;
    QPushButton* m_pCancel = nullptr;
    CRetryDlg* m_pRetry = nullptr;
    CCommsAnimation* m_pAnimation = nullptr;
};

// Reads the connected logger into a dump through the dialog and, when a path
// is given, writes it there: as a zip archive under the password, or as a
// document file. IDOK only when the dump was read and, with a path, written;
// a file that could not be written is reported and gives IDCANCEL.
int RunLoggerDumpDownload(QWidget* parent, CCommsManager* manager, int loggerType, const CString& path, bool zip,
                          const CString& password);
