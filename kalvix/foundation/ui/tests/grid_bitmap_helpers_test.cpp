/*
 * Runs the picture, dialog and zone grid helpers on small pictures made in memory and on a
 * recording grid. Lambdas answer the requests for bitmaps and message boxes, and they hold
 * references to locals of the test, so those locals are declared first and can be changed between
 * calls. Results are read back from pixels, widget state and the maps that the recording grid
 * fills.
 */
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/sys_colors.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <map>
#include <string>

namespace grid_bitmap_helpers_test {

namespace {

// Only the size is set here; a test that cares about the pixels has to fill them itself.
std::unique_ptr<CBitmap> Picture(int w, int h)
{
    auto b = std::make_unique<CBitmap>();
    b->CreateCompatibleBitmap(nullptr, w, h);
    return b;
}

} // namespace

TEST(ShrinkPicture, AsksOnlyForPicturesThatReachTheMaximum)
{
    CScopedStringTable texts({{IDS_SHRINK_PICTURE_QUESTION, "Shrink it?"}});
    const int saved = GetAssistantMessageBoxes();
    // The switch is program-wide, so the old value is kept and put back at the end. At 0 the
    // question goes to the standard box, which the handler below answers.
    SetAssistantMessageBoxes(0);
    std::vector<std::string> asked;
    // The handler reads this by reference, so assigning it later changes the reply to the next
    // question.
    int answer = IDNO;
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& r) {
        asked.push_back(r.text);
        EXPECT_EQ(r.type & MB_TYPEMASK, MB_YESNO);
        return answer;
    });
    // One below the limit both ways asks nothing, while 400 by 400 does: the maximum itself
    // already counts as too large.
    auto small = Picture(399, 399);
    OfferToShrinkPicture(small.get(), 400, 400);
    EXPECT_TRUE(asked.empty());

    auto square = Picture(400, 400);
    OfferToShrinkPicture(square.get(), 400, 400);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Shrink it?");
    EXPECT_EQ(square->Width(), 400) << "No leaves the picture as it was";

    answer = IDYES;
    // The longer side sets the scale and the shape is kept: 1000 to 400 is a factor of 0.4, so 500
    // becomes 200.
    auto wide = Picture(1000, 500);
    OfferToShrinkPicture(wide.get(), 400, 400);
    EXPECT_EQ(wide->Width(), 400);
    EXPECT_EQ(wide->Height(), 200);
    // A null picture must be accepted, even while the answer is Yes.
    OfferToShrinkPicture(nullptr, 400, 400);
    SetAssistantMessageBoxes(saved);
}

TEST(ReplaceColour, ComparesColourBytesOnly)
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 255, 255));
    image.setPixel(1, 0, qRgba(255, 0, 255, 17));  // other fourth byte: replaced too
    image.setPixel(2, 0, qRgba(255, 1, 255, 255));  // one colour byte differs: kept
    image.setPixel(0, 1, qRgb(0, 0, 0));
    kalvix::ui::CScopedBitmapSource bitmaps([&](UINT id, QImage& out) {
        if (id != 4648)
            return false;
        out = image;
        return true;
    });
    // COLORREF keeps red in its lowest byte and QRgb keeps blue there, so RGB(1, 2, 3) is 0x030201
    // but has to arrive as 0x010203. The masks below leave the fourth byte out of the comparison.
    auto b = LoadBitmapReplacingColour(4648, RGB(255, 0, 255), RGB(1, 2, 3));
    ASSERT_TRUE(b->IsCreated());
    EXPECT_EQ(b->Image().pixel(0, 0) & 0xFFFFFF, qRgb(1, 2, 3) & 0xFFFFFF);
    EXPECT_EQ(b->Image().pixel(1, 0) & 0xFFFFFF, qRgb(1, 2, 3) & 0xFFFFFF);
    EXPECT_EQ(b->Image().pixel(2, 0) & 0xFFFFFF, qRgb(255, 1, 255) & 0xFFFFFF);
    // An id the source refuses still gives an object, just one without a bitmap, so the result can
    // be dereferenced.
    EXPECT_FALSE(LoadBitmapReplacingColour(1, 0, 0)->IsCreated());

    // Pictures of other depths and odd row lengths are walked by their own layout.
    QImage narrow(3, 3, QImage::Format_RGB888);
    // Three pixels take 9 bytes, but QImage pads a row to 12. The pixel checked at (2, 2) starts
    // at byte 2 * 12 + 2 * 3 = 30, which a walk with 4-byte pixels or unpadded rows would miss.
    narrow.fill(QColor(255, 0, 255));
    CBitmap direct;
    direct.CreateFromImage(narrow);
    direct.Image() = narrow;  // keep the 24-bit layout the loader may hand over
    ReplaceColour(&direct, RGB(255, 0, 255), RGB(9, 9, 9));
    EXPECT_EQ(direct.Image().pixel(2, 2) & 0xFFFFFF, qRgb(9, 9, 9) & 0xFFFFFF);
}

TEST(DialogBitmaps, StaticsButtonsAndHeatedZoneControls)
{
    QImage grey(2, 1, QImage::Format_RGB32);
    // The left pixel is the grey that mapping turns into the button face colour; the right one
    // must come through unchanged.
    grey.setPixel(0, 0, qRgb(192, 192, 192));
    grey.setPixel(1, 0, qRgb(10, 20, 30));
    kalvix::ui::CScopedBitmapSource bitmaps([&](UINT id, QImage& out) {
        if (id != 300)
            return false;
        out = grey;
        return true;
    });
    CDialog dialog;
    auto* label = new QLabel;
    auto* button = new QPushButton;
    dialog.AddControl(label, 20);
    dialog.AddControl(button, 21);

    EXPECT_FALSE(SetDlgItemBitmap(&dialog, 99, 300, FALSE)) << "no control, nothing loaded";
    auto plain = SetDlgItemBitmap(&dialog, 20, 300, FALSE);
    ASSERT_TRUE(plain && plain->IsCreated());
    EXPECT_EQ(plain->Image().pixel(0, 0), qRgb(192, 192, 192));
    EXPECT_FALSE(label->pixmap(Qt::ReturnByValue).isNull());
    // The last argument turns the mapping on. With FALSE above, the same grey stayed as it was.
    auto mapped = SetDlgItemButtonBitmap(&dialog, 21, 300, TRUE);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(mapped->Image().pixel(0, 0), qRgb(GetRValue(face), GetGValue(face), GetBValue(face)));
    EXPECT_EQ(mapped->Image().pixel(1, 0), qRgb(10, 20, 30));
    EXPECT_FALSE(button->icon().isNull());
    // An unknown picture gives an empty bitmap object, unlike an unknown control, which gives
    // none. The label must already hold a picture here for the clearing to show.
    auto missing = SetDlgItemBitmap(&dialog, 20, 301, FALSE);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->IsCreated());
    EXPECT_TRUE(label->pixmap(Qt::ReturnByValue).isNull()) << "the old image is cleared";

    std::vector<QWidget*> zones;
    for (int id : {5305, 5303, 5304, 5306, 2985}) {  // 1931 missing: skipped
        zones.push_back(dialog.AddControl(new QLabel, id));
        // Hidden first, so that showing has something to change. isHidden reads the widget's own
        // flag and so works although the dialog is never shown.
        zones.back()->hide();
    }
    ShowHeatedZoneControls(&dialog, TRUE);
    for (QWidget* w : zones)
        EXPECT_FALSE(w->isHidden());
    ShowHeatedZoneControls(&dialog, FALSE);
    for (QWidget* w : zones)
        EXPECT_TRUE(w->isHidden());
}

TEST(ZoneGrids, NumbersMarkersAndDependentCheckBoxes)
{
    // Set flags are counted from 1 and the others get an empty text, so the flags at 1, 3 and 4
    // become "1", "2" and "3".
    const std::vector<CString> numbers = HeatedZoneNumbers({false, true, false, true, true});
    const char* expected[] = {"", "1", "", "2", "3"};
    ASSERT_EQ(numbers.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_STREQ(numbers[i].GetString(), expected[i]) << i;
    EXPECT_EQ(ZoneMarkerColour(TRUE), 0x0000FFu);
    EXPECT_EQ(ZoneMarkerColour(FALSE), 0xFF0000u);

    struct Grid : ICheckBoxGrid {
        std::map<int, bool> box, checked, enabled;
        std::map<int, COLORREF> colour;
        int rows = 6;
        int GetRowCount() const override { return rows; }
        BOOL IsExtendedCheckBox(int r, int) const override { return box.count(r) && box.at(r); }
        void SetCheck(int r, int, int s) override { checked[r] = s != 0; }
        void SetCellTextColor(int r, int, COLORREF c) override { colour[r] = c; }
        // Expects one row per call, since the record is kept by the top row alone.
        void EnableCells(int t, int, int b, int, BOOL e) override
        {
            EXPECT_EQ(t, b);
            enabled[t] = e != 0;
        }
    } grid;
    // Row 2 is the parent, rows 3 and 4 are its boxes and row 5 ends the run. Row 6 is a box again
    // and starts checked, so a walk that went too far would clear it.
    grid.box = {{2, false}, {3, true}, {4, true}, {5, false}, {6, true}};
    grid.checked = {{3, true}, {4, true}, {6, true}};
    EnableCheckBoxesBelow(&grid, 2, 1, FALSE);
    EXPECT_FALSE(grid.checked[3]);
    EXPECT_FALSE(grid.checked[4]);
    EXPECT_TRUE(grid.checked[6]) << "the walk stops at the first other cell";
    EXPECT_EQ(grid.colour[3], 0x808080u);
    EXPECT_FALSE(grid.enabled[4]);
    EXPECT_EQ(grid.colour.count(2), 0u) << "the parent's row is not touched";

    // Cleared by hand, so that a helper which checked boxes on enabling would be noticed.
    grid.checked[3] = false;
    EnableCheckBoxesBelow(&grid, 2, 1, TRUE);
    EXPECT_FALSE(grid.checked[3]) << "enabling does not check";
    EXPECT_EQ(grid.colour[3], 0x000000u);
    EXPECT_TRUE(grid.enabled[3]);

    Grid last;
    last.rows = 2;
    // Rows count from 1, so with two rows the parent in row 2 has nothing below it.
    last.box = {{2, true}};
    EnableCheckBoxesBelow(&last, 2, 1, FALSE);
    EXPECT_TRUE(last.colour.empty()) << "a parent in the last row changes nothing";
    EnableCheckBoxesBelow(nullptr, 0, 0, TRUE);
}

}  // namespace grid_bitmap_helpers_test
