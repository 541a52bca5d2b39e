// The furnace survey report's page plan and pages: the title block and the
// caption band, the survey details table continued over pages, the sign-off
// block, the notes block, the pictures and the survey product block, the
// run's graph, then the result tables. The set-point summary follows the
// survey details.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results/furnace_survey_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/furnace_survey_details.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/grids/furnace_survey_report_blocks.h"
#include "kalvix/reports/ui/printview/grids/furnace_survey_sign_off_block.h"
#include "kalvix/reports/ui/printview/grids/furnace_survey_title_block.h"
#include "kalvix/reports/ui/printview/report_grid_pages.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/dc.h"

#include <algorithm>
#include <vector>

namespace {

constexpr UINT kFurnaceSurveyReportCaption = 42202;
constexpr UINT kFurnaceSurveySetPointCaption = 1851;
constexpr UINT kSurveyResultsCaption = 2423;
constexpr UINT kFurnaceSurveyCaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr UINT kFurnaceSurveyNotesMeasure = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_CALCRECT;
// The survey graph's share of the page height, the notes block's least
// share, and its least share beside a notes picture.
constexpr double kFurnaceSurveyGraphPercent = 63.0;
constexpr double kFurnaceSurveyNotesLeastPercent = 5.0;
constexpr double kFurnaceSurveyNotesPicturePercent = 20.0;
// Bounds the planning of a table continued over pages.
constexpr int kFurnaceSurveyPlanPageLimit = 100000;

} // namespace

const CLoggerInformationArray* CPrintView::SurveyLoggerList() const
{
    // The pointer leads into the global options' own list, so it must not be used after they are
    // gone.
    return m_globalOptions != nullptr ? &m_globalOptions->GetLoggerInformation() : nullptr;
}

// Calls the reader at most once, and not at all without a run or a details record, so callers need
// a sensible result for the case where nothing was read. The record handed over may be a local
// copy: the reader must not keep a reference to it.
void CPrintView::ReadPrintedSurveyDetails(const std::function<void(CFurnaceSurveyDetails&)>& read)
{
    CFurnaceSurveyDetails* details = m_options != nullptr ? m_options->GetFurnaceSurveyDetails() : nullptr;
    if (m_run == nullptr || details == nullptr)
        return;
    // A record already attached to a run is read in place, without a copy.
    if (details->GetRun() != nullptr) {
        read(*details);
        return;
    }
    // The program's record is kept detached between set-ups (it holds the
    // texts typed in): the print reads a copy of it attached to the printed
    // run, so the run's own values and user items print, as the set-up
    // pages showed them.
    CFurnaceSurveyDetails printed;
    printed.CopyFrom(*details);
    printed.AttachRun(m_run, TRUE);
    // The record's own formatter wins; the view's units stand in when it has none.
    printed.SetFormatter(details->GetFormatter() != nullptr ? details->GetFormatter() : m_units);
    printed.SetLoggerList(SurveyLoggerList());
    read(printed);
}

// Returns one entry for each id, in the order asked for, with found telling whether the item
// exists. The list is empty when no details could be read, so its size must be checked before
// indexing.
std::vector<CPrintView::SSurveyDetailsText> CPrintView::SurveyDetailsTexts(const std::vector<int>& ids)
{
    std::vector<SSurveyDetailsText> texts;
    ReadPrintedSurveyDetails([&](CFurnaceSurveyDetails& read) {
        for (const int id : ids) {
            SSurveyDetailsText text;
            text.found = read.FindItem(id, text.label, text.value) != 0;
            texts.push_back(text);
        }
    });
    return texts;
}

std::vector<CString> CPrintView::SurveyHeaderItems()
{
    std::vector<CString> items;
    // An item that is not found keeps its place as an empty string, so a position always means the
    // same item. Without details the list itself is empty.
    for (const SSurveyDetailsText& text : SurveyDetailsTexts({6, 7, 1, 9}))
        items.push_back(text.found ? text.label + ": " + text.value : CString());
    return items;
}

// Called once to plan the sign-off block's height and again to draw it. Both calls must give the
// same number of rows, or the drawn rows would not match the planned rectangle.
SSurveySignatories CPrintView::SurveySignatories()
{
    SSurveySignatories signatories;
    ReadPrintedSurveyDetails([&](CFurnaceSurveyDetails& read) {
        // The surveying company's row and the customer's, then a row for
        // every user item named or filled in.
        for (const int id : {15, 16}) {
            SSurveySignOffRow row;
            // A failed lookup blanks the row but does not drop it, so these two rows are there
            // whenever the details can be read. With two user items filled in and one left blank,
            // the block has four rows.
            if (!read.FindItem(id, row.role, row.name)) {
                row.role.Empty();
                row.name.Empty();
            }
            signatories.rows.push_back(row);
        }
        for (int i = 0; i < read.GetItemCount(); ++i) {
            CString label, value;
            BOOL labelEditable = 0, valueEditable = 0;
            int id = -1;
            // Only items with id 0 are taken as user items; the others are passed over here.
            if (!read.GetItem(i, label, value, labelEditable, valueEditable, id) || id != 0)
                continue;
            label.Trim();
            value.Trim();
            // Tested after trimming, so an item holding only spaces adds no row. The value goes
            // into the row's third field and the second stays empty.
            if (!label.IsEmpty() || !value.IsEmpty())
                signatories.rows.push_back({label, CString(), value});
        }
    });
    return signatories;
}

void CPrintView::BuildSurveyDetailsTable(CDC& dc)
{
    // The page object is built on the grid's raw pointer, so it goes before the grid does.
    m_surveyDetailsGridPages.reset();
    m_surveyDetailsGrid.reset();
    CFurnaceSurveyDetails* details = m_options != nullptr ? m_options->GetFurnaceSurveyDetails() : nullptr;
    if (details == nullptr || details->GetItemCount() <= 0)
        return;
    // One gap is kept free on either side: a content width of 1000 with a gap of 6 leaves 988.
    const int width = m_contentRect.Width() - 2 * m_metrics.gap;
    ReadPrintedSurveyDetails([&](CFurnaceSurveyDetails& read) {
        m_surveyDetailsGrid = BuildSurveyDetailsGrid(&dc, read, std::max(2, width), SurveyPlainFont());
    });
    if (m_surveyDetailsGrid)
        m_surveyDetailsGridPages = std::make_unique<CReportGridPages>(m_surveyDetailsGrid.get());
}

// The fallback font may be missing too, so the result can be null; DrawSurveyResultsCaption tests
// for that.
CFont* CPrintView::SurveyTitleFont() const
{
    return m_titleFont ? m_titleFont.get() : m_largeBoldFont.get();
}

CFont* CPrintView::SurveyPlainFont() const
{
    return m_plainFont ? m_plainFont.get() : m_textFont.get();
}

void CPrintView::BuildSurveySetPointGrid(CDC& dc)
{
    // All three are cleared before the early return, so a run without a recipe leaves no table or
    // plan of an earlier run behind.
    m_surveySetPointGridPages.reset();
    m_surveySetPointGrid.reset();
    m_surveySetPointPages.clear();
    if (m_run == nullptr || m_run->GetRecipe() == nullptr)
        return;
    // The overall maximum column: the survey's second windows are read for
    // it (the screen's survey leaves them out).
    if (m_globalOptions != nullptr && m_globalOptions->GetTUSOverallMaximum() != 0)
        RecalculateSurveyWithSecondWindows(m_run);
    if (const CAnalysis* analysis = FindSurveyAnalysis(m_run)) {
        SSurveySetPointSummaryInput input;
        input.run = m_run;
        // The cast gives null when the analysis holds results of another type. The parameters are
        // looked up by the analysis's own instance, so they belong to the same analysis as the
        // results.
        input.results = dynamic_cast<const CFurnaceSurveyAnalysisResults*>(analysis->GetResults());
        input.parameters = dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
            m_run->GetRecipe()->FindAnalysisParameters(CFurnaceSurveyAnalysisResults::kType, analysis->GetInstance()));
        input.units = m_units;
        input.overallValue = m_globalOptions != nullptr && m_globalOptions->GetTUSOverallMaximum() != 0;
        input.textFont = SurveyPlainFont();
        input.boldFont = m_textBoldFont.get();
        input.width = m_contentRect.Width() - 2 * m_metrics.gap;
        m_surveySetPointGrid = BuildSurveySetPointSummaryGrid(&dc, input);
        if (m_surveySetPointGrid)
            m_surveySetPointGridPages = std::make_unique<CReportGridPages>(m_surveySetPointGrid.get());
    }
}

// Plans the set-point summary from the given page and height, and moves both on to the end of its
// last slice for the block that follows. Without a table they stay as they are.
void CPrintView::PlanSurveySetPointGrid(int& page, int& y)
{
    m_surveySetPointPages.clear();
    if (!m_surveySetPointGridPages)
        return;
    CReportGridPages& pages = *m_surveySetPointGridPages;
    const int gap = m_metrics.gap;
    const int band = GetSurveyTitleBandHeight();
    const int last = pages.GetLastVisibleRow();
    auto fit = [&](int row, int top) {
        const CRect area(m_contentRect.left + gap, top + gap, m_contentRect.right - gap, m_contentRect.bottom - gap);
        // A top too close to the page's foot leaves no height; the empty fit returned then fails
        // the tests below like any other slice without room.
        return area.Height() > 0 ? pages.Fit(row, 0, false, area, true) : IPaginatedGrid::SFit{};
    };
    auto record = [&](int onPage, const SGridSlicePageInfo& slice) {
        // The list is indexed by page number less one, so pages without a slice get a placeholder
        // with a start row of -1. A first slice on page 3 comes after two placeholders and lands
        // at index 2.
        while (static_cast<int>(m_surveySetPointPages.size()) < onPage - 1)
            m_surveySetPointPages.push_back({-1, -1, CRect()});
        m_surveySetPointPages.push_back(slice);
        page = onPage;
        y = slice.rect.bottom;
    };
    // Whole below the details, else whole at the top of the next page,
    // else from below the details on over the pages that follow.
    IPaginatedGrid::SFit here = fit(0, y + band);
    if (here.endRow >= last && !here.rect.IsRectEmpty()) {
        record(page, {0, last, here.rect});
        // record has already moved page to the slice's page, so the count takes in a page that was
        // just opened.
        m_pageCount = std::max(m_pageCount, page);
        return;
    }
    IPaginatedGrid::SFit next = fit(0, GetSurveyTop() + band);
    if (next.endRow >= last && !next.rect.IsRectEmpty()) {
        record(page + 1, {0, last, next.rect});
        m_pageCount = std::max(m_pageCount, page);
        return;
    }
    int onPage = page;
    int top = y + band;
    int row = 0;
    bool placed = false;
    for (int guard = 0; row <= last && guard < kFurnaceSurveyPlanPageLimit; ++guard) {
        const IPaginatedGrid::SFit slice = fit(row, top);
        // The first slice holds a row below the headings.
        const int least = row == 0 ? std::min(1, last) : row;
        if (slice.endRow >= least && !slice.rect.IsRectEmpty()) {
            record(onPage, {row, slice.endRow, slice.rect});
            placed = true;
            // On the starting page with nothing placed yet, a failed fit only moves on to the next
            // page. A row is cut only after that, when a fresh page could not hold it either.
            // Taking that one row also keeps the loop moving forward.
            row = slice.endRow + 1;
        } else if (placed || onPage > page) {
            // Not even one row fits a page of its own: that row goes cut at
            // the page's bottom.
            const CRect cut(m_contentRect.left + gap, top + gap, m_contentRect.right - gap, m_contentRect.bottom - gap);
            if (cut.Height() > 0) {
                record(onPage, {row, row, cut, true});
                placed = true;
                ++row;
            }
        }
        if (row > last)
            break;
        ++onPage;
        // Room for the caption is kept until the first slice is placed, because the caption is
        // drawn above that slice only. Continued slices start one band higher.
        top = GetSurveyTop() + (placed ? 0 : band);
    }
    m_pageCount = std::max(m_pageCount, page);
}

void CPrintView::DrawSurveySetPointPage(CDC& dc, int page)
{
    // Once the last slice is drawn, later pages draw nothing here.
    if (m_surveySetPointDone || !m_surveySetPointGridPages)
        return;
    if (page >= 1 && page <= static_cast<int>(m_surveySetPointPages.size())) {
        // The caption above the first slice.
        const auto first = std::find_if(m_surveySetPointPages.begin(), m_surveySetPointPages.end(),
                                        [](const SGridSlicePageInfo& s) { return s.startRow >= 0; });
        if (first != m_surveySetPointPages.end() && first - m_surveySetPointPages.begin() == page - 1) {
            // Mirrors the planning, where the slice starts one band and one gap below y. With y at
            // 300, a band of 30 and a gap of 6, the slice starts at 336 and the caption fills 300
            // to 330.
            const int bottom = first->rect.top - m_metrics.gap;
            DrawTextCell(dc, CRect(m_contentRect.left, bottom - GetSurveyTitleBandHeight(), m_contentRect.right, bottom),
                         LoadReportText(kFurnaceSurveySetPointCaption), SurveyTitleFont(),
                         kFurnaceSurveyCaptionFormat);
        }
    }
    m_surveySetPointDone = DrawGridSlicePage(dc, page, m_surveySetPointGridPages.get(), m_surveySetPointPages);
}

// Places the blocks one after another, each step moving page and y on for the next, so the order
// of the calls is the order in print. The details and set-point grids must be built before this,
// as their plans are made from the page objects.
void CPrintView::PlanFurnaceSurveyPages(CDC& dc)
{
    int page = 1;
    int y = GetSurveyTop();
    // The title block and the caption band are drawn by DrawFurnaceSurveyPage with the same
    // heights; a change in one place needs the same change in the other.
    if (m_run != nullptr)
        y += SurveyTitleBlockHeight(SurveyTitleBlockOf(*m_run), m_pageRect.Height());
    // The caption band of page 1.
    y += GetSurveyTitleBandHeight();
    PlanSurveyDetailsTable(page, y);
    PlanSurveySetPointGrid(page, y);
    PlanSurveySignOffBlock(page, y);
    PlanSurveyNotesBlock(dc, page, y);
    // Noted before the pictures are planned, since that step may move page on.
    const int notesPage = m_surveyNotesPage;
    const int pagesBeforeProduct = page;
    PlanSurveyPicturePages(page, y);
    const int productPage = m_surveyPictures.productPage;
    // True only when there are no pictures and the product block itself opened a later page.
    // PlanSurveyGraph then gives the graph the rest of that page.
    const bool productOnNewPage = productPage > pagesBeforeProduct && m_surveyPictures.pictures.count <= 0;
    // The notes block takes the rest of its page when the pictures or the
    // product block that follow start on a later one.
    const int nextBlockPage = m_surveyPictures.pictures.count > 0 ? m_surveyPictures.pictures.firstPage : productPage;
    if (notesPage > 0 && nextBlockPage > notesPage)
        m_notesRect.bottom = std::max(m_notesRect.bottom, m_contentRect.bottom);
    PlanSurveyGraph(page, y, productOnNewPage);
    m_pageCount = std::max(m_pageCount, page);
}

void CPrintView::PlanSurveyDetailsTable(int& page, int& y)
{
    m_surveyDetailsPages.clear();
    if (!m_surveyDetailsGridPages)
        return;
    SGridSliceLayout layout;
    layout.firstDataRow = 1;
    const int firstPage = page;
    // The loop has no body: PaginateGridSlices does the work in the condition, adding to the page
    // list until it returns false or the limit is reached.
    for (int p = 1; p <= kFurnaceSurveyPlanPageLimit && PaginateGridSlices(*m_surveyDetailsGridPages, m_surveyDetailsPages, layout,
                                                                 p, firstPage, y);
         ++p) {
    }
    // A slice that found no room ends the table there; the rows left are
    // not printed.
    while (!m_surveyDetailsPages.empty() && m_surveyDetailsPages.back().startRow < 0 &&
           static_cast<int>(m_surveyDetailsPages.size()) > firstPage)
        m_surveyDetailsPages.pop_back();
    // Searches back for the last page that holds rows, and continues from there. The distance to
    // rend is the page number counted from 1: in a list of three, the last entry gives 3. When no
    // page holds rows, page and y are left alone.
    for (auto it = m_surveyDetailsPages.rbegin(); it != m_surveyDetailsPages.rend(); ++it)
        if (it->startRow >= 0) {
            page = static_cast<int>(m_surveyDetailsPages.rend() - it);
            y = it->rect.bottom;
            break;
        }
    m_pageCount = std::max(m_pageCount, page);
}

void CPrintView::PlanSurveySignOffBlock(int& page, int& y)
{
    // Page 0 matches no printed page, so a block that is left out is not drawn.
    m_surveySignOffPage = 0;
    m_surveySignOffRect = CRect();
    if (m_options == nullptr || (m_options->ItemsToInclude & ITEM_SURVEY_PASS_FAIL) == 0)
        return;
    // The height depends on the number of signatories. The block is not split: if it does not fit
    // below y, it moves whole to the next page.
    const int height =
        SurveySignOffBlockHeight(m_pageRect.Height(), static_cast<int>(SurveySignatories().rows.size()));
    if (y + height > m_contentRect.bottom) {
        ++page;
        y = GetSurveyTop();
    }
    m_surveySignOffPage = page;
    m_surveySignOffRect = CRect(m_pageRect.left, y, m_pageRect.right, y + height);
    y = m_surveySignOffRect.bottom;
    m_pageCount = std::max(m_pageCount, page);
}

// Runs even when the run has no notes: the block then gets its least height, which leaves an empty
// space on paper.
void CPrintView::PlanSurveyNotesBlock(CDC& dc, int& page, int& y)
{
    m_surveyNotesPage = 0;
    m_notesRect = CRect();
    if (m_run == nullptr || SurveyPlainFont() == nullptr)
        return;
    const bool picture = m_run->GetNotesImage() != nullptr;
    // The text must be measured in the font it prints in; the earlier font is put back afterwards,
    // so that the caller's drawing is not affected.
    CFont* previous = dc.SelectObject(SurveyPlainFont());
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    const int a = tm.tmAveCharWidth;
    // A picture takes the right half, so the text is measured against the left half only. On a
    // page from 0 to 800 with an average character width of 8, the text runs from 8 to 384. The
    // width never falls below 1.
    const int right = picture ? m_pageRect.left + m_pageRect.Width() / 2 : static_cast<int>(m_pageRect.right);
    CRect measure(m_pageRect.left + a, 0, std::max(static_cast<int>(m_pageRect.left) + a + 1, right - 2 * a), 0);
    const CString notes = m_run->GetSurveyNotes();
    int textHeight = 0;
    if (!notes.IsEmpty()) {
        dc.DrawText(notes, &measure, kFurnaceSurveyNotesMeasure);
        textHeight = measure.Height();
    }
    if (previous != nullptr)
        dc.SelectObject(previous);
    // The taller of text and least share, plus the caption band and one line. On a page 1000 high,
    // a text of 30 counts as 50; with a band of 30 and a line of 16 that makes 96, or 200 beside a
    // picture.
    int height = std::max(textHeight, PercentOfPageHeight(kFurnaceSurveyNotesLeastPercent)) +
                 GetSurveyTitleBandHeight() + tm.tmHeight + tm.tmExternalLeading;
    if (picture)
        height = std::max(height, PercentOfPageHeight(kFurnaceSurveyNotesPicturePercent));
    if (y + height > m_contentRect.bottom) {
        ++page;
        y = GetSurveyTop();
    }
    // The rectangle stops at the content area's foot even when the notes are taller than a whole
    // page; they are not continued on another one.
    m_notesRect = CRect(m_pageRect.left, y, m_pageRect.right, std::min(y + height, static_cast<int>(m_contentRect.bottom)));
    m_surveyNotesPage = page;
    y = m_notesRect.bottom;
    m_pageCount = std::max(m_pageCount, page);
}

// Places the graph and tells the pagination where the result tables start, so it has to run before
// the results are paginated.
void CPrintView::PlanSurveyGraph(int& page, int& y, bool productOnNewPage)
{
    m_surveyGraphPage = 0;
    m_graphRect = CRect();
    CResultsPagination::SLayout& layout = m_pagination.Layout();
    // These values hold when no graph is printed: the tables follow the last block on the same
    // page, one gap below it.
    layout.firstSurveyGridPage = page;
    layout.surveyGridTop = y + m_metrics.gap;
    if (!(m_report.items & ITEM_SURVEY_GRAPH))
        return;
    const int height = PercentOfPageHeight(kFurnaceSurveyGraphPercent);
    if (productOnNewPage) {
        // The product block opened this page: the graph takes the rest of
        // it and the tables start on the next.
        m_graphRect = CRect(m_pageRect.left, y, m_pageRect.right, m_contentRect.bottom);
        m_surveyGraphPage = page;
        layout.firstSurveyGridPage = page + 1;
        layout.surveyGridTop = m_pageRect.top + m_metrics.lineHeight + GetSurveyTitleBandHeight() + m_metrics.gap;
        m_pageCount = std::max(m_pageCount, page);
        y = m_contentRect.bottom;
        return;
    }
    // On a page 1000 high the graph needs 630. With y at 500 and the content bottom at 960 it
    // would end at 1130, so it moves to the next page.
    if (y + height > m_contentRect.bottom) {
        ++page;
        y = GetSurveyTop();
    }
    m_graphRect = CRect(m_pageRect.left, y, m_pageRect.right, y + height);
    m_surveyGraphPage = page;
    y = m_graphRect.bottom;
    layout.firstSurveyGridPage = page;
    layout.surveyGridTop = y + m_metrics.gap;
    m_pageCount = std::max(m_pageCount, page);
}

// Adjusts the planned graph to the result tables' real positions, so it can only run once the
// pagination has planned them, and before the pages are drawn.
void CPrintView::FitSurveyGraphToResults()
{
    if (m_surveyGraphPage <= 0 || m_graphRect.IsRectEmpty())
        return;
    // The first page that has result rows; 0 when there is none, and the graph then keeps its
    // planned size.
    int firstGridPage = 0;
    for (int p = 1; p <= m_pagination.GetPlannedPageCount() && firstGridPage == 0; ++p)
        if (m_pagination.GetResultsPageRange(p).first >= 0)
            firstGridPage = p;
    if (firstGridPage <= 0 || firstGridPage < m_surveyGraphPage)
        return;
    if (firstGridPage > m_surveyGraphPage) {
        // The tables start on a later page: the graph fills its own.
        m_graphRect.bottom = std::max(m_graphRect.bottom, m_contentRect.bottom);
        return;
    }
    // The tables share the graph's page: they go to its foot and the graph
    // grows into the room they leave.
    const int dy = m_contentRect.bottom - m_metrics.gap - m_pagination.GetResultsBottom(firstGridPage);
    if (dy <= 0)
        return;
    m_pagination.ShiftResults(firstGridPage, dy);
    m_graphRect.bottom += dy;
    m_pagination.Layout().surveyGridTop += dy;
}

void CPrintView::DrawSurveyResultsCaption(CDC& dc, int page)
{
    const CResultsPagination::SLayout& layout = m_pagination.Layout();
    if (m_gridPages.empty() || m_pagination.GetResultsPageRange(page).first < 0)
        return;
    const int L = m_pageRect.left;
    const int R = m_pageRect.right;
    if (page == m_surveyGraphPage && page == layout.firstSurveyGridPage) {
        // The tables follow the graph on its page: a rule under it.
        DrawRule(dc, L, m_graphRect.bottom, R, m_graphRect.bottom);
        return;
    }
    // The pages whose tables start at the top: after the first table page,
    // or on it when the graph had a page to itself.
    const bool top = page > layout.firstSurveyGridPage || (m_surveyGraphPage > 0 && page > m_surveyGraphPage);
    if (!top || SurveyTitleFont() == nullptr)
        return;
    const int y = m_pageRect.top + m_metrics.lineHeight;
    const CRect band(L, y, R, y + GetSurveyTitleBandHeight());
    DrawSectionCaption(dc, band, LoadReportText(kSurveyResultsCaption), SurveyTitleFont());
    DrawRule(dc, L, band.top, R, band.top);
    DrawRule(dc, L, band.bottom, R, band.bottom);
    // The results' top moves to the band's foot, which is why DrawFurnaceSurveyPage calls this
    // before DrawResultGridPage.
    m_resultsTop = band.bottom;
}

// Draws what the plan put on one page. Pages have to be drawn in rising order, as the done flags
// carry over from page to page and the report is marked complete at the end of the last one.
void CPrintView::DrawFurnaceSurveyPage(CDC& dc, int page)
{
    if (page == 1 && m_run != nullptr) {
        const SSurveyTitleBlock title = SurveyTitleBlockOf(*m_run);
        const int top = GetSurveyTop();
        const int bottom = top + SurveyTitleBlockHeight(title, m_pageRect.Height());
        DrawSurveyTitleBlock(dc, title, CRect(m_pageRect.left, top, m_pageRect.right, bottom),
                             CString(GetReportFontName().c_str()), m_pageRect.Height());
        const CRect band(m_pageRect.left, bottom, m_pageRect.right, bottom + GetSurveyTitleBandHeight());
        DrawTextCell(dc, band, LoadReportText(kFurnaceSurveyReportCaption), SurveyTitleFont(),
                     kFurnaceSurveyCaptionFormat);
    }
    if (!m_surveyDetailsDone)
        m_surveyDetailsDone = DrawGridSlicePage(dc, page, m_surveyDetailsGridPages.get(), m_surveyDetailsPages);
    DrawSurveySetPointPage(dc, page);
    if (page == m_surveySignOffPage)
        DrawSurveySignOffBlock(dc, m_surveySignOffRect, GetSurveyTitleBandHeight(), SurveyTitleFont(),
                               SurveyPlainFont(), SurveySignatories());
    if (page == m_surveyNotesPage)
        DrawNotesBlock(dc, page);
    DrawPicturePage(dc, page);
    if (page == m_surveyPictures.productPage)
        DrawSurveyProductBlock(dc);
    DrawSurveyProbeMapPage(dc, page);
    if (page == m_surveyGraphPage)
        PrintGraph(dc, m_graph, m_graphRect, page);
    DrawSurveyResultsCaption(dc, page);
    DrawResultGridPage(page);
    const int measurePage = DrawSurveyMeasurePage(dc, page);
    // The highest page number reported by the measure, offset and factor pages; the report must
    // not end before it.
    const int offsetsPage = std::max({measurePage, DrawSurveyOffsetPage(dc, page), DrawSurveyFactorPage(dc, page)});
    if (m_auditTrailGrid)
        DrawAuditTrailPage(dc, page);
    // The size of the audit trail's page list serves as the number of its last page.
    const int auditPage = m_auditTrailGrid ? static_cast<int>(m_auditTrailPages.size()) : 0;
    const int lastBlockPage =
        std::max({m_surveySignOffPage, m_surveyNotesPage, m_surveyGraphPage, offsetsPage, auditPage});
    // Without a set-point table DrawSurveySetPointPage returns before it sets its flag, so a
    // missing table has to count as done here, or the report would never complete.
    const bool setPointsDone = m_surveySetPointDone || !m_surveySetPointGridPages;
    // The tables and pictures report their end through flags, while the other blocks are covered
    // by the highest page they were given. Both conditions must hold, since a flag can be set
    // while a later page still has a block to draw.
    if (m_resultsDone && m_surveyPicturesDone && m_surveyCellsDone && m_surveyDetailsDone && setPointsDone &&
        page >= lastBlockPage)
        m_reportComplete = true;
}
