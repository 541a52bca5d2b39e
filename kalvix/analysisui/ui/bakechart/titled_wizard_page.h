// What the pages of the bake chart and product value wizards share: a title
// string, Finish hidden, the help topic of the page's template, and the
// placeholder a page's grid or graph is made over.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

class CTitledWizardPage : public CWizardDlgBase
{
    Q_OBJECT
public:
    CTitledWizardPage(UINT templateId, CWizard* wizard, UINT titleId);
    int HideFinish() override { return 1; }
    int OnHelp() override;
    CString GetPageTitle() override;

protected:
    UINT m_nTitleId;
};

// An empty child of the page's size for a grid or a graph to take over.
QWidget* MakeWizardPagePlace(QWidget* parent, int width, int height);
