/*
 * Paints limit bands and limit lines over a chart for temperatures and for durations, each in two
 * passes. The pass before the axes fills coloured strips along a plot edge; the pass after the
 * chart is drawn adds lines and labels. Both passes start with BeginDrawing for the plot's pixel
 * bounds, then clip to the plot, and turn limits into pixels through the chart's axes.
 * Temperatures go through the value callback first, durations are laid out symmetrically around
 * m_centre.
 */
#include "kalvix/graph/ui/plugins/g_limits.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <cmath>
#include <cstdio>

CGLimits::~CGLimits()
{
    // The object owns m_spare; deleting a null pointer does nothing.
    delete m_spare;
}

double CGLimits::Converted(double value) const
{
    // The callback changes the local copy through the pointer, so the stored limits keep their
    // unit. Without a callback the value comes back unchanged.
    if (m_valueCallback)
        m_valueCallback(SValueConversion{0, &value});
    return value;
}

bool CGLimits::PlotPixels(CGraph* chart, long& xL, long& yT, long& xR, long& yB) const
{
    CTRect scale;
    // On failure the four outputs stay unset, so a caller must not read them after false.
    if (!chart || !GetAxesScaleRect(this, scale, TRUE))
        return false;
    const CTAxis bottom = chart->GetAxis(atBottom), left = chart->GetAxis(atLeft);
    xL = bottom.CalcXPosValue(scale.GetLeft());
    xR = bottom.CalcXPosValue(scale.GetRight());
    yT = left.CalcYPosValue(scale.GetTop());
    yB = left.CalcYPosValue(scale.GetBottom());
    return true;
}

void CGLimits::FillBox(CGraph* chart, long left, long top, long right, long bottom, COLORREF colour) const
{
    CDC* dc = chart->GetCanvas().GetHandleDC();
    if (!dc)
        return;
    // The four corners' box, its far edges left out as GDI fills do.
    CRect area(left, top, right, bottom);
    // On an inverted axis the upper limit can lie below the lower one, and FillRect paints nothing
    // for a rectangle whose bottom is above its top. A top of 80 and a bottom of 30 become 30 to
    // 80, filling rows 30 to 79.
    area.NormalizeRect();
    CBrush brush(colour);
    dc->FillRect(&area, &brush);
}

namespace {

// The clipping of every limit drawing: the plot shrunk by one pixel.
struct SLimitsClip
{
    // Kept as a member so that the destructor unclips the same canvas on every way out of the
    // drawing method.
    CTCanvas canvas;
    explicit SLimitsClip(CGraph* chart) : canvas(chart->GetCanvas())
    {
        const CRect plot = chart->GetPlotRect();
        canvas.ClipRectangle(plot.left + 1, plot.top + 1, plot.right - 1, plot.bottom - 1);
    }
    ~SLimitsClip() { canvas.UnClipRectangle(); }
};

// Changes the font for the canvas's later text, so both callers create a CCanvasStateSaver first
// and measure text afterwards.
void LimitsLabelFont(CTCanvas& canvas)
{
    CTFont font = canvas.GetFont();
    const std::string face = LoadStringText(34002);
    // An empty string from the table keeps the face the canvas already has.
    if (!face.empty())
        font.SetName(face);
    font.SetHeight(11);
    font.SetCharset(GetUICharSet());
}

} // namespace

// --- temperatures ------------------------------------------------------------------

int CGTempLimits::DoOnBeforeDrawAxes(CGraph* chart)
{
    long xL, yT, xR, yB;
    // When there is nothing to draw, Ready alone decides the result.
    if (!BeginDrawing(chart, xL, yT, xR, yB))
        return Ready(chart) ? 1 : 0;
    const SLimitsClip clip(chart);
    const CTAxis left = chart->GetAxis(atLeft);
    // The strip takes the rightmost hundredth of the plot: from 100 to 600 it starts at 595.
    const long x0 = static_cast<long>(xR - (xR - xL) * 0.01);
    // The order matters: the fail colour covers the whole strip, the outer range is painted over
    // it and the inner range over that. Reversed, the last fill would hide the others.
    FillBox(chart, x0, yT, xR, yB, m_failColour);
    FillBox(chart, x0, left.CalcYPosValue(Converted(m_upperOuter)), xR, left.CalcYPosValue(Converted(m_lowerOuter)),
            m_warningColour);
    FillBox(chart, x0, left.CalcYPosValue(Converted(m_upperInner)), xR, left.CalcYPosValue(Converted(m_lowerInner)),
            m_passColour);
    return 1;
}

int CGTempLimits::DoOnAfterDraw(CGraph* chart)
{
    long xL, yT, xR, yB;
    if (!BeginDrawing(chart, xL, yT, xR, yB))
        return Ready(chart) ? 1 : 0;
    const SLimitsClip clip(chart);
    CTCanvas canvas = chart->GetCanvas();
    const CCanvasStateSaver saver(canvas);
    const CTAxis left = chart->GetAxis(atLeft);
    // The order of these positions must match that of the texts below, as one index picks both.
    const long ys[4] = {left.CalcYPosValue(Converted(m_upperOuter)), left.CalcYPosValue(Converted(m_upperInner)),
                        left.CalcYPosValue(Converted(m_lowerInner)), left.CalcYPosValue(Converted(m_lowerOuter))};
    CTPen pen = canvas.GetPen();
    pen.SetStyle(psSolid);
    pen.SetColor(RGB(0, 0, 0));
    pen.SetVisible(TRUE);
    for (long y : ys)
        canvas.Line(xL, y, xR, y);
    LimitsLabelFont(canvas);
    canvas.SetBackMode(TRANSPARENT);
    const long h = canvas.TextHeight("M");
    const std::string* texts[4] = {&m_upperOuterText, &m_upperInnerText, &m_lowerInnerText, &m_lowerOuterText};
    // Each text sits on its line: with the line at 200 and a text height of 13, the text starts at
    // 187.
    for (int i = 0; i < 4; ++i)
        canvas.TextOut(xL + 10, ys[i] - h, *texts[i]);
    return 1;
}

// --- durations ----------------------------------------------------------------------

long CGTimeLimits::PixelAt(CGraph* chart, double offset) const
{
    // Whole milliseconds in 64 bits: times past 24.8 days stay right.
    const long long time = static_cast<long long>(static_cast<double>(m_centre.GetMilliseconds()) + offset);
    // The offset is in milliseconds from m_centre, negative to the left. Fractions are cut: a
    // centre of 10000 and an offset of -2.5 give 9997.
    return chart->GetAxis(atBottom).CalcXPosValue(static_cast<double>(time));
}

int CGTimeLimits::DoOnBeforeDrawAxes(CGraph* chart)
{
    long xL, yT, xR, yB;
    if (!BeginDrawing(chart, xL, yT, xR, yB))
        return Ready(chart) ? 1 : 0;
    const SLimitsClip clip(chart);
    const long ys = static_cast<long>(yT + (yB - yT) * 0.03);
    // The limits are whole durations, so half of each lies on either side of the centre: 60000 ms
    // reaches from -30000 to +30000.
    const double outerMax = static_cast<double>(m_outerMaximum.GetMilliseconds()) / 2;
    const double outerMin = static_cast<double>(m_outerMinimum.GetMilliseconds()) / 2;
    const double innerMax = static_cast<double>(m_innerMaximum.GetMilliseconds()) / 2;
    const double innerMin = static_cast<double>(m_innerMinimum.GetMilliseconds()) / 2;
    FillBox(chart, xL, yT, xR, ys, m_failColour);
    // With outer limits of 10 and 60 s and inner ones of 20 and 50 s, the warning colour covers 5
    // to 30 s on both sides, and the pass colour then replaces it from 10 to 25 s. The middle 5 s
    // on either side keep the fail colour, as a duration ending there is too short.
    FillBox(chart, PixelAt(chart, -outerMax), yT, PixelAt(chart, -outerMin), ys, m_warningColour);
    FillBox(chart, PixelAt(chart, outerMin), yT, PixelAt(chart, outerMax), ys, m_warningColour);
    FillBox(chart, PixelAt(chart, -innerMax), yT, PixelAt(chart, -innerMin), ys, m_passColour);
    FillBox(chart, PixelAt(chart, innerMin), yT, PixelAt(chart, innerMax), ys, m_passColour);
    return 1;
}

int CGTimeLimits::DoOnAfterDraw(CGraph* chart)
{
    long xL, yT, xR, yB;
    if (!BeginDrawing(chart, xL, yT, xR, yB))
        return Ready(chart) ? 1 : 0;
    const SLimitsClip clip(chart);
    CTCanvas canvas = chart->GetCanvas();
    const CCanvasStateSaver saver(canvas);
    CTPen pen = canvas.GetPen();
    pen.SetVisible(TRUE);
    pen.SetStyle(psSolid);
    const double height = static_cast<double>(yB - yT);
    // Levels 40, 50, 60 and 70 % down: outer minimum, inner minimum, inner maximum, outer maximum.
    const CMilliseconds* widths[4] = {&m_outerMinimum, &m_innerMinimum, &m_innerMaximum, &m_outerMaximum};
    long levels[4];
    for (int i = 0; i < 4; ++i) {
        // For a plot from 100 to 500 the levels are 260, 300, 340 and 380.
        levels[i] = static_cast<long>(yT + height * (0.4 + 0.1 * i));
        const double half = static_cast<double>(widths[i]->GetMilliseconds()) / 2;
        const long x1 = PixelAt(chart, -half), x2 = PixelAt(chart, half);
        const long level = levels[i];
        pen.SetColor(RGB(0, 0, 0));
        canvas.Line(x1, yT, x1, level);
        canvas.Line(x2, yT, x2, level);
        // A COLORREF holds blue in its high byte, so this is blue, not red.
        pen.SetColor(0xff0000);
        // The arrowheads have their tips on the two vertical lines and open inwards; the shaft
        // joins them 5 pixels above the lines' lower ends.
        canvas.Line(x1, level - 5, x1 + 5, level - 10);
        canvas.Line(x1, level - 5, x1 + 5, level);
        canvas.Line(x2, level - 5, x2 - 5, level - 10);
        canvas.Line(x2, level - 5, x2 - 5, level);
        canvas.Line(x1, level - 5, x2, level - 5);
    }
    canvas.GetBrush().SetColor(RGB(255, 255, 255));
    canvas.GetBrush().SetStyle(bsSolid);
    canvas.SetBackColor(RGB(255, 255, 255));
    canvas.SetBackMode(TRANSPARENT);
    LimitsLabelFont(canvas);
    pen.SetColor(RGB(0, 0, 0));
    // Measured after the label font is set, since the boxes are sized from it.
    const long h = canvas.TextHeight("M"), s = h / 2;
    const SPixelBox box = GetPixelChartBox(chart);
    const long centre = PixelAt(chart, 0);
    // Running from the lowest level up leaves the upper label on top where boxes overlap in a low
    // plot.
    for (int i = 3; i >= 0; --i) {
        char text[12];
        std::snprintf(text, sizeof text, "%d", i + 1);
        const long w = canvas.TextWidth(text), x = centre - w / 2, level = levels[i];
        // The box leaves 4 pixels beside the text and is centred roughly on the arrow's shaft:
        // with a level of 260 and a text height of 14 it spans 247 to 263, and the text starts at
        // 248.
        const CPoint a(x - 4, level - s - 6), b(x + w + 4, level - s - 6), c(x + w + 4, level - s + h - 4),
            d(x - 4, level - s + h - 4);
        // The plane must come before the text, which it would otherwise cover.
        canvas.PlaneWithZ(a, b, c, d, box.back);
        canvas.Line(x - 4, level - s - 6, x - 4, level - s + h - 4);
        canvas.TextOut(x, level - s - 5, text);
    }
    return 1;
}
