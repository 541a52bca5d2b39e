// The recipe settings page of the process sheet: zone temperatures typed in
// the grid and dragged on the chart, the chart's temperature axis, and a
// kiln's push time kept as stored until the user gives a valid one.
#include "grid/grid.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/setup/ui/oven_setup_grid.h"
#include "kalvix/setup/ui/process_property_sheet.h"
#include "kalvix/setup/ui/recipe/process_recipe_settings_page.h"
#include "kalvix/setup/ui/tests/sheet_page_test_support.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <memory>
#include <string>
#include <vector>

namespace process_recipe_settings_page_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

std::unique_ptr<COven> ThreeZoneOven(int type)
{
    auto oven = std::make_unique<COven>();
    oven->SetOvenTypeCode(type);
    CZone outside;
    outside.SetInsideOven(0);
    oven->AddZone(outside);
    for (int i = 0; i < 3; ++i) {
        CZone zone;
        zone.SetLength(CMillimeters(1000, kLengthMillimeters));
        oven->AddZone(zone);
    }
    oven->AddZone(outside);
    oven->RecalculateZonePositions();
    return oven;
}

CDegreesC Celsius(double value)
{
    return CDegreesC(value, kUnitCelsius);
}

class RecipeSettingsPageTest : public CSheetPageTest
{
protected:
    RecipeSettingsPageTest() : CSheetPageTest({{508, "no zones"}}) {}

    // The sheet over a process file of that oven and recipe, the page shown.
    std::unique_ptr<CPPageProcessRecipeSettingsDlg> Page(std::unique_ptr<COven> oven, CRecipe* recipe)
    {
        recipe->AdaptToOven(*oven);
        file.SetOven(oven.release(), 1);
        file.SetRecipe(recipe, 1);
        file.SetProduct(new CProduct);
        sheet.SetProcessFile(&file);
        sheet.SetEditMode(CPSheetProcess::kModeProcessFile);
        auto page = std::make_unique<CPPageProcessRecipeSettingsDlg>(&sheet);
        sheet.AddPage(page.get());
        page->resize(700, 600);
        page->OnSetActive();
        return page;
    }
    void Temperatures(int zone, double& first, double& second) const
    {
        CDegreesC a;
        CDegreesC b;
        file.GetRecipe()->GetOvenSettings().GetZoneTemperatures(zone, a, b);
        first = a.GetCelsius();
        second = b.GetCelsius();
    }
};

TEST_F(RecipeSettingsPageTest, ATypedFirstTemperatureCopiesIntoTheSecondADragDoesNot)
{
    auto page = Page(ThreeZoneOven(0), new CRecipe);
    COvenSetupGrid* grid = page->GetGrid();
    ASSERT_EQ(grid->GetRowCount(), 3u);
    grid->SetValueRange(CGXRange(2, 2), "180");
    grid->OnCellChanged(2, 2);
    double first = 0;
    double second = 0;
    Temperatures(2, first, second);
    EXPECT_DOUBLE_EQ(first, 180);
    EXPECT_DOUBLE_EQ(second, 180);
    EXPECT_TRUE(sheet.IsModified());

    page->ApplyDraggedZoneTemperature(2, false, 150);
    Temperatures(2, first, second);
    EXPECT_DOUBLE_EQ(first, 150);
    EXPECT_DOUBLE_EQ(second, 180);
    page->ApplyDraggedZoneTemperature(2, true, 210);
    Temperatures(2, first, second);
    EXPECT_DOUBLE_EQ(first, 150);
    EXPECT_DOUBLE_EQ(second, 210);
    // The grid shows what the drag stored.
    int error = 0;
    EXPECT_DOUBLE_EQ(grid->GetCellDoubleValue(2, 3, error), 210);
}

TEST_F(RecipeSettingsPageTest, ADragBeyondTheProductLimitsStoresTheLimit)
{
    auto page = Page(ThreeZoneOven(0), new CRecipe);
    const CProductLimits* limits = formatter.GetProductLimits();
    ASSERT_NE(limits, nullptr);
    double first = 0;
    double second = 0;
    page->ApplyDraggedZoneTemperature(1, false, limits->GetMaximumTemperature() + 500);
    Temperatures(1, first, second);
    EXPECT_DOUBLE_EQ(first, limits->GetMaximumTemperature());
    page->ApplyDraggedZoneTemperature(1, true, limits->GetMinimumTemperature() - 500);
    Temperatures(1, first, second);
    EXPECT_DOUBLE_EQ(second, limits->GetMinimumTemperature());
}

TEST_F(RecipeSettingsPageTest, TheTemperatureAxisLeavesRoomAboveAndBelow)
{
    struct SAxisCase
    {
        double low;
        double high;
        double axisLow;
        double axisHigh;
    };
    for (const SAxisCase& c : {SAxisCase{20, 80, 0, 105}, SAxisCase{0, 100, 0, 105}, SAxisCase{-50, 100, -60, 105},
                               SAxisCase{50, 200, 0, 210}}) {
        CRecipe recipe;
        recipe.AdaptToOven(*ThreeZoneOven(0));
        for (int zone = 0; zone < recipe.GetOvenSettings().GetZoneCount(); ++zone)
            recipe.GetOvenSettings().SetZoneTemperatures(zone, Celsius(c.low), Celsius(c.high));
        double lowest = 0;
        double highest = 0;
        CPPageProcessRecipeSettingsDlg::ZoneAxisRange(recipe, lowest, highest);
        EXPECT_DOUBLE_EQ(lowest, c.axisLow) << c.low;
        EXPECT_DOUBLE_EQ(highest, c.axisHigh) << c.high;
    }
}

TEST_F(RecipeSettingsPageTest, AnOvenWithoutInsideZonesShowsTheGreyRow)
{
    auto oven = std::make_unique<COven>();
    CZone outside;
    outside.SetInsideOven(0);
    oven->AddZone(outside);
    oven->AddZone(outside);
    auto page = Page(std::move(oven), new CRecipe);
    COvenSetupGrid* grid = page->GetGrid();
    EXPECT_TRUE(grid->HasPlaceholder());
    ASSERT_EQ(grid->GetRowCount(), 1u);
    EXPECT_EQ(grid->GetValueRowCol(1, 0), CString("no zones"));
}

TEST_F(RecipeSettingsPageTest, LeavingThePageUntouchedChangesNothingInTheRecipe)
{
    auto* recipe = new CRecipe;
    // A speed whose shown text is rounded.
    recipe->GetLineSpeed().SetFirstSpeed(0.0123456789);
    auto page = Page(ThreeZoneOven(0), recipe);
    const CRecipe before(*file.GetRecipe());
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_TRUE(file.GetRecipe()->IsEqual(before));
    // A typed speed is stored.
    qobject_cast<QLineEdit*>(page->GetDlgItem(CPPageProcessRecipeSettingsDlg::IDC_SPEED))->setText(QString::fromStdString(formatter.FormatSpeed(0.02)));
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_FALSE(file.GetRecipe()->IsEqual(before));
}

TEST_F(RecipeSettingsPageTest, ARecipeEditedAloneAsksToSaveItsChangesAndWritesItsFile)
{
    auto* recipe = new CRecipe;
    recipe->SetName("line");
    ASSERT_TRUE(SaveRecipe(recipe, Path("line.rcx")));
    recipe->SetFilePath(Path("line.rcx"));
    sheet.SetEditMode(CPSheetProcess::kModeRecipe);
    std::unique_ptr<COven> oven = ThreeZoneOven(0);
    recipe->AdaptToOven(*oven);
    file.SetOven(oven.release(), 1);
    file.SetRecipe(recipe, 1);
    sheet.SetProcessFile(&file);
    CPPageProcessRecipeSettingsDlg page(&sheet);
    sheet.AddPage(&page);
    page.OnSetActive();
    // Unchanged: closes without a word.
    EXPECT_TRUE(page.OnQueryCancel());
    EXPECT_TRUE(messages.empty());
    qobject_cast<QLineEdit*>(page.GetDlgItem(CPPageProcessRecipeSettingsDlg::IDC_NAME))->setText("renamed");
    answers = {IDYES};
    EXPECT_TRUE(page.OnQueryCancel());
    ASSERT_EQ(messages.size(), 1u);
    CRecipe stored;
    ASSERT_TRUE(LoadRecipe(&stored, Path("line.rcx"), 0, 0));
    EXPECT_EQ(stored.GetName(), CString("renamed"));
}

TEST_F(RecipeSettingsPageTest, AKilnPushTimeOutOfRangeIsShownAsStoredAndAskedForAgain)
{
    UseFamily(kFamilyKiln);
    std::unique_ptr<COven> oven = ThreeZoneOven(4);
    oven->SetScale(1);
    oven->SetCount(10);
    auto* kiln = new CKilnRecipe;
    kiln->SetRecipeType(CPPageProcessRecipeSettingsDlg::kKilnRecipeType);
    kiln->AdaptToOven(*oven);
    kiln->ResetKilnSpeeds();
    // 0.1 minutes is 6 s, below the shortest push time of 10 s.
    kiln->SetPushInterval(0, 0.1, 1);
    auto page = Page(std::move(oven), kiln);
    auto* edit = qobject_cast<QLineEdit*>(page->GetDlgItem(CPPageProcessRecipeSettingsDlg::IDC_SPEED));
    EXPECT_EQ(edit->text().toStdString(), "0.10");
    EXPECT_FALSE(page->UpdateData(TRUE));
    EXPECT_EQ(messages.size(), 1u);
    double minutes = 0;
    ASSERT_TRUE(kiln->GetPushInterval(0, minutes));
    EXPECT_NEAR(minutes, 0.1, 1e-9);
    edit->setText(QStringLiteral("2.5"));
    EXPECT_TRUE(page->UpdateData(TRUE));
    ASSERT_TRUE(kiln->GetPushInterval(0, minutes));
    EXPECT_NEAR(minutes, 2.5, 1e-9);
}

} // namespace

} // namespace process_recipe_settings_page_test
