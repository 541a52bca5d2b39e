/*
 * Paints a numbered badge and full-width text bands over the finished chart. The constructor makes
 * two bold fonts whose heights come from language strings, and the labels are copied into a list
 * that the drawing pass walks in the order they were added. Drawing runs after the chart's own,
 * directly on its device context, so it puts back the fonts, colours, modes, brush and pen it
 * changes.
 */
#include "kalvix/graph/ui/plugins/g_special_controls.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "platform/afx/afxstring.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::unique_ptr<CFont> SpecialControlsFont(int height)
{
    auto font = std::make_unique<CFont>();
    const std::string face = LoadStringText(34002);
    font->CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, GetUICharSet(), OUT_DEFAULT_PRECIS, 0, DEFAULT_QUALITY, 0,
                     CString(face.c_str()));
    return font;
}

} // namespace

int CGSpecialControls::FontHeightFrom(const std::string& text)
{
    // Text that does not start with a number reads as 0 and so gets the default. "16" gives 16,
    // while "24" gives 12.
    const int height = std::atoi(text.c_str());
    return height < 8 || height > 20 ? 12 : height;
}

CGSpecialControls::CGSpecialControls()
    : CGraphPlugin("CGSpecialControls"), m_badgeHeight(FontHeightFrom(LoadStringText(34022))),
      m_labelHeight(FontHeightFrom(LoadStringText(34021)))
{
    m_badgeFont = SpecialControlsFont(m_badgeHeight);
    m_labelFont = SpecialControlsFont(m_labelHeight);
}

CGSpecialControls::~CGSpecialControls() = default;

void CGSpecialControls::AddLabel(const SChartLabel* label)
{
    // The label is copied, so the caller keeps its own object; null is ignored.
    if (label)
        m_labels.push_back(*label);
}

int CGSpecialControls::DoOnAfterDraw(CGraph* chart)
{
    if (!chart || !IsAttached() || !IsEnabled() || !IsVisible())
        return 0;
    Draw(chart);
    return 1;
}

void CGSpecialControls::Draw(CGraph* chart)
{
    CTCanvas canvas = chart->GetCanvas();
    CDC* dc = canvas.GetHandleDC();
    if (!dc)
        return;
    const int rop = dc->SetROP2(R2_COPYPEN);
    const CRect area = chart->GetChartRect();
    canvas.ClipRectangle(area.left, area.top, area.right, area.bottom);
    const long left = area.left + 1, right = area.left + area.Width() - 3;
    const long top = area.top, bottom = top + area.Height();
    // These are copies of the state, not references, because the canvas brush and pen are changed
    // for the badge and written back at the end.
    const ChartBrushState brush = *canvas.GetBrush().GetState();
    const ChartPenState pen = *canvas.GetPen().GetState();
    // The size of a text wrapped within the band's width.
    auto measure = [&](const std::string& text, long rectTop, long& w, long& h) {
        w = h = 0;
        if (text.empty())
            return;
        RECT r{static_cast<LONG>(left), static_cast<LONG>(rectTop), static_cast<LONG>(right),
               static_cast<LONG>(bottom)};
        // DT_CALCRECT draws nothing and just fits the rectangle to the text, using the font
        // selected in the context. The font must therefore be selected before measure is called.
        dc->DrawText(CString(text.c_str()), &r, DT_CALCRECT | DT_WORDBREAK);
        w = r.right - r.left;
        h = r.bottom - r.top;
    };
    // A negative number hides the badge even when it is switched on.
    if (m_showBadge && m_badgeNumber >= 0) {
        canvas.GetBrush().SetColor(RGB(255, 255, 255));
        canvas.GetBrush().SetStyle(bsSolid);
        canvas.GetPen().SetColor(RGB(0, 0, 0));
        canvas.GetPen().SetVisible(TRUE);
        canvas.Ellipse(3, 3, 23, 23);
        CFont* oldFont = dc->SelectObject(m_badgeFont.get());
        char text[16];
        std::snprintf(text, sizeof text, "%d", m_badgeNumber);
        long w = 0, h = 0;
        measure(text, 1, w, h);
        // The circle spans 3 to 23, so its centre is at 13. A text 7 wide and 12 high starts at 13
        // - 3 = 10 and 13 - 6 = 7.
        RECT r{static_cast<LONG>(13 - static_cast<long>(w * 0.5)), static_cast<LONG>(13 - static_cast<long>(h * 0.5)),
               0, 0};
        r.right = r.left + static_cast<LONG>(w);
        r.bottom = r.top + static_cast<LONG>(h);
        const COLORREF oldColour = dc->SetTextColor(RGB(0, 0, 0));
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        dc->DrawText(CString(text), &r, DT_WORDBREAK);
        dc->SetBkMode(oldMode);
        dc->SetTextColor(oldColour);
        dc->SelectObject(oldFont);
    }
    if (!m_labels.empty()) {
        CFont* oldFont = dc->SelectObject(m_labelFont.get());
        const COLORREF oldColour = dc->GetTextColor();
        const COLORREF oldBack = dc->GetBkColor();
        const int oldMode = dc->GetBkMode();
        for (const SChartLabel& label : m_labels) {
            long w = 0, h = 0;
            measure(label.text, 0, w, h);
            // With top 0, bottom 400 and a text 20 high, placement 8 gives 372, placement 4 gives
            // 190 and other values leave 0. Labels with the same placement cover one another, the
            // later one on top.
            long y = 0;
            if (label.placement == 8)
                y = bottom - h - 8;
            else if (label.placement == 4)
                y = top + static_cast<long>((bottom - top) * 0.5) - h / 2;
            CBrush band(label.backColour);
            CBrush* oldBrush = dc->SelectObject(&band);
            dc->Rectangle(static_cast<int>(left), static_cast<int>(y), static_cast<int>(right), static_cast<int>(y + h));
            // The band brush is a local object and must leave the context before it is destroyed
            // at the end of the pass.
            dc->SelectObject(oldBrush);
            RECT r;
            // Centres the text's box in the band: with left 1, right 597 and a width of 100 it
            // starts at 1 - 50 + 298 = 249.
            r.left = static_cast<LONG>(left - static_cast<long>(w * 0.5) + static_cast<long>((right - left) * 0.5));
            r.top = static_cast<LONG>(y);
            r.right = r.left + static_cast<LONG>(w);
            r.bottom = r.top + static_cast<LONG>(h);
            dc->SetTextColor(label.textColour);
            dc->SetBkMode(TRANSPARENT);
            dc->DrawText(CString(label.text.c_str()), &r, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
        }
        dc->SetTextColor(oldColour);
        dc->SetBkColor(oldBack);
        dc->SetBkMode(oldMode);
        dc->SelectObject(oldFont);
    }
    dc->SetROP2(rop);
    *canvas.GetBrush().GetState() = brush;
    *canvas.GetPen().GetState() = pen;
    canvas.UnClipRectangle();
}
