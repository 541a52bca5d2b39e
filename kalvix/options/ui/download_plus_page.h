// The download-plus page of the options sheet: which process file the
// download-plus uses (chosen at each download, the configured one, or none)
// and the prefix of the new run files' names.
#pragma once

#include "kalvix/options/ui/options_page.h"
#include "platform/afx/afxstring.h"

class CGlobalOptionsDownloadPlus : public COptionsPage
{
    Q_OBJECT

public:
    enum {
        IDD = 3030,
        IDC_CHOOSE_EACH_TIME = 4665,
        IDC_CONFIGURED_FILE = 4666,
        IDC_NO_FILE = 4667,
        IDC_FILE_TEXT = 1981,
        IDC_CHOOSE_FILE = 1555,
        IDC_PREFIX = 1982,
        IDC_WIZARD = 4668,
    };
    static constexpr int kShownPathLength = 55;
    static constexpr UINT IDS_NO_PROCESS_FILE = 2622;
    static constexpr UINT IDS_BAD_PREFIX = 146;

    CGlobalOptionsDownloadPlus();
    ~CGlobalOptionsDownloadPlus() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnSelectionClicked(int id);
    void OnChooseProcessFile();
    void OnWizard();
    const CString& GetProcessFile() const { return m_processFile; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void EnableControls(bool editable) override;

private:
    int CheckedSelection() const;
    void ApplySelection(int selection);
    void Show();

    int m_selection = 0;
    CString m_prefix;
    CString m_processFile;
};
