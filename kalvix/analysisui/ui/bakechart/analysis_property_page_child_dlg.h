// The base of the child dialogs that the bake chart and cure window settings
// pages embed: each child stores the editable flag it is given and enables
// or disables its own controls and grids by it. A child is a pane of its
// page, never a window of its own.
#pragma once

#include "platform/ui/dialog.h"

class CAnalysisPropertyPageChildDlg : public CDialog
{
public:
    CAnalysisPropertyPageChildDlg(UINT templateId, QWidget* parent) : CDialog(templateId, parent)
    {
        setWindowFlags(Qt::Widget);
    }

    virtual void SetEditable(int editable) = 0;
    int IsEditable() const { return m_bEditable; }

protected:
    int m_bEditable = 1;
};
