// The audit trail section: its grid, its slices over the pages, and a row
// taller than a whole page.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/reports/printview/report_types.h"

#include "kalvix/reports/ui/printview/tests/print_fixture.h"

#include <memory>

namespace print_view_audit_test {

using print_fixture::CommandOutput;
using print_fixture::PrintFixture;
using print_fixture::SPlannedJob;

// The tests add entries to the run's audit trail, plan the job with SPlannedJob and check the grid
// and its page slices in the view, then compare the plan with a printed PDF. The fixture's user
// and time are the same for each entry, so entries differ only in their description. A plan does
// not follow later changes, so a test that adds entries or changes the job plans again.
struct PrintAuditFixture : PrintFixture
{
    PrintAuditFixture()
    {
        options.GetPrintOptions().JobReportType = REPORT_STANDARD;
        options.GetPrintOptions().ItemsToInclude = ITEM_RUN_DETAILS | ITEM_AUDIT_TRAIL;
    }
    void AddEntry(const std::string& what)
    {
        std::unique_ptr<CAuditTrailExtra> extra(CAuditTrailExtra::MakeText(CString(what.c_str())));
        // The vector holds its own copy of the extra, and the unique_ptr deletes the one MakeText
        // returned when the method ends.
        const std::vector<CAuditTrailExtra> extras = {*extra};
        run->AddAuditTrailEntry(1, "ANNA", COleDateTime(2026, 1, 12, 10, 0, 0), &extras);
    }
};

TEST_F(PrintAuditFixture, ShortTrailOnePageWithItsCaption)
{
    AddEntry("Oven changed");
    AddEntry("Probe 3 renamed");
    SPlannedJob planned(job);
    CReportGrid* grid = planned.view.GetAuditTrailGrid();
    ASSERT_NE(grid, nullptr);
    // One heading row and the two entries.
    EXPECT_EQ(grid->GetRowCount(), 3);
    EXPECT_EQ(grid->GetVisibleColumnCount(), 4);
    int slices = 0;
    // Entries with a negative start row hold no part of the grid, so only those with rows count as
    // slices.
    for (const SGridSlicePageInfo& page : planned.view.GetAuditTrailPages())
        slices += page.startRow >= 0 ? 1 : 0;
    EXPECT_EQ(slices, 1);

    const std::string path = PathIn("audit.pdf");
    ASSERT_EQ(CPrintManager::PrintToPdf(job, path), planned.view.GetPageCount());
    const std::string text = CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    for (const char* expected : {"Audit Trail", "Probe 3 renamed", "ANNA", "Date and time"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // The caption in the title font over the entries in the text font.
    const double entry = print_fixture::PrintedWordHeight(path, "renamed", true);
    // The height divides the next check's value, so a word that is not found must stop the test
    // first.
    ASSERT_GT(entry, 0.0);
    // Comparing ratios cancels the scale between the PDF's units and the view's device units; the
    // tolerance allows for rounding of the printed heights.
    EXPECT_NEAR(print_fixture::PrintedWordHeight(path, "Trail", true) / entry,
                static_cast<double>(planned.view.GetFontHeight(planned.view.GetLargeBoldFont())) /
                    planned.view.GetFontHeight(planned.view.GetTextFont()),
                0.08);

    // Leaving out the user column reduces the visible columns from four to three.
    job.auditTrailUserColumn = false;
    SPlannedJob anonymous(job);
    EXPECT_EQ(anonymous.view.GetAuditTrailGrid()->GetVisibleColumnCount(), 3);
}

TEST_F(PrintAuditFixture, NoEntriesNoSection)
{
    SPlannedJob planned(job);
    EXPECT_EQ(planned.view.GetAuditTrailGrid(), nullptr);
    EXPECT_EQ(planned.view.GetItemsToInclude() & ITEM_AUDIT_TRAIL, 0u);
}

TEST_F(PrintAuditFixture, LongDescriptionWrapsAndARowTallerThanAPageIsCut)
{
    // Sixty repeats of a 33-character phrase give 1980 characters, far more than one line of the
    // column holds.
    std::string sentence;
    for (int i = 0; i < 60; ++i)
        sentence += "the belt speed was changed again ";
    AddEntry("short");
    AddEntry(sentence);
    SPlannedJob wrapped(job);
    CReportGrid* grid = wrapped.view.GetAuditTrailGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_GT(grid->GetRowHeight(2), 2 * grid->GetRowHeight(1)) << "the long description wraps in its column";
    CRect table;
    // The table rectangle covers the range of rows and columns set on the grid, so the range is
    // widened to the whole grid and the rectangle updated before it is read.
    grid->SetFirstRow(0);
    grid->SetLastRow(grid->GetRowCount() - 1);
    grid->SetLastColumn(3);
    grid->UpdateTableRect();
    grid->GetTableRect(&table);
    EXPECT_LE(table.Width(), wrapped.view.GetPageRect().Width());

    // One description taller than a whole page, between two short ones.
    std::string huge;
    for (int i = 0; i < 40; ++i)
        huge += sentence;
    // The grid's rows are now 0 for the heading, 1 "short", 2 the wrapped sentence, 3 the huge
    // text of 79,200 characters and 4 "last".
    AddEntry(huge);
    AddEntry("last");
    job.options->JobReportType = REPORT_AUDIT_TRAIL;
    SPlannedJob planned(job);
    const std::vector<SGridSlicePageInfo>& pages = planned.view.GetAuditTrailPages();
    ASSERT_FALSE(pages.empty());
    EXPECT_LT(planned.view.GetPageCount(), 10) << "the job ends";
    bool cut = false;
    int lastRow = 0;
    for (const SGridSlicePageInfo& page : pages) {
        if (page.startRow < 0)
            continue;
        // A slice may start at the row where the previous one ended, but not before it.
        EXPECT_GT(page.startRow, lastRow - 1);
        lastRow = page.endRow;
        // The cut must be reported by the slice that starts with row 3, the huge entry; a cut on
        // another row does not count.
        cut = cut || (page.cut && page.startRow == 3);
    }
    EXPECT_TRUE(cut) << "the tall row is printed cut at the page's bottom";
    EXPECT_EQ(lastRow, 4) << "and the rows after it follow";
    const std::string path = PathIn("audit_long.pdf");
    ASSERT_EQ(CPrintManager::PrintToPdf(job, path), planned.view.GetPageCount());
    EXPECT_NE(CommandOutput("pdftotext '" + path + "' - 2>/dev/null").find("last"), std::string::npos);
}

} // namespace print_view_audit_test
