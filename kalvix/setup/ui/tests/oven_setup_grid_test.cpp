// The survey pages' oven grid: a typed first temperature becomes the second
// too and reaches the recipe, names reach the oven, the placeholder of an
// oven without zones, and removing a zone fits the recipe.
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/setup/ui/oven_setup_grid.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include <memory>

namespace oven_setup_grid_test {

namespace {

std::unique_ptr<CProcessFile> MakeProcessFile(int inside)
{
    auto file = std::make_unique<CProcessFile>();
    auto oven = std::make_unique<COven>();
    CZone outside;
    outside.SetInsideOven(0);
    oven->AddZone(outside);
    for (int i = 0; i < inside; ++i) {
        CZone zone;
        zone.SetName(("Z" + std::to_string(i + 1)).c_str());
        oven->AddZone(zone);
    }
    oven->AddZone(outside);
    auto recipe = std::make_unique<CRecipe>();
    recipe->AdaptToOven(*oven);
    file->m_pOven = oven.get();
    file->m_ownedOven = std::move(oven);
    file->m_pRecipe = recipe.get();
    file->m_ownedRecipe = std::move(recipe);
    return file;
}

class OvenSetupGridTest : public ::testing::Test
{
protected:
    OvenSetupGridTest() { formatter.SetTemperatureUnit(0); }   // Celsius
    void Start(CProcessFile* file)
    {
        grid.Initialize();
        grid.SetUnitsFormatter(&formatter);
        grid.SetProcessFile(file);
        grid.Setup();
        grid.Fill();
    }

    // The application exists before the grid, whichever test runs first.
    const bool appReady = (kalvix::ui::test::App(), true);
    CUnitsFormatter formatter;
    CScopedStringTable texts{{{508, "no zones"}, {382, "First (%s)"}, {381, "Second (%s)"}}};
    COvenSetupGrid grid;
};

}  // namespace

TEST_F(OvenSetupGridTest, AFirstTemperatureIsCopiedIntoTheSecondAndReachesTheRecipe)
{
    auto file = MakeProcessFile(3);
    Start(file.get());
    ASSERT_EQ(grid.GetRowCount(), 3u);
    EXPECT_EQ(grid.GetCellCStringValue(2, 1), CString("Z2"));

    grid.SetCellValue(2, 2, 180.0);
    grid.OnCellChanged(2, 2);
    int error = 0;
    EXPECT_DOUBLE_EQ(grid.GetCellDoubleValue(2, 3, error), 180.0);
    CDegreesC first;
    CDegreesC second;
    ASSERT_TRUE(file->m_pRecipe->GetOvenSettings().GetZoneTemperatures(2, first, second));
    EXPECT_NEAR(first.GetCelsius(), 180.0, 1e-6);
    EXPECT_NEAR(second.GetCelsius(), 180.0, 1e-6);

    grid.SetValueRange(CGXRange(1, 1), CString("Preheat"));
    grid.OnCellChanged(1, 1);
    EXPECT_EQ(file->m_pOven->GetZone(1)->GetName(), CString("Preheat"));
}

TEST_F(OvenSetupGridTest, AnOvenWithoutZonesShowsThePlaceholderAndRemovingFitsTheRecipe)
{
    auto empty = MakeProcessFile(0);
    Start(empty.get());
    EXPECT_TRUE(grid.HasPlaceholder());
    EXPECT_EQ(grid.GetRowCount(), 1u);
    EXPECT_EQ(grid.GetCellCStringValue(1, 0), CString("no zones"));

    auto file = MakeProcessFile(2);
    grid.SetProcessFile(file.get());
    grid.Fill();
    EXPECT_FALSE(grid.HasPlaceholder());
    grid.RemoveZone();
    EXPECT_EQ(file->m_pOven->GetZoneCount(0, 1), 1);
    EXPECT_EQ(file->m_pRecipe->GetOvenSettings().GetZoneCount(), 3);
    EXPECT_EQ(grid.GetRowCount(), 1u);
    grid.RemoveZone();
    EXPECT_TRUE(grid.HasPlaceholder());
}

// Stored widths too narrow for the headings at the grid's font: every
// heading shows whole, and a column the page gave no width (one set
// temperature) stays hidden when the grid is filled again.
TEST_F(OvenSetupGridTest, TheHeadingsShowWholeAndAColumnGivenNoWidthStaysHidden)
{
    CScopedStringTable stock{{{354, "Zone"}, {355, "Name"}, {382, "Upper (%s)"}, {381, "Lower (%s)"},
                              {COvenSetupGrid::IDS_COLUMN_WIDTHS, "30,40,40,40"}}};
    auto file = MakeProcessFile(2);
    Start(file.get());
    const QFontMetrics metrics(grid.font());
    for (ROWCOL column = 0; column <= 3; ++column) {
        const QString heading = QString::fromLatin1(grid.GetCellCStringValue(0, column).GetString());
        EXPECT_LT(metrics.horizontalAdvance(heading) + 4, grid.CGXGridCore::GetColWidth(column)) << heading.toStdString();
    }
    grid.SetColWidth(2, 2, 0);
    grid.Fill();
    EXPECT_EQ(grid.CGXGridCore::GetColWidth(2), 0);
}

}  // namespace oven_setup_grid_test
