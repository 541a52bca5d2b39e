// The F0 and product value alarm grids in their simple and extended layouts.
#include "kalvix/analysisui/ui/alarm_grids/f0_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/tests/alarm_grid_fixture.h"
#include "kalvix/analysisui/ui/alarm_grids/vantrel_value_alarm_grid.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "platform/gridkit/gx_check_box.h"

namespace alarm_value_grids_test {

using kalvix::alarm_grids::test::AlarmGridFixture;
using kalvix::alarm_grids::test::Text;

// Each test fills the grid from its own parameters object. The constructor deletes any alarms that
// object starts with, so the counts and indexes the tests check begin at zero.
class F0AlarmGridTest : public AlarmGridFixture
{
protected:
    F0AlarmGridTest() { parameters.DeleteAlarmParameters(); }
    // The mode is set before FillGrid because it decides the columns. In the simple layout the
    // value is in column 2 and the option box in column 4; in the extended layout they are in
    // columns 3 and 6.
    void Fill(BOOL extended)
    {
        Prepare(grid, &parameters, Run(4));
        grid.SetExtendedMode(extended);
        grid.FillGrid();
    }
    double Number(int row, int col) { return grid.ReadCellDouble(row, col); }

    CF0AnalysisParameters parameters;
    // The using declaration makes ReadCellDouble public in this struct, which lets the fixture's
    // Number call it.
    struct CReadableF0Grid : CF0AlarmGrid
    {
        using CAlarmGrid::ReadCellDouble;
    } grid;
};

// A minute is 60000 ms, so the stored 3000000 shows as 50.00, and storing the untouched cell must
// give back exactly 3000000. The second alarm takes the same round trip with a plain number, 12.5,
// which is not scaled.
TEST_F(F0AlarmGridTest, TimesShowInMinutesAndStoreInMilliseconds)
{
    parameters.AddAlarmParameters(new CAlarmParametersTime(1, CMilliseconds(3000000), 1));
    parameters.AddAlarmParameters(new CAlarmParametersDouble(8, 12.5, 0, -1, 1));
    Fill(FALSE);
    EXPECT_DOUBLE_EQ(Number(1, 2), 50.0);
    EXPECT_EQ(grid.GetCellCStringValue(1, 2), CString("50.00"));
    EXPECT_TRUE(grid.IsChecked(2, 4));   // the option box of type 8
    grid.StoreGrid();
    ASSERT_EQ(parameters.GetAlarmParametersCount(), 2);
    EXPECT_EQ(parameters.GetAlarmParameters(0)->GetTimeValue().GetMilliseconds(), 3000000);
    EXPECT_TRUE(parameters.GetAlarmParameters(0)->IsTimeKind());
    EXPECT_DOUBLE_EQ(parameters.GetAlarmParameters(1)->GetDoubleValue(), 12.5);
    EXPECT_EQ(parameters.GetAlarmParameters(1)->GetSecondSwitch(), 1);
    EXPECT_EQ(std::string(grid.GetValueText(parameters.GetAlarmParameters(0), 1).GetString()), "50.00");
}

// With this parameter type the id list must hold two entries, the second being alarm type 2. The
// list is read after an extended fill.
TEST_F(F0AlarmGridTest, TheCookValueKindOffersTheTwoTimeTypes)
{
    parameters.SetType(CF0AnalysisParameters::kCookValueTypeCode);
    parameters.AddAlarmParameters(new CAlarmParametersTime(1));
    Fill(TRUE);
    ASSERT_EQ(grid.m_arrIds.GetSize(), 2);
    EXPECT_EQ(grid.m_arrIds[1], 2u);
    EXPECT_EQ(std::string(grid.GetAlarmKindText(1).GetString()), Text(24080));
}

// The row starts as a time alarm of 600000 ms, shown as 10 minutes. After the change to type 8 the
// old number would mean something else, so it must drop to 0, and storing must produce an alarm of
// the double kind.
TEST_F(F0AlarmGridTest, ATypeChangeClearsTheValueAndOffersTheOption)
{
    parameters.AddAlarmParameters(new CAlarmParametersTime(1, CMilliseconds(600000), 1));
    Fill(TRUE);
    EXPECT_DOUBLE_EQ(Number(1, 3), 10.0);
    EXPECT_FALSE(grid.IsCellEnabled(1, 6));
    grid.SetControlChoice(1, 2, 3);   // type 8
    // OnAlarmTypeChanged takes no row, so the changed cell has to be the current one before the
    // call.
    grid.SetCurrentCell(1, 2);
    grid.OnAlarmTypeChanged();
    EXPECT_DOUBLE_EQ(Number(1, 3), 0.0);
    EXPECT_TRUE(grid.IsCellEnabled(1, 6));
    grid.SetCellValue(1, 3, 7.0);
    grid.SetCellValue(1, 6, "1");
    grid.StoreGrid();
    const CAlarmParameters* alarm = parameters.GetAlarmParameters(0);
    EXPECT_EQ(alarm->GetAlarmType(), 8);
    EXPECT_TRUE(alarm->IsDoubleKind());
    EXPECT_DOUBLE_EQ(alarm->GetDoubleValue(), 7.0);
    EXPECT_EQ(alarm->GetSecondSwitch(), 1);
}

// Choice 0 stands for no set, so the choice is the set index plus one: index 0 gives choice 1 and
// index -1 gives choice 0. Storing takes the one off again.
TEST_F(F0AlarmGridTest, TheSetChoiceStoresTheSetIndexOrNone)
{
    parameters.AddAlarmParameters(new CAlarmParametersTime(1, CMilliseconds(0), 1, 0));
    parameters.AddAlarmParameters(new CAlarmParametersTime(2, CMilliseconds(0), 1, -1));
    Fill(TRUE);
    EXPECT_EQ(grid.GetControlChoice(1, 5), 1);
    EXPECT_EQ(grid.GetControlChoice(2, 5), 0);
    grid.StoreGrid();
    EXPECT_EQ(parameters.GetAlarmParameters(0)->GetItemIndex(), 0);
    EXPECT_EQ(parameters.GetAlarmParameters(1)->GetItemIndex(), -1);
    EXPECT_EQ(std::string(grid.GetAlarmText(parameters.GetAlarmParameters(0), 1).GetString()),
              "#1: " + std::string(grid.GetTypeText(1).GetString()));
}

class ValueAlarmGridTest : public AlarmGridFixture
{
protected:
    // The three schedules give the schedule list real entries, so that an alarm on schedule index
    // 2 has a choice to select.
    ValueAlarmGridTest()
    {
        parameters.DeleteAlarmParameters();
        for (int i = 0; i < 3; ++i)
            parameters.AddCureSchedule(CCureSchedule(1));
    }
    void Fill(BOOL extended)
    {
        Prepare(grid, &parameters, Run(4));
        grid.m_bExtendedMode = extended;
        grid.FillGrid();
    }
    double Number(int row, int col)
    {
        int error = 0;
        return grid.GetCellDoubleValue(row, col, error);
    }
    CVantrelValueAnalysisParameters parameters;
    CVantrelValueAlarmGrid grid;
};

// Filling does not clamp: 12000 shows as stored. The limit of 10000 is applied when the type
// changes, and unlike the F0 grid this one keeps the number instead of clearing it.
TEST_F(ValueAlarmGridTest, APeakAlarmHasNoValueAndTheClampComesWithATypeChange)
{
    parameters.AddAlarmParameters(new CAlarmParametersDouble(1, 12000.0, 1));
    parameters.AddAlarmParameters(new CAlarmParametersDouble(4, 55.0, 1));
    Fill(TRUE);
    EXPECT_DOUBLE_EQ(Number(1, 3), 12000.0);   // filled as stored
    // Type 4 has no value to edit, so its cell is disabled and empty. The 55 is still held by the
    // alarm, and storing must not replace it with the blank cell.
    EXPECT_FALSE(grid.IsCellEnabled(2, 3));
    EXPECT_EQ(grid.GetCellCStringValue(2, 3), CString(""));
    EXPECT_EQ(grid.GetValueText(parameters.GetAlarmParameters(1), 2), CString(""));

    grid.SetControlChoice(1, 2, 1);   // type 8
    grid.SetCurrentCell(1, 2);
    grid.OnAlarmTypeChanged();
    EXPECT_DOUBLE_EQ(Number(1, 3), 10000.0);
    grid.StoreGrid();
    EXPECT_EQ(parameters.GetAlarmParameters(0)->GetAlarmType(), 8);
    EXPECT_DOUBLE_EQ(parameters.GetAlarmParameters(0)->GetDoubleValue(), 10000.0);
    EXPECT_DOUBLE_EQ(parameters.GetAlarmParameters(1)->GetDoubleValue(), 55.0);   // the peak keeps its own
}

// Each alarm's name shows whole beside its check box, the longest one
// ("Process value above (second)") too, whatever width the language's list
// gives the column.
TEST_F(ValueAlarmGridTest, TheAlarmNamesShowWholeBesideTheirBoxes)
{
    CStringTable::Texts texts = kalvix::alarm_grids::test::EnglishTexts();
    texts[33950] = "120,90,150,70";
    // The replaced table must be in place before Fill reads the column widths, and it lasts until
    // the end of the test.
    CScopedStringTable narrow(texts);
    for (int type : {1, 2, 8})
        parameters.AddAlarmParameters(new CAlarmParametersDouble(type, 100.0, 1));
    Fill(FALSE);
    for (int row = 1; row <= grid.GetRowCount(); ++row) {
        const CGXStyle style = grid.LookupStyleRowCol(row, 1);
        const CString name = style.GetChoiceList();
        // The room needed is the box, 6 pixels more and the text in the cell's own style. The
        // qualified call asks the base class for the width, bypassing any override of GetColWidth.
        EXPECT_LT(CGXCheckBox::kBoxSize + 6 + grid.GetTextExtentInStyle(name, style).cx, grid.CGXGridCore::GetColWidth(1))
            << name.GetString();
    }
}

// Schedule 2 is choice 3. With two schedules left, choice 3 moves down to 2, while the second
// row's choice 2 still fits and stays. With none left the choice becomes -1.
TEST_F(ValueAlarmGridTest, FewerSchedulesMoveChoicesOntoTheList)
{
    for (int schedule : {2, 1, 0})
        parameters.AddAlarmParameters(new CAlarmParametersDouble(1, 10.0, 1, schedule));
    Fill(TRUE);
    EXPECT_EQ(grid.GetControlChoice(1, 5), 3);
    grid.UpdateScheduleChoices(2);
    EXPECT_EQ(grid.GetControlChoice(1, 5), 2);
    EXPECT_EQ(grid.GetControlChoice(2, 5), 2);
    grid.UpdateScheduleChoices(0);
    EXPECT_EQ(grid.GetControlChoice(1, 5), -1);
}

} // namespace alarm_value_grids_test
