/*
 * Runs the wait dialog through DoModal with neither a user nor a device. The tests plug in their
 * own device query, where 0 means found and -1 not yet, and where needed a capabilities read; a
 * fake clock takes the place of real sleeping. A modal loop handler pumps Qt events until the
 * dialog has set its end code, which DoModal then returns.
 */
#include "kalvix/comms/ui/comms_wait_dlg.h"
#include "kalvix/logger/logger_capabilities.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"
#include "platform/win/clock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

namespace comms_wait_dlg_test {
namespace {

// Runs the dialog's events until it has ended (at most two seconds of real
// time).
int RunUntilEnded(QDialog& dialog)
{
    // The cast holds because the tests of this fixture run no other kind of dialog. The limit uses
    // Qt's real timer, as the fake clock would not stop a dialog that hangs; such a dialog comes
    // back with end code 0.
    auto& waiting = static_cast<CCommsWaitDlg&>(dialog);
    QElapsedTimer timer;
    timer.start();
    while (waiting.GetEndCode() == 0 && timer.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return waiting.GetEndCode();
}

class CommsWait : public ::testing::Test
{
protected:
    CommsWait() { kalvix::ui::test::App(); }
    // Declared before the object that installs it, so it is still alive when that object is
    // destroyed.
    kalvix::win::FakeClock clock;
    kalvix::win::ScopedTestClock useClock{&clock};
    kalvix::ui::CScopedModalLoopHandler loop{RunUntilEnded};
};

TEST_F(CommsWait, ADeviceFoundAtOnceClosesWithoutWaiting)
{
    CCommsWaitDlg dialog(nullptr, nullptr);
    int questions = 0;
    dialog.SetDeviceQuery([&](const CString& address) {
        ++questions;
        EXPECT_EQ(address, CString("00:11:22"));
        return 0;
    });
    CLoggerCapabilities capabilities;
    // The read takes place because there is a target for it, and its return value of 1 ends up in
    // m_nResult.
    dialog.m_pCapabilities = &capabilities;
    dialog.SetCapabilitiesRead([](CLoggerCapabilities*, const CString&) { return 1; });
    dialog.SetDeviceAddress("00:11:22");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(dialog.m_nResult, 1);
    EXPECT_EQ(clock.TotalSlept(), 0u);
}

TEST_F(CommsWait, ADeviceThatAnswersLaterIsAskedAgainEverySecond)
{
    CCommsWaitDlg dialog(nullptr, nullptr);
    int questions = 0;
    // Answers -1, -1 and then 0: three questions with two waits of a second between them, hence at
    // least 2000 milliseconds slept.
    dialog.SetDeviceQuery([&](const CString&) { return ++questions < 3 ? -1 : 0; });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(questions, 3);
    EXPECT_GE(clock.TotalSlept(), 2000u);
    EXPECT_EQ(dialog.m_nResult, 0) << "no capabilities target: only waits";
}

TEST_F(CommsWait, CancelDuringTheReadClosesOnceTheReadReturned)
{
    CCommsWaitDlg dialog(nullptr, nullptr);
    dialog.SetDeviceQuery([](const CString&) { return 0; });
    CLoggerCapabilities capabilities;
    dialog.m_pCapabilities = &capabilities;
    // Both flags start with the value that fails the test, so a read that is not called can't pass
    // unnoticed.
    bool endedInsideRead = true;
    bool cancelDisabled = false;
    dialog.SetCapabilitiesRead([&](CLoggerCapabilities*, const CString&) {
        // Cancel arrives while the read is still on the call stack. The dialog may not end there;
        // it disables the button, waits for the read to return and then closes with IDCANCEL,
        // although the read itself succeeded.
        dialog.OnCancel();
        endedInsideRead = dialog.GetEndCode() != 0;
        cancelDisabled = !dialog.GetDlgItem(IDCANCEL)->isEnabled();
        return 1;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(endedInsideRead);
    EXPECT_TRUE(cancelDisabled);
}

} // namespace
} // namespace comms_wait_dlg_test
