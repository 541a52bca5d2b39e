/*
 * Runs the UI font, DIB, bitmap and drawing helpers on small in-memory pictures and checks the
 * resulting pixels, sizes and rectangles. Inputs are QImages wrapped in a CBitmap, and output is
 * either a new bitmap or a QImage painted through a CDC, so results can be read back pixel by
 * pixel. String and picture lookups go through scoped tables and sources that a test installs
 * first and that must stay alive while the helpers run. The character set override is the
 * exception: it is set by a plain call, outlives those scopes and has to be put back by hand. The
 * widget and clipboard checks need a running Qt application.
 */
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/ui/drawn_bitmaps.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "platform/afx/afxstring.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/sys_colors.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace pictures_test {

namespace {

// A bitmap whose pixel (x, y) has red x * 10, green y * 10, blue 7.
std::unique_ptr<CBitmap> Gradient(int w, int h)
{
    // Format_RGB32 reads back with alpha 255, which is what qRgb produces, so pixels can be
    // compared directly. The colours are unique only up to 25 in x or y: x = 26 gives 260, which
    // qRgb cuts to 4. Larger gradients serve only for size checks.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 10, y * 10, 7));
    auto bitmap = std::make_unique<CBitmap>();
    bitmap->CreateFromImage(image);
    return bitmap;
}

// A bitmap of one colour, for tests where only the place, size or edge of the picture matters.
std::unique_ptr<CBitmap> Filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    auto bitmap = std::make_unique<CBitmap>();
    bitmap->CreateFromImage(image);
    return bitmap;
}

// A drawing target. The default colour is one that the tests do not paint with, so a pixel still
// holding (1, 2, 3) shows that the helper left it alone.
QImage Canvas(int w, int h, QRgb colour = qRgb(1, 2, 3))
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST(UIFont, HeightAndCharacterSetFromTheLanguage)
{
    // Heights from 5 to 22 are accepted and anything outside falls back to 8, hence the pairs 4/5
    // and 22/23 at the two limits. Text that does not start with a number also gives 8, while
    // "12px" gives 12 because trailing characters are ignored.
    struct Case {
        const char* height;
        int expected;
    } heights[] = {{"4", 8}, {"5", 5}, {"22", 22}, {"23", 8}, {"abc", 8}, {"", 8}, {"12px", 12}};
    for (const Case& c : heights) {
        // The table is rebuilt in each pass, so a height from one case cannot leak into the next.
        CScopedStringTable table({{IDS_UI_FONT_HEIGHT, c.height}, {IDS_UI_CHARSET, "238"}});
        EXPECT_EQ(GetUIFontHeight(), c.expected) << c.height;
    }
    {
        CScopedStringTable table({{IDS_UI_CHARSET, "238"}, {500, "DejaVu Sans"}, {IDS_UI_FONT_HEIGHT, "11"}});
        // Overrides 0 and 1 both mean that the table decides, so 238 comes through; the value 2
        // further down is taken as it is.
        for (BYTE over : {0, 1}) {
            SetUICharSetOverride(over);
            EXPECT_EQ(GetUICharSet(), 238) << int(over);
        }
        SetUICharSetOverride(2);
        EXPECT_EQ(GetUICharSet(), 2);
        // Back to a value that leaves the choice to the table. Without this the font below would
        // get character set 2, and so would the check on the empty table at the end of the test.
        SetUICharSetOverride(1);
        // The first argument is a string id: the face name is text 500 of the table, while height
        // and character set come from the same two entries as above.
        auto font = CreateUIFont(500, FW_BOLD);
        LOGFONT lf;
        ASSERT_TRUE(font->GetLogFont(&lf));
        EXPECT_EQ(lf.lfHeight, 11);
        EXPECT_EQ(lf.lfWeight, FW_BOLD);
        EXPECT_EQ(lf.lfCharSet, 238);
        EXPECT_STREQ(lf.lfFaceName, "DejaVu Sans");
        EXPECT_EQ(lf.lfItalic, 0);
    }
    // With no entries the character set is 0, and a missing face name leaves an empty name in the
    // font instead of making the creation fail.
    CScopedStringTable empty({});
    EXPECT_EQ(GetUICharSet(), 0);
    LOGFONT lf;
    CreateUIFont(999, FW_NORMAL)->GetLogFont(&lf);
    EXPECT_STREQ(lf.lfFaceName, "");
}

TEST(DibBitmaps, BitmapAndDibRoundTrip)
{
    auto bitmap = Gradient(5, 3);
    // DibPtr owns the returned DIB and frees it at the end of the test; the raw pointers taken
    // from it below are valid only that long.
    DibPtr dib(DibFromBitmap(bitmap.get(), nullptr, 24, dib::kRgb));
    ASSERT_TRUE(dib);
    EXPECT_EQ(DibBitCount(dib.get()), 24);
    EXPECT_EQ(DibXPelsPerMeter(dib.get()), 2953);
    // Bottom-up: the first row in memory is the picture's last row.
    const uint8_t* bits = DibBitsPointer(DibData(dib.get()));
    // A 24-bit pixel is stored as blue, green, red. The first pixel in memory is (0, 2) of the
    // gradient, colour (0, 20, 7), so its bytes are 7, 20, 0.
    EXPECT_EQ(bits[2], 0);
    EXPECT_EQ(bits[1], 20);

    // Depth 0 asks for the bitmap's own depth, which is 32 here.
    DibPtr own(DibFromBitmap(bitmap.get(), nullptr, 0, dib::kRgb));
    ASSERT_TRUE(own);
    EXPECT_EQ(DibBitCount(own.get()), 32);
    // RLE8 does not go with 24 bits, so the conversion gives null, as it does for a null bitmap.
    // The temporary DibPtr would free the DIB if one came back after all.
    EXPECT_FALSE(DibPtr(DibFromBitmap(bitmap.get(), nullptr, 24, dib::kRle8)));
    EXPECT_FALSE(DibPtr(DibFromBitmap(nullptr, nullptr, 24, dib::kRgb)));

    // Near-white becomes a set bit. The width of 9 makes the first byte hold eight real pixels, so
    // it must be 0xFF without any padding bits in it.
    auto mono = Filled(9, 2, qRgb(250, 250, 250));
    DibPtr one(DibFromBitmap(mono.get(), nullptr, 1, dib::kRgb));
    ASSERT_TRUE(one);
    EXPECT_EQ(DibBitsPointer(DibData(one.get()))[0], 0xFF);

    auto back = BitmapFromDib(dib.get(), nullptr);
    ASSERT_TRUE(back);
    // The bottom-right pixel shows that rows and colour channels are both turned back: x = 4 gives
    // red 40 and y = 2 gives green 20.
    EXPECT_EQ(back->Image().pixel(4, 2), qRgb(40, 20, 7));
    EXPECT_FALSE(BitmapFromDib(nullptr, nullptr));

    // Drawing a DIB at a place in its own size.
    QImage canvas = Canvas(10, 10);
    {
        CDC dc(&canvas);
        // The 5 x 3 picture placed at (2, 3) covers x 2 to 6 and y 3 to 5, so (7, 5) and (2, 6)
        // are the first pixels outside. The result is 1 when drawn and 0 for a null DIB.
        EXPECT_EQ(DrawDib(&dc, dib.get(), nullptr, 2, 3), 1);
        EXPECT_EQ(DrawDib(&dc, nullptr, nullptr, 0, 0), 0);
    }
    EXPECT_EQ(canvas.pixel(2, 3), qRgb(0, 0, 7));
    EXPECT_EQ(canvas.pixel(6, 5), qRgb(40, 20, 7));
    EXPECT_EQ(canvas.pixel(7, 5), qRgb(1, 2, 3));
    EXPECT_EQ(canvas.pixel(2, 6), qRgb(1, 2, 3));
}

TEST(DibBitmaps, HalveRotateStretchDarken)
{
    const COLORREF magenta = RGB(255, 0, 255);
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    image.setPixel(0, 0, qRgb(100, 0, 0));
    image.setPixel(1, 1, qRgb(200, 40, 0));
    CBitmap b;
    b.CreateFromImage(image);
    // Each target pixel is the average of a 2 x 2 block, and an odd last row or column is dropped,
    // so 3 x 3 becomes 1 x 1. The block holds (100, 0, 0), (200, 40, 0) and two magenta pixels;
    // dividing by the two that count gives (150, 20, 0).
    auto half = HalveBitmap(&b, magenta);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->Width(), 1);
    EXPECT_EQ(half->Height(), 1);
    EXPECT_EQ(half->Image().pixel(0, 0), qRgb(150, 20, 0));  // transparent pixels left out
    // A block with nothing but transparent pixels has no average and must stay exactly the key
    // colour.
    auto allClear = HalveBitmap(Filled(2, 2, qRgb(255, 0, 255)).get(), magenta);
    EXPECT_EQ(allClear->Image().pixel(0, 0), qRgb(255, 0, 255));

    auto g = Gradient(4, 3);
    // The second argument counts clockwise quarter turns, so an odd count swaps width and height.
    auto r1 = RotateBitmap(g.get(), 1);
    ASSERT_TRUE(r1);
    EXPECT_EQ(r1->Width(), 3);
    EXPECT_EQ(r1->Height(), 4);
    EXPECT_EQ(r1->Image().pixel(2, 0), g->Image().pixel(0, 0));  // top-left goes top-right
    // One turn plus three more make a full circle, which must restore the picture without loss.
    auto back = RotateBitmap(r1.get(), 3);
    EXPECT_EQ(back->Image(), g->Image());
    auto r2 = RotateBitmap(g.get(), 2);
    EXPECT_EQ(r2->Image().pixel(0, 0), g->Image().pixel(3, 2));
    // Counts are not reduced modulo 4: 7 would then act as 3 and give a 3 x 4 picture. An unknown
    // count returns an unchanged copy.
    EXPECT_EQ(RotateBitmap(g.get(), 7)->Image(), g->Image());

    auto s = StretchBitmap(g.get(), 8, 6, FALSE);
    EXPECT_EQ(s->Width(), 8);
    // Doubling both sides maps target (7, 5) to source (3, 2), the last pixel of each. A target
    // width of 0 gives null.
    EXPECT_EQ(s->Image().pixel(7, 5), g->Image().pixel(3, 2));
    EXPECT_FALSE(StretchBitmap(g.get(), 0, 6, FALSE));

    QImage d(2, 1, QImage::Format_RGB32);
    d.setPixel(0, 0, qRgb(150, 100, 101));
    d.setPixel(1, 0, qRgb(255, 0, 255));
    CBitmap dark;
    dark.CreateFromImage(d);
    // Channels above 100 lose 100 and the others stay: (150, 100, 101) becomes (50, 100, 1).
    // Pixels of the key colour are skipped when a key is passed.
    DarkenBitmap(&dark, &magenta);
    EXPECT_EQ(dark.Image().pixel(0, 0), qRgb(50, 100, 1));
    EXPECT_EQ(dark.Image().pixel(1, 0), qRgb(255, 0, 255));
    // Without a key nothing is protected, so the magenta pixel drops to (155, 0, 155) too.
    DarkenBitmap(&dark, nullptr);
    EXPECT_EQ(dark.Image().pixel(1, 0), qRgb(155, 0, 155));
}

TEST(DibBitmaps, DragCursor)
{
    auto big = Filled(40, 40, qRgb(10, 20, 30));
    auto plain = CreateCursorFromBitmap(big.get(), RGB(255, 0, 255), FALSE, FALSE, 0);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->colour.size(), QSize(32, 32));
    EXPECT_EQ(plain->hotSpot, QPoint(16, 2));
    EXPECT_EQ(plain->colour.pixel(31, 31), qRgb(10, 20, 30));  // only the top-left 32 x 32
    // In the mask black means opaque and white means transparent; the checks below rely on this.
    EXPECT_EQ(plain->mask.pixel(0, 0), qRgb(0, 0, 0));

    // Smaller than the cursor, so it is placed rather than cropped, and room is left for both
    // marks.
    auto small = Filled(10, 6, qRgb(10, 20, 30));
    small->Image().setPixel(0, 0, qRgb(255, 0, 255));
    auto marked = CreateCursorFromBitmap(small.get(), RGB(255, 0, 255), TRUE, TRUE, 0);
    ASSERT_TRUE(marked);
    // Placed at ((32 - 10) / 2, 5); its transparent pixel stays transparent.
    EXPECT_EQ(marked->mask.pixel(11, 5), qRgb(255, 255, 255));
    EXPECT_EQ(marked->colour.pixel(12, 5), qRgb(10, 20, 30));
    EXPECT_EQ(marked->mask.pixel(10, 5), qRgb(255, 255, 255));
    // Drop mark: a cross centred on (16, 2).
    for (QPoint p : {QPoint(16, 0), QPoint(16, 4), QPoint(14, 2), QPoint(18, 2)})
        EXPECT_EQ(marked->mask.pixel(p), qRgb(0, 0, 0)) << p.x() << "," << p.y();
    // Three pixels left of the centre is already clear, as the arms of the cross reach only two
    // pixels.
    EXPECT_EQ(marked->mask.pixel(13, 2), qRgb(255, 255, 255));
    // Copy mark: an opaque white square with a black border and a plus.
    EXPECT_EQ(marked->mask.pixel(31, 31), qRgb(0, 0, 0));
    // On the left border of the square. (23, 23) lies between border and plus, and the lower arm
    // of the plus ends at y 28, so y 29 is white again.
    EXPECT_EQ(marked->colour.pixel(21, 25), qRgb(0, 0, 0));
    EXPECT_EQ(marked->colour.pixel(23, 23), qRgb(255, 255, 255));
    EXPECT_EQ(marked->colour.pixel(26, 28), qRgb(0, 0, 0));
    EXPECT_EQ(marked->colour.pixel(26, 29), qRgb(255, 255, 255));
    EXPECT_FALSE(marked->ToQCursor().pixmap().isNull());
}

TEST(DrawingHelpers, BitmapInRectKeepsAspectAndFrames)
{
    auto wide = Filled(200, 100, qRgb(0, 0, 200));
    QImage canvas = Canvas(100, 100);
    CRect area;
    {
        // The inner braces end the DC before the canvas is read. The swatch test further down
        // keeps its DC open and therefore calls Flush first.
        CDC dc(&canvas);
        dc.SetStretchBltMode(COLORONCOLOR);
        // 200 x 100 scaled into 100 x 100 gives 100 x 50, centred at y (100 - 50) / 2 = 25. The
        // helper returns the stretch mode it found and must also put it back.
        int previous = DrawBitmapInRect(&dc, wide.get(), CRect(0, 0, 100, 100), TRUE, FALSE, FALSE, 0, &area, SRCCOPY);
        EXPECT_EQ(previous, COLORONCOLOR);
        EXPECT_EQ(dc.GetStretchBltMode(), COLORONCOLOR);
    }
    EXPECT_EQ(area, CRect(0, 25, 100, 75));
    EXPECT_EQ(canvas.pixel(50, 24), qRgb(1, 2, 3));
    EXPECT_EQ(canvas.pixel(50, 25), qRgb(0, 0, 200));
    EXPECT_EQ(canvas.pixel(50, 74), qRgb(0, 0, 200));
    EXPECT_EQ(canvas.pixel(50, 75), qRgb(1, 2, 3));

    canvas = Canvas(100, 100);
    {
        CDC dc(&canvas);
        DrawBitmapInRect(&dc, wide.get(), CRect(0, 0, 100, 100), TRUE, TRUE, TRUE, RGB(255, 0, 0), &area, SRCCOPY);
    }
    // The frame takes one pixel on every side out of the fitted area, so (0, 25, 100, 75) shrinks
    // to (1, 26, 99, 74). The reported area is the picture alone, without the frame.
    EXPECT_EQ(area, CRect(1, 26, 99, 74));
    EXPECT_EQ(canvas.pixel(0, 25), qRgb(255, 0, 0));   // frame top-left
    EXPECT_EQ(canvas.pixel(0, 74), qRgb(255, 0, 0));   // frame bottom-left
    EXPECT_EQ(canvas.pixel(99, 25), qRgb(255, 0, 0));  // frame top-right
    EXPECT_EQ(canvas.pixel(1, 26), qRgb(0, 0, 200));
    // The highlight covers the bottom and right sides of the frame, but the bottom-left and
    // top-right corners checked above keep the frame colour.
    EXPECT_EQ(canvas.pixel(50, 74), qRgb(255, 255, 255));  // highlight just below the picture
    EXPECT_EQ(canvas.pixel(99, 50), qRgb(255, 255, 255));

    // Tall picture: centred horizontally.
    auto tall = Filled(50, 100, qRgb(9, 9, 9));
    canvas = Canvas(100, 100);
    {
        CDC dc(&canvas);
        DrawBitmapInRect(&dc, tall.get(), CRect(0, 0, 100, 100), TRUE, FALSE, FALSE, 0, &area, SRCCOPY);
    }
    EXPECT_EQ(area, CRect(25, 0, 75, 100));

    // No bitmap: white fill inside the frame.
    canvas = Canvas(20, 20);
    {
        CDC dc(&canvas);
        // The area pointer is optional, and without a bitmap the whole rectangle is used, as there
        // is no aspect to keep.
        DrawBitmapInRect(&dc, nullptr, CRect(0, 0, 20, 20), TRUE, FALSE, TRUE, RGB(0, 255, 0), nullptr, SRCCOPY);
    }
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(canvas.pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(19, 19), qRgb(0, 255, 0));
}

TEST(DrawingHelpers, StretchToFitSizes)
{
    // Source and target are given height first, while CSize holds width first. The first row is
    // therefore a picture 200 wide and 100 high: the smaller ratio, 50 / 200, applies to both
    // sides and gives 50 x 25. A source height of 0 has no ratio, so the target size is used as it
    // stands.
    struct Case {
        int sh, sw, th, tw;
        BOOL keep;
        CSize expected;
    } cases[] = {
        {100, 200, 50, 50, TRUE, CSize(50, 25)},
        {500, 1000, 400, 400, TRUE, CSize(400, 200)},
        {200, 100, 50, 50, TRUE, CSize(25, 50)},
        {100, 200, 50, 50, FALSE, CSize(50, 50)},
        {0, 200, 50, 50, TRUE, CSize(50, 50)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitStretchSize(c.sh, c.sw, c.th, c.tw, c.keep), c.expected) << c.sh << "x" << c.sw;
    auto b = Gradient(200, 100);
    // The bitmap is replaced in place by the stretched one. The null call below only has to return
    // without touching anything.
    StretchBitmapToFit(b.get(), 100, 200, 50, 50, TRUE);
    EXPECT_EQ(b->Width(), 50);
    EXPECT_EQ(b->Height(), 25);
    StretchBitmapToFit(nullptr, 1, 1, 1, 1, TRUE);
}

TEST(DrawingHelpers, PointsAndArcs)
{
    // The seven points include both ends of the arc, so an outline can be joined on exactly at the
    // corners of the box.
    std::vector<POINT> arc = MakeQuarterArc({0, 0}, {10, 10}, 1);
    ASSERT_EQ(arc.size(), 7u);
    EXPECT_EQ(arc.front().x, 0);
    EXPECT_EQ(arc.front().y, 0);
    EXPECT_EQ(arc.back().x, 10);
    EXPECT_EQ(arc.back().y, 10);
    // Each corner type turns a quarter around its own corner of the box.
    struct Case {
        int type;
        POINT centre;
    } cases[] = {{2, {0, 0}}, {3, {10, 0}}, {4, {10, 10}}, {1, {0, 10}}, {9, {0, 10}}};
    // Type 9 is not one of the known corners and behaves like type 1, with the same centre (0,
    // 10).
    for (const Case& c : cases) {
        std::vector<POINT> a = MakeQuarterArc({0, 0}, {10, 10}, c.type);
        ASSERT_EQ(a.size(), 7u);
        for (const POINT& p : a) {
            // Points have whole-number coordinates and cannot all lie exactly on radius 10, hence
            // the tolerance. The box check catches an arc that bulges to the wrong side.
            const double d = std::hypot(p.x - c.centre.x, p.y - c.centre.y);
            EXPECT_NEAR(d, 10.0, 1.5) << "type " << c.type;
            EXPECT_TRUE(p.x >= 0 && p.x <= 10 && p.y >= 0 && p.y <= 10) << "type " << c.type;
        }
    }
    std::vector<POINT> outline;
    AppendTwoPoints(outline, 1, 2, 3, 4);
    AppendPoints(outline, arc.data(), 7);
    // A null source adds nothing even with a count of 3, so the size stays at 2 + 7 = 9.
    AppendPoints(outline, nullptr, 3);
    ASSERT_EQ(outline.size(), 9u);
    EXPECT_EQ(outline[1].x, 3);
    EXPECT_EQ(outline[2].y, 0);
}

TEST(DrawingHelpers, NumberSwatchAndWrappedText)
{
    QImage canvas = Canvas(200, 60, qRgb(255, 255, 255));
    CDC dc(&canvas);
    CRect measure(0, 0, 600, 600);
    // DT_CALCRECT draws nothing and shrinks the rectangle to the text. Measuring with the same DC
    // keeps the expected numbers right for whatever font is installed.
    dc.DrawText(CString("8"), &measure, DT_CALCRECT | DT_EXPANDTABS);
    const int cw = measure.Width();
    // The box is a digit wide plus 30 percent, cut to whole pixels, with half a box before it and
    // 0.8 of a box after it. A digit of 8 pixels gives a box of 10 and a next position of 10 + 5 +
    // 10 + 8 = 33.
    const int w = cw + static_cast<int>(0.3 * cw);
    const int next = DrawNumberSwatch(&dc, CRect(10, 0, 100, 40), FALSE, RGB(0, 200, 0), 7);
    EXPECT_EQ(next, 10 + w / 2 + w + static_cast<int>(0.8 * w));
    // The DC is still in use, so pending painting must reach the canvas before its pixels are
    // read.
    dc.Flush();
    const int boxLeft = 10 + w / 2;
    const int mid = 20;
    EXPECT_EQ(canvas.pixel(boxLeft + 1, mid - measure.Height() / 2 + 1), qRgb(0, 200, 0));
    EXPECT_EQ(canvas.pixel(boxLeft - 1, mid), qRgb(255, 255, 255));
    // The swatch must leave the text colour of the DC as it was.
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));

    // Wrapping: a long run of words moves down by whole lines; a word without
    // spaces is never broken.
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    const int line = tm.tmHeight + tm.tmExternalLeading;
    CRect pos;
    DrawWrappedText(&dc, CRect(0, 0, 60, 60), nullptr, CString("aaa bbb ccc ddd eee fff ggg"), &pos);
    // How many lines are needed depends on the font, so only a move down by a whole number of
    // lines is checked.
    EXPECT_GT(pos.top, 0);
    EXPECT_EQ(pos.top % line, 0);
    EXPECT_EQ(pos.bottom, pos.top + line);
    CRect one(0, 0, 600, 600);
    dc.DrawText(CString("unbreakableword"), &one, DT_CALCRECT | DT_SINGLELINE);
    DrawWrappedText(&dc, CRect(0, 0, 200, 60), nullptr, CString("unbreakableword"), &pos);
    EXPECT_EQ(pos.top, 0);
    // The returned position ends at the last pixel of the text, which is its measured width minus
    // one as the line starts at x 0.
    EXPECT_EQ(pos.left, one.Width() - 1);
    DrawWrappedText(&dc, CRect(0, 0, 20, 60), nullptr, CString("unbreakableword"), &pos);
    EXPECT_EQ(pos.top, line);  // drawn whole on the next line
    EXPECT_EQ(pos.left, one.Width() - 1);
}

TEST(DrawingHelpers, MappedBitmapAndThermocoupleSwatches)
{
    QImage source(3, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(255, 0, 255));
    source.setPixel(1, 0, qRgb(0, 255, 255));
    source.setPixel(2, 0, qRgb(0, 255, 0));
    // The lambda refers to the local picture, so that picture must outlive the source. Returning
    // false reports that the id has no picture here.
    kalvix::ui::CScopedBitmapSource bitmaps([&](UINT id, QImage& image) {
        if (id != 77)
            return false;
        image = source;
        return true;
    });
    CBitmap b;
    ASSERT_TRUE(LoadMappedBitmap(&b, 77));
    // COLORREF and QRgb keep red and blue at opposite ends, so the system colour is rebuilt
    // channel by channel.
    auto colour = [](int index) {
        COLORREF c = GetSysColor(index);
        return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    };
    // Mapping swaps three key colours for system colours: magenta for highlight, cyan for face and
    // green for shadow.
    EXPECT_EQ(b.Image().pixel(0, 0), colour(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(b.Image().pixel(1, 0), colour(COLOR_BTNFACE));
    EXPECT_EQ(b.Image().pixel(2, 0), colour(COLOR_BTNSHADOW));
    CBitmap none;
    EXPECT_FALSE(LoadMappedBitmap(&none, 78));

    // Never shown; its 40 x 30 size becomes the size of the swatches.
    QWidget sizeWindow;
    sizeWindow.resize(40, 30);
    std::vector<std::unique_ptr<CBitmap>> swatches;
    CreateThermocoupleTypeBitmaps(swatches, &sizeWindow, &sizeWindow, CString("DejaVu Sans"), 10, RGB(255, 0, 0));
    ASSERT_EQ(swatches.size(), 10u);
    const QImage& k = swatches[0]->Image();
    EXPECT_EQ(k.size(), QSize(40, 30));
    EXPECT_EQ(k.pixel(5, 25), qRgb(0, 132, 0));   // fill
    // The bevel is the fill at half brightness, 132 / 2 = 66.
    EXPECT_EQ(k.pixel(0, 10), qRgb(0, 66, 0));    // bevel
    EXPECT_EQ(k.pixel(0, 29), qRgb(255, 0, 0));   // corner
    EXPECT_EQ(k.pixel(20, 22), qRgb(0, 0, 0));    // small circle's centre
    // J is black: its circles get a grey ring.
    const QImage& j = swatches[7]->Image();
    // Row 9 is searched as a whole, so the test does not depend on the exact columns where the
    // ring crosses it.
    bool ring = false;
    for (int x = 0; x < 40; ++x)
        ring = ring || j.pixel(x, 9) == qRgb(180, 180, 180);
    EXPECT_TRUE(ring);
}

TEST(DrawnBitmaps, KnownIdsGetTheirSymbolWhenThePackShipsNone)
{
    using kalvix::ui::EDrawnSymbol;
    // Finds no picture for any id, which forces the loader to fall back to the drawn symbols.
    kalvix::ui::CScopedBitmapSource nothingShipped([](UINT, QImage&) { return false; });
    const COLORREF faceColour = GetSysColor(COLOR_BTNFACE);
    const QRgb face = qRgb(GetRValue(faceColour), GetGValue(faceColour), GetBValue(faceColour));
    // Both ids of a button share one symbol; only the pressed look differs.
    struct Case {
        UINT normal, latched;
        EDrawnSymbol symbol;
    } cases[] = {
        {24070, 24068, EDrawnSymbol::Gear},                 // settings
        {24075, 24076, EDrawnSymbol::Tag},                  // probe labels
        {24153, 24154, EDrawnSymbol::DisabledProbesShown},  // disabled probes shown
        {24151, 24152, EDrawnSymbol::DisabledProbesHidden}, // disabled probes hidden
        {24062, 24069, EDrawnSymbol::Orientation},
        {24066, 24072, EDrawnSymbol::SortByNumber},
        {24067, 24074, EDrawnSymbol::SortByRun},
        // The prediction selection panel: keep a copy, apply, delete, save.
        {1876, 1879, EDrawnSymbol::KeepCopy},
        {1873, 1874, EDrawnSymbol::Tick},
        {1882, 1881, EDrawnSymbol::Delete},
        {679, 1891, EDrawnSymbol::Save},
    };
    std::vector<QImage> normals;
    for (const Case& c : cases) {
        EXPECT_EQ(kalvix::ui::GetDrawnSymbol(c.normal), c.symbol) << c.normal;
        EXPECT_EQ(kalvix::ui::GetDrawnSymbol(c.latched), c.symbol) << c.latched;
        QImage normal, latched;
        ASSERT_TRUE(kalvix::ui::LoadBitmapResource(c.normal, normal)) << c.normal;
        ASSERT_TRUE(kalvix::ui::LoadBitmapResource(c.latched, latched)) << c.latched;
        EXPECT_EQ(normal.size(), QSize(26, 26)) << c.normal;
        EXPECT_EQ(normal.format(), QImage::Format_RGB32);
        // The symbol covers a fair part of the picture, on the face colour.
        int inked = 0;
        for (int y = 0; y < normal.height(); ++y)
            for (int x = 0; x < normal.width(); ++x)
                inked += normal.pixel(x, y) != face ? 1 : 0;
        // More than 40 of the 26 x 26 = 676 pixels must differ from the face, which rules out an
        // empty or nearly empty button.
        EXPECT_GT(inked, 40) << c.normal;
        EXPECT_EQ(normal.pixel(0, 0), face) << c.normal;
        EXPECT_NE(normal, latched) << c.normal;  // the latched one is pressed in
        for (const QImage& other : normals)
            EXPECT_NE(normal, other) << c.normal;  // every button its own symbol
        normals.push_back(normal);
    }
    // Mapped loading (the analysis pages' buttons) keeps the drawn picture.
    CBitmap mapped;
    ASSERT_TRUE(LoadMappedBitmap(&mapped, 24070));
    // The first picture stored is the one of 24070 because that row stands first in the table;
    // moving the row breaks this check.
    EXPECT_EQ(mapped.Image(), normals.front());
    // Icons: the note and the warning.
    QImage icon;
    ASSERT_TRUE(kalvix::ui::LoadBitmapResource(24078, icon));
    EXPECT_EQ(icon.size(), QSize(16, 16));
    ASSERT_TRUE(kalvix::ui::LoadBitmapResource(24080, icon));
    EXPECT_EQ(icon.size(), QSize(16, 16));
    // Page pictures: the logger-ready page's logger, the survey closing
    // step's report and the note beside a hint (not a black square).
    for (const auto& [id, size] : {std::pair{3077u, 40}, std::pair{3093u, 32}, std::pair{2458u, 32}}) {
        QImage page;
        ASSERT_TRUE(kalvix::ui::LoadBitmapResource(id, page)) << id;
        EXPECT_EQ(page.size(), QSize(size, size)) << id;
        // The centre pixel must not be the face colour, so a blank picture of the right size
        // fails.
        EXPECT_NE(page.pixel(size / 2, size / 2), face) << id;
    }
    // An id the table lacks has still no picture.
    QImage none;
    EXPECT_FALSE(kalvix::ui::LoadBitmapResource(24999, none));
    // The lookup answers None for an unknown id, and loading then fails instead of giving a blank
    // picture.
    EXPECT_EQ(kalvix::ui::GetDrawnSymbol(24999), EDrawnSymbol::None);
}

// The receivers' strip recolours its pictures by key colour: every pixel
// of the receiver's surround must be pure red, every face pixel of a scroll
// arrow pure cyan, or the strip shows a fringe of key colour.
TEST(DrawnBitmaps, TheReceiverPicturesKeepTheirKeyColoursExact)
{
    using kalvix::ui::EDrawnSymbol;
    kalvix::ui::CScopedBitmapSource nothingShipped([](UINT, QImage&) { return false; });
    const QRgb red = qRgb(255, 0, 0), cyan = qRgb(0, 255, 255), magenta = qRgb(255, 0, 255),
               green = qRgb(0, 255, 0);
    QImage receiver;
    ASSERT_TRUE(kalvix::ui::LoadBitmapResource(24240, receiver));
    EXPECT_EQ(kalvix::ui::GetDrawnSymbol(24240), EDrawnSymbol::Receiver);
    EXPECT_EQ(receiver.pixel(0, 0), red);
    EXPECT_EQ(receiver.pixel(0, receiver.height() - 1), red);
    EXPECT_NE(receiver.pixel(30, 40), red) << "the body is drawn";
    // The cable joins the picture's bottom at x 16 and 43 (its sockets).
    EXPECT_NE(receiver.pixel(16, receiver.height() - 2), red);
    EXPECT_NE(receiver.pixel(43, receiver.height() - 2), red);
    for (int y = 0; y < receiver.height(); ++y)
        for (int x = 0; x < receiver.width(); ++x) {
            // Smoothed edges would leave near-reds such as (230, 20, 20), which a recolouring by
            // exact match would miss. ASSERT stops at the first one instead of reporting every
            // pixel.
            const QColor c(receiver.pixel(x, y));
            // No pixel blends the key with the drawing.
            ASSERT_FALSE(c.red() > 200 && c.green() < 60 && c.blue() < 60 && receiver.pixel(x, y) != red)
                << x << "," << y;
        }

    QImage offline;
    ASSERT_TRUE(kalvix::ui::LoadBitmapResource(24239, offline));
    EXPECT_EQ(offline.size(), QSize(30, 30));
    // The offline picture lies on the receiver, so its background must equal the body colour
    // exactly or its square would show.
    EXPECT_EQ(offline.pixel(0, 0), receiver.pixel(30, 40)) << "drawn on the receiver's body colour";

    // Scroll arrows: {id, points right, pressed}.
    const struct {
        UINT id;
        EDrawnSymbol symbol;
        bool pressed;
    } arrows[] = {{24237, EDrawnSymbol::ScrollLeft, false},
                  {24238, EDrawnSymbol::ScrollLeft, true},
                  {24236, EDrawnSymbol::ScrollRight, false},
                  {24235, EDrawnSymbol::ScrollRight, true}};
    // Every arrow is compared with those before it, so direction and pressed state must each
    // change the picture.
    std::vector<QImage> seen;
    for (const auto& a : arrows) {
        QImage arrow;
        ASSERT_TRUE(kalvix::ui::LoadBitmapResource(a.id, arrow)) << a.id;
        EXPECT_EQ(kalvix::ui::GetDrawnSymbol(a.id), a.symbol) << a.id;
        EXPECT_EQ(arrow.pixel(2, 2), cyan) << a.id;
        // Raised: highlight top left, shadow bottom right; pressed swaps them.
        EXPECT_EQ(arrow.pixel(0, 5), a.pressed ? green : magenta) << a.id;
        EXPECT_EQ(arrow.pixel(arrow.width() - 1, 5), a.pressed ? magenta : green) << a.id;
        EXPECT_EQ(arrow.pixel(arrow.width() / 2, arrow.height() / 2), qRgb(0, 0, 0)) << a.id;
        for (const QImage& other : seen)
            EXPECT_NE(arrow, other) << a.id;
        seen.push_back(arrow);
    }
    // Mapped loading turns the keys into the button colours.
    CBitmap mapped;
    // The colours replace highlight, face and shadow in that order. This arrow is raised, so its
    // cyan face turns into (2, 2, 2) and its magenta left edge into (1, 1, 1).
    ASSERT_TRUE(LoadMappedBitmap(&mapped, 24237, RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3)));
    EXPECT_EQ(mapped.Image().pixel(2, 2), qRgb(2, 2, 2));
    EXPECT_EQ(mapped.Image().pixel(0, 5), qRgb(1, 1, 1));
}

TEST(DrawnBitmaps, AShippedPictureWinsOverTheDrawnOne)
{
    QImage shipped(5, 4, QImage::Format_RGB32);
    shipped.fill(qRgb(9, 8, 7));
    // Answers only for 24070, an id that also has a drawn symbol. The 5 x 4 result shows that the
    // source is asked first and its picture is not resized.
    kalvix::ui::CScopedBitmapSource pack([&](UINT id, QImage& image) {
        if (id != 24070)
            return false;
        image = shipped;
        return true;
    });
    QImage loaded;
    ASSERT_TRUE(kalvix::ui::LoadBitmapResource(24070, loaded));
    EXPECT_EQ(loaded, shipped);
}

TEST(DrawnBitmaps, ShortLabelFromATip)
{
    // The label takes the capitalised first character of up to three words, small words included,
    // so "Sort the results by..." gives STR. A hyphen separates words, which makes 3DV from "3-D
    // view". A single word gives its first two letters, and text without letters or digits gives
    // an empty label.
    const struct {
        const char* tip;
        const char* label;
    } cases[] = {
        {"Probe labels", "PL"},
        {"Show disabled probes", "SDP"},
        {"Sort the results by run number first", "STR"},
        {"settings", "Se"},
        {"  Edit...  ", "Ed"},
        {"3-D view", "3DV"},
        {"", ""},
        {"  ... ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kalvix::ui::ShortPictureLabel(QString::fromLatin1(c.tip)), QString::fromLatin1(c.label)) << c.tip;
}

TEST(DrawingHelpers, WindowPictureToClipboard)
{
    // The expected rectangle is relative to the window, not the screen. A window at (-10, -5) is
    // visible from (10, 5) on; one at (950, 980) on a 1000 x 1000 screen shows 1000 - 950 = 50 by
    // 1000 - 980 = 20 pixels. A limit cuts the result down further.
    struct Case {
        CRect window;
        int sw, sh;
        bool limited;
        CRect expected;
    } cases[] = {
        {CRect(-10, -5, 90, 95), 1000, 1000, false, CRect(10, 5, 100, 100)},
        {CRect(950, 980, 1050, 1080), 1000, 1000, false, CRect(0, 0, 50, 20)},
        {CRect(0, 0, 100, 100), 1000, 1000, true, CRect(20, 20, 60, 60)},
    };
    const CRect limit(20, 20, 60, 60);
    for (const Case& c : cases)
        EXPECT_EQ(VisibleClientRect(c.window, 100, 100, c.sw, c.sh, c.limited ? &limit : nullptr), c.expected);

    QWidget window;
    window.resize(30, 20);
    // Makes the widget paint its palette colour, which gives the copied picture a known pixel
    // value.
    window.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(12, 34, 56));
    window.setPalette(palette);
    window.move(0, 0);
    window.show();
    // Without a rectangle the whole window is copied, hence the size of 30 x 20.
    CopyWindowImageToClipboard(&window, nullptr);
    QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), QSize(30, 20));
    // Alpha is masked off because only the colour matters, whatever format the clipboard hands
    // back.
    EXPECT_EQ(copied.pixel(5, 5) & 0xFFFFFF, qRgb(12, 34, 56) & 0xFFFFFF);
    // A null window must simply be accepted; nothing is checked afterwards.
    CopyWindowImageToClipboard(nullptr, nullptr);
}

}  // namespace pictures_test
