/*
 * Extends the tolerance curve edit page with an optional liquidus line and a duration that can
 * follow the last point. The constructor names the chart and axes and creates the line if asked;
 * entering the page forwards with a curve present shows it and refreshes the chart. Point drags
 * are filtered, handed to the base class, and may then set the wizard's duration and refresh the
 * controls.
 */
#include "kalvix/setup/ui/reflow_tolerance_curve_edit.h"

#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/wizard/ui/tolerance_curve_wizard.h"
#include "platform/chart/graph.h"

#include <cmath>

CReflowToleranceCurveWizardEdit::CReflowToleranceCurveWizardEdit(CToleranceCurveWizard* wizard, int showLiquidusLine,
                                                                 UINT templateId)
    : CToleranceCurveWizardCurveEdit(wizard, templateId), m_bShowLiquidusLine(showLiquidusLine)
{
    if (m_pChart != nullptr)
        m_pChart->setObjectName(QStringLiteral("ReflowToleranceCurveWizardEditGraph"));
    if (m_bShowLiquidusLine)
        CreateLiquidusLine("ReflowWizardColouredLinesToleranceCurve");
    if (m_pAxes != nullptr)
        m_pAxes->SetName("ReflowToleranceCurveWizardEditAxes");
}

void CReflowToleranceCurveWizardEdit::OnActivatePage(BOOL show, BOOL forward)
{
    CToleranceCurveWizardCurveEdit::OnActivatePage(show, forward);
    if (show && forward && m_pCurveWizard != nullptr && m_pCurveWizard->GetToleranceCurve() != nullptr) {
        ShowLiquidusLine();
        if (m_pChart != nullptr)
            m_pChart->RefreshChart();
    }
}

void CReflowToleranceCurveWizardEdit::OnPointMoved(const SToleranceCurvePointMovedEvent& event)
{
    // With m_bDragAllTraces 0, drags of traces other than the ideal are dropped before the base
    // class sees them.
    if (!m_bDragAllTraces && event.band != CToleranceCurve::traceIdeal)
        return;
    CToleranceCurveWizardEdit::OnPointMoved(event);
    CProbeResult* trace = event.curve ? event.curve->GetTrace(event.band) : nullptr;
    // Only the last sample sets the duration: with 5 samples that is point 4. Point 0 never does,
    // nor does a drag in kEditValue mode.
    if (!m_bLastPointSetsDuration || m_pCurveWizard == nullptr || trace == nullptr || event.time == nullptr ||
        event.mode == CGToleranceCurve::kEditValue || event.point <= 0 || event.point + 1 != trace->GetSampleCount())
        return;
    // Grouped drags report chart times, which start at the curve's first
    // start time.
    const double origin =
        event.mode == CGToleranceCurve::kEditGrouped && event.element != nullptr ? event.element->GetTimeOrigin() : 0.0;
    // A grouped drag to 30000 with an origin of 5000 gives a duration of 35000 ms; other modes add
    // 0.
    m_pCurveWizard->SetDuration(CMilliseconds(static_cast<__int64>(std::llround(*event.time + origin))));
    UpdateData(FALSE);
}
