/*
 * Switches a run's probes on and off from the probe buttons of the grid and colours its result
 * cells. A click or solo goes through ClickedProbe, which turns a cell into a probe and its index
 * over the run and its overlays; the probe's own enabled state is then changed and copied to the
 * recipe's peak difference parameters, so the two stay in step. The result marks go through
 * MarkCell, which sets font and background together. The run, options and analysis parameters are
 * plain pointers that may be null, and the methods here then do nothing or use fallback colours.
 */
#include "kalvix/analysisui/ui/results_grids/results_grid.h"

#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/afx/object.h"

namespace {

constexpr int kResultsGridPeakDifferenceType = 6;
constexpr COLORREF kResultsGridWhite = 0xFFFFFF;
// The cells sizing to fit bands (row heights, header-like cells and merged
// blocks take no part), so a cell asks for its band with the same rule.
constexpr WORD kResultsGridThemeFlags = 28;

// The run's peak difference parameters, whose probe inclusion follows the
// probes switched on here (null without them).
CPeakDifferenceAnalysisParameters* ResultsGridPeakDifference(const CVekfile* run)
{
    // A run without a recipe, or a recipe without these parameters, ends in null, which
    // ResultsGridIncludeProbe accepts, so callers need no test of their own.
    const CRecipe* recipe = run != nullptr ? run->GetRecipe() : nullptr;
    return recipe != nullptr ? dynamic_cast<CPeakDifferenceAnalysisParameters*>(
                                   recipe->FindAnalysisParameters(kResultsGridPeakDifferenceType, 0))
                             : nullptr;
}

// The probe's inclusion follows its state; probes without a flag of their
// own count as included.
void ResultsGridIncludeProbe(CPeakDifferenceAnalysisParameters* peak, int index, bool on)
{
    if (peak == nullptr)
        return;
    // The flag list may be shorter than the index. With no flags and index 2, three flags of 1 are
    // added and only the last is then set, so probes 0 and 1 stay included.
    while (peak->GetProbeFlagCount() <= index)
        peak->AddProbeFlag(1);
    peak->SetProbeIncluded(index, on ? 1 : 0);
}

int ResultsGridProbeTotal(const CVekfile* run)
{
    // The bound for the index that GetProbeResultGlobal takes: a run of three probes with an
    // overlay of three gives 6. The run must not be null here.
    return run->GetProbeCount(false, true);
}

} // namespace

CResultsGrid::CResultsGrid(QWidget* parent) : CGXGrid(parent) {}

// Defined here, where CObject is a complete type; the header only declares it, and the owned
// pointers need the full type to delete their objects.
CResultsGrid::~CResultsGrid() = default;


void CResultsGrid::FitToRect()
{
    if (m_fitRect.IsRectEmpty())
        return;
    // A copy is shrunk by one pixel at the right and bottom, so fitting repeatedly does not make
    // the stored rectangle smaller each time.
    CRect rect = m_fitRect;
    rect.right -= 1;
    rect.bottom -= 1;
    ResizeToFitRect(rect);
}

CProbeResult* CResultsGrid::ClickedProbe(ROWCOL row, ROWCOL column, int& index) const
{
    GX_PROBE_STATE state = GX_PROBE_ON;
    // The tests run left to right: the cell must be a probe button before its index and state are
    // asked for, and the state must be read before it is compared with locked. The index counts
    // only when a probe is returned.
    if (!IsProbeButton(row, column) || m_run == nullptr || !m_probeSwitching ||
        !GetProbeButtonIndex(row, column, index) || !GetProbeButtonState(row, column, state) ||
        state == GX_PROBE_LOCKED)
        return nullptr;
    return m_run->GetProbeResultGlobal(index, false);
}

int CResultsGrid::OnProbeButtonClicked(ROWCOL row, ROWCOL column)
{
    int index = -1;
    CProbeResult* probe = ClickedProbe(row, column, index);
    if (probe == nullptr)
        return 0;
    // The press has already changed the look of the button, so a refused switch has to put it back
    // or the button would show off for a probe that is still on.
    if (!SwitchProbe(probe, index)) {
        // The last probe shown stays shown.
        SetProbeButtonState(row, column, GX_PROBE_ON);
        return 0;
    }
    return 1;
}

int CResultsGrid::SwitchProbe(CProbeResult* probe, int index)
{
    if (probe == nullptr || m_run == nullptr)
        return 0;
    if (probe->IsEnabled()) {
        // Only switching off needs this search, which stops at the first other probe that is on.
        // With states 0, 0, 1 a click on the third finds none and returns 0 before anything is
        // changed.
        bool another = false;
        for (int g = 0; g < ResultsGridProbeTotal(m_run) && !another; ++g)
            if (const CProbeResult* other = m_run->GetProbeResultGlobal(g, false); other != nullptr && other != probe)
                another = other->IsEnabled() != 0;
        if (!another)
            return 0;
        probe->SetEnabled(0);
    } else {
        probe->SetEnabled(1);
    }
    ResultsGridIncludeProbe(ResultsGridPeakDifference(m_run), index, probe->IsEnabled() != 0);
    return 1;
}

int CResultsGrid::OnProbeButtonSolo(ROWCOL row, ROWCOL column)
{
    int index = -1;
    CProbeResult* clicked = ClickedProbe(row, column, index);
    if (clicked == nullptr)
        return 0;
    const int number = clicked->GetProbeNumber();
    const int total = ResultsGridProbeTotal(m_run);
    CPeakDifferenceAnalysisParameters* peak = ResultsGridPeakDifference(m_run);
    // True when the probes that are on are exactly those with the clicked number. The comparison
    // is by number, not by object, so the same probe in an overlay counts too: with numbers 1, 2,
    // 3, 1, 2, 3 and states 0, 1, 0, 0, 1, 0, a solo on number 2 finds solo true and turns all six
    // on.
    bool solo = true;
    for (int g = 0; g < total && solo; ++g)
        if (const CProbeResult* probe = m_run->GetProbeResultGlobal(g, false))
            solo = (probe->IsEnabled() != 0) == (probe->GetProbeNumber() == number);
    for (int g = 0; g < total; ++g) {
        CProbeResult* probe = m_run->GetProbeResultGlobal(g, false);
        if (probe == nullptr)
            continue;
        // Solo again: every probe back on.
        const bool on = solo || probe->GetProbeNumber() == number;
        probe->SetEnabled(on ? 1 : 0);
        ResultsGridIncludeProbe(peak, g, on);
    }
    return 1;
}

void CResultsGrid::MarkCell(ROWCOL row, ROWCOL column, bool bold, COLORREF colour, bool themed)
{
    COLORREF interior = colour;
    // Only a white themed cell asks for the band of its row, because an interior set on the cell
    // would otherwise cover the banding; any other colour is used as given.
    if (themed && colour == kResultsGridWhite) {
        COLORREF band = kResultsGridWhite;
        interior = GetCellBackgroundColorForTheme(row, column, band, kResultsGridThemeFlags) ? band : kResultsGridWhite;
    }
    CGXStyle style;
    // Bold is set explicitly even when false, so a cell marked failed earlier loses its bold when
    // it is marked again as passed or a warning.
    style.SetFont(CGXFont().SetBold(bold ? TRUE : FALSE));
    style.SetInterior(interior);
    SetStyleRange(CGXRange(row, column), style);
}

void CResultsGrid::SetCellPassFail(ROWCOL row, ROWCOL column, bool failed)
{
    // Without options a failure is red and a pass is white, which MarkCell then replaces by the
    // row's band.
    const COLORREF alarm = m_options != nullptr ? m_options->GetAlarmResultColor() : RGB(255, 0, 0);
    const COLORREF valid = m_options != nullptr ? m_options->GetValidResultColor() : kResultsGridWhite;
    if (failed)
        MarkCell(row, column, true, alarm, false);
    else
        MarkCell(row, column, false, valid, true);
}

void CResultsGrid::SetCellResultState(ROWCOL row, ROWCOL column, int state)
{
    const COLORREF warning = m_options != nullptr ? m_options->GetWarningColor() : kResultsGridWhite;
    switch (state) {
    case 0:
    case 2:
        SetCellPassFail(row, column, state == 0);
        break;
    case 1:
        MarkCell(row, column, false, warning, false);
        break;
    default:
        break;
    }
}

void CResultsGrid::MakeSeparatorColumn(ROWCOL column)
{
    // Starts at the header row 0 and includes the last row, so a grid of 4 rows gets 5 cells. The
    // column is redrawn once, after the loop.
    const int rows = static_cast<int>(GetRowCount());
    for (int row = 0; row <= rows; ++row) {
        MakeCellStatic(static_cast<DWORD>(row), column, "");
        SetCellBackgroundColor(static_cast<DWORD>(row), column, kSeparatorColour);
    }
    RedrawRowCol(CGXRange().SetCols(column));
}

void CResultsGrid::SetFirstLevel(double value)
{
    // Parameters of another kind, or none, fail the cast and the value is dropped.
    if (auto* levels = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(m_analysisParameters))
        levels->SetLevel(0, value);
}
