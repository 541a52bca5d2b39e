// The oven page of the process sheet: the oven's manufacturer and comments,
// its type, a tunnel kiln's scale and car count, and its zones in a table
// and a chart whose boundaries can be dragged. The oven is loaded from and
// saved to oven files here; standalone, the page edits an oven file by
// itself, with its own password.
#pragma once

#include "platform/afx/afxstring.h"
#include "kalvix/setup/ui/process_file_password_dlg.h"
#include "platform/ui/property_sheet.h"

#include <functional>
#include <memory>

class COven;
class COvenZoneTable;
class CGXGrid;
class CPSheetProcess;
class CProcessFile;
class CUnitsFormatter;

class CPPageProcessOvenDlg : public CPropertyPage
{
    Q_OBJECT

public:
    enum {
        IDD = 1868,
        IDC_MANUFACTURER = 1744,
        IDC_COMMENTS = 1746,
        IDC_TYPE = 1773,
        IDC_TYPE_LABEL = 4727,
        IDC_GRID = 1707,
        IDC_CHART = 1725,
        IDC_LOAD = 2004,
        IDC_SAVE_AS = 2003,
        IDC_SAVE = 2127,
        IDC_PASSWORD = 2027,
        IDC_LOCK = 2025,
        IDC_CHARACTERISED = 2152,
        IDC_NOT_EDITABLE = 2690,
        IDC_PREVIEW = 2796,
        IDC_ADD = 1733,
        IDC_INSERT = 33515,
        IDC_REMOVE = 1710,
        IDC_TOTAL = 1875,
        IDC_COUNT = 1878,
        IDC_TOTAL_LABEL = 1913,
        IDC_COUNT_LABEL = 2155,
        IDC_KILN_SCALE_LABEL = 4779,
        IDC_KILN_SCALE = 4780,
        IDC_KILN_COUNT_LABEL = 4781,
        IDC_KILN_COUNT = 4778,
        IDC_DETAILS_HEADING = 1935,
        IDC_DETAILS_LINE = 1936,
        IDC_OVEN_HEADING = 1933,
        IDC_OVEN_LINE = 1888,
        IDC_MANUFACTURER_LABEL = 1743,
        IDC_COMMENTS_LABEL = 1747,
    };

    // showLoad: the Load button is shown; standalone: the page edits an oven
    // file by itself; characterised: the oven came from a characterised-oven
    // file; caption: the page's caption string (0: its own).
    CPPageProcessOvenDlg(CPSheetProcess* sheet, int showLoad, int standalone, int characterised, UINT caption);
    ~CPPageProcessOvenDlg() override;

    void Refresh();
    void ApplyEnabledStates();
    void OnTypeChanged();
    void OnLoad();
    void OnSaveAs();
    void OnSave();
    void OnPassword();
    // The oven enlarged: its editor while the page may change it, else its
    // preview.
    void OnPreview();

    bool IsEditable() const { return m_bEditable != 0; }
    COvenZoneTable* GetZoneTable() const { return m_table.get(); }
    // The oven type codes offered, in their order.
    std::vector<int> OfferedOvenTypes() const;

    // How the password button asks (the password dialogs by default).
    SPasswordQuestions m_passwords;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnQueryCancel() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CProcessFile* File() const;
    COven* Oven() const;
    bool PromptForPath(CString& path, int open);
    void AfterOvenSaved();
    void SetStandaloneTitle();

    CPSheetProcess* m_pSheet;
    int m_bShowLoad;
    int m_bStandalone;
    int m_bEditable = 1;
    int m_nFamily = 0;
    int m_nTypeAtActivation = 0;
    const CUnitsFormatter* m_formatter = nullptr;
    CGXGrid* m_pGrid = nullptr;
    std::unique_ptr<COvenZoneTable> m_table;
    bool m_bLoadingTexts = false;
    bool m_bBaselineTaken = false;
};
