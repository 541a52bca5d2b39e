// The oven drawings of the plug-in utilities: zones with their names, set
// points and shading, and the mimic pictures along a bar.
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/tools/transparent_drawing.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/mimic.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/canvas.h"
#include "platform/chart/graph.h"
#include "platform/chart/graph_plugin.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>
#include <vector>

SMimicBarItem::SMimicBarItem() = default;

// Copies the pen, brush and font states by value, with the back mode and alignment, so that later
// changes made through the canvas's handles can't reach the saved set.
CCanvasStateSaver::CCanvasStateSaver(CTCanvas canvas)
    : m_canvas(canvas), m_pen(*canvas.GetPen().GetState()), m_brush(*canvas.GetBrush().GetState()),
      m_font(*canvas.GetFont().GetState()), m_backMode(canvas.GetBackMode()), m_align(canvas.GetTextAlign())
{
}

// Writes the saved states back in place through GetState(), so the canvas's own pen, brush and
// font change back. The clip rectangle isn't part of the saved state, which is why DrawOvenZones
// has to unclip by itself.
CCanvasStateSaver::~CCanvasStateSaver()
{
    *m_canvas.GetPen().GetState() = m_pen;
    *m_canvas.GetBrush().GetState() = m_brush;
    *m_canvas.GetFont().GetState() = m_font;
    m_canvas.SetBackMode(m_backMode);
    m_canvas.SetTextAlign(m_align);
}

// Gives the chart box in whole pixels, dropping fractions. Without a graph, or when the graph has
// no box to give, the four sides keep the values of a new SPixelBox.
SPixelBox GetPixelChartBox(const CGraph* graph)
{
    SPixelBox pixels;
    CTRect box;
    if (graph && graph->GetChartBox(box, pixels.front, pixels.back)) {
        pixels.left = static_cast<long>(box.GetLeft());
        pixels.top = static_cast<long>(box.GetTop());
        pixels.right = static_cast<long>(box.GetRight());
        pixels.bottom = static_cast<long>(box.GetBottom());
    }
    return pixels;
}

// The run's own speed wins, then the recipe's. A result of 0 can also mean that neither source was
// there, so test it before dividing by it.
double GetRunLineSpeed(const CVekfile* run, const CProcessFile* process)
{
    double speed = 0;
    if (run && run->GetLineSpeed(speed, 0))
        return speed;
    if (process && process->GetRecipe())
        return process->GetRecipe()->GetLineSpeed().GetSpeed(0);
    return 0;
}
SMimicBarItem::~SMimicBarItem() = default;

namespace {

// The zone goes to the converter as a negative index, -1 - zoneIndex, so zone 0 becomes -1 and
// zone 2 becomes -3 and neither can be taken for an index counted from 0. The converter works in
// place through the pointer to the local value.
double ConvertTemperature(const ValueConverter* converter, int zoneIndex, double celsius)
{
    double value = celsius;
    ConvertValue(converter, SValueConversion{-1 - zoneIndex, &value});
    return value;
}

// Fills a strip straight on the device context, past the chart canvas. Its colour depends on the
// back wall: grey on a white wall, white on any other, so that the strip stands out. An empty or
// reversed strip draws nothing.
void ShadeStrip(CGraph* graph, long left, long top, long right, long bottom)
{
    CDC* dc = graph->GetCanvasDC();
    if (!dc || right <= left)
        return;
    const COLORREF fill = graph->GetBackWallColor() == RGB(255, 255, 255) ? RGB(0xD0, 0xD0, 0xD0) : RGB(255, 255, 255);
    CPen pen(PS_SOLID, 1, RGB(0x80, 0x80, 0x80));
    CBrush brush(fill);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const POINT points[4] = {{static_cast<LONG>(left), static_cast<LONG>(top)},
                             {static_cast<LONG>(right), static_cast<LONG>(top)},
                             {static_cast<LONG>(right), static_cast<LONG>(bottom)},
                             {static_cast<LONG>(left), static_cast<LONG>(bottom)}};
    dc->Polygon(points, 4);
    dc->SetBkMode(oldMode);
    // The old pen and brush must be selected back before the local ones are destroyed, since GDI
    // objects may not be deleted while a device context holds them.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    graph->update();
}

// The CTPen is a handle to the canvas's pen, so these settings stay in force after the call, until
// something else changes them or a CCanvasStateSaver puts the old state back.
void ApplyPen(CTCanvas& canvas, COLORREF colour, int width, int style)
{
    CTPen pen = canvas.GetPen();
    pen.SetColor(colour);
    pen.SetWidth(width);
    pen.SetStyle(style);
    pen.SetVisible(TRUE);
}

} // namespace

// Walks the zones from left to right and for each draws the label, the set points, the boundary
// lines and the shading, in that order. Returns 0 without a graph, an oven or zone windows, and 1
// as soon as one zone is wider than nothing in pixels, even if it lies outside the box.
int CGPluginUtils::DrawOvenZones(CGraphPlugin* plugin, const ValueConverter* valueConverter, CVekfile* run,
                                 BOOL drawSetPoints, BOOL useZoneNames, BOOL verticalNames, BOOL allZones,
                                 COLORREF penColour, int penWidth, int penStyle, const CProbeColors* firstPalette,
                                 const CProbeColors* secondPalette, BOOL keepCanvasPen, long offset,
                                 const CTRect& box, long frontDepth, long backDepth, BOOL shadeZones,
                                 BOOL shadeHeated, BOOL shadeUnheated, BOOL setPointLabels, BOOL drawSecond,
                                 BOOL drawFirst)
{
    CGraph* graph = plugin ? plugin->GetAttachedGraph() : nullptr;
    CProcessFile* process = run ? run->GetProcessFile() : nullptr;
    COven* oven = process ? process->GetOven() : nullptr;
    if (!graph || !oven)
        return 0;
    const CRecipe* recipe = process->GetRecipe();
    // The recipe is optional: without it labels and set points are left out, while boundaries and
    // shading are still drawn.
    const COvenSettings* settings = recipe ? &recipe->GetOvenSettings() : nullptr;
    std::vector<CZoom> windows;
    if (!run->GetZoneWindows(windows, 0) || windows.empty())
        return 0;

    const CTAxis bottomAxis = graph->GetAxis(atBottom);
    const CTAxis leftAxis = graph->GetAxis(atLeft);
    CTCanvas canvas = graph->GetCanvas();
    // Has to be made before the font, back mode and pen are changed below, because its destructor
    // restores what it finds here.
    CCanvasStateSaver saver(canvas);
    CTFont font = canvas.GetFont();
    font.SetCharset(GetUICharSet());
    font.SetColor(RGB(0, 0, 0));
    canvas.SetBackMode(TRANSPARENT);
    if (!keepCanvasPen)
        ApplyPen(canvas, penColour, penWidth, penStyle);
    const CRect chart = graph->GetPlotRect();
    canvas.ClipRectangle(chart.left + 1, chart.top + 1, chart.right - 1, chart.bottom - 1);
    const long textHeight = canvas.TextHeight("M");

    const long left = static_cast<long>(box.GetLeft());
    const long right = static_cast<long>(box.GetRight());
    const long top = static_cast<long>(box.GetTop());
    const long bottom = static_cast<long>(box.GetBottom());
    // With keepCanvasPen the zones are moved so that time 0 falls on the pixel in offset: if the
    // axis puts time 0 at 80 and offset is 200, the shift is 120. Otherwise offset is ignored.
    const long shift = keepCanvasPen ? offset - bottomAxis.CalcXPosValue(0.0) : 0;
    // The range includes both ends. Zone 0 takes part only with allZones; otherwise counting
    // starts at 1.
    const int first = allZones ? 0 : 1;
    const int last = allZones ? oven->GetZoneCount(1, 1) : oven->GetZoneCount(0, 1);
    int processed = 0;
    for (int index = first; index <= last; ++index) {
        // Windows are counted from 0 whatever the first zone is: with first at 1, zone 3 uses
        // windows[2]. The size test ends the loop when there are fewer windows than zones.
        const size_t k = static_cast<size_t>(index - first);
        if (k >= windows.size())
            break;
        const long x1 = bottomAxis.CalcXPosValue(windows[k].GetStartTime().GetMillisecondsAsDouble()) + shift;
        const long x2 = bottomAxis.CalcXPosValue(windows[k].GetEndTime().GetMillisecondsAsDouble()) + shift;
        // A zone that shrinks to one pixel column is skipped and not counted. This also lets the
        // boundary loop below tell the two ends apart by comparing x with x2.
        if (x1 == x2)
            continue;
        ++processed;
        const CZone* zone = oven->GetZone(index);
        // Only the text and set points depend on this overlap test; the boundary lines check each
        // x for themselves.
        if (x2 >= left && x1 <= right) {
            const int heated = oven->GetHeatedZoneNumber(index);
            if ((drawSetPoints || useZoneNames) && valueConverter && settings && heated >= 0) {
                std::string label;
                if (useZoneNames && zone)
                    label = zone->GetName().GetString();
                // Used when names are off or the zone's name is empty. Heated numbers start at 0,
                // so number 0 reads "#1"; a zone with a negative number gets no label.
                if (label.empty())
                    label = "#" + std::to_string(heated + 1);
                const long width = canvas.TextWidth(label);
                if (verticalNames) {
                    // Turned text runs along the height, so its width is measured against the box
                    // height rather than the zone width. A label that doesn't fit is left out, not
                    // cut.
                    if (width < bottom - top) {
                        // Text turned by 90 degrees reads upwards, so right alignment puts its end
                        // at the top and lets the label hang down into the box.
                        canvas.SetTextAlign(TA_RIGHT);
                        canvas.RotateLabel3D(x1 + 2, top + 3, backDepth, label, 90);
                        canvas.SetTextAlign(TA_LEFT);
                    }
                } else if (width < x2 - x1) {
                    canvas.SetTextAlign(TA_LEFT);
                    canvas.TextOut3D(x1 + 3, top, backDepth, label);
                }
            }
            CDegreesC firstPoint, secondPoint;
            int timed = 0;
            // GetZoneSettings fills timed and both set points, so it must stay ahead of the test
            // on timed. Zones with a non-zero timed value get no set point lines.
            if (settings && settings->GetZoneSettings(index, firstPoint, secondPoint, timed) && timed == 0 &&
                drawSetPoints && firstPalette && secondPalette) {
                // Set point lines are cut to the box: a zone from 50 to 300 in a box from 100 to
                // 250 gives a line from 100 to 250.
                const long from = std::max(x1, left);
                const long to = std::min(x2, right);
                const double secondC = secondPoint.GetValue(1);
                const double firstC = firstPoint.GetValue(1);
                struct SPoint { double celsius; BOOL draw; const CProbeColors* palette; bool above; };
                // When both set points are equal the first is dropped, so that the same line isn't
                // drawn twice. The above flag puts the second point's text over its line and the
                // first point's under it, which keeps the texts apart when the lines are close.
                const SPoint points[2] = {{secondC, drawSecond, firstPalette, true},
                                          {firstC, drawFirst && !IsEqualDouble(firstC, secondC), secondPalette, false}};
                for (const SPoint& point : points) {
                    if (!point.draw)
                        continue;
                    // The height comes from the converted value, while the text below is formatted
                    // from the unconverted Celsius value. A set point outside the box is left out
                    // rather than moved to its edge.
                    const long y = leftAxis.CalcYPosValue(ConvertTemperature(valueConverter, index, point.celsius));
                    if (y < top || y > bottom)
                        continue;
                    const CTPen savedPen = canvas.GetPen();
                    // Taken as a copy, because the handle follows the pen. Putting it back keeps
                    // the probe colour out of the boundary lines, above all with keepCanvasPen,
                    // where ApplyPen doesn't run.
                    const ChartPenState before = *savedPen.GetState();
                    canvas.GetPen().SetColor(point.palette->GetProbeColour(static_cast<int>(k), -1));
                    canvas.LineWithZ(from, y, to, y, backDepth);
                    *canvas.GetPen().GetState() = before;
                    if (setPointLabels && m_formatter) {
                        const std::string text = m_formatter->FormatDegreesC(point.celsius);
                        const long width = canvas.TextWidth(text);
                        // The text ends 3 pixels before the zone's right end: in a zone from 100
                        // to 160, a text 40 wide starts at 117.
                        if (width + 3 < x2 - x1) {
                            canvas.SetTextAlign(TA_LEFT);
                            canvas.TextOut3D(x2 - width - 3, point.above ? y - textHeight : y + 1, backDepth, text);
                        }
                    }
                }
            }
        }
        if (!keepCanvasPen)
            ApplyPen(canvas, penColour, penWidth, penStyle);
        // The last zone is the end of the range or of the windows, whichever comes first. It alone
        // draws its right end; for the others that line is left to the start of the next zone.
        const bool lastZone = index == last || k + 1 == windows.size();
        for (const long x : {x1, x2}) {
            if (x == x2 && !lastZone)
                break;
            // Boundaries lying exactly on the box edges are not drawn. The others run along the
            // floor from front to back and then up the back wall.
            if (left < x && x < right) {
                canvas.MoveTo3D(x, bottom, frontDepth);
                canvas.LineTo3D(x, bottom, backDepth);
                canvas.LineTo3D(x, top, backDepth);
            }
        }
        if (shadeZones && zone) {
            const bool isHeated = zone->IsHeated() != 0;
            if ((isHeated && shadeHeated) || (!isHeated && shadeUnheated)) {
                // An unheated zone at either end is stretched to the box edge: a first zone from
                // 120 to 180 in a box starting at 100 is shaded from 100 to 180.
                long from = x1, to = x2;
                if (!isHeated && index == first)
                    from = std::min(from, left);
                if (!isHeated && lastZone)
                    to = std::max(to, right);
                ShadeStrip(graph, from, top, to, bottom);
            }
        }
    }
    canvas.UnClipRectangle();
    return processed > 0 ? 1 : 0;
}

// Places each mimic by the time at which the product reaches it and keeps the prepared bitmaps in
// the caller's cache for later calls. Returns true once a mimic's place falls within the bar.
bool CGPluginUtils::DrawMimics(CGraphPlugin* plugin, CVekfile* run, int, const CTRect& bar, BOOL small,
                               CMimicBarCache& cache)
{
    CGraph* graph = plugin ? plugin->GetAttachedGraph() : nullptr;
    CProcessFile* process = run ? run->GetProcessFile() : nullptr;
    COven* oven = process ? process->GetOven() : nullptr;
    if (!graph || !oven)
        return false;
    CDC* dc = graph->GetCanvasDC();
    if (!dc)
        return false;
    // s is the side used for placing a picture and h its half. small changes the placing but not
    // the bitmap, so the cache key doesn't need it.
    const long s = small ? 12 : 24;
    const long h = s / 2;
    // Widened by h because x below is a left edge: with s at 24 and the bar starting at 100, a
    // mimic centred on that start has x at 88 and still passes.
    const long from = static_cast<long>(bar.GetLeft()) - h;
    const long to = static_cast<long>(bar.GetRight()) + h;
    // Timed ovens, apart from type code 2, hold a time in the mimic itself. For the others the
    // position is turned into a time, which needs the timed zones gathered here.
    const bool timedOven = IsTimedOvenType(oven->GetOvenTypeCode()) && oven->GetOvenTypeCode() != 2;
    std::vector<CZoom> timedZones;
    if (!timedOven)
        run->GetTimedZoneZooms(timedZones, 0, false);
    const CTAxis bottomAxis = graph->GetAxis(atBottom);
    bool drawn = false;
    for (int i = 0; i < oven->GetMimicCount(); ++i) {
        const CMimic* mimic = oven->GetMimic(i);
        if (!mimic || !mimic->m_picture.GetBitmap())
            continue;
        CMilliseconds time = mimic->GetTime();
        // The oven's entrance is the run's start (a line of one speed gives
        // no time for it): a mimic there, where a new one is put, is drawn
        // at time 0.
        if (!timedOven && !run->DistanceToTime(mimic->GetPosition(), time, timedZones)) {
            // A mimic elsewhere that has no time has no place on the axis and is skipped.
            if (mimic->GetPosition().GetMillimeters() != 0.0)
                continue;
            time = CMilliseconds(0);
        }
        const long x = bottomAxis.CalcXPosValue(time.GetMillisecondsAsDouble()) - h;
        const int orientation = mimic->GetPlacement();
        // For a bar from 100 to 140 and s at 24, placement 0 gives y 108 (centred), 2 gives 76
        // (above the bar), 3 gives 116 (resting on the bottom) and any other value 100. Only 0 and
        // 2 turn the picture.
        int turn = 0;
        long y = static_cast<long>(bar.GetTop());
        if (orientation == 0) {
            y = static_cast<long>((bar.GetTop() + bar.GetBottom()) / 2) - h;
            turn = 1;
        } else if (orientation == 2) {
            y = static_cast<long>(bar.GetTop()) - s;
            turn = 2;
        } else if (orientation == 3) {
            y = static_cast<long>(bar.GetBottom()) - s;
        }
        if (x < from || x > to)
            continue;
        drawn = true;
        const COLORREF transparent = mimic->m_picture.GetCornerColour();
        const std::string name = mimic->m_picture.GetName().GetString();
        // The orientation belongs to the key because the cached bitmap is already turned. Mimics
        // that share a name and a placement share one bitmap.
        const auto found = std::find_if(cache.begin(), cache.end(), [&](const auto& item) {
            return item->orientation == orientation && item->name == name;
        });
        if (found != cache.end()) {
            DrawTransparentBitmap(dc, (*found)->bitmap.get(), static_cast<int>(x), static_cast<int>(y), transparent);
            continue;
        }
        const std::unique_ptr<CBitmap> full = BitmapFromDib(mimic->m_picture.GetBitmap(), nullptr);
        std::unique_ptr<CBitmap> half = HalveBitmap(full.get(), transparent);
        // Nothing is cached on failure, so the next call tries again.
        if (!half)
            continue;
        if (turn != 0)
            half = RotateBitmap(half.get(), turn);
        DrawTransparentBitmap(dc, half.get(), static_cast<int>(x), static_cast<int>(y), transparent);
        auto item = std::make_unique<SMimicBarItem>();
        item->name = name;
        item->orientation = orientation;
        // The move empties half, so the drawing above has to come first.
        item->bitmap = std::move(half);
        cache.push_back(std::move(item));
    }
    graph->update();
    return drawn;
}
