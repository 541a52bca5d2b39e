// The live alarm and alert pop-ups: one alarm at a time with the rest
// queued, the acknowledgement in the run's audit trail, the alert rows and
// the count-down that closes its window.
#include "kalvix/comms/ui/live/real_time_alarm_windows.h"
#include "kalvix/comms/ui/live/tests/live_alarm_fixture.h"

#include "grid/grid.h"
#include "kalvix/controls/ui/displays/alarm_text_displays.h"
#include "kalvix/foundation/tests/english_texts.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/tests/test_app.h"
#include "platform/win/clock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace real_time_alarm_windows_test {

using live_alarm_fixture::AlarmAcknowledgements;
using live_alarm_fixture::MakeLiveAlarm;

class RealTimeAlarmWindowsTest : public ::testing::Test
{
protected:
    RealTimeAlarmWindowsTest()
    {
        services.options = &options;
        services.unitsFormatter = &units;
        SRealTimeAlarmHost host;
        host.findRun = [this](int id) { return id == 7 ? run.get() : nullptr; };
        host.userName = [] { return CString("JO"); };
        queue.SetHost(host);
    }

    QApplication& app = kalvix::ui::test::App();
    kalvix::ui::CScopedBeepHandler beeps{[this](UINT type) { sounds.push_back(type); }};
    std::vector<UINT> sounds;
    CFakeAppServices services;
    CGlobalOptions options;
    CUnitsFormatter units;
    std::unique_ptr<CVekfile> run = MakeSampleRun(2, 10, [](int, int s) { return 20.0 + s; }, false);
    CRealTimeAlarmQueue queue{&units, nullptr};
};

TEST_F(RealTimeAlarmWindowsTest, AlarmsShowOneAtATimeAndAlertsWaitBehindThem)
{
    queue.RaiseRealTimeAlarms({MakeLiveAlarm(CAlarm::notifyAlarmWindow, "first"),
                               MakeLiveAlarm(CAlarm::notifyAlarmWindow, "second")},
                              run.get(), 7);
    ASSERT_NE(queue.GetAlarmWindow(), nullptr);
    EXPECT_EQ(queue.GetAlarmWindow()->GetAlarm()->GetText().str(), "first");
    EXPECT_EQ(queue.GetQueuedCount(), 1);
    EXPECT_EQ(sounds, std::vector<UINT>{MB_ICONWARNING});
    queue.RaiseRealTimeAlarms({MakeLiveAlarm(CAlarm::notifyAlertWindow, "alert")}, run.get(), 7);
    EXPECT_EQ(queue.GetAlertWindow(), nullptr) << "the alert waits while the alarm window is open";
    EXPECT_EQ(queue.GetQueuedCount(), 2);

    // OK acknowledges into the run's audit trail, once.
    queue.GetAlarmWindow()->OnOK();
    EXPECT_EQ(AlarmAcknowledgements(*run), 1);
    ASSERT_NE(queue.GetAlarmWindow(), nullptr);
    EXPECT_EQ(queue.GetAlarmWindow()->GetAlarm()->GetText().str(), "second");
    EXPECT_EQ(queue.GetQueuedCount(), 1);

    // Cancel writes nothing; the queued alert comes next.
    queue.GetAlarmWindow()->OnCancel();
    EXPECT_EQ(AlarmAcknowledgements(*run), 1);
    EXPECT_EQ(queue.GetAlarmWindow(), nullptr);
    ASSERT_NE(queue.GetAlertWindow(), nullptr);
    EXPECT_EQ(queue.GetAlertWindow()->GetAlertCount(), 1);
    // Further alerts join the open alert window's grid.
    queue.RaiseRealTimeAlarms({MakeLiveAlarm(CAlarm::notifyAlertWindow, "more")}, run.get(), 7);
    EXPECT_EQ(queue.GetAlertWindow()->GetAlertCount(), 2);
    EXPECT_EQ(queue.GetAlertWindow()->GetGrid()->GetRowCount(), 2u);
    // An alarm closes the alert window.
    queue.RaiseRealTimeAlarms({MakeLiveAlarm(CAlarm::notifyAlarmWindow, "third")}, run.get(), 7);
    EXPECT_EQ(queue.GetAlertWindow(), nullptr);
    QApplication::processEvents();
}

// The alert window warns when the run, or a logger of its set, has already
// reached a set point's stabilisation; a run without one, or an overlay
// that is not of the set, gives no mark.
TEST_F(RealTimeAlarmWindowsTest, TheAlertWindowMarksARunThatReachedStabilisation)
{
    struct Case
    {
        const char* name;
        bool onRun;
        bool onOverlay;
        bool overlayOfSet;
        int code;
        bool marked;
    };
    const Case cases[] = {
        {"no alarms", false, false, false, 0, false},
        {"another alarm", true, false, false, 4, false},
        {"the run's own", true, false, false, CRealTimeAlarmQueue::kStabilisationAlarmCode, true},
        {"a logger of the set", false, true, true, CRealTimeAlarmQueue::kStabilisationAlarmCode, true},
        {"an overlay outside the set", false, true, false, CRealTimeAlarmQueue::kStabilisationAlarmCode, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run = MakeSampleRun(2, 10, [](int, int s) { return 20.0 + s; }, false);
        CAlarm held = MakeLiveAlarm(CAlarm::notifyAlertWindow, "held");
        held.SetTextCode(c.code);
        if (c.onRun)
            run->AddAlarm(held);
        if (c.onOverlay) {
            CVekfile* overlay = MakeSampleRun(2, 10, [](int, int s) { return 30.0 + s; }, false).release();
            overlay->SetLiveGroupMember(c.overlayOfSet ? 1 : 0);
            overlay->AddAlarm(held);
            run->AddOverlay(overlay);
        }
        queue.RaiseRealTimeAlarms({MakeLiveAlarm(CAlarm::notifyAlertWindow, "alert")}, run.get(), 7);
        ASSERT_NE(queue.GetAlertWindow(), nullptr);
        EXPECT_EQ(!queue.GetAlertWindow()->GetDlgItem(CRealTimeAlertDlg::IDC_WARNING)->isHidden(), c.marked);
        queue.ShowNextRealTimeAlarm();
        QApplication::processEvents();
    }
}

// Closing the alarm window lists the queued alerts up to the next queued
// alarm; that alarm then stands alone, the alerts listed on the way give
// way to it, and what came after it waits on.
TEST_F(RealTimeAlarmWindowsTest, AQueuedAlarmTakesThePlaceOfTheAlertsListedBeforeIt)
{
    queue.RaiseRealTimeAlarms({MakeLiveAlarm(CAlarm::notifyAlarmWindow, "first")}, run.get(), 7);
    queue.RaiseRealTimeAlarms({MakeLiveAlarm(CAlarm::notifyAlertWindow, "x"), MakeLiveAlarm(CAlarm::notifyAlertWindow, "y"),
                               MakeLiveAlarm(CAlarm::notifyAlarmWindow, "second"),
                               MakeLiveAlarm(CAlarm::notifyAlertWindow, "z")},
                              run.get(), 7);
    ASSERT_EQ(queue.GetQueuedCount(), 4);
    queue.GetAlarmWindow()->OnCancel();
    ASSERT_NE(queue.GetAlarmWindow(), nullptr);
    EXPECT_EQ(queue.GetAlarmWindow()->GetAlarm()->GetText().str(), "second");
    EXPECT_EQ(queue.GetAlertWindow(), nullptr);
    EXPECT_EQ(queue.GetQueuedCount(), 1);
    // The last alert comes once that alarm is closed.
    queue.GetAlarmWindow()->OnCancel();
    ASSERT_NE(queue.GetAlertWindow(), nullptr);
    EXPECT_EQ(queue.GetAlertWindow()->GetAlertCount(), 1);
    QApplication::processEvents();
}

// Help and F1 open the alarm window's topic and the topic the alert window
// was given (the run alert window's is the document's choice).
TEST_F(RealTimeAlarmWindowsTest, HelpAndF1OpenEachWindowsTopic)
{
    const auto asked = [this](CDialog* window) {
        services.helpTopics.clear();
        auto* help = window->GetDlgItemAs<QPushButton>(9);
        EXPECT_NE(help, nullptr);
        if (help != nullptr)
            help->click();
        for (QShortcut* key : window->findChildren<QShortcut*>())
            if (key->key() == QKeySequence(QKeySequence::HelpContents))
                emit key->activated();
        return services.helpTopics;
    };
    queue.RaiseRealTimeAlarms({MakeLiveAlarm(CAlarm::notifyAlarmWindow, "alarm")}, run.get(), 7);
    EXPECT_EQ(asked(queue.GetAlarmWindow()), (std::vector<UINT>{2462, 2462}));
    queue.GetAlarmWindow()->OnCancel();
    for (const int topic : {0, 5496}) {
        SCOPED_TRACE(topic);
        if (topic != 0)
            queue.SetAlertHelpTopic(topic);
        queue.RaiseRealTimeAlarms({MakeLiveAlarm(CAlarm::notifyAlertWindow, "alert")}, run.get(), 7);
        const UINT expected = topic != 0 ? static_cast<UINT>(topic) : 2463u;
        EXPECT_EQ(asked(queue.GetAlertWindow()), (std::vector<UINT>{expected, expected}));
        queue.GetAlertWindow()->OnOK();
    }
    QApplication::processEvents();
}

// While the session runs the pop-ups stay above other windows; afterwards
// they stay where they are as ordinary windows.
TEST_F(RealTimeAlarmWindowsTest, ThePopUpsStayOnTopUntilRestacked)
{
    queue.RaiseRealTimeAlarms({MakeLiveAlarm(CAlarm::notifyAlertWindow, "alert")}, run.get(), 7);
    CRealTimeAlertDlg* alert = queue.GetAlertWindow();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    queue.RaiseRealTimeAlarms({MakeLiveAlarm(CAlarm::notifyAlarmWindow, "alarm")}, run.get(), 7);
    CRealTimeAlarmDlg* alarm = queue.GetAlarmWindow();
    ASSERT_NE(alarm, nullptr);
    EXPECT_TRUE(alarm->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    alarm->move(40, 50);
    const QPoint place = alarm->pos();
    queue.Restack();
    EXPECT_FALSE(alarm->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(alarm->isVisible());
    EXPECT_EQ(alarm->pos(), place);
    QApplication::processEvents();
}

// The alarm window's red banner carries its title in the program's texts.
TEST_F(RealTimeAlarmWindowsTest, TheAlarmBannerIsTitledInTheProgramsTexts)
{
    kalvix::test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    queue.RaiseRealTimeAlarms({MakeLiveAlarm(CAlarm::notifyAlarmWindow, "over temperature")}, run.get(), 7);
    ASSERT_NE(queue.GetAlarmWindow(), nullptr);
    EXPECT_EQ(queue.GetAlarmWindow()->GetBanner()->GetTitle(), CString("ALARM"));
    queue.GetAlarmWindow()->OnCancel();
    QApplication::processEvents();
}

TEST_F(RealTimeAlarmWindowsTest, AnAcknowledgementWithoutItsRunWritesNothingAndItsQueuedAlarmsGo)
{
    options.SetAlarmBeep(0);
    queue.RaiseRealTimeAlarms({MakeLiveAlarm(CAlarm::notifyAlarmWindow, "a"), MakeLiveAlarm(CAlarm::notifyAlarmWindow, "b")},
                              run.get(), 8);
    queue.RaiseRealTimeAlarms({MakeLiveAlarm(CAlarm::notifyAlertWindow, "c")}, run.get(), 7);
    EXPECT_TRUE(sounds.empty()) << "no sound without the alarm beep";
    queue.GetAlarmWindow()->OnOK();
    EXPECT_EQ(AlarmAcknowledgements(*run), 0);
    // The closed run's queued alarm is dropped; the known run's alert shows.
    EXPECT_EQ(queue.GetAlarmWindow(), nullptr);
    ASSERT_NE(queue.GetAlertWindow(), nullptr);
    EXPECT_EQ(queue.GetAlertWindow()->GetAlertCount(), 1);
    EXPECT_EQ(queue.GetQueuedCount(), 0);
    QApplication::processEvents();
}

TEST_F(RealTimeAlarmWindowsTest, ACountDownAlertClosesOnTheFirstTickWithNoTimeLeft)
{
    kalvix::win::FakeClock clock;
    kalvix::win::ScopedTestClock useClock(&clock);
    int ended = 0, next = 0;
    SRealTimeAlarmHost host;
    host.endCountDownAlert = [&] { ++ended; };
    host.showNext = [&] { ++next; };
    CRealTimeAlertDlg alert(host, &units);
    alert.m_bGridMode = 1;
    alert.m_bCountdownMode = 1;
    alert.m_bCountDownAlert = 1;
    alert.m_nCountdownMs = 3000;
    alert.m_nCountdownFormat = 0;
    ASSERT_TRUE(alert.OnInitDialog());
    alert.AddAlert("now", "Start the survey");
    alert.OnCountdownTick();
    EXPECT_EQ(ended, 0);
    clock.Advance(2000);
    EXPECT_EQ(alert.UpdateCountdown(), 1000);
    alert.OnCountdownTick();
    EXPECT_EQ(ended, 0);
    clock.Advance(1000);
    alert.OnCountdownTick();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(next, 0) << "a count-down alert ends the count-down, not the alarm queue";
    alert.OnCountdownTick();
    EXPECT_EQ(ended, 1);

    // Without the date column the grid's text column takes its room.
    CRealTimeAlertDlg plain(host, &units);
    plain.m_bGridMode = 1;
    plain.m_bDateColumn = 0;
    ASSERT_TRUE(plain.OnInitDialog());
    EXPECT_TRUE(plain.GetGrid()->IsColHidden(1));
}

}  // namespace real_time_alarm_windows_test

namespace real_time_alarm_windows_test {

// The alert window as the queue opens it: its picture beside the title,
// the title in the large font and as wide as its text in it plus 30; a
// count-down shows its time left right of the title in the large font and
// the count-down colour.
TEST_F(RealTimeAlarmWindowsTest, TheAlertWindowShowsItsPictureAndItsTitleInTheLargeFont)
{
    queue.RaiseRealTimeAlarms({MakeLiveAlarm(CAlarm::notifyAlertWindow, "alert")}, run.get(), 7);
    CRealTimeAlertDlg* window = queue.GetAlertWindow();
    ASSERT_NE(window, nullptr);
    const auto* picture = window->GetDlgItemAs<QLabel>(CRealTimeAlertDlg::IDC_PICTURE);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull());
    ASSERT_NE(window->GetLargeFont(), nullptr);
    const QFont large = window->GetLargeFont()->ToQFont();
    EXPECT_GT(QFontMetrics(large).height(), QFontMetrics(window->font()).height() * 2);
    CTextControl* title = window->GetTitle();
    EXPECT_EQ(title->width(), QFontMetrics(large).horizontalAdvance(kalvix::ui::ToQString(title->GetText())) + 30);

    CRealTimeAlertDlg countDown(SRealTimeAlarmHost{}, &units);
    countDown.m_bGridMode = 1;
    countDown.m_bCountdownMode = 1;
    countDown.m_nCountdownMs = 90000;
    countDown.m_countdownColour = RGB(0, 0, 200);
    ASSERT_TRUE(countDown.OnInitDialog());
    QLabel* left = countDown.GetCountdownLabel();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->font(), countDown.GetLargeFont()->ToQFont());
    EXPECT_EQ(left->palette().color(QPalette::WindowText), QColor(0, 0, 200));
}

// The alarm sound: the developer's sound file when it plays, the warning
// beep when no file is set or it cannot be played.
TEST_F(RealTimeAlarmWindowsTest, TheAlarmPlaysItsSoundFileOrFallsBackToTheWarningBeep)
{
    CGlobalDebugOptions debug;
    services.debugOptions = &debug;
    std::vector<std::string> played;
    bool plays = true;
    kalvix::ui::CScopedSoundFileHandler player([&](const CString& path) {
        played.push_back(path.str());
        return plays;
    });
    const struct { const char* file; bool plays; std::size_t played; std::size_t beeps; } cases[] = {
        {"/tmp/alarm.wav", true, 1, 0}, {"/tmp/alarm.wav", false, 1, 1}, {"", true, 0, 1}};
    for (const auto& c : cases) {
        debug.SetAlarmBeepFile(c.file);
        plays = c.plays;
        played.clear();
        sounds.clear();
        CRealTimeAlarmDlg alarm(SRealTimeAlarmHost{});
        alarm.OnInitDialog();
        EXPECT_EQ(played.size(), c.played) << c.file << " " << c.plays;
        EXPECT_EQ(sounds.size(), c.beeps) << c.file << " " << c.plays;
        if (!played.empty()) {
            EXPECT_EQ(played.front(), c.file);
        }
    }
    // Without a player, a file that is not there cannot play.
    kalvix::ui::CScopedSoundFileHandler none(nullptr);
    EXPECT_FALSE(PlaySoundFile("/nonexistent/alarm.wav"));
    EXPECT_FALSE(PlaySoundFile(""));
}

// The alert grid's columns: the date column fits the date and time it
// shows; without it the text column takes its width.
TEST_F(RealTimeAlarmWindowsTest, TheAlertGridColumnsFitTheDateAndTheText)
{
    for (const int dateColumn : {1, 0}) {
        SCOPED_TRACE(dateColumn);
        CRealTimeAlertDlg alert(SRealTimeAlarmHost{}, &units);
        alert.m_bGridMode = 1;
        alert.m_bDateColumn = dateColumn;
        ASSERT_TRUE(alert.OnInitDialog());
        CGXGrid* grid = alert.GetGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetRowCount(), 0u) << "the measuring row is gone";
        if (dateColumn) {
            EXPECT_GT(grid->GetColWidth(1), 30);
            EXPECT_EQ(grid->GetColWidth(2), 250);
        } else {
            EXPECT_TRUE(grid->IsColHidden(1));
            EXPECT_EQ(grid->GetColWidth(2), 115 + 250);
        }
        alert.AddAlert("10:00", "first line\nsecond line");
        EXPECT_EQ(grid->GetRowHeight(1), 2 * alert.GetRowHeight()) << "the row takes both lines";
        EXPECT_GE(grid->minimumWidth(), alert.GetGridWidth());
    }
}

}  // namespace real_time_alarm_windows_test
