// The line speeds dialog: which speeds can be typed, what OK stores back,
// the placeholder of an oven without inside zones and the visible rows.
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/setup/ui/line_speeds_dlg.h"
#include "kalvix/setup/ui/line_speeds_grid.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <cmath>
#include <memory>
#include <vector>

namespace line_speeds_dlg_test {

namespace {

// An oven of the type with an entry zone, the inside zones (timed where
// asked) and an exit zone; its recipe's speeds 0.01, 0.02, ... per zone.
std::unique_ptr<CProcessFile> MakeProcessFile(int ovenType, std::vector<bool> timedZones)
{
    auto file = std::make_unique<CProcessFile>();
    auto oven = std::make_unique<COven>();
    oven->SetOvenTypeCode(ovenType);
    // One outside zone object is added twice, before and after the inside zones. An inside zone at
    // index i of timedZones therefore has oven index i + 1, while its speed keeps index i.
    CZone outside;
    outside.SetInsideOven(0);
    oven->AddZone(outside);
    for (std::size_t i = 0; i < timedZones.size(); ++i) {
        CZone zone;
        zone.SetName(("Z" + std::to_string(i + 1)).c_str());
        zone.SetTimedZone(timedZones[i] ? 1 : 0);
        oven->AddZone(zone);
    }
    oven->AddZone(outside);
    auto recipe = std::make_unique<CRecipe>();
    recipe->GetLineSpeed().Initialise(CLineSpeed::modeMulti, static_cast<int>(timedZones.size()));
    for (std::size_t i = 0; i < timedZones.size(); ++i)
        recipe->GetLineSpeed().SetSpeed(static_cast<int>(i), 0.01 * static_cast<double>(i + 1));
    // The plain pointers must be taken before the moves: a moved-from unique_ptr is null, but the
    // object itself stays where it is, so m_pOven and m_pRecipe remain valid as long as the file
    // owns both.
    file->m_pOven = oven.get();
    file->m_ownedOven = std::move(oven);
    file->m_pRecipe = recipe.get();
    file->m_ownedRecipe = std::move(recipe);
    return file;
}

class LineSpeedsTest : public ::testing::Test
{
protected:
    // Qt needs its application object before any widget is made. The dialogs are created in the
    // test bodies, so calling this from the constructor is early enough.
    LineSpeedsTest() { kalvix::ui::test::App(); }

    // The formatter is handed over before EnsureInitialised, so it is in place when the dialog
    // sets itself up. It is a fixture member and outlives the dialogs the tests open.
    std::unique_ptr<CLinespeedsDlg> Open(CProcessFile* file, int editable)
    {
        auto dialog = std::make_unique<CLinespeedsDlg>(nullptr, file, editable);
        dialog->m_pUnitsFormatter = &formatter;
        dialog->EnsureInitialised();
        return dialog;
    }
    // Grid rows count from 1 and the speeds stand in column 2, so element i of the result belongs
    // to row i + 1.
    std::vector<bool> SpeedCellsEnabled(CLinespeedsDlg& dialog)
    {
        std::vector<bool> enabled;
        for (int row = 1; row <= dialog.GetGrid()->GetRowCount(); ++row)
            enabled.push_back(dialog.GetGrid()->IsCellEnabled(row, 2) != FALSE);
        return enabled;
    }

    CFakeAppServices app;
    CUnitsFormatter formatter;
};

}  // namespace

TEST_F(LineSpeedsTest, TimedZonesAreReadOnlyYetStoredBackWithTheOthers)
{
    // Only the second zone is timed, hence the pattern true, false, true for the speed cells
    // below.
    auto file = MakeProcessFile(0, {false, true, false});
    auto dialog = Open(file.get(), 1);
    CLinespeedsGrid* grid = dialog->GetGrid();
    ASSERT_EQ(grid->GetRowCount(), 3u);
    EXPECT_EQ(SpeedCellsEnabled(*dialog), (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(grid->IsCellEnabled(1, 0));
    EXPECT_TRUE(dialog->GetOkButton()->isEnabled());
    EXPECT_TRUE(dialog->GetDlgItem(CLinespeedsDlg::IDC_READ_ONLY_NOTE)->isHidden());

    // A new speed for zone 3, typed in the user's unit.
    const double shown = formatter.ConvertLineSpeedForDisplay(0.05, false, 0);
    // Row 3 holds the speed with index 2, the one expected to change from 0.03 to 0.05.
    grid->SetCellValue(3, 2, shown);
    dialog->accept();
    const CLineSpeed& speeds = file->m_pRecipe->GetLineSpeed();
    ASSERT_EQ(speeds.GetSpeedCount(), 3);
    // The speeds pass through the displayed unit and back, so they are compared with a tolerance.
    // The timed zone's 0.02 must survive although its cell cannot be typed in.
    EXPECT_NEAR(speeds.GetSpeed(0), 0.01, 1e-4);
    EXPECT_NEAR(speeds.GetSpeed(1), 0.02, 1e-4);
    EXPECT_NEAR(speeds.GetSpeed(2), 0.05, 1e-4);
}

TEST_F(LineSpeedsTest, OvenTypesWithoutTypedSpeedsAndReadOnlyFilesShowTheSpeedsOnly)
{
    struct Case {
        int ovenType;
        int editable;
        std::vector<bool> enabled;
        bool okEnabled;
    };
    // Types 4 and 1 lock the speed cells but leave OK enabled; type 2 lets them be typed. The last
    // case has the type whose untimed zones were typeable above, so there it is the editable flag
    // of 0 that locks the cells and disables OK.
    for (const Case& c : {Case{4, 1, {false, false}, true}, Case{1, 1, {false, false}, true},
                          Case{2, 1, {true, true}, true}, Case{0, 0, {false, false}, false}}) {
        SCOPED_TRACE(c.ovenType);
        auto file = MakeProcessFile(c.ovenType, {false, false});
        auto dialog = Open(file.get(), c.editable);
        EXPECT_EQ(SpeedCellsEnabled(*dialog), c.enabled);
        EXPECT_EQ(dialog->GetOkButton()->isEnabled(), c.okEnabled);
        EXPECT_EQ(dialog->GetDlgItem(CLinespeedsDlg::IDC_READ_ONLY_NOTE)->isHidden(), c.editable != 0);
    }
}

TEST_F(LineSpeedsTest, AnOvenWithoutInsideZonesShowsThePlaceholderAndStoresNoSpeeds)
{
    // With no inside zones the oven has just its two outside zones, and the recipe starts with a
    // speed count of 0.
    auto file = MakeProcessFile(0, {});
    auto dialog = Open(file.get(), 1);
    // The placeholder takes up a grid row, so GetRowCount gives 1 while GetZoneRowCount gives 0.
    // Code that walks the zones has to use the latter, or it would take the placeholder for a
    // speed.
    EXPECT_EQ(dialog->GetGrid()->GetRowCount(), 1u);
    EXPECT_EQ(dialog->GetGrid()->GetZoneRowCount(), 0);
    EXPECT_FALSE(dialog->GetGrid()->IsCellEnabled(1, 0));
    dialog->accept();
    EXPECT_EQ(file->m_pRecipe->GetLineSpeed().GetSpeedCount(), 0);
}

TEST_F(LineSpeedsTest, MoreThanEightZonesScroll)
{
    auto few = MakeProcessFile(0, std::vector<bool>(8, false));
    auto many = MakeProcessFile(0, std::vector<bool>(12, false));
    auto eight = Open(few.get(), 1);
    auto twelve = Open(many.get(), 1);
    // All twelve rows exist; what is limited is the grid's height.
    EXPECT_EQ(twelve->GetGrid()->GetRowCount(), 12u);
    // The grid is no taller for twelve zones than for eight.
    EXPECT_EQ(twelve->GetGrid()->maximumHeight(), eight->GetGrid()->maximumHeight());
}

}  // namespace line_speeds_dlg_test
