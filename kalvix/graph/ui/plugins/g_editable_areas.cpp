/*
 * Holds each area as a closed editable line, with its colour and pattern at the same index, and
 * paints the lines as filled polygons. Just before the axes are drawn, the polygons are rebuilt
 * from the current line points, so an edit needs no update of its own here. With overlaps shown,
 * each level is made by intersecting the pieces of the level before it, and the legend entries are
 * renewed along with it. AddArea only prepares a line; AttachAreas puts it on the chart. Edits
 * travel from the line's callback through OnAreaEdited to the owner's handler.
 */
#include "kalvix/graph/ui/plugins/g_editable_areas.h"

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/dashed_line.h"
#include "kalvix/graph/ui/plugins/g_simple_line.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>
#include <cstdio>

CGEditableAreas::CGEditableAreas() : CGraphPlugin("CGEditableAreas") {}

CGEditableAreas::~CGEditableAreas()
{
    // Takes the lines off the chart while they still exist; the chart was given plain pointers to
    // them.
    RemoveAllAreas();
}

BOOL CGEditableAreas::OnAttach(CGraph*)
{
    AttachAreas();
    return TRUE;
}

void CGEditableAreas::AddArea(int count, const CMilliseconds* times, const double* values, const std::string& title,
                              COLORREF colour, int pattern)
{
    auto line = std::make_unique<CGEditableLine>();
    char name[64];
    // The count is still the new area's own index here, so the first name ends in "EditableArea 0"
    // and the owner tag below is 0 too.
    std::snprintf(name, sizeof name, "EditableArea %d", GetAreaCount());
    line->SetName(GetName() + name);
    line->m_closed = 1;
    line->m_canInsert = IsEditable();
    line->m_canDelete = IsEditable();
    line->SetEnabled(IsEnabled());
    line->SetTitle(title.empty() ? std::string(" ") : title);
    line->SetLineMode(0);
    line->SetVisible(TRUE);
    line->m_snap = m_snap;
    line->SetMarkersVisible(IsEditable());
    line->m_markerSize = 2;
    line->m_xSnapStep = m_xSnapStep;
    line->m_ySnapStep = m_ySnapStep;
    line->SetTimedPoints(count, times, values);
    // The handler captures this object, which owns the line through m_lines.
    line->SetCallback([this](const SLineEditEvent& edit) { return OnAreaEdited(edit); });
    line->m_ownerTag = GetAreaCount();
    // The three vectors grow together, because RebuildPolygons looks up pattern and colour by the
    // line's index.
    m_lines.push_back(std::move(line));
    m_areaPatterns.push_back(pattern);
    m_areaColours.push_back(colour);
}

void CGEditableAreas::AttachAreas()
{
    CGraph* graph = GetAttachedGraph();
    if (!graph)
        return;
    for (auto& line : m_lines) {
        // Detaching first allows another call after more areas were added, without attaching a
        // line twice.
        if (line->IsAttached())
            graph->DetachPlugin(line.get());
        graph->AttachPlugin(line.get());
        line->SetEditable(IsEditable());
    }
    RebuildPolygons();
}

void CGEditableAreas::RemoveAllAreas()
{
    for (auto& line : m_lines)
        if (CGraph* graph = line->GetAttachedGraph())
            graph->DetachPlugin(line.get());
    m_lines.clear();
    m_areaColours.clear();
    m_areaPatterns.clear();
    // Zero levels only removes the old legend entries; without a chart the call does nothing.
    UpdateLegendSeries(0);
}

CGEditableLine* CGEditableAreas::GetArea(int number) const
{
    return number >= 0 && number < GetAreaCount() ? m_lines[static_cast<size_t>(number)].get() : nullptr;
}

void CGEditableAreas::SetLevelColours(const COLORREF* colours, int count)
{
    // A null pointer or a count of 0 or less empties the list, and GetLevelColour then answers
    // white.
    m_levelColours.assign(colours, colours + (colours && count > 0 ? count : 0));
}

void CGEditableAreas::SetLevelPatterns(const int* patterns, int count)
{
    m_levelPatterns.assign(patterns, patterns + (patterns && count > 0 ? count : 0));
}

COLORREF CGEditableAreas::GetLevelColour(int level) const
{
    if (m_levelColours.empty() || level < 0)
        return RGB(255, 255, 255);
    // Levels beyond the list start again at its beginning: with three colours, level 3 takes
    // colour 0.
    return m_levelColours[static_cast<size_t>(level) % m_levelColours.size()];
}

int CGEditableAreas::GetLevelPattern(int level) const
{
    if (m_levelPatterns.empty() || level < 0)
        return -1;
    return m_levelPatterns[static_cast<size_t>(level) % m_levelPatterns.size()];
}

void CGEditableAreas::SetSnapSteps(double xStep, double yStep)
{
    m_xSnapStep = xStep;
    m_ySnapStep = yStep;
    // The steps are stored for areas added later and passed on to the existing lines here.
    for (auto& line : m_lines) {
        line->m_xSnapStep = xStep;
        line->m_ySnapStep = yStep;
    }
}

int CGEditableAreas::OnAreaEdited(const SLineEditEvent& edit)
{
    // The owner tag set in AddArea tells the handler which area changed. The x and y pointers are
    // passed on as they came from the line.
    if (m_callback && edit.line)
        m_callback(SAreaEditEvent{this, edit.line, edit.line->m_ownerTag, edit.index, edit.x, edit.y});
    return 0;
}

int CGEditableAreas::GetVertexAt(long x, long y, double& xValue, double& yValue) const
{
    for (const auto& line : m_lines) {
        int vertex = -1, segment = -1;
        line->HitTest(x, y, vertex, segment);
        // A hit on a segment alone does not count. The first area in index order with a vertex at
        // this point decides the answer.
        if (vertex < 0)
            continue;
        int n = 0;
        const double* xs = nullptr;
        const double* ys = nullptr;
        line->GetPoints(n, xs, ys);
        if (vertex >= n)
            return 0;
        xValue = xs[vertex];
        yValue = ys[vertex];
        return 1;
    }
    return 0;
}

void CGEditableAreas::IntersectLevel(const std::vector<CFilledPolygon>& input, std::vector<CFilledPolygon>& output,
                                     COLORREF colour, int pattern)
{
    output.clear();
    std::vector<size_t> pairOf;   // the pair each piece came from
    size_t pair = 0;
    for (size_t i = 0; i < input.size(); ++i) {
        // The pair number rises for each tested pair, even one that does not meet, so equal
        // numbers in pairOf mean the same two inputs.
        for (size_t j = i + 1; j < input.size(); ++j, ++pair) {
            CFilledPolygon piece;
            // Two polygons can meet in several places; k asks for one piece after the other until
            // Intersect returns false.
            for (int k = 0; input[i].Intersect(input[j], piece, k); ++k) {
                piece.pattern = pattern;
                piece.colour = colour;
                piece.overlap = 1;
                // A polygon straight from a line has no area list, so its position in the input
                // stands for it. A piece from an earlier level passes its list on.
                piece.areas = input[i].areas.empty() ? std::vector<int>{static_cast<int>(i)} : input[i].areas;
                const std::vector<int> second =
                    input[j].areas.empty() ? std::vector<int>{static_cast<int>(j)} : input[j].areas;
                // Lists are joined with repeats kept: {0,1} and {0,2} give {0,1,0,2}. Within a
                // level built from the same kind of input, the lists therefore have equal length.
                piece.areas.insert(piece.areas.end(), second.begin(), second.end());
                output.push_back(piece);
                pairOf.push_back(pair);
                piece = CFilledPolygon();
            }
        }
    }
    // One piece per region: a piece of another pair whose areas are all
    // among an earlier piece's (of the same count) is the same region again.
    // Separate pieces of one pair are separate regions and all stay.
    for (size_t p = 0; p < output.size(); ++p) {
        if (output[p].areas.empty())
            continue;
        for (size_t q = p + 1; q < output.size(); ++q) {
            if (pairOf[p] == pairOf[q] || output[p].areas.size() != output[q].areas.size())
                continue;
            const std::vector<int>& in = output[q].areas;
            // Three areas that all meet give {0,1}, {0,2} and {1,2}, and the next level {0,1,0,2},
            // {0,1,1,2} and {0,2,1,2}. Each holds just 0, 1 and 2, so the first stays and the
            // other two are marked with overlap 0 for removal below.
            if (std::all_of(output[p].areas.begin(), output[p].areas.end(),
                            [&](int n) { return std::find(in.begin(), in.end(), n) != in.end(); }))
                output[q].overlap = 0;
        }
    }
    output.erase(std::remove_if(output.begin(), output.end(), [](const CFilledPolygon& p) { return p.overlap == 0; }),
                 output.end());
}

void CGEditableAreas::RebuildPolygons()
{
    m_polygons.clear();
    for (size_t i = 0; i < m_lines.size(); ++i) {
        int n = 0;
        const double* xs = nullptr;
        const double* ys = nullptr;
        m_lines[i]->GetPoints(n, xs, ys);
        // A line without points gives no polygon, so positions in m_polygons can differ from area
        // numbers.
        if (n <= 0)
            continue;
        CFilledPolygon polygon;
        polygon.pattern = i < m_areaPatterns.size() ? m_areaPatterns[i] : -1;
        polygon.colour = i < m_areaColours.size() ? m_areaColours[i] : RGB(255, 255, 255);
        for (int k = 0; k < n; ++k)
            polygon.AddPoint(xs[k], ys[k]);
        m_polygons.push_back(polygon);
    }
    if (!m_showOverlaps)
        return;
    std::vector<CFilledPolygon> levels[4];
    // The levels are complete before any piece is appended, since m_polygons is itself the input
    // of the first one.
    IntersectLevel(m_polygons, levels[0], GetLevelColour(0), GetLevelPattern(0));
    for (int level = 1; level < 4; ++level)
        IntersectLevel(levels[level - 1], levels[level], GetLevelColour(level), GetLevelPattern(level));
    int n = 0;
    // Appended from the deepest level to the first, because DrawPolygons walks the overlaps
    // backwards. Changing one order without the other would bury the deeper levels.
    for (int level = 3; level >= 0; --level)
        m_polygons.insert(m_polygons.end(), levels[level].begin(), levels[level].end());
    // An empty level leaves the next one empty as well, so the count also names the highest level
    // in use.
    for (const auto& level : levels)
        n += level.empty() ? 0 : 1;
    UpdateLegendSeries(n);
    m_levelCount = n;
}

void CGEditableAreas::UpdateLegendSeries(int levels)
{
    if (!GetAttachedGraph())
        return;
    const std::string caption = LoadStringText(34014);
    auto name = [&](int level) { return caption + std::to_string(level); };
    // All four possible names are removed first, so entries of levels that no longer occur
    // disappear.
    for (int level = 1; level <= 4; ++level)
        PiRemoveSeries(name(level));
    for (int level = 1; level <= levels; ++level) {
        CTSeries series;
        if (PiGetSeries(name(level), series))
            continue;
        const long index = PiAddSeries(name(level), scPoint);
        CTSeries added = GetAttachedGraph()->GetSeries(index);
        // The point only makes the legend entry: hidden pointer, no colour.
        added.AddXY(0, 0, std::string(), clNone);
        added.SetPointerVisible(FALSE);
        // Legend names count from 1 and level colours from 0.
        added.SetColor(GetLevelColour(level - 1));
    }
}

int CGEditableAreas::DoOnBeforeDrawAxes(CGraph*)
{
    RebuildPolygons();
    DrawPolygons();
    return 1;
}

void CGEditableAreas::DrawPolygons()
{
    for (const CFilledPolygon& polygon : m_polygons)
        if (!polygon.overlap)
            DrawPolygon(polygon);
    // Going backwards paints the first level first and the deepest last, so the deepest ends up on
    // top.
    for (auto it = m_polygons.rbegin(); it != m_polygons.rend(); ++it)
        if (it->overlap)
            DrawPolygon(*it);
}

void CGEditableAreas::DrawPolygon(const CFilledPolygon& polygon)
{
    CGraph* graph = GetAttachedGraph();
    CDC* dc = graph ? graph->GetCanvas().GetHandleDC() : nullptr;
    if (!dc)
        return;
    const CTAxis bottom = graph->GetAxis(atBottom), left = graph->GetAxis(atLeft);
    std::vector<POINT> points(static_cast<size_t>(polygon.GetPointCount()));
    for (size_t i = 0; i < points.size(); ++i) {
        // Vertices are converted at each paint, so the areas follow zooming and scrolling of the
        // bottom and left axes.
        points[i].x = bottom.CalcXPosValue(polygon.GetX(static_cast<int>(i)));
        points[i].y = left.CalcYPosValue(polygon.GetY(static_cast<int>(i)));
    }
    if (points.empty())
        return;
    const CRect plot = graph->GetPlotRect();
    CTCanvas canvas = graph->GetCanvas();
    // Both early returns lie above this line; a return added below it would leave the canvas
    // clipped.
    canvas.ClipRectangle(plot.left + 2, plot.top + 1, plot.right, plot.bottom - 1);
    const int pattern = polygon.pattern;
    if (pattern > 5) {
        // The limit is written back to the public member, so a width of 0 reads as 1 after such a
        // paint.
        m_outlineWidth = std::clamp(m_outlineWidth, 1, 10);
        if (pattern == 7 || pattern == 8) {
            const int h = plot.Height() - 2;
            // Dashes scale with the plot: for h 400, pattern 7 gives 20 pixels and pattern 8 gives
            // 4, cut down from 4.8. The minimums of 10 and 2 keep them visible on small plots.
            const int dash = pattern == 7 ? std::max(10, static_cast<int>(h * 0.05))
                                          : std::max(2, static_cast<int>(h * 0.012));
            const int steps[4] = {dash, dash, dash, dash};
            CDashedLine line(dc, polygon.colour, polygon.colour, m_outlineWidth, steps);
            line.MoveTo(points[0].x, points[0].y);
            for (size_t i = 1; i < points.size(); ++i)
                line.LineTo(points[i].x, points[i].y);
            // Polygon closes its outline by itself, but the dashed line has to be led back to the
            // first vertex.
            line.LineTo(points[0].x, points[0].y);
        } else {
            CPen pen(PS_SOLID, m_outlineWidth, polygon.colour);
            CPen* oldPen = dc->SelectObject(&pen);
            // The empty brush leaves the inside unpainted, so whatever lies below stays visible.
            CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
            const int oldMode = dc->SetBkMode(TRANSPARENT);
            dc->Polygon(points.data(), static_cast<int>(points.size()));
            dc->SetBkMode(oldMode);
            dc->SelectObject(oldBrush);
            dc->SelectObject(oldPen);
        }
    } else if (!polygon.overlap || m_showOverlaps) {
        CBrush brush;
        if (pattern < 0)
            brush.CreateSolidBrush(polygon.colour);
        else
            brush.CreateHatchBrush(pattern, polygon.colour);
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        CPen* oldPen = dc->SelectObject(&pen);
        CBrush* oldBrush = dc->SelectObject(&brush);
        // With an opaque background mode, this white fills the gaps between hatch lines; a solid
        // brush is not affected.
        const COLORREF oldBack = dc->SetBkColor(RGB(255, 255, 255));
        dc->Polygon(points.data(), static_cast<int>(points.size()));
        dc->SetBkColor(oldBack);
        // The old brush and pen go back before the local ones are destroyed at the end of the
        // block.
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
    }
    canvas.UnClipRectangle();
}
