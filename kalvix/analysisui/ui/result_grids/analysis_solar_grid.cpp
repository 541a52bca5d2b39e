/*
 * Fills and refreshes the grid of solar results, with the probes along one axis and the column
 * kinds along the other. Both entry points, FillGrid and UpdateValues, first run PrepareColumns,
 * which stores the parameters, the kinds to show and the line of each kind; the other methods read
 * these members and need that call to have succeeded. Fill lays out headings, widths and hidden
 * lines and passes WriteValues on as a callback, while a refresh passes WriteValues without Fill.
 * WriteValues finds the analysis behind each probe line and writes a cell per shown kind, except
 * for two spreads that belong to a whole run and go through WriteSpread.
 */
#include "kalvix/analysisui/ui/result_grids/analysis_solar_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysis/results/solar_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/run/vekfile.h"

namespace {
// Entry 0 is the width of the probe column and entry n that of kind n. The list is read only with
// probes in rows.
constexpr unsigned IDS_SOLAR_WIDTHS = 24163;
constexpr unsigned IDS_SOLAR_PROBE_COLUMN_WIDTHS = 33587;
// The oven type whose slope between temperatures comes before the time
// above the level and the peak.
constexpr int kSolarBandFirstOvenType = 7;
// Both bits are tested in the alarm flags of a run's overall result, not in those of a single
// probe.
constexpr unsigned kSolarRunSpreadAlarm = 4096;
constexpr unsigned kSolarPeakSpreadAlarm = 512;

// The layout data of one column kind. KindHeading fills the placeholders of the two heading texts,
// so a changed id must fit the arguments passed there. The sample matters only with probes in
// rows; otherwise the kinds are rows and need no width.
struct SKindLook
{
    unsigned rowsHeading;      // probes in rows
    unsigned columnsHeading;   // probes in columns
    const char* sample;        // fitted to this sample; null: a width of list 24163
};
// Indexed by kind - 1.
constexpr SKindLook kKindLooks[] = {
    {33866, 33869, " 2000.0"},    {24153, 24158, nullptr},      {24154, 24155, "-100000.00"},
    {24156, 24157, "1000000.00"}, {24129, 24130, "1000000.00"}, {24127, 24128, " 2000.0"},
    {24159, 24160, "-100000.00"}, {33866, 33869, nullptr},      {24161, 24162, "-100000.00"},
};

// Gives null both when the analysis holds no results and when they are of another type, so callers
// test the pointer before they read an entry.
template <typename TResults>
TResults* ResultsOf(CAnalysis& analysis)
{
    return dynamic_cast<TResults*>(analysis.GetResults());
}
} // namespace

CAnalysisSolarGrid::CAnalysisSolarGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                       CAnalysisViewOptions* viewOptions, QObject* notifyWnd)
    : CAnalysisGrid(owner, probeColours, viewOptions, notifyWnd)
{
    m_bProbeLabels = 1;
}

// Works everything out again on each call, so changed flags, switches or oven types reach m_shown
// and m_line. After a false return m_pParameters can be null, and callers must stop there.
bool CAnalysisSolarGrid::PrepareColumns()
{
    const CAnalysis* analysis = m_pOwner != nullptr ? m_pOwner->GetAnalysis() : nullptr;
    if (analysis == nullptr || m_pVekfile == nullptr || m_pUnitsFormatter == nullptr ||
        analysis->GetDisplayOptions() == nullptr)
        return false;
    m_pParameters = dynamic_cast<CSolarAnalysisParameters*>(FindRecipeParameters(CSolarAnalysisResults::kParametersType));
    if (m_pParameters == nullptr)
        return false;
    const CAnalysisDisplayOptions* options = analysis->GetDisplayOptions();
    m_nProbeOrder = options->GetSortBy();
    // The flags say what the analysis computes, the switches what the display wants. Seven kinds
    // need both; the temperature difference and the run spread follow their flag alone.
    const unsigned flags = analysis->GetFlags();
    auto shows = [&](int which) { return options->GetSwitch(which) != 0; };
    using Options = CSolarAnalysisDisplayOptions;
    m_shown[kDeltaT - 1] = (flags & 0x1) != 0;
    m_shown[kRunSpread - 1] = (flags & 0x2) != 0;
    // Bit 0x20 serves two columns, the slope and its time, each with its own switch.
    m_shown[kRisingSlope - 1] = (flags & 0x20) != 0 && shows(Options::kShowMaxPositiveSlope);
    m_shown[kRisingSlopeTime - 1] = (flags & 0x20) != 0 && shows(Options::kShowMaxPositiveSlopeTime);
    m_shown[kTimeAbove - 1] = (flags & 0x4) != 0 && shows(Options::kShowTimeAbove);
    m_shown[kPeak - 1] = (flags & 0x8) != 0 && shows(Options::kShowPeakTemp);
    m_shown[kBandSlope - 1] = (flags & (0x40 | 0x80)) != 0 && shows(Options::kShowSlopeBetweenTemps);
    m_shown[kPeakSpread - 1] = (flags & 0x10) != 0 && shows(Options::kShowDeltaT);
    m_shown[kFallingSlope - 1] = (flags & 0x100) != 0 && shows(Options::kShowMaxNegativeSlope);
    // With every column switched off, the first the analysis computes is
    // shown anyway.
    bool any = false;
    for (const bool shown : m_shown)
        any = any || shown;
    if (!any) {
        // The list order is the preference. With flags 0x24 and every switch off, the 0x20 entry
        // matches first, so the steepest rise shows and the time above stays hidden. The two kinds
        // without a switch are absent because their flag would already have set any. If no bit
        // matches, all columns stay hidden.
        const std::pair<int, unsigned> fallbacks[] = {{kRisingSlope, 0x20}, {kTimeAbove, 0x4}, {kPeak, 0x8},
                                                      {kBandSlope, 0x40 | 0x80}, {kPeakSpread, 0x10},
                                                      {kFallingSlope, 0x100}};
        for (const auto& [kind, bits] : fallbacks)
            if ((flags & bits) != 0) {
                m_shown[kind - 1] = true;
                break;
            }
    }
    // Set again on each call so that the order of an earlier oven type does not linger.
    m_line = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    if (m_pVekfile->GetProcessFile()->GetOven()->GetOvenTypeCode() == kSolarBandFirstOvenType) {
        m_line[kTimeAbove - 1] = 6;
        m_line[kPeak - 1] = 7;
        m_line[kBandSlope - 1] = 5;
    }
    m_nRunCount = m_pVekfile->GetRunCount(true);
    return true;
}

void CAnalysisSolarGrid::FillGrid()
{
    if (PrepareColumns())
        FillWholeRunGrid(*m_pParameters, [&](bool probesInRows) { Fill(probesInRows); });
}

// Returns 0 when an input is missing and 1 otherwise. The callback writes values only; headings,
// widths and hidden lines are set in Fill.
int CAnalysisSolarGrid::UpdateValues()
{
    if (!PrepareColumns())
        return 0;
    RefreshForCalculation(*m_pParameters, {1}, [&](bool probesInRows) { WriteValues(probesInRows, true); });
    return 1;
}

// The kind must be 1 to 9, as it indexes the table without a check.
CString CAnalysisSolarGrid::KindHeading(int kind, bool probesInRows) const
{
    const SKindLook& look = kKindLooks[kind - 1];
    const CString text = LoadText(probesInRows ? look.rowsHeading : look.columnsHeading);
    const CString t(m_pUnitsFormatter->GetTemperatureUnitText().c_str());
    const CString s(m_pUnitsFormatter->GetSlopeDisplayUnitText().c_str());
    const CString m(TimeUnitLabel(*m_pUnitsFormatter).c_str());
    switch (kind) {
    case kRisingSlope:
    case kFallingSlope: return FillArguments(text, {s});
    case kRisingSlopeTime: return FillArguments(text, {m});
    case kTimeAbove: {
        // Level 0 is the only level used here, and WriteValues reads the time results at the same
        // index.
        const CString level(m_pUnitsFormatter->FormatTemperature(m_pParameters->GetTimeAtParameters().GetLevel(0)).c_str());
        return FillArguments(text, {level, t, m});
    }
    case kBandSlope: {
        // The unit is added once, after the upper limit: limits of 100 and 150 read, decimals
        // aside, as "100 - 150" followed by the unit. The whole band replaces %1 and the slope
        // unit %2.
        CString band(m_pUnitsFormatter->FormatDegreesC(m_pParameters->GetLowTemperature()).c_str());
        band += " - ";
        band += m_pUnitsFormatter->FormatDegreesC(m_pParameters->GetHighTemperature()).c_str();
        band += t;
        CString heading = text;
        heading.Replace("%1", band.GetString());
        heading.Replace("%2", s.GetString());
        return heading;
    }
    default: return FillArguments(text, {t});
    }
}

// Gives all nine kinds a line, hidden ones included, so a kind's position does not depend on which
// others are shown.
void CAnalysisSolarGrid::Fill(bool probesInRows)
{
    const int d = m_pVekfile->CountProbesOfType(0, true);
    SetRowCount(0, 0);
    SetColCount(0, 0);
    // The counts leave out row 0 and column 0, which hold the headings: with 6 probes in rows, the
    // probes take rows 1 to 6.
    SetRowCount(static_cast<ROWCOL>(probesInRows ? d : kKinds), 0);
    SetColCount(static_cast<ROWCOL>(probesInRows ? kKinds : d), 0);
    ClearGrid(this);
    HideAllCells(this, false);
    MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    SetRowHeight(0, 50);
    for (int kind = 1; kind <= kKinds; ++kind) {
        const auto line = static_cast<DWORD>(m_line[kind - 1]);
        const CString heading = KindHeading(kind, probesInRows);
        if (probesInRows)
            MakeCellStatic(0, line, heading.GetString());
        else
            MakeCellStatic(line, 0, heading.GetString());
    }
    if (probesInRows) {
        SetColWidth(0, ResourceListInt(IDS_SOLAR_WIDTHS, 0, 0));
        for (int kind = 1; kind <= kKinds; ++kind) {
            const int col = m_line[kind - 1];
            // The width is looked up by kind but applied to the kind's line, so it follows the
            // column when the order changes.
            if (kKindLooks[kind - 1].sample != nullptr)
                AutoSizeColumnRange(this, col, 0, 0, kKindLooks[kind - 1].sample, true, 10);
            else
                SetColWidth(col, ResourceListInt(IDS_SOLAR_WIDTHS, kind, 0));
            HideCols(static_cast<ROWCOL>(col), static_cast<ROWCOL>(col), m_shown[kind - 1] ? FALSE : TRUE, 0);
        }
    } else {
        for (int kind = 1; kind <= kKinds; ++kind)
            HideRows(static_cast<ROWCOL>(m_line[kind - 1]), static_cast<ROWCOL>(m_line[kind - 1]), m_shown[kind - 1] ? FALSE : TRUE, 0);
        for (int c = 1; c <= d; ++c)
            SetColWidth(c, ResourceListInt(IDS_SOLAR_PROBE_COLUMN_WIDTHS, 9, 80));
    }
    FinishSingleHeadingLayout(probesInRows, d, m_nProbeOrder, [&] { WriteValues(probesInRows, false); });
}

// The lists hold probe indices from 0, and the first entry of each is the main end of the range.
// With probes in rows only the style is set when a list is empty, a first index is negative or,
// with distinctEnds, both ends are the same probe; the caller has emptied the cell before.
void CAnalysisSolarGrid::WriteSpread(int row, int col, bool probesInRows, const std::vector<int>& highs,
                                     const std::vector<int>& lows, double spread, bool failed, bool distinctEnds)
{
    const auto r = static_cast<DWORD>(row);
    const auto c = static_cast<DWORD>(col);
    const bool set = spread < kUnsetValue;
    // A difference is scaled without the offset of 32 that a temperature would need, so 10 becomes
    // 18. The text branch hands the unscaled spread to the units formatter instead.
    const double shown = set && m_pUnitsFormatter->GetTemperatureUnit() == 1 ? spread * 9.0 / 5.0 : spread;
    if (!probesInRows) {
        std::string text;
        m_pUnitsFormatter->FormatTemperatureDifferenceEx(text, spread, true);
        SetValueRange(CGXRange(r, c), CString(text.c_str()), gxOverride, 0);
    } else if (!highs.empty() && !lows.empty() && highs[0] >= 0 && lows[0] >= 0 &&
               (!distinctEnds || highs[0] != lows[0])) {
        // Grid rows count from 1, so a low index of 3 and a high index of 0 give a range between
        // rows 4 and 1.
        MakeCellARange(r, c, lows[0] + 1, 0.0, highs[0] + 1, 0.0,
                       static_cast<WORD>(m_pUnitsFormatter->GetTemperatureDecimals()));
        SetRangeMode(r, c, 5);
        // Further entries add rows to the same end: highs of {0, 2} make row 1 the main maximum
        // and row 3 an extra one.
        for (size_t i = 1; i < highs.size(); ++i)
            AddRangeMaximumRow(r, c, highs[i] + 1, 2);
        for (size_t i = 1; i < lows.size(); ++i)
            AddRangeMinimumRow(r, c, lows[i] + 1, 2);
        if (set)
            SetRangeSingleValue(r, c, shown, 2);
    }
    SetPassFailStyle(this, row, col, failed);
    // Comes after the pass or fail style so that black is the text colour that stays.
    SetCellTextColor(r, c, RGB(0, 0, 0));
}

// Handles the spreads before it leaves for a disabled probe, because the first probe of a run
// carries the run's joined cell even when that probe is disabled.
void CAnalysisSolarGrid::WriteValues(bool probesInRows, bool refreshing)
{
    const CString invalid(m_pUnitsFormatter->GetInvalidValueText().c_str());
    const int lastLine = probesInRows ? GetRowCount() : GetColCount();
    // A joined cell needs the run's probes on neighbouring lines, which is taken to hold in probe
    // order 1 or with a single run. Otherwise the line of each enabled probe gets the invalid
    // text.
    const bool spreadPerRun = m_nProbeOrder == 1 || m_nRunCount <= 1;
    ForEachProbeLine(m_nProbeOrder, 0, 1, lastLine, refreshing, [&](int position, int line, CProbeResult* probe) {
        auto cell = [&](int kind, int& row, int& col) {
            row = probesInRows ? line : m_line[kind - 1];
            col = probesInRows ? m_line[kind - 1] : line;
        };
        auto write = [&](int kind, const CString& text, bool failed) {
            int row = 0, col = 0;
            cell(kind, row, col);
            SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)), text, gxOverride, 0);
            SetPassFailStyle(this, row, col, failed);
        };
        // The index r is used within the results of the probe's own run, while position counts
        // over the whole grid. A negative runIndex stands for the base run, any other for an
        // overlay.
        int runIndex = -1, r = 0;
        CAnalysis* analysis = FindPositionAnalysis(position, m_nProbeOrder, runIndex, r);
        auto* solar = analysis != nullptr ? ResultsOf<CSolarAnalysisResults>(*analysis) : nullptr;
        const CVekfile* probeRun = runIndex < 0 ? m_pVekfile : m_pVekfile->GetOverlay(runIndex);
        const int runProbes = probeRun != nullptr ? probeRun->CountProbesOfType(0) : 0;
        auto* maximum = solar != nullptr ? ResultsOf<CMaximumMinimumAnalysisResults>(solar->GetMaximumAnalysis()) : nullptr;
        auto* peaks = solar != nullptr ? ResultsOf<CMaximumMinimumAnalysisResults>(solar->GetSecondMaximumAnalysis()) : nullptr;
        auto* times = solar != nullptr ? ResultsOf<CTimeAtMeasurementAnalysisResults>(solar->GetTimeAtAnalysis()) : nullptr;
        auto* slopes = solar != nullptr ? ResultsOf<CSlopeAnalysisResults>(solar->GetSlopeAnalysis()) : nullptr;
        auto* bands = solar != nullptr ? ResultsOf<CSlopeAnalysisResults>(solar->GetBandSlopeAnalysis()) : nullptr;
        auto* riseFall = solar != nullptr ? ResultsOf<CRiseFallAnalysisResults>(solar->GetRiseFallAnalysis()) : nullptr;
        const CMaximumMinimumResult* maxEntry = maximum != nullptr ? maximum->GetResult(r, 0) : nullptr;
        const CMaximumMinimumResult* peakEntry = peaks != nullptr ? peaks->GetResult(r, 0) : nullptr;
        const CTimeAtMeasurementResult* timeEntry = times != nullptr ? times->GetResult(r, 0, 0) : nullptr;
        const CSlopeResult* slopeEntry = slopes != nullptr ? slopes->GetSlopeResult(r, 0) : nullptr;
        const CSlopeResult* bandEntry = bands != nullptr ? bands->GetSlopeResult(r, 0) : nullptr;
        const CRiseFallResult* riseFallEntry = riseFall != nullptr ? riseFall->GetResult(r, 0) : nullptr;
        const bool on = probe->IsEnabled() != 0;
        auto valid = [](const CResult* entry) { return entry != nullptr && entry->IsValid(); };
        // Reads the entry without a test, so each use stands behind valid, which rejects null.
        auto alarm = [](const CResult* entry, unsigned bits) { return (entry->GetAlarmFlags() & bits) != 0; };

        if (m_shown[kDeltaT - 1] && on) {
            std::string text;
            if (valid(maxEntry))
                m_pUnitsFormatter->FormatTemperatureDifferenceEx(text, maxEntry->GetDeltaT(), true);
            write(kDeltaT, valid(maxEntry) ? CString(text.c_str()) : invalid, valid(maxEntry) && alarm(maxEntry, 2048));
        }
        // The spreads: one cell per run, covering the run's probes.
        auto spread = [&](int kind, const CMaximumMinimumAnalysisResults* results, bool groupA, unsigned alarmBit,
                          bool coverWithoutResults) {
            int row = 0, col = 0;
            cell(kind, row, col);
            if (!spreadPerRun) {
                if (on)
                    write(kind, invalid, false);
                return;
            }
            if (r != 0 || (results == nullptr && !coverWithoutResults))
                return;
            SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)), CString(), gxOverride, 0);
            const CMaximumMinimumOverallResult* overall = results != nullptr ? results->GetOverallResult(0) : nullptr;
            if (overall != nullptr)
                WriteSpread(row, col, probesInRows, groupA ? overall->m_spreadHigh : overall->m_deltaTHigh,
                            groupA ? overall->m_spreadLow : overall->m_deltaTLow,
                            groupA ? overall->GetSpread() : overall->GetDeltaT(),
                            (overall->GetAlarmFlags() & alarmBit) != 0, groupA);
            if (runProbes > 0) {
                const auto top = static_cast<ROWCOL>(row);
                const auto left = static_cast<ROWCOL>(col);
                const auto extra = static_cast<ROWCOL>(runProbes - 1);
                SetCoveredCellsRowCol(top, left, probesInRows ? top + extra : top, probesInRows ? left : left + extra, 0);
            }
        };
        if (m_shown[kRunSpread - 1])
            spread(kRunSpread, maximum, false, kSolarRunSpreadAlarm, true);
        if (m_shown[kPeakSpread - 1])
            spread(kPeakSpread, peaks, true, kSolarPeakSpreadAlarm, false);
        if (!on)
            return;
        if (m_shown[kTimeAbove - 1])
            write(kTimeAbove, valid(timeEntry) ? CString(m_pUnitsFormatter->FormatTime(timeEntry->GetTime()).c_str()) : invalid,
                  valid(timeEntry) && alarm(timeEntry, 1 | 2 | 4 | 8));
        if (m_shown[kPeak - 1])
            write(kPeak, valid(peakEntry) ? CString(m_pUnitsFormatter->FormatTemperature(peakEntry->GetMaximum()).c_str()) : invalid,
                  valid(peakEntry) && alarm(peakEntry, 1 | 256));
        if (m_shown[kRisingSlope - 1])
            write(kRisingSlope,
                  valid(slopeEntry) ? CString(m_pUnitsFormatter->FormatSlope(slopeEntry->GetSteepestRise()).c_str()) : invalid,
                  valid(slopeEntry) && alarm(slopeEntry, 1));
        // Uses the same entry as the slope column but other alarm bits, so the slope can fail
        // while its time passes.
        if (m_shown[kRisingSlopeTime - 1])
            write(kRisingSlopeTime,
                  valid(slopeEntry) ? CString(m_pUnitsFormatter->FormatTime(slopeEntry->GetSteepestRiseTime()).c_str()) : invalid,
                  valid(slopeEntry) && alarm(slopeEntry, 4 | 8));
        if (m_shown[kFallingSlope - 1])
            write(kFallingSlope,
                  valid(slopeEntry) ? CString(m_pUnitsFormatter->FormatSlope(slopeEntry->GetSteepestFall()).c_str()) : invalid,
                  valid(slopeEntry) && alarm(slopeEntry, 2));
        if (m_shown[kBandSlope - 1]) {
            bool marked = false;
            // A fall is looked at only if no rise was found. The mark is set for a partial result,
            // for a rise from a peak and for a fall from a valley.
            if (riseFallEntry != nullptr) {
                if (riseFallEntry->IsRiseFound())
                    marked = riseFallEntry->IsPartial() != 0 || riseFallEntry->IsRiseFromPeak() != 0;
                else if (riseFallEntry->IsFallFound())
                    marked = riseFallEntry->IsPartial() != 0 || riseFallEntry->IsFallFromValley() != 0;
            }
            CString text = invalid;
            // The star is added to a valid slope only, so the invalid text never carries it.
            if (valid(bandEntry)) {
                text = m_pUnitsFormatter->FormatSlope(bandEntry->GetOverallSlope()).c_str();
                if (marked)
                    text += "*";
            }
            write(kBandSlope, text, false);
        }
    });
}
