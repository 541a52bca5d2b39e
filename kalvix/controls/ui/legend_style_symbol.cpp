/*
 * Turns a place in a style list into a style id and draws that id's sample into a rectangle.
 * DrawLegendStyleSymbol works in offsets from the rectangle's top left corner and chooses its
 * lines by id, the hatch ids sharing two small helpers. The coloured pen is selected for the
 * symbol alone, so that DrawRectangleOutline afterwards uses the pen the caller had selected.
 */
#include "kalvix/controls/ui/legend_style_symbol.h"

#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>

namespace {

// A style's index is its position here, so the order must stay as it is although the ids do not
// rise evenly: index 7 gives 24149 and index 8 gives 24130.
constexpr UINT kLegendStyleIds[] = {24117, 24118, 24119, 24120, 24121, 24122, 24123, 24149, 24130, 24150};

int Cut(double value)
{
    return static_cast<int>(value);
}

} // namespace

UINT GetLegendStyleId(int styleIndex)
{
    if (styleIndex < 0 || styleIndex >= static_cast<int>(std::size(kLegendStyleIds)))
        return static_cast<UINT>(styleIndex);
    return kLegendStyleIds[styleIndex];
}

void DrawRectangleOutline(CDC* dc, int left, int top, int right, int bottom)
{
    if (dc == nullptr)
        return;
    dc->MoveTo(left, top);
    dc->LineTo(right, top);
    dc->LineTo(right, bottom);
    dc->LineTo(left, bottom);
    dc->LineTo(left, top);
}

void DrawLegendStyleSymbol(CDC* dc, const CRect& rect, UINT styleId, COLORREF colour)
{
    if (dc == nullptr)
        return;
    const int l = rect.left;
    const int t = rect.top;
    const int w = rect.Width();
    const int h = rect.Height();
    CPen pen(PS_SOLID, 2, colour);
    CPen* previous = dc->SelectObject(&pen);
    // Offsets are cut to whole units before the corner is added: 0.3 * h with h = 15 is 4.5 and
    // gives 4.
    auto line = [dc, l, t](double x1, double y1, double x2, double y2) {
        dc->MoveTo(l + Cut(x1), t + Cut(y1));
        dc->LineTo(l + Cut(x2), t + Cut(y2));
    };
    // The two diagonals of the rising and the falling hatch, their ends held
    // inside the rectangle.
    auto rising = [&] {
        // In a rectangle of 20 by 20 the two lines run from (0, 8) to (13, 20) and from (4, 0) to
        // (20, 16). The max stops the first from starting above the top edge when 0.6 * w exceeds
        // h.
        line(0, std::max(0.0, h - 0.6 * w), 0.6 * w + 1, h);
        line(w - 0.8 * h, 0, w, std::min<double>(h, 0.8 * h));
    };
    auto falling = [&] {
        line(0, 0.8 * h, std::min<double>(w, 0.8 * h), 0);
        line(w - 0.6 * w, h, w, std::max(0.0, h - 0.6 * w));
    };
    bool outline = true;
    switch (styleId) {
    case 24117: {
        CBrush fill(colour);
        dc->FillRect(&rect, &fill);
        break;
    }
    case 24118:
        line(0, 0.3 * h, w, 0.3 * h);
        line(0, 0.7 * h, w, 0.7 * h);
        break;
    case 24119:
        line(0.3 * w, 0, 0.3 * w, h);
        line(0.7 * w, 0, 0.7 * w, h);
        break;
    case 24120:
        rising();
        break;
    case 24121:
        falling();
        break;
    case 24122:
        line(0, 0.4 * h, w, 0.4 * h);
        line(0.3 * w, 0, 0.3 * w, h);
        line(0.7 * w, 0, 0.7 * w, h);
        break;
    case 24123:
        rising();
        falling();
        break;
    case 24130:
        line(0, h / 2.0, w / 3.0, h / 2.0);
        line(w / 2.0, h / 2.0, w / 2.0 + w / 3.0, h / 2.0);
        outline = false;
        break;
    case 24149:
        line(0, h / 2.0, w, h / 2.0);
        outline = false;
        break;
    case 24150:
        // Four dashes with equal gaps: at w = 80 they start at 0, 20, 40 and 60 and are 10 long.
        for (const double start : {0.0, w / 4.0, w / 2.0, 3.0 * w / 4.0})
            line(start, h / 2.0, start + w / 8.0, h / 2.0);
        outline = false;
        break;
    default:
        break;
    }
    dc->SelectObject(previous);
    if (outline)
        DrawRectangleOutline(dc, rect.left, rect.top, rect.right, rect.bottom);
}
