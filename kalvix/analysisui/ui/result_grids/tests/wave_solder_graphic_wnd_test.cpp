// The contact-time picture: bar widths follow the durations, the height the
// records and labels need, and the toggle kept in step over two windows.
#include "kalvix/analysisui/ui/result_grids/wave_solder_graphic_wnd.h"

#include "kalvix/foundation/ui/colored_button.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/tests/test_app.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <vector>

namespace wave_solder_graphic_wnd_test {

// Draws the contact-time picture into an image and measures the bars found there by colour, so the
// drawing is checked without knowing the window's inner layout. AddRecord fills a window, Render
// paints it off screen, and Bars turns the pixels back into SBar rectangles. The last test instead
// puts two live windows on a page and sends mouse events, to follow the toggle notice from one
// window through the page to the other.
struct SBar {
    int top, bottom, left, right;
    // Both edges are part of the bar: 10 to 13 is 4 wide.
    int Width() const { return right - left + 1; }
    // Twice the centre, which stays a whole number for bars of even width; a difference of 2 here
    // is one pixel.
    int Centre2() const { return left + right; }
};

class WaveSolderGraphicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt needs its application object before fonts and widgets can be used.
        kalvix::ui::test::App();
        captionFont.CreatePointFont(90, "DejaVu Sans");
        labelFont.CreatePointFont(90, "DejaVu Sans");
    }

    static void AddRecord(CWaveSolderGraphicWnd& wnd, int probe, long long duration, int setApart = 0)
    {
        SContactTime record;
        record.m_nProbeNumber = probe;
        record.m_duration = CMilliseconds(duration);
        record.m_bSetApart = setApart;
        wnd.m_arrRecords.Add(record);
    }

    static QImage Render(const CWaveSolderGraphicWnd& wnd, int width = 400, int height = 300)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        CDC dc(&image);
        wnd.DrawPicture(&dc, width, height);
        return image;
    }

    // The bars, top to bottom, found by their outline and fill colours.
    static std::vector<SBar> Bars(const QImage& image, const CWaveSolderGraphicWnd& wnd)
    {
        // Pixels are matched exactly, so a bar is found only while its two colours differ from all
        // else that is drawn.
        const QRgb outline = kalvix::ui::ToQColor(wnd.m_clrBarOutline).rgb();
        const QRgb fill = kalvix::ui::ToQColor(wnd.m_clrBarFill).rgb();
        auto isBar = [&](int x, int y) {
            const QRgb p = image.pixel(x, y);
            return p == outline || p == fill;
        };
        std::vector<SBar> bars;
        // Runs of bar pixels per row; consecutive rows form one bar.
        std::vector<std::vector<std::pair<int, int>>> runs(image.height());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (isBar(x, y)) {
                    // Takes the whole run at once: bar pixels 10 to 14 give {10, 14}, and the scan
                    // goes on at 15.
                    int end = x;
                    while (end + 1 < image.width() && isBar(end + 1, y))
                        ++end;
                    runs[y].push_back({x, end});
                    x = end;
                }
        for (int y = 0; y < image.height(); ++y) {
            for (const auto& run : runs[y]) {
                bool continued = false;
                // A run joins a bar that ended in the row just above and overlaps it in x. Once
                // joined, the bar's bottom is y, so a second run of the same row can't join it too
                // and bars side by side stay apart.
                for (auto& bar : bars)
                    if (bar.bottom == y - 1 && run.first <= bar.right && run.second >= bar.left) {
                        bar.bottom = y;
                        bar.left = std::min(bar.left, run.first);
                        bar.right = std::max(bar.right, run.second);
                        continued = true;
                    }
                // Added only after the loop over bars, since push_back may move the elements.
                // Scanning by row, then by x, leaves the list ordered by top edge, then from the
                // left.
                if (!continued)
                    bars.push_back({y, y, run.first, run.second});
            }
        }
        return bars;
    }

    CFont captionFont;
    CFont labelFont;
};

TEST_F(WaveSolderGraphicTest, BarsAreAsWideAsTheirDurationsAndShareOneAxis)
{
    CWaveSolderGraphicWnd wnd;
    wnd.m_pCaptionFont = &captionFont;
    AddRecord(wnd, 4, 4000);
    AddRecord(wnd, 5, 2000);
    AddRecord(wnd, 6, 1000);
    const auto bars = Bars(Render(wnd), wnd);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_LT(bars[0].bottom, bars[1].top);
    EXPECT_LT(bars[1].bottom, bars[2].top);
    // Widths are proportional to the durations (each loses the same two
    // pixels to the rectangle's inset).
    const double full = bars[0].Width() + 2;
    // If the longest bar is drawn 298 wide, full is 300, and the record of half the duration
    // should come to 150, give or take 2.
    EXPECT_NEAR(bars[1].Width() + 2, full / 2, 2.0);
    EXPECT_NEAR(bars[2].Width() + 2, full / 4, 2.0);
    EXPECT_NEAR(bars[1].Centre2(), bars[0].Centre2(), 2);
    EXPECT_NEAR(bars[2].Centre2(), bars[0].Centre2(), 2);
    // The longest bar spans the bar area up to 8 pixels from the right edge.
    EXPECT_NEAR(bars[0].right, 400 - 8 - 2, 1);
    // Three records in 300 pixels leave room for thicker bars, but the thickness stays capped.
    EXPECT_LE(bars[0].bottom - bars[0].top + 1, 18);
}

TEST_F(WaveSolderGraphicTest, NothingToScaleDrawsNoBars)
{
    CWaveSolderGraphicWnd wnd;
    wnd.m_pCaptionFont = &captionFont;
    // With every duration zero the longest is zero too, and there is no ratio to scale by.
    AddRecord(wnd, 4, 0);
    AddRecord(wnd, 5, 0);
    const QImage image = Render(wnd);
    EXPECT_TRUE(Bars(image, wnd).empty());
    // The point lies in the middle, where bars would be; background and frame are painted all the
    // same.
    EXPECT_EQ(image.pixel(200, 150), kalvix::ui::ToQColor(wnd.m_clrBackground).rgb());
    EXPECT_EQ(image.pixel(0, 0), kalvix::ui::ToQColor(wnd.m_clrFrame).rgb());

    // Without a caption font there are no bars either.
    CWaveSolderGraphicWnd plain;
    // The duration is above zero, so the missing font alone keeps the bar away.
    AddRecord(plain, 4, 1000);
    EXPECT_TRUE(Bars(Render(plain), plain).empty());
}

TEST_F(WaveSolderGraphicTest, SetApartRecordStandsInTheLeftHalf)
{
    CWaveSolderGraphicWnd wnd;
    wnd.m_pCaptionFont = &captionFont;
    AddRecord(wnd, 4, 1000);
    AddRecord(wnd, 5, 2000, 1);
    AddRecord(wnd, 6, 1000);
    const auto bars = Bars(Render(wnd), wnd);
    ASSERT_EQ(bars.size(), 3u);
    // The set-apart bar shares the row of the last ordinary record.
    const SBar& apart = bars[1].left < bars[2].left ? bars[1] : bars[2];
    // Told apart by their left edges, not by list order, which would depend on which bar's top row
    // was met first.
    const SBar& beside = bars[1].left < bars[2].left ? bars[2] : bars[1];
    EXPECT_EQ(apart.top, beside.top);
    EXPECT_LT(apart.right, 200);
    EXPECT_GT(beside.left, 200);
    // The first record has nothing beside it in its row, yet it keeps to the right half so that
    // all ordinary bars share one axis.
    EXPECT_GT(bars[0].left, 200);

    // Alone, it takes the whole width.
    CWaveSolderGraphicWnd alone;
    alone.m_pCaptionFont = &captionFont;
    AddRecord(alone, 5, 2000, 1);
    const auto single = Bars(Render(alone), alone);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_NEAR(single[0].right, 400 - 8 - 2, 1);
}

TEST_F(WaveSolderGraphicTest, RequiredHeightFollowsTheOrdinaryRecordsAndLabels)
{
    const struct {
        int ordinary, setApart, expected;
    } cases[] = {{0, 0, 120}, {3, 0, 120}, {10, 0, 268}, {10, 1, 268}, {4, 0, 130}};
    // Each ordinary record needs 23 pixels on top of a fixed 38, with 120 as the least: 4 give 92
    // + 38 = 130, 10 give 268, and 3 would give 107 and so get 120. A set-apart record adds
    // nothing, as it shares a row.
    for (const auto& c : cases) {
        CWaveSolderGraphicWnd wnd;
        for (int i = 0; i < c.ordinary; ++i)
            AddRecord(wnd, i + 1, 1000);
        for (int i = 0; i < c.setApart; ++i)
            AddRecord(wnd, 50 + i, 1000, 1);
        wnd.UpdateRequiredHeight();
        EXPECT_EQ(wnd.GetRequiredHeight(), c.expected) << c.ordinary << " records";
    }

    // Long end labels need their own room along the left edge.
    CWaveSolderGraphicWnd wnd;
    // There are no records in this window, so only the labels can raise the height above the
    // minimum.
    wnd.m_pLabelFont = &labelFont;
    wnd.m_strEndLabel1 = CString(std::string(30, 'W').c_str());
    wnd.m_strEndLabel2 = CString(std::string(30, 'W').c_str());
    wnd.UpdateRequiredHeight();
    QImage scratch(1, 1, QImage::Format_RGB32);
    // A device context on a one-pixel image is enough to measure text in the label font; nothing
    // is drawn on it.
    CDC dc(&scratch);
    dc.SelectObject(&labelFont);
    const int w = dc.GetTextExtent(wnd.m_strEndLabel1).cx;
    EXPECT_EQ(wnd.GetRequiredHeight(), std::max(120, 2 * w + 15 + 38));
}

TEST_F(WaveSolderGraphicTest, ToggleReversesBarsAndSwapsEndLabels)
{
    auto make = [&](CWaveSolderGraphicWnd& wnd, const char* first, const char* second, bool reversedRecords) {
        wnd.m_pCaptionFont = &captionFont;
        wnd.m_pLabelFont = &labelFont;
        wnd.m_strEndLabel1 = first;
        wnd.m_strEndLabel2 = second;
        const long long durations[] = {1000, 3000, 2000};
        for (int i = 0; i < 3; ++i) {
            // Number and duration both come from k, so a record keeps its own pair in either
            // order: reversed, the first one added is probe 6 with 2000.
            const int k = reversedRecords ? 2 - i : i;
            AddRecord(wnd, k + 4, durations[k]);
        }
    };
    CWaveSolderGraphicWnd plain, toggled, mirrored;
    make(plain, "Entry", "Exit", false);
    make(toggled, "Entry", "Exit", false);
    toggled.SetToggleState(1, FALSE);
    make(mirrored, "Exit", "Entry", true);

    const QImage before = Render(plain);
    const QImage after = Render(toggled);
    // Makes sure the toggle changes the picture at all before the comparison with the mirrored
    // one.
    EXPECT_NE(before, after);
    // Toggled, the picture is the one of the records in reverse order with
    // the end labels exchanged.
    mirrored.SetToggleState(0, FALSE);
    EXPECT_EQ(after, Render(mirrored));

    const auto barsBefore = Bars(before, plain);
    const auto barsAfter = Bars(after, toggled);
    ASSERT_EQ(barsBefore.size(), 3u);
    ASSERT_EQ(barsAfter.size(), 3u);
    // The bars of 1000 and 2000 change places while the 3000 one stays in the middle.
    EXPECT_EQ(barsBefore[0].Width(), barsAfter[2].Width());
    EXPECT_EQ(barsBefore[2].Width(), barsAfter[0].Width());
    // Were the outer bars equally wide, the two checks above would hold without any reversal.
    EXPECT_LT(barsBefore[0].Width(), barsBefore[2].Width());
}

TEST_F(WaveSolderGraphicTest, OnlyTheClickedWindowNotifiesAndThePageKeepsBothInStep)
{
    // Declared before the two windows, so it is destroyed after them; a Qt parent deletes the
    // children it still has, and these live on the stack.
    QWidget page;
    page.resize(600, 400);
    page.show();
    CWaveSolderGraphicWnd mainWave, chipWave;
    mainWave.m_strCaption = "Wave 1";
    chipWave.m_strCaption = "Wave 2";
    ASSERT_TRUE(mainWave.Create("MainWaveGraph", CRect(0, 0, 0, 0), &page, 10001));
    ASSERT_TRUE(chipWave.Create("ChipWaveGraph", CRect(0, 0, 0, 0), &page, 10002));
    // Both were created with empty rectangles and need a real size before their buttons can be
    // measured and clicked.
    mainWave.resize(250, 200);
    chipWave.resize(250, 200);
    // The caption starts at 26, right of the toggle, and is 223 wide, which leaves one pixel free
    // at the right edge.
    EXPECT_EQ(chipWave.GetCaptionButton()->geometry(), QRect(26, 1, 250 - 27, 25));
    EXPECT_FALSE(chipWave.GetCaptionButton()->isEnabled());

    std::vector<std::pair<WPARAM, LPARAM>> notices;
    // Stands in for the page: the notice carries the new state in wParam and the clicked window in
    // lParam, and the handler passes the state to the other window. FALSE keeps that second change
    // silent, otherwise it would send a notice of its own.
    kalvix::ui::OnWindowMessage(&page, RegisterWindowMessage(kWaveSolderToggleMessage), [&](CWindowMessageEvent& e) {
        notices.push_back({e.m_wParam, e.m_lParam});
        auto* from = reinterpret_cast<CWaveSolderGraphicWnd*>(e.m_lParam);
        CWaveSolderGraphicWnd* other = from == &mainWave ? &chipWave : &mainWave;
        other->SetToggleState(static_cast<int>(e.m_wParam), FALSE);
        return LRESULT(1);
    });

    QWidget* toggle = chipWave.GetToggleButton();
    const QPointF at(toggle->width() / 2.0, toggle->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Qt gives the buttons still held after the event, so a release of the only one carries
    // NoButton.
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(toggle, &press);
    QApplication::sendEvent(toggle, &release);

    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].first, WPARAM(1));
    EXPECT_EQ(notices[0].second, reinterpret_cast<LPARAM>(&chipWave));
    EXPECT_EQ(chipWave.GetToggleState(), 1);
    EXPECT_EQ(mainWave.GetToggleState(), 1);

    // A click on the caption button changes nothing.
    const UINT buttonMessage = RegisterWindowMessage(kColoredButtonMessage);
    // The message is sent directly because the caption button is disabled and takes no real click.
    EXPECT_EQ(SendMessage(&mainWave, buttonMessage, 0, reinterpret_cast<LPARAM>(mainWave.GetCaptionButton())), 1);
    EXPECT_EQ(mainWave.GetToggleState(), 1);
    EXPECT_EQ(notices.size(), 1u);
    // Setting the same state again does nothing.
    mainWave.SetToggleState(1, TRUE);
    EXPECT_EQ(notices.size(), 1u);
}

} // namespace wave_solder_graphic_wnd_test
