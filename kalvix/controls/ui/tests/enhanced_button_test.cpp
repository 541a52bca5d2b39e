// The enhanced button: its state machine under the mouse, the drop-down
// part, the font height rule and the exact pixels of its faces; the probe
// button's latched face and marker.
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/controls/ui/tests/control_test_helpers.h"

#include "platform/ui/dc.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/sys_colors.h"
#include "platform/ui/tests/test_app.h"

#include <QAction>
#include <QColor>
#include <QImage>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace enhanced_button_test {

using kalvix::controls::test::Click;
using kalvix::controls::test::Mouse;
using kalvix::controls::test::Render;

// Records the button's notifications in order: C click, D double click,
// R right click.
struct SSignalLog {
    std::string events;
    // The connected lambdas hold this object's address, so the log must not be moved or copied and
    // has to exist as long as the button can still signal.
    explicit SSignalLog(CEnhancedButton& button)
    {
        QObject::connect(&button, &CEnhancedButton::Clicked, [this](CEnhancedButton*, const QPoint&) { events += 'C'; });
        QObject::connect(&button, &CEnhancedButton::DoubleClicked,
                         [this](CEnhancedButton*, const QPoint&) { events += 'D'; });
        QObject::connect(&button, &CEnhancedButton::RightClicked,
                         [this](CEnhancedButton*, const QPoint&) { events += 'R'; });
    }
};

TEST(EnhancedButton, ToggleClickedTwiceIsBackToNormal)
{
    kalvix::ui::test::App();
    CEnhancedButton button;
    button.resize(40, 20);
    button.SetPushOnPushOff(1);
    SSignalLog log(button);
    Click(&button, QPoint(5, 5));
    // The states are plain numbers in these tests: 0 is normal, 1 pressed, 2 latched and 3
    // disabled.
    EXPECT_EQ(button.GetState(), 2);
    EXPECT_EQ(button.IsLatched(), 1);
    Click(&button, QPoint(5, 5));
    EXPECT_EQ(button.GetState(), 0);
    EXPECT_EQ(button.IsLatched(), 0);
    // The click is signalled on both releases, for latching as well as for letting go.
    EXPECT_EQ(log.events, "CC");
}

TEST(EnhancedButton, PressDragOutAndReleaseChangesNothing)
{
    kalvix::ui::test::App();
    // Runs once from normal and once from latched, because the way back into the button differs
    // between the two.
    for (int startLatched : {0, 1}) {
        CEnhancedButton button;
        button.resize(40, 20);
        button.SetPushOnPushOff(1);
        if (startLatched)
            button.SetState(2);
        const int before = button.GetState();
        SSignalLog log(button);
        Mouse(&button, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
        EXPECT_EQ(button.GetState(), 1);
        // A move names no button of its own, so the held left button is passed explicitly; the
        // helper would otherwise report none held.
        Mouse(&button, QEvent::MouseMove, QPoint(60, 5), Qt::NoButton, Qt::LeftButton);
        // Leaving the button while it is held brings back the state from before the press.
        EXPECT_EQ(button.GetState(), before) << startLatched;
        // Back inside a normal button presses again; a latched one stays up.
        Mouse(&button, QEvent::MouseMove, QPoint(6, 5), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(button.GetState(), startLatched ? 2 : 1);
        Mouse(&button, QEvent::MouseMove, QPoint(60, 5), Qt::NoButton, Qt::LeftButton);
        Mouse(&button, QEvent::MouseButtonRelease, QPoint(60, 5), Qt::LeftButton);
        EXPECT_EQ(button.GetState(), before) << startLatched;
        // The release came outside the button, so neither a click nor a toggle may result, even
        // though the pointer had been back inside.
        EXPECT_EQ(log.events, "") << startLatched;
    }
}

TEST(EnhancedButton, DoubleClickSignalsClickDoubleClickClick)
{
    kalvix::ui::test::App();
    CEnhancedButton button;
    button.resize(40, 20);
    button.SetPushOnPushOff(1);
    SSignalLog log(button);
    Mouse(&button, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    Mouse(&button, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton);
    // The second press of a double click arrives as this event instead of an ordinary press, so
    // the button must treat it as a press as well; otherwise the release that follows would find
    // nothing pressed.
    Mouse(&button, QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::LeftButton);
    EXPECT_EQ(button.GetState(), 1);
    Mouse(&button, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton);
    // The first release gives C, the double click event itself gives D, and the final release
    // gives the second C.
    EXPECT_EQ(log.events, "CDC");
    EXPECT_EQ(button.GetState(), 0);  // toggled twice
}

TEST(EnhancedButton, DisabledStateIsSilent)
{
    kalvix::ui::test::App();
    CEnhancedButton button;
    button.resize(40, 20);
    button.SetPushOnPushOff(1);
    // Sets the button's own disabled state and leaves the widget enabled. The mouse events
    // therefore still reach the button, and it is the state that has to silence them.
    button.SetState(3);
    SSignalLog log(button);
    Click(&button, QPoint(5, 5));
    Mouse(&button, QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::LeftButton);
    Mouse(&button, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton);
    Mouse(&button, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton);
    Mouse(&button, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(button.GetState(), 3);
    EXPECT_EQ(log.events, "");
}

TEST(EnhancedButton, RightReleaseSignalsRightClick)
{
    kalvix::ui::test::App();
    CEnhancedButton button;
    button.resize(40, 20);
    SSignalLog log(button);
    Mouse(&button, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton);
    Mouse(&button, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(log.events, "R");
    // The right button never latches or leaves the face pressed; its release just signals.
    EXPECT_EQ(button.GetState(), 0);
}

TEST(EnhancedButton, SetStateKeepsTheLatchFlagInStep)
{
    kalvix::ui::test::App();
    CEnhancedButton button;
    button.SetState(2);
    EXPECT_EQ(button.IsLatched(), 1);
    // Pressing keeps the flag, so during a press the button still knows that it was latched. Going
    // back to normal clears it.
    button.SetState(1);
    EXPECT_EQ(button.IsLatched(), 1);
    button.SetState(0);
    EXPECT_EQ(button.IsLatched(), 0);
}

TEST(EnhancedButton, FontHeightOutsideEightToTwentyIsTwelve)
{
    // Both limits, 8 and 20, are allowed. Digits at the start are read and the rest is ignored, so
    // \"14pt\" gives 14, while text without a leading number ends up at the default of 12.
    const struct {
        const char* text;
        int height;
    } cases[] = {{"7", 12}, {"21", 12}, {"8", 8}, {"20", 20}, {"", 12}, {"tall", 12}, {"14pt", 14}};
    for (const auto& c : cases)
        EXPECT_EQ(CEnhancedButton::FontHeightFromText(c.text), c.height) << c.text;
}

TEST(EnhancedButton, RemovingADisabledMenuCommandTakesTheLastOccurrence)
{
    kalvix::ui::test::App();
    CEnhancedButton button;
    for (UINT id : {5u, 7u, 5u, 9u})
        button.AddDisabledMenuCommand(id);
    // The list may hold duplicates and one call removes one entry. Dropping the last 5 leaves 5,
    // 7, 9; dropping the first would leave 7, 5, 9.
    button.RemoveDisabledMenuCommand(5);
    EXPECT_EQ(button.GetDisabledMenuCommands(), (std::vector<UINT>{5, 7, 9}));
    // An id that is not in the list leaves it as it is.
    button.RemoveDisabledMenuCommand(4);
    EXPECT_EQ(button.GetDisabledMenuCommands().size(), 3u);
}

// A drop-down button with a menu source that offers the three logger
// toolbar commands, and a handler that records where the menu opened.
class EnhancedButtonDropDown : public kalvix::controls::test::CQtFixture
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        // The menu source is static, so every enhanced button in the process uses it. The earlier
        // one is kept and put back in TearDown.
        m_previous = CEnhancedButton::SetMenuSource([](UINT id, QMenu& menu) {
            if (id != 700)
                return false;
            for (UINT command : {ID_ENHBUTTON_DISCARD_DATA, ID_ENHBUTTON_STOP_DATA_COLLECTION, ID_ENHBUTTON_SAVE_VEKFILE})
                menu.addAction(QString::number(command))->setData(command);
            return true;
        });
        button.setGeometry(0, 0, 100, 30);
        button.SetDropDown(1);
        button.m_nDropDownMenuId = 700;
    }
    void TearDown() override
    {
        // These settings outlive the fixture. The main window in particular is a local object of
        // the test and is gone by now, so the pointer to it must be cleared.
        CEnhancedButton::SetMenuSource(std::move(m_previous));
        CEnhancedButton::SetMainWindow(nullptr);
        CEnhancedButton::SetDesktopWidthForTests(0);
    }

    CEnhancedButton button;
    CEnhancedButton::MenuSource m_previous;
};

TEST_F(EnhancedButtonDropDown, ArrowPartStartsTwentyPixelsFromTheRight)
{
    int menus = 0;
    // The handler takes the place of showing the menu, so the test does not wait for a user.
    // Returning null means that nothing was chosen.
    kalvix::ui::CScopedPopupMenuHandler handler([&](QMenu&, const QPoint&) -> QAction* {
        ++menus;
        return nullptr;
    });
    // The button is 100 wide. At x = 80 the press still belongs to the face and acts as a normal
    // press; from x = 81 on it belongs to the arrow.
    Mouse(&button, QEvent::MouseButtonPress, QPoint(80, 10), Qt::LeftButton);  // right - 20
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(button.GetState(), 1);
    Mouse(&button, QEvent::MouseButtonRelease, QPoint(80, 10), Qt::LeftButton);
    Mouse(&button, QEvent::MouseButtonPress, QPoint(81, 10), Qt::LeftButton);  // right - 19
    EXPECT_EQ(menus, 1);
    // A press on the arrow opens the menu instead of pressing the button, so the state is normal
    // once the menu is done.
    EXPECT_EQ(button.GetState(), 0);
    // A latched button never opens its menu.
    button.SetState(2);
    // The same point opened the menu a moment ago; with the button latched it counts as an
    // ordinary press.
    Mouse(&button, QEvent::MouseButtonPress, QPoint(81, 10), Qt::LeftButton);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(button.GetState(), 1);
}

TEST_F(EnhancedButtonDropDown, MissingMenuShowsNothing)
{
    // The fixture's source answers false to any id but 700, so there is no menu to show and the
    // handler must not be reached.
    button.m_nDropDownMenuId = 701;
    int menus = 0;
    kalvix::ui::CScopedPopupMenuHandler handler([&](QMenu&, const QPoint&) -> QAction* {
        ++menus;
        return nullptr;
    });
    EXPECT_NO_THROW(Mouse(&button, QEvent::MouseButtonPress, QPoint(90, 10), Qt::LeftButton));
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(button.GetState(), 0);
}

TEST_F(EnhancedButtonDropDown, CommandPostsItsRegisteredMessageWithTheBadgeNumber)
{
    QObject mainWindow;
    CEnhancedButton::SetMainWindow(&mainWindow);
    // Starts at a value the button would not send here, so a message that never arrived cannot be
    // mistaken for one carrying 0.
    LPARAM received = -1;
    const UINT message = RegisterWindowMessage(kEnhancedButtonStopDataCollection);
    kalvix::ui::OnWindowMessage(&mainWindow, message, [&](CWindowMessageEvent& e) {
        received = e.m_lParam;
        return LRESULT(0);
    });
    button.m_nBadgeNumber = 4;
    button.AddDisabledMenuCommand(ID_ENHBUTTON_SAVE_VEKFILE);
    bool saveEnabled = true;
    kalvix::ui::CScopedPopupMenuHandler handler([&](QMenu& menu, const QPoint&) -> QAction* {
        // The enabled flag is read while the menu is open, since the disabled commands are applied
        // to the menu's actions.
        for (QAction* action : menu.actions())
            if (action->data().toUInt() == ID_ENHBUTTON_SAVE_VEKFILE)
                saveEnabled = action->isEnabled();
        // Actions keep the order in which the source added them, so index 1 is the stop command.
        QAction* stop = menu.actions().at(1);
        stop->trigger();
        return stop;
    });
    Mouse(&button, QEvent::MouseButtonPress, QPoint(90, 10), Qt::LeftButton);
    // The command is posted and not sent, so it reaches the main window only when its queue is
    // delivered.
    QCoreApplication::sendPostedEvents(&mainWindow);
    EXPECT_FALSE(saveEnabled);
    EXPECT_EQ(received, 4);
}

// The button may be made again (deleted) while its menu is open, as the
// logger tool bar is during a live session: the command chosen still goes
// out with the button's value.
TEST_F(EnhancedButtonDropDown, ACommandChosenAfterTheButtonWentIsStillPosted)
{
    QObject mainWindow;
    CEnhancedButton::SetMainWindow(&mainWindow);
    LPARAM received = -1;
    kalvix::ui::OnWindowMessage(&mainWindow, RegisterWindowMessage(kEnhancedButtonDiscardData),
                                [&](CWindowMessageEvent& e) {
                                    received = e.m_lParam;
                                    return LRESULT(0);
                                });
    QWidget bank;
    auto* rebuilt = new CEnhancedButton(&bank);
    rebuilt->setGeometry(0, 0, 100, 30);
    rebuilt->SetDropDown(1);
    rebuilt->m_nDropDownMenuId = 700;
    rebuilt->m_nBadgeNumber = 3;
    // A guarded pointer turns null when the button is deleted, which proves below that the handler
    // really ran and removed it.
    QPointer<CEnhancedButton> watch(rebuilt);
    kalvix::ui::CScopedPopupMenuHandler handler([&](QMenu& menu, const QPoint&) -> QAction* {
        // Deletes the button in the middle of its own mouse press. After the handler returns, the
        // press code may no longer touch the button: the badge number has to be read beforehand,
        // and the menu whose action is returned must not be deleted along with the button.
        delete rebuilt;
        return menu.actions().at(0);
    });
    Mouse(rebuilt, QEvent::MouseButtonPress, QPoint(90, 10), Qt::LeftButton);
    EXPECT_TRUE(watch.isNull());
    QCoreApplication::sendPostedEvents(&mainWindow);
    // The value is the 3 set before the deletion.
    EXPECT_EQ(received, 3);
}

TEST_F(EnhancedButtonDropDown, MenuAlignsToTheButtonByItsPlaceOnTheDesktop)
{
    QPoint at;
    int menuWidth = 0;
    kalvix::ui::CScopedPopupMenuHandler handler([&](QMenu& menu, const QPoint& p) -> QAction* {
        at = p;
        menuWidth = menu.sizeHint().width();
        return nullptr;
    });
    // Places are compared relative to the button's origin on the screen, so the test does not
    // depend on where the platform puts the window.
    const QPoint origin = button.mapToGlobal(QPoint(0, 0));
    // The button's left edge well left of 70 % of the desktop: left-aligned.
    CEnhancedButton::SetDesktopWidthForTests(origin.x() + 1000);
    Mouse(&button, QEvent::MouseButtonPress, QPoint(90, 10), Qt::LeftButton);
    EXPECT_EQ(at, QPoint(origin.x() + 22, origin.y() + 30));
    // At 70 % or beyond: right-aligned under the button.
    CEnhancedButton::SetDesktopWidthForTests(std::max(1, origin.x() * 10 / 7));
    Mouse(&button, QEvent::MouseButtonPress, QPoint(90, 10), Qt::LeftButton);
    // Right-aligned means that the menu's right edge meets the button's, so its measured width is
    // added before comparing.
    EXPECT_EQ(at.x() + menuWidth, origin.x() + 100);
    EXPECT_EQ(at.y(), origin.y() + 30);
}

// --- faces -------------------------------------------------------------------

TEST(EnhancedButtonFaces, NormalTextFaceHasItsHighlightTopLeftAndItsDarkEdgeClipped)
{
    kalvix::ui::test::App();
    CEnhancedButton button;
    button.resize(30, 20);
    // Three pure colours tell highlight, face and edge apart in each pixel.
    button.SetHighlightColour(RGB(255, 0, 0));
    button.SetFaceColour(RGB(0, 0, 255));
    button.SetEdgeColour(RGB(0, 255, 0));
    const QImage image = Render(button);
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(image.pixel(x, 0), qRgb(255, 0, 0)) << x;
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(image.pixel(0, y), qRgb(255, 0, 0)) << y;
    // The bottom row and the right column show the face, not the edge colour, because the dark
    // edge falls outside the button. Both loops start at 1, since pixel 0 belongs to the
    // highlight.
    for (int x = 1; x < 30; ++x)
        EXPECT_EQ(image.pixel(x, 19), qRgb(0, 0, 255)) << x;
    for (int y = 1; y < 20; ++y)
        EXPECT_EQ(image.pixel(29, y), qRgb(0, 0, 255)) << y;
}

TEST(EnhancedButtonFaces, PressedTextFaceFramesTheFaceInTheShadowColour)
{
    kalvix::ui::test::App();
    CEnhancedButton button;
    button.resize(30, 20);
    button.SetShadowColour(RGB(10, 20, 30));
    button.SetBackgroundColour(RGB(200, 200, 0));
    button.SetState(1);
    const QImage image = Render(button);
    EXPECT_EQ(image.pixel(0, 0), qRgb(200, 200, 0));   // the outermost pixel row
    // The shadow frame begins one pixel in from the top left but runs to the last column, 29, and
    // the last row, 19, so the background stays visible at the top and left only.
    EXPECT_EQ(image.pixel(1, 1), qRgb(10, 20, 30));
    EXPECT_EQ(image.pixel(29, 10), qRgb(10, 20, 30));
    EXPECT_EQ(image.pixel(15, 19), qRgb(10, 20, 30));
    EXPECT_EQ(image.pixel(1, 18), qRgb(10, 20, 30));
}

TEST(EnhancedButtonFaces, BitmapModeWithoutBitmapPaintsOnlyTheFill)
{
    kalvix::ui::test::App();
    CEnhancedButton button;
    button.resize(30, 20);
    button.SetBitmapMode(1);
    button.SetFaceColour(RGB(0, 0, 255));
    button.SetBackgroundColour(RGB(0, 255, 0));
    // A caption is set on purpose: in bitmap mode it must not be drawn, even when there is no
    // bitmap.
    button.SetCaption("Text");
    const QImage image = Render(button);
    // Checks the whole image: background in the first row and column, plain face everywhere else.
    // A single stray pixel of text or frame would stop the test.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(image.pixel(x, y), x == 0 || y == 0 ? qRgb(0, 255, 0) : qRgb(0, 0, 255)) << x << "," << y;
}

TEST(EnhancedButtonFaces, BitmapModeWithoutBitmapShowsItsTipInShort)
{
    // A picture button whose picture is missing is still recognisable: the
    // initials of its tip in the text colour, greyed when disabled.
    kalvix::ui::test::App();
    for (int state : {0, 2, 3}) {
        CEnhancedButton button;
        button.resize(35, 35);
        button.SetBitmapMode(1);
        button.SetFaceColour(RGB(0, 0, 255));
        button.SetBackgroundColour(RGB(0, 255, 0));
        // The edge gets the face's colour, so that it cannot be counted as ink.
        button.SetEdgeColour(RGB(0, 0, 255));
        button.SetTextColour(RGB(255, 255, 255));
        button.SetTooltipText("Probe labels");
        button.SetState(state);
        const QImage image = Render(button);
        int inked = 0, white = 0;
        // Stays three pixels away from the border, which leaves the letters as the only thing that
        // can differ from the face.
        for (int y = 3; y < 32; ++y)
            for (int x = 3; x < 32; ++x) {
                const QRgb pixel = image.pixel(x, y);
                inked += pixel != qRgb(0, 0, 255) ? 1 : 0;
                // The face has neither red nor green, so a pixel high in both comes from white
                // letters. The limit of 240 lets through slightly blended pixels but not grey
                // ones.
                white += qRed(pixel) > 240 && qGreen(pixel) > 240 ? 1 : 0;
            }
        EXPECT_GT(inked, 20) << "state " << state;
        // Normal and latched letters are in the text colour, disabled ones greyed.
        if (state == 3)
            EXPECT_EQ(white, 0);
        else
            EXPECT_GT(white, 10) << "state " << state;
    }
}

TEST(EnhancedButtonFaces, BitmapFaceCentresItsBitmapAndSizesTheButton)
{
    kalvix::ui::test::App();
    CEnhancedButton button;
    button.resize(10, 10);
    button.SetBitmapMode(1);
    auto* bitmap = new CBitmap;
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 255));
    bitmap->CreateFromImage(picture);
    button.SetBitmap(bitmap);
    // This picture is still 10 x 10, because Render takes the size before painting. The paint
    // itself enlarges the button to 16 + 5 = 21 by 12 + 5 = 17, so a second Render is needed for
    // the pixels.
    Render(button);  // the first paint grows the button to bitmap + margin
    EXPECT_EQ(button.width(), 21);
    EXPECT_EQ(button.height(), 17);
    EXPECT_EQ(button.GetSizeLimit(), CRect(0, 0, 21, 17));
    const QImage image = Render(button);
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 0, 255));     // x = (21 - 16) / 2
    // The bitmap starts at (2, 2), so its last pixel is 2 + 16 - 1 = 17 across and 2 + 12 - 1 = 13
    // down. The neighbours outside must differ.
    EXPECT_EQ(image.pixel(17, 13), qRgb(255, 0, 255));
    EXPECT_NE(image.pixel(1, 2), qRgb(255, 0, 255));
    EXPECT_NE(image.pixel(18, 13), qRgb(255, 0, 255));
}

// A switched-off probe (its button latched) is not a blank button: its
// number stays, greyed instead of in the probe's colour and struck through.
TEST(ProbeButton, ASwitchedOffProbeShowsItsNumberGreyedAndStruckThrough)
{
    kalvix::ui::test::App();
    CProbeButton button;
    button.resize(30, 24);
    button.SetCaption("12");
    button.SetTextColour(RGB(255, 0, 0));
    button.SetHighlightColour(RGB(255, 255, 255));
    button.SetShadowColour(RGB(0, 0, 128));
    // Only the caption was set; the tip and the pressed caption both follow from it.
    EXPECT_EQ(button.GetTooltipText(), CString("Probe 12"));
    EXPECT_EQ(button.GetPressedCaption(), CString("12"));
    // A point near the top edge and above the digits gives the plain face colour. It is taken
    // before the click, as the measure for what counts as ink later.
    const QRgb face = Render(button).pixel(15, 2);
    // No SetPushOnPushOff here: a probe button latches on a click by itself.
    Click(&button, QPoint(5, 5));
    ASSERT_EQ(button.GetState(), 2);
    const QImage image = Render(button);
    // Ink must be clearly darker than the face, by more than 40 grey levels, so faint blending at
    // the glyph edges does not count.
    const auto darker = [face](QRgb pixel) { return qGray(pixel) + 40 < qGray(face); };
    // Grey means that the channels nearly agree; the tolerance of 16 allows for blending.
    const auto neutral = [](QRgb pixel) {
        return std::abs(qRed(pixel) - qGreen(pixel)) < 16 && std::abs(qGreen(pixel) - qBlue(pixel)) < 16;
    };
    int red = 0, greyed = 0;
    // The longest run of inked pixels on one row inside the text: the
    // strike line crosses both digits.
    int longestRow = 0;
    for (int y = 3; y < 21; ++y) {
        int run = 0;
        for (int x = 3; x < 27; ++x) {
            const QRgb pixel = image.pixel(x, y);
            red += qRed(pixel) > 128 && qGreen(pixel) < 100;
            const bool inked = darker(pixel);
            greyed += inked && neutral(pixel);
            // The run starts again at each pixel without ink, so a gap between two digits breaks
            // it unless a line crosses the gap.
            run = inked ? run + 1 : 0;
            longestRow = std::max(longestRow, run);
        }
    }
    EXPECT_EQ(red, 0) << "not in the probe's colour";
    EXPECT_GT(greyed, 10) << "the number, greyed";
    EXPECT_GE(longestRow, 8) << "struck through";
    // Released again it shows its number in the probe colour.
    Click(&button, QPoint(5, 5));
    const QImage normal = Render(button);
    red = 0;
    // Counts red over the whole button this time, by the same rule as before, to show that the
    // colour was only held back while latched.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 30; ++x)
            red += qRed(normal.pixel(x, y)) > 128 && qGreen(normal.pixel(x, y)) < 100;
    EXPECT_GT(red, 0);
}

// Every probe's number reads on the button's face: the palette's light
// colours (probe 11's yellow, probe 14's white) are drawn darkened in
// their own hue, the others in the probe's colour itself; the button's text
// colour stays the probe's.
TEST(ProbeButton, EveryProbesNumberReadsOnTheFace)
{
    kalvix::ui::test::App();
    const CProbeColors colours;
    for (int probe = 0; probe < 16; ++probe) {
        SCOPED_TRACE(probe + 1);
        const COLORREF own = colours.GetProbeColour(probe, -1);
        CProbeButton button;
        button.resize(30, 24);
        button.SetCaption("#8");
        button.SetTextColour(own);
        // The given colour is returned unchanged; the darkening shows up in GetCaptionColour,
        // which is checked further down.
        EXPECT_EQ(button.GetTextColour(), own);
        const QImage image = Render(button);
        const QRgb face = image.pixel(15, 2);
        const COLORREF faceColour = RGB(qRed(face), qGreen(face), qBlue(face));
        // The inked pixel standing out most from the face, inside the frame.
        double best = 1.0;
        QRgb inked = face;
        for (int y = 3; y < 21; ++y)
            for (int x = 3; x < 27; ++x) {
                const QRgb pixel = image.pixel(x, y);
                const double contrast = ColourContrast(RGB(qRed(pixel), qGreen(pixel), qBlue(pixel)), faceColour);
                if (contrast > best) {
                    best = contrast;
                    inked = pixel;
                }
            }
        EXPECT_GE(ColourContrast(button.GetCaptionColour(), faceColour), 3.0);
        // As drawn (the glyphs' edges blend into the face).
        EXPECT_GE(best, 2.8) << "the number stands out from the face";
        // Applies to colours that already stand out: they must be drawn unshaded. Lighter ones are
        // left out here, because their drawn colour differs on purpose.
        if (ColourContrast(own, faceColour) >= 3.0) {
            // The largest difference in any one channel, so an error in a single channel cannot be
            // averaged away by the others.
            const int off = std::max({std::abs(qRed(inked) - GetRValue(own)), std::abs(qGreen(inked) - GetGValue(own)),
                                      std::abs(qBlue(inked) - GetBValue(own))});
            EXPECT_LE(off, 24) << "in the probe's own colour";
        }
    }
}

// A colour too light for its background darkens in its own hue (a dark
// background lightens it instead); one that stands out is left alone.
TEST(ProbeButton, ALightColourIsShadedUntilItReads)
{
    // The last field tells whether the colour must come back untouched. The same light cyan
    // appears on a light and on a black background, which shows that the background decides and
    // not the colour alone.
    const struct
    {
        const char* name;
        COLORREF colour, background;
        bool kept;
    } cases[] = {
        {"light cyan on a light face", RGB(128, 255, 255), RGB(240, 240, 240), false},
        {"white on paper", RGB(255, 255, 255), RGB(255, 255, 255), false},
        {"yellow on paper", RGB(255, 255, 0), RGB(255, 255, 255), false},
        {"red on a light face", RGB(255, 0, 0), RGB(240, 240, 240), true},
        {"dark blue on black", RGB(0, 0, 80), RGB(0, 0, 0), false},
        {"light cyan on black", RGB(128, 255, 255), RGB(0, 0, 0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const COLORREF shade = ReadableColourOn(c.colour, c.background);
        EXPECT_GE(ColourContrast(shade, c.background), 3.0);
        // Works in both directions: a readable colour must not change, and an unreadable one must.
        EXPECT_EQ(shade == c.colour, c.kept);
        // The hue kept: the channels in the same order.
        const int channels[3] = {GetRValue(shade), GetGValue(shade), GetBValue(shade)};
        const int given[3] = {GetRValue(c.colour), GetGValue(c.colour), GetBValue(c.colour)};
        // Compares each ordered pair of channels. Equal channels set no condition, so white passes
        // freely, while yellow's red and green must each stay at least as high as its blue.
        // Shading may make two channels equal, hence \"at least\".
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                if (given[a] > given[b]) {
                    EXPECT_GE(channels[a], channels[b]) << a << " " << b;
                }
    }
}

TEST(ProbeButton, MarkerTypeThreePutsNineDotsInTheCorner)
{
    kalvix::ui::test::App();
    // Type 2 is the counter-check: it must leave the corner without black pixels, so the dots are
    // known to come from type 3.
    for (int type : {3, 2}) {
        CProbeButton button;
        button.resize(40, 24);
        button.SetMarkerType(type);
        const QImage image = Render(button);
        std::vector<QPoint> black;
        // Searches the 8 x 8 pixels in the bottom right corner of the 40 x 24 button, row by row.
        for (int y = 16; y < 24; ++y)
            for (int x = 32; x < 40; ++x)
                if (image.pixel(x, y) == qRgb(0, 0, 0))
                    black.push_back(QPoint(x, y));
        if (type != 3) {
            EXPECT_TRUE(black.empty());
            continue;
        }
        std::vector<QPoint> expected;
        // Built in the same row by row order as the search, since the vectors are compared element
        // by element. The dots are two pixels apart, and the last one, (38, 22), keeps one free
        // pixel to the right and below.
        for (int y : {18, 20, 22})
            for (int x : {34, 36, 38})
                expected.push_back(QPoint(x, y));
        EXPECT_EQ(black, expected);
    }
}

}  // namespace enhanced_button_test
