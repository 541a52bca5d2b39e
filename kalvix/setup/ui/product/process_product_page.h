// The product page of the process sheet: the product's name, family and
// comments, its length and width, how its probes are aligned and its probe
// map. Standalone it edits a product file by itself, with its own file
// commands and password.
#pragma once

#include "platform/afx/afxstring.h"
#include "kalvix/setup/ui/process_file_password_dlg.h"
#include "platform/ui/property_sheet.h"

#include <functional>

class CPSheetProcess;
class CProbeMapGrid;
class CProduct;
class CUnitsFormatter;

class CPPageProcessProductDlg : public CPropertyPage
{
    Q_OBJECT

public:
    enum {
        IDD = 1859,
        IDC_NAME = 1877,
        IDC_FAMILY = 1892,
        IDC_FAMILY_LABEL = 3619,
        IDC_COMMENTS = 1880,
        IDC_LENGTH = 1969,
        IDC_LENGTH_UNIT = 2983,
        IDC_WIDTH = 1713,
        IDC_WIDTH_UNIT = 2984,
        IDC_ALIGNMENT_MODE = 1793,
        IDC_ALIGNMENT_PARAMETER = 1823,
        IDC_LOAD = 2002,
        IDC_SAVE_AS = 2001,
        IDC_SAVE = 2127,
        IDC_PASSWORD = 2027,
        IDC_LOCK = 2025,
        IDC_NOT_EDITABLE = 2690,
        IDC_CUSTOMER = 5646,
    };
    // The notice shown while the set-up may not be changed.
    static constexpr UINT IDS_NOT_EDITABLE = 38701;
    static constexpr double kMinimumLengthMm = 10;
    static constexpr double kMaximumLengthMm = 10000;

    CPPageProcessProductDlg(CPSheetProcess* sheet, int loadProduct, int productFile, int fixedLayout);
    ~CPPageProcessProductDlg() override;

    void OnLoad();
    void OnSaveAs();
    void OnSave();
    void OnPassword();
    void OnCustomerInformation();
    // A length or width typed: written at once when it is a valid length.
    void OnDimensionEdited(int id);
    void ApplyAlignmentRule();

    bool IsEditable() const { return m_bEditable; }
    CProbeMapGrid* GetProbeGrid() const { return m_probes; }

    // The path the file dialog chose (open 1, save 0); by default the
    // program's file dialog.
    std::function<bool(CString& path, int open)> m_promptPath;
    // How the password button asks (the password dialogs by default).
    SPasswordQuestions m_passwords;
    // The customer information dialog: the text in, the edited text out.
    std::function<bool(CString& text)> m_editCustomerInformation;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnQueryCancel() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CProduct* Product() const;
    bool PromptForPath(CString& path, int open);
    void AfterProductSaved();
    void SetStandaloneTitle();

    CPSheetProcess* m_pSheet;
    int m_bLoadProduct;
    int m_bProductFile;
    int m_bFixedLayout;
    bool m_bEditable = true;
    int m_nFamily = 0;
    const CUnitsFormatter* m_formatter = nullptr;
    CProbeMapGrid* m_probes = nullptr;
    bool m_bLoading = false;
    bool m_bLengthTyped = false;
    bool m_bWidthTyped = false;
};
