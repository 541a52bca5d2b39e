// The picture list: selection on adding, deleting and clicking, the font
// height rule, scrolling only without fit-all, and the selected frame.
#include "kalvix/controls/ui/bitmap_list_control.h"
#include "kalvix/controls/ui/tests/control_test_helpers.h"

#include "platform/ui/gdi_objects.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/tests/test_app.h"

#include <QScrollBar>

#include <gtest/gtest.h>

namespace bitmap_list_control_test {

using kalvix::controls::test::Click;
using kalvix::controls::test::Render;

TEST(BitmapListControl, FontHeightOutsideSixToFourteenIsEight)
{
    // Out of range means the default and not the nearest limit: "20" gives 8 rather than 14, "5"
    // gives 8 rather than 6. Both limits themselves are accepted.
    const struct {
        const char* text;
        int height;
    } cases[] = {{"20", 8}, {"5", 8}, {"6", 6}, {"14", 14}, {"", 8}};
    for (const auto& c : cases)
        EXPECT_EQ(CBitmapListControl::FontHeightFromText(c.text), c.height) << c.text;
}

TEST(BitmapListControl, SelectionFollowsAddingDeletingAndClicks)
{
    kalvix::ui::test::App();
    QWidget parent;
    // The parent owns the list and is also the widget that receives the clicked message, so it is
    // declared first and outlives the list.
    auto* list = new CBitmapListControl(&parent);
    list->resize(100, 300);
    int clicks = 0;
    kalvix::ui::OnWindowMessage(&parent, RegisterWindowMessage(kBitmapListClickedMessage), [&](CWindowMessageEvent&) {
        ++clicks;
        return LRESULT(0);
    });
    list->AddItem(0, "One", nullptr, nullptr);
    list->AddItem(0, "Two", nullptr, nullptr);
    list->AddItem(0, "Three", nullptr, nullptr);
    // Each added item becomes the selected one, so three additions leave index 2 selected.
    EXPECT_EQ(list->GetSelectedIndex(), 2);
    EXPECT_EQ(list->ItemSize(), 100);
    // With items 100 high, y = 150 falls in the second one: 150 / 100 = 1.
    Click(list, QPoint(50, 150));
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    Click(list, QPoint(50, 299));   // below the last item: the last
    EXPECT_EQ(list->GetSelectedIndex(), 2);
    // The clicked messages are posted to the parent, so the count is complete only once its event
    // queue has been emptied.
    QCoreApplication::sendPostedEvents(&parent);
    EXPECT_EQ(clicks, 2);
    // Deleting the last item moves the selection to the one before it: 2 becomes 1. Two more
    // deletions empty the list and leave -1.
    list->DeleteSelectedItem();
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    list->DeleteSelectedItem();
    list->DeleteSelectedItem();
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    // On an empty list index 0 is out of range: reading its data gives null and setting it returns
    // 0.
    EXPECT_EQ(list->GetItemData(0), nullptr);
    EXPECT_EQ(list->SetItemData(0, &parent), 0);
}

TEST(BitmapListControl, ScrollBarOnlyWithoutFitAll)
{
    kalvix::ui::test::App();
    CBitmapListControl fitted;
    fitted.resize(100, 200);
    fitted.UpdateLayout();
    EXPECT_FALSE(fitted.HasScrollBar());
    CBitmapListControl scrolled;
    scrolled.resize(100, 200);
    // The flag takes effect at the next UpdateLayout, which is where the scroll bar appears.
    scrolled.m_bFitAll = 0;
    scrolled.UpdateLayout();
    ASSERT_TRUE(scrolled.HasScrollBar());
    for (int i = 0; i < 5; ++i)
        scrolled.AddItem(0, "", nullptr, nullptr);
    scrolled.UpdateLayout();
    // The scroll calls below depend on this render, so it has to come after the items are added
    // and laid out.
    Render(scrolled);   // learns how many items show
    scrolled.SetSelectedIndex(0);
    scrolled.OnScroll(2);
    EXPECT_EQ(scrolled.GetFirstVisible(), 2);
    // The position is held to the last index: with five items a request for 10 ends at 4.
    scrolled.OnScroll(10);
    EXPECT_EQ(scrolled.GetFirstVisible(), 4);

    // The bar's own line and page steps move by one item each.
    auto* bar = scrolled.findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisibleTo(&scrolled));
    // Back to the start, then driven through the bar's own actions, so that the path from the bar
    // to the list is tested and not just OnScroll.
    bar->setValue(0);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(scrolled.GetFirstVisible(), 1);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(scrolled.GetFirstVisible(), 2);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(scrolled.GetFirstVisible(), 1);
}

TEST(BitmapListControl, ClickInTheCaptionBandPicksTheFirstShownItem)
{
    kalvix::ui::test::App();
    QWidget parent;
    auto* list = new CBitmapListControl(&parent);
    // The height is two items of 100 plus a band of 10 for the caption above them.
    list->resize(100, 210);
    list->m_bCaptionMode = 1;
    for (int i = 0; i < 2; ++i)
        list->AddItem(0, "", nullptr, nullptr);
    // The click positions below are worked out for items of 100, so another size ends the test
    // here.
    ASSERT_EQ(list->ItemSize(), 100);
    Click(list, QPoint(50, 4));   // above the first item, in the band
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    Click(list, QPoint(50, 115));   // 105 along the list: the second
    EXPECT_EQ(list->GetSelectedIndex(), 1);
}

// The one item added is selected at once, so its frame is painted without a click.
TEST(BitmapListControl, SelectedPictureIsFramed)
{
    kalvix::ui::test::App();
    CBitmapListControl list;
    list.resize(100, 100);
    CBitmap picture;
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(qRgb(0, 160, 0));
    picture.CreateFromImage(image);
    list.AddItem(0, "", nullptr, &picture);
    list.SetSelectionColour(RGB(0, 0, 128));
    const QImage shown = Render(list);
    // Picture box (10, 10)-(90, 66) keeps its aspect: 56 x 56 at (22, 10).
    EXPECT_EQ(shown.pixel(50, 38), qRgb(0, 160, 0));
    // Two pixels left of the picture, which starts at x = 22, so the selection colour shows here;
    // x = 5 lies outside the frame and stays white.
    EXPECT_EQ(shown.pixel(20, 38), qRgb(0, 0, 128));
    EXPECT_EQ(shown.pixel(5, 38), qRgb(255, 255, 255));
}

}  // namespace bitmap_list_control_test
