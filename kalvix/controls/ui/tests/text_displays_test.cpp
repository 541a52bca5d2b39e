// Text and picture displays: the growing label, the text box's picture and
// text places, the fitted picture, keys handed to the parent, and the LED
// text display with its clock and scroller.
#include "kalvix/controls/ui/displays/digital_led_static.h"
#include "kalvix/controls/ui/displays/static_displays.h"
#include "kalvix/controls/ui/buttons/subclassed_button.h"
#include "kalvix/controls/ui/tests/control_test_helpers.h"
#include "kalvix/controls/ui/displays/text_displays.h"

#include "kalvix/foundation/ui/bitmap_resources.h"
#include "platform/afx/datetime.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/tests/test_app.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <vector>

namespace text_displays_test {

using kalvix::controls::test::Render;

TEST(SpecialStatic, GrowsToItsTextAndNeverShrinks)
{
    kalvix::ui::test::App();
    CSpecialStatic label;
    label.resize(20, 10);
    label.SetText("A caption that needs room");
    // Measured before painting, so the expected size comes from the label's own font and not from
    // fixed numbers.
    const CSize needed = label.MeasureText(label.GetText());
    // Nothing is painted (and nothing grows) until show text is set.
    Render(label);
    EXPECT_EQ(label.size(), QSize(20, 10));
    label.SetShowText(1);
    Render(label);
    // Growing adds 6 to the text's width and 4 to its height. The old height of 10 is a lower
    // bound, so a text 4 high would still leave 10.
    EXPECT_EQ(label.size(), QSize(needed.cx + 6, std::max(10, needed.cy + 4)));
    const QSize grown = label.size();
    label.SetText("Short");
    Render(label);
    EXPECT_EQ(label.size(), grown);
}

TEST(SpecialStatic, ThreeDimensionalBorderHasItsFourEdges)
{
    kalvix::ui::test::App();
    CSpecialStatic label;
    label.resize(100, 30);
    label.SetText("x");
    label.SetShowText(1);
    // The short text fits, so the label stays 100 x 30 and its last column and row are 99 and 29.
    // The left and top edges are grey with black inside the left one; the right and bottom edges
    // are light.
    const QImage image = Render(label);
    EXPECT_EQ(image.pixel(0, 15), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(image.pixel(50, 0), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(image.pixel(1, 15), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(50, 29), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(image.pixel(99, 15), qRgb(0xC0, 0xC0, 0xC0));
}

TEST(SpecialStatic, PlainFramedTipStaysInsideItsMainWindow)
{
    kalvix::ui::test::App();
    struct Case {
        int left;
        int border;
        int expectedLeft;   // -1: pushed back to end at the window's right edge
    };
    // At 20 the tip fits into the 200 wide window. At 170 a width of 60 would end at 230, so the
    // bordered tip moves back, while the one with border mode 0 stays at 170 and runs past the
    // edge.
    for (const Case& c : {Case{20, 1, 20}, Case{170, 1, -1}, Case{170, 0, 170}}) {
        SCOPED_TRACE(c.left);
        QWidget mainWindow;
        mainWindow.resize(200, 100);
        auto* tip = new CSpecialStatic(&mainWindow);
        tip->setGeometry(c.left, 10, 60, 20);
        tip->SetBorderMode(c.border);
        tip->SetText("Probe 3");
        tip->SetShowText(1);
        Render(*tip);
        // The width is read after painting, because painting may have widened the tip to its text.
        EXPECT_EQ(tip->x(), c.expectedLeft >= 0 ? c.expectedLeft : 200 - tip->width());
    }
}

TEST(SimpleTextControl, PictureAtTheRightLeavesTheTextItsRoom)
{
    kalvix::ui::test::App();
    CSimpleTextControl box;
    box.resize(200, 60);
    CFont font;
    font.CreatePointFont(90, "DejaVu Sans");
    CBitmap picture;
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    picture.CreateFromImage(image);
    box.SetFont(&font);
    box.SetText("Some text");
    box.m_pPicture = &picture;
    // The place reserved is 32 wide although the bitmap is only 16.
    box.m_nPictureWidth = 32;
    box.m_bPictureLeft = 0;
    Render(box);
    // Counted from the right with margins of 3: the picture ends at 200 - 3 = 197 and starts at
    // 197 - 32 = 165. The text runs from 3 to 165 - 3 = 162.
    EXPECT_EQ(kalvix::ui::ToQRect(box.GetLastPictureRect()).left(), 165);
    EXPECT_EQ(box.GetLastPictureRect().right, 197);
    EXPECT_EQ(box.GetLastTextRect().left, 3);
    EXPECT_EQ(box.GetLastTextRect().right, 162);
}

TEST(SimpleTextControl, WithoutFontOnlyBackgroundAndBorder)
{
    kalvix::ui::test::App();
    CSimpleTextControl box;
    box.resize(60, 20);
    box.SetText("Hidden");
    box.SetBackgroundColour(RGB(10, 20, 30));
    box.SetStyle(1);
    box.m_clrBorder = RGB(200, 0, 0);
    // SetFont was never called, so the text must leave no trace. That is why every pixel is
    // compared, not just a sample.
    const QImage image = Render(box);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            const bool edge = x == 0 || y == 0 || x == 59 || y == 19;
            ASSERT_EQ(image.pixel(x, y), edge ? qRgb(200, 0, 0) : qRgb(10, 20, 30)) << x << "," << y;
        }
    // With no font to measure by, the size is the whole box.
    EXPECT_EQ(box.CalcSize(), CRect(0, 0, 60, 20));
}

TEST(StaticBitmapDisplay, PictureKeepsItsAspectInsideItsFrame)
{
    kalvix::ui::test::App();
    CStaticBitmapDisplay display;
    display.resize(100, 50);
    CBitmap picture;
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(qRgb(0, 200, 0));
    picture.CreateFromImage(image);
    display.SetPicture(&picture);
    const QImage shown = Render(display);
    // A square in a display 50 high can be at most 50 wide, which leaves at least 25 columns free
    // on either side. Column 2 is therefore ground and column 50 picture.
    EXPECT_EQ(shown.pixel(2, 25), qRgb(0x80, 0x80, 0x80));  // the ground beside the square
    EXPECT_EQ(shown.pixel(50, 25), qRgb(0, 200, 0));
    // Unframed, the picture fills the display edge to edge.
    display.m_bFramed = 0;
    const QImage stretched = Render(display);
    EXPECT_EQ(stretched.pixel(2, 25), qRgb(0, 200, 0));
    EXPECT_EQ(stretched.pixel(97, 2), qRgb(0, 200, 0));
}

// Records the keys that reach a widget.
class CKeyLog : public QWidget
{
public:
    std::vector<int> keys;

protected:
    // The base class is not called, so the key stops here and is recorded once.
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

TEST(KeyForwarding, ButtonAndStaticHandTheirKeysToTheParent)
{
    kalvix::ui::test::App();
    CKeyLog parent;
    auto* button = new CSubclassedButton(&parent);
    auto* label = new CSubclassedStatic(&parent);
    int ownKeys = 0;
    // A push button normally clicks on a space press and release. A count of 0 shows that the
    // button did not act on the key itself as well as passing it on.
    QObject::connect(button, &QPushButton::clicked, [&] { ++ownKeys; });
    for (QWidget* control : std::vector<QWidget*>{button, label}) {
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
        // sendEvent delivers at once and straight to the control, so neither focus nor a visible
        // window is needed.
        QApplication::sendEvent(control, &space);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
        QApplication::sendEvent(control, &release);
    }
    // One space from each control. The releases are not in the list because the log overrides only
    // the key press.
    EXPECT_EQ(parent.keys, (std::vector<int>{Qt::Key_Space, Qt::Key_Space}));
    EXPECT_EQ(ownKeys, 0);
    // Arrows reach the parent only when the button wants them.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(button, &left);
    // The count is still the two spaces: the left arrow was not handed on.
    EXPECT_EQ(parent.keys.size(), 2u);
    button->m_bWantArrows = 1;
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(button, &right);
    EXPECT_EQ(parent.keys.back(), Qt::Key_Right);
}

// ---- LED text display ----------------------------------------------------

// The display's own glyph pictures: no language pack pictures.
kalvix::ui::CScopedBitmapSource NoLedPictures()
{
    // Refusing every id makes the display fall back on its own glyphs. The result must be kept in
    // a named variable for the whole test, since the source is in force only while the object
    // lives.
    return kalvix::ui::CScopedBitmapSource([](UINT, QImage&) { return false; });
}

// The three colours differ from one another, so a single pixel tells ground, unlit segment and lit
// segment apart.
constexpr COLORREF kLedTestGround = RGB(0, 0, 90);
constexpr COLORREF kLedTestUnlit = RGB(40, 40, 40);
constexpr COLORREF kLedTestLit = RGB(20, 255, 20);

// Sets all colours and the text on each call, so one display can be rendered repeatedly without
// anything left over from the previous picture.
QImage RenderLed(CDigitalLedStatic& display, const char* text)
{
    display.SetBackgroundColour(kLedTestGround);
    display.SetSegmentColours(kLedTestUnlit, kLedTestLit);
    display.SetText(text);
    return Render(display);
}

QRgb LedRgb(COLORREF colour)
{
    // COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the channels are
    // converted one by one; comparing the raw values would swap red and blue.
    return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

TEST(DigitalLedStatic, CharactersMapToTheirGlyphs)
{
    // Digits take 1 to 10, letters of either case 11 to 36, and the signs 37 to 42; anything else
    // is the blank 0. 'z' is 11 + 25 = 36. '\xE9' is negative where char is signed and must still
    // end at 0.
    const struct {
        char character;
        int glyph;
    } cases[] = {{'0', 1}, {'9', 10}, {'A', 11}, {'Z', 36}, {'a', 11}, {'z', 36}, {'*', 37}, {'+', 38},
                 {'-', 39}, {'.', 40}, {':', 41}, {',', 42}, {' ', 0}, {'#', 0}, {'/', 0}, {'\xE9', 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CDigitalLedStatic::GetGlyphIndex(c.character), c.glyph) << c.character;
    // The mask is asked for by glyph index, not by character: '8' is 1 + 8 = 9. Its value sets
    // bits 6 to 13, and '-' sets just 6 and 7, the two halves of the middle bar.
    EXPECT_EQ(CDigitalLedStatic::GetSegmentMask(9), 0x3FC0);   // '8'
    EXPECT_EQ(CDigitalLedStatic::GetSegmentMask(36), 0x240C);  // 'Z'
    EXPECT_EQ(CDigitalLedStatic::GetSegmentMask(39), 0x00C0);  // '-'
}

TEST(DigitalLedStatic, TextLosesLeadingBlanksAndRepaintsOnlyWhenChanged)
{
    kalvix::ui::test::App();
    CDigitalLedStatic display;
    EXPECT_EQ(display.GetLitColour(), RGB(20, 255, 20));
    EXPECT_EQ(display.GetBackgroundColour(), RGB(0, 0, 0));
    // Counts are compared with this start, so repaints requested during construction do not
    // matter.
    const int start = display.GetInvalidateCount();
    display.SetText("  12:30");
    EXPECT_EQ(display.GetText(), "12:30");
    EXPECT_EQ(display.GetInvalidateCount(), start + 1);
    display.SetText("12:30");
    // The blank is dropped before the comparison, so this is the text already shown and asks for
    // no repaint.
    display.SetText(" 12:30");
    EXPECT_EQ(display.GetInvalidateCount(), start + 1);
    display.SetText("12:31");
    EXPECT_EQ(display.GetInvalidateCount(), start + 2);
    // The colours: only a change repaints.
    display.SetBackgroundColour(RGB(0, 0, 0));
    // Equal to the defaults, which also shows that unlit segments start out black.
    display.SetSegmentColours(RGB(0, 0, 0), RGB(20, 255, 20));
    EXPECT_EQ(display.GetInvalidateCount(), start + 2);
    display.SetSegmentColours(RGB(0, 0, 0), RGB(255, 0, 0));
    display.SetBackgroundColour(RGB(1, 1, 1));
    // Two text changes and two colour changes, one repaint each.
    EXPECT_EQ(display.GetInvalidateCount(), start + 4);
}

TEST(DigitalLedStatic, LitAndUnlitSegmentsOfRightAlignedGlyphs)
{
    kalvix::ui::test::App();
    const auto pictures = NoLedPictures();
    CDigitalLedStatic display;
    display.resize(40, 30);
    EXPECT_EQ(display.GetGlyphSize(9), CSize(16, 24));
    EXPECT_EQ(display.GetGlyphSize(41), CSize(6, 24));
    // '8' right-aligned with one spare pixel: x = 40 - 16 - 1, y = 15 - 12.
    const int x = 23;
    const int y = 3;
    QImage image = RenderLed(display, "8");
    EXPECT_EQ(image.pixel(0, 0), LedRgb(kLedTestGround));
    EXPECT_EQ(image.pixel(x + 5, y + 1), LedRgb(kLedTestLit));   // top bar
    EXPECT_EQ(image.pixel(x + 2, y + 5), LedRgb(kLedTestLit));   // upper left
    EXPECT_EQ(image.pixel(x + 5, y + 11), LedRgb(kLedTestLit));  // middle, left half
    // '8' does not use this segment, but it is still painted in the unlit colour and does not
    // vanish into the ground.
    EXPECT_EQ(image.pixel(x + 7, y + 5), LedRgb(kLedTestUnlit)); // centre vertical
    EXPECT_EQ(image.pixel(x + 1, y + 5), LedRgb(kLedTestGround));
    EXPECT_EQ(image.pixel(39, y + 5), LedRgb(kLedTestGround));   // the spare pixel
    // '1' lights only the right verticals.
    image = RenderLed(display, "1");
    EXPECT_EQ(image.pixel(x + 5, y + 1), LedRgb(kLedTestUnlit));
    EXPECT_EQ(image.pixel(x + 12, y + 5), LedRgb(kLedTestLit));
    EXPECT_EQ(image.pixel(x + 13, y + 15), LedRgb(kLedTestLit));
    EXPECT_EQ(image.pixel(x + 2, y + 15), LedRgb(kLedTestUnlit));
    // A colon: its dots lit on the background, six pixels wide.
    image = RenderLed(display, ":");
    // The colon is 6 wide, so it starts at 40 - 6 - 1 = 33.
    EXPECT_EQ(image.pixel(33 + 2, y + 7), LedRgb(kLedTestLit));
    EXPECT_EQ(image.pixel(33 + 3, y + 16), LedRgb(kLedTestLit));
    // Between the dots there is ground, not the unlit colour: a colon has no unlit segments here.
    EXPECT_EQ(image.pixel(33 + 2, y + 11), LedRgb(kLedTestGround));
    // Nothing to show: only the background.
    image = RenderLed(display, "");
    for (int py = 0; py < 30; py += 3)
        for (int px = 0; px < 40; px += 3)
            ASSERT_EQ(image.pixel(px, py), LedRgb(kLedTestGround)) << px << "," << py;
}

TEST(DigitalLedStatic, WideTextIsCutAtTheRightEdge)
{
    kalvix::ui::test::App();
    const auto pictures = NoLedPictures();
    CDigitalLedStatic display;
    display.resize(20, 24);
    const QImage image = RenderLed(display, "88");
    // Two glyphs need 32 of the 20 columns. Right alignment would start at 20 - 32 - 1 = -13, so
    // the start is held at 0 and the overflow is lost on the right.
    EXPECT_EQ(image.pixel(5, 1), LedRgb(kLedTestLit));    // the first glyph starts at 0
    // The second glyph starts at 16; its left vertical is at 16 + 2, and column 17 is still the
    // gap before it.
    EXPECT_EQ(image.pixel(18, 5), LedRgb(kLedTestLit));   // the second one's left vertical
    EXPECT_EQ(image.pixel(17, 5), LedRgb(kLedTestGround));
}

TEST(DigitalLedStatic, LowerCaseShowsAsCapitalsAndUnknownCharactersAsBlanks)
{
    kalvix::ui::test::App();
    const auto pictures = NoLedPictures();
    CDigitalLedStatic display;
    display.resize(60, 26);
    EXPECT_EQ(RenderLed(display, "kz"), RenderLed(display, "KZ"));
    EXPECT_EQ(RenderLed(display, "1#2"), RenderLed(display, "1 2"));
    // Without this check, dropping '#' altogether could go unnoticed; the unknown character has to
    // take up a glyph's width.
    EXPECT_NE(RenderLed(display, "1#2"), RenderLed(display, "12"));
}

TEST(DigitalLedStatic, LanguagePackPicturesAreRecolouredByTheirKeys)
{
    kalvix::ui::test::App();
    // A 3 x 5 template of which only the top bar (key of bit 13) is painted,
    // and a colon picture with one red dot.
    const kalvix::ui::CScopedBitmapSource pictures([](UINT id, QImage& image) {
        if (id == IDB_DIGITAL_LED_SEGMENTS) {
            image = QImage(3, 5, QImage::Format_RGB32);
            image.fill(Qt::black);
            image.setPixel(1, 0, qRgb(128, 128, 0));
            return true;
        }
        if (id == IDB_DIGITAL_LED_COLON) {
            image = QImage(2, 5, QImage::Format_RGB32);
            image.fill(Qt::black);
            image.setPixel(0, 2, qRgb(255, 0, 0));
            return true;
        }
        return false;
    });
    CDigitalLedStatic display;
    display.resize(10, 5);
    // The sizes now follow the pictures, 3 x 5 and 2 x 5, in place of the built-in 16 x 24 and 6 x
    // 24.
    EXPECT_EQ(display.GetGlyphSize(8), CSize(3, 5));
    EXPECT_EQ(display.GetGlyphSize(41), CSize(2, 5));
    // "7:1" is 8 wide: it starts at 10 - 8 - 1 = 1.
    const QImage image = RenderLed(display, "7:1");
    // '7' covers columns 1 to 3, the colon 4 and 5, and '1' 6 to 8. The template's painted pixel
    // is in its column 1, hence 2 for '7' and 7 for '1'; the colon's dot is in its column 0, hence
    // 4.
    EXPECT_EQ(image.pixel(2, 0), LedRgb(kLedTestLit));     // '7' has its top bar
    // Black in the template carries no segment key and becomes ground.
    EXPECT_EQ(image.pixel(1, 0), LedRgb(kLedTestGround));
    EXPECT_EQ(image.pixel(4, 2), LedRgb(kLedTestLit));     // the colon's dot
    EXPECT_EQ(image.pixel(7, 0), LedRgb(kLedTestUnlit));   // '1' has none
}

TEST(DigitalLedStatic, DataExchangeFormatsIntoTheDisplayOnlyGoingIn)
{
    kalvix::ui::test::App();
    CDialog dialog;
    auto* display = new CDigitalLedStatic(&dialog);
    dialog.AddControl(display, 2982);
    CDataExchange in(&dialog, FALSE);
    // The format yields "  7:05", and the display drops the leading blanks.
    DDX_DigitalLedText(&in, 2982, "%3d:%02d", 7, 5);
    EXPECT_EQ(display->GetText(), "7:05");
    // TRUE is the direction from the controls to the data, in which the display must be left
    // alone.
    CDataExchange out(&dialog, TRUE);
    DDX_DigitalLedText(&out, 2982, "%d", 1);
    EXPECT_EQ(display->GetText(), "7:05");
}

long long LedTestClock()
{
    // A fixed moment: the expected time and every tick read the same value, so the test cannot
    // fail by crossing a second.
    return 1'700'000'000'000'000LL;
}

TEST(DigitalLedStaticClock, AlarmAlternatesTimeAndBlanksAndBeepsEverySecond)
{
    kalvix::ui::test::App();
    kalvix::afx::SetWallClockForTesting(LedTestClock);
    int beeps = 0;
    const auto previousBeep = kalvix::ui::SetBeepHandler([&](UINT) { ++beeps; });
    // Read only after the test clock is set, or the expected text would be the real time.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    CString time;
    time.Format("%02d:%02d:%02d", now.wHour, now.wMinute, now.wSecond);
    {
        // The block destroys the clock before the beep handler and the wall clock are put back.
        CDigitalLedStaticClock clock;
        EXPECT_EQ(clock.GetText(), "--:--:--");
        EXPECT_EQ(clock.GetTimerId(), 1u);
        clock.OnTimer(1);
        EXPECT_EQ(clock.GetText(), time);
        EXPECT_EQ(beeps, 0);
        // SetAlarm returns the previous state: off here, on at the last call of the block.
        EXPECT_FALSE(clock.SetAlarm(TRUE));
        clock.OnTimer(1);  // second tick: the time
        EXPECT_EQ(clock.GetText(), time);
        clock.OnTimer(1);  // third: blanks
        EXPECT_EQ(clock.GetText().Find('0'), -1);
        // The digits are blanked and the colons kept. The leading blanks are then dropped, so the
        // first colon moves to position 0.
        EXPECT_EQ(clock.GetText().Find(':'), 0);
        clock.OnTimer(7);  // another timer: no tick
        // The second and third ticks each beeped, whether they showed the time or blanks; timer 7
        // added nothing.
        EXPECT_EQ(beeps, 2);
        clock.SetShortFormat(TRUE);
        clock.OnTimer(1);
        // The fourth tick is the time's turn again. The short format keeps six characters, so the
        // colon after the minutes stays.
        EXPECT_EQ(clock.GetText(), time.Left(6));
        EXPECT_TRUE(clock.SetAlarm(FALSE));
    }
    kalvix::ui::SetBeepHandler(previousBeep);
    kalvix::afx::SetWallClockForTesting(nullptr);
}

TEST(DigitalLedStaticScroller, EachTickRotatesTheTextByOneCharacter)
{
    kalvix::ui::test::App();
    CDigitalLedStaticScroller scroller;
    EXPECT_EQ(scroller.GetScrollText(), "This is an example scrolling display ");
    scroller.OnTimer(1);
    // The text is rotated before it is shown, so the first tick already lacks the 'T'. Twelve
    // characters are visible by default.
    EXPECT_EQ(scroller.GetText(), "his is an ex");
    scroller.SetScrollText("ABC");
    scroller.SetCharactersShown(2);
    scroller.OnTimer(1);
    // "ABC" becomes "BCA" and its first two characters are shown; the next tick makes it "CAB".
    EXPECT_EQ(scroller.GetText(), "BC");
    scroller.OnTimer(1);
    EXPECT_EQ(scroller.GetText(), "CA");
    // The rotation is stored in the scroll text itself, so the original order is not kept.
    EXPECT_EQ(scroller.GetScrollText(), "CAB");
    scroller.StartScrolling();
    // Timer 1 is the id that the ticks above passed to OnTimer by hand.
    EXPECT_TRUE(scroller.IsTimerRunning(1));
}

}  // namespace text_displays_test
