// The notification-area icon through a recording backend: its menu
// commands, hiding and showing, the tip's length and the animation.
#include "kalvix/controls/ui/system_tray.h"

#include "platform/ui/popup_menu.h"
#include "platform/ui/registered_message.h"
#include "kalvix/controls/ui/tests/control_test_helpers.h"
#include "platform/ui/tests/test_app.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>

#include <gtest/gtest.h>

#include <string>

namespace system_tray_test {

// The tray receives the backend as a unique_ptr, so what a test wants to read later is kept here,
// outside the backend. Each call adds one letter: showing, hiding and showing again reads "ADA".
// Delete leaves the last tip and icon key as they were.
struct STrayLog {
    std::string calls;
    QString tip;
    qint64 iconKey = 0;
    CTrayBackend* backend = nullptr;
};

class CRecordingTray : public CTrayBackend
{
public:
    // Leaves its own address in the log so that a test can send mouse messages through it. Nothing
    // resets that pointer, so use it only while the backend lives.
    explicit CRecordingTray(STrayLog* log) : m_log(log) { log->backend = this; }
    bool Add(const QIcon& icon, const QString& tip) override { return Note('A', icon, tip); }
    bool Modify(const QIcon& icon, const QString& tip) override { return Note('M', icon, tip); }
    bool Delete() override
    {
        m_log->calls += 'D';
        return true;
    }

private:
    bool Note(char call, const QIcon& icon, const QString& tip)
    {
        m_log->calls += call;
        m_log->tip = tip;
        // Copies of a QIcon share their cache key, so a test can tell which icon was shown without
        // comparing pixels.
        m_log->iconKey = icon.cacheKey();
        return true;
    }
    STrayLog* m_log;
};

QIcon Coloured(Qt::GlobalColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

class SystemTray : public kalvix::controls::test::CQtFixture
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        // Setting a factory hands back the one before it, which TearDown puts back. The lambda
        // captures the fixture, so it must not stay installed after the test.
        m_factory = CSystemTray::SetBackendFactory([this] { return std::make_unique<CRecordingTray>(&log); });
        m_menus = CSystemTray::SetMenuSource([](UINT id, QMenu& menu) {
            // Menu 132 is the only one that exists here; any other id is refused.
            if (id != 132)
                return false;
            // The command travels as the action's data. Positions 0, 1 and 2 stand for 501, 502
            // and 503.
            for (UINT command : {501u, 502u, 503u})
                menu.addAction(QString::number(command))->setData(command);
            return true;
        });
        kalvix::ui::OnWindowMessage(&mainWindow, WM_COMMAND, [this](CWindowMessageEvent& e) {
            commands.push_back(static_cast<UINT>(e.m_wParam));
            return LRESULT(0);
        });
    }
    void TearDown() override
    {
        CSystemTray::SetBackendFactory(std::move(m_factory));
        CSystemTray::SetMenuSource(std::move(m_menus));
    }

    STrayLog log;
    QObject mainWindow;
    std::vector<UINT> commands;
    CSystemTray::BackendFactory m_factory;
    CSystemTray::MenuSource m_menus;
};

TEST_F(SystemTray, DoubleClickSendsTheDefaultItemsCommand)
{
    CSystemTray tray;
    ASSERT_TRUE(tray.Create(&mainWindow, WM_USER + 10, "Predicting", Coloured(Qt::red), 132));
    // TRUE selects by position, so 2 is the third item, command 503.
    tray.SetMenuDefaultItem(2, TRUE);
    EXPECT_EQ(tray.OnTrayNotification(132, WM_LBUTTONDBLCLK), 1);
    EXPECT_EQ(commands, (std::vector<UINT>{503}));
    // FALSE selects by command. 777 is not in the menu and is sent all the same.
    tray.SetMenuDefaultItem(777, FALSE);
    tray.OnTrayNotification(132, WM_LBUTTONDBLCLK);
    EXPECT_EQ(commands.back(), 777u);
    // Another icon's messages do nothing.
    int menus = 0;
    // Stands in for the popup and chooses nothing, so a menu that opens is counted but adds no
    // command: the size stays 2.
    kalvix::ui::CScopedPopupMenuHandler handler([&](QMenu&, const QPoint&) -> QAction* {
        ++menus;
        return nullptr;
    });
    EXPECT_EQ(tray.OnTrayNotification(133, WM_RBUTTONUP), 0);
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(tray.OnTrayNotification(132, WM_RBUTTONUP), 1);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(commands.size(), 2u);
    // The user's clicks on the icon itself take the same way.
    ASSERT_NE(log.backend, nullptr);
    log.backend->NotifyMouse(WM_RBUTTONUP);
    EXPECT_EQ(menus, 2);
    tray.SetMenuDefaultItem(0, TRUE);
    log.backend->NotifyMouse(WM_LBUTTONDBLCLK);
    EXPECT_EQ(commands.back(), 501u);
}

TEST_F(SystemTray, HidingTwiceAndShowingOnce)
{
    CSystemTray tray;
    tray.Create(&mainWindow, WM_USER + 10, "Tip", Coloured(Qt::red), 132);
    tray.HideIcon();
    tray.HideIcon();
    tray.ShowIcon();
    tray.ShowIcon();
    // The second hide and the second show reach no backend call.
    EXPECT_EQ(log.calls, "ADA");
    EXPECT_FALSE(tray.IsHidden());
    tray.RemoveIcon();
    // Once the icon is removed the tip is refused, and no 'M' follows the last 'D'.
    EXPECT_FALSE(tray.SetTooltipText("after"));
    EXPECT_EQ(log.calls, "ADAD");
}

TEST_F(SystemTray, WithoutItsMenuTheIconNeverEntersTheTray)
{
    CSystemTray tray;
    // The menu source refuses 99, and Create fails before anything is added.
    EXPECT_FALSE(tray.Create(&mainWindow, WM_USER + 10, "Tip", Coloured(Qt::red), 99));
    EXPECT_EQ(log.calls, "");
}

TEST_F(SystemTray, LongTipIsCutTo127Characters)
{
    CSystemTray tray;
    tray.Create(&mainWindow, WM_USER + 10, CString('x', 200), Coloured(Qt::red), 132);
    EXPECT_EQ(log.tip.size(), 127);
    tray.SetTooltipText(CString('y', 200));
    EXPECT_EQ(tray.GetTooltipText().GetLength(), 127);
}

TEST_F(SystemTray, AnimationStartsWithTheSecondIconAndRestoresTheSaved)
{
    CSystemTray tray;
    const QIcon saved = Coloured(Qt::black);
    tray.Create(&mainWindow, WM_USER + 10, "Tip", saved, 132);
    const std::vector<QIcon> frames{Coloured(Qt::red), Coloured(Qt::green), Coloured(Qt::blue)};
    tray.SetIconList(frames);
    ASSERT_TRUE(tray.Animate(500, 2));
    std::vector<qint64> shown;
    // Stepping by hand needs no timer. Four steps over three frames give 1, 2, 0, 1, which covers
    // the wrap to the first frame.
    for (int i = 0; i < 4; ++i) {
        tray.StepAnimation();
        shown.push_back(log.iconKey);
    }
    EXPECT_EQ(shown, (std::vector<qint64>{frames[1].cacheKey(), frames[2].cacheKey(), frames[0].cacheKey(),
                                           frames[1].cacheKey()}));
    tray.StopAnimation();
    EXPECT_EQ(log.iconKey, saved.cacheKey());
}

}  // namespace system_tray_test
