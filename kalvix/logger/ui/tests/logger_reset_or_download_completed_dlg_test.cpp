// The message after a reset or download: its template, title, start texts,
// the run grid of a multi-run logger, the cool-barrier warning and the
// Bluetooth layout; and the trigger texts it shares with the reset summary.
#include "kalvix/logger/ui/logger_reset_or_download_completed_dlg.h"

#include "grid/grid.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/trigger_description.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QScrollBar>

#include <memory>
#include <string>

namespace logger_completed_dlg_test {

namespace {

// Builds a fake-host communications manager holding one configured logger, then lets each test
// open the completion dialog on it and read back labels, grid cells and visibility. Expected
// strings come from the short replacement string table below or from the same units formatter that
// the application services hand out, so the tests depend neither on real language texts nor on the
// temperature unit in use. Tests follow one order: NewLogger, any changes to options or strings,
// construct the dialog, EnsureInitialised, then check.
class CompletedDlgTest : public ::testing::Test
{
protected:
    CompletedDlgTest()
        : texts({{145, "Programmed"},   {147, "Downloaded"},  {228, "new rising "}, {2442, "old rising "},
                 {597, "new falling "}, {2443, "old falling "}, {1458, "up %1"},      {1461, "down %1"},
                 {2440, "at "},         {417, "timed"},       {2439, "button"},     {418, "btn"},
                 {2448, "external"},    {40623, "ext"},       {1869, "after %1"},   {1870, "combined"},
                 {2441, "at once"},     {1644, "switched on"}, {416, "now"},        {1147, "every %1 %2"},
                 {2446, "waiting"},     {2791, "Run"},        {2790, "Interval"},   {1453, "Start"}})
    {
        // The Qt application has to exist before any test creates a widget. The services then get
        // plain pointers to the fixture's own formatter and options, so a test that changes
        // `options` changes what the dialog reads.
        kalvix::ui::test::App();
        services.unitsFormatter = &units;
        services.options = &options;
    }

    // A logger of the type set up for `runs` runs, each started by a rising
    // level of 100 + run and sampling every (run + 1) s; it held `recorded`
    // runs before (as many as set up unless given).
    CLogger* NewLogger(int type, int runs, int recorded = -1)
    {
        // Each call replaces the whole manager, so settings made on the previous logger, such as
        // its transport type, do not carry over. Logger pointers from an earlier call must not be
        // used afterwards.
        manager = std::make_unique<CCommsManager>(0, &host);
        CLogger* logger = manager->GetLogger();
        CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
        attributes->SetLoggerType(type);
        attributes->SetEventCount(runs);
        // A negative count means "not given" and falls back to `runs`; zero is therefore a real
        // value that a test could pass.
        attributes->SetRecordedRunCount(recorded < 0 ? runs : recorded);
        CTriggerDefinitions definitions;
        CSampleProfile samples;
        samples.SetSamplingMode(2);
        // At least one trigger and one interval are added even for zero runs. Run index 0 gets
        // level 100 and 1000 ms, index 3 gets level 103 and 4000 ms; the grid tests rely on these
        // numbers.
        for (int run = 0; run < std::max(runs, 1); ++run) {
            CTriggerQuantity quantity;
            quantity.SetTriggerType(CTriggerQuantity::typeRising);
            quantity.SetTriggerLevel(100.0 + run);
            definitions.AddTriggerQuantity(quantity);
            CProbeSampleIntervals intervals;
            intervals.AddInterval(CSampleInterval(CMilliseconds(1000 * (run + 1)), 0, CMilliseconds(0)));
            samples.AddProbeSampleIntervals(intervals);
        }
        CTriggerProfile triggers;
        triggers.AddTriggerDefinitions(definitions);
        logger->GetResetParameters()->SetTriggerProfile(triggers);
        logger->GetResetParameters()->SetSampleProfile(samples);
        return logger;
    }
    // The id must belong to a QLabel of the dialog, since the result is dereferenced without a
    // check.
    static std::string Text(const CDialog& dialog, int id)
    {
        return dialog.GetDlgItemAs<QLabel>(id)->text().toStdString();
    }

    // Members are destroyed in reverse order, so the manager goes before the host it points to,
    // and the services before the formatter and options they point to. Keep `manager` last.
    CScopedStringTable texts;
    CUnitsFormatter units;
    CGlobalOptions options;
    CFakeAppServices services;
    CFakeCommsHost host;
    std::unique_ptr<CCommsManager> manager;
};

}  // namespace

TEST_F(CompletedDlgTest, TheTemplateFollowsTheLoggerRunsAndFlags)
{
    struct Case
    {
        int type, runs, wait, telemetry;
        UINT templateId;
    };
    // Types 15, 16, 23 and 26 with more than one run take the grid templates 3293 and 3294; one
    // run, or type 21 even with four, takes 183 and 3087. Within each pair the second is chosen
    // only when `wait` is set and `telemetry` is not: {16, 2, 1, 0} gives 3294, while {23, 4, 1,
    // 1} falls back to 3293.
    const Case cases[] = {
        {15, 3, 0, 0, 3293}, {16, 2, 1, 0, 3294}, {23, 4, 1, 1, 3293}, {26, 2, 0, 1, 3293},
        {15, 1, 1, 0, 3087}, {21, 4, 1, 0, 3087}, {21, 4, 1, 1, 183},  {21, 4, 0, 0, 183},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CLoggerResetOrDownloadCompletedDlg::ChooseTemplate(c.type, c.runs, c.wait, c.telemetry),
                  c.templateId)
            << c.type << " " << c.runs << " " << c.wait << c.telemetry;
        // The static chooser was given the type and run count directly; the dialog has to find
        // them in the logger. Checking both shows that the constructor passes the logger's values
        // and its own flags on correctly.
        NewLogger(c.type, c.runs);
        CLoggerResetOrDownloadCompletedDlg dialog(nullptr, manager.get(), 1, c.wait, 0, c.telemetry);
        EXPECT_EQ(dialog.GetTemplateId(), c.templateId);
    }
}

TEST_F(CompletedDlgTest, ADownloadSetsTheTitleOnly)
{
    NewLogger(21, 1);
    // The third argument selects the message: 0 for a download, 1 for a reset.
    CLoggerResetOrDownloadCompletedDlg dialog(nullptr, manager.get(), 0);
    dialog.EnsureInitialised();
    EXPECT_EQ(Text(dialog, CLoggerResetOrDownloadCompletedDlg::IDC_TITLE), "Downloaded");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Downloaded");
    EXPECT_EQ(Text(dialog, CLoggerResetOrDownloadCompletedDlg::IDC_TRIGGER), "");
    EXPECT_EQ(Text(dialog, CLoggerResetOrDownloadCompletedDlg::IDC_INTERVAL), "");
    // isVisibleTo tells whether the panel would appear once the dialog is shown. The dialog is
    // never shown here, so isVisible would be false for every child and prove nothing.
    EXPECT_FALSE(dialog.GetDlgItem(CLoggerResetOrDownloadCompletedDlg::IDC_WARNING_PANEL)->isVisibleTo(&dialog));
}

TEST_F(CompletedDlgTest, AResetTellsTheStartAndTheInterval)
{
    NewLogger(21, 1);
    CLoggerResetOrDownloadCompletedDlg dialog(nullptr, manager.get(), 1);
    dialog.EnsureInitialised();
    EXPECT_EQ(Text(dialog, CLoggerResetOrDownloadCompletedDlg::IDC_TITLE), "Programmed");
    EXPECT_EQ(Text(dialog, CLoggerResetOrDownloadCompletedDlg::IDC_START_HEADING), "waiting");
    // The level is that of run index 0. This full wording puts a space between value and unit,
    // which the compact wording in the grid leaves out.
    EXPECT_EQ(Text(dialog, CLoggerResetOrDownloadCompletedDlg::IDC_TRIGGER),
              "new rising " + units.FormatDegreesC(100.0) + " " + units.GetTemperatureUnitText());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The value and unit after it are checked in the next test.
    EXPECT_EQ(Text(dialog, CLoggerResetOrDownloadCompletedDlg::IDC_INTERVAL).rfind("every ", 0), 0u);
    EXPECT_FALSE(dialog.GetRunGrid()->isVisibleTo(&dialog));
}

// The interval reads as its unit says: minutes and seconds, with hundredths
// for the loggers that count them (a second is not "00:00").
TEST_F(CompletedDlgTest, TheIntervalIsWrittenAsItsUnitNamesIt)
{
    // These two strings are the unit names that end up in %2 of "every %1 %2". With the 1000 ms
    // interval, type 21 fills in "0:01" and "mm:ss", type 16 "0:01.00" and "mm:ss.ss", so value
    // and unit must change together.
    CStringTable::Instance().Set(33128, "mm:ss.ss");
    CStringTable::Instance().Set(33153, "mm:ss");
    const struct
    {
        int type;
        const char* expected;
    } cases[] = {
        {21, "every 0:01 mm:ss"},
        {16, "every 0:01.00 mm:ss.ss"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        NewLogger(c.type, 1);
        CLoggerResetOrDownloadCompletedDlg dialog(nullptr, manager.get(), 1);
        dialog.EnsureInitialised();
        EXPECT_EQ(Text(dialog, CLoggerResetOrDownloadCompletedDlg::IDC_INTERVAL), c.expected);
    }
}

TEST_F(CompletedDlgTest, TheCoolBarrierWarningNeverComesForTypeTwentyTwo)
{
    for (int on : {0, 1}) {
        options.SetFurnaceCoolBarrierWarning(on);
        for (int type : {21, 22}) {
            NewLogger(type, 1);
            CLoggerResetOrDownloadCompletedDlg dialog(nullptr, manager.get(), 1);
            dialog.EnsureInitialised();
            // Type 22 suppresses the warning even with the option on; type 21 simply follows the
            // option. Of the four combinations only (1, 21) shows the panel.
            const bool shown = on && type != 22;
            EXPECT_EQ(dialog.ShowsWarning() != 0, shown) << on << " " << type;
            EXPECT_EQ(dialog.GetDlgItem(CLoggerResetOrDownloadCompletedDlg::IDC_WARNING_PANEL)->isVisibleTo(&dialog),
                      shown);
        }
    }
    // The panel's heading, warning and reason share the bold warning font;
    // only the warning is red.
    NewLogger(21, 1);
    // The loop above ended with the option switched on, so this dialog shows the panel without
    // setting it again.
    CLoggerResetOrDownloadCompletedDlg dialog(nullptr, manager.get(), 1);
    dialog.EnsureInitialised();
    for (int id : {CLoggerResetOrDownloadCompletedDlg::IDC_WARNING_HEADING,
                   CLoggerResetOrDownloadCompletedDlg::IDC_WARNING_TEXT,
                   CLoggerResetOrDownloadCompletedDlg::IDC_WARNING_REASON}) {
        auto* line = dialog.GetDlgItemAs<QLabel>(id);
        // A fatal check, because the label is dereferenced in the lines that follow.
        ASSERT_NE(line, nullptr) << id;
        EXPECT_TRUE(line->isVisibleTo(&dialog)) << id;
        EXPECT_EQ(line->font().weight(), QFont::Bold) << id;
        EXPECT_EQ(line->font().pointSize(), CLoggerResetOrDownloadCompletedDlg::WarningFontHeight()) << id;
        // The colour is recognised by its text in the style sheet, so writing the same red in
        // another notation would fail this check. The comparison also requires the other two
        // labels not to contain it.
        EXPECT_EQ(line->styleSheet().contains(QStringLiteral("255, 0, 0")),
                  id == CLoggerResetOrDownloadCompletedDlg::IDC_WARNING_TEXT)
            << id;
    }
}

TEST_F(CompletedDlgTest, EveryRunOfAMultiRunLoggerGetsARow)
{
    NewLogger(15, 4);
    CLoggerResetOrDownloadCompletedDlg dialog(nullptr, manager.get(), 1);
    dialog.EnsureInitialised();
    CGXGrid* grid = dialog.GetRunGrid();
    ASSERT_TRUE(grid->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.GetDlgItem(CLoggerResetOrDownloadCompletedDlg::IDC_INTERVAL)->isVisibleTo(&dialog));
    // Row 0 is the heading, so run n stands in row n. Column 1 holds the run number, column 2 the
    // interval and column 3 the compact trigger text; row 4 is therefore run index 3 with level
    // 103.
    EXPECT_EQ(grid->GetRowCount(), 4u);
    EXPECT_EQ(std::string(grid->GetValueRowCol(4, 1).GetString()), "4");
    EXPECT_EQ(std::string(grid->GetValueRowCol(4, 3).GetString()),
              "up " + units.FormatDegreesC(103.0) + units.GetTemperatureUnitText());
    // The interval in the logger's time format (minutes and seconds for
    // type 15), as its header's unit says: 2 s is not 00:00.
    EXPECT_EQ(std::string(grid->GetValueRowCol(2, 2).GetString()), units.FormatDuration(2000, 0, false, false, 1));
    // Guards the check before it: if the formatter wrote 2 s and 0 s alike, that check would pass
    // even for a lost interval.
    EXPECT_NE(std::string(grid->GetValueRowCol(2, 2).GetString()), units.FormatDuration(0, 0, false, false, 1));
    // Type 16 counts in minutes and seconds with hundredths.
    NewLogger(16, 3);
    // Same interval of 2000 ms, but the expected text now asks for two decimals where type 15 used
    // none.
    CLoggerResetOrDownloadCompletedDlg finer(nullptr, manager.get(), 1);
    finer.EnsureInitialised();
    EXPECT_EQ(std::string(finer.GetRunGrid()->GetValueRowCol(2, 2).GetString()),
              units.FormatDuration(2000, 2, false, false, 1));

    // One run set up, on loggers that held one run and three (erased by
    // the reset): the interval text, no grid.
    for (const int held : {1, 3}) {
        SCOPED_TRACE(held);
        // The logger is of a multi-run type, so only the number of runs set up can switch the grid
        // off. Holding three runs before must make no difference.
        NewLogger(15, 1, held);
        CLoggerResetOrDownloadCompletedDlg single(nullptr, manager.get(), 1);
        single.EnsureInitialised();
        EXPECT_FALSE(single.GetRunGrid()->isVisibleTo(&single));
        EXPECT_TRUE(single.GetDlgItem(CLoggerResetOrDownloadCompletedDlg::IDC_INTERVAL)->isVisibleTo(&single));
        EXPECT_EQ(single.GetTemplateId(), 183u);
    }
}

TEST_F(CompletedDlgTest, OverBluetoothThePictureAndHeadingGoAndTheDialogIsShorter)
{
    NewLogger(21, 1);
    CLoggerResetOrDownloadCompletedDlg lead(nullptr, manager.get(), 1);
    lead.EnsureInitialised();
    // Taken before the transport type changes, while the logger still has the one a new manager
    // gives it.
    const int leadHeight = lead.sizeHint().height();
    // Must come before the second dialog is constructed and initialised, as that one is to be laid
    // out for Bluetooth.
    manager->GetLogger()->SetTransportType(1);
    CLoggerResetOrDownloadCompletedDlg bluetooth(nullptr, manager.get(), 1);
    bluetooth.EnsureInitialised();
    EXPECT_FALSE(bluetooth.GetDlgItem(CLoggerResetOrDownloadCompletedDlg::IDC_PICTURE)->isVisibleTo(&bluetooth));
    EXPECT_FALSE(
        bluetooth.GetDlgItem(CLoggerResetOrDownloadCompletedDlg::IDC_START_HEADING)->isVisibleTo(&bluetooth));
    // Only the order of the two heights is checked, because the pixel values depend on the fonts
    // and style of the platform.
    EXPECT_LT(bluetooth.sizeHint().height(), leadHeight);
}

TEST_F(CompletedDlgTest, TriggerTextsByTypeNormalAndCompact)
{
    const COleDateTime when(2026, 3, 4, 5, 6, 7);
    // Formatted with the same formatter that DescribeTrigger receives, so the expectations hold
    // for whichever temperature unit is set.
    const std::string level = units.FormatDegreesC(150.0);
    const std::string unit = units.GetTemperatureUnitText();
    struct Case
    {
        int type;
        int loggerType;
        bool flag;
        std::string normal;
        std::string compact;
    };
    // The logger type picks the old or new wording separately for each direction: type 7 has the
    // new rising text but the old falling one. Compact texts ignore that difference. Trigger type
    // 6 reads the level as a duration, so 150.0 is written as the time 150. The flag is varied
    // only for trigger type 9, where it turns "switched on" into "at once"; the compact text stays
    // "now" either way.
    const Case cases[] = {
        {1, 21, false, "new rising " + level + " " + unit, "up " + level + unit},
        {1, 10, false, "old rising " + level + " " + unit, "up " + level + unit},
        {1, 7, false, "new rising " + level + " " + unit, "up " + level + unit},
        {2, 7, false, "old falling " + level + " " + unit, "down " + level + unit},
        {2, 26, false, "new falling " + level + " " + unit, "down " + level + unit},
        {3, 21, false, "at " + units.FormatDate(when) + " " + units.FormatClockTime(when, false), "timed"},
        {4, 21, false, "button", "btn"},
        {5, 21, false, "external", "ext"},
        {6, 21, false, "after " + units.FormatTime(std::int64_t(150)), "after " + units.FormatTime(std::int64_t(150))},
        {7, 21, false, "combined", "combined"},
        {0, 21, false, "at once", "now"},
        {9, 19, false, "switched on", "now"},
        {9, 19, true, "at once", "now"},
    };
    for (const Case& c : cases) {
        STriggerDescription trigger;
        trigger.triggerType = c.type;
        trigger.level = 150.0;
        // Set for every case, though only trigger type 3 shows it, and there only in the normal
        // text; the compact one is just "timed". The description keeps a pointer, so `when` has to
        // outlive the calls.
        trigger.when = &when;
        trigger.loggerType = c.loggerType;
        trigger.type19Trigger = c.flag;
        EXPECT_EQ(std::string(DescribeTrigger(trigger, false, units).GetString()), c.normal) << c.type;
        EXPECT_EQ(std::string(DescribeTrigger(trigger, true, units).GetString()), c.compact) << c.type;
    }
}

}  // namespace logger_completed_dlg_test

namespace logger_completed_dlg_test {

TEST_F(CompletedDlgTest, TheWarningHeightIsItsStringWithinEightToTwenty)
{
    // Both limits are included. A value outside them is not clamped but replaced by 10: "21" gives
    // 10, not 20, and "5" gives 10, not 8.
    const std::pair<const char*, int> cases[] = {{"5", 10}, {"8", 8}, {"12", 12}, {"20", 20}, {"21", 10}, {"", 10}};
    for (const auto& [text, height] : cases) {
        // The height is read from the string table at each call, so a changed string takes effect
        // without a new dialog.
        CStringTable::Instance().Set(1375, text);
        EXPECT_EQ(CLoggerResetOrDownloadCompletedDlg::WarningFontHeight(), height) << text;
    }
}

// The run grid's layout numbers: widths of columns 1 to 3 and the header's
// height; the trigger column grows to its longest text and 20 pixels more.
TEST_F(CompletedDlgTest, TheRunGridIsLaidOutByItsNumbersAndFitsItsTriggerTexts)
{
    CStringTable::Instance().Set(1463, "30,60,40,19");
    // String 1458 is the compact rising text shown in column 3. Making it long forces the column
    // past its configured 40 pixels; with a short text the growth might never be exercised.
    CStringTable::Instance().Set(1458, "rising above %1 on the first probe that gets there");
    NewLogger(16, 3);
    CLoggerResetOrDownloadCompletedDlg dialog(nullptr, manager.get(), 1);
    dialog.EnsureInitialised();
    CGXGrid* grid = dialog.GetRunGrid();
    EXPECT_EQ(grid->GetColWidth(1), 30);
    EXPECT_EQ(grid->GetColWidth(2), 60);
    EXPECT_EQ(grid->GetRowHeight(0), 19);
    EXPECT_GT(grid->GetColWidth(3), 40) << "widened past its number";
    int widest = 0;
    // Only the run rows are measured, not the heading: the column's final width comes from the
    // trigger texts alone.
    for (ROWCOL row = 1; row <= 3; ++row)
        widest = std::max(widest, CalcGridCellTextWidth(grid, row, 3, FALSE));
    EXPECT_EQ(grid->GetColWidth(3), widest + 20);
}

}  // namespace logger_completed_dlg_test

namespace logger_completed_dlg_test {

// With the stock widths the headings fit their columns (a heading too wide
// for its column wraps and the heading row grows to its lines) and the grid
// shows its runs without a horizontal scroll bar, with and without a
// vertical one.
TEST_F(CompletedDlgTest, TheRunGridHeadingsFitAndItNeedsNoSidewaysScrolling)
{
    CStringTable::Instance().Set(2790, "Interval between readings (%1)");
    CStringTable::Instance().Set(2791, "Run");
    CStringTable::Instance().Set(1453, "Start Trigger");
    // Three numbers only, so unlike "30,60,40,19" this string fixes no height for the heading row.
    CStringTable::Instance().Set(1463, "40,90,220");
    // Three runs fit without a vertical scroll bar and six need one. The second case matters for
    // the width, since that bar takes room away from the columns.
    for (const int runs : {3, 6}) {
        SCOPED_TRACE(runs);
        NewLogger(16, runs);
        CLoggerResetOrDownloadCompletedDlg dialog(nullptr, manager.get(), 1);
        dialog.EnsureInitialised();
        // The scroll bar checks below use isVisible, which is true only when the dialog itself is
        // on screen, so it has to be shown and its pending layout events handled first.
        dialog.show();
        QCoreApplication::processEvents();
        CGXGrid* grid = dialog.GetRunGrid();
        for (ROWCOL column = 1; column <= 3; ++column) {
            const CGXStyle style = grid->LookupStyleRowCol(0, column);
            const CString text = style.GetValue();
            // A heading passes if it may wrap or if its single line is at least 4 pixels narrower
            // than its column.
            EXPECT_TRUE(style.GetWrapText() || grid->GetTextExtentInStyle(text, style).cx <= grid->GetColWidth(column) - 4)
                << text;
        }
        // A true result would mean the row had been too low for its wrapped headings and was only
        // now enlarged.
        EXPECT_FALSE(grid->GrowRowHeightToFitText(0)) << "the heading row already holds its lines";
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
        EXPECT_EQ(grid->verticalScrollBar()->isVisible(), runs > 4);
    }
}

}  // namespace logger_completed_dlg_test
