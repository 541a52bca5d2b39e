#include "platform/ui/termination_signal.h"
#include "platform/ui/tests/test_app.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace termination_signal_test {

class TerminationSignal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        kalvix::ui::InstallTerminationHandler();
    }
    void TearDown() override
    {
        kalvix::ui::RemoveTerminationHandler();
        kalvix::ui::ClearTerminationRequest();
    }
};

// SIGTERM while a modal dialog runs its loop inside another loop: both are
// left, a dialog opened afterwards returns at once, and the process lives on
// to end through its own shutdown.
TEST_F(TerminationSignal, LeavesNestedModalLoopsAndStartsNoNewOne)
{
    bool dialogLeft = false;
    QEventLoop outer;
    QTimer::singleShot(0, [&] {
        QDialog dialog;
        QTimer::singleShot(0, [] { std::raise(SIGTERM); });
        // Left only by the signal: nothing else ends the dialog. The guard
        // keeps a broken handler from hanging the tests.
        QTimer::singleShot(5000, &dialog, [&dialog] { dialog.done(7); });
        EXPECT_NE(dialog.exec(), 7);
        dialogLeft = true;
    });
    QElapsedTimer elapsed;
    elapsed.start();
    outer.exec();
    EXPECT_TRUE(dialogLeft);
    EXPECT_TRUE(kalvix::ui::IsTerminationRequested());
    EXPECT_LT(elapsed.elapsed(), 4000);

    QDialog later;
    QTimer::singleShot(2000, &later, [&later] { later.done(7); });
    EXPECT_NE(later.exec(), 7) << "a loop started after the request returns at once";
}

TEST_F(TerminationSignal, ClearedRequestLetsLoopsRunAgain)
{
    kalvix::ui::RequestTermination();
    EXPECT_TRUE(kalvix::ui::IsTerminationRequested());
    kalvix::ui::ClearTerminationRequest();
    EXPECT_FALSE(kalvix::ui::IsTerminationRequested());
    QDialog dialog;
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.done(3); });
    EXPECT_EQ(dialog.exec(), 3);
}

} // namespace termination_signal_test
