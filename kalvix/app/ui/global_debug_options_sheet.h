// The hidden "Global Debug Options" sheet of the About box: the developer
// switches and oven-start overrides of the debug options, the string check of
// language packs, and the telemetry diagnostics switches.
#pragma once

#include "kalvix/app/ui/reflow_debug_options_page.h"
#include "kalvix/foundation/string_table.h"
#include "platform/afx/afxstring.h"
#include "platform/ui/property_sheet.h"

#include <functional>
#include <vector>

class CGlobalDebugOptions;

// The string check: for each named pack (empty names are skipped) the ids of
// the current texts it lacks, one message each, or "%s resources OK."; a pack
// that cannot be read gives "%s resources not found".
using PackStringReader = std::function<bool(const CString& name, CStringTable::Texts& texts)>;
std::vector<CString> CheckLanguagePackStrings(const CStringTable::Texts& current, const std::vector<CString>& names,
                                              const PackStringReader& readPack);

// Page 574: the wizard short-cut, the developer menu, the oven-start override
// with its four values, and the string check of two named packs.
class CGlobalDebugOptionsDlg : public CPropertyPage
{
    Q_OBJECT
public:
    enum {
        IDD = 574,
        IDC_WIZARD_SHORTCUT = 1794,
        IDC_DEVELOPER_MENU = 2692,
        IDC_OVEN_START_OVERRIDE = 1792,
        IDC_OUTER_GRADIENT = 2609,
        IDC_INNER_GRADIENT = 1714,
        IDC_NUMBER_GRADIENTS = 1737,
        IDC_DIVISOR = 2610,
        IDC_PACK1 = 4714,
        IDC_PACK2 = 4715,
        IDC_STRING_CHECK = 4680
    };
    CGlobalDebugOptionsDlg();

    BOOL OnInitDialog() override;
    void OnOK() override;
    // Button 4680: every message of the check in a message box.
    void OnStringCheck();
    // Where the pack texts come from (by default the program folder's packs).
    PackStringReader m_readPack;

    int m_bWizardShortCut = 0;
    int m_bShowDeveloperMenu = 0;
    int m_bOvenStartOverride = 0;
    double m_dOuterGradient = 0.1;
    double m_dInnerGradient = 0.05;
    int m_nNumberGradients = 3;
    int m_nDivisor = 3;
    CString m_strPack1 = "Langpack1";
    CString m_strPack2 = "Langpack2";

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CGlobalDebugOptions* Options() const;
    void EnableOvenStartEdits();
};

// Page 2464: the diagnostics file and its time stamps; the two viewers.
class CGlobalDebugTelemetryOptions : public CPropertyPage
{
    Q_OBJECT
public:
    enum {
        IDD = 2464,
        IDC_SAVE_DIAGNOSTICS = 1815,
        IDC_TIME_STAMPS = 3590,
        IDC_VIEW_DIAGNOSTICS = 3579,
        IDC_VIEW_AUTOSAVE = 3591
    };
    CGlobalDebugTelemetryOptions();

    BOOL OnInitDialog() override;
    void OnOK() override;
    // Opens the viewer of a file ("Diagnostic.txt", "Autosave.txt").
    std::function<void(const CString& file)> m_viewFile;

    int m_bSaveDiagnostics = 0;
    int m_bTimeStamps = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CGlobalDebugOptions* Options() const;
};

class CGlobalDebugOptionsPropertySheet : public CPropertySheet
{
    Q_OBJECT
public:
    CGlobalDebugOptionsPropertySheet(CGlobalDebugOptions* options, QWidget* parent = nullptr, UINT selectPage = 0);

    CGlobalDebugOptions* GetDebugOptions() const { return m_options; }
    CGlobalDebugOptionsDlg m_general;
    CGlobalRosDebugOptionsDlg m_reflow;
    CGlobalDebugTelemetryOptions m_telemetry;

private:
    CGlobalDebugOptions* m_options;
};
