// The one-logger live window: the bars' texts, the statistics, the beep,
// the packet list and where readings land.
#include "kalvix/comms/ui/live/real_time_tool_dlg.h"

#include "grid/grid.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/controls/ui/displays/real_time_control_bank.h"
#include "kalvix/controls/ui/displays/real_time_led_control.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_real_time_bar_graph.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/afx/gdi_types.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>

#include <string>

namespace real_time_tool_dlg_test {

class RealTimeToolTest : public ::testing::Test
{
protected:
    RealTimeToolTest()
    {
        tool.EnsureInitialised();
        tool.show();
    }
    void Good(CTelemetryStatus& status, long sequence)
    {
        status.SetPacketState(0);
        status.SetDisplayFlags(0x3);
        status.SetSequenceId(sequence);
        tool.UpdateTelemetryStatus(nullptr, &status);
    }

    QApplication& app = kalvix::ui::test::App();
    CScopedStringTable texts{{{2455, "low"}, {2454, "charging"}, {2456, "%d/%d %d%%"}, {2457, "OK"}}};
    kalvix::ui::CScopedToneHandler tones{[this](UINT, UINT) { ++beeps; }};
    int beeps = 0;
    CUnitsFormatter units;
    CRealTimeToolDlg tool{&units};
};

TEST_F(RealTimeToolTest, BatteryMemoryAndMissedShareTexts)
{
    const struct { int level; const char* text; double value; } batteries[] = {
        {57, "57 %", 57}, {-5, "low", 100}, {-3, "charging", 100}, {-1, "100 %", 100}, {-10, "100 %", 100}};
    for (const auto& b : batteries) {
        double value = 0;
        EXPECT_EQ(CRealTimeToolDlg::BatteryText(b.level, 0, value).str(), b.text) << b.level;
        EXPECT_EQ(value, b.value) << b.level;
    }
    const struct { long missed, expected; int percent; } shares[] = {
        {0, 0, 0}, {3, 200, 1}, {1, 0, 1}, {500, 100, 100}, {20, 100, 20}};
    for (const auto& s : shares)
        EXPECT_EQ(CRealTimeToolDlg::MissedPercent(s.missed, s.expected), s.percent) << s.missed << "/" << s.expected;

    tool.SetSingleLogger(3, 1000);
    CTelemetryStatus status;
    status.SetMemoryUsed(-1);
    status.SetBatteryLevel(57);
    Good(status, 9);
    CString text;
    double value = 0;
    tool.GetMemoryBar()->GetValue(text, value);
    EXPECT_EQ(text.str(), "0 %");
    tool.GetBatteryBar()->GetValue(text, value);
    EXPECT_EQ(text.str(), "57 %");
    EXPECT_EQ(tool.GetSequenceDisplay()->GetText().str(), "9");

    // Bit 1 of the display flags carries the status part, bit 0 the
    // readings: a status on a changed radio byte (flags 1) leaves the bars
    // and still lists its packet; one without readings (2) lists nothing.
    tool.ToggleLayout();   // the list shows in the full layout
    const struct { unsigned char flags; int battery; const char* shown; int rows; } parts[] = {
        {1, 30, "57 %", 1}, {2, 31, "31 %", 0}, {3, 32, "32 %", 1}};
    for (const auto& p : parts) {
        const int rows = tool.GetPacketRows();
        status.SetBatteryLevel(p.battery);
        status.SetDisplayFlags(p.flags);
        tool.UpdateTelemetryStatus(nullptr, &status);
        tool.GetBatteryBar()->GetValue(text, value);
        EXPECT_EQ(text.str(), p.shown) << int(p.flags);
        EXPECT_EQ(tool.GetPacketRows() - rows, p.rows) << int(p.flags);
    }
}

// The tool's type is the desktop's: the language pack's heights scale it
// (its ordinary 10 is the desktop's own size; a height outside its range
// falls back to 10), a face it names replaces the desktop's, and the logger
// combo box and the packet list take the options' grid font when the
// options ask for it.
TEST(RealTimeToolFonts, HeightsAndFacesComeFromThePackOrTheOptions)
{
    struct Case {
        const char* name;
        const char* normalHeight;
        int gridFlag;
        int normal;
        int combo;
    };
    const Case cases[] = {
        {"heights from the pack", "9", 0, 9, 16},
        {"a height out of range", "30", 0, 10, 16},
        {"the options' grid font", "12", 1, 12, 13},
    };
    QApplication& app = kalvix::ui::test::App();
    static_cast<void>(app);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScopedStringTable texts{{{168, c.normalHeight}, {24140, "16"}, {33937, "Courier"}, {510, "Verdana"}}};
        CGlobalOptions options;
        options.SetGridFontFlag(c.gridFlag);
        options.SetGridFontHeight(13);
        CFakeAppServices services;
        services.options = &options;
        const int gridFlag = c.gridFlag;
        SetGridFontSettingsSource([gridFlag](int& f, int& h) {
            f = gridFlag;
            h = -16;
            return true;
        });
        CUnitsFormatter units;
        CRealTimeToolDlg tool{&units};
        tool.EnsureInitialised();
        CGXFont list;
        const bool listGiven = tool.GetPacketList()->GetFont(list) && list.GetFaceName() == CString("Verdana");
        EXPECT_EQ(listGiven, c.gridFlag == 1) << "the packet list";
        LOGFONT bar{};
        ASSERT_NE(tool.GetTemperatureBar()->GetFont(), nullptr);
        ASSERT_GT(tool.GetTemperatureBar()->GetFont()->GetLogFont(&bar), 0);
        const int desktop = QFontMetrics(QApplication::font()).height();
        const auto scaled = [desktop](int height) { return (desktop * height + 5) / 10; };
        EXPECT_EQ(bar.lfHeight, scaled(c.normal));
        EXPECT_EQ(std::string(bar.lfFaceName), "Verdana");
        EXPECT_EQ(tool.GetLoggerCombo()->font().family().toStdString(), "Courier");
        CFont combo;
        combo.CreateFont(c.gridFlag ? c.combo : scaled(c.combo), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, FF_SWISS,
                         "Courier");
        EXPECT_EQ(tool.GetLoggerCombo()->font().pixelSize(), combo.ToQFont().pixelSize());
    }
    SetGridFontSettingsSource({});
    // The pack's own ordinary height and face: the desktop's type itself.
    CScopedStringTable texts{{{168, "10"}, {510, "Arial"}}};
    CUnitsFormatter units;
    CRealTimeToolDlg tool{&units};
    tool.EnsureInitialised();
    LOGFONT bar{};
    ASSERT_GT(tool.GetTemperatureBar()->GetFont()->GetLogFont(&bar), 0);
    EXPECT_EQ(bar.lfHeight, QFontMetrics(QApplication::font()).height());
    EXPECT_EQ(std::string(bar.lfFaceName), QApplication::font().family().toStdString());
}

TEST_F(RealTimeToolTest, TheBeepFollowsTheInterval)
{
    const struct { long long interval; std::vector<int> beepsAfter; } cases[] = {
        {500, {0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3}},
        {2000, {1, 2, 3, 4}},
        {0, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        CRealTimeToolDlg fresh(&units);
        fresh.EnsureInitialised();
        fresh.show();
        fresh.SetSingleLogger(2, c.interval);
        fresh.findChild<QCheckBox*>()->setChecked(true);
        beeps = 0;
        CTelemetryStatus status;
        status.SetPacketState(0);
        status.SetDisplayFlags(0x3);
        for (std::size_t i = 0; i < c.beepsAfter.size(); ++i) {
            fresh.UpdateTelemetryStatus(nullptr, &status);
            EXPECT_EQ(beeps, c.beepsAfter[i]) << c.interval << " packet " << i + 1;
        }
    }
}

TEST_F(RealTimeToolTest, TheListKeepsTheTenNewestPacketsAndStopsWhilePaused)
{
    tool.ToggleLayout();   // the list shows in the full layout
    tool.SetSingleLogger(2, 1000);
    CTelemetryStatus status;
    for (int s = 1; s <= 11; ++s)
        Good(status, s);
    EXPECT_EQ(tool.GetPacketRows(), 10);
    EXPECT_EQ(tool.GetPacketList()->GetCellCStringValue(1, 1).str(), "2");
    EXPECT_EQ(tool.GetPacketList()->GetCellCStringValue(10, 1).str(), "11");
    tool.TogglePause();
    Good(status, 12);
    EXPECT_EQ(tool.GetPacketList()->GetCellCStringValue(10, 1).str(), "11");
    EXPECT_EQ(tool.GetSequenceDisplay()->GetText().str(), "12") << "the statuses go on";
}

TEST_F(RealTimeToolTest, MaskedReadingsLandOnTheirProbesAndAtMostTwentyLedsAreMade)
{
    EXPECT_EQ(CRealTimeToolDlg::MaskPositions(0b101, 2), (std::vector<int>{0, 2}));
    EXPECT_TRUE(CRealTimeToolDlg::MaskPositions((1u << 22) | (1u << 23), 2).empty());
    tool.SetSingleLogger(25, 1000);
    EXPECT_EQ(tool.GetBank()->GetControlCount(), 20);

    CTelemetryStatus status;
    Good(status, 1);
    CLoggerDataPacket packet;
    packet.m_Header.SetReadingLayout(CPacketHeader::kLayoutParallel);
    packet.m_Header.m_ParallelData.resize(1);
    packet.m_Header.m_ParallelData[0].m_dwMaskLow = 0b101;
    packet.m_Readings.AddReading(100.0);
    packet.m_Readings.AddReading(200.0);
    ASSERT_EQ(tool.AddReadings(nullptr, &packet), 1);
    CString text;
    double value = 0;
    tool.GetBank()->GetControl(0)->GetValue(text, value);
    EXPECT_EQ(value, 100.0);
    tool.GetBank()->GetControl(2)->GetValue(text, value);
    EXPECT_EQ(value, 200.0);
    tool.GetBank()->GetControl(1)->GetValue(text, value);
    EXPECT_EQ(value, 0.0);

    // A faulty status holds the readings back.
    status.SetPacketState(1);
    tool.UpdateTelemetryStatus(nullptr, &status);
    EXPECT_EQ(tool.AddReadings(nullptr, &packet), 0);
}

}  // namespace real_time_tool_dlg_test

namespace real_time_tool_dlg_test {

TEST_F(RealTimeToolTest, TheTemperatureBarFollowsTheLoggerTypeAndItsOwnLimit)
{
    const struct { int type, variant; double limit, maximum, alarm, warning; } cases[] = {
        {10, 0, 0, 85, 75, 65}, {15, 1, 0, 85, 75, 65}, {15, 15, 0, 115, 100, 80}, {9, 0, 0, 115, 100, 80},
        {15, 15, 120, 120, 100, 80}, {19, 0, 0, 70, 60, 50},
    };
    for (const auto& c : cases) {
        tool.SetMaxInternalTemperature(c.limit);
        tool.SetInternalTemperatureLimits(c.type, c.variant);
        EXPECT_EQ(tool.GetTemperatureBar()->GetMaximum(), c.maximum) << c.type << "/" << c.variant;
        EXPECT_EQ(tool.GetTemperatureBar()->GetAlarmLevel(), c.alarm) << c.type << "/" << c.variant;
        EXPECT_EQ(tool.GetTemperatureBar()->GetWarningLevel(), c.warning) << c.type << "/" << c.variant;
    }
}

}  // namespace real_time_tool_dlg_test

namespace real_time_tool_dlg_test {

// The humidity probe (the logger's last) is computed from its reference
// readings of the same packet; for the second logger of a set whose probes
// are numbered on from the first one's, the logger's channels are found by
// their numbers in the set (its humidity channel is probe 5, not 3).
TEST_F(RealTimeToolTest, HumidityIsComputedFromTheReferenceReadingsOfTheSamePacket)
{
    for (const bool secondLogger : {false, true}) {
        SCOPED_TRACE(secondLogger ? "the set's second logger, renumbered" : "one logger");
        const int firstProbes = secondLogger ? 2 : 3;
        std::unique_ptr<CVekfile> run = MakeSampleRun(firstProbes, 1, [](int, int) { return 20.0; }, false);
        run->m_nOrdinaryChannels = firstProbes;
        run->SetLoggerNumber(1);
        CVekfile* logger = run.get();
        if (secondLogger) {
            CVekfile* member = MakeSampleRun(3, 1, [](int, int) { return 20.0; }, false).release();
            member->m_bMultiLogger = 1;
            member->m_nOrdinaryChannels = 3;
            member->SetLoggerNumber(2);
            run->AddOverlay(member);
            CVekfile::OffsetAllProbeNumbers(run.get(), false);
            ASSERT_EQ(member->GetProbeResult(2)->GetProbeNumber(), 5);
            logger = member;
        }
        logger->GetProbeResult(2)->SetMeasurementType(3);
        logger->SetHumidityCompanionProbe(logger->GetProbeResult(0)->GetProbeNumber());
        tool.SetSingleLogger(3, 1000);
        tool.RebuildLoggerList(run.get());
        if (secondLogger)
            tool.GetLoggerCombo()->setCurrentIndex(1);
        ASSERT_EQ(tool.GetSelectedLogger(), logger->GetLoggerNumber());
        CTelemetryStatus status;
        Good(status, 1);
        CLoggerDataPacket packet;
        for (double reading : {18.0, 25.0, 50.0})
            packet.m_Readings.AddReading(reading);
        ASSERT_EQ(tool.AddReadings(logger, &packet), 1);
        CString text;
        double value = 0;
        tool.GetBank()->GetControl(2)->GetValue(text, value);
        EXPECT_EQ(text.str(), units.FormatHumidity(50.0, 25.0, false, 0, 18.0, false, 0));
    }
}

}  // namespace real_time_tool_dlg_test

namespace real_time_tool_dlg_test {

bool Shown(const CRealTimeToolDlg& tool, int id)
{
    const QWidget* control = tool.GetDlgItem(id);
    return control != nullptr && control->isVisible();
}

// The tool opens compact: the bars show digits only, the list is hidden and
// collects nothing; the full layout shows the rows of before.
TEST_F(RealTimeToolTest, TheCompactLayoutHidesTheListAndTheFullOneBringsItBack)
{
    ASSERT_TRUE(tool.IsCompactLayout());
    EXPECT_FALSE(tool.GetPacketList()->isVisible());
    EXPECT_EQ(tool.GetBatteryBar()->m_bShowBar, 0);
    EXPECT_TRUE(Shown(tool, 4756));
    EXPECT_FALSE(Shown(tool, 4753));
    EXPECT_FALSE(Shown(tool, CRealTimeToolDlg::IDC_STATISTICS_CAPTION));
    tool.SetSingleLogger(2, 1000);
    CTelemetryStatus status;
    Good(status, 1);
    EXPECT_EQ(tool.GetPacketRows(), 0) << "no rows while compact";

    tool.ToggleLayout();
    EXPECT_TRUE(tool.GetPacketList()->isVisible());
    EXPECT_EQ(tool.GetBatteryBar()->m_bShowBar, 1);
    EXPECT_TRUE(Shown(tool, 4753));
    EXPECT_FALSE(Shown(tool, 4756));
    Good(status, 2);
    Good(status, 3);
    ASSERT_EQ(tool.GetPacketRows(), 2);
    tool.ToggleLayout();
    Good(status, 4);
    tool.ToggleLayout();
    EXPECT_EQ(tool.GetPacketRows(), 2);
    EXPECT_EQ(tool.GetPacketList()->GetCellCStringValue(2, 1).str(), "3");
}

// Several loggers live: the combo lists the run and the members of its set
// (another overlay is left out), the selection decides which logger's
// packets are shown, and the correction marks follow the shown logger.
TEST_F(RealTimeToolTest, TheLoggerComboPicksTheShownLoggerOfAMultiLoggerRun)
{
    std::unique_ptr<CVekfile> run = MakeSampleRun(3, 4, [](int, int) { return 20.0; }, false);
    run->SetLoggerNumber(1);
    CVekfile* member = MakeSampleRun(5, 4, [](int, int) { return 30.0; }, false).release();
    member->m_bMultiLogger = 1;
    member->SetLoggerNumber(2);
    CVekfile* other = MakeSampleRun(1, 4, [](int, int) { return 40.0; }, false).release();
    run->AddOverlay(other);
    run->AddOverlay(member);

    tool.SetSingleLogger(3, 1000);
    EXPECT_FALSE(tool.GetLoggerCombo()->isVisible()) << "one logger, no choice";
    tool.RebuildLoggerList(run.get());
    ASSERT_EQ(tool.GetLoggerCount(), 2);
    EXPECT_TRUE(tool.GetLoggerCombo()->isVisible());
    EXPECT_EQ(tool.GetLoggerCombo()->count(), 2);
    EXPECT_EQ(tool.GetBank()->GetControlCount(), 3);

    tool.GetLoggerCombo()->setCurrentIndex(1);
    EXPECT_EQ(tool.GetSelectedLogger(), 2);
    EXPECT_EQ(tool.GetBank()->GetControlCount(), 5);
    CTelemetryStatus status;
    status.SetPacketState(0);
    status.SetDisplayFlags(0x3);
    status.SetSequenceId(8);
    EXPECT_EQ(tool.UpdateTelemetryStatus(run.get(), &status), 0) << "not the shown logger";
    EXPECT_EQ(tool.UpdateTelemetryStatus(member, &status), 1);
    EXPECT_EQ(tool.GetSequenceDisplay()->GetText().str(), "8");

    tool.SetCorrectionFlag(run.get(), 1);
    EXPECT_FALSE(Shown(tool, CRealTimeToolDlg::IDC_CORRECTION1)) << "the other logger's correction";
    EXPECT_EQ(tool.GetCorrectionFlag(run.get()), 1);
    tool.SetCorrectionFlag(member, 1);
    EXPECT_TRUE(Shown(tool, CRealTimeToolDlg::IDC_CORRECTION1));
    tool.GetLoggerCombo()->setCurrentIndex(0);
    EXPECT_TRUE(Shown(tool, CRealTimeToolDlg::IDC_CORRECTION2)) << "the first logger is corrected too";

    // A rebuild keeps what the table learned and the selection.
    tool.SetIntervalPending(member, true);
    tool.GetLoggerCombo()->setCurrentIndex(1);
    tool.RebuildLoggerList(member);
    EXPECT_EQ(tool.GetSelectedLogger(), 2);
    EXPECT_TRUE(tool.IsIntervalPending(member));
    EXPECT_EQ(tool.GetCorrectionFlag(member), 1);

    // Asked to, the next paint rebuilds the table from the current run.
    CFakeAppServices services;
    services.currentRun = run.get();
    tool.SetSingleLogger(3, 1000);
    tool.RequestLoggerListRebuild();
    tool.grab();
    EXPECT_FALSE(tool.IsLoggerListRebuildPending());
    EXPECT_EQ(tool.GetLoggerCount(), 2);
}

// The reception graph runs at the logger's interval and receives a point
// per status with readings; repeats and slow loggers change its mode.
TEST_F(RealTimeToolTest, TheReceptionGraphFollowsTheIntervalAndTheStatuses)
{
    tool.SetSingleLogger(2, 0);
    ASSERT_NE(tool.GetGraph(), nullptr);
    EXPECT_FALSE(tool.GetGraph()->IsRunning()) << "no interval, no graph";
    tool.SetSampleInterval(nullptr, 1000, false);
    EXPECT_TRUE(tool.GetGraph()->IsRunning());
    EXPECT_EQ(tool.GetGraph()->GetPeriod().GetMilliseconds(), 1000);
    EXPECT_TRUE(tool.HasSampleInterval(nullptr));
    CTelemetryStatus status;
    Good(status, 1);
    status.SetDisplayFlags(0x2);
    tool.UpdateTelemetryStatus(nullptr, &status);
    EXPECT_EQ(tool.GetGraphPoints(), 1) << "only statuses with readings";

    // A newly received packet sets mode 1; a repeat leaves the mode to the
    // logger's type and interval (type 8 at 750 ms: 3).
    tool.SetSampleInterval(nullptr, 750, false);
    status.SetDisplayFlags(0x3);
    status.Track().loggerType = 8;
    status.SetPacketOrigin(CTelemetryStatus::kOriginRepeated);
    tool.UpdateTelemetryStatus(nullptr, &status);
    EXPECT_EQ(tool.GetGraphMode(), 3);
    status.SetPacketOrigin(CTelemetryStatus::kOriginReceived);
    tool.UpdateTelemetryStatus(nullptr, &status);
    EXPECT_EQ(tool.GetGraphMode(), 1);

    tool.hide();
    EXPECT_TRUE(tool.GetGraph()->IsPaused());
    tool.show();
    EXPECT_FALSE(tool.GetGraph()->IsPaused());
    tool.EndRealTimeMode();
    EXPECT_FALSE(tool.GetGraph()->IsRunning());

    const struct { bool fresh; int type; long long interval; int mode; } modes[] = {
        {true, 9, 20000, 1}, {false, 8, 750, 3}, {false, 12, 500, 2}, {false, 14, 499, 1}, {false, 9, 10000, 3},
        {false, 9, 1000, 2}, {false, 15, 3000, 2}, {false, 10, 2999, 1}, {false, 10, 0, 5}, {false, 3, 9000, 5},
    };
    for (const auto& m : modes)
        EXPECT_EQ(CRealTimeToolDlg::GraphModeFor(m.fresh, m.type, m.interval, 5), m.mode)
            << m.type << " at " << m.interval;
}

// The reception graph writes its numbers with the user's decimal separator.
TEST(RealTimeToolGraph, NumbersTakeTheUsersDecimalSeparator)
{
    kalvix::ui::test::App();
    for (const char separator : {',', '.'}) {
        CUnitsFormatter units;
        units.LoadLocaleSettings(separator == ',' ? CLocaleSettings::Germany() : CLocaleSettings::UnitedKingdom());
        CRealTimeToolDlg tool{&units};
        tool.EnsureInitialised();
        ASSERT_NE(tool.GetGraph(), nullptr);
        EXPECT_EQ(tool.GetGraph()->GetAxis(atBottom).FormatValue(0.5), std::string("0") + separator + "5");
    }
}

TEST_F(RealTimeToolTest, TypeLabelsAndTheStatisticsResetAtTheNextStatus)
{
    tool.SetSingleLogger(2, 1000);
    CTelemetryStatus status;
    for (const auto& [type, shown] : std::vector<std::pair<int, bool>>{{9, true}, {2, true}, {15, false}, {10, false}}) {
        status.Track().loggerType = type;
        Good(status, 1);
        EXPECT_EQ(Shown(tool, CRealTimeToolDlg::IDC_TYPE1), shown) << type;
    }
    status.AddExpectedPackets(200);
    status.AddMissedPackets(3);
    Good(status, 2);
    EXPECT_EQ(status.GetMissedPackets(), 3);
    tool.RequestStatisticsReset();
    Good(status, 3);
    EXPECT_EQ(status.GetMissedPackets(), 0) << "reset by the status after the request";
}

// The variant comes with the status (the condition code of the logger's
// frames): a mains-powered type 15 shows its type labels, a full battery
// bar with its own text whatever the battery level, and the 115 degrees
// scale, or the logger's own limit when it has one.
TEST_F(RealTimeToolTest, AStatusOfTheMainsPoweredVariantShowsItsBatteryTextAndTemperatureScale)
{
    CScopedStringTable mains{{{2455, "low"}, {2454, "charging"}, {2456, "%d/%d %d%%"}, {2457, "OK"}, {39308, "Mains powered"}}};
    tool.SetSingleLogger(2, 1000);
    struct Case {
        int variant;
        double limit;
        bool labels;
        const char* battery;
        double batteryValue, maximum, alarm, warning;
    };
    const Case cases[] = {
        {15, 0, true, "Mains powered", 100, 115, 100, 80},
        {15, 120, true, "Mains powered", 100, 120, 100, 80},
        {0, 0, false, "40 %", 40, 85, 75, 65},
    };
    long sequence = 1;
    for (const Case& c : cases) {
        CTelemetryStatus status;
        status.Track().loggerType = 15;
        status.SetCondition(c.variant);
        status.SetBatteryLevel(40);
        tool.SetMaxInternalTemperature(c.limit);
        Good(status, sequence++);
        EXPECT_EQ(Shown(tool, CRealTimeToolDlg::IDC_TYPE1), c.labels) << c.variant;
        CString text;
        double value = 0;
        tool.GetBatteryBar()->GetValue(text, value);
        EXPECT_EQ(text.str(), c.battery) << c.variant;
        EXPECT_EQ(value, c.batteryValue) << c.variant;
        EXPECT_EQ(tool.GetTemperatureBar()->GetMaximum(), c.maximum) << c.variant << "/" << c.limit;
        EXPECT_EQ(tool.GetTemperatureBar()->GetAlarmLevel(), c.alarm) << c.variant;
        EXPECT_EQ(tool.GetTemperatureBar()->GetWarningLevel(), c.warning) << c.variant;
    }
}

}  // namespace real_time_tool_dlg_test

namespace real_time_tool_dlg_test {

// Each reading is formatted by the measurement type of the run's probe with
// that channel's number; a channel the run has no probe for leaves its LED
// as it was, and a marker value shows the marker's text without moving the
// trend arrow.
TEST_F(RealTimeToolTest, ReadingsAreShownByTheirProbesMeasurementType)
{
    std::unique_ptr<CVekfile> run = MakeSampleRun(4, 1, [](int, int) { return 20.0; }, false);
    run->GetProbeResult(1)->SetMeasurementType(5);
    run->GetProbeResult(2)->SetMeasurementType(6);
    run->GetProbeResult(3)->SetProbeNumber(9);   // channel 4 has no probe
    tool.SetSingleLogger(4, 1000);
    ASSERT_EQ(run->GetLoggerNumber(), tool.GetSelectedLogger());
    CTelemetryStatus status;
    Good(status, 1);
    const auto send = [&](std::vector<double> readings) {
        CLoggerDataPacket packet;
        for (const double reading : readings)
            packet.m_Readings.AddReading(reading);
        ASSERT_EQ(tool.AddReadings(run.get(), &packet), 1);
    };
    const auto led = [&](int position) {
        CString text;
        double value = 0;
        tool.GetBank()->GetControl(position)->GetValue(text, value);
        return std::make_pair(text.str(), value);
    };
    send({21.5, 3.3, 12.0, 55.0});
    const struct { int position; std::string text; double value; } cases[] = {
        {0, units.FormatTemperature(21.5), 21.5},
        {1, units.FormatVoltage(3.3), 3.3},
        {2, units.FormatCurrent(12.0), 12.0},
        {3, units.FormatTemperature(0), 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(led(c.position).first, c.text) << c.position;
        EXPECT_EQ(led(c.position).second, c.value) << c.position;
    }

    const int trend = tool.GetBank()->GetControl(0)->GetTrendCode();
    send({kUnsetNotConnected});
    std::string marker;
    ASSERT_TRUE(units.GetSpecialValueText(kUnsetNotConnected, marker));
    EXPECT_EQ(led(0).first, marker);
    EXPECT_EQ(led(0).second, 21.5) << "the trend still goes by the last reading";
    EXPECT_EQ(tool.GetBank()->GetControl(0)->GetTrendCode(), trend);
}

// A count given for a run that has none yet is used whole: past twenty
// LEDs the bank scrolls, and every channel of an unmasked packet is shown.
TEST_F(RealTimeToolTest, AProbeCountGivenIsUsedWhole)
{
    std::unique_ptr<CVekfile> run = MakeSampleRun(25, 1, [](int, int) { return 20.0; }, false);
    tool.SetSingleLogger(0, 1000);
    ASSERT_FALSE(tool.HasProbeCount(run.get()));
    tool.SetProbeCount(run.get(), 25);
    ASSERT_EQ(tool.GetBank()->GetControlCount(), 25);
    EXPECT_EQ(tool.GetBank()->GetControl(24)->GetLabel().str(), "#25");
    CTelemetryStatus status;
    Good(status, 1);
    CLoggerDataPacket packet;
    for (int i = 0; i < 25; ++i)
        packet.m_Readings.AddReading(30.0 + i);
    ASSERT_EQ(tool.AddReadings(run.get(), &packet), 1);
    CString text;
    double value = 0;
    tool.GetBank()->GetControl(24)->GetValue(text, value);
    EXPECT_EQ(value, 54.0);
}

}  // namespace real_time_tool_dlg_test
