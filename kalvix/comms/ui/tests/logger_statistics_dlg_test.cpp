// The logger statistics dialog: the 12 x 3 table, what the third column
// holds, an empty grid without statistics, and the copy with its headers.
#include "kalvix/comms/ui/logger_statistics_dlg.h"

#include "grid/grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_statistics.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <string>

namespace logger_statistics_dlg_test {

namespace {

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
        for (int n = 1; n <= CLoggerStatistics::kCounterCount; ++n) {
            statistics.SetCounter(n, 0, n);
            statistics.SetCounter(n, 1, 10 * n);
        }
        statistics.SetFirstDuration(0, CMilliseconds(60000));
        statistics.SetSecondDuration(2, CMilliseconds(120000));
    }
    static std::string Cell(const CGXGrid& grid, ROWCOL row, ROWCOL col)
    {
        return grid.GetValueRowCol(row, col).GetString();
    }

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
    EXPECT_EQ(Cell(grid, 0, 1), "P1");
    EXPECT_EQ(Cell(grid, 0, 3), "P3");
    EXPECT_EQ(Cell(grid, 2, 0), "C1");
    EXPECT_EQ(Cell(grid, 10, 0), "C9");
    EXPECT_EQ(Cell(grid, 12, 0), "D2");
    EXPECT_EQ(Cell(grid, 4, 1), "3");
    EXPECT_EQ(Cell(grid, 4, 2), "30");
    EXPECT_EQ(Cell(grid, 1, 1), std::string(units.FormatDegreesC(CDegreesC(100.0, 0)) + units.GetTemperatureUnitText()));
    EXPECT_EQ(Cell(grid, 11, 1), std::string(units.FormatTime(CMilliseconds(60000))));
    for (ROWCOL row = 1; row <= 12; ++row)
        EXPECT_EQ(Cell(grid, row, 3).empty(), row != 1 && row != 12) << row;
    EXPECT_EQ(Cell(grid, 12, 3), std::string(units.FormatTime(CMilliseconds(120000))));
}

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
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    CLoggerStatisticsDlg dialog(&statistics, &units);
    dialog.EnsureInitialised();
    dialog.OnCopy();
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    EXPECT_NE(text.find("P1\tP2\tP3"), std::string::npos) << text;
    EXPECT_NE(text.find("C9\t9\t90\t"), std::string::npos) << text;
    EXPECT_EQ(text.find("old"), std::string::npos);
}

}  // namespace logger_statistics_dlg_test
