// The logger settings dialog: the sample-interval ladder, the reset block
// ticking the warning, and the stored interval kept while its box is off.
#include "kalvix/logger/ui/noise_rejection_dlg.h"

#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <vector>

namespace noise_rejection_dlg_test {

// Pins how a raw interval in milliseconds lands on a rung: 50, then hundreds up to 1000, then
// whole seconds up to 3000000. Anything below 50 is raised to 50 and anything above the top is cut
// to it.
TEST(NoiseRejectionInterval, TheLadderOfNormalisedIntervals)
{
    struct Case
    {
        long long in, out;
    };
    // The exact halves are the cases to watch. Between 100 and 200 the half goes down, so 150
    // gives 100 and 151 gives 200, while 1500 goes up to 2000 and 75 goes up to 100.
    const Case cases[] = {
        {40, 50},     {0, 50},      {75, 100},        {150, 100},      {151, 200},     {100, 100},
        {999, 1000},  {1499, 1000}, {1500, 2000},     {3000001, 3000000}, {50 * 60000 + 1, 3000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CNoiseRejectionDlg::NormaliseIntervalMs(c.in), c.out) << c.in;
}

// A step moves to the neighbouring rung, so its size depends on the direction where the spacing
// changes. From 1000 one step down gives 900, but one step up gives 2000.
TEST(NoiseRejectionInterval, SpinSteps)
{
    struct Case
    {
        long long from;
        int step;
        long long to;
    };
    // Both ends hold: 50 stepped down stays 50, and 3000000 stepped up stays 3000000.
    const Case cases[] = {
        {1000, -1, 900}, {100, -1, 50}, {50, -1, 50},      {50, 1, 100},       {900, 1, 1000},
        {1000, 1, 2000}, {200, -1, 100}, {3000000, 1, 3000000}, {2000, -1, 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CNoiseRejectionDlg::StepIntervalMs(c.from, c.step), c.to) << c.from << " " << c.step;
}

class NoiseRejectionDlgTest : public ::testing::Test
{
protected:
    NoiseRejectionDlgTest()
    {
        // Qt needs its application object before a widget is constructed, so this runs before a
        // test body builds its dialog.
        kalvix::ui::test::App();
        services.unitsFormatter = &units;
    }
    // Declared before services, which keeps its address, so that it is destroyed after services.
    CUnitsFormatter units;
    CFakeAppServices services;
};

TEST_F(NoiseRejectionDlgTest, TheEditIsReadAndPutOnTheLadder)
{
    CNoiseRejectionDlg dialog(CNoiseRejectionDlg::IDD_STANDARD);
    // Set before EnsureInitialised, because the edit is expected to show this value as soon as the
    // dialog is set up.
    dialog.m_values.defaultSampleInterval = 3000;
    dialog.EnsureInitialised();
    auto* edit = dialog.GetDlgItemAs<QLineEdit>(CNoiseRejectionDlg::IDC_INTERVAL);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(dialog.GetEditedIntervalMs(), 3000);
    // Text that is no duration must not keep the former 3000; normalising brings it to the lowest
    // rung, 50.
    edit->setText(QStringLiteral("not a time"));
    dialog.NormaliseSampleInterval();
    EXPECT_EQ(dialog.GetEditedIntervalMs(), 50);
    // The text comes from the same formatter the services hold, so it is in the form the dialog
    // reads. 1499 goes down to 1000, and the step below then starts from that rung and gives 900.
    edit->setText(QString::fromStdString(units.FormatDurationEx(1, 1499, 3)));
    dialog.NormaliseSampleInterval();
    EXPECT_EQ(dialog.GetEditedIntervalMs(), 1000);
    dialog.StepSampleInterval(-1);
    EXPECT_EQ(dialog.GetEditedIntervalMs(), 900);
    // Compares the shown text as well as the value, so a step has to rewrite the edit in the
    // formatter's own form.
    EXPECT_EQ(edit->text().toStdString(), units.FormatDurationEx(1, 900, 3));
}

TEST_F(NoiseRejectionDlgTest, BlockingTheResetTicksTheWarningAndAnUntickedIntervalIsKept)
{
    CNoiseRejectionDlg dialog(CNoiseRejectionDlg::IDD_STANDARD);
    dialog.m_values.defaultSampleInterval = 3000;
    dialog.m_values.useDefaultSampleInterval = 0;
    dialog.EnsureInitialised();
    // Unticked, the edit and both arrows of its spin are off; ticking turns
    // them on together.
    auto arrowsEnabled = [&dialog](bool enabled) {
        // The arrows are looked up as child tool buttons of the spin. A failed ASSERT in this
        // lambda leaves only the lambda, and the test body carries on after it.
        const auto arrows = dialog.GetDlgItem(CNoiseRejectionDlg::IDC_INTERVAL_SPIN)->findChildren<QToolButton*>();
        ASSERT_EQ(arrows.size(), 2);
        for (const QToolButton* arrow : arrows)
            EXPECT_EQ(arrow->isEnabled(), enabled);
    };
    EXPECT_FALSE(dialog.GetDlgItem(CNoiseRejectionDlg::IDC_INTERVAL)->isEnabled());
    arrowsEnabled(false);
    // click() toggles the box and emits its signals as a user's click would, which setting the
    // stored value would not do.
    dialog.GetDlgItemAs<QCheckBox>(CNoiseRejectionDlg::IDC_USE_DEFAULT_INTERVAL)->click();
    EXPECT_TRUE(dialog.GetDlgItem(CNoiseRejectionDlg::IDC_INTERVAL)->isEnabled());
    arrowsEnabled(true);
    dialog.GetDlgItemAs<QCheckBox>(CNoiseRejectionDlg::IDC_USE_DEFAULT_INTERVAL)->click();
    arrowsEnabled(false);
    // Blocking the reset ticks the warning too. The link works one way: the second click lifts the
    // block and the warning stays ticked.
    dialog.GetDlgItemAs<QCheckBox>(CNoiseRejectionDlg::IDC_BLOCK_RESET)->click();
    EXPECT_EQ(dialog.IsDlgButtonChecked(CNoiseRejectionDlg::IDC_WARN), 1u);
    dialog.GetDlgItemAs<QCheckBox>(CNoiseRejectionDlg::IDC_BLOCK_RESET)->click();
    EXPECT_EQ(dialog.IsDlgButtonChecked(CNoiseRejectionDlg::IDC_WARN), 1u);
    // The interval box is off again after its two clicks, so this unreadable text must neither
    // fail the read nor replace the stored 3000.
    dialog.GetDlgItemAs<QLineEdit>(CNoiseRejectionDlg::IDC_INTERVAL)->setText(QStringLiteral("x"));
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_values.defaultSampleInterval, 3000);
    EXPECT_EQ(dialog.m_values.noResetAtMax, 0);
    EXPECT_EQ(dialog.m_values.warnAtMax, 1);
}

// The start-button settings come with their heading above and their note
// below, all shown in the standard layout.
TEST_F(NoiseRejectionDlgTest, TheStartButtonSettingsSitBetweenTheirHeadingAndNote)
{
    CScopedStringTable texts({{41600, "Buttons"}, {41601, "Note"}});
    CNoiseRejectionDlg dialog(CNoiseRejectionDlg::IDD_STANDARD);
    dialog.EnsureInitialised();
    // isVisible() is true only once the parent window is shown too, so the checks below depend on
    // this call.
    dialog.show();
    const int ids[] = {CNoiseRejectionDlg::IDC_BUTTONS_HEADING, CNoiseRejectionDlg::IDC_EVENT_MARK,
                       CNoiseRejectionDlg::IDC_BUTTONS_DISABLED, CNoiseRejectionDlg::IDC_BUTTONS_NOTE};
    // Starts at -1 so that a first control at y 0 still passes. Each control must then lie
    // strictly below the one before it, which makes the order of the ids part of the test.
    int above = -1;
    for (const int id : ids) {
        QWidget* control = dialog.GetDlgItem(id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_TRUE(control->isVisible()) << id;
        EXPECT_GT(control->y(), above) << id;
        above = control->y();
    }
    EXPECT_EQ(dialog.GetDlgItemText(CNoiseRejectionDlg::IDC_BUTTONS_HEADING), CString("Buttons"));
    EXPECT_EQ(dialog.GetDlgItemText(CNoiseRejectionDlg::IDC_BUTTONS_NOTE), CString("Note"));
}

// In this layout the controls that do not belong are absent, not hidden, so the lookups must give
// null.
TEST_F(NoiseRejectionDlgTest, TheAmbrelLayoutShowsItsFourSettingsOnly)
{
    CScopedStringTable texts({{41305, "For %1"}});
    CNoiseRejectionDlg dialog(CNoiseRejectionDlg::IDD_AMBREL);
    // This layout has no control for the value. It is set to 1 so that the read at the end can
    // show that a missing control leaves its value alone instead of clearing it.
    dialog.m_values.logPreTriggerData = 1;
    dialog.EnsureInitialised();
    EXPECT_EQ(dialog.GetDlgItem(CNoiseRejectionDlg::IDC_PRE_TRIGGER), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(CNoiseRejectionDlg::IDC_INTERVAL), nullptr);
    EXPECT_NE(dialog.GetDlgItem(CNoiseRejectionDlg::IDC_INTERNAL_TEMPERATURE), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(CNoiseRejectionDlg::IDC_INTERVAL_UNIT), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(CNoiseRejectionDlg::IDC_BUTTONS_HEADING), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(CNoiseRejectionDlg::IDC_BUTTONS_NOTE), nullptr);
    // The placeholder %1 takes both logger names joined by " / " as one text.
    EXPECT_EQ(dialog.GetDlgItemText(CNoiseRejectionDlg::IDC_AMBREL_LOGGERS),
              CString(("For " + GetLoggerTypeName(18) + " / " + GetLoggerTypeName(24)).c_str()));
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_values.logPreTriggerData, 1);
}

}  // namespace noise_rejection_dlg_test

namespace noise_rejection_dlg_test {

// A maximum logger temperature outside the program's temperature limits
// keeps the dialog open with the range message; inside them it is taken.
TEST_F(NoiseRejectionDlgTest, AMaximumOutsideTheTemperatureLimitsIsRefused)
{
    // The formatter is set for the whole class and not for one dialog, so the test takes it back
    // at its end, before the fixture's units are destroyed.
    CUnitsExchange::SetFormatter(&units);
    units.GetProductLimits()->SetMinimumTemperature(-50);
    units.GetProductLimits()->SetMaximumTemperature(300);
    int boxes = 0;
    // Stands in for the real message box, which would wait for a user, and counts the requests.
    kalvix::ui::CScopedMessageBoxHandler handler([&](const kalvix::ui::SMessageBoxRequest&) {
        ++boxes;
        return IDOK;
    });
    CNoiseRejectionDlg dialog(CNoiseRejectionDlg::IDD_STANDARD);
    dialog.m_values.maxLoggerTemp = 120;
    dialog.EnsureInitialised();
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    // 400 lies above the limit of 300: the read fails with exactly one message. The 250 tried
    // afterwards lies inside -50 to 300 and replaces the 120 set at the start.
    dialog.GetDlgItemAs<QLineEdit>(CNoiseRejectionDlg::IDC_MAX_TEMPERATURE)->setText(QStringLiteral("400"));
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    EXPECT_EQ(boxes, 1);
    dialog.GetDlgItemAs<QLineEdit>(CNoiseRejectionDlg::IDC_MAX_TEMPERATURE)->setText(QStringLiteral("250"));
    EXPECT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(dialog.m_values.maxLoggerTemp, 250.0);
    CUnitsExchange::SetFormatter(nullptr);
}

TEST_F(NoiseRejectionDlgTest, HelpShowsItsTopic)
{
    CNoiseRejectionDlg dialog(CNoiseRejectionDlg::IDD_STANDARD);
    dialog.EnsureInitialised();
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Help)->click();
    // Compares the whole list, so one click must ask for this topic once and for no other.
    EXPECT_EQ(services.helpTopics, (std::vector<UINT>{805}));
}

}  // namespace noise_rejection_dlg_test
