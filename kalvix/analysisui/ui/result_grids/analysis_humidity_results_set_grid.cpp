/*
 * Shows the humidity results of each probe in a grid: maximum, mean and minimum, then times at and
 * times to reach the chosen levels, with probes running down the rows or across the columns. A
 * full fill picks the zone blocks, lays out the headings and then writes the values, while a
 * refresh rewrites values into the layout already there. Both begin with Prepare, which looks up
 * the parameters that the other methods use unchecked. Fill stores the blocks, items, probe order
 * and first probe line in members, and ItemLine and WriteValues read them later, so a refresh
 * depends on an earlier fill.
 */
#include "kalvix/analysisui/ui/result_grids/analysis_humidity_results_set_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/humidity_analysis_results.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/run/vekfile.h"

#include <cmath>

namespace analysis_humidity_results_set_grid {
constexpr int kHumidityMaxMinType = 2;
constexpr int kHumidityTimeAtType = 3;
// The ROW texts serve as headings when probes run down the rows, and the COLUMN texts when they
// run across the columns.
constexpr unsigned IDS_HUMIDITY_MAXIMUM_ROW = 33606;
constexpr unsigned IDS_HUMIDITY_MEAN_ROW = 33612;
constexpr unsigned IDS_HUMIDITY_MINIMUM_ROW = 33608;
constexpr unsigned IDS_HUMIDITY_ABOVE_ROW = 33520;
constexpr unsigned IDS_HUMIDITY_BELOW_ROW = 33523;
constexpr unsigned IDS_HUMIDITY_REACHED_ROW = 33524;
constexpr unsigned IDS_HUMIDITY_ABOVE_COLUMN = 33525;
constexpr unsigned IDS_HUMIDITY_BELOW_COLUMN = 33526;
constexpr unsigned IDS_HUMIDITY_REACHED_COLUMN = 33527;
constexpr unsigned IDS_HUMIDITY_MAXIMUM_COLUMN = 33529;
constexpr unsigned IDS_HUMIDITY_MEAN_COLUMN = 33747;
constexpr unsigned IDS_HUMIDITY_MINIMUM_COLUMN = 33530;
// Entries 0 to 2 of this list are the maximum, mean and minimum column widths, 3 serves the
// threshold and separator choices, and 4 the probe column.
constexpr unsigned IDS_HUMIDITY_ROW_WIDTHS = 33518;
// Entry 0 is the heading column without thresholds, entry 1 the same column with thresholds, and
// entry 2 a probe column.
constexpr unsigned IDS_HUMIDITY_COLUMN_WIDTHS = 33519;
// Alarm bits of the values.
constexpr unsigned kMaximumAlarm = 1;
constexpr unsigned kMeanAlarm = 64 | 32;
constexpr unsigned kMinimumAlarm = 2;
// Masks may share bits because each is tested against its own kind of result. Bit 1 is in both
// kMaximumAlarm and this mask, and bit 32 is in both kMeanAlarm and kReachedAlarm, but maximum,
// mean and minimum use the flags of a maximum/minimum result and these two use those of a time
// result.
constexpr unsigned kTimeAtAlarm = 1 | 2 | 4 | 8;
constexpr unsigned kReachedAlarm = 32 | 16;
} // namespace analysis_humidity_results_set_grid

using namespace analysis_humidity_results_set_grid;

CAnalysisHumidityResultsSetGrid::CAnalysisHumidityResultsSetGrid(CAnalysisViewPageItem* owner,
                                                                 const CProbeColors* probeColours,
                                                                 CAnalysisViewOptions* viewOptions, QObject* notifyWnd)
    : CAnalysisGrid(owner, probeColours, viewOptions, notifyWnd)
{
    m_bProbeLabels = 1;
}

// A negative runIndex selects the results set of the owner's page, and zero or above selects an
// overlay run. The result is null when the set or its humidity analysis cannot be found.
const CAnalysis* CAnalysisHumidityResultsSetGrid::HumidityAnalysis(int runIndex) const
{
    const CResultsSet* set = m_pOwner != nullptr ? m_pOwner->GetResultsSet() : nullptr;
    if (runIndex >= 0) {
        const CVekfile* overlay = m_pVekfile != nullptr ? m_pVekfile->GetOverlay(runIndex) : nullptr;
        // The overlay is read at the same results set index as the page, so the runs compared in
        // the grid come from matching sets.
        const int setIndex = m_pOwner->GetPage() != nullptr ? m_pOwner->GetPage()->GetResultsSetIndex() : -1;
        set = overlay != nullptr ? overlay->GetResultsSet(setIndex) : nullptr;
    }
    return set != nullptr ? set->FindAnalysis(kHumidityAnalysisType, kHumidityInstance) : nullptr;
}

// The options are taken from the page's own results set even when overlays are shown, so one
// choice of items and orientation applies to all runs.
CHumidityAnalysisDisplayOptions* CAnalysisHumidityResultsSetGrid::GetHumidityOptions() const
{
    const CAnalysis* analysis = HumidityAnalysis(-1);
    return analysis != nullptr ? dynamic_cast<CHumidityAnalysisDisplayOptions*>(analysis->GetDisplayOptions()) : nullptr;
}

int CAnalysisHumidityResultsSetGrid::GetOrientation()
{
    const CHumidityAnalysisDisplayOptions* options = GetHumidityOptions();
    // Orientation 1 puts probes in rows, which is also the fallback when there are no options.
    return options != nullptr ? options->GetGridOrientation() : 1;
}

// Must succeed before ListItems, ThresholdText, Fill or WriteValues run, since they dereference
// the options, formatter and parameters without checking. The parameter pointers are looked up
// again on each call rather than kept from an earlier one.
bool CAnalysisHumidityResultsSetGrid::Prepare()
{
    if (m_pOwner == nullptr || m_pVekfile == nullptr || HumidityAnalysis(-1) == nullptr || m_pUnitsFormatter == nullptr ||
        GetHumidityOptions() == nullptr)
        return false;
    m_pHumidityParameters = FindRecipeParameters(kHumidityAnalysisType, kHumidityInstance);
    m_pMaxMinParameters =
        dynamic_cast<const CMaximumMinimumAnalysisParameters*>(FindRecipeParameters(kHumidityMaxMinType, kHumidityInstance));
    m_pTimeAtParameters =
        dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(FindRecipeParameters(kHumidityTimeAtType, kHumidityInstance));
    return m_pHumidityParameters != nullptr && m_pMaxMinParameters != nullptr && m_pTimeAtParameters != nullptr;
}

// The order built here is the order of the lines within every zone block, and an item's index is
// what ItemLine takes. With maximum and minimum shown, both times for level 0 and the reached time
// for level 1, the list is maximum, minimum, separator, time at 0, reached 0, reached 1: six
// entries.
std::vector<CAnalysisHumidityResultsSetGrid::SItem> CAnalysisHumidityResultsSetGrid::ListItems() const
{
    std::vector<SItem> items;
    const CHumidityAnalysisDisplayOptions* options = GetHumidityOptions();
    if (options->GetShowMaximum())
        items.push_back({kMaximum});
    if (options->GetShowMean())
        items.push_back({kMean});
    if (options->GetShowMinimum())
        items.push_back({kMinimum});
    std::vector<SItem> thresholds;
    for (int i = 0; i < m_pTimeAtParameters->GetLevelCount(); ++i) {
        if (options->GetShowTimeAt(i))
            thresholds.push_back({kTimeAt, i});
        if (options->GetShowTimeReached(i))
            thresholds.push_back({kReached, i});
    }
    // The separator exists exactly when at least one threshold item does. Fill relies on this when
    // it picks the width of the heading column.
    if (!thresholds.empty()) {
        items.push_back({kSeparator});
        items.insert(items.end(), thresholds.begin(), thresholds.end());
    }
    return items;
}

CString CAnalysisHumidityResultsSetGrid::ThresholdText(int threshold) const
{
    // Levels under a dew point unit are held in Celsius and converted for display, so 10 becomes
    // 50 when the temperature unit is Fahrenheit. Levels in other humidity units are shown as
    // stored, with one decimal.
    double level = m_pTimeAtParameters->GetLevel(threshold);
    int decimals = 1;
    if (m_pUnitsFormatter->GetHumidityUnit() == kDewPointUnit) {
        decimals = m_pUnitsFormatter->GetTemperatureDecimals();
        if (m_pUnitsFormatter->GetTemperatureUnit() == kUnitFahrenheit)
            level = CDegreesC(level, kUnitCelsius).GetFahrenheit();
    }
    return CString(m_pUnitsFormatter->FormatValue(level, decimals).c_str());
}

CString CAnalysisHumidityResultsSetGrid::ItemHeader(const SItem& item, bool probesInRows) const
{
    const CString humidity(m_pUnitsFormatter->GetHumidityUnitText().c_str());
    const CString time(TimeUnitLabel(*m_pUnitsFormatter).c_str());
    switch (item.kind) {
    case kMaximum:
        return FormatText(probesInRows ? IDS_HUMIDITY_MAXIMUM_ROW : IDS_HUMIDITY_MAXIMUM_COLUMN, humidity);
    case kMean:
        return FormatText(probesInRows ? IDS_HUMIDITY_MEAN_ROW : IDS_HUMIDITY_MEAN_COLUMN, humidity);
    case kMinimum:
        return FormatText(probesInRows ? IDS_HUMIDITY_MINIMUM_ROW : IDS_HUMIDITY_MINIMUM_COLUMN, humidity);
    case kTimeAt: {
        const bool above = m_pTimeAtParameters->IsLevelAbove(item.threshold) != 0;
        const unsigned id = probesInRows ? (above ? IDS_HUMIDITY_ABOVE_ROW : IDS_HUMIDITY_BELOW_ROW)
                                         : (above ? IDS_HUMIDITY_ABOVE_COLUMN : IDS_HUMIDITY_BELOW_COLUMN);
        // The argument order is level, humidity unit, time unit, and the texts for reached levels
        // are filled in the same order.
        return FillArguments(LoadText(id), {ThresholdText(item.threshold), humidity, time});
    }
    case kReached:
        return FillArguments(LoadText(probesInRows ? IDS_HUMIDITY_REACHED_ROW : IDS_HUMIDITY_REACHED_COLUMN),
                             {ThresholdText(item.threshold), humidity, time});
    case kSeparator:
        break;
    }
    return CString();
}

int CAnalysisHumidityResultsSetGrid::ItemLine(int zone, int item, bool probesInRows) const
{
    const int count = static_cast<int>(m_items.size());
    if (probesInRows)
        return 1 + zone * (count + 1) + item;
    const int titled = m_blocks.titled ? 1 : 0;
    return 1 + zone * (count + titled) + titled + item;
}

// Returns early, leaving the grid as it stands, when the data is incomplete, there is no humidity
// probe or the calculation type is not 0, 1 or 2.
void CAnalysisHumidityResultsSetGrid::FillGrid()
{
    if (!Prepare())
        return;
    if (m_pVekfile->CountProbesOfType(kHumidityMeasurement, true) == 0)
        return;
    const CZoneCalculation& calculation = m_pHumidityParameters->GetZoneCalculation();
    const int type = calculation.GetCalculationType();
    const COven* oven = m_pVekfile->GetOven();
    SBlocks blocks;
    // Type 2 covers a range of zones with a single titled block, named after the first zone of the
    // range. Type 0 gives each oven zone its own titled block, with at least one block even
    // without an oven. Type 1 keeps the default block.
    if (type == 2) {
        int first = 0, last = 0;
        calculation.GetRange(first, last, 0);
        // A heated zone number becomes an inner-zone index.
        blocks = {1, true, oven != nullptr ? oven->GetHeatedZoneIndex(first) - 1 : first};
    } else if (type == 0) {
        blocks = {oven != nullptr ? std::max(1, oven->GetZoneCount(0, 1)) : 1, true, 0};
    } else if (type != 1) {
        return;
    }
    FillUnderLock([&] {
        Fill(GetOrientation() == 1, blocks);
    });
}

// Returns 0 when Prepare fails and 1 otherwise, including when there are no humidity probes or the
// layout is one that a refresh skips.
int CAnalysisHumidityResultsSetGrid::UpdateValues()
{
    if (!Prepare())
        return 0;
    if (m_pVekfile->CountProbesOfType(kHumidityMeasurement, true) == 0)
        return 1;
    const int type = m_pHumidityParameters->GetZoneCalculation().GetCalculationType();
    RefreshUnderLock([&] {
        // The per-zone layout is written only by the fill.
        if ((type == 1 || type == 2) && !m_items.empty())
            WriteValues(GetOrientation() == 1, true);
    });
    return 1;
}

// The members are set first because ItemLine and WriteValues read them, here and in later
// refreshes. A change to the items shown or to the zone blocks therefore needs a new fill.
void CAnalysisHumidityResultsSetGrid::Fill(bool probesInRows, const SBlocks& blocks)
{
    m_blocks = blocks;
    m_items = ListItems();
    m_nProbeOrder = GetHumidityOptions()->GetSortBy();
    const int items = static_cast<int>(m_items.size());
    const int probes = m_pVekfile->CountProbesOfType(kHumidityMeasurement, true);
    const int headerRows = probesInRows && blocks.titled ? 2 : 1;
    m_nFirstProbeLine = probesInRows ? headerRows : 1;
    // Probes in rows need a spacer after each zone except the last, hence the minus one: 3 zones
    // of 4 items take 3 * 5 - 1 = 14 columns. In the other orientation each titled zone adds its
    // title row, giving 15 rows.
    const int itemLines = probesInRows ? blocks.zones * (items + 1) - 1
                                       : blocks.zones * (items + (blocks.titled ? 1 : 0));
    SetRowCount(0, 0);
    SetColCount(0, 0);
    SetRowCount(static_cast<ROWCOL>(probesInRows ? probes + headerRows - 1 : itemLines), 0);
    SetColCount(static_cast<ROWCOL>(probesInRows ? itemLines : probes), 0);
    ClearGrid(this);
    HideAllCells(this, false);
    MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    const int lastRow = static_cast<int>(GetRowCount()), lastCol = static_cast<int>(GetColCount());

    auto zoneLabel = [&](int zone, bool shortForm) {
        // With several blocks the block number is the zone; a single block is named by firstZone,
        // since its own number is always 0.
        const int ordinal = blocks.zones > 1 ? zone : blocks.firstZone;
        return GetZoneText(ordinal, shortForm ? 1 : 0, 1, -1);
    };
    if (probesInRows) {
        if (blocks.titled) {
            SetRowHeight(0, 15);
            SetRowHeight(1, 35);
            // The corner cell spans both header rows, matching the zone title above the item
            // headings.
            SetCoveredCellsRowCol(0, 0, 1, 0);
        } else {
            SetRowHeight(0, 50);
        }
        SetColWidth(0, ResourceListInt(IDS_HUMIDITY_ROW_WIDTHS, 4, 90));
        for (int z = 0; z < blocks.zones; ++z) {
            const int first = ItemLine(z, 0, true), last = ItemLine(z, items - 1, true);
            // With no items, last would be one less than first, so there is no range for a title
            // to span.
            if (blocks.titled && items > 0) {
                // A block just one column wide takes the short form of the zone name.
                MakeCellStatic(0, static_cast<DWORD>(first), zoneLabel(z, first == last).GetString());
                SetCoveredCellsRowCol(0, static_cast<ROWCOL>(first), 0, static_cast<ROWCOL>(last));
                SetCellHorizontalAlignment(0, static_cast<DWORD>(first), 1);
            }
            for (int k = 0; k < items; ++k) {
                const SItem& item = m_items[static_cast<size_t>(k)];
                const int col = first + k;
                if (item.kind == kSeparator) {
                    // The spacer starts on the item heading row, so with titled blocks it stays
                    // below the zone title that spans the block. The spacer between zones starts
                    // at row 0 instead and separates the titles too.
                    MakeSpacerBlock(headerRows - 1, col, lastRow, col, this);
                    continue;
                }
                const CString text = ItemHeader(item, true);
                if (blocks.titled) {
                    MakeCellAHeader(1, static_cast<DWORD>(col), text.GetString());
                    SetCellTextFormatting(1, static_cast<DWORD>(col), 1);
                    SetCellHorizontalAlignment(1, static_cast<DWORD>(col), 1);
                } else {
                    MakeCellStatic(0, static_cast<DWORD>(col), text.GetString());
                }
                const int entry = item.kind == kMaximum ? 0 : item.kind == kMean ? 1 : item.kind == kMinimum ? 2 : 3;
                SetColWidth(col, ResourceListInt(IDS_HUMIDITY_ROW_WIDTHS, entry, 90));
            }
            if (z + 1 < blocks.zones)
                MakeSpacerBlock(0, last + 1, lastRow, last + 1, this);
        }
    } else {
        SetRowHeight(0, 50);
        for (int z = 0; z < blocks.zones; ++z) {
            if (blocks.titled) {
                // The title row is the one that ItemLine reserves directly above the zone's first
                // item.
                const int title = ItemLine(z, 0, false) - 1;
                MakeCellStatic(static_cast<DWORD>(title), 0, zoneLabel(z, false).GetString());
                SetCoveredCellsRowCol(static_cast<ROWCOL>(title), 0, static_cast<ROWCOL>(title), static_cast<ROWCOL>(lastCol));
                SetCellHorizontalAlignment(static_cast<DWORD>(title), 0, 1);
                SetCellTextFormatting(static_cast<DWORD>(title), 0, 1);
                SetRowHeight(title, 15);
            }
            for (int k = 0; k < items; ++k) {
                const SItem& item = m_items[static_cast<size_t>(k)];
                const int row = ItemLine(z, k, false);
                if (item.kind == kSeparator)
                    MakeSpacerBlock(row, 0, row, lastCol, this);
                else
                    MakeCellStatic(static_cast<DWORD>(row), 0, ItemHeader(item, false).GetString());
            }
        }
        const bool thresholds = std::any_of(m_items.begin(), m_items.end(), [](const SItem& i) { return i.kind == kSeparator; });
        SetColWidth(0, ResourceListInt(IDS_HUMIDITY_COLUMN_WIDTHS, thresholds ? 1 : 0, 150));
        for (int c = 1; c <= probes; ++c)
            SetColWidth(c, ResourceListInt(IDS_HUMIDITY_COLUMN_WIDTHS, 2, 90));
    }
    if (probes > 0)
        SetCellsHorizontalAlignment(static_cast<DWORD>(probesInRows ? headerRows : 1), 1, static_cast<DWORD>(lastRow),
                                    static_cast<DWORD>(lastCol), 2);
    // Buttons, values and shading of disabled probes all use the same m_nProbeOrder and humidity
    // type, which keeps each line's label and values on the same probe.
    AddProbeButtons({.grid = this, .probesInRows = probesInRows ? 1 : 0, .firstRow = probesInRows ? headerRows : 0,
                     .firstCol = probesInRows ? 0 : 1, .probeOrder = m_nProbeOrder, .includeOverlays = 1,
                     .measurementType = kHumidityMeasurement, .unitKind = 0, .unitOnSecondLine = 0});
    WriteValues(probesInRows, false);
    MakeReadOnly(probesInRows);
    if (probesInRows) {
        ShadeDisabledProbeRows(this, m_pVekfile, m_nProbeOrder, headerRows, kHumidityMeasurement);
        // Freezing row 1 keeps the item headings in view with the zone titles of row 0 while the
        // probes scroll.
        if (blocks.titled)
            SetFrozenRows(1);
    } else {
        ShadeDisabledProbeColumns(this, m_pVekfile, m_nProbeOrder, 1, kHumidityMeasurement);
    }
    const int first = probesInRows ? headerRows : 1;
    // In order 1 the separators start after the probes of the base run: with 2 header rows and 4
    // base probes that is row 6. A hidden base run counts as 0, so they start at the first probe
    // line.
    const int base = m_pVekfile->IsBaseRunShown() ? m_pVekfile->CountProbesOfType(kHumidityMeasurement) : 0;
    AddRunSeparators(this, m_nProbeOrder == 1 ? first + base : first, probesInRows ? 1 : 0, m_nProbeOrder,
                     kHumidityMeasurement, 0);
    // Sizing waits until the headings are in place, since the width of column 0 depends on their
    // text.
    if (!probesInRows)
        AutoSizeColumn(this, 0);
}

// Follows the probe's position to its run and result index, then to that run's humidity analysis
// and the maximum/minimum analysis nested in its results. A missing link or a result of another
// class gives null, which WriteValues treats as nothing to write.
const CMaximumMinimumResult* CAnalysisHumidityResultsSetGrid::GetMaxMinResultForProbe(int position, int probeOrder,
                                                                                      int zone)
{
    const SProbePlace* place = FindPlace(position, probeOrder);
    const CAnalysis* analysis = place != nullptr ? HumidityAnalysis(place->runIndex) : nullptr;
    const auto* results = analysis != nullptr ? dynamic_cast<const CHumidityAnalysisResults*>(analysis->GetResults()) : nullptr;
    const auto* inner = results != nullptr ? dynamic_cast<const CMaximumMinimumAnalysisResults*>(
                                                 results->GetMaximumMinimumAnalysis().GetResults())
                                           : nullptr;
    return inner != nullptr ? inner->GetResult(place->resultIndex, zone) : nullptr;
}

// Takes the same path as GetMaxMinResultForProbe but ends in the nested time analysis, whose
// results are also indexed by threshold.
const CTimeAtMeasurementResult* CAnalysisHumidityResultsSetGrid::GetTimeAtResultForProbe(int position, int probeOrder,
                                                                                         int threshold, int zone)
{
    const SProbePlace* place = FindPlace(position, probeOrder);
    const CAnalysis* analysis = place != nullptr ? HumidityAnalysis(place->runIndex) : nullptr;
    const auto* results = analysis != nullptr ? dynamic_cast<const CHumidityAnalysisResults*>(analysis->GetResults()) : nullptr;
    const auto* inner = results != nullptr ? dynamic_cast<const CTimeAtMeasurementAnalysisResults*>(
                                                 results->GetTimeAtMeasurementAnalysis().GetResults())
                                           : nullptr;
    return inner != nullptr ? inner->GetResult(place->resultIndex, threshold, zone) : nullptr;
}

// Fills the value cells of both a new layout and a refresh. Headings, spacers and cells without a
// valid result are left as they are.
void CAnalysisHumidityResultsSetGrid::WriteValues(bool probesInRows, bool refreshing)
{
    const CString invalid(m_pUnitsFormatter->GetInvalidValueText().c_str());
    const bool dewPoint = m_pUnitsFormatter->GetHumidityUnit() == kDewPointUnit;
    const int decimals = m_pUnitsFormatter->GetHumidityDecimals(false, 0);
    const int lastLine = probesInRows ? GetRowCount() : GetColCount();
    auto valueText = [&](double value) {
        // Dew points are temperatures, so they go through the temperature formatter. For other
        // units NaN, infinite and unset values become the formatter's invalid text.
        if (dewPoint)
            return CString(m_pUnitsFormatter->FormatTemperature(value).c_str());
        if (std::isfinite(value) && !IsUnsetValue(value))
            return CString(m_pUnitsFormatter->FormatValue(value, decimals).c_str());
        return invalid;
    };
    ForEachProbeLine(m_nProbeOrder, kHumidityMeasurement, m_nFirstProbeLine, lastLine, refreshing,
                     [&](int position, int line, CProbeResult* probe) {
        if (!probe->IsEnabled())
            return;
        for (int z = 0; z < m_blocks.zones; ++z) {
            // A single block reads its result at index 0 even when it stands for a range of zones;
            // firstZone affects the title and not the lookup.
            const int zone = m_blocks.zones > 1 ? z : 0;
            // One maximum/minimum result supplies all three peak items of a zone, so it is fetched
            // once here, while time results differ by threshold and are fetched per item.
            const CMaximumMinimumResult* peak = GetMaxMinResultForProbe(position, m_nProbeOrder, zone);
            for (int k = 0; k < static_cast<int>(m_items.size()); ++k) {
                const SItem& item = m_items[static_cast<size_t>(k)];
                const int other = ItemLine(z, k, probesInRows);
                // The probe line is the row in one orientation and the column in the other, and
                // the item line takes the remaining axis.
                const int row = probesInRows ? line : other, col = probesInRows ? other : line;
                CString text;
                unsigned alarmBits = 0;
                const CResult* result = nullptr;
                switch (item.kind) {
                case kMaximum:
                case kMean:
                case kMinimum:
                    // Inside the switch, continue moves on to the next item and so skips the cell
                    // writing below it. Reaching that code therefore means result is not null.
                    if (peak == nullptr || !peak->IsValid())
                        continue;
                    result = peak;
                    text = valueText(item.kind == kMaximum ? peak->GetMaximum()
                                     : item.kind == kMean  ? peak->GetMean()
                                                           : peak->GetMinimum());
                    alarmBits = item.kind == kMaximum ? kMaximumAlarm : item.kind == kMean ? kMeanAlarm : kMinimumAlarm;
                    break;
                case kTimeAt:
                case kReached: {
                    const CTimeAtMeasurementResult* time =
                        GetTimeAtResultForProbe(position, m_nProbeOrder, item.threshold, zone);
                    if (time == nullptr || !time->IsValid())
                        continue;
                    result = time;
                    // Both kinds share one result: the time spent at the level, or the time when
                    // it was first reached.
                    text = CString(m_pUnitsFormatter
                                       ->FormatTime((item.kind == kTimeAt ? time->GetTime() : time->GetFirstTime())
                                                        .GetMilliseconds())
                                       .c_str());
                    alarmBits = item.kind == kTimeAt ? kTimeAtAlarm : kReachedAlarm;
                    break;
                }
                case kSeparator:
                    continue;
                }
                // gxOverride replaces just the attributes given, so the alignment set during the
                // fill survives new text.
                SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)), text, gxOverride, 0);
                // The flags cover several values at once, so the mask picks out this item's share.
                // Flags of 34 mark the mean (34 & 96 = 32) and the minimum (34 & 2 = 2) but not
                // the maximum (34 & 1 = 0).
                SetPassFailStyle(this, row, col, (result->GetAlarmFlags() & alarmBits) != 0);
            }
        }
    });
}
