// The board set-up wizard's pages around the profile: the prompt to set the
// oven up with the recipe, the logger's battery (the board's probe choice
// goes to the logger first), and the graph of the profile, which fits the
// board to it once when the user goes on.
#pragma once

#include "kalvix/wizard/ui/wizard_battery_page.h"
#include "kalvix/wizard/ui/wizard_graph_results_page.h"
#include "kalvix/wizard/ui/wizard_oven_setup_pages.h"

class CPcbSetupWizardDlg;

inline constexpr UINT IDD_PCB_PROMPT_OVEN_SETUP = 788;

class CPcbSetupWizardPromptOvenSetupDlg : public CWizardPromptOvenSetupDlg
{
    Q_OBJECT

public:
    explicit CPcbSetupWizardPromptOvenSetupDlg(CPcbSetupWizardDlg* wizard);

    void OnActivatePage(BOOL activate, BOOL forward) override;
    int HideBack() override { return 1; }

private:
    CPcbSetupWizardDlg* m_pPcbWizard;
};

inline constexpr UINT IDD_PCB_BATTERY_CHARGE = 288;

class CPcbSetupWizardBatteryChargeDlg : public CWizardDisplayBatteryCharge
{
    Q_OBJECT

public:
    CPcbSetupWizardBatteryChargeDlg(CPcbSetupWizardDlg* wizard, ICommsLink* comms);

    void OnActivatePage(BOOL activate, BOOL forward) override;

private:
    CPcbSetupWizardDlg* m_pPcbWizard;
    ICommsLink* m_pCommsLink;
};

class CPcbSetupWizardGraphResultsDlg : public CWizardGraphResultsDlg
{
    Q_OBJECT

public:
    explicit CPcbSetupWizardGraphResultsDlg(CPcbSetupWizardDlg* wizard);

    void OnActivatePage(BOOL activate, BOOL forward) override;
    // Leaving forwards fits the board to the profile (once); a profile the
    // fit cannot use, or a failing fit, keeps the page with Next off.
    int IsPageComplete(BOOL isCurrent) override;
    int IsFitDone() const { return m_bFitDone; }

private:
    CPcbSetupWizardDlg* m_pPcbWizard;
    int m_bFitDone = 0;
};
