/*
 * Writes the label cells of a run's probes into a report grid, sets the gaps between probe groups,
 * and looks up units, colours, analysis results and zone captions for a run. A probe is addressed
 * by a global index over the run and its overlays, and that index means something only together
 * with the order flag it was counted with. A run index below 0 stands for the base run, 0 and up
 * for an overlay. Missing runs and failed lookups give empty, zero or null answers, so callers can
 * pass on what they have.
 */
#include "kalvix/reports/ui/printview/report_probe_labels.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/string_helpers.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/run/vekfile.h"

#include <string>

namespace report_probe_labels_local {

constexpr int kLabelMaxChars = 50;
constexpr int kBuiltInSensorProbeType = 7;
constexpr UINT kBuiltInSensorText = 2444;
constexpr UINT kBaseRunText = 33846;
constexpr UINT kSurveyOverlayText = 33480;
constexpr UINT kOverlayRunText = 33653;
constexpr int kImportedSource = 1;
constexpr int kComparedRunType = 3;
constexpr int kSingleGroupRunType = 11;
constexpr int kSurveyOverlayRunType = 4;

// The report types that show a multi-logger run's badge in the label cell.
bool ShowsLoggerBadge(int reportType)
{
    return reportType == 0 || reportType == 6 || reportType == 8 || reportType == 19;
}

CString Text(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

// "(run n)" with the number filled in.
CString OverlayRunText(int number)
{
    CString text;
    // The number goes in as text, so the loaded string has to carry a string placeholder; an
    // integer one would misread the pointer.
    text.Format(LoadStringText(kOverlayRunText).c_str(), std::to_string(number).c_str());
    return text;
}

} // namespace report_probe_labels_local


void AddProbeLabelCells(CReportGrid& grid, const SProbeLabelCells& cells)
{
    using namespace report_probe_labels_local;
    const CVekfile* run = cells.run;
    if (cells.count == 0 || run == nullptr)
        return;
    // This one flag goes to GetProbeResultGlobal and LocateProbe, and GetProbeUnitText derives the
    // same from sortBy. If they differed, g would name different probes and a label could show
    // another probe's unit or run.
    const bool runOrder = cells.sortBy != 0;
    const int total = run->GetProbeCount(false, cells.allRuns);
    const int overlays = run->GetOverlayCount(false);
    // Imported comparisons print their last overlay without a run suffix;
    // a run of one group prints none at all.
    const bool imported = run->GetSourceType() == kImportedSource;
    const bool lastOverlayPlain = imported && run->GetRunType() == kComparedRunType;
    const int lastOverlay = overlays - 1;
    const bool singleGroup = imported && run->GetRunType() == kSingleGroupRunType;
    const int setSize = run->IsMultiLoggerRun() ? run->CountMultiLoggerRuns(false) : 0;
    // Counts cells written, not probes visited, so skipped probes leave no hole in the rows or
    // columns.
    int labelled = 0;
    for (int g = 0; g < total && labelled < cells.count; ++g) {
        const CProbeResult* probe = run->GetProbeResultGlobal(g, runOrder);
        if (probe == nullptr || !probe->IsEnabled() || probe->GetMeasurementType() != cells.measurementType)
            continue;
        CString text;
        if (probe->GetProbeType() == kBuiltInSensorProbeType)
            text = Text(report_probe_labels_local::kBuiltInSensorText);
        else
            text.Format("#%d", probe->GetProbeNumber());
        const std::string unit = GetProbeUnitText(run, cells.units, g, true, cells.sortBy);
        if (!unit.empty())
            text += CString((" (" + unit + ")").c_str());
        int probeIndex = -1;
        int runIndex = -1;
        const bool located = run->LocateProbe(probeIndex, runIndex, g, runOrder);
        const CVekfile* holder = located && runIndex >= 0 ? run->GetOverlay(runIndex) : run;
        if (holder == nullptr)
            holder = run;
        const bool multiLogger = holder->IsMultiLoggerRun();
        if (!multiLogger) {
            // The base run's probes get a run text only in the two imported cases; otherwise they
            // stay without one.
            if (runIndex < 0) {
                if (lastOverlayPlain || singleGroup)
                    text += " " + Text(kBaseRunText);
            } else if (!singleGroup && !(lastOverlayPlain && runIndex == lastOverlay)) {
                // Outside a multi-logger set overlay 0 is run 1. With a set of 3, overlay 2 gets 2
                // + 2 - 3 = 1 and overlay 3 gets 2, so the numbers start again at overlay index
                // setSize - 1.
                const CString suffix = holder->GetRunType() == kSurveyOverlayRunType
                                           ? Text(kSurveyOverlayText)
                                           : OverlayRunText(setSize < 1 ? runIndex + 1 : runIndex + 2 - setSize);
                text += " " + suffix;
            }
        }
        if (cells.probesDownRows && cells.appendLabel && !probe->GetLabel().IsEmpty())
            text += " " + probe->GetLabel();
        // Padding comes after the last part is added, so the whole label is centred and not just
        // its number.
        if (cells.padWidth > 0)
            PadString(text, cells.padWidth, kPadCentre);
        const int row = cells.probesDownRows ? cells.firstRow + labelled : cells.firstRow;
        const int column = cells.probesDownRows ? cells.firstColumn : cells.firstColumn + labelled;
        ++labelled;
        grid.SetCellText(row, column, text, 1, cells.format, kLabelMaxChars, 0);
        if (multiLogger && ShowsLoggerBadge(cells.reportType)) {
            grid.SetCellKind(row, column, REPORT_CELL_NUMBER_BOX);
            // The base run has index -1 and shows 1, overlay 0 shows 2. The colour index below is
            // one less, so it starts at 0 for the base run.
            grid.SetCellNumber(row, column, runIndex + 2);
            if (cells.loggerColours != nullptr)
                grid.SetCellNumberBoxColour(row, column, cells.loggerColours->GetLoggerColour(runIndex + 1));
        }
        // Probe numbers start at 1, the colour index at 0.
        grid.SetCellTextColour(row, column, GetProbeTextColour(cells.probeColours, probe->GetProbeNumber() - 1, runIndex));
    }
}

// Walks the groups with row standing on the last row of the group just passed, which is the row
// that gets the gap. The rows must have been laid out in the same order and from the same firstRow
// as the labels. The return value is the run count whether or not gaps were set.
int SetProbeGroupGaps(CReportGrid& grid, int firstRow, int sortBy, int measurementType, int count,
                      const CVekfile* run, int probeNumberLimit)
{
    using namespace report_probe_labels_local;
    if (run == nullptr)
        return 0;
    const int runs = run->GetRunCount(true);
    if (runs < 2)
        return runs;
    // One past the last label row; gaps are not set from here on.
    const int end = firstRow + count;
    if (sortBy == 1) {
        // With firstRow 2, three base probes and an overlay of two, row starts at 2 - 1 + 3 = 4.
        // The gap goes under row 4, then row moves to 6, the last of the five rows.
        int row = firstRow - 1 + run->CountProbesOfType(measurementType, false, true);
        // Tells whether a group already stands above. With the base run hidden, the first overlay
        // that has probes opens the table and gets no gap before it.
        bool open = run->IsBaseRunShown();
        for (int i = 0; i < run->GetOverlayCount(); ++i) {
            const CVekfile* overlay = run->GetOverlay(i);
            if (overlay == nullptr || !run->IsOverlayVisible(i))
                continue;
            // Overlays without such probes are passed over, or two gaps would be asked for at the
            // same row.
            const int n = overlay->CountProbesOfType(measurementType, false, true);
            if (n <= 0)
                continue;
            if (open) {
                if (row >= end)
                    break;
                grid.SetRowGap(row, 1);
            }
            open = true;
            row += n;
        }
        return runs;
    }
    // By probe number: a gap after the rows of each number.
    const int total = run->GetProbeCount(false, true);
    int row = firstRow - 1;
    // The limit itself is excluded: a limit of 9 covers numbers 1 to 8.
    for (int number = 1; number < probeNumberLimit; ++number) {
        int existing = 0;
        int enabled = 0;
        // Each number scans all probes and only counts matches, so the order flag passed here
        // doesn't affect the result.
        for (int g = 0; g < total; ++g) {
            const CProbeResult* probe = run->GetProbeResultGlobal(g, true);
            if (probe == nullptr || probe->GetProbeNumber() != number || probe->GetMeasurementType() != measurementType)
                continue;
            ++existing;
            if (probe->IsEnabled())
                ++enabled;
        }
        // With firstRow 1 and count 4, two runs that each have probes 1 and 2 enabled move row
        // from 0 to 2, where the gap goes, and then to 4, which is end - 1 and stops the loop.
        row += enabled;
        // A number with no enabled probe has no row. Without this test a missing number 1 would
        // put a gap at firstRow - 1, above the labels.
        if (existing <= 0 || enabled <= 0)
            continue;
        // No gap under the last row.
        if (row >= end - 1)
            break;
        grid.SetRowGap(row, 1);
    }
    return runs;
}

COLORREF GetProbeTextColour(const CProbeColors* colours, int probeIndex, int runIndex)
{
    using namespace report_probe_labels_local;
    if (colours == nullptr)
        return 0;
    // On paper: white prints black, a light colour darkened until it reads.
    const COLORREF colour = colours->GetProbeColour(probeIndex, runIndex);
    return colour == 0xFFFFFF ? 0 : ReadableColourOn(colour, RGB(255, 255, 255));
}

// With global set, probeIndex has to be counted in the order that sortBy selects, as
// AddProbeLabelCells does with g.
std::string GetProbeUnitText(const CVekfile* run, const CUnitsFormatter* units, int probeIndex, bool global,
                             int sortBy)
{
    using namespace report_probe_labels_local;
    if (run == nullptr || units == nullptr)
        return {};
    return units->GetQuantityUnitText(run->GetProbeMeasurementType(probeIndex, global, sortBy != 0));
}

CAnalysisResults* FindAnalysisResults(const CVekfile* run, int setIndex, int analysisIndex, int runIndex,
                                      CAnalysis** analysis)
{
    using namespace report_probe_labels_local;
    // Cleared before the checks, so a caller never reads a stale pointer after an early return.
    if (analysis != nullptr)
        *analysis = nullptr;
    const CVekfile* holder = run != nullptr && runIndex >= 0 ? run->GetOverlay(runIndex) : run;
    if (holder == nullptr || setIndex < 0 || setIndex >= holder->GetResultsSetCount())
        return nullptr;
    const CResultsSet* set = holder->GetResultsSet(setIndex);
    if (set == nullptr || analysisIndex < 0 || analysisIndex >= set->GetAnalysisCount())
        return nullptr;
    // The analysis is handed back even when it has no results yet, so a null return with a
    // non-null analysis is possible.
    CAnalysis* found = set->GetAnalysis(analysisIndex);
    if (analysis != nullptr)
        *analysis = found;
    return found != nullptr ? found->GetResults() : nullptr;
}

// Only the set index needs a range check here, since the analysis is searched for and not indexed.
CAnalysisResults* FindAnalysisResultsByType(const CVekfile* run, int setIndex, int runIndex, int type, int instance)
{
    using namespace report_probe_labels_local;
    const CVekfile* holder = run != nullptr && runIndex >= 0 ? run->GetOverlay(runIndex) : run;
    if (holder == nullptr || setIndex < 0 || setIndex >= holder->GetResultsSetCount())
        return nullptr;
    const CResultsSet* set = holder->GetResultsSet(setIndex);
    const CAnalysis* analysis = set != nullptr ? set->FindAnalysis(type, instance) : nullptr;
    return analysis != nullptr ? analysis->GetResults() : nullptr;
}

CString GetZoneCaption(const CVekfile* run, int firstZone, int numbersOnly, int useNames, int lastZone)
{
    using namespace report_probe_labels_local;
    CString text;
    // Without an oven the text is returned as constructed, which is empty.
    const COven* oven = run != nullptr ? run->GetOven() : nullptr;
    if (oven != nullptr)
        oven->GetZoneLabel(text, firstZone, numbersOnly, useNames, lastZone);
    return text;
}

int CountPrintedProbes(const CVekfile& run, int measurementType)
{
    using namespace report_probe_labels_local;
    // The first flag takes in the overlays; SetProbeGroupGaps passes false there to count one run
    // alone.
    return run.CountProbesOfType(measurementType, true, true);
}
