// The reflow edit page of a tolerance curve: the curve on the chart, whose
// points are dragged, the summary grid beside it and, when asked, a line at
// the liquidus temperature labelled with its value.
#pragma once

#include "kalvix/setup/ui/tolerance_curve_wizard_pages.h"

class CReflowToleranceCurveWizardEdit : public CToleranceCurveWizardCurveEdit
{
    Q_OBJECT

public:
    enum { IDD_REFLOW = 918 };

    CReflowToleranceCurveWizardEdit(CToleranceCurveWizard* wizard, int showLiquidusLine, UINT templateId = IDD_REFLOW);

    int GetNextChoice() override { return 0; }
    void OnActivatePage(BOOL show, BOOL forward) override;
    // A dragged point; the last one also sets the wizard's duration when
    // the page asks for it, and only the ideal follows the mouse unless
    // every trace may be dragged.
    void OnPointMoved(const SToleranceCurvePointMovedEvent& event) override;
    int GetLastPointSetsDuration() const { return m_bLastPointSetsDuration; }

protected:
    int m_bShowLiquidusLine = 0;
    int m_bLastPointSetsDuration = 0;
    int m_bDragAllTraces = 1;
};
