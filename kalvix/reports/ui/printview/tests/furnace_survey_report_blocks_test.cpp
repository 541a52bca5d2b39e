// Blocks of the furnace survey report: the details table and probe ranges.

#include "kalvix/reports/ui/printview/grids/furnace_survey_report_blocks.h"

#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/reports/furnace_survey_details.h"
#include "platform/ui/dc.h"
#include "platform/ui/tests/test_app.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

namespace furnace_survey_report_blocks_test {

// Builds the details grid from an overfull record and from a fresh one, so that both the cut-off
// and the row per item are checked; a plain grid then serves as the yardstick for row height.
TEST(FurnaceSurveyReportBlocks, AtMost220DetailsWithBlanksForEmptyTexts)
{
    kalvix::ui::test::App();
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    CDC dc(&painter);
    CScopedStringTable strings({{2389, "Furnace"}});
    CFurnaceSurveyDetails details;
    for (int i = 0; i < 250; ++i)
        details.AddUserItem(CString(("Item " + std::to_string(i)).c_str()), i == 0 ? CString() : CString("v"));
    // Stops the test unless the record is longer than the cap: at exactly the cap, the row count
    // below would come out the same without any cut.
    ASSERT_GT(details.GetItemCount(), kMaxPrintedSurveyDetails);
    auto grid = BuildSurveyDetailsGrid(&dc, details, 301, nullptr);
    EXPECT_EQ(grid->GetRowCount(), kMaxPrintedSurveyDetails + 1);
    // An odd width cannot be halved evenly, so the sum shows that no unit is lost in the split.
    EXPECT_EQ(grid->GetColumnWidth(0) + grid->GetColumnWidth(1), 301);
    EXPECT_EQ(std::string(grid->GetCell(1, 0)->text), "Furnace");
    EXPECT_EQ(std::string(grid->GetCell(2, 1)->text), " ") << "a fixed item without value";
    // Its rows are half as tall again as the same text in a plain table.
    CReportGrid plain(&dc);
    plain.SetSize(2, 2);
    plain.SetColumnWidth(0, 150, 0);
    plain.SetColumnWidth(1, 151, 0);
    plain.SetCellText(1, 0, grid->GetCell(3, 0)->text, 1, 20);
    plain.SetCellText(1, 1, grid->GetCell(3, 1)->text, 1, 20);
    EXPECT_GT(grid->GetRowHeight(3), plain.GetRowHeight(1));
    // The product is taken before the integer division, so a plain height of 15 allows at most 22.
    EXPECT_LE(grid->GetRowHeight(3), plain.GetRowHeight(1) * 3 / 2);
    // A short record has a row per item after the empty row 0.
    CFurnaceSurveyDetails few;
    EXPECT_EQ(BuildSurveyDetailsGrid(&dc, few, 300, nullptr)->GetRowCount(), few.GetItemCount() + 1);
}

TEST(FurnaceSurveyReportBlocks, ProbeRanges)
{
    CScopedStringTable strings({{2476, ", "}});
    struct Case
    {
        std::vector<int> probes;
        const char* text;
    };
    // The unsorted case needs sorting before runs are joined: 7, 3, 4, 9, 8 becomes 3-4 and 7-9. A
    // repeated probe neither breaks a run nor appears twice.
    for (const Case& c : {Case{{1, 2, 3, 5}, "1-3, 5"}, Case{{5}, "5"}, Case{{}, ""}, Case{{7, 3, 4, 9, 8}, "3-4, 7-9"},
                          Case{{2, 2, 3}, "2-3"}})
        EXPECT_EQ(std::string(FormatProbeRanges(c.probes)), c.text);
}

} // namespace furnace_survey_report_blocks_test
