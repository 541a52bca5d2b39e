// The furnace survey report's picture pages: the run's own pictures two a
// row below the notes, the survey product block, and the product's probe
// pictures two a row below it; every page works out its first picture from
// its page number alone, as the plan does.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/model/process/probe_bitmap.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/printview/survey_pictures.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>

namespace {

// Lays two sequences of pictures out in rows of two, once to plan and once to draw.
// PlanSurveyPicturePages fills m_surveyPictures, passing page and y on from the run's pictures to
// the product block and then to the probe pictures. The drawing methods feed the stored plan
// through the same SurveyPictureRowsOfPage, so planning must come first and the page metrics must
// stay the same in between. Each sets its done flag once its sequence has nothing left to print.
constexpr UINT kSurveyPicturesCaption = 2501;
constexpr UINT kSurveyProbePicturesCaption = 990;
constexpr UINT kSurveyPictureBandFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
// More than three rows never share a page.
constexpr int kSurveyPictureRowsPerPage = 3;

} // namespace

namespace {

// The rows of page p of a run of pictures: from which picture, where, how
// high, how many (none before the run's first page).
SSurveyPictureRows SurveyPictureRowsOfPage(const CPrintView::SSurveyPictureRun& run, int page)
{
    if (run.count <= 0 || run.firstPage <= 0 || page < run.firstPage)
        return SSurveyPictureRows{};
    SSurveyPictureSpace space;
    space.page = page;
    space.firstPage = run.firstPage;
    // False when the run was pushed to the page after its block, so that the block's bottom does
    // not limit its first page.
    space.blockOnFirstPage = run.firstPage == run.blockPage;
    space.blockBottom = run.blockBottom;
    space.rowHeight = run.rowHeight;
    space.contentBottom = run.contentBottom;
    space.surveyTop = run.surveyTop;
    space.pictureCount = run.count;
    SSurveyPictureRows rows = LayOutSurveyPictureRows(space);
    rows.rows = std::min(rows.rows, kSurveyPictureRowsPerPage);
    return rows;
}

} // namespace

// The caller fills in the count, row height, block position and page limits first. page and y move
// only when a row is placed, so an empty run leaves them where the previous block ended.
void CPrintView::PlanSurveyPictureRun(SSurveyPictureRun& run, int& page, int& y)
{
    run.lastPage = 0;
    if (run.count <= 0 || run.rowHeight <= 0)
        return;
    const int free = run.contentBottom - run.blockBottom;
    // The first row shares the block's page only if it fits whole. With a content bottom of 1000
    // and rows of 300, a block ending at 700 still takes one; a block ending at 701 sends the run
    // to the next page.
    run.firstPage = free >= run.rowHeight ? run.blockPage : run.blockPage + 1;
    int index = 0;
    for (int p = run.firstPage; index < run.count; ++p) {
        const SSurveyPictureRows rows = SurveyPictureRowsOfPage(run, p);
        // A page without rows would leave index where it is and the loop would never end. lastPage
        // then stays at the last page that took pictures.
        if (rows.rows <= 0)
            break;
        // Rounds up so that an odd last picture gets a row: 5 pictures from index 0 need (5 - 0 +
        // 1) / 2 = 3 rows. index then becomes 6, one past the count, which still ends the loop.
        const int used = std::min(rows.rows, (run.count - rows.firstIndex + 1) / 2);
        index = rows.firstIndex + 2 * used;
        run.lastPage = p;
        page = p;
        y = rows.top + used * rows.rowHeight;
    }
}

// On entry page and y tell where the preceding block ends; on return they tell where the last
// block planned here ends.
void CPrintView::PlanSurveyPicturePages(int& page, int& y)
{
    // Cleared before the first return, so a view without a run keeps no plan or product rectangle
    // from an earlier call.
    m_surveyPictures = SSurveyPicturePlan{};
    m_probeMapRect = CRect();
    if (m_run == nullptr)
        return;
    // The division rounds down, so three rows never exceed the height they share: 3000 less a line
    // of 50 gives rows of 983, together 2949.
    const int rowHeight = (m_contentRect.Height() - m_metrics.lineHeight) / 3;
    const int surveyTop = GetSurveyTop();
    SSurveyPictureRun& pictures = m_surveyPictures.pictures;
    pictures.count = m_run->GetReportImageCount();
    pictures.rowHeight = rowHeight;
    pictures.blockPage = page;
    pictures.blockBottom = y;
    pictures.surveyTop = surveyTop;
    pictures.contentBottom = m_contentRect.bottom;
    PlanSurveyPictureRun(pictures, page, y);

    CProduct* product = m_run->GetProduct();
    if (!(m_report.items & ITEM_PROBE_MAP) || product == nullptr || rowHeight <= 0)
        return;
    // The product block is one row high and is never split; if it does not fit below the pictures
    // it moves whole to the next page.
    if (y + rowHeight > m_contentRect.bottom) {
        ++page;
        y = surveyTop;
    }
    m_probeMapRect = CRect(m_pageRect.left, y, m_pageRect.right, y + rowHeight);
    m_surveyPictures.productPage = page;
    y = m_probeMapRect.bottom;
    if (!m_installation.probePicturePages)
        return;
    // The probe pictures take the product block as their block, so their first row can stand right
    // below it on the same page.
    SSurveyPictureRun& cells = m_surveyPictures.cells;
    cells.count = CountProbePictures(product);
    cells.rowHeight = m_probeMapRect.Height();
    cells.blockPage = page;
    cells.blockBottom = m_probeMapRect.bottom;
    cells.surveyTop = surveyTop;
    cells.contentBottom = m_contentRect.bottom;
    PlanSurveyPictureRun(cells, page, y);
}

// The measurement tables and the picture rows both start their fresh pages here, so a change moves
// both.
int CPrintView::GetSurveyTop() const
{
    return m_pageRect.top + m_metrics.lineHeight;
}

// Planning and drawing both read this height. The correction note adds a gap to it, so that
// setting must be final before pages are planned.
int CPrintView::GetSurveyTitleBandHeight() const
{
    const bool corrections = m_report.correctionNote;
    return PercentOfPageHeight(2.7) + (corrections ? m_metrics.gap : 0);
}

// Draws the caption strip and the horizontal rules of one row; bottom is the bottom of the whole
// row, not of the strip. The middle rule starts below the caption and falls on the edge between
// the two cells.
void CPrintView::DrawSurveyPictureBand(CDC& dc, int top, int bottom, UINT caption, bool middleRule)
{
    const int left = m_contentRect.left;
    const int right = m_contentRect.right;
    const int band = top + GetSurveyTitleBandHeight();
    DrawTextCell(dc, CRect(left, top, right, band), LoadReportText(caption), SurveyTitleFont(),
                 kSurveyPictureBandFormat);
    DrawRule(dc, left, top, right, top);
    DrawRule(dc, left, band, right, band);
    DrawRule(dc, left, bottom, right, bottom);
    if (middleRule) {
        const int middle = left + m_contentRect.Width() / 2;
        DrawRule(dc, middle, band, middle, bottom);
    }
}

void CPrintView::DrawPicturePage(CDC& dc, int page)
{
    const SSurveyPictureRun& run = m_surveyPictures.pictures;
    if (m_run == nullptr || run.count <= 0) {
        m_surveyPicturesDone = true;
        return;
    }
    const SSurveyPictureRows rows = SurveyPictureRowsOfPage(run, page);
    const int half = m_contentRect.Width() / 2;
    // index runs on across columns and rows, so both loops test it; an odd last picture leaves the
    // right half of its row without a cell.
    int index = rows.firstIndex;
    int y = rows.top;
    for (int row = 0; row < rows.rows && index < run.count; ++row, y += rows.rowHeight) {
        const int band = y + GetSurveyTitleBandHeight();
        DrawSurveyPictureBand(dc, y, y + rows.rowHeight, kSurveyPicturesCaption, true);
        for (int column = 0; column < 2 && index < run.count; ++column, ++index) {
            const int left = m_contentRect.left + column * half;
            // The right cell ends at the content edge instead of left + half, so an odd width
            // loses no pixel: 1001 splits into 500 and 501.
            const CRect cell(left, band, column == 0 ? left + half : static_cast<int>(m_contentRect.right),
                             y + rows.rowHeight);
            // A picture the run could not keep leaves its cell empty.
            const std::unique_ptr<CBitmap> bitmap = BitmapFromDib(m_run->GetReportImage(index), nullptr);
            DrawSurveyPictureCell(dc, cell, bitmap.get());
        }
    }
    // The page test also ends the run when the plan stopped before every picture had a place; the
    // count alone would then never be reached.
    if (index >= run.count || page >= run.lastPage)
        m_surveyPicturesDone = true;
}

// The background goes first and the frame last, so the picture cannot cover the rules. A null
// picture still gets its white, framed cell and its entry in m_surveyPictureCells.
void CPrintView::DrawSurveyPictureCell(CDC& dc, const CRect& cell, const CBitmap* picture)
{
    dc.FillSolidRect(&cell, RGB(255, 255, 255));
    if (picture != nullptr) {
        const CSize size = picture->GetSize();
        // Whole hundreds of the width count: 1050 gives 10 * 5 = 50, and a cell narrower than 100
        // gets no margin. The same margin is used above and below.
        const int margin = cell.Width() / 100 * 5;
        CRect fitted(cell.left + margin, cell.top + margin, cell.right - margin, cell.bottom - margin);
        if (size.cx > 0 && size.cy > 0 && fitted.Width() > 0 && fitted.Height() > 0) {
            // Keep the picture's own proportions, centred in the cell.
            const double scale = std::min(static_cast<double>(fitted.Width()) / size.cx,
                                          static_cast<double>(fitted.Height()) / size.cy);
            // For a 1200 by 1000 picture in a space of 900 by 500 the scales are 0.75 and 0.5; the
            // smaller gives 600 by 500, with 150 free on either side.
            const int w = static_cast<int>(size.cx * scale);
            const int h = static_cast<int>(size.cy * scale);
            const int x = fitted.left + (fitted.Width() - w) / 2;
            const int y = fitted.top + (fitted.Height() - h) / 2;
            fitted = CRect(x, y, x + w, y + h);
            DrawBitmapInRect(&dc, picture, fitted, FALSE, FALSE, FALSE, RGB(0, 0, 0), nullptr, SRCCOPY);
        }
    }
    DrawRule(dc, cell.left, cell.top, cell.right, cell.top);
    DrawRule(dc, cell.left, cell.bottom, cell.right, cell.bottom);
    DrawRule(dc, cell.left, cell.top, cell.left, cell.bottom);
    DrawRule(dc, cell.right, cell.top, cell.right, cell.bottom);
    m_surveyPictureCells.push_back(cell);
}

void CPrintView::DrawSurveyProbeMapPage(CDC& dc, int page)
{
    const SSurveyPictureRun& run = m_surveyPictures.cells;
    CProduct* product = m_run != nullptr ? m_run->GetProduct() : nullptr;
    if (product == nullptr || run.count <= 0 || run.rowHeight <= 0) {
        m_surveyCellsDone = true;
        return;
    }
    const SSurveyPictureRows rows = SurveyPictureRowsOfPage(run, page);
    const int half = m_contentRect.Width() / 2;
    int index = rows.firstIndex;
    int y = rows.top;
    for (int row = 0; row < rows.rows; ++row, y += rows.rowHeight) {
        const int band = y + GetSurveyTitleBandHeight();
        for (int column = 0; column < 2; ++column) {
            // The first missing bitmap ends the whole run, even if the count promises more. It is
            // tested before the band is drawn, so no caption stands over an empty row.
            const CProbeBitmap* picture = product->GetProbeBitmap(index);
            if (picture == nullptr) {
                m_surveyCellsDone = true;
                return;
            }
            if (column == 0)
                DrawSurveyPictureBand(dc, y, y + rows.rowHeight, kSurveyProbePicturesCaption, false);
            const int left = m_contentRect.left + column * half;
            DrawProbePictureCell(dc,
                                 CRect(left, band, column == 0 ? left + half : static_cast<int>(m_contentRect.right),
                                       y + rows.rowHeight),
                                 *picture, *product);
            // With 5 pictures this returns after the left cell of the third row, before a sixth
            // picture is asked for.
            if (++index >= run.count) {
                m_surveyCellsDone = true;
                return;
            }
        }
    }
    if (page >= run.lastPage)
        m_surveyCellsDone = true;
}
