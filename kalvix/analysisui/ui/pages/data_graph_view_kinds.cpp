/*
 * Fills a private run with values derived from the document's run and draws them with axes,
 * cursor, limits and read-outs, once for temperature differences and once for two series kinds
 * that share a base. SetRun takes a run over, runs the kind's steps between BeginSetRun and
 * FinishSetRun, then sets the limits from that run's recipe. UpdateFromRun later appends only the
 * samples the private run lacks, so it relies on both runs listing their temperature probes in the
 * same order. The shared series code reaches the F0 and product value kinds through DerivedSeries,
 * StoredValue, LimitLine and the title and unit texts, while m_nCalculation picks the set being
 * plotted.
 */
#include "kalvix/analysisui/ui/pages/data_graph_view_kinds.h"
#include "kalvix/graph/ui/plugins/g_view_data_cursor.h"

#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/analysis/results/temperature_difference_analysis_results.h"
#include "kalvix/analysis/results/vantrel_value_analysis_results.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/pages/data_page_values.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/units/locale_formatter.h"
#include "kalvix/graph/ui/plugins/g_area_range.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/axis.h"
#include "platform/chart/graph.h"
#include "platform/ui/kit_text.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace dgvk_local {

constexpr UINT IDS_MINUTES = 33124;
constexpr UINT IDS_DIFFERENCE_TITLE = 24147;
constexpr UINT IDS_F0_AXIS = 33505;
constexpr UINT IDS_PU_AXIS = 33904;
constexpr UINT IDS_F0_NUMBER_AXIS = 33506;
constexpr UINT IDS_VNV_AXIS = 33748;
constexpr UINT IDS_F0_NUMBER_UNIT = 33997;
constexpr UINT IDS_VNV_UNIT = 33848;
constexpr UINT IDS_F0_LIMIT = 24146;
constexpr UINT IDS_PU_LIMIT = 24148;
constexpr UINT IDS_F0_NUMBER_LIMIT = 24145;
constexpr UINT IDS_VNV_LIMIT_ABOVE = 33910;
constexpr UINT IDS_VNV_LIMIT_BELOW = 33911;
constexpr UINT IDS_VNV_LIMIT_PEAK = 33912;
// The three note texts are filled by ExplainMissingValues, not by Fill: "%1" takes the probe list
// and "%2" the limit.
constexpr UINT IDS_F0_BEYOND_SHOWN = 43186;
constexpr UINT IDS_F0_NO_VALUE = 43187;
constexpr UINT IDS_F0_REDUCTIONS_BEYOND_SHOWN = 43188;
// The chart's line under its (hidden) title that holds the note.
constexpr long kMissingValuesTitleLine = 1;

// The std::string copies the characters while the temporary CString still lives, so callers may
// keep the result.
std::string Kit(UINT id)
{
    return kalvix::ui::LoadKitString(id).GetString();
}

// A text with its "%s" (or "%1") replaced.
std::string Fill(UINT id, const std::string& argument)
{
    // Only one placeholder style is replaced per text: a text with "%1" keeps any "%s" it also
    // holds. A text with neither comes back unchanged.
    CString text = kalvix::ui::LoadKitString(id);
    if (text.Find("%1") >= 0)
        text.Replace("%1", argument.c_str());
    else
        text.Replace("%s", argument.c_str());
    return text.GetString();
}

// A label's number with the user's decimal separator (the formatter's).
std::string FormatDecimals(const CUnitsFormatter* formatter, double value, int decimals)
{
    if (formatter != nullptr)
        return formatter->FormatValue(value, decimals);
    // Without a formatter the number is printed plainly, 2.5 with 2 decimals giving 2.50. A very
    // large value is cut at 63 characters instead of overrunning the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Accepts a null run, so callers test only the recipe they get back.
const CRecipe* RecipeOf(const CVekfile* run)
{
    return run != nullptr ? run->GetRecipe() : nullptr;
}

// Copies the timing of the document's probe into the private one and
// appends the derived values it does not hold yet, stored as the kind keeps
// them.
template <typename Store>
void AppendNewValues(const CProbeResult& document, const CProbeResult& series, CProbeResult& target, Store store)
{
    // The target's own sample count is the only record of how far it has been filled. With 120
    // held and 125 in the series, samples 120 to 124 go into slots 0 to 4 and are appended.
    // Samples already held are not computed again, so a series whose earlier values change needs
    // its target emptied or rebuilt first.
    const int held = target.GetSampleCount();
    const int count = series.GetSampleCount();
    if (count > held) {
        std::vector<double> values(static_cast<size_t>(count - held));
        for (int i = held; i < count; ++i) {
            const double value = series.GetValue(static_cast<unsigned>(i));
            // An unset sample stays unset and does not pass through store, so the kinds'
            // conversions see only real values. It still takes its place, which keeps sample
            // numbers equal to those of the series.
            values[static_cast<size_t>(i - held)] = IsUnsetValue(value) ? kUnsetValue : store(value);
        }
        target.AppendRawValues(values.data(), count - held, 1);
    }
    // The timing is copied even when no sample was added, because segments, alignment or start
    // time can change on their own. The cache is dropped last, after both the samples and the
    // timing are in place.
    target.CopySegments(&document);
    target.SetAlignmentOffset(document.GetAlignmentOffset());
    target.SetStartTime(document.GetStartTime());
    target.InvalidateCache();
}

} // namespace dgvk_local

// --- temperature difference -------------------------------------------------------------------

CTemperatureDifferenceDataGraphView::CTemperatureDifferenceDataGraphView()
{
    // The base class builds plug-in and trace names from this prefix, so each kind needs its own.
    m_strNamePrefix = "TemperatureDifferenceDataGraphView";
    m_bShowProbeLabels = 0;
    m_bValuesAreTemperatures = 1;
    // A difference converts between units by scale alone: 10 degrees C apart is 18 degrees F
    // apart, not 50.
    m_bValuesAreDifferences = 1;
    m_bHighlightSelected = 0;
}

// The difference is kept as the first probe of the private run. The pointer belongs to that run
// and must be fetched again after the run is replaced; it is null while there is no run or no
// probe.
CProbeResult* CTemperatureDifferenceDataGraphView::GetDifferenceProbe() const
{
    return m_pRun && m_pRun->GetProbeCount() > 0 ? m_pRun->GetProbeResult(0) : nullptr;
}

std::string CTemperatureDifferenceDataGraphView::ValueAxisTitle() const
{
    return dgvk_local::Kit(dgvk_local::IDS_DIFFERENCE_TITLE) + " ("
           + (m_pFormatter != nullptr ? m_pFormatter->GetTemperatureUnitText() : std::string()) + ")";
}

void CTemperatureDifferenceDataGraphView::SetRun(CVekfile* run)
{
    // The view owns the run from the moment of the call, so a run that cannot be shown is deleted
    // here and not left to the caller.
    if (m_pGraph == nullptr) {
        delete run;
        return;
    }
    // Must come before anything is added, since it removes the old traces and stores the new run
    // in m_pRun.
    BeginSetRun(run);
    if (run != nullptr) {
        ApplyValueAxis(ValueAxisTitle(), "###0.0#");
        AddProbeTraces(run, -1);
        if (run->CountProbesOfType(0, true, true) > 0 && m_pProbeColours != nullptr && m_pOptions != nullptr
            && m_pFormatter != nullptr) {
            MakeAreaRange();
            MakeZones();
            MakeMouseReadout();
            // An existing cursor is kept and pointed at the new run. One is created only for a run
            // that is not real-time, so a real-time run shown first has none.
            if (!run->IsRealTime() && !m_pCursor)
                MakeCursor(m_pFormatter->GetTemperatureUnitText(), false);
            else if (m_pCursor)
                m_pCursor->SetRun(run, 0, FALSE);
        }
    }
    FinishSetRun();
    // The alarm (type 1) and warning (type 2) levels of the temperature
    // difference analysis, as bands either side of zero, each drawn when its
    // entry is switched on.
    const auto* parameters =
        dynamic_cast<const CTemperatureDifferenceAnalysisParameters*>(dgvk_local::RecipeOf(run) != nullptr
                                                                          ? dgvk_local::RecipeOf(run)->FindAnalysisParameters(25, 0)
                                                                          : nullptr);
    // The area range outlives a single SetRun, so it is reset before the new run's levels are set;
    // otherwise the bands of the previous recipe could stay on the chart.
    if (m_pAreaRange) {
        m_pAreaRange->Reset();
        const auto* alarm = parameters != nullptr
                                ? dynamic_cast<const CAlarmParametersDouble*>(parameters->FindAlarmParameters(1))
                                : nullptr;
        const auto* warning = parameters != nullptr
                                  ? dynamic_cast<const CAlarmParametersDouble*>(parameters->FindAlarmParameters(2))
                                  : nullptr;
        // A missing entry counts as switched off and gets the level 0. An entry that is present
        // but switched off still hands over its level, without its band being drawn.
        m_pAreaRange->m_drawAlarmBands = alarm != nullptr && alarm->GetEnabled();
        m_pAreaRange->SetAlarmLimit(alarm != nullptr ? alarm->GetLimit() : 0.0);
        m_pAreaRange->m_drawWarningBands = warning != nullptr && warning->GetEnabled();
        m_pAreaRange->SetWarningLimit(warning != nullptr ? warning->GetLimit() : 0.0);
        // Without type 25 parameters in the recipe the whole plug-in is disabled and hidden, not
        // only its bands.
        const BOOL shown = parameters != nullptr;
        m_pAreaRange->SetEnabled(shown);
        m_pAreaRange->SetVisible(shown);
    }
}

void CTemperatureDifferenceDataGraphView::UpdateFromRun(CVekfile* documentRun)
{
    if (!m_pRun || documentRun == nullptr)
        return;
    // Built before the difference existed: the page item builds it again
    // (replacing the private run), and the update goes on with the new one.
    RebuildWhenEmpty();
    // m_pRun is read afresh because the rebuild may have replaced it or left none. The recipe
    // tested is the private run's, not the document's.
    if (!m_pRun || dgvk_local::RecipeOf(m_pRun.get()) == nullptr
        || dgvk_local::RecipeOf(m_pRun.get())->FindAnalysisParameters(25, 0) == nullptr)
        return;
    // Fetched only after the rebuild; a pointer taken earlier could belong to the run that was
    // replaced.
    CProbeResult* target = GetDifferenceProbe();
    // FindDifferenceTrace reports in position which run the trace came from; this is compared with
    // m_nDifferenceRun below. The swapped result is not used here.
    int position = -1, swapped = 0;
    const CProbeResult* source =
        CTemperatureDifferenceAnalysisResults::FindDifferenceTrace(documentRun, position, swapped);
    if (source == nullptr || target == nullptr)
        return;
    if (m_pGraph != nullptr)
        m_pGraph->SetBlockRepaints(TRUE);
    // Another run took the difference over: everything again.
    if (position != m_nDifferenceRun) {
        // Emptying the target brings its sample count to 0, so the append below copies the new
        // trace from its first sample. Without this, the new run's values would be joined to the
        // end of the old run's.
        std::vector<double> none;
        target->SetData(none.data(), 0, CMilliseconds(1000), 0);
        m_nDifferenceRun = position;
    }
    // The difference trace is both the source of the timing and the series itself, and its values
    // are stored unchanged.
    dgvk_local::AppendNewValues(*source, *source, *target, [](double value) { return value; });
    m_pRun->SetOvenStartOffset(source->GetStartTime());
    RefreshAfterUpdate(documentRun);
}

// Uses the formatter's temperature decimals, whereas the axis labels are fixed at one decimal. The
// text is empty without a formatter.
std::string CTemperatureDifferenceDataGraphView::FormatReadout(double time, double value) const
{
    if (m_pFormatter == nullptr)
        return std::string();
    return RunTimeText(time) + " "
           + m_pFormatter->FormatValue(value, m_pFormatter->GetTemperatureDecimals()) + " "
           + m_pFormatter->GetTemperatureUnitText();
}

std::string CTemperatureDifferenceDataGraphView::ValueLabelText(double value, const std::string& proposed) const
{
    (void)proposed;
    return dgvk_local::FormatDecimals(m_pFormatter, value, 1);
}

// --- the series kinds ------------------------------------------------------------------------

void CSeriesDataGraphView::SetRun(CVekfile* run)
{
    // The series kinds need the view options as well as the chart, so SetViewOptions has to be
    // called before SetRun; otherwise the run is deleted and nothing is drawn.
    if (m_pGraph == nullptr || m_pOptions == nullptr) {
        delete run;
        return;
    }
    BeginSetRun(run);
    if (run != nullptr) {
        // Type 7, the product value, starts from a shorter base format than the F0 series.
        // UpdateFromRun makes the same choice, so the two must be changed together.
        ApplyValueAxis(ValueAxisTitle(), GetAnalysisType() == 7 ? "0.0#" : "0.0000#");
        AddProbeTraces(run, -1);
        // Overlay traces carry their overlay number from 0, which is why the base run is marked
        // with -1.
        for (int o = 0; o < run->GetOverlayCount(); ++o)
            AddProbeTraces(run->GetOverlay(o), o);
        if (run->CountProbesOfType(0, true, true) > 0 && m_pProbeColours != nullptr && m_pFormatter != nullptr) {
            MakeZones();
            MakeMouseReadout();
            if (!run->IsRealTime())
                MakeCursor(CursorUnitText(), true);
            else if (m_pCursor) {
                // The chart is told to let go of the cursor before it is destroyed, so that it
                // does not keep a pointer to a deleted plug-in.
                m_pGraph->DetachPlugin(m_pCursor.get());
                m_pCursor.reset();
            }
        }
    }
    FinishSetRun();
    // Reads the probes and the recipe from m_pRun, so it has to follow the storing of the run.
    ApplyLimitLines();
}

void CSeriesDataGraphView::ApplyLimitLines()
{
    if (!m_pRun || m_pGraph == nullptr || m_pRun->CountProbesOfType(0, true, true) == 0)
        return;
    const CRecipe* recipe = dgvk_local::RecipeOf(m_pRun.get());
    const CAnalysisParameters* parameters =
        recipe != nullptr ? recipe->FindAnalysisParameters(GetAnalysisType(), 0) : nullptr;
    if (parameters == nullptr || parameters->GetAlarmParametersCount() == 0)
        return;
    // Created at the first run that has alarms and reused afterwards, so it is attached to the
    // chart once.
    if (!m_pLimitLines) {
        m_pLimitLines = std::make_unique<CGColouredLine>();
        m_pLimitLines->SetName(m_strTitle + "ColouredLines");
        m_pGraph->AttachPlugin(m_pLimitLines.get());
    }
    // Everything is hidden and switched off first, so lines of an earlier run do not remain when
    // the new one has fewer. The return for an unselected set below relies on this to leave the
    // chart without limit lines.
    m_pLimitLines->SetVisible(FALSE);
    for (int line = 0; line < data_graph_view::kLimitLineCount; ++line)
        m_pLimitLines->SetActive(line, FALSE);
    // The alarms of the plotted set: one list kept for the selected set, or
    // entries per set (-1 for every set).
    int perSet = 0, selected = 0;
    if (const auto* f0 = dynamic_cast<const CF0AnalysisParameters*>(parameters)) {
        perSet = f0->GetAlarmsPerSet();
        selected = f0->GetSelectedSet();
    } else if (const auto* vnv = dynamic_cast<const CVantrelValueAnalysisParameters*>(parameters)) {
        selected = vnv->GetSelectedCureSchedule();
    }
    // With one shared alarm list the alarms belong to the selected set alone. If set 2 is selected
    // and this view plots set 0, no limits are shown.
    if (!perSet && selected != m_nCalculation)
        return;
    int line = 1;
    for (int a = 0; a < parameters->GetAlarmParametersCount() && line < data_graph_view::kLimitLineCount; ++a) {
        const CAlarmParameters* alarm = parameters->GetAlarmParameters(a);
        if (alarm == nullptr || !alarm->IsEnabled())
            continue;
        // With entries per set and set 2 plotted, alarms with item index 2 or -1 pass and one with
        // index 0 is skipped.
        if (perSet && alarm->GetItemIndex() != m_nCalculation && alarm->GetItemIndex() != -1)
            continue;
        double value = 0.0;
        std::string label;
        // The kind decides which alarms belong to its value axis; a refused alarm leaves value and
        // label unused.
        if (!LimitLine(*alarm, value, label))
            continue;
        m_pLimitLines->SetPen(line, 0, 0, 1);
        m_pLimitLines->SetAxis(line, atLeft);
        // The line shows a limit from the recipe, so the user cannot drag it.
        m_pLimitLines->SetAllowDrag(line, FALSE);
        m_pLimitLines->SetLabel(line, label);
        m_pLimitLines->SetValue(line, value);
        m_pLimitLines->SetActive(line, TRUE);
        ++line;
    }
    m_pLimitLines->SetVisible(TRUE);
}

void CSeriesDataGraphView::UpdateFromRun(CVekfile* documentRun)
{
    if (!m_pRun || documentRun == nullptr)
        return;
    // Built before the results had series: the page item builds it again
    // (replacing the private run), and the update goes on with the new one.
    RebuildWhenEmpty();
    // The rebuild may have replaced the run, so m_pRun is tested again before use.
    if (!m_pRun)
        return;
    if (m_pGraph != nullptr)
        m_pGraph->SetBlockRepaints(TRUE);
    const int runs = documentRun->GetRunCount(false);
    for (int position = 0; position < runs; ++position) {
        // Position 0 is the base run and position n is overlay n - 1, in the document's run and
        // the private one alike. A run missing on either side is skipped.
        CVekfile* document = position == 0 ? documentRun : documentRun->GetOverlay(position - 1);
        CVekfile* target = position == 0 ? m_pRun.get() : m_pRun->GetOverlay(position - 1);
        if (document == nullptr || target == nullptr)
            continue;
        // A hidden run is not brought up to date, but nothing is lost: once it is visible again,
        // the next update appends all the samples it missed.
        if ((position == 0 && !documentRun->IsBaseRunShown())
            || (position > 0 && !documentRun->IsOverlayVisible(position - 1)))
            continue;
        if (data_page_values::FindResultsOfType(document, GetAnalysisType()) == nullptr)
            continue;
        // The private run holds the temperature probes of the document run,
        // in order: the d-th of them is private probe d and series d.
        int d = 0;
        // p counts all the document's probes and d only the temperature ones. If probes 0 and 2
        // are temperatures and 1 is not, document probe 2 goes with series 1 and private probe 1.
        for (int p = 0; p < document->GetProbeCount() && d < target->GetProbeCount(); ++p) {
            const CProbeResult* probe = document->GetProbeResult(p);
            if (probe == nullptr || probe->GetMeasurementType() != 0)
                continue;
            const CProbeResult* series = DerivedSeries(document, d);
            CProbeResult* held = target->GetProbeResult(d);
            // Moves on before the null checks, so a probe without a series still uses up its
            // number and the later ones stay matched.
            ++d;
            if (series == nullptr || held == nullptr)
                continue;
            // The timing comes from the measured probe and the values from the derived series;
            // StoredValue converts each value on its way in.
            dgvk_local::AppendNewValues(*probe, *series, *held, [this](double value) { return StoredValue(value); });
        }
    }
    RefreshAfterUpdate(documentRun);
    // The label format depends on the highest value, which the samples just added may have raised.
    if (m_pAxes && m_pFormatter != nullptr)
        ApplyValueAxis(ValueAxisTitle(), GetAnalysisType() == 7 ? "0.0#" : "0.0000#");
}

// --- F0 ----------------------------------------------------------------------------------------

CF0DataGraphView::CF0DataGraphView() = default;

// Series kind 1 plots the F trace and other kinds the decimal reductions, both for the set in
// m_nCalculation. Null means the document has no F0 results, and the update then passes over the
// probe.
const CProbeResult* CF0DataGraphView::DerivedSeries(const CVekfile* documentRun, int probe) const
{
    const auto* results =
        dynamic_cast<const CF0AnalysisResults*>(data_page_values::FindResultsOfType(documentRun, 10));
    if (results == nullptr)
        return nullptr;
    return m_nSeriesKind == 1 ? results->GetFTrace(probe, m_nCalculation)
                              : results->GetDecimalReductionTrace(probe, m_nCalculation);
}

// Uses the data page's own conversion, so the chart holds the values in the form the grid's helper
// gives. The flag tells F values from reductions.
double CF0DataGraphView::StoredValue(double value) const
{
    return data_page_values::F0DataValue(value, m_nSeriesKind == 1);
}

std::string CF0DataGraphView::ValueAxisTitle() const
{
    // The number series has a fixed title without a time unit; the option chooses between the
    // other two titles only for the F series.
    if (m_nSeriesKind == 0)
        return dgvk_local::Kit(dgvk_local::IDS_F0_NUMBER_AXIS);
    const bool pu = m_pOptions != nullptr && m_pOptions->m_bShowPuForFo;
    return dgvk_local::Fill(pu ? dgvk_local::IDS_PU_AXIS : dgvk_local::IDS_F0_AXIS, dgvk_local::Kit(dgvk_local::IDS_MINUTES));
}

std::string CF0DataGraphView::CursorUnitText() const
{
    return " " + dgvk_local::Kit(m_nSeriesKind == 1 ? dgvk_local::IDS_MINUTES : dgvk_local::IDS_F0_NUMBER_UNIT);
}

// Each series takes one kind of alarm: the F series a time limit with id 2, the number series a
// plain number with id 8. Both the id and the class must match. False leaves value and label
// untouched.
bool CF0DataGraphView::LimitLine(const CAlarmParameters& alarm, double& value, std::string& label) const
{
    if (m_nSeriesKind == 1) {
        const auto* time = dynamic_cast<const CAlarmParametersTime*>(&alarm);
        if (alarm.GetAlarmId() != 2 || time == nullptr)
            return false;
        // The limit is kept in milliseconds and the axis runs in minutes: 480000 ms gives 8.0.
        value = static_cast<double>(time->GetLimit().GetMilliseconds()) / 60000.0;
        const bool pu = m_pOptions != nullptr && m_pOptions->m_bShowPuForFo;
        label = dgvk_local::Fill(pu ? dgvk_local::IDS_PU_LIMIT : dgvk_local::IDS_F0_LIMIT, dgvk_local::FormatDecimals(m_pFormatter, value, 2) + " " + dgvk_local::Kit(dgvk_local::IDS_MINUTES));
        return true;
    }
    const auto* number = dynamic_cast<const CAlarmParametersDouble*>(&alarm);
    if (alarm.GetAlarmId() != 8 || number == nullptr)
        return false;
    value = number->GetLimit();
    label = dgvk_local::Fill(dgvk_local::IDS_F0_NUMBER_LIMIT, dgvk_local::FormatDecimals(m_pFormatter, value, 2));
    return true;
}

// Sorts the base run's enabled temperature probes into three lists and writes one sentence for
// each list that is not empty. Overlays are not looked at. When the base run is hidden or has no
// F0 results, the lists stay empty and the note becomes empty, which clears an earlier one.
void CF0DataGraphView::ExplainMissingValues(const CVekfile* documentRun)
{
    if (m_pGraph == nullptr)
        return;
    // The grid's rule for the whole run (window 0): no valid entry, an F
    // time beyond the largest value shown, or, for the number series,
    // decimal reductions beyond it.
    std::string beyond, reductions, none;
    auto append = [](std::string& list, int number) {
        list += (list.empty() ? "#" : ", #") + std::to_string(number);
    };
    const auto* results =
        dynamic_cast<const CF0AnalysisResults*>(data_page_values::FindResultsOfType(documentRun, 10));
    if (results != nullptr && documentRun->IsBaseRunShown()) {
        int d = 0;
        for (int p = 0; p < documentRun->GetProbeCount(); ++p) {
            const CProbeResult* probe = documentRun->GetProbeResult(p);
            if (probe == nullptr || probe->GetMeasurementType() != 0)
                continue;
            // The index moves on before the enabled test, because disabled temperature probes also
            // hold a place in the results. The note itself shows the probe's own number, not this
            // index.
            const CF0Result* result = results->GetResultAt(d++, 0, m_nCalculation);
            if (!probe->IsEnabled())
                continue;
            const int number = probe->GetProbeNumber();
            if (result == nullptr || !result->IsValid()) {
                append(none, number);
                continue;
            }
            const double minutes = static_cast<double>(result->GetFTime().GetMilliseconds()) / 60000.0;
            // Both ends are allowed, so a time of exactly 0 or exactly the largest value is not
            // reported. The tests are chained, so a probe whose time is out of range is not listed
            // again for its reductions.
            if (minutes < 0.0 || minutes > data_page_values::kMaxF0DataValue)
                append(beyond, number);
            else if (m_nSeriesKind == 0 && (result->GetDecimalReductions() < 0.0
                                            || result->GetDecimalReductions() > data_page_values::kMaxF0DataValue))
                append(reductions, number);
        }
    }
    const std::string largest = m_pFormatter != nullptr
                                    ? m_pFormatter->FormatLong(static_cast<long long>(data_page_values::kMaxF0DataValue),
                                                               kNumGroup)
                                    : "1000000";
    std::string note;
    // Joins the sentences with "; " and puts nothing before the first.
    auto add = [&note](const std::string& sentence) { note += (note.empty() ? "" : "; ") + sentence; };
    auto sentence = [](UINT id, const std::string& probes, const std::string& limit) {
        CString text = kalvix::ui::LoadKitString(id);
        text.Replace("%1", probes.c_str());
        text.Replace("%2", limit.c_str());
        return std::string(text.GetString());
    };
    const std::string minutes = largest + " " + dgvk_local::Kit(dgvk_local::IDS_MINUTES);
    if (!beyond.empty())
        add(sentence(dgvk_local::IDS_F0_BEYOND_SHOWN, beyond, minutes));
    if (!reductions.empty())
        add(sentence(dgvk_local::IDS_F0_REDUCTIONS_BEYOND_SHOWN, reductions, largest));
    if (!none.empty())
        add(sentence(dgvk_local::IDS_F0_NO_VALUE, none, std::string()));
    // The chart's title line is the only place the note is kept. Comparing with it avoids a
    // repaint on calls that change nothing.
    if (note == m_pGraph->GetTitleText(dgvk_local::kMissingValuesTitleLine))
        return;
    m_pGraph->SetTitleText(dgvk_local::kMissingValuesTitleLine, note);
    m_pGraph->SetTitleVisible(dgvk_local::kMissingValuesTitleLine, TRUE);
    m_pGraph->Repaint();
}

std::string CF0DataGraphView::GetMissingValuesNote() const
{
    return m_pGraph != nullptr ? m_pGraph->GetTitleText(dgvk_local::kMissingValuesTitleLine) : std::string();
}

// The unit follows the plotted series, and the two decimals match those of the axis labels.
std::string CF0DataGraphView::FormatReadout(double time, double value) const
{
    if (m_pFormatter == nullptr)
        return std::string();
    return RunTimeText(time) + " " + m_pFormatter->FormatValue(value, 2) + " "
           + dgvk_local::Kit(m_nSeriesKind == 1 ? dgvk_local::IDS_MINUTES : dgvk_local::IDS_F0_NUMBER_UNIT);
}

std::string CF0DataGraphView::ValueLabelText(double value, const std::string& proposed) const
{
    (void)proposed;
    return dgvk_local::FormatDecimals(m_pFormatter, value, 2);
}

// --- product value -----------------------------------------------------------------------------

const CProbeResult* CVNVDataGraphView::DerivedSeries(const CVekfile* documentRun, int probe) const
{
    // Null when the document has no type 7 results; UpdateFromRun then leaves the probe as it is.
    const auto* results =
        dynamic_cast<const CVantrelValueAnalysisResults*>(data_page_values::FindResultsOfType(documentRun, 7));
    return results != nullptr ? results->GetValueTrace(probe, m_nCalculation) : nullptr;
}

double CVNVDataGraphView::StoredValue(double value) const
{
    return data_page_values::VnvDataValue(value);
}

std::string CVNVDataGraphView::ValueAxisTitle() const
{
    return dgvk_local::Kit(dgvk_local::IDS_VNV_AXIS);
}

std::string CVNVDataGraphView::CursorUnitText() const
{
    return " " + dgvk_local::Kit(dgvk_local::IDS_VNV_UNIT);
}

// Accepts number alarms with id 1, 2 or 8 and picks the label by id. The label is the fixed text
// alone, without the limit's value that the F0 labels carry.
bool CVNVDataGraphView::LimitLine(const CAlarmParameters& alarm, double& value, std::string& label) const
{
    const auto* number = dynamic_cast<const CAlarmParametersDouble*>(&alarm);
    const int id = alarm.GetAlarmId();
    if (number == nullptr || (id != 1 && id != 2 && id != 8))
        return false;
    value = number->GetLimit();
    label = dgvk_local::Kit(id == 1 ? dgvk_local::IDS_VNV_LIMIT_ABOVE : id == 8 ? dgvk_local::IDS_VNV_LIMIT_PEAK : dgvk_local::IDS_VNV_LIMIT_BELOW);
    return true;
}

std::string CVNVDataGraphView::FormatReadout(double time, double value) const
{
    if (m_pFormatter == nullptr)
        return std::string();
    return RunTimeText(time) + " " + m_pFormatter->FormatValue(value, 0) + " "
           + dgvk_local::Kit(dgvk_local::IDS_VNV_UNIT);
}

std::string CVNVDataGraphView::ValueLabelText(double value, const std::string& proposed) const
{
    // With a formatter, the number is read back from the chart's proposed text, so the label
    // follows what the chart meant to print: "75.0" becomes 75. Without a formatter the raw value
    // is used. Either way no decimals are shown.
    double shown = value;
    if (m_pFormatter != nullptr)
        m_pFormatter->ParseDouble(proposed, shown);
    return dgvk_local::FormatDecimals(m_pFormatter, shown, 0);
}
