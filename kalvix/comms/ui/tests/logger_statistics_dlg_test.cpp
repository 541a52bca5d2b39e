// The logger statistics dialog: the 12 x 3 table, what the third column
// holds, an empty grid without statistics, and the copy with its headers;
// and the statistics of the simulated logger read through the hidden
// gesture of the communications set-up dialog.
#include "kalvix/comms/ui/logger_statistics_dlg.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/comms_manager_host.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/ui/communications_setup_dlg.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/modal_loop.h"

#include "grid/grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_statistics.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include <string>

namespace logger_statistics_dlg_test {

namespace {

// Builds statistics with known values, opens the dialog on them and compares grid cells with the
// texts the same formatter gives. The constructor fills only part of the three sets, so each test
// can tell a value from a blank. Set s appears in grid column s + 1; row 1 is the temperature,
// rows 2 to 10 are counters 1 to 9, and rows 11 and 12 are the two durations. Heading texts and
// column widths come from the string table, so a test changes them before it builds a dialog. The
// last test uses the simulator's values instead of the fixture's.
class LoggerStatisticsDlgTest : public ::testing::Test
{
protected:
    LoggerStatisticsDlgTest()
        : texts({{40614, "P1"}, {40615, "P2"}, {40616, "P3"}, {413, "Temp"}, {40617, "C%d"}, {40618, "D1"},
                 {40619, "D2"}, {40622, "90,60,60,60"}})
    {
        kalvix::ui::test::App();
        statistics.SetTemperature(0, CDegreesC(100.0, 0));
        statistics.SetTemperature(2, CDegreesC(50.0, 0));
        // Set 0 counts n and set 1 counts 10 * n, so counter 3 reads 3 and 30 and a swapped row or
        // column gives a wrong number. Set 2 gets no counters.
        for (int n = 1; n <= CLoggerStatistics::kCounterCount; ++n) {
            statistics.SetCounter(n, 0, n);
            statistics.SetCounter(n, 1, 10 * n);
        }
        // The first duration goes to set 0 and the second to set 2, which lets the tests tell rows
        // 11 and 12 apart by column.
        statistics.SetFirstDuration(0, CMilliseconds(60000));
        statistics.SetSecondDuration(2, CMilliseconds(120000));
    }
    static std::string Cell(const CGXGrid& grid, ROWCOL row, ROWCOL col)
    {
        return grid.GetValueRowCol(row, col).GetString();
    }

    // Text 40617 is the pattern of the counter headings, C1 to C9. Text 40622 lists the column
    // widths, the row headings' column first and then the three sets.
    CScopedStringTable texts;
    CUnitsFormatter units;
    CLoggerStatistics statistics;
};

}  // namespace

TEST_F(LoggerStatisticsDlgTest, TwelveRowsOfThreeSetsTheThirdWithTemperatureAndOneDurationOnly)
{
    CLoggerStatisticsDlg dialog(&statistics, &units);
    dialog.EnsureInitialised();
    const CGXGrid& grid = *dialog.GetGrid();
    EXPECT_EQ(grid.GetRowCount(), 12u);
    EXPECT_EQ(grid.GetColCount(), 3u);
    EXPECT_TRUE(grid.IsReadOnly());
    EXPECT_FALSE(grid.IsRowSizingEnabled()) << "the user cannot drag a row's height";
    EXPECT_FALSE(grid.IsColSizingEnabled()) << "the user cannot drag a column's width";
    EXPECT_EQ(Cell(grid, 0, 1), "P1");
    EXPECT_EQ(Cell(grid, 0, 3), "P3");
    EXPECT_EQ(Cell(grid, 2, 0), "C1");
    EXPECT_EQ(Cell(grid, 10, 0), "C9");
    EXPECT_EQ(Cell(grid, 12, 0), "D2");
    // Counter n stands in row n + 1, below the headings and the temperature: row 4 holds counter
    // 3, which is 3 in set 0 and 30 in set 1.
    EXPECT_EQ(Cell(grid, 4, 1), "3");
    EXPECT_EQ(Cell(grid, 4, 2), "30");
    EXPECT_EQ(Cell(grid, 1, 1), std::string(units.FormatDegreesC(CDegreesC(100.0, 0)) + units.GetTemperatureUnitText()));
    EXPECT_EQ(Cell(grid, 11, 1), std::string(units.FormatTime(CMilliseconds(60000))));
    // Of the third column only rows 1 and 12 may hold text. Row 5, for instance, must be empty,
    // and so must row 11, the first duration.
    for (ROWCOL row = 1; row <= 12; ++row)
        EXPECT_EQ(Cell(grid, row, 3).empty(), row != 1 && row != 12) << row;
    EXPECT_EQ(Cell(grid, 12, 3), std::string(units.FormatTime(CMilliseconds(120000))));
}

// A heading wider than its column wraps onto the lines the heading row
// grows to; one that fits keeps the row's height.
TEST_F(LoggerStatisticsDlgTest, AHeadingTooWideForItsColumnWrapsAndTheRowGrowsToIt)
{
    CLoggerStatisticsDlg narrow(&statistics, &units);
    narrow.EnsureInitialised();
    // The height with the short heading P2 is the yardstick, so this dialog is initialised before
    // the text changes.
    const int oneLine = narrow.GetGrid()->GetRowHeight(0);
    CStringTable::Instance().Set(40615, "Since the last service");
    CLoggerStatisticsDlg dialog(&statistics, &units);
    dialog.EnsureInitialised();
    CGXGrid& grid = *dialog.GetGrid();
    const CGXStyle style = grid.LookupStyleRowCol(0, 2);
    EXPECT_TRUE(style.GetWrapText());
    // Proves the premise of the test: unwrapped, the heading is wider than its column. Without
    // this the height check below would say nothing about wrapping.
    EXPECT_GT(grid.GetTextExtentInStyle(style.GetValue(), style).cx, grid.GetColWidth(2)) << "the fixture's column is narrow";
    EXPECT_GT(grid.GetRowHeight(0), oneLine);
    // The call returns false when there is nothing left to grow, which shows that initialising the
    // dialog has already fitted the row.
    EXPECT_FALSE(grid.GrowRowHeightToFitText(0)) << "the heading row already holds its lines";
}

// Shown, the table keeps every column and row in sight whatever widths the
// language pack gives: the dialog grows around it, and no empty grid is left
// to the right or below.
TEST_F(LoggerStatisticsDlgTest, TheShownTableHoldsAllItsColumnsAndRowsWithoutEmptyGrid)
{
    for (const char* widths : {"90,60,60,60", "150,110,110,110", "200,160,160,160"}) {
        // Set before the dialog is built, as each pass needs a dialog that lays itself out with
        // its own widths.
        CStringTable::Instance().Set(40622, widths);
        CLoggerStatisticsDlg dialog(&statistics, &units);
        dialog.EnsureInitialised();
        dialog.show();
        // Lets the pending layout and resize events run, so that the sizes measured below are the
        // final ones.
        QCoreApplication::processEvents();
        CGXGrid& grid = *dialog.GetGrid();
        int width = 0, height = 0;
        // The sums start at index 0 to take in the row headings and the heading row, and use the
        // grid's own sizes, not the numbers of the width text.
        for (ROWCOL col = 0; col <= 3; ++col)
            width += grid.GetColWidth(col);
        for (ROWCOL row = 0; row <= 12; ++row)
            height += grid.GetRowHeight(row);
        const CRect shown = grid.GetGridRect();
        EXPECT_GE(shown.Width(), width) << widths;
        EXPECT_GE(shown.Height(), height) << widths;
        // At most 4 pixels may be left over in each direction. Together with the lower bounds
        // above, this pins the grid to the size of its table.
        EXPECT_LE(shown.Width(), width + 4) << widths;
        EXPECT_LE(shown.Height(), height + 4) << widths;
        EXPECT_LE(grid.geometry().right(), dialog.width()) << widths;
        dialog.hide();
    }
}

// A null statistics pointer is a valid input: the grid still gets its 12 rows, but even the
// headings in row 0 and column 0 stay blank.
TEST_F(LoggerStatisticsDlgTest, NoStatisticsLeaveTheGridEmpty)
{
    CLoggerStatisticsDlg dialog(nullptr, &units);
    dialog.EnsureInitialised();
    const CGXGrid& grid = *dialog.GetGrid();
    EXPECT_EQ(grid.GetRowCount(), 12u);
    for (ROWCOL row = 0; row <= 12; ++row)
        for (ROWCOL col = 0; col <= 3; ++col)
            EXPECT_TRUE(Cell(grid, row, col).empty()) << row << "," << col;
}

TEST_F(LoggerStatisticsDlgTest, CopyPutsTheWholeTableWithHeadersOnTheClipboard)
{
    // Seeds the clipboard with other text, so that the last check can tell a replaced content from
    // an appended one.
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    CLoggerStatisticsDlg dialog(&statistics, &units);
    dialog.EnsureInitialised();
    dialog.OnCopy();
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    EXPECT_NE(text.find("P1\tP2\tP3"), std::string::npos) << text;
    // The tab after 90 belongs to the blank third column: empty cells are copied too, so each
    // value keeps its column when pasted.
    EXPECT_NE(text.find("C9\t9\t90\t"), std::string::npos) << text;
    EXPECT_EQ(text.find("old"), std::string::npos);
}

// The user opens the communications set-up on the simulated logger, shows
// its details and reads its statistics with the hidden gesture (a double
// click with Ctrl held in the bottom-left corner): the table is the one the
// logger holds, its third column the temperature and the second duration
// only.
using LoggerStatisticsOnPty = LoggerStatisticsDlgTest;
// The alias gives this test a suite name of its own, which a test filter can select, while the
// fixture class stays the same.
TEST_F(LoggerStatisticsOnPty, TheHiddenGestureShowsTheStatisticsTheLoggerHolds)
{
    constexpr int kStatisticsPort = 69;
    SimulatorProcess simulator({"--persona", "vek21-16"});
    ASSERT_FALSE(simulator.SlavePath().empty());
    // Ties the port number to the simulator's pseudo-terminal, so opening port 69 reaches the
    // simulator. The empty path at the end of the test undoes it.
    SetSerialDevicePath(kStatisticsPort, simulator.SlavePath());
    CFakeCommsHost host;
    SetCommsManagerHost(&host);
    CFakeAppServices services;
    // The services hand out the formatter that also builds the expected texts below, so both sides
    // use the same units.
    services.unitsFormatter = &units;
    SetCommsSetupPortLister([](bool) { return std::vector<unsigned>{kStatisticsPort}; });
    CGlobalOptions options;
    options.SetConnectionMethod(2);
    options.SetEnableBluetooth(0);
    options.SetPort(kStatisticsPort);
    options.SetLookForVek21LoggerFirst(1);
    std::vector<std::vector<std::string>> shown;
    {
        // The inner block ends the life of the modal loop handler, the set-up dialog and the
        // manager, in that order, before the host they work with is withdrawn.
        CCommsManager manager(0, &host);
        CCommunicationsSetupDlg setup(&manager, nullptr, &options);
        setup.EnsureInitialised();
        setup.OnShowDetails();
        ASSERT_TRUE(setup.AreDetailsShown());
        // Stands in for the modal loop of every dialog opened from here on. A statistics dialog is
        // read before it is answered; others just get OK.
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
            if (auto* statistics = dynamic_cast<CLoggerStatisticsDlg*>(&dialog)) {
                const CGXGrid& grid = *statistics->GetGrid();
                std::vector<std::string> rows;
                // Grid rows count from 1 below the headings but the vector from 0, so grid row 1
                // becomes rows[0]. A blank cell leaves nothing between its bars.
                for (int row = 1; row <= grid.GetRowCount(); ++row)
                    rows.push_back(Cell(grid, row, 1) + "|" + Cell(grid, row, 2) + "|" + Cell(grid, row, 3));
                shown.push_back(rows);
            }
            return IDOK;
        });
        // The point lies 5 pixels from the left edge and 5 above the bottom. The Ctrl key travels
        // in the flags argument, so no real key state is needed.
        setup.OnLButtonDblClk(MK_CONTROL, QPoint(5, setup.height() - 5));
    }
    SetCommsSetupPortLister(nullptr);
    SetCommsManagerHost(nullptr);
    SetSerialDevicePath(kStatisticsPort, "");
    ASSERT_EQ(shown.size(), 1u) << "the statistics dialog opened once";
    const std::vector<std::string>& rows = shown[0];
    ASSERT_EQ(rows.size(), 12u);
    const auto degrees = [this](double value) {
        return std::string(units.FormatDegreesC(CDegreesC(value, kUnitCelsius)) + units.GetTemperatureUnitText());
    };
    const auto time = [this](long long seconds) { return std::string(units.FormatTime(CMilliseconds(seconds * 1000))); };
    EXPECT_EQ(rows[0], degrees(25.0) + "|" + degrees(30.0) + "|" + degrees(45.0));
    // The simulator's second set runs 10 ahead of the first: counter 3 gives "3|13|", with nothing
    // after the last bar for the blank third column.
    for (int counter = 1; counter <= 9; ++counter)
        EXPECT_EQ(rows[static_cast<size_t>(counter)], std::to_string(counter) + "|" + std::to_string(counter + 10) + "|")
            << counter;
    // The helper takes seconds: 3600 becomes 3600000 ms. Only the second duration has a value in
    // the third set.
    EXPECT_EQ(rows[10], time(3600) + "|" + time(3600) + "|");
    EXPECT_EQ(rows[11], time(7200) + "|" + time(7200) + "|" + time(60));
}

}  // namespace logger_statistics_dlg_test
