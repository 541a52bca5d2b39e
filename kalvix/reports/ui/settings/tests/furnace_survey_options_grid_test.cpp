// The survey details grid: which cells can be edited, and what is stored
// back into the record (and through it into the run).

#include "kalvix/reports/ui/settings/furnace_survey_options_grid.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "kalvix/reports/furnace_survey_details.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <memory>

namespace furnace_survey_options_grid_test {

namespace {

// Binds a survey run, its details record and a formatter to one grid, then checks what the grid
// lets the user edit and what flows back. SetupGrid comes before SetDetails and SetRun, and Fill
// then turns the record's items into rows, so the tests call Fill after changing the record or the
// source type. Edited cells stay in the grid until StoreAll or StoreRow carries them into the
// run's own details, where the tests read them back.
class SurveyOptionsGrid : public ::testing::Test
{
protected:
    SurveyOptionsGrid()
    {
        kalvix::ui::test::App();
        run.SetFurnaceSurveyRun(true, false);
        details.AttachRun(&run, TRUE);
        details.SetFormatter(&formatter);
        grid = std::make_unique<CFurnaceSurveyOptionsGrid>();
        grid->Create(0, CRect(0, 0, 400, 300), nullptr, 100);
        grid->SetupGrid();
        grid->SetDetails(&details);
        grid->SetRun(&run);
    }

    int RowOf(int itemId) const
    {
        // Row 0 holds the headings, so the item at index 0 stands in row 1. An id that is not in
        // the record gives -1, which Editable would cast to a huge unsigned row number.
        for (int i = 0; i < details.GetItemCount(); ++i)
            if (details.Items()[static_cast<size_t>(i)].itemId == itemId)
                return i + 1;
        return -1;
    }
    bool Editable(int row, int column) const
    {
        return grid->IsCellEnabled(static_cast<DWORD>(row), static_cast<DWORD>(column)) != 0;
    }

    // Members are destroyed in reverse order: the grid goes first, while the record, run and
    // formatter it was given pointers to are still alive.
    CScopedStringTable strings{{{2416, "Item"}, {2417, "Value"}}};
    CUnitsFormatter formatter;
    CVekfile run;
    CFurnaceSurveyDetails details;
    std::unique_ptr<CFurnaceSurveyOptionsGrid> grid;
};

} // namespace

TEST_F(SurveyOptionsGrid, LabelsOfUserItemsAndTheLoggerItemsOfRunsNotDownloaded)
{
    details.AddUserItem("Batch", "B-7");
    struct Case
    {
        int sourceType;
        bool loggerEditable;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}})
    {
        run.SetSourceType(c.sourceType);
        grid->Fill();
        ASSERT_EQ(grid->GetRowCount(), details.GetItemCount());
        // A user item is appended after the fixed ones, so the item count is also the row of the
        // last item added.
        const int user = details.GetItemCount();
        EXPECT_TRUE(Editable(user, 0)) << "a user item's label";
        EXPECT_FALSE(Editable(RowOf(1), 0)) << "a fixed label";
        EXPECT_TRUE(Editable(RowOf(1), 1));
        EXPECT_FALSE(Editable(RowOf(4), 1)) << "the correction file is computed";
        EXPECT_EQ(Editable(RowOf(10), 1), c.loggerEditable) << c.sourceType;
        EXPECT_EQ(Editable(RowOf(11), 1), c.loggerEditable) << c.sourceType;
        EXPECT_EQ(std::string(grid->GetCellCStringValue(static_cast<DWORD>(user), 1)), "B-7");
    }
}

TEST_F(SurveyOptionsGrid, StoreAllLeavesUserItemsToStoreRow)
{
    details.AddUserItem("Batch", "B-7");
    grid->Fill();
    const DWORD furnace = static_cast<DWORD>(RowOf(1));
    const DWORD user = static_cast<DWORD>(details.GetItemCount());
    grid->SetCellValue(furnace, 1, "Furnace 4");
    grid->SetCellValue(user, 0, "Lot");
    grid->SetCellValue(user, 1, "L-1");
    grid->StoreAll();
    EXPECT_EQ(std::string(run.GetFurnaceSurveyDetails()->GetItemText(1)), "Furnace 4");
    CString label, value;
    // User items have their own zero-based index here, whereas GetItemText takes the id of a fixed
    // item; the user item's grid row is neither of these.
    ASSERT_TRUE(run.GetFurnaceSurveyDetails()->GetItem(0, label, value));
    EXPECT_EQ(std::string(label), "Batch") << "user items are not stored by StoreAll";
    grid->StoreRow(static_cast<int>(user));
    ASSERT_TRUE(run.GetFurnaceSurveyDetails()->GetItem(0, label, value));
    EXPECT_EQ(std::string(label), "Lot");
    EXPECT_EQ(std::string(value), "L-1");
}

TEST_F(SurveyOptionsGrid, HeadingsAndNothingWithoutARun)
{
    grid->Fill();
    EXPECT_EQ(std::string(grid->GetCellCStringValue(0, 0)), "Item");
    EXPECT_EQ(std::string(grid->GetCellCStringValue(0, 1)), "Value");
    // This grid gets a record but no run. Fill must then leave it without rows, even though the
    // record itself has items.
    CFurnaceSurveyOptionsGrid unbound;
    unbound.Create(0, CRect(0, 0, 100, 100), nullptr, 101);
    unbound.SetupGrid();
    unbound.SetDetails(&details);
    unbound.Fill();
    EXPECT_EQ(unbound.GetRowCount(), 0);
}

} // namespace furnace_survey_options_grid_test
