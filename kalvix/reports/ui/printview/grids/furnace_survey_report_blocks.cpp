/*
 * Supplies the furnace survey report with its data lookups and two of its tables, the survey
 * details form and the set-point summary. The lookups start at FindSurveyAnalysis, which picks the
 * run's survey out of its results sets. A probe is named by number and overlay index, and
 * FindProbeSurveyResult turns that pair into a result of the run or of an overlay. The summary
 * joins each set point's overall result with the results of its extreme probes to print readings,
 * overshoot and verdict. RecalculateSurveyWithSecondWindows is the one function here that
 * recalculates the run.
 */
#include "kalvix/reports/ui/printview/grids/furnace_survey_report_blocks.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results/furnace_survey_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_audit.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/reports/furnace_survey_details.h"
#include "platform/ui/dc.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kSurveyDetailsCellFormat = 20;    // vertical centre, word break
constexpr int kSurveyDetailsMissingFormat = 36; // vertical centre, single line
// The survey details and the set-point table keep airy rows for a form to
// be read and signed on paper.
constexpr double kSurveyDetailsRowHeightFactor = 1.5;
constexpr double kSetPointRowHeightFactor = 1.8;
constexpr UINT kSurveyRangeSeparator = 2476;
// The set-point summary's headings (with the temperature unit) and texts.
constexpr UINT kSummaryHeadings[kSummaryColumns] = {2655, 1852, 1853, 1854, 1855, 1856, 1857};
// In column order. The texts before the overshoot column, fallback or loaded, need one %s for the
// temperature unit, as they are used as formats.
constexpr const char* kSummaryFallbacks[kSummaryColumns] = {
    "Set point (%s)", "Lowest reading (%s)", "Highest reading (%s)", "Tolerance (%s)", "Overall (%s)",
    "Overshoot", "Result"};
constexpr UINT kSummaryOvershootText = 2656;
constexpr UINT kSummaryNoOvershootText = 2852;
constexpr UINT kSummaryPassText = 42502;
constexpr UINT kSummaryFailText = 42503;
constexpr int kSummaryHeadingFormat = DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX;
constexpr int kSummaryCellFormat = DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX;
constexpr int kSummaryToleranceFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX;
constexpr int kSummaryCriteriaFormat = DT_LEFT | DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX;
constexpr UINT kSummaryJudgedAgainst = 45884;
// The survey's result bits of a probe's minimum and maximum.
constexpr unsigned kSummaryMinimumAlarm = 1;
constexpr unsigned kSummaryMaximumAlarm = 2;
// The alarm source of an overshoot.
constexpr int kSummaryOvershootAlarm = 5;

CString SummaryText(UINT id, const char* fallback)
{
    const std::string text = LoadStringText(id);
    return CString(text.empty() ? fallback : text.c_str());
}

// The furnace survey results of a run: its first set of kind 0 and
// category 2 whose first analysis is a survey.
const CFurnaceSurveyAnalysisResults* SurveyResultsOf(const CVekfile* run)
{
    const CAnalysis* analysis = FindSurveyAnalysis(run);
    return analysis != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisResults*>(analysis->GetResults()) : nullptr;
}

CString SurveyDetailsCellText(const CString& text)
{
    return text.IsEmpty() ? CString(" ") : text;
}

} // namespace

const CFurnaceSurveyResult* FindProbeSurveyResult(const CVekfile* run, const CFurnaceSurveyAnalysisResults* results,
                                                  const SProbeNumberOverlayIndexPair& probe, int setPoint)
{
    if (run == nullptr)
        return nullptr;
    // A negative overlay index means the run itself, whose results the caller has at hand; an
    // overlay's results must come from the overlay's own survey, not from `results`.
    const CVekfile* holder = probe.m_nOverlayIndex < 0 ? run : run->GetOverlay(probe.m_nOverlayIndex);
    const CFurnaceSurveyAnalysisResults* held = probe.m_nOverlayIndex < 0 ? results : SurveyResultsOf(holder);
    if (holder == nullptr || held == nullptr)
        return nullptr;
    CVekfile* writable = const_cast<CVekfile*>(holder);
    const int count = writable->GetProbeCount(false, false, true);
    for (int i = 0; i < count; ++i) {
        const CProbeResult* result = writable->GetProbeResult(i, false, true);
        // Survey results are indexed by the probe's place in the run, not by its number: with
        // probes 3, 5 and 8, number 5 reads result 1. The getter and the count above must use
        // matching flags, or the places would shift.
        if (result != nullptr && result->GetProbeNumber() == probe.m_nProbeNumber)
            return held->GetSurveyResult(i, setPoint);
    }
    return nullptr;
}

const CAnalysis* FindSurveyAnalysis(const CVekfile* run)
{
    if (run == nullptr)
        return nullptr;
    for (int i = 0; i < run->GetResultsSetCount(); ++i) {
        const CResultsSet* set = run->GetResultsSet(i);
        // The count is tested before the type because analysis 0 is read next; a survey further
        // back in a set is not found.
        if (set == nullptr || set->GetKind() != 0 || set->GetCategory() != 2 || set->GetAnalysisCount() == 0 ||
            set->GetAnalysisType(0) != CFurnaceSurveyAnalysisResults::kType)
            continue;
        return set->GetAnalysis(0);
    }
    return nullptr;
}

bool RecalculateSurveyWithSecondWindows(CVekfile* run)
{
    if (FindSurveyAnalysis(run) == nullptr)
        return false;
    // FindSurveyAnalysis returns a const pointer, so the sets are walked again to reach the same
    // analysis, matched by address, in a form whose flags can be set.
    CAnalysis* analysis = nullptr;
    for (int i = 0; i < run->GetResultsSetCount() && analysis == nullptr; ++i)
        if (CResultsSet* set = run->GetResultsSet(i);
            set != nullptr && set->GetAnalysisCount() > 0 && set->GetAnalysis(0) == FindSurveyAnalysis(run))
            analysis = set->GetAnalysis(0);
    if (analysis == nullptr)
        return false;
    // The second window flag is added for this one calculation and the old flags are put back
    // after it. The same pointer is used then, so the analysis object has to outlive the reset and
    // the calculation.
    const unsigned flags = analysis->GetFlags();
    analysis->SetFlags(flags | CFurnaceSurveyAnalysisResults::kSecondaryWindow);
    // As the document recalculates one analysis type: a live run keeps its
    // results sets, which go on from where they are.
    const int type = CFurnaceSurveyAnalysisResults::kType;
    if (!run->IsRealTime())
        run->ResetResultsSets(false, true, type);
    run->CalculateRun(true, true, type);
    analysis->SetFlags(flags);
    return true;
}

std::unique_ptr<CReportGrid> BuildSurveyDetailsGrid(CDC* dc, const CFurnaceSurveyDetails& details, int width,
                                                    CFont* font)
{
    const int n = std::min(details.GetItemCount(), kMaxPrintedSurveyDetails);
    auto grid = std::make_unique<CReportGrid>(dc);
    grid->SetRowHeightFactor(kSurveyDetailsRowHeightFactor);
    // One row more than there are items: row 0 gets no text here and item i goes to row i + 1.
    grid->SetSize(n + 1, 2);
    grid->SetBoldFont(font);
    grid->SetColumnWidth(0, width / 2, 0);
    // Takes the odd pixel: a width of 501 splits into 250 and 251.
    grid->SetColumnWidth(1, width - width / 2, 0);
    for (int i = 0; i < n; ++i)
    {
        CString label, value;
        BOOL labelEditable = 0, valueEditable = 0;
        int id = 0;
        // An item that cannot be read still takes its row, as blanks, so the later items keep
        // their places.
        if (details.GetItem(i, label, value, labelEditable, valueEditable, id))
        {
            grid->SetCellText(i + 1, 0, SurveyDetailsCellText(label), 1, kSurveyDetailsCellFormat);
            grid->SetCellText(i + 1, 1, SurveyDetailsCellText(value), 1, kSurveyDetailsCellFormat);
        }
        else
        {
            grid->SetCellText(i + 1, 0, CString(" "), 1, kSurveyDetailsMissingFormat);
            grid->SetCellText(i + 1, 1, CString(" "), 1, kSurveyDetailsMissingFormat);
        }
    }
    return grid;
}

// Works on its own copy of the list, which it sorts and rids of duplicates: 5, 1, 3, 2, 3 becomes
// 1, 2, 3, 5 and prints as "1-3, 5" with the default separator. An empty list gives an empty text.
CString FormatProbeRanges(std::vector<int> probes)
{
    std::sort(probes.begin(), probes.end());
    probes.erase(std::unique(probes.begin(), probes.end()), probes.end());
    std::string separator = LoadStringText(kSurveyRangeSeparator);
    if (separator.empty())
        separator = ", ";
    std::string text;
    for (size_t i = 0; i < probes.size();)
    {
        size_t j = i;
        // j stops at the last number of the unbroken run that starts at i; a lone number leaves j
        // at i and prints without a dash. The outer loop then goes on at j + 1.
        while (j + 1 < probes.size() && probes[j + 1] == probes[j] + 1)
            ++j;
        char range[48];
        if (j == i)
            std::snprintf(range, sizeof range, "%d", probes[i]);
        else
            std::snprintf(range, sizeof range, "%d-%d", probes[i], probes[j]);
        if (!text.empty())
            text += separator;
        text += range;
        i = j + 1;
    }
    return CString(text.c_str());
}

// The list wins over the single number: probes 1, 2 and 3 with "850" give "(1-3) 850", an empty
// list with probe 4 gives "(4) 850". With an empty list and a probe of 0 or less the value stands
// alone.
CString FormatSharedReading(const std::vector<int>& probes, int probe, const CString& value)
{
    CString numbers;
    if (!probes.empty())
        numbers = FormatProbeRanges(probes);
    else if (probe > 0)
        numbers.Format("%d", probe);
    return numbers.IsEmpty() ? value : CString("(") + numbers + ") " + value;
}

std::unique_ptr<CReportGrid> BuildSurveySetPointSummaryGrid(CDC* dc, const SSurveySetPointSummaryInput& in)
{
    if (in.run == nullptr || in.results == nullptr || in.parameters == nullptr || in.units == nullptr ||
        in.parameters->GetSetPointCount() <= 0)
        return nullptr;
    const CUnitsFormatter& units = *in.units;
    const CString invalid(units.GetInvalidValueText().c_str());
    const int points = in.parameters->GetSetPointCount();
    // The overshoot column appears when the run has such an alarm or the survey checks for
    // overshoot; it is filled either way and hidden at the end if not wanted.
    const bool overshootShown = in.run->HasAlarm(kSummaryOvershootAlarm, true, -1, false, 0) ||
                                in.parameters->m_nOvershootCheck != 0;
    // What the verdicts were judged against, a row each below the set
    // points: the minimum survey time and the stabilisation rule (each set
    // point's own with advanced stabilisation).
    std::vector<std::string> criteria{SurveyMinimumTimeText(*in.parameters, &units)};
    if (in.parameters->m_nStabiliseByTime == 0 && in.parameters->m_nAdvancedStabilisation != 0)
        for (int p = 0; p < points; ++p)
            criteria.push_back(SurveyStabilisationText(*in.parameters, p, &units));
    else
        criteria.push_back(SurveyStabilisationText(*in.parameters, -1, &units));
    // Three set points with a stabilisation rule each give 4 criteria rows and a grid of 3 + 1 + 4
    // = 8 rows; with one common rule there are 2 and the grid has 6.
    const int criteriaRows = static_cast<int>(criteria.size());
    auto grid = std::make_unique<CReportGrid>(dc);
    grid->SetRowHeightFactor(kSetPointRowHeightFactor);
    grid->SetSize(points + 1 + criteriaRows, kSummaryColumns);
    grid->SetHeaderRowCount(1);
    grid->SetDrawFrame(1);
    grid->SetNormalFont(in.textFont);
    grid->SetBoldFont(in.boldFont);
    const int width = std::max(static_cast<int>(kSummaryColumns), in.width);
    for (int col = 0; col < kSummaryColumns; ++col)
        grid->SetColumnWidth(col, width / kSummaryColumns, 0);
    const std::string unit = units.GetTemperatureUnitText();
    for (int col = 0; col < kSummaryColumns; ++col) {
        CString heading = SummaryText(kSummaryHeadings[col], kSummaryFallbacks[col]);
        if (col < kSummaryOvershoot) {
            CString formatted;
            formatted.Format(heading.GetString(), unit.c_str());
            heading = formatted;
        }
        grid->SetCellText(0, col, heading, 1, kSummaryHeadingFormat);
        grid->SetCellBold(0, col, 1);
    }
    // The extreme reading of a set point, printed; false when none is, or
    // it is not in alarm. `value` takes the reading.
    auto reading = [&](const CFurnaceSurveyOverallResult* overall, bool lowest, int setPoint, int row,
                       double& value) {
        // Stays unset when nothing is printed. The return value alone cannot tell this from a
        // reading without alarm, as both give false.
        value = kUnsetValue;
        const int col = lowest ? kSummaryLowest : kSummaryHighest;
        if (overall == nullptr || !overall->IsValid()) {
            grid->SetCellText(row, col, invalid, 1, kSummaryCellFormat);
            return false;
        }
        // The overall result names only the probe; the reading and its alarm bits come from that
        // probe's own survey result.
        const SProbeNumberOverlayIndexPair& probe = lowest ? overall->m_lowestMinimumProbe : overall->m_highestMaximumProbe;
        const CFurnaceSurveyResult* result = FindProbeSurveyResult(in.run, in.results, probe, setPoint);
        if (result == nullptr || !result->IsValid()) {
            grid->SetCellText(row, col, invalid, 1, kSummaryCellFormat);
            return false;
        }
        value = lowest ? result->GetMinimum() : result->GetMaximum();
        // Only numbers are kept, not overlay indexes. When there are ties, just the numbers in
        // this list are printed, so it has to include the extreme probe itself.
        std::vector<int> shared;
        for (const SProbeNumberOverlayIndexPair& tie : lowest ? overall->m_lowestMinimumTies : overall->m_highestMaximumTies)
            shared.push_back(tie.m_nProbeNumber);
        const CString text = FormatSharedReading(shared, probe.m_nProbeNumber, CString(units.FormatDegreesC(value).c_str()));
        grid->SetCellText(row, col, text, 1, kSummaryCellFormat);
        const bool alarm = result->AreAlarmFlagsSet(lowest ? kSummaryMinimumAlarm : kSummaryMaximumAlarm) != 0;
        grid->SetAlarmMark(row, col, alarm ? 1 : 0);
        return alarm;
    };
    for (int p = 0; p < points; ++p) {
        const int row = p + 1;
        const CFurnaceSurveyAnalysisSetPoint* point = in.parameters->GetSetPoint(p);
        const CFurnaceSurveyOverallResult* overall = in.results->GetOverallResult(p);
        if (point == nullptr)
            continue;
        grid->SetCellText(row, kSummarySetPoint,
                          CString(units.FormatDegreesC(point->GetSetPointTemperature().GetCelsius()).c_str()), 1,
                          kSummaryCellFormat);
        double lowest = kUnsetValue;
        // Left unset, it keeps the overshoot test below from judging a reading that was not found;
        // the survey's own overshoot flag still counts.
        double highest = kUnsetValue;
        // Two separate calls, since each also prints its cell: joined by || in one expression, a
        // low alarm would leave the highest reading unprinted.
        const bool low = reading(overall, true, p, row, lowest);
        const bool high = reading(overall, false, p, row, highest);
        const CString tolerance =
            CString(" ") + units.FormatTemperatureDifference(point->GetUpperTolerance().GetCelsius(), false, true).c_str() +
            " \t " + units.FormatTemperatureDifference(point->GetLowerTolerance().GetCelsius(), false, true).c_str();
        grid->SetCellText(row, kSummaryTolerance, tolerance, 1, kSummaryToleranceFormat);
        const bool overallSet = overall != nullptr && overall->IsValid() &&
                                overall->m_dSecondaryWindowMaximum < kUnsetValue;
        grid->SetCellText(row, kSummaryOverall,
                          overallSet ? CString(units.FormatDegreesC(overall->m_dSecondaryWindowMaximum).c_str()) : invalid,
                          1, kSummaryCellFormat);
        // An overshoot is a reading above the upper limit: one in the
        // approach (the survey's overshoot check), or the highest reading
        // this row prints.
        const bool overshoot = (overall != nullptr && overall->m_bOvershoot != 0) ||
                               (!IsUnsetValue(highest) && point->IsAboveUpperLimit(CDegreesC(highest, kUnitCelsius)));
        grid->SetCellText(row, kSummaryOvershoot,
                          overshoot ? SummaryText(kSummaryOvershootText, "Overshoot")
                                    : SummaryText(kSummaryNoOvershootText, "None"),
                          1, kSummaryCellFormat);
        grid->SetAlarmMark(row, kSummaryOvershoot, overshoot ? 1 : 0);
        const bool valid = overall != nullptr && overall->IsValid();
        const bool failed = low || high || overshoot || in.results->IsSetPointFailed(p, in.run);
        // Invalid goes before failed: without a valid overall result the cell shows the invalid
        // text and gets no mark, even if an overshoot was found.
        grid->SetCellText(row, kSummaryVerdict,
                          !valid ? invalid
                                 : failed ? SummaryText(kSummaryFailText, "Fail") : SummaryText(kSummaryPassText, "Pass"),
                          1, kSummaryCellFormat);
        if (valid)
            grid->SetAlarmMark(row, kSummaryVerdict, failed ? 1 : 0);
    }
    int shown = kSummaryColumns;
    auto hide = [&](int col) {
        grid->HideColumns(col, col, 1);
        --shown;
    };
    if (!in.overallValue)
        hide(kSummaryOverall);
    if (!overshootShown)
        hide(kSummaryOvershoot);
    // Shares the width anew once the hidden columns are known: 700 gives 100 for each of seven
    // columns, 140 with two hidden. The remainder of the division is not used.
    for (int col = 0; col < kSummaryColumns; ++col)
        grid->SetColumnWidth(col, width / shown, 1);
    const CString judged = SummaryText(kSummaryJudgedAgainst, "Judged against");
    for (int i = 0; i < criteriaRows; ++i) {
        // Criteria rows follow the heading and the set points: with 3 set points the first is row
        // 4. Only that first one carries the caption.
        const int row = points + 1 + i;
        grid->MergeCells(row, 0, row, kSummaryColumns - 1);
        const CString text = (i == 0 ? judged + ": " : CString()) + CString(criteria[static_cast<std::size_t>(i)].c_str());
        grid->SetCellText(row, 0, text, 0, kSummaryCriteriaFormat, 0, 1);
    }
    grid->SetFirstRow(0);
    grid->SetFirstColumn(0);
    grid->SetLastRow(points + criteriaRows);
    grid->SetLastColumn(kSummaryColumns - 1);
    return grid;
}

// Looks for one probe that is hottest, and one that is coldest, at all valid set points of the
// survey. With hottest 7, 7, 7 and coldest 2, 4, 2 the answer is 7 and -1; without survey results
// the struct comes back with its defaults.
SExtremeSurveyProbes FindExtremeSurveyProbes(const CVekfile* run)
{
    SExtremeSurveyProbes extremes;
    const CFurnaceSurveyAnalysisResults* results = SurveyResultsOf(run);
    if (results == nullptr)
        return extremes;
    // Needed because -1 is itself a possible value: the first valid set point is taken as it is,
    // the later ones must agree with it.
    bool any = false;
    int hottest = -1;
    int coldest = -1;
    for (int p = 0; p < results->GetOverallResultCount(); ++p) {
        const CFurnaceSurveyOverallResult* overall = results->GetOverallResult(p);
        if (overall == nullptr || !overall->IsValid())
            continue;
        // A probe of a loggers' run is not one of the run's own.
        const int hot = overall->m_highestMaximumProbe.m_nOverlayIndex < 0 ? overall->m_highestMaximumProbe.m_nProbeNumber : -1;
        const int cold = overall->m_lowestMinimumProbe.m_nOverlayIndex < 0 ? overall->m_lowestMinimumProbe.m_nProbeNumber : -1;
        if (!any) {
            hottest = hot;
            coldest = cold;
            any = true;
            continue;
        }
        // Once -1, it stays so: a later probe number differs from -1 and sets it again, and a
        // later -1 leaves it.
        if (hot != hottest)
            hottest = -1;
        if (cold != coldest)
            coldest = -1;
    }
    extremes.hottest = hottest > 0 ? hottest : -1;
    extremes.coldest = coldest > 0 ? coldest : -1;
    return extremes;
}
