// CSampledDownloadProgressDlg: reads a sampled preview of each run of a
// 21-series logger into the caller's download list, one entry per run (null
// for a run that could not be read), with a progress bar. Cancel stops
// before the next run and empties the list.
#pragma once

#include "kalvix/app/comms/download_file.h"
#include "kalvix/app/comms/sampled_download.h"
#include "platform/ui/dialog.h"

#include <vector>

class CHorzStatus;
class CLogger;
class QLabel;
class QPushButton;

inline constexpr UINT IDD_SAMPLED_DOWNLOAD = 3395;
inline constexpr UINT kSampledDownloadCaptionString = 2825;
// "Reading a preview of run %1 of %2 from the logger..."
inline constexpr UINT kSampledDownloadRunString = 42937;
inline constexpr int kSampledDownloadHelpId = 1465;

class CSampledDownloadProgressDlg : public CDialog
{
    Q_OBJECT

public:
    CSampledDownloadProgressDlg(QWidget* parent, int runCount, CDownloadFileList* output, CLogger* logger,
                                const std::vector<unsigned>* runMap);

    BOOL OnInitDialog() override;
    void OnCancel() override;
    // The loop over the runs (the dialog's own start message).
    void ReadRuns();

    SSampledDownloadSettings m_settings;
    // Sets each new preview run up as the document sets up a downloaded run
    // before its readings arrive (the document installs it; empty: the run
    // stays as made).
    std::function<void(CVekfile*)> m_setUpRun;
    int GetShownPercent() const { return m_nPercent; }
    // What the dialog says it is doing.
    CString GetShownText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_nRunCount;
    CDownloadFileList* m_pOutput;
    CLogger* m_pLogger;
    const std::vector<unsigned>* m_pRunMap;
    int m_bCancelRequested = 0;
    bool m_bStarted = false;
    int m_nPercent = 0;
    void ShowRunBeingRead(int position);
    CHorzStatus* m_pStatusBar = nullptr;
    QLabel* m_pText = nullptr;
    QPushButton* m_pCancel = nullptr;
};

// The registered message the dialog posts itself when shown.
UINT SampledDownloadStartMessage();
