/*
 * Holds the oven's zones as parallel tables, one entry per shown zone, and paints them before the
 * chart draws its axes. Rebuild fills the tables from the process file's oven and recipe, and runs
 * on attach, on refresh and when a label switch changes. Draw then takes one of two paths: with a
 * run set it hands the whole job to m_utils, otherwise it walks the tables through DrawZone. Both
 * steps need an attached graph and a process file, which is what IsReady tests. Settings that are
 * read only while drawing ask for a repaint and leave the tables alone.
 */
#include "kalvix/graph/ui/plugins/g_zones.h"

#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/model/probes/zone_time_window.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/canvas.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"

#include <algorithm>
#include <cmath>

CGZones::CGZones(CVekfile* run) : CGraphPlugin("CGZones"), m_run(run), m_process(run ? run->GetProcessFile() : nullptr)
{
    // Filling the tables needs an attached graph as well as the process, so it is the Rebuild in
    // OnAttach that gives them their contents.
    Rebuild();
}

CGZones::CGZones(CProcessFile* process) : CGraphPlugin("CGZones"), m_process(process)
{
    Rebuild();
}

CGZones::CGZones() : CGraphPlugin("CGZones") {}

CGZones::~CGZones()
{
    ReplaceMemberPtr(m_callback1, nullptr);
    ReplaceMemberPtr(m_callback2, nullptr);
}

// Drops the run, the process and the tables and puts the label and line settings back to their
// defaults. The colour sets, shading flags, converter, formatter and all-zones switch are left as
// they are and carry over to the next run.
void CGZones::Reset()
{
    m_run = nullptr;
    m_process = nullptr;
    m_displayMode = 2;
    m_useNames = TRUE;
    m_showNumbers = TRUE;
    m_count = 0;
    m_labels.clear();
    m_starts.clear();
    m_ends.clear();
    m_second.clear();
    m_first.clear();
    m_heated.clear();
    m_lineStyle = 0;
    m_lineColour = RGB(0x80, 0x80, 0x80);
    m_lineWidth = 0;
    m_verticalLabels = FALSE;
}

void CGZones::SetVekfile(CVekfile* run)
{
    // Reset also undoes the display mode, label switches and line settings, so a caller with its
    // own values has to set them after this call.
    Reset();
    m_run = run;
    m_process = run ? run->GetProcessFile() : nullptr;
    if (m_process)
        Rebuild();
}

void CGZones::SetProcessFile(CProcessFile* process)
{
    m_process = process;
    Rebuild();
}

void CGZones::RepaintIfReady()
{
    if (IsReady())
        GetAttachedGraph()->Repaint();
}

void CGZones::SetDisplayMode(int mode)
{
    m_displayMode = mode;
    RepaintIfReady();
}

// The held reference is m_useNames or m_showNumbers. Label texts are composed in Rebuild, so a
// repaint alone would show the old ones. When the plug-in is not ready the value is just stored,
// and the Rebuild on attach picks it up.
void CGZones::SetLabelSwitch(BOOL& held, BOOL value)
{
    if (value == held)
        return;
    held = value;
    if (IsReady()) {
        Rebuild();
        RepaintIfReady();
    }
}

void CGZones::SetUseZoneNames(BOOL use)
{
    SetLabelSwitch(m_useNames, use);
}

void CGZones::SetShowZoneNumbers(BOOL show)
{
    SetLabelSwitch(m_showNumbers, show);
}

void CGZones::SetVerticalLabels(BOOL vertical)
{
    if (vertical == m_verticalLabels)
        return;
    // The direction of the text is chosen in DrawZone and the table entries stay the same, so no
    // Rebuild is needed.
    m_verticalLabels = vertical;
    RepaintIfReady();
}

void CGZones::SetLineColour(COLORREF colour)
{
    if (colour == m_lineColour)
        return;
    m_lineColour = colour;
    RepaintIfReady();
}

void CGZones::SetLineStyle(int style)
{
    if (style == m_lineStyle)
        return;
    m_lineStyle = style;
    RepaintIfReady();
}

void CGZones::SetShadingOptions(BOOL shading, BOOL heated, BOOL unheated)
{
    m_shading = shading;
    m_shadeHeated = heated;
    m_shadeUnheated = unheated;
}

void CGZones::GetShadingOptions(BOOL& shading, BOOL& heated, BOOL& unheated) const
{
    shading = m_shading;
    heated = m_shadeHeated;
    unheated = m_shadeUnheated;
}

// The limit is the number of slots in the given colour set, not m_count, so a slot can be read or
// set even if no zone uses it at present.
bool CGZones::ValidColourSlot(int zone, const CProbeColors& colours) const
{
    return IsReady() && zone >= 0 && zone < colours.GetProbeSlotCount();
}

COLORREF CGZones::GetSecondColour(int zone) const
{
    // The fallback 0 is also the COLORREF for black, so the result alone does not tell a refused
    // index from a black slot.
    return ValidColourSlot(zone, m_secondColours) ? m_secondColours.GetProbeColour(zone, -1) : 0;
}

COLORREF CGZones::GetFirstColour(int zone) const
{
    return ValidColourSlot(zone, m_firstColours) ? m_firstColours.GetProbeColour(zone, -1) : 0;
}

int CGZones::GetSecondColourIndex(int zone) const
{
    return ValidColourSlot(zone, m_secondColours) ? m_secondColours.GetProbeSlot(zone) : 0;
}

int CGZones::GetFirstColourIndex(int zone) const
{
    return ValidColourSlot(zone, m_firstColours) ? m_firstColours.GetProbeSlot(zone) : 0;
}

int CGZones::SetColourIndex(CProbeColors& colours, int zone, int paletteIndex)
{
    if (!ValidColourSlot(zone, colours))
        return 0;
    colours.SetProbeSlot(zone, paletteIndex);
    RepaintIfReady();
    return 1;
}

int CGZones::SetSecondColourIndex(int zone, int paletteIndex)
{
    return SetColourIndex(m_secondColours, zone, paletteIndex);
}

int CGZones::SetFirstColourIndex(int zone, int paletteIndex)
{
    return SetColourIndex(m_firstColours, zone, paletteIndex);
}

BOOL CGZones::IsReady() const
{
    return IsAttached() && m_process != nullptr;
}

BOOL CGZones::IsDistanceAxis() const
{
    return IsReady() ? IsTimeAxisLength(this) : FALSE;
}

double CGZones::GetLineSpeed() const
{
    return GetRunLineSpeed(m_run, m_process);
}

// Gives the zone's start and end in milliseconds. A run takes precedence, and if it has no window
// for the zone the process file is not asked instead. On failure start and end keep the caller's
// values.
bool CGZones::GetZoneWindow(int ovenIndex, double& start, double& end) const
{
    if (m_run) {
        CZoom window;
        if (!m_run->GetZoneWindow(ovenIndex, window, 0))
            return false;
        start = window.GetStartTime().GetMillisecondsAsDouble();
        end = window.GetEndTime().GetMillisecondsAsDouble();
        return true;
    }
    CZoneTimeWindow window;
    if (!m_process || !m_process->GetZoneTime(ovenIndex, window))
        return false;
    start = static_cast<double>(window.m_startMs);
    end = static_cast<double>(window.m_endMs);
    return true;
}

void CGZones::Rebuild()
{
    if (!m_process)
        return;
    m_labels.clear();
    m_starts.clear();
    m_ends.clear();
    m_second.clear();
    m_first.clear();
    m_heated.clear();
    m_count = 0;
    const COven* oven = m_process->GetOven();
    // The tables are already cleared here, so a missing graph or oven leaves zero zones rather
    // than those of the previous oven.
    if (!IsReady() || !oven)
        return;
    const int count = m_showAllZones ? oven->GetZoneCount(1, 1) : oven->GetZoneCount(0, 1);
    // Table index and oven index differ by firstIndex. With all zones shown entry 0 is oven zone
    // 0; otherwise entry 0 is oven zone 1 and entry 3 is oven zone 4.
    const int firstIndex = m_showAllZones ? 0 : 1;
    m_count = std::max(0, count);
    const CRecipe* recipe = m_process->GetRecipe();
    const bool distance = IsDistanceAxis() != FALSE;
    // Each pass has to add exactly one entry to each of the six tables, because DrawZone uses a
    // single index for all of them and checks it only against m_count.
    for (int i = 0; i < m_count; ++i) {
        const int k = i + firstIndex;
        const CZone* zone = oven->GetZone(k);
        const int heated = oven->GetHeatedZoneNumber(k);
        std::string label;
        // A zone with a negative heated number keeps an empty label. For the others the number
        // counts from 1, so heated number 0 reads #1; a zone without a name falls back to it even
        // when numbers are switched off.
        if (heated >= 0) {
            const std::string number = "#" + std::to_string(heated + 1);
            if (m_useNames) {
                label = zone ? zone->GetName().GetString() : "";
                if (label.empty())
                    label = number;
            } else if (m_showNumbers) {
                label = number;
            }
        }
        m_labels.push_back(label);
        m_heated.push_back(zone ? zone->IsHeated() : 0);
        CDegreesC first, second;
        if (recipe && recipe->GetOvenSettings().GetZoneTemperatures(k, first, second)) {
            double value = second.GetValue(1);
            // The converter changes value through the pointer, so it has to run before the push.
            // The index is sent as -1 - k, which is always negative: oven zone 0 becomes -1 and
            // oven zone 3 becomes -4.
            if (m_valueCallback)
                m_valueCallback(SValueConversion{-1 - k, &value});
            m_second.push_back(value);
            value = first.GetValue(1);
            if (m_valueCallback)
                m_valueCallback(SValueConversion{-1 - k, &value});
            m_first.push_back(value);
        } else {
            // Without set temperatures zeros are stored, to keep these tables as long as the
            // others.
            m_second.push_back(0);
            m_first.push_back(0);
        }
        double start = 0, end = 0;
        if (distance) {
            if (zone) {
                start = zone->GetStartPosition().GetValue(0);
                end = start + zone->GetLength().GetValue(0);
            }
        } else {
            // The result can be ignored: on failure start and end both stay 0, and DrawZone skips
            // a zone of no length.
            GetZoneWindow(k, start, end);
        }
        m_starts.push_back(start);
        m_ends.push_back(end);
    }
}

BOOL CGZones::OnAttach(CGraph*)
{
    Rebuild();
    return TRUE;
}

void CGZones::OnDetach(CGraph*) {}

void CGZones::OnRefresh(BOOL, BOOL)
{
    // Starts and ends are positions or times depending on the horizontal axis, so a refresh reads
    // them anew.
    Rebuild();
}

void CGZones::OnEnableChanged()
{
    RepaintIfReady();
}

void CGZones::OnVisibleChanged()
{
    RepaintIfReady();
}

int CGZones::DoOnBeforeDrawAxes(CGraph*)
{
    return Draw();
}

int CGZones::Draw()
{
    if (!IsReady() || !IsEnabled() || !IsVisible())
        return 0;
    if (m_displayMode == 0)
        return 1;
    CGraph* graph = GetAttachedGraph();
    if (m_run) {
        CTRect box;
        long front = 0, back = 0;
        graph->GetChartBox(box, front, back);
        // Swaps top and bottom if the chart box comes upside down, so that the drawing code gets a
        // top that is not below the bottom.
        if (box.GetBottom() < box.GetTop())
            box.Set(box.GetLeft(), box.GetBottom(), box.GetRight(), box.GetTop());
        m_utils.SetUnitsFormatter(m_formatter);
        m_utils.DrawOvenZones(this, &m_valueCallback, m_run, m_displayMode == 2, m_useNames, m_verticalLabels,
                              m_showAllZones, m_lineColour, m_lineWidth, m_lineStyle, &m_secondColours,
                              &m_firstColours, FALSE, 0, box, front, back, m_shading, m_shadeHeated,
                              m_shadeUnheated, m_temperatureLabels, m_drawSecond, m_drawFirst);
        return 1;
    }
    // If there is no visible rectangle the range shrinks to 0, and only zones that touch or span 0
    // pass IsZoneInRange.
    if (!GetVisibleRect(this, m_visible))
        m_visible.Set(0, 0, 0, 0);
    for (int i = 0; i < m_count; ++i)
        DrawZone(i);
    return 1;
}

// Rejects a zone only if both ends lie beyond the same edge. With 100 to 200 visible, 50 to 90 is
// out, 50 to 100 touches and is in, and 50 to 250 is in although neither end is visible.
bool CGZones::IsZoneInRange(double start, double end) const
{
    return !((start < m_visible.GetLeft() && end < m_visible.GetLeft()) ||
             (start > m_visible.GetRight() && end > m_visible.GetRight()));
}

void CGZones::DrawZone(int i)
{
    if (i < 0 || i >= m_count)
        return;
    const double start = m_starts[i];
    const double end = m_ends[i];
    if (std::fabs(end - start) < 1e-9)
        return;
    if (!IsZoneInRange(start, end))
        return;
    CGraph* graph = GetAttachedGraph();
    const CTAxis bottomAxis = graph->GetAxis(atBottom);
    const CTAxis leftAxis = graph->GetAxis(atLeft);
    long x1 = bottomAxis.CalcXPosValue(start);
    long x2 = bottomAxis.CalcXPosValue(end);
    const SPixelBox box = GetPixelChartBox(graph);
    const long left = box.left, right = box.right, top = box.top, bottom = box.bottom;
    const long front = box.front, back = box.back;

    CTCanvas canvas = graph->GetCanvas();
    const CCanvasStateSaver saver(canvas);
    const long align = canvas.GetTextAlign();
    canvas.GetFont().SetCharset(GetUICharSet());
    canvas.GetFont().SetColor(RGB(0, 0, 0));
    canvas.SetBackMode(TRANSPARENT);
    canvas.GetPen().SetColor(m_lineColour);
    canvas.GetPen().SetWidth(m_lineWidth);
    canvas.GetPen().SetStyle(m_lineStyle);
    canvas.GetPen().SetVisible(TRUE);

    // Draws along the floor from front to back and then up the back wall, and reports whether x
    // was inside the box. The label depends on that result, so a zone whose start is scrolled out
    // of view gets no label.
    auto boundary = [&](long x) {
        if (IsInsideChartBox(x, box)) {
            canvas.MoveTo3D(x, bottom, front);
            canvas.LineTo3D(x, bottom, back);
            canvas.LineTo3D(x, top, back);
            return true;
        }
        return false;
    };
    if (boundary(x1) && !m_labels[i].empty()) {
        const long width = canvas.TextWidth(m_labels[i]);
        if (m_verticalLabels) {
            // Rotated text runs along the plot's height, so its width is compared with that
            // height. Right alignment puts the end of the text at the top edge, and the former
            // alignment is restored at once.
            if (width < bottom - top) {
                canvas.SetTextAlign(TA_RIGHT);
                canvas.RotateLabel3D(x1 + 2, top + 2, back, m_labels[i], 90);
                canvas.SetTextAlign(align);
            }
        } else if (width < x2 - x1) {
            canvas.TextOut3D(x1 + 2, top, back, m_labels[i]);
        }
    }
    boundary(x2);
    if (m_displayMode == 2) {
        // The ends are clamped only after both boundaries are done. Clamped earlier, a boundary
        // outside the plot would be drawn on its edge.
        x1 = std::max(x1, left);
        x2 = std::min(x2, right);
        const double temperatures[2] = {m_second[i], m_first[i]};
        // Colours go by table index, not oven index, so slot 0 belongs to the first zone shown.
        const COLORREF colours[2] = {m_secondColours.GetProbeColour(i, -1), m_firstColours.GetProbeColour(i, -1)};
        for (int t = 0; t < 2; ++t) {
            // m_visible is in axis values, where the bottom is the smaller number, hence the test
            // from bottom to top.
            if (m_visible.GetBottom() <= temperatures[t] && temperatures[t] <= m_visible.GetTop()) {
                const long y = leftAxis.CalcYPosValue(temperatures[t]);
                canvas.GetPen().SetColor(colours[t]);
                canvas.LineWithZ(x1, y, x2, y, back);
            }
        }
    }
}
