/*
 * Checks the dashed line, the coloured button and the map control by letting them paint into
 * in-memory images and comparing pixels with exact colours or, where edges blend, with ranges. The
 * helpers supply a plain canvas, turn a pixel row into a string, send a mouse click and paint a
 * button in a given state. Drawing has to be finished before pixels are read, so a drawing context
 * is either flushed or closed by its block first. Within a test the objects are reused, so
 * counters, flags and colours set earlier still hold in later steps.
 */
#include "kalvix/foundation/ui/colored_button.h"
#include "kalvix/foundation/ui/dashed_line.h"
#include "kalvix/foundation/ui/map_ctrl.h"
#include "platform/afx/afxstring.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/registered_message.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace controls_test {

namespace {

QImage Canvas(int w, int h, QRgb colour = qRgb(255, 255, 255))
{
    // RGB32 pixels read back with full alpha, as qRgb values have, so the tests can compare them
    // with ==.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// "x" for a drawn pixel of the first colour, "o" the second, "." untouched.
std::string Row(const QImage& image, int y, int from, int to, QRgb first, QRgb second)
{
    std::string s;
    for (int x = from; x < to; ++x) {
        QRgb p = image.pixel(x, y);
        // The first colour is tested first, so a pixel matching both arguments counts as "x".
        s += p == first ? 'x' : p == second ? 'o' : '.';
    }
    return s;
}

// Presses and releases the left button at the widget's centre. The release reports no button still
// held, as in a real click. sendEvent returns only after the handlers have run, so callers can
// check the result on the next line.
void Click(QWidget* w)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// Paints the button into a fresh image. The fill (1, 2, 3) is a colour no expectation uses, so a
// spot left unpainted cannot pass for a painted one. The drawing context is still alive at the
// return, hence the Flush.
QImage Render(CColoredButton& button, int w, int h, UINT state)
{
    QImage image = Canvas(w, h, qRgb(1, 2, 3));
    CDC dc(&image);
    button.DrawItem(&dc, CRect(0, 0, w, h), state);
    dc.Flush();
    return image;
}

} // namespace

// The pattern position has to survive from one LineTo to the next. The first 25 steps use up two
// entries and half of the third; the second call draws steps 25 to 29 to finish it, then 30 to 39
// as the fourth. When both colours are equal the second and fourth entries are left undrawn;
// otherwise they are painted in the second colour.
TEST(DashedLine, PatternCarriesOnAcrossSegments)
{
    const int pattern[4] = {10, 10, 10, 10};
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    struct Case {
        COLORREF second;
        const char* expected;
    } cases[] = {
        {RGB(255, 0, 0), "xxxxxxxxxx..........xxxxxxxxxx.........."},
        {RGB(0, 0, 255), "xxxxxxxxxxooooooooooxxxxxxxxxxoooooooooo"},
    };
    for (const Case& c : cases) {
        QImage canvas = Canvas(50, 3);
        {
            CDC dc(&canvas);
            CDashedLine line(&dc, RGB(255, 0, 0), c.second, 1, pattern);
            line.MoveTo(0, 1);
            line.LineTo(25, 1);  // stops inside the third entry
            line.LineTo(40, 1);  // which goes on for its last five steps
        }
        EXPECT_EQ(Row(canvas, 1, 0, 40, red, blue), c.expected);
    }

    // A new MoveTo starts the pattern again.
    QImage canvas = Canvas(30, 3);
    {
        CDC dc(&canvas);
        // Five steps and then a fresh entry of ten give 15 drawn pixels and 5 blank. Had the
        // pattern carried on over the MoveTo, the blank part would begin at pixel 10.
        CDashedLine line(&dc, RGB(255, 0, 0), RGB(255, 0, 0), 1, pattern);
        line.MoveTo(0, 1);
        line.LineTo(5, 1);
        line.MoveTo(5, 1);
        line.LineTo(20, 1);
    }
    EXPECT_EQ(Row(canvas, 1, 0, 20, red, blue), "xxxxxxxxxxxxxxx.....");
}

TEST(DashedLine, ZeroEntriesEnd)
{
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    // Entries 0 and 2 use the first colour, 1 and 3 the second. With {3, 2, 0, 0} the two zeros
    // take no steps, so the pattern repeats every five pixels.
    struct Case {
        int pattern[4];
        COLORREF second;
        const char* expected;
    } cases[] = {
        {{0, 0, 0, 0}, RGB(0, 0, 255), "xxxxxxxxxxxxxxxxxxxx"},  // all one first piece
        {{0, 0, 0, 0}, RGB(255, 0, 0), "xxxxxxxxxxxxxxxxxxxx"},  // a plain line
        {{5, 0, 5, 0}, RGB(255, 0, 0), "xxxxxxxxxxxxxxxxxxxx"},  // empty gaps: solid
        {{3, 2, 0, 0}, RGB(0, 0, 255), "xxxooxxxooxxxooxxxoo"},  // empty entries are passed over
    };
    for (const Case& c : cases) {
        QImage canvas = Canvas(30, 3);
        {
            CDC dc(&canvas);
            CDashedLine line(&dc, RGB(255, 0, 0), c.second, 1, c.pattern);
            line.MoveTo(0, 1);
            line.LineTo(20, 1);
        }
        EXPECT_EQ(Row(canvas, 1, 0, 20, red, blue), c.expected);
    }
    // Diagonal: the minor axis steps along.
    QImage canvas = Canvas(10, 10);
    {
        CDC dc(&canvas);
        const int p[4] = {2, 2, 2, 2};
        // With entries of two, steps 0 and 1 are drawn, 2 and 3 are blank and 4 starts the third
        // entry, so (1, 1) and (4, 4) are red while (2, 2) stays white.
        CDashedLine line(&dc, RGB(255, 0, 0), RGB(255, 0, 0), 1, p);
        line.MoveTo(0, 0);
        line.LineTo(8, 8);
    }
    EXPECT_EQ(canvas.pixel(1, 1), red);
    EXPECT_EQ(canvas.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(4, 4), red);
}

TEST(ColoredButton, NotificationsOnClickSpaceAndLamp)
{
    // Declared before the button so that it is destroyed after it: a QWidget deletes the children
    // it still has, which must not happen to one on the stack.
    QWidget parent;
    CColoredButton button(&parent);
    button.resize(40, 20);
    int notified = 0;
    LPARAM sender = 0;
    // The message reaches the parent with a zero wParam and the button's address as lParam, by
    // which a parent can tell its buttons apart. The count is never reset, so each expectation
    // below is a running total.
    kalvix::ui::OnWindowMessage(&parent, RegisterWindowMessage(kColoredButtonMessage), [&](CWindowMessageEvent& e) {
        ++notified;
        sender = e.m_lParam;
        EXPECT_EQ(e.m_wParam, 0u);
        return LRESULT(0);
    });

    Click(&button);
    EXPECT_EQ(notified, 0) << "no flag, no message";

    button.m_bLampMode = TRUE;
    Click(&button);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(button.m_bLampOn);
    EXPECT_EQ(sender, reinterpret_cast<LPARAM>(&button));
    Click(&button);
    EXPECT_EQ(notified, 1) << "only the click that turns the lamp on";

    // The lamp is still lit from before, but outside lamp mode that does not hold messages back:
    // both clicks count, taking the total from 1 to 3.
    button.m_bLampMode = FALSE;
    button.m_bNotifyOnClick = TRUE;
    Click(&button);
    Click(&button);
    EXPECT_EQ(notified, 3);

    button.m_bNotifyOnSpace = TRUE;
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(&button, &space);
    EXPECT_EQ(notified, 4);
}

TEST(ColoredButton, FlatLookFramesAndDisabledText)
{
    CColoredButton button(RGB(0, 0, 0), RGB(0, 0, 200));
    button.setText("WWW");
    // The four edge colours all differ, so a single pixel shows which of them was used where.
    button.m_clrHighlight = RGB(250, 250, 250);
    button.m_clrDarkShadow = RGB(10, 10, 10);
    button.m_clrShadow = RGB(100, 100, 100);
    button.m_clr3DLight = RGB(200, 200, 200);
    struct Case {
        UINT state;
        // The outermost pixel at two opposite corners, then the pixel one step in from the top
        // left. A default button has a black outer frame, which moves the highlight in by one
        // pixel; a selected one has the dark shadow at both corners.
        QRgb topLeft, bottomRight, inner;
    } frames[] = {
        {0, qRgb(250, 250, 250), qRgb(10, 10, 10), qRgb(200, 200, 200)},
        {ODS_SELECTED, qRgb(10, 10, 10), qRgb(10, 10, 10), qRgb(100, 100, 100)},
        {ODS_DEFAULT, qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(250, 250, 250)},
    };
    for (const Case& c : frames) {
        QImage image = Render(button, 60, 24, c.state);
        EXPECT_EQ(image.pixel(0, 0), c.topLeft) << c.state;
        EXPECT_EQ(image.pixel(59, 23), c.bottomRight) << c.state;
        EXPECT_EQ(image.pixel(1, 1), c.inner) << c.state;
        EXPECT_EQ(image.pixel(30, 3), qRgb(0, 0, 200)) << c.state;
    }

    auto count = [](const QImage& image, QRgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == colour;
        return n;
    };
    button.m_clrDisabledFace = RGB(0, 0, 150);
    QImage disabled = Render(button, 60, 24, ODS_DISABLED);
    EXPECT_EQ(disabled.pixel(30, 3), qRgb(0, 0, 150));
    // Grey text drawn over white text: both show (the white at the grey's
    // lower right edges); nothing in the text colour.
    auto countWhere = [&](const QImage& image, auto match) {
        // Only the inside is scanned, because the frame's highlight (250, 250, 250) would count as
        // whitish and its shadow (100, 100, 100) as greyish.
        int n = 0;
        for (int y = 3; y < 21; ++y)
            for (int x = 4; x < 56; ++x)
                n += match(image.pixel(x, y));
        return n;
    };
    // Blue is not tested here, since text edges blended with the blue face keep a high blue value
    // whatever their red and green are.
    auto whitish = [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200; };
    auto greyish = [](QRgb p) { return qRed(p) == qGreen(p) && qRed(p) >= 100 && qRed(p) <= 140 && qBlue(p) < 200; };
    EXPECT_GT(countWhere(disabled, whitish), 0);
    EXPECT_GT(countWhere(disabled, greyish), 0);
    EXPECT_EQ(countWhere(Render(button, 60, 24, 0), whitish), 0);
    // This scans the whole image, frame included; the dark shadow is (10, 10, 10), so it is not
    // mistaken for black text.
    EXPECT_EQ(count(disabled, qRgb(0, 0, 0)), 0);

    button.m_bDrawDisabledAsEnabled = TRUE;
    QImage asEnabled = Render(button, 60, 24, ODS_DISABLED);
    EXPECT_EQ(asEnabled.pixel(30, 3), qRgb(0, 0, 200));
    EXPECT_EQ(count(asEnabled, qRgb(128, 128, 128)), 0);
    EXPECT_GT(count(asEnabled, qRgb(0, 0, 0)), 0);
}

TEST(ColoredButton, RoundLook)
{
    // Ring ellipses: one for 0 or 1 rings, pen widths s, 2s, 3s for three.
    const CRect box(0, 0, 100, 80);
    EXPECT_EQ(CColoredButton::RingEllipses(box, 0, 4).size(), 1u);
    EXPECT_EQ(CColoredButton::RingEllipses(box, 1, 4).size(), 1u);
    auto three = CColoredButton::RingEllipses(box, 3, 4);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].penWidth, 4);
    EXPECT_EQ(three[1].penWidth, 8);
    EXPECT_EQ(three[2].penWidth, 12);
    EXPECT_EQ(three[2].box, CRect(8, 8, 92, 72));

    // Shading step: clamped to 1..8, 0 in lamp mode, no division by zero.
    EXPECT_EQ(CColoredButton::ShadingStep(RGB(200, 180, 160), 100, FALSE), 4);  // 160 / (50 - 15)
    EXPECT_EQ(CColoredButton::ShadingStep(RGB(255, 255, 255), 20, FALSE), 8);
    EXPECT_EQ(CColoredButton::ShadingStep(RGB(0, 0, 0), 100, FALSE), 1);
    EXPECT_EQ(CColoredButton::ShadingStep(RGB(200, 200, 200), 100, TRUE), 0);
    for (int height : {0, 1, 2, 3})
        EXPECT_GE(CColoredButton::ShadingStep(RGB(200, 200, 200), height, FALSE), 1) << height;

    CColoredButton round;
    round.SetRound(TRUE);
    round.m_nScale = 4;
    round.m_clrBackground = RGB(255, 255, 255);
    round.m_clrFace = RGB(0, 200, 0);
    round.m_clrRing = RGB(0, 0, 0);
    QImage image = Render(round, 40, 40, 0);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));  // outside the ellipse
    EXPECT_GT(qGreen(image.pixel(19, 30)), 150);         // lower half keeps the face colour
    EXPECT_LT(qGreen(image.pixel(19, 4)), qGreen(image.pixel(19, 30)));  // upper half darker

    // Lamp mode: a pressed button does not move and its lamp turns light grey.
    round.m_bLampMode = TRUE;
    round.m_clrLamp = RGB(255, 0, 0);
    round.m_bLampOn = TRUE;
    // The lamp stays on for both pictures, so the second one shows that the pressed state's grey
    // takes precedence over the lit colour.
    QImage lit = Render(round, 40, 40, 0);
    EXPECT_EQ(qRed(lit.pixel(19, 19)), 255);
    EXPECT_LT(qGreen(lit.pixel(19, 19)), 30);
    QImage pressed = Render(round, 40, 40, ODS_SELECTED);
    EXPECT_NEAR(qRed(pressed.pixel(19, 19)), 0xDC, 3);
    EXPECT_NEAR(qGreen(pressed.pixel(19, 19)), 0xDC, 3);
    EXPECT_EQ(pressed.pixel(39, 39), qRgb(255, 255, 255)) << "not moved down-right";

    // Tiny boxes draw without faults.
    for (int size : {1, 2, 3})
        Render(round, size, size, 0);
}

TEST(MapCtrl, NodesBarsAndEmptyMaps)
{
    CMapCtrl map;
    map.resize(300, 150);
    const QRgb background = qRgb(236, 233, 216);
    auto onlyBackground = [&](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != background)
                    return false;
        return true;
    };
    EXPECT_TRUE(onlyBackground(map.Picture()));

    map.m_rows = 2;
    map.m_columns = 4;
    auto* a = new SMapItem{CString("Start"), 0, 0, {}, FALSE, 0};
    auto* b = new SMapItem{CString(""), 0, 2, {}, FALSE, 2};
    auto* c = new SMapItem{CString(""), 1, 3, {}, TRUE, 1};
    // The null link has to be passed over when the bars are drawn. Item b sits two columns on, so
    // its bar also crosses a column with no node in this row.
    a->links = {b, nullptr};
    map.AddItem(a);
    map.AddItem(b);
    map.AddItem(c);
    // Items are found in the order they were added; index 3 is one past the end, and like a
    // negative index it yields null.
    EXPECT_EQ(map.GetItem(1), b);
    EXPECT_EQ(map.GetItem(3), nullptr);
    EXPECT_EQ(map.GetItem(-1), nullptr);

    map.m_visible = FALSE;
    // Setting the field runs no code of the control, so Redraw follows each change before the
    // picture is read.
    map.Redraw();
    EXPECT_TRUE(onlyBackground(map.Picture()));
    map.m_visible = TRUE;
    map.Redraw();
    const QImage& picture = map.Picture();

    const int spacing = map.ColumnSpacing(300);
    // Four columns have three gaps: 228 / 3 is 76 pixels. The first circle starts at the margin of
    // 30.
    EXPECT_EQ(spacing, (300 - 42 - 30) / 3);
    const CRect ca = map.CircleRect(*a, CSize(300, 150));
    const CRect cb = map.CircleRect(*b, CSize(300, 150));
    EXPECT_EQ(ca.left, 30);
    // With two rows the whole height of 106 lies between them, which puts the second line at 116.
    EXPECT_EQ(map.RowLineY(1, 150), 10 + (150 - 30 - 10 - 4));
    // Fill by state: done green, current orange, not yet white.
    EXPECT_EQ(picture.pixel(ca.CenterPoint().x, ca.CenterPoint().y), qRgb(0, 255, 0));
    EXPECT_EQ(picture.pixel(cb.CenterPoint().x, cb.CenterPoint().y), qRgb(255, 190, 30));
    // One bar on the row line from the first circle to the one two columns on.
    const int y = map.RowLineY(0, 150) + 1;
    for (int x = ca.right + 1; x < cb.left - 1; x += 5)
        EXPECT_EQ(picture.pixel(x, y), qRgb(0, 0, 0)) << x;
    // Half a column beyond b's left edge and just above the row line: b links to nothing, so no
    // bar goes on from it.
    EXPECT_EQ(picture.pixel(cb.left + spacing / 2, map.RowLineY(0, 150) - 3), background);

    // One row: no division by zero, every node on the top line.
    CMapCtrl single;
    single.resize(200, 80);
    single.m_rows = 1;
    single.m_columns = 1;
    single.AddItem(new SMapItem{CString("Only"), 0, 0, {}, FALSE, 1});
    // With a single row or column there is no gap to divide the space by, so fixed results are
    // expected: 0 between rows, 70 between columns for this width.
    EXPECT_EQ(single.RowSpacing(80), 0.0);
    EXPECT_EQ(single.ColumnSpacing(200), 70);
    const QImage& one = single.Picture();
    EXPECT_EQ(one.pixel(36, 12), qRgb(255, 255, 255));
}

}  // namespace controls_test
