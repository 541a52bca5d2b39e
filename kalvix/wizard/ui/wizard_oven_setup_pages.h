// The prompts before a profile run: set the oven to the recipe's line speed
// and zone temperatures (a read-only grid of the zones), then let it
// stabilise (a fixed text).
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>

class CGXGrid;
class COven;
class CRecipe;
class CStaticBitmap;
class CUnitsFormatter;

inline constexpr UINT IDD_WIZARD_OVEN_SETUP = 788;
inline constexpr UINT IDD_WIZARD_OVEN_STABILISE = 792;
inline constexpr int IDC_OVEN_SETUP_SPEED_UNIT = 1835;
inline constexpr int IDC_OVEN_SETUP_SPEED = 2049;
inline constexpr int IDC_OVEN_SETUP_GRID = 2047;
inline constexpr int IDC_OVEN_SETUP_PICTURE1 = 5305;
inline constexpr int IDC_OVEN_SETUP_PICTURE2 = 5304;
inline constexpr int IDC_OVEN_SETUP_MARKER_TEXT = 5303;
inline constexpr int IDC_OVEN_STABILISE_TEXT = 1000;
// The controls that explain the zone markers (shown in the reflow family).
inline constexpr int kOvenSetupMarkerIds[] = {5305, 5303, 5304, 5306, 2985, 1931};

class CWizardPromptOvenSetupDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CWizardPromptOvenSetupDlg(CWizard* wizard);
    ~CWizardPromptOvenSetupDlg() override;

    CString GetPageTitle() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int HideFinish() override { return 1; }
    int OnHelp() override { return ShowPageHelp(); }

    void CreateZoneGrid();
    void FillZoneGrid();
    CGXGrid* GetGrid() const { return m_pGrid; }
    bool HasMarkers() const { return m_bMarkers; }

    // Set by the wizard's own page class.
    CRecipe* m_pRecipe = nullptr;
    COven* m_pOven = nullptr;
    // The program's formatter; a default one when none is given.
    const CUnitsFormatter* m_pFormatter = nullptr;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    const CUnitsFormatter& Formatter() const;

    CGXGrid* m_pGrid = nullptr;
    bool m_bGridCreated = false;
    bool m_bMarkers = false;
};

class CWizardPromptOvenStabilizeDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CWizardPromptOvenStabilizeDlg(CWizard* wizard);
    int OnHelp() override { return ShowPageHelp(); }

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
};
