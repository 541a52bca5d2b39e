#include "kalvix/foundation/string_table.h"
#include "kalvix/prediction/ui/cancel_prediction_dlg.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace cancel_prediction_dlg_test {

class CancelPredictionDlgTest : public ::testing::Test
{
protected:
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
    while (dialog && clock.elapsed() < 3000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(dialog.isNull());
}

} // namespace cancel_prediction_dlg_test
