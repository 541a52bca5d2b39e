/*
 * Common ground of the result grids: it decides which probes of the base run and its shown
 * overlays get a line and in which order, and writes buttons, separators, shading and verdict
 * colours. ListProbePlaces sets that order; buttons, shading and ForEachProbeLine count their
 * lines from it, so one fill has to pass the same probeOrder to them. A fill runs under an update
 * lock: buttons and values first, then shading, and separators last, since inserting them moves
 * the lines behind. Clicks on probe buttons go through SwitchProbe, which changes the probe and
 * the recipe's selections, and then post a message to the notify window.
 */
#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/popup_menu.h"
#include "platform/gridkit/gx_control.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QMenu>

#include <algorithm>

namespace {

// Survey overlays and plain overlays have separate suffix texts. Buttons along a row use the two
// COLUMN texts, which are appended without a blank, so any gap has to be in the text itself.
constexpr unsigned IDS_OVERLAY_SURVEY_SUFFIX = 33480;
constexpr unsigned IDS_OVERLAY_SUFFIX = 33653;
constexpr unsigned IDS_OVERLAY_SURVEY_COLUMN_SUFFIX = 24055;
constexpr unsigned IDS_OVERLAY_COLUMN_SUFFIX = 33532;
constexpr unsigned IDS_SPECIAL_BASE_SUFFIX = 33846;
constexpr unsigned IDS_TYPE7_PROBE = 33995;
// Both are lists of widths read through ResourceListInt; the probe buttons take entry 3 of each.
constexpr unsigned IDS_PROBE_COLUMN_WIDTHS = 33949;
constexpr unsigned IDS_SURVEY_COLUMN_WIDTHS = 33483;
// The grids band as sizing to fit does (row heights, header-like cells and
// merged blocks take no part); a passed cell asks for its band the same way.
constexpr WORD kResultGridThemeFlags = 28;

} // namespace

// The units formatter is taken here, from the view the owner belongs to at this moment.
// AddProbeButtons and PrepareAnalysisFill do nothing while it is null. The grid's destructor
// deletes none of the pointers handed in.
CAnalysisGrid::CAnalysisGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                             CAnalysisViewOptions* viewOptions, QObject* notifyWnd)
    : m_pOwner(owner), m_pProbeColours(probeColours), m_pViewOptions(viewOptions), m_pNotifyWnd(notifyWnd)
{
    if (const CAnalysisView* view = GetAnalysisView()) {
        m_pUnitsFormatter = view->GetUnitsFormatter();
        m_pViewOptionsAtCreate = view->GetViewOptions();
    }
}

CAnalysisGrid::~CAnalysisGrid()
{
    m_pOwner = nullptr;
}

// The view is looked up through the owner and its page on each call instead of being stored. It is
// null while the owner has no page, so callers have to test it.
CAnalysisView* CAnalysisGrid::GetAnalysisView() const
{
    if (m_pOwner == nullptr || m_pOwner->GetPage() == nullptr)
        return nullptr;
    return m_pOwner->GetPage()->GetAnalysisView();
}

CString CAnalysisGrid::LoadText(unsigned id)
{
    return kalvix::ui::LoadKitString(id);
}

// Puts the same argument in place of every "%s" of the text. A text with several different
// arguments goes through FillArguments instead.
CString CAnalysisGrid::FormatText(unsigned id, const CString& argument)
{
    CString text = LoadText(id);
    text.Replace("%s", argument.GetString());
    return text;
}

// Fills the "%s" places from left to right, one per argument: "%s of %s" with 3 and 8 gives "3 of
// 8". Arguments beyond the last place are dropped, and places beyond the last argument stay in the
// text.
CString CAnalysisGrid::FillArguments(CString text, std::initializer_list<CString> arguments)
{
    for (const CString& argument : arguments) {
        const int at = text.Find("%s");
        if (at < 0)
            break;
        text = text.Left(at) + argument + text.Mid(at + 2);
    }
    return text;
}

// Reads the list from entry 0 up to the wanted one and keeps the last positive number. With
// entries 50, 0, 70 and entry 3 asked for, the 0 and the missing fourth entry are passed over and
// 70 is returned. The fallback comes back only when no entry up to there is positive.
int CAnalysisGrid::ResourceListInt(unsigned listId, int entry, int fallback)
{
    // A missing entry leaves the value before it.
    int value = fallback;
    for (int i = 0; i <= entry; ++i) {
        int read = 0;
        if (GetResourceListInt(i, listId, &read) && read > 0)
            value = read;
    }
    return value;
}

void CAnalysisGrid::InitialiseGrid(CGXGrid* grid)
{
    if (grid == nullptr)
        return;
    grid->Initialize();
    // Headings run over two lines ("Maximum", "(°C)").
    grid->GetStylesMap()->GetStandardStyle().SetWrapText(TRUE);
    ApplyViewFont(grid);
}

void CAnalysisGrid::ApplyViewFont(CGXGrid* grid)
{
    const CAnalysisView* view = GetAnalysisView();
    if (view != nullptr && view->GetViewOptions() != nullptr && view->GetViewOptions()->m_bGridFont)
        ApplyGridFont(grid, view->GetViewOptions()->m_nGridFontHeight);
}

// The pointer leads to a member that the next call overwrites, so it is not to be kept. A widget
// of 400 by 300 gives a rectangle 425 wide and 300 high.
const CRect* CAnalysisGrid::GetFitRect()
{
    m_rcFit = CRect(0, 0, width(), height());
    m_rcFit.right += 25;
    m_bFirstFit = 0;
    return &m_rcFit;
}

// With a row or column given, the grid is fitted to that cell range; with 0 and 0 it is fitted to
// its parent's area.
void CAnalysisGrid::ResizeToParent(CGXGrid* grid, int rows, int cols)
{
    if (grid == nullptr)
        return;
    if (rows != 0 || cols != 0) {
        grid->ResizeToFit(static_cast<DWORD>(rows), static_cast<DWORD>(cols));
        return;
    }
    QWidget* parent = grid->parentWidget();
    if (parent == nullptr)
        return;
    CRect rect(0, 0, parent->width(), parent->height());
    // With a parent 400 high and a bottom margin of 20 the grid gets 375. A parent with no height
    // left, for instance one not laid out yet, leaves the grid's size alone.
    rect.bottom -= m_nBottomMargin + 5;
    if (rect.top >= rect.bottom)
        return;
    // When the owner shows more than a single analysis the width is made practically unlimited, so
    // only the height bounds the fit. Otherwise the grid ends 3 short of the parent's right edge.
    if (m_pOwner != nullptr && !m_pOwner->ShowsSingleAnalysis())
        rect.right += 10000;
    else
        rect.right -= 3;
    grid->ResizeToFitRect(rect);
}

// The analysis comes first, and its options are returned even when they are null: the results set
// is asked only when there is no analysis at all. A set of category 0 has no orientation to offer.
CAnalysisDisplayOptions* CAnalysisGrid::GetOrientationOptions() const
{
    if (m_pOwner == nullptr)
        return nullptr;
    if (CAnalysis* analysis = m_pOwner->GetAnalysis())
        return analysis->GetDisplayOptions();
    if (CResultsSet* set = m_pOwner->GetResultsSet(); set != nullptr && set->GetCategory() != 0)
        return set->GetDisplayOptions(-1);
    return nullptr;
}

// Changes the stored orientation only and returns 1 when it did. The cells keep their old layout
// until the grid is filled again.
int CAnalysisGrid::ToggleOrientation()
{
    CAnalysisDisplayOptions* options = GetOrientationOptions();
    if (options == nullptr || options->IsOrientationSwitchable() != 1)
        return 0;
    options->SetGridOrientation(options->GetGridOrientation() == 0 ? 1 : 0);
    return 1;
}

// 1 puts the probes in rows, 0 in columns. Without an analysis or its options the answer is rows.
// Unlike GetOrientationOptions, this does not look at the results set; GetResultsSetOrientation
// does that.
int CAnalysisGrid::GetOrientation()
{
    if (m_pOwner == nullptr || m_pOwner->GetAnalysis() == nullptr ||
        m_pOwner->GetAnalysis()->GetDisplayOptions() == nullptr)
        return 1;
    return m_pOwner->GetAnalysis()->GetDisplayOptions()->GetGridOrientation();
}

// --- probe buttons

void CAnalysisGrid::AddProbeButtons(SProbeButtonLayout layout)
{
    // Gives each probe of the wanted measurement type a button on the next row or column. The
    // grid's row and column counts have to be set before, because placing stops at its edge. The
    // layout is a copy, so changes to it here do not reach the caller.
    CGXGrid* grid = layout.grid;
    CVekfile* run = m_pVekfile;
    const CAnalysisView* view = GetAnalysisView();
    if (grid == nullptr || run == nullptr || view == nullptr || view->GetViewOptions() == nullptr ||
        m_pUnitsFormatter == nullptr || m_pProbeColours == nullptr)
        return;
    // Labels are written on the buttons only when these stand in a column; along a row they would
    // widen the value columns.
    const bool labels = m_bProbeLabels == 1 && view->GetViewOptions()->m_bShowProbeLabels && layout.probesInRows == 1;
    grid->EnableGridTooltips(TRUE);

    const bool withOverlays = layout.includeOverlays == 1;
    const int overlayCount = withOverlays ? run->GetOverlayCount() : 0;
    const int probeCount = run->GetProbeCount(false, withOverlays);
    // With one run there is nothing to interleave, so a request for order by number is treated as
    // run order.
    const int order = overlayCount > 0 ? layout.probeOrder : 1;
    // A width of -1 asks for the one from the resource list, or 60 if that list gives nothing
    // positive. The survey width in turn falls back to this one.
    int minWidth = layout.minProbeColumnWidth;
    if (minWidth == -1)
        minWidth = ResourceListInt(IDS_PROBE_COLUMN_WIDTHS, 3, 60);
    const int surveyWidth = ResourceListInt(IDS_SURVEY_COLUMN_WIDTHS, 3, minWidth);

    // A special base run: a suffix for its own probes, none for some overlays.
    CString baseSuffix;
    bool lastOverlayPlain = false, noOverlaySuffix = false;
    // Run type 3 drops the suffix of the last shown overlay only, run type 11 that of all
    // overlays. In both cases the base run's own buttons get the special suffix.
    if (run->GetSourceType() == 1 && (run->GetRunType() == 3 || run->GetRunType() == 11)) {
        baseSuffix = LoadText(IDS_SPECIAL_BASE_SUFFIX);
        lastOverlayPlain = run->GetRunType() == 3;
        noOverlaySuffix = run->GetRunType() == 11;
    }
    // When set, the column's width is measured from the finished buttons after the loop, and the
    // fixed minimum widths inside the loop are skipped.
    const bool widen = labels || (!baseSuffix.IsEmpty() && layout.probesInRows == 1);
    // An overlay's suffix on a button down the column.
    bool suffixed = false;

    CString unit;
    // Kind 0 takes the unit of the measured quantity and kind 1 the time unit; with another kind
    // the buttons carry no unit.
    if (layout.unitKind == 0)
        unit = CString(m_pUnitsFormatter->GetQuantityUnitText(layout.measurementType).c_str());
    else if (layout.unitKind == 1)
        unit = CString(TimeUnitLabel(*m_pUnitsFormatter).c_str());
    // Probe 3 in °C becomes "#3 (°C)", or "#3" with "(°C)" on a second line.
    CString unitText;
    if (!unit.IsEmpty())
        unitText = (layout.unitOnSecondLine == 1 ? CString("\n(") : CString(" (")) + unit + ")";

    // The loggers of a set, downloaded or still live, are marked by their
    // number in the set.
    int multiLoggerRuns = 0;
    const bool multiLogger = run->IsLoggerOfSet();
    if (multiLogger) {
        // One colour more than there are overlays: the base run's comes first, then the overlays'
        // in order. This matches the numbers given to SetProbeButtonRun, runIndex + 2, where the
        // base run (-1) is 1 and overlay 0 is 2.
        if (const CLoggerColors* colours = view->GetLoggerColours())
            for (int i = 0; i <= overlayCount; ++i)
                grid->AddProbeButtonNumberBkColor(colours->GetLoggerColour(i));
        // Counts the base run and the overlays that belong to the set, so that the remaining
        // overlays can be numbered from 1 again below.
        multiLoggerRuns = 1;
        for (int i = 0; i < run->GetOverlayCount(); ++i)
            if (const CVekfile* overlay = run->GetOverlay(i); overlay != nullptr && overlay->IsLoggerOfSet())
                ++multiLoggerRuns;
    }
    int lastShownOverlay = -1;
    for (int i = 0; i < overlayCount; ++i)
        if (run->IsOverlayVisible(i))
            lastShownOverlay = i;

    // The probes in the order they are placed: by run, or every probe of
    // each number in run order.
    std::vector<SProbePlace> places;
    // With overlays the list leaves out hidden runs. Without them the base run's probes are listed
    // directly, and the global index equals the local one.
    if (withOverlays) {
        places = ListProbePlaces(1);
    } else {
        for (int local = 0; local < probeCount; ++local)
            places.push_back({run->GetProbeResult(local), local, -1, local, 0});
    }
    // Only the places are reordered. Each keeps its global index from run order, so a click on a
    // button still finds the right probe.
    if (order == 0 && overlayCount > 0) {
        std::vector<SProbePlace> byNumber;
        const int highest = view->GetHighestProbeNumber();
        for (int number = 1; number <= highest; ++number)
            for (const SProbePlace& place : places)
                if (place.probe != nullptr && place.probe->GetProbeNumber() == number)
                    byNumber.push_back(place);
        places.swap(byNumber);
    }

    bool widenedPlain = false, widenedSurvey = false;
    int placed = 0;
    for (const SProbePlace& place : places) {
        CProbeResult* probe = place.probe;
        const int g = place.global;
        // A skipped probe takes no line: placed counts buttons, not probes. The shading and
        // ForEachProbeLine skip by the same test, which keeps button and values on one line.
        if (probe == nullptr || probe->GetMeasurementType() != layout.measurementType)
            continue;
        const int row = layout.firstRow + (layout.probesInRows == 1 ? placed : 0);
        const int col = layout.firstCol + (layout.probesInRows == 1 ? 0 : placed);
        if (row > grid->GetRowCount() || col > grid->GetColCount())
            break;
        ++placed;

        CString text;
        if (probe->GetProbeType() == 7)
            text = LoadText(IDS_TYPE7_PROBE);
        else
            text.Format("#%d", probe->GetProbeNumber());
        text += unitText;
        const int runIndex = place.runIndex;
        const CVekfile* probeRun = runIndex >= 0 ? run->GetOverlay(runIndex) : run;
        layout.runIndex = runIndex;
        // Runs of the logger set are told apart by the number mark on the button, so they get no
        // overlay suffix. The base run counts as a member too.
        const bool member = probeRun != nullptr && probeRun->IsLoggerOfSet() && multiLogger;
        if (runIndex >= 0 && probeRun != nullptr && !member) {
            const bool survey = probeRun->GetRunType() == 4;
            const bool suppressed = noOverlaySuffix || (lastOverlayPlain && runIndex == lastShownOverlay);
            if (!suppressed) {
                // Overlays outside the set are numbered on their own. With a base run and overlays
                // 0 and 1 in the set, multiLoggerRuns is 3 and overlay 2 shows 2 - 3 + 2 = 1.
                // Without a set, overlay 2 shows 3.
                const int display = multiLoggerRuns > 0 ? runIndex - multiLoggerRuns + 2 : runIndex + 1;
                CString number;
                number.Format("%d", display);
                if (layout.probesInRows == 1) {
                    text += " " + (survey ? LoadText(IDS_OVERLAY_SURVEY_SUFFIX) : FormatText(IDS_OVERLAY_SUFFIX, number));
                    suffixed = true;
                } else
                    text += survey ? LoadText(IDS_OVERLAY_SURVEY_COLUMN_SUFFIX)
                                   : FormatText(IDS_OVERLAY_COLUMN_SUFFIX, number);
            }
            // One check per kind of overlay is enough, as the wanted width is the same for all of
            // that kind. The column is widened but not narrowed, so the wider of the two kinds
            // wins.
            if (layout.probesInRows == 1 && !widen) {
                bool& done = survey ? widenedSurvey : widenedPlain;
                if (!done) {
                    done = true;
                    const int wanted = survey ? surveyWidth : minWidth;
                    if (grid->GetColWidth(layout.firstCol) < wanted)
                        grid->SetColWidth(layout.firstCol, wanted);
                }
            }
        } else if (!baseSuffix.IsEmpty()) {
            text += " " + baseSuffix;
        }
        if (labels)
            text += " " + probe->GetLabel();

        // The global index stored in the button is what the click handlers read back to find the
        // probe. State 0 means switched on, 1 switched off. The colour depends on both the probe's
        // number and its run.
        grid->MakeCellAProbeButton(static_cast<DWORD>(row), static_cast<DWORD>(col), text.GetString(), g,
                                   probe->IsEnabled() ? GX_PROBE_STATE(0) : GX_PROBE_STATE(1),
                                   m_pProbeColours->GetProbeColour(probe->GetProbeNumber() - 1, runIndex));
        // The tooltip carries the label even when the buttons do not show labels; a label of
        // blanks alone gets no tooltip.
        if (!IsBlankText(probe->GetLabel()))
            grid->SetCellTooltip(static_cast<DWORD>(row), static_cast<DWORD>(col), TRUE, probe->GetLabel().GetString());
        if (member)
            SetProbeButtonRun(grid, row, col, runIndex + 2, layout.probesInRows);
    }
    // The probe column is as wide as its buttons' faces where they carry
    // more than the probe's number (a label, a run's suffix).
    if ((widen || suffixed) && view->GetHighestProbeNumber() >= 0) {
        // Buttons of a logger set get 30 instead of 15 beyond their text, because they also carry
        // the logger's number.
        const int wanted = CalcGridColumnTextWidth(grid, static_cast<DWORD>(layout.firstCol)) + (multiLogger ? 30 : 15);
        if (grid->GetColWidth(layout.firstCol) < wanted)
            grid->SetColWidth(layout.firstCol, wanted);
    }
}

void CAnalysisGrid::SetProbeButtonRun(CGXGrid* grid, int row, int col, int runNumber, int probesInRows)
{
    if (grid == nullptr)
        return;
    grid->SetProbeButtonLoggerNumber(static_cast<DWORD>(row), static_cast<DWORD>(col), runNumber);
    DWORD bits = 0;
    // The properties are read first so that only bit 4 changes: cleared for buttons down a column,
    // set for buttons along a row. The button's other properties stay as they were.
    grid->GetProbeButtonProperties(static_cast<DWORD>(row), static_cast<DWORD>(col), bits);
    bits = probesInRows ? (bits & ~DWORD(4)) : (bits | 4);
    grid->SetProbeButtonProperties(static_cast<DWORD>(row), static_cast<DWORD>(col), bits);
}

// --- separators

int CAnalysisGrid::AddRunSeparators(CGXGrid* grid, int firstIndex, int probesInRows, int probeOrder,
                                    int measurementType, int extraOffset)
{
    // Returns the number of separators inserted, 0 for a single run and -1 without a grid or run.
    // The recorded positions are cleared first, as they describe the layout before. Lines are
    // inserted from front to back, so a position once recorded is not moved by a later one.
    m_arrSeparators.clear();
    if (grid == nullptr || m_pVekfile == nullptr)
        return -1;
    CVekfile* run = m_pVekfile;
    if (run->GetRunCount(true) <= 1)
        return 0;
    // The insertion pushes the lines behind it on by one, which is why both loops below add one to
    // the position after calling this.
    auto insert = [&](int at) {
        if (probesInRows) {
            grid->InsertRows(static_cast<DWORD>(at), 1);
            grid->EnableCells(at, 0, at, grid->GetColCount(), FALSE);
            InsertSeparatorRow(at, 0, grid->GetColCount(), grid);
        } else {
            grid->InsertCols(static_cast<DWORD>(at), 1);
            grid->EnableCells(0, at, grid->GetRowCount(), at, FALSE);
            InsertSeparatorColumn(0, at, grid->GetRowCount(), grid);
        }
    };
    int count = 0;
    int position = firstIndex;
    if (probeOrder == 1) {
        // Tells whether probes already lie before the position. With the base run hidden or
        // without probes of this type, the first overlay gets no separator in front of it.
        bool placedBlock = run->IsBaseRunShown() && run->CountProbesOfType(measurementType) > 0;
        for (int i = 0; i < run->GetOverlayCount(); ++i) {
            const CVekfile* overlay = run->GetOverlay(i);
            if (overlay == nullptr || !run->IsOverlayVisible(i))
                continue;
            position += extraOffset;
            // An overlay without probes of this type has no lines; a separator for it would lie
            // directly beside the next one.
            const int n = overlay->CountProbesOfType(measurementType);
            if (n <= 0)
                continue;
            if (placedBlock) {
                insert(position);
                ++count;
                ++position;
            }
            position += n;
            placedBlock = true;
        }
        return count;
    }
    const CAnalysisView* view = GetAnalysisView();
    const int highest = view != nullptr ? view->GetHighestProbeNumber() : run->GetLargestProbeNumber(true);
    for (int number = 1; number < highest; ++number) {
        const int n = CountProbesWithNumberEx(number, nullptr, run, measurementType, true);
        if (n <= 0)
            continue;
        position += n + extraOffset;
        // No line lies behind this group, so there is nothing left to separate.
        if (position > (probesInRows ? grid->GetRowCount() : grid->GetColCount()))
            break;
        insert(position);
        ++count;
        ++position;
    }
    return count;
}

// Turns an existing row into a separator: the caller has already inserted it. The cells are
// emptied and coloured before they are merged into one block, and the row's index is recorded for
// IsSeparator.
void CAnalysisGrid::InsertSeparatorRow(int row, int firstCol, int lastCol, CGXGrid* grid)
{
    if (grid == nullptr)
        return;
    grid->SetRowHeight(row, 4);
    for (int c = firstCol; c <= lastCol; ++c) {
        grid->MakeCellStatic(static_cast<DWORD>(row), static_cast<DWORD>(c), "");
        grid->SetCellBackgroundColor(static_cast<DWORD>(row), static_cast<DWORD>(c), kResultGridBlankColour);
    }
    m_arrSeparators.push_back(static_cast<unsigned>(row));
    grid->SetCoveredCellsRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(firstCol), static_cast<ROWCOL>(row),
                                static_cast<ROWCOL>(lastCol));
}

// The same for a column, whose index goes into the same list.
void CAnalysisGrid::InsertSeparatorColumn(int firstRow, int col, int lastRow, CGXGrid* grid)
{
    if (grid == nullptr)
        return;
    grid->SetColWidth(col, 4);
    for (int r = firstRow; r <= lastRow; ++r) {
        grid->MakeCellStatic(static_cast<DWORD>(r), static_cast<DWORD>(col), "");
        grid->SetCellBackgroundColor(static_cast<DWORD>(r), static_cast<DWORD>(col), kResultGridBlankColour);
    }
    m_arrSeparators.push_back(static_cast<unsigned>(col));
    grid->SetCoveredCellsRowCol(static_cast<ROWCOL>(firstRow), static_cast<ROWCOL>(col), static_cast<ROWCOL>(lastRow),
                                static_cast<ROWCOL>(col));
}

// The list holds bare indices for rows and columns alike, so the caller asks with a row when the
// probes are in rows and with a column otherwise. A negative index is no separator; without the
// test the cast would make it a huge one.
bool CAnalysisGrid::IsSeparator(int index) const
{
    return index >= 0 &&
           std::find(m_arrSeparators.begin(), m_arrSeparators.end(), static_cast<unsigned>(index)) != m_arrSeparators.end();
}

// --- shading

std::vector<CProbeResult*> CAnalysisGrid::ProbesInOrder(const CVekfile* run, int probeOrder) const
{
    std::vector<CProbeResult*> probes;
    // For the grid's own run the places are listed once instead of looking up each position.
    // Either way the list may contain null probes, which the callers skip without counting a line.
    if (run == m_pVekfile) {
        for (const SProbePlace& place : ListProbePlaces(probeOrder))
            probes.push_back(place.probe);
        return probes;
    }
    const int count = run->GetProbeCount(false, true);
    for (int position = 0; position < count; ++position)
        probes.push_back(run->GetProbeResultGlobal(position, probeOrder != 0));
    return probes;
}

void CAnalysisGrid::ShadeDisabledProbeRows(CGXGrid* grid, CVekfile* run, int probeOrder, int firstRow,
                                           int measurementType)
{
    if (grid == nullptr || run == nullptr)
        return;
    // Counts lines without gaps, in step with AddProbeButtons, so it has to run before separators
    // are inserted; afterwards the lines behind a separator would be one off.
    int row = firstRow;
    for (const CProbeResult* probe : ProbesInOrder(run, probeOrder)) {
        if (probe == nullptr || probe->GetMeasurementType() != measurementType)
            continue;
        if (!probe->IsEnabled())
            ShadeDisabledProbeRow(grid, row);
        ++row;
    }
}

void CAnalysisGrid::ShadeDisabledProbeColumns(CGXGrid* grid, CVekfile* run, int probeOrder, int firstCol,
                                              int measurementType)
{
    if (grid == nullptr || run == nullptr)
        return;
    int col = firstCol;
    for (const CProbeResult* probe : ProbesInOrder(run, probeOrder)) {
        if (probe == nullptr || probe->GetMeasurementType() != measurementType)
            continue;
        if (!probe->IsEnabled())
            ShadeDisabledProbeColumn(grid, col);
        ++col;
    }
}

namespace {
// Hides a cell's value by giving text and background the same colour; the value itself stays in
// the cell. Probe buttons are left out so that the probe can be recognised and switched on again.
// The former colours are not kept, so undoing the shade means writing the cell again.
void ShadeCell(CGXGrid* grid, int row, int col)
{
    const auto r = static_cast<DWORD>(row);
    const auto c = static_cast<DWORD>(col);
    if (grid->IsProbeButton(r, c))
        return;
    // A cell without a colour of its own has the grid's (white): an empty
    // line of a switched-off probe is shaded too.
    const CGXStyle* own = grid->GetStoredStyle(r, c);
    COLORREF background = own != nullptr && own->GetIncludeInterior() ? own->GetInterior().GetColor() : kResultGridWhite;
    // Cells already grey or in the blank colour keep their background, and just their text is
    // hidden.
    if (background != kResultGridGreyColour && background != kResultGridBlankColour) {
        background = kResultGridBlankColour;
        grid->SetCellBackgroundColor(r, c, background);
    }
    grid->SetCellTextColor(r, c, background);
}
} // namespace

// Starts at column 1, leaving the heading column alone. Returns 0 without touching anything when
// the row lies outside the grid.
int CAnalysisGrid::ShadeDisabledProbeRow(CGXGrid* grid, int row)
{
    if (grid == nullptr || row < 0 || row > grid->GetRowCount())
        return 0;
    for (int col = 1; col <= grid->GetColCount(); ++col)
        ShadeCell(grid, row, col);
    return 1;
}

int CAnalysisGrid::ShadeDisabledProbeColumn(CGXGrid* grid, int col)
{
    if (grid == nullptr || col < 0 || col > grid->GetColCount())
        return 0;
    for (int row = 1; row <= grid->GetRowCount(); ++row)
        ShadeCell(grid, row, col);
    return 1;
}

// --- styles

void CAnalysisGrid::SetPassFailStyle(CGXGrid* grid, int row, int col, bool failed)
{
    SetStatusStyle(grid, row, col, failed ? kResultFailed : kResultPassed);
}

void CAnalysisGrid::SetStatusStyle(CGXGrid* grid, int row, int col, int status)
{
    if (grid == nullptr)
        return;
    const auto r = static_cast<DWORD>(row);
    const auto c = static_cast<DWORD>(col);
    // The range test relies on the status constants being ordered, with failed the lowest and
    // unjudged the highest. Other values leave the cell as it is.
    if (status < kResultFailed || status > kResultUnjudged)
        return;
    const CAnalysisViewOptions* options = m_pViewOptions;
    COLORREF colour = kResultGridWhite;
    // An unjudged cell takes the band colour the grid's theme has at its place, so it looks like
    // the cells around it.
    if (status == kResultUnjudged)
        grid->GetCellBackgroundColorForTheme(r, c, colour, kResultGridThemeFlags);
    else if (status == kResultFailed)
        colour = options != nullptr ? options->GetFailColour() : RGB(255, 0, 0);
    else if (status == kResultWarning)
        colour = options != nullptr ? options->GetWarningColour() : kResultGridWhite;
    else if (options != nullptr)
        colour = options->GetPassColour();
    // White as the pass colour, also the result when there are no view options, stands for no
    // colour of its own. The cell then takes the theme's band instead of leaving a white gap in
    // it.
    if (status == kResultPassed && colour == kResultGridWhite)
        grid->GetCellBackgroundColorForTheme(r, c, colour, kResultGridThemeFlags);
    CGXFont font;
    // Bold is set in both directions, so a cell that failed before and passes now loses it.
    font.SetBold(status == kResultFailed);
    grid->SetStyleRange(CGXRange(r, c), CGXStyle().SetFont(font).SetInterior(colour), gxOverride, 0);
}

// Changes the caller's style and returns it, so that it can be chained with a value. No cell is
// known here, so a white pass colour stays white; SetStatusStyle would look up the theme's band.
CGXStyle& CAnalysisGrid::AddPassFailStyle(CGXStyle& style, bool failed) const
{
    const CAnalysisViewOptions* options = m_pViewOptions;
    const COLORREF colour = failed ? (options != nullptr ? options->GetFailColour() : RGB(255, 0, 0))
                                   : (options != nullptr ? options->GetPassColour() : kResultGridWhite);
    CGXFont font;
    font.SetBold(failed);
    return style.SetFont(font).SetInterior(colour);
}

// Blanks and disables each cell of the block but leaves them separate. MakeSpacerBlock instead
// merges its block into one cell.
void CAnalysisGrid::MakeBlankBlock(int top, int left, int bottom, int right, CGXGrid* grid)
{
    if (grid == nullptr)
        return;
    const CGXStyle style = CGXStyle().SetControl(GX_IDS_CTRL_STATIC).SetValue("").SetInterior(kResultGridBlankColour);
    grid->SetStyleRange(CGXRange(static_cast<ROWCOL>(top), static_cast<ROWCOL>(left), static_cast<ROWCOL>(bottom),
                                 static_cast<ROWCOL>(right)),
                        style, gxOverride, 0);
    grid->EnableCells(static_cast<DWORD>(top), static_cast<DWORD>(left), static_cast<DWORD>(bottom),
                      static_cast<DWORD>(right), FALSE);
}

void CAnalysisGrid::MakeSpacerBlock(int top, int left, int bottom, int right, CGXGrid* grid)
{
    if (grid == nullptr)
        return;
    // A block one column wide or one row high shrinks to a thin line of 4; a larger block keeps
    // its sizes.
    if (left == right)
        grid->SetColWidth(left, 4);
    if (top == bottom)
        grid->SetRowHeight(top, 4);
    // Styling the top left cell is enough, as it is the one a merged block shows.
    grid->SetStyleRange(CGXRange(static_cast<ROWCOL>(top), static_cast<ROWCOL>(left)),
                        CGXStyle().SetControl(GX_IDS_CTRL_STATIC).SetValue("").SetInterior(kResultGridBlankColour),
                        gxOverride, 0);
    grid->SetCoveredCellsRowCol(static_cast<ROWCOL>(top), static_cast<ROWCOL>(left), static_cast<ROWCOL>(bottom),
                                static_cast<ROWCOL>(right), 0);
}

namespace {
// Looks at the style stored for the cell itself. A cell that merely inherits a static control from
// a row, column or table style does not count.
bool IsStaticCell(CGXGrid* grid, int row, int col)
{
    const CGXStyle* own = grid->GetStoredStyle(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col));
    return own != nullptr && own->GetIncludeControl() && own->GetControl() == GX_IDS_CTRL_STATIC;
}
} // namespace

// Merges each run of two or more static cells into one block. With static cells in rows 2 to 4 and
// 6 but not in 5, rows 2 to 4 are merged and 6 stays single. A merged block shows its first cell,
// so the text has to be in the top one.
void CAnalysisGrid::MergeStaticCellsInColumn(int col, int fromRow, int toRow, CGXGrid* grid)
{
    if (grid == nullptr)
        return;
    int start = -1, last = -1, length = 0;
    auto close = [&] {
        if (length >= 2)
            grid->SetCoveredCellsRowCol(static_cast<ROWCOL>(start), static_cast<ROWCOL>(col), static_cast<ROWCOL>(last),
                                        static_cast<ROWCOL>(col), 0);
        start = -1;
        length = 0;
    };
    for (int row = fromRow; row <= toRow && row <= grid->GetRowCount(); ++row) {
        // A hidden row neither ends a run nor adds to its length, so a block may reach across it.
        if (grid->IsRowHidden(static_cast<ROWCOL>(row)))
            continue;
        if (IsStaticCell(grid, row, col)) {
            if (start < 0)
                start = row;
            last = row;
            ++length;
        } else {
            close();
        }
    }
    // Closes a run that reaches the last row, which no other cell has ended.
    close();
}

// The same along a row: hidden columns are passed over, and the leftmost cell of a run is the one
// that shows.
void CAnalysisGrid::MergeStaticCellsInRow(int row, int fromCol, int toCol, CGXGrid* grid)
{
    if (grid == nullptr)
        return;
    int start = -1, last = -1, length = 0;
    auto close = [&] {
        if (length >= 2)
            grid->SetCoveredCellsRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(start), static_cast<ROWCOL>(row),
                                        static_cast<ROWCOL>(last), 0);
        start = -1;
        length = 0;
    };
    for (int col = fromCol; col <= toCol && col <= grid->GetColCount(); ++col) {
        if (grid->IsColHidden(static_cast<ROWCOL>(col)))
            continue;
        if (IsStaticCell(grid, row, col)) {
            if (start < 0)
                start = col;
            last = col;
            ++length;
        } else {
            close();
        }
    }
    close();
}

void CAnalysisGrid::ClearGrid(CGXGrid* grid)
{
    if (grid == nullptr)
        return;
    // Only the contents go; the grid keeps its numbers of rows and columns.
    grid->ClearCellsData(0, 0, static_cast<DWORD>(grid->GetRowCount()), static_cast<DWORD>(grid->GetColCount()));
    // A layout starts afresh: the blocks and frozen heading rows of the one
    // shown before (another orientation, the empty layout, zones) would
    // otherwise lie over its cells, hiding a probe's line under a heading.
    grid->RemoveAllCoveredCells(0);
    grid->SetFrozenRows(0);
}

// The range starts at 0 and so includes the headings. Showing again brings back rows and columns
// that had been hidden one by one as well.
void CAnalysisGrid::HideAllCells(CGXGrid* grid, bool hide)
{
    if (grid == nullptr)
        return;
    grid->HideCols(0, static_cast<ROWCOL>(grid->GetColCount()), hide ? TRUE : FALSE, 0);
    grid->HideRows(0, static_cast<ROWCOL>(grid->GetRowCount()), hide ? TRUE : FALSE, 0);
}

int CAnalysisGrid::CountProbesWithNumber(int probeNumber, CVekfile* run, int measurementType, bool includeType7)
{
    return CountProbesWithNumberEx(probeNumber, nullptr, run, measurementType, includeType7);
}

// Counts switched-off probes too; the enabled ones are reported apart through enabledCount, which
// may be null and is set to 0 without a run. For the grid's own run the probes of hidden runs do
// not count, since ListProbePlaces leaves them out.
int CAnalysisGrid::CountProbesWithNumberEx(int probeNumber, int* enabledCount, CVekfile* run, int measurementType,
                                           bool includeType7)
{
    int count = 0, enabled = 0;
    if (run != nullptr) {
        for (const CProbeResult* probe : ProbesInOrder(run, 1)) {
            if (probe == nullptr || probe->GetProbeNumber() != probeNumber ||
                probe->GetMeasurementType() != measurementType || (!includeType7 && probe->GetProbeType() == 7))
                continue;
            ++count;
            if (probe->IsEnabled())
                ++enabled;
        }
    }
    if (enabledCount != nullptr)
        *enabledCount = enabled;
    return count;
}

// The text is empty when there is no run or no oven.
CString CAnalysisGrid::GetZoneText(int zone, int asNumbers, int useNames, int lastZone)
{
    CString text;
    const COven* oven = m_pVekfile != nullptr ? m_pVekfile->GetOven() : nullptr;
    if (oven != nullptr)
        oven->GetZoneLabel(text, zone, asNumbers, useNames, lastZone);
    return text;
}

// An empty text is blank too. Only the space character counts, so a text with a tab is not blank.
bool CAnalysisGrid::IsBlankText(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] != ' ')
            return false;
    return true;
}

// --- clicks

bool CAnalysisGrid::IsProbeShownAlone(const CVekfile* run, const CProbeResult* probe)
{
    if (run == nullptr || probe == nullptr)
        return false;
    // The comparison goes by number across the runs. With probes 1 and 2 in two runs, probe 2 is
    // alone when both probes 2 are on and both probes 1 are off. One probe that differs from this
    // is enough for false.
    const int total = run->GetProbeCount(false, true);
    for (int g = 0; g < total; ++g) {
        const CProbeResult* other = run->GetProbeResultGlobal(g, true);
        if (other == nullptr)
            continue;
        const bool same = other->GetProbeNumber() == probe->GetProbeNumber();
        if (same != (other->IsEnabled() != 0))
            return false;
    }
    return true;
}

void CAnalysisGrid::SwitchProbe(CProbeResult* probe, int globalIndex, int on)
{
    // The recipe belongs to the base run, and global indices count shown runs only. With the base
    // run hidden, index 0 would be an overlay's probe, so then the probe alone is switched and the
    // recipe stays unchanged.
    probe->SetEnabled(on);
    if (m_pVekfile == nullptr || !m_pVekfile->IsBaseRunShown())
        return;
    const CProcessFile* file = m_pVekfile->GetProcessFile();
    CRecipe* recipe = file != nullptr ? file->GetRecipe() : nullptr;
    if (recipe == nullptr)
        return;
    // Three analyses keep a probe selection of their own, which has to follow the switch. One that
    // the recipe lacks gives a null pointer, which the cast passes on, and is skipped.
    if (auto* peak = dynamic_cast<CPeakDifferenceAnalysisParameters*>(recipe->FindAnalysisParameters(6, 0)))
        peak->SetProbeIncluded(globalIndex, on);
    if (auto* bake = dynamic_cast<CBakeChartAnalysisParameters*>(recipe->FindAnalysisParameters(11, 0)))
        bake->SetProbeSelection(globalIndex, on);
    if (auto* wave = dynamic_cast<CWaveSolderAnalysisParameters*>(recipe->FindAnalysisParameters(23, 0)))
        wave->SetProbeIncluded(globalIndex, on);
}

BOOL CAnalysisGrid::OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt)
{
    int index = 0;
    GX_PROBE_STATE state{};
    // Clicks outside probe buttons, and on buttons in state 3, get the grid's usual handling and
    // switch nothing.
    if (m_pVekfile == nullptr || !IsProbeButton(row, col) || !GetProbeButtonIndex(row, col, index) ||
        !GetProbeButtonState(row, col, state) || static_cast<int>(state) == 3) {
        CGXGrid::OnLButtonClickedRowCol(row, col, flags, pt);
        return FALSE;
    }
    // The index was stored in run order by AddProbeButtons, so the look-up asks for that order
    // whatever order is on display.
    CProbeResult* probe = m_pVekfile->GetProbeResultGlobal(index, true);
    if (probe == nullptr)
        return FALSE;
    if (probe->IsEnabled()) {
        // The last enabled probe cannot be switched off. The button is put back to the on state,
        // and no message goes out.
        if (m_pVekfile->IsOnlyEnabledProbe(probe)) {
            SetProbeButtonState(row, col, GX_PROBE_STATE(0));
            return FALSE;
        }
        SwitchProbe(probe, index, 0);
        SetProbeButtonState(row, col, GX_PROBE_STATE(1));
        // Switching off hides the line at once. Switching on cannot restore the line's colours
        // here, as they are not kept.
        ShadeSwitchedOffLine(row, col);
    } else {
        SwitchProbe(probe, index, 1);
        SetProbeButtonState(row, col, GX_PROBE_STATE(0));
    }
    // The message is posted, not sent, so this click is finished before a receiver can fill the
    // grid again.
    if (m_pNotifyWnd != nullptr)
        PostMessage(m_pNotifyWnd, RegisterWindowMessage(kOptionsChangedMessage), 2, 1);
    return TRUE;
}

// Returns null without an owner. The caller owns the menu; the grid as its Qt parent is no
// conflict, because a child deleted first leaves its parent.
std::unique_ptr<QMenu> CAnalysisGrid::MakeCommandMenu()
{
    if (m_pOwner == nullptr)
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    QAction* swap = menu->addAction(kalvix::ui::ToQString(LoadText(IDS_RESULT_GRID_SWAP_ORIENTATION)));
    const CAnalysisDisplayOptions* options = GetOrientationOptions();
    swap->setEnabled(options != nullptr && options->IsOrientationSwitchable() == 1);
    // The owner is captured instead of the grid, and it is also the connection's context, so the
    // call is dropped if the owner is gone before it runs.
    CAnalysisViewPageItem* owner = m_pOwner;
    // The owner fills this grid again: the menu is closed by then.
    connect(swap, &QAction::triggered, owner, [owner] { owner->SwapOrientation(); }, Qt::QueuedConnection);
    return menu;
}

void CAnalysisGrid::ShowCommandMenu(CPoint pt)
{
    if (std::unique_ptr<QMenu> menu = MakeCommandMenu())
        kalvix::ui::TrackPopupMenu(*menu, viewport()->mapToGlobal(QPoint(pt.x, pt.y)));
}

BOOL CAnalysisGrid::OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt)
{
    int index = 0;
    GX_PROBE_STATE state{};
    if (m_pVekfile == nullptr || !IsProbeButton(row, col) || !GetProbeButtonIndex(row, col, index) ||
        !GetProbeButtonState(row, col, state) || static_cast<int>(state) == 3) {
        CGXGrid::OnRButtonClickedRowCol(row, col, flags, pt);
        // A button in state 3 gets no menu either; the menu belongs to the remaining cells.
        if (!IsProbeButton(row, col))
            ShowCommandMenu(pt);
        return FALSE;
    }
    CProbeResult* clicked = m_pVekfile->GetProbeResultGlobal(index, true);
    if (clicked == nullptr)
        return FALSE;
    const int total = m_pVekfile->GetProbeCount(false, true);
    // A right click shows the clicked number alone, and a second one on the same number switches
    // all probes on again.
    if (IsProbeShownAlone(m_pVekfile, clicked)) {
        for (int g = 0; g < total; ++g)
            if (CProbeResult* probe = m_pVekfile->GetProbeResultGlobal(g, true))
                SwitchProbe(probe, g, 1);
    } else {
        // First everything is switched off, then the probes with the clicked number in all shown
        // runs are switched on, even if the clicked one was off before. Unlike the left click,
        // this shades no line itself.
        const int number = clicked->GetProbeNumber();
        for (int g = 0; g < total; ++g)
            if (CProbeResult* probe = m_pVekfile->GetProbeResultGlobal(g, true))
                SwitchProbe(probe, g, 0);
        for (int g = 0; g < total; ++g)
            if (CProbeResult* probe = m_pVekfile->GetProbeResultGlobal(g, true); probe && probe->GetProbeNumber() == number)
                SwitchProbe(probe, g, 1);
    }
    if (m_pNotifyWnd != nullptr)
        PostMessage(m_pNotifyWnd, RegisterWindowMessage(kOptionsChangedMessage), 2, 1);
    return TRUE;
}

// --- the probes' results

std::vector<CAnalysisGrid::SProbePlace> CAnalysisGrid::ListProbePlaces(int probeOrder) const
{
    // The index fields differ: global counts through the shown runs, local within one run, and
    // resultIndex among the run's probes of the same measurement type. A base run with types 0, 1,
    // 0 and an overlay with 0, 0 give global 0 to 4, local 0, 1, 2, 0, 1 and resultIndex 0, 0, 1,
    // 0, 1.
    std::vector<SProbePlace> places;
    const CVekfile* run = m_pVekfile;
    if (run == nullptr)
        return places;
    // Run order: the base run when shown, then every shown overlay.
    std::vector<std::pair<int, const CVekfile*>> runs;
    if (run->IsBaseRunShown())
        runs.emplace_back(-1, run);
    for (int i = 0; i < run->GetOverlayCount(); ++i)
        if (const CVekfile* overlay = run->GetOverlay(i); overlay != nullptr && run->IsOverlayVisible(i))
            runs.emplace_back(i, overlay);
    // The global index at which each run starts, needed to find a run's probe in the list when
    // ordering by number.
    std::vector<int> offsets;
    int global = 0;
    for (const auto& [index, each] : runs) {
        offsets.push_back(global);
        std::vector<int> perType;
        const int count = each->GetProbeCount();
        for (int local = 0; local < count; ++local) {
            SProbePlace place;
            place.probe = each->GetProbeResult(local);
            // A null probe uses up an index and a place too, which keeps the global index equal to
            // the position in run order.
            place.global = global++;
            place.runIndex = index;
            place.local = local;
            if (place.probe != nullptr) {
                // A negative type would not do as an index, so it is counted together with type 0.
                const int type = std::max(0, place.probe->GetMeasurementType());
                if (static_cast<int>(perType.size()) <= type)
                    perType.resize(static_cast<size_t>(type) + 1, 0);
                place.resultIndex = perType[static_cast<size_t>(type)]++;
            }
            places.push_back(place);
        }
    }
    if (probeOrder != 0 || run->GetOverlayCount() == 0)
        return places;
    // By probe number: number 1 of every shown run, then number 2, ...
    std::vector<SProbePlace> byNumber;
    const int largest = run->GetLargestProbeNumber(true);
    for (int number = 1; number <= largest; ++number)
        for (size_t r = 0; r < runs.size(); ++r) {
            // With 3 base probes the first overlay starts at offset 3, and its probe with local
            // index 1 is places[4]. A run without the number gives a negative index and is left
            // out of that group.
            const int local = runs[r].second->FindProbeIndex(number);
            if (local >= 0 && offsets[r] + local < static_cast<int>(places.size()))
                byNumber.push_back(places[static_cast<size_t>(offsets[r] + local)]);
        }
    return byNumber;
}

const CAnalysisGrid::SProbePlace* CAnalysisGrid::FindPlace(int position, int probeOrder)
{
    // During a ForEachProbeLine walk in the same order the list it has made is used. Otherwise the
    // places are listed anew and the one found is copied to m_place, so the pointer is good only
    // until the next look-up or the end of the walk.
    if (m_nPlacesOrder == probeOrder) {
        if (position < 0 || position >= static_cast<int>(m_places.size()))
            return nullptr;
        return &m_places[static_cast<size_t>(position)];
    }
    const std::vector<SProbePlace> places = ListProbePlaces(probeOrder);
    if (position < 0 || position >= static_cast<int>(places.size()))
        return nullptr;
    m_place = places[static_cast<size_t>(position)];
    return &m_place;
}

CAnalysis* CAnalysisGrid::FindPositionAnalysis(int position, int probeOrder, int& runIndex, int& resultIndex)
{
    // Both outputs get these values before anything can fail. When the place exists but its run
    // has no such analysis, they are already those of the place although null is returned.
    runIndex = -1;
    resultIndex = 0;
    if (m_pVekfile == nullptr || m_pOwner == nullptr)
        return nullptr;
    const SProbePlace* place = FindPlace(position, probeOrder);
    if (place == nullptr)
        return nullptr;
    runIndex = place->runIndex;
    resultIndex = place->resultIndex;
    return GetRunAnalysis(runIndex);
}

CAnalysis* CAnalysisGrid::GetRunAnalysis(int runIndex) const
{
    if (m_pVekfile == nullptr || m_pOwner == nullptr)
        return nullptr;
    // The base run's analysis is the owner's. For an overlay it is the one at the same page's
    // results set index and the same analysis index, so the overlay's results have to be arranged
    // like the base run's.
    if (runIndex < 0)
        return m_pOwner->GetAnalysis();
    const CVekfile* overlay = m_pVekfile->GetOverlay(runIndex);
    const int setIndex = m_pOwner->GetPage() != nullptr ? m_pOwner->GetPage()->GetResultsSetIndex() : -1;
    const CResultsSet* set = overlay != nullptr ? overlay->GetResultsSet(setIndex) : nullptr;
    return set != nullptr ? set->GetAnalysis(m_pOwner->GetAnalysisIndex()) : nullptr;
}

void CAnalysisGrid::ShadeSwitchedOffLine(ROWCOL row, ROWCOL col)
{
    if (m_bShadeDisabledProbes != 1)
        return;
    // The orientation tells whether the clicked probe's values lie along its row or down its
    // column.
    if (GetOrientation() != 0)
        ShadeDisabledProbeRow(this, static_cast<int>(row));
    else
        ShadeDisabledProbeColumn(this, static_cast<int>(col));
}

void CAnalysisGrid::ForEachProbeLine(int probeOrder, int measurementType, int firstLine, int lastLine, bool updating,
                                     const std::function<void(int, int, CProbeResult*)>& visit)
{
    if (m_pVekfile == nullptr)
        return;
    // The places are listed once for the walk: each look-up of the run's
    // own goes through every run.
    m_places = ListProbePlaces(probeOrder);
    m_nPlacesOrder = probeOrder;
    int line = firstLine;
    for (int position = 0; position < static_cast<int>(m_places.size()); ++position) {
        CProbeResult* probe = m_places[static_cast<size_t>(position)].probe;
        if (probe == nullptr || probe->GetMeasurementType() != measurementType)
            continue;
        while (updating && IsSeparator(line))
            ++line;
        if (line > lastLine)
            break;
        visit(position, line++, probe);
    }
    // The list is dropped at once, so that a later look-up does not work with runs or probes that
    // have changed since.
    m_places.clear();
    m_nPlacesOrder = -1;
}

// --- shared steps of the fills

CAnalysisParameters* CAnalysisGrid::FindRecipeParameters(int type, int instance) const
{
    // A negative type or instance means that of the owner's analysis, so without an analysis both
    // have to be given. A process file without an oven gives null as well, even though the oven is
    // not used here.
    const CAnalysis* analysis = m_pOwner != nullptr ? m_pOwner->GetAnalysis() : nullptr;
    if (m_pVekfile == nullptr || (analysis == nullptr && (type < 0 || instance < 0)))
        return nullptr;
    const CProcessFile* file = m_pVekfile->GetProcessFile();
    if (file == nullptr || file->GetOven() == nullptr || file->GetRecipe() == nullptr)
        return nullptr;
    return file->GetRecipe()->FindAnalysisParameters(type >= 0 ? type : analysis->GetType(),
                                                     instance >= 0 ? instance : analysis->GetInstance());
}

void CAnalysisGrid::FinishProbeLayout(bool probesInRows, int firstLine, int probeOrder, bool freezeHeader)
{
    // The order matters: shading counts the lines without gaps, so the separators come last. The
    // run must be set.
    MakeReadOnly(probesInRows);
    if (probesInRows)
        ShadeDisabledProbeRows(this, m_pVekfile, probeOrder, firstLine, 0);
    else
        ShadeDisabledProbeColumns(this, m_pVekfile, probeOrder, firstLine, 0);
    if (freezeHeader)
        SetFrozenRows(1);
    // AddRunSeparators expects the line after the base run's probes in run order, but the first
    // probe line when ordered by number. With 3 shown base probes and firstLine 1 that is 4 or 1.
    const int base = m_pVekfile->IsBaseRunShown() ? m_pVekfile->CountProbesOfType(0) : 0;
    AddRunSeparators(this, probeOrder == 1 ? base + firstLine : firstLine, probesInRows ? 1 : 0, probeOrder, 0, 0);
}

void CAnalysisGrid::MakeReadOnly(bool probesInRows)
{
    EnableAllCells(FALSE);
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    if (probesInRows)
        EnableCells(DWORD(0), DWORD(0), DWORD(0), static_cast<DWORD>(GetColCount()), FALSE);
    else
        EnableCells(DWORD(0), DWORD(0), static_cast<DWORD>(GetRowCount()), DWORD(0), FALSE);
}

void CAnalysisGrid::FinishSingleHeadingLayout(bool probesInRows, int probes, int probeOrder,
                                              const std::function<void()>& writeValues)
{
    if (probes > 0)
        SetCellsHorizontalAlignment(1, 1, static_cast<DWORD>(GetRowCount()), static_cast<DWORD>(GetColCount()), 2);
    AddProbeButtons({.grid = this, .probesInRows = probesInRows ? 1 : 0, .firstRow = probesInRows ? 1 : 0,
                     .firstCol = probesInRows ? 0 : 1, .probeOrder = probeOrder, .includeOverlays = 1,
                     .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    // The values are written after the buttons and before the finishing steps, so that the shading
    // covers them and no separator has shifted their lines yet.
    writeValues();
    FinishProbeLayout(probesInRows, 1, probeOrder, false);
    // With the probes in columns, column 0 holds the headings and is fitted to their text. With
    // the probes in rows it holds the buttons, and AddProbeButtons takes care of its width.
    if (!probesInRows)
        AutoSizeColumn(this, 0);
}

void CAnalysisGrid::FillUnderLock(const std::function<void()>& fill)
{
    // The earlier lock state is put back afterwards instead of simply unlocking, so a fill inside
    // another locked step does not let the grid paint too early. Fitting to the parent waits until
    // the cells are complete.
    const BOOL locked = LockUpdate(TRUE);
    fill();
    LockUpdate(locked);
    ResizeToParent(this, 0, 0);
    Redraw();
}

void CAnalysisGrid::FillWholeRunGrid(const CAnalysisParameters& parameters, const std::function<void(bool)>& fill)
{
    FillUnderLock([&] {
        // Only calculation type 1 is filled; with another type the cells stay as they are, and the
        // grid is just fitted and redrawn. The argument is true for probes in rows.
        if (parameters.GetZoneCalculation().GetCalculationType() == 1)
            fill(GetOrientation() == 1);
    });
}

void CAnalysisGrid::RefreshForCalculation(const CAnalysisParameters& parameters, std::initializer_list<int> types,
                                          const std::function<void(bool)>& write)
{
    const int type = parameters.GetZoneCalculation().GetCalculationType();
    RefreshUnderLock([&] {
        // Calculation types missing from the list write nothing, but the grid is still redrawn.
        if (std::find(types.begin(), types.end(), type) != types.end())
            write(GetOrientation() == 1);
    });
}

void CAnalysisGrid::FillByCalculationType(int calculationType, const std::function<void(bool, bool, int, int)>& fill)
{
    FillUnderLock([&] {
        // The grid is emptied before the type is looked at, so a type other than 0, 1 or 2 leaves
        // it without rows and columns.
        SetRowCount(0, 0);
        SetColCount(0, 0);
        const int probes = m_pVekfile->GetProbeCount(false, true);
        const bool probesInRows = GetOrientation() == 1;
        // Types 0 and 2 are filled by zone and need the run's oven; type 1 has no zones and passes
        // 0 for their number. The fill receives by zone or not, probes in rows or not, the number
        // of probes and the number of zones.
        if (calculationType == 0 || calculationType == 2)
            fill(true, probesInRows, probes, m_pVekfile->GetOven()->GetZoneCount(0, 1));
        else if (calculationType == 1)
            fill(false, probesInRows, probes, 0);
    });
}

CAnalysisParameters* CAnalysisGrid::PrepareAnalysisFill(int type, int& probeOrder) const
{
    const CAnalysis* analysis = m_pOwner != nullptr ? m_pOwner->GetAnalysis() : nullptr;
    if (analysis == nullptr || m_pVekfile == nullptr || m_pUnitsFormatter == nullptr)
        return nullptr;
    // Null tells the caller that there is nothing to fill, and probeOrder is then left untouched.
    // Without display options the order is 1, by run.
    CAnalysisParameters* parameters = FindRecipeParameters(type);
    if (parameters != nullptr)
        probeOrder = analysis->GetDisplayOptions() != nullptr ? analysis->GetDisplayOptions()->GetSortBy() : 1;
    return parameters;
}

int CAnalysisGrid::GetResultsSetOrientation() const
{
    // Takes the orientation from the results set's own options, for grids that show a whole set.
    // Rows are the answer when there is no set or it has no options.
    const CResultsSet* set = m_pOwner != nullptr ? m_pOwner->GetResultsSet() : nullptr;
    const CAnalysisDisplayOptions* options = set != nullptr ? set->GetDisplayOptions(-1) : nullptr;
    return options != nullptr ? options->GetGridOrientation() : 1;
}

void CAnalysisGrid::RefreshUnderLock(const std::function<void()>& write)
{
    // For writing new values into an existing layout: unlike FillUnderLock, it does not fit the
    // grid to its parent again.
    const BOOL locked = LockUpdate(TRUE);
    write();
    LockUpdate(locked);
    Redraw();
}
