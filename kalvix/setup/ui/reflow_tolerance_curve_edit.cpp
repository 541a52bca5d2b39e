#include "kalvix/setup/ui/reflow_tolerance_curve_edit.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/wizard/ui/tolerance_curve_wizard.h"
#include "platform/chart/graph.h"

#include <QGridLayout>
#include <QPushButton>

#include <algorithm>
#include <cstdio>

namespace reflow_tolerance_curve_edit_local {

constexpr UINT kTemperatureAxisTitleText = 150;
constexpr UINT kTimeAxisTitleText = 152;
constexpr UINT kFitToCurveText = 41730;

std::string ReflowEditAxisTitle(UINT id, const std::string& unit)
{
    char text[512];
    std::snprintf(text, sizeof text, LoadStringText(id).c_str(), unit.c_str());
    return text;
}

} // namespace reflow_tolerance_curve_edit_local

CReflowToleranceCurveWizardEdit::CReflowToleranceCurveWizardEdit(CToleranceCurveWizard* wizard, int showLiquidusLine,
                                                                 UINT templateId)
    : CToleranceCurveWizardCurveEdit(wizard, templateId), m_bShowLiquidusLine(showLiquidusLine)
{
    if (m_pChart != nullptr)
        m_pChart->setObjectName(QStringLiteral("ReflowToleranceCurveWizardEditGraph"));
    if (m_bShowLiquidusLine && m_pChart != nullptr) {
        m_pLiquidusLine = new CGColouredLine();
        m_pLiquidusLine->SetName("ReflowWizardColouredLinesToleranceCurve");
        m_pChart->AttachPlugin(m_pLiquidusLine);
        for (int line = 0; line < CGColouredLine::kLineCount; ++line)
            m_pLiquidusLine->SetActive(line, FALSE);
    }
    CreateAxes();
}

void CReflowToleranceCurveWizardEdit::CreateAxes()
{
    using namespace reflow_tolerance_curve_edit_local;
    if (m_pChart == nullptr)
        return;
    const CUnitsFormatter* formatter = m_pCurveWizard ? m_pCurveWizard->GetUnitsFormatter() : nullptr;
    m_pAxes = new CGAxes;
    m_pAxes->SetName("ReflowToleranceCurveWizardEditAxes");
    m_pAxes->SetUnitsFormatter(formatter);
    m_pAxes->SetAxisVisible(atLeft, TRUE);
    m_pAxes->SetAxisVisible(atBottom, TRUE);
    // Time labels read as times of the user's format.
    m_pAxes->SetAxisLabels(atBottom, TRUE, "###0.0##", [this](const SAxisLabelRequest& request) {
        const CUnitsFormatter* units = m_pCurveWizard ? m_pCurveWizard->GetUnitsFormatter() : nullptr;
        if (units == nullptr || request.text == nullptr)
            return 0;
        *request.text = units->FormatTime(static_cast<std::int64_t>(request.value));
        return 2;
    });
    m_pAxes->SetLabellerMinStep(atLeft, 0.1);
    m_pAxes->SetLabellerMinLabels(atLeft, 3);
    m_pAxes->SetLabellerMaxLabels(atLeft, 10);
    m_pAxes->SetLabellerMinStep(atBottom, 10);
    m_pAxes->SetLabellerMinLabels(atBottom, 3);
    m_pAxes->SetLabellerMaxLabels(atBottom, 20);
    m_pAxes->SetLabellerFormat(atBottom, "99:99:99");
    m_pChart->AttachPlugin(m_pAxes);
    UpdateAxisTitles();
    // The fit button puts the whole curve back in view after a zoom or a
    // drag that widened the axes.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        CString label = LoadWizardString(kFitToCurveText);
        auto* fit = new QPushButton(label.IsEmpty() ? QStringLiteral("Fit to Curve") : QString::fromStdString(label.GetString()));
        grid->addWidget(AddControl(fit, IDC_FIT_TO_CURVE), 2, 2);
        connect(fit, &QPushButton::clicked, this, [this] { FitAxesToCurve(); });
    }
}

void CReflowToleranceCurveWizardEdit::UpdateAxisTitles()
{
    using namespace reflow_tolerance_curve_edit_local;
    const CUnitsFormatter* formatter = m_pCurveWizard ? m_pCurveWizard->GetUnitsFormatter() : nullptr;
    if (m_pAxes == nullptr || formatter == nullptr)
        return;
    m_pAxes->SetAxisTitle(atLeft, ReflowEditAxisTitle(kTemperatureAxisTitleText, formatter->GetTemperatureUnitText()));
    m_pAxes->SetAxisTitle(atBottom, ReflowEditAxisTitle(kTimeAxisTitleText, formatter->GetTimeUnitText()));
}

CReflowToleranceCurveWizardEdit::~CReflowToleranceCurveWizardEdit()
{
    // The chart lets its plug-ins go before they are deleted.
    if (m_pChart != nullptr && m_pLiquidusLine != nullptr)
        m_pChart->DetachPlugin(m_pLiquidusLine);
    delete m_pLiquidusLine;
    if (m_pChart != nullptr && m_pAxes != nullptr)
        m_pChart->DetachPlugin(m_pAxes);
    delete m_pAxes;
}

std::string CReflowToleranceCurveWizardEdit::LiquidusLabel() const
{
    const CUnitsFormatter* formatter = m_pCurveWizard ? m_pCurveWizard->GetUnitsFormatter() : nullptr;
    if (formatter == nullptr || m_pCurveWizard == nullptr)
        return std::string();
    const double shown = formatter->ConvertTemperatureForDisplay(m_pCurveWizard->GetLiquidusTemperature().GetCelsius());
    return formatter->FormatValue(shown, 1) + " " + formatter->GetTemperatureUnitText();
}

void CReflowToleranceCurveWizardEdit::ShowLiquidusLine()
{
    const CUnitsFormatter* formatter = m_pCurveWizard ? m_pCurveWizard->GetUnitsFormatter() : nullptr;
    if (m_pLiquidusLine == nullptr || formatter == nullptr)
        return;
    m_pLiquidusLine->SetValue(kLiquidusLine,
                              formatter->ConvertTemperatureForDisplay(m_pCurveWizard->GetLiquidusTemperature().GetCelsius()));
    m_pLiquidusLine->SetLabel(kLiquidusLine, LiquidusLabel());
    m_pLiquidusLine->SetAxis(kLiquidusLine, 0);
    m_pLiquidusLine->SetActive(kLiquidusLine, TRUE);
    m_pLiquidusLine->SetVisible(TRUE);
}

void CReflowToleranceCurveWizardEdit::OnPointMoved(const SToleranceCurvePointMovedEvent& event)
{
    CToleranceCurveWizardCurveEdit::OnPointMoved(event);
    if (m_pAxes == nullptr || event.value == nullptr)
        return;
    double low = 0.0, high = 0.0;
    if (m_pAxes->GetAxisRange(atLeft, low, high) && (*event.value < low || *event.value > high)) {
        low = std::min(low, *event.value);
        high = std::max(high, *event.value);
        double lowerLimit = 0.0, upperLimit = 0.0;
        m_pAxes->GetAxisLimits(atLeft, lowerLimit, upperLimit);
        m_pAxes->SetAxisLimits(atLeft, std::min(lowerLimit, low), std::max(upperLimit, high));
        m_pAxes->SetAxisRange(atLeft, low, high);
    }
    double start = 0.0, end = 0.0;
    if (event.time != nullptr && m_pAxes->GetAxisRange(atBottom, start, end) && *event.time > end)
        m_pAxes->SetAxisRange(atBottom, start, *event.time + static_cast<double>(kNeighbourGap));
}

void CReflowToleranceCurveWizardEdit::FitAxesToCurve()
{
    CToleranceCurve* curve = m_pCurveWizard ? m_pCurveWizard->GetToleranceCurve() : nullptr;
    const CUnitsFormatter* formatter = m_pCurveWizard ? m_pCurveWizard->GetUnitsFormatter() : nullptr;
    if (curve == nullptr || m_pChart == nullptr)
        return;
    curve->UpdateFullZoom();
    const CZoom& zoom = curve->GetFullZoom();
    auto display = [formatter](double celsius) {
        return formatter != nullptr ? formatter->ConvertTemperatureForDisplay(celsius) : celsius;
    };
    const double low = display(zoom.GetLowValue());
    const double high = display(zoom.GetHighValue());
    const double start = static_cast<double>(zoom.GetStartTime().GetMilliseconds());
    const double end = static_cast<double>(zoom.GetEndTime().GetMilliseconds());
    const double valueMargin = (high - low) * 0.05;
    const double timeMargin = (end - start) * 0.03;
    // The axes plug-in keeps the ranges it shows and applies them again on
    // every refresh.
    if (m_pAxes != nullptr) {
        m_pAxes->SetAxisRange(atLeft, low - valueMargin, high + valueMargin);
        m_pAxes->SetAxisRange(atBottom, start - timeMargin, end + timeMargin);
    }
    CTAxis values = m_pChart->GetAxis(atLeft);
    values.SetAutomatic(FALSE);
    values.SetMinMax(low - valueMargin, high + valueMargin);
    CTAxis times = m_pChart->GetAxis(atBottom);
    times.SetAutomatic(FALSE);
    times.SetMinMax(start - timeMargin, end + timeMargin);
}

void CReflowToleranceCurveWizardEdit::OnActivatePage(BOOL show, BOOL forward)
{
    CToleranceCurveWizardCurveEdit::OnActivatePage(show, forward);
    if (show && forward && m_pCurveWizard != nullptr && m_pCurveWizard->GetToleranceCurve() != nullptr) {
        UpdateAxisTitles();
        FitAxesToCurve();
        ShowLiquidusLine();
        if (m_pChart != nullptr)
            m_pChart->RefreshChart();
    }
}
