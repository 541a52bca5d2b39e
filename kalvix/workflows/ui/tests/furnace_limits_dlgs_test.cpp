// The read-only furnace windows: the furnace information (oven text, line
// speed with its stopped-line note, zones) and the furnace limits (the
// recipe's limits in two disabled grids, the recipe never changed), and the
// limits grid's ordering while the user types.
#include "kalvix/workflows/ui/furnace_limits_dlgs.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "kalvix/setup/ui/oven_setup_grid.h"
#include "kalvix/workflows/ui/baseline_limits_grid.h"
#include "platform/ui/qt_convert.h"
#include "platform/gridkit/gx_range.h"
#include "platform/ui/tests/test_app.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <string>

namespace furnace_limits_dlgs_test {
namespace {

class FurnaceWindows : public ::testing::Test
{
protected:
    FurnaceWindows()
    {
        kalvix::ui::test::App();
        m_app.unitsFormatter = &units;
        auto* oven = new COven;
        oven->CreateZones(4);
        oven->SetManufacturer("Line 3");
        file.SetOven(oven, 0);
    }
    CFurnaceRecipe* AddRecipe(double speed)
    {
        auto* recipe = new CFurnaceRecipe;
        recipe->GetLineSpeed().Initialise(0, 1);
        recipe->GetLineSpeed().SetSpeed(0, speed);
        file.SetRecipe(recipe, 1);   // the one before goes
        return recipe;
    }
    static bool Shown(CDialog& dialog, int id)
    {
        QWidget* control = dialog.GetDlgItem(id);
        return control != nullptr && !control->isHidden();
    }

    CScopedStringTable texts{{{383, "Line speed (%s):"}, {865, "Target"}}};
    CUnitsFormatter units;
    CProcessFile file;

private:
    CFakeAppServices m_app;
};

TEST_F(FurnaceWindows, StoppedLineNoteOnlyForASpeedOfZero)
{
    {
        CFurnaceInformationDlg dialog(nullptr, &file);
        dialog.EnsureInitialised();
        EXPECT_EQ(dialog.GetDlgItemText(CFurnaceInformationDlg::IDC_FURNACE_OVEN), CString("Line 3"));
        EXPECT_TRUE(dialog.GetDlgItemText(CFurnaceInformationDlg::IDC_FURNACE_SPEED).IsEmpty()) << "no recipe";
        EXPECT_FALSE(dialog.GetDlgItemText(CFurnaceInformationDlg::IDC_FURNACE_SPEED_UNIT).IsEmpty());
        EXPECT_FALSE(Shown(dialog, CFurnaceInformationDlg::IDC_FURNACE_STOPPED));
        // The zones inside the oven in the oven set-up grid, named, without
        // temperatures when there is no recipe.
        const COvenSetupGrid* zones = dialog.GetZones();
        ASSERT_NE(zones, nullptr);
        EXPECT_EQ(zones->GetRowCount(), 2);
        EXPECT_FALSE(zones->HasPlaceholder());
        EXPECT_EQ(zones->GetCellText(1, 1), file.GetOven()->GetZone(1)->GetName());
        EXPECT_TRUE(zones->GetCellText(1, 2).IsEmpty());
        // The temperature header names the unit with its degree sign intact.
        const QString header = kalvix::ui::ToQString(zones->GetCellText(0, 2));
        EXPECT_TRUE(header.contains(kalvix::ui::ToQString(CString(units.GetTemperatureUnitText())))) << header.toStdString();
        EXPECT_FALSE(header.contains(QChar(0xFFFD)));
    }
    struct Case {
        double speed;
        bool note;
    };
    for (const Case& c : {Case{0.0, true}, Case{1e-12, true}, Case{0.5, false}}) {
        AddRecipe(c.speed);
        CFurnaceInformationDlg dialog(nullptr, &file);
        dialog.EnsureInitialised();
        EXPECT_EQ(Shown(dialog, CFurnaceInformationDlg::IDC_FURNACE_STOPPED), c.note) << c.speed;
        EXPECT_FALSE(dialog.GetDlgItemText(CFurnaceInformationDlg::IDC_FURNACE_SPEED).IsEmpty());
        const COvenSetupGrid* zones = dialog.GetZones();
        EXPECT_FALSE(zones->GetCellText(1, 2).IsEmpty()) << "the recipe's set temperature";
        for (DWORD column : {1u, 2u, 3u})
            EXPECT_FALSE(zones->IsCellEnabled(1, column)) << "read only, column " << column;
    }
    // An oven with no zones inside shows the grid's one grey row.
    file.SetOven(new COven, 1);   // the fixture's oven goes
    const CScopedStringTable noZones({{508, "No zones"}});
    CFurnaceInformationDlg dialog(nullptr, &file);
    dialog.EnsureInitialised();
    EXPECT_TRUE(dialog.GetZones()->HasPlaceholder());
    EXPECT_EQ(dialog.GetZones()->GetCellText(1, 0), CString("No zones"));
}

// A batch furnace that was surveyed shows its own details (identification,
// location, class, the set points surveyed, a detail left empty saying so)
// and none of a conveyor's lines (line speed, stopped line, zones); a run
// that is no survey keeps the conveyor's.
TEST_F(FurnaceWindows, ASurveyedBatchFurnaceShowsItsOwnDetailsNotAConveyors)
{
    const CScopedStringTable batch({{383, "Line speed (%s):"}, {2389, "Furnace identification"},
                                    {2390, "Furnace location"}, {2394, "Survey class"},
                                    {41756, "Set points surveyed"}, {41757, "not given"}});
    CFurnaceRecipe* recipe = AddRecipe(0.0);
    auto* survey = new CFurnaceSurveyAnalysisParameters;
    for (const double t : {400.0, 600.0}) {
        CFurnaceSurveyAnalysisSetPoint setPoint;
        setPoint.SetSetPointTemperature(CDegreesC(t, kUnitCelsius));
        survey->AddSetPoint(setPoint);
    }
    recipe->AddAnalysisParameters(survey);
    CVekfile run;
    run.SetProcessFile(&file);
    run.SetProcessFileOwned(false);
    run.SetFurnaceSurveyRun(true, false);
    ASSERT_NE(run.GetFurnaceSurveyDetails(), nullptr);
    *run.GetFurnaceSurveyDetails()->GetItemTextField(1) = "Vacuum furnace 7";
    *run.GetFurnaceSurveyDetails()->GetItemTextField(8) = "Class 2";
    {
        CFurnaceInformationDlg dialog(nullptr, &file, &run);
        dialog.EnsureInitialised();
        const std::string details = dialog.GetDlgItemText(CFurnaceInformationDlg::IDC_FURNACE_DETAILS).str();
        const std::string unit = units.GetTemperatureUnitText();
        for (const std::string& line :
             {std::string("Furnace identification: Vacuum furnace 7"), std::string("Furnace location: not given"),
              std::string("Survey class: Class 2"),
              "Set points surveyed: " + units.FormatTemperature(400.0) + " " + unit + ", " +
                  units.FormatTemperature(600.0) + " " + unit})
            EXPECT_NE(details.find(line), std::string::npos) << line << " in\n" << details;
        EXPECT_TRUE(Shown(dialog, CFurnaceInformationDlg::IDC_FURNACE_DETAILS));
        for (const int conveyor : {CFurnaceInformationDlg::IDC_FURNACE_SPEED, CFurnaceInformationDlg::IDC_FURNACE_SPEED_UNIT,
                                   CFurnaceInformationDlg::IDC_FURNACE_STOPPED, CFurnaceInformationDlg::IDC_FURNACE_ZONES})
            EXPECT_FALSE(Shown(dialog, conveyor)) << conveyor;
    }
    run.SetFurnaceSurveyRun(false, false);
    CFurnaceInformationDlg conveyor(nullptr, &file, &run);
    conveyor.EnsureInitialised();
    EXPECT_FALSE(Shown(conveyor, CFurnaceInformationDlg::IDC_FURNACE_DETAILS));
    EXPECT_TRUE(Shown(conveyor, CFurnaceInformationDlg::IDC_FURNACE_ZONES));
    EXPECT_TRUE(Shown(conveyor, CFurnaceInformationDlg::IDC_FURNACE_STOPPED)) << "a line speed of 0";
}

// Showing the zones read only writes nothing back: a zone's two heaters
// keep their own set temperatures (disabling the cells once copied the
// first heater's over the second's, unmarked and uncalculated).
TEST_F(FurnaceWindows, InformationLeavesTheZonesSetTemperaturesAsTheyWere)
{
    CFurnaceRecipe* recipe = AddRecipe(1.0);
    COvenSettings& settings = recipe->GetOvenSettings();
    settings.SetZoneCount(file.GetOven()->GetZoneCount());
    for (int zone = 0; zone < settings.GetZoneCount(); ++zone)
        settings.SetZoneTemperatures(zone, CDegreesC(850.0 + zone, kUnitCelsius), CDegreesC(820.5 - zone, kUnitCelsius));
    const COvenSettings before = settings;

    CFurnaceInformationDlg dialog(nullptr, &file);
    dialog.EnsureInitialised();
    ASSERT_FALSE(dialog.GetZones()->GetCellText(1, 3).IsEmpty());
    dialog.OnCancel();
    EXPECT_TRUE(recipe->GetOvenSettings() == before);
}

TEST_F(FurnaceWindows, LimitsAreShownReadOnlyAndTheRecipeStaysAsItWas)
{
    CFurnaceRecipe* recipe = AddRecipe(1.0);
    CTemperatureLimits* peaks = recipe->GetTemperatureLimits();
    peaks->SetUpperFail(666);
    peaks->SetUpperWarning(630);
    peaks->SetLowerWarning(570);
    peaks->SetLowerFail(534);
    peaks->SetNominal(0);   // shown as the middle of the warnings
    recipe->GetTimeLimits()->SetLowerFail(CMilliseconds(420000));
    recipe->GetTimeLimits()->SetUpperFail(CMilliseconds(780000));
    auto* levels = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(recipe->GetTimeAtLevelParameters());
    ASSERT_NE(levels, nullptr);
    levels->AddLevel(590.0, 1, -1);
    const CTemperatureLimits before = *peaks;

    CViewZAVLimitsDlg dialog(nullptr, &file);
    dialog.EnsureInitialised();
    CBaseLineSurveyLimitsGrid* grid = dialog.GetTemperatureGrid();
    EXPECT_EQ(grid->CellText(1).toStdString(), units.FormatTemperature(666));
    EXPECT_EQ(grid->CellText(3).toStdString(), units.FormatTemperature(600)) << "target 0: the middle";
    EXPECT_EQ(grid->CellText(5).toStdString(), units.FormatTemperature(534));
    long long lowerFail = 0;
    EXPECT_TRUE(dialog.GetTimeGrid()->GetCellTimeValue(1, 2, lowerFail));
    EXPECT_EQ(lowerFail, 420000);
    EXPECT_EQ(dialog.GetDlgItemText(CViewZAVLimitsDlg::IDC_LIMITS_LEVEL), CString(units.FormatTemperature(590).c_str()));
    // The unit reads as the program's text, degree sign included.
    const auto* unit = qobject_cast<QLabel*>(dialog.GetDlgItem(CViewZAVLimitsDlg::IDC_LIMITS_UNIT));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->text(), kalvix::ui::ToQString(CString(units.GetTemperatureUnitText())));
    EXPECT_FALSE(unit->text().contains(QChar(0xFFFD)));
    // Each grid is wide enough for all its columns.
    for (CBaseLineSurveyLimitsGrid* g : {grid, dialog.GetTimeGrid()}) {
        int columns = 0;
        for (int c = 0; c <= g->GetColCount(); ++c)
            columns += g->GetColWidth(c);
        EXPECT_GE(g->minimumWidth(), columns);
    }
    for (CBaseLineSurveyLimitsGrid* g : {grid, dialog.GetTimeGrid()})
        for (ROWCOL row = 1; row <= 5; ++row)
            EXPECT_FALSE(g->IsCellEnabled(row, g->ValueColumn())) << row;

    // Even a change that reaches the grid stays in the dialog's copy.
    grid->SetValueRange(CGXRange(2, 1), "700");
    dialog.OnOK();
    EXPECT_FALSE(peaks->IsDifferent(&before));
}

TEST_F(FurnaceWindows, WithoutLimitsOrLevelsTheDefaultsShow)
{
    AddRecipe(1.0);
    static_cast<CFurnaceRecipe*>(file.GetRecipe())->GetTemperatureLimits()->SetUpperFail(0);
    CViewZAVLimitsDlg dialog(nullptr, &file);
    dialog.EnsureInitialised();
    EXPECT_DOUBLE_EQ(dialog.GetLevel(), 0.0);
    EXPECT_EQ(dialog.GetTemperatureGrid()->CellText(1).toStdString(), units.FormatTemperature(0));

    CViewZAVLimitsDlg without(nullptr, nullptr);
    without.EnsureInitialised();
    EXPECT_DOUBLE_EQ(without.GetLevel(), 0.0);
}

// Typing one limit pushes the others so that the four stay strictly in
// order: temperatures fall from the top in steps of 1 (never below 0),
// times rise in steps of a second (never below 0).
TEST_F(FurnaceWindows, TypedLimitsPushTheirNeighboursAndAreStored)
{
    struct SCase
    {
        const char* what;
        int row;
        double typed;
        double expected[5];   // upper fail, upper warning, target, lower warning, lower fail
    };
    const SCase cases[] = {
        {"upper warning up to the upper fail", 2, 666, {667, 666, 600, 570, 534}},
        {"lower fail above every other limit", 5, 700, {703, 702, 600, 701, 700}},
        {"upper fail down to the lower fail", 1, 534, {534, 533, 600, 532, 531}},
        {"a low upper fail pushes the rest down to 0, not below", 1, 1, {1, 0, 600, 0, 0}},
    };
    for (const SCase& c : cases) {
        CTemperatureLimits peaks;
        peaks.SetUpperFail(666);
        peaks.SetUpperWarning(630);
        peaks.SetNominal(600);
        peaks.SetLowerWarning(570);
        peaks.SetLowerFail(534);
        CBaseLineSurveyLimitsGrid grid(nullptr, 1, &peaks, nullptr);
        grid.SetUnitsFormatter(&units);
        grid.InitialiseGrid();
        grid.FillValues(true);
        EXPECT_FALSE(grid.IsCellEnabled(3, 1)) << "the target is never typed into";
        grid.SetValueRange(CGXRange(static_cast<ROWCOL>(c.row), 1), CString(std::to_string(c.typed)));
        const double stored[5] = {peaks.GetUpperFail(), peaks.GetUpperWarning(), peaks.GetNominal(),
                                  peaks.GetLowerWarning(), peaks.GetLowerFail()};
        for (int i = 0; i < 5; ++i)
            EXPECT_DOUBLE_EQ(stored[i], c.expected[i]) << c.what << ", row " << i + 1;
        EXPECT_EQ(grid.CellText(1).toStdString(), units.FormatTemperature(c.expected[0])) << c.what;
    }

    CTimeLimits times;
    times.SetLowerFail(CMilliseconds(420000));
    times.SetLowerWarning(CMilliseconds(492000));
    times.SetNominal(CMilliseconds(0));
    times.SetUpperWarning(CMilliseconds(708000));
    times.SetUpperFail(CMilliseconds(780000));
    CBaseLineSurveyLimitsGrid timeGrid(nullptr, 0, nullptr, &times);
    timeGrid.SetUnitsFormatter(&units);
    timeGrid.InitialiseGrid();
    timeGrid.FillValues(true);
    long long shown = 0;
    ASSERT_TRUE(timeGrid.GetCellTimeValue(3, 2, shown));
    EXPECT_EQ(shown, 600000) << "target 0 shows the middle of the warnings";
    timeGrid.SetCellValue(2, 2, 0LL, 0LL, 0LL);   // the lower warning typed as 0
    EXPECT_EQ(times.GetLowerWarning().GetMilliseconds(), 0);
    EXPECT_EQ(times.GetLowerFail().GetMilliseconds(), 0) << "pushed to 0, not below";
    EXPECT_EQ(times.GetNominal().GetMilliseconds(), 600000) << "the shown middle is stored as the target";
    timeGrid.SetCellValue(4, 2, 780000LL, 0LL, 0LL);   // the upper warning up to the upper fail
    EXPECT_EQ(times.GetUpperFail().GetMilliseconds(), 781000);

    // Column 1 holds the labels in time mode: a change there stores nothing.
    times.SetUpperFail(CMilliseconds(900000));
    timeGrid.OnLimitChanged(5, 1);
    EXPECT_EQ(times.GetUpperFail().GetMilliseconds(), 900000);
}

} // namespace
} // namespace furnace_limits_dlgs_test
