/*
 * Builds the numeric tables for F0, product value and temperature difference: one row per time
 * step, with the time, a probe temperature and values read from analysis results. The shared grid
 * settles the run and probe in SetRun, finds the probe sample at a row's time, and hands its index
 * to the virtual DerivedCell, where each kind supplies text and alarm state. SetupColumns of each
 * kind fixes widths and visibility, which layout and painting both use. Scrolling, cursor moves
 * and cursor synchronisation end in SendToMainGraph, which reports the top row's time to the main
 * window. Cells depend on the document run, selected probe and temperature index that SetRun
 * stores.
 */
#include "kalvix/analysisui/ui/pages/data_grids.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/analysis/results/temperature_difference_analysis_results.h"
#include "kalvix/analysis/results/vantrel_value_analysis_results.h"
#include "kalvix/analysisui/ui/pages/data_graph_view_kinds.h"
#include "kalvix/analysisui/ui/pages/data_page_values.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_draggable_cursor.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/graph.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/sys_colors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <numeric>
#include <cmath>

namespace data_grids_local {

constexpr UINT IDS_INVALID = 33100;
constexpr UINT IDS_MINUTES = 33124;
constexpr UINT IDS_TIME_HEADING = 33649;
constexpr UINT IDS_TEMPERATURE_HEADING = 33645;
constexpr UINT IDS_F0_HEADING = 33501;
constexpr UINT IDS_PU_HEADING = 33903;
constexpr UINT IDS_F0_NUMBER_HEADING = 33502;
constexpr UINT IDS_VNV_HEADING = 33975;
constexpr UINT IDS_DIFFERENCE_HEADING = 24149;
constexpr UINT IDS_TIME_WIDTHS = 33949;
constexpr UINT IDS_TEMPERATURE_WIDTHS = 33587;
constexpr UINT IDS_F0_WIDTHS = 33503;
constexpr UINT IDS_VNV_WIDTHS = 33976;
constexpr UINT IDS_DIFFERENCE_WIDTHS = 24144;
constexpr int kDefaultWidth = 90;

int LayoutWidth(int index, UINT id)
{
    return GetResourceListWidth(index, id, kDefaultWidth);
}

// Loads a heading and puts the argument in its placeholder; the fallback is used only when the
// loaded text is empty. For example "Temperature\nDifference (%s)" with "K" becomes
// "Temperature\nDifference (K)".
CString Fill(UINT id, const std::string& argument, const char* fallback = nullptr)
{
    CString text = kalvix::ui::LoadKitString(id);
    if (text.IsEmpty() && fallback != nullptr)
        text = fallback;
    // Only one placeholder style is replaced per text: %s is looked for only when there is no %1.
    if (text.Find("%1") >= 0)
        text.Replace("%1", argument.c_str());
    else
        text.Replace("%s", argument.c_str());
    return text;
}

UINT TopRowChangedMessage()
{
    // The number is looked up once and kept. A receiver gets the same number only by registering
    // the same text, so the two must change together.
    static const UINT message = RegisterWindowMessage("Analysis View: Top Row Changed");
    return message;
}

} // namespace data_grids_local

CAnalysisDataGrid::CAnalysisDataGrid(QWidget* owner, CAnalysis* analysis) : CViewDataGrid(owner), m_pAnalysis(analysis)
{
    SetReserveHorizontalBar(false);
    SetPositionColumn(false);
}

CAnalysisDataGrid::~CAnalysisDataGrid()
{
    // Detaches the cursor callbacks while the members that ClearHooks needs still exist.
    ClearHooks();
}

void CAnalysisDataGrid::SetMainGraph(QObject* window, CGraph* chart)
{
    // The old hooks must go before m_pMainGraph changes, because ClearHooks finds the hooked
    // cursor through that pointer. Passing the same chart again keeps the hook. The new chart is
    // not hooked here; HookMainGraphCursor does that, for instance when the grid is shown.
    if (chart != m_pMainGraph.data())
        ClearHooks();
    m_pMainWindow = window;
    m_pMainGraph = chart;
}

void CAnalysisDataGrid::ClearHooks()
{
    // The cursor is looked up again by plugin name rather than kept as a pointer, so this works
    // only while m_pMainGraph still names the chart that was hooked.
    if (m_bMainCursorHooked)
        if (auto* cursor = dynamic_cast<CGDraggableCursor*>(FindGraphPlugin(m_pMainGraph.data(), "CGViewDataCursor")))
            cursor->SetObserver2({});
    m_bMainCursorHooked = false;
    UnhookCursor();
}

// Does nothing when the hook is already marked as set. When the chart has no cursor plugin it
// returns false and leaves the mark clear, so a later call can try again.
bool CAnalysisDataGrid::HookMainGraphCursor()
{
    if (m_bMainCursorHooked)
        return true;
    auto* cursor = dynamic_cast<CGDraggableCursor*>(FindGraphPlugin(m_pMainGraph.data(), "CGViewDataCursor"));
    if (cursor == nullptr)
        return false;
    // The callback lives in the cursor, not in the grid. QPointer turns null when the grid is
    // destroyed, so a late call ends early instead of reaching a deleted object.
    const QPointer<CAnalysisDataGrid> self(this);
    cursor->SetObserver2([self](const SCursorMovedEvent& event) {
        // A hidden page ignores the move; showEvent brings it up to date from the run's stored
        // cursor time.
        if (self.isNull() || event.time == nullptr || !self->isVisible())
            return 0;
        self->OnCursorMoved(*event.time);
        return 0;
    });
    m_bMainCursorHooked = true;
    return true;
}

// With probe -1 the attached run and the selected probe are kept; any other value chooses a probe
// and, when locating is on, the run that holds it. A null run returns 0 and changes nothing.
int CAnalysisDataGrid::SetRun(CVekfile* run, int overlaysShown, int probe, int rebuildColumns)
{
    if (run == nullptr)
        return 0;
    m_pDocumentRun = run;
    CVekfile* shown = m_run != nullptr && probe == -1 ? m_run : run;
    if (probe != -1) {
        if (m_bLocate) {
            // local goes in as the caller's probe index and comes back as the index within one
            // run.
            int local = probe, runIndex = -1;
            if (run->LocateProbe(local, runIndex, probe, true)) {
                // A negative runIndex, or an overlay that is not there, falls back to the document
                // run. If LocateProbe fails, the document run is shown and the earlier probe
                // selection stays.
                shown = runIndex >= 0 && run->GetOverlay(runIndex) != nullptr ? run->GetOverlay(runIndex) : run;
                m_nSelectedProbe = local;
                // The index among the temperature probes of its run.
                m_nTemperatureIndex = std::max(shown->GetProbeIndexOfType(local, 0), 0);
            }
        } else {
            // Without locating, the index is taken as it stands and refers to the document run.
            m_nSelectedProbe = probe;
            shown = run;
        }
    }
    (void)overlaysShown;
    AttachRun(shown, 0, 1);
    // Columns are laid out once and then kept. The time column's width depends on whether times
    // show as time of day, so a caller that changes that format has to ask for a rebuild.
    if (m_widths.empty() || rebuildColumns)
        SetupColumns();
    const COven* oven = shown->GetOven();
    if (oven == nullptr || oven->GetZoneCount(0, 1) == 0)
        SetShowZoneMarkers(false);
    // Places the scroll bar just right of the visible columns; paintEvent sets the same place
    // again from the columns it has drawn.
    if (m_vertical != nullptr)
        m_vertical->setGeometry(GetColumnsWidth() + 1, 1, m_nBarExtent,
                                std::max(kViewDataHeaderHeight + GetRowsOnPage() * kViewDataRowHeight - 1, 0));
    update();
    return 1;
}

// An index outside the list gives 0, so this can be called before SetupColumns has run.
int CAnalysisDataGrid::GetDataColumnWidth(int column) const
{
    return column >= 0 && column < static_cast<int>(m_widths.size()) ? m_widths[static_cast<size_t>(column)] : 0;
}

bool CAnalysisDataGrid::IsDataColumnShown(int column) const
{
    return column >= 0 && column < static_cast<int>(m_shown.size()) && m_shown[static_cast<size_t>(column)] != 0;
}

// Hidden columns take no room: with four columns of 90 and one of them hidden, the result is 270.
int CAnalysisDataGrid::GetColumnsWidth() const
{
    int width = 0;
    for (int c = 0; c <= m_nLastColumn; ++c)
        if (IsDataColumnShown(c))
            width += GetDataColumnWidth(c);
    return width;
}

QSize CAnalysisDataGrid::FitToRoom(const QSize& room) const
{
    // The division drops a partial row, so the grid's height covers whole rows only. Room lower
    // than the header gives zero rows, not a negative count.
    const int rows = std::max((room.height() - kViewDataHeaderHeight) / kViewDataRowHeight, 0);
    return QSize(std::min(room.width(), GetColumnsWidth() + m_nBarExtent + 3),
                 std::max(kViewDataHeaderHeight + rows * kViewDataRowHeight + 2, 10));
}

CString CAnalysisDataGrid::InvalidText() const
{
    return kalvix::ui::LoadKitString(data_grids_local::IDS_INVALID);
}

// Reads the limits from the document run's recipe even when the cells show an overlay, so every
// run is judged by the same parameters. Null when the run, the recipe or the parameters are
// missing.
const CAnalysisParameters* CAnalysisDataGrid::RunParameters(int type) const
{
    const CVekfile* run = m_pDocumentRun != nullptr ? m_pDocumentRun : m_run;
    const CRecipe* recipe = run != nullptr ? run->GetRecipe() : nullptr;
    return recipe != nullptr ? recipe->FindAnalysisParameters(type, 0) : nullptr;
}

// With no attached run, owner and local stay untouched, so callers must initialise them and test
// the returned probe first.
const CProbeResult* CAnalysisDataGrid::CellProbe(const CVekfile** owner, int* local) const
{
    if (m_run == nullptr)
        return nullptr;
    *owner = m_run;
    *local = m_nSelectedProbe;
    return m_run->GetProbeResult(m_nSelectedProbe);
}

bool CAnalysisDataGrid::ProbeValueAtRow(std::int64_t row, const CVekfile* owner, int local, double& value,
                                        int& sample) const
{
    CMilliseconds time;
    if (owner == nullptr || row < 0 || row >= m_nRowCount || !GetRowTime(row, time))
        return false;
    // A value that is not itself a sample is refused, because the caller goes on to use the sample
    // index to read the derived traces.
    int isSample = 0;
    return owner->GetProbeValueAtTime(local, time, value, sample, isSample, false, true) && isSample;
}

// Gives a cell's text and background together. Missing data is settled first, then the zone
// colour, then the alarm colour, so an early return leaves text and colour consistent.
void CAnalysisDataGrid::GetDataCell(std::int64_t row, int column, CString& text, COLORREF& colour) const
{
    text.Empty();
    CMilliseconds time;
    if (m_run == nullptr || row < 0 || row >= m_nRowCount || !GetRowTime(row, time)) {
        colour = kViewDataNoDataColour;
        return;
    }
    const bool marker = GetZoneMarker(row) != 0;
    const COLORREF rowColour = marker ? kViewDataZoneRowColour : GetRowColour(row);
    if (column == 0) {
        colour = rowColour;
        text = GetCellText(row, 0);
        return;
    }
    const CVekfile* owner = nullptr;
    int local = 0;
    // With locating on, column 1 reads the selected probe of the attached run directly. The
    // derived columns go through the virtual CellProbe, which a grid kind can redirect to another
    // run.
    const CProbeResult* probe = column == 1 ? CViewDataGrid::m_run->GetProbeResult(m_nSelectedProbe) : nullptr;
    if (column == 1) {
        owner = m_run;
        local = m_nSelectedProbe;
        if (!m_bLocate) {
            // The temperature-difference grid shows its probe A or B.
            probe = CellProbe(&owner, &local);
        }
    } else {
        probe = CellProbe(&owner, &local);
    }
    if (probe == nullptr || !probe->IsEnabled()) {
        colour = marker ? kViewDataZoneRowColour : kViewDataNoDataColour;
        return;
    }
    colour = rowColour;
    double value = 0.0;
    int sample = 0;
    // Where the probe has no sample at the row's time, the temperature cell stays blank and the
    // derived columns show the invalid text.
    if (!ProbeValueAtRow(row, owner, local, value, sample)) {
        if (column >= 2)
            text = InvalidText();
        return;
    }
    if (column == 1) {
        if (!IsValidFiniteValue(value) && m_bShowAlarms)
            colour = m_alarmColour;
        if (m_formatter != nullptr)
            text = m_formatter->FormatTemperature(value, true).c_str();
        return;
    }
    bool alarm = false;
    // The kind refuses a value by returning false; the cell then shows the invalid text on the
    // normal row colour, without an alarm.
    if (!DerivedCell(column, sample, value, text, alarm)) {
        text = InvalidText();
        return;
    }
    // A zone marker row keeps its zone colour even when its derived value is in alarm.
    if (alarm && m_bShowAlarms && !marker)
        colour = m_alarmColour;
}

void CAnalysisDataGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor face = kalvix::ui::ToQColor(GetSysColor(COLOR_BTNFACE));
    painter.fillRect(rect(), face);
    if (m_run == nullptr || m_formatter == nullptr)
        return;
    const QColor line = kalvix::ui::ToQColor(m_lineColour);
    QFont bold = font();
    bold.setBold(true);
    const SCellFont normalCell{font(), QFontMetricsF(font(), this).descent()};
    const SCellFont boldCell{bold, QFontMetricsF(bold, this).descent()};
    const int rows = GetRowsOnPage();
    std::int64_t firstRow = 0, lastRow = 0;
    int highlighted = -1;
    // highlighted counts from the top of the page, not from the first row of the table; at -1 no
    // time cell is drawn as pressed.
    GetPageRows(firstRow, highlighted, lastRow);
    // A column at a time: its backgrounds, its lines, then its texts.
    std::vector<CString> values(static_cast<size_t>(std::max(rows, 0)));
    // Starts at 1 to leave the leftmost pixel for the frame drawn at the end.
    int x = 1;
    for (int column = 0; column <= m_nLastColumn; ++column) {
        if (!IsDataColumnShown(column))
            continue;
        const int width = GetDataColumnWidth(column);
        const QRect head(x, 0, width, kViewDataHeaderHeight);
        painter.fillRect(head, face);
        for (int r = 0; r < rows; ++r) {
            const QRect cell(x, kViewDataHeaderHeight + r * kViewDataRowHeight, width, kViewDataRowHeight);
            COLORREF colour = kViewDataNoDataColour;
            // The text is kept for the second loop, so each cell is worked out once per paint
            // although background and text are drawn in separate passes.
            GetDataCell(firstRow + r, column, values[static_cast<size_t>(r)], colour);
            // The time column works as a row header: it keeps the face colour and ignores the
            // colour returned for the cell.
            painter.fillRect(cell, column == 0 ? face : kalvix::ui::ToQColor(colour));
        }
        DrawColumnLines(painter, x, width, rows, line);
        painter.setFont(bold);
        painter.setPen(Qt::black);
        painter.drawText(head, Qt::AlignCenter | Qt::TextWordWrap, kalvix::ui::ToQString(GetColumnHeading(column)));
        for (int r = 0; r < rows; ++r) {
            const std::int64_t row = firstRow + r;
            const QRect cell(x, kViewDataHeaderHeight + r * kViewDataRowHeight, width, kViewDataRowHeight);
            // A short table can leave page rows beyond the last one, so the row is checked before
            // its zone marker is asked for.
            const bool marker = row < m_nRowCount && GetZoneMarker(row) != 0;
            painter.setPen(Qt::black);
            DrawCellText(painter, cell, values[static_cast<size_t>(r)], marker ? boldCell : normalCell, column == 0);
            if (column == 0 && r == highlighted)
                DrawPressedHeader(painter, cell, false);
        }
        x += width;
    }
    if (m_horizontal != nullptr)
        m_horizontal->hide();
    if (m_vertical != nullptr) {
        m_vertical->setGeometry(x, 1, m_nBarExtent, std::max(kViewDataHeaderHeight + rows * kViewDataRowHeight - 1, 0));
        m_vertical->setVisible(!IsCompactMode() && m_nRowCount > 0 && rows > 0);
    }
    painter.setPen(Qt::black);
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's width, so the right
    // edge is drawn in by one to end flush with the scroll bar.
    painter.drawRect(QRect(0, 0, x + m_nBarExtent, kViewDataHeaderHeight + rows * kViewDataRowHeight).adjusted(0, 0, -1, 0));
}

void CAnalysisDataGrid::SendToMainGraph()
{
    if (m_pMainWindow == nullptr)
        return;
    CMilliseconds time;
    GetRowTime(m_nTopRow, time);
    // Sent, not posted: the time lives on this stack.
    SendMessage(m_pMainWindow, data_grids_local::TopRowChangedMessage(), 0, reinterpret_cast<LPARAM>(&time));
}

void CAnalysisDataGrid::OnVScroll(int code, int position)
{
    // The base class has to scroll first, because the message carries the time of m_nTopRow.
    CViewDataGrid::OnVScroll(code, position);
    SendToMainGraph();
}

int CAnalysisDataGrid::OnCursorMoved(const CMilliseconds& time)
{
    // A move the base class does not act on is not passed to the main window.
    if (!CViewDataGrid::OnCursorMoved(time))
        return 0;
    SendToMainGraph();
    return 0;
}

int CAnalysisDataGrid::SyncToCursor()
{
    CViewDataGrid::SyncToCursor();
    SendToMainGraph();
    return 1;
}

// Takes the page back into step when it appears: first its own chart's cursor and the run's stored
// time, then the main graph's cursor. Updates are off meanwhile, so no half-synchronised state is
// painted.
void CAnalysisDataGrid::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setUpdatesEnabled(false);
    UnhookCursor();
    if (HookCursor() && m_run != nullptr)
        if (auto* cursor = dynamic_cast<CGDraggableCursor*>(FindGraphPlugin(GetGraph(), "CGViewDataCursor"))) {
            CVekfile* run = m_pDocumentRun != nullptr ? m_pDocumentRun : m_run;
            cursor->SetCursorTime(run->GetCursorTime(), FALSE, 0);
            // The time is read back from the cursor, so the run stores the time the cursor really
            // took, which may differ from the one asked for. The cursor value is left as it was.
            run->SetCursorTime(cursor->GetCursorTime(0), run->GetCursorValue());
            SyncToCursor();
        }
    // The shown page takes the main graph's cursor over from the others.
    if (m_bMainCursorHooked) {
        // With the mark still set, HookMainGraphCursor would return at once and leave the observer
        // of another page in place.
        m_bMainCursorHooked = false;
    }
    HookMainGraphCursor();
    setUpdatesEnabled(true);
    update();
}

CString CAnalysisDataGrid::GetColumnHeading(int column) const
{
    // Both unit texts come from the formatter, so without one the headings are empty.
    if (m_formatter == nullptr)
        return CString();
    switch (column) {
    case 0:
        return data_grids_local::Fill(data_grids_local::IDS_TIME_HEADING, TimeUnitLabel(*m_formatter));
    case 1:
        return data_grids_local::Fill(data_grids_local::IDS_TEMPERATURE_HEADING, m_formatter->GetTemperatureUnitText());
    default:
        return GetValueHeading(column);
    }
}

// Lays out time and temperature as columns 0 and 1 and appends the kind's own from column 2. The
// two lists must have the same length, since widths and visibility are matched by index. F0 with
// its temperature column on and number column off gives visibility {1, 1, 1, 0} and last column 3.
void CAnalysisDataGrid::SetupTimeAndTemperatureColumns(std::initializer_list<int> valueWidths,
                                                       std::initializer_list<char> valueShown)
{
    const bool timeOfDay = m_formatter != nullptr && m_formatter->IsTimeOfDayFormat();
    // Time of day has its own entry in the width list, 5 instead of 0.
    m_widths = {data_grids_local::LayoutWidth(timeOfDay ? 5 : 0, data_grids_local::IDS_TIME_WIDTHS),
                data_grids_local::LayoutWidth(1, data_grids_local::IDS_TEMPERATURE_WIDTHS)};
    m_widths.insert(m_widths.end(), valueWidths);
    m_shown = {1, static_cast<char>(m_bTemperatureColumn ? 1 : 0)};
    m_shown.insert(m_shown.end(), valueShown);
    m_nLastColumn = static_cast<int>(m_widths.size()) - 1;
}

// --- F0 ------------------------------------------------------------------------------------------

void CAnalysisF0DataGrid::SetupColumns()
{
    using namespace data_grids_local;
    // The number column is always laid out and only hidden when switched off, so column 2 stays
    // the F time and column 3 the number.
    SetupTimeAndTemperatureColumns({LayoutWidth(1, IDS_F0_WIDTHS), LayoutWidth(2, IDS_F0_WIDTHS)},
                                   {1, static_cast<char>(m_bNumberColumn ? 1 : 0)});
}

CString CAnalysisF0DataGrid::GetValueHeading(int column) const
{
    if (column == 2)
        return data_grids_local::Fill(m_bPuForF0 ? data_grids_local::IDS_PU_HEADING : data_grids_local::IDS_F0_HEADING,
                                      kalvix::ui::LoadKitString(data_grids_local::IDS_MINUTES).GetString());
    return column == 3 ? kalvix::ui::LoadKitString(data_grids_local::IDS_F0_NUMBER_HEADING) : CString();
}

// Column 2 reads the F trace and column 3 the decimal reduction trace, both at the sample index of
// the probe's temperature. Returning false makes the base grid show the invalid text.
bool CAnalysisF0DataGrid::DerivedCell(int column, int sample, double, CString& text, bool& alarm) const
{
    const auto* results = dynamic_cast<const CF0AnalysisResults*>(data_page_values::FindResultsOfType(m_run, 10));
    if (results == nullptr || m_formatter == nullptr)
        return false;
    // Traces are found by the probe's place among the temperature probes, not by its index in the
    // run; SetRun keeps both.
    const CProbeResult* trace = column == 2 ? results->GetFTrace(m_nTemperatureIndex, m_nCalculation)
                                            : results->GetDecimalReductionTrace(m_nTemperatureIndex, m_nCalculation);
    if (trace == nullptr || sample < 0 || sample >= trace->GetSampleCount())
        return false;
    const double raw = trace->GetValue(static_cast<unsigned>(sample));
    if (IsUnsetValue(raw))
        return false;
    // The F trace is in milliseconds and shown in minutes: 90000 becomes 1.5. The number series is
    // shown as stored.
    const double shown = column == 2 ? raw / 60000.0 : raw;
    if (shown < 0.0 || shown > data_page_values::kMaxF0DataValue)
        return false;
    text = m_formatter->FormatValue(shown, 2).c_str();
    const auto* parameters = dynamic_cast<const CF0AnalysisParameters*>(RunParameters(10));
    // A lower limit judges the run's whole F0, its last value; the running
    // values before it only the upper limits.
    const bool last = sample == trace->GetSampleCount() - 1;
    // The limit check gets the raw value, not the minutes shown, with 1 for the F time column and
    // 2 for the number column.
    alarm = parameters != nullptr && IsF0OutOfLimits(m_run, parameters, column == 2 ? 1u : 2u, raw,
                                                     m_nTemperatureIndex, m_nCalculation, last) != 0;
    return true;
}

// --- product value ---------------------------------------------------------------------------

void CAnalysisVNVDataGrid::SetupColumns()
{
    SetupTimeAndTemperatureColumns({data_grids_local::LayoutWidth(1, data_grids_local::IDS_VNV_WIDTHS)}, {1});
}

CString CAnalysisVNVDataGrid::GetValueHeading(int column) const
{
    return column == 2 ? kalvix::ui::LoadKitString(data_grids_local::IDS_VNV_HEADING) : CString();
}

// Unlike the F0 grid, the limit check here also needs the temperature of the same sample, so the
// base grid's value is passed on.
bool CAnalysisVNVDataGrid::DerivedCell(int, int sample, double temperature, CString& text, bool& alarm) const
{
    const auto* results =
        dynamic_cast<const CVantrelValueAnalysisResults*>(data_page_values::FindResultsOfType(m_run, 7));
    if (results == nullptr || m_formatter == nullptr)
        return false;
    const CProbeResult* trace = results->GetValueTrace(m_nTemperatureIndex, m_nCalculation);
    if (trace == nullptr || sample < 0 || sample >= trace->GetSampleCount())
        return false;
    const double value = trace->GetValue(static_cast<unsigned>(sample));
    // Unset, negative or too large values are refused before formatting, so they appear as the
    // invalid text and raise no alarm.
    if (IsUnsetValue(value) || value < 0.0 || value > data_page_values::kMaxVnvDataValue)
        return false;
    text = m_formatter->FormatValue(value, 0).c_str();
    const auto* parameters = dynamic_cast<const CVantrelValueAnalysisParameters*>(RunParameters(7));
    alarm = parameters != nullptr
            && IsVantrelValueOutOfLimits(m_run, parameters, temperature, value, m_nTemperatureIndex, m_nCalculation) != 0;
    return true;
}

// --- temperature difference ------------------------------------------------------------------

CAnalysisTemperatureDifferenceDataGrid::CAnalysisTemperatureDifferenceDataGrid(QWidget* owner, CAnalysis* analysis)
    : CAnalysisDataGrid(owner, analysis)
{
    // The cells take their probe from the A and B settings of the parameters, so the index given
    // to SetRun needs no search through the overlays.
    m_bLocate = false;
    // Column 1 is hidden, not removed, so the difference stays in column 2 like the first derived
    // value of the other grids.
    m_bTemperatureColumn = false;
}

// Copies the alarm and the two probe settings out of the recipe before the base grid attaches the
// run. Later changes to those parameters show only after another call.
int CAnalysisTemperatureDifferenceDataGrid::SetRun(CVekfile* run, int overlaysShown, int probe, int rebuildColumns)
{
    m_bAlarmOn = 0;
    m_dAlarmLimit = 0.0;
    m_nProbeOrder = 0;
    const CRecipe* recipe = run != nullptr ? run->GetRecipe() : nullptr;
    const auto* parameters = dynamic_cast<const CTemperatureDifferenceAnalysisParameters*>(
        recipe != nullptr ? recipe->FindAnalysisParameters(25, 0) : nullptr);
    const auto* alarm =
        parameters != nullptr ? dynamic_cast<const CAlarmParametersDouble*>(parameters->FindAlarmParameters(1)) : nullptr;
    // Only a missing alarm entry stops here, before the base class attaches the run. An entry that
    // is switched off still lets the grid show its values, without alarms.
    if (alarm == nullptr)
        return 0;
    m_bAlarmOn = alarm->IsEnabled() ? 1 : 0;
    m_dAlarmLimit = alarm->GetLimit();
    m_nRunA = parameters->GetRunA();
    m_nProbeA = parameters->GetProbeA();
    m_nRunB = parameters->GetRunB();
    m_nProbeB = parameters->GetProbeB();
    int position = -1, swapped = 0;
    // swapped records whether the trace was found with the two probes in reverse order; CellProbe
    // then reads probe B in place of A.
    CTemperatureDifferenceAnalysisResults::FindDifferenceTrace(run, position, swapped);
    m_nProbeOrder = swapped;
    return CAnalysisDataGrid::SetRun(run, overlaysShown, probe, rebuildColumns);
}

// Chooses the probe whose samples decide which rows have a value. A negative run number means the
// document run, any other an overlay: order 0 with run A -1 and probe A 2 gives probe 2 of the
// document run.
const CProbeResult* CAnalysisTemperatureDifferenceDataGrid::CellProbe(const CVekfile** owner, int* local) const
{
    const CVekfile* base = m_pDocumentRun != nullptr ? m_pDocumentRun : m_run;
    if (base == nullptr)
        return nullptr;
    const int runIndex = m_nProbeOrder == 0 ? m_nRunA : m_nRunB;
    const CVekfile* run = runIndex < 0 ? base : base->GetOverlay(runIndex);
    if (run == nullptr)
        return nullptr;
    *owner = run;
    *local = m_nProbeOrder == 0 ? m_nProbeA : m_nProbeB;
    return run->GetProbeResult(*local);
}

bool CAnalysisTemperatureDifferenceDataGrid::FollowsLiveData() const
{
    if (!CAnalysisDataGrid::FollowsLiveData())
        return false;
    // Two probes of runs laid over the live one (not loggers of its set)
    // give a difference that does not grow: its rows stay put.
    const CVekfile* base = m_pDocumentRun != nullptr ? m_pDocumentRun : m_run;
    const auto settled = [base](int runIndex) {
        const CVekfile* overlay = runIndex >= 0 ? base->GetOverlay(runIndex) : nullptr;
        // A probe of the document run, or of an overlay that is absent, does not count as settled.
        // With A on a plain overlay and B on the live run, the rows therefore still follow the
        // live data.
        return overlay != nullptr && !overlay->IsLoggerOfSet();
    };
    return !(settled(m_nRunA) && settled(m_nRunB));
}

bool CAnalysisTemperatureDifferenceDataGrid::GetTimeRange(CMilliseconds& start, CMilliseconds& end,
                                                         CMilliseconds& step) const
{
    int position = -1, swapped = 0;
    const CProbeResult* trace =
        CTemperatureDifferenceAnalysisResults::FindDifferenceTrace(m_pDocumentRun != nullptr ? m_pDocumentRun : m_run,
                                                                   position, swapped);
    // Without a difference trace, or with an empty one, the base class supplies the range.
    if (trace == nullptr || trace->GetSampleCount() <= 0)
        return CViewDataGrid::GetTimeRange(start, end, step);
    CMilliseconds last;
    trace->GetSampleTime(trace->GetSampleCount() - 1, last);
    CMilliseconds first;
    trace->GetSampleTime(0, first);
    // Sample times count from the trace's own start, so the start is added to place the rows on
    // the run's time scale.
    start = CMilliseconds(first.GetMilliseconds() + trace->GetStartTime().GetMilliseconds());
    end = CMilliseconds(last.GetMilliseconds() + trace->GetStartTime().GetMilliseconds());
    // One row per common step of the difference's intervals, so that every
    // sample of each interval lands on a row.
    long long common = 0;
    // gcd(0, x) is x, so the first positive interval becomes the starting value. Intervals of 1000
    // and 1500 ms give a step of 500 ms. Zero intervals are skipped.
    for (int i = 0; i < trace->GetSampleIntervalCount(); ++i)
        if (const long long interval = trace->GetSegmentInterval(i).GetMilliseconds(); interval > 0)
            common = std::gcd(common, interval);
    // With no positive interval the caller's step is kept, and the result is false if that step is
    // zero.
    if (common > 0)
        step = CMilliseconds(common);
    return step.GetMilliseconds() != 0;
}

// Chooses the page for compact mode so that it ends at the row reached by the run's steps plus the
// index of the sample at time 0. All three results are 0 when there is no trace.
void CAnalysisTemperatureDifferenceDataGrid::GetCompactRange(std::int64_t& first, int& highlighted,
                                                            std::int64_t& last) const
{
    first = 0;
    highlighted = 0;
    last = 0;
    int position = -1, swapped = 0;
    const CVekfile* run = m_pDocumentRun != nullptr ? m_pDocumentRun : m_run;
    const CProbeResult* trace =
        run != nullptr ? CTemperatureDifferenceAnalysisResults::FindDifferenceTrace(run, position, swapped) : nullptr;
    if (trace == nullptr)
        return;
    const long long step = m_step.GetMilliseconds();
    const std::int64_t steps = step != 0 ? (m_end.GetMilliseconds() - m_start.GetMilliseconds()) / step : 0;
    double value = 0.0;
    int index = -1;
    if (!trace->GetValueAtTime(CMilliseconds(0), value, index))
        index = -1;
    const int rows = GetRowsOnPage();
    last = std::max<std::int64_t>(m_nRowCount - 1, 0);
    // With 100 steps, index 0 and 20 rows, first is 81 and the bottom row, 19, is highlighted.
    first = steps + index + 1 - rows;
    // Too few rows to fill a page: with 5 steps, index 0 and 20 rows, first would be -14, so the
    // page starts at 0 and row 5 is both the last and the highlighted one.
    if (first < 0) {
        first = 0;
        last = index + steps;
        highlighted = static_cast<int>(last);
    } else {
        highlighted = rows - 1;
    }
}

void CAnalysisTemperatureDifferenceDataGrid::SetupColumns()
{
    SetupTimeAndTemperatureColumns({data_grids_local::LayoutWidth(1, data_grids_local::IDS_DIFFERENCE_WIDTHS)}, {1});
}

CString CAnalysisTemperatureDifferenceDataGrid::GetValueHeading(int column) const
{
    if (column != 2 || m_formatter == nullptr)
        return CString();
    return data_grids_local::Fill(data_grids_local::IDS_DIFFERENCE_HEADING, m_formatter->GetTemperatureUnitText(),
                                  "Temperature\nDifference (%s)");
}

// Reads the difference from the probe held by the chart, so without a linked chart the column
// shows the invalid text. The alarm uses the switch and limit copied in SetRun.
bool CAnalysisTemperatureDifferenceDataGrid::DerivedCell(int, int sample, double, CString& text, bool& alarm) const
{
    const CProbeResult* difference = m_pGraphView != nullptr ? m_pGraphView->GetDifferenceProbe() : nullptr;
    if (difference == nullptr || m_formatter == nullptr || sample < 0 || sample >= difference->GetSampleCount())
        return false;
    const double value = difference->GetValue(static_cast<unsigned>(sample));
    if (!IsValidFiniteValue(value))
        return false;
    std::string out;
    text = m_formatter->FormatTemperatureDifferenceEx(out, value).c_str();
    alarm = data_page_values::IsTemperatureDifferenceAlarm(m_bAlarmOn != 0, m_dAlarmLimit, value);
    return true;
}
