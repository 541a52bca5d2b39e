// The parameter page of one analysis on the process sheet's calculations
// page: a child window that edits one analysis-parameters set of the recipe
// in place. Every show reloads it from the set; its saving data exchange
// writes the set, and only while the page is editable.
#pragma once

#include "platform/ui/dialog.h"

class CPPageProcessAnalysisDlg : public CDialog
{
    Q_OBJECT

public:
    explicit CPPageProcessAnalysisDlg(UINT templateId, QWidget* parent = nullptr);
    ~CPPageProcessAnalysisDlg() override;

    // Enables or disables the page's controls and grids.
    virtual void SetEditable(BOOL editable) { m_bEditable = editable; }
    BOOL IsEditable() const { return m_bEditable; }
    // The page shown: its values taken again from its parameters.
    virtual void OnShowPage() {}

protected:
    BOOL m_bEditable = TRUE;
};
