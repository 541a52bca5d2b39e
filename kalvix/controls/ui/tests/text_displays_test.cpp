// Text and picture displays: the growing label, the text box's picture and
// text places, the fitted picture, and keys handed to the parent.
#include "kalvix/controls/ui/static_displays.h"
#include "kalvix/controls/ui/subclassed_button.h"
#include "kalvix/controls/ui/tests/control_test_helpers.h"
#include "kalvix/controls/ui/text_displays.h"

#include "platform/ui/gdi_objects.h"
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
    const CSize needed = label.MeasureText(label.GetText());
    // Nothing is painted (and nothing grows) until show text is set.
    Render(label);
    EXPECT_EQ(label.size(), QSize(20, 10));
    label.SetShowText(1);
    Render(label);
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
    const QImage image = Render(label);
    EXPECT_EQ(image.pixel(0, 15), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(image.pixel(50, 0), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(image.pixel(1, 15), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(50, 29), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(image.pixel(99, 15), qRgb(0xC0, 0xC0, 0xC0));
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
    box.m_nPictureWidth = 32;
    box.m_bPictureLeft = 0;
    Render(box);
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
    const QImage image = Render(box);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            const bool edge = x == 0 || y == 0 || x == 59 || y == 19;
            ASSERT_EQ(image.pixel(x, y), edge ? qRgb(200, 0, 0) : qRgb(10, 20, 30)) << x << "," << y;
        }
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
    EXPECT_EQ(shown.pixel(2, 25), qRgb(0x80, 0x80, 0x80));  // the ground beside the square
    EXPECT_EQ(shown.pixel(50, 25), qRgb(0, 200, 0));
}

// Records the keys that reach a widget.
class CKeyLog : public QWidget
{
public:
    std::vector<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

TEST(KeyForwarding, ButtonAndStaticHandTheirKeysToTheParent)
{
    kalvix::ui::test::App();
    CKeyLog parent;
    auto* button = new CSubclassedButton(&parent);
    auto* label = new CSubclassedStatic(&parent);
    int ownKeys = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++ownKeys; });
    for (QWidget* control : std::vector<QWidget*>{button, label}) {
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
        QApplication::sendEvent(control, &space);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
        QApplication::sendEvent(control, &release);
    }
    EXPECT_EQ(parent.keys, (std::vector<int>{Qt::Key_Space, Qt::Key_Space}));
    EXPECT_EQ(ownKeys, 0);
    // Arrows reach the parent only when the button wants them.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(button, &left);
    EXPECT_EQ(parent.keys.size(), 2u);
    button->m_bWantArrows = 1;
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(button, &right);
    EXPECT_EQ(parent.keys.back(), Qt::Key_Right);
}

}  // namespace text_displays_test
