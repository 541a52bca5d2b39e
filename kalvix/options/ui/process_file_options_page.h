// The process-file page of the options sheet: whether a run's set-up comes
// from a process file or is asked for at download (never both), and how a
// run file's name is made automatically.
#pragma once

#include "kalvix/options/ui/options_page.h"

class CGlobalOptionsProcessFileDlg : public COptionsPage
{
    Q_OBJECT

public:
    enum {
        IDD = 522,
        IDC_USE_PROCESS_FILE = 1552,
        IDC_ASK_AT_DOWNLOAD = 5547,
        IDC_AUTO_FILENAME = 1556,
        IDC_BASED_ON_FIRST = 5480,
        IDC_BASED_ON_SECOND = 5483,
        IDC_CREATE_FOLDER = 1557,
        IDC_NOTE = 2161,
    };

    CGlobalOptionsProcessFileDlg();
    ~CGlobalOptionsProcessFileDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    // A click on one of the two set-up boxes: checking one clears the other.
    void OnSetupChoiceClicked(int id);

protected:
    void EnableControls(bool editable) override;

private:
    void ApplyDependencies();

    bool m_bEditable = true;
};
