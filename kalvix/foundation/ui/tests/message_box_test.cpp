/*
 * Tests the program's own message box alone and through the ShowMessageBox functions that choose
 * between it and the standard box. Boxes that are only measured or painted are initialised without
 * being run. Those that must end go through a replaced modal loop, where a callback presses the
 * buttons and the end code is handed back at once, so no test waits for a user. Painting is
 * checked on a canvas filled with a colour the box does not use, which shows what was left
 * untouched.
 */
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/colored_button.h"
#include "kalvix/foundation/ui/tuvel_message_box.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "platform/afx/afxstring.h"
#include "platform/ui/dc.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/sys_colors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace message_box_test {

namespace {

// Gives the length of each line between "\r\n" breaks. A text without a break gives one number,
// and a break at the very end would add a 0.
std::vector<int> LineLengths(const CString& text)
{
    std::vector<int> lengths;
    int start = 0;
    for (;;) {
        int br = text.Find("\r\n", start);
        if (br < 0) {
            lengths.push_back(text.GetLength() - start);
            return lengths;
        }
        lengths.push_back(br - start);
        // Steps over both characters of the break, so they count for neither line.
        start = br + 2;
    }
}

// Runs the program's own box through a replaced modal loop: `act` works the
// box and the loop returns the code the box ended with.
struct BoxDriver {
    // Runs inside the loop, after the box has started and before its end code is read, so it must
    // end the box itself.
    std::function<void(CTuvelMessageBox&)> act;
    // Stays set after the box has gone, so once DoModal has returned it is good only for a
    // comparison with null.
    CTuvelMessageBox* seen = nullptr;
    // The lambda holds this, so a driver must stay where it was made and outlive the boxes it
    // runs. Any other kind of dialog ends with -1.
    kalvix::ui::CScopedModalLoopHandler loop{[this](QDialog& dialog) {
        seen = qobject_cast<CTuvelMessageBox*>(&dialog);
        if (seen && act)
            act(*seen);
        return seen ? seen->GetEndCode() : -1;
    }};
};

void PressEscape(QWidget& w)
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the box has reacted when this returns.
    QApplication::sendEvent(&w, &escape);
}

// Saves and restores the program-wide assistant switch.
struct AssistantSwitch {
    // Initialised before the constructor's body runs, so it holds the value from before the
    // change.
    int saved = GetAssistantMessageBoxes();
    explicit AssistantSwitch(int on) { SetAssistantMessageBoxes(on); }
    ~AssistantSwitch() { SetAssistantMessageBoxes(saved); }
};

} // namespace

TEST(TuvelMessageBox, LineBreakRule)
{
    // A text without spaces is cut after 79 characters once it is longer than 80: 200 gives 79 +
    // 79 + 42 and 81 gives 79 + 2, while exactly 80 stays whole.
    EXPECT_EQ(LineLengths(CTuvelMessageBox::BreakLines(CString(std::string(200, 'x').c_str()))),
              (std::vector<int>{79, 79, 42}));
    EXPECT_EQ(LineLengths(CTuvelMessageBox::BreakLines(CString(std::string(81, 'x').c_str()))),
              (std::vector<int>{79, 2}));
    EXPECT_EQ(LineLengths(CTuvelMessageBox::BreakLines(CString(std::string(80, 'x').c_str()))),
              (std::vector<int>{80}));
    // Breaks already in the text turn into single spaces, whether written "\r\n" or "\n".
    EXPECT_STREQ(CTuvelMessageBox::BreakLines(CString("First line\r\nsecond\nthird")).GetString(),
                 "First line second third");
    // Long words in a text with spaces are left to the word wrap.
    const std::string spaced = "a " + std::string(100, 'y');
    EXPECT_EQ(CTuvelMessageBox::BreakLines(CString(spaced.c_str())).Find("\r\n"), -1);
}

TEST(TuvelMessageBox, ButtonSetsFollowTheStyle)
{
    struct Case {
        // The ids are listed in the order they stand on screen, which the position checks below
        // rely on.
        UINT style;
        std::vector<int> shown;
    } cases[] = {
        {MB_OK, {IDOK}},
        {MB_OKCANCEL, {IDOK, IDCANCEL}},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
        {MB_YESNO, {IDYES, IDNO}},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}},
    };
    for (const Case& c : cases) {
        CTuvelMessageBox box(CString("Hello"), c.style);
        // The plain form of the box; the assistant form has its own minimum sizes.
        box.m_bAssistantMode = FALSE;
        box.EnsureInitialised();
        std::vector<int> shown;
        for (int id : {IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO, IDOK, IDCANCEL})
            if (!box.GetButton(id)->isHidden())
                shown.push_back(id);
        // Sorted copies, because the set is compared here without regard to order and c.shown must
        // keep its left-to-right order.
        std::vector<int> expected = c.shown;
        std::sort(expected.begin(), expected.end());
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, expected) << "style " << c.style;
        // Left to right in the listed order, 5 apart, the row centred.
        const int W = box.width();
        const int w = CTuvelMessageBox::kButtonWidth;
        for (size_t i = 1; i < c.shown.size(); ++i)
            EXPECT_EQ(box.GetButton(c.shown[i])->x(), box.GetButton(c.shown[i - 1])->x() + w + 5) << c.style;
        const int first = box.GetButton(c.shown[0])->x();
        const int last = box.GetButton(c.shown.back())->x() + w;
        // The middle of the row may be up to 3 pixels off the middle of the box, which leaves room
        // for rounding.
        EXPECT_LE(std::abs((first + last) / 2 - W / 2), 3) << c.style;
        // The buttons end 7 pixels above the bottom edge when there is no check box.
        EXPECT_EQ(box.GetButton(c.shown[0])->y() + box.GetButton(c.shown[0])->height(), box.height() - 7);
    }
}

TEST(TuvelMessageBox, SizesIconsAndTheCheckBox)
{
    {
        // With m_bAssistantMode left at its initial value the message area is at least 300 by 125,
        // and the check box stays hidden unless asked for.
        CTuvelMessageBox box(CString("Short"), MB_OK);
        box.EnsureInitialised();
        const CRect area = box.GetMessageAreaRect();
        EXPECT_GE(area.Width(), 300);
        EXPECT_GE(area.Height(), 125);
        EXPECT_FALSE(box.HasIcon());
        EXPECT_TRUE(box.GetCheckBox()->isHidden());
    }
    {
        CTuvelMessageBox box(CString("Short"), MB_OK);
        box.m_bAssistantMode = FALSE;
        box.m_bShowCheckBox = TRUE;
        box.EnsureInitialised();
        const CRect area = box.GetMessageAreaRect();
        // The plain form needs 310 for the message and 30 on either side, 370 in all, but only 80
        // in height.
        EXPECT_GE(area.Width(), 310 + 30 + 30);
        EXPECT_GE(area.Height(), 80);
        EXPECT_FALSE(box.GetCheckBox()->isHidden());
        EXPECT_EQ(box.GetCheckBox()->x(), 10);
        EXPECT_EQ(box.GetCheckBox()->y() + box.GetCheckBox()->height(), box.height() - 7);
        // The check box takes the place at the bottom edge and the button row moves up, ending 5
        // pixels above it.
        EXPECT_EQ(box.GetButton(IDOK)->y() + box.GetButton(IDOK)->height(), box.GetCheckBox()->y() - 5);
    }
    QImage icon(32, 32, QImage::Format_RGB32);
    icon.fill(Qt::red);
    kalvix::ui::CScopedBitmapSource bitmaps([&](UINT id, QImage& image) {
        if (id != IDB_ICON_INFORMATION && id != IDB_ICON_STOP)
            return false;
        image = icon;
        return true;
    });
    // Walks through the values of the icon bits in the style, with the button bits at 0, which is
    // MB_OK.
    for (UINT bits = 0x10; bits <= 0xF0; bits += 0x10) {
        CTuvelMessageBox box(CString("Text"), bits);
        box.m_bAssistantMode = FALSE;
        box.EnsureInitialised();
        // The four icons the style names (drawn by the program where no
        // picture is shipped); 0x50 to 0xF0 give none.
        EXPECT_EQ(box.HasIcon(), bits <= 0x40) << std::hex << bits;
        if (bits == 0x40) {
            // An icon widens the area: 310 + 30 + 32 for the picture + 40 makes at least 412.
            EXPECT_GE(box.GetMessageAreaRect().Width(), 310 + 30 + 32 + 40);
        }
    }
}

TEST(TuvelMessageBox, EndingsAndEscape)
{
    struct Case {
        UINT style;
        int press;  // 0: Escape
        bool check;
        int expected;
        // The state is expected however the box ends: a tick made before No or Escape is kept as
        // well.
        int expectedState;
    } cases[] = {
        {MB_YESNO, IDNO, true, IDNO, BST_CHECKED},
        {MB_YESNO, IDYES, false, IDYES, BST_UNCHECKED},
        {MB_YESNO, 0, true, IDNO, BST_CHECKED},  // Escape never reads as Yes
        {MB_YESNOCANCEL, 0, false, IDCANCEL, BST_UNCHECKED},
        {MB_OKCANCEL, 0, false, IDCANCEL, BST_UNCHECKED},
        {MB_OK, 0, false, IDCANCEL, BST_UNCHECKED},
        {MB_ABORTRETRYIGNORE, IDIGNORE, false, IDIGNORE, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        BoxDriver driver;
        driver.act = [&](CTuvelMessageBox& box) {
            if (c.check)
                box.GetCheckBox()->setChecked(true);
            // No button has the id 0, so 0 is free to stand for Escape.
            if (c.press)
                box.GetButton(c.press)->click();
            else
                PressEscape(box);
        };
        CTuvelMessageBox box(CString("Question?"), c.style);
        box.m_bShowCheckBox = TRUE;
        // DoModal enters the driver's loop, which presses and returns the end code. The check
        // state is read from the box afterwards, so the box has to outlive the call.
        EXPECT_EQ(box.DoModal(), c.expected) << "style " << c.style << " press " << c.press;
        EXPECT_EQ(box.m_nCheckState, c.expectedState) << "style " << c.style;
    }
}

// Without any shipped picture the program still shows the style's icon,
// each its own, and the box's texts come from the language pack.
TEST(TuvelMessageBox, OwnIconsAndTexts)
{
    CStringTable::Texts english;
    {
        // Reads the real English texts from the source tree, so an entry dropped from the language
        // pack fails here.
        std::ifstream in(std::string(KALVIX_SOURCE_DIR) + "/langpack/en/strings.tsv", std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        ASSERT_TRUE(CStringTable::ParseTsv(content.str(), english, nullptr));
    }
    for (int id : {IDC_MESSAGE_CHECK, static_cast<int>(IDS_BALLOON_FACE), static_cast<int>(IDS_ASSISTANT_CAPTION)})
        EXPECT_FALSE(english[id].empty()) << id;
    CScopedStringTable texts({{IDC_MESSAGE_CHECK, english[IDC_MESSAGE_CHECK]},
                              {IDS_BALLOON_FACE, english[IDS_BALLOON_FACE]},
                              {IDS_ASSISTANT_CAPTION, english[IDS_ASSISTANT_CAPTION]}});
    // Refuses every picture, so whatever icon appears is drawn by the program itself.
    kalvix::ui::CScopedBitmapSource none([](UINT, QImage&) { return false; });
    std::vector<QImage> icons;
    for (UINT style : {MB_ICONSTOP, MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONINFORMATION}) {
        CTuvelMessageBox box(CString("Text"), style | MB_OK);
        box.m_bAssistantMode = FALSE;
        box.m_bShowCheckBox = TRUE;
        box.EnsureInitialised();
        ASSERT_TRUE(box.HasIcon()) << std::hex << style;
        EXPECT_EQ(box.GetCheckBox()->text().toStdString(), english[IDC_MESSAGE_CHECK]);
        const CRect a = box.GetMessageAreaRect();
        EXPECT_GE(a.Width(), 310 + 30 + 32 + 40) << std::hex << style;
        QImage canvas(box.width(), box.height(), QImage::Format_RGB32);
        canvas.fill(qRgb(1, 2, 3));
        {
            // The device context ends with this block, before the canvas is read.
            CDC dc(&canvas);
            box.DrawMessage(&dc);
        }
        // Cuts out the icon's place: 30 from the left of the message area, centred in its height,
        // 32 by 32.
        const QImage icon = canvas.copy(a.left + 30, a.top + (a.Height() - 32) / 2, 32, 32);
        EXPECT_NE(icon.pixel(8, 24), qRgb(255, 255, 255)) << std::hex << style << ": the icon is painted";
        // Compared with the icons before it, so the four styles give 1 + 2 + 3 = 6 pairs that must
        // all differ.
        for (const QImage& other : icons)
            EXPECT_NE(icon, other) << std::hex << style;
        icons.push_back(icon);
    }
    // The assistant stands beside the balloon, on the box's own background.
    for (const BOOL useColours : {TRUE, FALSE}) {
        CTuvelMessageBox assistant(CString("Text"), MB_OK);
        assistant.m_bUseColours = useColours;
        // Set in both rounds; with m_bUseColours off it must be ignored in favour of the button
        // face colour.
        assistant.m_clrBackground = RGB(10, 20, 30);
        assistant.EnsureInitialised();
        EXPECT_EQ(assistant.windowTitle().toStdString(), english[IDS_ASSISTANT_CAPTION]);
        const auto* picture = qobject_cast<QLabel*>(assistant.GetDlgItem(IDC_MESSAGE_PICTURE));
        ASSERT_NE(picture, nullptr);
        const QImage shown = picture->pixmap(Qt::ReturnByValue).toImage();
        ASSERT_FALSE(shown.isNull()) << useColours;
        const COLORREF ground = useColours ? RGB(10, 20, 30) : GetSysColor(COLOR_BTNFACE);
        // The corner pixel lies outside the figure and so shows the ground. The masks drop the
        // alpha byte, and the channels are taken apart because COLORREF and QRgb order them
        // differently.
        EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, qRgb(GetRValue(ground), GetGValue(ground), GetBValue(ground)) & 0xFFFFFF)
            << useColours;
        EXPECT_FALSE(picture->isHidden());
    }
}

TEST(TuvelMessageBox, BalloonIsPaintedInTheMessageArea)
{
    CTuvelMessageBox box(CString("Hello"), MB_OK);
    box.EnsureInitialised();
    const CRect a = box.GetMessageAreaRect();
    QImage canvas(box.width(), box.height(), QImage::Format_RGB32);
    // A colour the balloon does not use, so a pixel that still has it was not painted.
    canvas.fill(qRgb(1, 2, 3));
    {
        CDC dc(&canvas);
        box.DrawMessage(&dc);
    }
    const QRgb balloon = qRgb(255, 255, 191);
    EXPECT_EQ(canvas.pixel(a.right - 20, a.top + 4), balloon);
    EXPECT_EQ(canvas.pixel(a.left + 20, a.bottom - 40), balloon);  // inside the pointer
    EXPECT_EQ(canvas.pixel(a.left + 5, a.top + 5), qRgb(1, 2, 3));  // beside it
    EXPECT_EQ(canvas.pixel(a.right - 1, a.top + 1), qRgb(1, 2, 3));  // outside the rounded corner
    const auto outline = CTuvelMessageBox::BalloonOutline(a);
    EXPECT_GE(outline.size(), 31u);
}

TEST(ShowMessageBox, WhichBoxAndTheCheckState)
{
    std::vector<std::string> standard;
    // Records the boxes that go the standard way and answers OK, so an answer of IDNO below can
    // only come from the program's own box.
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& r) {
        standard.push_back(r.text);
        return IDOK;
    });
    {
        // The check-box flag forces the program's own box even with the switch off.
        AssistantSwitch off(0);
        BoxDriver driver;
        driver.act = [](CTuvelMessageBox& box) {
            EXPECT_FALSE(box.m_bAssistantMode);
            EXPECT_TRUE(box.GetStyle() & MB_TOPMOST);
            box.GetCheckBox()->setChecked(true);
            box.GetButton(IDNO)->click();
        };
        // Neither a checked nor an unchecked value, so the call must have written the state for
        // the test to pass.
        int state = -1;
        EXPECT_EQ(ShowMessageBoxText(CString("Delete?"), MB_YESNO, FALSE, 0, 0, nullptr, TRUE, &state), IDNO);
        EXPECT_EQ(state, BST_CHECKED);
        ASSERT_NE(driver.seen, nullptr);
        EXPECT_TRUE(standard.empty());

        // Without a check box and with the switch off: the standard box.
        driver.seen = nullptr;
        EXPECT_EQ(ShowMessageBoxText(CString("Plain"), MB_OK), IDOK);
        EXPECT_EQ(driver.seen, nullptr);
        ASSERT_EQ(standard.size(), 1u);
        EXPECT_EQ(standard[0], "Plain");
    }
    {
        AssistantSwitch on(1);
        BoxDriver driver;
        std::string shown;
        driver.act = [&](CTuvelMessageBox& box) {
            EXPECT_TRUE(box.m_bAssistantMode);
            shown = box.GetMessageText().GetString();
            box.GetButton(IDOK)->click();
        };
        // A value no check state has, so any write to it would show.
        int state = 1234;
        CScopedStringTable texts({{4711, "From the table"}});
        EXPECT_EQ(ShowMessageBox(4711, MB_OK, FALSE, 0, 0, nullptr, FALSE, &state), IDOK);
        EXPECT_EQ(shown, "From the table");
        EXPECT_EQ(state, 1234) << "no check box: the state is left alone";
    }
    {
        // A test that answers boxes through the handler only never waits on ours.
        AssistantSwitch on(1);
        int state = -1;
        // No driver is installed in this block, so the message box handler answers even though the
        // switch is on and a check box is asked for. Its IDOK is passed on although the style has
        // only Yes and No, and the state is written as unchecked because nobody could tick it.
        EXPECT_EQ(ShowMessageBoxText(CString("Answered"), MB_YESNO, FALSE, 0, 0, nullptr, TRUE, &state), IDOK);
        EXPECT_EQ(standard.back(), "Answered");
        EXPECT_EQ(state, BST_UNCHECKED);
    }
}

}  // namespace message_box_test
