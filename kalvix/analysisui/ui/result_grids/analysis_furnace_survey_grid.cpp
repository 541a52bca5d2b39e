/*
 * Builds the result grid of one survey set point: a block of fixed rows with a column per
 * temperature probe and, if switched on, a table of readings over time below it. FillGrid finds
 * the parameters and counts the columns, then BuildSurvey writes the cells, fetching the probes'
 * figures through GetSurveyResult. SurveyPlaces gives the probe order that the counts, the result
 * lookup and the table columns share. The probe loop also notes the first and last probe with a
 * valid result; the arrow of row 11 and the table's time snapping depend on them, so both must
 * come after it. A later change of width refits just the wrapped texts.
 */
#include "kalvix/analysisui/ui/result_grids/analysis_furnace_survey_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/furnace_survey_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/run_corrections.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

namespace {

constexpr unsigned IDS_SURVEY_CORNER = 33828;
// A list of widths: item 0 is for the heading column, item 1 for the probe columns. BuildSurvey
// passes 150 and 80 as the fallbacks.
constexpr unsigned IDS_SURVEY_WIDTHS = 33831;
constexpr unsigned IDS_SURVEY_CLASS_FORMAT = 24074;
constexpr unsigned IDS_SURVEY_TABLE_HEADER = 33833;
constexpr unsigned IDS_SURVEY_TIME_OF_DAY = 33145;
constexpr unsigned IDS_SURVEY_TABLE_CUT = 33835;
// A COLORREF holds its bytes as blue, green, red from the top, so this is a dark blue and not a
// dark red.
constexpr COLORREF kSurveyMarkColour = 0x800000;
// The type under which FillGrid looks up the parameters and GetSurveyResult the analysis of an
// overlay; the two must agree.
constexpr int kSurveyGridAnalysisType = 18;

// The headings of rows 1 to 13 and what fills their placeholders: 0 none,
// 1 the temperature unit, 2 the time unit, 3 the set point and the unit.
struct SSurveyRow
{
    unsigned heading;
    int placeholder;
};
// The index is the grid row, so entry 0 merely fills the place of the corner row. The order is
// tied to the row numbers written out in BuildSurvey and to the display switches, as row r is
// governed by switch r - 1, except for the verdict.
constexpr SSurveyRow kSurveyRows[CAnalysisFurnaceSurveyGrid::kResultRows + 1] = {
    {0, 0},      {24073, 0}, {33530, 1}, {33529, 1}, {33747, 1}, {33830, 1}, {33888, 1},
    {33889, 1},  {24141, 1}, {24072, 2}, {33850, 0}, {33852, 0}, {24202, 3}, {24203, 3},
    {42535, 0},
};
constexpr unsigned IDS_SURVEY_SET_POINT_FAILED = 1604;
constexpr unsigned IDS_SURVEY_SET_POINT_PASSED = 1605;

// Rounds a tie to the even digit, which std::nearbyint does in the default floating point rounding
// mode: with 0 decimals 2.5 gives 2 and 3.5 gives 4, where std::round would give 3 and 4.
double RoundHalfEven(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(value * scale) / scale;
}

} // namespace

CAnalysisFurnaceSurveyGrid::CAnalysisFurnaceSurveyGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                                       CAnalysisViewOptions* viewOptions, QObject* notifyWnd)
    : CAnalysisGrid(owner, probeColours, viewOptions, notifyWnd)
{
}

// Counts the times from the start of the window on, both ends included: 60000 ms at 1000 ms gives
// 61. A remainder is dropped, so 2500 ms at 1000 ms gives 3, for 0, 1000 and 2000.
std::int64_t CAnalysisFurnaceSurveyGrid::CountTableSteps(std::int64_t windowLength, std::int64_t interval)
{
    // Keeps the division below from a zero divisor. The caller takes a negative count as no table
    // rows.
    if (interval <= 0)
        return -1;
    // An empty or reversed window counts as one interval long and so gives 2 steps.
    if (windowLength <= 0)
        windowLength = interval;
    return windowLength / interval + 1;
}

// The option numbers start at 0 for grid row 1, so callers pass row - 1. Without display options a
// row counts as switched off.
bool CAnalysisFurnaceSurveyGrid::IsShown(int option) const
{
    const CAnalysisDisplayOptions* options = m_pOwner->GetAnalysis()->GetDisplayOptions();
    return options != nullptr && options->GetSwitch(option) != 0;
}

// A probe is left out by bit 0 of its flags or by the survey's own selection. The selection counts
// runs from 0 for the base run, hence the + 1 on an index where the base run is -1. The parameters
// must have been found by FillGrid before this is called.
bool CAnalysisFurnaceSurveyGrid::TakesPart(const CProbeResult* probe, int runIndex, int probeIndex) const
{
    return probe != nullptr && (probe->GetProbeFlags() & 1) == 0 &&
           m_pSurveyParameters->IsProbeSelected(runIndex + 1, probeIndex) != 0;
}

// Keeps the places of the base run, and those of an overlay just when both it and the base run are
// multi-logger runs; an ordinary overlay gets no columns here. The position in this list is what
// GetSurveyResult takes.
std::vector<CAnalysisGrid::SProbePlace> CAnalysisFurnaceSurveyGrid::SurveyPlaces() const
{
    std::vector<SProbePlace> places;
    for (const SProbePlace& place : ListProbePlaces(1)) {
        const CVekfile* run = place.runIndex < 0 ? m_pVekfile : m_pVekfile->GetOverlay(place.runIndex);
        if (place.runIndex < 0 || (m_pVekfile->IsMultiLoggerRun() && run != nullptr && run->IsMultiLoggerRun()))
            places.push_back(place);
    }
    return places;
}

// Returns before anything is built if the analysis, the run, its recipe or the survey parameters
// are lacking, or if no set point is defined.
void CAnalysisFurnaceSurveyGrid::FillGrid()
{
    const CAnalysis* analysis = m_pOwner != nullptr ? m_pOwner->GetAnalysis() : nullptr;
    if (analysis == nullptr || m_pVekfile == nullptr || m_pVekfile->GetProcessFile() == nullptr ||
        m_pVekfile->GetProcessFile()->GetRecipe() == nullptr)
        return;
    // The cast gives null for parameters of another class, which the next test treats like
    // parameters that were not found.
    m_pSurveyParameters = dynamic_cast<CFurnaceSurveyAnalysisParameters*>(
        m_pVekfile->GetProcessFile()->GetRecipe()->FindAnalysisParameters(kSurveyGridAnalysisType, analysis->GetInstance()));
    if (m_pSurveyParameters == nullptr || m_pSurveyParameters->GetSetPointCount() == 0)
        return;
    // Counted afresh on each fill and before BuildSurvey, which takes its number of columns from
    // the temperature probes alone.
    m_nProbeCount = 0;
    m_nTemperatureProbeCount = 0;
    for (const SProbePlace& place : SurveyPlaces()) {
        ++m_nProbeCount;
        if (place.probe != nullptr && place.probe->GetMeasurementType() == 0)
            ++m_nTemperatureProbeCount;
    }
    FillUnderLock([&] { BuildSurvey(this); });
}

// Turns a position in SurveyPlaces into the probe's result for the current set point. The outputs
// are reset first, so a position out of range leaves -1, -1 and null. The results of the run may
// be found while the probe's own result is null, so callers must test the returned pointer.
const CFurnaceSurveyResult* CAnalysisFurnaceSurveyGrid::GetSurveyResult(int position, int& runIndex, int& probeIndex,
                                                                        const CFurnaceSurveyAnalysisResults*& results)
{
    results = nullptr;
    runIndex = -1;
    probeIndex = -1;
    const std::vector<SProbePlace> places = SurveyPlaces();
    if (position < 0 || position >= static_cast<int>(places.size()))
        return nullptr;
    const SProbePlace& place = places[static_cast<size_t>(position)];
    runIndex = place.runIndex;
    probeIndex = place.local;
    const CAnalysis* analysis = nullptr;
    // The base run's figures come from the analysis this grid belongs to. An overlay carries its
    // own, and the search stops at the first of its results sets that holds a survey analysis.
    if (runIndex < 0) {
        analysis = m_pOwner->GetAnalysis();
    } else if (const CVekfile* overlay = m_pVekfile->GetOverlay(runIndex)) {
        for (int s = 0; s < overlay->GetResultsSetCount() && analysis == nullptr; ++s)
            if (const CResultsSet* set = overlay->GetResultsSet(s))
                analysis = set->FindAnalysis(kSurveyGridAnalysisType, 0);
    }
    results = analysis != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisResults*>(analysis->GetResults()) : nullptr;
    // The result is addressed by its index within its own run, not by the position across the
    // runs.
    return results != nullptr ? results->GetSurveyResult(place.resultIndex, m_nSetPoint) : nullptr;
}

// Gives the grid column of a probe, counted from 1 behind the heading column. With 6 temperature
// probes in the shown base run and 4 in visible overlay 0, the probe at index 2 of overlay 1 lands
// in column 2 + 10 + 1 = 13. On failure the column stays 0, which is the heading column and no
// probe's.
bool CAnalysisFurnaceSurveyGrid::FindProbeColumn(int probeNumber, int runIndex, int& column) const
{
    column = 0;
    // Number 0 stands for no probe: the first and last probe start out with it and keep it if no
    // probe has a valid result.
    if (probeNumber == 0 || m_pVekfile == nullptr)
        return false;
    const CVekfile* run = runIndex < 0 ? m_pVekfile : m_pVekfile->GetOverlay(runIndex);
    if (run == nullptr)
        return false;
    const int index = run->FindProbeIndex(probeNumber);
    if (index < 0)
        return false;
    int before = 0;
    if (runIndex >= 0) {
        // A base run or overlay that is not shown adds nothing to the offset.
        if (m_pVekfile->IsBaseRunShown())
            before += m_pVekfile->CountProbesOfType(0);
        for (int i = 0; i < runIndex; ++i)
            if (const CVekfile* overlay = m_pVekfile->GetOverlay(i); overlay != nullptr && m_pVekfile->IsOverlayVisible(i))
                before += overlay->CountProbesOfType(0);
    }
    column = index + before + 1;
    return true;
}

const CMeasurementCorrection* CAnalysisFurnaceSurveyGrid::GetRunCorrection(const CVekfile* run, int runIndex,
                                                                           int kind) const
{
    return FindRunCorrection(run, runIndex, kind);
}

// Works in a fixed order: the rows and headings, the values per probe, the values across the
// probes, the verdict, the table, then shading, alignment and fitting. The later steps overwrite
// styles or use widths set by the earlier ones, so moving a step changes the outcome.
void CAnalysisFurnaceSurveyGrid::BuildSurvey(CGXGrid* grid)
{
    const CAnalysisView* view = GetAnalysisView();
    const CUnitsFormatter* units = view != nullptr ? view->GetUnitsFormatter() : nullptr;
    const CAnalysis* analysis = m_pOwner->GetAnalysis();
    const auto* results = dynamic_cast<const CFurnaceSurveyAnalysisResults*>(analysis->GetResults());
    const auto* options = dynamic_cast<const CFurnaceSurveyAnalysisDisplayOptions*>(analysis->GetDisplayOptions());
    const CFurnaceSurveyAnalysisSetPoint* setPoint =
        m_nSetPoint >= 0 ? m_pSurveyParameters->GetSetPoint(m_nSetPoint) : nullptr;
    // Tested before the first change to the grid in this function, so a lacking part does not
    // leave it half built.
    if (units == nullptr || results == nullptr || options == nullptr || setPoint == nullptr)
        return;
    // Kept in Celsius for the whole function; the formatter converts it for display, and the
    // correction rows subtract it from a corrected Celsius value.
    const double sp = setPoint->GetSetPointTemperature().GetCelsius();
    // May be 0. The grid then has no column 1, which is why the cells that span the probes are
    // guarded by n > 0.
    const int n = m_nTemperatureProbeCount;

    // Every cell is a marker cell; rows 0 to 13 and the probe columns.
    grid->GetStylesMap()->GetStandardStyle().SetControl(GX_IDS_CTRL_MARKER);
    grid->SetMarkerCellDefaults(0, 2, 1, 1, 1);
    // Brings the grid back to the fixed rows, so a readings table from an earlier fill is gone
    // before a new one is appended.
    grid->SetRowCount(kResultRows, 0);
    grid->SetColCount(static_cast<ROWCOL>(n), 0);
    ClearGrid(grid);
    const CString temperature(units->GetTemperatureUnitText().c_str());
    const CString spText(units->FormatTemperature(sp).c_str());
    grid->MakeCellStatic(0, 0, LoadText(IDS_SURVEY_CORNER).GetString());
    const int kinds[2] = {0, 1};
    bool corrections[2] = {false, false};
    // Correction kind k belongs to row 12 + k. The row can show just when at least one counted run
    // has such a correction.
    for (int k : kinds)
        corrections[k] = m_pVekfile->CountRunsWithCorrection(k, m_pVekfile->IsMultiLoggerRun(), true,
                                                            m_pVekfile->IsMultiLoggerRun()) > 0;
    for (int row = 1; row <= kResultRows; ++row) {
        const SSurveyRow& entry = kSurveyRows[row];
        CString heading = LoadText(entry.heading);
        if (entry.placeholder == 1)
            heading = FillArguments(heading, {temperature});
        else if (entry.placeholder == 2)
            heading = FillArguments(heading, {CString(TimeUnitLabel(*units).c_str())});
        else if (entry.placeholder == 3)
            heading = FillArguments(heading, {spText, temperature});
        grid->MakeCellStatic(static_cast<DWORD>(row), 0, heading.GetString());
        // The verdict has no switch of its own: it is always there.
        bool shown = row == kVerdictRow || IsShown(row - 1);
        if (row == 12)
            shown = shown && corrections[0];
        if (row == 13)
            shown = shown && corrections[1];
        // A row switched off is hidden and not removed, so the row numbers used throughout this
        // class stay valid.
        grid->HideRows(static_cast<ROWCOL>(row), static_cast<ROWCOL>(row), shown ? FALSE : TRUE, 0);
        // These rows hold one value for the whole survey, so their cell in column 1 covers the
        // probe columns. Rows 6, 9 and 11 also become ranges whose ends point at two probes; the
        // classes and the verdict are plain text.
        if (shown && n > 0 && (row == 1 || row == 6 || row == 9 || row == 11 || row == kVerdictRow)) {
            grid->SetCoveredCellsRowCol(static_cast<ROWCOL>(row), 1, static_cast<ROWCOL>(row), static_cast<ROWCOL>(n), 0);
            if (row != 1 && row != kVerdictRow)
                grid->MakeCellAHorizontalRange(static_cast<DWORD>(row), 1, 0, 0, "");
            if (row == 11)
                grid->SetHorizontalRangeArrowHeads(11, 1, TRUE);
        }
    }
    grid->EnableCells(DWORD(0), DWORD(0), DWORD(kResultRows), DWORD(0), FALSE);
    // The overlays get buttons under the same multi-logger condition that SurveyPlaces applies, so
    // that buttons and values stay in step.
    AddProbeButtons({.grid = grid, .probesInRows = 0, .firstRow = 0, .firstCol = 1, .probeOrder = 1,
                     .includeOverlays = m_pVekfile->IsMultiLoggerRun() ? 1 : 0, .measurementType = 0,
                     .unitKind = 0, .unitOnSecondLine = 0});
    grid->SetRowHeight(0, 50);
    grid->SetColWidth(0, ResourceListInt(IDS_SURVEY_WIDTHS, 0, 150));
    for (int c = 1; c <= n; ++c)
        grid->SetColWidth(c, ResourceListInt(IDS_SURVEY_WIDTHS, 1, 80));

    const CString invalid(units->GetInvalidValueText().c_str());
    const CFurnaceSurveyOverallResult* overall = results->GetOverallResult(m_nSetPoint);
    const bool overallValid = overall != nullptr && overall->IsValid();
    // The last argument asks for a leading plus on zero and positive values. Row 5, a spread
    // without a sign, cuts that character off again.
    auto signedDifference = [&](double value) {
        std::string text;
        units->FormatTemperatureDifferenceEx(text, value, true, value >= 0.0);
        return CString(text.c_str());
    };
    const CString maximumText = overallValid ? signedDifference(overall->m_dHighestMaximumDeviation) : CString();
    const CString minimumText = overallValid ? signedDifference(overall->m_dLowestMinimumDeviation) : CString();
    // Must be reset before the probe loop, which takes number 0 as no valid probe met yet. A run
    // index of -1 means the base run, so the number and not the run tells whether a probe was
    // found.
    m_nFirstProbeNumber = m_nLastProbeNumber = 0;
    m_nFirstProbeRun = m_nLastProbeRun = -1;
    const CString zero(units->FormatTemperatureDifference(0.0).c_str());
    const int decimals = units->GetTemperatureDecimals();
    const bool celsius = units->GetTemperatureUnit() == 0;
    // Switches the mean, the capability figures and the corrections to rounding ties to even
    // before they are formatted.
    const bool rounding = view->GetViewOptions() != nullptr && view->GetViewOptions()->m_bRoundAccordingToASTME29;
    // The fail style is a value outside the set point's tolerance, by the
    // printed tables' rule, whichever checks are on.
    auto write = [&](int row, int col, const CString& text, bool outside) {
        // A row that is not shown is left without text and style. The test by switch holds for the
        // rows passed here, 2 to 10, where row r has switch r - 1.
        if (!IsShown(row - 1) || grid->IsRowHidden(static_cast<ROWCOL>(row)))
            return;
        grid->SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)), text, gxOverride, 0);
        SetPassFailStyle(grid, row, col, outside);
    };

    const std::vector<SProbePlace> places = SurveyPlaces();
    int column = 0;
    int selected = 0;
    for (int position = 0; position < static_cast<int>(places.size()); ++position) {
        const SProbePlace& place = places[static_cast<size_t>(position)];
        CProbeResult* probe = place.probe;
        if (probe == nullptr || probe->GetMeasurementType() != 0)
            continue;
        // Counted before the test for a switched-off probe, since such a probe keeps its column.
        // Moving the increment below that test would shift the values of the probes after it to
        // the left.
        ++column;
        if (!probe->IsEnabled())
            continue;
        int runIndex = -1, probeIndex = -1;
        const CFurnaceSurveyAnalysisResults* own = nullptr;
        const CFurnaceSurveyResult* result = GetSurveyResult(position, runIndex, probeIndex, own);
        // A probe outside the survey keeps its column too, with rows 2 to 5 merged into one empty
        // cell. It is not counted as selected and gets no correction values.
        if (!TakesPart(probe, runIndex, probeIndex)) {
            grid->SetCoveredCellsRowCol(2, static_cast<ROWCOL>(column), 5, static_cast<ROWCOL>(column), 0);
            continue;
        }
        ++selected;
        if (result != nullptr && result->IsValid()) {
            // Set once, by the first valid probe in column order, while the last probe below is
            // overwritten by each further valid one. With a single valid probe both name the same
            // probe.
            if (m_nFirstProbeNumber == 0) {
                m_nFirstProbeNumber = probe->GetProbeNumber();
                m_nFirstProbeRun = runIndex;
            }
            m_nLastProbeNumber = probe->GetProbeNumber();
            m_nLastProbeRun = runIndex;
            const SSurveyValuesOutside outside = SurveyValuesOutsideTolerance(*setPoint, *result);
            write(2, column, CString(units->FormatDegreesC(result->GetMinimum()).c_str()), outside.minimum);
            write(3, column, CString(units->FormatDegreesC(result->GetMaximum()).c_str()), outside.maximum);
            double mean = result->GetAverage();
            // The tie has to be judged in the unit on display, so the mean is converted, rounded
            // and converted back for the formatter. In Fahrenheit with 0 decimals, 102.5 °C is
            // 216.5 °F, which becomes 216 °F and goes back as about 102.22 °C.
            if (rounding) {
                const double shown = celsius ? mean : mean * 9.0 / 5.0 + 32.0;
                const double rounded = RoundHalfEven(shown, decimals);
                mean = celsius ? rounded : (rounded - 32.0) * 5.0 / 9.0;
            }
            write(4, column, CString(units->FormatTemperature(mean).c_str()), outside.average);
            write(5, column, signedDifference(result->GetSpread()).Mid(result->GetSpread() >= 0.0 ? 1 : 0), false);
            write(7, column, signedDifference(result->GetMaximumDeviation()) + " " + signedDifference(result->GetMinimumDeviation()),
                  outside.deviation);
            // Row 8 is filled just for probes that hold or share an extreme of the survey; another
            // valid probe leaves its cell blank.
            if (overallValid) {
                const SProbeNumberOverlayIndexPair self{probe->GetProbeNumber(), runIndex};
                CString text;
                bool extremeOutside = false;
                // Ties are matched by probe number and run together, since probes of two loggers
                // can bear the same number.
                for (const auto& tie : overall->m_highestMaximumTies)
                    if (tie == self) {
                        text = maximumText;
                        extremeOutside = IsSurveyDeviationOutsideTolerance(*setPoint, overall->m_dHighestMaximumDeviation);
                    }
                for (const auto& tie : overall->m_lowestMinimumTies)
                    if (tie == self) {
                        // A probe that holds both extremes shows the two texts with a space
                        // between them, and the cell fails if either deviation is outside.
                        text += (text.IsEmpty() ? "" : " ") + minimumText;
                        extremeOutside = extremeOutside ||
                                         IsSurveyDeviationOutsideTolerance(*setPoint, overall->m_dLowestMinimumDeviation);
                    }
                if (!text.IsEmpty())
                    write(8, column, text, extremeOutside);
            }
            const double ppk = result->GetCpk();
            write(10, column,
                  IsUnsetValue(ppk) ? invalid
                                    : CString(units->FormatValue(rounding ? RoundHalfEven(ppk, 2) : ppk, 2).c_str()),
                  false);
        } else {
            // A probe in the survey without a valid result says so in its own rows, including row
            // 8, which would otherwise read as holding no extreme.
            for (int row : {2, 3, 4, 5, 7, 8, 10})
                write(row, column, invalid, false);
        }
        for (int k : kinds) {
            const int row = 12 + k;
            if (grid->IsRowHidden(static_cast<ROWCOL>(row)))
                continue;
            // Stands if the run has no correction of this kind, and for probes of type 7, to which
            // none is applied here.
            CString text = zero;
            const CVekfile* probeRun = runIndex < 0 ? m_pVekfile : m_pVekfile->GetOverlay(runIndex);
            if (probe->GetProbeType() != 7)
                if (const CMeasurementCorrection* correction = GetRunCorrection(m_pVekfile, runIndex, k);
                    correction != nullptr && probeRun != nullptr) {
                    // The correction shown is the corrected set point less the set point itself:
                    // 801.2 for a set point of 800 gives 1.2.
                    double d = correction->CorrectValue(probe->GetProbeNumber(), sp, false, true) - sp;
                    if (rounding)
                        d = RoundHalfEven(d, decimals);
                    // A difference is scaled without the offset of 32. Thus 1.2 in Celsius becomes
                    // 2.16, and the rounding to tenths below makes it 2.2.
                    if (!celsius)
                        d = d * 9.0 / 5.0;
                    d = std::round(d * 10.0) / 10.0;
                    text = CString(units->FormatValue(d, decimals).c_str());
                    if (d >= 0.0)
                        text = "+" + text;
                }
            grid->SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column)), text, gxOverride, 0);
            SetPassFailStyle(grid, row, column, false);
        }
    }

    if (overallValid) {
        if (!grid->IsRowHidden(1) && n > 0) {
            // The classes are joined into one text for the cell that covers the probes; the loop
            // keeps the index i, as the overall result lists its classes in the same order.
            CString classes;
            for (int i = 0; i < m_pSurveyParameters->GetClassSpecificationCount(); ++i) {
                const CFurnaceClassSpecification* specification = m_pSurveyParameters->GetClassSpecification(i);
                if (specification == nullptr)
                    continue;
                const CString name = specification->GetShownName();
                CString number;
                // A class value of 0 means that the class was not reached.
                if (overall->GetClass(i) != 0) {
                    number.Format("%d", static_cast<int>(overall->GetClass(i)));
                } else {
                    // A class not reached says what stopped it.
                    const std::string why = DescribeUnreachedClass(*m_pSurveyParameters, m_nSetPoint, i, *overall, *units);
                    number = why.empty() ? invalid : invalid + " (" + CString(why.c_str()) + ")";
                }
                classes += FillArguments(LoadText(IDS_SURVEY_CLASS_FORMAT), {name, number});
            }
            grid->SetValueRange(CGXRange(1, 1), classes, gxOverride, 0);
            SetPassFailStyle(grid, 1, 1, false);
        }
        const CString ppkText = IsUnsetValue(overall->m_dCpk)
                                    ? invalid
                                    : CString(units->FormatValue(rounding ? RoundHalfEven(overall->m_dCpk, 2) : overall->m_dCpk, 2).c_str());
        if (!grid->IsRowHidden(11) && n > 0) {
            int left = 0, right = 0;
            if (FindProbeColumn(m_nFirstProbeNumber, m_nFirstProbeRun, left) &&
                FindProbeColumn(m_nLastProbeNumber, m_nLastProbeRun, right) && left != 0 && right != 0) {
                // With one probe at both ends there is no stretch to span, and the ends become 1
                // and 1, the pair that row 9 also uses when it has no range.
                if (left == right)
                    left = right = 1;
                grid->SetHorizontalRangeLeftRight(11, 1, left, right);
                grid->SetValueRange(CGXRange(11, 1), ppkText, gxOverride, 0);
            } else {
                grid->SetHorizontalRangeLeftRight(11, 1, 0, 0);
                grid->SetValueRange(CGXRange(11, 1), invalid, gxOverride, 0);
            }
            SetPassFailStyle(grid, 11, 1, false);
        }
        if (!grid->IsRowHidden(6) && n > 0) {
            const SProbeNumberOverlayIndexPair low = overall->GetLowerExtremeProbe();
            const SProbeNumberOverlayIndexPair high = overall->GetUpperExtremeProbe();
            int left = 0, right = 0;
            // A lookup that fails, for instance for probe number 0, takes the branch below with
            // ends 0 and 0 and the invalid text.
            if (FindProbeColumn(low.m_nProbeNumber, low.m_nOverlayIndex, left) &&
                FindProbeColumn(high.m_nProbeNumber, high.m_nOverlayIndex, right)) {
                if (left == right)
                    left = right = 1;
                grid->SetHorizontalRangeLeftRight(6, 1, left, right);
                int minimumColumn = 0;
                FindProbeColumn(overall->m_lowestMinimumProbe.m_nProbeNumber, overall->m_lowestMinimumProbe.m_nOverlayIndex,
                                minimumColumn);
                // The last argument tells the cell whether its left end is the probe with the
                // lowest minimum.
                grid->SetHorizontalRangeMode(6, 1, TRUE, left == minimumColumn);
                // The maximum spread: the highest maximum less the lowest
                // minimum of the probes in the survey, over every logger of
                // a multi-logger set, as the overall result holds it.
                const double spread = overall->GetUniformity();
                std::string text;
                if (IsValidValue(spread))
                    units->FormatTemperatureDifferenceEx(text, spread, true);
                grid->SetValueRange(CGXRange(6, 1), IsValidValue(spread) ? CString(text.c_str()) : invalid, gxOverride,
                                    0);
            } else {
                grid->SetHorizontalRangeLeftRight(6, 1, 0, 0);
                grid->SetValueRange(CGXRange(6, 1), invalid, gxOverride, 0);
            }
            SetPassFailStyle(grid, 6, 1, false);
        }
        if (!grid->IsRowHidden(9) && n > 0) {
            const SProbeNumberOverlayIndexPair a = overall->m_earliestArrivalProbe;
            const SProbeNumberOverlayIndexPair b = overall->m_latestArrivalProbe;
            int left = 0, right = 0;
            // Both times can hold the marker for no arrival, and a spread worked out from it would
            // mean nothing.
            const bool set = overall->m_earliestArrival.GetMilliseconds() != CFurnaceSurveyOverallResult::kNoArrival &&
                             overall->m_latestArrival.GetMilliseconds() != CFurnaceSurveyOverallResult::kNoArrival;
            // The arrival range needs two known probes in different columns with both times set.
            // If just one probe arrived, there is no spread to show.
            if (a.m_nProbeNumber >= 0 && b.m_nProbeNumber >= 0 && FindProbeColumn(a.m_nProbeNumber, a.m_nOverlayIndex, left) &&
                FindProbeColumn(b.m_nProbeNumber, b.m_nOverlayIndex, right) && left != 0 && right != 0 && set &&
                left != right) {
                grid->SetHorizontalRangeLeftRight(9, 1, left, right);
                grid->SetHorizontalRangeMode(9, 1, TRUE, a.m_nProbeNumber < b.m_nProbeNumber);
                grid->SetValueRange(CGXRange(9, 1),
                                    CString(units->FormatTime(overall->GetArrivalSpread().GetMilliseconds()).c_str()),
                                    gxOverride, 0);
            } else {
                grid->SetHorizontalRangeLeftRight(9, 1, 1, 1);
                // The invalid text is for a survey in which probes take part but give no spread;
                // with no probe taking part the cell stays blank.
                grid->SetValueRange(CGXRange(9, 1), selected > 0 ? invalid : CString(), gxOverride, 0);
            }
            SetPassFailStyle(grid, 9, 1, false);
        }
        // Runs after the loop has given the cells their pass or fail style, so that the marks lie
        // on top of it.
        HighlightExtremeProbes(grid, *results, *options);
    } else {
        if (!grid->IsRowHidden(9) && n > 0) {
            grid->SetHorizontalRangeLeftRight(9, 1, 1, 1);
            grid->SetValueRange(CGXRange(9, 1), CString(), gxOverride, 0);
            SetPassFailStyle(grid, 9, 1, false);
        }
        if (!grid->IsRowHidden(11) && n > 0) {
            grid->SetHorizontalRangeLeftRight(11, 1, 0, 0);
            grid->SetValueRange(CGXRange(11, 1), invalid, gxOverride, 0);
            SetPassFailStyle(grid, 11, 1, false);
        }
    }
    // The verdict: passed, or failed with the rules the set point broke,
    // the same words as the printed report's.
    if (n > 0) {
        // Asked of the results directly and outside the branch for a valid overall result, so the
        // verdict appears without one as well.
        const bool failed = results->IsSetPointFailed(m_nSetPoint, m_pVekfile);
        CString verdict = LoadText(failed ? IDS_SURVEY_SET_POINT_FAILED : IDS_SURVEY_SET_POINT_PASSED);
        if (failed) {
            const std::string why =
                DescribeSetPointFailures(*results, m_nSetPoint, m_pVekfile, m_pSurveyParameters, *units);
            if (!why.empty())
                verdict += (": " + why).c_str();
        }
        grid->SetValueRange(CGXRange(kVerdictRow, 1), verdict, gxOverride, 0);
        SetPassFailStyle(grid, kVerdictRow, 1, failed);
    }
    if (IsShown(CFurnaceSurveyAnalysisDisplayOptions::kShowResults)) {
        AddResultsTable(grid, units);
        // The two extra rows are the spacer and the header of the table. They stay in place with
        // the fixed rows while the readings scroll.
        grid->SetFrozenRows(kResultRows + 2);
    }
    AutoSizeColumnRange(grid, 0, 0, kResultRows, "1000000.00", false, 15);
    // Shading: after the table, so that its values of switched-off probes
    // stay hidden too.
    column = 0;
    for (const SProbePlace& place : places) {
        if (place.probe == nullptr || place.probe->GetMeasurementType() != 0)
            continue;
        ++column;
        if (!place.probe->IsEnabled())
            ShadeDisabledProbeColumn(grid, column);
        // The cells across the probes live in column 1, so shading a switched-off first probe
        // would grey them as well. Their style and black text are put back right after that column
        // was handled.
        if (column == 1)
            for (int row : {1, 6, 9, 11})
                if (!grid->IsRowHidden(static_cast<ROWCOL>(row))) {
                    SetPassFailStyle(grid, row, 1, false);
                    grid->SetCellTextColor(static_cast<DWORD>(row), DWORD(1), RGB(0, 0, 0));
                }
    }
    if (n > 0) {
        // Covers the verdict row too, so the separate alignment of the verdict below has to come
        // after this call.
        grid->SetCellsHorizontalAlignment(2, 1, kResultRows, static_cast<DWORD>(n), 2);
        if (!grid->IsRowHidden(1)) {
            grid->SetCellTextFormatting(1, 1, 1);
            grid->SetCellHorizontalAlignment(1, 1, 0);
        }
        grid->SetCellHorizontalAlignment(kVerdictRow, 1, 0);
    }
    // After the headings' column took its width: the cells across the
    // probes end where the grid's visible part does.
    m_nSpannedColumns = 0;
    // Without probe columns the count stays 0, and resizeEvent then leaves the rows as they are.
    if (n > 0)
        FitTextAcrossProbes(grid);
    // Uses the current row and column counts, so it must follow the table for the readings to be
    // covered as well.
    grid->EnableCells(DWORD(1), DWORD(1), static_cast<DWORD>(grid->GetRowCount()), static_cast<DWORD>(grid->GetColCount()),
                      FALSE);
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
    grid->EnableCellSelection(FALSE);
}

// Chooses how many probe columns the class and verdict cells span and sets the heights of their
// rows from the text. Called at the end of a fill and again on a change of width, so it works from
// what the grid holds and can be repeated. It returns at once if the grid has no probe columns or
// lacks the fixed rows.
void CAnalysisFurnaceSurveyGrid::FitTextAcrossProbes(CGXGrid* grid)
{
    const int probeColumns = std::min(m_nTemperatureProbeCount, static_cast<int>(grid->GetColCount()));
    if (probeColumns <= 0 || static_cast<long long>(grid->GetRowCount()) < static_cast<long long>(kVerdictRow))
        return;
    // The furnace classes (with what stopped a class not reached) and the
    // verdict wrap in their cells, and their rows grow to their lines: every
    // rule the set point broke is read whole. In a grid narrower than its
    // probes' columns a cell spans those it shows; a text wrapped past the
    // visible edge would be cut there.
    const int visible = grid->GetGridRect().Width() - grid->GetColWidth(0);
    int columns = 0;
    int room = 0;
    for (int c = 1; c <= probeColumns; ++c) {
        const int width = grid->GetColWidth(c);
        // The first column is taken even if it is too wide, so the span is at least 1. A grid
        // without a width yet takes them all. With 350 visible and columns of 80, four are taken
        // (320), as a fifth would need 400.
        if (columns > 0 && grid->GetGridRect().Width() > 0 && room + width > visible)
            break;
        room += width;
        ++columns;
    }
    // Also tells resizeEvent that there is something to refit.
    m_nSpannedColumns = columns;
    const int line = grid->GetDefaultRowHeight();
    for (const int row : {1, kVerdictRow}) {
        if (grid->IsRowHidden(static_cast<ROWCOL>(row)))
            continue;
        // Sets the cover anew from column 1, replacing the one over the full width or that of an
        // earlier size.
        grid->SetCoveredCellsRowCol(static_cast<ROWCOL>(row), 1, static_cast<ROWCOL>(row), static_cast<ROWCOL>(columns), 0);
        grid->SetStyleRange(CGXRange(static_cast<ROWCOL>(row), 1), CGXStyle().SetWrapText(TRUE), gxOverride, 0);
        constexpr int kMargins = 8;
        const int text = CalcGridCellTextWidth(grid, row, 1, TRUE);
        if (line <= 0)
            continue;
        // One line more than the widths ask: words do not break where the
        // line is full.
        const int lines = room <= kMargins || text <= room - kMargins ? 1 : text / (room - kMargins) + 2;
        // With a room of 320 and a text 900 wide, the usable width is 312 and 900 / 312 + 2 gives
        // 4 lines. A text that fits keeps a single line.
        grid->SetRowHeight(row, lines * line);
    }
}

// The base class handles the event first, so the refit measures the grid at its new size. A change
// of height alone does not affect the wrapping and is passed over.
void CAnalysisFurnaceSurveyGrid::resizeEvent(QResizeEvent* event)
{
    CAnalysisGrid::resizeEvent(event);
    if (m_nSpannedColumns > 0 && event->size().width() != event->oldSize().width()) {
        FitTextAcrossProbes(this);
        Redraw();
    }
}

// Marks, in the rows of minimum, maximum, spread and deviation, the probe that holds the survey's
// extreme. A row that is switched off, or a probe that has no column, gets no mark.
void CAnalysisFurnaceSurveyGrid::HighlightExtremeProbes(CGXGrid* grid, const CFurnaceSurveyAnalysisResults& results,
                                                        const CFurnaceSurveyAnalysisDisplayOptions& options)
{
    const CFurnaceSurveyOverallResult* overall = results.GetOverallResult(m_pSurveyParameters->GetSelectedSetPoint());
    if (overall == nullptr)
        return;
    const std::pair<int, const SProbeNumberOverlayIndexPair*> marks[] = {
        {2, &overall->m_lowestMinimumProbe},
        {3, &overall->m_highestMaximumProbe},
        {5, &overall->m_largestSpreadProbe},
        {7, &overall->m_largestDeviationProbe},
    };
    for (const auto& [row, probe] : marks) {
        if (!options.GetSwitch(row - 1))
            continue;
        int column = 0;
        if (FindProbeColumn(probe->m_nProbeNumber, probe->m_nOverlayIndex, column) && column != 0) {
            grid->SetCellTextColor(static_cast<DWORD>(row), static_cast<DWORD>(column), kSurveyMarkColour);
            grid->SetCellTextFormatting(static_cast<DWORD>(row), static_cast<DWORD>(column), 1);
        }
    }
}

// Appends a spacer, a header and one row per time step below the fixed rows. The step times are
// settled first, from the window, the snapping and the interval, and the cells are filled
// afterwards. A return after the header leaves spacer and header without readings, which the
// frozen rows in BuildSurvey allow for.
void CAnalysisFurnaceSurveyGrid::AddResultsTable(CGXGrid* grid, const CUnitsFormatter* formatter)
{
    const CAnalysis* analysis = m_pOwner != nullptr ? m_pOwner->GetAnalysis() : nullptr;
    const auto* options = analysis != nullptr
                              ? dynamic_cast<const CFurnaceSurveyAnalysisDisplayOptions*>(analysis->GetDisplayOptions())
                              : nullptr;
    if (m_pSurveyParameters == nullptr || m_pVekfile == nullptr || formatter == nullptr || options == nullptr)
        return;
    const COLORREF passColour = m_pViewOptions != nullptr ? m_pViewOptions->GetPassColour() : kResultGridWhite;
    const bool restrict = options->GetSwitch(CFurnaceSurveyAnalysisDisplayOptions::kRestrictResultsDisplay) != 0;
    const bool hideBlank = options->GetSwitch(CFurnaceSurveyAnalysisDisplayOptions::kResultsHideBlankRows) != 0;
    const int n = m_nTemperatureProbeCount;

    // The spacer and the header.
    const int spacer = grid->GetRowCount() + 1;
    // Row 0 is not part of the row count, so the count is also the number of the last row, and the
    // spacer is one beyond it.
    grid->SetRowCount(static_cast<ROWCOL>(spacer + 1), 0);
    grid->SetRowHeight(spacer, 5);
    grid->SetCoveredCellsRowCol(static_cast<ROWCOL>(spacer), 0, static_cast<ROWCOL>(spacer), static_cast<ROWCOL>(n), 0);
    grid->MakeCellStatic(static_cast<DWORD>(spacer), 0, "");
    grid->SetCellBackgroundColor(static_cast<DWORD>(spacer), 0, kResultGridBlankColour);
    grid->EnableCells(static_cast<DWORD>(spacer), DWORD(0), static_cast<DWORD>(spacer), static_cast<DWORD>(n), FALSE);
    const int header = spacer + 1;
    const CString timeUnit = formatter->IsTimeOfDayFormat() ? LoadText(IDS_SURVEY_TIME_OF_DAY)
                                                      : CString(TimeUnitLabel(*formatter).c_str());
    grid->MakeCellAHeader(static_cast<DWORD>(header), 0, FillArguments(LoadText(IDS_SURVEY_TABLE_HEADER), {timeUnit}).GetString());
    grid->SetCoveredCellsRowCol(static_cast<ROWCOL>(header), 0, static_cast<ROWCOL>(header), static_cast<ROWCOL>(n), 0);
    grid->EnableCells(static_cast<DWORD>(header), DWORD(0), static_cast<DWORD>(header), static_cast<DWORD>(n), FALSE);

    const CFurnaceSurveyAnalysisSetPoint* setPoint = m_pSurveyParameters->GetSetPoint(m_nSetPoint);
    if (setPoint == nullptr)
        return;
    // The zoom is handed over to this function, and the smart pointer frees it on each of the
    // returns below.
    const std::unique_ptr<CZoom> window(m_pSurveyParameters->CreateSetPointZoom(m_nSetPoint));
    if (!window)
        return;
    const bool approach = m_pSurveyParameters->m_nApproachBandMode != 0 || m_pSurveyParameters->m_nShowApproachStart != 0;
    std::int64_t start = window->GetStartTime().GetMilliseconds();
    std::int64_t end = window->GetEndTime().GetMilliseconds();
    // Keeps the start of the set point's own window while start may move back to the approach.
    // Rows before this time are approach rows, with a marker and a milder judgement.
    std::int64_t t0 = start;
    const std::int64_t approachStart = setPoint->GetApproachStart().GetMilliseconds();
    // A set point whose approach was never worked out has no approach rows.
    if (approach && approachStart != CFurnaceSurveyAnalysisSetPoint::kApproachNotCalculated && approachStart < start)
        start = approachStart;

    // The times are aligned to the samples of the run that holds the first valid probe. If there
    // was none, the run index is still -1 and the base run serves.
    const CVekfile* snapRun = m_nFirstProbeRun < 0 ? m_pVekfile : m_pVekfile->GetOverlay(m_nFirstProbeRun);
    if (snapRun == nullptr)
        return;
    const std::int64_t f = snapRun->GetFirstStartTime().GetMilliseconds();
    // The window counts from the first start, while the run snaps times that include it. The
    // offset is therefore added before and taken off after the call.
    auto snap = [&](std::int64_t time, bool up) {
        CMilliseconds at(time + f);
        snapRun->SnapTimeToProbeSample(at, up, !up, 0);
        return at.GetMilliseconds() - f;
    };
    // The start moves up and the end down, so the table stays inside the window: with samples
    // every 10 s, a window from 12 to 47 s becomes 20 to 40 s.
    start = snap(start, true);
    end = snap(end, false);
    // Snapped the same way as the start, so that the border of the approach falls on a sample.
    // Without an approach this time is not read.
    if (approach)
        t0 = snap(t0, true);

    // Stays 0 if no interval can be found, which ends the table further down.
    std::int64_t h = 0;
    const bool multiLogger = m_pVekfile->IsMultiLoggerRun();
    if (restrict) {
        h = static_cast<std::int64_t>(options->m_resultsSampleIntervalMs);
    } else if (m_pVekfile->GetSourceType() != 3 || m_pVekfile->HaveSameSampleIntervals(false, false, false, multiLogger, true)) {
        const CZoom within(CMilliseconds(start), CMilliseconds(end), -1000.0, 1000.0);
        CMilliseconds smallest;
        m_pVekfile->GetSmallestSegmentInterval(smallest, 0, -1, &within);
        // The marker for no interval is turned into 0, because the gcd of 0 and a value is that
        // value: the first logger with an interval then sets the step.
        h = smallest.GetMilliseconds() == CVekfile::kNoInterval ? 0 : smallest.GetMilliseconds();
        for (int i = 0; multiLogger && i < m_pVekfile->GetOverlayCount(false); ++i)
            if (const CVekfile* overlay = m_pVekfile->GetOverlay(i); overlay != nullptr && overlay->IsMultiLoggerRun()) {
                CMilliseconds other;
                overlay->GetSmallestSegmentInterval(other, 0, -1, &within);
                // The greatest common divisor is the widest step that meets the samples of the
                // loggers together: 4 s and 6 s give 2 s.
                if (other.GetMilliseconds() != CVekfile::kNoInterval)
                    h = std::gcd(h, other.GetMilliseconds());
            }
    } else {
        CMilliseconds common;
        if (m_pVekfile->GetCommonSampleInterval(common, 0))
            h = common.GetMilliseconds();
    }
    if (h <= 0)
        return;

    // The number of steps in 64 bits, bounded: a long window over a tiny
    // common interval would otherwise ask for millions of rows.
    const std::int64_t steps = CountTableSteps(end - start, h);
    if (steps < 0)
        return;
    const bool cut = steps > kMaxTableRows;
    // The limit applies to the steps looked at and not to the rows kept, so with blank rows hidden
    // a cut table can hold fewer rows than the limit.
    const std::int64_t examined = std::min<std::int64_t>(steps, kMaxTableRows);

    // The probes in column order with their time offsets.
    struct SColumnProbe
    {
        CProbeResult* probe;
        // Added to a row's time before the probe is read, so that probes with different offsets
        // stand side by side in one row. Stays 0 if the run gives none.
        std::int64_t offset;
        int runIndex;
        int local;
    };
    std::vector<SColumnProbe> columns;
    const std::vector<SProbePlace> places = SurveyPlaces();
    for (int position = 0; position < static_cast<int>(places.size()); ++position) {
        const SProbePlace& place = places[static_cast<size_t>(position)];
        // The same filter as in BuildSurvey, so entry c belongs to grid column c + 1. Switched-off
        // probes stay in the list for that reason.
        if (place.probe == nullptr || place.probe->GetMeasurementType() != 0)
            continue;
        SColumnProbe entry{place.probe, 0, -1, -1};
        if (place.probe->IsEnabled()) {
            CMilliseconds offset;
            if (m_pVekfile->GetProbeTimeOffset(place.global, offset, true, true, false, true))
                entry.offset = offset.GetMilliseconds();
            entry.runIndex = place.runIndex;
            entry.local = place.local;
        }
        columns.push_back(entry);
    }

    // The step times the rows stand for.
    std::vector<std::int64_t> times;
    times.reserve(static_cast<size_t>(examined));
    for (std::int64_t k = 0; k < examined; ++k) {
        const std::int64_t t = start + k * h;
        // A time is kept as soon as one enabled probe has a value there, even a probe that takes
        // no part in the survey.
        if (hideBlank) {
            bool any = false;
            for (const SColumnProbe& column : columns) {
                double value = 0.0;
                int index = 0;
                if (column.probe->IsEnabled() && column.probe->GetValueAtTime(CMilliseconds(t + column.offset), value, index)) {
                    any = true;
                    break;
                }
            }
            if (!any)
                continue;
        }
        times.push_back(t);
    }
    // A cut table goes on even with no times left, because the notice about the cut still needs
    // its row.
    if (times.empty() && !cut)
        return;
    const int first = grid->GetRowCount() + 1;
    // The rows are added in one call, with one more for the notice if the table was cut.
    grid->AddRows(static_cast<DWORD>(times.size() + (cut ? 1 : 0)));

    const std::int64_t duration = m_pVekfile->GetRunDuration().GetMilliseconds();
    const std::int64_t firstStart = m_pVekfile->GetFirstStartTime().GetMilliseconds();
    for (size_t k = 0; k < times.size(); ++k) {
        const auto row = static_cast<ROWCOL>(first + static_cast<int>(k));
        grid->SetValueRange(CGXRange(row, 0),
                            CString(formatter->FormatRunTime(m_pVekfile->GetStartDateTime(), firstStart, duration,
                                                             times[k], false, 0)
                                        .c_str()),
                            gxOverride, 0);
        if (approach && times[k] < t0)
            grid->SetMarkerMode(row, 0, 1);
    }
    for (size_t c = 0; c < columns.size(); ++c) {
        const SColumnProbe& column = columns[c];
        if (!column.probe->IsEnabled())
            continue;
        const auto col = static_cast<ROWCOL>(c + 1);
        // Does not depend on the time, so it is worked out once per column and not in each of the
        // rows.
        const bool takesPart = TakesPart(column.probe, column.runIndex, column.local);
        for (size_t k = 0; k < times.size(); ++k) {
            double value = 0.0;
            int index = 0;
            // A probe without a value at this time leaves its cell blank.
            if (!column.probe->GetValueAtTime(CMilliseconds(times[k] + column.offset), value, index))
                continue;
            const auto row = static_cast<ROWCOL>(first + static_cast<int>(k));
            bool failed = false;
            // The reading of a probe outside the survey is shown but not judged, and an unset
            // sample cannot fail either.
            if (takesPart && !IsUnsetSample(value)) {
                int side = 0;
                const CDegreesC reading(value, kUnitCelsius);
                // During the approach just the upper limit counts, since the furnace may still be
                // below its tolerance. For limits of 790 and 810, a reading of 700 passes before
                // t0 and fails from t0 on, while 815 fails in both.
                failed = approach && times[k] < t0 ? setPoint->IsAboveUpperLimit(reading)
                                                   : !setPoint->IsWithinLimits(reading, side);
            }
            // The value and its style in one store: the table has thousands of rows.
            CGXStyle style;
            style.SetValue(CString(formatter->FormatTemperature(value, true).c_str()));
            // A passing cell needs no style of its own if the pass colour is the grid's white,
            // which spares work over a long table.
            if (failed || passColour != kResultGridWhite)
                AddPassFailStyle(style, failed);
            grid->SetStyleRange(CGXRange(row, col), style, gxOverride, 0);
        }
    }
    if (cut) {
        // The notice takes the row after the last kept time, which AddRows has already provided,
        // and names the limit on the steps.
        const auto row = static_cast<ROWCOL>(first + static_cast<int>(times.size()));
        CString count;
        count.Format("%d", kMaxTableRows);
        grid->SetValueRange(CGXRange(row, 0), FillArguments(LoadText(IDS_SURVEY_TABLE_CUT), {count}), gxOverride, 0);
        grid->SetCoveredCellsRowCol(row, 0, row, static_cast<ROWCOL>(n), 0);
    }
    // Read after the rows were added, so the heading cells and the alignment cover the notice row
    // too.
    const auto last = static_cast<DWORD>(grid->GetRowCount());
    grid->EnableCells(static_cast<DWORD>(first), DWORD(0), last, DWORD(0), FALSE);
    if (n > 0)
        grid->SetCellsHorizontalAlignment(static_cast<DWORD>(first), 1, last, static_cast<DWORD>(n), 2);
}
