// CDownloadMultipleRunsDialog: the runs of a logger as small previews (up to
// ten), from which the user picks the runs to download. After IDOK the
// caller reads the mask of the chosen runs (bit i for run i) and the check
// box.
#pragma once

#include "kalvix/app/comms/download_file.h"
#include "platform/ui/dialog.h"

#include <vector>

class CDownloadVekfilePreviewerControl;
class QCheckBox;
class QFont;

// The bold font the previews label their runs in, on the dialog's font.
QFont MultipleRunsPreviewFont(const QFont& base);

inline constexpr UINT IDD_DOWNLOAD_MULTIPLE_RUNS = 3370;
inline constexpr UINT IDC_MULTIPLE_RUNS_CHECK = 1792;
inline constexpr UINT kMultipleRunsTitleString = 1627;
inline constexpr UINT kMultipleRunsLabelString = 1628;
inline constexpr int kMultipleRunsSlots = 10;

class CDownloadMultipleRunsDialog : public CDialog
{
    Q_OBJECT

public:
    CDownloadMultipleRunsDialog(QWidget* parent, const CDownloadFileList* runs, int loggerType);
    ~CDownloadMultipleRunsDialog() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    // A right click on the preview in that slot (1-based).
    void OnPreviewRightClick(int previewNumber);

    unsigned m_selectionMask = 0;
    int m_nCheckResult = 0;
    // The preview of run i, null for a run without one.
    CDownloadVekfilePreviewerControl* GetPreview(int run) const;
    int GetPreviewCount() const;
    CString GetTitleText() const { return m_strTitle; }
    QCheckBox* GetCheckBox() const { return m_pCheck; }

private:
    const CDownloadFileList* m_pRuns;
    int m_nLoggerType;
    std::vector<CDownloadVekfilePreviewerControl*> m_previews;
    CString m_strTitle;
    QCheckBox* m_pCheck = nullptr;
};
