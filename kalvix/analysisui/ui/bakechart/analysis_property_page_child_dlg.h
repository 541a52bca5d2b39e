// The base of the child dialogs that the bake chart and cure window settings
// pages embed: each child stores the editable flag it is given and enables
// or disables its own controls and grids by it.
#pragma once

#include "platform/ui/dialog.h"

class CAnalysisPropertyPageChildDlg : public CDialog
{
public:
    CAnalysisPropertyPageChildDlg(UINT templateId, QWidget* parent) : CDialog(templateId, parent) {}

    virtual void SetEditable(int editable) = 0;

protected:
    int m_bEditable = 1;
};
