/*
 * Shows a run and its overlays as curves of value over time on a chart with plugins for axes,
 * traces, zones, cursor, mouse readout and hint. Create comes first, as it makes the chart and
 * axes the rest work on. A run is then loaded between BeginSetRun, which freezes the chart and
 * takes the run over, and FinishSetRun, which fits the axes and lets it paint again; traces are
 * added in between. Curve data stays in Celsius and is converted when shown. Selections come from
 * the page through SelectProbe and from the chart through OnCursorEvent; both store the cursor
 * time in the run and pass it to the host.
 */
#include "kalvix/analysisui/ui/pages/data_graph_view.h"

#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_area_range.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/ui/plugins/g_mouse_position.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/graph/ui/plugins/g_view_data_cursor.h"
#include "kalvix/graph/ui/plugins/g_zones.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/graph.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QLabel>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace data_graph_view {

namespace {

// The limits of a 32-bit integer, the wrong way round: the largest as start, the smallest as end.
// WidenRanges reads them as times that were not set.
constexpr double kNoStart = 2147483647.0;
constexpr double kNoEnd = -2147483648.0;

} // namespace

// Gives unset times a default and keeps both axes from collapsing: at least 100 ms of time and 4
// units of value. Times 1000 to 1060 become 950 to 1110, values 20 to 22 become 18 to 24. Two
// unset times become 0 to 100, which is just wide enough to stay as it is.
void WidenRanges(SAxisRanges& r)
{
    if (r.start == kNoStart)
        r.start = 0.0;
    if (r.end == kNoEnd)
        r.end = 100.0;
    if (r.end - r.start < 100.0) {
        r.start -= 50.0;
        r.end += 50.0;
    }
    if (r.high - r.low < 4.0) {
        r.low -= 2.0;
        r.high += 2.0;
    }
}

// Turns a run's extent into axis ranges with room around the curves: 5 % of the value span and 3 %
// of the time span on either side. Values 20 to 220 over 0 to 600000 ms give 10 to 230 and -18000
// to 618000.
SAxisRanges FitRanges(const CZoom& full, bool fahrenheit, bool differences)
{
    SAxisRanges r;
    r.low = full.GetLowValue();
    r.high = full.GetHighValue();
    r.start = static_cast<double>(full.GetStartTime().GetMilliseconds());
    r.end = static_cast<double>(full.GetEndTime().GetMilliseconds());
    // Converted before widening, so the least span of 4 counts in the unit shown. A reading of 10
    // degrees C is 50 degrees F but a difference of 10 is 18, hence the flag that tells them
    // apart.
    if (fahrenheit) {
        r.low = CelsiusToFahrenheit(r.low, differences ? 0 : 1);
        r.high = CelsiusToFahrenheit(r.high, differences ? 0 : 1);
    }
    // Has to come before the margins: the unset times are found by exact comparison, which would
    // fail once a margin had been added.
    WidenRanges(r);
    double valueMargin = (r.high - r.low) * 5.0 / 100.0;
    if (valueMargin == 0.0)
        valueMargin = 1.0;
    const double timeMargin = (r.end - r.start) * 3.0 / 100.0;
    r.low -= valueMargin;
    r.high += valueMargin;
    r.start -= timeMargin;
    r.end += timeMargin;
    return r;
}

// Puts one # before the base format for each time the highest value can be divided by ten while
// above 10. With base "0.0", 250 goes to 25 and 2.5 and gives "##0.0"; 10 or less, negatives
// included, leaves the base alone.
std::string ValueAxisFormat(const std::string& base, double highest)
{
    std::string format = base;
    for (double value = highest; value > 10.0; value /= 10.0)
        format.insert(format.begin(), '#');
    return format;
}

// Joins the parts that are present, so an empty one leaves no stray space or brackets. "[2]",
// "#3", "x" and "Top" give "[2] #3 (x) Top"; with the name alone the result is "#3".
std::string LegendText(const std::string& prefix, const std::string& probeName, const std::string& marked,
                       const std::string& label)
{
    std::string text = prefix.empty() ? probeName : prefix + " " + probeName;
    if (!marked.empty())
        text += " (" + marked + ")";
    if (!label.empty())
        text += " " + label;
    return text;
}

// Measures the gap as a share of the axis span, so the same reach on screen holds at any zoom: 101
// against 100 on a span of 200 is 0.005. A zero span is turned down before the division.
bool IsNearEnoughForHint(double pointerValue, double traceValue, double span)
{
    return span != 0.0 && std::fabs(pointerValue - traceValue) / std::fabs(span) <= kHintDistance;
}

} // namespace data_graph_view

using namespace data_graph_view;

namespace dgv_local {

constexpr UINT IDS_OVERLAY_PREFIX = 33774;
constexpr UINT IDS_MARKED_RUN = 33846;
constexpr UINT IDS_PROBE_TYPE_7 = 33995;
constexpr int kHintBackground = 0xE1FFFF;

std::string Kit(UINT id)
{
    return kalvix::ui::LoadKitString(id).GetString();
}

// Text beyond 255 characters is cut to fit the buffer.
std::string FormatInt(const std::string& format, long value)
{
    char text[256];
    std::snprintf(text, sizeof text, format.c_str(), value);
    return text;
}

// The number belongs to the message's text, so a sender has to register exactly the same text to
// reach this view. It is looked up on the first call and kept.
UINT TopRowChangedMessage()
{
    static const UINT message = RegisterWindowMessage("Analysis View: Top Row Changed");
    return message;
}

} // namespace dgv_local

CDataGraphView::CDataGraphView() = default;

// The order matters. The hint is a child widget of the chart and would be deleted with it, so it
// goes first. The plugins are members, destroyed before the QWidget base deletes its children;
// they are therefore detached and the chart deleted here, while both sides still exist.
CDataGraphView::~CDataGraphView()
{
    HideProbeHint();
    if (m_pGraph != nullptr) {
        m_pGraph->SetBlockRepaints(TRUE);
        RemoveProbeTraces();
        for (CGraphPlugin* plugin :
             {static_cast<CGraphPlugin*>(m_pCursor.get()), static_cast<CGraphPlugin*>(m_pMouse.get()),
              static_cast<CGraphPlugin*>(m_pLimitLines.get()), static_cast<CGraphPlugin*>(m_pAreaRange.get()),
              static_cast<CGraphPlugin*>(m_pZones.get()), static_cast<CGraphPlugin*>(m_pAxes.get())})
            if (plugin != nullptr && plugin->IsAttached())
                m_pGraph->DetachPlugin(plugin);
        delete m_pGraph;
        m_pGraph = nullptr;
    }
}

// Returns false without a parent or when called a second time. BeginSetRun, FinishSetRun and the
// Make functions use the chart without checking for it, so this must have succeeded before them.
bool CDataGraphView::Create(const std::string& name, const QRect& rect, QWidget* parent, unsigned id)
{
    if (parent == nullptr || m_pGraph != nullptr)
        return false;
    setParent(parent);
    setObjectName(QString::number(id));
    setProperty("controlId", static_cast<int>(id));
    setGeometry(rect);
    m_pGraph = new CGraph(this);
    m_pGraph->setObjectName(QString::fromStdString(name + "DataGraph"));
    ApplyGraphFonts(m_pGraph);
    m_pGraph->SetTitleText(0, std::string());
    m_pGraph->SetLeftMouseScrolling(TRUE);
    // The chart stays hidden until FinishSetRun has a run to show.
    m_pGraph->SetChartVisible(FALSE);
    m_pGraph->SetAxisTitleSize(atLeft, 7);
    m_pGraph->SetAxisTitleSize(atBottom, 11);
    long left = 0, top = 0, right = 0, bottom = 0;
    // The margins are read first because they can be set only as a group; left and bottom go back
    // unchanged.
    m_pGraph->GetPanelMargin(left, top, right, bottom);
    m_pGraph->SetPanelMargin(left, 10, 7, bottom);
    m_pGraph->setGeometry(0, 0, rect.width(), rect.height());
    m_pAxes = std::make_unique<CGAxes>();
    m_pAxes->SetName(m_strNamePrefix + name + "DataGraphAxes");
    m_pAxes->SetAxisLabels(atBottom, TRUE, "###0.00#",
                           [this](const SAxisLabelRequest& request) { return GetAxisLabelText(request); });
    m_pAxes->SetZoomSnapping(TRUE);
    m_pAxes->SetLabellerMinStep(atLeft, 0.2);
    m_pAxes->SetLabellerMinStep(atBottom, 10.0);
    m_pAxes->SetLabellerMinLabels(atLeft, 3);
    m_pAxes->SetLabellerMinLabels(atBottom, 3);
    m_pAxes->SetLabellerMaxLabels(atBottom, 20);
    m_pAxes->SetLabellerMaxLabels(atLeft, 8);
    // The codes are OnZoom's: 5 for a zoom or its undoing, 4 for a scroll. Without a rectangle the
    // edges go as zeros, which OnZoom does not read when the zoom is undone.
    m_pAxes->SetZoomCallback([this](const SAxesZoomEvent& event) {
        if (event.rect == nullptr)
            return OnZoom(5, event.zoomed, 0, 0, 0, 0);
        return OnZoom(5, event.zoomed, event.rect->GetLeft(), event.rect->GetRight(), event.rect->GetTop(),
                      event.rect->GetBottom());
    });
    m_pAxes->SetScrollCallback([this](const SAxesScrollEvent&) { return OnZoom(4, 0, 0, 0, 0, 0); });
    // The chart is handed a bare pointer and the view's unique_ptr stays the owner, here as for
    // the other plugins; each must be detached before it is destroyed.
    m_pGraph->AttachPlugin(m_pAxes.get());
    // Legend texts are the traces' own.
    m_pGraph->SetOnGetLegendText([](const SChartLegendTextEvent&) { return 1; });
    // The message carries a pointer to the time, not the time itself, so the sender's object must
    // still exist when the handler runs. A null pointer is ignored.
    kalvix::ui::OnWindowMessage(this, dgv_local::TopRowChangedMessage(), [this](CWindowMessageEvent& event) -> LRESULT {
        const auto* time = reinterpret_cast<const CMilliseconds*>(event.m_lParam);
        return time != nullptr ? OnTopRowChanged(*time) : 0;
    });
    show();
    return true;
}

// The formatter is borrowed and must outlive its use here. Its temperature unit is copied, so a
// later change of unit takes effect after another call; null keeps the last unit. Call this after
// Create for the axes to get it too.
void CDataGraphView::SetUnitsFormatter(const CUnitsFormatter* formatter)
{
    m_pFormatter = formatter;
    if (formatter != nullptr)
        m_nTemperatureUnit = formatter->GetTemperatureUnit();
    if (m_pAxes)
        m_pAxes->SetUnitsFormatter(formatter);
}

void CDataGraphView::SetTitleVisible(int visible)
{
    m_bTitleVisible = visible;
    if (m_pGraph != nullptr)
        m_pGraph->SetTitleVisible(0, visible);
}

// The flag is kept as well as applied, as FinishSetRun sets it again for each new run. The zoom
// and scroll switches work the same way.
void CDataGraphView::SetLegendVisible(int visible)
{
    m_bLegendVisible = visible;
    if (m_pGraph != nullptr)
        m_pGraph->SetLegendVisible(visible);
}

void CDataGraphView::SetZoomEnable(int enable)
{
    m_bZoomEnabled = enable;
    if (m_pGraph != nullptr)
        m_pGraph->SetZoomEnabled(enable);
}

void CDataGraphView::SetScrollEnable(int enable)
{
    m_bScrollEnabled = enable;
    // Left-mouse scrolling follows the switch at once; FinishSetRun derives the right-mouse
    // setting from the stored flag.
    if (m_pGraph != nullptr) {
        m_pGraph->SetScrollEnabled(enable);
        m_pGraph->SetLeftMouseScrolling(enable);
    }
}

// Unit 1 stands for Fahrenheit. Values that are not temperatures are left alone whatever the unit.
int CDataGraphView::ConvertsToFahrenheit() const
{
    return m_bValuesAreTemperatures && m_nTemperatureUnit == 1 ? 1 : 0;
}

// The callback shared by traces, zones and area range: it changes the value in place as it is
// drawn, so the run's own samples stay in Celsius. A difference is scaled without the offset of
// 32.
int CDataGraphView::OnConvertValue(const SValueConversion& conversion) const
{
    if (ConvertsToFahrenheit() && conversion.value != nullptr)
        *conversion.value = CelsiusToFahrenheit(*conversion.value, m_bValuesAreDifferences ? 0 : 1);
    return 1;
}

CGProbeResult* CDataGraphView::GetTrace(int index) const
{
    return index >= 0 && index < GetTraceCount() ? m_traces[static_cast<size_t>(index)].get() : nullptr;
}

// The texts run parallel to m_traces: AddProbeTraces adds to both and RemoveProbeTraces empties
// both, so one index serves the two lists.
std::string CDataGraphView::GetTraceLegendText(int index) const
{
    return index >= 0 && index < static_cast<int>(m_legendTexts.size()) ? m_legendTexts[static_cast<size_t>(index)]
                                                                         : std::string();
}

void CDataGraphView::RemoveProbeTraces()
{
    // Counts down because detaching a plugin moves the later ones forward. All traces leave the
    // chart before the first is destroyed, so the chart never holds a pointer to a dead one.
    if (m_pGraph != nullptr)
        for (long i = m_pGraph->GetNumberOfPlugins() - 1; i >= 0; --i)
            if (CGraphPlugin* plugin = m_pGraph->GetPlugin(i); plugin != nullptr && plugin->IsType("CGProbeResult"))
                m_pGraph->DetachPlugin(plugin);
    while (!m_traces.empty())
        m_traces.pop_back();
    m_legendTexts.clear();
}

// Takes ownership of the run; null leaves the view without one. Cursor, traces and zones drop the
// old run before it is replaced, since they hold pointers into it. Painting stays blocked until
// FinishSetRun, which must therefore follow in every case.
void CDataGraphView::BeginSetRun(CVekfile* run)
{
    m_pGraph->SetChartAutoRepaint(FALSE);
    m_pGraph->SetBlockRepaints(TRUE);
    HideProbeHint();
    // The cursor lets go of its trace before the traces go.
    if (m_pCursor)
        m_pCursor->SetRun(nullptr, -1, FALSE);
    RemoveProbeTraces();
    if (m_pZones)
        m_pZones->SetVekfile(nullptr);
    // Replaces the old run. The axes still point to it until the next statement, so nothing that
    // draws may come in between.
    m_pRun.reset(run);
    if (m_pAxes)
        m_pAxes->SetRun(run);
}

// Applies the stored settings and fits the axes while painting is still blocked, so the new run
// appears in one step.
void CDataGraphView::FinishSetRun()
{
    if (m_pRun) {
        m_pGraph->SetTitleText(0, m_strTitle);
        m_pGraph->SetLegendVisible(m_bLegendVisible);
        m_pGraph->SetZoomEnabled(m_bZoomEnabled);
        m_pGraph->SetScrollEnabled(m_bScrollEnabled);
        m_pGraph->SetDisableRightMouseScroll(!m_bScrollEnabled);
        if (m_pZones) {
            m_pZones->SetVekfile(m_pRun.get());
            m_pZones->SetVisible(TRUE);
        }
        ApplyChartOptions();
        m_pGraph->SetChartVisible(TRUE);
        FitAxesToRun();
    }
    // Done without a run as well; otherwise the freeze begun in BeginSetRun would stay on.
    m_pGraph->SetChartAutoRepaint(TRUE);
    m_pGraph->SetBlockRepaints(FALSE);
    m_pGraph->RefreshAllPlugins(nullptr, TRUE, FALSE);
}

// Call it once the run is set, as the number of digits on the value axis comes from the run's
// highest value. With no run that value is 0 and the base format is used as it stands. Without
// axes or formatter nothing happens.
void CDataGraphView::ApplyValueAxis(const std::string& title, const std::string& baseFormat)
{
    if (!m_pAxes || m_pFormatter == nullptr)
        return;
    m_pAxes->SetAxisTitle(atLeft, title);
    CString time = kalvix::ui::LoadKitString(33515);
    const std::string unit = TimeUnitLabel(*m_pFormatter);
    time.Replace("%s", unit.c_str());
    m_pAxes->SetAxisTitle(atBottom, time.GetString());
    const double highest = m_pRun ? m_pRun->GetFullZoom().GetHighValue() : 0.0;
    m_pAxes->SetAxisLabels(atLeft, TRUE, ValueAxisFormat(baseFormat, highest),
                           [this](const SAxisLabelRequest& request) { return GetAxisLabelText(request); });
}

// Adds a trace for each probe of the run. A negative runIndex means the base run, others count its
// overlays from 0. The base comes from m_pRun, so BeginSetRun has to come first.
void CDataGraphView::AddProbeTraces(CVekfile* run, int runIndex)
{
    if (run == nullptr || m_pGraph == nullptr)
        return;
    const std::string overlayPrefix = dgv_local::Kit(dgv_local::IDS_OVERLAY_PREFIX);
    const std::string markedText = dgv_local::Kit(dgv_local::IDS_MARKED_RUN);
    const CVekfile* base = m_pRun.get();
    // With source type 1, a base of run type 3 marks its last overlay, index 2 of three, while run
    // type 11 marks whichever run is being added.
    bool marked = false;
    if (base != nullptr && base->GetSourceType() == 1)
        marked = (base->GetRunType() == 3 && runIndex == base->GetOverlayCount() - 1) || base->GetRunType() == 11;
    const bool loggerPart = runIndex >= 0 && base != nullptr && base->IsLoggerOfSet() && run->IsLoggerOfSet();
    for (int i = 0; i < run->GetProbeCount(); ++i) {
        const CProbeResult* probe = run->GetProbeResult(i);
        if (probe == nullptr)
            continue;
        auto trace = std::make_unique<CGProbeResult>(run, -1);
        // A picked probe is drawn wider: the traces take emphasis, none
        // until a probe is picked.
        trace->SetMode(1);
        trace->SetEmphasis(FALSE);
        const int number = probe->GetProbeNumber();
        if (m_pProbeColours != nullptr) {
            trace->SetColour(m_pProbeColours->GetProbeColour(number - 1, runIndex));
            // Coloured by run: an overlay outside a logger set is outlined
            // in its run's colour, as on the main graph.
            if (m_pProbeColours->m_colouredOverlayBorders && runIndex >= 0 && base != nullptr && !run->IsLoggerOfSet())
                trace->SetOutlineColour(m_pProbeColours->GetOverlayOutlineColour(base->GetOverlayRunNumber(runIndex) - 1));
            // The probe's own line width and style, as on the main graph.
            const CProbeDisplayProperties& looks = m_pProbeColours->m_displayProperties;
            // Probe numbers count from 1 and the display properties from 0. A number outside the
            // list leaves the trace's pen as it was, and a stored thickness below 1 is raised to
            // 1.
            if (number >= 1 && number - 1 < looks.GetCount()) {
                trace->m_penWidth = std::max(1, looks.GetLineThickness(number - 1));
                trace->SetLineStyle(looks.GetLineStyle(number - 1));
            }
        }
        char name[64];
        std::snprintf(name, sizeof name, "%d - %d", i, runIndex);
        trace->SetName(m_strTitle + name);
        // Stays empty when probe labels are off, yet is still stored to keep the lists in step.
        // ShowProbeHint then finds no text and shows no hint.
        std::string legend;
        if (m_bShowProbeLabels) {
            std::string prefix;
            // The base run counts as the first logger and gets no prefix, so overlay 0 becomes [2]
            // and overlay 1 becomes [3].
            if (loggerPart)
                prefix = dgv_local::FormatInt("[%d]", runIndex + 2);
            else if (runIndex >= 0 && !marked && base != nullptr && base->GetRunType() != 11)
                prefix = dgv_local::FormatInt(overlayPrefix, base->GetOverlayRunNumber(runIndex));
            const std::string probeName = probe->GetProbeType() == 7 ? dgv_local::Kit(dgv_local::IDS_PROBE_TYPE_7) : dgv_local::FormatInt("#%ld", number);
            legend = LegendText(prefix, probeName, marked ? markedText : std::string(),
                                run->GetProbeLabel(i).GetString());
            trace->SetTitle(legend);
        }
        trace->SetValueConverter([this](const SValueConversion& c) { return OnConvertValue(c); });
        // A long trace holds only what the chart shows.
        trace->SetWindowed(TRUE);
        trace->SetProbeIndex(i);
        // A trace the chart refuses is not stored and is destroyed at the end of this pass, so
        // m_traces holds attached traces alone.
        if (m_pGraph->AttachPlugin(trace.get())) {
            m_traces.push_back(std::move(trace));
            m_legendTexts.push_back(legend);
        }
    }
}

// Made once; later calls keep the existing plugin. It gets its run in FinishSetRun, so make it
// before that call for the zones to show with the run.
void CDataGraphView::MakeZones()
{
    if (m_pZones)
        return;
    m_pZones = std::make_unique<CGZones>();
    m_pZones->SetName(PluginName("GraphZones"));
    m_pZones->SetValueCallback([this](const SValueConversion& c) { return OnConvertValue(c); });
    m_pZones->SetShowAllZones(FALSE);
    m_pGraph->AttachPlugin(m_pZones.get());
}

void CDataGraphView::MakeMouseReadout()
{
    if (m_pMouse)
        return;
    m_pMouse = std::make_unique<CGMousePosition>();
    m_pMouse->SetName(PluginName("DataGraphViewMousePlugin"));
    m_pMouse->SetReadoutInterval(CMilliseconds(250));
    m_pMouse->SetReadoutCallback([this](const SMouseReadoutEvent& event) {
        if (!isVisible() || m_pFormatter == nullptr || !m_pRun)
            return 0;
        CDataPageItemHost* host = dynamic_cast<CDataPageItemHost*>(parentWidget());
        // m_bInside makes the text be cleared once, as the pointer leaves. Later events from
        // outside then do not wipe a status text that something else has set.
        if (event.inside) {
            m_bInside = true;
            if (host != nullptr)
                host->SetStatusText(FormatReadout(event.bottom, event.left));
        } else if (m_bInside) {
            m_bInside = false;
            if (host != nullptr)
                host->SetStatusText(std::string());
        }
        return 1;
    });
    SMouseHoverHandlers hover;
    // The event gives the pointer in axis values, used to find the curve; the chart gives it in
    // pixels, used to place the hint.
    hover.position = [this](const SMousePositionHoverEvent& event) {
        long x = 0, y = 0;
        if (m_pGraph != nullptr)
            m_pGraph->GetMousePosition(x, y);
        ShowProbeHint(event.bottom, event.left, x, y);
        return 1;
    };
    hover.withdrawn = [this](const SMouseHoverWithdrawnEvent&) {
        HideProbeHint();
        return 1;
    };
    m_pMouse->SetPositionHover(TRUE);
    m_pMouse->SetHoverCallback(std::move(hover));
    m_pGraph->AttachPlugin(m_pMouse.get());
}

// Replaces an existing cursor, where the other Make functions keep theirs; the old one is detached
// before it is destroyed. The new cursor starts on probe 0 and hidden, until SelectProbe shows it.
void CDataGraphView::MakeCursor(const std::string& unitText, bool widen)
{
    if (m_pCursor) {
        if (m_pCursor->IsAttached())
            m_pGraph->DetachPlugin(m_pCursor.get());
        m_pCursor.reset();
    }
    m_pCursor = std::make_unique<CGViewDataCursor>();
    m_pCursor->SetName(PluginName("ViewDataCursorGraph"));
    // OnCursorEvent takes 4 as a move and 2 as a choice of trace. A move reported for another
    // cursor passes no trace, which leaves the selected probe as it is.
    m_pCursor->SetObserver1([this](const SCursorMovedEvent& event) {
        OnCursorEvent(4, event.cursor == m_pCursor.get() ? m_pCursor->GetSelectedTrace() : nullptr);
        return 1;
    });
    m_pCursor->SetSelectionCallback([this](const STraceSelectedEvent& event) {
        OnCursorEvent(2, event.trace);
        return 1;
    });
    m_pCursor->SetWiden(widen);
    m_pCursor->SetValueLabel(TRUE);
    m_pCursor->SetAxisUnitTexts(unitText, unitText);
    m_pGraph->AttachPlugin(m_pCursor.get());
    m_pCursor->SetRun(m_pRun.get(), 0, FALSE);
    m_pCursor->SetVisible(FALSE);
}

void CDataGraphView::MakeAreaRange()
{
    if (m_pAreaRange)
        return;
    // Only the difference graphs have one: bands either side of zero.
    m_pAreaRange = std::make_unique<CGAreaRange>();
    m_pAreaRange->m_bandMode = TRUE;
    m_pAreaRange->SetName(PluginName("AreaRange"));
    m_pAreaRange->SetValueCallback([this](const SValueConversion& c) { return OnConvertValue(c); });
    // Starts both disabled and hidden, so both must be switched on for the bands to be seen.
    m_pAreaRange->SetEnabled(FALSE);
    m_pAreaRange->SetVisible(FALSE);
    m_pGraph->AttachPlugin(m_pAreaRange.get());
}

// Does nothing until chart, run and options are all there.
void CDataGraphView::ApplyChartOptions()
{
    if (m_pGraph == nullptr || !m_pRun || m_pOptions == nullptr)
        return;
    if (m_pAxes) {
        for (const int axis : {atLeft, atBottom}) {
            BOOL visible = FALSE;
            SGAxisPen grid, minor;
            int option = 0;
            // The grid's pens and option are read and written back so that just its visibility
            // changes; an axis whose grid cannot be read is skipped.
            if (m_pAxes->GetAxisGrid(axis, visible, grid, minor, option))
                m_pAxes->SetAxisGrid(axis, m_pOptions->IsGridVisible(), grid, minor, option);
        }
    }
    if (m_pZones) {
        m_pZones->SetDisplayMode(1);
        m_pZones->SetShowAllZones(FALSE);
        m_pZones->SetVisible(m_pOptions->AreOvenZonesVisible());
        m_pZones->SetVerticalLabels(m_pOptions->m_bZoneLabelsVertical);
    }
    m_pGraph->SetBackWallColor(m_pOptions->GetGraphBackgroundColour());
}

// Works on a copy of the run's extent, so widening it for the overlays does not alter the run. A
// base of 20 to 200 and an overlay of 18 to 230 give 18 to 230 before margins. The time axis
// follows the base run alone.
void CDataGraphView::FitAxesToRun()
{
    if (!m_pRun)
        return;
    // The value axis fits every curve drawn: the overlays' too, each of
    // which keeps its own extent (an overlay's running F0 may end higher
    // than the run's own).
    CZoom full = m_pRun->GetFullZoom();
    for (int o = 0; o < m_pRun->GetOverlayCount(); ++o) {
        const CVekfile* overlay = m_pRun->GetOverlay(o);
        if (overlay == nullptr || !m_pRun->IsOverlayVisible(o) || overlay->CountProbesOfType(0, true, true) == 0)
            continue;
        const CZoom& own = overlay->GetFullZoom();
        // An overlay with an unset or reversed extent is passed over, as its numbers would spoil
        // the common range.
        if (!IsValidFiniteValue(own.GetLowValue()) || !IsValidFiniteValue(own.GetHighValue()) ||
            own.GetHighValue() < own.GetLowValue())
            continue;
        full.SetLowValue(std::min(full.GetLowValue(), own.GetLowValue()));
        full.SetHighValue(std::max(full.GetHighValue(), own.GetHighValue()));
    }
    const SAxisRanges r = FitRanges(full, ConvertsToFahrenheit() != 0, m_bValuesAreDifferences != 0);
    if (m_pAxes && m_pGraph != nullptr) {
        // The limits hold the whole extent and the range the part on show. Both are set here; a
        // zoom by the user changes the range and leaves the limits.
        m_pAxes->SetAxisLimits(atLeft, r.low, r.high);
        m_pAxes->SetAxisRange(atLeft, r.low, r.high);
        m_pAxes->SetAxisLimits(atBottom, r.start, r.end);
        m_pAxes->SetAxisRange(atBottom, r.start, r.end);
    }
    m_bFullExtent = 1;
}

// Stores the selection even when there is nothing to draw it with, so showEvent can apply it
// again. A negative runIndex means the base run; globalIndex is the number under which the run
// keeps the cursor time.
void CDataGraphView::SelectProbe(int probeIndex, int runIndex, int globalIndex)
{
    if (!m_pRun)
        return;
    m_nSelectedProbe = probeIndex;
    m_nSelectedRun = runIndex;
    m_nSelectedGlobal = globalIndex;
    CVekfile* owner = runIndex < 0 ? m_pRun.get() : m_pRun->GetOverlay(runIndex);
    if (m_pCursor) {
        m_pCursor->SetRun(owner, probeIndex, FALSE);
        m_pCursor->SetCursorTime(m_pRun->GetCursorTime(), TRUE, 0);
        if (!m_pCursor->IsVisible())
            m_pCursor->SetVisible(TRUE);
        // Stores the time the cursor reports after the move, not the one it was asked for.
        m_pRun->SetCursorTime(m_pCursor->GetCursorTime(0), globalIndex);
        ForwardToGrid();
        return;
    }
    if (!m_bHighlightSelected)
        return;
    // Without a cursor the selected trace is drawn at twice its width.
    for (const auto& trace : m_traces) {
        const CVekfile* traceRun = trace->GetRun();
        const bool selected = traceRun == owner && trace->GetProbeIndex() == probeIndex;
        trace->SetEmphasis(selected ? TRUE : FALSE);
    }
    if (m_pGraph != nullptr)
        m_pGraph->RefreshAllPlugins("CGProbeResult", TRUE, FALSE);
}

// Other cursor moves end in ForwardToGrid. This one does not, so the message is not answered with
// a command back to the host's grid.
LRESULT CDataGraphView::OnTopRowChanged(const CMilliseconds& time)
{
    if (!m_pCursor || !m_pRun)
        return 0;
    m_pCursor->SetCursorTime(time, TRUE, 0);
    m_pRun->SetCursorTime(m_pCursor->GetCursorTime(0), m_nSelectedGlobal);
    if (m_pGraph != nullptr)
        m_pGraph->RefreshAllPlugins("CGViewDataCursor", TRUE, FALSE);
    return 0;
}

// Stores the cursor's time in the run first, since ForwardToGrid at the end has the host act on
// the new position. Without a trace the time is still stored but the selection stays and the host
// is not told.
void CDataGraphView::OnCursorEvent(int code, CGProbeResult* trace)
{
    if (!m_pRun || !m_pCursor)
        return;
    const CMilliseconds time = m_pCursor->GetCursorTime(0);
    // An overlay's probes are numbered after an offset: probe 2 of an overlay with offset 6 is
    // stored as 8. The base run's own probes use no offset. A plain move keeps the number selected
    // last.
    if (code == 2 && trace != nullptr) {
        const CVekfile* traceRun = trace->GetRun();
        const int offset = traceRun != nullptr && traceRun != m_pRun.get() ? traceRun->GetProbeIndexOffset(true) : 0;
        m_pRun->SetCursorTime(time, trace->GetProbeIndex() + offset);
    } else {
        m_pRun->SetCursorTime(time, m_nSelectedGlobal);
    }
    if (trace != nullptr && parentWidget() != nullptr) {
        m_nSelectedProbe = trace->GetProbeIndex();
        // Means the base run unless the trace turns out to belong to an overlay.
        m_nSelectedRun = -1;
        for (int o = 0; o < m_pRun->GetOverlayCount(); ++o)
            if (m_pRun->GetOverlay(o) == trace->GetRun())
                m_nSelectedRun = o;
        // The page is told of a choice, not of each move. It gets the trace's position in
        // m_traces, so the host must count its entries in the order the traces were added.
        if (code == 2)
            for (int i = 0; i < GetTraceCount(); ++i)
                if (m_traces[static_cast<size_t>(i)].get() == trace)
                    SelectOnPage(i);
        ForwardToGrid();
    }
    if (m_pAxes)
        m_pAxes->Refresh(TRUE, FALSE);
}

// True says that the run has no probes, even when the parent is no host that could rebuild it.
// Having no run at all gives false.
bool CDataGraphView::RebuildWhenEmpty()
{
    if (!m_pRun || m_pRun->GetProbeCount() > 0)
        return false;
    if (auto* host = dynamic_cast<CDataPageItemHost*>(parentWidget()))
        host->RebuildDataRun();
    return true;
}

// The host is looked up on the parent widget at each call; under any other parent this does
// nothing.
void CDataGraphView::ForwardToGrid()
{
    if (auto* host = dynamic_cast<CDataPageItemHost*>(parentWidget()))
        host->ForwardGridCommand();
}

void CDataGraphView::SelectOnPage(int entry)
{
    if (auto* host = dynamic_cast<CDataPageItemHost*>(parentWidget()))
        host->SelectProbeOnPage(entry);
}

int CDataGraphView::OnZoom(int code, int zoomed, double left, double right, double top, double bottom)
{
    // A scroll has already moved the axes. It just clears the full-extent flag, so that
    // RefreshAfterUpdate leaves the user's view in place.
    if (code == 4) {
        m_bFullExtent = 0;
        return 1;
    }
    if (code != 5 || !m_pRun)
        return 0;
    SAxisRanges r;
    if (zoomed) {
        r.start = left;
        r.end = right;
        // The edges of the rectangle may come in either order, so the smaller value is taken as
        // the low end.
        r.low = std::min(top, bottom);
        r.high = std::max(top, bottom);
        m_bFullExtent = 0;
    } else {
        r = FitRanges(m_pRun->GetFullZoom(), ConvertsToFahrenheit() != 0, m_bValuesAreDifferences != 0);
        m_bFullExtent = 1;
    }
    // Keeps a tiny zoom rectangle usable: 100 to 101 becomes 98 to 103. A range from FitRanges is
    // already wide enough and passes unchanged.
    WidenRanges(r);
    if (m_pAxes) {
        // While zoomed in, the limits stay at the whole extent, so the rest of the run remains
        // within them.
        if (!zoomed) {
            m_pAxes->SetAxisLimits(atLeft, r.low, r.high);
            m_pAxes->SetAxisLimits(atBottom, r.start, r.end);
        }
        m_pAxes->SetAxisRange(atLeft, r.low, r.high);
        m_pAxes->SetAxisRange(atBottom, r.start, r.end);
    }
    // Brings the cursor to the middle of the time now shown, 5000 for 0 to 10000, so it does not
    // stay behind outside the view.
    if (m_pCursor) {
        m_pCursor->SetCursorTime(CMilliseconds(static_cast<std::int64_t>((r.start + r.end) / 2.0)), FALSE, 0);
        m_pRun->SetCursorTime(m_pCursor->GetCursorTime(0), m_nSelectedGlobal);
        ForwardToGrid();
    }
    if (m_pGraph != nullptr)
        m_pGraph->ChartRepaint();
    return 1;
}

// Takes the time in milliseconds, the value in the unit of the axis, and x and y in chart pixels.
// Returns false while a hint is showing, so HideProbeHint has to come before the next one.
bool CDataGraphView::ShowProbeHint(double time, double value, long x, long y)
{
    if (!m_pAxes || m_pHint != nullptr || !m_pRun || m_pGraph == nullptr)
        return false;
    double minimum = 0.0, maximum = 0.0;
    if (!m_pAxes->GetAxisRange(atLeft, minimum, maximum) || maximum - minimum == 0.0)
        return false;
    const double span = maximum - minimum;
    // The nearest temperature trace of the enabled probes shown, base run
    // first (the first one on a tie).
    const CVekfile* bestRun = nullptr;
    int bestProbe = -1;
    double bestValue = 0.0, bestDistance = 0.0;
    for (int r = -1; r < m_pRun->GetOverlayCount(); ++r) {
        const CVekfile* shown = r < 0 ? m_pRun.get() : m_pRun->GetOverlay(r);
        if (shown == nullptr || (r < 0 && !m_pRun->IsBaseRunShown()) || (r >= 0 && !m_pRun->IsOverlayVisible(r)))
            continue;
        for (int p = 0; p < shown->GetProbeCount(); ++p) {
            const CProbeResult* probe = shown->GetProbeResult(p);
            if (probe == nullptr || !probe->IsEnabled() || probe->GetMeasurementType() != 0)
                continue;
            // Turns chart time into the probe's own sample time: 60000 with an alignment offset of
            // 5000 and a start of 2000 looks up 53000.
            const CMilliseconds at(static_cast<std::int64_t>(time) - probe->GetAlignmentOffset().GetMilliseconds()
                                   - probe->GetStartTime().GetMilliseconds());
            double found = 0.0;
            int sample = 0, exact = 0;
            CMilliseconds sampleTime;
            if (!probe->FindNearestSample(at, found, sample, sampleTime, exact) || !IsValidFiniteValue(found))
                continue;
            // The pointer's value is already in the axis unit, so the sample must be converted
            // before the two are compared.
            if (ConvertsToFahrenheit())
                found = CelsiusToFahrenheit(found, m_bValuesAreDifferences ? 0 : 1);
            const double distance = std::fabs(value - found) / span;
            if (bestRun == nullptr || distance < bestDistance) {
                bestRun = shown;
                bestProbe = p;
                bestValue = found;
                bestDistance = distance;
            }
        }
    }
    if (bestRun == nullptr || !IsNearEnoughForHint(value, bestValue, span))
        return false;
    // The hint names the nearest probe's own trace (a switched-off probe or
    // a hidden run before it keeps a trace of its own).
    std::string title;
    for (int i = 0; i < GetTraceCount(); ++i) {
        const CGProbeResult* trace = m_traces[static_cast<size_t>(i)].get();
        if (trace->GetRun() == bestRun && trace->GetProbeIndex() == bestProbe && trace->IsVisible())
            title = GetTraceLegendText(i);
    }
    // Also the way out when the nearest probe's trace is hidden or has no legend text.
    if (title.empty())
        return false;
    // As a child of the chart the label is placed in chart pixels, and the step of 10 to the right
    // keeps it out from under the pointer.
    m_pHint = new QLabel(kalvix::ui::ToQString(title), m_pGraph);
    m_pHint->setObjectName("9999");
    m_pHint->setAutoFillBackground(true);
    // The constant holds red in its lowest byte while a style sheet wants red first, so the bytes
    // are written out from the low end: 0xE1FFFF becomes #ffffe1. The padding keeps a byte below
    // 16 at two digits.
    m_pHint->setStyleSheet(QString("background-color: #%1; border: 1px solid black;")
                               .arg(QString::number(dgv_local::kHintBackground & 0xFF, 16).rightJustified(2, '0')
                                    + QString::number((dgv_local::kHintBackground >> 8) & 0xFF, 16).rightJustified(2, '0')
                                    + QString::number((dgv_local::kHintBackground >> 16) & 0xFF, 16).rightJustified(2, '0')));
    m_pHint->adjustSize();
    m_pHint->move(static_cast<int>(x) + 10, static_cast<int>(y));
    m_pHint->show();
    return true;
}

// May be called with no hint showing. Clearing the pointer is what lets ShowProbeHint make the
// next one.
void CDataGraphView::HideProbeHint()
{
    delete m_pHint;
    m_pHint = nullptr;
}

// Call it with a run set. The extents of the run and its overlays are worked out anew first,
// because both the axis labels and the fit at the end read them.
void CDataGraphView::RefreshAfterUpdate(const CVekfile* documentRun)
{
    m_pRun->UpdateFullZoom();
    for (int o = 0; o < m_pRun->GetOverlayCount(); ++o)
        if (CVekfile* overlay = m_pRun->GetOverlay(o))
            overlay->UpdateFullZoom();
    // Takes over just the start time of the document's zoom; the end and the values stay as worked
    // out above.
    if (documentRun != nullptr && documentRun->GetZoomMode() != 0) {
        CZoom full = m_pRun->GetFullZoom();
        full.SetStartTime(documentRun->GetUserZoom().GetStartTime());
        m_pRun->SetFullZoom(full);
    }
    if (m_pGraph != nullptr) {
        m_pGraph->RefreshAllPlugins("CGProbeResult", FALSE, TRUE);
        m_pGraph->SetBlockRepaints(FALSE);
    }
    // Refits while the whole run is on show; after a zoom or scroll by the user the axes stay
    // where they are.
    if (m_bFullExtent)
        FitAxesToRun();
}

// Without a run the time is written plainly; with one, the formatter also gets the run's start
// date, first start time and duration.
std::string CDataGraphView::RunTimeText(double time) const
{
    if (m_pFormatter == nullptr)
        return std::string();
    if (!m_pRun)
        return m_pFormatter->FormatTime(static_cast<std::int64_t>(time));
    return m_pFormatter->FormatRunTime(m_pRun->GetStartDateTime(), m_pRun->GetFirstStartTime().GetMilliseconds(),
                                       m_pRun->GetRunDuration().GetMilliseconds(), static_cast<std::int64_t>(time),
                                       false, 0);
}

// Create sets this callback before the axes are attached, so until then it returns 0 and leaves
// the text alone. On the value axis the text that comes in is handed on to ValueLabelText; an axis
// other than these two gets an empty label.
int CDataGraphView::GetAxisLabelText(const SAxisLabelRequest& request)
{
    if (m_pFormatter == nullptr || request.text == nullptr || !m_pAxes || !m_pAxes->IsAttached())
        return 0;
    if (request.axis == atBottom)
        *request.text = RunTimeText(request.value);
    else if (request.axis == atLeft)
        *request.text = ValueLabelText(request.value, *request.text);
    else
        request.text->clear();
    return 2;
}

void CDataGraphView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A height of zero is passed over, so the chart keeps its last real size.
    if (m_pGraph != nullptr && event->size().height() > 0)
        m_pGraph->setGeometry(0, 0, event->size().width(), event->size().height());
}

// Applies the stored selection again, which brings the cursor to the run's current time and, where
// there is a cursor, passes it to the host's grid.
void CDataGraphView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    SelectProbe(m_nSelectedProbe, m_nSelectedRun, m_nSelectedGlobal);
    if (m_pGraph != nullptr)
        m_pGraph->ChartRepaint();
    update();
}
