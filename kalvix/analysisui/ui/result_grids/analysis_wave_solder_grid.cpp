/*
 * Fills and refreshes the result grid of a wave solder run, with result items along one direction
 * and temperature probes along the other, in either orientation. A full fill turns the display
 * flags into a list of item lines and the probes into a list of slots, then writes headings,
 * values, probe buttons and run separators from both lists. A refresh reuses the lists and
 * rewrites values, so it needs an earlier fill. An index in m_lines is also the item's grid row or
 * column, while a slot keeps its probe line as it was before separators were inserted.
 */
#include "kalvix/analysisui/ui/result_grids/analysis_wave_solder_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/wave_solder_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/run/vekfile.h"

#include <algorithm>

namespace analysis_wave_solder_grid {
// The texts ending in _ROW serve the layout with probes in rows, where the item heads a column;
// those ending in _COLUMN serve the layout with probes in columns, where the item heads a row.
constexpr unsigned IDS_WAVE_BOARD_PROBES = 33560;
constexpr unsigned IDS_WAVE_PREHEAT = 33561;
constexpr unsigned IDS_WAVE_PEAK_ROW = 33562;
constexpr unsigned IDS_WAVE_PCB_ROW = 33563;
// A list of column widths for probes in rows: positions 0 to 10 go by line kind (see widthEntry),
// 11 and 12 are the wider board and wave button columns used once an overlay suffix is in a label.
constexpr unsigned IDS_WAVE_WIDTHS = 33564;
constexpr unsigned IDS_WAVE_WAVE_PROBES = 33565;
constexpr unsigned IDS_WAVE_RISE_ROW = 33566;
constexpr unsigned IDS_WAVE_MAIN = 33567;
constexpr unsigned IDS_WAVE_CONTACT_ROW = 33568;
constexpr unsigned IDS_WAVE_LENGTH_ROW = 33569;
constexpr unsigned IDS_WAVE_PARALLELISM_ROW = 33570;
constexpr unsigned IDS_WAVE_SPEED_ROW = 33571;
constexpr unsigned IDS_WAVE_CHIP = 33572;
constexpr unsigned IDS_WAVE_PEAK_COLUMN = 33573;
constexpr unsigned IDS_WAVE_RISE_COLUMN = 33574;
constexpr unsigned IDS_WAVE_PCB_COLUMN = 33575;
constexpr unsigned IDS_WAVE_CONTACT_COLUMN = 33576;
constexpr unsigned IDS_WAVE_LENGTH_COLUMN = 33577;
constexpr unsigned IDS_WAVE_PARALLELISM_COLUMN = 33578;
constexpr unsigned IDS_WAVE_SPEED_COLUMN = 33579;
// Position 0 is the heading column and position 1 the width shared by the probe columns, when
// probes are in columns.
constexpr unsigned IDS_WAVE_COLUMN_WIDTHS = 33580;
constexpr unsigned IDS_WAVE_MAX_SLOPE_ROW = 33582;
constexpr unsigned IDS_WAVE_MAX_SLOPE_COLUMN = 33583;
constexpr unsigned IDS_WAVE_FIRST_MARKER = 33584;
constexpr unsigned IDS_WAVE_SECOND_MARKER = 33585;
constexpr unsigned IDS_WAVE_THIRD_MARKER = 33586;
constexpr unsigned IDS_WAVE_BUTTON_WIDTHS = 33587;
constexpr unsigned IDS_WAVE_MEAN_SLOPE_ROW = 33795;
constexpr unsigned IDS_WAVE_MEAN_SLOPE_COLUMN = 33757;
constexpr unsigned IDS_WAVE_DELTA_ROW = 33866;
constexpr unsigned IDS_WAVE_DELTA_COLUMN = 33869;
constexpr unsigned IDS_WAVE_TOTAL_ROW = 24216;
constexpr unsigned IDS_WAVE_TOTAL_COLUMN = 24217;
constexpr unsigned IDS_WAVE_NO_PALLET_CORNER = 33605;
// Alarm bits of the values.
constexpr unsigned kWaveSlopeAlarm = 1;
// The masks overlap, for example 32 is in both the rise and the parallelism mask. That works
// because WriteValues tests a mask only against the flags of the result object that belongs to the
// line's kind.
constexpr unsigned kWavePeakAlarm = 1 | 256;
constexpr unsigned kWaveDeltaAlarm = 1;
constexpr unsigned kWaveRiseAlarm = 16 | 32;
constexpr unsigned kWaveContactAlarm = 2 | 4;
constexpr unsigned kWaveParallelismAlarm = 32;
constexpr unsigned kWaveSpeedAlarm = 8 | 16;
constexpr unsigned kWaveDifferenceAlarm = 64;
} // namespace analysis_wave_solder_grid

using namespace analysis_wave_solder_grid;

CAnalysisWaveSolderGrid::CAnalysisWaveSolderGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                                 CAnalysisViewOptions* viewOptions, QObject* notifyWnd)
    : CAnalysisGrid(owner, probeColours, viewOptions, notifyWnd)
{
}

// Returns the index of the first line with this kind and wave, or -1. The wave matters because
// contact time, for example, can occur twice, for wave 0 (main) and wave 1 (chip). A hidden line
// is found as well, since the shown flag is not looked at.
int CAnalysisWaveSolderGrid::FindLine(ELine kind, int wave) const
{
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == kind && m_lines[i].wave == wave)
            return static_cast<int>(i);
    return -1;
}

// Must succeed before anything else here runs: the later methods use the owner's analysis, the
// run, the units formatter and m_pParameters without testing them again. It also caches the pallet
// state and whether a chip wave was measured, which ReadDisplayFlags depends on.
bool CAnalysisWaveSolderGrid::Prepare()
{
    if (m_pOwner == nullptr || m_pVekfile == nullptr || !m_pVekfile->IsWaveSolderRun() || m_pOwner->GetAnalysis() == nullptr ||
        m_pUnitsFormatter == nullptr)
        return false;
    m_pParameters = dynamic_cast<const CWaveSolderAnalysisParameters*>(FindRecipeParameters(kWaveSolderType));
    if (m_pParameters == nullptr)
        return false;
    // This one flag selects between two layouts: without a pallet each temperature probe has both
    // board and wave items, with a pallet a probe is either a board probe or a wave probe.
    m_bNoPallet = m_pVekfile->GetOven()->GetOvenTypeCode() == kNoPalletOvenType;
    m_bChipWaveResults = HasChipWaveResults();
    return true;
}

// One displayed run with second wave results is enough to give the whole grid its chip wave lines.
// The runs are compared at the same place, the owner's results set index and analysis index, and
// hidden runs do not count.
bool CAnalysisWaveSolderGrid::HasChipWaveResults() const
{
    // Without a page the index is -1, and the lookup is still made with it.
    const int setIndex = m_pOwner->GetPage() != nullptr ? m_pOwner->GetPage()->GetResultsSetIndex() : -1;
    auto chip = [&](const CVekfile* run) {
        const CResultsSet* set = run != nullptr ? run->GetResultsSet(setIndex) : nullptr;
        const CAnalysis* analysis = set != nullptr ? set->GetAnalysis(m_pOwner->GetAnalysisIndex()) : nullptr;
        const auto* results =
            analysis != nullptr ? dynamic_cast<const CWaveSolderAnalysisResults*>(analysis->GetResults()) : nullptr;
        // A run that lacks the set, the analysis or results of the wave solder type counts as
        // having no chip wave.
        return results != nullptr && results->HasSecondWave() != 0;
    };
    if (m_pVekfile->IsBaseRunShown() && chip(m_pVekfile))
        return true;
    for (int i = 0; i < m_pVekfile->GetOverlayCount(); ++i)
        if (m_pVekfile->IsOverlayVisible(i) && chip(m_pVekfile->GetOverlay(i)))
            return true;
    return false;
}

// Combines the user's display switches with what the run can offer. Order matters: later flags are
// derived from earlier ones, and the probe order has to be known before the last two steps drop
// lines that do not suit it. Without display options the flags keep their present values.
void CAnalysisWaveSolderGrid::ReadDisplayFlags()
{
    const CAnalysisDisplayOptions* options = m_pOwner->GetAnalysis()->GetDisplayOptions();
    if (options == nullptr)
        return;
    using O = CWaveSolderAnalysisDisplayOptions;
    auto on = [&](int which) { return options->GetSwitch(which) != 0; };
    // The preheat switch is the master of its group: when it is off, slope, peak, rise time and
    // delta T are off whatever their own switches say.
    m_sp = on(O::kShowPreHeat);
    m_mx = m_sp && on(O::kShowMaxSlope);
    m_mn = m_sp && on(O::kShowMeanSlope);
    m_pk = m_sp && on(O::kShowPeakTemp);
    // Rise time also needs its switch in the analysis parameters, not just the display switch.
    m_rt = m_sp && on(O::kShowRiseTime) && m_pParameters->m_nRiseTimeSwitch != 0;
    m_dt = m_sp && on(O::kShowDeltaT) && !m_bNoPallet;
    m_pcb = on(O::kShowPCBPeak);
    m_mw = on(O::kShowMainWave);
    m_ct = on(O::kShowContactTime);
    m_cw = on(O::kShowChipWave) && m_bChipWaveResults;
    // The total adds up both waves, so it needs contact time, main wave and chip wave all on. It
    // has to be read after those three flags.
    m_tc = on(O::kShowTotalContactTime) && m_ct && m_mw && m_cw && m_bChipWaveResults;
    m_cl = !m_bNoPallet && on(O::kShowContactLength);
    m_pa = !m_bNoPallet && on(O::kShowParallelism);
    m_ls = !m_bNoPallet && on(O::kShowLineSpeed);
    // The wave delta T belongs to the layout without pallet; the three flags before it belong to
    // the one with pallet.
    m_wd = m_bNoPallet && on(O::kShowWaveDeltaT);
    m_nProbeOrder = options->GetSortBy();
    // With a single run there is nothing to interleave by probe number, so the order by run (1) is
    // forced, which also keeps parallelism and line speed available.
    if (m_pVekfile->GetRunCount(true) < 2)
        m_nProbeOrder = 1;
    // By probe number a run's parallelism and line speed have no line.
    if (m_nProbeOrder == 0)
        m_pa = m_ls = false;
    // With a pallet, a wave with no item left would be a bare title, so both waves are dropped.
    // This comes after the order rule on purpose: if parallelism is the sole wave item and the
    // order is by probe number, m_pa has just become false and the waves go too. The total needs
    // m_ct, so it is already false in that case.
    if (!m_bNoPallet && !(m_ct || m_cl || m_pa))
        m_mw = m_cw = false;
}

// Produces the item lines in display order; the index in m_lines becomes the grid column with
// probes in rows, or the grid row with probes in columns. Groups are 1 preheat, 2 main wave, 3
// chip wave and 0 for lines outside a group. The lines of a group must stay next to each other,
// because titles and covered cells stretch from the first to the last of them.
void CAnalysisWaveSolderGrid::BuildLines(bool probesInRows)
{
    m_lines.clear();
    auto add = [&](ELine kind, bool shown = true, int group = 0, int wave = 0) { m_lines.push_back({kind, wave, shown, group}); };
    // Without a pallet the value lines are added whether wanted or not, and the shown flag makes
    // WriteHeadings hide the unwanted ones. With a pallet unwanted lines are left out, so there
    // FindLine can return -1 for an item.
    if (m_bNoPallet) {
        const bool preheat = m_sp && (m_mx || m_mn || m_pk || m_rt);
        const bool main = m_mw && (m_ct || m_wd);
        const bool chip = m_cw && (m_ct || m_wd);
        add(kBoardButtons);
        // Titles are lines of their own only with probes in columns. With probes in rows they go
        // into heading row 0 above the group and take no line.
        if (!probesInRows)
            add(kPreheatTitle, preheat);
        add(kMaxSlope, preheat && m_mx, 1);
        add(kMeanSlope, preheat && m_mn, 1);
        add(kPeak, preheat && m_pk, 1);
        add(kRiseTime, preheat && m_rt, 1);
        add(kSeparator, m_pcb);
        add(kPCBPeak, m_pcb);
        add(kSeparator);
        add(kWaveButtons);
        if (!probesInRows)
            add(kMainTitle, main);
        // The last argument is the wave, 0 here and 1 for the chip wave below; WriteValues uses it
        // to pick the result entry.
        add(kContactTime, main && m_ct, 2, 0);
        add(kWaveDeltaT, main && m_wd, 2, 0);
        if (probesInRows)
            add(kSeparator);
        if (!probesInRows)
            add(kChipTitle, chip);
        add(kContactTime, chip && m_ct, 3, 1);
        add(kWaveDeltaT, chip && m_wd, 3, 1);
        add(kSeparator, m_tc);
        add(kTotalContact, m_tc);
        return;
    }
    add(kBoardButtons);
    const bool preheat = m_sp && (m_mx || m_mn || m_pk || m_dt || m_rt);
    if (!probesInRows && preheat)
        add(kPreheatTitle);
    for (const auto& [kind, shown] : {std::pair{kMaxSlope, m_mx}, {kMeanSlope, m_mn}, {kPeak, m_pk}, {kDeltaT, m_dt},
                                      {kRiseTime, m_rt}})
        if (shown)
            add(kind, true, 1);
    if (m_pcb) {
        add(kSeparator);
        add(kPCBPeak);
    }
    add(kSeparator);
    add(kWaveButtons);
    for (int wave = 0; wave < 2; ++wave) {
        // With a pallet a wave that is switched off leaves no title, no separator and no items
        // behind.
        if (!(wave == 0 ? m_mw : m_cw))
            continue;
        if (wave == 1)
            add(kSeparator);
        if (!probesInRows)
            add(wave == 0 ? kMainTitle : kChipTitle);
        // The group number is 2 plus the wave, so the main wave gives group 2 and the chip wave
        // group 3, the same numbers as in the layout without pallet.
        for (const auto& [kind, shown] : {std::pair{kContactTime, m_ct}, {kContactLength, m_cl}, {kParallelism, m_pa}})
            if (shown)
                add(kind, true, 2 + wave, wave);
    }
    if (m_tc) {
        add(kSeparator);
        add(kTotalContact);
    }
    if (m_ls) {
        add(kSeparator);
        add(kLineSpeed);
    }
}

// Gives each temperature probe a slot with its grid line and its role. A slot refers to its probe
// by position in the unfiltered list of ListProbePlaces, so code that uses slots must fetch that
// list again with the same m_nProbeOrder.
void CAnalysisWaveSolderGrid::PlaceProbes(bool probesInRows)
{
    m_slots.clear();
    // With probes in rows, rows 0 and 1 hold headings; with probes in columns, column 0 alone
    // does.
    m_nFirstProbeLine = probesInRows ? 2 : 1;
    const std::vector<SProbePlace> places = ListProbePlaces(m_nProbeOrder);
    // Each run's temperature probes, for the index within their run.
    std::vector<SSlot> listed;
    std::map<int, int> perRun, perRunCount;
    // A first pass counts the probes per run, because a slot needs its run's total before the
    // second pass has seen the run's last probe. Both passes must skip the same probes or the
    // counts stop matching.
    for (size_t i = 0; i < places.size(); ++i) {
        const CProbeResult* probe = places[i].probe;
        if (probe == nullptr || probe->GetMeasurementType() != 0 || probe->IsProbeTypeCode7())
            continue;
        ++perRunCount[places[i].runIndex];
    }
    std::vector<int> indexInRun;
    for (size_t i = 0; i < places.size(); ++i) {
        const CProbeResult* probe = places[i].probe;
        if (probe == nullptr || probe->GetMeasurementType() != 0 || probe->IsProbeTypeCode7())
            continue;
        SSlot slot;
        // The position is i, not the number of slots so far: probes skipped by the filter still
        // take up a place in the list.
        slot.position = static_cast<int>(i);
        slot.runIndex = places[i].runIndex;
        slot.resultRow = places[i].resultIndex;
        // Counts the temperature probes of the run alone, so skipped probes do not shift the split
        // between board and wave probes.
        const int index = perRun[slot.runIndex]++;
        // With a pallet the first kBoardProbes temperature probes of a run are its board probes
        // and the rest its wave probes. Without a pallet a slot is marked as wave only, and code
        // for board items tests m_bNoPallet as well.
        slot.board = !m_bNoPallet && index < kBoardProbes;
        slot.wave = m_bNoPallet || index >= kBoardProbes;
        // This can be zero or negative for a run with few probes; its use in WriteValues tests for
        // more than 2 and so leaves such runs alone.
        slot.runWaveProbes = perRunCount[slot.runIndex] - kBoardProbes;
        // The first wave probe of a run carries the values that belong to the run as a whole,
        // parallelism and line speed.
        slot.firstWave = !m_bNoPallet && index == kBoardProbes;
        listed.push_back(slot);
        indexInRun.push_back(index);
    }
    int line = m_nFirstProbeLine;
    if (m_bNoPallet) {
        for (SSlot& slot : listed) {
            slot.line = line++;
            m_slots.push_back(slot);
        }
    } else if (m_nProbeOrder == 1) {
        // A run's board probes beside its wave probes, from the block start.
        int blockStart = line, blockEnd = line;
        for (size_t i = 0; i < listed.size(); ++i) {
            SSlot slot = listed[i];
            // Index 0 marks the start of the next run, whose block begins after the longer side of
            // the blocks before it. This relies on the list being grouped by run in this order.
            if (indexInRun[i] == 0)
                blockStart = blockEnd;
            slot.line = blockStart + (slot.board ? indexInRun[i] : indexInRun[i] - kBoardProbes);
            blockEnd = std::max(blockEnd, slot.line + 1);
            m_slots.push_back(slot);
        }
        line = blockEnd;
    } else {
        // By probe number: the board probes down from the first line, the
        // wave probes beside them.
        int board = line, wave = line;
        for (SSlot slot : listed) {
            slot.line = slot.board ? board++ : wave++;
            m_slots.push_back(slot);
        }
        // The longer of the two sides decides how many probe lines the grid needs.
        line = std::max(board, wave);
    }
    m_nProbeLines = line - m_nFirstProbeLine;
}

// Builds the heading of an item line with its unit filled in. The rows argument means probes in
// rows and picks the text variant for that layout. A separator gives an empty text.
CString CAnalysisWaveSolderGrid::LineText(const SLine& line, bool rows) const
{
    const CString u(m_pUnitsFormatter->GetTemperatureUnitText().c_str());
    const CString s(m_pUnitsFormatter->GetSlopeUnitText().c_str());
    const CString tm(TimeUnitLabel(*m_pUnitsFormatter).c_str());
    switch (line.kind) {
    case kMaxSlope:
        return FillArguments(LoadText(rows ? IDS_WAVE_MAX_SLOPE_ROW : IDS_WAVE_MAX_SLOPE_COLUMN), {u, s});
    case kMeanSlope:
        return FillArguments(LoadText(rows ? IDS_WAVE_MEAN_SLOPE_ROW : IDS_WAVE_MEAN_SLOPE_COLUMN), {u, s});
    case kPeak:
        return FormatText(rows ? IDS_WAVE_PEAK_ROW : IDS_WAVE_PEAK_COLUMN, u);
    case kDeltaT:
    case kWaveDeltaT:
        return FormatText(rows ? IDS_WAVE_DELTA_ROW : IDS_WAVE_DELTA_COLUMN, u);
    case kRiseTime: {
        // The rise time heading names the limits of the first range; without a range both limits
        // are shown as 0 degrees C in the user's unit.
        const CRiseFallRange* range = m_pParameters->m_rise.GetRange(0);
        const CString low(m_pUnitsFormatter->FormatDegreesC(range != nullptr ? range->GetLow() : 0.0).c_str());
        const CString high(m_pUnitsFormatter->FormatDegreesC(range != nullptr ? range->GetHigh() : 0.0).c_str());
        return FillArguments(LoadText(rows ? IDS_WAVE_RISE_ROW : IDS_WAVE_RISE_COLUMN), {low, high, u});
    }
    case kPCBPeak:
        return FormatText(rows ? IDS_WAVE_PCB_ROW : IDS_WAVE_PCB_COLUMN, u);
    case kContactTime:
        return FormatText(rows ? IDS_WAVE_CONTACT_ROW : IDS_WAVE_CONTACT_COLUMN, tm);
    case kContactLength:
        return FormatText(rows ? IDS_WAVE_LENGTH_ROW : IDS_WAVE_LENGTH_COLUMN,
                          CString(m_pUnitsFormatter->GetLengthUnitText().c_str()));
    case kParallelism:
        return FormatText(rows ? IDS_WAVE_PARALLELISM_ROW : IDS_WAVE_PARALLELISM_COLUMN, tm);
    case kTotalContact:
        return FormatText(rows ? IDS_WAVE_TOTAL_ROW : IDS_WAVE_TOTAL_COLUMN, tm);
    case kLineSpeed:
        return FormatText(rows ? IDS_WAVE_SPEED_ROW : IDS_WAVE_SPEED_COLUMN,
                          CString(m_pUnitsFormatter->GetSpeedUnitText().c_str()));
    case kBoardButtons:
        // Without a pallet and with probes in rows, the board and wave button columns list the
        // same probes, so both get the same corner text.
        return LoadText(m_bNoPallet && rows ? IDS_WAVE_NO_PALLET_CORNER : IDS_WAVE_BOARD_PROBES);
    case kWaveButtons:
        return LoadText(m_bNoPallet && rows ? IDS_WAVE_NO_PALLET_CORNER : IDS_WAVE_WAVE_PROBES);
    case kPreheatTitle:
        return LoadText(IDS_WAVE_PREHEAT);
    case kMainTitle:
        return LoadText(IDS_WAVE_MAIN);
    case kChipTitle:
        return LoadText(IDS_WAVE_CHIP);
    case kSeparator:
        break;
    }
    return CString();
}

// Rebuilds the whole grid. The flags must be read before Fill, as the line list, the probe order
// and the separators depend on them. With a zone calculation type other than 1 the grid is left as
// it is.
void CAnalysisWaveSolderGrid::FillGrid()
{
    if (!Prepare())
        return;
    FillUnderLock([&] {
        if (m_pParameters->GetZoneCalculation().GetCalculationType() == 1) {
            ReadDisplayFlags();
            Fill(GetOrientation() == 1);
        }
    });
}

// Rewrites the values into the layout of the last fill, without reading the display flags or
// rebuilding lines and slots; a changed switch therefore needs FillGrid. An empty m_lines means
// there is no layout yet and nothing is written. The result is 0 only when Prepare fails, so 1
// does not prove that values were written.
int CAnalysisWaveSolderGrid::UpdateValues()
{
    if (!Prepare())
        return 0;
    RefreshUnderLock([&] {
        if (m_pParameters->GetZoneCalculation().GetCalculationType() == 1 && !m_lines.empty())
            WriteValues(GetOrientation() == 1);
    });
    return 1;
}

// The order of the steps matters. Headings, values and buttons place cells by the lines of
// BuildLines and PlaceProbes, so the run separators, which move those lines, come after them.
// Marking excluded probes comes after values and buttons because it overwrites both.
void CAnalysisWaveSolderGrid::Fill(bool probesInRows)
{
    BuildLines(probesInRows);
    PlaceProbes(probesInRows);
    const int lines = static_cast<int>(m_lines.size());
    const int last = m_nFirstProbeLine + m_nProbeLines - 1;
    // Going through zero removes the lines of the former layout, including separators inserted
    // between runs, before the new size is set.
    SetRowCount(0, 0);
    SetColCount(0, 0);
    SetRowCount(static_cast<ROWCOL>(probesInRows ? last : lines - 1), 0);
    SetColCount(static_cast<ROWCOL>(probesInRows ? lines - 1 : last), 0);
    ClearGrid(this);
    HideAllCells(this, false);
    WriteHeadings(probesInRows);
    if (m_nProbeLines > 0)
        SetCellsHorizontalAlignment(probesInRows ? 2 : 1, 1, static_cast<DWORD>(GetRowCount()),
                                    static_cast<DWORD>(GetColCount()), 2);
    WriteValues(probesInRows);
    MakeReadOnly(probesInRows);
    AddProbeButtonCells(probesInRows);
    if (m_bNoPallet)
        MarkExcludedProbes(probesInRows);
    // Heading row 1 is an ordinary row, so it is frozen to stay in view together with row 0 while
    // the probes scroll.
    if (probesInRows)
        SetFrozenRows(1);
    InsertRunSeparators(probesInRows);
    if (!probesInRows)
        AutoSizeColumn(this, 0);
}

// Writes the heading of each item line, sets sizes, draws the separators between groups and hides
// lines that are not shown. With probes in rows, row 1 holds the item headings and row 0 the group
// titles, which need a pass of their own at the end.
void CAnalysisWaveSolderGrid::WriteHeadings(bool probesInRows)
{
    const int lastRow = static_cast<int>(GetRowCount()), lastCol = static_cast<int>(GetColCount());
    // Widths of list 33564 by kind, with probes in rows.
    auto widthEntry = [](ELine kind) {
        // The -1 is never used as a list position: separators, button columns and the total
        // contact time take their widths by other ways.
        switch (kind) {
        case kMaxSlope: return 0;
        case kMeanSlope: return 1;
        case kPeak: return 2;
        case kDeltaT:
        case kWaveDeltaT: return 3;
        case kRiseTime: return 4;
        case kPCBPeak: return 5;
        case kWaveButtons: return 6;
        case kContactTime: return 7;
        case kContactLength: return 8;
        case kParallelism: return 9;
        case kLineSpeed: return 10;
        default: return -1;
        }
    };
    if (probesInRows) {
        SetRowHeight(0, 15);
        SetRowHeight(1, 35);
    } else {
        SetColWidth(0, ResourceListInt(IDS_WAVE_COLUMN_WIDTHS, 0, 170));
        for (int c = 1; c <= lastCol; ++c)
            SetColWidth(c, ResourceListInt(IDS_WAVE_COLUMN_WIDTHS, 1, 85));
    }
    for (int i = 0; i < static_cast<int>(m_lines.size()); ++i) {
        const SLine& line = m_lines[static_cast<size_t>(i)];
        const auto at = static_cast<DWORD>(i);
        const CString text = LineText(line, probesInRows);
        if (line.kind == kSeparator) {
            if (probesInRows)
                MakeSpacerBlock(0, i, lastRow, i, this);
            else
                MakeSpacerBlock(i, 0, i, lastCol, this);
        } else if (probesInRows) {
            const int entry = widthEntry(line.kind);
            if (line.kind == kBoardButtons || line.kind == kWaveButtons) {
                // The wave button column has its own width only with a pallet; without one it
                // matches the board button column, which shows the same probes.
                SetColWidth(i, line.kind == kBoardButtons || m_bNoPallet ? ResourceListInt(IDS_WAVE_BUTTON_WIDTHS, 0, 70)
                                                                         : ResourceListInt(IDS_WAVE_WIDTHS, 6, 85));
                MakeCellStatic(0, at, text.GetString());
                SetCoveredCellsRowCol(0, at, 1, at);
            } else if (line.group == 0) {
                // A column of its own: its heading over both heading rows.
                MakeCellStatic(0, at, text.GetString());
                SetCoveredCellsRowCol(0, at, 1, at);
                SetCellHorizontalAlignment(0, at, 1);
                // The total has no entry in the width list, so its width comes from the text just
                // written to the cell: at least 80, plus 12. A text width of 60 gives 92, one of
                // 100 gives 112.
                if (line.kind == kTotalContact)
                    SetColWidth(i, std::max(CalcGridColumnTextWidth(this, at), 80) + 12);
                else
                    SetColWidth(i, ResourceListInt(IDS_WAVE_WIDTHS, entry, 85));
            } else {
                // Row 0 above a grouped item stays free here, as the group title is laid over it
                // below.
                MakeCellAHeader(1, at, text.GetString());
                SetCellTextFormatting(1, at, 1);
                SetCellHorizontalAlignment(1, at, 1);
                SetColWidth(i, ResourceListInt(IDS_WAVE_WIDTHS, entry, 85));
            }
        } else {
            MakeCellStatic(at, 0, text.GetString());
            if (line.kind == kPreheatTitle || line.kind == kMainTitle || line.kind == kChipTitle ||
                line.kind == kWaveButtons) {
                SetCellTextFormatting(at, 0, 1);
                SetCellHorizontalAlignment(at, 0, 1);
                // The title lines span the whole grid. The wave button line must not, because each
                // of its cells takes a button.
                if (line.kind != kWaveButtons)
                    SetCoveredCellsRowCol(at, 0, at, static_cast<ROWCOL>(lastCol));
                SetRowHeight(i, line.kind == kWaveButtons ? 50 : 15);
            }
            if (line.kind == kBoardButtons)
                SetRowHeight(i, 50);
        }
        // The line is hidden rather than left out, so the indices of the lines after it do not
        // change.
        if (!line.shown) {
            if (probesInRows)
                HideCols(at, at, TRUE);
            else
                HideRows(at, at, TRUE);
        }
    }
    if (!probesInRows)
        return;
    // The group titles over their columns.
    for (const auto& [group, title] : {std::pair{1, IDS_WAVE_PREHEAT}, {2, IDS_WAVE_MAIN}, {3, IDS_WAVE_CHIP}}) {
        // The title goes to the group's first line and is covered through to its last, hidden ones
        // included. A group at columns 1 to 4 gets one cell from column 1 to 4 in row 0. A group
        // with no lines, or none shown, gets no title.
        int first = -1, lastLine = -1;
        bool shown = false;
        for (int i = 0; i < static_cast<int>(m_lines.size()); ++i)
            if (m_lines[static_cast<size_t>(i)].group == group) {
                first = first < 0 ? i : first;
                lastLine = i;
                shown = shown || m_lines[static_cast<size_t>(i)].shown;
            }
        if (first < 0 || !shown)
            continue;
        MakeCellStatic(0, static_cast<DWORD>(first), LoadText(title).GetString());
        SetCellHorizontalAlignment(0, static_cast<DWORD>(first), 1);
        SetCoveredCellsRowCol(0, static_cast<ROWCOL>(first), 0, static_cast<ROWCOL>(lastLine));
    }
}

// Puts the probe buttons into the board and wave button lines and, with a pallet, blanks board
// cells that have no probe. It uses slot lines directly, so it has to run before run separators
// are inserted.
void CAnalysisWaveSolderGrid::AddProbeButtonCells(bool probesInRows)
{
    const CAnalysisView* view = GetAnalysisView();
    if (view == nullptr || m_pProbeColours == nullptr)
        return;
    EnableGridTooltips(TRUE);
    const std::vector<SProbePlace> places = ListProbePlaces(m_nProbeOrder);
    // Neither index can be -1 after a fill, since BuildLines adds both button lines in both
    // layouts.
    const int boardLine = FindLine(kBoardButtons), waveLine = FindLine(kWaveButtons);
    const int multiLoggerRuns = m_pVekfile->CountMultiLoggerRuns(false);
    std::vector<bool> boardUsed(static_cast<size_t>(m_nFirstProbeLine + m_nProbeLines + 1), false);
    // A run of several loggers: the logger colours behind the numbers, and
    // room for them.
    if (m_pVekfile->IsMultiLoggerRun()) {
        int visibleOverlays = 0;
        for (int i = 0; i < m_pVekfile->GetOverlayCount(); ++i)
            visibleOverlays += m_pVekfile->IsOverlayVisible(i) ? 1 : 0;
        // The loop runs one past the overlays because the base run takes the first colour: two
        // visible overlays add colours 0, 1 and 2.
        if (const CLoggerColors* colours = view->GetLoggerColours())
            for (int i = 0; i <= visibleOverlays; ++i)
                AddProbeButtonNumberBkColor(colours->GetLoggerColour(i));
        if (!probesInRows) {
            // One width is taken from the first probe column and given to each of them, so they
            // stay equal.
            const int width = GetColWidth(static_cast<ROWCOL>(m_nFirstProbeLine)) + 5;
            for (int c = m_nFirstProbeLine; c < m_nFirstProbeLine + m_nProbeLines; ++c)
                SetColWidth(c, width);
        } else if (!m_bNoPallet) {
            SetColWidth(waveLine, GetColWidth(static_cast<ROWCOL>(waveLine)) + 25);
        }
    }
    bool overlayWidened = false;
    // Turns a probe line and an item line into row and column for the current orientation, so the
    // code below need not tell the two layouts apart.
    auto cell = [&](int probeLine, int itemLine) {
        return std::pair<DWORD, DWORD>(static_cast<DWORD>(probesInRows ? probeLine : itemLine),
                                       static_cast<DWORD>(probesInRows ? itemLine : probeLine));
    };
    for (const SSlot& slot : m_slots) {
        const SProbePlace& place = places[static_cast<size_t>(slot.position)];
        const CProbeResult* probe = place.probe;
        const int index = place.local;
        // A negative run index stands for the base run; other values are overlay indices.
        const CVekfile* probeRun = slot.runIndex >= 0 ? m_pVekfile->GetOverlay(slot.runIndex) : m_pVekfile;
        CString label = GetWaveProbeLabel(probe->GetProbeNumber(), index, probeRun);
        const CString unit(m_pUnitsFormatter->GetQuantityUnitText(0).c_str());
        if (!unit.IsEmpty())
            label += " (" + unit + ")";
        const bool member = probeRun != nullptr && probeRun->IsMultiLoggerRun();
        // Only overlays that are not multi-logger runs get a number in the label; runs with
        // several loggers are told apart by the button itself, below.
        if (slot.runIndex >= 0 && !member) {
            CString number;
            // Without multi-logger runs, overlay 0 is number 1. With them the count is shifted so
            // that they share one number: for 2 multi-logger runs, overlay 2 becomes 2 - 2 + 2 =
            // 2.
            number.Format("%d", multiLoggerRuns > 0 ? slot.runIndex - multiLoggerRuns + 2 : slot.runIndex + 1);
            label += probesInRows ? " " + FormatText(33653, number) : FormatText(33532, number);
            // The probe columns widen once for the overlay's suffix.
            if (probesInRows && !overlayWidened) {
                overlayWidened = true;
                const int boardWidth = ResourceListInt(IDS_WAVE_WIDTHS, 11, 160);
                SetColWidth(boardLine, boardWidth);
                // The board width is handed over as the default for the wave column, so both stay
                // alike if the list has no entry of its own for it.
                SetColWidth(waveLine, ResourceListInt(IDS_WAVE_WIDTHS, 12, boardWidth));
            }
        }
        const COLORREF colour = m_pProbeColours->GetProbeColour(probe->GetProbeNumber() - 1, slot.runIndex);
        const GX_PROBE_STATE state = GX_PROBE_STATE(probe->IsEnabled() ? 0 : 1);
        // With a pallet a slot is either board or wave and gets one button. Without a pallet it
        // gets two, one in each button line, for the same probe.
        for (const int line : {slot.board || m_bNoPallet ? boardLine : -1, slot.wave ? waveLine : -1}) {
            if (line < 0)
                continue;
            const auto [row, col] = cell(slot.line, line);
            MakeCellAProbeButton(row, col, label.GetString(), place.global, state, colour);
            if (!IsBlankText(probe->GetLabel()))
                SetCellTooltip(row, col, TRUE, probe->GetLabel().GetString());
            // The run index is shifted to count from 1: the base run at -1 gives 1, the first
            // overlay at 0 gives 2.
            if (member)
                SetProbeButtonRun(this, static_cast<int>(row), static_cast<int>(col), slot.runIndex + 2, probesInRows ? 1 : 0);
        }
        if (slot.board)
            boardUsed[static_cast<size_t>(slot.line)] = true;
    }
    // Without a pallet every slot has a button on both sides, so there are no blank board cells to
    // deal with.
    if (m_bNoPallet)
        return;
    // A wave probe line past its run's board probes leaves the board side
    // blank.
    for (int line = m_nFirstProbeLine; line < m_nFirstProbeLine + m_nProbeLines; ++line) {
        if (boardUsed[static_cast<size_t>(line)])
            continue;
        // The lines before the wave button line are the board side: board buttons, preheat items
        // and PCB peak. Separators keep their own look.
        for (int i = 0; i < waveLine; ++i) {
            const SLine& item = m_lines[static_cast<size_t>(i)];
            if (item.kind == kSeparator)
                continue;
            const auto [row, col] = cell(line, i);
            SetCellBackgroundColor(row, col, kResultGridBlankColour);
            SetCellTextColor(row, col, kResultGridBlankColour);
            SetValueRange(CGXRange(row, col), CString(), gxOverride, 0);
        }
        // The chain asks in the order in which BuildLines adds the preheat items, so the first hit
        // is the first line of the group.
        const int firstPreheat = FindLine(kMaxSlope) >= 0   ? FindLine(kMaxSlope)
                                 : FindLine(kMeanSlope) >= 0 ? FindLine(kMeanSlope)
                                 : FindLine(kPeak) >= 0      ? FindLine(kPeak)
                                 : FindLine(kDeltaT) >= 0    ? FindLine(kDeltaT)
                                                             : FindLine(kRiseTime);
        int lastPreheat = -1;
        for (int i = 0; i < static_cast<int>(m_lines.size()); ++i)
            if (m_lines[static_cast<size_t>(i)].group == 1)
                lastPreheat = i;
        // The blank preheat cells of the line are merged into one; a single cell needs no merging.
        if (firstPreheat >= 0 && lastPreheat > firstPreheat) {
            const auto [top, left] = cell(line, firstPreheat);
            const auto [bottom, right] = cell(line, lastPreheat);
            SetCoveredCellsRowCol(top, left, bottom, right);
        }
    }
}

// Gives "#" and the probe number, such as "#7", plus a marker text with a pallet. The markers are
// tried from the third to the first, so a probe that serves as several markers shows the highest
// one. The index is compared with the run's own markers, which is why an overlay must be passed as
// itself and not as the base run.
CString CAnalysisWaveSolderGrid::GetWaveProbeLabel(int probeNumber, int indexInRun, const CVekfile* run) const
{
    if (run == nullptr)
        return CString();
    CString label;
    label.Format("#%d", probeNumber);
    if (m_bNoPallet)
        return label;
    // The marker probes of the board: the third, the second, the first.
    for (const auto& [marker, text] :
         {std::pair{2, IDS_WAVE_THIRD_MARKER}, {1, IDS_WAVE_SECOND_MARKER}, {0, IDS_WAVE_FIRST_MARKER}})
        if (indexInRun == run->GetWaveMarkerProbe(marker))
            return label + " " + LoadText(text);
    return label;
}

// For the layout without pallet: a probe excluded by the parameters loses its wave button and its
// wave values, while its board button and preheat values stay. Disabled probes are skipped, as
// WriteValues has greyed them already.
void CAnalysisWaveSolderGrid::MarkExcludedProbes(bool probesInRows)
{
    const int waveLine = FindLine(kWaveButtons);
    const std::vector<SProbePlace> places = ListProbePlaces(m_nProbeOrder);
    for (const SSlot& slot : m_slots) {
        const SProbePlace& place = places[static_cast<size_t>(slot.position)];
        if (!place.probe->IsEnabled())
            continue;
        // The parameters list the base run's probes; an overlay's probe of
        // the same number follows it.
        int baseIndex = -1;
        for (int i = 0; i < m_pVekfile->GetProbeCount(); ++i)
            if (const CProbeResult* probe = m_pVekfile->GetProbeResult(i);
                probe != nullptr && probe->GetProbeNumber() == place.probe->GetProbeNumber())
                baseIndex = i;
        // A probe number that the base run does not have cannot be looked up in the parameters and
        // is left as it is.
        if (baseIndex < 0 || m_pParameters->IsProbeIncluded(baseIndex) != 0)
            continue;
        const DWORD row = probesInRows ? static_cast<DWORD>(slot.line) : static_cast<DWORD>(waveLine);
        const DWORD col = probesInRows ? static_cast<DWORD>(waveLine) : static_cast<DWORD>(slot.line);
        MakeCellStatic(row, col, "-");
        SetCellHorizontalAlignment(row, col, 1);
        // The lines after the wave button line hold the main wave, chip wave and total values, all
        // of which are emptied and blanked.
        for (int i = waveLine + 1; i < static_cast<int>(m_lines.size()); ++i) {
            const DWORD r = probesInRows ? row : static_cast<DWORD>(i);
            const DWORD c = probesInRows ? static_cast<DWORD>(i) : col;
            SetValueRange(CGXRange(r, c), CString(), gxOverride, 0);
            SetCellBackgroundColor(r, c, kResultGridBlankColour);
            SetCellTextColor(r, c, kResultGridBlankColour);
        }
    }
}

// Inserts a disabled line between runs, or between probe numbers when sorted that way, and returns
// how many were inserted. Slot lines are not updated: WriteValues works out the shift from
// m_arrSeparators. A grid with fewer than two runs gets none.
int CAnalysisWaveSolderGrid::InsertRunSeparators(bool probesInRows)
{
    m_arrSeparators.clear();
    if (m_pVekfile->GetRunCount(true) < 2)
        return 0;
    // The line after each group: a run's block by run, a probe number's
    // (of the wave probes, with pallet) by number.
    std::vector<int> ends;
    for (size_t i = 0; i + 1 < m_slots.size(); ++i) {
        const SSlot& slot = m_slots[i];
        if (m_nProbeOrder == 1) {
            // A slot is its run's last when no later slot has the same run index. The loop stops
            // before the final slot, as nothing follows it that would need separating.
            const bool lastOfRun = std::none_of(m_slots.begin() + static_cast<long>(i) + 1, m_slots.end(),
                                                [&](const SSlot& other) { return other.runIndex == slot.runIndex; });
            if (lastOfRun)
                ends.push_back(slot.line + 1);
        }
    }
    if (m_nProbeOrder == 0) {
        const std::vector<SProbePlace> places = ListProbePlaces(m_nProbeOrder);
        int previous = -1, lastLine = -1;
        for (const SSlot& slot : m_slots) {
            // Board probes are passed over, since they count their lines separately and would mix
            // foreign line numbers into the comparison.
            if (!slot.wave)
                continue;
            const int number = places[static_cast<size_t>(slot.position)].probe->GetProbeNumber();
            if (previous >= 0 && number != previous)
                ends.push_back(lastLine + 1);
            previous = number;
            lastLine = slot.line;
        }
    }
    // The insertion below needs ascending positions without duplicates, as it corrects each one by
    // the number of lines inserted so far.
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    int inserted = 0;
    for (const int end : ends) {
        // Each insertion moves the later positions on by one: ends at 4 and 7 give separators at 4
        // and 8.
        const int at = end + inserted;
        // A position past the last line would put a separator at the edge of the grid with no
        // probes after it.
        if (at > (probesInRows ? static_cast<int>(GetRowCount()) : static_cast<int>(GetColCount())))
            break;
        if (probesInRows) {
            InsertRows(static_cast<DWORD>(at), 1);
            EnableCells(at, 0, at, static_cast<int>(GetColCount()), FALSE);
            InsertSeparatorRow(at, 0, static_cast<int>(GetColCount()), this);
        } else {
            InsertCols(static_cast<DWORD>(at), 1);
            EnableCells(0, at, static_cast<int>(GetRowCount()), at, FALSE);
            InsertSeparatorColumn(0, at, static_cast<int>(GetRowCount()), this);
        }
        CoverSeparatorBlocks(at, probesInRows);
        ++inserted;
    }
    return inserted;
}

void CAnalysisWaveSolderGrid::CoverSeparatorBlocks(int at, bool probesInRows)
{
    // The separator's cell across the whole grid would cross the separator
    // lines between the groups (which reach over the inserted line): it is
    // covered again group by group, the groups' probe buttons with them when
    // probes go down the rows.
    const auto index = static_cast<ROWCOL>(at);
    if (probesInRows)
        SetCoveredCellsRowCol(index, 0, index, 0);
    else
        SetCoveredCellsRowCol(0, index, 0, index);
    const int boardLine = FindLine(kBoardButtons), waveLine = FindLine(kWaveButtons);
    for (const auto& [group, shown] : {std::pair{1, m_sp}, {2, m_mw}, {3, m_cw}}) {
        int first = -1, last = -1;
        for (int i = 0; i < static_cast<int>(m_lines.size()); ++i)
            if (m_lines[static_cast<size_t>(i)].group == group) {
                first = first < 0 ? i : first;
                last = i;
            }
        if (!shown || first < 0)
            continue;
        // With probes in rows the cover starts at the button column in front of the group: board
        // buttons for preheat, wave buttons for the main wave. The chip wave has no button column
        // and starts at its own first item.
        if (probesInRows && group == 1)
            first = boardLine;
        else if (probesInRows && group == 2)
            first = waveLine;
        if (last <= first)
            continue;
        if (probesInRows)
            SetCoveredCellsRowCol(index, static_cast<ROWCOL>(first), index, static_cast<ROWCOL>(last));
        else
            SetCoveredCellsRowCol(static_cast<ROWCOL>(first), index, static_cast<ROWCOL>(last), index);
    }
}

// Returns null when the position has no analysis or its results are of another type. The run index
// and result row that come back are dropped because the slot already holds them.
const CWaveSolderAnalysisResults* CAnalysisWaveSolderGrid::ResultsOf(const SSlot& slot)
{
    int runIndex = -1, resultRow = 0;
    const CAnalysis* analysis = FindPositionAnalysis(slot.position, m_nProbeOrder, runIndex, resultRow);
    return analysis != nullptr ? dynamic_cast<const CWaveSolderAnalysisResults*>(analysis->GetResults()) : nullptr;
}

// Writes text and pass or fail style for each shown item of each slot that the item applies to. It
// serves both the fill and the refresh, and so works from the stored lines and slots alone.
void CAnalysisWaveSolderGrid::WriteValues(bool probesInRows)
{
    const CString invalid(m_pUnitsFormatter->GetInvalidValueText().c_str());
    const std::vector<SProbePlace> places = ListProbePlaces(m_nProbeOrder);
    auto probeLine = [&](const SSlot& slot) {
        // A refresh finds the lines moved on by the separators before them.
        int line = slot.line;
        for (const unsigned separator : m_arrSeparators)
            line += static_cast<int>(separator) <= line ? 1 : 0;
        return line;
    };
    for (const SSlot& slot : m_slots) {
        auto* results = const_cast<CWaveSolderAnalysisResults*>(ResultsOf(slot));
        const CProbeResult* probe = places[static_cast<size_t>(slot.position)].probe;
        const int at = probeLine(slot);
        const bool enabled = probe->IsEnabled() != 0;
        const int row = slot.resultRow;
        for (int i = 0; i < static_cast<int>(m_lines.size()); ++i) {
            const SLine& line = m_lines[static_cast<size_t>(i)];
            // Titles, button lines and separators are neither board nor wave items and are
            // skipped. With a pallet the two tests keep board items to board probes and wave items
            // to wave probes.
            const bool boardItem = line.group == 1 || line.kind == kPCBPeak;
            const bool waveItem = line.group >= 2 || line.kind == kTotalContact || line.kind == kLineSpeed;
            if (!line.shown || (!boardItem && !waveItem) || (boardItem && !(slot.board || m_bNoPallet)) ||
                (waveItem && !slot.wave))
                continue;
            const auto r = static_cast<DWORD>(probesInRows ? at : i);
            const auto c = static_cast<DWORD>(probesInRows ? i : at);
            const bool runValue = line.kind == kParallelism || line.kind == kLineSpeed;
            // Parallelism and line speed belong to the run, so just its first wave probe writes
            // them. The other wave probes at most get their cell greyed.
            if (runValue && !slot.firstWave) {
                if (!enabled) {
                    SetCellBackgroundColor(r, c, kResultGridBlankColour);
                    SetCellTextColor(r, c, kResultGridBlankColour);
                }
                continue;
            }
            // A disabled probe shows no value of its own. A run value is still written on the
            // first wave probe even when that probe is disabled, since it does not describe the
            // probe.
            if (!enabled && !runValue) {
                SetCellBackgroundColor(r, c, kResultGridBlankColour);
                SetCellTextColor(r, c, kResultGridBlankColour);
                continue;
            }
            if (results == nullptr)
                continue;
            CString text = invalid;
            bool alarm = false;
            // The cell shows the invalid text unless the result exists and is valid. The format
            // function is called after that test, which lets the functions passed in use their
            // result pointer without a check.
            auto take = [&](const CResult* result, unsigned bits, const std::function<CString()>& format) {
                if (result != nullptr && result->IsValid()) {
                    text = format();
                    alarm = (result->GetAlarmFlags() & bits) != 0;
                }
            };
            switch (line.kind) {
            case kMaxSlope:
            case kMeanSlope: {
                const CSlopeResult* slope = results->GetSlopeResults().GetSlopeResult(row, 0);
                // A mask of 0 means the mean slope never shows an alarm.
                take(slope, line.kind == kMaxSlope ? kWaveSlopeAlarm : 0, [&] {
                    return CString(m_pUnitsFormatter
                                       ->FormatSlope(line.kind == kMaxSlope ? slope->GetSteepestRise() : slope->GetOverallSlope())
                                       .c_str());
                });
                break;
            }
            case kPeak:
            case kPCBPeak: {
                const CMaximumMinimumResult* peak = line.kind == kPeak ? results->GetPreheatResults().GetResult(row, 0)
                                                                       : results->GetPeakResults().GetResult(row, 0);
                take(peak, kWavePeakAlarm,
                     [&] { return CString(m_pUnitsFormatter->FormatTemperature(peak->GetMaximum(), true).c_str()); });
                break;
            }
            case kDeltaT: {
                const CWaveSolderResult* fixture = results->GetFixtureEntry(row);
                take(fixture, kWaveDeltaAlarm, [&] {
                    return CString(m_pUnitsFormatter->FormatTemperatureDifference(fixture->m_dTemperatureDifference).c_str());
                });
                break;
            }
            case kRiseTime: {
                const CRiseFallResult* rise = results->GetRiseFallResults().GetResult(row, 0);
                take(rise, kWaveRiseAlarm, [&] {
                    CString time(m_pUnitsFormatter->FormatTime(rise->GetRiseTime().GetMilliseconds()).c_str());
                    if (rise->IsRiseMarked())
                        time += "*";
                    return time;
                });
                break;
            }
            case kContactTime:
            case kContactLength:
            case kWaveDeltaT: {
                // The line's wave picks the main or chip entry of the probe. Contact time, contact
                // length and delta T share this entry but not their alarm bits.
                const CWaveSolderResult* entry = results->GetEntry(row, line.wave);
                const unsigned bits = line.kind == kWaveDeltaT ? kWaveDifferenceAlarm : kWaveContactAlarm;
                // A valid entry can still lack a single value, marked by kNoTime or by a number of
                // at least kUnsetValue; such a value gets the invalid text.
                take(entry, bits, [&] {
                    if (line.kind == kContactTime)
                        return entry->m_contactTime.GetMilliseconds() == CWaveSolderResult::kNoTime
                                   ? invalid
                                   : CString(m_pUnitsFormatter->FormatTime(entry->m_contactTime.GetMilliseconds()).c_str());
                    if (line.kind == kContactLength)
                        return entry->m_dContactLength >= kUnsetValue
                                   ? invalid
                                   : CString(m_pUnitsFormatter->FormatLength(entry->m_dContactLength).c_str());
                    return entry->m_dTemperatureDifference >= kUnsetValue
                               ? invalid
                               : CString(m_pUnitsFormatter->FormatTemperatureDifference(entry->m_dTemperatureDifference).c_str());
                });
                break;
            }
            case kParallelism: {
                // Looked up by wave alone, without a probe row, as the value is the same for the
                // whole run.
                const CWaveSolderResult* wave = results->GetWaveEntry(line.wave);
                take(wave, kWaveParallelismAlarm, [&] {
                    return wave->m_parallelism.GetMilliseconds() == CWaveSolderResult::kNoTime
                               ? invalid
                               : CString(m_pUnitsFormatter->FormatTime(wave->m_parallelism.GetMilliseconds()).c_str());
                });
                break;
            }
            case kLineSpeed: {
                const CWaveSolderResult* overall = results->GetOverallEntry();
                take(overall, kWaveSpeedAlarm, [&] {
                    return overall->m_dLineSpeed >= kUnsetValue
                               ? invalid
                               : CString(m_pUnitsFormatter->FormatSpeed(overall->m_dLineSpeed).c_str());
                });
                // The alarm was taken from the flags even if the speed itself is unset, so it is
                // cleared here to keep the invalid text from being styled as a failure.
                if (text == invalid)
                    alarm = false;
                break;
            }
            case kTotalContact: {
                // The total is returned as a time and not as a result object with flags, so it
                // bypasses take and shows no alarm.
                const long long total = results->GetTotalContactTime(row).GetMilliseconds();
                text = total == CWaveSolderResult::kNoTime ? invalid : CString(m_pUnitsFormatter->FormatTime(total).c_str());
                break;
            }
            default:
                continue;
            }
            SetValueRange(CGXRange(r, c), text, gxOverride, 0);
            SetPassFailStyle(this, static_cast<int>(r), static_cast<int>(c), alarm);
            // A run's parallelism and line speed: one cell over its wave probes.
            if (runValue && m_nProbeOrder == 1 && slot.runWaveProbes > 2) {
                // Only the first wave probe gets here, so the cover starts at its line. With 4
                // wave probes the span is 3 and the cell covers its own line and the next three.
                // This needs the order by run, where a run's wave probes lie next to each other.
                const int span = slot.runWaveProbes - 1;
                if (probesInRows)
                    SetCoveredCellsRowCol(r, c, r + static_cast<DWORD>(span), c);
                else
                    SetCoveredCellsRowCol(r, c, r, c + static_cast<DWORD>(span));
            }
        }
    }
}
