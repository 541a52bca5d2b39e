/*
 * Lays out and fills a printed table of probe readings over the window of one survey set point.
 * SetSetPoint names the set point; SetupRows then finds the survey's results and options, picks
 * the row times, sizes the grid and calls FillHeaders, WidenForTitle and FillCells in that order.
 * Those steps read the row times, the window bounds and the pass and approach flags that SetupRows
 * stores in members, so these must be set first. Probe p sits in column p + 2 throughout, and
 * ProbeAt turns p into an owning run and an index local to it.
 */
#include "kalvix/reports/ui/printview/grids/survey_range_report_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/furnace_survey_analysis_results.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/reports/ui/printview/grids/furnace_survey_report_blocks.h"
#include "kalvix/reports/ui/printview/report_probe_labels.h"
#include "platform/ui/dc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

namespace survey_range_report_grid {

// String-table ids, loaded through RangeText with an English fallback at the place of use. The
// title, period and window texts carry placeholders, so a changed text must keep the ones its
// caller fills in.
constexpr UINT kRangeTimeHeading = 33649;
constexpr UINT kRangeTitle = 2493;
constexpr UINT kRangeShortTitle = 33894;
constexpr UINT kRangeTolerance = 1435;
constexpr UINT kRangeSymmetric = 42513;  // "±" before a symmetric tolerance
constexpr UINT kRangeFailed = 1604;
constexpr UINT kRangePassed = 1605;
constexpr UINT kRangeMaximum = 42504;
constexpr UINT kRangeWindowStart = 45886;
constexpr int kTimeColumn = 0;
// FillHeaders hides this column, so probes start one further on, and code that adds up or widens
// columns has to test IsColumnVisible.
constexpr int kHiddenColumn = 1;
constexpr int kFirstProbeColumn = 2;
constexpr int kHeadingFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
constexpr int kValueFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
constexpr int kTitleFormat = DT_CENTER | DT_NOPREFIX;
// A survey probe's exclusion flag.
constexpr int kExcludedProbe = 1;
// The widest reading the probe columns are sized for.
constexpr double kWidestReading = 2000.0;

CString RangeText(UINT id, const char* fallback)
{
    // An id that loads as empty text gives the fallback, so a label still prints when the table
    // has no text for it.
    const std::string text = LoadStringText(id);
    return CString(text.empty() ? fallback : text.c_str());
}

// "%1", "%2", ... in order.
CString Positional(CString text, const std::vector<std::string>& arguments)
{
    // Going from the highest number down keeps a short mark from matching the start of a longer
    // one: with ten arguments, "%10" is filled in before "%1" is looked for.
    for (std::size_t i = arguments.size(); i-- > 0;) {
        const CString mark = CString("%") + CString(std::to_string(i + 1).c_str());
        text.Replace(mark, arguments[i].c_str());
    }
    return text;
}

// The probe's first sample at or after (up) or its last at or before a run
// time, over its interval segments in run time; the time itself when there
// is none on that side.
std::int64_t SnapToSamples(const CProbeResult& probe, int align, std::int64_t time, bool up)
{
    std::int64_t found = time;
    bool any = false;
    // The segments are expected in time order: the upward search returns from the first segment
    // that ends at or after the time, and the downward search stops at the first one that starts
    // after it.
    for (int k = 0; k < probe.GetSampleIntervalCount(); ++k) {
        int firstIndex = 0, lastIndex = 0;
        CMilliseconds from, to;
        const CSampleInterval* segment = probe.GetSampleIntervalSegment(k);
        // A segment without bounds or with an interval of zero or less is passed over, which also
        // keeps the divisions below from dividing by zero.
        if (segment == nullptr || !probe.GetSegmentBounds(k, firstIndex, from, lastIndex, to, 1, align) ||
            segment->GetInterval().GetMilliseconds() <= 0)
            continue;
        const std::int64_t s = from.GetMilliseconds();
        const std::int64_t e = to.GetMilliseconds();
        const std::int64_t iv = segment->GetInterval().GetMilliseconds();
        if (up) {
            if (time > e)
                continue;
            // Adding iv - 1 before dividing rounds up to the sample grid, which is counted from
            // the segment's own start. With s = 1000, iv = 500 and time = 1700 this is 1000 + 1199
            // / 500 * 500 = 2000. A time that falls in a gap between segments gives the start of
            // the next one.
            return time <= s ? s : s + (time - s + iv - 1) / iv * iv;
        }
        if (time < s)
            break;
        // Plain integer division rounds down: the same 1700 gives 1000 + 700 / 500 * 500 = 1500.
        // The loop goes on afterwards, because a later segment may also start before the time; in
        // a gap, the end of the earlier segment is what remains.
        found = time >= e ? e : s + (time - s) / iv * iv;
        any = true;
    }
    return any ? found : time;
}

} // namespace survey_range_report_grid

CSurveyRangeReportGrid::CSurveyRangeReportGrid(CDC* dc) : CViewDataReportGrid(dc)
{
    SetHeaderRowCount(kSurveyHeaderRows);
}

void CSurveyRangeReportGrid::SetSetPoint(const CFurnaceSurveyAnalysisSetPoint* point, int index)
{
    // The pointer is kept, not the object, so the set point must outlive its use here. The index
    // is zero-based and must belong to the same point, since the results are looked up by index
    // while times and tolerances come from the point. Nothing is laid out again until SetupRows
    // runs.
    m_setPoint = point;
    m_setPointIndex = index;
}

bool CSurveyRangeReportGrid::GetSetPointWindow(CMilliseconds& start, CMilliseconds& end, int& approach,
                                               CMilliseconds& approachStart) const
{
    if (m_setPoint == nullptr || m_surveyParameters == nullptr)
        return false;
    start = m_setPoint->GetStartTime();
    end = m_setPoint->GetEndTime();
    // Either approach setting asks for the approach: its band, or its start
    // shown without the band (which a stored survey keeps off beside it).
    approach = m_surveyParameters->m_nApproachBandMode != 0 || m_surveyParameters->m_nShowApproachStart != 0 ? 1 : 0;
    // Without an approach this equals the window start, so a caller that takes the earlier of the
    // two times gets the plain window.
    approachStart = approach ? m_setPoint->GetApproachStart() : start;
    return true;
}

CMilliseconds CSurveyRangeReportGrid::GetSurveyRowTime(int dataRow) const
{
    // A row outside the table gives time 0, which a real row at the start of the run can also
    // have; callers tell them apart by checking against GetSurveyRowCount.
    return dataRow >= 0 && dataRow < GetSurveyRowCount() ? CMilliseconds(m_rowTimes[static_cast<std::size_t>(dataRow)])
                                                         : CMilliseconds(0);
}

int CSurveyRangeReportGrid::SetupRows(int everyN)
{
    using namespace survey_range_report_grid;
    // Cleared before the checks below, so that after an early return GetSurveyRowCount gives 0 and
    // not the rows of an earlier layout.
    m_rowTimes.clear();
    CVekfile* run = GetRun();
    const CAnalysis* analysis = FindSurveyAnalysis(run);
    if (run == nullptr || analysis == nullptr || run->GetRecipe() == nullptr || GetFormatter() == nullptr ||
        m_setPoint == nullptr)
        return 0;
    m_results = dynamic_cast<const CFurnaceSurveyAnalysisResults*>(analysis->GetResults());
    m_surveyParameters = dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
        run->GetRecipe()->FindAnalysisParameters(CFurnaceSurveyAnalysisResults::kType, analysis->GetInstance()));
    const auto* display = dynamic_cast<const CFurnaceSurveyAnalysisDisplayOptions*>(analysis->GetDisplayOptions());
    const CFurnaceSurveyOverallResult* overall =
        m_results != nullptr ? m_results->GetOverallResult(m_setPointIndex) : nullptr;
    if (m_surveyParameters == nullptr || display == nullptr || overall == nullptr)
        return 0;
    m_failed = m_results->IsSetPointFailed(m_setPointIndex, run) ? 1 : 0;
    m_statusRowWanted = (m_surveyParameters->m_nReportFlags & CFurnaceSurveyAnalysisParameters::kReportApproachRow) != 0;
    bool restricted = display->GetSwitch(CFurnaceSurveyAnalysisDisplayOptions::kRestrictResultsDisplay) != 0;
    SetOnlyRowsWithSamples(display->GetSwitch(CFurnaceSurveyAnalysisDisplayOptions::kResultsHideBlankRows) != 0);
    // Thinning and hiding blank rows are not combined: with blank rows dropped, each step is
    // tested for a reading, and skipping steps first could lose rows that have one.
    if (GetOnlyRowsWithSamples())
        everyN = 1;
    everyN = std::max(1, everyN);

    CMilliseconds start, end, approachStart;
    int approach = 0;
    // The result can be ignored because both pointers that the method tests were checked above.
    GetSetPointWindow(start, end, approach, approachStart);
    m_approachRows = approach;
    // With overlays the count takes in the probes of the overlaid runs, and the same p must then
    // be used in the columns, in ProbeAt and in LocateProbe.
    m_probeCount = ShowsOverlays() ? run->GetProbeCount(false, true) : run->GetProbeCount();

    // The table's time range: from the approach start when it is earlier.
    std::int64_t first = start.GetMilliseconds();
    // A negative approach start is not used, and one later than the window start does not shorten
    // the table.
    if (m_approachRows && approachStart.GetMilliseconds() < first && approachStart.GetMilliseconds() >= 0)
        first = approachStart.GetMilliseconds();
    // The finest sample interval of the probes within the table's range (a
    // logger's interval may change during a run), and the first probe with
    // samples, whose samples the range is snapped to.
    const CZoom range(CMilliseconds(first), end, 0.0, 0.0);
    const CProbeResult* snapProbe = nullptr;
    int snapAlign = 0;
    std::int64_t interval = 0;
    for (int p = 0; p < m_probeCount; ++p) {
        const CVekfile* owner = nullptr;
        int local = 0;
        if (!ProbeAt(p, owner, local))
            continue;
        const CProbeResult* probe = owner->GetProbeResult(local);
        CMilliseconds step;
        if (probe->GetSampleCount() <= 0 || !probe->GetSampleInterval(0, step) || step.GetMilliseconds() <= 0)
            continue;
        // The alignment the readings are looked up with.
        const CProduct* product = owner->GetProduct();
        const int align = product != nullptr ? product->GetProbeAlignmentMode() : 1;
        CMilliseconds within;
        probe->GetSmallestSegmentInterval(within, &range, align);
        // kNoInterval is the answer when no interval was found within the range; the probe's first
        // interval then stands.
        if (within.GetMilliseconds() > 0 && within.GetMilliseconds() < CVekfile::kNoInterval)
            step = within;
        if (snapProbe == nullptr) {
            snapProbe = probe;
            snapAlign = align;
        }
        // The greatest common divisor gives a step that divides the intervals of the probes
        // counted: 1000 ms and 1500 ms give 500 ms, so neither probe's samples are stepped over
        // when both lie on the same grid.
        interval = interval == 0 ? step.GetMilliseconds() : std::gcd(interval, static_cast<std::int64_t>(step.GetMilliseconds()));
    }
    // The interval chosen in the display options replaces the computed one entirely, even when it
    // is coarser than the samples.
    if (restricted)
        interval = static_cast<std::int64_t>(display->m_resultsSampleIntervalMs);
    // Reached with zero when no probe had samples and no interval was set; the divisions below
    // need a positive value.
    if (interval <= 0)
        return 0;
    // snapProbe stays null when no probe had samples but the display options supplied an interval;
    // times then pass through unchanged.
    const auto snap = [snapProbe, snapAlign](std::int64_t time, bool up) {
        return snapProbe != nullptr ? SnapToSamples(*snapProbe, snapAlign, time, up) : time;
    };
    first = snap(first, true);
    std::int64_t last = snap(end.GetMilliseconds(), false);
    // The start is snapped with the same probe as the rows, so that the first row of the window
    // compares equal to it and is not taken for an approach row.
    m_windowStart = CMilliseconds(m_approachRows ? snap(start.GetMilliseconds(), true) : start.GetMilliseconds());
    m_windowEnd = end;
    std::int64_t span = last - first;
    // A window that shrinks to nothing after snapping is given one interval, which makes two rows
    // when everyN is 1.
    if (span <= 0)
        span = interval;
    // The extra one counts the row at the start. A span of 60000 ms at 1000 ms makes 61 steps, and
    // with everyN = 10 the loop keeps r = 0 to 6, the rows at 0, 10 and so on up to 60 seconds.
    const std::int64_t rows = span / interval + 1;
    const std::int64_t step = interval * everyN;
    for (std::int64_t r = 0; r * everyN < rows; ++r) {
        const std::int64_t time = first + r * step;
        if (GetOnlyRowsWithSamples()) {
            bool reading = false;
            for (int p = 0; p < m_probeCount && !reading; ++p) {
                const CVekfile* owner = nullptr;
                int local = 0;
                double value = 0.0;
                int sample = 0, isSample = 0;
                // The same call and the same isSample test as in FillCells, so a kept row has at
                // least one enabled probe with a sample. The two must change together.
                reading = ProbeAt(p, owner, local) && owner->GetProbeResult(local)->IsEnabled() &&
                          owner->GetProbeValueAtTime(local, CMilliseconds(time), value, sample, isSample, false, true) &&
                          isSample;
            }
            if (!reading)
                continue;
        }
        m_rowTimes.push_back(time);
    }

    const int dataRows = static_cast<int>(m_rowTimes.size());
    // The size has to be set before FillHeaders, which returns without writing when the grid has
    // fewer rows than the heading needs.
    SetSize(kSurveyHeaderRows + dataRows, m_probeCount + kFirstProbeColumn);
    SetFirstRow(0);
    SetFirstColumn(0);
    SetLastRow(kSurveyHeaderRows + dataRows - 1);
    SetLastColumn(m_probeCount + kFirstProbeColumn - 1);
    FillHeaders();
    // The columns as wide as their widest texts: a long time and a wide
    // reading on the first data row, cleared before the cells are written.
    if (dataRows > 0) {
        const int row = kSurveyHeaderRows;
        // This comes to 359999999 ms, one millisecond short of 100 hours.
        SetCellText(row, kTimeColumn, CString(GetFormatter()->FormatTime(99LL * 3600000 + 59 * 60000 + 59999).c_str()));
        const CString widest(GetFormatter()->FormatTemperature(kWidestReading).c_str());
        for (int p = 0; p < m_probeCount; ++p)
            SetCellText(row, p + kFirstProbeColumn, widest);
        for (int c = 0; c < m_probeCount + kFirstProbeColumn; ++c)
            SetCellText(row, c, CString(), 0);
    }
    // The title is measured against the finished column widths, so this follows both the headings
    // and the sample texts. FillCells writes afterwards without asking for a new fit.
    WidenForTitle();
    FillCells();
    return dataRows;
}

void CSurveyRangeReportGrid::WidenForTitle()
{
    CDC* dc = GetDC();
    SCellInfo* title = GetRowCount() > 0 ? GetCell(kTitleRow, 0) : nullptr;
    CFont* font = title != nullptr ? CellFont(title) : nullptr;
    if (dc == nullptr || font == nullptr)
        return;
    CFont* previous = dc->SelectObject(font);
    // The title is measured in its own cell font, with four average characters added as a margin.
    const int need = dc->GetTextExtent(title->text).cx + 4 * AverageCharWidth(font);
    if (previous != nullptr)
        dc->SelectObject(previous);
    int have = 0;
    for (int c = 0; c < GetColumnCount(); ++c)
        if (IsColumnVisible(c))
            have += GetColumnWidth(c);
    // Columns are widened here and not narrowed, and a total width of zero would break the
    // division below.
    if (have <= 0 || have >= need)
        return;
    // Multiplying in 64 bits avoids overflow, and the added 1 makes up for the rounding down. Two
    // columns of 100 with a need of 301 become 100 * 301 / 200 + 1 = 151 each, 302 in all.
    for (int c = 0; c < GetColumnCount(); ++c)
        if (IsColumnVisible(c))
            SetColumnWidth(c, static_cast<int>(static_cast<std::int64_t>(GetColumnWidth(c)) * need / have) + 1, 0);
}

CString CSurveyRangeReportGrid::TitleText(int visibleColumns) const
{
    using namespace survey_range_report_grid;
    const CUnitsFormatter& units = *GetFormatter();
    const std::string temperature = units.FormatDegreesC(m_setPoint->GetSetPointTemperature().GetCelsius());
    const std::string unit = units.GetTemperatureUnitText();
    // The count includes the time column, so a table with up to three visible probes takes the
    // short title, which leaves out the tolerance and the duration.
    if (visibleColumns <= 4)
        return Positional(RangeText(kRangeShortTitle, "Set Point %1 (%2 %3)"),
                          {std::to_string(m_setPointIndex + 1), temperature, unit});
    const double lower = m_setPoint->GetLowerTolerance().GetCelsius();
    const double upper = m_setPoint->GetUpperTolerance().GetCelsius();
    CString tolerance;
    if (m_setPoint->HasSymmetricTolerance())
        tolerance.Format("%s %s%s%s", RangeText(kRangeTolerance, "Tolerance").GetString(),
                         RangeText(kRangeSymmetric, "\xB1").GetString(),
                         units.FormatTemperatureDifference(std::fabs(upper)).c_str(), unit.c_str());
    else
        tolerance.Format("%s %s/%s%s", RangeText(kRangeTolerance, "Tolerance").GetString(),
                         units.FormatTemperatureDifference(lower, false, true).c_str(),
                         units.FormatTemperatureDifference(upper, false, true).c_str(), unit.c_str());
    // Measured from the set point's own start and not from the snapped m_windowStart, so neither
    // the approach nor the snapping changes the printed duration.
    const std::string duration =
        FormatTimeWithUnit(units, (m_windowEnd - m_setPoint->GetStartTime()).GetMilliseconds());
    CString title;
    // The loaded text is itself the format, so a translation must keep one %d followed by four %s
    // in this order: number, temperature, unit, tolerance, duration.
    title.Format(RangeText(kRangeTitle, "Set point %d: %s %s, %s, window %s").GetString(), m_setPointIndex + 1,
                 temperature.c_str(), unit.c_str(), tolerance.GetString(), duration.c_str());
    return title;
}

CString CSurveyRangeReportGrid::StatusText() const
{
    using namespace survey_range_report_grid;
    CString text = m_failed ? RangeText(kRangeFailed, "Set point failed") : RangeText(kRangePassed, "Set point passed");
    if (m_results == nullptr)
        return text;
    // A failed set point names the rules it broke; the hottest reading
    // follows only where a probe left the tolerance.
    const unsigned failures = m_failed ? m_results->GetSetPointFailures(m_setPointIndex, GetRun()) : 0;
    if (failures != 0 && GetFormatter() != nullptr)
        text += (": " + DescribeSetPointFailures(*m_results, m_setPointIndex, GetRun(), m_surveyParameters,
                                                 *GetFormatter()))
                    .c_str();
    // The place for a thermocouple that failed in this window: its name and
    // the time it failed follow the verdict here, from the survey's results.
    if (failures != 0 && (failures & CFurnaceSurveyAnalysisResults::failedLimits) == 0)
        return text;
    const CFurnaceSurveyOverallResult* overall = m_results->GetOverallResult(m_setPointIndex);
    double value = kUnsetValue;
    if (overall != nullptr && overall->IsValid()) {
        // Chosen through SetOverallMaximum; otherwise the value comes from the result of the probe
        // that the overall result names as hottest.
        if (m_overallMaximum) {
            value = overall->m_dSecondaryWindowMaximum;
        } else if (const CFurnaceSurveyResult* hottest =
                       FindProbeSurveyResult(GetRun(), m_results, overall->m_highestMaximumProbe, m_setPointIndex);
                   hottest != nullptr && hottest->IsValid()) {
            // The hottest probe may belong to another logger of the set.
            value = hottest->GetMaximum();
        }
    }
    // value starts as kUnsetValue, so the brackets are left out when neither source supplied a
    // number.
    if (std::fabs(value) < kUnsetValue) {
        CString more;
        more.Format(" (%s %s%s)", RangeText(kRangeMaximum, "Maximum").GetString(),
                    GetFormatter()->FormatDegreesC(value).c_str(), GetFormatter()->GetTemperatureUnitText().c_str());
        text += more;
    }
    return text;
}

void CSurveyRangeReportGrid::FillHeaders()
{
    using namespace survey_range_report_grid;
    CVekfile* run = GetRun();
    if (GetFormatter() == nullptr || run == nullptr || m_setPoint == nullptr || GetRowCount() < kSurveyHeaderRows)
        return;
    const CUnitsFormatter& units = *GetFormatter();
    const int columns = GetColumnCount();
    MergeCells(kTitleRow, 0, kTitleRow, columns - 1);
    SetCellBold(kTitleRow, 0, 1);
    CString time = Positional(RangeText(kRangeTimeHeading, "Period (%1)"), {TimeUnitLabel(units)});
    SetCellText(kHeadingRow, kTimeColumn, time, 1, kHeadingFormat);
    SetCellBold(kHeadingRow, kTimeColumn, 1);
    HideColumns(kHiddenColumn, kHiddenColumn, 1);
    // Starts at 1 for the time column; TitleText picks its wording by this count, which is one
    // reason the title is written after the loop.
    int visible = 1;
    for (int p = 0; p < m_probeCount; ++p) {
        const int column = p + kFirstProbeColumn;
        const CVekfile* owner = nullptr;
        int local = 0;
        // The column of a disabled, missing or non-temperature probe is hidden and not removed, so
        // column numbers keep matching p. FillCells repeats this test.
        const bool shown = ProbeAt(p, owner, local) && owner->GetProbeResult(local)->IsEnabled() &&
                           owner->GetProbeResult(local)->GetMeasurementType() == 0;
        HideColumns(column, column, shown ? 0 : 1);
        if (!shown)
            continue;
        ++visible;
        const CProbeResult* probe = owner->GetProbeResult(local);
        CString heading;
        heading.Format("#%d (%s)", probe->GetProbeNumber(), units.GetQuantityUnitText(probe->GetMeasurementType()).c_str());
        SetCellText(kHeadingRow, column, heading, 1, kHeadingFormat);
        SetCellBold(kHeadingRow, column, 1);
        // runIndex stays -1 for a probe of the main run and becomes the zero-based overlay index
        // for the others.
        int index = 0, runIndex = -1;
        if (owner != run)
            run->LocateProbe(index, runIndex, p, true);
        // The probe's colour, black where that is white on the paper.
        if (GetProbeColours() != nullptr)
            SetCellTextColour(kHeadingRow, column,
                              GetProbeTextColour(GetProbeColours(), probe->GetProbeNumber() - 1, runIndex));
        if (run->IsMultiLoggerRun() && owner != run) {
            SetCellKind(kHeadingRow, column, REPORT_CELL_NUMBER_BOX);
            // The main run counts as logger 1, so the first overlay, with runIndex 0, shows the
            // number 2 and takes the colour at index 1.
            SetCellNumber(kHeadingRow, column, runIndex + 2);
            if (m_loggerColours != nullptr)
                SetCellNumberBoxColour(kHeadingRow, column, m_loggerColours->GetLoggerColour(runIndex + 1));
        }
    }
    // The title last: its column keeps the width it had.
    const int width = GetColumnWidth(kTimeColumn);
    SetCellText(kTitleRow, 0, TitleText(visible), 1, kTitleFormat);
    if (GetColumnWidth(kTimeColumn) < width)
        SetColumnWidth(kTimeColumn, width, 0);
    // A passed set point without approach rows has nothing to say here unless the survey's report
    // flags ask for the row.
    if (!m_approachRows && !m_statusRowWanted && !m_failed) {
        HideRows(kStatusRow, kStatusRow, 1);
        return;
    }
    MergeCells(kStatusRow, 0, kStatusRow, columns - 1);
    SetCellBold(kStatusRow, 0, 1);
    const CString status = StatusText();
    SetCellText(kStatusRow, 0, status, 1, kHeadingFormat);
    // Readings of the approach come first: where the window starts is said
    // after the verdict (wrapped within the table, which it does not widen),
    // and the approach rows carry their mark.
    if (m_approachRows && !m_rowTimes.empty() && m_rowTimes.front() < m_windowStart.GetMilliseconds()) {
        CString start(RangeText(kRangeWindowStart, "window from %1 (\x95 the approach)"));
        start.Replace("%1", CString(FormatTimeWithUnit(units, m_windowStart.GetMilliseconds()).c_str()));
        // Written a second time over the same cell: the first call fits the grid to the verdict
        // alone, and this longer text must then wrap within that size.
        SetCellText(kStatusRow, 0, status + "; " + start, 0, kHeadingFormat, 0, 1);
    }
}

void CSurveyRangeReportGrid::FillCells()
{
    using namespace survey_range_report_grid;
    CVekfile* run = GetRun();
    if (GetFormatter() == nullptr || run == nullptr || m_setPoint == nullptr || m_surveyParameters == nullptr)
        return;
    const CUnitsFormatter& units = *GetFormatter();
    // Each column's probe, looked up once.
    struct SColumnProbe
    {
        const CVekfile* owner = nullptr;
        int local = 0;
        bool checked = false;
    };
    std::vector<SColumnProbe> probes(static_cast<std::size_t>(m_probeCount));
    for (int p = 0; p < m_probeCount; ++p) {
        SColumnProbe& column = probes[static_cast<std::size_t>(p)];
        // A null owner marks a hidden column, which the row loop skips without asking again.
        if (!ProbeAt(p, column.owner, column.local) || !column.owner->GetProbeResult(column.local)->IsEnabled() ||
            column.owner->GetProbeResult(column.local)->GetMeasurementType() != 0) {
            column.owner = nullptr;
            continue;
        }
        int index = column.local, runIndex = -1;
        if (ShowsOverlays())
            run->LocateProbe(index, runIndex, p, true);
        const CProbeResult* probe = column.owner->GetProbeResult(column.local);
        // An excluded or unselected probe still prints its readings, but they are not tested
        // against the tolerance. Without overlays runIndex is -1, so the selection is asked for
        // run 0.
        column.checked = (probe->GetProbeFlags() & kExcludedProbe) == 0 &&
                         m_surveyParameters->IsProbeSelected(runIndex + 1, column.local) != 0;
    }
    for (int r = 0; r < GetSurveyRowCount(); ++r) {
        const int row = kSurveyHeaderRows + r;
        const CMilliseconds time = GetSurveyRowTime(r);
        SetCellText(row, kTimeColumn, RowTimeText(time), 0);
        const bool approachRow = m_approachRows && time.GetMilliseconds() < m_windowStart.GetMilliseconds();
        if (approachRow)
            SetCellKind(row, kTimeColumn, REPORT_CELL_TEXT_DOT);
        for (int p = 0; p < m_probeCount; ++p) {
            const SColumnProbe& column = probes[static_cast<std::size_t>(p)];
            if (column.owner == nullptr)
                continue;
            double value = 0.0;
            int sample = 0, isSample = 0;
            // A value at a time where the probe has no sample of its own is left blank, so the
            // table prints measured readings.
            if (!column.owner->GetProbeValueAtTime(column.local, time, value, sample, isSample, false, true) ||
                !isSample) {
                SetCellText(row, p + kFirstProbeColumn, CString(), 0, kValueFormat);
                continue;
            }
            bool outside = false;
            if (column.checked && IsValidFiniteValue(value)) {
                const CDegreesC reading(value, kUnitCelsius);
                int above = 0;
                // While the furnace is still heating, a low reading is expected. With a set point
                // of 900 and limits of 5 either way, 880 is left plain in an approach row and
                // highlighted in the window, while 906 is highlighted in both.
                outside = approachRow ? m_setPoint->IsAboveUpperLimit(reading) : !m_setPoint->IsWithinLimits(reading, above);
            }
            SetCellText(row, p + kFirstProbeColumn, CString(units.FormatTemperature(value, true).c_str()), 0,
                        kValueFormat);
            // Written for both outcomes, so a highlight left on the cell does not survive a new
            // fill.
            SetCellHighlight(row, p + kFirstProbeColumn, outside ? 1 : 0);
        }
    }
}
