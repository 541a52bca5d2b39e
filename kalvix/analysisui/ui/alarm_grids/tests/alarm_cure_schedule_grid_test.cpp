// The cure schedule grids: rows in ascending temperature, validation, the
// placeholder and the product value limits of the pass/fail variant.
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/edit_cure_schedule_dlg.h"
#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_graph_editing.h"
#include "kalvix/analysisui/ui/alarm_grids/tests/alarm_grid_fixture.h"
#include "kalvix/controls/ui/tests/grid_heading_checks.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"

#include <QLineEdit>

namespace alarm_cure_schedule_grid_test {

using kalvix::alarm_grids::test::AlarmGridFixture;
using kalvix::alarm_grids::test::Text;

// Cell times are in milliseconds, so 12 minutes is 720000.
constexpr long long kMinute = 60000;

// Gives each test its own parameters and grid. The constructor removes all schedules, so a test
// starts from an empty list and adds what it needs.
class CureScheduleGridTest : public AlarmGridFixture
{
protected:
    CureScheduleGridTest() { parameters.RemoveAllCureSchedules(); }
    // A template, so that the pass/fail grid can be filled in the same way. The pointers are set
    // before FillSchedules, which builds the rows from them.
    template <class Grid>
    void Fill(Grid& grid)
    {
        grid.Initialize();
        grid.m_pUnitsFormatter = &formatter;
        grid.m_pCureParameters = &parameters;
        grid.m_pDisplayOptions = &options;
        grid.FillSchedules();
    }
    double Number(CGXGrid& grid, int row, int col)
    {
        int error = 0;
        return grid.GetCellDoubleValue(row, col, error);
    }
    long long Time(CGXGrid& grid, int row, int col)
    {
        long long ms = 0;
        grid.GetCellTimeValue(row, col, ms);
        return ms;
    }
    // Points from left to right (lowest first) and the limits.
    void SetRow(int row, double a, long long ta, double b, long long tb, double c, long long tc, double lower = 160,
                double upper = 220)
    {
        grid.SetCellValue(row, 2, a);
        grid.SetCellValue(row, 3, ta, 0LL, 0LL);
        grid.SetCellValue(row, 5, b);
        grid.SetCellValue(row, 6, tb, 0LL, 0LL);
        grid.SetCellValue(row, 8, c);
        grid.SetCellValue(row, 9, tc, 0LL, 0LL);
        grid.SetCellValue(row, 11, lower);
        grid.SetCellValue(row, 12, upper);
    }
    ROWCOL CurrentCol()
    {
        ROWCOL row = 0, col = 0;
        grid.GetCurrentCell(row, col);
        return col;
    }

    CVantrelValueAnalysisParameters parameters;
    CVantrelValueAnalysisDisplayOptions options;
    CCureScheduleGrid grid;
};

// Rows 1 and 2 are headers, so the first schedule is in row 3 and the count goes to 3. Its points
// take columns 2 and 3, 5 and 6, 8 and 9 as temperature and time, and the limits columns 11 and
// 12. Stored unedited, the row must equal CCureSchedule(1) and pass validation.
TEST_F(CureScheduleGridTest, ANewScheduleListsItsPointsFromTheLowest)
{
    Fill(grid);
    EXPECT_TRUE(grid.IsPlaceholderShown());
    EXPECT_EQ(std::string(grid.GetValueRowCol(1, 0).GetString()), Text(33676));
    grid.AddSchedule();
    EXPECT_FALSE(grid.IsPlaceholderShown());
    ASSERT_EQ(grid.GetRowCount(), 3);
    EXPECT_DOUBLE_EQ(Number(grid, 3, 2), 190.0);
    EXPECT_EQ(Time(grid, 3, 3), 12 * kMinute);
    EXPECT_DOUBLE_EQ(Number(grid, 3, 5), 200.0);
    EXPECT_EQ(Time(grid, 3, 6), 10 * kMinute);
    EXPECT_DOUBLE_EQ(Number(grid, 3, 8), 210.0);
    EXPECT_EQ(Time(grid, 3, 9), 9 * kMinute);
    EXPECT_DOUBLE_EQ(Number(grid, 3, 11), 160.0);
    EXPECT_DOUBLE_EQ(Number(grid, 3, 12), 220.0);
    grid.StoreSchedules();
    ASSERT_EQ(parameters.GetCureScheduleCount(), 1);
    EXPECT_EQ(*parameters.GetCureSchedule(0), CCureSchedule(1));
    EXPECT_EQ(grid.ValidateSchedules(), 1);
}

// The stock widths were measured for another font: the headings of each
// column ("Temperature (°C)", "Lower limit (°C)", ...) show whole in this one.
TEST_F(CureScheduleGridTest, TheColumnHeadingsShowWhole)
{
    // With a schedule present the grid shows its column headings instead of the placeholder.
    parameters.AddCureSchedule(CCureSchedule(1));
    Fill(grid);
    kalvix::ui::test::ExpectOwnHeadingsWhole(grid, 1, 2);
}

// From left to right the temperatures must rise and the times must fall, and the lower limit must
// not lie above the lowest point. A broken rule has to give one message and move the current cell
// to the column at fault.
TEST_F(CureScheduleGridTest, ValidationNamesTheFirstBrokenRuleAndItsColumn)
{
    struct Case
    {
        double a, b, c;
        long long ta, tb, tc;
        double lower;
        int limits;
        UINT message;
        ROWCOL column;
    };
    // The cases break one rule each: equal temperatures 200 and 200, equal times 10 and 10 at the
    // second point, equal times at the third, and a lower limit of 195 above the lowest point of
    // 190. The last case repeats 195 with the limits hidden and must pass, which its message 0
    // stands for.
    const Case cases[] = {
        {200, 200, 210, 12, 10, 9, 160, 1, 33962, 2},
        {190, 200, 210, 10, 10, 9, 160, 1, 33967, 6},
        {190, 200, 210, 12, 10, 10, 160, 1, 33965, 9},
        {190, 200, 210, 12, 10, 9, 195, 1, 33969, 11},
        {190, 200, 210, 12, 10, 9, 195, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A new grid per case keeps the current cell and the edits of the previous case out of the
        // result.
        CCureScheduleGrid one;
        one.m_bShowLimits = c.limits;
        parameters.RemoveAllCureSchedules();
        parameters.AddCureSchedule(CCureSchedule(1));
        one.Initialize();
        one.m_pUnitsFormatter = &formatter;
        one.m_pCureParameters = &parameters;
        one.FillSchedules();
        one.SetCellValue(3, 2, c.a);
        one.SetCellValue(3, 3, c.ta * kMinute, 0LL, 0LL);
        one.SetCellValue(3, 5, c.b);
        one.SetCellValue(3, 6, c.tb * kMinute, 0LL, 0LL);
        one.SetCellValue(3, 8, c.c);
        one.SetCellValue(3, 9, c.tc * kMinute, 0LL, 0LL);
        one.SetCellValue(3, 11, c.lower);
        one.StoreSchedules();
        // Emptied here so that only messages from the validation are counted.
        messages.clear();
        const int valid = one.ValidateSchedules();
        EXPECT_EQ(valid, c.message == 0) << c.message;
        if (c.message == 0) {
            EXPECT_TRUE(messages.empty());
            continue;
        }
        ASSERT_EQ(messages.size(), 1u) << c.message;
        CString expected;
        // The "1" is the number of the schedule as the user sees it, not its grid row 3.
        expected = AlarmGridFormat1(c.message, "1");
        EXPECT_EQ(messages[0], std::string(expected.GetString()));
        ROWCOL row = 0, col = 0;
        one.GetCurrentCell(row, col);
        EXPECT_EQ(row, 3u);
        EXPECT_EQ(col, c.column) << c.message;
    }
}

// Three schedules fill rows 3 to 5. After the first is deleted, the remaining two must be in rows
// 3 and 4 and be numbered 1 and 2, and storing must leave two in the parameters.
TEST_F(CureScheduleGridTest, DeletingRenumbersAndTheLastBringsThePlaceholder)
{
    for (int i = 0; i < 3; ++i)
        parameters.AddCureSchedule(CCureSchedule(1));
    Fill(grid);
    grid.SetCurrentCell(3, 2);
    EXPECT_EQ(grid.DeleteCurrentSchedule(), 1);
    EXPECT_EQ(grid.GetValueRowCol(3, 0), CString("1"));
    EXPECT_EQ(grid.GetValueRowCol(4, 0), CString("2"));
    grid.StoreSchedules();
    EXPECT_EQ(parameters.GetCureScheduleCount(), 2);

    parameters.RemoveAllCureSchedules();
    parameters.AddCureSchedule(CCureSchedule(1));
    // A second grid with a single schedule covers the step back to the placeholder, which must
    // store as an empty list.
    CCureScheduleGrid single;
    Fill(single);
    single.SetCurrentCell(3, 2);
    EXPECT_EQ(single.DeleteCurrentSchedule(), 1);
    EXPECT_TRUE(single.IsPlaceholderShown());
    single.StoreSchedules();
    EXPECT_EQ(parameters.GetCureScheduleCount(), 0);
    // Added again, the schedule comes under header rows once more.
    single.AddSchedule();
    EXPECT_EQ(single.GetRowCount(), 3);
    single.StoreSchedules();
    EXPECT_EQ(parameters.GetCureScheduleCount(), 1);
}

TEST_F(CureScheduleGridTest, FahrenheitShowsWholeDegreesAndStoresCelsius)
{
    // Switched before Fill, so that the cells are filled in Fahrenheit: 210 °C gives 210 * 9 / 5 +
    // 32 = 410. The way back is compared with a small tolerance because of the floating-point
    // conversion.
    Fahrenheit();
    parameters.AddCureSchedule(CCureSchedule(1));
    Fill(grid);
    EXPECT_DOUBLE_EQ(Number(grid, 3, 8), 410.0);
    grid.StoreSchedules();
    EXPECT_NEAR(parameters.GetCureSchedule(0)->GetTemperature1().GetCelsius(), 210.0, 1e-9);
}

// The handler plays the user in the editor: it sets up the fields, types 215 and confirms.
// Temperature 1 is the highest point, so the result appears in column 8, the last point of the
// row.
TEST_F(CureScheduleGridTest, TheEditorWritesTheEditedScheduleBack)
{
    parameters.AddCureSchedule(CCureSchedule(1));
    Fill(grid);
    dialogHandler = [](QDialog& dialog) {
        auto& editor = dynamic_cast<CEditCureScheduleDlg&>(dialog);
        editor.EnsureInitialised();
        editor.GetDlgItemAs<QLineEdit>(CEditCureScheduleDlg::kTemperature1)->setText("215");
        editor.OnOK();
        return editor.GetEndCode();
    };
    grid.EditScheduleRow(3);
    EXPECT_DOUBLE_EQ(Number(grid, 3, 8), 215.0);
}

TEST_F(CureScheduleGridTest, APointDraggedOnTheEditorsGraphReachesTheRowOnlyOnOk)
{
    parameters.AddCureSchedule(CCureSchedule(1));
    Fill(grid);
    // Cancel comes first: it must leave 210 in the row, so the OK round starts from the same state
    // and ends at 215.
    for (const int answer : {IDCANCEL, IDOK}) {
        dialogHandler = [answer](QDialog& dialog) {
            auto& editor = dynamic_cast<CEditCureScheduleDlg&>(dialog);
            editor.EnsureInitialised();
            EXPECT_NE(editor.GetGraph(), nullptr);
            // Returns by hand because the ASSERT macros of GoogleTest work only in functions
            // returning void, and this lambda returns a code.
            if (editor.GetGraph() == nullptr)
                return IDCANCEL;
            // Point 1 (210 degrees at 9 min) dragged up to 214.6 degrees.
            double time = 9 * kMinute, value = 214.6;
            EXPECT_EQ(editor.GetGraph()->OnPointMoved(0, &time, &value), 1);
            // The fields follow the drag, rounded to whole degrees.
            EXPECT_EQ(editor.GetDlgItemAs<QLineEdit>(CEditCureScheduleDlg::kTemperature1)->text().toDouble(), 215.0);
            if (answer == IDOK)
                editor.OnOK();
            else
                editor.OnCancel();
            return editor.GetEndCode();
        };
        grid.EditScheduleRow(3);
        EXPECT_DOUBLE_EQ(Number(grid, 3, 8), answer == IDOK ? 215.0 : 210.0) << answer;
    }
}

// Here each point has its own row, with temperature in column 1 and time in column 2, so row 1 is
// 190 and row 3 is 210. The temperature stays locked in both rounds, while the time cell follows
// m_bTimesEditable.
TEST_F(CureScheduleGridTest, TheParametersGridShowsTheFirstScheduleFromItsLowestPoint)
{
    parameters.AddCureSchedule(CCureSchedule(1));
    for (int timesEditable : {0, 1}) {
        CCureScheduleParametersGrid points(&parameters, &formatter);
        points.m_bTimesEditable = timesEditable;
        points.Initialize();
        points.FillPoints(3);
        EXPECT_DOUBLE_EQ(Number(points, 1, 1), 190.0);
        EXPECT_EQ(Time(points, 1, 2), 12 * kMinute);
        EXPECT_DOUBLE_EQ(Number(points, 3, 1), 210.0);
        EXPECT_EQ(Time(points, 3, 2), 9 * kMinute);
        EXPECT_FALSE(points.IsCellEnabled(2, 1));
        EXPECT_EQ(points.IsCellEnabled(2, 2) != FALSE, timesEditable == 1);
    }
}

class PassFailCureTest : public CureScheduleGridTest
{
protected:
    CPassFailLimitsCureScheduleGrid pass;
};

// Goes through three states of one grid: no limit switched on, both on but equal at 80, and 80
// with 90. The first two must each give one message and fail; the equal pair shows that the upper
// limit has to be strictly higher.
TEST_F(PassFailCureTest, LimitsMustBeSwitchedOnAndInOrder)
{
    parameters.AddCureSchedule(CCureSchedule(1));
    Fill(pass);
    pass.StoreSchedules();
    EXPECT_EQ(pass.ValidateSchedules(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Switch on at least one " + Text(33748) + ".");

    messages.clear();
    pass.SetLimitChecks(TRUE);
    pass.SetCellValue(3, 14, 80.0);
    pass.SetCellValue(3, 15, 80.0);
    EXPECT_EQ(pass.ValidateSchedules(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], std::string(AlarmGridFormat1(24137, "1").GetString()));

    messages.clear();
    pass.SetCellValue(3, 15, 90.0);
    EXPECT_EQ(pass.ValidateSchedules(), 1);
    pass.StoreSchedules();
    // The lower limit from column 14 is stored first as type 2, the upper one from column 15
    // second as type 1.
    ASSERT_EQ(parameters.GetAlarmParametersCount(), 2);
    EXPECT_EQ(parameters.GetAlarmParameters(0)->GetAlarmType(), 2);
    EXPECT_DOUBLE_EQ(parameters.GetAlarmParameters(0)->GetDoubleValue(), 80.0);
    EXPECT_EQ(parameters.GetAlarmParameters(1)->GetAlarmType(), 1);
    EXPECT_DOUBLE_EQ(parameters.GetAlarmParameters(1)->GetDoubleValue(), 90.0);
    EXPECT_EQ(parameters.GetAlarmParameters(1)->GetLevelIndex(), 0);
}

} // namespace alarm_cure_schedule_grid_test
