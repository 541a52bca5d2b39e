// The folder pages of the options sheet. Each row is a default folder with
// its browse button and, for the document kinds, the flags that fix the
// file dialogs to the folder and search its sub-folders. A folder that does
// not exist keeps the user on the page.
//
// The main page holds run files, process files, tolerance curves, bake
// charts and the customer export; the process page ovens, products and
// recipes.
#pragma once

#include "kalvix/options/ui/options_page.h"
#include "platform/afx/afxstring.h"

#include <vector>

class QGridLayout;

// One folder row: its edit, browse button, the title of the folder
// browser, the fix and sub-folder boxes (0: none) and its label.
struct SFolderRowControls
{
    int edit;
    int browse;
    UINT title;
    int fix;
    int sub;
    int label;
    UINT labelText;
};

class CFolderOptionsPage : public COptionsPage
{
    Q_OBJECT

public:
    static constexpr int kMaxFolderLength = 254;
    static constexpr UINT IDS_FOLDER_MISSING = 24313;

    // Shows the folder browser for the row; a chosen folder goes into its edit.
    void OnBrowse(int row);
    const CString& GetFolder(int row) const { return m_folders[static_cast<size_t>(row)]; }

protected:
    CFolderOptionsPage(UINT templateId, UINT captionId, std::vector<SFolderRowControls> rows);
    ~CFolderOptionsPage() override;

    // The rows' controls, one after the other; a row label with the text
    // (the row's string when empty).
    void AddRowControls(QGridLayout* layout, int& line, size_t row, const QString& label = QString());
    // The folders and flags of the rows with the edits and boxes; saving,
    // the first shown and enabled folder that does not exist fails.
    void DoDataExchange(CDataExchange* pDX) override;
    void EnableControls(bool editable) override;
    void ShowRow(size_t row, bool shown);

    std::vector<SFolderRowControls> m_rowControls;
    std::vector<CString> m_folders;
    std::vector<int> m_fixFlags;
    std::vector<int> m_subFlags;
};

class CGlobalOptionsMainDirectoriesDlg : public CFolderOptionsPage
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
        IDC_PROCESS_LABEL = 5244, IDC_TOLERANCE_LABEL = 4787, IDC_EXPORT_LABEL = 4829, IDC_BAKE_LABEL = 4823,
    };
    static constexpr unsigned kBakeChartAnalysisType = 11;

    CGlobalOptionsMainDirectoriesDlg();
    ~CGlobalOptionsMainDirectoriesDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    bool IsExportShown() const { return m_bExportShown; }

private:
    bool m_bExportShown = false;
};

class CGlobalOptionsProcessDirectoriesDlg : public CFolderOptionsPage
{
    Q_OBJECT

public:
    enum {
        IDD = 520,
        IDC_OVEN_DIR = 1538, IDC_OVEN_BROWSE = 1543, IDC_FIX_OVEN = 1853, IDC_SUB_OVEN = 1855,
        IDC_PRODUCT_DIR = 1540, IDC_PRODUCT_BROWSE = 1546, IDC_FIX_PRODUCT = 1848, IDC_SUB_PRODUCT = 1851,
        IDC_RECIPE_DIR = 1550, IDC_RECIPE_BROWSE = 1548, IDC_FIX_RECIPE = 2601, IDC_SUB_RECIPE = 2600,
        IDC_OVEN_LABEL = 2174,
    };

    CGlobalOptionsProcessDirectoriesDlg();
    ~CGlobalOptionsProcessDirectoriesDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
};
