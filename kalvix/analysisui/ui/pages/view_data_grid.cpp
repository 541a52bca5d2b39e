/*
 * Draws a table of a run's readings, one row per time step and one column per probe behind a time
 * and a position column. AttachRun derives what the rest relies on: step, row count, column map,
 * widths and zone times. paintEvent then asks CellContent for just the cells on the page, and
 * ColumnProbe leads from a column to a probe of the run or of an overlay. Scrolling and the
 * graph's draggable cursor move each other through a sent window message and an observer;
 * m_topRowTime records the last time handled, which ends the exchange.
 */
#include "kalvix/analysisui/ui/pages/view_data_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/pages/view_data_position.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_draggable_cursor.h"
#include "kalvix/model/probes/derived_probe_result.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/reports/export/view_data_table.h"
#include "platform/chart/graph.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/screen_text.h"
#include "platform/ui/sys_colors.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace view_data_grid {

constexpr UINT IDS_LABEL_ELLIPSIS = 33760;
constexpr UINT IDS_TIME_HEADER = 33649;
constexpr UINT IDS_OVERLAY_RUN = 33653;
constexpr UINT IDS_BASE_RUN = 33846;
constexpr UINT IDS_TARGET_RUN = 24056;
constexpr UINT IDS_RATE_HEADER_FORMAT = 24195;
constexpr UINT IDS_LINKED_PROBE = 33658;
constexpr UINT IDS_BUILT_IN_SENSOR_HEADER = 33983;
// The layout constants of the columns, a list of widths in the pack.
constexpr UINT IDS_COLUMN_LAYOUT = 33949;
constexpr int kLabelLimit = 10;
constexpr int kUnitNameLimit = 8;
constexpr int kWideNumberExtra = 6;
constexpr int kHumidityProbe = 3;
constexpr int kFurnaceSurveyRunType = 1;
constexpr int kFurnaceSurveyType = 18;
// Marks the row where the last zone ends. Zone entries count from 1 and 0 means no marker, so a
// negative value cannot collide with a zone.
constexpr int kLastZoneEnd = -99;
// Measurement types a custom unit may stand for.
constexpr int kMeasurementTypes = 9;

QString Q(const std::string& text)
{
    return kalvix::ui::ToQString(text);
}

// A layout constant of the columns; 0 where the pack has none.
int LayoutConstant(int index)
{
    return GetResourceListWidth(index, IDS_COLUMN_LAYOUT, 0);
}

// A column's width from the pack, or the default where it has none.
int LayoutWidth(int index, int fallback)
{
    return GetResourceListWidth(index, IDS_COLUMN_LAYOUT, fallback);
}

// Runs of the merged kinds whose overlays read like the base run.
bool IsMergedKind(const CVekfile& base)
{
    return base.GetSourceType() == 1 && (base.GetRunType() == 3 || base.GetRunType() == 11);
}

} // namespace view_data_grid

using namespace view_data_grid;

// Searches from the highest index down, so of several plugins of one type the one with the highest
// index is returned. A null graph, a null name or no match gives null.
CGraphPlugin* FindGraphPlugin(const CGraph* graph, const char* typeName)
{
    if (graph == nullptr || typeName == nullptr)
        return nullptr;
    for (long i = graph->GetNumberOfPlugins() - 1; i >= 0; --i)
        if (CGraphPlugin* plugin = graph->GetPlugin(i); plugin != nullptr && plugin->GetType() == typeName)
            return plugin;
    return nullptr;
}

CViewDataGrid::CViewDataGrid(QWidget* owner) : QWidget(owner)
{
    m_windowColour = GetSysColor(COLOR_WINDOW);
    m_cellColour = m_windowColour;
    m_alternateColour = m_cellColour;
    m_vertical = new QScrollBar(Qt::Vertical, this);
    m_vertical->hide();
    kalvix::ui::ForwardScrollBarActions(
        m_vertical, this, [this](int code, int position) { OnVScroll(code, position); }, false);
    m_horizontal = new QScrollBar(Qt::Horizontal, this);
    m_horizontal->hide();
    m_nBarExtent = m_vertical->sizeHint().width();
    kalvix::ui::ForwardScrollBarActions(
        m_horizontal, this, [this](int code, int position) { OnHScroll(code, position); }, false);
    // Letting go of the thumb is passed on as code 4, a settled position. The code 5 steps of the
    // drag clear m_bHorizontalSettled, and this sets it again.
    connect(m_horizontal, &QScrollBar::sliderReleased, this,
            [this]() { OnHScroll(4, m_horizontal->sliderPosition()); });
}

CViewDataGrid::~CViewDataGrid()
{
    // The cursor is reached through the graph and may outlive the grid, so its observer is taken
    // out before the grid goes.
    UnhookCursor();
}

void CViewDataGrid::SetPalettes(const CProbeColors* probes, const CLoggerColors* loggers)
{
    m_probeColours = probes;
    m_loggerColours = loggers;
}

void CViewDataGrid::SetColours(COLORREF cell, COLORREF alarm)
{
    m_cellColour = cell;
    m_alarmColour = alarm;
    // Alternate rows still at the window colour follow the new cell colour; a different shade set
    // by a theme stays.
    if (m_alternateColour == m_windowColour)
        m_alternateColour = cell;
}

void CViewDataGrid::SetGridTheme(bool on, COLORREF shaded, COLORREF lines)
{
    // Without a theme the alternate rows get a copy of the cell colour as it is now, so SetColours
    // belongs before this call.
    m_alternateColour = on ? shaded : m_cellColour;
    m_lineColour = on ? lines : kViewDataLineColour;
}

void CViewDataGrid::SetPositionColumn(bool show, bool inRowHeader)
{
    m_bPositionColumnWanted = show;
    // Masked with m_bPositionFeatures at the time of the call, so that flag has to be up to date
    // by then. The same holds for SetShowZoneMarkers.
    m_bPositionInRowHeader = inRowHeader && m_bPositionFeatures;
    UpdatePositionColumn();
}

// The position column is there when asked for and the run has positions.
void CViewDataGrid::UpdatePositionColumn()
{
    // The position has one place at a time: once it moves into the row headers its own column is
    // off, whatever was asked for.
    m_bPositionColumn = m_bPositionColumnWanted && ViewDataRunHasPositions(m_run) && m_bPositionFeatures && !m_bPositionInRowHeader;
    // Before the first AttachRun there are no column flags to change. AttachRun fills entry 1 from
    // m_bPositionColumn when it makes the columns.
    if (m_columnShown.size() > 1)
        m_columnShown[1] = m_bPositionColumn ? 1 : 0;
}

void CViewDataGrid::SetShowZoneMarkers(bool on)
{
    m_bZoneMarkers = on && m_bPositionFeatures;
}

// The grid stores the run pointer and reads through it on each paint, so the run has to live until
// another run or null is attached. Null returns 0 and leaves the old columns in place; paintEvent
// stops before using them when there is no run.
int CViewDataGrid::AttachRun(CVekfile* run, int overlaysShown, int rebuildColumns)
{
    m_nOverlaysShown = overlaysShown;
    m_run = run;
    if (run == nullptr)
        return 0;
    m_bSingleRun = overlaysShown == 0;
    UpdatePositionColumn();
    // Run type, custom units and the multi-logger count come from the base run, also when one of
    // its overlays is shown alone.
    const CVekfile* base = run->IsOverlay() && run->GetBaseRun() != nullptr ? run->GetBaseRun() : run;
    m_nMultiLoggerRuns = base->CountMultiLoggerRuns(false);
    // Taken before the columns are built, because ProbeKindWidths measures header texts that
    // contain these units.
    TakeCustomUnits(base);
    m_nRowCount = 0;
    CMilliseconds start, end, step;
    // Both ends have a row, hence the + 1: 0 to 10000 ms in steps of 500 gives 20 + 1 = 21 rows.
    // Without a step the grid has no rows, and the division is not reached.
    if (GetTimeRange(start, end, step) && step.GetMilliseconds() != 0)
        m_nRowCount = (end.GetMilliseconds() - start.GetMilliseconds()) / step.GetMilliseconds() + 1;
    m_start = start;
    m_end = end;
    m_step = step;
    // Probe slot p sits in column p + 2, behind time (0) and position (1), so the column arrays
    // are two longer than the number of probes. A change in that number builds the columns again
    // even when the caller did not ask for it; the arrays would no longer fit otherwise.
    const int probes = m_bSingleRun ? run->GetProbeCount() : run->GetProbeCount(false, true);
    if (m_columnWidths.empty() || rebuildColumns || static_cast<int>(m_columnProbes.size()) != probes + 2) {
        m_columnWidths.assign(static_cast<size_t>(probes + 2), kViewDataProbeColumnWidth);
        const bool timeOfDay = m_formatter != nullptr && m_formatter->IsTimeOfDayFormat();
        // A time of day takes another width constant than an elapsed time, with the same default
        // when the pack has none.
        m_columnWidths[0] = LayoutWidth(timeOfDay ? 5 : 0, kViewDataDefaultColumnWidth);
        m_columnWidths[1] = LayoutWidth(1, kViewDataDefaultColumnWidth);
        m_columnShown.assign(static_cast<size_t>(probes + 2), 0);
        m_columnShown[0] = 1;
        m_columnShown[1] = m_bPositionColumn ? 1 : 0;
        // Column 1 is listed even while it is off. m_columnShown filters it later, so
        // UpdatePositionColumn can switch it without building the columns again.
        m_visibleColumns = {0, 1};
        // ColumnProbe in the loop below reads this map, so it has to be filled first.
        BuildColumnMap(probes);
        const std::array<int, kMeasurementTypes> kindWidths = ProbeKindWidths();
        int widest = std::max(kViewDataProbeColumnWidth, ProbeStartWidth(*base));
        for (int p = 0; p < probes; ++p) {
            const int column = p + 2;
            const CProbeResult* probe = ColumnProbe(column, nullptr, nullptr);
            if (probe == nullptr)
                continue;
            // A probe left out here keeps its column number but is not listed as visible. Column
            // numbers stay tied to the probes, and painting and hit tests go by the visible list.
            if (m_bOnlyWithData && (!probe->IsEnabled() || probe->GetSampleCount() <= 0))
                continue;
            m_columnShown[static_cast<size_t>(column)] = 1;
            m_visibleColumns.push_back(column);
            const int type = probe->GetMeasurementType();
            const int kind = type >= 0 && type < kMeasurementTypes ? kindWidths[static_cast<size_t>(type)]
                                                                   : kViewDataProbeColumnWidth;
            // Probe numbers from 10 up need a little more room: a type width of 70 asks for 76
            // with probe 12.
            widest = std::max(widest, kind + (probe->GetProbeNumber() > 9 ? kWideNumberExtra : 0));
        }
        // The probe columns share the widest width found, which keeps the table even and leaves
        // hidden columns with a usable width.
        for (int column = 2; column < probes + 2; ++column)
            m_columnWidths[static_cast<size_t>(column)] = widest;
    }
    // The zones' entries (and the end of the last zone), marked only on exact
    // sample times; furnace surveys mark their set points instead.
    m_zoneStarts.clear();
    // Stands for no end. Row times start at 0, so no row can match it.
    m_zonesEnd = CMilliseconds(-1);
    const COven* oven = run->GetProcessFile() != nullptr ? run->GetProcessFile()->GetOven() : nullptr;
    std::vector<CZoom> windows;
    // Sets m_bSetPointMode, which the condition below reads, so it has to run before the zones are
    // collected.
    TakeSetPoints(base);
    if (oven != nullptr && run->GetRunType() != 4 && run->GetRunType() != 5 && !m_bSetPointMode
        && base->GetRunType() != kFurnaceSurveyRunType && run->GetZoneWindows(windows, 0) && !windows.empty()) {
        for (const CZoom& window : windows)
            m_zoneStarts.push_back(window.GetStartTime());
        m_zonesEnd = windows.back().GetEndTime();
    }
    // A shorter run pulls the top row back to its last row; without rows the top row is 0.
    m_nTopRow = std::clamp<int>(m_nTopRow, 0, static_cast<int>(std::max<std::int64_t>(m_nRowCount - 1, 0)));
    // Compact mode is settled first, because UpdateScrollBars hides the vertical bar by it.
    UpdateCompactMode();
    UpdateScrollBars();
    update();
    return 1;
}

// The width of a probe column by its measurement type: the pack's constant
// (humidity by its unit), never below the plain probe column. The header of
// types 5 and 6 names their unit (often a custom one): a three-digit probe
// number with that unit fits on one line.
std::array<int, kMeasurementTypes> CViewDataGrid::ProbeKindWidths() const
{
    std::array<int, kMeasurementTypes> widths{};
    const int humidityUnit = m_formatter != nullptr ? m_formatter->GetHumidityUnit() : 0;
    // Places in the pack's width list by measurement type, 0 where the type has none. Humidity
    // units 0 to 3 pick places 7 to 10, so unit 2 takes 9; a unit outside that range takes 6.
    const int constants[kMeasurementTypes] = {6, 0, 0, humidityUnit >= 0 && humidityUnit <= 3 ? 7 + humidityUnit : 6,
                                              11, 12, 13, 14, 0};
    for (int type = 0; type < kMeasurementTypes; ++type)
        widths[static_cast<size_t>(type)] = std::max(
            kViewDataProbeColumnWidth, constants[type] > 0 ? LayoutConstant(constants[type]) : 0);
    // paintEvent draws the headers in bold, so the sample text is measured in bold as well.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (const int type : {6, 5}) {
        CString sample;
        sample.Format("#%d (%s)", 100, static_cast<const char*>(GetUnitText(type)));
        int& width = widths[static_cast<size_t>(type)];
        width = std::max(width, metrics.horizontalAdvance(kalvix::ui::ToQString(sample)));
    }
    return widths;
}

// The least width of every probe column: wider for a target overlay and for
// the merged kinds' runs, and for overlays shown beside the run.
int CViewDataGrid::ProbeStartWidth(const CVekfile& base) const
{
    int start = 0;
    bool otherOverlay = false;
    if (!m_bSingleRun)
        for (int i = 0; i < m_run->GetOverlayCount(); ++i) {
            const CVekfile* overlay = m_run->GetOverlay(i);
            if (overlay == nullptr || !m_run->IsOverlayVisible(i))
                continue;
            if (overlay->GetRunType() == 4)
                start = LayoutConstant(15);
            else
                otherOverlay = true;
        }
    // A merged kind takes its own constant and skips the one for ordinary overlays. A target
    // overlay's width found above is kept where it is larger. A result of 0 makes no demand, since
    // AttachRun takes the larger of this and the plain column width.
    if (IsMergedKind(base))
        start = std::max(start, LayoutConstant(16));
    else if (otherOverlay)
        start = std::max(start, LayoutConstant(4));
    return start;
}

bool CViewDataGrid::FollowsLiveData() const
{
    return m_run != nullptr && m_run->IsFollowingLiveData();
}

void CViewDataGrid::UpdateCompactMode()
{
    const bool compact = FollowsLiveData();
    // Acts on a change only, so attaching a run in the same mode does not touch the visibility of
    // the graph's cursor.
    if (compact == m_bCompact)
        return;
    m_bCompact = compact;
    // The graph's view-data cursor means nothing on a page that follows the
    // newest samples.
    if (auto* cursor = dynamic_cast<CGDraggableCursor*>(FindGraphPlugin(m_graph.data(), "CGViewDataCursor")))
        cursor->SetVisible(compact ? FALSE : TRUE);
}

// first is the run's row at the top of the page, highlighted an index on the page or -1 for none.
// last is the last row of the run, not of the page. A page may reach beyond it, and CellContent
// gives such rows no text and the no-data colour.
void CViewDataGrid::GetPageRows(std::int64_t& first, int& highlighted, std::int64_t& last) const
{
    if (m_bCompact) {
        GetCompactRange(first, highlighted, last);
        return;
    }
    last = std::max<std::int64_t>(m_nRowCount - 1, 0);
    first = m_nTopRow;
    highlighted = -1;
}

void CViewDataGrid::GetCompactRange(std::int64_t& first, int& highlighted, std::int64_t& last) const
{
    last = std::max<std::int64_t>(m_nRowCount - 1, 0);
    const int rows = std::max(GetRowsOnPage(), 1);
    // The newest row stays at the bottom of the page. 100 rows on a page of 20 give first 80, last
    // 99 and highlighted 19; with 5 rows it is first 0 and highlighted 4, with empty rows below.
    first = std::max<std::int64_t>(last - rows + 1, 0);
    highlighted = m_nRowCount > 0 ? static_cast<int>(last - first) : -1;
}

void CViewDataGrid::DrawPressedHeader(QPainter& painter, const QRect& cell, bool arrow)
{
    // The caller goes on drawing with its own pen and brush, so both are put back at the end.
    painter.save();
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(cell.adjusted(1, 1, -1, -1));
    if (arrow) {
        const int right = cell.right() - 4;
        const int middle = cell.center().y();
        const QPoint points[3] = {{right - 5, middle - 4}, {right - 5, middle + 4}, {right, middle}};
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(points, 3);
    }
    painter.restore();
}

void CViewDataGrid::BuildColumnMap(int probes)
{
    // -1 marks a column without a probe. Probes that cannot be located are left out further down,
    // so the columns at the end keep -1 and ColumnProbe returns null for them.
    m_columnProbes.assign(static_cast<size_t>(probes + 2), -1);
    if (m_bSingleRun || m_run->GetOverlayCount() <= 0) {
        for (int p = 0; p < probes; ++p)
            m_columnProbes[static_cast<size_t>(p + 2)] = p;
        return;
    }
    // With overlays the columns run by probe number, and within a number by
    // run.
    std::vector<std::pair<int, int>> byNumber;
    for (int p = 0; p < probes; ++p) {
        int local = 0, runIndex = -1;
        if (!m_run->LocateProbe(local, runIndex, p, true))
            continue;
        const CVekfile* owner = runIndex < 0 ? m_run : m_run->GetOverlay(runIndex);
        const CProbeResult* probe = owner != nullptr ? owner->GetProbeResult(local) : nullptr;
        if (probe != nullptr)
            byNumber.emplace_back(probe->GetProbeNumber(), p);
    }
    // The stable sort keeps probes of equal number in the order of their index. Numbers 1, 2 at
    // indices 0, 1 and again 1, 2 at indices 2, 3 fill columns 2 to 5 with 0, 2, 1, 3.
    std::stable_sort(byNumber.begin(), byNumber.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < byNumber.size(); ++i)
        m_columnProbes[i + 2] = byNumber[i].second;
}

void CViewDataGrid::TakeCustomUnits(const CVekfile* base)
{
    m_customUnits = ViewDataCustomUnits(base);
}

void CViewDataGrid::TakeSetPoints(const CVekfile* base)
{
    // Cleared first, so that an early return does not leave the set points of the run attached
    // before.
    m_bSetPointMode = false;
    m_setPointWindows.clear();
    if (base->GetRunType() != kFurnaceSurveyRunType)
        return;
    const CResultsSet* set = m_run->FindResultsSet(0, 2, kFurnaceSurveyType);
    const CAnalysis* analysis = set != nullptr ? set->GetAnalysis(0) : nullptr;
    const CRecipe* recipe = m_run->GetRecipe();
    const auto* survey = recipe != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
                                                 recipe->FindAnalysisParameters(kFurnaceSurveyType, 0))
                                           : nullptr;
    if (analysis == nullptr || analysis->GetFlags() == 0 || survey == nullptr || survey->GetSetPointCount() == 0)
        return;
    m_bSetPointMode = true;
    // The windows are stored flat as start, end, start, end, and GetSetPointNumber steps through
    // them in twos. A window that does not end after its start is left out. The unique_ptr owns
    // the zoom made in each pass and frees it.
    for (int i = 0; i < survey->GetSetPointCount(); ++i) {
        const std::unique_ptr<CZoom> window(survey->CreateSetPointZoom(i));
        if (window != nullptr && window->GetEndTime().GetMilliseconds() > window->GetStartTime().GetMilliseconds()) {
            m_setPointWindows.push_back(window->GetStartTime());
            m_setPointWindows.push_back(window->GetEndTime());
        }
    }
}

int CViewDataGrid::GetSetPointNumber(std::int64_t row) const
{
    CMilliseconds time;
    if (!m_bSetPointMode || !GetRowTime(row, time))
        return 0;
    int number = 0;
    // Both ends belong to a window. The search goes on after a hit, so where windows touch or
    // overlap the later one counts: with 0 to 1000 and 1000 to 2000 a row at 1000 ms gives 2.
    for (size_t i = 0; i + 1 < m_setPointWindows.size(); i += 2)
        if (m_setPointWindows[i].GetMilliseconds() <= time.GetMilliseconds()
            && time.GetMilliseconds() <= m_setPointWindows[i + 1].GetMilliseconds())
            number = static_cast<int>(i / 2) + 1;
    return number;
}

CString CViewDataGrid::GetUnitText(int measurementType) const
{
    return ViewDataUnitText(m_formatter, m_customUnits, measurementType);
}

COLORREF CViewDataGrid::GetProbeHeaderColour(int column) const
{
    const CVekfile* owner = nullptr;
    const CProbeResult* probe = ColumnProbe(column, &owner, nullptr);
    if (probe == nullptr || m_probeColours == nullptr)
        return 0;
    if (!probe->IsEnabled())
        return kViewDataLineColour;
    // The shade of the probe's run; an overlay shown alone is drawn as the
    // first overlay.
    int runIndex = -1;
    // In all-runs mode the column map holds indices over the probes of the runs together, and
    // LocateProbe splits such an index into a run and a probe of that run. A run index of -1 means
    // the base run.
    if (!m_bSingleRun) {
        int local = 0;
        m_run->LocateProbe(local, runIndex, GetProbeForColumn(column), true);
    } else if (owner != nullptr && owner->IsOverlay()) {
        runIndex = 0;
    }
    return m_probeColours->GetProbeColour(probe->GetProbeNumber() - 1, runIndex);
}

// Numbers runs as the page's selector does: 1 for the base run, i + 2 for overlay i, and -1 for no
// badge. A run shown alone has a badge only in a multi-logger set, where m_nSelectedRun is -1 for
// the base run, giving 1, and 0 for the first overlay, giving 2.
int CViewDataGrid::GetBadgeNumber(int column) const
{
    if (m_run == nullptr)
        return -1;
    if (m_bSingleRun)
        return m_nMultiLoggerRuns > 0 ? m_nSelectedRun + 2 : -1;
    const int global = GetProbeForColumn(column);
    int local = 0, runIndex = -1;
    if (global < 0 || !m_run->LocateProbe(local, runIndex, global, true))
        return -1;
    return runIndex + 2;
}

// Folds one probe into the running step and end. The step starts at 0 and gcd(0, x) is x, so the
// first probe sets it; 500 ms followed by 200 ms gives 100. A probe without samples or without a
// positive interval leaves both values untouched.
void AddViewDataRowSteps(const CProbeResult& probe, const CMilliseconds& offset, std::int64_t& step,
                         std::int64_t& last)
{
    const int samples = probe.GetSampleCount();
    CMilliseconds interval;
    if (samples <= 0 || !probe.GetSampleInterval(0, interval) || interval.GetMilliseconds() <= 0)
        return;
    // Each stretch of the probe's own interval (a run of several events
    // records each at its own).
    step = std::gcd(step, static_cast<std::int64_t>(interval.GetMilliseconds()));
    for (int i = 0; i < probe.GetSampleIntervalCount(); ++i)
        if (const std::int64_t segment = probe.GetSegmentInterval(i).GetMilliseconds(); segment > 0)
            step = std::gcd(step, segment);
    // Starts from the first interval times the number of gaps, 11 samples at 500 ms giving 5000,
    // and is then passed to GetSampleTime for the last sample, since the interval may differ along
    // the run.
    CMilliseconds end(interval.GetMilliseconds() * static_cast<std::int64_t>(samples - 1));
    probe.GetSampleTime(samples - 1, end);
    last = std::max<std::int64_t>(last, offset.GetMilliseconds() + end.GetMilliseconds());
}

// The start is 0 in each case; a probe that begins later moves the end through its offset. False
// means that no probe gave an interval, and AttachRun then leaves the grid without rows.
bool CViewDataGrid::GetTimeRange(CMilliseconds& start, CMilliseconds& end, CMilliseconds& stepOut) const
{
    start = end = stepOut = CMilliseconds(0);
    if (m_run == nullptr)
        return false;
    // A step that meets every sample of the probes shown (the greatest
    // common divisor of their intervals, as the printed table takes it),
    // over their extent.
    std::int64_t step = 0, last = 0;
    const int count = m_bSingleRun ? m_run->GetProbeCount() : m_run->GetProbeCount(false, true);
    for (int p = 0; p < count; ++p) {
        int local = p;
        const CVekfile* owner = m_run;
        const CProbeResult* probe = nullptr;
        if (m_bSingleRun) {
            probe = m_run->GetProbeResult(p);
        } else {
            int runIndex = -1;
            // Replaces local by the index within the owning run, because the time offset below is
            // asked from that run with its own index.
            if (m_run->LocateProbe(local, runIndex, p, true)) {
                owner = runIndex < 0 ? m_run : m_run->GetOverlay(runIndex);
                probe = owner != nullptr ? owner->GetProbeResult(local) : nullptr;
            }
        }
        if (probe == nullptr)
            continue;
        CMilliseconds offset(0);
        owner->GetProbeTimeOffset(local, offset);
        AddViewDataRowSteps(*probe, offset, step, last);
    }
    stepOut = CMilliseconds(step);
    end = CMilliseconds(last);
    return step != 0;
}

bool CViewDataGrid::GetRowTime(std::int64_t row, CMilliseconds& time) const
{
    time = m_start;
    // Without a step there is just one moment, so row 0 succeeds with the start time and any other
    // row fails.
    if (m_step.GetMilliseconds() == 0)
        return row == 0;
    time = CMilliseconds(m_start.GetMilliseconds() + row * m_step.GetMilliseconds());
    return true;
}

int CViewDataGrid::GetColumnWidth(int column) const
{
    return column >= 0 && column < GetColumnCount() ? m_columnWidths[static_cast<size_t>(column)]
                                                     : kViewDataDefaultColumnWidth;
}

bool CViewDataGrid::IsColumnShown(int column) const
{
    return column >= 0 && column < static_cast<int>(m_columnShown.size()) && m_columnShown[static_cast<size_t>(column)];
}

int CViewDataGrid::GetVisibleColumn(int ordinal) const
{
    // An ordinal out of range gives 0, which is also the time column, so callers keep within the
    // count themselves.
    return ordinal >= 0 && ordinal < GetVisibleColumnCount() ? m_visibleColumns[static_cast<size_t>(ordinal)] : 0;
}

int CViewDataGrid::GetProbeForColumn(int column) const
{
    if (m_run == nullptr || column < 2 || column >= static_cast<int>(m_columnProbes.size()))
        return -1;
    return m_columnProbes[static_cast<size_t>(column)];
}

// The common way from a column to its probe. owner and local are written only once the probe has
// been located, so callers test the returned pointer before they use them. For a run shown alone
// the map already holds the run's own index and no LocateProbe is needed.
const CProbeResult* CViewDataGrid::ColumnProbe(int column, const CVekfile** owner, int* local) const
{
    const int global = GetProbeForColumn(column);
    if (global < 0)
        return nullptr;
    int index = global, runIndex = -1;
    const CVekfile* run = m_run;
    if (!m_bSingleRun) {
        if (!m_run->LocateProbe(index, runIndex, global, true))
            return nullptr;
        run = runIndex < 0 ? m_run : m_run->GetOverlay(runIndex);
    }
    if (owner != nullptr)
        *owner = run;
    if (local != nullptr)
        *local = index;
    return run != nullptr ? run->GetProbeResult(index) : nullptr;
}

// The list holds copies, so it no longer depends on the records of the run it came from, and it
// leaves out units that are not in use. A null base gives an empty list through the loop
// condition.
std::vector<CAxisCustomUnits> ViewDataCustomUnits(const CVekfile* base)
{
    std::vector<CAxisCustomUnits> units;
    for (int type = 0; base != nullptr && type < kMeasurementTypes; ++type)
        if (const CAxisCustomUnits* found = base->FindAxisCustomUnits(type); found != nullptr && found->Use)
            units.push_back(*found);
    return units;
}

// Returns the first entry for the type. The pointer leads into the vector given and is valid until
// that vector changes or goes away.
const CAxisCustomUnits* ViewDataCustomUnitsFor(const std::vector<CAxisCustomUnits>& units, int measurementType)
{
    for (const CAxisCustomUnits& custom : units)
        if (custom.SensorType == measurementType)
            return &custom;
    return nullptr;
}

CString ViewDataUnitText(const CUnitsFormatter* formatter, const std::vector<CAxisCustomUnits>& units,
                         int measurementType)
{
    // A custom unit takes precedence over the formatter's unit. Its name is cut to eight
    // characters to keep headers narrow: "Millimetres" becomes "Millimet".
    if (const CAxisCustomUnits* custom = ViewDataCustomUnitsFor(units, measurementType))
        return custom->Name.Left(kUnitNameLimit);
    return formatter != nullptr ? CString(formatter->GetQuantityUnitText(measurementType).c_str()) : CString();
}

// Looks for a sample exactly at this time whose stored value is not a valid number, so that
// CellContent can show it as marked. A valid reading returns false here, and value and sample are
// changed only when true is returned.
bool FindMarkedViewDataReading(const CVekfile* owner, int local, const CMilliseconds& time, double& value, int& sample)
{
    const CProbeResult* probe = owner != nullptr ? owner->GetProbeResult(local) : nullptr;
    if (probe == nullptr)
        return false;
    CMilliseconds at = time;
    CMilliseconds origin;
    if (owner->GetProbeTimeOffset(local, origin, false, false, false, true))
        at += origin;
    double reading = 0.0;
    int index = 0, exact = 0;
    CMilliseconds sampleTime;
    if (!probe->FindNearestSample(at, reading, index, sampleTime, exact) || !exact || IsValidFiniteValue(reading))
        return false;
    value = reading;
    sample = index;
    return true;
}

CString FormatViewDataReading(const CUnitsFormatter* formatter, const std::vector<CAxisCustomUnits>& units,
                              const CVekfile* owner, const CProbeResult* probe, double value, int local, int sample)
{
    // A run without oven shows no values.
    if (formatter == nullptr || owner == nullptr || probe == nullptr || owner->GetProcessFile() == nullptr ||
        owner->GetProcessFile()->GetOven() == nullptr)
        return CString();
    const int type = probe->GetMeasurementType();
    // Checked before the test for invalid values, so FormatCustomUnitValue receives marked
    // readings as well.
    if (const CAxisCustomUnits* custom = ViewDataCustomUnitsFor(units, type))
        return FormatCustomUnitValue(formatter, value, *custom);
    if (!IsValidFiniteValue(value))
        return CString(formatter->FormatTemperature(value, true).c_str());
    if (type == kHumidityProbe) {
        // Humidity is formatted with the temperature and the reference at the moment of the
        // sample. If the sample time or the reference cannot be found, the cell stays blank
        // instead of showing a value without its reference.
        CMilliseconds sampleTime;
        double temperature = 0.0, reference = 0.0;
        if (local < 0 || !probe->CalculateSampleTime(sample, sampleTime) ||
            !owner->GetHumidityReference(local, sampleTime, temperature, reference))
            return CString();
        return CString(formatter->FormatMeasurement(value, type, true, temperature, reference, false, false, 0).c_str());
    }
    return CString(formatter->FormatMeasurement(value, type, false, 0.0, 0.0, type == 7, false, 0).c_str());
}

// With label Top, number 3 and unit C the styles give: 0 "#3", 1 "Top", 2 "Top" above "(#3)", 3
// "#3 (C)", 4 "Top" above "(C)", and any other style "Top" above "(#3) - C". Without a unit,
// styles 3 and up drop the part that holds it, so no empty brackets appear.
CString FormatProbeHeader(int style, const CString& label, int number, const std::string& unit)
{
    CString text;
    const char* unitText = unit.c_str();
    switch (style) {
    case 0:
        text.Format("#%d", number);
        break;
    case 1:
        text = label;
        break;
    case 2:
        text.Format("%s\n(#%d)", static_cast<const char*>(label), number);
        break;
    case 3:
        if (unit.empty())
            text.Format("#%d", number);
        else
            text.Format("#%d (%s)", number, unitText);
        break;
    case 4:
        if (unit.empty())
            text = label;
        else
            text.Format("%s\n(%s)", static_cast<const char*>(label), unitText);
        break;
    default:
        if (unit.empty())
            text.Format("%s\n(#%d)", static_cast<const char*>(label), number);
        else
            text.Format("%s\n(#%d) - %s", static_cast<const char*>(label), number, unitText);
        break;
    }
    return text;
}

CString CViewDataGrid::AbbreviateLabel(const CString& label)
{
    // Labels of up to ten characters stay whole. A longer one keeps both ends, as these often tell
    // similar names apart: "Front left wall" becomes "Fro", the kit's ellipsis text and "all".
    if (label.GetLength() <= kLabelLimit)
        return label;
    return label.Left(3) + kalvix::ui::LoadKitString(IDS_LABEL_ELLIPSIS) + label.Right(3);
}

CString CViewDataGrid::GetProbeHeaderText(int column) const
{
    const CVekfile* owner = nullptr;
    int local = 0;
    const CProbeResult* probe = ColumnProbe(column, &owner, &local);
    CString text;
    if (probe == nullptr) {
        // A column without a probe is numbered by its place among the probe columns, so column 2
        // reads #1.
        text.Format("#%d", column - 1);
        return text;
    }
    const int number = probe->GetProbeNumber();
    const CString label = AbbreviateLabel(owner->GetProbeLabel(local));
    const std::string unit(static_cast<const char*>(GetUnitText(probe->GetMeasurementType())));
    text = FormatProbeHeader(m_nHeaderStyle, label, number, unit);
    // A rate of change (measurement type 4) with its unit takes the pack's
    // own form of the number-and-unit header.
    if (m_nHeaderStyle == 3 && probe->GetMeasurementType() == 4 && !unit.empty()) {
        const CString format = kalvix::ui::LoadKitString(IDS_RATE_HEADER_FORMAT);
        if (!format.IsEmpty())
            text.Format(static_cast<const char*>(format), number, unit.c_str());
    }
    if (text.IsEmpty())
        text.Format("#%d", column - 1);
    // A rate of change names the probe it is taken from.
    if (probe->GetMeasurementType() == 4)
        if (const CProbeResult* source = owner->GetProbeResult(GetLinkedProbeIndex(*probe))) {
            CString linked;
            linked.Format("%d", source->GetProbeNumber());
            text += " " + kalvix::ui::LoadKitString(IDS_LINKED_PROBE) + linked;
        }
    // The logger's built-in sensor is named as such, with its index.
    const bool builtIn = probe->IsProbeTypeCode7() != 0;
    // Replaces what was built so far, style and linked probe included. The index is shown from 1,
    // so the run's probe 0 reads as 1.
    if (builtIn) {
        const CString format = kalvix::ui::LoadKitString(IDS_BUILT_IN_SENSOR_HEADER);
        text.Format(static_cast<const char*>(format.IsEmpty() ? CString("#%d") : format), local + 1);
    }
    // The run a probe of an overlay comes from, unless the overlay reads like
    // the base run (a logger of a multi-logger set, a merged run's parts).
    const CVekfile* base = m_run->IsOverlay() && m_run->GetBaseRun() != nullptr ? m_run->GetBaseRun() : m_run;
    // No line for the run when one run is shown alone, nor in a multi-logger set, where the badge
    // over the title already gives its number.
    if (m_bSingleRun || m_nMultiLoggerRuns > 0)
        return text;
    int runIndex = -1;
    int globalLocal = 0;
    m_run->LocateProbe(globalLocal, runIndex, GetProbeForColumn(column), true);
    if (IsMergedKind(*base) && !builtIn) {
        // In a merged run of type 3 the last overlay reads like the base run, in type 11 the
        // overlays do without exception; these return with no overlay line. Other overlays of type
        // 3 go on to be named below. A built-in sensor skips this block, so its overlay is named
        // in either type.
        const bool plainOverlay =
            base->GetRunType() == 11 || (runIndex >= 0 && runIndex == m_run->GetOverlayCount() - 1);
        if (runIndex < 0 && !m_run->IsOverlay())
            text += "\r\n" + kalvix::ui::LoadKitString(IDS_BASE_RUN);
        if (runIndex < 0 || plainOverlay)
            return text;
    }
    if (runIndex >= 0) {
        // A target run is named as such, any other overlay by its number.
        const CVekfile* overlayRun = m_run->GetOverlay(runIndex);
        if (overlayRun != nullptr && overlayRun->GetRunType() == 4) {
            text += "\r\n" + kalvix::ui::LoadKitString(IDS_TARGET_RUN);
        } else {
            CString overlay;
            // Overlays are shown counted from 1, so run index 0 reads as overlay 1.
            overlay.Format("%d", runIndex + 1);
            text += "\r\n" + FillViewDataText(IDS_OVERLAY_RUN, overlay);
        }
    }
    return text;
}

// A zone is marked only where its start falls exactly on a row time. With starts at 0 and 30000 ms
// and a step of 500, row 60 gives 2, while a start at 30250 marks no row. The moment the last zone
// ends gives kLastZoneEnd, and rows in between give 0.
int CViewDataGrid::GetZoneMarker(std::int64_t row) const
{
    if (!m_bZoneMarkers)
        return 0;
    CMilliseconds time;
    if (!GetRowTime(row, time))
        return 0;
    for (size_t z = 0; z < m_zoneStarts.size(); ++z)
        if (m_zoneStarts[z].GetMilliseconds() == time.GetMilliseconds())
            return static_cast<int>(z) + 1;
    return !m_zoneStarts.empty() && time.GetMilliseconds() == m_zonesEnd.GetMilliseconds() ? kLastZoneEnd : 0;
}

CString CViewDataGrid::PositionText(const CMilliseconds& time) const
{
    return ViewDataPositionText(m_run, m_formatter, time);
}

// Odd rows take the alternate colour, but only while the cell colour is the window colour. Any
// other cell colour is used for odd and even rows alike.
COLORREF CViewDataGrid::GetRowColour(std::int64_t row) const
{
    return (row % 2 == 1 && m_cellColour == m_windowColour && m_alternateColour != m_cellColour) ? m_alternateColour
                                                                                                  : m_cellColour;
}

// Decides text, colour and weight of one cell, for painting and for the query methods alike, so
// both agree. The marker is passed in because paintEvent looks it up once per row and uses it for
// each column. For rows of the run, the zone colour takes precedence over the alarm and no-data
// colours.
void CViewDataGrid::CellContent(std::int64_t row, int column, int marker, CString& text, COLORREF& colour,
                                bool* emphasised) const
{
    text.Empty();
    if (emphasised != nullptr)
        *emphasised = marker != 0;
    const COLORREF rowColour = GetRowColour(row);
    CMilliseconds time;
    if (m_run == nullptr || row < 0 || row >= m_nRowCount || !GetRowTime(row, time)) {
        colour = kViewDataNoDataColour;
        return;
    }
    if (column <= 1) {
        colour = marker ? kViewDataZoneRowColour : rowColour;
        // GetCellText answers columns 0 and 1 itself and calls back here just for the others, so
        // the two methods do not call each other in circles.
        text = GetCellText(row, column);
        // Positions past the end of the oven's last zone stand out.
        if (column == 1 && emphasised != nullptr && !m_zoneStarts.empty() &&
            time.GetMilliseconds() > m_zonesEnd.GetMilliseconds())
            *emphasised = true;
        return;
    }
    const CVekfile* owner = nullptr;
    int local = 0;
    const CProbeResult* probe = ColumnProbe(column, &owner, &local);
    if (probe == nullptr) {
        colour = marker ? kViewDataZoneRowColour : m_cellColour;
        return;
    }
    if (!probe->IsEnabled()) {
        colour = marker ? kViewDataZoneRowColour : kViewDataNoDataColour;
        return;
    }
    colour = marker ? kViewDataZoneRowColour : rowColour;
    double value = 0.0;
    int sample = 0, isSample = 0;
    // A value worked out between two samples is not shown, since isSample must be set as well. The
    // second search picks up stored readings that are not valid numbers; if that fails too, the
    // cell keeps its colour and stays empty.
    if ((!owner->GetProbeValueAtTime(local, time, value, sample, isSample, false, true) || !isSample) &&
        !FindMarkedViewDataReading(owner, local, time, value, sample))
        return;
    // With alarms switched off such a reading is still drawn bold, just without the alarm colour.
    // In a marked row the zone colour stays.
    if (!IsValidFiniteValue(value)) {
        if (!marker)
            colour = m_bShowAlarms ? m_alarmColour : m_cellColour;
        if (emphasised != nullptr)
            *emphasised = true;
    }
    text = FormatValue(owner, probe, value, local, sample);
}

CString CViewDataGrid::FormatValue(const CVekfile* owner, const CProbeResult* probe, double value, int local,
                                   int sample) const
{
    return FormatViewDataReading(m_formatter, m_customUnits, owner, probe, value, local, sample);
}

CString CViewDataGrid::GetCellText(std::int64_t row, int column) const
{
    CMilliseconds time;
    if (m_run == nullptr || row < 0 || row >= m_nRowCount || !GetRowTime(row, time))
        return CString();
    if (column == 0) {
        if (m_formatter == nullptr)
            return CString();
        if (m_bPositionInRowHeader) {
            // A time without a position text falls through to the row number or the time, so the
            // row header does not stay empty for that reason.
            const CString position = PositionText(time);
            if (!position.IsEmpty())
                return position;
        }
        if (!m_bRowHeaderTime) {
            CString text;
            text.Format("%lld", static_cast<long long>(row));
            return text;
        }
        // The run time: elapsed, or the time of day from the run's start
        // when the user reads times so (as the chart's axis and the print).
        return CString(m_formatter
                           ->FormatRunTime(m_run->GetStartDateTime(), m_run->GetFirstStartTime().GetMilliseconds(),
                                           m_run->GetRunDuration().GetMilliseconds(), time.GetMilliseconds(), false, 0)
                           .c_str());
    }
    if (column == 1)
        return PositionText(time);
    CString text;
    COLORREF colour = 0;
    CellContent(row, column, GetZoneMarker(row), text, colour);
    return text;
}

COLORREF CViewDataGrid::GetCellColour(std::int64_t row, int column) const
{
    CString text;
    COLORREF colour = 0;
    CellContent(row, column, GetZoneMarker(row), text, colour);
    return colour;
}

bool CViewDataGrid::IsCellEmphasised(std::int64_t row, int column) const
{
    CString text;
    COLORREF colour = 0;
    bool emphasised = false;
    CellContent(row, column, GetZoneMarker(row), text, colour, &emphasised);
    return emphasised;
}

int CViewDataGrid::ShownColumnCount() const
{
    int shown = 0;
    for (const int column : m_visibleColumns)
        shown += IsColumnShown(column) ? 1 : 0;
    return shown;
}

// The width of the vertical bar is kept free as soon as there are rows. A grid 400 pixels wide
// with a bar of 16 leaves 400 - 3 - 16 = 381.
int CViewDataGrid::ColumnRoom() const
{
    const int bar = m_nRowCount > 0 ? m_nBarExtent : 0;
    return std::max(width() - 3 - bar, 0);
}

// Counted from the first shown column, whatever the scroll position is. Widths of 80, 60, 60 and
// 60 in a room of 210 give 3, since the fourth would reach 260. The result is at least 1, so page
// steps and ranges stay meaningful in a very narrow window.
int CViewDataGrid::GetColumnsOnPage() const
{
    const int room = ColumnRoom();
    int used = 0, fit = 0;
    for (const int column : m_visibleColumns) {
        if (!IsColumnShown(column))
            continue;
        used += GetColumnWidth(column);
        if (used > room)
            break;
        ++fit;
    }
    return std::max(fit, 1);
}

// Goes by column widths and not by the rows on the page, so GetRowsOnPage can subtract the bar's
// height without the two depending on each other.
bool CViewDataGrid::NeedsHorizontalBar() const
{
    return m_bReserveHorizontalBar && GetColumnsOnPage() < ShownColumnCount();
}

int CViewDataGrid::GetRowsOnPage() const
{
    const int bar = NeedsHorizontalBar() ? m_nBarExtent : 0;
    return std::max((height() - kViewDataHeaderHeight - bar) / kViewDataRowHeight, 0);
}

// The lowest value is 2, the first probe column. With 10 shown columns and 6 on the page the range
// is 2 to 6. The maximum is held at 0 or more, because std::clamp needs its bounds in order.
void CViewDataGrid::ClampFirstScrolledColumn()
{
    const int maximum = std::max(ShownColumnCount() - GetColumnsOnPage(), 0);
    m_nFirstScrolledColumn = std::clamp(m_nFirstScrolledColumn, 2, maximum + 2);
}

std::vector<int> CViewDataGrid::GetPaintedColumns() const
{
    std::vector<int> columns;
    // Without a horizontal bar the shown columns are listed in order. With a bar and a frozen
    // position column, a first scrolled column of 5 sets the ordinal to 4 and the loop's increment
    // moves it on to 5, so 5 follows directly on 0 and 1.
    const bool scrolled = NeedsHorizontalBar();
    const bool frozen = m_bPositionFrozen && IsColumnShown(1);
    for (int ordinal = 0; ordinal < GetVisibleColumnCount(); ++ordinal) {
        const int column = GetVisibleColumn(ordinal);
        if (!IsColumnShown(column))
            continue;
        columns.push_back(column);
        // Behind the frozen columns the probe columns start at the first
        // scrolled one.
        if (scrolled && ((ordinal == 1 && frozen) || (ordinal == 0 && !frozen)))
            ordinal = std::max(ordinal, std::max(m_nFirstScrolledColumn, 2) - 1);
    }
    return columns;
}

void CViewDataGrid::UpdateScrollBars()
{
    // Brought into range first, because the bar's value below is computed from it and the number
    // of shown columns may have changed.
    ClampFirstScrolledColumn();
    const int maximum = static_cast<int>(std::max<std::int64_t>(m_nRowCount - 1, 0));
    const bool sideways = NeedsHorizontalBar();
    const int barHeight = sideways ? m_nBarExtent : 0;
    {
        // Signals are blocked while range and value are set, so the bar's own update does not come
        // back as a scroll action by the user.
        const QSignalBlocker block(m_vertical);
        // The range runs to the last row itself, not to the last full page, so the last row can
        // stand at the top, as it does when the cursor is at the end of the run.
        m_vertical->setRange(0, maximum);
        m_vertical->setPageStep(std::max(GetRowsOnPage(), 1));
        m_vertical->setValue(m_nTopRow);
        m_vertical->setGeometry(width() - m_nBarExtent, 0, m_nBarExtent, std::max(height() - barHeight, 0));
        m_vertical->setVisible(!m_bCompact && m_nRowCount > 0 && GetRowsOnPage() > 0);
    }
    const QSignalBlocker block(m_horizontal);
    const int columnsMaximum = std::max(ShownColumnCount() - GetColumnsOnPage(), 0);
    m_horizontal->setRange(0, columnsMaximum);
    m_horizontal->setPageStep(std::max(GetColumnsOnPage() - (IsColumnShown(1) ? 1 : 0), 1));
    // Position 0 of the bar stands for column 2; OnHScroll adds the 2 back.
    m_horizontal->setValue(m_nFirstScrolledColumn - 2);
    m_horizontal->setGeometry(0, height() - barHeight, ColumnRoom(), barHeight);
    m_horizontal->setVisible(sideways);
}

// Codes 0 and 1 move by one column, 2 and 3 by a page, 4 and 5 go to the given position, 6 and 7
// to the two ends; other codes just repaint. The steps are worked out in bar positions and clamped
// before they are turned back into a column.
void CViewDataGrid::OnHScroll(int code, int position)
{
    m_bHorizontalSettled = true;
    const int maximum = std::max(ShownColumnCount() - GetColumnsOnPage(), 0);
    // The position column is not counted as part of a page: with it shown and 6 columns on the
    // page, a page step is 5. At least one column is moved.
    const int page = std::max(GetColumnsOnPage() - (IsColumnShown(1) ? 1 : 0), 1);
    int at = m_nFirstScrolledColumn - 2;
    switch (code) {
    case 0:
        at -= 1;
        break;
    case 1:
        at += 1;
        break;
    case 2:
        at -= page;
        break;
    case 3:
        at += page;
        break;
    case 4:
        at = position;
        break;
    case 5:
        // While the thumb is dragged the columns follow it.
        m_bHorizontalSettled = false;
        at = position;
        break;
    case 6:
        at = 0;
        break;
    case 7:
        at = maximum;
        break;
    default:
        update();
        return;
    }
    m_nFirstScrolledColumn = std::clamp(at, 0, maximum) + 2;
    UpdateScrollBars();
    update();
}

void CViewDataGrid::GetHorizontalScrollState(int& firstScrolledColumn, int& frozenPositionColumn) const
{
    firstScrolledColumn = m_nFirstScrolledColumn;
    frozenPositionColumn = m_bPositionFrozen && IsColumnShown(1) ? 1 : 0;
}

// Restores a state read with GetHorizontalScrollState, perhaps under another frozen setting.
// Column 5 saved with the position column not frozen becomes 6 if it is frozen now, and 5 becomes
// 4 the other way round. The value may be out of range, since UpdateScrollBars clamps it.
void CViewDataGrid::SetHorizontalScrollState(int firstScrolledColumn, int frozenPositionColumn)
{
    const int frozen = m_bPositionFrozen && IsColumnShown(1) ? 1 : 0;
    // The position column scrolled with the probes before and is frozen now,
    // or the other way round.
    if (frozenPositionColumn != frozen)
        firstScrolledColumn += frozen ? 1 : -1;
    m_nFirstScrolledColumn = firstScrolledColumn;
    UpdateScrollBars();
    update();
}

void CViewDataGrid::SendTopRowChanged(WPARAM wParam)
{
    // Registered once and kept. RegisterWindowMessage gives the same number for the same text
    // within a session, so sender and receiver agree by this string alone and it must not be
    // changed on one side.
    static const UINT topRowChanged = RegisterWindowMessage("Analysis View: Top Row Changed");
    if (m_notify == nullptr)
        return;
    CMilliseconds time;
    GetRowTime(m_nTopRow, time);
    // Recorded before the message goes out. SendMessage returns only after the receiver has
    // handled it, and if that moves the graph's cursor, OnCursorMoved has to recognise the time as
    // the grid's own or the two would answer each other.
    m_topRowTime = time;
    // Sent, not posted: the time lives on this stack.
    SendMessage(m_notify, topRowChanged, wParam, reinterpret_cast<LPARAM>(&time));
}

// A negative row becomes 0, but there is no upper bound here, so callers clamp to the row count
// first. The bar is moved with its signals blocked, which keeps OnVScroll out of it.
int CViewDataGrid::SetTopRow(int row, bool notify)
{
    m_nTopRow = std::max(row, 0);
    GetRowTime(m_nTopRow, m_topRowTime);
    {
        const QSignalBlocker block(m_vertical);
        m_vertical->setValue(m_nTopRow);
    }
    if (notify)
        SendTopRowChanged(0);
    update();
    return 1;
}

void CViewDataGrid::ScrollToTime(const CMilliseconds& time, bool notify)
{
    const std::int64_t step = m_step.GetMilliseconds();
    std::int64_t row = 0;
    // Integer division picks the row at or before the time: with a step of 500 ms, 1250 ms gives
    // row 2, which stands for 1000 ms. Times outside the run end at the first or last row.
    if (step != 0)
        row = (time.GetMilliseconds() - m_start.GetMilliseconds()) / step;
    row = std::clamp<std::int64_t>(row, 0, std::max<std::int64_t>(m_nRowCount - 1, 0));
    SetTopRow(static_cast<int>(row), notify);
    // SetTopRow has stored the time of the row, 1000 ms in that case. The exact 1250 ms replaces
    // it, so that a cursor event with the same time is taken as known.
    m_topRowTime = time;
}

int CViewDataGrid::OnCursorMoved(const CMilliseconds& time)
{
    // The grid's own message moved the cursor here: nothing to follow.
    if (time.GetMilliseconds() == m_topRowTime.GetMilliseconds())
        return 0;
    ScrollToTime(time, false);
    SendTopRowChanged(0);
    // SendTopRowChanged has stored the time of the row again, so the cursor's own time is put back
    // last. Without this, a repeated event for a time between two rows would scroll and notify
    // once more.
    m_topRowTime = time;
    return 1;
}

void CViewDataGrid::OnVScroll(int code, int position)
{
    const int maximum = static_cast<int>(std::max<std::int64_t>(m_nRowCount - 1, 0));
    const int page = std::max(GetRowsOnPage(), 1);
    int row = m_nTopRow;
    // The codes mean the same as in OnHScroll, with rows for columns: 0 and 1 a row, 2 and 3 a
    // page, 4 and 5 the given position, 6 and 7 the ends. Here the thumb's steps and its final
    // position are treated alike.
    switch (code) {
    case 0:
        row -= 1;
        break;
    case 1:
        row += 1;
        break;
    case 2:
        row -= page;
        break;
    case 3:
        row += page;
        break;
    case 4:
    case 5:
        row = position;
        break;
    case 6:
        row = 0;
        break;
    case 7:
        row = maximum;
        break;
    default:
        break;
    }
    row = std::clamp(row, 0, maximum);
    // Moved without notification, which would go out with 0. The message below carries 1, so the
    // receiver can tell scrolling in the grid from the other changes of the top row.
    SetTopRow(row, false);
    SendTopRowChanged(1);
}

// Row 0 is the header and 1 the first data row on the page, so this is not a row of the run. The
// columns are walked as paintEvent draws them, so a scrolled column is found where it is seen.
// False comes back for a point right of the last column or outside the top or left edge.
bool CViewDataGrid::HitTest(const QPoint& point, int& row, int& column) const
{
    row = column = -1;
    int x = 0;
    for (const int candidate : GetPaintedColumns()) {
        const int width = GetColumnWidth(candidate);
        if (point.x() >= x && point.x() < x + width) {
            column = candidate;
            break;
        }
        x += width;
    }
    if (column < 0 || point.y() < 0)
        return false;
    row = point.y() < kViewDataHeaderHeight ? 0 : 1 + (point.y() - kViewDataHeaderHeight) / kViewDataRowHeight;
    return true;
}

void CViewDataGrid::PostOptionsChanged() const
{
    static const UINT optionsChanged = RegisterWindowMessage("Analysis View: Options Changed");
    // The message goes to the parent of the analysis view, found by walking up from the grid. It
    // is posted, so the click handler finishes before it is handled. Nothing is sent if no
    // analysis view is among the parents.
    for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget())
        if (qobject_cast<CAnalysisView*>(up) != nullptr) {
            if (up->parentWidget() != nullptr)
                PostMessage(up->parentWidget(), optionsChanged, 2, 1);
            return;
        }
}

void CViewDataGrid::OnHeaderLeftClick(const QPoint& point)
{
    int row = 0, column = 0;
    if (!HitTest(point, row, column) || row != 0 || column < 2)
        return;
    const CVekfile* owner = nullptr;
    int local = 0;
    // The probe is changed in the run itself, not in a copy held by the grid, which is why the
    // const of ColumnProbe is cast away and the change is announced afterwards.
    auto* probe = const_cast<CProbeResult*>(ColumnProbe(column, &owner, &local));
    if (probe == nullptr)
        return;
    // A click on the one probe still enabled is ignored, so clicks cannot switch off the last one.
    // The base run is asked, also when the grid shows an overlay alone.
    const CVekfile* base = m_run->IsOverlay() && m_run->GetBaseRun() != nullptr ? m_run->GetBaseRun() : m_run;
    if (probe->IsEnabled() && base->IsOnlyEnabledProbe(probe))
        return;
    probe->SetEnabled(probe->IsEnabled() ? 0 : 1);
    PostOptionsChanged();
    update();
}

void CViewDataGrid::OnHeaderRightClick(const QPoint& point)
{
    int row = 0, column = 0;
    if (!HitTest(point, row, column) || row != 0 || column < 2)
        return;
    const CProbeResult* clicked = ColumnProbe(column, nullptr, nullptr);
    if (clicked == nullptr)
        return;
    const int number = clicked->GetProbeNumber();
    std::vector<CVekfile*> runs{m_run};
    for (int o = 0; o < m_run->GetOverlayCount(); ++o)
        if (CVekfile* overlay = m_run->GetOverlay(o))
            runs.push_back(overlay);
    // Shown alone already: every probe comes back; else only that number.
    bool solo = true;
    // With numbers 1, 2 and 3 and a click on 2, solo holds if 2 is enabled while 1 and 3 are not,
    // checked over the run and its overlays; each probe is then enabled. From any other state
    // number 2 is enabled and the others are disabled, in each of these runs.
    for (const CVekfile* run : runs)
        for (int p = 0; p < run->GetProbeCount(); ++p)
            if (const CProbeResult* probe = run->GetProbeResult(p))
                solo = solo && ((probe->GetProbeNumber() == number) == (probe->IsEnabled() != 0));
    for (CVekfile* run : runs)
        for (int p = 0; p < run->GetProbeCount(); ++p)
            if (CProbeResult* probe = run->GetProbeResult(p))
                probe->SetEnabled(solo || probe->GetProbeNumber() == number ? 1 : 0);
    if (solo)
        m_run->SetCursorTime(m_run->GetCursorTime(), m_run->GetCursorValue());
    PostOptionsChanged();
    update();
}

void CViewDataGrid::DrawColumnLines(QPainter& painter, int x, int width, int rows, const QColor& colour)
{
    // The outline of the header and of each cell, as one rectangle each
    // would draw them: the cells' bottom and top lines meet in bands two
    // pixels high.
    const int bottom = kViewDataHeaderHeight + rows * kViewDataRowHeight;
    // Each column draws its own left and right line, so where two columns meet the line is two
    // pixels wide, matching the bands between the rows.
    painter.fillRect(QRect(x, 0, 1, bottom), colour);
    painter.fillRect(QRect(x + width - 1, 0, 1, bottom), colour);
    painter.fillRect(QRect(x, 0, width, 1), colour);
    for (int y = kViewDataHeaderHeight; y < bottom; y += kViewDataRowHeight)
        painter.fillRect(QRect(x, y - 1, width, 2), colour);
    painter.fillRect(QRect(x, bottom - 1, width, 1), colour);
}

void CViewDataGrid::DrawCellText(QPainter& painter, const QRect& cell, const CString& text, const SCellFont& font,
                                 bool left)
{
    if (text.IsEmpty())
        return;
    // Set at the bottom of the cell, two pixels in from its sides, and
    // clipped to that only where it does not fit.
    const QRect area = cell.adjusted(2, 0, -2, 0);
    const QString shown = kalvix::ui::ToQString(text);
    const kalvix::ui::CScreenTextLine line(painter, font.font, shown, false);
    const QPointF baseline(left ? area.left() : area.left() + area.width() - line.Width(),
                           area.top() + area.height() - font.descent);
    // A clip is set up just for text that leaves its area, which spares most cells the save and
    // restore. IntersectClip narrows a clip already on the painter instead of replacing it.
    const bool clip = !line.StaysInside(baseline, area);
    if (clip) {
        painter.save();
        painter.setClipRect(area, Qt::IntersectClip);
    }
    line.Draw(baseline);
    if (clip)
        painter.restore();
}

void CViewDataGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kalvix::ui::ToQColor(GetSysColor(COLOR_BTNFACE)));
    if (m_run == nullptr || m_formatter == nullptr)
        return;
    const QColor line = kalvix::ui::ToQColor(m_lineColour);
    const QColor header = kalvix::ui::ToQColor(GetSysColor(COLOR_BTNFACE));
    const QColor text = kalvix::ui::ToQColor(GetSysColor(COLOR_WINDOWTEXT));
    const int rows = GetRowsOnPage();
    QFont bold = font();
    bold.setBold(true);
    // The two fonts and their descents are worked out once per paint and passed to DrawCellText,
    // which places the baseline by them, instead of being measured again for each cell.
    const SCellFont normalCell{font(), QFontMetricsF(font(), this).descent()};
    const SCellFont boldCell{bold, QFontMetricsF(bold, this).descent()};
    // The zone markers of the rows on the page, once per paint.
    std::int64_t firstRow = 0, lastRow = 0;
    int highlighted = -1;
    GetPageRows(firstRow, highlighted, lastRow);
    std::vector<int> markers(static_cast<size_t>(std::max(rows, 0)));
    for (int r = 0; r < rows; ++r)
        markers[static_cast<size_t>(r)] = GetZoneMarker(firstRow + r);
    // Only the cells on the page are formatted and drawn: a column at a time
    // its backgrounds, its lines, then its texts.
    std::vector<CString> values(markers.size());
    std::vector<char> emphasised(markers.size(), 0);
    int x = 0;
    const int room = ColumnRoom();
    for (const int column : GetPaintedColumns()) {
        const int width = GetColumnWidth(column);
        // A column that starts inside the room is drawn even if it ends beyond it; the first one
        // that starts outside ends the loop.
        if (x >= room)
            break;
        const QRect head(x, 0, width, kViewDataHeaderHeight);
        painter.fillRect(head, header);
        for (int r = 0; r < rows; ++r) {
            const QRect cell(x, kViewDataHeaderHeight + r * kViewDataRowHeight, width, kViewDataRowHeight);
            COLORREF colour = 0;
            bool strong = false;
            // The vector is used again for each column. CellContent empties the text before
            // anything else, so a cell without a value does not keep the text of the column
            // before.
            CellContent(firstRow + r, column, markers[static_cast<size_t>(r)], values[static_cast<size_t>(r)], colour,
                        &strong);
            emphasised[static_cast<size_t>(r)] = strong ? 1 : 0;
            painter.fillRect(cell, column == 0 ? header : kalvix::ui::ToQColor(colour));
        }
        // Drawn after the backgrounds, which would cover the lines, and before the texts, which
        // may lie over them.
        DrawColumnLines(painter, x, width, rows, line);
        painter.setFont(bold);
        const COLORREF headerText = column >= 2 ? GetProbeHeaderColour(column) : GetSysColor(COLOR_WINDOWTEXT);
        // A white probe colour would hardly show on the header's button face, so it is drawn in
        // black.
        painter.setPen(kalvix::ui::ToQColor(headerText == 0xFFFFFF ? 0 : headerText));
        const CString title = column == 0   ? GetTimeHeaderText()
                              : column == 1 ? GetPositionHeaderText()
                                            : GetProbeHeaderText(column);
        QRect titleRect = head;
        // An overlay or multi-logger display numbers the run of each probe.
        if (const int badge = column >= 2 ? GetBadgeNumber(column) : -1; badge >= 0) {
            const QString number = QString::number(badge);
            const QFontMetrics metrics(bold);
            const int boxWidth = metrics.horizontalAdvance(number) + metrics.horizontalAdvance('0') * 4 / 5;
            const QRect box(head.center().x() - boxWidth / 2, head.top() + 2, boxWidth, metrics.height());
            // The colour index is one below the badge number: badge 1, the base run, takes logger
            // colour 0, the same pairing as in the page's selector.
            painter.fillRect(box, kalvix::ui::ToQColor(m_loggerColours != nullptr
                                                           ? m_loggerColours->GetLoggerColour(badge - 1)
                                                           : 0xFFFFFF));
            painter.setPen(QColor(128, 128, 128));
            painter.drawRect(box.adjusted(0, 0, -1, -1));
            // Lighter corners round the box off.
            for (const QPoint& corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
                painter.fillRect(QRect(corner, QSize(1, 1)), QColor(192, 192, 192));
            painter.drawText(box, Qt::AlignCenter, number);
            painter.setPen(kalvix::ui::ToQColor(headerText == 0xFFFFFF ? 0 : headerText));
            // The title is centred in what is left below the badge, so the two do not overlap.
            titleRect.setTop(box.bottom() + 1);
        }
        painter.drawText(titleRect, Qt::AlignCenter | Qt::TextWordWrap, kalvix::ui::ToQString(title));
        for (int r = 0; r < rows; ++r) {
            const std::int64_t row = firstRow + r;
            const QRect cell(x, kViewDataHeaderHeight + r * kViewDataRowHeight, width, kViewDataRowHeight);
            const int zone = markers[static_cast<size_t>(r)];
            const bool marker = zone != 0;
            // Set again for each row, because the badge drawn further down leaves the pen white.
            painter.setPen(text);
            DrawCellText(painter, cell, values[static_cast<size_t>(r)],
                         emphasised[static_cast<size_t>(r)] != 0 ? boldCell : normalCell, column == 0);
            // Looked up for column 0 alone. A row with a zone marker does not ask for a set point.
            const int setPoint = column == 0 && !marker ? GetSetPointNumber(row) : 0;
            if (column == 0 && (marker || setPoint > 0)) {
                // A zone entry shows its heated-zone number, the end of the
                // last zone a plain badge, a set point its number.
                const int shownNumber = setPoint > 0 ? setPoint : HeatedZoneNumber(zone);
                // The end marker -99 comes out of HeatedZoneNumber as 0, which leaves the number
                // empty and the badge plain. Numbers from 10 up get a badge 20 pixels wide instead
                // of 10, starting 24 pixels from the right edge instead of 14.
                CString number;
                if (shownNumber > 0)
                    number.Format("%d", shownNumber);
                const bool small = shownNumber < 10;
                const QRect badge(cell.right() - (small ? 14 : 24), cell.top() + 1, small ? 10 : 20,
                                  cell.height() - 2);
                painter.setFont(marker ? bold : normalCell.font);
                painter.setBrush(Qt::black);
                painter.drawRoundedRect(badge, 2, 2);
                painter.setPen(Qt::white);
                painter.drawText(badge, Qt::AlignCenter, kalvix::ui::ToQString(number));
                painter.setBrush(Qt::NoBrush);
            }
            // The index is -1 outside compact mode and for a run without rows, so no row matches
            // then.
            if (r == highlighted)
                DrawPressedHeader(painter, cell, column == 0);
        }
        x += width;
    }
    // Too short for a data row: the header stands framed alone, the rest of
    // the window in the button face.
    if (rows == 0 && x > 0) {
        // The columns may reach past the room kept for them, so the frame ends at whichever comes
        // first, and the rest is filled over what the loop has drawn.
        const int right = std::min(x, room);
        painter.fillRect(QRect(right, 0, width() - right, height()), header);
        painter.fillRect(QRect(0, kViewDataHeaderHeight, right, height() - kViewDataHeaderHeight), header);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(0, 0, right - 1, kViewDataHeaderHeight - 1));
    }
}

void CViewDataGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The width decides how many columns fit and the height how many rows, so ranges, page steps
    // and the first scrolled column are worked out anew.
    UpdateScrollBars();
}

CString CViewDataGrid::GetTimeHeaderText() const
{
    if (m_formatter == nullptr)
        return CString();
    return FillViewDataText(IDS_TIME_HEADER, CString(TimeUnitLabel(*m_formatter).c_str()));
}

CString CViewDataGrid::GetPositionHeaderText() const
{
    return ViewDataPositionHeader(m_run, m_formatter, m_bKilnPushes);
}

int CViewDataGrid::HeatedZoneNumber(int zone) const
{
    if (zone <= 0)
        return m_bSetPointMode ? zone : 0;
    const COven* oven = m_run != nullptr && m_run->GetProcessFile() != nullptr ? m_run->GetProcessFile()->GetOven()
                                                                              : nullptr;
    // The oven's number is raised by one for display: 2 is shown as 3. Without an oven, or for a
    // zone with a negative number, the result is 0 and the badge stays plain.
    const int heated = oven != nullptr ? oven->GetHeatedZoneNumber(zone) : -1;
    return heated >= 0 ? heated + 1 : 0;
}

void CViewDataGrid::SetGraph(CGraph* graph)
{
    if (graph == m_graph.data())
        return;
    // Has to run while m_graph still points to the old graph, since the cursor is looked up
    // through it. The cursor of the new graph is hooked when the grid is next shown.
    UnhookCursor();
    m_graph = graph;
}

CGraph* CViewDataGrid::GetGraph() const
{
    return m_graph.data();
}

bool CViewDataGrid::HookCursor()
{
    if (m_bCursorHooked)
        return true;
    auto* cursor = dynamic_cast<CGDraggableCursor*>(FindGraphPlugin(m_graph.data(), "CGViewDataCursor"));
    if (cursor == nullptr)
        return false;
    // The observer keeps a QPointer, which turns null when the grid is destroyed, so a late cursor
    // event ends with 0 instead of reaching a widget that is gone.
    const QPointer<CViewDataGrid> self(this);
    cursor->SetObserver3([self](const SCursorMovedEvent& event) {
        if (self.isNull() || event.time == nullptr)
            return 0;
        return self->OnCursorMoved(*event.time);
    });
    m_bCursorHooked = true;
    return true;
}

void CViewDataGrid::UnhookCursor()
{
    if (!m_bCursorHooked)
        return;
    // Cleared even if the cursor can no longer be found, for example because the graph is gone, so
    // that HookCursor is free to attach to another one.
    m_bCursorHooked = false;
    if (auto* cursor = dynamic_cast<CGDraggableCursor*>(FindGraphPlugin(m_graph.data(), "CGViewDataCursor")))
        cursor->SetObserver3({});
}

// Scrolls to the cursor's time and, unlike Configure in the page item, notifies the graph view
// window. Returns 0 and leaves the grid where it is when there is no graph or no such cursor.
int CViewDataGrid::SyncToCursor()
{
    const auto* cursor = dynamic_cast<const CGDraggableCursor*>(FindGraphPlugin(m_graph.data(), "CGViewDataCursor"));
    if (cursor == nullptr)
        return 0;
    ScrollToTime(cursor->GetCursorTime(0), true);
    return 1;
}

void CViewDataGrid::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shown again: follow the cursor from where the run keeps it.
    UnhookCursor();
    if (!HookCursor() || m_run == nullptr)
        return;
    if (auto* cursor = dynamic_cast<CGDraggableCursor*>(FindGraphPlugin(m_graph.data(), "CGViewDataCursor"))) {
        // The run's time goes to the cursor first and is then read back, so run and cursor hold
        // the same time even if the cursor settles elsewhere. SyncToCursor follows last and
        // scrolls to that result.
        cursor->SetCursorTime(m_run->GetCursorTime(), FALSE, 0);
        m_run->SetCursorTime(cursor->GetCursorTime(0), m_run->GetCursorValue());
        SyncToCursor();
    }
}

// Acts where the button is let go, not where it was pressed. The two handlers check the point
// themselves and ignore it outside the probe headers.
void CViewDataGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnHeaderLeftClick(event->pos());
    else if (event->button() == Qt::RightButton)
        OnHeaderRightClick(event->pos());
}

void CViewDataGrid::wheelEvent(QWheelEvent* event)
{
    // One row per event, whatever the size of the turn; a delta of 0 counts as down. Accepting the
    // event keeps it from going on to the parent and scrolling there too.
    OnVScroll(event->angleDelta().y() > 0 ? 0 : 1, 0);
    event->accept();
}
