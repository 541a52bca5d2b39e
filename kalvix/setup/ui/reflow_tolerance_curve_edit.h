// The reflow edit page of a tolerance curve: the curve on the chart, whose
// points are dragged, the summary grid beside it and, when asked, a line at
// the liquidus temperature labelled with its value.
#pragma once

#include "kalvix/setup/ui/tolerance_curve_wizard_pages.h"

#include <string>

class CGColouredLine;

class CReflowToleranceCurveWizardEdit : public CToleranceCurveWizardCurveEdit
{
    Q_OBJECT

public:
    enum { IDD_REFLOW = 918 };
    static constexpr int kLiquidusLine = 0;

    CReflowToleranceCurveWizardEdit(CToleranceCurveWizard* wizard, int showLiquidusLine, UINT templateId = IDD_REFLOW);
    ~CReflowToleranceCurveWizardEdit() override;

    int GetNextChoice() override { return 0; }
    void OnActivatePage(BOOL show, BOOL forward) override;
    CGColouredLine* GetLiquidusLine() const { return m_pLiquidusLine; }
    // The label of the liquidus line: the temperature with one decimal and
    // the unit ("183.0 °C").
    std::string LiquidusLabel() const;
    // A dragged point; the last one also sets the wizard's duration when
    // the page asks for it, and only the ideal follows the mouse unless
    // every trace may be dragged.
    void OnPointMoved(const SToleranceCurvePointMovedEvent& event) override;
    int GetLastPointSetsDuration() const { return m_bLastPointSetsDuration; }

protected:
    void ShowLiquidusLine();

    CGColouredLine* m_pLiquidusLine = nullptr;
    int m_bShowLiquidusLine = 0;
    int m_bLastPointSetsDuration = 0;
    int m_bDragAllTraces = 1;
};
