// Pagination of the measurement offset and correction factor pages: whole
// tables move to the next page, long and wide tables are sliced, and a table
// that does not fit even a page of its own still goes onto paper.

#include "kalvix/reports/printview/correction_pages.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace correction_pages_test {

namespace {

// A table of equal rows (two heading rows) and equal columns (column 0 the
// labels).
class FakeTable : public IPaginatedGrid
{
public:
    FakeTable(int rows, int columns, int rowHeight, int columnWidth, bool repeatHeadings)
        : m_rows(rows), m_columns(columns), m_rowHeight(rowHeight), m_columnWidth(columnWidth),
          m_repeat(repeatHeadings)
    {
    }
    int GetLastVisibleRow() const override { return m_rows - 1; }
    int GetLastVisibleColumn() const override { return m_columns - 1; }
    SFit Fit(int startRow, int startColumn, bool headingColumn, const CRect& area, bool) override
    {
        SFit fit;
        int height = startRow > 0 && m_repeat ? 2 * m_rowHeight : 0;
        fit.endRow = startRow - 1;
        while (fit.endRow + 1 < m_rows && height + m_rowHeight <= area.Height())
        {
            height += m_rowHeight;
            ++fit.endRow;
        }
        int width = headingColumn && startColumn > 0 ? m_columnWidth : 0;
        fit.endColumn = startColumn - 1;
        while (fit.endColumn + 1 < m_columns && width + m_columnWidth <= area.Width())
        {
            width += m_columnWidth;
            ++fit.endColumn;
        }
        fit.rect = CRect(area.left, area.top, area.left + width, area.top + height);
        return fit;
    }

private:
    int m_rows;
    int m_columns;
    int m_rowHeight;
    int m_columnWidth;
    bool m_repeat;
};

class FakeDetails : public IPaginatedGrid
{
public:
    explicit FakeDetails(int height) : m_height(height) {}
    int GetLastVisibleRow() const override { return 5; }
    int GetLastVisibleColumn() const override { return 1; }
    SFit Fit(int, int, bool, const CRect& area, bool) override
    {
        return {5, 1, CRect(area.left, area.top, area.left + 200, area.top + m_height)};
    }

private:
    int m_height;
};

// A page body 1000 high with no gaps to keep the arithmetic plain.
SCorrectionPagesLayout WholeReportLayout()
{
    SCorrectionPagesLayout layout;
    layout.report = ECorrectionPagesReport::WholeReport;
    layout.body = CRect(0, 0, 1000, 1000);
    layout.lineHeight = 0;
    layout.gap = 0;
    layout.firstPage = 0;
    return layout;
}

struct Slice
{
    int table;
    int startRow;
    int endRow;
    bool head;
    bool operator==(const Slice&) const = default;
};

std::vector<std::vector<Slice>> PlanOffsets(COffsetPagesPlan& plan, int pageLimit = 50)
{
    std::vector<std::vector<Slice>> pages;
    for (int p = 1; p <= pageLimit && plan.PaginatePage(p); ++p)
    {
        std::vector<Slice> slices;
        for (int i = 0; i < plan.GetCOInfoCount(p); ++i)
        {
            const SCOInfo* e = plan.GetCOInfo(p, i);
            slices.push_back({e->table, e->startRow, e->endRow, e->headGrid});
        }
        pages.push_back(slices);
    }
    return pages;
}

} // namespace

TEST(OffsetPages, NoTablesNoPages)
{
    COffsetPagesPlan plan;
    plan.Layout() = WholeReportLayout();
    EXPECT_FALSE(plan.PaginatePage(1));
    EXPECT_EQ(plan.GetCOInfoCount(1), 0);
}

TEST(OffsetPages, TablesMoveWholeUnlessMoreThanFiveRowsFit)
{
    // Rows of 100: a page holds 10 rows. Table 0 takes 4, table 1 has 9
    // rows; after table 0 six rows remain room, so table 1 is split only
    // when more than five rows below its start fit.
    struct Case
    {
        int firstRows;
        std::vector<std::vector<Slice>> expected;
    };
    const std::vector<Case> cases = {
        // 6 rows left: rows 0..5 fit, more than 5 rows below row 0? 5 > 5 no:
        // the table moves whole.
        {4, {{{0, 0, 3, false}}, {{1, 0, 8, false}}}},
        // 7 rows left: rows 0..6 fit, 6 > 5: split.
        {3, {{{0, 0, 2, false}, {1, 0, 6, false}}, {{1, 7, 8, false}}}},
    };
    for (const Case& c : cases)
    {
        FakeTable first(c.firstRows, 6, 100, 50, false);
        FakeTable second(9, 6, 100, 50, false);
        COffsetPagesPlan plan;
        plan.Layout() = WholeReportLayout();
        plan.SetTables({{&first, nullptr, "A"}, {&second, nullptr, "B"}});
        EXPECT_EQ(PlanOffsets(plan), c.expected) << c.firstRows;
    }
}

TEST(OffsetPages, LongTableContinuesWithoutHeadingsOrDetails)
{
    FakeTable table(25, 6, 100, 50, false);
    FakeDetails details(200);
    COffsetPagesPlan plan;
    plan.Layout() = WholeReportLayout();
    plan.SetTables({{&table, &details, "Probe set 1"}});
    const auto pages = PlanOffsets(plan);
    // The details list (200) leaves 8 rows on page 1; then 10 a page.
    const std::vector<std::vector<Slice>> expected = {
        {{0, 0, 7, true}}, {{0, 8, 17, false}}, {{0, 18, 24, false}}};
    EXPECT_EQ(pages, expected);
    EXPECT_EQ(std::string(plan.GetCOInfo(1, 0)->title), "Probe set 1");
}

TEST(OffsetPages, ATableTooTallForAnyPageIsTakenOnAPageOfItsOwnAndTheSectionEnds)
{
    // A details list of 950 leaves room for no row below it. A plan that
    // only kept a placeholder would start every next page over again.
    FakeTable small(3, 6, 100, 50, false);
    FakeTable tall(4, 6, 100, 50, false);
    FakeDetails details(950);
    FakeTable after(2, 6, 100, 50, false);
    COffsetPagesPlan plan;
    plan.Layout() = WholeReportLayout();
    plan.SetTables({{&small, nullptr, "A"}, {&tall, &details, "B"}, {&after, nullptr, "C"}});
    const auto pages = PlanOffsets(plan);
    ASSERT_LT(pages.size(), 50u) << "the pages never end";
    const std::vector<std::vector<Slice>> expected = {
        {{0, 0, 2, false}},
        {{1, 0, 0, true}},  // one row, drawn clipped
        {{1, 1, 3, false}, {2, 0, 1, false}},
    };
    EXPECT_EQ(pages, expected);
    EXPECT_TRUE(plan.GetCOInfo(2, 0)->cut);
}

TEST(OffsetPages, SectionOfAReportKeepsItsPagesAndResumesWhereItStopped)
{
    // A furnace survey report: the section starts on page 2 at y 900, where
    // no table fits; page 2 only keeps its place, page 3 starts at table 0.
    FakeTable table(4, 6, 100, 50, false);
    COffsetPagesPlan plan;
    SCorrectionPagesLayout layout = WholeReportLayout();
    layout.report = ECorrectionPagesReport::FurnaceSurvey;
    layout.firstPage = 2;
    layout.freeY = 900;
    layout.lineHeight = 40;
    layout.gap = 5;
    layout.surveyBand = 30;
    plan.Layout() = layout;
    plan.SetTables({{&table, nullptr, "A"}});
    ASSERT_TRUE(plan.PaginatePage(1));
    ASSERT_TRUE(plan.PaginatePage(2));
    ASSERT_EQ(plan.GetCOInfoCount(1), 1);
    EXPECT_EQ(plan.GetCOInfo(1, 0)->startRow, -1);
    ASSERT_EQ(plan.GetCOInfoCount(2), 1);
    EXPECT_EQ(plan.GetCOInfo(2, 0)->startRow, -1);
    ASSERT_TRUE(plan.PaginatePage(3));
    ASSERT_EQ(plan.GetCOInfoCount(3), 1);
    const SCOInfo* slice = plan.GetCOInfo(3, 0);
    EXPECT_EQ(slice->startRow, 0);
    EXPECT_EQ(slice->endRow, 3);
    // Below the page top (+ L), the band and a gap.
    EXPECT_EQ(slice->rect.top, 40 + 30 + 5);
    EXPECT_FALSE(plan.PaginatePage(4));
    EXPECT_FALSE(plan.PaginatePage(6)) << "pages are planned one after the other";
}

TEST(CorrectionFactorPages, WideGroupsRunDownEachColumnBand)
{
    // 14 rows of 100 (2 headings), 9 columns of 300 on a body 1000 wide:
    // bands of columns 0-2, then the label column with 3-4, 5-6, 7-8; each
    // band runs down all rows (headings repeated) before the next starts.
    FakeTable readings(14, 9, 100, 300, true);
    FakeTable corrections(4, 3, 100, 300, true);
    CCorrectionFactorPagesPlan plan;
    plan.Layout() = WholeReportLayout();
    plan.SetTables({{&readings, nullptr, "G"}, {&corrections, nullptr, "G"}});
    struct Band
    {
        int table, startRow, endRow, startCol, endCol;
        bool operator==(const Band&) const = default;
    };
    std::vector<std::vector<Band>> pages;
    for (int p = 1; p < 40 && plan.PaginatePage(p); ++p)
    {
        std::vector<Band> bands;
        for (int i = 0; i < plan.GetLMOInfoCount(p); ++i)
        {
            const SLMOInfo* e = plan.GetLMOInfo(p, i);
            bands.push_back({e->table, e->startRow, e->endRow, e->startCol, e->endCol});
        }
        pages.push_back(bands);
    }
    const std::vector<std::vector<Band>> expected = {
        {{0, 0, 9, 0, 2}},
        {{0, 10, 13, 0, 2}, {0, 0, 3, 3, 4}},
        {{0, 4, 11, 3, 4}},
        {{0, 12, 13, 3, 4}, {0, 0, 5, 5, 6}},
        {{0, 6, 13, 5, 6}},
        {{0, 0, 9, 7, 8}},
        {{0, 10, 13, 7, 8}, {1, 0, 3, 0, 2}},
    };
    EXPECT_EQ(pages, expected);
    EXPECT_EQ(plan.FindCorrectionTable(&corrections), 1);
    EXPECT_EQ(plan.FindCorrectionTable(nullptr), -1);
}

TEST(CorrectionFactorPages, ATableThatFitsNoPageStillEnds)
{
    FakeTable readings(6, 2, 100, 100, true);
    FakeDetails details(990);
    FakeTable corrections(3, 2, 100, 100, true);
    CCorrectionFactorPagesPlan plan;
    plan.Layout() = WholeReportLayout();
    plan.SetTables({{&readings, &details, "G"}, {&corrections, nullptr, "G"}});
    int pages = 0;
    while (pages < 40 && plan.PaginatePage(pages + 1))
        ++pages;
    ASSERT_LT(pages, 40) << "the pages never end";
    EXPECT_EQ(pages, 2);
    ASSERT_EQ(plan.GetLMOInfoCount(1), 1);
    EXPECT_TRUE(plan.GetLMOInfo(1, 0)->headGrid);
    EXPECT_TRUE(plan.GetLMOInfo(1, 0)->cut);
    // Page 2: the rest of the readings and the corrections.
    ASSERT_EQ(plan.GetLMOInfoCount(2), 2);
    EXPECT_EQ(plan.GetLMOInfo(2, 0)->startRow, 1);
    EXPECT_EQ(plan.GetLMOInfo(2, 1)->table, 1);
}

} // namespace correction_pages_test
