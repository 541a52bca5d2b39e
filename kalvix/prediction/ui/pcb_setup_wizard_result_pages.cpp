/*
 * Adapts three shared wizard pages to the board set-up wizard. Each page takes what it needs from
 * the wizard, or has the wizard act, when it is activated and only then lets its base class run.
 * The graph page also starts the fit of the board when it is completed.
 */
#include "kalvix/prediction/ui/pcb_setup_wizard_result_pages.h"

#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/reflow_predictor.h"
#include "kalvix/prediction/ui/pcb_setup_wizard.h"
#include "platform/ui/message_box.h"

#include <QApplication>

namespace {

constexpr UINT IDS_FIT_PROFILE_UNUSABLE = 2089;
constexpr UINT IDS_FIT_FAILED = 2091;
// The code by which the battery page tells the board wizard apart.
constexpr int kBatteryHostPcbWizard = 16;

} // namespace

CPcbSetupWizardPromptOvenSetupDlg::CPcbSetupWizardPromptOvenSetupDlg(CPcbSetupWizardDlg* wizard)
    : CWizardPromptOvenSetupDlg(wizard), m_pPcbWizard(wizard)
{
}

void CPcbSetupWizardPromptOvenSetupDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    // Fetched on each activation rather than in the constructor, and before the base class call,
    // so the page works with the wizard's present recipe and oven.
    if (activate) {
        m_pRecipe = m_pPcbWizard->GetRecipe();
        m_pOven = m_pPcbWizard->GetOven();
    }
    CWizardPromptOvenSetupDlg::OnActivatePage(activate, forward);
}

CPcbSetupWizardBatteryChargeDlg::CPcbSetupWizardBatteryChargeDlg(CPcbSetupWizardDlg* wizard, ICommsLink* comms)
    : CWizardDisplayBatteryCharge(wizard, comms, kBatteryHostPcbWizard, 1, -1), m_pPcbWizard(wizard),
      m_pCommsLink(comms)
{
}

void CPcbSetupWizardBatteryChargeDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    // Coming back to the page does not send the probe choice again, and without a link there is no
    // logger to send it to.
    if (activate && forward && m_pCommsLink != nullptr)
        m_pPcbWizard->ApplyProbeSelectionToLogger();
    CWizardDisplayBatteryCharge::OnActivatePage(activate, forward);
}

CPcbSetupWizardGraphResultsDlg::CPcbSetupWizardGraphResultsDlg(CPcbSetupWizardDlg* wizard)
    : CWizardGraphResultsDlg(wizard), m_pPcbWizard(wizard)
{
}

void CPcbSetupWizardGraphResultsDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    if (activate)
        m_pRun = m_pPcbWizard->GetVekfile();
    CWizardGraphResultsDlg::OnActivatePage(activate, forward);
}

int CPcbSetupWizardGraphResultsDlg::IsPageComplete(BOOL)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    UINT message = 0;
    // An existing profile skips the probe test because the profile page took the run only after
    // the same test.
    if (m_pPcbWizard->IsUsingExistingProfile() || CReflowPredictor::HasUsableProbes(m_pRun)) {
        if (!m_bFitDone) {
            if (m_pPcbWizard->RunPrediction())
                m_bFitDone = 1;
            else
                message = IDS_FIT_FAILED;
        }
    } else {
        message = IDS_FIT_PROFILE_UNUSABLE;
    }
    // Restored before the message box, which would otherwise open under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (message == 0)
        return 1;
    AfxMessageBox(LoadWizardString(message), MB_OK | MB_ICONEXCLAMATION);
    m_pPcbWizard->EnableNext(FALSE);
    return 0;
}
