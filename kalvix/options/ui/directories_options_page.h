// The main folders page of the options sheet: the default folders of run
// files, process files, tolerance curves and bake charts with their fix and
// sub-folder search flags, and the folder of the customer export. A folder
// that does not exist keeps the user on the page.
#pragma once

#include "kalvix/options/ui/options_page.h"
#include "platform/afx/afxstring.h"

class CGlobalOptionsMainDirectoriesDlg : public COptionsPage
{
    Q_OBJECT

public:
    enum {
        IDD = 518,
        IDC_VEKFILE_DIR = 1519, IDC_VEKFILE_BROWSE = 1521, IDC_FIX_VEKFILE = 1796, IDC_SUB_VEKFILE = 1825,
        IDC_PROCESS_DIR = 1525, IDC_PROCESS_BROWSE = 1528, IDC_FIX_PROCESS = 1836, IDC_SUB_PROCESS = 1841,
        IDC_TOLERANCE_DIR = 1541, IDC_TOLERANCE_BROWSE = 1544, IDC_FIX_TOLERANCE = 1847, IDC_SUB_TOLERANCE = 1850,
        IDC_BAKE_DIR = 4824, IDC_BAKE_BROWSE = 4827, IDC_FIX_BAKE = 4826, IDC_SUB_BAKE = 4825,
        IDC_EXPORT_DIR = 4831, IDC_EXPORT_BROWSE = 4832,
        IDC_EXPORT_LABEL = 4829, IDC_EXPORT_FRAME = 4830, IDC_BAKE_LABEL = 4823, IDC_BAKE_FRAME = 4828,
    };
    static constexpr unsigned kBakeChartAnalysisType = 11;
    static constexpr int kMaxFolderLength = 254;
    static constexpr UINT IDS_FOLDER_MISSING = 24313;

    CGlobalOptionsMainDirectoriesDlg();
    ~CGlobalOptionsMainDirectoriesDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBrowse(int group);
    bool IsExportShown() const { return m_bExportShown; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void EnableControls(bool editable) override;

private:
    enum { kGroups = 5 };
    CString m_folders[kGroups];
    int m_flags[8] = {};
    bool m_bExportShown = false;
};
