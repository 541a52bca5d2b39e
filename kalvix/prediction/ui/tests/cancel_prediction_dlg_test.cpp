/*
 * Checks the window that reports a running prediction search and lets the user cancel it. The
 * tests build the dialog over three substitute strings and act on it directly, covering its status
 * text, its cancel request, its removal once nothing runs and the abort message to the main
 * window. No event loop is running, so events are sent or pumped by hand.
 */
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/prediction/ui/cancel_prediction_dlg.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <vector>

namespace cancel_prediction_dlg_test {

class CancelPredictionDlgTest : public ::testing::Test
{
protected:
    // The strings are set up before the body creates the application, and both are ready before a
    // test builds a dialog, which shows "step 0" straight from its constructor.
    CancelPredictionDlgTest()
        : strings({{2755, "step %d"}, {2756, "found %d"}, {2757, "stopping"}})
    {
        kalvix::ui::test::App();
    }
    CScopedStringTable strings;
};

TEST_F(CancelPredictionDlgTest, ShowsTheSearchAndCancelAsksItToStopOnce)
{
    CCancelPredictionDlg dialog;
    EXPECT_EQ(dialog.GetStatus()->text(), QStringLiteral("step 0"));
    dialog.SetStatus(4);
    EXPECT_EQ(dialog.GetStatus()->text(), QStringLiteral("step 4"));
    dialog.GetCancelButton()->click();
    EXPECT_EQ(dialog.IsCancelRequested(), 1);
    EXPECT_FALSE(dialog.GetCancelButton()->isEnabled());
    EXPECT_EQ(dialog.GetStatus()->text(), QStringLiteral("stopping"));
}

TEST_F(CancelPredictionDlgTest, TheWindowGoesOnceNoSearchRuns)
{
    QPointer<CCancelPredictionDlg> dialog = new CCancelPredictionDlg;
    dialog->Watch();
    EXPECT_TRUE(dialog->isVisible());
    QElapsedTimer clock;
    clock.start();
    // The QPointer turns null when the dialog is destroyed, which ends the loop early; 3 seconds
    // is the limit. Outside a running event loop processEvents leaves deleteLater requests
    // waiting, so DeferredDelete events are sent explicitly.
    while (dialog && clock.elapsed() < 3000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(CancelPredictionDlgTest, CancelAndEscapeTellTheDisabledMainWindowOnce)
{
    // The main window is disabled while the prediction runs; the abort is
    // sent to it and handled before Cancel returns.
    QWidget mainWindow;
    mainWindow.setEnabled(false);
    int aborted = 0;
    kalvix::ui::OnWindowMessage(&mainWindow, RegisterWindowMessage("Prediction: Aborted"), [&aborted](CWindowMessageEvent& event) {
        EXPECT_EQ(event.m_wParam, 0u);
        ++aborted;
        return static_cast<LRESULT>(0);
    });
    CCancelPredictionDlg dialog;
    dialog.SetAbortTarget(&mainWindow);
    dialog.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent returns after the key has been handled, so the abort can be counted without
    // pumping events.
    QApplication::sendEvent(&dialog, &escape);
    EXPECT_EQ(aborted, 1);
    EXPECT_TRUE(dialog.isVisible()) << "the main window destroys the window, not Cancel";
    dialog.OnCancel();
    EXPECT_EQ(aborted, 1) << "asked once";

    // The main window writes the status into control 2086; Help shows the
    // window's topic.
    dialog.SetStatusText("42 % done");
    EXPECT_EQ(kalvix::ui::GetControlQText(dialog.GetDlgItem(IDC_CANCEL_PREDICTION_STATUS)), QStringLiteral("42 % done"));
    // The fake is not handed to the dialog; constructing it before OnHelp is enough for the topic
    // to be recorded.
    CFakeAppServices services;
    EXPECT_TRUE(dialog.OnHelp());
    EXPECT_EQ(services.helpTopics, std::vector<UINT>{IDD_CANCEL_PREDICTION});
}

} // namespace cancel_prediction_dlg_test
