// The furnace-surveying start-up choice: the title's font fitting, its
// repetition while nothing fits, and the codes the dialog ends with.
#include "kalvix/workflows/ui/select_furnace_surveying_dlg.h"

#include "kalvix/controls/ui/hover_control.h"
#include "kalvix/foundation/file_version_info.h"
#include "kalvix/foundation/ui/program_icon.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "platform/ui/tests/test_app.h"

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <vector>

namespace select_furnace_surveying_dlg_test {
namespace {

TEST(FurnaceSurveyingTitle, TheLargestHeightThatKeepsTheTitleOnOneLine)
{
    struct Case {
        int fitsFrom;   // the largest height at which the text fits; 0 never
        int expected;
        size_t tries;
    };
    for (const Case& c : {Case{36, 36, 1}, Case{20, 20, 9}, Case{8, 8, 15}, Case{0, 0, 15}}) {
        std::vector<int> tried;
        const int height = FitFurnaceSurveyingTitle([&tried, &c](int h) {
            tried.push_back(h);
            const bool fits = c.fitsFrom != 0 && h <= c.fitsFrom;
            return std::make_pair(10, fits ? 15 : 20);   // 1.5 lines still fit
        });
        EXPECT_EQ(height, c.expected) << c.fitsFrom;
        EXPECT_EQ(tried.size(), c.tries) << c.fitsFrom;
        EXPECT_EQ(tried.front(), 36);
        if (c.fitsFrom == 0) {
            EXPECT_EQ(tried.back(), 8) << "down to 8";
        }
    }
    EXPECT_EQ(FitFurnaceSurveyingTitle(nullptr), 0);
}

// The choice stands on the desktop before the main window: it carries the
// program's icon of its own.
TEST(FurnaceSurveyingTitle, TheChoiceCarriesTheProgramsIcon)
{
    kalvix::ui::test::App();
    CSelectFurnaceSurveyingDlg dialog;
    dialog.EnsureInitialised();
    ASSERT_FALSE(dialog.windowIcon().isNull());
    EXPECT_EQ(dialog.windowIcon().pixmap(32).toImage(), kalvix::ui::ProgramIcon().pixmap(32).toImage());
}

TEST(FurnaceSurveyingTitle, NothingFittingLeavesNoTitleAndEveryPaintTriesAgain)
{
    kalvix::ui::test::App();
    CSelectFurnaceSurveyingDlg wrapping;
    wrapping.SetTitleMeasure([](int) { return std::make_pair(10, 30); });
    wrapping.EnsureInitialised();
    wrapping.grab();
    wrapping.grab();
    EXPECT_EQ(wrapping.GetTitleHeight(), 0);
    EXPECT_EQ(wrapping.GetFittingCount(), 2);

    CSelectFurnaceSurveyingDlg fitting;
    fitting.SetTitleMeasure([](int h) { return std::make_pair(10, h <= 24 ? 10 : 30); });
    fitting.EnsureInitialised();
    fitting.grab();
    fitting.grab();
    EXPECT_EQ(fitting.GetTitleHeight(), 24);
    EXPECT_EQ(fitting.GetFittingCount(), 1) << "a fitted font is kept";
}

TEST(FurnaceSurveyingChoice, TilesEndWithTheirIdsAndEscapeCancels)
{
    kalvix::ui::test::App();
    for (int id : {static_cast<int>(CSelectFurnaceSurveyingDlg::IDC_FURNACE_SURVEYING),
                   static_cast<int>(CSelectFurnaceSurveyingDlg::IDC_OTHER_MODE)}) {
        CSelectFurnaceSurveyingDlg dialog;
        dialog.EnsureInitialised();
        ASSERT_NE(dialog.GetTile(id), nullptr);
        emit dialog.GetTile(id)->CommandPosted(id);
        EXPECT_EQ(dialog.GetEndCode(), id);
    }
    CSelectFurnaceSurveyingDlg dialog;
    dialog.EnsureInitialised();
    dialog.OnCancel();
    EXPECT_EQ(dialog.GetEndCode(), IDCANCEL);
}

// Standing on the desktop, the dialog still takes the main window's caption,
// and shows the program's version as the user reads it.
TEST(FurnaceSurveyingChoice, TakesTheMainWindowsCaptionAndTheProgramsVersion)
{
    kalvix::ui::test::App();
    CFakeAppServices services;
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Kalvix - Furnace 4"));
    CSelectFurnaceSurveyingDlg dialog(nullptr);
    dialog.EnsureInitialised();
    EXPECT_EQ(dialog.windowTitle(), main.windowTitle());
    auto* version = dialog.GetDlgItemAs<QLabel>(CSelectFurnaceSurveyingDlg::IDC_VERSION);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text().toStdString(), ProgramVersionText(services.GetUnitsFormatter()));
    EXPECT_FALSE(version->text().isEmpty());
}

} // namespace
} // namespace select_furnace_surveying_dlg_test
