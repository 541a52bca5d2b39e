// The probe and run lists: records beside the entries, the number box's
// width, where the text starts and the disabled look.
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/probe_combo_box.h"

#include "platform/ui/dc.h"
#include "platform/ui/sys_colors.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

namespace probe_combo_box_test {

// DrawEntry paints a single list entry into a small white picture by handing DrawItem a filled
// SDrawItem, so no list has to be on the screen. The tests then read pixels or ask the list where
// the last text began. Entries and their colour records are counted separately, and several tests
// check that the two stay matched or that an entry without a record can still be drawn.
QImage DrawEntry(COwnerDrawComboBox& combo, int index, UINT state = 0, int width = 200)
{
    QImage image(width, 14, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc(&image);
    SDrawItem item;
    item.index = index;
    item.rect = CRect(0, 0, width, 14);
    item.state = state;
    combo.DrawItem(&dc, item);
    dc.Flush();
    return image;
}

TEST(ProbeColourComboBox, ProbeTextsTakeRecordsOnlyWithAPalette)
{
    kalvix::ui::test::App();
    CProbeColourComboBox combo;
    // An empty text is refused with -1 and adds no entry.
    EXPECT_EQ(combo.AddProbeText(CString()), -1);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.AddProbeText("Probe 1"), 0);
    EXPECT_EQ(combo.GetRecordCount(), 0);
    CProbeColors palette;
    combo.SetProbeColors(&palette);
    combo.AddDefaultProbes();
    // The ten default probes follow the entry added before the palette was set, which makes 11
    // entries but 10 records.
    EXPECT_EQ(combo.count(), 11);
    EXPECT_EQ(combo.GetRecordCount(), 10);
    EXPECT_EQ(combo.GetRecord(1)->colour, palette.GetPaletteColour(2));
    // An entry without a record draws (as text only) instead of failing.
    combo.m_nMode = 1;
    // Entries run from 0 to 10 and records from 0 to 9, so entry 10 is the one without a record.
    EXPECT_NO_THROW(DrawEntry(combo, 10));
}

TEST(ProbeColourComboBox, NumberBoxWidthFollowsTheDigits)
{
    kalvix::ui::test::App();
    QImage image(100, 14, QImage::Format_RGB32);
    CDC dc(&image);
    CRect zero(0, 0, 100, 14);
    // The digit is measured in the same device context as the boxes, so the expected widths hold
    // for whatever font it has.
    dc.DrawText(CString("0"), &zero, DT_CALCRECT | DT_NOCLIP | DT_BOTTOM | DT_CENTER);
    const int dw = zero.Width();
    const struct {
        int number;
        int width;
    } cases[] = {{12, 2 * dw + static_cast<int>(0.8 * dw)}, {3, dw + static_cast<int>(0.8 * dw)}};
    // A box is as wide as its digits plus 0.8 of a digit, rounded down. With a digit of 7 pixels,
    // 12 gives 14 + 5 = 19 and 3 gives 7 + 5 = 12.
    for (const auto& c : cases) {
        const SNumberBox box = DrawNumberBox(&dc, 5, CRect(0, 0, 100, 14), c.number, RGB(255, 0, 0), RGB(255, 255, 255),
                                             DT_NOCLIP | DT_CENTER, 4);
        EXPECT_EQ(box.box.Width(), c.width) << c.number;
        EXPECT_EQ(box.textLeft, 5 + c.width + 4);
    }
    // A negative number gets no box, and the text then starts at the given left without the gap of
    // 4.
    EXPECT_EQ(DrawNumberBox(&dc, 5, CRect(0, 0, 100, 14), -1, 0, 0, 0, 4).textLeft, 5);
}

TEST(ProbeColourComboBox, EmptySampleLeavesOnlyTheTextAfterTheSampleWidth)
{
    kalvix::ui::test::App();
    CProbeColourComboBox combo;
    combo.m_nMode = 1;
    combo.AddItem("Probe", RGB(255, 0, 0), -1, 0, static_cast<COLORREF>(-1), -1, 1, 0);
    const QImage image = DrawEntry(combo, 0);
    // The sample's width stays reserved although nothing is drawn in it, so texts of entries with
    // and without a sample line up.
    EXPECT_EQ(combo.GetLastTextLeft(), 22 + 8);
    for (int x = 0; x < 30; ++x)
        EXPECT_NE(image.pixel(x, 6), qRgb(255, 0, 0)) << x;
}

TEST(ProbeColourComboBox, DisabledListDrawsTheSampleGrey)
{
    kalvix::ui::test::App();
    CProbeColourComboBox combo;
    combo.m_nMode = 1;
    combo.AddItem("Probe", RGB(255, 0, 0), -1, 0, static_cast<COLORREF>(-1), -1, 1, 1);
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    // A COLORREF keeps red in its lowest byte and a QRgb keeps blue there, so the channels are
    // moved one by one.
    const QRgb expected = qRgb(GetRValue(grey), GetGValue(grey), GetBValue(grey));
    // The enabled list is drawn first to show that this pixel lies on the sample; the grey below
    // is then due to the disabling.
    EXPECT_EQ(DrawEntry(combo, 0).pixel(10, 6), qRgb(255, 0, 0));
    combo.setEnabled(false);
    EXPECT_EQ(DrawEntry(combo, 0).pixel(10, 6), expected);
}

TEST(MultipleLoggerComboBox, RemovingAnUnlistedTextChangesNothing)
{
    kalvix::ui::test::App();
    CMultipleLoggerComboBox combo;
    combo.AddItem("Run A", 1, RGB(255, 0, 0));
    combo.AddItem("Run B", 2, RGB(0, 0, 255));
    EXPECT_EQ(combo.RemoveItem("Run C"), 0);
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.RemoveItem("Run A"), 1);
    EXPECT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.GetRecordCount(), 1);
    // The remaining record moved with its entry: box on blue.
    const QImage image = DrawEntry(combo, 0);
    int blue = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 20; ++x)
            blue += image.pixel(x, y) == qRgb(0, 0, 255);
    EXPECT_GT(blue, 10);
    // An entry beyond the records draws without a box.
    combo.AddPlainString("Plain");
    DrawEntry(combo, 1);
    EXPECT_EQ(combo.GetLastTextLeft(), 2);
}

}  // namespace probe_combo_box_test
