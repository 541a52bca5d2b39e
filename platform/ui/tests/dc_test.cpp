#include "platform/afx/afxstring.h"
#include "platform/ui/dc.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/sys_colors.h"
#include "platform/ui/tests/test_app.h"

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <set>

#include <gtest/gtest.h>

#include <cstring>

namespace dc_test {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

class DcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        image = QImage(40, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
    }

    COLORREF Pixel(int x, int y) const
    {
        const QRgb rgb = image.pixel(x, y);
        return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
    }

    // Columns of row y that are not white, as a string of '#' and '.'.
    std::string Row(int y, int from, int to) const
    {
        std::string s;
        for (int x = from; x < to; ++x)
            s += Pixel(x, y) == kWhite ? '.' : '#';
        return s;
    }

    QImage image;
};

TEST_F(DcTest, RectangleCoversLeftToRightMinusOne)
{
    {
        CDC dc(&image);
        CBrush red(kRed);
        dc.SelectObject(&red);
        dc.Rectangle(0, 0, 10, 10);
    }
    EXPECT_EQ(Row(0, 0, 12), "##########..");
    EXPECT_EQ(Pixel(9, 9), kBlack);
    EXPECT_EQ(Pixel(10, 5), kWhite);
    EXPECT_EQ(Pixel(5, 10), kWhite);
    EXPECT_EQ(Pixel(5, 5), kRed);    // interior from the brush
    EXPECT_EQ(Pixel(9, 5), kBlack);  // right edge is column 9
}

TEST_F(DcTest, ThinRectanglesAreSingleLines)
{
    {
        CDC dc(&image);
        dc.Rectangle(2, 2, 3, 6);     // one column wide
        dc.Rectangle(5, 8, 10, 9);    // one row high
        dc.Rectangle(12, 2, 12, 6);   // empty: nothing
    }
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(Pixel(2, y), (y >= 2 && y < 6) ? kBlack : kWhite) << y;
    EXPECT_EQ(Pixel(3, 3), kWhite);
    EXPECT_EQ(Row(8, 3, 12), "..#####..");
    EXPECT_EQ(Row(4, 11, 14), "...");
}

TEST_F(DcTest, RectangleWithoutPenFillsOnePixelLess)
{
    {
        CDC dc(&image);
        dc.SelectStockObject(NULL_PEN);
        dc.SelectStockObject(BLACK_BRUSH);
        dc.Rectangle(2, 2, 8, 8);
    }
    EXPECT_EQ(Row(4, 0, 10), "..#####...");
}

TEST_F(DcTest, FillRectLeavesOutFarEdges)
{
    {
        CDC dc(&image);
        CBrush black(kBlack);
        const CRect rect(3, 3, 7, 5);
        dc.FillRect(&rect, &black);
    }
    EXPECT_EQ(Row(3, 0, 9), "...####..");
    EXPECT_EQ(Row(4, 0, 9), "...####..");
    EXPECT_EQ(Row(5, 0, 9), ".........");
}

TEST_F(DcTest, LineToLeavesOutItsEndPointAndMovesThere)
{
    CDC dc(&image);
    dc.MoveTo(0, 0);
    dc.LineTo(5, 0);
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(5, 0));
    dc.LineTo(5, 4);   // continues from (5,0): draws (5,0)..(5,3)
    dc.Flush();
    EXPECT_EQ(Row(0, 0, 8), "######..");
    EXPECT_EQ(Pixel(5, 3), kBlack);
    EXPECT_EQ(Pixel(5, 4), kWhite);

    // A diagonal: the end point stays white, the start is drawn.
    dc.MoveTo(10, 10);
    dc.LineTo(15, 15);
    dc.Flush();
    EXPECT_EQ(Pixel(10, 10), kBlack);
    EXPECT_EQ(Pixel(14, 14), kBlack);
    EXPECT_EQ(Pixel(15, 15), kWhite);
}

TEST_F(DcTest, Rop2NotInvertsAndXorPenTogglesBack)
{
    image.fill(QColor(10, 20, 30));
    CDC dc(&image);
    EXPECT_EQ(dc.SetROP2(R2_NOT), R2_COPYPEN);
    dc.MoveTo(0, 0);
    dc.LineTo(4, 0);
    dc.Flush();
    EXPECT_EQ(Pixel(0, 0), RGB(245, 235, 225));
    EXPECT_EQ(Pixel(3, 0), RGB(245, 235, 225));
    EXPECT_EQ(Pixel(4, 0), RGB(10, 20, 30));

    // Drawing the same line again restores the picture.
    dc.MoveTo(0, 0);
    dc.LineTo(4, 0);
    dc.Flush();
    EXPECT_EQ(Pixel(0, 0), RGB(10, 20, 30));

    CPen red(PS_SOLID, 1, kRed);
    dc.SelectObject(&red);
    dc.SetROP2(R2_XORPEN);
    dc.MoveTo(0, 2);
    dc.LineTo(3, 2);
    dc.Flush();
    EXPECT_EQ(Pixel(1, 2), RGB(10 ^ 255, 20, 30));
    dc.MoveTo(0, 2);
    dc.LineTo(3, 2);
    dc.Flush();
    EXPECT_EQ(Pixel(1, 2), RGB(10, 20, 30));
}

TEST_F(DcTest, ThinLinesPaintEveryPixelOfTheirPathOnceInAnyDirection)
{
    // Under R2_NOT a pixel painted twice returns to white: runs leftwards,
    // upwards, and a path that turns back over itself.
    {
        CDC dc(&image);
        dc.SetROP2(R2_NOT);
        dc.MoveTo(5, 1);
        dc.LineTo(3, 1);
        dc.MoveTo(1, 6);
        dc.LineTo(1, 3);
        const POINT back[3] = {{0, 9}, {4, 9}, {1, 9}};
        dc.Polyline(back, 3);
        const POINT stair[4] = {{6, 3}, {8, 5}, {8, 7}, {7, 8}};
        dc.Polyline(stair, 4);
    }
    const std::set<std::pair<int, int>> inverted = {{5, 1}, {4, 1}, {1, 6}, {1, 5}, {1, 4}, {0, 9}, {1, 9}, {4, 9},
                                                    {6, 3}, {7, 4}, {8, 5}, {8, 6}, {8, 7}};
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x)
            EXPECT_EQ(Pixel(x, y), inverted.count({x, y}) ? kBlack : kWhite) << x << "," << y;
}

TEST_F(DcTest, XorRectangleOutlineTouchesEachPixelOnce)
{
    // A corner drawn twice would cancel itself out under XOR.
    {
        CDC dc(&image);
        dc.SetROP2(R2_NOT);
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(0, 0, 5, 5);
    }
    for (const auto& [x, y] : {std::pair{0, 0}, {4, 0}, {4, 4}, {0, 4}})
        EXPECT_EQ(Pixel(x, y), kBlack) << x << "," << y;
    EXPECT_EQ(Pixel(2, 2), kWhite);
}

TEST_F(DcTest, SelectObjectReturnsThePreviousObject)
{
    CDC dc(&image);
    CPen first(PS_SOLID, 1, kRed), second(PS_DOT, 1, kBlack);
    CBrush brush(kRed);
    CPen* original = dc.SelectObject(&first);
    EXPECT_EQ(original, GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.SelectObject(&second), &first);
    EXPECT_EQ(dc.SelectObject(original), &second);
    EXPECT_EQ(dc.GetCurrentPen(), original);
    EXPECT_EQ(dc.SelectObject(&brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(dc.SelectStockObject(NULL_BRUSH), &brush);

    CPen notCreated;
    EXPECT_EQ(dc.SelectObject(&notCreated), nullptr);
    EXPECT_EQ(dc.GetCurrentPen(), original);
}

TEST_F(DcTest, SelectedObjectIsReadWhenSelected)
{
    CDC dc(&image);
    CPen pen(PS_SOLID, 1, kRed);
    dc.SelectObject(&pen);
    pen.DeleteObject();
    pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 255));   // changed after selecting
    dc.MoveTo(0, 0);
    dc.LineTo(3, 0);
    dc.Flush();
    EXPECT_EQ(Pixel(1, 0), kRed);
}

TEST_F(DcTest, DashedPenGapsFollowBackgroundMode)
{
    CDC dc(&image);
    CPen dotted(PS_DOT, 1, kBlack);
    dc.SelectObject(&dotted);
    dc.SetBkColor(kRed);
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    dc.MoveTo(0, 0);
    dc.LineTo(12, 0);
    dc.SetBkMode(OPAQUE);
    dc.MoveTo(0, 2);
    dc.LineTo(12, 2);
    dc.Flush();
    EXPECT_EQ(Row(0, 0, 13), "###...###....");
    EXPECT_EQ(Pixel(4, 2), kRed);
    EXPECT_EQ(Pixel(7, 2), kBlack);
    EXPECT_EQ(Pixel(12, 2), kWhite);
}

// A page recorded for the print preview is played back smaller than it was
// drawn: every thin line keeps at least a pixel there (a row of pixels filled
// as one rectangle covered no pixel's centre and was lost), and drawn larger
// it is as wide as the scale makes it.
TEST_F(DcTest, ThinLinesOfARecordedPageSurvivePlayingItBackSmaller)
{
    struct Case { double scale; int thickness; };
    const Case cases[] = {{0.3, 1}, {0.45, 1}, {1.0, 1}, {2.0, 2}};
    for (int y = 0; y < 4; ++y) {
        QPicture picture;
        {
            QPainter recorder(&picture);
            CDC dc(&recorder);
            CPen pen(PS_SOLID, 1, kBlack);
            dc.SelectObject(&pen);
            dc.MoveTo(0, y);
            dc.LineTo(30, y);
            dc.Flush();
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(y) + " at " + std::to_string(c.scale));
            image.fill(Qt::white);
            {
                QPainter player(&image);
                player.scale(c.scale, c.scale);
                player.drawPicture(0, 0, picture);
            }
            int rows = 0;
            for (int row = 0; row < image.height(); ++row)
                rows += Row(row, 0, 1) == "#" ? 1 : 0;
            EXPECT_EQ(rows, c.thickness);
            EXPECT_EQ(Row(static_cast<int>((y + 0.5) * c.scale), 0, 2), "##");
            if (c.scale == 1.0) {
                EXPECT_EQ(Row(y, 0, 32), std::string(30, '#') + "..") << "the pixels drawing it directly gives";
            }
        }
    }
}

TEST_F(DcTest, Draw3dRectPaintsEdgesInsideTheRectangle)
{
    {
        CDC dc(&image);
        dc.Draw3dRect(2, 2, 6, 4, kRed, kBlack);
        EXPECT_EQ(dc.GetBkColor(), kBlack);   // as FillSolidRect leaves it
    }
    EXPECT_EQ(Pixel(2, 2), kRed);
    EXPECT_EQ(Pixel(6, 2), kRed);
    EXPECT_EQ(Pixel(7, 2), kBlack);   // right column x + cx - 1
    EXPECT_EQ(Pixel(2, 5), kBlack);   // bottom row y + cy - 1
    EXPECT_EQ(Pixel(8, 3), kWhite);
    EXPECT_EQ(Pixel(3, 6), kWhite);
    EXPECT_EQ(Pixel(4, 3), kWhite);
}

TEST_F(DcTest, ViewportOriginAndSavedStates)
{
    CDC dc(&image);
    const int level = dc.SaveDC();
    dc.SetViewportOrg(10, 5);
    dc.SetTextColor(kRed);
    dc.SetPixel(1, 1, kBlack);
    EXPECT_EQ(dc.GetPixel(1, 1), kBlack);
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(0, 0));
    EXPECT_EQ(dc.GetTextColor(), kBlack);
    EXPECT_FALSE(dc.RestoreDC(level));
    dc.Flush();
    EXPECT_EQ(Pixel(11, 6), kBlack);
    EXPECT_EQ(Pixel(1, 1), kWhite);
    EXPECT_EQ(dc.GetPixel(-1, 0), CLR_INVALID);
    EXPECT_EQ(dc.GetPixel(40, 0), CLR_INVALID);
}

TEST_F(DcTest, ClipRectangleLimitsDrawing)
{
    {
        CDC dc(&image);
        dc.IntersectClipRect(2, 0, 5, 10);
        dc.FillSolidRect(0, 0, 10, 1, kBlack);
        dc.SelectClipRgn(nullptr);
        dc.FillSolidRect(0, 2, 3, 1, kBlack);
    }
    EXPECT_EQ(Row(0, 0, 7), "..###..");
    EXPECT_EQ(Row(2, 0, 7), "###....");
}

TEST_F(DcTest, MemoryDcDrawsIntoSelectedBitmapAndBlits)
{
    CDC screen(&image);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 8, 8));
    EXPECT_EQ(bitmap.Image().pixel(0, 0), qRgb(0, 0, 0));   // new bitmaps are black
    CBitmap* old = memory.SelectObject(&bitmap);
    ASSERT_NE(old, nullptr);
    memory.FillSolidRect(0, 0, 8, 8, kWhite);
    memory.SetPixel(2, 3, kRed);
    EXPECT_EQ(memory.GetPixel(2, 3), kRed);

    // The bitmap cannot be in two DCs at once.
    CDC other;
    other.CreateCompatibleDC(nullptr);
    EXPECT_EQ(other.SelectObject(&bitmap), nullptr);

    EXPECT_TRUE(screen.BitBlt(10, 10, 8, 8, &memory, 0, 0, SRCCOPY));
    EXPECT_EQ(screen.GetPixel(12, 13), kRed);
    EXPECT_EQ(screen.GetPixel(11, 13), kWhite);

    // XOR blit of the same picture clears it to black.
    EXPECT_TRUE(screen.BitBlt(10, 10, 8, 8, &memory, 0, 0, SRCINVERT));
    EXPECT_EQ(screen.GetPixel(12, 13), kBlack);
    EXPECT_EQ(screen.GetPixel(11, 13), kBlack);

    EXPECT_EQ(memory.SelectObject(old), &bitmap);
    memory.Flush();
    EXPECT_EQ(bitmap.Image().pixel(2, 3), qRgb(255, 0, 0));
}

TEST_F(DcTest, DestroyingASelectedBitmapLeavesTheDcUsable)
{
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    {
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(nullptr, 4, 4);
        memory.SelectObject(&bitmap);
        memory.SetPixel(1, 1, kRed);
        EXPECT_FALSE(bitmap.DeleteObject());   // refused while selected
    }
    EXPECT_NE(memory.GetCurrentBitmap(), nullptr);
    memory.SetPixel(0, 0, kRed);   // must not touch freed memory
    EXPECT_EQ(memory.GetPixel(0, 0), kRed);
}

class DcTextTest : public DcTest
{
protected:
    void SetUp() override
    {
        DcTest::SetUp();
        image = QImage(200, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        LOGFONT lf{};
        lf.lfHeight = -14;
        lf.lfWeight = FW_NORMAL;
        std::strcpy(lf.lfFaceName, "DejaVu Sans");
        font.CreateFontIndirect(&lf);
    }

    // First and last column with ink in rows top..bottom-1, or (-1, -1).
    std::pair<int, int> InkColumns(int top, int bottom) const
    {
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = top; y < bottom; ++y)
                if (Pixel(x, y) != kWhite) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return {first, last};
    }

    CFont font;
};

TEST_F(DcTextTest, MetricsFollowTheLogicalFont)
{
    CDC dc(&image);
    dc.SelectObject(&font);
    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 14);   // negative height = em size
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);

    const CSize extent = dc.GetTextExtent(CString("Hello"));
    EXPECT_EQ(extent.cy, tm.tmHeight);
    EXPECT_GT(extent.cx, dc.GetTextExtent(CString("Hell")).cx);

    // A positive height is the cell height.
    CFont cell;
    LOGFONT lf{};
    lf.lfHeight = 20;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    cell.CreateFontIndirect(&lf);
    dc.SelectObject(&cell);
    dc.GetTextMetrics(&tm);
    EXPECT_NEAR(tm.tmHeight, 20, 1);
}

TEST_F(DcTextTest, CalcRectMeasuresWithoutDrawing)
{
    CDC dc(&image);
    dc.SelectObject(&font);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    const int wordWidth = dc.GetTextExtent(CString("word")).cx;
    const int joinedWidth = dc.GetTextExtent(CString("one two")).cx;

    struct Case
    {
        const char* text;
        UINT format;
        int width;
        int expectedWidth;   // -1: the extent of the text
        int lines;
    };
    const Case cases[] = {
        {"word", DT_SINGLELINE, 100, -1, 1},
        {"&word", DT_SINGLELINE, 100, wordWidth, 1},            // prefix removed
        {"word word word", DT_WORDBREAK, wordWidth + 2, wordWidth, 3},
        {"one\ntwo", 0, 100, -1, 2},
        {"one\ntwo", DT_SINGLELINE, 100, joinedWidth, 1},   // line breaks do not break
        {"", DT_SINGLELINE, 100, 0, 0},
    };
    for (const Case& c : cases) {
        CRect rect(5, 5, 5 + c.width, 50);
        const int height = dc.DrawText(CString(c.text), &rect, c.format | DT_CALCRECT);
        EXPECT_EQ(height, c.lines * tm.tmHeight) << c.text;
        EXPECT_EQ(rect.Height(), c.lines * tm.tmHeight) << c.text;
        if (c.expectedWidth >= 0)
            EXPECT_EQ(rect.Width(), c.expectedWidth) << c.text;
        else if (c.lines == 1)
            EXPECT_EQ(rect.Width(), dc.GetTextExtent(CString(c.text)).cx) << c.text;
        else
            EXPECT_GT(rect.Width(), 0);
    }
    dc.Flush();
    EXPECT_EQ(InkColumns(0, 100).first, -1);

    // A word longer than the line widens the rectangle.
    CRect narrow(0, 0, 10, 50);
    dc.DrawText(CString("longword"), &narrow, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(narrow.Width(), dc.GetTextExtent(CString("longword")).cx);
    EXPECT_EQ(narrow.Height(), tm.tmHeight);
}

TEST_F(DcTextTest, AlignmentAndBackgroundMode)
{
    CDC dc(&image);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const int width = dc.GetTextExtent(CString("MMM")).cx;
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);

    CRect right(0, 0, 200, 30);
    dc.DrawText(CString("MMM"), &right, DT_SINGLELINE | DT_RIGHT);
    CRect centre(0, 40, 200, 80);
    const int result = dc.DrawText(CString("MMM"), &centre, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    dc.Flush();

    const auto [rFirst, rLast] = InkColumns(0, 30);
    EXPECT_LE(rLast, 199);
    EXPECT_GE(rFirst, 200 - width - 1);
    const auto [cFirst, cLast] = InkColumns(40, 80);
    EXPECT_NEAR((cFirst + cLast) / 2.0, 100, 3);
    const int top = 40 + (40 - tm.tmHeight) / 2;
    EXPECT_EQ(result, top - 40 + tm.tmHeight);

    // Opaque text fills its cell with the background colour.
    image.fill(Qt::white);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(kRed);
    dc.TextOut(10, 10, CString("M"));
    dc.Flush();
    EXPECT_EQ(Pixel(10, 10), kRed);
    EXPECT_EQ(Pixel(10, 10 + tm.tmHeight), kWhite);
}

TEST_F(DcTextTest, TextLandsWhereQtDrawsItOnScreenAndPage)
{
    // The program's text (Windows-1252) is drawn without kerning; on the
    // screen glyph after glyph, unshaped, on a printed page through Qt's
    // shaping. Either way the ink lies where Qt's own drawing puts it, left
    // and right aligned, accents, symbols and kerning pairs included, and
    // the measured extent is the drawn one.
    const char* texts[] = {"123.45", "Zone 7 \xc2\xb0" "C", "Caf\xc3\xa9 \xc3\x85ngstr\xc3\xb6m",
                           "\xe2\x80\x9c" "AVATAR\xe2\x80\x9d \xe2\x80\x93 5 \xe2\x82\xac Today"};
    for (const bool printing : {false, true}) {
        QFont qfont("DejaVu Sans");
        qfont.setPixelSize(14);
        qfont.setKerning(false);
        for (const char* text : texts) {
            const QString qtext = QString::fromUtf8(text);
            for (const UINT align : {UINT(DT_LEFT), UINT(DT_RIGHT)}) {
                image.fill(Qt::white);
                {
                    QPainter painter(&image);
                    painter.setFont(qfont);
                    painter.setPen(Qt::black);
                    const QFontMetrics fm(qfont);
                    const int x = align == DT_RIGHT ? 190 - fm.horizontalAdvance(qtext) : 10;
                    painter.drawText(QPoint(x, 10 + fm.ascent()), qtext);
                }
                const auto expected = InkColumns(0, 50);
                image.fill(Qt::white);
                CDC dc(&image);
                dc.SetPrinting(printing);
                dc.SelectObject(&font);
                dc.SetBkMode(TRANSPARENT);
                CRect rect(10, 10, 190, 40);
                dc.DrawText(kalvix::ui::ToCString(qtext), &rect, DT_SINGLELINE | align);
                dc.Flush();
                const auto drawn = InkColumns(0, 50);
                ASSERT_GE(expected.first, 0) << text;
                EXPECT_NEAR(drawn.first, expected.first, 1) << text << " align " << align << " printing " << printing;
                EXPECT_NEAR(drawn.second, expected.second, 1) << text << " align " << align << " printing " << printing;
                EXPECT_EQ(dc.GetTextExtent(kalvix::ui::ToCString(qtext)).cx, QFontMetrics(qfont).horizontalAdvance(qtext))
                    << text << " printing " << printing;
            }
        }
    }
}

TEST_F(DcTextTest, TextIsClippedToTheRectangleUnlessNoClip)
{
    CDC dc(&image);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    CRect clipped(10, 10, 20, 40);
    dc.DrawText(CString("MMMMMMMM"), &clipped, DT_SINGLELINE);
    CRect free(10, 50, 20, 80);
    dc.DrawText(CString("MMMMMMMM"), &free, DT_SINGLELINE | DT_NOCLIP);
    dc.Flush();
    EXPECT_LE(InkColumns(10, 40).second, 19);
    EXPECT_GT(InkColumns(50, 80).second, 40);
}

} // namespace

namespace {

TEST_F(DcTest, AttachedPainterKeepsItsOwnClipAndState)
{
    QPainter painter(&image);
    painter.setClipRect(QRect(0, 0, 20, 30));   // e.g. the paint event's region
    painter.translate(2, 0);
    const QPen callerPen(Qt::green);
    painter.setPen(callerPen);
    {
        CDC dc(&painter);
        // Text clipped to its rectangle must not clip what follows.
        CRect box(0, 0, 3, 3);
        dc.DrawText(CString("M"), &box, DT_SINGLELINE);
        dc.IntersectClipRect(0, 0, 5, 30);
        dc.FillSolidRect(0, 10, 30, 1, kBlack);
        dc.SelectClipRgn(nullptr);
        dc.FillSolidRect(0, 12, 30, 1, kBlack);
        EXPECT_EQ(dc.GetPixel(0, 12), kBlack);   // logical (0,12) is device (2,12)
    }
    EXPECT_EQ(painter.pen(), callerPen) << "the caller's painter state comes back";
    painter.end();
    EXPECT_EQ(Row(10, 0, 10), "..#####...");   // logical 0..4, moved by the painter
    EXPECT_EQ(Pixel(19, 12), kBlack);
    EXPECT_EQ(Pixel(20, 12), kWhite) << "the painter's own clip still holds";
    EXPECT_EQ(Pixel(1, 12), kWhite);
}

TEST(DcPagedDevice, StatedCapabilitiesAnswerForThePage)
{
    QImage page(700, 500, QImage::Format_RGB32);
    CDC dc(&page);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96) << "a picture is a screen";
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 700);
    dc.SetDeviceCaps(LOGPIXELSX, 600);
    dc.SetDeviceCaps(PHYSICALOFFSETX, 75);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), 75);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 700) << "what is not stated comes from the device";
    EXPECT_FALSE(dc.IsPrinting());
    dc.SetPrinting(true);
    EXPECT_TRUE(dc.IsPrinting());
}

} // namespace

}  // namespace dc_test
