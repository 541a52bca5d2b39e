// The closing pages around a downloaded run: both answers to the oven-start
// question end the wizard, No with the close result rather than Cancel.
#include "kalvix/comms/ui/reset/run_start_pages.h"
#include "kalvix/wizard/ui/wizard.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

namespace run_start_pages_test {
namespace {

// Runs a wizard whose single page asks the oven-start question and clicks each answer in turn.
// CreatePages keeps the page in a member, so that the test can reach its buttons while DoModal
// runs. The replaced modal loop shows the wizard, clicks the answer and hands back the wizard's
// own end code, which DoModal has to return.
class CAdjustOvenStartWizard : public CWizard
{
public:
    CAdjustOvenStartWizard() : CWizard(300, nullptr, 1, -1) {}
    int CreatePages() override
    {
        page = new CProfileWizardAdjustOvenStart(this);
        AddPage(page, IDD_ADJUST_OVEN_START);
        return 1;
    }
    int DefineSequence() override
    {
        SetNextPage(1, -1);
        return 1;
    }
    CProfileWizardAdjustOvenStart* page = nullptr;
};

TEST(AdjustOvenStartPage, BothAnswersEndTheWizard)
{
    kalvix::ui::test::App();
    struct Case {
        int button;
        int adjust;
        int result;
    };
    const Case cases[] = {{IDC_ADJUST_OVEN_START_YES, 1, IDOK}, {IDC_ADJUST_OVEN_START_NO, 0, kWizardCloseResult}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        CAdjustOvenStartWizard w;
        // Starts as true, so a handler that never ran would fail the test as well.
        bool nextShown = true;
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog&) {
            w.show();
            QApplication::processEvents();
            nextShown = w.IsButtonShown(CWizard::NextButton) != 0;
            w.page->GetDlgItemAs<QPushButton>(c.button)->click();
            // Events are run once more so that anything the click queued is done before the end
            // code is read.
            QApplication::processEvents();
            return w.GetEndCode();
        });
        EXPECT_EQ(w.DoModal(), c.result);
        EXPECT_EQ(w.page->m_bAdjust, c.adjust);
        EXPECT_FALSE(nextShown);
    }
}

} // namespace
} // namespace run_start_pages_test
