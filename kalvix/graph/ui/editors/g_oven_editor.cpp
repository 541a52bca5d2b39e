// The oven editor's model: settings, the zone table, the series it adds and
// the unit conversions. Drawing is in g_oven_editor_drawing.cpp, the mouse in
// g_oven_editor_dragging.cpp.
#include "kalvix/graph/ui/editors/g_oven_editor.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/oven_chart_drawing.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zone_time_window.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/graph.h"

#include <algorithm>
#include <cstdio>

namespace {

// BuildSeries adds the zone lines under this name, and SetSeriesActivation and OnEnableChanged
// look them up by it, so all three must use the same text.
const char* const kZoneLinesName = "OvenEditorZoneLines";

// Builds a name that is unique per zone position and limit side, so a limit's series can be found
// again by name: position 2 with 'U' gives "OvenEditorZoneLimit2U". The fixed text is 19
// characters; with a sign, ten digits, the letter and the terminator it needs at most 32 of the 48
// bytes.
std::string LimitSeriesName(int position, char kind)
{
    char name[48];
    std::snprintf(name, sizeof name, "OvenEditorZoneLimit%d%c", position, kind);
    return name;
}

} // namespace

// The other two constructors delegate here first and set their pointers afterwards, because
// ResetDefaults clears both the run and the process.
CGOvenEditor::CGOvenEditor() : CGraphPlugin("CGOvenEditor")
{
    ResetDefaults();
}

// The process is taken from the run, so the two belong together; a null run gives an editor
// without a process, which IsActive reports as inactive.
CGOvenEditor::CGOvenEditor(CVekfile* run) : CGOvenEditor()
{
    m_run = run;
    m_process = run ? run->GetProcessFile() : nullptr;
}

CGOvenEditor::CGOvenEditor(CProcessFile* process) : CGOvenEditor()
{
    m_process = process;
}

// If this editor still holds the graph's mouse events, it gives them back, or the graph would be
// left with a holder that no longer exists. The run, process, probe and formatter are not freed
// here.
CGOvenEditor::~CGOvenEditor()
{
    if (CGraph* graph = GetAttachedGraph(); graph && graph->GetMouseHolder() == this)
        graph->ReleaseMouseEvents(this);
}

// Only sets fields and touches no chart: nothing is removed, rebuilt or repainted. On an attached
// editor the chart would keep showing the old state until the next rebuild.
void CGOvenEditor::ResetDefaults()
{
    m_run = nullptr;
    m_process = nullptr;
    m_showZoneNames = 1;
    m_showZoneNumbers = 0;
    m_showAxes = 1;
    m_showAxisLabels = 1;
    m_showLeftAxis = 1;
    m_showLimits = 0;
    m_boundariesEditable = 1;
    m_physicalView = 1;
    m_limitsEditable = 0;
    m_backColour = RGB(255, 251, 240);
    m_zoneLineColour = 0;
    m_limitMaximum = 2000.0;
    m_limitMinimum = -1000.0;
    m_zoneLabels.clear();
    m_zoneStarts.clear();
    m_zoneEnds.clear();
    m_upperLimits.clear();
    m_lowerLimits.clear();
    m_zoneIndices.clear();
    m_zoneFlags.clear();
    // While this is false, the zone queries fall back to the editor-wide settings, and the first
    // call that needs the flags creates them.
    m_zoneFlagsAllocated = false;
    m_showUpperLimits = 1;
    m_showLowerLimits = 1;
    m_xLabels = SAxisLabellerRecord();
    // timeAxis and lengthAxis are kept as opposites, here and in SetXAxisMode; the rest of the
    // code tests lengthAxis alone to tell millimetres from milliseconds.
    m_xLabels.timeAxis = 0;
    m_xLabels.lengthAxis = 1;
    m_xLabels.lengthUnit = 0;
    m_xLabels.horizontal = 1;
    m_xLabels.axisCode = atBottom;
    m_xLabels.smallestStep = 1.0;
    m_xLabels.fewestLabels = 3;
    m_xLabels.mostLabels = 10;
    m_yLabels = SAxisLabellerRecord();
    m_yLabels.axisCode = atLeft;
    m_yLabels.smallestStep = 0.1;
    m_yLabels.fewestLabels = 2;
    m_yLabels.mostLabels = 3;
    m_visibleRect = CTRect();
    m_showOvenPicture = 0;
    m_showConveyor = 0;
    m_probeColour = clTeeColor;
    m_probe = nullptr;
    m_showMarker = 0;
    m_markerColour = RGB(0, 128, 0);
    m_markerPosition = 0;
    m_pictureOffsetPending = 0;
    // -2 stands for no zone line series; BuildSeries stores an index only when it is 0 or more, so
    // the two cannot be confused.
    m_zoneLineSeries = -2;
    m_includeEntryExitZones = 0;
    m_showTimeInZone = 0;
    m_formatter = nullptr;
    m_drag = SDrag();
}

// The common guard of the editor. Because it includes IsAttached, code behind it uses
// GetAttachedGraph() without a null check, and because it includes the process, code behind it may
// rely on m_process. A hidden or disabled editor counts as inactive too, so setters then store
// their value without rebuilding.
BOOL CGOvenEditor::IsActive() const
{
    return IsAttached() && IsEnabled() && IsVisible() && m_process != nullptr;
}

// --- content -------------------------------------------------------------------

void CGOvenEditor::SetRun(CVekfile* run)
{
    // The old series go before the pointers change, since they were built from the previous run's
    // zone table.
    RemoveSeries();
    m_run = run;
    m_process = run ? run->GetProcessFile() : nullptr;
    // The flags are held by zone position, so they mean nothing for another oven and are dropped.
    // With the allocated mark cleared, BuildZoneTable leaves them alone and the first flag call
    // fills them anew.
    m_zoneFlags.clear();
    m_zoneFlagsAllocated = false;
    if (IsActive()) {
        BuildZoneTable();
        BuildSeries();
    } else {
        RemoveSeries();
    }
}

void CGOvenEditor::SetProcessFile(CProcessFile* process)
{
    RemoveSeries();
    // The run is cleared, so that GetLineSpeed no longer passes the speed source of an earlier run
    // along with the new process.
    m_run = nullptr;
    m_process = process;
    m_zoneFlags.clear();
    m_zoneFlagsAllocated = false;
    if (IsActive()) {
        BuildZoneTable();
        BuildSeries();
    } else {
        RemoveSeries();
    }
}

void CGOvenEditor::SetXAxisMode(int distance, int lengthUnit)
{
    // Any non-zero value becomes 1, so that the comparison with the stored lengthAxis holds: a
    // call with 5 while the axis already shows distance in the same unit changes nothing.
    distance = distance ? 1 : 0;
    if (distance == m_xLabels.lengthAxis && lengthUnit == m_xLabels.lengthUnit)
        return;
    m_xLabels.lengthAxis = distance;
    m_xLabels.lengthUnit = lengthUnit;
    m_xLabels.timeAxis = distance ? 0 : 1;
    m_xLabels.mostLabels = distance ? 7 : 5;
    // The zone table holds its starts and ends in the axis's own unit, so a switch between
    // distance and time needs the table rebuilt and not just the series.
    if (IsActive()) {
        RemoveSeries();
        BuildZoneTable();
        BuildSeries();
    }
}

void CGOvenEditor::SetProbeResult(CProbeResult* probe)
{
    if (probe == m_probe)
        return;
    // A probe without samples is stored as none, so BuildSeries can take a non-null m_probe as
    // having data to plot.
    m_probe = probe && probe->GetSampleCount() > 0 ? probe : nullptr;
    if (CGraph* graph = GetAttachedGraph()) {
        // Automatic repainting is off while the series are exchanged, so the chart is not drawn
        // half built; one explicit repaint follows. The zone table does not depend on the probe
        // and is kept.
        graph->SetChartAutoRepaint(FALSE);
        RemoveSeries();
        BuildSeries();
        graph->SetChartAutoRepaint(TRUE);
        graph->Repaint();
    }
}

// --- settings --------------------------------------------------------------------

void CGOvenEditor::SetShowZoneNames(int show)
{
    if (show == m_showZoneNames)
        return;
    m_showZoneNames = show;
    if (IsActive())
        GetAttachedGraph()->Repaint();
}

void CGOvenEditor::SetShowZoneNumbers(int show)
{
    if (show == m_showZoneNumbers)
        return;
    m_showZoneNumbers = show;
    if (IsActive())
        GetAttachedGraph()->Repaint();
}

void CGOvenEditor::SetShowAxes(int show)
{
    if (show == m_showAxes)
        return;
    m_showAxes = show;
    if (CGraph* graph = GetAttachedGraph()) {
        AdjustMargins();
        graph->GetAxis(atTop).SetVisible(show);
        // The bottom axis gives way to the oven picture: it shows only with the axes on and the
        // picture off. SetShowOvenPicture keeps the same rule from its side, so a change here
        // needs one there.
        graph->GetAxis(atBottom).SetVisible(show && !m_showOvenPicture);
    }
}

void CGOvenEditor::SetShowAxisLabels(int show)
{
    if (show == m_showAxisLabels)
        return;
    m_showAxisLabels = show;
    if (CGraph* graph = GetAttachedGraph()) {
        graph->GetAxis(atTop).SetLabelsVisible(show);
        graph->GetAxis(atBottom).SetLabelsVisible(show);
    }
}

void CGOvenEditor::SetShowLeftAxis(int show)
{
    if (show == m_showLeftAxis)
        return;
    m_showLeftAxis = show;
    if (CGraph* graph = GetAttachedGraph())
        graph->GetAxis(atLeft).SetVisible(show);
}

// Shared by the settings that influence the series. An unchanged value costs nothing; an inactive
// editor only stores it, and the next build picks it up. The order matters: the old series are
// removed, then the table is rebuilt, and BuildSeries reads that table last.
void CGOvenEditor::StoreAndRebuild(int& field, int value)
{
    if (value == field)
        return;
    field = value;
    if (IsActive()) {
        RemoveSeries();
        BuildZoneTable();
        BuildSeries();
    }
}

void CGOvenEditor::SetShowLimits(int show)
{
    if (show == m_showLimits)
        return;
    m_showLimits = show;
    if (!IsActive())
        return;
    CGraph* graph = GetAttachedGraph();
    graph->GetAxis(atLeft).SetVisible(show);
    // With the limits on the temperature axis the chart scrolls both ways.
    graph->SetScrollEnabled(TRUE);
    graph->SetScrollMode(show ? 3 : 1);
    // The table is rebuilt as well as the series, because BuildZoneTable reads the recipe's
    // temperatures only while the limits are shown and otherwise stores 0 for both.
    RemoveSeries();
    BuildZoneTable();
    BuildSeries();
}

void CGOvenEditor::SetBoundariesEditable(int editable)
{
    StoreAndRebuild(m_boundariesEditable, editable);
}

void CGOvenEditor::SetPhysicalView(int physical)
{
    StoreAndRebuild(m_physicalView, physical);
}

void CGOvenEditor::SetLimitsEditable(int editable)
{
    StoreAndRebuild(m_limitsEditable, editable);
}

void CGOvenEditor::SetZoneLineColour(COLORREF colour)
{
    if (colour == m_zoneLineColour)
        return;
    m_zoneLineColour = colour;
    if (IsActive()) {
        // The colour is given to each bar as it is added, so the series are built again; the zone
        // table holds no colours and stays.
        RemoveSeries();
        BuildSeries();
    }
}

void CGOvenEditor::SetProbeColour(COLORREF colour)
{
    if (colour == m_probeColour)
        return;
    m_probeColour = colour;
    if (IsAttached()) {
        RemoveSeries();
        BuildSeries();
    }
}

void CGOvenEditor::SetBackColour(COLORREF colour)
{
    if (colour == m_backColour)
        return;
    m_backColour = colour;
    if (CGraph* graph = GetAttachedGraph())
        graph->SetBackWallColor(colour);
}

void CGOvenEditor::SetShowOvenPicture(int show)
{
    if (show == m_showOvenPicture)
        return;
    m_showOvenPicture = show;
    if (CGraph* graph = GetAttachedGraph()) {
        AdjustMargins();
        // With the axes switched off the bottom axis is already hidden, and hiding the picture
        // must not bring it back.
        if (m_showAxes)
            graph->GetAxis(atBottom).SetVisible(!show);
        m_pictureOffsetPending = show;
        graph->Repaint();
    }
}

void CGOvenEditor::SetShowConveyor(int show)
{
    if (show == m_showConveyor)
        return;
    m_showConveyor = show;
    if (CGraph* graph = GetAttachedGraph())
        graph->Repaint();
}

void CGOvenEditor::SetShowMarker(int show)
{
    if (show == m_showMarker)
        return;
    m_showMarker = show;
    if (CGraph* graph = GetAttachedGraph())
        graph->Repaint();
}

void CGOvenEditor::SetMarkerColour(COLORREF colour)
{
    if (colour == m_markerColour)
        return;
    m_markerColour = colour;
    if (CGraph* graph = GetAttachedGraph())
        graph->Repaint();
}

void CGOvenEditor::SetLimitRange(double minimum, double maximum)
{
    m_limitMinimum = minimum;
    m_limitMaximum = maximum;
    // Going through OnRefresh also ends a drag in progress before the table and series are
    // rebuilt.
    if (IsActive())
        OnRefresh(TRUE, FALSE);
}

// The position is checked against the slots of the colour table and not against the number of
// zones. An inactive editor ignores the call and stores nothing, unlike most setters above.
void CGOvenEditor::SetUpperLimitColourSlot(int position, int slot)
{
    if (!IsActive() || position < 0 || position >= m_upperLimitColours.GetProbeSlotCount())
        return;
    m_upperLimitColours.SetProbeSlot(position, slot);
    GetAttachedGraph()->Repaint();
}

void CGOvenEditor::SetLowerLimitColourSlot(int position, int slot)
{
    if (!IsActive() || position < 0 || position >= m_lowerLimitColours.GetProbeSlotCount())
        return;
    m_lowerLimitColours.SetProbeSlot(position, slot);
    GetAttachedGraph()->Repaint();
}

// A position outside the slots answers 0, the same as a slot numbered 0, so the result alone does
// not tell whether the position exists.
int CGOvenEditor::GetUpperLimitColourSlot(int position) const
{
    if (position < 0 || position >= m_upperLimitColours.GetProbeSlotCount())
        return 0;
    return m_upperLimitColours.GetProbeSlot(position);
}

int CGOvenEditor::GetLowerLimitColourSlot(int position) const
{
    if (position < 0 || position >= m_lowerLimitColours.GetProbeSlotCount())
        return 0;
    return m_lowerLimitColours.GetProbeSlot(position);
}

COLORREF CGOvenEditor::GetUpperLimitColour(int position) const
{
    return m_upperLimitColours.GetProbeColour(position, -1);
}

COLORREF CGOvenEditor::GetLowerLimitColour(int position) const
{
    return m_lowerLimitColours.GetProbeColour(position, -1);
}

// The marker is kept in the unit of the horizontal axis, millimetres on a distance axis and
// milliseconds on a time axis, so it can be compared with the axis directly. The position is
// converted at the line speed only when the axis shows time.
void CGOvenEditor::SetMarkerPosition(const CMillimeters& position)
{
    m_markerPosition = m_xLabels.lengthAxis
                           ? position.GetMillimeters()
                           : static_cast<double>(DistanceToTime(position).GetMilliseconds());
    if (IsActive())
        GetAttachedGraph()->Repaint();
}

void CGOvenEditor::SetMarkerTime(const CMilliseconds& time)
{
    m_markerPosition = m_xLabels.lengthAxis ? TimeToDistance(time).GetMillimeters()
                                            : static_cast<double>(time.GetMilliseconds());
    if (IsActive())
        GetAttachedGraph()->Repaint();
}

// Converts the stored marker back from the axis's unit. Answers 0 and leaves the argument
// untouched when the editor is inactive, so the result must be checked before the position is
// used.
int CGOvenEditor::GetMarkerPosition(CMillimeters& position) const
{
    if (!IsActive())
        return 0;
    position = m_xLabels.lengthAxis
                   ? CMillimeters(m_markerPosition, kLengthMillimeters)
                   : TimeToDistance(CMilliseconds(static_cast<__int64>(m_markerPosition)));
    return 1;
}

int CGOvenEditor::GetMarkerTime(CMilliseconds& time) const
{
    if (!IsActive())
        return 0;
    time = m_xLabels.lengthAxis ? DistanceToTime(CMillimeters(m_markerPosition, kLengthMillimeters))
                                : CMilliseconds(static_cast<__int64>(m_markerPosition));
    return 1;
}

// --- zone flags ------------------------------------------------------------------

void CGOvenEditor::EnsureZoneFlags()
{
    if (m_zoneFlagsAllocated)
        return;
    m_zoneFlags.assign(static_cast<size_t>(GetZoneCount()), 0x0F);
    m_zoneFlagsAllocated = true;
}

void CGOvenEditor::SetZoneFlags(int position, unsigned char flags)
{
    EnsureZoneFlags();
    if (position >= 0 && position < static_cast<int>(m_zoneFlags.size()))
        m_zoneFlags[static_cast<size_t>(position)] = flags;
}

// The flags are created on demand even by a query, hence the const_cast. After this call the zone
// queries read the flags and no longer only the settings. A position outside the table answers 0,
// as if no bit were set.
unsigned char CGOvenEditor::GetZoneFlags(int position) const
{
    const_cast<CGOvenEditor*>(this)->EnsureZoneFlags();
    if (position < 0 || position >= static_cast<int>(m_zoneFlags.size()))
        return 0;
    return m_zoneFlags[static_cast<size_t>(position)];
}

// Adds bits and leaves the others as they are, whereas SetZoneFlags replaces the whole value. It
// also needs an active editor, which SetZoneFlags does not.
void CGOvenEditor::SetZoneFlagBits(int position, unsigned char bits)
{
    EnsureZoneFlags();
    if (IsActive() && position >= 0 && position < static_cast<int>(m_zoneFlags.size()))
        m_zoneFlags[static_cast<size_t>(position)] |= bits;
}

void CGOvenEditor::ClearZoneFlagBits(int position, unsigned char bits)
{
    EnsureZoneFlags();
    if (IsActive() && position >= 0 && position < static_cast<int>(m_zoneFlags.size()))
        m_zoneFlags[static_cast<size_t>(position)] &= static_cast<unsigned char>(~bits);
}

int CGOvenEditor::TestZoneFlagBits(int position, unsigned char bits) const
{
    const_cast<CGOvenEditor*>(this)->EnsureZoneFlags();
    if (!IsActive() || position < 0 || position >= static_cast<int>(m_zoneFlags.size()))
        return 0;
    // Every bit asked for must be set: flags 0x05 tested for 0x03 leave 0x01, which differs from
    // 0x03, so the answer is 0; tested for 0x04 they answer 1.
    return (m_zoneFlags[static_cast<size_t>(position)] & bits) == bits ? 1 : 0;
}

void CGOvenEditor::SetZoneFlagBit(int position, unsigned char bit, int on)
{
    if (on)
        SetZoneFlagBits(position, bit);
    else
        ClearZoneFlagBits(position, bit);
}

namespace {

// Combines an editor-wide setting with a zone's own bit. The bit can only switch a zone off and
// never override a setting that is off: setting FALSE with flags 0x0F is still FALSE. Before the
// flags exist, or for a position outside them, the setting alone decides.
BOOL FlagOrSetting(const std::vector<unsigned char>& flags, bool allocated, int position, unsigned char bit, BOOL setting)
{
    if (!allocated || position < 0 || position >= static_cast<int>(flags.size()))
        return setting;
    return setting && (flags[static_cast<size_t>(position)] & bit) ? TRUE : FALSE;
}

} // namespace

BOOL CGOvenEditor::IsZoneShown(int position) const
{
    return FlagOrSetting(m_zoneFlags, m_zoneFlagsAllocated, position, kZoneShown, IsVisible());
}

BOOL CGOvenEditor::IsZoneBoundaryEditable(int position) const
{
    return FlagOrSetting(m_zoneFlags, m_zoneFlagsAllocated, position, kZoneBoundaryEditable, IsEditable());
}

BOOL CGOvenEditor::IsZoneLimitShown(int position) const
{
    return FlagOrSetting(m_zoneFlags, m_zoneFlagsAllocated, position, kZoneLimitShown, m_showLimits ? TRUE : FALSE);
}

BOOL CGOvenEditor::IsZoneLimitEditable(int position) const
{
    return FlagOrSetting(m_zoneFlags, m_zoneFlagsAllocated, position, kZoneLimitEditable, m_limitsEditable ? TRUE : FALSE);
}

// --- conversions -----------------------------------------------------------------

double CGOvenEditor::GetLineSpeed() const
{
    if (!IsActive())
        return 0.0;
    return GetRunLineSpeed(m_run, m_process);
}

CMilliseconds CGOvenEditor::DistanceToTime(const CMillimeters& distance) const
{
    return OvenDistanceToTime(GetLineSpeed(), distance);
}

CMillimeters CGOvenEditor::TimeToDistance(const CMilliseconds& time) const
{
    return OvenTimeToDistance(GetLineSpeed(), time);
}

// Reads the chart's visible rectangle afresh and keeps it in m_visibleRect. Its edges are in the
// axis's unit, so only a time axis needs the conversion at line speed. On 0 both arguments are
// left as they were.
int CGOvenEditor::GetVisibleDistanceRange(CMillimeters& start, CMillimeters& end)
{
    if (!IsActive())
        return 0;
    m_visibleRect = GetVisibleRect();
    if (m_xLabels.lengthAxis) {
        start = CMillimeters(m_visibleRect.GetLeft(), kLengthMillimeters);
        end = CMillimeters(m_visibleRect.GetRight(), kLengthMillimeters);
    } else {
        start = TimeToDistance(CMilliseconds(static_cast<__int64>(m_visibleRect.GetLeft())));
        end = TimeToDistance(CMilliseconds(static_cast<__int64>(m_visibleRect.GetRight())));
    }
    return 1;
}

int CGOvenEditor::GetVisibleTimeRange(CMilliseconds& start, CMilliseconds& end)
{
    if (!IsActive())
        return 0;
    m_visibleRect = GetVisibleRect();
    if (m_xLabels.lengthAxis) {
        start = DistanceToTime(CMillimeters(m_visibleRect.GetLeft(), kLengthMillimeters));
        end = DistanceToTime(CMillimeters(m_visibleRect.GetRight(), kLengthMillimeters));
    } else {
        start = CMilliseconds(static_cast<__int64>(m_visibleRect.GetLeft()));
        end = CMilliseconds(static_cast<__int64>(m_visibleRect.GetRight()));
    }
    return 1;
}

// The inverse of GetVisibleDistanceRange: the range is brought into the axis's unit before it is
// set, since SetAxesRange is given plain axis values.
int CGOvenEditor::ShowDistanceRange(const CMillimeters& start, const CMillimeters& end)
{
    if (!IsActive())
        return 0;
    m_visibleRect = GetVisibleRect();
    if (m_xLabels.lengthAxis)
        SetAxesRange(start.GetMillimeters(), end.GetMillimeters());
    else
        SetAxesRange(static_cast<double>(DistanceToTime(start).GetMilliseconds()),
                     static_cast<double>(DistanceToTime(end).GetMilliseconds()));
    return 1;
}

int CGOvenEditor::ShowTimeRange(const CMilliseconds& start, const CMilliseconds& end)
{
    if (!IsActive())
        return 0;
    m_visibleRect = GetVisibleRect();
    if (m_xLabels.lengthAxis)
        SetAxesRange(TimeToDistance(start).GetMillimeters(), TimeToDistance(end).GetMillimeters());
    else
        SetAxesRange(static_cast<double>(start.GetMilliseconds()), static_cast<double>(end.GetMilliseconds()));
    return 1;
}

void CGOvenEditor::SetUnitsFormatter(const CUnitsFormatter* formatter)
{
    // Only the pointer is kept, so the formatter must live as long as the editor uses it; null is
    // allowed and brings back the point as separator.
    m_formatter = formatter;
    ApplyDecimalSeparator();
}

void CGOvenEditor::ApplyDecimalSeparator()
{
    // Does nothing without a graph. A formatter set before attaching is therefore applied later,
    // when OnAttach calls this again.
    if (CGraph* graph = GetAttachedGraph())
        graph->SetDecimalSeparator(m_formatter != nullptr ? m_formatter->GetDecimalSeparator() : '.');
}

// --- library notifications -----------------------------------------------------------

BOOL CGOvenEditor::OnAttach(CGraph* graph)
{
    if (!CGraphPlugin::OnAttach(graph))
        return FALSE;
    // A chart carries one oven editor (this one counts once it is listed).
    long editors = 0;
    // Plugins are compared by type and this one is left out, because it may already be in the list
    // by now.
    for (long i = 0; i < graph->GetNumberOfPlugins(); ++i)
        if (CGraphPlugin* p = graph->GetPlugin(i); p && p != this && p->IsType(GetType().c_str()))
            ++editors;
    if (editors > 0)
        return FALSE;
    m_drag = SDrag();
    // The chart is prepared before the series go in, and the zone table comes before BuildSeries,
    // which takes its bars, limits and axis range from it.
    SetupChart();
    ApplyDecimalSeparator();
    BuildZoneTable();
    BuildSeries();
    return TRUE;
}

void CGOvenEditor::OnDetach(CGraph* graph)
{
    // The mouse is released only if this editor is the holder, so another plugin's hold is not
    // broken.
    if (m_drag.dragging && graph && graph->GetMouseHolder() == this)
        graph->ReleaseMouseEvents(this);
    m_drag = SDrag();
    // RemoveSeries reaches the chart only while the editor is attached, so it has to come before
    // the base class detaches.
    RemoveSeries();
    CGraphPlugin::OnDetach(graph);
}

void CGOvenEditor::OnRefresh(BOOL, BOOL)
{
    // The model changed under the chart: a drag in progress refers to the
    // table being rebuilt, so it ends without telling anybody.
    if (m_drag.dragging)
        EndDrag(GetAttachedGraph());
    if (IsActive()) {
        RemoveSeries();
        BuildZoneTable();
        BuildSeries();
    }
}

void CGOvenEditor::SetSeriesActivation()
{
    // Switches the existing zone lines on or off without rebuilding them; when there are none,
    // nothing happens. The probe and limit series are not touched here.
    CTSeries series;
    if (PiGetSeries(kZoneLinesName, series))
        series.SetActive(IsEnabled() && IsVisible());
}

void CGOvenEditor::OnEnableChanged()
{
    if (!IsAttached())
        return;
    CTSeries series;
    if (PiGetSeries(kZoneLinesName, series)) {
        // BuildSeries does nothing while the editor is inactive, so an editor attached disabled
        // has no zone lines yet. They are built when it is first enabled; after that, only their
        // active state changes.
        series.SetActive(IsEnabled() && IsVisible());
    } else if (IsEnabled()) {
        BuildZoneTable();
        BuildSeries();
    }
}

void CGOvenEditor::OnVisibleChanged()
{
    if (IsAttached())
        SetSeriesActivation();
}

// Can be called at any time and more than once. The stored index is reset even without a chart, so
// that it never refers to a series that has gone.
void CGOvenEditor::RemoveSeries()
{
    if (IsAttached())
        PiRemoveAllSeries();
    m_zoneLineSeries = -2;
}

int CGOvenEditor::CountZonesOfOven() const
{
    const COven* oven = m_process ? m_process->GetOven() : nullptr;
    if (!oven)
        return 0;
    return oven->GetZoneCount(m_includeEntryExitZones ? 1 : 0, 1);
}

// --- the zone table ---------------------------------------------------------------------

void CGOvenEditor::BuildZoneTable()
{
    m_zoneLabels.clear();
    m_zoneStarts.clear();
    m_zoneEnds.clear();
    m_upperLimits.clear();
    m_lowerLimits.clear();
    m_zoneIndices.clear();
    const COven* oven = m_process ? m_process->GetOven() : nullptr;
    if (oven && IsActive()) {
        const int count = CountZonesOfOven();
        // Index 0 is left out unless the entry and exit zones are included: with a count of 5, the
        // loop covers 1 to 5 without them and 0 to 4 with them.
        const int first = m_includeEntryExitZones ? 0 : 1;
        const bool distance = m_xLabels.lengthAxis != 0;
        const CRecipe* recipe = m_process->GetRecipe();
        for (int index = first; count > 0 && index < first + count; ++index) {
            const CZone* zone = oven->GetZone(index);
            // Timed zones are skipped on a distance axis, and the loop filling the starts and ends
            // skips the same ones. If zone 3 of 1 to 4 is timed, both loops yield zones 1, 2 and
            // 4, so the positions still match.
            if (!zone || (distance && zone->IsTimedZone()))
                continue;
            // Positions and oven indices can differ once a zone is skipped, so the index is
            // remembered for each row.
            m_zoneIndices.push_back(index);
            const std::string label = MakeOvenZoneLabel(*oven, index, m_showZoneNames);
            m_zoneLabels.push_back(label);
            // Both stay 0 if there is no recipe, the limits are hidden or the recipe has no
            // temperatures for the zone. They are stored all the same, to keep the arrays in step.
            double upper = 0, lower = 0;
            CDegreesC lowTemperature, highTemperature;
            if (recipe && m_showLimits && recipe->GetOvenSettings().GetZoneTemperatures(index, lowTemperature, highTemperature)) {
                upper = highTemperature.GetCelsius();
                lower = lowTemperature.GetCelsius();
                ConvertValue(&m_temperature, {.channel = -index, .value = &upper});
                ConvertValue(&m_temperature, {.channel = -index, .value = &lower});
            }
            m_upperLimits.push_back(upper);
            m_lowerLimits.push_back(lower);
        }
        if (count > 0 && !distance) {
            std::vector<CZoneTimeWindow> windows;
            m_process->ComputeZoneTimes(windows, 0, count);
            for (const CZoneTimeWindow& w : windows) {
                m_zoneStarts.push_back(static_cast<double>(w.m_startMs));
                m_zoneEnds.push_back(static_cast<double>(w.m_endMs));
            }
        } else if (count > 0) {
            for (int position = 0; position < count; ++position) {
                const CZone* zone = oven->GetZone(first + position);
                if (!zone || zone->IsTimedZone())
                    continue;
                const double start = zone->GetStartPosition().GetMillimeters();
                m_zoneStarts.push_back(start);
                m_zoneEnds.push_back(start + zone->GetLength().GetMillimeters());
            }
        }
        // With the entry and exit zones in a time table, those two have no
        // window: the table keeps as many entries as there are windows.
        const size_t rows = std::min(m_zoneLabels.size(), m_zoneStarts.size());
        if (m_includeEntryExitZones && !distance && m_zoneLabels.size() > rows) {
            // The windows belong to the inside zones: drop the entry and
            // exit rows so every position has its window.
            std::vector<size_t> keep;
            for (size_t i = 0; i < m_zoneIndices.size(); ++i) {
                const CZone* zone = oven->GetZone(m_zoneIndices[i]);
                if (zone && zone->IsInsideOven() == 1)
                    keep.push_back(i);
            }
            // Copies only the kept rows, in their old order. The starts and ends are not filtered,
            // since they come from the windows. With five inside zones plus entry and exit, seven
            // rows shrink to five for five windows.
            auto pick = [&keep](auto& values) {
                std::remove_reference_t<decltype(values)> kept;
                for (size_t i : keep)
                    if (i < values.size())
                        kept.push_back(values[i]);
                values = std::move(kept);
            };
            pick(m_zoneIndices);
            pick(m_zoneLabels);
            pick(m_upperLimits);
            pick(m_lowerLimits);
        }
        // Whatever the source of the rows, the arrays are cut to the shorter side, so a label
        // without a start, or a start without a label, is dropped at the end. Starts and ends are
        // added in pairs and need no separate check.
        const size_t n = std::min(m_zoneLabels.size(), m_zoneStarts.size());
        m_zoneLabels.resize(n);
        m_zoneIndices.resize(n);
        m_upperLimits.resize(n);
        m_lowerLimits.resize(n);
        m_zoneStarts.resize(n);
        m_zoneEnds.resize(n);
    }
    // The flags follow the table's length; new positions get every bit.
    if (m_zoneFlagsAllocated)
        m_zoneFlags.resize(static_cast<size_t>(GetZoneCount()), 0x0F);
}

// --- the series -----------------------------------------------------------------------------

int CGOvenEditor::OnProbeTraceValue(const SValueConversion& conversion) const
{
    if (!conversion.value)
        return 0;
    if (m_xLabels.lengthAxis) {
        const double speed = GetLineSpeed();
        if (speed > 0)
            *conversion.value *= speed;
    }
    ConvertValue(&m_horizontalValue, conversion);
    return 1;
}

// Adds the probe trace, the zone lines and the editable limits from the current zone table. It
// does not remove earlier series, so callers run RemoveSeries first, and BuildZoneTable too if the
// zones or their units changed.
void CGOvenEditor::BuildSeries()
{
    if (!IsActive())
        return;
    CGraph* graph = GetAttachedGraph();
    AdjustMargins();
    if (m_probe) {
        std::string title;
        CGPluginUtils::BuildSeriesName(m_probe, "OvenEditorProbeResult", title, std::string());
        const long index = PiAddSeries(title, scLine);
        if (index >= 0) {
            const double offset = static_cast<double>(m_probe->GetAlignmentOffset().GetMilliseconds() +
                                                      m_probe->GetStartTime().GetMilliseconds());
            // The handler is kept in a member because FillSeries is given its address. It captures
            // this, so it is valid only as long as the editor is.
            m_probeTrace = [this](const SValueConversion& c) { return OnProbeTraceValue(c); };
            if (CGPluginUtils::FillSeries(this, m_probe, offset, graph->GetSeries(index), &m_probeTrace, &m_temperature,
                                          m_probeColour, 1, nullptr, nullptr, 0, static_cast<COLORREF>(-1))) {
                // These defaults give the left axis a range of 0 to 100 if the probe can name no
                // maximum or minimum. The two are converted like the plotted samples, or the axis
                // would not fit the trace.
                double highest = 100, lowest = 0;
                double value;
                int at;
                CMilliseconds when;
                if (m_probe->GetMaximum(value, at, when, 1))
                    highest = value;
                if (m_probe->GetMinimum(value, at, when))
                    lowest = value;
                ConvertValue(&m_temperature, {.channel = m_probe->GetProbeNumber(), .value = &highest});
                ConvertValue(&m_temperature, {.channel = m_probe->GetProbeNumber(), .value = &lowest});
                graph->GetAxis(atLeft).SetMinMax(lowest, highest);
            }
        }
    }
    const long lines = PiAddSeries(kZoneLinesName, scBar);
    CTSeries series;
    if (lines >= 0 && PiGetSeries(kZoneLinesName, series)) {
        series.SetShowInLegend(FALSE);
        series.SetHorizontalAxis(atBottom);
        series.GetBarPen().SetColor(m_boundariesEditable ? RGB(0, 0, 0) : RGB(128, 128, 128));
        if (m_boundariesEditable)
            series.SetCursor(crSizeWE);
        series.SetMarksVisible(FALSE);
        series.SetBarWidthPercent(1);
        series.SetBarUseOrigin(TRUE);
        // The bars start at -1000 and reach up to 2000, so each looks like an upright line across
        // any temperature range within those bounds.
        series.SetBarOrigin(-1000.0);
        // A line that can be dragged is drawn two pixels wide, in black and with a sizing cursor;
        // a fixed one is one pixel wide and grey.
        series.SetBarWidthPixels(m_boundariesEditable ? 2 : 1);
        series.SetColor(m_zoneLineColour);
        series.SetActive(IsEnabled() && IsVisible());
        for (int i = 0; i < GetZoneCount(); ++i) {
            double start = m_zoneStarts[static_cast<size_t>(i)], end = m_zoneEnds[static_cast<size_t>(i)];
            ConvertValue(&m_horizontalValue, {.channel = -i, .value = &start});
            ConvertValue(&m_horizontalValue, {.channel = -i, .value = &end});
            // A bar stands at the end of each zone, so neighbours share a line: zones from 0 to
            // 500 and 500 to 900 give bars at 500 and 900, and none at 0.
            series.AddXY(end, 2000.0, std::string(), m_zoneLineColour);
        }
        // An empty table has no first or last element to read, so the axis range is left alone
        // then.
        if (GetZoneCount() > 0)
            SetAxesRange(m_zoneStarts.front(), m_zoneEnds.back());
        m_zoneLineSeries = lines;
    }
    const int perZone = (m_showUpperLimits ? 1 : 0) + (m_showLowerLimits ? 1 : 0);
    // Limits become series only when they are both shown and editable, and at least one of the two
    // sides is switched on.
    if (m_showLimits && m_limitsEditable && GetZoneCount() > 0 && perZone > 0) {
        for (int i = 0; i < GetZoneCount(); ++i) {
            double start = m_zoneStarts[static_cast<size_t>(i)], end = m_zoneEnds[static_cast<size_t>(i)];
            ConvertValue(&m_horizontalValue, {.channel = -i, .value = &start});
            ConvertValue(&m_horizontalValue, {.channel = -i, .value = &end});
            for (int upper = 1; upper >= 0; --upper) {
                if ((upper && !m_showUpperLimits) || (!upper && !m_showLowerLimits))
                    continue;
                // The position in the name is the one in the zone table, so a limit's series and
                // its row in m_upperLimits or m_lowerLimits go by the same number.
                const std::string name = LimitSeriesName(i, upper ? 'U' : 'L');
                PiAddSeries(name, scShape);
                CTSeries limit;
                if (!PiGetSeries(name, limit))
                    continue;
                if (IsZoneLimitEditable(i)) {
                    limit.SetShowInLegend(FALSE);
                    limit.SetCursor(crSizeNS);
                    limit.GetLinePen().SetWidth(2);
                    limit.SetShapeStyle(6);
                    limit.GetLinePen().SetColor(upper ? GetUpperLimitColour(i) : GetLowerLimitColour(i));
                    const double value = upper ? m_upperLimits[static_cast<size_t>(i)] : m_lowerLimits[static_cast<size_t>(i)];
                    // Top and bottom are the same value, which makes the shape a level line across
                    // the zone: limits of 200 over 500 to 900 run from (500, 200) to (900, 200).
                    limit.SetShapeBounds(start, value, end, value);
                    limit.SetActive(TRUE);
                } else {
                    // A zone whose limit is locked by its flag still has its series, but an
                    // inactive one.
                    limit.SetActive(FALSE);
                }
            }
        }
    }
    // Every rebuild asks for the picture offset again while the picture is shown, just as
    // SetShowOvenPicture does when it is switched on.
    m_pictureOffsetPending = m_showOvenPicture;
}

// Returns a handler that writes an axis label in the user's units. It copies the pointer and not
// the formatter, which must therefore outlive the handler. Without a formatter or a text to fill
// it answers 0 and changes nothing. Times lose their fraction, 1999.9 being formatted as 1999,
// while lengths are passed on whole.
AxisLabelHandler OvenAxisLabelsInUnits(const CUnitsFormatter* formatter, bool timed)
{
    return [formatter, timed](const SAxisLabelRequest& request) {
        if (!formatter || !request.text)
            return 0;
        *request.text = timed ? formatter->FormatTime(static_cast<std::int64_t>(request.value))
                              : formatter->FormatLength(request.value);
        return 1;
    };
}
