// The look of a wizard in coloured mode with its header, sub-header and step
// map, compared with a stored picture within the golden-image tolerance.
// Regenerate with KALVIX_UPDATE_GOLDEN=1 build/kalvix/wizard_ui_tests
// --gtest_filter=WizardFrameGolden*
#include "kalvix/foundation/ui/map_ctrl.h"
#include "kalvix/wizard/ui/tests/wizard_test_support.h"
#include "platform/ui/tests/golden_image.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace wizard_frame_golden_test {

using kalvix::wizard::test::CListWizard;
using kalvix::wizard::test::CWizardFixture;

TEST_F(CWizardFixture, WizardFrameGoldenColouredModeWithBandsAndStepMap)
{
    CListWizard w({200, 200, 200}, [](CListWizard& wiz) {
        wiz.SetNextPage(1, 2);
        wiz.SetNextPage(2, 3);
        wiz.SetNextPage(3, -1);
        // Three steps in a row, joined left to right.
        const char* labels[] = {"Connect", "Program", "Finish"};
        SMapItem* previous = nullptr;
        for (int i = 0; i < 3; ++i) {
            auto* item = new SMapItem;
            item->label = labels[i];
            item->column = i;
            item->state = i == 0 ? 2 : 1;
            if (previous)
                previous->links.push_back(item);
            wiz.m_pMap->AddItem(item);
            wiz.Page(i + 1)->m_nStepIndex = i;
            previous = item;
        }
        auto* text = new QLabel(QStringLiteral("Connect the logger to the computer."), wiz.Page(1));
        text->setGeometry(10, 10, 280, 20);
        wiz.Page(1)->m_strHeading = "Connect the logger";
    });
    w.m_bColouredMode = 1;
    w.m_clrBackground = RGB(210, 225, 245);
    w.m_clrButtonFace = RGB(240, 240, 200);
    w.m_bShowHeader = 1;
    w.m_strHeaderText = "Profile run";
    w.m_bShowSubHeader = 1;
    w.m_bShowMap = 1;
    w.setWindowTitle("Profile");
    w.Start();
    ASSERT_NE(w.m_pMap, nullptr);
    ASSERT_EQ(w.Shown(), 1);
    const QImage picture = w.grab().toImage();
    const auto result = kalvix::ui::test::CompareWithGolden(
        picture, QStringLiteral(KALVIX_TEST_DATA_DIR "/coloured_wizard_frame.png"));
    EXPECT_TRUE(result.passed) << result.message;
}

} // namespace wizard_frame_golden_test
