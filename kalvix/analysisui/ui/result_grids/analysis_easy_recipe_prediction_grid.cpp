/*
 * Shows up to eight items per probe, such as slopes, rise rates and times, times above a level and
 * the peak, followed by three summary lines with the lower limit, the upper limit and the target.
 * The table kEasyItems drives it: an item's entry names the analysis type, the headings, the
 * figure and the alarm codes, and its index is also its row or column. Fill writes headings and
 * summary through WriteItemSummary, then the probe values through WriteValues, and at the end
 * hides, merges and inserts separators. A refresh runs Prepare and WriteValues alone.
 */
#include "kalvix/analysisui/ui/result_grids/analysis_easy_recipe_prediction_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"

namespace analysis_easy_recipe_prediction_grid {
using Easy = CEasyRecipePredictionReflowAnalysisDisplayOptions;
constexpr unsigned IDS_EASY_WIDTHS = 24112;
constexpr unsigned IDS_EASY_UPPER = 24113;
constexpr unsigned IDS_EASY_LOWER = 24114;
constexpr unsigned IDS_EASY_TARGET = 33882;
// A summary cell: not applying, an alarm limit (value or time) by its code.
enum class ESummary { kNone, kValue, kTime };
// Which figure WriteValues takes from a result. It also settles the result class to cast to, and
// WriteItemSummary formats an alarm value as a temperature for kPeak and as a slope otherwise.
enum class EValue { kRisingSlope, kFallingSlope, kRiseRate, kRiseTime, kTimeAbove, kPeak };
// One item of the grid. The two headings serve probes in rows and probes in columns. The alarm
// bits are the codes of the item's limits together: item 3 has the lower limit under code 32 and
// the upper under 16, and a valid result with either bit is marked. An item with bits 0 has no
// limits and is not marked.
struct SEasyItem
{
    int type;
    unsigned rowsHeading;
    unsigned columnsHeading;
    EValue value;
    unsigned alarmBits;
    ESummary lower;
    int lowerCode;
    ESummary upper;
    int upperCode;
};
// Items 1 to 8 (index 0 unused).
constexpr SEasyItem kEasyItems[9] = {
    {},
    {5, 24115, 24116, EValue::kRisingSlope, 1, ESummary::kNone, 0, ESummary::kValue, 1},
    {4, 24119, 24120, EValue::kRiseRate, 0, ESummary::kNone, 0, ESummary::kNone, 0},
    {4, 24121, 24122, EValue::kRiseTime, 16 | 32, ESummary::kTime, 32, ESummary::kTime, 16},
    {4, 24123, 24124, EValue::kRiseRate, 0, ESummary::kNone, 0, ESummary::kNone, 0},
    {3, 24125, 24126, EValue::kTimeAbove, 1 | 2, ESummary::kTime, 2, ESummary::kTime, 1},
    {2, 24127, 24128, EValue::kPeak, 1 | 256, ESummary::kValue, 256, ESummary::kValue, 1},
    {3, 24129, 24130, EValue::kTimeAbove, 1 | 2, ESummary::kTime, 2, ESummary::kTime, 1},
    {5, 24117, 24118, EValue::kFallingSlope, 2, ESummary::kNone, 0, ESummary::kValue, 2},
};
// The order the items are laid out in.
constexpr int kEasyItemOrder[] = {1, 8, 2, 3, 4, 5, 6, 7};
} // namespace analysis_easy_recipe_prediction_grid

using namespace analysis_easy_recipe_prediction_grid;

CAnalysisEasyRecipePredictionResultsSetGrid::CAnalysisEasyRecipePredictionResultsSetGrid(
    CAnalysisViewPageItem* owner, const CProbeColors* probeColours, CAnalysisViewOptions* viewOptions,
    QObject* notifyWnd)
    : CAnalysisGrid(owner, probeColours, viewOptions, notifyWnd)
{
}

int CAnalysisEasyRecipePredictionResultsSetGrid::GetOrientation()
{
    return GetResultsSetOrientation();
}

// Items 5 and 6 are always there. The others need two switches, one for available and one for
// shown, and items 1 and 8 share theirs. Numbers outside 1 to 8 give false.
bool CAnalysisEasyRecipePredictionResultsSetGrid::IsItemPresent(int item) const
{
    auto both = [&](int available, int show) {
        return m_pOptions != nullptr && m_pOptions->GetSwitch(available) != 0 && m_pOptions->GetSwitch(show) != 0;
    };
    switch (item) {
    case 1:
    case 8: return both(Easy::kOverallProfileSlopesAvailable, Easy::kShowOverallProfileSlopes);
    case 2: return both(Easy::kRampAvailable, Easy::kShowRamp);
    case 3: return both(Easy::kSoakAvailable, Easy::kShowSoak);
    case 4: return both(Easy::kSpikeAvailable, Easy::kShowSpike);
    case 7: return both(Easy::kTimeAboveAvailable, Easy::kShowTimeAbove);
    default: return item == 5 || item == 6;
    }
}

int CAnalysisEasyRecipePredictionResultsSetGrid::ItemInstance(int item) const
{
    // A rise/fall item counts the available rise/fall items before it.
    const int ramp = m_pOptions != nullptr && m_pOptions->GetSwitch(Easy::kRampAvailable) != 0 ? 1 : 0;
    const int soak = m_pOptions != nullptr && m_pOptions->GetSwitch(Easy::kSoakAvailable) != 0 ? 1 : 0;
    // Ramp and soak available make item 4 the third rise/fall analysis, index 2; with soak alone
    // it is index 1. What counts is whether an item is available, not whether it is shown, so
    // hiding one does not shift the others. Items 5 and 7 are both of type 3, first and second;
    // items 1 and 8 read the same slope analysis.
    switch (item) {
    case 3: return ramp;
    case 4: return ramp + soak;
    case 7: return 1;
    default: return 0;
    }
}

bool CAnalysisEasyRecipePredictionResultsSetGrid::Prepare()
{
    const CAnalysisView* view = GetAnalysisView();
    const CResultsSet* set = m_pOwner != nullptr ? m_pOwner->GetResultsSet() : nullptr;
    if (m_pVekfile == nullptr || view == nullptr || m_pUnitsFormatter == nullptr || view->GetViewOptions() == nullptr ||
        set == nullptr)
        return false;
    // The item switches are read through this class, so a results set with other display options
    // cannot be shown here.
    m_pOptions = dynamic_cast<CEasyRecipePredictionReflowAnalysisDisplayOptions*>(set->GetDisplayOptions(-1));
    if (m_pOptions == nullptr)
        return false;
    m_nProbeOrder = m_pOptions->GetSortBy();
    return true;
}

// Finds the analysis of a type for a probe, in the results set with the page's index, in the same
// way for the base run and an overlay. The instance counts analyses of that type from 0. resultRow
// is set as soon as the place is known, even if null is returned, and stays untouched without a
// place, so callers start it at 0.
CAnalysis* CAnalysisEasyRecipePredictionResultsSetGrid::FindAnalysisForProbe(int position, int& resultRow, int type,
                                                                            int probeOrder, int instance)
{
    if (m_pVekfile == nullptr || m_pOwner == nullptr || GetAnalysisView() == nullptr)
        return nullptr;
    const SProbePlace* place = FindPlace(position, probeOrder);
    if (place == nullptr)
        return nullptr;
    const CVekfile* run = place->runIndex >= 0 ? m_pVekfile->GetOverlay(place->runIndex) : m_pVekfile;
    const int setIndex = m_pOwner->GetPage() != nullptr ? m_pOwner->GetPage()->GetResultsSetIndex() : -1;
    const CResultsSet* set = run != nullptr ? run->GetResultsSet(setIndex) : nullptr;
    resultRow = place->resultIndex;
    if (set == nullptr)
        return nullptr;
    // Counts the matches passed so far: for instance 1 the first match compares 0 and is passed
    // over, the second compares 1 and is returned.
    int seen = 0;
    for (int i = 0; i < set->GetAnalysisCount(); ++i)
        if (CAnalysis* analysis = set->GetAnalysis(i); analysis != nullptr && analysis->GetType() == type)
            if (seen++ == instance)
                return analysis;
    return nullptr;
}

void CAnalysisEasyRecipePredictionResultsSetGrid::FillGrid()
{
    if (m_pOwner == nullptr || m_pVekfile == nullptr || !Prepare())
        return;
    FillUnderLock([&] {
        Fill(GetOrientation() == 1);
    });
}

int CAnalysisEasyRecipePredictionResultsSetGrid::UpdateValues()
{
    if (m_pOwner == nullptr || m_pVekfile == nullptr)
        return 0;
    if (!Prepare())
        return 1;
    // Limits, targets and headings are left as the last fill wrote them.
    RefreshUnderLock([&] { WriteValues(GetOrientation() == 1, true); });
    return 1;
}

// Writes an item's heading, its two limits and its target, and returns true when a target was
// written; Fill hides the target line if no item returns true. The last argument is the number of
// probe lines, from which the summary's place is reckoned.
bool CAnalysisEasyRecipePredictionResultsSetGrid::WriteItemSummary(int item, bool probesInRows, int d)
{
    const SEasyItem& spec = kEasyItems[item];
    const CString t(m_pUnitsFormatter->GetTemperatureUnitText().c_str());
    const CString s(m_pUnitsFormatter->GetSlopeDisplayUnitText().c_str());
    const CString m(TimeUnitLabel(*m_pUnitsFormatter).c_str());
    // Probes in rows have one heading row more, so the offset is 3 rather than 2: with 4 probes
    // the summary lies in rows 7 to 9 or in columns 6 to 8.
    auto cell = [&](int summary) {
        // summary 0 lower limit, 1 upper limit, 2 target
        return probesInRows ? std::pair<int, int>(d + 3 + summary, item) : std::pair<int, int>(item, d + 2 + summary);
    };
    auto notApplying = [&](int summary) {
        const auto [row, col] = cell(summary);
        MakeBlankBlock(row, col, row, col, this);
    };
    const DWORD headRow = probesInRows ? 0 : static_cast<DWORD>(item);
    const DWORD headCol = probesInRows ? static_cast<DWORD>(item) : 0;
    const unsigned heading = probesInRows ? spec.rowsHeading : spec.columnsHeading;
    auto temperature = [&](double value) { return CString(m_pUnitsFormatter->FormatTemperature(value).c_str()); };

    int resultRow = 0;
    // The probe at position 0 stands for all: headings, limits and targets come from the
    // parameters of its run, and the parameters of other runs are not looked at. The result row is
    // not used here.
    CAnalysis* analysis = FindAnalysisForProbe(0, resultRow, spec.type, m_nProbeOrder, ItemInstance(item));
    const CAnalysisParameters* parameters = analysis != nullptr ? analysis->GetParameters() : nullptr;
    // Headings without a figure of the parameters come first.
    if (item == 1 || item == 8)
        MakeCellStatic(headRow, headCol, FormatText(heading, s).GetString());
    else if (item == 6)
        MakeCellStatic(headRow, headCol, FormatText(heading, t).GetString());
    // Without parameters the limit and target cells stay empty, and just items 1, 6 and 8 have a
    // heading.
    if (parameters == nullptr)
        return false;
    if (const auto* riseFall = dynamic_cast<const CRiseFallAnalysisParameters*>(parameters)) {
        if (const CRiseFallRange* range = riseFall->GetRange(0)) {
            const CString low = temperature(range->GetLow()), high = temperature(range->GetHigh());
            // The arguments follow the heading text: item 4 names one temperature, items 2 and 3
            // name both ends of the range, item 2 with the slope unit and item 3 with the time
            // unit.
            const CString text = item == 4 ? FillArguments(LoadText(heading), {low, t, s})
                                           : FillArguments(LoadText(heading), {low, high, t, item == 2 ? s : m});
            MakeCellStatic(headRow, headCol, text.GetString());
        }
    } else if (const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(parameters)) {
        const CString level = levels->GetLevelCount() > 0 ? temperature(levels->GetLevel(0)) : CString();
        MakeCellStatic(headRow, headCol, FillArguments(LoadText(heading), {level, t, m}).GetString());
    }
    // A limit the item does not have becomes a blank cell, which Fill later merges with its
    // neighbours. A limit it could have, but whose alarm is missing or of the other kind, leaves
    // the cell empty instead.
    auto limit = [&](int summary, ESummary kind, int code) {
        if (kind == ESummary::kNone) {
            notApplying(summary);
            return;
        }
        const CAlarmParameters* alarm = parameters->FindAlarmParameters(code);
        if (alarm == nullptr)
            return;
        const auto [row, col] = cell(summary);
        CString text;
        if (kind == ESummary::kValue && alarm->IsDoubleKind()) {
            const double value = alarm->GetDoubleValue();
            text = spec.value == EValue::kPeak ? temperature(value) : CString(m_pUnitsFormatter->FormatSlope(value).c_str());
        } else if (kind == ESummary::kTime && alarm->IsTimeKind()) {
            text = CString(m_pUnitsFormatter->FormatTime(alarm->GetTimeValue().GetMilliseconds()).c_str());
        } else {
            return;
        }
        SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)), text, gxOverride, 0);
    };
    limit(0, spec.lower, spec.lowerCode);
    limit(1, spec.upper, spec.upperCode);
    // The target the prediction set up, where the item has one and the
    // display options show it.
    const bool shown = [&] {
        // Items 3, 7 and 8 have no target. Items 2 and 4 show theirs whenever the item is present,
        // and 1, 5 and 6 follow a switch of their own.
        switch (item) {
        case 1: return m_pOptions->GetSwitch(Easy::kShowSlopeTarget) != 0;
        case 2:
        case 4: return true;
        case 5: return m_pOptions->GetSwitch(Easy::kShowTimeAboveTarget) != 0;
        case 6: return m_pOptions->GetSwitch(Easy::kShowPeakTarget) != 0;
        default: return false;
        }
    }();
    CString target;
    bool hasTarget = false;
    if (shown) {
        if (const auto* slope = dynamic_cast<const CSlopeAnalysisParameters*>(parameters)) {
            target = m_pUnitsFormatter->FormatSlope(slope->GetTargetSlope()).c_str();
            hasTarget = true;
        } else if (const auto* riseFall = dynamic_cast<const CRiseFallAnalysisParameters*>(parameters)) {
            if (const CRiseFallRange* range = riseFall->GetRange(0)) {
                target = m_pUnitsFormatter->FormatSlope(range->GetTargetRate()).c_str();
                hasTarget = true;
            }
        } else if (const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(parameters)) {
            target = m_pUnitsFormatter->FormatTime(levels->GetTargetTime().GetMilliseconds()).c_str();
            hasTarget = true;
        } else if (const auto* peak = dynamic_cast<const CMaximumMinimumAnalysisParameters*>(parameters)) {
            target = temperature(peak->GetTargetPeak());
            hasTarget = true;
        }
    }
    if (!hasTarget) {
        // An item that is to show a target but has none keeps an empty cell; the others are
        // blanked as not applying.
        if (!shown)
            notApplying(2);
        return false;
    }
    const auto [row, col] = cell(2);
    SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)), target, gxOverride, 0);
    return true;
}

void CAnalysisEasyRecipePredictionResultsSetGrid::Fill(bool probesInRows)
{
    const int d = m_pVekfile->CountProbesOfType(0, true);
    SetRowCount(0, 0);
    SetColCount(0, 0);
    // Beyond the probe lines come a separator and three summary lines, with probes in rows also a
    // second heading row: 4 probes make 9 rows by 8 columns, or 8 rows by 8 columns. All eight
    // items get a place at first, as hiding comes later.
    SetRowCount(static_cast<ROWCOL>(probesInRows ? d + 5 : 8), 0);
    SetColCount(static_cast<ROWCOL>(probesInRows ? 8 : d + 4), 0);
    ClearGrid(this);
    HideAllCells(this, false);
    MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    const unsigned labels[3] = {IDS_EASY_LOWER, IDS_EASY_UPPER, IDS_EASY_TARGET};
    if (probesInRows) {
        SetRowHeight(0, 15);
        SetRowHeight(1, 35);
        SetCoveredCellsRowCol(0, 0, 1, 0);
        SetRowHeight(d + 2, 7);
        MakeBlankBlock(d + 2, 0, d + 2, 8, this);
        SetCoveredCellsRowCol(static_cast<ROWCOL>(d + 2), 0, static_cast<ROWCOL>(d + 2), 8);
        for (int i = 0; i < 3; ++i) {
            MakeCellStatic(static_cast<DWORD>(d + 3 + i), 0, LoadText(labels[i]).GetString());
            SetCellHorizontalAlignment(static_cast<DWORD>(d + 3 + i), 0, 1);
        }
        SetColWidth(0, ResourceListInt(IDS_EASY_WIDTHS, 0, 80));
    } else {
        SetRowHeight(0, 50);
        InsertSeparatorColumn(0, d + 1, 8, this);
        for (int i = 0; i < 3; ++i)
            MakeCellStatic(0, static_cast<DWORD>(d + 2 + i), LoadText(labels[i]).GetString());
        SetColWidth(0, ResourceListInt(IDS_EASY_WIDTHS, 9, 170));
        for (int c = 1; c <= d; ++c)
            SetColWidth(c, ResourceListInt(IDS_EASY_WIDTHS, 10, 80));
        for (int i = 0; i < 3; ++i)
            SetColWidth(d + 2 + i, ResourceListInt(IDS_EASY_WIDTHS, 11 + i, 90));
    }
    bool anyTarget = false;
    for (const int item : kEasyItemOrder) {
        if (!IsItemPresent(item))
            continue;
        if (probesInRows) {
            SetColWidth(item, ResourceListInt(IDS_EASY_WIDTHS, item, 90));
            SetCoveredCellsRowCol(0, static_cast<ROWCOL>(item), 1, static_cast<ROWCOL>(item));
        }
        // The call stands on the left so that it runs for each present item; the other way round,
        // the first target found would keep the later items from being written.
        anyTarget = WriteItemSummary(item, probesInRows, d) || anyTarget;
    }
    AddProbeButtons({.grid = this, .probesInRows = probesInRows ? 1 : 0, .firstRow = probesInRows ? 2 : 0,
                     .firstCol = probesInRows ? 0 : 1, .probeOrder = m_nProbeOrder, .includeOverlays = 1,
                     .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    WriteValues(probesInRows, false);
    if (d > 0)
        SetCellsHorizontalAlignment(1, 1, static_cast<DWORD>(GetRowCount()), static_cast<DWORD>(GetColCount()), 2);
    if (probesInRows) {
        SetFrozenRows(1);
        ShadeDisabledProbeRows(this, m_pVekfile, m_nProbeOrder, 2, 0);
    } else {
        ShadeDisabledProbeColumns(this, m_pVekfile, m_nProbeOrder, 1, 0);
    }
    // Items not shown, the target line when no target was written, and the
    // runs of cells that do not apply as one cell.
    for (int item = 1; item <= 8; ++item)
        if (!IsItemPresent(item)) {
            // Hidden rather than removed, so the item number stays valid as a row or column for
            // later refreshes.
            if (probesInRows)
                HideCols(static_cast<ROWCOL>(item), static_cast<ROWCOL>(item), TRUE);
            else
                HideRows(static_cast<ROWCOL>(item), static_cast<ROWCOL>(item), TRUE);
        }
    // This and the merging below reckon from the probe count, so they must come before
    // AddRunSeparators moves the summary on.
    if (!anyTarget) {
        if (probesInRows)
            HideRows(static_cast<ROWCOL>(d + 5), static_cast<ROWCOL>(d + 5), TRUE);
        else
            HideCols(static_cast<ROWCOL>(d + 4), static_cast<ROWCOL>(d + 4), TRUE);
    }
    for (int i = 0; i < 3; ++i) {
        if (probesInRows)
            MergeStaticCellsInRow(d + 3 + i, 1, 8, this);
        else
            MergeStaticCellsInColumn(d + 2 + i, 1, 8, this);
    }
    // In probe order 1 the start passed on is the line after the base run's probes: 4 probes from
    // row 2 on give 6. A base run that is not shown counts as 0. Other orders start at the first
    // probe line.
    const int base = m_pVekfile->IsBaseRunShown() ? m_pVekfile->CountProbesOfType(0) : 0;
    const int first = probesInRows ? 2 : 1;
    const int inserted =
        std::max(0, AddRunSeparators(this, m_nProbeOrder == 1 ? base + first : first, probesInRows ? 1 : 0, m_nProbeOrder, 0, 0));
    // The run separators emptied the list: the summary's separator column,
    // moved on by them, is recorded again.
    if (!probesInRows)
        m_arrSeparators.push_back(static_cast<unsigned>(d + 1 + inserted));
    MakeReadOnly(probesInRows);
    if (!probesInRows)
        AutoSizeColumn(this, 0);
}

void CAnalysisEasyRecipePredictionResultsSetGrid::WriteValues(bool probesInRows, bool refreshing)
{
    const CString invalid(m_pUnitsFormatter->GetInvalidValueText().c_str());
    const int d = m_pVekfile->CountProbesOfType(0, true);
    // The probe lines end before the summary: the separator, then the limits.
    int lastLine = probesInRows ? d + 1 : d;
    // Run separators lengthen the stretch of probe lines by one each. In the column layout the
    // list also holds the summary's own separator, which is taken off again: 6 probes and one run
    // separator end at row 8 or at column 7. Too high an end would let probe values run into the
    // limits.
    lastLine += static_cast<int>(GetSeparators().size()) - (probesInRows ? 0 : 1);
    ForEachProbeLine(m_nProbeOrder, 0, probesInRows ? 2 : 1, lastLine, refreshing, [&](int position, int line, CProbeResult* probe) {
        if (!probe->IsEnabled())
            return;
        for (const int item : kEasyItemOrder) {
            if (!IsItemPresent(item))
                continue;
            const SEasyItem& spec = kEasyItems[item];
            int resultRow = 0;
            CAnalysis* analysis = FindAnalysisForProbe(position, resultRow, spec.type, m_nProbeOrder, ItemInstance(item));
            CAnalysisResults* results = analysis != nullptr ? analysis->GetResults() : nullptr;
            if (results == nullptr)
                continue;
            const CResult* result = nullptr;
            CString text;
            switch (spec.value) {
            case EValue::kRisingSlope:
            case EValue::kFallingSlope: {
                const auto* slopes = dynamic_cast<CSlopeAnalysisResults*>(results);
                const CSlopeResult* slope = slopes != nullptr ? slopes->GetSlopeResult(resultRow, 0) : nullptr;
                result = slope;
                if (slope != nullptr)
                    text = m_pUnitsFormatter
                               ->FormatSlope(spec.value == EValue::kRisingSlope ? slope->GetSteepestRise() : slope->GetSteepestFall())
                               .c_str();
                break;
            }
            case EValue::kRiseRate:
            case EValue::kRiseTime: {
                const auto* ranges = dynamic_cast<CRiseFallAnalysisResults*>(results);
                const CRiseFallResult* rise = ranges != nullptr ? ranges->GetResult(resultRow, 0) : nullptr;
                result = rise;
                if (rise != nullptr)
                    text = spec.value == EValue::kRiseRate ? m_pUnitsFormatter->FormatSlope(rise->GetRiseRate()).c_str()
                                                           : m_pUnitsFormatter->FormatTime(rise->GetRiseTime().GetMilliseconds()).c_str();
                break;
            }
            case EValue::kTimeAbove: {
                const auto* levels = dynamic_cast<CTimeAtMeasurementAnalysisResults*>(results);
                const CTimeAtMeasurementResult* time = levels != nullptr ? levels->GetResult(resultRow, 0, 0) : nullptr;
                result = time;
                if (time != nullptr)
                    text = m_pUnitsFormatter->FormatTime(time->GetTime().GetMilliseconds()).c_str();
                break;
            }
            case EValue::kPeak: {
                const auto* peaks = dynamic_cast<CMaximumMinimumAnalysisResults*>(results);
                const CMaximumMinimumResult* peak = peaks != nullptr ? peaks->GetResult(resultRow, 0) : nullptr;
                result = peak;
                if (peak != nullptr)
                    text = m_pUnitsFormatter->FormatTemperature(peak->GetMaximum()).c_str();
                break;
            }
            }
            // No result object leaves the cell unwritten; a result that is there but invalid gets
            // the invalid text.
            if (result == nullptr)
                continue;
            const bool valid = result->IsValid() != 0;
            const int row = probesInRows ? line : item, col = probesInRows ? item : line;
            SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)), valid ? text : invalid, gxOverride, 0);
            // An alarm marks the cell if it is one of the item's own: for item 6 the mask is 1 +
            // 256 = 257, for items 2 and 4 it is 0 and they stay unmarked.
            SetPassFailStyle(this, row, col, valid && (result->GetAlarmFlags() & spec.alarmBits) != 0);
        }
    });
}
