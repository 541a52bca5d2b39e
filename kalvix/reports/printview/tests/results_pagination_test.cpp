// Result grids onto pages: bands of slices side by side, a band continued
// on the next page at its next row, a wide grid continued in a new band, and
// the trend report's pairs.
#include "kalvix/reports/printview/results_pagination.h"
#include "kalvix/reports/printview/report_types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A grid of equal rows and columns: three heading rows (0-2) repeated on
// every slice that starts further down, the heading column repeated when a
// slice asks for it.
class CFixedGrid : public IPaginatedGrid
{
public:
    CFixedGrid(int rows, int columns, int rowHeight, int columnWidth)
        : m_rows(rows), m_columns(columns), m_rowHeight(rowHeight), m_columnWidth(columnWidth)
    {
    }
    int GetLastVisibleRow() const override { return m_rows - 1; }
    int GetLastVisibleColumn() const override { return m_columns - 1; }
    bool StartsNewBand() const override { return newBand; }
    SFit Fit(int startRow, int startColumn, bool headingColumn, const CRect& area, bool) override
    {
        SFit fit;
        int width = headingColumn && startColumn > 0 ? m_columnWidth : 0;
        fit.endColumn = startColumn - 1;
        for (int c = startColumn; c < m_columns && width + m_columnWidth <= area.Width(); ++c) {
            width += m_columnWidth;
            fit.endColumn = c;
        }
        int height = startRow > 2 ? 3 * m_rowHeight : 0;
        fit.endRow = startRow - 1;
        for (int r = startRow; r < m_rows && height + m_rowHeight <= area.Height(); ++r) {
            height += m_rowHeight;
            fit.endRow = r;
        }
        fit.rect = CRect(area.left, area.top, area.left + width, area.top + height);
        return fit;
    }
    bool newBand = false;

private:
    int m_rows, m_columns, m_rowHeight, m_columnWidth;
};

class ResultsPaginationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CResultsPagination::SLayout& l = pagination.Layout();
        l.reportType = REPORT_STANDARD;
        l.pageRect = CRect(0, 0, 1000, 1000);
        l.contentRect = CRect(0, 0, 1000, 980);
        l.gap = 10;
        l.lineHeight = 60;
        l.currentY = 600;
        l.gridSpacing = 5;
    }
    CFixedGrid* Add(int rows, int columns, int rowHeight = 20, int columnWidth = 50)
    {
        grids.push_back(std::make_unique<CFixedGrid>(rows, columns, rowHeight, columnWidth));
        std::vector<IPaginatedGrid*> list;
        for (auto& g : grids)
            list.push_back(g.get());
        pagination.SetGrids(list);
        return grids.back().get();
    }
    int PlanAll(int limit = 50)
    {
        int first = 0;
        int last = 0;
        int page = 0;
        while (page < limit && pagination.PlanGridPage(page + 1, first, last, false, true, false))
            ++page;
        return page;
    }

    CResultsPagination pagination;
    std::vector<std::unique_ptr<CFixedGrid>> grids;
};

TEST_F(ResultsPaginationTest, NoGridsNoPage)
{
    int first = 0, last = 0;
    EXPECT_FALSE(pagination.PlanGridPage(1, first, last, false, true, false));
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
}

TEST_F(ResultsPaginationTest, NarrowGridsShareOneBandRowHeadingsOnTheFirstOnly)
{
    Add(8, 3);
    Add(8, 3);
    Add(8, 3);
    int first = 0, last = 0;
    ASSERT_TRUE(pagination.PlanGridPage(1, first, last, false, true, false));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    const auto& slices = pagination.GetSlices();
    ASSERT_EQ(slices.size(), 3u);
    EXPECT_TRUE(slices[0].rowHeadings);
    EXPECT_FALSE(slices[1].rowHeadings);
    EXPECT_FALSE(slices[2].rowHeadings);
    EXPECT_EQ(slices[1].startColumn, 1) << "grids beside the first leave out their heading column";
    EXPECT_EQ(slices[1].rect.left, slices[0].rect.right + 5);
    EXPECT_EQ(PlanAll(), 1);
}

TEST_F(ResultsPaginationTest, BandContinuesOnTheNextPageAtItsNextRow)
{
    Add(40, 3);
    Add(40, 3);
    EXPECT_EQ(PlanAll(), 2);
    const auto& slices = pagination.GetSlices();
    ASSERT_EQ(slices.size(), 4u);
    // Page 1: from 610 to 970 takes 18 rows (0-17).
    EXPECT_EQ(slices[0].endRow, 17);
    EXPECT_EQ(slices[2].band, 1);
    EXPECT_EQ(slices[2].grid, 0);
    EXPECT_EQ(slices[2].startRow, 18);
    EXPECT_EQ(slices[3].startRow, 18) << "the whole band continues at the same row";
    EXPECT_EQ(slices[3].startColumn, slices[1].startColumn) << "with the same column ranges";
    EXPECT_EQ(slices[2].rect.top, 70) << "below the header line on later pages";
}

TEST_F(ResultsPaginationTest, ATallGridBesideShorterOnesKeepsEveryRow)
{
    // One band of grids of different heights: the band goes on while any of
    // its grids has rows left, the ended ones passed over, and every body
    // row of every grid is printed once, whichever grid is the tall one.
    for (const std::vector<int>& heights : {std::vector<int>{60, 10}, std::vector<int>{10, 60}, std::vector<int>{10, 60, 25}}) {
        SCOPED_TRACE(heights.size() == 2 && heights[0] == 60 ? "tall first" : heights.size() == 2 ? "tall last" : "three");
        grids.clear();
        pagination = CResultsPagination();
        SetUp();
        for (int h : heights)
            Add(h, 3);
        EXPECT_GE(PlanAll(), 2);
        std::vector<int> rows(heights.size(), 0);
        for (const auto& slice : pagination.GetSlices())
            rows[static_cast<size_t>(slice.grid)] += slice.endRow - (slice.startRow == 0 ? 3 : slice.startRow) + 1;
        for (size_t g = 0; g < heights.size(); ++g)
            EXPECT_EQ(rows[g], heights[g] - 3) << "grid " << g;
    }
}

TEST_F(ResultsPaginationTest, AGridAfterAContinuedBandPrintsFromItsFirstRow)
{
    // Two wide grids fill page 1's band and go on to page 2; the third,
    // left no room beside them, starts page 2's next band with every one of
    // its rows, not at the row the continued band went on from.
    Add(40, 9);
    Add(40, 11);
    Add(30, 3);
    EXPECT_GE(PlanAll(), 2);
    std::vector<int> rows(3, 0);
    for (const auto& slice : pagination.GetSlices())
        rows[static_cast<size_t>(slice.grid)] += slice.endRow - (slice.startRow == 0 ? 3 : slice.startRow) + 1;
    EXPECT_EQ(rows, (std::vector<int>{37, 37, 27}));
    const auto third = std::find_if(pagination.GetSlices().begin(), pagination.GetSlices().end(),
                                    [](const auto& slice) { return slice.grid == 2; });
    ASSERT_NE(third, pagination.GetSlices().end());
    EXPECT_EQ(third->startRow, 0);
    EXPECT_TRUE(third->rowHeadings) << "it begins a band";
}

TEST_F(ResultsPaginationTest, DoubleWidthGridContinuesInASecondBand)
{
    Add(5, 36);  // 1800 wide on a 980 area
    EXPECT_EQ(PlanAll(), 1);
    const auto& slices = pagination.GetSlices();
    ASSERT_EQ(slices.size(), 2u);
    EXPECT_EQ(slices[0].endColumn, 18);
    EXPECT_EQ(slices[1].band, 1);
    EXPECT_EQ(slices[1].startColumn, 19);
    EXPECT_EQ(slices[1].startRow, 0) << "the next columns start from row 0";
    EXPECT_TRUE(slices[1].rowHeadings);
    EXPECT_EQ(slices[1].rect.top, slices[0].rect.bottom + 10);
}

TEST_F(ResultsPaginationTest, ASliceOfHeadingRowsOnlyMovesOn)
{
    pagination.Layout().currentY = 910;  // room for three rows at the foot of page 1
    Add(10, 3);
    int first = 0, last = 0;
    EXPECT_FALSE(pagination.PlanGridPage(1, first, last, false, true, false));
    pagination.Reset();
    pagination.Layout().currentY = 600;
    grids.clear();
    Add(17, 3);
    Add(10, 3)->newBand = true;  // below the first, at the foot of the page
    EXPECT_EQ(PlanAll(), 2);
    const auto& slices = pagination.GetSlices();
    ASSERT_EQ(slices.size(), 2u);
    EXPECT_EQ(slices[1].grid, 1);
    EXPECT_EQ(pagination.GetResultsPageRange(2), std::make_pair(1, 1)) << "the second grid starts page 2";
    EXPECT_EQ(slices[1].startRow, 0);
}

TEST_F(ResultsPaginationTest, HeaderOnlyGridAndUnplannedPages)
{
    Add(3, 4);
    int first = 0, last = 0;
    EXPECT_FALSE(pagination.PlanGridPage(1, first, last, false, true, false));
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);

    grids.clear();
    Add(10, 3);
    EXPECT_FALSE(pagination.PlanGridPage(3, first, last, false, true, false)) << "page 3 before page 2";
}

TEST_F(ResultsPaginationTest, LongShortGridRunsOverPages)
{
    pagination.Layout().currentY = 0;
    Add(203, 2, 10);
    const int pages = PlanAll();
    EXPECT_EQ(pages, 3);
    int rows = 0;
    for (const auto& slice : pagination.GetSlices())
        rows += slice.endRow - (slice.startRow == 0 ? 3 : slice.startRow) + 1;
    EXPECT_EQ(rows, 200) << "every body row once";
}

TEST_F(ResultsPaginationTest, TrialFitAndStretch)
{
    Add(5, 3);
    Add(5, 3);
    int first = 0, last = 0;
    EXPECT_TRUE(pagination.PlanGridPage(1, first, last, false, true, true));
    pagination.Reset();
    ASSERT_TRUE(pagination.PlanGridPage(1, first, last, true, true, false));
    const auto& slices = pagination.GetSlices();
    EXPECT_EQ(slices[0].rect.left, 10);
    EXPECT_EQ(slices[1].rect.right, 990 - 0) << "stretched across the content less a gap each side";
    pagination.Reset();
    grids.clear();
    Add(60, 3);
    EXPECT_FALSE(pagination.PlanGridPage(1, first, last, false, true, true)) << "rows left over";
}

// Page 1's first grid: the baseline survey's takes half the page, the F0
// report's the width of the lethality parameters above it (as laid out
// without them); other reports stretch the band across the content.
TEST_F(ResultsPaginationTest, PageOneWidthOfTheFirstGridByReport)
{
    const struct
    {
        const char* name;
        int type;
        int parametersWidth;
        int width;
    } cases[] = {
        {"baseline survey", REPORT_BASELINE_SURVEY, 0, 500},
        {"F0 with parameters", REPORT_F0, 420, 420},
        {"F0 without parameters", REPORT_F0, 0, 150},
        {"standard", REPORT_STANDARD, 420, 980},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pagination.Reset();
        grids.clear();
        pagination.Layout().reportType = c.type;
        pagination.Layout().f0FirstGridWidth = c.parametersWidth;
        Add(5, 3);
        int first = 0, last = 0;
        ASSERT_TRUE(pagination.PlanGridPage(1, first, last, true, true, false));
        EXPECT_EQ(pagination.GetSlices()[0].rect.Width(), c.width);
    }
}

// The F0 report's grids on a later page start below the lethality block
// moved onto that page, whichever page it fell on; other pages start at the
// top.
TEST_F(ResultsPaginationTest, F0GridsStartBelowTheBlockOnTheirPage)
{
    CResultsPagination::SLayout& l = pagination.Layout();
    l.reportType = REPORT_F0;
    const int top = l.lineHeight / 2 + l.contentRect.top + l.gap;
    const struct
    {
        const char* name;
        int pages[2], bottoms[2];
        int tops[3];   // pages 2, 3 and 4
    } cases[] = {
        {"both on page 1", {0, 0}, {0, 0}, {top, top, top}},
        {"second on page 2", {0, 2}, {0, 300}, {300, top, top}},
        {"both on page 2", {2, 2}, {250, 480}, {480, top, top}},
        {"first on page 2, second on page 3", {2, 3}, {600, 520}, {600, 520, top}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 2; ++i) {
            l.f0BlockPage[i] = c.pages[i];
            l.f0BlockGridTop[i] = c.bottoms[i];
        }
        for (int page = 2; page <= 4; ++page)
            EXPECT_EQ(pagination.GetGridArea(page).top, c.tops[page - 2]) << "page " << page;
    }
}

// The survey report's grids on page 1 sit on its reference block, their
// bottom a gap above it, wherever the room above began; without the block
// they start at the top of the room. Later pages are left alone.
TEST_F(ResultsPaginationTest, SurveyGridsSitOnTheReferenceBlock)
{
    CResultsPagination::SLayout& l = pagination.Layout();
    l.reportType = REPORT_SURVEY;
    l.currentY = 100;
    l.graphRect = CRect(0, 40, 1000, 100);
    const struct
    {
        const char* name;
        int blockBottom;   // the reference block's top less the gap; 0: no block
        int top, bottom;
    } cases[] = {
        {"with the block", 700, 700 - 6 * 20, 700},
        {"without it", 0, 110, 110 + 6 * 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pagination.Reset();
        grids.clear();
        l.firstPageBottom = c.blockBottom;
        Add(6, 3);
        Add(6, 2);
        int first = 0, last = 0;
        ASSERT_TRUE(pagination.PlanGridPage(1, first, last, true, true, false));
        const auto& slices = pagination.GetSlices();
        ASSERT_EQ(slices.size(), 2u);
        for (const SAnalysisResultsInfo& slice : slices) {
            EXPECT_EQ(slice.rect.top, c.top) << "grid " << slice.grid;
            EXPECT_EQ(slice.rect.bottom, c.bottom) << "grid " << slice.grid;
        }
    }
}

TEST_F(ResultsPaginationTest, TrendPairsEndAGapBeforeTheEdge)
{
    CResultsPagination::SLayout& l = pagination.Layout();
    l.reportType = REPORT_TREND;
    l.items = ITEM_TREND_ANALYSIS_GRIDS;
    l.currentY = 500;
    l.graphRect = CRect(0, 40, 1000, 500);
    Add(6, 3);  // the result's values
    Add(6, 2);  // its parameters, printed whole
    int first = 0, last = 0;
    ASSERT_TRUE(pagination.PlanGridPage(1, first, last, false, true, false));
    const auto& slices = pagination.GetSlices();
    ASSERT_EQ(slices.size(), 2u);
    EXPECT_EQ(slices[1].startColumn, 0) << "the second of a pair starts from its column 0";
    EXPECT_EQ(slices[1].rect.right, 990);
    EXPECT_EQ(slices[1].rect.Width(), 100);
}

TEST_F(ResultsPaginationTest, TrendPageOneWithoutRoomGivesGraphsPagesOfTheirOwn)
{
    CResultsPagination::SLayout& l = pagination.Layout();
    l.reportType = REPORT_TREND;
    l.currentY = 960;
    l.graphRect = CRect(0, 40, 1000, 500);
    Add(6, 3);
    int first = 0, last = 0;
    EXPECT_TRUE(pagination.PlanGridPage(1, first, last, false, true, false));
    EXPECT_TRUE(pagination.GetTrendGraphsOwnPages());
    EXPECT_EQ(first, -1);
    ASSERT_TRUE(pagination.PlanGridPage(2, first, last, false, true, false));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(pagination.GetSlices().front().rect.top, 30 + 0 + 10) << "from the top of the page";
}

} // namespace
