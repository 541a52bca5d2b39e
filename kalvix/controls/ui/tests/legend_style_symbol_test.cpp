// The legend symbols of the fill and line styles and the filled tick and
// cross: what each style draws where, the ends held inside the rectangle,
// and the outline that the fill styles close with.
#include "kalvix/controls/ui/legend_style_symbol.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>
#include <QImage>

#include <vector>

namespace legend_style_symbol_test {

constexpr unsigned kRed = 0xFF0000u;
constexpr unsigned kWhite = 0xFFFFFFu;
constexpr unsigned kBlack = 0x000000u;

struct SPoint
{
    int x;
    int y;
    unsigned colour;
};

// Draws into a white picture with a black pen selected, as a legend does.
struct SSymbolPicture
{
    QImage image{200, 100, QImage::Format_RGB32};
    SSymbolPicture()
    {
        kalvix::ui::test::App();
        image.fill(Qt::white);
    }
    void Draw(UINT style, const CRect& rect)
    {
        CDC dc(&image);
        CPen black(PS_SOLID, 1, RGB(0, 0, 0));
        CPen* previous = dc.SelectObject(&black);
        DrawLegendStyleSymbol(&dc, rect, style, RGB(255, 0, 0));
        dc.SelectObject(previous);
        dc.Flush();
    }
    unsigned Pixel(int x, int y) const { return image.pixel(x, y) & 0xFFFFFFu; }
    // Red pixels outside the rectangle grown by one (the pen's half width).
    int RedOutside(const CRect& rect) const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (Pixel(x, y) == kRed && (x < rect.left - 1 || x > rect.right + 1 || y < rect.top - 1 || y > rect.bottom + 1))
                    ++n;
        return n;
    }
    int Red() const { return RedOutside(CRect(10000, 10000, -10000, -10000)); }
};

TEST(LegendStyleSymbols, TheListsPlacesNameTheirStyles)
{
    const std::vector<std::pair<int, UINT>> cases = {{0, 24117}, {3, 24120}, {6, 24123}, {7, 24149},
                                                     {8, 24130}, {9, 24150}, {10, 10},   {-1, static_cast<UINT>(-1)}};
    for (const auto& [index, id] : cases)
        EXPECT_EQ(GetLegendStyleId(index), id) << index;
}

// A rectangle of 100 by 40 at (10, 10): each style's lines stand where its
// fractions of the width and height put them.
TEST(LegendStyleSymbols, EachStyleDrawsItsLinesAndTheFillStylesTheirOutline)
{
    const CRect rect(10, 10, 110, 50);
    struct SCase
    {
        UINT style;
        std::vector<SPoint> points;
    } const cases[] = {
        {24117, {{60, 30, kRed}, {10, 30, kBlack}}},
        {24118, {{60, 22, kRed}, {60, 38, kRed}, {60, 30, kWhite}, {10, 30, kBlack}}},
        {24119, {{40, 30, kRed}, {80, 30, kRed}, {60, 30, kWhite}, {60, 10, kBlack}}},
        {24122, {{60, 26, kRed}, {40, 40, kRed}, {80, 40, kRed}, {60, 40, kWhite}}},
        // The line styles: no outline.
        {24149, {{60, 30, kRed}, {10, 15, kWhite}, {60, 10, kWhite}}},
        {24130, {{20, 30, kRed}, {50, 30, kWhite}, {70, 30, kRed}, {100, 30, kWhite}, {10, 15, kWhite}}},
        {24150, {{15, 30, kRed}, {30, 30, kWhite}, {40, 30, kRed}, {65, 30, kRed}, {90, 30, kRed}, {10, 15, kWhite}}},
        // An id that names no style: the outline alone.
        {99, {{60, 30, kWhite}, {10, 30, kBlack}, {60, 50, kBlack}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.style);
        SSymbolPicture picture;
        picture.Draw(c.style, rect);
        for (const SPoint& p : c.points)
            EXPECT_EQ(picture.Pixel(p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
        if (c.style == 99) {
            EXPECT_EQ(picture.Red(), 0);
        }
    }
}

// The hatches of a rectangle wider than tall: their ends are held to the
// rectangle's edges, so nothing is drawn beyond it.
TEST(LegendStyleSymbols, HatchesOfAWideRectangleStayInsideIt)
{
    const CRect rect(10, 10, 110, 50);
    for (const UINT style : {24120u, 24121u, 24123u}) {
        SCOPED_TRACE(style);
        SSymbolPicture picture;
        picture.Draw(style, rect);
        EXPECT_GT(picture.Red(), 0);
        EXPECT_EQ(picture.RedOutside(rect), 0);
    }
}

// The pass and fail symbols take the brush they are given and leave the one
// selected before; without a brush they are black.
TEST(LegendStyleSymbols, TickAndCrossFillWithTheirBrush)
{
    kalvix::ui::test::App();
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc(&image);
    CBrush red(RGB(255, 0, 0));
    CBrush blue(RGB(0, 0, 255));
    CBrush* previous = dc.SelectObject(&blue);
    // In 28ths of 280: the tick's stroke at (8, 23), the cross's centre (13, 13).
    CReportGrid::DrawTick(&dc, CRect(0, 0, 280, 280), &red);
    EXPECT_EQ(dc.SelectObject(previous), &blue) << "the brush before is back";
    dc.Flush();
    EXPECT_EQ(image.pixel(80, 230) & 0xFFFFFFu, kRed);
    image.fill(Qt::white);
    CReportGrid::DrawCross(&dc, CRect(0, 0, 280, 280));
    dc.Flush();
    EXPECT_EQ(image.pixel(130, 130) & 0xFFFFFFu, kBlack);
}

} // namespace legend_style_symbol_test
