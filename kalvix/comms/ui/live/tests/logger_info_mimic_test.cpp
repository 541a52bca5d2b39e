// The per-logger panel of the radio telemetry tool: its rows, its heights,
// the reception bars of its status messages and its data button.
#include "kalvix/comms/ui/live/logger_info_mimic.h"

#include "kalvix/controls/ui/displays/status_displays.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPushButton>

namespace logger_info_mimic_test {

class LoggerInfoMimicTest : public ::testing::Test
{
protected:
    // The chart is 32 pixels narrower than the panel, the same 220 - 32 that the layout test
    // expects after painting.
    LoggerInfoMimicTest()
    {
        mimic.resize(220, 200);
        mimic.CreateStatusChart();
        mimic.GetStatusChart()->resize(188, 25);
    }
    void Paint()
    {
        // Draws into an image, so the panel need not be on screen. The layout test paints before
        // it reads the positions of the chart and the time value.
        QImage image(mimic.width(), mimic.height(), QImage::Format_RGB32);
        CDC dc(&image);
        mimic.PaintTo(&dc);
        dc.Flush();
    }
    // The bars as colour codes: 0 empty, 1 good, 2 bad.
    std::vector<int> Bars() const
    {
        std::vector<int> kinds;
        const CBarChartStatus* chart = mimic.GetStatusChart();
        for (int i = 0; i < chart->GetBarCount(); ++i) {
            const SBarChartStatusBar& bar = chart->GetBar(i);
            // A bar of no height is a gap whatever its colour. For the rest, the palette entry is
            // compared with the good colour, and anything else counts as bad.
            if (bar.height == 0)
                kinds.push_back(0);
            else
                kinds.push_back(chart->GetPalette()[static_cast<std::size_t>(bar.colourIndex)] ==
                                        CLoggerInfoMimic::kGoodBarColour
                                    ? 1
                                    : 2);
        }
        return kinds;
    }

    QApplication& app = kalvix::ui::test::App();
    QWidget parent;
    // A child of parent, and declared after it so that it is destroyed first and leaves the
    // parent's list of children; the other way round, the parent would try to delete a member. The
    // 3 is also the number OnTimer must be given to expire a message.
    CLoggerInfoMimic mimic{&parent, 3};
};

TEST_F(LoggerInfoMimicTest, MessagesWithinTheirLifetimeGiveAdjacentBarsAndAfterAPauseAnEmptyOneFirst)
{
    mimic.ShowStatusMessage("Packet 1", true);
    mimic.ShowStatusMessage("Packet 2", true);
    EXPECT_EQ(Bars(), (std::vector<int>{1, 1}));
    EXPECT_FALSE(mimic.IsMessageExpired());
    // The 1500 ms expiry of the panel's timer.
    mimic.OnTimer(3);
    EXPECT_TRUE(mimic.IsMessageExpired());
    // The message comes after the expiry, so a gap is put in before its own bar: 0 for the pause,
    // then 2 for the failed message.
    mimic.ShowStatusMessage("", false);
    EXPECT_EQ(Bars(), (std::vector<int>{1, 1, 0, 2}));
    EXPECT_EQ(mimic.m_strFooterMessage.str(), "Packet 2") << "an empty text keeps the last one";
    EXPECT_EQ(mimic.m_bMessageOk, 0);
    // A tick of another timer does not expire the message.
    mimic.OnTimer(7);
    EXPECT_FALSE(mimic.IsMessageExpired());

    mimic.AddEmptyBars(3);
    // Four bars from before plus the three empty ones.
    EXPECT_EQ(Bars().size(), 7u);
    mimic.ClearValues();
    EXPECT_TRUE(Bars().empty());
    EXPECT_TRUE(mimic.m_strFooterMessage.IsEmpty());
}

TEST_F(LoggerInfoMimicTest, TheHeightFollowsTheFormTheThirdRowAndTheExtraLines)
{
    // That is 195 pixels; without the third row, one row of 18 less, 177.
    EXPECT_EQ(mimic.GetPreferredHeight(), 18 * 7 + 69);
    mimic.m_bRow3Enabled = 0;
    EXPECT_EQ(mimic.GetPreferredHeight(), 18 * 6 + 69);
    mimic.AddExtraLine("one");
    mimic.AddExtraLine("");
    // Index 5 is past the end, so the text is appended as the third line. The empty line is stored
    // but adds no height: three lines raise the height by two rows.
    mimic.SetExtraLine(5, "two");
    EXPECT_EQ(mimic.m_extraLines.size(), 3u);
    EXPECT_EQ(mimic.GetPreferredHeight(), 18 * 8 + 69);
    mimic.RemoveExtraLine(9);
    mimic.RemoveExtraLine(0);
    EXPECT_EQ(mimic.GetPreferredHeight(), 18 * 7 + 69);
    mimic.m_bFullForm = 0;
    // The short form ignores the remaining extra line; 105 equals 18 * 2 + 69.
    EXPECT_EQ(mimic.GetPreferredHeight(), 105);
}

// The name stands whole, the panel asking for the width it needs; the rows
// are as high as the panel's type needs, 18 pixels at the least, and the
// chart sits under the body.
TEST_F(LoggerInfoMimicTest, TheHeaderValueStandsWholeAndTheRowsFollowTheType)
{
    mimic.SetNameValue("Oven line 7");
    Paint();
    EXPECT_EQ(mimic.m_strHeaderValue.str(), "Oven line 7");
    // Header, five rows (row 3 enabled but empty still counts) and 4 pixels.
    const int bodyBottom = 18 + 18 * 6 + 4;
    EXPECT_EQ(mimic.GetStatusChart()->geometry(), QRect(22, bodyBottom + 18, 220 - 32, 25));
    EXPECT_EQ(mimic.GetTimeValueRect().top(), 18 + 18 * 3);

    CFont large;
    large.CreateFont(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, FF_SWISS, "");
    mimic.m_pFont = &large;
    mimic.SetNameValue("Logger 123456");
    const int rowHeight = mimic.GetRowHeight();
    EXPECT_GE(rowHeight, QFontMetrics(large.ToQFont()).height());
    // The same height as in the test above, written for any row height: with rows of 18, 18 * 9 +
    // 33 is 195, as is 18 * 7 + 69.
    EXPECT_EQ(mimic.GetPreferredHeight(), rowHeight * 9 + 33);
    const int wide = mimic.GetPreferredWidth();
    // The panel must have the width it asked for before it is painted, since the room for the name
    // is measured from the painted layout.
    mimic.resize(wide, mimic.GetPreferredHeight());
    Paint();
    EXPECT_EQ(mimic.GetTimeValueRect().top(), rowHeight * 4);
    EXPECT_GE(wide - mimic.GetTimeValueRect().left(),
              QFontMetrics(large.ToQFont()).horizontalAdvance(QStringLiteral("Logger 123456")));
    EXPECT_EQ(mimic.GetStatusChart()->y(), rowHeight * 7 + 4 + rowHeight);

    mimic.m_bFullForm = 0;
    mimic.CreateDataButton();
    Paint();
    EXPECT_EQ(mimic.GetTimeValueRect().top(), rowHeight);
    // The panel itself is never shown, so isVisible would be false in any case; isVisibleTo tells
    // whether the button was hidden within the panel.
    EXPECT_FALSE(mimic.GetDataButton()->isVisibleTo(&mimic));
    // The font is a local that ends with this test, while the panel lives on in the fixture and
    // would be left pointing to it.
    mimic.m_pFont = nullptr;
}

TEST_F(LoggerInfoMimicTest, TheDataButtonTellsTheParentWhichPanelItIs)
{
    WPARAM from = 0;
    kalvix::ui::OnWindowMessage(&parent, RegisterWindowMessage(kLoggerMimicDataButtonMessage),
                                [&](CWindowMessageEvent& event) -> LRESULT {
                                    from = event.m_wParam;
                                    return 0;
                                });
    mimic.CreateDataButton();
    mimic.GetDataButton()->click();
    // Lets a message that the click has queued reach the handler before the result is checked.
    QApplication::processEvents();
    // The panel passes its own address, by which a parent with several panels can tell them apart.
    EXPECT_EQ(from, reinterpret_cast<WPARAM>(&mimic));
}

}  // namespace logger_info_mimic_test
