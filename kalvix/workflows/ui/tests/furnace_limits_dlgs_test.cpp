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
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/workflows/ui/baseline_limits_grid.h"
#include "platform/ui/tests/test_app.h"

#include <QLabel>
#include <QTableWidget>

#include <gtest/gtest.h>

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
        file.SetRecipe(recipe, 0);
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
        EXPECT_EQ(dialog.GetZones()->rowCount(), 2);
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
        const QTableWidgetItem* zone = dialog.GetZones()->item(0, 1);
        ASSERT_NE(zone, nullptr);
        EXPECT_FALSE(zone->flags() & Qt::ItemIsEditable);
    }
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
    EXPECT_EQ(dialog.GetTimeGrid()->CellText(1).toStdString(), units.FormatTime(CMilliseconds(420000)));
    EXPECT_EQ(dialog.GetDlgItemText(CViewZAVLimitsDlg::IDC_LIMITS_LEVEL), CString(units.FormatTemperature(590).c_str()));
    for (CBaseLineSurveyLimitsGrid* g : {grid, dialog.GetTimeGrid()})
        for (int row = 0; row < 5; ++row)
            EXPECT_FALSE(g->item(row, 0)->flags() & Qt::ItemIsEditable) << row;

    // Even a change that reaches the grid stays in the dialog's copy.
    grid->item(1, 0)->setText("700");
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

TEST_F(FurnaceWindows, TypedLimitsPushTheirNeighboursAndAreStored)
{
    CTemperatureLimits peaks;
    peaks.SetUpperFail(666);
    peaks.SetUpperWarning(630);
    peaks.SetNominal(600);
    peaks.SetLowerWarning(570);
    peaks.SetLowerFail(534);
    CBaseLineSurveyLimitsGrid grid(nullptr, 1, &peaks, nullptr);
    grid.SetUnitsFormatter(&units);
    grid.FillValues(true);
    grid.item(1, 0)->setText("666");   // the upper warning up to the upper fail
    EXPECT_DOUBLE_EQ(peaks.GetUpperFail(), 667);
    EXPECT_DOUBLE_EQ(peaks.GetUpperWarning(), 666);
    EXPECT_FALSE(grid.item(2, 0)->flags() & Qt::ItemIsEditable) << "the target is never typed into";

    CTimeLimits times;
    times.SetLowerFail(CMilliseconds(420000));
    times.SetLowerWarning(CMilliseconds(492000));
    times.SetNominal(CMilliseconds(600000));
    times.SetUpperWarning(CMilliseconds(708000));
    times.SetUpperFail(CMilliseconds(780000));
    CBaseLineSurveyLimitsGrid timeGrid(nullptr, 0, nullptr, &times);
    timeGrid.SetUnitsFormatter(&units);
    timeGrid.FillValues(true);
    timeGrid.item(1, 0)->setText(QString::fromStdString(units.FormatTime(CMilliseconds(0))));
    EXPECT_EQ(times.GetLowerWarning().GetMilliseconds(), 0);
    EXPECT_EQ(times.GetLowerFail().GetMilliseconds(), 0) << "pushed to 0, not below";
}

} // namespace
} // namespace furnace_limits_dlgs_test
