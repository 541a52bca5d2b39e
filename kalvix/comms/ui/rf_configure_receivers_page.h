// The radio set-up wizard's last page: the frequency chosen, and Configure,
// which sends its channel to every detected receiver and reports how that
// went.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

class CCommsManager;
class CRFSetupWizard;
class CUnitsFormatter;

class CRFConfigureReceivers : public CWizardDlgBase
{
    Q_OBJECT

public:
    static constexpr int kFrequencyTextId = 5028;
    static constexpr int kConfigureId = 5029;
    static constexpr int kSuccessId = 5030;
    static constexpr int kFailureIconId = 1359;
    static constexpr int kNoLinkTextId = 5198;
    static constexpr int kRefusedTextId = 5199;
    // Results: 0 configured, 1 no link to the USB receiver or no receiver
    // list, 2 a receiver refused the channel.
    enum EResult { kConfigured = 0, kNoLink = 1, kRefused = 2 };

    CRFConfigureReceivers(CRFSetupWizard* wizard, CCommsManager* manager, const CUnitsFormatter* units);

    BOOL OnInitDialog() override;
    int IsPageComplete(BOOL) override { return 1; }
    CString GetPageTitle() override;
    int OnEnterPage(BOOL forward) override;
    int CanCancel() override;
    int OnHelp() override;

    void OnConfigure();
    // The result shown; -1 while none is.
    int GetShownResult() const;
    bool IsBusy() const { return m_bBusy; }

private:
    void ShowResult(int result, bool show);

    CRFSetupWizard* m_pRfWizard;
    CCommsManager* m_pManager;
    const CUnitsFormatter* m_pUnits;
    bool m_bBusy = false;
};
