// Where each probe sits on the product: the probes are dragged on the
// product's picture (or outline); each drop writes the probe's position.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>

class CProbeMapEditor;
class CProduct;
class CProductProbeMap;

class CProductSetupWizardProbeMapDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum { IDD = 545, IDC_VIEW = 1973, IDC_LOCKED_NOTE = 2697 };

    // mode 0: the product given here.
    CProductSetupWizardProbeMapDlg(CWizard* wizard, int mode, CProduct* product);
    ~CProductSetupWizardProbeMapDlg() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    CProbeMapEditor* GetEditor() const { return m_editor; }

private:
    int m_nMode;
    CProduct* m_pProduct;
    CProbeMapEditor* m_editor = nullptr;
    std::unique_ptr<CProductProbeMap> m_map;
};
