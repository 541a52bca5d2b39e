// Where each probe sits on the product: a grid lists every probe with its
// label and position, and beside it the probes are dragged on the product's
// picture (or outline); each drop writes the probe's position, each edit in
// the grid moves the probe in the view.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>

class CProbeMapEditor;
class CProbeMapGrid;
class CProduct;
class CProductProbeMap;

class CProductSetupWizardProbeMapDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum { IDD = 545, IDC_VIEW = 1973, IDC_LOCKED_NOTE = 2697, IDC_GRID = 101 };

    // mode 0: the product given here.
    CProductSetupWizardProbeMapDlg(CWizard* wizard, int mode, CProduct* product);
    ~CProductSetupWizardProbeMapDlg() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    CProbeMapEditor* GetEditor() const { return m_editor; }
    CProbeMapGrid* GetGrid() const { return m_grid; }

private:
    int m_nMode;
    CProduct* m_pProduct;
    CProbeMapEditor* m_editor = nullptr;
    CProbeMapGrid* m_grid = nullptr;
    // While the page is being shown the grid's change reports are ignored.
    bool m_bBusy = false;
    std::unique_ptr<CProductProbeMap> m_map;
};
