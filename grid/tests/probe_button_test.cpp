// The probe button cell: its states, the mouse and its drawing.
#include "grid/probe_button.h"
#include "grid/probe_button_bank.h"
#include "grid/tests/grid_test_fixture.h"
#include "kalvix/foundation/readable_colour.h"
#include "platform/gridkit/gx_check_box.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gdi_objects.h"

#include <QCoreApplication>
#include <QImage>

#include <vector>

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
    // The probe button of cell (1, 1) drawn in 'cell' of an image of 'size'
    // filled with 'background'.
    QImage DrawnButton(const CGXStyle& style, const CRect& cell, QSize size, QRgb background) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(background);
        CDC dc(&image);
        grid->GetRegisteredControl(GX_IDS_CTRL_PROBEBUTTON)->Draw(&dc, cell, 1, 1, style, nullptr);
        dc.Flush();
        return image;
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

TEST_F(ProbeButtonTest, AReleasedButtonLeavesTheOtherButtonsAlone)
{
    // Buttons in the row headers, as a list of probes has them. The cell's
    // control is shared by every probe button of the grid:
    // storing the new state redraws the grid, which sets the control up on
    // the other buttons on the way. The release must still land on the
    // button pressed, whatever its state, never on the last one drawn.
    grid->window()->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(grid->isVisible());
    for (const GX_PROBE_STATE state : {GX_PROBE_ON, GX_PROBE_LOCKED}) {
        grid->MakeCellAProbeButton(1, 0, "Probe 1", 0, state, RGB(255, 0, 0));
        grid->MakeCellAProbeButton(3, 0, "Probe 3", 2, GX_PROBE_ON, RGB(0, 0, 255));
        const CGXStyle before = grid->LookupStyleRowCol(3, 0);
        grid->OnGridLButtonDown(0, Centre(1, 0));
        grid->repaint();
        grid->OnGridLButtonUp(0, Centre(1, 0));
        grid->repaint();
        EXPECT_EQ(grid->GetValueRowCol(3, 0), CString("Probe 3")) << state;
        EXPECT_EQ(State(3, 0), GX_PROBE_ON) << state;
        EXPECT_EQ(grid->LookupStyleRowCol(3, 0).GetTextColor(), before.GetTextColor()) << state;
        EXPECT_EQ(grid->GetValueRowCol(1, 0), CString("Probe 1")) << state;
        EXPECT_EQ(grid->LookupStyleRowCol(1, 0).GetUserAttribute(GX_UA_PROBE_PRESSED), CString("4")) << state;
    }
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
        const QImage image = DrawnButton(style, cell, QSize(100, 40), qRgb(192, 192, 192));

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


// A probe's label on a heading's face: a colour too pale for the face (the
// light cyan of probe 8) is shaded until it reads, a colour that reads is
// drawn as it is; the cell keeps the probe's own colour.
TEST_F(ProbeButtonTest, ThePaleProbeColourReadsOnTheHeadingsFace)
{
    const struct
    {
        const char* name;
        COLORREF colour, face;
        bool own;
    } cases[] = {
        {"light cyan on the heading grey", RGB(128, 255, 255), RGB(192, 192, 192), false},
        {"light cyan on white", RGB(128, 255, 255), RGB(255, 255, 255), false},
        {"yellow on white", RGB(255, 255, 0), RGB(255, 255, 255), false},
        {"dark blue on the heading grey", RGB(0, 0, 160), RGB(192, 192, 192), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid->MakeCellAProbeButton(1, 1, "#8 WWW", 7, GX_PROBE_ON, c.colour);
        CGXStyle style = grid->LookupStyleRowCol(1, 1);
        EXPECT_EQ(style.GetTextColor(), c.colour);
        style.SetInterior(CGXBrush(c.face));
        const CRect cell(0, 0, 90, 30);
        const QImage image = DrawnButton(style, cell, QSize(90, 30), qRgb(0, 0, 0));
        double best = 1.0;
        bool ownColourSeen = false;
        for (int y = 2; y < 28; ++y)
            for (int x = 2; x < 88; ++x) {
                const QRgb pixel = image.pixel(x, y);
                const COLORREF inked = RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
                best = std::max(best, ColourContrast(inked, c.face));
                ownColourSeen = ownColourSeen || inked == c.colour;
            }
        EXPECT_GE(best, 3.0) << "the label stands out from the face";
        EXPECT_EQ(ownColourSeen, c.own);
    }
}


// --- probe-button banks ------------------------------------------------------------------------

class ProbeBankTest : public ProbeButtonTest
{
protected:
    // A point on button b of the bank at (1, 1), by the hit-testing rule:
    // the cell shifted one pixel left, spare pixels to the middle buttons.
    CPoint ButtonPoint(int b) const
    {
        const CGXStyle style = grid->LookupStyleRowCol(1, 1);
        BOOL all = TRUE;
        const int n = CGXProbeButtonBank::GetNumberOfButtonsToShow(style, all);
        const CRect cell = grid->CalcRectFromRowCol(1, 1);
        const int w = cell.Width() / n, r = cell.Width() % n, first = n / 2 - r / 2;
        int right = cell.left - 1;
        for (int i = 0; i <= b; ++i)
            right += w + (i >= first && i < first + r ? 1 : 0);
        return CPoint(right - 2, cell.CenterPoint().y);
    }
    void Left(int b)
    {
        grid->OnGridLButtonDown(0, ButtonPoint(b));
        grid->OnGridLButtonUp(0, ButtonPoint(b));
    }
    void Right(int b)
    {
        grid->OnGridRButtonDown(0, ButtonPoint(b));
        grid->OnGridRButtonUp(0, ButtonPoint(b));
    }
    long long Mask() { return grid->GetButtonBankProbeMask(1, 1); }
    CGXProbeButtonBank* Bank() const
    {
        return dynamic_cast<CGXProbeButtonBank*>(grid->GetRegisteredControl(GX_IDS_CTRL_PROBEBANK));
    }
    QImage Render(const CRect& cell)
    {
        QImage image(cell.right + 4, cell.bottom + 4, QImage::Format_RGB32);
        image.fill(qRgb(192, 192, 192));
        CDC dc(&image);
        Bank()->SetCurrentCell(1, 1);
        Bank()->Draw(&dc, cell, 1, 1, grid->LookupStyleRowCol(1, 1), nullptr);
        dc.Flush();
        return image;
    }
};

TEST_F(ProbeBankTest, ButtonsShownAndTheMoreButton)
{
    struct Case
    {
        int probes, visible, buttons;
        BOOL allShown;
    };
    for (const Case& c : {Case{5, 5, 5, TRUE}, Case{10, 4, 5, FALSE}, Case{10, 0, 10, TRUE}, Case{3, 5, 3, TRUE}}) {
        grid->MakeCellAProbeButtonBank(1, 1, c.probes, c.visible, "None", "Probes");
        BOOL all = FALSE;
        EXPECT_EQ(CGXProbeButtonBank::GetNumberOfButtonsToShow(grid->LookupStyleRowCol(1, 1), all), c.buttons)
            << c.probes << "/" << c.visible;
        EXPECT_EQ(all, c.allShown) << c.probes << "/" << c.visible;
    }
    // P 10, V 4: the fifth button is "...", reported to the parent even
    // though its clicks are not enabled; it switches no probe.
    grid->SetColWidth(1, 1, 150);
    grid->MakeCellAProbeButtonBank(1, 1, 10, 4, "None", "Probes");
    grid->EnableNotification(GXNB_LBUTTONCLICKED, FALSE);
    // The fresh bank: the first ten probes on, all 64 enabled.
    EXPECT_EQ(grid->LookupStyleRowCol(1, 1).GetUserAttribute(GX_UA_BANK_MASKS), CString("1023,-1"));
    const long long before = Mask();
    Left(4);
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(Mask(), before);
    Left(0);   // a probe button reports no click of its own
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(Mask(), before & ~1LL);
}

TEST_F(ProbeBankTest, TheMinimumKeepsProbesOnAndTheRightButtonChoosesOne)
{
    grid->MakeCellAProbeButtonBank(1, 1, 4, 4, "None", "Probes");
    grid->SetButtonBankProbeOn(1, 1, 2, FALSE);
    grid->SetMinimumButtonBankOnProbes(1, 1, 2);   // rewrites the information: all on again
    EXPECT_EQ(Mask(), 0xF);
    grid->SetButtonBankProbeMask(1, 1, 0x3);
    Left(0);   // two on, minimum two: stays on
    EXPECT_EQ(Mask(), 0x3);
    Left(2);
    EXPECT_EQ(Mask(), 0x7);
    Left(0);   // three on: may go off
    EXPECT_EQ(Mask(), 0x6);

    // The right button: an off probe becomes the only enabled one on, an on
    // probe among others likewise, the only one on switches all on; a
    // disabled probe keeps its state throughout.
    grid->SetButtonBankProbeMask(1, 1, 0xF);
    grid->EnableButtonBankProbe(1, 1, 3, FALSE);
    Right(1);
    EXPECT_EQ(Mask(), 0xA);
    Right(1);
    EXPECT_EQ(Mask(), 0xF);
    grid->SetButtonBankProbeOn(1, 1, 0, FALSE);
    Right(0);
    EXPECT_EQ(Mask(), 0x9);
    Left(3);   // not enabled: no change
    EXPECT_EQ(Mask(), 0x9);
}

TEST_F(ProbeBankTest, SparePixelsGoToTheMiddleButtonsInDrawingAndHitTesting)
{
    grid->SetColWidth(1, 1, 53);   // 53 = 5 x 10 + 3
    grid->MakeCellAProbeButtonBank(1, 1, 5, 5, "None", "Probes");
    const CGXStyle style = grid->LookupStyleRowCol(1, 1);
    const CRect cell = grid->CalcRectFromRowCol(1, 1);
    const int l = cell.left - 1, y = cell.CenterPoint().y;
    Bank()->SetCurrentCell(1, 1);
    // Widths 10, 11, 11, 11, 10: right edges l + 10, 21, 32, 43, 53.
    const std::vector<std::pair<int, int>> hits = {{10, 0}, {11, 1}, {21, 1}, {22, 2}, {32, 2}, {33, 3},
                                                   {43, 3}, {44, 4}, {53, 4}};
    for (const auto& [dx, button] : hits)
        EXPECT_EQ(Bank()->GetButtonFromPoint(style, CPoint(l + dx, y)), button) << dx;
    EXPECT_EQ(Bank()->GetButtonFromPoint(style, CPoint(cell.right + 5, y)), -1);

    // Drawn in (0, 0, 55, 24): deflated to width 53, separators at the same
    // edges from x = 1; every probe on, none pressed.
    const QImage image = Render(CRect(0, 0, 55, 24));
    for (int right : {11, 22, 33, 44, 54})
        EXPECT_EQ(image.pixel(right, 3) & 0xFFFFFF, 0u) << right;
    EXPECT_EQ(image.pixel(1, 3) & 0xFFFFFF, 0xFFFFFFu);   // the white left edge

    // Banks are kept as pictures: one drawn elsewhere lands there, and one
    // whose probes changed is drawn anew.
    const QImage moved = Render(CRect(10, 6, 65, 30));
    for (int right : {11, 22, 33, 44, 54})
        EXPECT_EQ(moved.pixel(10 + right, 9) & 0xFFFFFF, 0u) << right;
    EXPECT_EQ(moved.pixel(5, 3) & 0xFFFFFF, 0xC0C0C0u);   // outside the cell: untouched
    EXPECT_EQ(moved.copy(10, 6, 55, 24), image.copy(0, 0, 55, 24));
    grid->SetButtonBankProbeOn(1, 1, 1, FALSE);
    EXPECT_NE(Render(CRect(0, 0, 55, 24)), image);
    grid->SetButtonBankProbeOn(1, 1, 1, TRUE);
    EXPECT_EQ(Render(CRect(0, 0, 55, 24)), image);
}

TEST_F(ProbeBankTest, ADisabledBankShowsOnlyItsTextAndIgnoresClicks)
{
    grid->MakeCellAProbeButtonBank(1, 1, 5, 5, "", "Probes");
    grid->SetButtonBankEnabled(1, 1, FALSE);
    DWORD bits = 0;
    ASSERT_TRUE(grid->GetProbeButtonBankProperties(1, 1, bits));
    EXPECT_EQ(bits, GX_BANK_DISABLED);
    const QImage image = Render(CRect(0, 0, 60, 24));
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
    Left(1);
    Right(2);
    EXPECT_EQ(Mask(), 0x1F);
    grid->SetButtonBankEnabled(1, 1, TRUE);
    Left(1);
    EXPECT_EQ(Mask(), 0x1D);
}

// A double click opens the bank (its owner hears a click on "more", where
// it opens the whole probe list) and leaves every probe as it was: the probe
// its first click switched is switched back. A probe switched by an earlier
// click stays as that click left it; a disabled bank ignores it all.
TEST_F(ProbeBankTest, ADoubleClickOpensTheBankAndLeavesItsProbesAsTheyWere)
{
    struct Case
    {
        const char* what;
        long long mask;      // before the double click
        int earlierClick;    // a single click before it (-1 none)
        int button;          // the button double-clicked
        BOOL enabled;
        long long after;
        int opened;
    };
    const Case cases[] = {
        {"an on probe", 0x1F, -1, 1, TRUE, 0x1F, 1},
        {"an off probe", 0x1D, -1, 1, TRUE, 0x1D, 1},
        {"after a click on another probe", 0x1F, 0, 2, TRUE, 0x1E, 1},
        {"a disabled bank", 0x1F, -1, 1, FALSE, 0x1F, 0},
    };
    grid->SetColWidth(1, 1, 150);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->MakeCellAProbeButtonBank(1, 1, 5, 5, "None", "Probes");
        grid->SetButtonBankProbeMask(1, 1, c.mask);
        grid->SetButtonBankEnabled(1, 1, c.enabled);
        if (c.earlierClick >= 0)
            Left(c.earlierClick);
        leftClicks = 0;
        const CPoint at = ButtonPoint(c.button);
        grid->OnGridLButtonDown(MK_LBUTTON, at);
        grid->OnGridLButtonUp(0, at);
        grid->OnGridLButtonDblClk(MK_LBUTTON, at);
        grid->OnGridLButtonUp(0, at);
        EXPECT_EQ(Mask(), c.after);
        EXPECT_EQ(leftClicks, c.opened);
    }
}

// A probe switched off keeps its number on its button, greyed, as a probe
// button shows one; a probe that cannot be chosen shows only its raised box.
// The two drawings differ only by that number: grey pixels within button 1.
TEST_F(ProbeBankTest, ASwitchedOffProbeShowsItsNumberGreyed)
{
    grid->SetColWidth(1, 1, 150);
    grid->MakeCellAProbeButtonBank(1, 1, 5, 5, "None", "Probes");
    const CRect cell(0, 0, 150, 24);
    grid->SetButtonBankProbeOn(1, 1, 1, FALSE);
    const QImage off = Render(cell);
    grid->EnableButtonBankProbe(1, 1, 1, FALSE);
    const QImage unavailable = Render(cell);
    // Button 1 spans 30 pixels from x = 30 (150 / 5, no spare pixels).
    int grey = 0, elsewhere = 0, coloured = 0;
    for (int y = 0; y < off.height(); ++y)
        for (int x = 0; x < off.width(); ++x) {
            const QRgb p = off.pixel(x, y);
            if (p == unavailable.pixel(x, y))
                continue;
            if (x < 30 || x > 60)
                ++elsewhere;
            else if (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p))
                ++grey;
            else
                ++coloured;
        }
    EXPECT_GT(grey, 0);
    EXPECT_EQ(elsewhere, 0);
    EXPECT_EQ(coloured, 0);
}

TEST_F(ProbeBankTest, ProbeNumbersCountOnFromTheLastListedOne)
{
    grid->MakeCellAProbeButtonBank(1, 1, 8, 8, "None", "Probes");
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ(CGXProbeButtonBank::GetProbeNumber(grid->LookupStyleRowCol(1, 1), b), b + 1);
    for (UINT number : {11u, 12u, 20u})
        grid->AddButtonBankProbeNumber(1, 1, number);
    const CGXStyle style = grid->LookupStyleRowCol(1, 1);
    EXPECT_EQ(style.GetUserAttribute(GX_UA_BANK_INFO), CString("8,8,0,11,12,20"));
    const int expected[] = {11, 12, 20, 21, 22};
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ(CGXProbeButtonBank::GetProbeNumber(style, b), expected[b]) << b;
    // Changing the information drops the list.
    grid->SetNumberOfButtonBankVisibleProbes(1, 1, 4);
    EXPECT_EQ(grid->LookupStyleRowCol(1, 1).GetUserAttribute(GX_UA_BANK_INFO), CString("8,4,0"));
}

TEST_F(ProbeBankTest, ModesPropertiesAndCellsThatAreNoBank)
{
    grid->MakeCellAProbeButtonBank(1, 1, 6, 6, "None", "Probes");
    grid->SetButtonBankMode(1, 1, GX_BANK_SUMMARY);   // P = V keeps its properties
    EXPECT_EQ(grid->GetButtonBankMode(1, 1), GX_BANK_ALL_VISIBLE);
    grid->SetNumberOfButtonBankVisibleProbes(1, 1, 3);
    EXPECT_EQ(grid->GetButtonBankMode(1, 1), GX_BANK_PARTIAL);
    grid->SetButtonBankMode(1, 1, GX_BANK_SUMMARY);
    EXPECT_EQ(grid->GetButtonBankMode(1, 1), GX_BANK_SUMMARY);
    EXPECT_EQ(grid->LookupStyleRowCol(1, 1).GetUserAttribute(GX_UA_PROBE_PROPERTIES), CString("1"));
    // Summary form: probe buttons take no clicks, the more button does.
    Left(0);
    EXPECT_TRUE(grid->GetButtonBankAllProbesOn(1, 1));
    grid->SetButtonBankMode(1, 1, GX_BANK_PARTIAL);
    EXPECT_EQ(grid->GetButtonBankMode(1, 1), GX_BANK_PARTIAL);
    grid->SetButtonBankAllProbesOn(1, 1, FALSE, FALSE);
    EXPECT_EQ(Mask(), 0);
    grid->EnableButtonBankProbe(1, 1, 1, FALSE);
    grid->SetButtonBankAllProbesOn(1, 1, FALSE, TRUE);   // only enabled: switches on
    EXPECT_EQ(Mask(), 0x3D);
    EXPECT_FALSE(grid->GetButtonBankProbeEnabled(1, 1, 1));
    EXPECT_FALSE(grid->GetButtonBankProbeOn(1, 1, 64));

    // A plain cell: setters do nothing, getters answer their defaults.
    grid->SetValueRange(CGXRange(2, 1), "x");
    grid->SetButtonBankProbeMask(2, 1, 5);
    EXPECT_EQ(grid->GetButtonBankProbeMask(2, 1), 0);
    EXPECT_TRUE(grid->GetButtonBankProbeEnabled(2, 1, 3));
    EXPECT_EQ(grid->GetButtonBankMode(2, 1), GX_BANK_NONE);
    EXPECT_EQ(grid->GetNumberOfButtonBankProbes(2, 1), 0);
    EXPECT_FALSE(grid->LookupStyleRowCol(2, 1).GetIncludeUserAttribute(GX_UA_BANK_MASKS));
}

// --- a results grid on its dialog ------------------------------------------------------

// A dialog laid out as the program's result dialogs are: its grid comes from
// the "CGXGrid" window class, shows probe buttons, split values, tick toggles
// and range bars, and a click on a probe button switches that probe in the
// dialog's own list.
class CResultsDialog : public CDialog
{
public:
    CResultsDialog() : CDialog(310)
    {
        grid = qobject_cast<CGXGrid*>(kalvix::gridkit::CreateWindowOfClass("CGXGrid", this, kGridId));
        grid->Initialize();
        grid->resize(480, 200);
        grid->SetClientSize(480, 200);
        grid->SetRowCount(4);
        grid->SetColCount(4);
        const char* headers[] = {"Probe", "Peak", "Pass", "Range"};
        for (DWORD c = 1; c <= 4; ++c)
            grid->SetCellValue(0, c, headers[c - 1]);
        for (DWORD r = 1; r <= 4; ++r) {
            CString label;
            label.Format("Probe %lu", static_cast<unsigned long>(r));
            grid->MakeCellAProbeButton(r, 1, label, static_cast<int>(r), GX_PROBE_ON, RGB(200, 0, 0));
            grid->MakeCellSplit(r, 2, "231.5", "245.0");
            grid->MakeCellATickToggle(r, 3, r % 2, TRUE);
        }
        grid->MakeCellARange(1, 4, 1, 231.5, 3, 245.0, 1);
        grid->SetCoveredCellsRowCol(1, 4, 4, 4);
        grid->SetColWidth(1, 4, 100);
        grid->SetRowHeight(1, 4, 28);
        grid->EnableNotification(GXNB_LBUTTONCLICKED | GXNB_STYLECHANGED, TRUE);
        QObject::connect(grid, &CGXGrid::mouseNotification,
                         [this](UINT msg, WPARAM id, GX_MOUSE* record, LRESULT*) {
                             if (msg != GXN_LBUTTONCLICKED || id != kGridId || !grid->IsProbeButton(record->nRow, record->nCol))
                                 return;
                             GX_PROBE_STATE state = GX_PROBE_NONE;
                             grid->GetProbeButtonState(record->nRow, record->nCol, state);
                             probeOn[record->nRow] = state == GX_PROBE_ON;
                             clicked.push_back(record->nRow);
                         });
        QObject::connect(grid, &CGXGrid::notification, [this](UINT msg, WPARAM, void*, LRESULT*) {
            styleChanges += msg == GXN_STYLECHANGED ? 1 : 0;
        });
    }

    static constexpr UINT kGridId = 1040;
    CGXGrid* grid = nullptr;
    bool probeOn[5] = {true, true, true, true, true};
    std::vector<DWORD> clicked;
    int styleChanges = 0;
};

TEST_F(ProbeButtonTest, AResultsGridReportsAProbeClickToItsDialog)
{
    CResultsDialog dialog;
    ASSERT_NE(dialog.grid, nullptr);
    EXPECT_EQ(dialog.GetDlgItem(CResultsDialog::kGridId), dialog.grid);
    CGXGrid* results = dialog.grid;
    const CPoint probe3 = results->CalcRectFromRowCol(3, 1).CenterPoint();
    results->OnGridLButtonDown(0, probe3);
    results->OnGridLButtonUp(0, probe3);
    EXPECT_EQ(dialog.clicked, std::vector<DWORD>{3});
    EXPECT_FALSE(dialog.probeOn[3]);
    EXPECT_TRUE(dialog.probeOn[2]);
    EXPECT_GE(dialog.styleChanges, 1);

    // A click on a split cell or a tick toggle is no probe click.
    const CPoint split = results->CalcRectFromRowCol(2, 2).CenterPoint();
    results->OnGridLButtonDown(0, split);
    results->OnGridLButtonUp(0, split);
    EXPECT_EQ(dialog.clicked.size(), 1u);

    // Back on: the dialog sees the probe on again.
    results->OnGridLButtonDown(0, probe3);
    results->OnGridLButtonUp(0, probe3);
    EXPECT_TRUE(dialog.probeOn[3]);

    // The whole screen paints: probe faces, split values, ticks and the bar.
    const QImage screen = results->RenderToImage();
    const CRect bar = results->CalcRectFromRowCol(1, 4);
    int dark = 0;
    for (int y = bar.top; y < bar.top + 3 * 28; ++y)
        for (int x = bar.left; x < bar.right; ++x)
            dark += qGray(screen.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(dark, 20) << "the range bar";
}

} // namespace probe_button_test
