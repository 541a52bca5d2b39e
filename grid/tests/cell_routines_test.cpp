/*
 * Tests the shared cell helpers by value and by single pixels, and whole grid screens against
 * stored pictures. The helper tests need no grid; the screen tests take theirs from the fixture,
 * fill it, show it and render it to an image. Expected sizes are derived from a measured digit,
 * and the screens use fixed dates and numbers, so that the results do not follow the clock.
 */
#include "grid/cell_routines.h"
#include "grid/date_time_edit_control.h"
#include "grid/marker_cell.h"
#include "grid/number_edit_control.h"
#include "grid/tests/grid_test_fixture.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/tests/golden_image.h"

#include <QImage>

namespace cell_routines_test {

TEST(CellRoutines, ListsLinesAndMasks)
{
    CString item;
    // List items count from 1, and an empty item between commas still exists. A trailing comma
    // opens one more item, so "1,2," has three, while empty text has none.
    EXPECT_TRUE(GetListItem("5,,7", 2, item));
    EXPECT_EQ(item, CString(""));
    EXPECT_FALSE(GetListItem("5,,7", 4, item));
    EXPECT_FALSE(GetListItem("", 1, item));
    CString list = "1,2,3";
    SetListItem(list, 2, "9");
    EXPECT_EQ(list, CString("1,9,3"));
    SetListItem(list, 3, "42");
    EXPECT_EQ(list, CString("1,9,42"));
    EXPECT_EQ(CountListItems(""), 0);
    EXPECT_EQ(CountListItems("7"), 1);
    EXPECT_EQ(CountListItems("1,2,"), 3);
    // This value does not fit in 32 bits, so a narrower parse would fail here.
    EXPECT_EQ(GetListItemInt64("1,-9000000000", 2), -9000000000LL);

    // Text lines count from 0, unlike list items, and both kinds of line break are mixed on
    // purpose. A line past the end reads as empty, and a failed search gives -1.
    const CString lines = "a\r\nb\nc";
    EXPECT_EQ(GetTextLine(lines, 1), CString("b"));
    EXPECT_EQ(GetTextLine(lines, 2), CString("c"));
    EXPECT_EQ(GetTextLine(lines, 3), CString(""));
    EXPECT_EQ(FindTextLine(lines, "c"), 2);
    EXPECT_EQ(FindTextLine(lines, "a"), 0);
    EXPECT_EQ(FindTextLine("", "a"), -1);

    CString digits;
    EXPECT_EQ(SplitTrailingDigits("Probe12", digits), 2);
    EXPECT_EQ(digits, CString("12"));
    EXPECT_EQ(SplitTrailingDigits("345", digits), 3);
    EXPECT_EQ(SplitTrailingDigits("none", digits), 0);
    // Bit 40 is bit 40 - 32 = 8 of the high half. Bit 64 lies outside both halves and reads as not
    // set even when all bits are on.
    EXPECT_TRUE(IsMaskBitSet(0, 1u << 8, 40));
    EXPECT_FALSE(IsMaskBitSet(0xFFFFFFFF, 0xFFFFFFFF, 64));
    // 5 is binary 101: setting bit 1 gives 111 and clearing bit 2 gives 001, while the value 2
    // leaves the set bit 0 as it is.
    EXPECT_EQ(SetMaskBit(5, 0, 2), 5u);
    EXPECT_EQ(SetMaskBit(5, 1, 1), 7u);
    EXPECT_EQ(SetMaskBit(5, 2, 0), 1u);
    // A COLORREF keeps red in its lowest byte, so 0x30 is red here. The top byte must come out as
    // 0, not inverted or kept.
    COLORREF colour = 0xFF102030;
    InvertColor(colour);
    EXPECT_EQ(colour, RGB(255 - 0x30, 255 - 0x20, 255 - 0x10));
    EXPECT_EQ(TextToInt(" 12x"), 12);
}

TEST(CellRoutines, CopyBitmapGivesAnIndependentPictureOrNull)
{
    EXPECT_EQ(CopyBitmap(nullptr), nullptr);
    CBitmap empty;
    EXPECT_EQ(CopyBitmap(&empty), nullptr);

    CBitmap source;
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    // The marked pixel is the last one of the 7 by 5 picture, so a copy short of a row or column
    // would miss it.
    picture.setPixel(6, 4, qRgb(200, 100, 50));
    ASSERT_TRUE(source.CreateFromImage(picture));
    std::unique_ptr<CBitmap> copy = CopyBitmap(&source);
    // An ASSERT, since the lines below would read through a null pointer if the copy had failed.
    ASSERT_NE(copy, nullptr);
    BITMAP a{}, b{};
    source.GetBitmap(&a);
    copy->GetBitmap(&b);
    EXPECT_EQ(b.bmWidth, 7);
    EXPECT_EQ(b.bmHeight, 5);
    EXPECT_EQ(b.bmPlanes, a.bmPlanes);
    EXPECT_EQ(b.bmBitsPixel, a.bmBitsPixel);
    EXPECT_EQ(copy->Image().pixel(6, 4), qRgb(200, 100, 50));
    source.Image().setPixel(6, 4, qRgb(0, 0, 0));   // the copy does not follow
    EXPECT_EQ(copy->Image().pixel(6, 4), qRgb(200, 100, 50));
}

TEST(CellRoutines, NumberBoxSizeAndPixels)
{
    kalvix::ui::test::App();
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    CDC dc(&image);
    CRect digit(0, 0, 0, 0);
    // The width of a real digit is the unit for the sizes below, so they hold for whatever font
    // the dc uses. With w = 7, one digit needs 7 + 8 = 15 and three digits need 28.
    dc.DrawText(CString("0"), &digit, DT_CALCRECT | DT_NOCLIP | DT_BOTTOM | DT_CENTER);
    const int w = digit.Width();
    CRect one(0, 0, 0, 0), three(0, 0, 0, 0);
    MeasureCellNumberBox(&dc, "7", one);
    MeasureCellNumberBox(&dc, "123", three);
    EXPECT_EQ(one.Width(), w + 8 * w / 7);   // one digit and 8/7 of one
    EXPECT_EQ(three.Width(), 4 * w);
    const CRect cell(0, 0, 60, 30);
    CenterCellNumberBox(cell, one);
    // With a digit 16 high, b = 7 and the box runs from 8 to 22 in the 30 pixel cell.
    const int b = (30 - digit.Height()) / 2;
    EXPECT_EQ(one.top, b + 1);
    EXPECT_EQ(one.bottom, 30 - b - 1);

    one.OffsetRect(10, 0);
    CGXStyle style;
    style.SetInterior(RGB(0, 0, 255));
    DrawCellNumberBox(&dc, style, 7, one, 0, RGB(255, 255, 0));
    EXPECT_EQ(image.pixel(one.left, one.top), qRgb(0, 0, 255));           // corner: the cell's colour
    EXPECT_EQ(image.pixel(one.left + 2, one.top), qRgb(128, 128, 128));   // the grey frame
    EXPECT_EQ(image.pixel(one.left, one.top + 2), qRgb(128, 128, 128));
    EXPECT_EQ(image.pixel(one.left + 1, one.top + 1), qRgb(255, 255, 0));  // the box's fill
    // With no interior set in the style, the corner is expected in light grey. The right and
    // bottom of a rect lie just outside it, hence the - 1.
    CGXStyle plain;
    CRect box(40, 5, 52, 20);
    DrawCellNumberBox(&dc, plain, 1, box, 0, RGB(255, 255, 255));
    EXPECT_EQ(image.pixel(box.right - 1, box.bottom - 1), qRgb(192, 192, 192));
}

class GoldenScreen : public kalvix::grid::test::GridFixture
{
};

TEST_F(GoldenScreen, ThemedScreenOfMixedCells)
{
    // The theme is set through the class, not through this grid, so it would carry over into later
    // tests if it were not put back at the end.
    CGXGrid::SetupTheme(1, RGB(225, 235, 250), RGB(150, 170, 200));
    grid->SetRowCount(8);
    grid->SetColCount(6);
    const char* headers[] = {"Text", "Number", "Date", "Time", "Button", "Spin"};
    for (DWORD c = 1; c <= 6; ++c)
        grid->SetCellValue(0, c, headers[c - 1]);
    for (DWORD r = 1; r <= 8; ++r) {
        CString text;
        text.Format("Probe %lu", static_cast<unsigned long>(r));
        grid->SetCellValue(r, 1, text);
        grid->MakeCellANumberEdit(r, 2, GX_NUMBER_THOUSANDS | GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_DOUBLE);
        // The values run from 1234.5 to 9876, so every row is above a thousand.
        grid->SetCellValue(r, 2, 1234.5 * r, 2, 0.0, 0.0);
        grid->MakeCellADateTime(r, 3, 1);
        CGXDate date(static_cast<WORD>(r), 7, 2026);
        grid->SetCellValue(r, 3, &date);
        grid->MakeCellATime(r, 4, 0, 3);
        grid->SetCellValue(r, 4, 61000LL * r, 0LL, 0LL);
        grid->SetStyleRange(CGXRange(r, 5), CGXStyle().SetControl(GX_IDS_CTRL_PUSHBTN).SetValue("Go"));
        grid->SetStyleRange(CGXRange(r, 6), CGXStyle().SetControl(GX_IDS_CTRL_SPINEDIT).SetValue(IntToText(static_cast<int>(r))));
    }
    grid->SetCellsHorizontalAlignment(1, 2, 8, 2, GX_RIGHT);
    grid->MakeCellAHeader(8, 1, "Total");
    grid->SetCellBackgroundColor(3, 1, RGB(255, 200, 200));
    grid->SetColWidth(1, 6, 90);
    grid->ResizeToFit(8, 6);
    grid->show();
    grid->SetCurrentCell(2, 2);
    const QImage screen = grid->RenderToImage();
    // The bands themselves are fixed: every second data row, the coloured cell kept.
    auto inside = [&](DWORD row, DWORD col) {
        // Samples near the top right corner, inside the border, to read the background and not the
        // text.
        const CRect rect = grid->CalcRectFromRowCol(row, col);
        return screen.pixel(rect.right - 4, rect.top + 2);
    };
    EXPECT_EQ(inside(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(inside(2, 1), qRgb(225, 235, 250));
    EXPECT_EQ(inside(3, 1), qRgb(255, 200, 200));
    EXPECT_EQ(inside(4, 3), qRgb(225, 235, 250));
    const kalvix::ui::test::SGoldenResult result =
        kalvix::ui::test::CompareWithGolden(screen, KALVIX_TEST_DATA_DIR "/themed_grid.png");
    EXPECT_TRUE(result.passed) << result.message;
    // A failed EXPECT does not leave the test, so this reset still runs after a mismatch; an
    // ASSERT placed above it could skip it.
    CGXGrid::SetupTheme(0, 0, 0);
}

TEST_F(GoldenScreen, EveryCellTypeOnOneScreen)
{
    // Pictures the grid owns: a two-colour square for the bitmap cells.
    auto square = [] {
        // Each call makes a new bitmap, because the grid takes over each one it is given and a
        // shared pointer would have two owners.
        auto* bitmap = new CBitmap;
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(qRgb(0, 120, 200));
        for (int y = 4; y < 12; ++y)
            for (int x = 4; x < 12; ++x)
                picture.setPixel(x, y, qRgb(250, 200, 0));
        bitmap->CreateFromImage(picture);
        return bitmap;
    };
    grid->SetRowCount(6);
    grid->SetColCount(6);
    grid->SetColWidth(1, 6, 100);
    grid->SetRowHeight(1, 6, 30);
    // The cells below refer to their pictures by the index returned here, so the pictures have to
    // be added first.
    const int bitmap = grid->AddBitmapForBitmapCells(square());
    const int button = grid->AddBitmapForBitmapButtonEx(square());
    grid->AddColorDropDownColor(RGB(200, 0, 0), "Red");
    grid->AddColorDropDownColor(RGB(0, 150, 0), "Green");

    grid->MakeCellAProbeButton(1, 1, "Probe 1", 1, GX_PROBE_ON, RGB(200, 0, 0));
    grid->MakeCellAProbeButtonBank(1, 2, 6, 4, "None", "Probes");
    grid->MakeCellAMarker(1, 3, GX_MARKER_STAR, TRUE);
    grid->MakeCellABitmap(1, 4, bitmap);
    grid->MakeCellABitmapButtonEx(1, 5, button);
    grid->MakeCellAColor(2, 1, RGB(0, 0, 200));
    grid->MakeCellAnArrow(2, 2, 1);
    grid->MakeCellSplit(2, 3, "231.5", "245.0");
    grid->MakeCellInvisible(2, 4, "hidden");
    grid->MakeCellAComboBox(2, 5, "Warning\nError", 0);
    grid->MakeCellADropDownList(3, 1, "Warning\nError", 1);
    grid->MakeCellAnEnhancedDropDown(3, 2, "Low\nHigh", 1);
    grid->MakeCellAColorDropDownList(3, 3, 1);
    grid->MakeCellACheckBox(3, 4, "Check", TRUE);
    grid->MakeCellA3DCheckBox(3, 5, "3-D", FALSE);
    grid->MakeCellARadioButton(4, 1, "A\nB", 1);
    grid->MakeCellAPushButton(4, 2, "Push");
    grid->MakeCellAToggle(4, 3, "Off\nOn", 1);
    grid->MakeCellATickToggle(4, 4, TRUE, TRUE);
    grid->MakeCellAnEditControl(4, 5, "Plain");
    grid->MakeCellAFormula(5, 1, "=A1+1");
    grid->MakeCellASpinEdit(5, 2, 7);
    grid->MakeCellASpecialStatic(5, 3, "Zone <<1>>");
    // The bar runs from column 4 to column 5, so it needs the covered block set next: with the
    // cell one column wide, the second end would lie outside and no bar would be drawn.
    grid->MakeCellAHorizontalRange(5, 4, 1, 2, "Spread");
    grid->SetCoveredCellsRowCol(5, 4, 5, 5);
    // The markers stand at rows 1 and 3 of the cell, which has to cover three rows for both to be
    // inside its block.
    grid->MakeCellARange(1, 6, 1, 10.5, 3, 20.5, 1);
    grid->SetCoveredCellsRowCol(1, 6, 3, 6);
    grid->MakeCellANumberEdit(6, 1, GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_DOUBLE);
    grid->SetCellValue(6, 1, 12.5, 1, 0.0, 0.0);
    grid->MakeCellADateTime(6, 2, 1);
    // A day above 12 cannot pass for a month, so a swap of the two would show in the picture.
    CGXDate date(17, 12, 2026);
    grid->SetCellValue(6, 2, &date);
    grid->MakeCellATime(6, 3, 0, 3);
    grid->SetCellValue(6, 3, 61000LL, 0LL, 0LL);
    grid->ResizeToFit(6, 6);
    grid->show();
    const QImage screen = grid->RenderToImage();
    const kalvix::ui::test::SGoldenResult result =
        kalvix::ui::test::CompareWithGolden(screen, KALVIX_TEST_DATA_DIR "/every_cell_type.png");
    EXPECT_TRUE(result.passed) << result.message;
}

} // namespace cell_routines_test
