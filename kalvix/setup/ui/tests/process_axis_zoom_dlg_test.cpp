// The recipe's temperature axis zoom: how the ends and intervals are shown,
// checked and written back.
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/setup/ui/process_axis_zoom_dlg.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include <string>
#include <vector>

namespace process_axis_zoom_dlg_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// Drives the axis zoom dialog against a recipe with known values, then checks what the dialog
// shows and what reaches the recipe. Most checks go through one helper, which types into a fresh
// dialog, presses OK and reports whether it closed. The fixture's recipe holds the ends 20 and
// 250, the intervals 10 and 5 and the interval box ticked. It carries over from one dialog to the
// next within a test, so a loop that needs the starting values must put them back.
class AxisZoomTest : public ::testing::Test
{
protected:
    AxisZoomTest()
    {
        kalvix::ui::test::App();
        app.unitsFormatter = &formatter;
        recipe.m_dValueRangeLow = 20;
        recipe.m_dValueRangeHigh = 250;
        recipe.m_nReserved3 = 1;
        recipe.m_dReserved3 = 10;
        recipe.m_dReserved4 = 5;
    }

    // Types the values (null leaves a field as shown) and presses OK; true
    // when the dialog closed.
    bool Accept(const char* minimum, const char* maximum, const char* major = nullptr, const char* minor = nullptr,
                int ticks = -1)
    {
        // A new dialog for each call loads the recipe as the previous call left it.
        CProcessAxisZoomDlg dialog(nullptr, &recipe);
        dialog.EnsureInitialised();
        const std::pair<int, const char*> typed[] = {{CProcessAxisZoomDlg::IDC_MINIMUM, minimum},
                                                     {CProcessAxisZoomDlg::IDC_MAXIMUM, maximum},
                                                     {CProcessAxisZoomDlg::IDC_MAJOR, major},
                                                     {CProcessAxisZoomDlg::IDC_MINOR, minor}};
        for (auto [id, text] : typed)
            if (text)
                dialog.GetDlgItemAs<QLineEdit>(id)->setText(text);
        // The default of -1 leaves the box as the recipe set it; 0 clears it and a larger value
        // ticks it.
        if (ticks >= 0) {
            dialog.GetDlgItemAs<QCheckBox>(CProcessAxisZoomDlg::IDC_TICKS_GIVEN)->setChecked(ticks != 0);
            // Qt's setChecked never emits clicked, so the handler is called directly.
            dialog.ApplyTicksCheck();
        }
        dialog.accept();
        // A refused OK never finishes the dialog, so its result is still the initial 0, which
        // equals QDialog::Rejected.
        return dialog.result() == QDialog::Accepted;
    }

    CFakeAppServices app;
    CUnitsFormatter formatter;
    CRecipe recipe;
    std::vector<std::string> messages;
    // Declared after the message list it fills, so the handler is gone before the list is
    // destroyed.
    CScopedMessageBoxHandler boxes{[this](const SMessageBoxRequest& r) {
        messages.emplace_back(r.text);
        return IDOK;
    }};
};

TEST_F(AxisZoomTest, TheEndsAreOrderedAndNeverEqual)
{
    struct Case {
        const char* minimum;
        const char* maximum;
        double low;
        double high;
    };
    // Reversed ends are swapped, so 300 and 100 are stored as 100 and 300. Equal ends raise the
    // upper one by 1, so 150 and 150 become 150 and 151. A negative end is kept.
    for (const Case& c : {Case{"300", "100", 100, 300}, Case{"150", "150", 150, 151}, Case{"-10", "40", -10, 40}}) {
        ASSERT_TRUE(Accept(c.minimum, c.maximum)) << c.minimum;
        EXPECT_DOUBLE_EQ(recipe.m_dValueRangeLow, c.low) << c.minimum;
        EXPECT_DOUBLE_EQ(recipe.m_dValueRangeHigh, c.high) << c.minimum;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(AxisZoomTest, IntervalsAreCheckedAndNothingIsWrittenUntilAllPass)
{
    struct Case {
        const char* major;
        const char* minor;
        bool accepted;
        double storedMajor;
        double storedMinor;
    };
    // A minor interval of 30 above a major of 20 is refused, as are a major of 0.5 and a minor of
    // 0.05, while a minor of 0.1 passes. The accepted major of 20 is wider than the axis from 50
    // to 60, so the span does not limit it.
    for (const Case& c : {Case{"20", "30", false, 10, 5}, Case{"20", "0.1", true, 20, 0.1},
                          Case{"0.5", "0.2", false, 10, 5}, Case{"20", "0.05", false, 10, 5}}) {
        recipe.m_dReserved3 = 10;
        recipe.m_dReserved4 = 5;
        messages.clear();
        EXPECT_EQ(Accept("50", "60", c.major, c.minor, 1), c.accepted) << c.major << "/" << c.minor;
        EXPECT_EQ(messages.empty(), c.accepted) << c.major << "/" << c.minor;
        EXPECT_DOUBLE_EQ(recipe.m_dReserved3, c.storedMajor) << c.major << "/" << c.minor;
        EXPECT_DOUBLE_EQ(recipe.m_dReserved4, c.storedMinor) << c.major << "/" << c.minor;
        // A refused interval keeps the axis ends too.
        EXPECT_DOUBLE_EQ(recipe.m_dValueRangeLow, c.accepted ? 50 : 20);
        // The accepted case moved the lower end to 50; without this the next refused case would
        // not find 20.
        recipe.m_dValueRangeLow = 20;
    }
}

TEST_F(AxisZoomTest, AClearedBoxKeepsTheIntervalsForNextTime)
{
    // With the box cleared the intervals are neither checked nor stored: a minor of 400 above a
    // major of 40 closes the dialog, and the recipe keeps 10 and 5.
    ASSERT_TRUE(Accept("20", "250", "40", "400", 0));
    EXPECT_EQ(recipe.m_nReserved3, 0);
    EXPECT_DOUBLE_EQ(recipe.m_dReserved3, 10);
    EXPECT_DOUBLE_EQ(recipe.m_dReserved4, 5);
    CProcessAxisZoomDlg dialog(nullptr, &recipe);
    dialog.EnsureInitialised();
    EXPECT_FALSE(dialog.GetDlgItem(CProcessAxisZoomDlg::IDC_MAJOR)->isEnabled());
    EXPECT_EQ(dialog.GetDlgItemText(CProcessAxisZoomDlg::IDC_MAJOR).GetString(), std::string("10.0"));
}

TEST_F(AxisZoomTest, FahrenheitShowsIntervalsAsDifferencesAndReadsThemBack)
{
    formatter.SetTemperatureUnit(1);
    formatter.SetTemperatureDecimals(0);
    {
        CProcessAxisZoomDlg dialog(nullptr, &recipe);
        dialog.EnsureInitialised();
        // An interval is scaled without the offset of 32, so 10 degrees become 10 * 1.8 = 18 and 5
        // become 9. An end is a temperature and takes the offset: 20 * 1.8 + 32 = 68.
        EXPECT_EQ(dialog.GetDlgItemText(CProcessAxisZoomDlg::IDC_MAJOR).GetString(), std::string("18"));
        EXPECT_EQ(dialog.GetDlgItemText(CProcessAxisZoomDlg::IDC_MINOR).GetString(), std::string("9"));
        EXPECT_EQ(dialog.GetDlgItemText(CProcessAxisZoomDlg::IDC_MINIMUM).GetString(), std::string("68"));
        EXPECT_TRUE(dialog.GetDlgItem(CProcessAxisZoomDlg::IDC_MAJOR)->isEnabled());
    }
    // The way back: (212 - 32) / 1.8 = 100 and (392 - 32) / 1.8 = 200 for the ends, 36 / 1.8 = 20
    // and 18 / 1.8 = 10 for the intervals.
    ASSERT_TRUE(Accept("212", "392", "36", "18"));
    EXPECT_NEAR(recipe.m_dValueRangeLow, 100, 1e-6);
    EXPECT_NEAR(recipe.m_dValueRangeHigh, 200, 1e-6);
    EXPECT_NEAR(recipe.m_dReserved3, 20, 1e-6);
    EXPECT_NEAR(recipe.m_dReserved4, 10, 1e-6);
}

TEST_F(AxisZoomTest, CancelWritesNothing)
{
    CProcessAxisZoomDlg dialog(nullptr, &recipe);
    dialog.EnsureInitialised();
    dialog.GetDlgItemAs<QLineEdit>(CProcessAxisZoomDlg::IDC_MINIMUM)->setText("5");
    dialog.reject();
    EXPECT_DOUBLE_EQ(recipe.m_dValueRangeLow, 20);
}

} // namespace

} // namespace process_axis_zoom_dlg_test
