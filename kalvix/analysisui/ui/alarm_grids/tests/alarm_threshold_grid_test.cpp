// The level grid and its pass/fail variant with time limits per level.
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/tests/alarm_grid_fixture.h"
#include "kalvix/analysisui/ui/alarm_grids/threshold_grid.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "platform/gridkit/gx_combo_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <functional>

namespace alarm_threshold_grid_test {

using kalvix::alarm_grids::test::AlarmGridFixture;
using kalvix::alarm_grids::test::Text;

// Exercises the level grid: levels go in as Celsius, show in the user's unit, are edited, added or
// deleted as rows, and come back through StoreLevels, which rebuilds the levels and their display
// options from the rows. Fill initialises a grid, gives it pointers to the formatter, the levels
// and the options, and then fills it; it is a template so that the pass/fail grid takes the same
// path. PassFailThresholdTest adds time limits, which are stored as alarms that name their level
// by index.
class ThresholdGridTest : public AlarmGridFixture
{
protected:
    // Starts the tests from an empty list, whatever the parameters hold once constructed.
    ThresholdGridTest() { levels.DeleteAlarmParameters(); }
    template <class Grid>
    void Fill(Grid& grid)
    {
        grid.Initialize();
        grid.m_pUnitsFormatter = &formatter;
        grid.m_pLevels = &levels;
        grid.m_pTimeAtOptions = &options;
        grid.FillLevels();
    }
    double Shown(CGXGrid& grid, int row)
    {
        int error = 0;
        return grid.GetCellDoubleValue(row, 1, error);
    }

    CTimeAtMeasurementAnalysisParameters levels;
    CTimeAtMeasurementAnalysisDisplayOptions options;
    CThresholdGrid grid;
};

TEST_F(ThresholdGridTest, NoLevelsShowThePlaceholderAndStoreNone)
{
    Fill(grid);
    EXPECT_TRUE(grid.IsPlaceholderShown());
    EXPECT_EQ(std::string(grid.GetValueRowCol(1, 0).GetString()), Text(33676));
    grid.StoreLevels();
    EXPECT_EQ(levels.GetLevelCount(), 0);
    // The placeholder row is not a level, so there is nothing to delete and the call returns 0.
    EXPECT_EQ(grid.DeleteCurrentLevel(), 0);
}

TEST_F(ThresholdGridTest, LevelsShowInTheUsersUnitAndStoreBackInCelsius)
{
    struct Case
    {
        int unit;
        double stored, shown, back;
    };
    // The last case shows what rounding does: 37.5 * 1.8 + 32 = 99.5 is shown as 100, and the
    // store converts the shown value, so the level comes back as about 37.78 instead of 37.5.
    for (const Case& c : {Case{0, 100.0, 100.0, 100.0}, Case{1, 100.0, 212.0, 100.0},
                          Case{1, 37.5, 100.0, (100.0 - 32.0) * 5.0 / 9.0}}) {
        formatter.SetTemperatureUnit(c.unit);
        levels.ClearLevels();
        levels.AddLevel(c.stored, 1, -1);
        CThresholdGrid one;
        Fill(one);
        EXPECT_DOUBLE_EQ(Shown(one, 1), c.shown) << c.stored;
        one.StoreLevels();
        ASSERT_EQ(levels.GetLevelCount(), 1);
        EXPECT_NEAR(levels.GetLevel(0), c.back, 1e-9) << c.stored;
    }
}

TEST_F(ThresholdGridTest, HumidityLevelsKeepTheirUnitsValue)
{
    // Fahrenheit is set to show that humidity ignores it: treated as a temperature, 45.5 would
    // turn into 113.9 before rounding.
    Fahrenheit();
    formatter.SetHumidityUnit(0);
    levels.AddLevel(45.5, 1, -1);
    CHumidityAnalysisDisplayOptions humidity;
    grid.Initialize();
    grid.m_pUnitsFormatter = &formatter;
    grid.m_pLevels = &levels;
    grid.m_pHumidityOptions = &humidity;
    grid.m_bHumidityMode = 1;
    grid.FillLevels();
    EXPECT_DOUBLE_EQ(Shown(grid, 1), 45.5);
    grid.StoreLevels();
    EXPECT_DOUBLE_EQ(levels.GetLevel(0), 45.5);
    EXPECT_EQ(humidity.GetShowTimeAtCount(), 1);
}

TEST_F(ThresholdGridTest, AddDeleteAndStoreRebuildTheLevels)
{
    Fahrenheit();
    Fill(grid);
    grid.AddLevelRow();
    EXPECT_FALSE(grid.IsPlaceholderShown());
    // A new level starts at 0 degrees Celsius, which reads 32 here.
    EXPECT_DOUBLE_EQ(Shown(grid, 1), 32.0);
    grid.AddLevelRow();
    grid.SetCellValue(2, 1, 212.0);
    grid.SetControlChoice(2, 2, 1);   // below
    // The first row is deleted, so the edited second row moves up to number 1. What the store
    // writes is therefore 212 degrees Fahrenheit, or 100 Celsius, with the direction below.
    grid.SetCurrentCell(1, 1);
    EXPECT_EQ(grid.DeleteCurrentLevel(), 1);
    EXPECT_EQ(grid.GetValueRowCol(1, 0), CString("1"));
    grid.StoreLevels();
    ASSERT_EQ(levels.GetLevelCount(), 1);
    EXPECT_NEAR(levels.GetLevel(0), 100.0, 1e-9);
    EXPECT_FALSE(levels.IsLevelAbove(0));
}

// A level added with its defaults shows its time above or below and the time
// it was reached; a level the options already know keeps its own choice.
TEST_F(ThresholdGridTest, AnAddedLevelShowsBothItsTimes)
{
    levels.AddLevel(120.0, 1, -1);
    // The options know one level, with its first flag off and its second on. The added row lies
    // beyond them and gets both flags checked, while the first row must keep its mixed pair.
    options.AddShowTimeAboveBelow(0);
    options.AddShowTimeReached(1);
    Fill(grid);
    grid.AddLevelRow();
    grid.SetCellValue(2, 1, 150.0);
    EXPECT_FALSE(grid.IsChecked(1, grid.m_nFirstFlagCol));
    EXPECT_TRUE(grid.IsChecked(2, grid.m_nFirstFlagCol));
    EXPECT_TRUE(grid.IsChecked(2, grid.m_nSecondFlagCol));
    grid.StoreLevels();
    ASSERT_EQ(levels.GetLevelCount(), 2);
    EXPECT_EQ(options.GetShowTimeAboveBelow(0), 0);
    EXPECT_EQ(options.GetShowTimeReached(0), 1);
    EXPECT_EQ(options.GetShowTimeAboveBelow(1), 1);
    EXPECT_EQ(options.GetShowTimeReached(1), 1);
}

// A level's Above/Below drop-down opens as the user reaches it in its
// window: a click on the cell or on its arrow, a double click, Down, F4 and
// the space bar; the space bar does not empty it, and the entry chosen with
// Down and Return is the level's direction.
TEST_F(ThresholdGridTest, TheAboveBelowListOpensByTheMouseAndTheKeys)
{
    // sendEvent delivers the event before it returns, so a temporary event lives long enough.
    const auto send = [](QWidget* to, QEvent&& event) { QApplication::sendEvent(to, &event); };
    const auto key = [&](int code) {
        // The space bar also carries its text, as a real key press does. That is what could
        // overwrite the cell, so the value is compared once the list is open.
        const QString text = code == Qt::Key_Space ? QStringLiteral(" ") : QString();
        send(&grid, QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, text));
        send(&grid, QKeyEvent(QEvent::KeyRelease, code, Qt::NoModifier, text));
    };
    const auto mouse = [&](QEvent::Type type, const QPoint& at) {
        // Qt's list of held buttons leaves out the button being released, so a release passes
        // none. The events go to the viewport, which is the widget that receives the mouse in a
        // scroll area; keys go to the grid itself.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        send(grid.viewport(), QMouseEvent(type, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton, held,
                                          Qt::NoModifier));
    };
    const auto click = [&](const QPoint& at) {
        mouse(QEvent::MouseButtonPress, at);
        mouse(QEvent::MouseButtonRelease, at);
    };
    const auto dropped = [this] {
        // The cast gives null when the cell's control is not this combo box, and that counts as
        // not dropped.
        auto* list = dynamic_cast<CGXComboBox*>(grid.GetControl(1, static_cast<ROWCOL>(grid.m_nDirectionCol)));
        return list != nullptr && list->IsDropped();
    };
    struct Case
    {
        const char* name;
        bool current;
        std::function<void(const CRect&)> open;
    };
    const Case cases[] = {
        {"a click on the cell", false, [&](const CRect& r) { click(QPoint(r.left + 8, r.CenterPoint().y)); }},
        {"a click on its arrow", false, [&](const CRect& r) { click(QPoint(r.right - 6, r.CenterPoint().y)); }},
        {"a double click", false,
         [&](const CRect& r) {
             // Follows the order Qt uses for a double click: press, release, double click,
             // release. The first click may already open the list, and the second must not leave
             // it closed.
             const QPoint at(r.left + 8, r.CenterPoint().y);
             click(at);
             mouse(QEvent::MouseButtonDblClick, at);
             mouse(QEvent::MouseButtonRelease, at);
         }},
        {"Down", true, [&](const CRect&) { key(Qt::Key_Down); }},
        {"F4", true, [&](const CRect&) { key(Qt::Key_F4); }},
        {"the space bar", true, [&](const CRect&) { key(Qt::Key_Space); }},
    };
    levels.AddLevel(40.0, 1, -1);
    Fill(grid);
    grid.resize(600, 300);
    grid.show();
    QApplication::processEvents();
    const CString above = grid.GetValueRowCol(1, static_cast<ROWCOL>(grid.m_nDirectionCol));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.FillLevels();
        const auto column = static_cast<ROWCOL>(grid.m_nDirectionCol);
        // The mouse cases start in column 1, so the click has to move the current cell as well as
        // open the list. The key cases start on the direction cell, since keys act on the current
        // cell.
        grid.SetCurrentCell(1, c.current ? column : 1);
        QApplication::processEvents();
        c.open(grid.CalcRectFromRowCol(1, column));
        QApplication::processEvents();
        EXPECT_TRUE(dropped());
        // Opening the list must not alter the cell: it still reads as it did before the loop.
        EXPECT_EQ(grid.GetValueRowCol(1, column), above);
        // Down moves from the first entry to the second, below, and Return takes it and closes the
        // list.
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(dropped());
        grid.StoreLevels();
        ASSERT_EQ(levels.GetLevelCount(), 1);
        EXPECT_FALSE(levels.IsLevelAbove(0)) << "below the level";
        // The store has turned the level into a below one. It is replaced by an above level so
        // that the next case, which fills the grid again, starts from the same state.
        levels.ClearLevels();
        levels.AddLevel(40.0, 1, -1);
    }
}

TEST_F(ThresholdGridTest, KeptZoneChoicesFallOntoTheShorterList)
{
    levels.AddLevel(100.0, 1, 4);
    grid.m_bShowZoneColumn = 1;
    grid.SetZoneChoiceList("All\r\n1\r\n2\r\n3\r\n4\r\n5\r\n", 6);
    Fill(grid);
    EXPECT_EQ(grid.GetControlChoice(1, 5), 5);
    // Choice 0 stands for all zones, so zone 4 is choice 5. The new list ends at choice 3, the
    // kept choice falls onto it, and the store writes zone 3 - 1 = 2.
    grid.UpdateZoneChoiceList("All\r\n1\r\n2\r\n3\r\n", 4, TRUE, FALSE);
    EXPECT_EQ(grid.GetControlChoice(1, 5), 3);
    grid.StoreLevels();
    EXPECT_EQ(levels.GetLevelZone(0), 2);
}

class PassFailThresholdTest : public ThresholdGridTest
{
protected:
    // Types a level's two limits as the grid lays them out: check box and time in columns 7 and 8
    // for the lower, 9 and 10 for the upper. A check box takes "1" or "0", a time its
    // milliseconds.
    void Limits(int row, BOOL lower, long long lowerMs, BOOL upper, long long upperMs)
    {
        pass.SetCellValue(row, 7, lower ? "1" : "0");
        pass.SetCellValue(row, 8, lowerMs, 0LL, 0LL);
        pass.SetCellValue(row, 9, upper ? "1" : "0");
        pass.SetCellValue(row, 10, upperMs, 0LL, 0LL);
    }
    CPassFailLimitsThresholdGrid pass;
};

TEST_F(PassFailThresholdTest, TwoLevelsStoreTheirLowerLimitsThenTheirUpperLimits)
{
    levels.AddLevel(100.0, 1, -1);
    levels.AddLevel(150.0, 1, -1);
    Fill(pass);
    // Two levels give four rows because the levels begin at row 3: level 1 is row 3 and level 2 is
    // row 4.
    EXPECT_EQ(pass.GetRowCount(), 4);
    Limits(3, TRUE, 60000, FALSE, 0);
    Limits(4, TRUE, 120000, TRUE, 600000);
    pass.StoreLevels();
    ASSERT_EQ(levels.GetAlarmParametersCount(), 4);
    struct Expected
    {
        int type, level, enabled;
        long long ms;
    };
    // The lower limits, type 2, come first for both levels and the upper limits, type 1, follow.
    // With two levels the lower limit of level n, counted from 0, is alarm n and its upper limit
    // alarm 2 + n. A limit that is switched off is stored too, as a disabled alarm, which keeps
    // these positions fixed.
    const Expected expected[] = {{2, 0, 1, 60000}, {2, 1, 1, 120000}, {1, 0, 0, 0}, {1, 1, 1, 600000}};
    for (int i = 0; i < 4; ++i) {
        const CAlarmParameters* alarm = levels.GetAlarmParameters(i);
        EXPECT_EQ(alarm->GetAlarmType(), expected[i].type) << i;
        EXPECT_EQ(alarm->GetLevelIndex(), expected[i].level) << i;
        EXPECT_EQ(alarm->GetEnabled(), expected[i].enabled) << i;
        EXPECT_EQ(alarm->GetTimeValue().GetMilliseconds(), expected[i].ms) << i;
        EXPECT_TRUE(alarm->GetProbes()->IsAllProbes()) << i;
    }
    // Filled again, the limits come back on their levels.
    CPassFailLimitsThresholdGrid again;
    Fill(again);
    EXPECT_TRUE(again.IsChecked(4, 9));
    long long ms = 0;
    again.GetCellTimeValue(4, 10, ms);
    EXPECT_EQ(ms, 600000);
    EXPECT_FALSE(again.IsChecked(3, 9));
}

TEST_F(PassFailThresholdTest, ValidationNamesTheLevelWhoseLimitsCross)
{
    levels.AddLevel(100.0, 1, -1);
    levels.AddLevel(150.0, 1, -1);
    Fill(pass);
    Limits(3, TRUE, 60000, FALSE, 0);
    // Both limits of level 2 are on and the lower, 600000 ms, exceeds the upper, 300000 ms. The
    // validation returns 0, names the level by its number, not by its row, and leaves the current
    // cell on the lower time.
    Limits(4, TRUE, 600000, TRUE, 300000);
    EXPECT_EQ(pass.ValidateLimits(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The lower time limit of level 2 must be below its upper time limit.");
    ROWCOL row = 0, col = 0;
    pass.GetCurrentCell(row, col);
    EXPECT_EQ(row, 4u);
    EXPECT_EQ(col, 8u);

    messages.clear();
    // Level 1 still has its lower limit on, so one limit in the grid is not enough: a level with
    // both switched off fails by itself.
    Limits(4, FALSE, 0, FALSE, 0);
    EXPECT_EQ(pass.ValidateLimits(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Switch on at least one " + Text(33715) + ".");

    messages.clear();
    // One limit per level is enough. Level 1 has a lower limit of 60000 ms and an unchecked upper
    // of 0, which passes, so an unchecked time is not compared.
    Limits(4, FALSE, 0, TRUE, 300000);
    EXPECT_EQ(pass.ValidateLimits(), 1);
    EXPECT_TRUE(messages.empty());
}

} // namespace alarm_threshold_grid_test

namespace alarm_threshold_grid_test {

// With every column shown the headings stand whole ("Show time reached" was
// cut by the widths the language pack gives for another font).
TEST_F(ThresholdGridTest, EveryShownHeadingFitsItsColumn)
{
    levels.AddLevel(150.0, 1, -1);
    grid.m_bShowDirectionColumn = 1;
    grid.m_bShowFlagColumns = 1;
    Fill(grid);
    int checked = 0;
    for (int col = 0; col <= grid.GetColCount(); ++col) {
        // The qualified name calls the base class's width directly, even if a derived grid
        // overrides the method.
        const int width = grid.CGXGridCore::GetColWidth(col);
        const CString heading = grid.GetCellCStringValue(0, col);
        CGXRange covered;
        // Leaves out headings that one line's width says nothing about: hidden or empty columns,
        // texts with a line break and cells covered by a neighbour.
        if (grid.IsColHidden(col) || width <= 0 || heading.IsEmpty() || heading.Find('\n') >= 0
            || grid.GetCoveredCellsRowCol(0, col, covered))
            continue;
        ++checked;
        EXPECT_LE(CalcGridCellTextWidth(&grid, 0, col, FALSE), width) << heading.GetString();
    }
    // Without this count the test would also pass if the loop had skipped all the columns.
    EXPECT_GE(checked, 3);
}

} // namespace alarm_threshold_grid_test
