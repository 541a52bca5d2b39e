// The limit lines of the profile chart (threshold levels of the recipe's
// time-at-measurement analyses, the liquidus line) and the recipe's
// tolerance curves and target profile.
#include "kalvix/graph/ui/views/graph_view.h"

#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/industry_customizer.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/graph/ui/plugins/g_graph_limits.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/options/global_options.h"
#include "platform/chart/graph.h"
#include "platform/ui/data_exchange.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace graph_view_limits {

constexpr int kSlots = 20;

// The installation's industry's own text for the curve names.
std::string IndustryFormatted(UINT id, int number)
{
    char text[256];
    std::snprintf(text, sizeof text,
                  LoadStringText(static_cast<UINT>(GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText)))
                      .c_str(),
                  number);
    return text;
}

std::string Formatted(UINT id, int number)
{
    char text[256];
    std::snprintf(text, sizeof text, LoadStringText(id).c_str(), number);
    return text;
}

// A text of the language pack, or the program's own when the pack lacks it.
std::string TextOr(UINT id, const char* fallback)
{
    const std::string text = LoadStringText(id);
    return text.empty() ? fallback : text;
}

// The maximum/minimum analysis and the ids of its alarms on a temperature:
// maximum above, minimum below, maximum below.
// The limits drawn as a line at their temperature: each analysis' alarm ids
// of a reading's temperature (the maximum/minimum analysis' maximum above,
// minimum below and maximum below; the wave solder analysis' peak and
// preheat temperatures above and below).
struct STemperatureLimits
{
    short analysisType;
    std::array<int, 4> alarmIds;
};
constexpr STemperatureLimits kTemperatureLimits[] = {
    {CMaximumMinimumAnalysis::kType, {1, 2, 256, 0}},
    {CWaveSolderAnalysis::kType, {2, 4, 32, 64}},
};

// The solar analysis's flag of its time above a level.
constexpr unsigned kSolarTimeAboveItem = 0x4;

} // namespace graph_view_limits

int CGraphView::FirstThresholdSlot(int levels, bool ovenStartLine)
{
    return std::max(graph_view_limits::kSlots - levels - (ovenStartLine ? 1 : 0), 2);
}

void CGraphView::FillLimitLines(CVekfile* run)
{
    using graph_view_limits::kSlots;
    using graph_view_limits::kSolarTimeAboveItem;
    const CProcessFile* process = run != nullptr ? run->GetProcessFile() : nullptr;
    CRecipe* recipe = run != nullptr ? run->GetRecipe() : nullptr;
    const CGraphOptions* options = GetGraphOptions();
    const CUnitsFormatter* formatter = GetUnitsFormatter();
    if (m_limitLines == nullptr || process == nullptr || recipe == nullptr || options == nullptr || formatter == nullptr)
        return;
    for (int slot = 0; slot < kSlots; ++slot)
        m_limitLines->SetActive(slot, FALSE);
    m_ovenStartLineIndex = -1;
    int temperatureProbes = 0;
    int humidityProbes = 0;
    for (int p = 0; p < run->GetProbeCount(); ++p)
        if (const CProbeResult* probe = run->GetProbeResult(p); probe != nullptr && probe->IsEnabled()) {
            temperatureProbes += probe->GetMeasurementType() == 0;
            humidityProbes += probe->GetMeasurementType() == 3;
        }
    const COven* oven = process->GetOven();
    const bool ovenStartLine = GetProductFamily() == kFamilyKiln && oven != nullptr && oven->GetZoneCount() == 0;
    // The levels of the time-at-measurement analyses: temperatures
    // (instance 0) and humidity (instance 3).
    struct SLevel {
        double value;
        bool humidity;
    };
    std::vector<SLevel> levels;
    auto addLevels = [&](CAnalysisParameters* object) {
        auto* parameters = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(object);
        if (parameters == nullptr || (parameters->GetType() != 3 && parameters->GetType() != 21))
            return;
        const int instance = parameters->GetInstance();
        if ((instance == 0 && temperatureProbes > 0) || (instance == 3 && humidityProbes > 0))
            for (int l = 0; l < parameters->GetLevelCount(); ++l)
                levels.push_back({parameters->GetLevel(l), instance == 3});
    };
    // A furnace shows the first level of the recipe's own time-at-level
    // settings, in the last slot; other families every level of the recipe.
    const bool furnace = GetProductFamily() == kFamilyFurnace;
    if (furnace) {
        const auto* furnaceRecipe = dynamic_cast<const CFurnaceRecipe*>(recipe);
        addLevels(furnaceRecipe != nullptr ? furnaceRecipe->GetTimeAtLevelParameters()
                  : recipe->GetAnalysisParametersCount() > 0 ? recipe->GetAnalysisParameters(0)
                                                             : nullptr);
    } else {
        for (int i = 0; i < recipe->GetAnalysisParametersCount(); ++i)
            addLevels(recipe->GetAnalysisParameters(i));
    }
    const bool thresholds = options->ThresholdLinesVisible != 0;
    auto shown = [this](int kind) { return !m_context.isAnalysisShown || m_context.isAnalysisShown(kind); };
    const int countedLevels = furnace ? (temperatureProbes > 0 ? 1 : 0) : static_cast<int>(levels.size());
    int slot = furnace && countedLevels == 0 ? kSlots : FirstThresholdSlot(countedLevels, ovenStartLine);
    for (const SLevel& level : levels) {
        if (slot >= kSlots)
            break;
        m_limitLines->SetPen(slot, RGB(0, 0, 0), 0, 1);
        if (!level.humidity) {
            m_limitLines->SetAxis(slot, 0);
            m_limitLines->SetLabelPosition(slot, 0);
            m_limitLines->SetLabel(slot, formatter->FormatTemperature(level.value) + " " + formatter->GetTemperatureUnitText());
            m_limitLines->SetValue(slot, formatter->ConvertTemperatureForDisplay(level.value));
            m_limitLines->SetActive(slot, thresholds && shown(3));
        } else {
            // A dew point (humidity unit 4) is a temperature: drawn and
            // labelled in Fahrenheit when the display is.
            const double value = formatter->GetHumidityUnit() == 4 && !IsCelsiusDisplay()
                                     ? level.value * 9.0 / 5.0 + 32.0
                                     : level.value;
            m_limitLines->SetAxis(slot, 2);
            m_limitLines->SetLabelPosition(slot, 2);
            m_limitLines->SetLabel(slot, formatter->FormatValue(value, formatter->GetHumidityDecimals(false, 0)) + " "
                                             + formatter->GetHumidityUnitText());
            m_limitLines->SetValue(slot, value);
            m_limitLines->SetActive(slot, thresholds && shown(19));
        }
        ++slot;
    }
    // The oven-start line of a kiln without zones.
    if (ovenStartLine && slot < kSlots && !run->IsSeparateLoggerTabs() && m_profileZoomPending) {
        m_limitLines->SetPen(slot, RGB(0, 0, 0), 0, 1);
        m_limitLines->SetAxis(slot, 3);
        m_limitLines->SetLabelPosition(slot, 5);
        m_limitLines->SetLabel(slot, LoadStringText(530));
        m_limitLines->SetValue(slot, static_cast<double>(GetOvenStartTime(run).GetMilliseconds()));
        m_limitLines->SetActive(slot, options->OvenZonesVisible);
        m_ovenStartLineIndex = slot;
    }
    // The animation's current time.
    SetAnimationTimeLine();
    // The liquidus line of a reflow recipe.
    if (const auto* reflow = dynamic_cast<const CReflowRecipe*>(recipe)) {
        const double liquidus = reflow->GetReflowTemperature().GetCelsius();
        m_limitLines->SetPen(0, RGB(0, 0, 0), 0, 1);
        m_limitLines->SetAxis(0, 0);
        m_limitLines->SetLabelPosition(0, 2);
        m_limitLines->SetLabel(0, formatter->FormatTemperature(liquidus) + " " + formatter->GetTemperatureUnitText());
        m_limitLines->SetValue(0, formatter->ConvertTemperatureForDisplay(liquidus));
        m_limitLines->SetActive(0, options->LiquidusLineVisible && run->GetRunType() != 2 && run->GetRunType() != 8);
    }
    // The solar threshold: the first level of the solar analysis's time
    // above, where the run calculates it.
    const CAnalysis* solar = run->FindAnalysis(CSolarAnalysis::kType, 0, 0);
    const auto* solarParameters =
        dynamic_cast<const CSolarAnalysisParameters*>(recipe->FindAnalysisParameters(CSolarAnalysisParameters::kTypeCode, 0));
    if (GetProductFamily() == kFamilySolar && solar != nullptr && (solar->GetFlags() & kSolarTimeAboveItem) != 0
        && solarParameters != nullptr && solarParameters->GetTimeAtParameters().GetLevelCount() > 0) {
        const double level = solarParameters->GetTimeAtParameters().GetLevel(0);
        m_limitLines->SetPen(0, RGB(0, 0, 0), 0, 1);
        m_limitLines->SetAxis(0, 0);
        m_limitLines->SetLabelPosition(0, 0);
        m_limitLines->SetLabel(0, formatter->FormatTemperature(level) + " " + formatter->GetTemperatureUnitText());
        m_limitLines->SetValue(0, formatter->ConvertTemperatureForDisplay(level));
        m_limitLines->SetActive(0, thresholds && shown(CSolarAnalysis::kType));
    }
    m_limitLines->SetVisible(TRUE);
}

int CGraphView::ShowAnimationTimeLine()
{
    if (!SetAnimationTimeLine())
        return 0;
    if (m_profileChart != nullptr)
        m_profileChart->Repaint();
    return 1;
}

bool CGraphView::SetAnimationTimeLine()
{
    int probe = -1;
    CMilliseconds time;
    CUnitsFormatter* formatter = GetUnitsFormatter();
    if (!m_animationShown || m_limitLines == nullptr || formatter == nullptr || !m_context.animationVirtualProbe
        || m_context.animationVirtualProbe(probe, time) == nullptr)
        return false;
    m_limitLines->SetPen(1, RGB(0, 0, 0), 0, 2);
    m_limitLines->SetAxis(1, 3);
    m_limitLines->SetLabel(1, FormatTimeWithUnit(*formatter, time.GetMilliseconds()));
    m_limitLines->SetValue(1, static_cast<double>(time.GetMilliseconds()));
    m_limitLines->SetActive(1, TRUE);
    return true;
}

void CGraphView::AddToleranceCurves(CVekfile* run)
{
    CRecipe* recipe = run != nullptr ? run->GetRecipe() : nullptr;
    if (recipe == nullptr || m_profileChart == nullptr)
        return;
    std::string nameFormat = LoadStringText(156);
    if (nameFormat.empty())
        nameFormat = "Probe %ld";
    const bool editable = m_context.isCurveEditing && m_context.isCurveEditing();
    const int runType = run->GetRunType();
    auto temperature = [this](const SValueConversion& value) { return OnTemperatureValueEvent(value); };
    for (int i = 1; i <= recipe->GetToleranceCurveCount(); ++i) {
        CToleranceCurve* curve = recipe->GetToleranceCurve(i - 1);
        if (curve == nullptr || !recipe->IsToleranceCurveSelected(i - 1))
            continue;
        auto* element = new CGToleranceCurve(curve);
        element->SetInitialProfileName(graph_view_limits::IndustryFormatted(1313, i));
        element->m_editableMark = runType != 6 && runType != 7;
        if (element->m_editableMark) {
            element->SetOuterName(graph_view_limits::IndustryFormatted(1314, i));
            element->SetInnerName(graph_view_limits::IndustryFormatted(1315, i));
        } else {
            // The bands of a compared run's curve are named by their level.
            const int outer = curve->GetBandCount() == 2 ? 2 : 1;
            element->SetOuterName(graph_view_limits::Formatted(1441, outer));
            element->SetInnerName(graph_view_limits::Formatted(1441, 3 - outer));
        }
        char name[256];
        std::snprintf(name, sizeof name, nameFormat.c_str(), static_cast<long>(i));
        element->SetName(m_namePrefix + name);
        element->SetValueConverter(temperature);
        m_profileChart->AttachPlugin(element);
        if (element->m_editableMark) {
            element->SetPointMovedHandler([this](const SToleranceCurvePointMovedEvent& e) { OnToleranceCurvePointMoved(e); });
            if (curve->GetCurveKind() == 2) {
                // Grouped editing: the initial profile with the inner bands,
                // the outer bands together, each limited by the other.
                element->SetBandGroup(0, 0, 2);
                element->SetBandGroup(4, 3, 4);
                element->SetBandLimitBand(0, 4);
                element->SetBandLimitBand(4, 0);
                element->SetBandFirstPointFixed(0, 1);
                element->SetBandFirstPointFixed(4, 0);
                element->SetDrawFillsWhileDragging(1);
                element->SetEditMode(CGToleranceCurve::kEditGrouped);
                element->m_constrain = 1;
            }
        }
        element->SetEditable(element->m_editableMark && editable);
        element->SetPointsVisible(element->m_editableMark && editable);
    }
    if (recipe->GetTargetProfile() != nullptr && recipe->GetShowTargetProfile()) {
        auto* target = new CGToleranceCurve(recipe->GetTargetProfile());
        target->SetName(m_namePrefix + "RecipeTargetProfile");
        target->SetValueConverter(temperature);
        m_profileChart->AttachPlugin(target);
        target->SetEditable(FALSE);
    }
}

void CGraphView::FillAlarmLimitLines(CVekfile* run)
{
    if (m_alarmLimits == nullptr)
        return;
    m_alarmLimits->ClearLimits();
    const CRecipe* recipe = run != nullptr ? run->GetRecipe() : nullptr;
    const CUnitsFormatter* formatter = GetUnitsFormatter();
    int lines = 0;
    for (const graph_view_limits::STemperatureLimits& kind : graph_view_limits::kTemperatureLimits) {
        const CAnalysisParameters* parameters =
            recipe != nullptr ? recipe->FindAnalysisParameters(kind.analysisType, 0) : nullptr;
        const auto* maximumMinimum = dynamic_cast<const CMaximumMinimumAnalysisParameters*>(parameters);
        for (int i = 0; parameters != nullptr && formatter != nullptr && i < parameters->GetAlarmParametersCount(); ++i) {
            const CAlarmParameters* alarm = parameters->GetAlarmParameters(i);
            if (alarm == nullptr || !alarm->IsActive() || !alarm->IsDoubleKind() || alarm->GetAlarmId() == 0 ||
                std::find(kind.alarmIds.begin(), kind.alarmIds.end(), alarm->GetAlarmId()) == kind.alarmIds.end())
                continue;
            // In degrees C: the element converts them as it draws, as it
            // does the axes.
            SGraphLimit line;
            line.position = alarm->GetDoubleValue();
            line.openStart = 1;
            line.openEnd = 1;
            line.labelPlacement = 0;
            line.penWidth = 1;
            line.label = formatter->FormatTemperature(line.position) + " " + formatter->GetTemperatureUnitText();
            // A zone's limit runs along the time of its zone only.
            if (maximumMinimum != nullptr) {
                CZoom window;
                using ESpan = CMaximumMinimumAnalysisResults::ERuleSpan;
                const ESpan span = CMaximumMinimumAnalysisResults::GetRuleSpan(run, *maximumMinimum, alarm->GetZone(),
                                                                               0, window);
                if (span == ESpan::nowhere)
                    continue;
                if (span == ESpan::inWindow) {
                    line.openStart = 0;
                    line.openEnd = 0;
                    line.startValue = static_cast<double>(window.GetStartTime().GetMilliseconds());
                    line.endValue = static_cast<double>(window.GetEndTime().GetMilliseconds());
                }
            }
            m_alarmLimits->AddLimit(line);
            ++lines;
        }
    }
    m_alarmLimits->SetVisible(lines > 0);
}

void CGraphView::FillPredictionProcessLimits(const CRecipePredictionProcessLimits* limits, CVekfile* run)
{
    using graph_view_limits::TextOr;
    const CUnitsFormatter* formatter = GetUnitsFormatter();
    if (limits == nullptr || m_eosLimits == nullptr || run == nullptr || formatter == nullptr)
        return;
    // Temperatures go to the element in degrees C: it converts them as it
    // draws, as it does the axes.
    m_eosLimits->ClearLimits();
    const double tMin = static_cast<double>(limits->m_minimumTimeAboveLiquidus.GetMilliseconds());
    const double tMax = static_cast<double>(limits->m_maximumTimeAboveLiquidus.GetMilliseconds());
    const double peak = limits->m_liquidusTemperature.GetCelsius();
    const double m = static_cast<double>(CVekfile::GetCentreTimeAboveLevel(run, limits->m_liquidusTemperature).GetMilliseconds());
    const double a1 = m - tMin / 2, a2 = m + tMin / 2, b1 = m - tMax / 2, b2 = m + tMax / 2;
    auto horizontal = [this](double value, double from, double to, bool edges, const std::string& label, int placement,
                             int arrows) {
        SGraphLimit line;
        line.label = label;
        line.labelPlacement = placement;
        line.openStart = edges;
        line.openEnd = edges;
        line.startValue = from;
        line.endValue = to;
        line.position = value;
        line.arrows = arrows;
        m_eosLimits->AddLimit(line);
    };
    horizontal(peak, 0, 0, true, formatter->FormatTemperature(peak) + " " + formatter->GetTemperatureUnitText(), 2, 0);
    horizontal(limits->m_maximumPeakTemperature.GetCelsius(), b1, b2, false, TextOr(1582, "Max Peak"), 2, 0);
    horizontal(limits->m_minimumPeakTemperature.GetCelsius(), b1, b2, false, TextOr(1583, "Min Peak"), 2, 0);
    for (double time : {b1, b2, a1, a2}) {
        SGraphLimit line;
        line.vertical = 1;
        line.openStart = 1;
        line.endValue = peak;
        line.position = time;
        m_eosLimits->AddLimit(line);
    }
    double span = 0.0, low = 0.0, duration = 0.0;
    if (m_currentZoom != nullptr) {
        span = m_currentZoom->full.GetHighValue() - m_currentZoom->full.GetLowValue();
        low = m_currentZoom->full.GetLowValue();
        duration = static_cast<double>(m_currentZoom->full.GetDuration().GetMilliseconds());
    }
    horizontal(m_currentZoom != nullptr ? low + 0.1 * span : 0.0, b1, b2, false, TextOr(1584, "Max"), 1, 1);
    horizontal(m_currentZoom != nullptr ? low + 0.2 * span : 0.0, a1, a2, false, TextOr(1585, "Min"), 1, 1);

    // The slope indicator at the steepest rise of the probes the limits
    // select, a tenth of the plot's width long at the slope's angle on the
    // screen.
    m_eosLimits->ClearSlopeIndicators();
    int probeIndex = -1;
    double slope = 0.0;
    CMilliseconds at;
    const std::vector<int>* selection = limits->m_selectedItems.empty() ? nullptr : &limits->m_selectedItems;
    run->FindSteepestSlope(false, 0, 5, 0, probeIndex, slope, at, selection);
    const CProbeResult* probe = probeIndex >= 0 ? run->GetProbeResult(probeIndex) : nullptr;
    if (probe == nullptr || !(slope > 0.0))
        return;
    CMilliseconds offset;
    run->GetProbeTimeOffset(probeIndex, offset, true);
    double value = 0.0;
    int index = -1;
    CMilliseconds sampleTime;
    int exact = 0;
    probe->FindNearestSample(at + offset, value, index, sampleTime, exact);
    SSlopeIndicator indicator;
    const CRect plot = m_profileChart != nullptr ? m_profileChart->GetPlotRect() : CRect();
    PlaceSlopeIndicator(indicator, slope, static_cast<double>(at.GetMilliseconds()), value, span, duration, plot.Width(),
                        plot.Height());
    // The probe is named by the pack's probe format, its number the insert.
    char number[32];
    std::snprintf(number, sizeof number, "%d", probe->GetProbeNumber());
    const CString name = FormatInserts(CString(TextOr(695, "#%1").c_str()), std::array<CString, 1>{CString(number)}.data(), 1);
    indicator.label = SubstituteFields(TextOr(1586, "Steepest rise %s"), {std::string(name.GetString())});
    m_eosLimits->AddSlopeIndicator(indicator);
}

void CGraphView::PlaceSlopeIndicator(SSlopeIndicator& indicator, double slope, double time, double value, double span,
                                     double duration, int width, int height)
{
    indicator.firstTime = indicator.firstValue = indicator.secondTime = indicator.secondValue = 0.0;
    const double w = width;
    const double h = height;
    const double aspect = w > 0 ? h / w : 1.0;
    const double scale = duration > 0 ? span / duration : 1.0;
    if (!(scale > 0))
        return;
    const double angle = std::atan(slope / scale * aspect);
    if (!(angle > 0) || w <= 0 || h <= 0)
        return;
    const double half = 0.1 * w * 0.5;
    const double dt = std::cos(angle) * half * duration / w;
    const double dT = std::sin(angle) * half * span / h;
    indicator.firstTime = time + dt;
    indicator.firstValue = value + dT;
    indicator.secondTime = time - dt;
    indicator.secondValue = value - dT;
}

void CGraphView::SetToleranceCurvesEditable(BOOL editable)
{
    if (m_profileChart == nullptr)
        return;
    m_profileChart->SetBlockRepaints(TRUE);
    for (long i = 0; i < m_profileChart->GetNumberOfPlugins(); ++i)
        if (auto* curve = dynamic_cast<CGToleranceCurve*>(m_profileChart->GetPlugin(i)); curve && curve->m_editableMark) {
            curve->SetEditable(editable);
            curve->SetPointsVisible(editable);
        }
    m_profileChart->SetBlockRepaints(FALSE);
    m_profileChart->Repaint();
}

void CGraphView::AddPredictionTargetProfile()
{
    CToleranceCurve* target = m_context.predictionTargetProfile ? m_context.predictionTargetProfile() : nullptr;
    if (target == nullptr || m_profileChart == nullptr)
        return;
    auto* element = new CGToleranceCurve(target);
    element->SetName(m_namePrefix + "PredictionTargetProfile");
    element->SetValueConverter([this](const SValueConversion& value) { return OnTemperatureValueEvent(value); });
    m_profileChart->AttachPlugin(element);
    element->SetEditable(FALSE);
}
