/*
 * Exercises the probe map editor by painting it into an image and sending it mouse events, then
 * reading back pixels, label sizes and the positions stored in the product. On the usual path a
 * test fills the entries of a fake product, hands the product and perhaps a fake run to the
 * editor, and paints; label sizes, font heights and map points are asked for after that paint. The
 * editor works on the test's own objects, so an entry changed directly shows in the next paint.
 * The contour tests add a value per probe, a grid computed from those values and the legend's
 * arithmetic.
 */
#include "kalvix/foundation/probe_map_source.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/tests/english_texts.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "platform/afx/afxstring.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <cstring>
#include <memory>
#include <vector>

namespace probe_map_test {

namespace {


// A probe whose position is two plain numbers. Each setter adds one to writes, so moving both
// coordinates counts 2, while a test that assigns x or y itself counts nothing. That is how the
// drag test tells a write by the editor from its own changes.
class FakeEntry : public IProbeMapEntry
{
public:
    FakeEntry(int number, double x, double y) : number(number), x(x), y(y) {}
    int GetProbeNumber() const override { return number; }
    CMillimeters GetXPosition() const override { return CMillimeters(x, 0); }
    CMillimeters GetYPosition() const override { return CMillimeters(y, 0); }
    void SetXPosition(const CMillimeters& v) override { x = v.GetValue(0); ++writes; }
    void SetYPosition(const CMillimeters& v) override { y = v.GetValue(0); ++writes; }
    int GetProbeType() const override { return type; }
    // The bit number is ignored: one flag answers for all intervals.
    BOOL IsIntervalMaskBitSet(int) const override { return enabled; }
    int number;
    double x, y;
    int type = 0;
    BOOL enabled = TRUE;
    int writes = 0;
};

class FakeProduct : public IProbeMapProduct
{
public:
    FakeProduct(double length, double width) : length(length), width(width) {}
    int GetProbeMapEntryCount() const override { return static_cast<int>(entries.size()); }
    // Hands out a pointer into the vector, which stays good only until entries is reassigned or
    // grows. The tests therefore fill entries before SetProduct and afterwards change only fields
    // of existing entries. An index outside the vector gives null.
    IProbeMapEntry* GetProbeMapEntry(int i) override
    {
        return i >= 0 && i < static_cast<int>(entries.size()) ? &entries[i] : nullptr;
    }
    CMillimeters GetLength() const override { return CMillimeters(length, 0); }
    CMillimeters GetWidth() const override { return CMillimeters(width, 0); }
    // Null until a test creates the bitmap; the editor then has no picture and the picture
    // rectangle is painted white.
    const CBitmap* GetImage() const override { return image.IsCreated() ? &image : nullptr; }
    int GetPictureType() const override { return pictureType; }
    void SetPictureType(int t) override { pictureType = t; }
    int GetMapDivision() const override { return division; }
    BOOL HasProbePicture(int) const override { return FALSE; }
    double length, width;
    std::vector<FakeEntry> entries;
    CBitmap image;
    int pictureType = 0;
    int division = 1;
};

class FakeRunProbe : public IProbeMapRunProbe
{
public:
    BOOL IsEnabled() const override { return enabled; }
    int GetMeasurementType() const override { return 0; }
    int GetProbeType() const override { return 0; }
    int GetValidRunCount() const override { return 1; }
    BOOL IsDerived() const override { return FALSE; }
    BOOL enabled = TRUE;
};

// A run in which single probes can be absent. probes and present go together: the index is checked
// against probes only, so present must have at least as many elements. With present = {true,
// false, true}, index 1 yields null although probes[1] exists.
class FakeRun : public IProbeMapRun
{
public:
    const IProbeMapRunProbe* GetProbeResult(int index) const override
    {
        return index >= 0 && index < static_cast<int>(probes.size()) && present[index] ? &probes[index] : nullptr;
    }
    std::vector<FakeRunProbe> probes;
    std::vector<bool> present;
};

// Draws the whole editor at its current size without showing a window. Painting also brings the
// label size, font height and map points up to date, so some tests call it and drop the image.
QImage Paint(CProbeMapEditor& editor)
{
    QImage image(editor.width(), editor.height(), QImage::Format_RGB32);
    // A near-black colour that no test expects, so a pixel the editor left unpainted cannot pass
    // for a painted one.
    image.fill(qRgb(1, 2, 3));
    CDC dc(&image);
    editor.DrawAll(&dc, CRect(0, 0, editor.width(), editor.height()));
    // The device context is still alive when the image is returned, so its drawing has to be
    // finished here.
    dc.Flush();
    return image;
}

// Delivers one mouse event directly; sendEvent returns after the widget has handled it, so the
// caller can check the result on the next line.
void Mouse(QWidget& w, QEvent::Type type, QPoint at)
{
    // Qt separates the button that caused the event from the buttons held during it. A move is
    // caused by none but reports the left one as held, which makes it a drag; a release names the
    // left button as cause and none as held.
    QMouseEvent e(type, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

// An editor of 220 x 120 whose picture rectangle is (10, 10)-(210, 110)
// for a 200 x 100 mm product: one pixel per millimetre.
struct Fixture {
    // Declared first because members are built in this order and destroyed in reverse: the texts
    // and the product exist before the editor does and outlive it.
    CScopedStringTable texts{{{IDS_PROBE_LABEL_LAYOUT, "16,12,0"}, {IDS_PROBE_LABEL_FACE, "DejaVu Sans"}}};
    FakeProduct product{200, 100};
    CProbeMapEditor editor{nullptr, 0};
    Fixture()
    {
        editor.resize(220, 120);
    }
    // Called after the test has filled the entries, since the editor creates its value per probe
    // when it gets the product.
    void Set() { editor.SetProduct(&product, 0, nullptr); }
};

} // namespace

// Checks the static conversions without an editor. Millimetres grow to the left and downwards from
// the picture's top right corner, so at one pixel per millimetre x = 50 lies at 210 - 50 = 160 and
// y = 25 at 10 + 25 = 35. Each case is converted there and back.
TEST(ProbeMapEditor, MillimetresAndPixelsWithTheOriginTopRight)
{
    FakeProduct product(200, 100);
    const CRect r(10, 10, 210, 110);
    struct Case {
        double x, y;
        CPoint pixel;
    } cases[] = {{0, 0, CPoint(210, 10)}, {200, 100, CPoint(10, 110)}, {50, 25, CPoint(160, 35)}};
    for (const Case& c : cases) {
        EXPECT_EQ(CProbeMapEditor::MillimetresToPixel(c.x, c.y, &product, r), c.pixel) << c.x << "," << c.y;
        double x, y;
        CProbeMapEditor::PixelToMillimetres(&product, r, c.pixel.x, c.pixel.y, &x, &y);
        EXPECT_DOUBLE_EQ(x, c.x);
        EXPECT_DOUBLE_EQ(y, c.y);
    }
    // A product without height has no scale. The conversion then answers with the rectangle's top
    // left corner, and the way back with 0 for both coordinates, overwriting the 1 set beforehand.
    FakeProduct flat(200, 0);
    EXPECT_EQ(CProbeMapEditor::MillimetresToPixel(50, 25, &flat, r), CPoint(10, 10));
    double x = 1, y = 1;
    CProbeMapEditor::PixelToMillimetres(&flat, r, 100, 50, &x, &y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);

    // Fitting: the product's aspect, centred in the client area.
    FakeProduct wide(400, 100);
    // The margin of 10 leaves 200 x 100 pixels. A 400 x 100 product is limited by the width: scale
    // 0.5 makes it 200 x 50, centred at (120 - 50) / 2 = 35.
    EXPECT_EQ(CProbeMapEditor::FitPictureRect(CRect(0, 0, 220, 120), 10, &wide, FALSE, nullptr), CRect(10, 35, 210, 85));
    FakeProduct tall(100, 100);
    // Here the height is the limit: 100 x 100 pixels, centred at (220 - 100) / 2 = 60.
    EXPECT_EQ(CProbeMapEditor::FitPictureRect(CRect(0, 0, 220, 120), 10, &tall, FALSE, nullptr), CRect(60, 10, 160, 110));
    // No product fills the space inside the margins. A client height of 15 is less than the two
    // margins of 10, and the rectangle ends up with height 0 instead of a negative one.
    EXPECT_EQ(CProbeMapEditor::FitPictureRect(CRect(0, 0, 220, 15), 10, nullptr, FALSE, nullptr), CRect(10, 0, 210, 0));
    // Keeping the picture's aspect, turned a quarter: width and height exchange.
    wide.image.CreateCompatibleBitmap(nullptr, 50, 100);
    // Picture type 1 is one quarter turn, so the 50 x 100 bitmap counts as 100 x 50. Its aspect of
    // 2:1 fills the 200 x 100 space, whereas the product's own 4:1 would give the 50 pixel high
    // strip checked above.
    wide.pictureType = 1;
    EXPECT_EQ(CProbeMapEditor::FitPictureRect(CRect(0, 0, 220, 120), 10, &wide, TRUE, nullptr), CRect(10, 10, 210, 110));
}

// Covers the label text, the order in which overlapping labels are drawn and picked, and how the
// label size follows the longest number. The first two entries share one position on purpose.
TEST(ProbeMapEditor, LabelsNumbersAndStacking)
{
    Fixture f;
    f.product.entries = {FakeEntry(0, 50, 50), FakeEntry(12, 50, 50), FakeEntry(0, 150, 20)};
    f.product.entries[2].type = 7;
    f.Set();
    EXPECT_EQ(f.editor.GetPictureRect(), CRect(10, 10, 210, 110));
    EXPECT_STREQ(f.editor.GetProbeLabelText(0).GetString(), "1");  // number 0: index + 1
    EXPECT_STREQ(f.editor.GetProbeLabelText(1).GetString(), "12");
    EXPECT_STREQ(f.editor.GetProbeLabelText(2).GetString(), "3");

    // The same product in an editor built with 1 instead of 0: the entry of type 7 now shows the
    // text from the string table, where the first editor showed its number 3.
    CProbeMapEditor type7(nullptr, 1);
    CScopedStringTable texts({{IDS_PROBE_TYPE7_LABEL, "A"}});
    type7.SetProduct(&f.product, 0, nullptr);
    EXPECT_STREQ(type7.GetProbeLabelText(2).GetString(), "A");

    // Two labels at one place: the lower index is drawn on top and picked.
    FakeRun run;
    run.probes.resize(3);
    // All three probes are present and enabled in the run, so each is drawn in its own colour.
    run.present = {true, true, true};
    f.editor.SetRunFile(&run);
    f.editor.SetProbeColours(0, RGB(255, 0, 0), 0);
    f.editor.SetProbeColours(1, RGB(0, 0, 255), 0);
    f.editor.SetProbeColours(7, RGB(0, 255, 0), 0);  // outside the arrays: ignored
    const QImage image = Paint(f.editor);
    // Both labels are centred at (160, 60). Probe 0 is red and probe 1 blue, so the colour found
    // there tells which was drawn last.
    const CPoint c = CProbeMapEditor::MillimetresToPixel(50, 50, &f.product, f.editor.GetPictureRect());
    const CSize label = f.editor.GetLabelSize();
    EXPECT_EQ(label, CSize(16, 12)) << "the layout's size fits these numbers";
    // Two pixels in from the label's top left corner, where the background shows and not the text.
    // With a 16 x 12 label that is (154, 56).
    EXPECT_EQ(image.pixel(c.x - label.cx / 2 + 2, c.y - label.cy / 2 + 2), qRgb(255, 0, 0));
    EXPECT_EQ(f.editor.HitTest(c), 0);
    // At (200, 60) there is no label: the third one is centred at (60, 30).
    EXPECT_EQ(f.editor.HitTest(CPoint(c.x + 40, c.y)), -1);
    // A wider number grows the labels, which stay square.
    f.product.entries[2].number = 12345;
    // The entry was changed behind the editor's back, so the size has to be worked out again by
    // the paint itself.
    Paint(f.editor);
    EXPECT_GT(f.editor.GetLabelSize().cx, 16);
    EXPECT_EQ(f.editor.GetLabelSize().cx, f.editor.GetLabelSize().cy);
    // Grey background outside the picture, white none-picture inside.
    EXPECT_EQ(image.pixel(3, 60), qRgb(128, 128, 128));
    EXPECT_EQ(image.pixel(100, 100), qRgb(255, 255, 255));
}

// Three probes in three states: 0 is present and enabled, 1 has no result in the run, 2 is present
// but disabled. They appear yellow, not at all and light grey. Afterwards the font height of
// circular labels is checked for numbers of different length.
TEST(ProbeMapEditor, RunFileVisibilityAndCircularLabels)
{
    Fixture f;
    f.product.entries = {FakeEntry(1, 50, 50), FakeEntry(2, 150, 50), FakeEntry(10, 100, 80)};
    f.Set();
    FakeRun run;
    run.probes.resize(3);
    run.present = {true, false, true};
    run.probes[2].enabled = FALSE;
    f.editor.SetRunFile(&run);
    f.editor.SetDisplayFlag(1);
    const QImage image = Paint(f.editor);
    const CRect p = f.editor.GetPictureRect();
    const CPoint missing = CProbeMapEditor::MillimetresToPixel(150, 50, &f.product, p);
    // Three pixels up and left of the centre, inside the area a label would cover; white means
    // that the empty picture shows through.
    EXPECT_EQ(image.pixel(missing.x - 3, missing.y - 3), qRgb(255, 255, 255)) << "no run probe: not drawn";
    const CPoint disabled = CProbeMapEditor::MillimetresToPixel(100, 80, &f.product, p);
    const CSize label = f.editor.GetLabelSize();
    EXPECT_EQ(image.pixel(disabled.x - label.cx / 2 + 2, disabled.y - label.cy / 2 + 2), qRgb(192, 192, 192));
    const CPoint shown = CProbeMapEditor::MillimetresToPixel(50, 50, &f.product, p);
    EXPECT_EQ(image.pixel(shown.x - label.cx / 2 + 2, shown.y - label.cy / 2 + 2), qRgb(255, 255, 0));

    f.editor.m_circularLabels = 1;
    Paint(f.editor);
    // The longest text decides the font for all labels: with "10" among them the height is 21, and
    // once 9 replaces it, single digits allow 24.
    EXPECT_EQ(f.editor.GetLabelFontHeight(), 21);
    f.product.entries[2].number = 9;
    Paint(f.editor);
    EXPECT_EQ(f.editor.GetLabelFontHeight(), 24);
}

// The program's own texts give the labels their size, face and the text of
// a built-in sensor; the file dialog's filter label is no text of the table.
TEST(ProbeMapEditor, LabelLayoutComesFromTheLanguagePack)
{
    // The texts come from the real English strings rather than made-up ones, so a layout that is
    // absent or cannot be used shows up here.
    CStringTable::Texts english = kalvix::test::EnglishTexts();
    ASSERT_FALSE(english.empty());
    for (UINT id : {IDS_PROBE_LABEL_LAYOUT, IDS_PROBE_LABEL_FACE, IDS_PROBE_TYPE7_LABEL})
        EXPECT_FALSE(english[id].empty()) << id;
    CScopedStringTable texts({{IDS_PROBE_LABEL_LAYOUT, english[IDS_PROBE_LABEL_LAYOUT]},
                              {IDS_PROBE_LABEL_FACE, english[IDS_PROBE_LABEL_FACE]},
                              {IDS_PROBE_TYPE7_LABEL, english[IDS_PROBE_TYPE7_LABEL]}});
    FakeProduct product(200, 100);
    product.entries = {FakeEntry(1, 50, 50), FakeEntry(2, 150, 50)};
    // Type 7 together with the editor's argument 1 selects the sensor text, which the last check
    // compares with the table.
    product.entries[1].type = 7;
    CProbeMapEditor editor(nullptr, 1);
    editor.resize(220, 120);
    editor.SetProduct(&product, 0, nullptr);
    Paint(editor);
    const CSize label = editor.GetLabelSize();
    EXPECT_GT(label.cy, 0);
    EXPECT_GE(label.cx, label.cy) << "a label is at least as wide as it is high";
    EXPECT_EQ(editor.GetLabelFontHeight(), label.cy) << "the label's font fills its height";
    EXPECT_STREQ(editor.GetProbeLabelText(1).GetString(), english[IDS_PROBE_TYPE7_LABEL].c_str());
}

// Circular labels centre their text without the offset; switched off again,
// the labels are drawn as before.
TEST(ProbeMapEditor, CircularLabelsLeaveTheTextOffsetAlone)
{
    // The third number is 6, where the other tests have 0; with 0, an offset lost by switching to
    // circular labels and back would not change a pixel.
    CScopedStringTable texts{{{IDS_PROBE_LABEL_LAYOUT, "20,16,6"}, {IDS_PROBE_LABEL_FACE, "DejaVu Sans"}}};
    FakeProduct product(200, 100);
    product.entries = {FakeEntry(1, 50, 50), FakeEntry(7, 150, 50)};
    CProbeMapEditor editor(nullptr, 0);
    editor.resize(220, 120);
    editor.SetProduct(&product, 0, nullptr);
    const QImage before = Paint(editor);
    editor.m_circularLabels = 1;
    EXPECT_NE(Paint(editor), before);
    editor.m_circularLabels = 0;
    // QImage compares pixel by pixel, so size, font and text position must all return to what they
    // were.
    EXPECT_EQ(Paint(editor), before);
}

// Follows one drag from press to release, then checks that painting never writes a position back
// and that a product without a size refuses the drag. The callbacks check the event numbers: 2 for
// a move, 1 for the click reported by the time the button is released.
TEST(ProbeMapEditor, DragsStayOnTheProductAndPaintingChangesNothing)
{
    Fixture f;
    f.product.entries = {FakeEntry(1, 50, 50)};
    f.Set();
    int moves = 0;
    f.editor.SetMoveCallback([&](int event, CProbeMapEditor*, const SProbeMapEvent& d) {
        EXPECT_EQ(event, 2);
        EXPECT_EQ(d.index, 0);
        ++moves;
    });
    int clicks = 0;
    f.editor.SetClickCallback([&](int event, CProbeMapEditor*, const SProbeMapEvent&) {
        EXPECT_EQ(event, 1);
        ++clicks;
    });
    // This is (160, 60), the centre of the only label, so the press picks probe 0.
    const CPoint c = CProbeMapEditor::MillimetresToPixel(50, 50, &f.product, f.editor.GetPictureRect());
    Mouse(f.editor, QEvent::MouseButtonPress, QPoint(c.x, c.y));
    EXPECT_EQ(f.editor.GetDraggedProbe(), 0);
    Mouse(f.editor, QEvent::MouseMove, QPoint(100, 60));
    EXPECT_EQ(moves, 1);
    // The pixel column 100 lies 210 - 100 = 110 mm from the right edge; row 60 is still 60 - 10 =
    // 50 mm down.
    EXPECT_DOUBLE_EQ(f.product.entries[0].x, 110);
    EXPECT_DOUBLE_EQ(f.product.entries[0].y, 50);
    // Dropped beside the picture (still in the window): the nearest edge.
    Mouse(f.editor, QEvent::MouseButtonRelease, QPoint(215, 2));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(f.editor.GetDraggedProbe(), -1);
    EXPECT_DOUBLE_EQ(f.product.entries[0].x, 0);
    EXPECT_DOUBLE_EQ(f.product.entries[0].y, 0);

    // A position outside the product is drawn at the edge and left as it is.
    f.product.entries[0].x = -30;
    f.product.entries[0].y = 140;
    // The drag above has counted its own writes, so the counter starts afresh.
    f.product.entries[0].writes = 0;
    f.editor.m_clamp = 1;
    const QImage image = Paint(f.editor);
    EXPECT_EQ(f.product.entries[0].writes, 0);
    EXPECT_DOUBLE_EQ(f.product.entries[0].x, -30);
    const CSize label = f.editor.GetLabelSize();
    // With x = -30 and y = 140 limited to 0 and 100, the label's centre is the pixel (210, 110).
    // The sample lies one pixel inside the label's top left corner.
    EXPECT_EQ(image.pixel(210 - label.cx / 2 + 1, 110 - label.cy / 2 + 1), qRgb(255, 255, 0))
        << "drawn at the picture's bottom-right corner";

    // A product without a size cannot be dragged on.
    FakeProduct flat(0, 100);
    flat.entries = {FakeEntry(1, 0, 0)};
    f.editor.SetProduct(&flat, 0, nullptr);
    const CRect p = f.editor.GetPictureRect();
    // The drag must be refused at the press, for without a width there is no scale to turn pixels
    // into millimetres. The move and release that follow then find nothing to drag.
    Mouse(f.editor, QEvent::MouseButtonPress, QPoint(p.left, p.top));
    EXPECT_EQ(f.editor.GetDraggedProbe(), -1);
    Mouse(f.editor, QEvent::MouseMove, QPoint(p.left + 20, p.top + 20));
    Mouse(f.editor, QEvent::MouseButtonRelease, QPoint(p.left + 20, p.top + 20));
    EXPECT_EQ(flat.entries[0].writes, 0);
}

// One red pixel in the top left corner of a blue 4 x 2 picture makes the direction of a turn
// visible. The product keeps the number of quarter turns, and the fourth turn goes back to 0.
TEST(ProbeMapEditor, PictureTurnsWithTheProduct)
{
    Fixture f;
    QImage source(4, 2, QImage::Format_RGB32);
    source.fill(Qt::blue);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    f.product.image.CreateFromImage(source);
    f.Set();
    ASSERT_TRUE(f.editor.GetEditorPicture());
    EXPECT_EQ(f.editor.GetEditorPicture()->Width(), 4);
    for (int expected : {1, 2, 3, 0}) {
        f.editor.RotatePicture();
        EXPECT_EQ(f.product.pictureType, expected);
    }
    // The fifth turn is again type 1. The picture is now 2 x 4, and the red pixel has gone from
    // the top left to the top right corner: a clockwise turn.
    f.editor.RotatePicture();
    EXPECT_EQ(f.editor.GetEditorPicture()->Width(), 2);
    EXPECT_EQ(f.editor.GetEditorPicture()->Image().pixel(1, 0), qRgb(255, 0, 0));
    std::unique_ptr<CBitmap> rendered = f.editor.RenderToBitmap();
    ASSERT_TRUE(rendered);
    // The rendered bitmap has the width of the editor, not that of the picture.
    EXPECT_EQ(rendered->Width(), 220);
}

// Checks the legend's value at the top, the step down from row to row and the number of rows. The
// limit of rows is a maximum: 0 to 250 in 11 rows gives 250, 200 and so on down to 0, which is 6
// rows. Even a limit of 1 gives two rows. For 32 to 482 the rows are multiples of 50, from 450
// down to 0, so the last lies below the range.
TEST(ProbeMapContour, LegendSteps)
{
    struct Case {
        double lo, hi;
        int rows;
        double first, step;
        int count;
    } cases[] = {
        {0, 250, 11, 250, 50, 6},   // step 50 covers the range in 10 rows, 20 does not
        {0, 250, 2, 250, 250, 2},   // the range's two ends, upper first
        {0, 250, 1, 250, 250, 2},
        {32, 482, 10, 450, 50, 10},  // Fahrenheit range of 0..250 °C: rows from whole steps
        {20, 30, 11, 30, 1, 11},
    };
    for (const Case& c : cases) {
        double first, step;
        int count;
        CProbeMapEditor::LegendScale(c.lo, c.hi, c.rows, &first, &step, &count);
        EXPECT_DOUBLE_EQ(first, c.first) << c.lo << ".." << c.hi << " rows " << c.rows;
        EXPECT_DOUBLE_EQ(step, c.step) << c.lo << ".." << c.hi << " rows " << c.rows;
        EXPECT_EQ(count, c.count) << c.lo << ".." << c.hi << " rows " << c.rows;
    }
    // Values below the range take the colour of its lower end; the middle of the range is pure
    // red.
    EXPECT_EQ(CProbeMapEditor::HeatColour(-5, 0, 250), RGB(0, 0, 0));
    EXPECT_EQ(CProbeMapEditor::HeatColour(250, 0, 250), RGB(255, 255, 255));
    EXPECT_EQ(CProbeMapEditor::HeatColour(125, 0, 250), RGB(255, 0, 0));
}

// Walks the contour map from probe values to grid to mouse reading. Of the four probes, one gets
// an invalid value and one lies at x = 300 on a product 200 mm long; both get the point number -1.
TEST(ProbeMapContour, InvalidValuesAreLeftOutAndTheMouseReadsTheMap)
{
    Fixture f;
    // The mode and the grid size are set before the product is handed over and before the first
    // paint.
    f.editor.m_contourMode = 1;
    f.editor.m_gridColumns = 10;
    f.editor.m_gridRows = 5;
    f.product.entries = {FakeEntry(1, 20, 20), FakeEntry(2, 100, 50), FakeEntry(3, 180, 80), FakeEntry(4, 300, 50)};
    f.Set();
    ASSERT_EQ(f.editor.GetProbeValues().size(), 4u);
    // Each probe starts with the value 30 until a test sets another.
    EXPECT_EQ(f.editor.GetProbeValues()[0], 30.0);
    f.editor.SetProbeValue(0, 100);
    f.editor.SetProbeValue(1, kUnsetInvalid);
    f.editor.SetProbeValue(2, 100);
    f.editor.SetProbeValue(3, 100);
    f.editor.SetProbeValue(9, 1);  // outside: ignored
    const QImage image = Paint(f.editor);
    const std::vector<int>& points = f.editor.GetPointOfProbe();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_GE(points[0], 0);
    EXPECT_EQ(points[1], -1) << "invalid value";
    EXPECT_GE(points[2], 0);
    EXPECT_EQ(points[3], -1) << "outside the product";
    ASSERT_EQ(f.editor.GetGridValueCount(), 50);
    const CRect p = f.editor.GetPictureRect();
    // The map does not keep the product's aspect: it has a margin of 12 on three sides and leaves
    // 220 - 120 = 100 pixels on the right, where the legend goes.
    EXPECT_EQ(p, CRect(12, 12, 120, 108));
    // Every measured value is 100: the map is one colour.
    const COLORREF hundred = CProbeMapEditor::HeatColour(100, 0, 250);
    // COLORREF and QRgb hold red and blue in opposite order, so the parts are taken out one by
    // one.
    EXPECT_EQ(image.pixel(p.left + 30, p.top + 30), qRgb(GetRValue(hundred), GetGValue(hundred), GetBValue(hundred)));

    // New values need only a new sampling.
    f.editor.SetProbeValue(2, 200);
    // Setting a value does not by itself mark the grid as out of date; clearing this flag makes
    // the next paint sample again.
    f.editor.m_mapValuesValid = 0;
    Paint(f.editor);
    EXPECT_GE(f.editor.GetPointOfProbe()[2], 0);

    std::vector<SProbeMapEvent> reported;
    f.editor.SetMoveCallback([&](int event, CProbeMapEditor*, const SProbeMapEvent& d) {
        EXPECT_EQ(event, 3);
        reported.push_back(d);
    });
    Mouse(f.editor, QEvent::MouseMove, QPoint(p.left + 5, p.top + 5));
    Mouse(f.editor, QEvent::MouseMove, QPoint(p.right + 40, p.top + 5));
    Mouse(f.editor, QEvent::MouseMove, QPoint(500, 500));
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[0].valid, 1);
    // The grid is stored column by column, starting at the right like the millimetres, with 5 rows
    // to a column. The left column of 10 begins at 9 * 5 = 45.
    const int cell = 0 + (10 - 0 - 1) * 5;  // left column, top row
    EXPECT_DOUBLE_EQ(reported[0].value, f.editor.GetGridValues()[cell]);
    EXPECT_EQ(reported[1].valid, 0);
    EXPECT_EQ(reported[2].valid, 0);
    // The second point is off the map but inside the editor and is remembered. The third, (500,
    // 500), is outside the editor: it is reported as invalid, yet the remembered position stays.
    EXPECT_EQ(f.editor.m_lastMousePosition, CPoint(p.right + 40, p.top + 5));
}

TEST(ProbeMapContour, LegendDrawsItsRows)
{
    Fixture f;
    f.editor.resize(400, 300);
    f.editor.m_contourMode = 1;
    f.product.entries = {FakeEntry(1, 20, 20), FakeEntry(2, 180, 80)};
    f.Set();
    CFont font;
    LOGFONT lf{};
    lf.lfHeight = -12;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    font.CreateFontIndirect(&lf);
    f.editor.m_pLegendFont = &font;
    f.editor.m_legendCaption = CString("Temperature");
    const QImage image = Paint(f.editor);
    const CRect p = f.editor.GetPictureRect();
    // The scale box is white with swatches down its left side; the top swatch
    // is the colour of the maximum (white), lower ones get darker.
    const int swatchX = p.right + 12 + 6;
    bool black = false;
    // Searches the column down to 12 pixels above the lower edge of the 300 pixel high editor, as
    // the test does not fix the row of the minimum.
    for (int y = p.top; y < 288; ++y)
        black = black || image.pixel(swatchX, y) == qRgb(0, 0, 0);
    EXPECT_TRUE(black) << "the minimum's swatch is black";
}

}  // namespace probe_map_test
