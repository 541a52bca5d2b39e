// The numbered static control: items counted from 1, white until coloured,
// and writes outside the items ignored.
#include "kalvix/controls/ui/displays/numbered_static_text.h"

#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

namespace numbered_static_text_test {

TEST(NumberedStaticText, ItemsCountFromOne)
{
    kalvix::ui::test::App();
    CNumberedStaticText control;
    EXPECT_EQ(control.GetBackgroundColour(), 0xFFFFFFu);
    control.SetItemCount(2);
    // An item without a text set shows its own number.
    EXPECT_EQ(control.GetItemText(1), CString("1"));
    EXPECT_EQ(control.GetItemText(2), CString("2"));
    EXPECT_EQ(control.GetItemColour(2), RGB(255, 255, 255));
    // Covers both sides of the valid range 1 to 2. Reading outside it gives an empty text and
    // colour 0, which differs from the white of an untouched item.
    for (int n : {0, 3, -1}) {
        control.SetItemText(n, "x");
        control.SetItemColour(n, RGB(1, 2, 3));
        EXPECT_EQ(control.GetItemText(n), CString()) << n;
        EXPECT_EQ(control.GetItemColour(n), 0u) << n;
    }
    control.SetItemText(2, "B");
    control.SetItemColour(1, RGB(1, 2, 3));
    EXPECT_EQ(control.GetItemText(2), CString("B"));
    EXPECT_EQ(control.GetItemColour(1), RGB(1, 2, 3));
    control.SetItemCount(1);
    EXPECT_EQ(control.GetItemCount(), 1);
    // Item 1 had been coloured, yet it is white again: setting the count resets the items that
    // remain, so texts and colours must be set afterwards.
    EXPECT_EQ(control.GetItemColour(1), RGB(255, 255, 255));
}

}  // namespace numbered_static_text_test
