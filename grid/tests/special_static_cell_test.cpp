// The special static cell: its number list, its layout and its box colours.
#include "grid/special_static_cell.h"
#include "grid/tests/grid_test_fixture.h"
#include "platform/ui/dc.h"

#include <QImage>

namespace special_static_cell_test {

using kalvix::grid::test::GridFixture;

class SpecialStaticTest : public GridFixture
{
protected:
    // The base class has to create grid in its own constructor, because this body uses it before
    // SetUp runs.
    SpecialStaticTest()
    {
        grid->SetRowCount(3);
        grid->SetColCount(2);
    }
    CGXSpecialStaticCell* Control()
    {
        return dynamic_cast<CGXSpecialStaticCell*>(grid->GetRegisteredControl(GX_IDS_CTRL_SPECIALSTATIC));
    }
    // The colour of the middle of each drawn box.
    std::vector<QRgb> BoxColours(const CRect& cell)
    {
        // The ten spare pixels keep the sample point inside the image even when a box ends past
        // the cell, as in the narrow-cell test, where its right edge lies two pixels beyond.
        QImage image(cell.right + 10, cell.bottom + 10, QImage::Format_RGB32);
        // This grey matches no entry of the colour table used below, so a box that was not painted
        // cannot pass for a painted one.
        image.fill(qRgb(10, 10, 10));
        CDC dc(&image);
        const CGXStyle style = grid->LookupStyleRowCol(1, 1);
        Control()->Draw(&dc, cell, 1, 1, style, nullptr);
        // The pixels are read from the image itself, so pending drawing has to reach it first.
        dc.Flush();
        CDC measure(&image);
        CRect shifted = cell;
        shifted.top += 1;
        std::vector<QRgb> colours;
        // The box positions come from a second Layout call on the cell moved one pixel down, so
        // the sampling relies on Draw and Layout agreeing. The mask drops the alpha byte, as the
        // rgb helper does in the colour test.
        for (const auto& [item, box] : Control()->Layout(&measure, shifted, 1, 1, style.GetValue()).boxes)
            colours.push_back(image.pixel(box.left + cell.left + 1, box.top + 1) & 0xFFFFFF);
        return colours;
    }
};

TEST_F(SpecialStaticTest, TheNumberListGrowsAndChangesOnlyWhereItHasItems)
{
    grid->AddSpecialStaticNumber(1, 1, 5);   // not special yet: nothing
    EXPECT_FALSE(grid->LookupStyleRowCol(1, 1).GetIncludeUserAttribute(GX_UA_SPECIAL_NUMBERS));
    grid->MakeCellASpecialStatic(1, 1, "T <<1>> and <<2>>");
    EXPECT_TRUE(grid->IsSpecialStatic(1, 1));
    // The item number 4 has no effect here: the value 9 becomes item 1 of the new list.
    grid->SetSpecialStaticNumber(1, 1, 4, 9);   // no list yet: a one-number list
    EXPECT_EQ(grid->GetSpecialStaticNumberString(1, 1, 1), CString("9"));
    grid->AddSpecialStaticNumber(1, 1, 3);
    EXPECT_EQ(grid->LookupStyleRowCol(1, 1).GetUserAttribute(GX_UA_SPECIAL_NUMBERS), CString("9,3"));
    grid->SetSpecialStaticNumber(1, 1, 3, 1);   // item 3 of two: nothing
    EXPECT_EQ(grid->LookupStyleRowCol(1, 1).GetUserAttribute(GX_UA_SPECIAL_NUMBERS), CString("9,3"));
    grid->SetSpecialStaticNumber(1, 1, 1, 7);
    EXPECT_EQ(grid->GetSpecialStaticNumber(1, 1, 1), 7);
    // Items count from 1, and reading past the end of the list gives 0.
    EXPECT_EQ(grid->GetSpecialStaticNumber(1, 1, 5), 0);
}

TEST_F(SpecialStaticTest, SegmentsAndBoxesAreLaidOutFromTheLeft)
{
    grid->MakeCellASpecialStatic(1, 1, "plain text");
    QImage image(10, 10, QImage::Format_RGB32);
    CDC dc(&image);
    const CRect cell(0, 0, 200, 24);
    auto layout = Control()->Layout(&dc, cell, 1, 1, "plain text");
    ASSERT_EQ(layout.segments.size(), 1u);
    EXPECT_EQ(layout.segments[0].first, 3);
    EXPECT_TRUE(layout.boxes.empty());

    grid->MakeCellASpecialStatic(1, 1, "A<<1>>B<<2>>");
    grid->AddSpecialStaticNumber(1, 1, 12);
    layout = Control()->Layout(&dc, cell, 1, 1, "A<<1>>B<<2>>");
    // One number was added but two boxes are expected: the markers in the text decide how many
    // boxes there are, not the length of the list.
    ASSERT_EQ(layout.boxes.size(), 2u);
    ASSERT_EQ(layout.segments.size(), 3u);   // A, B and the empty rest
    EXPECT_EQ(layout.boxes[0].first, 1);
    // This places the right edge of the first box exactly where the text "B" begins.
    EXPECT_EQ(layout.boxes[0].second.left, layout.segments[1].first - layout.boxes[0].second.Width());
    EXPECT_EQ(layout.segments[2].first, layout.boxes[1].second.right);
    EXPECT_EQ(layout.segments[2].second, CString());
}

TEST_F(SpecialStaticTest, BoxColoursByPlaceOrByNumberAndBoxesThatDoNotFit)
{
    grid->MakeCellASpecialStatic(1, 1, "<<1>><<2>>");
    grid->AddSpecialStaticNumber(1, 1, 7);
    grid->AddSpecialStaticNumber(1, 1, 3);
    // Seven entries are needed because the cell holds the number 7, which picks the last one when
    // colours go by number.
    const COLORREF table[] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(50, 50, 50), RGB(60, 60, 60),
                              RGB(70, 70, 70), RGB(255, 255, 0)};
    for (COLORREF c : table)
        grid->AddSpecialStaticNumberBkColor(c);
    const CRect cell(0, 0, 200, 24);
    auto rgb = [](COLORREF c) { return static_cast<QRgb>(qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFF); };

    grid->SetSpecialStaticColorMode(0);
    auto colours = BoxColours(cell);
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0], rgb(table[0]));
    EXPECT_EQ(colours[1], rgb(table[1]));

    // In mode 1 the number less one is the table index: 7 takes table[6] and 3 takes table[2]. In
    // mode 0 the box's place chose the entry, whatever its number.
    grid->SetSpecialStaticColorMode(1);
    colours = BoxColours(cell);
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0], rgb(table[6]));
    EXPECT_EQ(colours[1], rgb(table[2]));

    // A cell too narrow for the second box leaves it out.
    QImage probe(10, 10, QImage::Format_RGB32);
    CDC dc(&probe);
    const auto layout = Control()->Layout(&dc, CRect(0, 1, 200, 24), 1, 1, "<<1>><<2>>");
    colours = BoxColours(CRect(0, 0, layout.boxes[1].second.right - 2, 24));
    // Layout still returns the box that does not fit; only the painting leaves it out, so the
    // count stays at two.
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0], rgb(table[6]));
    EXPECT_NE(colours[1], rgb(table[2]));   // not drawn
}

} // namespace special_static_cell_test
