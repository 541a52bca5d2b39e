/*
 * Lays out and fills a table of ramp rates by time period and of nominal cure times, with the
 * temperature probes either down the rows or across the columns. FillGrid and UpdateValues both
 * start with Prepare, which caches the recipe's parameters, the probe order and two display
 * switches that the later steps read without testing again. A fill sets sizes, headings and probe
 * buttons in Fill, which then calls WriteValues; an update passes only WriteValues to
 * RefreshForCalculation. Fill and WriteValues each work out cell positions from the same period
 * count and switches, so a layout change in one has to be made in the other.
 */
#include "kalvix/analysisui/ui/result_grids/analysis_ramp_up_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/ramp_up_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/run/vekfile.h"

namespace {
constexpr int kRampUpType = 26;
// One width list serves both layouts. With probes in rows, entry 0 is the probe column, 1 a period
// column, 6 the column of a single period, 5 the column shown without periods and 2 the nominal
// cure; with probes in columns, 3 is the heading column and 4 a probe column.
constexpr unsigned IDS_RAMP_WIDTHS = 33431;
constexpr unsigned IDS_RAMP_RATE_TITLE = 33432;
constexpr unsigned IDS_RAMP_PERIOD_ROWS = 33485;
constexpr unsigned IDS_RAMP_PERIOD_COLUMNS = 33488;
constexpr unsigned IDS_RAMP_NOMINAL = 33486;
constexpr unsigned IDS_RAMP_NO_PERIODS = 33494;
constexpr unsigned IDS_RAMP_NOMINAL_ROWS = 33640;
constexpr unsigned IDS_RAMP_NOMINAL_COLUMNS = 33916;
// These two are bits of GetAlarmFlags and are tested with &, so one result may carry both.
constexpr unsigned kRampRateAlarm = 1;
constexpr unsigned kNominalCureAlarm = 2;
} // namespace

CAnalysisRampUpGrid::CAnalysisRampUpGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                         CAnalysisViewOptions* viewOptions, QObject* notifyWnd)
    : CAnalysisGrid(owner, probeColours, viewOptions, notifyWnd)
{
    m_bProbeLabels = 1;
}

// Returns false, and so stops a fill or an update before it touches a cell, unless owner, run,
// formatter, display options and ramp-up parameters are all there. The methods below use those
// pointers unchecked.
bool CAnalysisRampUpGrid::Prepare()
{
    const CAnalysis* analysis = m_pOwner != nullptr ? m_pOwner->GetAnalysis() : nullptr;
    if (analysis == nullptr || m_pVekfile == nullptr || m_pUnitsFormatter == nullptr ||
        analysis->GetDisplayOptions() == nullptr)
        return false;
    m_pParameters = dynamic_cast<CRampUpAnalysisParameters*>(FindRecipeParameters(kRampUpType));
    if (m_pParameters == nullptr)
        return false;
    const CAnalysisDisplayOptions* options = analysis->GetDisplayOptions();
    m_nProbeOrder = options->GetSortBy();
    m_bRates = options->GetSwitch(CRampUpAnalysisDisplayOptions::kShowRampRate) != 0;
    m_bNominal = options->GetSwitch(CRampUpAnalysisDisplayOptions::kShowNominalCure) != 0;
    return true;
}

CString CAnalysisRampUpGrid::PeriodHeading(int period, bool probesInRows) const
{
    // Periods are stored as lengths, so the start is the sum of the lengths before this one. With
    // lengths of 60, 30 and 45 seconds, period 3 adds the first two and runs from 90 to 135
    // seconds; for period 1 the loop does not run and the start is 0.
    long long start = 0;
    for (int k = 0; k + 1 < period; ++k)
        start += m_pParameters->GetTimePeriod(k).GetMilliseconds();
    const long long end = start + m_pParameters->GetTimePeriod(period - 1).GetMilliseconds();
    CString number;
    number.Format("%d", period);
    return FillArguments(LoadText(probesInRows ? IDS_RAMP_PERIOD_ROWS : IDS_RAMP_PERIOD_COLUMNS),
                         {number, CString(m_pUnitsFormatter->FormatTime(start).c_str()),
                          CString(m_pUnitsFormatter->FormatTime(end).c_str())});
}

// Period and index count from 0 here, while PeriodHeading counts periods from 1. The result is
// null when the position has no analysis or its results are of another type.
const CRampUpResult* CAnalysisRampUpGrid::FindRampRateResult(int position, int period, int index, int probeOrder)
{
    int runIndex = -1, resultIndex = 0;
    const CAnalysis* analysis = FindPositionAnalysis(position, probeOrder, runIndex, resultIndex);
    const auto* results = analysis != nullptr ? dynamic_cast<const CRampUpAnalysisResults*>(analysis->GetResults()) : nullptr;
    return results != nullptr ? results->GetEntry(resultIndex, period, index) : nullptr;
}

const CTimeAtMeasurementResult* CAnalysisRampUpGrid::FindNominalCureResult(int position, int index, int probeOrder)
{
    int runIndex = -1, resultIndex = 0;
    const CAnalysis* analysis = FindPositionAnalysis(position, probeOrder, runIndex, resultIndex);
    const auto* results = analysis != nullptr ? dynamic_cast<const CRampUpAnalysisResults*>(analysis->GetResults()) : nullptr;
    // The cure times live in an analysis nested in the ramp-up results. Its results are read with
    // the same resultIndex that was found for the ramp-up analysis, so both must list the probes
    // in the same order.
    const CTimeAtMeasurementAnalysis* cure = results != nullptr ? results->GetCureAnalysis() : nullptr;
    const auto* times = cure != nullptr ? dynamic_cast<const CTimeAtMeasurementAnalysisResults*>(cure->GetResults()) : nullptr;
    return times != nullptr ? times->GetResult(resultIndex, 0, index) : nullptr;
}

void CAnalysisRampUpGrid::FillGrid()
{
    if (Prepare())
        FillWholeRunGrid(*m_pParameters, [&](bool probesInRows) { Fill(probesInRows); });
}

// Returns 0 when there is nothing to refresh from and 1 after a refresh. Sizes and headings stay
// as the last fill left them.
int CAnalysisRampUpGrid::UpdateValues()
{
    if (!Prepare())
        return 0;
    RefreshForCalculation(*m_pParameters, {1}, [&](bool probesInRows) { WriteValues(probesInRows, true); });
    return 1;
}

void CAnalysisRampUpGrid::Fill(bool probesInRows)
{
    const int n = m_pParameters->GetTimePeriodCount();
    // An empty period list still takes one line, which holds the notice that no periods are
    // selected; m is therefore at least 1 and is used for positions, while n decides what is
    // written.
    const int m = n > 0 ? n : 1;
    const int d = m_pVekfile->CountProbesOfType(0, true);
    SetRowCount(0, 0);
    SetColCount(0, 0);
    const CString invalid(m_pUnitsFormatter->GetInvalidValueText().c_str());
    const CString slope(m_pUnitsFormatter->GetSlopeDisplayUnitText().c_str());
    const CString nominal = FillArguments(LoadText(probesInRows ? IDS_RAMP_NOMINAL_ROWS : IDS_RAMP_NOMINAL_COLUMNS),
                                          {CString(m_pUnitsFormatter->FormatDegreesC(m_pParameters->GetNominalCureTemperature()).c_str()),
                                           CString(m_pUnitsFormatter->GetTemperatureUnitText().c_str()),
                                           CString(TimeUnitLabel(*m_pUnitsFormatter).c_str())});
    const CString noPeriods = LoadText(IDS_RAMP_NO_PERIODS).IsEmpty() ? CString("No Time Periods Selected") : LoadText(IDS_RAMP_NO_PERIODS);
    const CString nominalTitle = LoadText(IDS_RAMP_NOMINAL).IsEmpty() ? CString("Nominal Cure") : LoadText(IDS_RAMP_NOMINAL);
    CString one;
    one.Format("%d", 1);
    if (probesInRows) {
        // With rates and nominal cure both on, two columns follow the periods: a spacer and the
        // cure time. Three periods give 5 columns: rates in 1 to 3, the spacer in 4, the cure time
        // in 5.
        const int columns = m_bRates ? m + (m_bNominal ? 2 : 0) : (m_bNominal ? 1 : 0);
        // The count leaves out row 0. Rows 0 and 1 are headings, so d probes occupy rows 2 to d +
        // 1.
        SetRowCount(static_cast<ROWCOL>(d + 1), 0);
        SetColCount(static_cast<ROWCOL>(columns), 0);
        ClearGrid(this);
        HideAllCells(this, false);
        MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
        SetCoveredCellsRowCol(0, 0, 1, 0, 0);
        SetRowHeight(0, 15);
        SetRowHeight(1, 35);
        SetColWidth(0, ResourceListInt(IDS_RAMP_WIDTHS, 0, 70));
        if (m_bRates && n > 0) {
            MakeCellStatic(0, 1, FormatText(IDS_RAMP_RATE_TITLE, slope).GetString());
            SetCoveredCellsRowCol(0, 1, 0, static_cast<ROWCOL>(n), 0);
            for (int k = 1; k <= n; ++k) {
                MakeCellStatic(1, static_cast<DWORD>(k), PeriodHeading(k, true).GetString());
                SetColWidth(k, ResourceListInt(IDS_RAMP_WIDTHS, n == 1 ? 6 : 1, 110));
            }
        } else if (m_bRates) {
            MakeCellStatic(0, 1, noPeriods.GetString());
            // Without periods the heading of period 1 is kept, with the invalid text for its start
            // and end.
            MakeCellStatic(1, 1, FillArguments(LoadText(IDS_RAMP_PERIOD_ROWS), {one, invalid, invalid}).GetString());
            SetColWidth(1, ResourceListInt(IDS_RAMP_WIDTHS, 5, 130));
        }
        if (m_bNominal) {
            const int column = m_bRates ? m + 2 : 1;
            if (m_bRates)
                MakeSpacerBlock(0, m + 1, d + 1, m + 1, this);
            MakeCellStatic(0, static_cast<DWORD>(column), nominalTitle.GetString());
            MakeCellStatic(1, static_cast<DWORD>(column), nominal.GetString());
            SetColWidth(column, ResourceListInt(IDS_RAMP_WIDTHS, 2, 110));
        }
        if (columns > 0)
            SetCellsHorizontalAlignment(1, 1, 1, static_cast<DWORD>(columns), 1);
        if (d > 0 && columns > 0)
            SetCellsHorizontalAlignment(2, 1, static_cast<DWORD>(d + 1), static_cast<DWORD>(columns), 2);
    } else {
        // Each group has a title row here, and there is no spacer. Three periods with both groups
        // on give 6 rows: title 1, periods 2 to 4, cure title 5, cure time 6.
        const int rows = (m_bRates ? m + 1 : 0) + (m_bNominal ? 2 : 0);
        SetRowCount(static_cast<ROWCOL>(rows), 0);
        SetColCount(static_cast<ROWCOL>(d), 0);
        ClearGrid(this);
        HideAllCells(this, false);
        MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
        SetRowHeight(0, 50);
        SetColWidth(0, ResourceListInt(IDS_RAMP_WIDTHS, 3, 160));
        for (int c = 1; c <= d; ++c)
            SetColWidth(c, ResourceListInt(IDS_RAMP_WIDTHS, 4, 80));
        // A title is written in column 0 and merged across the probe columns.
        auto title = [&](int row, const CString& text) {
            MakeCellStatic(static_cast<DWORD>(row), 0, text.GetString());
            SetCoveredCellsRowCol(static_cast<ROWCOL>(row), 0, static_cast<ROWCOL>(row), static_cast<ROWCOL>(d), 0);
            SetCellHorizontalAlignment(static_cast<DWORD>(row), 0, 1);
            SetCellTextFormatting(static_cast<DWORD>(row), 0, 1);
        };
        if (m_bRates) {
            title(1, n > 0 ? FormatText(IDS_RAMP_RATE_TITLE, slope) : noPeriods);
            if (n > 0)
                for (int k = 1; k <= n; ++k)
                    MakeCellStatic(static_cast<DWORD>(k + 1), 0, PeriodHeading(k, false).GetString());
            else
                MakeCellStatic(2, 0, FillArguments(LoadText(IDS_RAMP_PERIOD_COLUMNS), {one, invalid, invalid}).GetString());
        }
        if (m_bNominal) {
            const int row = m_bRates ? m + 2 : 1;
            title(row, nominalTitle);
            MakeCellStatic(static_cast<DWORD>(row + 1), 0, nominal.GetString());
        }
        if (d > 0 && rows > 0)
            SetCellsHorizontalAlignment(1, 1, static_cast<DWORD>(rows), static_cast<DWORD>(d), 2);
    }
    AddProbeButtons({.grid = this, .probesInRows = probesInRows ? 1 : 0, .firstRow = probesInRows ? 2 : 0,
                     .firstCol = probesInRows ? 0 : 1, .probeOrder = m_nProbeOrder, .includeOverlays = 1,
                     .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    // Sizes and headings have to be in place first, because WriteValues takes its last line from
    // the grid's own row or column count.
    WriteValues(probesInRows, false);
    FinishProbeLayout(probesInRows, probesInRows ? 2 : 1, m_nProbeOrder, probesInRows);
    // Done last, when the heading column holds its final texts.
    if (!probesInRows)
        AutoSizeColumn(this, 0);
}

void CAnalysisRampUpGrid::WriteValues(bool probesInRows, bool refreshing)
{
    const int n = m_pParameters->GetTimePeriodCount();
    const int m = n > 0 ? n : 1;
    const CString invalid(m_pUnitsFormatter->GetInvalidValueText().c_str());
    const int lastLine = probesInRows ? GetRowCount() : GetColCount();
    // A line is a probe's row or column and at is the place of the value along it, so the code
    // below needs no separate branch for writing in each layout.
    auto write = [&](int line, int at, const CString& text, bool failed) {
        const int row = probesInRows ? line : at;
        const int col = probesInRows ? at : line;
        SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)), text, gxOverride, 0);
        SetPassFailStyle(this, row, col, failed);
    };
    ForEachProbeLine(m_nProbeOrder, 0, probesInRows ? 2 : 1, lastLine, refreshing, [&](int position, int line, CProbeResult* probe) {
        // A disabled probe keeps its line but gets no values; the probes after it do not move up.
        if (!probe->IsEnabled())
            return;
        if (m_bRates && n == 0)
            write(line, probesInRows ? 1 : 2, invalid, false);
        // The loop counts from 1 like the headings, and the lookup takes k - 1. With probes in
        // columns the title row pushes each value one further, to k + 1.
        for (int k = 1; m_bRates && k <= n; ++k) {
            const CRampUpResult* result = FindRampRateResult(position, k - 1, 0, m_nProbeOrder);
            const bool valid = result != nullptr && result->IsValid();
            // An alarm counts only for a valid result; a cell with the invalid text is not marked
            // as failed.
            write(line, probesInRows ? k : k + 1, valid ? CString(m_pUnitsFormatter->FormatSlope(result->GetRate()).c_str()) : invalid,
                  valid && (result->GetAlarmFlags() & kRampRateAlarm) != 0);
        }
        if (m_bNominal) {
            const CTimeAtMeasurementResult* result = FindNominalCureResult(position, 0, m_nProbeOrder);
            const bool valid = result != nullptr && result->IsValid();
            // Matches the positions in Fill: with three periods and rates on, column 5 or row 6;
            // without rates, column 1, or row 2 below the title.
            const int at = probesInRows ? (m_bRates ? m + 2 : 1) : (m_bRates ? m + 3 : 2);
            write(line, at, valid ? CString(m_pUnitsFormatter->FormatTime(result->GetFirstTime().GetMilliseconds()).c_str()) : invalid,
                  valid && (result->GetAlarmFlags() & kNominalCureAlarm) != 0);
        }
    });
}
