// The archive page of the options sheet: whether data is saved
// periodically, every how many hours, and the prefix of those files.
#pragma once

#include "kalvix/options/ui/options_page.h"
#include "platform/afx/afxstring.h"

class CGlobalOptionsArchiveDataDlg : public COptionsPage
{
    Q_OBJECT

public:
    enum {
        IDD = 5226,
        IDC_SAVE_PERIODICALLY = 1792,
        IDC_INTERVAL = 5420,
        IDC_PREFIX = 5421,
        IDC_INTERVAL_UNIT = 2065,
    };
    static constexpr int kMinimumHours = 1;
    static constexpr int kMaximumHours = 10000;
    static constexpr int kMaxPrefixLength = 50;

    CGlobalOptionsArchiveDataDlg();
    ~CGlobalOptionsArchiveDataDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void EnableControls(bool editable) override;

private:
    void UpdateFields();

    int m_bSavePeriodically = 0;
    int m_nHours = 1;
    CString m_prefix;
};
