// The reflow edit page of a tolerance curve: the curve on the chart, whose
// points are dragged, the summary grid beside it and, when asked, a line at
// the liquidus temperature labelled with its value.
#pragma once

#include "kalvix/setup/ui/tolerance_curve_wizard_pages.h"

#include <string>

class CGAxes;
class CGColouredLine;

class CReflowToleranceCurveWizardEdit : public CToleranceCurveWizardCurveEdit
{
    Q_OBJECT

public:
    enum { IDD_REFLOW = 918, IDC_FIT_TO_CURVE = 2128 };
    static constexpr int kLiquidusLine = 0;

    CReflowToleranceCurveWizardEdit(CToleranceCurveWizard* wizard, int showLiquidusLine, UINT templateId = IDD_REFLOW);
    ~CReflowToleranceCurveWizardEdit() override;

    int GetNextChoice() override { return 0; }
    void OnActivatePage(BOOL show, BOOL forward) override;
    CGColouredLine* GetLiquidusLine() const { return m_pLiquidusLine; }
    // The label of the liquidus line: the temperature with one decimal and
    // the unit ("183.0 °C").
    std::string LiquidusLabel() const;
    // The axes over the curve's full zoom: 5 % of the temperature span
    // below and above, 3 % of the time span before and after
    // (temperatures in the display unit).
    void FitAxesToCurve();
    CGAxes* GetAxes() const { return m_pAxes; }
    // The axes' titles in the current units (temperature on the left, time
    // below).
    void UpdateAxisTitles();
    // A point dragged out of view widens the axes to take it: the
    // temperature axis (range and limits) to its value, the time axis to
    // 1 s beyond its time.
    void OnPointMoved(const SToleranceCurvePointMovedEvent& event) override;

protected:
    void ShowLiquidusLine();
    void CreateAxes();

    CGAxes* m_pAxes = nullptr;

    CGColouredLine* m_pLiquidusLine = nullptr;
    int m_bShowLiquidusLine = 0;
};
