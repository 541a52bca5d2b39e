// The radio telemetry tool: its loggers, the count-downs to their next
// packets, what a status shows, and the receivers' signal and order.
#include "kalvix/comms/ui/live/real_time_tool_rax21_dlg.h"

#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/comms/telemetry/radio_receiver_network.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/comms/ui/live/logger_info_mimic.h"
#include "kalvix/comms/ui/receiver_mimic.h"
#include "kalvix/controls/ui/displays/status_displays.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QWindowStateChangeEvent>

#include <cstdlib>

namespace real_time_tool_rax21_dlg_test {

COleDateTime g_now(2026, 12, 19, 10, 0, 0);
COleDateTime TestNow()
{
    return g_now;
}
void AdvanceSeconds(int seconds)
{
    g_now = COleDateTime(static_cast<DATE>(g_now) + seconds / 86400.0);
}

class Rax21ToolTest : public ::testing::Test
{
protected:
    Rax21ToolTest()
    {
        g_now = COleDateTime(2026, 12, 19, 10, 0, 0);
        tool.m_nowSource = TestNow;
        tool.EnsureInitialised();
        tool.show();
        tool.SetLoggerId(0, 21);
        tool.SetLoggerName("Oven", 21);
    }
    // A good status with readings from logger 21.
    void Status(int sequence, int battery = 60)
    {
        status.SetTransmitter(21);
        status.SetPacketState(0);
        status.SetDisplayFlags(0x3);
        status.SetBatteryLevel(battery);
        status.SetSequenceId(sequence);
        tool.UpdateLoggerStatus(&status, false);
    }
    int EmptyBars() const
    {
        const CBarChartStatus* chart = tool.GetPanel(0)->GetStatusChart();
        int n = 0;
        for (int i = 0; i < chart->GetBarCount(); ++i)
            n += chart->GetBar(i).height == 0 ? 1 : 0;
        return n;
    }

    QApplication& app = kalvix::ui::test::App();
    CScopedStringTable texts{{{2454, "Battery fault"}, {5469, "0,6"}, {875, "15"}}};
    CUnitsFormatter units;
    CRadioReceiverNetwork network;
    CTelemetryStatus status;
    CRealTimeToolRax21Dlg tool{&units, &network};
};

TEST_F(Rax21ToolTest, TheCountDownReloadsWithTheIntervalAndAMissedPacketAddsEmptyBars)
{
    tool.SetLoggerInterval(2000, 21);
    status.SetWindowSize(3, 1);
    Status(1);
    CLoggerInfoMimic* panel = tool.GetPanel(0);
    EXPECT_EQ(panel->m_strRow5Value.str(), units.FormatTime(2000));
    AdvanceSeconds(1);
    tool.UpdateCountdowns();
    EXPECT_EQ(panel->m_strRow5Value.str(), units.FormatTime(2000));
    AdvanceSeconds(1);
    tool.UpdateCountdowns();
    EXPECT_EQ(panel->m_strRow5Value.str(), units.FormatTime(1000)) << "then it reloads";
    EXPECT_EQ(EmptyBars(), 0);
    // The next packet does not come: once the count-down reloads and more
    // than 2.5 s have passed, the window size's worth of empty bars.
    AdvanceSeconds(1);
    tool.UpdateCountdowns();
    EXPECT_EQ(EmptyBars(), 3);
}

// A logger that fell silent: its panel's header turns red and its footer
// says since when, also while the tool is hidden; heard again, or a new
// session, the mark goes. Another logger's line and unknown loggers are
// left as they are. The panels' type is readable: a cell of 15 pixels asked for.
TEST_F(Rax21ToolTest, ASilentLoggersPanelIsMarkedUntilItIsHeardAgain)
{
    tool.AddLogger(22);
    Status(1);
    tool.hide();
    tool.SetLoggerSilent(21, true, "No data since 10:00:00");
    tool.SetLoggerSilent(99, true, "No data since 10:00:00");
    tool.show();
    CLoggerInfoMimic* panel = tool.GetPanel(0);
    EXPECT_TRUE(tool.IsLoggerSilent(0));
    EXPECT_FALSE(tool.IsLoggerSilent(1));
    EXPECT_EQ(panel->m_strFooterMessage.str(), "No data since 10:00:00");
    const QImage shown = panel->grab().toImage();
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(240, 90, 80)) << "the header band";
    EXPECT_EQ(tool.GetPanel(1)->m_bSilent, 0);
    tool.SetLoggerSilent(21, false, CString());
    EXPECT_FALSE(tool.IsLoggerSilent(0));
    EXPECT_EQ(panel->m_bSilent, 0);
    tool.SetLoggerSilent(21, true, "No data since 10:00:05");
    tool.ResetLoggers();
    EXPECT_FALSE(tool.IsLoggerSilent(0));
    EXPECT_EQ(tool.GetPanel(0)->m_bSilent, 0);
    ASSERT_NE(panel->m_pFont, nullptr);
    EXPECT_GE(QFontMetrics(panel->m_pFont->ToQFont()).height(), 14);
}

TEST_F(Rax21ToolTest, ARepeatSoonAfterAReadingIsNotNewAtLongIntervals)
{
    tool.SetLoggerInterval(5000, 21);
    Status(1);
    CLoggerInfoMimic* panel = tool.GetPanel(0);
    const CString first = panel->m_strFooterMessage;
    EXPECT_FALSE(first.IsEmpty());
    AdvanceSeconds(1);
    tool.UpdateCountdowns();
    Status(1);
    EXPECT_EQ(panel->m_strFooterMessage, first) << "not shown as a new reading";
    CRealTimeToolRax21Logger logger;
    logger.m_intervalMs = 2000;
    logger.m_previousReading = g_now;
    AdvanceSeconds(1);
    EXPECT_TRUE(logger.IsNewReading(g_now));
    logger.m_intervalMs = 5000;
    EXPECT_FALSE(logger.IsNewReading(g_now));
}

TEST_F(Rax21ToolTest, BatteryAndReceivedShareTexts)
{
    const struct { int level; const char* text; } batteries[] = {
        {26, "26%"}, {27, "27%"}, {0, "0%"}, {-3, "Battery fault"}, {-1, ""}, {101, ""}, {-10, ""}};
    for (const auto& b : batteries)
        EXPECT_EQ(CRealTimeToolRax21Dlg::BatteryText(b.level, 0).str(), b.text) << b.level;
    Status(1, 26);
    EXPECT_EQ(tool.GetPanel(0)->m_bRow1Warning, 1);
    Status(2, 27);
    EXPECT_EQ(tool.GetPanel(0)->m_bRow1Warning, 0);

    // Received counts include the current packet.
    const struct { long received, missed; int percent; } shares[] = {{4, 1, 75}, {200, 1, 99}, {1, 0, 0}, {0, 5, 0}};
    for (const auto& s : shares)
        EXPECT_EQ(CRealTimeToolRax21Dlg::ReceivedPercent(s.received, s.missed), s.percent) << s.received;
}

TEST_F(Rax21ToolTest, TheLoggersTypeAndVariantDecideTheBatteryTextAndTheTemperatureWarning)
{
    CScopedStringTable mains{{{2454, "Battery fault"}, {39308, "Mains powered"}}};
    const struct {
        int type, variant;
        double celsius;
        int warning;
        const char* battery;
    } cases[] = {
        {16, 0, 85.0, 0, "60%"},          {16, 0, 85.5, 1, "60%"},  {15, 15, 110.0, 0, "Mains powered"},
        {15, 15, 116.0, 1, "Mains powered"}, {15, 0, 90.0, 1, "60%"}, {21, 0, 71.0, 1, "60%"},
        {9, 0, 110.0, 0, "60%"},
    };
    int sequence = 1;
    for (const auto& c : cases) {
        status.Track().loggerType = c.type;
        status.SetCondition(c.variant);
        status.SetInternalTemperature(CDegreesC(c.celsius, kUnitCelsius));
        Status(sequence++);
        EXPECT_EQ(tool.GetPanel(0)->m_bRow2Warning, c.warning) << c.type << "/" << c.variant << " " << c.celsius;
        EXPECT_EQ(tool.GetPanel(0)->m_strRow1Value.str(), c.battery) << c.type << "/" << c.variant;
    }
}

TEST_F(Rax21ToolTest, TheNinthLoggerIsRefused)
{
    for (std::uint16_t id = 22; id < 29; ++id)
        EXPECT_GE(tool.AddLogger(id), 1);
    EXPECT_EQ(tool.AddLogger(21), 0) << "a known logger keeps its place";
    EXPECT_EQ(tool.AddLogger(99), -1);
    EXPECT_EQ(tool.GetLoggerCount(), 8);
}

TEST_F(Rax21ToolTest, ReceiversFallSilentAfterTwiceTheLargestIntervalAndTheOnlineMasterStays)
{
    const struct { unsigned char rssi; int level; } strengths[] = {{40, 50}, {20, 0}, {60, 100}, {80, 100}};
    for (const auto& s : strengths)
        EXPECT_EQ(CRadioReceiver::SignalPercent(s.rssi), s.level) << int(s.rssi);

    tool.SetLoggerInterval(10000, 21);
    EXPECT_EQ(tool.GetReceiverTimeoutSeconds(), 20);
    auto* master = new CRadioReceiver(1, 50);
    master->m_bMaster = 1;
    master->m_bOnline = 1;
    auto* second = new CRadioReceiver(2, 50);
    second->m_bOnline = 1;
    auto* third = new CRadioReceiver(3, 50);
    network.AddReceiver(master);
    network.AddReceiver(second);
    network.AddReceiver(third);
    tool.RebuildReceiverMimics();
    second->m_byRssi = 50;
    tool.UpdateReceiver(second, 1, false);
    AdvanceSeconds(61);
    tool.UpdateReceiver(master, 0, false);
    EXPECT_EQ(second->m_byRssi, 0) << "silent for longer than the time-out";

    // A drag may not take the online master from its place, nor put another
    // receiver there.
    EXPECT_EQ(tool.OnRequestMimicOrder(0, 2), 0);
    EXPECT_EQ(tool.OnRequestMimicOrder(2, 0), 0);
    EXPECT_EQ(tool.OnRequestMimicOrder(1, 2), 1);
    master->m_bOnline = 0;
    EXPECT_EQ(tool.OnRequestMimicOrder(0, 2), 1);
}

}  // namespace real_time_tool_rax21_dlg_test

namespace real_time_tool_rax21_dlg_test {

void AddReceivers(CRadioReceiverNetwork& network, int count)
{
    for (int i = 0; i < count; ++i) {
        auto* receiver = new CRadioReceiver(i + 1, 50);
        receiver->m_bMaster = i == 0 ? 1 : 0;
        receiver->m_bOnline = 1;
        network.AddReceiver(receiver);
    }
}

bool Shown(const CRealTimeToolRax21Dlg& tool, int id)
{
    const QWidget* control = tool.GetDlgItem(id);
    return control != nullptr && control->isVisible();
}

// One logger under three receivers: the network area is as wide as the
// receivers need and the panel keeps its width, centred in it. Closing the
// area lifts the panels and gives them their short form.
TEST_F(Rax21ToolTest, TheLayoutFitsTheReceiversAndTheLoggers)
{
    const int panelWidth = tool.GetPanel(0)->width();
    AddReceivers(network, 3);
    tool.RebuildReceiverMimics();
    const int required = tool.GetNetworkMimic()->GetRequiredWidth(3, false) + 3;
    const int area = std::max(required, panelWidth);
    EXPECT_EQ(tool.GetNetworkMimic()->width(), area);
    EXPECT_EQ(tool.GetPanel(0)->width(), std::max(panelWidth, static_cast<int>(required * 0.55)));
    const QRect panel = tool.GetPanel(0)->geometry();
    const QRect strip = tool.GetNetworkMimic()->geometry();
    EXPECT_LE(std::abs((panel.left() - strip.left()) - (strip.right() - panel.right())), 1) << "centred";
    EXPECT_TRUE(Shown(tool, CRealTimeToolRax21Dlg::IDC_BEEP));
    EXPECT_FALSE(Shown(tool, CRealTimeToolRax21Dlg::IDC_CLOCK)) << "the clock only with several loggers";
    EXPECT_GE(tool.width(), strip.right());

    const int top = panel.top();
    tool.OnToggleNetwork();
    EXPECT_FALSE(tool.GetNetworkMimic()->isVisible());
    EXPECT_FALSE(Shown(tool, CRealTimeToolRax21Dlg::IDC_BEEP));
    EXPECT_LT(tool.GetPanel(0)->y(), top);
    EXPECT_EQ(tool.GetPanel(0)->m_bFullForm, 0);
    EXPECT_EQ(tool.GetPanel(0)->m_bRow3Enabled, 1);
    tool.OnToggleNetwork();
    EXPECT_EQ(tool.GetPanel(0)->y(), top);

    // Three loggers stand side by side and bring the clock; without the
    // receivers the network button goes and row 3 is off.
    tool.AddLogger(22);
    tool.AddLogger(23);
    EXPECT_TRUE(tool.GetPanel(2)->isVisible());
    EXPECT_EQ(tool.GetPanel(2)->x() - tool.GetPanel(1)->x(), tool.GetPanel(1)->x() - tool.GetPanel(0)->x());
    EXPECT_GE(tool.width(), tool.GetPanel(2)->geometry().right());
    EXPECT_TRUE(Shown(tool, CRealTimeToolRax21Dlg::IDC_CLOCK));
    tool.m_bNetworkMode = 0;
    tool.RecalcLayout();
    EXPECT_FALSE(Shown(tool, CRealTimeToolRax21Dlg::IDC_TOGGLE_NETWORK));
    EXPECT_EQ(tool.GetPanel(0)->m_bRow3Enabled, 0);
    EXPECT_EQ(tool.GetPanel(0)->m_bFullForm, 1);
    EXPECT_EQ(tool.m_bNetworkExpanded, 0);
}

// A single logger's panel is narrower than the button row: the window
// widens so that every button stands whole inside it, beside the others.
TEST_F(Rax21ToolTest, TheButtonRowFitsTheWindowOfOneLogger)
{
    for (const bool networkMode : {true, false}) {
        tool.m_bNetworkMode = networkMode ? 1 : 0;
        tool.RecalcLayout();
        const QRect help = tool.GetDlgItem(CRealTimeToolRax21Dlg::IDC_HELP)->geometry();
        const QRect close = tool.GetDlgItem(CRealTimeToolRax21Dlg::IDC_CLOSE)->geometry();
        const QRect toggle = tool.GetDlgItem(CRealTimeToolRax21Dlg::IDC_TOGGLE_NETWORK)->geometry();
        EXPECT_LE(help.right(), tool.width()) << networkMode;
        EXPECT_LT(close.right(), help.left()) << networkMode;
        EXPECT_GE(close.left(), 0) << networkMode;
        if (networkMode) {
            EXPECT_LT(toggle.right(), close.left());
            EXPECT_GE(toggle.left(), 0);
        }
    }
}

// A change made while the tool was minimised shows once the window menu
// restores it; other state changes leave the layout alone.
TEST_F(Rax21ToolTest, RestoringTheMinimisedToolLaysItOutAgain)
{
    ASSERT_TRUE(Shown(tool, CRealTimeToolRax21Dlg::IDC_TOGGLE_NETWORK));
    tool.m_bNetworkMode = 0;
    QWindowStateChangeEvent maximised(Qt::WindowNoState);
    QApplication::sendEvent(&tool, &maximised);
    EXPECT_TRUE(Shown(tool, CRealTimeToolRax21Dlg::IDC_TOGGLE_NETWORK)) << "not a restore";
    QWindowStateChangeEvent restored(Qt::WindowMinimized);
    QApplication::sendEvent(&tool, &restored);
    EXPECT_FALSE(Shown(tool, CRealTimeToolRax21Dlg::IDC_TOGGLE_NETWORK));
    EXPECT_EQ(tool.m_bNetworkExpanded, 0);
}

TEST_F(Rax21ToolTest, TheOnlyReceiverCannotBeRemoved)
{
    AddReceivers(network, 2);
    tool.RebuildReceiverMimics();
    tool.RemoveReceiverAt(5);
    EXPECT_EQ(network.GetReceiverCount(), 2);
    tool.RemoveReceiverAt(1);
    EXPECT_EQ(network.GetReceiverCount(), 1);
    ASSERT_EQ(tool.GetNetworkMimic()->GetMimicCount(), 1);
    EXPECT_EQ(tool.GetNetworkMimic()->GetMimic(0)->m_bSelectable, 0);
    tool.RemoveReceiverAt(0);
    EXPECT_EQ(network.GetReceiverCount(), 1);
    EXPECT_EQ(tool.GetNetworkMimic()->GetMimicCount(), 1);
}

// Each panel's data-received button shows its tick and is as wide as the
// tick and the padding, so that it can be seen and pressed; the clock
// stands beside its time as a picture.
TEST_F(Rax21ToolTest, ThePanelsDataButtonAndTheClockShowTheirPictures)
{
    tool.SetLoggerId(1, 22);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        CLoggerInfoMimic* panel = tool.GetPanel(i);
        ASSERT_NE(panel->GetDataButton(), nullptr);
        EXPECT_FALSE(panel->GetDataButton()->icon().isNull());
        EXPECT_EQ(panel->m_nButtonWidth, 10 + 6) << "the picture and the list's second number";
        panel->grab();
        EXPECT_EQ(panel->GetDataButton()->size(), QSize(20, 14));
    }
    const auto* clock = static_cast<QLabel*>(tool.GetDlgItem(CRealTimeToolRax21Dlg::IDC_CLOCK_PICTURE));
    ASSERT_NE(clock, nullptr);
    EXPECT_FALSE(clock->pixmap(Qt::ReturnByValue).isNull());
}

// A logger heard no more: once its interval and half a second have passed,
// its next packet is late rather than due, and its share received loses the
// tick; a share with packets missed has none either, whatever its rounding,
// until the user acknowledges what came.
TEST_F(Rax21ToolTest, ALoggerUnheardIsShownLateAndItsShareLosesTheTick)
{
    tool.SetLoggerInterval(100, 21);
    status.CountReceivedPackets(50);
    Status(1);
    CLoggerInfoMimic* panel = tool.GetPanel(0);
    const QImage tick = panel->GetDataButton()->icon().pixmap(10, 10).toImage();
    EXPECT_EQ(panel->m_strRow6Value.str(), "100%");
    EXPECT_EQ(panel->m_bRow6Warning, 0);
    tool.UpdateCountdowns();
    EXPECT_EQ(panel->m_strRow5Value.str(), units.FormatTime(100)) << "heard: the next is due";

    AdvanceSeconds(1);
    tool.UpdateCountdowns();
    EXPECT_EQ(panel->m_strRow5Value.str(), "Late");
    EXPECT_EQ(panel->m_strRow6Value.str(), "100%");
    EXPECT_EQ(panel->m_bRow6Warning, 1) << "a packet is missing";
    EXPECT_NE(panel->GetDataButton()->icon().pixmap(10, 10).toImage(), tick);

    // Heard again, with one of 200 packets missed: 99%, still without the tick.
    status.CountReceivedPackets(150);
    status.AddMissedPackets(1);
    Status(2);
    EXPECT_EQ(panel->m_strRow5Value.str(), units.FormatTime(100)) << "due again";
    EXPECT_EQ(panel->m_strRow6Value.str(), "99%");
    EXPECT_EQ(panel->m_bRow6Warning, 1);
    tool.OnDataReceivedPressed(panel);
    EXPECT_EQ(panel->m_strRow6Value.str(), "100%");
    EXPECT_EQ(panel->m_bRow6Warning, 0);
    EXPECT_EQ(panel->GetDataButton()->icon().pixmap(10, 10).toImage(), tick);
    Status(3);
    EXPECT_EQ(panel->m_bRow6Warning, 0) << "the counts start afresh";
}

// The live session gives a logger up before the countdown's next tick: its
// panel says at once that the next packet is late and the share lacks it,
// never "No data since" above a countdown; heard again, it is due again.
TEST_F(Rax21ToolTest, ALoggerMarkedSilentIsLateBeforeTheCountdownsNextTick)
{
    tool.SetLoggerInterval(1000, 21);
    status.CountReceivedPackets(50);
    Status(1);
    CLoggerInfoMimic* panel = tool.GetPanel(0);
    tool.UpdateCountdowns();
    ASSERT_EQ(panel->m_strRow5Value.str(), units.FormatTime(1000));
    tool.SetLoggerSilent(21, true, "No data since 10:00:00");
    EXPECT_EQ(panel->m_strRow5Value.str(), "Late");
    EXPECT_EQ(panel->m_bRow6Warning, 1);
    tool.UpdateCountdowns();
    EXPECT_EQ(panel->m_strRow5Value.str(), "Late") << "the tick keeps it late";
    Status(2);
    tool.SetLoggerSilent(21, false, CString());
    EXPECT_EQ(panel->m_strRow5Value.str(), units.FormatTime(1000));
}

// The desktop's type enlarged: every label and value of a panel stands
// whole in its column, a six-digit serial number too, the rows are as high
// as the type, and the buttons, captions and clock are as large as their
// texts and inside the window.
TEST(Rax21ToolText, TheEnlargedTypeFitsThePanelsAndTheButtons)
{
    QApplication& app = kalvix::ui::test::App();
    const QFont desktop = QApplication::font();
    const CScopedStringTable texts{{{5469, "0,6"}, {877, "Logger"}, {879, "Battery"}, {880, "Internal temperature"},
                                    {882, "Frequency (MHz)"}, {884, "Sequence number"}, {886, "Next packet in"},
                                    {39307, "Received"}, {1547, " (%)"}, {890, "Last packet"}, {41564, "Close"},
                                    {41563, "Help"}, {335, "Fewer receivers"}, {41561, "Receiver network"},
                                    {41562, "Loggers"}, {41560, "Beep at every packet"}}};
    int ordinaryWidth = 0;
    for (const int pixels : {0, 26}) {
        SCOPED_TRACE(pixels);
        QFont enlarged = desktop;
        if (pixels > 0)
            enlarged.setPixelSize(pixels);
        QApplication::setFont(enlarged);
        g_now = COleDateTime(2026, 12, 19, 10, 0, 0);
        CUnitsFormatter units;
        CRadioReceiverNetwork network;
        CRealTimeToolRax21Dlg tool{&units, &network};
        tool.m_nowSource = TestNow;
        tool.EnsureInitialised();
        tool.show();
        tool.SetLoggerId(0, 21);
        tool.SetLoggerName("Logger 123456", 21);
        tool.AddLogger(22);
        tool.SetLoggerName("Logger 7", 22);
        CTelemetryStatus status;
        for (const std::uint16_t logger : {21, 22}) {
            status.SetTransmitter(logger);
            status.SetPacketState(0);
            status.SetDisplayFlags(0x3);
            status.SetBatteryLevel(100);
            status.SetInternalTemperature(CDegreesC(125.5, kUnitCelsius));
            status.SetSequenceId(123456);
            tool.UpdateLoggerStatus(&status, false);
        }
        tool.UpdateClock();
        QApplication::processEvents();
        for (int i = 0; i < tool.GetLoggerCount(); ++i) {
            CLoggerInfoMimic* panel = tool.GetPanel(i);
            panel->grab();
            ASSERT_NE(panel->m_pFont, nullptr);
            const QFontMetrics metrics(panel->m_pFont->ToQFont());
            const auto width = [&metrics](const CString& text) { return metrics.horizontalAdvance(text.GetString()); };
            EXPECT_EQ(panel->m_strHeaderValue.str(), i == 0 ? "Logger 123456" : "Logger 7") << "the name whole";
            EXPECT_GE(panel->GetRowHeight(), metrics.height());
            const int valueLeft = panel->GetTimeValueRect().left();
            for (const CString* label : {&panel->m_strHeaderLabel, &panel->m_strRow1Label, &panel->m_strRow2Label,
                                         &panel->m_strRow4Label, &panel->m_strRow5Label, &panel->m_strRow6Label})
                EXPECT_LE(22 + width(*label), valueLeft) << label->str();
            for (const CString* value : {&panel->m_strHeaderValue, &panel->m_strRow1Value, &panel->m_strRow2Value,
                                         &panel->m_strRow4Value, &panel->m_strRow5Value})
                EXPECT_LE(valueLeft + width(*value), panel->width()) << value->str();
            EXPECT_LE(panel->GetDataButton()->geometry().right(), panel->width());
            EXPECT_GE(panel->GetDataButton()->x(), valueLeft + width("100%"));
            EXPECT_LE(panel->geometry().right(), tool.width());
        }
        if (pixels == 0)
            ordinaryWidth = tool.GetPanel(0)->width();
        else
            EXPECT_GT(tool.GetPanel(0)->width(), ordinaryWidth) << "a bigger window for bigger type";
        for (const int id : {CRealTimeToolRax21Dlg::IDC_HELP, CRealTimeToolRax21Dlg::IDC_CLOSE,
                             CRealTimeToolRax21Dlg::IDC_TOGGLE_NETWORK, CRealTimeToolRax21Dlg::IDC_LOGGERS_CAPTION,
                             CRealTimeToolRax21Dlg::IDC_CLOCK}) {
            const QWidget* control = tool.GetDlgItem(id);
            ASSERT_NE(control, nullptr) << id;
            EXPECT_GE(control->width(), control->sizeHint().width()) << id;
            EXPECT_GE(control->height(), control->sizeHint().height()) << id;
            EXPECT_TRUE(tool.rect().contains(control->geometry())) << id;
        }
        EXPECT_LT(tool.GetDlgItem(CRealTimeToolRax21Dlg::IDC_CLOCK)->geometry().right(),
                  tool.GetDlgItem(CRealTimeToolRax21Dlg::IDC_TOGGLE_NETWORK)->x())
            << "the clock beside the buttons";
    }
    QApplication::setFont(desktop);
    (void)app;
}

TEST_F(Rax21ToolTest, TheClockChangesWithTheMinuteAndCloseHidesTheTool)
{
    ASSERT_NE(tool.GetDlgItem(CRealTimeToolRax21Dlg::IDC_CLOCK), nullptr);
    const auto text = [this] { return static_cast<QLabel*>(tool.GetDlgItem(CRealTimeToolRax21Dlg::IDC_CLOCK))->text(); };
    tool.UpdateClock();
    EXPECT_EQ(text(), QStringLiteral("10:00"));
    g_now = COleDateTime(2026, 12, 19, 10, 0, 59);
    tool.UpdateClock();
    EXPECT_EQ(text(), QStringLiteral("10:00"));
    g_now = COleDateTime(2026, 12, 19, 10, 1, 0);
    tool.UpdateClock();
    EXPECT_EQ(text(), QStringLiteral("10:01"));
    // A twelve-hour clock writes the time of day its own way.
    const CUnitsFormatter twelveHour(CLocaleSettings::UnitedStates());
    CRealTimeToolRax21Dlg american{&twelveHour, &network};
    american.m_nowSource = TestNow;
    g_now = COleDateTime(2026, 12, 19, 14, 5, 0);
    american.EnsureInitialised();
    american.UpdateClock();
    const auto* clock = static_cast<QLabel*>(american.GetDlgItem(CRealTimeToolRax21Dlg::IDC_CLOCK));
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->text(), QStringLiteral("2:05PM"));

    int closed = 0;
    tool.m_onClosed = [&closed] { ++closed; };
    tool.OnClose();
    EXPECT_FALSE(tool.isVisible());
    EXPECT_EQ(closed, 1);
}

}  // namespace real_time_tool_rax21_dlg_test

namespace real_time_tool_rax21_dlg_test {

// With diagnostics the receiver's picture shows its signal and frequency
// correction and turns red outside the band's tolerance; a channel offset
// with tenths of a kHz shows the frequency with a fourth decimal.
TEST_F(Rax21ToolTest, DiagnosticsLinesAndTheFrequencyDecimals)
{
    auto* receiver = new CRadioReceiver(1, 50);
    receiver->m_bMaster = 1;
    receiver->m_bOnline = 1;
    receiver->SetBand(30);
    receiver->SetBaseFrequency(434.0);
    receiver->SetFrequencyOffset(0.0125);
    network.AddReceiver(receiver);
    tool.m_bDiagnostics = 1;
    tool.RebuildReceiverMimics();
    EXPECT_EQ(tool.GetFrequencyDecimals(), 4);
    const struct { unsigned char afc; const char* line; int alarm; } corrections[] = {
        {0x01, "rssi:0 afc:1", 0}, {0x10, "rssi:0 afc:10", 1}};
    for (const auto& c : corrections) {
        receiver->m_byAfc = c.afc;
        tool.UpdateReceiver(receiver, 0, false);
        const CReceiverMimic* mimic = tool.GetNetworkMimic()->GetMimic(0);
        ASSERT_GE(mimic->m_textLines.size(), 2u);
        EXPECT_EQ(mimic->m_textLines[0].str(), c.line);
        EXPECT_EQ(mimic->m_bAlarm, c.alarm) << int(c.afc);
    }
    receiver->SetFrequencyOffset(0.025);
    tool.RebuildReceiverMimics();
    EXPECT_EQ(tool.GetFrequencyDecimals(), 3) << "whole kHz";
}

}  // namespace real_time_tool_rax21_dlg_test
