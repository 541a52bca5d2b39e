/*
 * Lays out and fills a report table of F values or decimal reductions over time, with a row per
 * time step and a column per probe. SetupRows derives the step from the probes' sample intervals
 * and passes start, step and row count to LayOutRows; FillCells later asks for each row's time and
 * reads the probe traces there. A window has to be set before SetupRows to take effect. Two runs
 * are involved: the listed run gives the times, speed and columns, while the source run gives the
 * limits. m_nPageMode equal to 1 selects F values, anything else decimal reductions, and headers,
 * traces and limit checks must agree on it.
 */
#include "kalvix/reports/ui/printview/grids/f0_data_report_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/pages/view_data_grid.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/units/locale_formatter.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"

#include <algorithm>

namespace f0_data_report_grid {

// Used both to find the analysis in a run's results and to find its parameters in the recipe, so
// the two lookups stay matched.
constexpr short kF0AnalysisType = 10;
constexpr double kF0WidestValue = 1999999.0;
// A value above this, or below zero, is printed as the formatter's invalid text.
constexpr double kF0LargestValue = 1000000.0;
// The unit named in the headers; it has to agree with the division by 60000 in FillCells.
constexpr int kF0MinutesUnit = 2;
constexpr int kF0ValueFormat = 38;   // right, vertically centred, one line

// The smallest sample interval of the run's probes inside the window (all
// of their extent without one); 0 when none has one.
std::int64_t SmallestF0Interval(const CVekfile& run, std::int64_t start, std::int64_t end)
{
    // The window is applied only when end lies after start. Its other two bounds are the value
    // range passed with the times.
    const CZoom window(CMilliseconds(start), CMilliseconds(end), -1000.0, 1000.0);
    std::int64_t smallest = 0;
    for (int p = 0; p < run.GetProbeCount(); ++p) {
        const CProbeResult* probe = run.GetProbeResult(p);
        if (probe == nullptr || probe->GetSampleCount() <= 0)
            continue;
        CMilliseconds interval(0);
        probe->GetMinimumInterval(interval, end > start ? &window : nullptr, 0);
        // Zero stands for nothing found yet, so the first positive interval is taken as it is and
        // later ones only lower it. Intervals of 0, 5000 and 1000 give 1000.
        if (interval.GetMilliseconds() > 0)
            smallest = smallest == 0 ? interval.GetMilliseconds()
                                     : std::min<std::int64_t>(smallest, interval.GetMilliseconds());
    }
    return smallest;
}

// The run's time range over its probes, aligned as its product asks; false
// when it has none.
bool F0RunRange(const CVekfile& run, std::int64_t& start, std::int64_t& end)
{
    const CProduct* product = run.GetProduct();
    CVekfile::STimeRangeQuery query;
    query.relative = true;
    // A run without a product is read unaligned.
    query.aligned = product != nullptr && product->GetProbeAlignmentMode() != 0;
    CMilliseconds first(0), last(0);
    // A range with equal ends is accepted, as a single moment is still a time to list. start and
    // end are written only on success.
    if (!run.GetCombinedTimeRange(first, last, query) || last < first)
        return false;
    start = first.GetMilliseconds();
    end = last.GetMilliseconds();
    return true;
}

} // namespace f0_data_report_grid

CF0DataReportGrid::CF0DataReportGrid(CDC* dc) : CViewDataReportGrid(dc)
{
    SetWidestValue(f0_data_report_grid::kF0WidestValue);
}

CF0DataReportGrid::~CF0DataReportGrid() = default;

const CF0AnalysisResults* CF0DataReportGrid::FindF0Results(const CVekfile* run)
{
    if (run == nullptr)
        return nullptr;
    // Both lists end at the first null. The first analysis of the F0 type decides: if its results
    // are absent or of another class the answer is null, and no later analysis is tried.
    for (int s = 0; const CResultsSet* set = run->GetResultsSet(s); ++s)
        for (int a = 0; const CAnalysis* analysis = set->GetAnalysis(a); ++a)
            if (analysis->GetType() == f0_data_report_grid::kF0AnalysisType)
                return dynamic_cast<const CF0AnalysisResults*>(analysis->GetResults());
    return nullptr;
}

const CF0AnalysisParameters* CF0DataReportGrid::FindF0Parameters() const
{
    // Limits count only for a source run that has F0 results. This test also covers a null source
    // run, so it must stay ahead of the use of the pointer below.
    if (FindF0Results(m_pF0SourceRun) == nullptr)
        return nullptr;
    const CRecipe* recipe = m_pF0SourceRun->GetRecipe();
    return recipe == nullptr ? nullptr
                             : dynamic_cast<const CF0AnalysisParameters*>(
                                   recipe->FindAnalysisParameters(f0_data_report_grid::kF0AnalysisType, 0));
}

void CF0DataReportGrid::SetWindow(const CZoom* zoom)
{
    // No zoom stores 0 to 0. SetupRows takes a window only when its end is after its start, so
    // this restores the whole run.
    m_windowStart = zoom != nullptr ? zoom->GetStartTime().GetMilliseconds() : 0;
    m_windowEnd = zoom != nullptr ? zoom->GetEndTime().GetMilliseconds() : 0;
}

int CF0DataReportGrid::SetupRows(int everyN)
{
    using namespace f0_data_report_grid;
    CVekfile* run = GetRun();
    // Without both runs nothing is laid out and everyN is handed back unchanged; after a layout
    // the result is 0.
    if (m_pF0SourceRun == nullptr || run == nullptr)
        return everyN;
    // Only the times at which a probe has a sample: every one of them.
    const int every = GetOnlyRowsWithSamples() ? 1 : std::max(everyN, 1);
    const bool window = m_windowEnd > m_windowStart;
    std::int64_t start = 0, end = 0;
    if (window) {
        start = m_windowStart;
        end = m_windowEnd;
    } else if (!F0RunRange(*run, start, end)) {
        start = end = 0;
    }
    const bool overlays = ShowsOverlays();
    // With overlays shown the step starts from the listed run, otherwise from the source run. The
    // visible overlays of the source run then refine it.
    std::int64_t step = SmallestF0Interval(overlays ? *run : *m_pF0SourceRun, start, end);
    // A hidden source run shows no samples: a run of its set listed alone
    // then steps by its own.
    if (step == 0 && !overlays && run != m_pF0SourceRun)
        step = SmallestF0Interval(*run, start, end);
    if (overlays)
        for (int o = 0; o < m_pF0SourceRun->GetOverlayCount(); ++o) {
            const CVekfile* overlay = m_pF0SourceRun->GetOverlay(o);
            std::int64_t first = 0, last = 0;
            // A hidden overlay must not make the step finer, since it has no values to show.
            if (overlay == nullptr || m_pF0SourceRun->IsOverlayVisible(o) != 1 || !F0RunRange(*overlay, first, last))
                continue;
            if (window) {
                first = start;
                last = end;
            }
            const std::int64_t interval = SmallestF0Interval(*overlay, first, last);
            if (interval > 0)
                step = step == 0 ? interval
                                 : static_cast<std::int64_t>(CalcGreatestCommonDivisor(CMilliseconds(step),
                                                                                       CMilliseconds(interval)));
        }
    int rows = 0;
    // A zero step means that no probe had an interval; the division is skipped and the layout gets
    // no rows.
    if (step > 0) {
        // The window on whole steps: its start down, its end up.
        auto down = [step](std::int64_t t) { return t >= 0 ? t / step * step : -((-t + step - 1) / step) * step; };
        // A time already on a step stays put; with a step of 1000, 2500 goes up to 3000 and -1500
        // to -1000.
        auto up = [&down, step](std::int64_t t) { return down(t) == t ? t : down(t) + step; };
        start = down(start);
        end = up(end);
        // Both ends get a row, hence the extra one: 2000 to 5000 in steps of 1000 makes 4.
        rows = static_cast<int>((end - start) / step + 1);
        // Without a window the table also covers visible overlays that begin earlier or end later
        // than the run. A window is kept as chosen.
        if (overlays && !window)
            for (int o = 0; o < run->GetOverlayCount(); ++o) {
                const CVekfile* overlay = run->GetOverlay(o);
                std::int64_t first = 0, last = 0;
                if (overlay == nullptr || run->IsOverlayVisible(o) != 1 || !F0RunRange(*overlay, first, last))
                    continue;
                start = std::min(start, down(first));
                end = std::max(end, up(last));
            }
        rows = std::max(rows, static_cast<int>((end - start) / step + 1));
    }
    LayOutRows(CMilliseconds(start), CMilliseconds(step * every), rows / every);
    return 0;
}

double CF0DataReportGrid::GetLineSpeed() const
{
    const CVekfile* run = GetRun();
    if (run == nullptr)
        return 0.0;
    double speed = 0.0;
    // The run's own speed comes first, then the first speed of its recipe. Zero means that none is
    // known, and FillCells then leaves the distance column empty.
    if (run->GetLineSpeed(speed, 0, 1))
        return speed;
    const CRecipe* recipe = run->GetRecipe();
    return recipe != nullptr && recipe->GetLineSpeed().GetSpeedCount() > 0 ? recipe->GetLineSpeed().GetSpeed(0) : 0.0;
}

double CF0DataReportGrid::GetDistanceForTime(const CMilliseconds& time) const
{
    // Nothing is converted, so the speed counts as length per millisecond: 0.01 over 60000 ms
    // gives 600.
    return time.GetMillisecondsAsDouble() * GetLineSpeed();
}

CString CF0DataReportGrid::GetValueUnitText() const
{
    // Only F values are times and carry a unit; headers for decimal reductions get an empty one.
    if (m_nPageMode != 1 || GetFormatter() == nullptr)
        return CString();
    return CString(GetFormatter()->GetTimeUnitName(true, f0_data_report_grid::kF0MinutesUnit, true).c_str());
}

CString CF0DataReportGrid::GetProbeHeaderText(int probe) const
{
    const CVekfile* owner = nullptr;
    int local = 0;
    CString text;
    if (ProbeAt(probe, owner, local)) {
        const CProbeResult* result = owner->GetProbeResult(local);
        const CViewDataAnalysisParameters* parameters = GetParameters();
        // Header style 3 is used when no parameters are set.
        text = FormatProbeHeader(parameters != nullptr ? parameters->m_headerStyle : 3, owner->GetProbeLabel(local),
                                 result->GetProbeNumber(), GetValueUnitText().str());
    }
    // Covers both a column without a probe and a header that came out empty. Column 2 is then
    // labelled "#3".
    if (text.IsEmpty())
        text.Format("#%d", probe + 1);
    return text;
}

void CF0DataReportGrid::FillHeaders()
{
    // The base class fills the headers first; the corner cell's font is changed afterwards, and
    // only if the grid has that cell.
    CViewDataReportGrid::FillHeaders();
    if (GetRowCount() >= kHeaderRows && GetColumnCount() > 0)
        SetCellAlternateFont(0, 0, 1);
}

void CF0DataReportGrid::FillCells()
{
    using namespace f0_data_report_grid;
    CVekfile* run = GetRun();
    const CUnitsFormatter* units = GetFormatter();
    if (m_pF0SourceRun == nullptr || run == nullptr || units == nullptr)
        return;
    // May be null, in which case the values are still printed but none is checked against limits.
    const CF0AnalysisParameters* parameters = FindF0Parameters();
    // Overlays are normally printed unmarked; in a multi-logger run they are checked like the run
    // itself.
    const bool markAllRuns = run->IsMultiLoggerRun();
    struct SF0Column
    {
        // A null trace leaves the column's value cells untouched. This is the case for a disabled
        // probe and for a run without F0 results.
        const CProbeResult* trace = nullptr;
        std::int64_t offset = 0;
        int probeIndex = 0;
        bool overlay = false;
    };
    // Each probe's trace and place looked up once for the whole table.
    std::vector<SF0Column> columns(static_cast<std::size_t>(GetProbeColumnCount()));
    for (int p = 0; p < GetProbeColumnCount(); ++p) {
        const CVekfile* owner = nullptr;
        int local = 0;
        if (!ProbeAt(p, owner, local) || !owner->GetProbeResult(local)->IsEnabled())
            continue;
        SF0Column& column = columns[static_cast<std::size_t>(p)];
        CMilliseconds offset(0);
        if (!owner->GetProbeTimeOffset(local, offset))
            offset = CMilliseconds(0);
        column.offset = offset.GetMilliseconds();
        column.probeIndex = local;
        column.overlay = owner->IsOverlay();
        // Each column reads the results of the run that owns its probe, so an overlay shows its
        // own values. The probe index is local to that run.
        if (const CF0AnalysisResults* results = FindF0Results(owner))
            column.trace = m_nPageMode == 1 ? results->GetFTrace(local, m_nLethalityIndex)
                                            : results->GetDecimalReductionTrace(local, m_nLethalityIndex);
    }
    const std::int64_t runStart = run->GetStartTimeCount() > 0 ? run->GetStartTime(0).GetMilliseconds() : 0;
    const std::int64_t duration = run->GetRunDuration().GetMilliseconds();
    const CString invalid(units->GetInvalidValueText().c_str());
    // The distance column is filled unless the parameters switch it off; having no parameters
    // counts as on.
    const bool distance = GetParameters() == nullptr || GetParameters()->m_showDistance != 0;
    const double speed = GetLineSpeed();
    for (int r = 0; r < GetDataRowCount(); ++r) {
        CMilliseconds time;
        if (!GetDataRowTime(r, time))
            continue;
        const int row = kHeaderRows + r;
        const std::int64_t t = time.GetMilliseconds();
        SetCellText(row, 0,
                    CString(units->FormatRunTime(run->GetStartDateTime(), runStart, duration, t, false, 0).c_str()), 0);
        if (distance && speed > 0.0)
            SetCellText(row, 1, CString(units->FormatLength(GetDistanceForTime(time)).c_str()), 0, kF0ValueFormat);
        for (int p = 0; p < GetProbeColumnCount(); ++p) {
            const SF0Column& column = columns[static_cast<std::size_t>(p)];
            if (column.trace == nullptr)
                continue;
            double value = 0.0;
            int index = 0;
            // The offset moves the table's time to the trace's own: with an offset of 2000, the
            // row at 10000 reads the trace at 12000. Where the trace has no value the cell stays
            // as it is.
            if (!column.trace->GetValueAtTime(CMilliseconds(t + column.offset), value, index))
                continue;
            int fail = 0;
            CString text = invalid;
            if (!IsInvalidValue(value)) {
                // The trace holds F times in milliseconds.
                const double shown = m_nPageMode == 1 ? value / 60000.0 : value;
                // An F value of 180000 ms is shown as 3 minutes. Outside the range the invalid
                // text stays, but the value still goes through the limit check below.
                if (shown >= 0.0 && shown <= kF0LargestValue)
                    text = CString(units->FormatDouble(shown, kNumPrecision, 2).c_str());
                if (parameters != nullptr && (!column.overlay || markAllRuns)) {
                    const unsigned flags = m_nPageMode == 1 ? CF0AnalysisResults::flagFValueAlarms
                                                            : CF0AnalysisResults::flagDecimalReductions;
                    // F values go back to milliseconds for the check, while decimal reductions are
                    // checked as shown.
                    const double checked = m_nPageMode == 1 ? MinutesToMilliseconds(shown) : shown;
                    // A lower limit judges the run's whole F0, its last
                    // value; the running values before it only the upper.
                    const bool last = index >= column.trace->GetSampleCount() - 1;
                    fail = IsF0OutOfLimits(m_pF0SourceRun, parameters, flags, checked, column.probeIndex,
                                           m_nLethalityIndex, last);
                }
            }
            // Set even when the result is 0, so a mark from an earlier fill does not remain.
            // Columns 0 and 1 hold time and distance, hence p + 2.
            SetCellHighlight(row, p + 2, fail);
            SetCellText(row, p + 2, text, 0, kF0ValueFormat);
        }
    }
}
