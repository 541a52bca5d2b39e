/*
 * Runs a CRetryDlg inside a plain owner widget and checks how it reports the user's choice, which
 * lines it shows and where its buttons land. The fixture counts two messages at the owner, WM_USER
 * + 0x80 for a retry and WM_USER + 0x81 for giving up. A retry goes through the event queue, so
 * its counter moves only after processEvents, while giving up is counted before the call returns.
 * The layout tests set a size first and then compare button positions with the same integer
 * arithmetic.
 */
#include "kalvix/comms/ui/retry_dlg.h"
#include "kalvix/controls/ui/bullet_point_list.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace retry_dlg_test {
namespace {

// Made before the fixture's widgets.
struct SApplication {
    SApplication() { kalvix::ui::test::App(); }
};

class RetryPrompt : public ::testing::Test
{
protected:
    RetryPrompt()
    {
        owner.resize(400, 300);
        kalvix::ui::OnWindowMessage(&owner, WM_USER + 0x80, [this](CWindowMessageEvent&) {
            ++retries;
            return 0;
        });
        kalvix::ui::OnWindowMessage(&owner, WM_USER + 0x81, [this](CWindowMessageEvent&) {
            ++cancels;
            return 0;
        });
        prompt = new CRetryDlg(&owner);
        prompt->AddLine(CString("first"));
        prompt->AddLine(CString("second"));
        prompt->AddLine(CString("third"));
    }
    // Members are built in declaration order, so this one has to stay above owner: a QWidget needs
    // an existing QApplication.
    SApplication application;
    QWidget owner;
    CRetryDlg* prompt = nullptr;
    int retries = 0;
    int cancels = 0;
};

TEST_F(RetryPrompt, EveryRetryClickPostsARetry)
{
    prompt->ShowPrompt(1, 1);
    prompt->GetRetryButton()->click();
    // Two clicks with no event processing between them must arrive as two messages, neither merged
    // nor dropped.
    prompt->GetRetryButton()->click();
    EXPECT_EQ(retries, 0) << "posted, not sent";
    QApplication::processEvents();
    EXPECT_EQ(retries, 2);
    EXPECT_TRUE(prompt->isVisibleTo(&owner)) << "the owner hides the prompt";
}

TEST_F(RetryPrompt, EscapeAndCancelSendTheGiveUp)
{
    prompt->SetShowCancel(1);
    prompt->ShowPrompt(1, 1);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key straight to the prompt, so the test needs neither keyboard focus
    // nor processEvents.
    QApplication::sendEvent(prompt, &escape);
    EXPECT_EQ(cancels, 1) << "sent at once";
    prompt->GetCancelButton()->click();
    EXPECT_EQ(cancels, 2);
    EXPECT_EQ(retries, 0);
}

TEST_F(RetryPrompt, ShowPromptShowsTheMessageAloneOrWithTheAdvice)
{
    prompt->SetMessage(CString("No answer"));
    EXPECT_EQ(prompt->GetLineText(0), CString("No answer"));
    EXPECT_EQ(prompt->GetLineColour(0), COLORREF(255));
    prompt->ShowPrompt(1, 0);
    EXPECT_TRUE(prompt->IsLineShown(0));
    EXPECT_FALSE(prompt->IsLineShown(1));
    EXPECT_FALSE(prompt->IsLineShown(2));
    EXPECT_FALSE(prompt->GetCancelButton()->isVisibleTo(prompt));
    prompt->ShowPrompt(1, 1);
    EXPECT_TRUE(prompt->IsLineShown(2));
    // A first argument of 0 hides the prompt and its lines, even though the second still asks for
    // the advice.
    prompt->ShowPrompt(0, 1);
    EXPECT_FALSE(prompt->isVisibleTo(&owner));
    EXPECT_FALSE(prompt->IsLineShown(0));
}

TEST_F(RetryPrompt, FillModeKeepsTheButtonsAtTheBottomAndCentresALoneRetry)
{
    // Qt holds back the resize event of a hidden widget until it is shown, so the owner must be
    // visible for setGeometry to lay the buttons out at once.
    owner.show();
    prompt->SetFillOwner(1);
    prompt->ShowPrompt(1, 1);
    prompt->setGeometry(0, 0, 300, 200);
    QPushButton* retry = prompt->GetRetryButton();
    EXPECT_EQ(retry->x(), 300 / 2 - retry->width() / 2);
    EXPECT_EQ(retry->y() + retry->height(), 200 - 10);
    EXPECT_FALSE(prompt->GetCancelButton()->isVisibleTo(prompt));

    // With Cancel too the two stand side by side about the middle: Retry is
    // never covered by Cancel.
    prompt->SetShowCancel(1);
    prompt->ShowPrompt(1, 1);
    prompt->setGeometry(0, 0, 320, 200);
    QPushButton* cancel = prompt->GetCancelButton();
    EXPECT_TRUE(cancel->isVisibleTo(prompt));
    EXPECT_EQ(cancel->x(), retry->x() + retry->width() + 5);
    // For two buttons 80 wide the pair takes 165, half of it rounds down to 82, so Retry starts at
    // 160 - 82 = 78 and Cancel at 163.
    EXPECT_EQ(retry->x(), 320 / 2 - (retry->width() + cancel->width() + 5) / 2);
    EXPECT_EQ(cancel->y(), retry->y());
}

TEST_F(RetryPrompt, LayoutPromptCentresThePairUnderTheNote)
{
    prompt->SetShowCancel(1);
    qobject_cast<QLabel*>(kalvix::ui::FindControl(prompt, IDC_RETRY_NOTE))->setText("Check the cable.");
    // The height of 10 is only a start value: LayoutPrompt works out the height from its content
    // and keeps the width of 320.
    prompt->resize(320, 10);
    prompt->LayoutPrompt(1);
    QPushButton* retry = prompt->GetRetryButton();
    QPushButton* cancel = prompt->GetCancelButton();
    EXPECT_EQ(cancel->x(), retry->x() + retry->width() + 5);
    EXPECT_EQ(retry->x(), 320 / 2 - (retry->width() + cancel->width() + 5) / 2);
    EXPECT_GT(retry->y(), prompt->GetNote()->y() + prompt->GetNote()->height());
    EXPECT_EQ(prompt->height(), retry->y() + cancel->height() + 4);
    EXPECT_EQ(prompt->width(), 320);
}

TEST(RetryPromptLines, ThePictureLineTakesTheFailureAndTheAdviceStays)
{
    kalvix::ui::test::App();
    QWidget owner;
    owner.resize(400, 300);
    // Declared after owner, so it is destroyed before the widget it was given.
    CRetryDlg prompt(&owner);
    prompt.AddLine(0, 0, 178);
    prompt.AddLine(CString("Check the cable."));
    prompt.AddLine(CString("Press Retry."));
    prompt.SetCompactLayout(TRUE);
    const CBulletPointList* list = prompt.GetList();
    EXPECT_EQ(list->m_nRowGap, 3);
    EXPECT_EQ(list->m_nBulletIndent, 14);
    EXPECT_EQ(list->m_nGapAfterBullet, 18);
    EXPECT_EQ(list->m_nGapAfterPicture, 5);
    EXPECT_EQ(list->m_nRightMargin, 10);
    EXPECT_TRUE(prompt.IsPictureLine(0));
    EXPECT_FALSE(prompt.IsPictureLine(1));

    prompt.SetMessage(CString("The logger did not answer."));
    prompt.resize(360, 10);
    prompt.LayoutPrompt(1);
    prompt.ShowPrompt(1, 1);
    EXPECT_EQ(prompt.GetLineText(0), CString("The logger did not answer."));
    EXPECT_EQ(prompt.GetLineColour(0), COLORREF(255));
    EXPECT_EQ(prompt.GetLineText(1), CString("Check the cable."));
    EXPECT_EQ(prompt.GetLineColour(1), COLORREF(0));
    EXPECT_TRUE(prompt.IsLineShown(2));
    EXPECT_GT(prompt.GetRetryButton()->y(), list->GetContentBottom()) << "the buttons sit under the lines";
}

} // namespace
} // namespace retry_dlg_test
