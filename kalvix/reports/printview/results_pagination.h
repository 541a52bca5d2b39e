// How a report's result grids go onto pages: slices of the grids side by
// side in horizontal bands that share their rows; a band that runs out of
// page continues on the next page at its next row, a grid wider than the
// page continues in a new band with its next columns. Pages are planned
// lazily, one after the other; the page map and the slice list say what
// every planned page carries, and the page drawer prints from them.
#pragma once

#include "platform/afx/geometry.h"

#include <utility>
#include <vector>

// What the planner needs of a grid. Rows and columns count from 0; row 0
// holds the column headings, column 0 the row headings.
class IPaginatedGrid
{
public:
    struct SFit
    {
        int endRow = -1;
        int endColumn = -1;
        CRect rect;
    };
    virtual ~IPaginatedGrid() = default;
    virtual int GetLastVisibleRow() const = 0;
    virtual int GetLastVisibleColumn() const = 0;
    virtual bool GetKeepColumnGroups() const { return true; }
    virtual void SetKeepColumnGroups(bool) {}
    virtual bool StartsNewBand() const { return false; }
    virtual bool StartsAtColumnZero() const { return false; }
    // The last row and column (from the start row and column, with the
    // heading row and, when asked, the heading column) inside the area, and
    // the rectangle they take from its top left corner.
    virtual SFit Fit(int startRow, int startColumn, bool headingColumn, const CRect& area, bool keepColumnGroups) = 0;
    // Widens the columns of a slice so that it takes the width; answers the
    // width it takes.
    virtual int StretchSlice(int startRow, int startColumn, int endRow, int endColumn, bool headingColumn, int width)
    {
        (void)startRow, (void)startColumn, (void)endRow, (void)endColumn, (void)headingColumn;
        return width;
    }
};

// One page of the map: the bands it holds; -1 and -1 for a page that
// belongs to the section without a grid on it.
struct SAnalysisResultsPageInfo
{
    int firstBand = -1;
    int lastBand = -1;
};

// One placed slice.
struct SAnalysisResultsInfo
{
    int band = 0;
    int grid = 0;
    int startRow = 0;
    int startColumn = 0;
    int endRow = 0;
    int endColumn = 0;
    CRect rect;
    bool rowHeadings = false;
    bool valid = true;
};

class CResultsPagination
{
public:
    struct SLayout
    {
        int reportType = 0;
        unsigned items = 0;
        CRect pageRect;
        CRect contentRect;
        CRect graphRect;
        int gap = 0;
        int lineHeight = 0;
        int currentY = 0;        // the first free height on page 1
        int firstPageBottom = 0; // page 1's grids end above it (0: at the content's bottom)
        int firstPageRight = 0;  // page 1's grids end left of it (0: at the content's right)
        // The F0 report's blocks moved past page 1: the page each is on and
        // the top its page's grids start from (page 0: no such block).
        int f0BlockPage[2] = {0, 0};
        int f0BlockGridTop[2] = {0, 0};
        int f0FirstGridWidth = 0; // the F0 report's first grid on page 1 is as wide (0: as laid out)
        int gridSpacing = 0;     // between slices of a band
        // Probe pictures on pages of their own: the last of them and the
        // bottom of its pictures.
        int picturesLastPage = 0;
        int picturesBottom = 0;
        int waveSolderGrid = -1;
        int contactGrid = -1;
        bool contactGridMarked = false;
        int firstSurveyGridPage = 1;
        int surveyGridTop = 0;
        int surveyCaptionHeight = 0;
        // The grid page 1 starts from (a trial of a later trend item on
        // page 1's room).
        int firstPageStartGrid = 0;
        // Each page's grids start below a line kept for the note of the part
        // of the run the results cover (0: no note).
        int resultsNoteHeight = 0;
    };
    struct SPageStart
    {
        int firstBand = 0;
        int grid = 0;
        int row = 0;
        int column = 0;
        bool continuing = false;
        // The last grid of the band continued; the grids after it start a
        // band of their own, at their first row.
        int continuedLastGrid = -1;
    };

    SLayout& Layout() { return m_layout; }
    const SLayout& Layout() const { return m_layout; }
    // The grids stay the caller's; a null entry is passed over.
    void SetGrids(std::vector<IPaginatedGrid*> grids) { m_grids = std::move(grids); }
    int GetGridCount() const { return static_cast<int>(m_grids.size()); }
    IPaginatedGrid* GetGrid(int index) const;

    bool GetTrendGraphsOwnPages() const { return m_trendGraphsOwnPages; }
    void SetTrendGraphsOwnPages(bool own) { m_trendGraphsOwnPages = own; }

    // True when page n exists for the result section. stretch widens the
    // slices of page 1 to the content width; split false asks for whole
    // grids; trial answers true only when everything fitted on the page.
    bool PlanGridPage(int page, int& firstBand, int& lastBand, bool stretch, bool split, bool trial);
    // Empties the page map and the slice list.
    void Reset();

    void SetResultsPageRange(int page, int firstBand, int lastBand);
    // (-1, -1) for a page below 1 or not planned.
    std::pair<int, int> GetResultsPageRange(int page) const;
    int GetPlannedPageCount() const { return static_cast<int>(m_pages.size()); }
    SPageStart FindPageStart(int page) const;
    CRect GetGridArea(int page) const;
    // The first and last slice (indexes into the slice list) of a band,
    // (-1, -1) when it has none.
    std::pair<int, int> GetBandSlices(int band) const;
    int GetBandHeight(int band) const;
    // The lowest bottom of the slices of the page's last band, 0 without.
    int GetResultsBottom(int page) const;
    // Moves the slices of the page's bands down by dy.
    void ShiftResults(int page, int dy);
    void StretchPageGrids(int band);

    const std::vector<SAnalysisResultsInfo>& GetSlices() const { return m_slices; }
    const std::vector<SAnalysisResultsPageInfo>& GetPageMap() const { return m_pages; }

private:
    bool PreviousBandFinishedFirstGrid(int page) const;

    SLayout m_layout;
    std::vector<IPaginatedGrid*> m_grids;
    std::vector<SAnalysisResultsPageInfo> m_pages;
    std::vector<SAnalysisResultsInfo> m_slices;
    // The grid after each band, the band's ended grids passed over included.
    std::vector<int> m_bandNextGrid;
    bool m_trendGraphsOwnPages = false;
};
