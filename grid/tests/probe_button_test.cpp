// The probe button cell: its states, the mouse and its drawing.
#include "grid/probe_button.h"
#include "grid/tests/grid_test_fixture.h"
#include "platform/gridkit/gx_check_box.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <QImage>

namespace probe_button_test {

using kalvix::grid::test::GridFixture;

class ProbeButtonTest : public GridFixture
{
protected:
    ProbeButtonTest()
    {
        grid->SetRowCount(4);
        grid->SetColCount(3);
        grid->SetColWidth(1, 3, 90);
        grid->SetRowHeight(1, 4, 24);
        grid->EnableNotification(GXNB_LBUTTONCLICKED | GXNB_RBUTTONCLICKED, TRUE);
        QObject::connect(grid.get(), &CGXGrid::mouseNotification, [this](UINT msg, WPARAM, GX_MOUSE*, LRESULT*) {
            (msg == GXN_LBUTTONCLICKED ? leftClicks : rightClicks) += 1;
        });
    }
    CPoint Centre(DWORD row, DWORD col) const { return grid->CalcRectFromRowCol(row, col).CenterPoint(); }
    GX_PROBE_STATE State(DWORD row, DWORD col) const
    {
        GX_PROBE_STATE state = GX_PROBE_NONE;
        grid->GetProbeButtonState(row, col, state);
        return state;
    }
    int leftClicks = 0, rightClicks = 0;
};

TEST_F(ProbeButtonTest, ALeftClickTogglesOnlyWhenReleasedInside)
{
    grid->MakeCellAProbeButton(1, 1, "Probe 1", 7, GX_PROBE_ON, RGB(0, 0, 0));
    EXPECT_EQ(grid->LookupStyleRowCol(1, 1).GetDraw3dFrame(), GX_FRAME_RAISED);
    grid->OnGridLButtonDown(0, Centre(1, 1));
    // The preview shows while the held pointer is over the cell.
    int drawn = -1;
    ASSERT_TRUE(CGXProbeButton::GetDrawState(grid->LookupStyleRowCol(1, 1), drawn));
    EXPECT_EQ(drawn, GX_PROBE_OFF);
    grid->OnGridMouseMove(MK_LBUTTON, Centre(3, 3));
    ASSERT_TRUE(CGXProbeButton::GetDrawState(grid->LookupStyleRowCol(1, 1), drawn));
    EXPECT_EQ(drawn, GX_PROBE_ON);
    EXPECT_EQ(grid->LookupStyleRowCol(1, 1).GetDraw3dFrame(), GX_FRAME_RAISED);
    grid->OnGridMouseMove(MK_LBUTTON, Centre(1, 1));   // back in: the preview again
    ASSERT_TRUE(CGXProbeButton::GetDrawState(grid->LookupStyleRowCol(1, 1), drawn));
    EXPECT_EQ(drawn, GX_PROBE_OFF);
    EXPECT_EQ(grid->LookupStyleRowCol(1, 1).GetDraw3dFrame(), GX_FRAME_NORMAL);
    grid->OnGridMouseMove(MK_LBUTTON, Centre(3, 3));
    grid->OnGridLButtonUp(0, Centre(3, 3));
    EXPECT_EQ(State(1, 1), GX_PROBE_ON);
    EXPECT_EQ(leftClicks, 0);
    EXPECT_EQ(grid->LookupStyleRowCol(1, 1).GetUserAttribute(GX_UA_PROBE_PRESSED), CString("4"));

    grid->OnGridLButtonDown(0, Centre(1, 1));
    grid->OnGridLButtonUp(0, Centre(1, 1));
    EXPECT_EQ(State(1, 1), GX_PROBE_OFF);
    EXPECT_EQ(leftClicks, 1);   // one click, from the control
    EXPECT_EQ(grid->LookupStyleRowCol(1, 1).GetDraw3dFrame(), GX_FRAME_NORMAL);

    // Read-only: never toggles, yet the click is reported.
    grid->SetReadOnly(TRUE);
    grid->OnGridLButtonDown(0, Centre(1, 1));
    grid->OnGridLButtonUp(0, Centre(1, 1));
    EXPECT_EQ(State(1, 1), GX_PROBE_OFF);
    EXPECT_EQ(leftClicks, 2);
}

TEST_F(ProbeButtonTest, TheRightButtonSwitchesOnUnlessItIsMadeInert)
{
    grid->MakeCellAProbeButton(1, 1, "P", 0, GX_PROBE_OFF, RGB(0, 0, 0));
    grid->OnGridRButtonDown(0, Centre(1, 1));
    grid->OnGridRButtonUp(0, Centre(1, 1));
    EXPECT_EQ(State(1, 1), GX_PROBE_ON);
    EXPECT_EQ(rightClicks, 1);

    grid->SetProbeButtonState(1, 1, GX_PROBE_OFF);
    grid->SetProbeButtonProperties(1, 1, GX_PROBE_NO_RBUTTON);
    grid->OnGridRButtonDown(0, Centre(1, 1));
    EXPECT_EQ(grid->LookupStyleRowCol(1, 1).GetUserAttribute(GX_UA_PROBE_PRESSED), CString("4"));
    grid->OnGridRButtonUp(0, Centre(1, 1));
    EXPECT_EQ(State(1, 1), GX_PROBE_OFF);
    EXPECT_EQ(rightClicks, 1);
}

TEST_F(ProbeButtonTest, ParametersReadBackAsStoredOrRefused)
{
    grid->MakeCellAProbeButton(1, 1, "P", 12, GX_PROBE_LOCKED, RGB(0, 0, 0));
    int index = -1;
    EXPECT_TRUE(grid->GetProbeButtonIndex(1, 1, index));
    EXPECT_EQ(index, 12);
    EXPECT_EQ(State(1, 1), GX_PROBE_LOCKED);
    grid->SetStyleRange(CGXRange(1, 1), CGXStyle().SetUserAttribute(GX_UA_PROBE_STATE, "4"));
    GX_PROBE_STATE state = GX_PROBE_OFF;
    EXPECT_TRUE(grid->GetProbeButtonState(1, 1, state));
    EXPECT_EQ(state, GX_PROBE_ON);   // stored 4 reads 0
    int drawn = 0;
    CGXProbeButton::GetDrawState(grid->LookupStyleRowCol(1, 1), drawn);
    EXPECT_EQ(drawn, GX_PROBE_NONE);   // the control keeps its own 4

    for (int percent : {0, 101, 50}) {
        grid->SetDisabledProbeWidthPercent(1, 1, percent);
        const CString stored = grid->LookupStyleRowCol(1, 1).GetUserAttribute(GX_UA_PROBE_WIDTH_PERCENT);
        EXPECT_EQ(stored, CString(percent == 50 ? "50" : "")) << percent;
    }

    DWORD bits = 99;
    EXPECT_TRUE(grid->GetProbeButtonProperties(1, 1, bits));
    EXPECT_EQ(bits, 0u);
    grid->SetStyleRange(CGXRange(1, 1), CGXStyle().SetUserAttribute(GX_UA_PROBE_PROPERTIES, "5x"));
    EXPECT_FALSE(grid->GetProbeButtonProperties(1, 1, bits));
    EXPECT_EQ(bits, 0u);
    // Other cells are left alone and read FALSE.
    grid->SetProbeButtonIndex(2, 2, 3);
    EXPECT_FALSE(grid->LookupStyleRowCol(2, 2).GetIncludeUserAttribute(GX_UA_PROBE_INDEX));
    bits = 7;
    EXPECT_FALSE(grid->GetProbeButtonProperties(2, 2, bits));
    EXPECT_EQ(bits, 7u);

    COLORREF colour = 1;
    EXPECT_EQ(grid->GetProbeButtonNumberBkColor(0, colour), 0);
    EXPECT_EQ(colour, 1u);
    grid->AddProbeButtonNumberBkColor(RGB(1, 2, 3));
    grid->SetProbeButtonNumberBkColor(0, RGB(4, 5, 6));
    grid->SetProbeButtonNumberBkColor(-1, RGB(7, 8, 9));
    grid->GetProbeButtonNumberBkColor(0, colour);
    EXPECT_EQ(colour, RGB(4, 5, 6));
}

TEST_F(ProbeButtonTest, TheOffBoxAndTheUnavailableCrossByPixel)
{
    for (GX_PROBE_STATE state : {GX_PROBE_OFF, GX_PROBE_UNAVAILABLE}) {
        grid->MakeCellAProbeButton(1, 1, "Probe", 0, state, RGB(0, 0, 0));
        const CGXStyle style = grid->LookupStyleRowCol(1, 1);
        const CRect cell(0, 0, 90, 30);
        QImage image(100, 40, QImage::Format_RGB32);
        image.fill(qRgb(192, 192, 192));
        CDC dc(&image);
        grid->GetRegisteredControl(GX_IDS_CTRL_PROBEBUTTON)->Draw(&dc, cell, 1, 1, style, nullptr);
        dc.Flush();

        CGXMeasuringDC measure(style);
        CRect inset(cell.left + 5, cell.top + 1, cell.right - 5, cell.bottom);
        CRect box;
        CGXProbeButton::GetSurroundingRect(measure.Get(), style, inset, "Probe", box);
        TEXTMETRIC metrics;
        measure->GetTextMetrics(&metrics);
        box.bottom = std::min<int>(box.bottom + metrics.tmExternalLeading + 1, cell.bottom - 2);
        const int midX = box.CenterPoint().x, midY = box.CenterPoint().y;
        EXPECT_EQ(image.pixel(box.left, midY) & 0xFFFFFF, 0xFFFFFFu);   // white left
        EXPECT_EQ(image.pixel(midX - 10, box.top) & 0xFFFFFF, 0xFFFFFFu);   // white top
        EXPECT_EQ(image.pixel(box.right, midY) & 0xFFFFFF, 0x808080u);   // grey right
        EXPECT_EQ(image.pixel(midX - 10, box.bottom) & 0xFFFFFF, 0x808080u);   // grey bottom
        if (state == GX_PROBE_UNAVAILABLE) {
            const int q = box.Height() / 4;
            const int cx = box.left + box.Width() / 2, cy = box.top + box.Height() / 2;
            for (const CPoint& end : {CPoint(cx - q, cy - q), CPoint(cx + q, cy + q), CPoint(cx + q, cy - q),
                                      CPoint(cx - q, cy + q)})
                EXPECT_EQ(image.pixel(end.x, end.y) & 0xFFFFFF, 0x808080u) << end.x << "," << end.y;
        }
    }
}

} // namespace probe_button_test
