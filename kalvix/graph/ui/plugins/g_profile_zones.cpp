/*
 * Draws the profile zones of a reflow recipe, and the run's reflow window, as labelled bands along
 * the bottom axis. RebuildProfile does the calculating: it turns recipe and oven data into
 * parallel tables of labels, starts, ends and rows, in distance or time according to the axis.
 * DoOnBeforeDrawAxes only reads those tables and hands each band to DrawBand. Changing the run,
 * the process or a show flag therefore has to go through RebuildProfile, while a change of colour
 * or line style needs just a repaint. The drawing of the oven's zones is left to the base class.
 */
#include "kalvix/graph/ui/plugins/g_profile_zones.h"

#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/graph/profile_zone_rows.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/profile_zone.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/canvas.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"

#include <algorithm>

CGProfileZones::CGProfileZones(CVekfile* run) : CGZones(run)
{
    SetTypeText("CGProfileZones");
    Reset();
    m_profileRun = run;
    m_process = run ? run->GetProcessFile() : nullptr;
    RebuildProfile();
}

CGProfileZones::CGProfileZones(CProcessFile* process) : CGZones(process)
{
    SetTypeText("CGProfileZones");
    Reset();
    m_process = process;
    RebuildProfile();
}

CGProfileZones::CGProfileZones()
{
    SetTypeText("CGProfileZones");
    Reset();
}

CGProfileZones::~CGProfileZones()
{
    Reset();
}

// Returns the run, the tables, the show flags and the line looks to their defaults. The window
// label and the format for unnamed zones are not touched, so they outlive a change of run.
void CGProfileZones::Reset()
{
    m_profileRun = nullptr;
    m_process = nullptr;
    m_showZones = m_showWindow = m_showLabels = TRUE;
    m_profileCount = 0;
    m_profileLabels.clear();
    m_profileStarts.clear();
    m_profileEnds.clear();
    m_windowStart = m_windowEnd = 0;
    m_rows.clear();
    m_bandStyle = 1;
    m_windowStyle = 2;
    m_bandColour = 0;
    // A COLORREF holds blue in its high byte, so this is blue, not red.
    m_windowColour = 0xFF0000;
}

void CGProfileZones::SetVekfile(CVekfile* run)
{
    // The base's own drawing of the oven's zones stays as the owner chose
    // it (off in the graph view, whose zones element draws them): a new
    // run does not switch it back on.
    const int displayMode = GetDisplayMode();
    CGZones::SetVekfile(run);
    SetDisplayMode(displayMode);
    Reset();
    m_profileRun = run;
    m_process = run ? run->GetProcessFile() : nullptr;
    if (run)
        RebuildProfile();
}

// Only the process changes here. m_profileRun stays, and with it the source of the time windows
// and of the reflow window.
void CGProfileZones::SetProcessFile(CProcessFile* process)
{
    CGZones::SetProcessFile(process);
    m_process = process;
    RebuildProfile();
}

void CGProfileZones::RebuildAll()
{
    Rebuild();
    RebuildProfile();
}

namespace {

// Stores the value and tells whether it differed. In the setters the call must stay on the left of
// the && with IsReady: the other way round, a value set before the element is ready would be lost.
template <class T>
bool StoreIfChanged(T& held, T value)
{
    if (held == value)
        return false;
    held = value;
    return true;
}

} // namespace

void CGProfileZones::SetShowProfileZones(BOOL show)
{
    if (StoreIfChanged(m_showZones, show) && IsReady()) {
        RebuildProfile();
        GetAttachedGraph()->Repaint();
    }
}

void CGProfileZones::SetShowReflowWindow(BOOL show)
{
    if (StoreIfChanged(m_showWindow, show) && IsReady()) {
        RebuildProfile();
        GetAttachedGraph()->Repaint();
    }
}

// Label texts are made in RebuildProfile, which stores empty ones while labels are off, so a
// repaint alone would not show the change.
void CGProfileZones::SetShowLabels(BOOL show)
{
    if (StoreIfChanged(m_showLabels, show) && IsReady()) {
        RebuildProfile();
        GetAttachedGraph()->Repaint();
    }
}

void CGProfileZones::SetBandLineColour(COLORREF colour)
{
    if (StoreIfChanged(m_bandColour, colour))
        RepaintIfReady();
}

void CGProfileZones::SetBandLineStyle(long style)
{
    if (StoreIfChanged(m_bandStyle, style))
        RepaintIfReady();
}

void CGProfileZones::SetWindowLineColour(COLORREF colour)
{
    if (StoreIfChanged(m_windowColour, colour))
        RepaintIfReady();
}

void CGProfileZones::SetWindowLineStyle(long style)
{
    if (StoreIfChanged(m_windowStyle, style))
        RepaintIfReady();
}

double CGProfileZones::GetLineSpeed() const
{
    return GetRunLineSpeed(m_profileRun, m_process);
}

// The index is checked against m_rows itself, since its length comes from AssignProfileZoneRows
// and not from m_profileCount.
int CGProfileZones::GetRow(int zone) const
{
    return zone >= 0 && zone < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(zone)] : -1;
}

// Recalculates the tables from the recipe, the oven and the run. Without a process it returns with
// the tables as they were, and DoOnBeforeDrawAxes then draws nothing. If the element is not ready
// or has no oven zones, the count is left at 0, so no band is drawn.
void CGProfileZones::RebuildProfile()
{
    if (!m_process)
        return;
    m_profileCount = 0;
    m_profileLabels.clear();
    m_profileStarts.clear();
    m_profileEnds.clear();
    m_windowStart = m_windowEnd = 0;
    if (!IsReady() || m_count <= 0)
        return;
    m_rows.clear();
    std::vector<SProfileZoneRange> ranges;
    const auto* recipe = dynamic_cast<const CReflowRecipe*>(m_process->GetRecipe());
    const COven* oven = m_process->GetOven();
    m_profileCount = recipe ? recipe->GetProfileZoneCount() : 0;
    const bool distance = IsDistanceAxis() != FALSE;
    for (int i = 0; i < m_profileCount; ++i) {
        const CProfileZone* zone = recipe->GetProfileZone(i);
        // A missing profile zone becomes the empty range 0..-1. It still gets an entry in each
        // table, because DrawBand uses one index for all of them.
        const int f = zone ? zone->GetFirstZone() : 0;
        const int l = zone ? zone->GetLastZone() : -1;
        ranges.push_back({f, l});
        std::string label;
        if (m_showLabels && zone) {
            label = zone->GetName().GetString();
            if (label.empty()) {
                // The format's one "%s" takes the number; the text is never
                // used as a format itself.
                const std::string number = std::to_string(i + 1);
                label = m_unnamedFormat;
                const size_t at = label.find("%s");
                if (at != std::string::npos)
                    label.replace(at, 2, number);
                else
                    label = number;
            }
        }
        m_profileLabels.push_back(label);
        double start = 0, end = 0;
        if (distance) {
            const CZone* firstZone = oven ? oven->GetZone(f) : nullptr;
            if (firstZone) {
                // On a distance axis the band starts where its first oven zone starts and is as
                // long as its oven zones together. A start of 100 with three zones of 30 each
                // gives 100..190. An oven zone that is not found adds nothing.
                start = firstZone->GetStartPosition().GetValue(0);
                end = start;
                for (int k = f; k <= l; ++k)
                    if (const CZone* z = oven->GetZone(k))
                        end += z->GetLength().GetValue(0);
            }
        } else if (m_profileRun && oven) {
            CMilliseconds s, e;
            // The recipe cannot be null here, as the loop runs only when it supplied a count. If
            // no time window is found, start and end both stay 0.
            if (recipe->GetProfileZoneTimeWindow(oven, i, s, e)) {
                start = s.GetMillisecondsAsDouble();
                end = e.GetMillisecondsAsDouble();
            }
        }
        m_profileStarts.push_back(start);
        m_profileEnds.push_back(end);
    }
    // Rows are assigned after the loop because the choice needs the ranges of all profile zones at
    // once.
    m_rows = AssignProfileZoneRows(m_count, true, ranges);
    m_windowStart = m_windowEnd = 0;
    CZoom window;
    unsigned failedProbes = 0;
    // If the recipe finds no reflow window, both ends stay 0, which DoOnBeforeDrawAxes takes as
    // nothing to draw.
    if (m_profileRun && recipe && recipe->GetReflowWindow(m_profileRun, window, failedProbes)) {
        m_windowStart = window.GetStartTime().GetMillisecondsAsDouble();
        m_windowEnd = window.GetEndTime().GetMillisecondsAsDouble();
    }
}

BOOL CGProfileZones::OnAttach(CGraph* graph)
{
    // The base attaches first, since RebuildProfile relies on IsReady and on the inherited
    // m_count.
    CGZones::OnAttach(graph);
    RebuildProfile();
    return TRUE;
}

void CGProfileZones::OnRefresh(BOOL redraw, BOOL rescale)
{
    CGZones::OnRefresh(redraw, rescale);
    RebuildProfile();
}

void CGProfileZones::OnEnableChanged()
{
    RepaintIfReady();
}

void CGProfileZones::OnVisibleChanged()
{
    RepaintIfReady();
}

int CGProfileZones::DoOnBeforeDrawAxes(CGraph*)
{
    if (!m_process || !IsReady() || !IsEnabled() || !IsVisible())
        return 0;
    Draw();
    // The base refreshes the visible range only when it draws zones without
    // a run; the bands need it in every case.
    if (!GetVisibleRect(this, m_visible))
        m_visible.Set(0, 0, 0, 0);
    if (m_showZones)
        for (int i = 0; i < m_profileCount; ++i)
            DrawBand(i);
    if (m_showWindow && m_profileRun && m_windowEnd - m_windowStart > 0)
        DrawBand(-1);
    return 1;
}

// Draws one band: a profile zone by its index, or the reflow window for -1. The window has the
// fixed row 2, below the rows 0 and 1 of the profile zones.
void CGProfileZones::DrawBand(int index)
{
    CGraph* graph = GetAttachedGraph();
    CTCanvas canvas = graph->GetCanvas();
    const long h = canvas.TextHeight("M");
    double start, end;
    std::string text;
    int row;
    COLORREF colour;
    long style;
    if (index == -1) {
        start = m_windowStart;
        end = m_windowEnd;
        text = m_windowLabel;
        row = 2;
        colour = m_windowColour;
        style = m_windowStyle;
    } else {
        if (index < 0 || index >= m_profileCount)
            return;
        start = m_profileStarts[static_cast<size_t>(index)];
        end = m_profileEnds[static_cast<size_t>(index)];
        text = m_profileLabels[static_cast<size_t>(index)];
        row = GetRow(index);
        colour = m_bandColour;
        style = m_bandStyle;
    }
    // The offset from the top of the chart box, one text height a row: with a height of 12, row 0
    // lies 12 pixels down and row 2 lies 36.
    const long v = h * (row + 1);
    if (!IsZoneInRange(start, end))
        return;
    long x1 = graph->GetAxis(atBottom).CalcXPosValue(start);
    long x2 = graph->GetAxis(atBottom).CalcXPosValue(end);
    const SPixelBox box = GetPixelChartBox(graph);
    const long left = box.left, right = box.right, top = box.top, bottom = box.bottom;
    const long front = box.front, back = box.back;

    const CCanvasStateSaver saver(canvas);
    canvas.GetFont().SetCharset(GetUICharSet());
    canvas.GetFont().SetColor(RGB(0, 0, 0));
    canvas.SetBackMode(TRANSPARENT);
    canvas.GetPen().SetWidth(0);
    canvas.GetPen().SetColor(colour);
    canvas.GetPen().SetStyle(style);
    canvas.GetPen().SetVisible(TRUE);
    // Each boundary runs along the floor from front to back and then up the back wall. An end
    // outside the box gets no boundary.
    for (const long x : {x1, x2}) {
        if (IsInsideChartBox(x, box)) {
            canvas.MoveTo3D(x, bottom, front);
            canvas.LineTo3D(x, bottom, back);
            canvas.LineTo3D(x, top, back);
        }
    }
    // Must be decided before the clamping below. A band that goes on beyond the box is cut at the
    // edge and has no arrow head there, which shows that it continues.
    const bool startArrow = x1 >= left;
    const bool endArrow = x2 <= right;
    x1 = std::max(x1, left);
    x2 = std::min(x2, right);
    canvas.TextOut3D((x2 - x1) / 2 + x1 - canvas.TextWidth(text) / 2 + 2, top + v, back, text);
    // The dimension line and its arrow heads are drawn with a solid pen only; other styles show
    // just the boundaries and the label.
    if (canvas.GetPen().GetStyle() == psSolid) {
        const long y = top + v;
        canvas.LineWithZ(x1, y, x2, y, back);
        if (startArrow) {
            canvas.LineWithZ(x1, y, x1 + 5, y - 5, back);
            canvas.LineWithZ(x1, y, x1 + 5, y + 5, back);
        }
        if (endArrow) {
            canvas.LineWithZ(x2, y, x2 - 5, y - 5, back);
            canvas.LineWithZ(x2, y, x2 - 5, y + 5, back);
        }
    }
}
