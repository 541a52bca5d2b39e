// The time-at alarm grid with its levels, zones and conditional alarms, and
// the conditional alarm dialog.
#include "kalvix/analysisui/ui/alarm_grids/conditional_alarm_dlg.h"
#include "kalvix/analysisui/ui/alarm_grids/tests/alarm_grid_fixture.h"
#include "kalvix/analysisui/ui/alarm_grids/time_at_alarm_grid.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/time_at_conditional_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"

#include <QComboBox>
#include <QLineEdit>

namespace alarm_time_at_grid_test {

using kalvix::alarm_grids::test::AlarmGridFixture;
using kalvix::alarm_grids::test::Text;

// Each grid test adds alarms to the shared parameters, lets Fill bind and build the grid, then
// changes cells or calls a handler as a user action would. Edits show in the cells at once but are
// looked for in the parameters only after StoreGrid. The dialog tests further down skip the grid
// and work on the dialog's controls directly, and the last test joins both through EditConditions.
class TimeAtAlarmGridTest : public AlarmGridFixture
{
protected:
    TimeAtAlarmGridTest()
    {
        // With the alarms removed, a test starts from an empty list but has three levels, so level
        // indexes 0 to 2 stand for 100, 150 and 200.
        parameters.DeleteAlarmParameters();
        for (double level : {100.0, 150.0, 200.0})
            parameters.AddLevel(level, 1, -1);
    }
    // The custom flag has to be set before FillGrid because the two lists have different columns.
    // Calling this again on the same grid switches it from one list to the other.
    void Fill(BOOL custom)
    {
        Prepare(grid, &parameters, Run(4));
        grid.m_bCustomAlarms = custom;
        grid.m_nMaxVisibleRows = 8;
        grid.FillGrid();
    }
    CAlarmParameters* Alarm(int index) { return parameters.GetAlarmParameters(index); }
    // Alarms count from 0 and grid rows from 1, so alarm 0 is printed as row 1.
    std::string AlarmText(int index) { return grid.GetAlarmText(Alarm(index), index + 1).GetString(); }

    CTimeAtMeasurementAnalysisParameters parameters;
    CTimeAtAlarmGrid grid;
};

TEST_F(TimeAtAlarmGridTest, AnEmptyListShowsThePlaceholderUntilAnAlarmIsAdded)
{
    Fill(TRUE);
    EXPECT_TRUE(grid.IsPlaceholderShown());
    EXPECT_EQ(std::string(grid.GetValueRowCol(1, 0).GetString()), Text(33541));
    // The placeholder is only a display row: storing it must not create an alarm.
    grid.StoreGrid();
    EXPECT_EQ(parameters.GetAlarmParametersCount(), 0);
    grid.AddAlarm();
    EXPECT_FALSE(grid.IsPlaceholderShown());
    ASSERT_EQ(parameters.GetAlarmParametersCount(), 1);
    EXPECT_EQ(Alarm(0)->GetAlarmType(), 1);
    EXPECT_EQ(Alarm(0)->GetLevelIndex(), -1);
    // Until the owner gives the level count the list holds level 1 only.
    EXPECT_EQ(std::string(grid.GetControlChoiceList(1, 7).GetString()), Text(33542) + "1\r\n");
}

TEST_F(TimeAtAlarmGridTest, OnlyTypeOneHasConditionsAndARunCheck)
{
    parameters.ResetAlarmParameters(0);
    grid.m_bOption2 = 0;
    Fill(FALSE);
    ASSERT_EQ(grid.GetRowCount(), 6);
    EXPECT_TRUE(grid.IsCellEnabled(1, 7));
    // Row 2 holds type 2. Columns 3 and 4 are the condition columns of the fixed list and 7 is its
    // run check; the custom list has them elsewhere.
    for (int col : {3, 4, 7})
        EXPECT_FALSE(grid.IsCellEnabled(2, col)) << col;
    COLORREF colour = 0;
    grid.GetCellBackgroundColor(2, 7, colour);
    EXPECT_EQ(colour, kAlarmInapplicableColour);
}

// The fixed list shows each alarm's name in its check-box column, so that
// column must be at least as wide as the custom list's type column, and the
// columns both lists share are laid out alike.
TEST_F(TimeAtAlarmGridTest, TheFixedListLaysOutItsColumnsLikeTheCustomList)
{
    Fill(TRUE);
    // The custom widths are read now because the second Fill rebuilds this same grid.
    const int customTypeWidth = grid.GetColWidth(2);
    const int customTimeWidth = grid.GetColWidth(3);
    const int customProbeWidth = grid.GetColWidth(6);
    const int customRunCheckWidth = grid.GetColWidth(9);
    parameters.ResetAlarmParameters(0);
    Fill(FALSE);
    EXPECT_GE(grid.GetColWidth(1), customTypeWidth);
    // The fixed list has no type column, so time and probes sit one column further left (3 to 2, 6
    // to 5), and the run check two (9 to 7).
    struct Shared { int fixedCol; int customWidth; } shared[] = {
        {2, customTimeWidth}, {5, customProbeWidth}, {7, customRunCheckWidth}};
    for (const Shared& column : shared)
        EXPECT_EQ(grid.GetColWidth(column.fixedCol), column.customWidth) << column.fixedCol;
}

TEST_F(TimeAtAlarmGridTest, ARowBoundToAZoneIsGreyedWhileZonesAreOff)
{
    parameters.AddAlarmParameters(new CAlarmParametersTime(1, CMilliseconds(60000), 1));
    // Zones count from 0 and the list starts with the whole entry, so zone 1 is choice 2, the text
    // "2".
    Alarm(0)->SetZone(1);
    grid.m_bOption1 = 1;
    grid.SetZoneChoiceList("Whole\r\n1\r\n2\r\n3\r\n", 4);
    Fill(TRUE);
    grid.SetZoneColumnEnabled(FALSE);
    for (int col : {2, 3, 7, 8})
        EXPECT_FALSE(grid.IsCellEnabled(1, col)) << col;
    grid.SetZoneColumnEnabled(TRUE);
    for (int col : {2, 3, 7, 8})
        EXPECT_TRUE(grid.IsCellEnabled(1, col)) << col;
    // The list shrinks from four entries to three. Choice 2 is now the last entry and still fits,
    // so it must stay.
    grid.UpdateZoneChoices("Whole\r\n1\r\n2\r\n", 3, TRUE, FALSE);
    EXPECT_EQ(grid.GetControlChoice(1, 8), 2);
}

TEST_F(TimeAtAlarmGridTest, AConditionalRowHasNoTimeLevelOrRunCheck)
{
    parameters.AddAlarmParameters(new CAlarmParametersTime(1, CMilliseconds(60000), 1));
    grid.m_bOption2 = 0;
    grid.m_bOption4 = 1;
    Fill(TRUE);
    EXPECT_TRUE(grid.IsCellEnabled(1, 3));
    EXPECT_TRUE(grid.IsCellEnabled(1, 9));
    // The handler is given only the row, so the check in column 4 has to be in place before it is
    // called.
    grid.SetValueRange(CGXRange(1, 4), "1");
    grid.OnConditionalCheckChanged(1);
    EXPECT_FALSE(grid.IsCellEnabled(1, 3));
    EXPECT_FALSE(grid.IsCellEnabled(1, 7));
    EXPECT_FALSE(grid.IsCellEnabled(1, 9));
    grid.StoreGrid();
    EXPECT_EQ(Alarm(0)->GetConditional(), 1);
}

TEST_F(TimeAtAlarmGridTest, FewerLevelsMoveChoicesOntoTheList)
{
    // Choice 0 is the entry for no level, so indexes 2, 1 and 0 appear in rows 1 to 3 as choices
    // 3, 2 and 1.
    for (int level : {2, 1, 0})
        parameters.AddAlarmParameters(new CAlarmParametersTime(1, CMilliseconds(0), 1, level));
    Fill(TRUE);
    EXPECT_EQ(grid.GetControlChoice(1, 7), 3);
    // With two levels the last valid choice is 2, so row 1 moves there from 3.
    grid.SetLevelCount(2);
    EXPECT_EQ(grid.GetControlChoice(1, 7), 2);
    grid.SetLevelCount(3);
    grid.SetControlChoice(1, 7, 3);
    // Row 1 goes from 3 to 1 and row 2 from 2 to 1. Stepping down by just one would leave row 1 on
    // choice 2, past the end of the list.
    grid.SetLevelCount(1);   // two levels fewer at once
    EXPECT_EQ(grid.GetControlChoice(1, 7), 1);
    EXPECT_EQ(grid.GetControlChoice(2, 7), 1);
    grid.StoreGrid();
    EXPECT_EQ(Alarm(0)->GetLevelIndex(), 0);
    // With no levels left the row has no choice at all, and that has to be stored as index -1, no
    // level.
    grid.SetLevelCount(0);
    EXPECT_EQ(grid.GetControlChoice(3, 7), -1);
    grid.StoreGrid();
    EXPECT_EQ(Alarm(2)->GetLevelIndex(), -1);
}

TEST_F(TimeAtAlarmGridTest, PrintedTextsNameTheLevels)
{
    parameters.ResetAlarmParameters(0);
    // Fill is not called here, so the grid gets what the text methods read, the parameters and the
    // formatter, by hand.
    grid.m_pAnalysisParameters = &parameters;
    grid.m_pUnitsFormatter = &formatter;
    const std::string type = grid.GetTypeText(1).GetString();
    parameters.SetSelectedLevel(0);
    EXPECT_EQ(AlarmText(0), "#1: " + type);
    parameters.SetSelectedLevel(-1);
    EXPECT_EQ(AlarmText(0), type);
    const std::string unit = formatter.GetTemperatureUnitText();
    const std::string separator(1, formatter.GetListSeparator());
    // The expected text is built with the formatter's own unit and separator, so it holds for
    // whichever list separator the formatter returns.
    EXPECT_EQ(std::string(grid.GetLevelText(Alarm(0)).GetString()),
              " (" + formatter.FormatTemperature(100.0) + unit + separator + " " + formatter.FormatTemperature(150.0) +
                  unit + separator + " " + formatter.FormatTemperature(200.0) + unit + ")");
    EXPECT_EQ(std::string(grid.GetAlarmKindText(1).GetString()), Text(33715));

    // A conditional alarm: its texts come from its two conditions.
    grid.m_bCustomAlarms = 1;
    grid.m_bOption4 = 1;
    // The conditions are parallel lists: entry 0 of the temperatures, level indexes and times
    // together make the first condition.
    auto* conditions = new CTimeAtConditionalParameters;
    conditions->AddTemperature(CDegreesC(150.0, kUnitCelsius));
    conditions->AddTemperature(CDegreesC(200.0, kUnitCelsius));
    conditions->AddLevelIndex(-1);
    conditions->AddLevelIndex(-1);
    conditions->AddTime(CMilliseconds(60000));
    conditions->AddTime(CMilliseconds(120000));
    Alarm(0)->SetConditional(1);
    Alarm(0)->SetConditionalParameters(conditions);
    EXPECT_EQ(grid.GetValueText(Alarm(0), 1), CString(""));
    // The alarm keeps this very object, so changes made through the pointer after handing it over
    // show in the texts. Before the threshold indexes are set the value text is empty.
    conditions->SetThresholdIndex(0, 0);
    conditions->SetThresholdIndex(1, 2);
    // Threshold indexes 0 and 2 are printed counting from 1, as #1 and #3.
    EXPECT_EQ(AlarmText(0), "#1" + separator + " #3: " + type);
    EXPECT_EQ(std::string(grid.GetValueText(Alarm(0), 1).GetString()),
              formatter.FormatTime(60000) + separator + " " + formatter.FormatTime(120000));
}

class ConditionalAlarmDlgTest : public AlarmGridFixture
{
protected:
    // Both conditions lay out their control ids alike: temperature at the base, level at base + 2,
    // time at base + 3. The level is a list position, so 0 means none and 3 means level index 2.
    void Enter(CConditionalAlarmDlg& dialog, int condition, const char* temperature, int level, const char* time)
    {
        const int base = condition == 0 ? CConditionalAlarmDlg::kTemperature1 : CConditionalAlarmDlg::kTemperature2;
        dialog.GetDlgItemAs<QLineEdit>(base)->setText(temperature);
        dialog.GetDlgItemAs<QComboBox>(base + 2)->setCurrentIndex(level);
        dialog.GetDlgItemAs<QLineEdit>(base + 3)->setText(time);
    }
    CTimeAtConditionalParameters conditions;
    std::vector<double> levels{100.0, 150.0, 200.0};
};

TEST_F(ConditionalAlarmDlgTest, ConditionsAreStoredInAscendingTemperature)
{
    CConditionalAlarmDlg dialog(nullptr, &formatter);
    // The dialog works on these through pointers, and the levels must be set before initialising,
    // which fills the level lists: three levels and the entry for none make 4.
    dialog.m_pConditions = &conditions;
    dialog.m_pLevels = &levels;
    dialog.EnsureInitialised();
    EXPECT_EQ(dialog.GetDlgItemAs<QComboBox>(CConditionalAlarmDlg::kLevel1)->count(), 4);
    // The hotter condition is entered first. On OK the two change places whole, so 150 takes level
    // index 0 and 300000 ms with it.
    Enter(dialog, 0, "200", 3, formatter.FormatTime(600000).c_str());
    Enter(dialog, 1, "150", 1, formatter.FormatTime(300000).c_str());
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    ASSERT_EQ(conditions.GetTemperatureCount(), 2);
    EXPECT_DOUBLE_EQ(conditions.GetTemperature(0).GetCelsius(), 150.0);
    EXPECT_EQ(conditions.GetLevelIndex(0), 0);
    EXPECT_EQ(conditions.GetTime(0).GetMilliseconds(), 300000);
    EXPECT_DOUBLE_EQ(conditions.GetTemperature(1).GetCelsius(), 200.0);
    EXPECT_EQ(conditions.GetLevelIndex(1), 2);
    EXPECT_EQ(conditions.GetTime(1).GetMilliseconds(), 600000);
}

TEST_F(ConditionalAlarmDlgTest, ABadTimeKeepsTheDialogOpenAndTheConditions)
{
    conditions.AddTemperature(CDegreesC(120.0, kUnitCelsius));
    conditions.AddTemperature(CDegreesC(130.0, kUnitCelsius));
    conditions.AddLevelIndex(-1);
    conditions.AddLevelIndex(-1);
    conditions.AddTime(CMilliseconds(1000));
    conditions.AddTime(CMilliseconds(2000));
    CConditionalAlarmDlg dialog(nullptr, &formatter);
    dialog.m_pConditions = &conditions;
    // No levels were given, so the level list has just the entry for none.
    dialog.EnsureInitialised();
    EXPECT_EQ(dialog.GetDlgItemAs<QComboBox>(CConditionalAlarmDlg::kLevel2)->count(), 1);
    Enter(dialog, 1, "150", 0, formatter.FormatTime(39600000).c_str());   // beyond the longest time of the product limits
    dialog.OnOK();
    // An end code of 0 means that OnOK did not close the dialog.
    EXPECT_EQ(dialog.GetEndCode(), 0);
    ASSERT_EQ(messages.size(), 1u);
    const std::string pattern = Text(33112);
    // Only the text before the first placeholder is compared, since the rest is filled in with
    // values.
    EXPECT_EQ(messages[0].substr(0, pattern.find('%')), pattern.substr(0, pattern.find('%')));
    // The temperature 150 was acceptable, yet it is not stored either: one bad entry holds back
    // the whole set.
    EXPECT_DOUBLE_EQ(conditions.GetTemperature(1).GetCelsius(), 130.0);
    EXPECT_EQ(conditions.GetTime(1).GetMilliseconds(), 2000);
}

TEST_F(TimeAtAlarmGridTest, TheConditionsButtonEditsACopyKeptOnlyOnOk)
{
    parameters.AddAlarmParameters(new CAlarmParametersTime(1, CMilliseconds(60000), 1));
    grid.m_bOption4 = 1;
    Fill(TRUE);
    const std::vector<double> levels{100.0, 150.0, 200.0};
    // The handler plays the user: it gets the dialog and its return value is taken as the dialog's
    // result.
    dialogHandler = [](QDialog&) { return IDCANCEL; };
    grid.EditConditions(1, 5, levels);
    EXPECT_EQ(Alarm(0)->GetConditionalParameters(), nullptr);
    dialogHandler = [](QDialog& dialog) {
        // A cast to a reference throws if some other dialog is opened, so the wrong dialog cannot
        // go unnoticed.
        auto& conditional = dynamic_cast<CConditionalAlarmDlg&>(dialog);
        conditional.EnsureInitialised();
        // Only the first temperature is typed, but OK still stores a pair of conditions.
        conditional.GetDlgItemAs<QLineEdit>(CConditionalAlarmDlg::kTemperature1)->setText("120");
        conditional.OnOK();
        return conditional.GetEndCode();
    };
    grid.EditConditions(1, 5, levels);
    ASSERT_NE(Alarm(0)->GetConditionalParameters(), nullptr);
    EXPECT_EQ(Alarm(0)->GetConditionalParameters()->GetTemperatureCount(), 2);
}

} // namespace alarm_time_at_grid_test
