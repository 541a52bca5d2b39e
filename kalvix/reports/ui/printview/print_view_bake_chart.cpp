// The bake chart report's graph page: a header block of the report title,
// the file name, the run's company and site, the first cure window's name and the
// company logo, the graph under it and four boxes in the band below; the
// bake chart table on the pages after it (or after the results of the
// results report).
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/analysisui/ui/bakechart/bake_chart_report_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/report_grid_pages.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/dc.h"

#include <QImage>

#include <algorithm>

namespace {

constexpr short kBakeChartAnalysisType = 11;
constexpr UINT kBakeChartFileLabel = 1006;
// The captions of the run's two report texts (its company and its site).
constexpr UINT kBakeChartCompanyLabel = 159;
constexpr UINT kBakeChartSiteLabel = 161;
constexpr UINT kBakeChartCureWindowLabel = 605;
constexpr UINT kBakeChartTraceCaption = 1218;
constexpr double kBakeChartBandPercent = 47.5;
constexpr double kBakeChartLogoPercent = 7.0;
// A logo path longer than this is not loaded.
constexpr std::size_t kBakeChartLogoPathLimit = 128;
// An upper bound on the planning loop in PlanBakeChartPages, so that it ends even if the planner
// keeps answering true.
constexpr int kBakeChartPlanPageLimit = 100000;
constexpr UINT kBakeChartHeaderFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

// Gives a null image for an empty path, for one over the limit (128 bytes still load, 129 do not)
// and for a file that cannot be read, so callers need only test isNull.
QImage LoadBakeChartLogo(const std::string& path)
{
    if (path.empty() || path.size() > kBakeChartLogoPathLimit)
        return QImage();
    return QImage(QString::fromStdString(path));
}

} // namespace

// Returns null as soon as a link is missing: the run, its recipe, parameters of the expected
// class, or a first window. The pointer is borrowed from those parameters and must not be deleted.
const CCureWindow* CPrintView::GetFirstCureWindow() const
{
    const CRecipe* recipe = m_run != nullptr ? m_run->GetRecipe() : nullptr;
    const auto* parameters = recipe != nullptr ? dynamic_cast<const CBakeChartAnalysisParameters*>(
                                                     recipe->FindAnalysisParameters(kBakeChartAnalysisType, 0))
                                               : nullptr;
    return parameters != nullptr && parameters->GetCureWindowCount() > 0 ? parameters->GetCureWindow(0) : nullptr;
}

// Divides the bake chart report's first page into header, logo, graph and four boxes. The
// rectangles are cleared before the type check, so another report type finds them empty, and the
// drawing methods take an empty rectangle as nothing to draw.
void CPrintView::ComputeBakeChartLayout()
{
    m_bakeChartLogoRect = CRect();
    for (CRect& box : m_bakeChartBoxes)
        box = CRect();
    m_bakeChartGridTop = 0;
    if (m_run == nullptr || m_report.reportType != REPORT_BAKE_CHART)
        return;
    const int lh = m_metrics.lineHeight;
    const bool reportTexts = !m_run->m_strCompany.IsEmpty() || !m_run->m_strSite.IsEmpty();
    const CCureWindow* window = GetFirstCureWindow();
    // These heights must follow the rows DrawBakeChartHeader draws: half a line for title and file
    // name, another half for the report texts and another for the window's name. With a line
    // height of 40 that makes 60 with all of them and 20 with none.
    int header = reportTexts ? lh : lh / 2;
    if (window != nullptr && !window->GetName().IsEmpty())
        header += lh / 2;
    int top = m_pageRect.top + header;
    // The image is loaded here to learn whether it can be read; an unreadable logo takes no space
    // from the graph.
    if (m_options != nullptr && !LoadBakeChartLogo(m_options->CompanyLogo).isNull()) {
        m_bakeChartLogoRect = CRect(m_pageRect.left, top, m_pageRect.right, top + PercentOfPageHeight(kBakeChartLogoPercent));
        top = m_bakeChartLogoRect.bottom;
    }
    const int bottom = m_contentRect.bottom;
    const int band = PercentOfPageHeight(kBakeChartBandPercent);
    // The graph gets what is left between the header and the bottom band. If the header reaches
    // into the band, the maximum gives it a height of 0 instead of a negative one.
    m_graphRect = CRect(m_pageRect.left, top, m_pageRect.right, std::max(top, bottom - band));
    const int middleX = m_pageRect.left + m_pageRect.Width() / 2;
    // With a graph bottom of 505 and a band of 475 the boxes part at 742. The lower ones run to
    // the content's bottom at 980, so they take the unit lost in the division.
    const int middleY = m_graphRect.bottom + band / 2;
    // The boxes go clockwise from the top left, and DrawBakeChartFirstPageBlocks picks them by
    // index, so the order must not change.
    m_bakeChartBoxes[0] = CRect(m_pageRect.left, m_graphRect.bottom, middleX, middleY);
    m_bakeChartBoxes[1] = CRect(middleX, m_graphRect.bottom, m_pageRect.right, middleY);
    m_bakeChartBoxes[2] = CRect(middleX, middleY, m_pageRect.right, bottom);
    m_bakeChartBoxes[3] = CRect(m_pageRect.left, middleY, middleX, bottom);
    // The header height for the table pages. It leaves out the window's name and the logo, which
    // the header prints on page 1 only.
    m_bakeChartGridTop = reportTexts ? lh : lh / 2;
    // The first page is full; nothing more goes under the boxes.
    m_currentY = bottom;
}

// Draws the header rows from the top down, with end holding the bottom of the last row drawn. The
// row heights have to agree with ComputeBakeChartLayout, which places the logo and the graph below
// them.
void CPrintView::DrawBakeChartHeader(CDC& dc, int page)
{
    if (m_run == nullptr)
        return;
    const int lh = m_metrics.lineHeight;
    const int h = lh / 2;
    const int left = m_pageRect.left;
    const int right = m_pageRect.right;
    const int top = m_pageRect.top;
    const int middle = left + m_pageRect.Width() / 2;
    const std::string title = m_options != nullptr ? m_options->ReportTitle : std::string();
    // Without a title the file name takes the whole width; with one it starts at the middle.
    int next = left;
    if (!title.empty()) {
        DrawTextCell(dc, CRect(left, top, middle, top + h), CString(title.c_str()), nullptr, kBakeChartHeaderFormat);
        next = middle;
    }
    // A run without a file name of its own is shown under the document's.
    CString name = m_run->GetFilename();
    if (name.IsEmpty())
        name = m_documentFileName;
    // Left of the pass/fail lamps and their verdict, drawn before the header.
    const int nameEnd = HasPassFailIndicator() && m_indicatorLeft > next ? m_indicatorLeft - m_metrics.gap : right;
    DrawTextCell(dc, CRect(next, top, nameEnd, top + h),
                 CString(LoadStringText(kBakeChartFileLabel).c_str()) + " " + GetFileNameFromPath(name), nullptr,
                 kBakeChartHeaderFormat);
    DrawRule(dc, left, top + h, right, top + h);
    if (!title.empty())
        DrawRule(dc, middle, top, middle, top + h);
    int end = top + h;
    // The run's two report texts (company and site) side by side, each only
    // when it has text.
    const CString company = m_run->m_strCompany;
    const CString site = m_run->m_strSite;
    if (!company.IsEmpty())
        DrawTextCell(dc, CRect(left, top + h, middle, top + lh),
                     CString(LoadStringText(kBakeChartCompanyLabel).c_str()) + "  " + company, nullptr,
                     kBakeChartHeaderFormat);
    if (!site.IsEmpty())
        DrawTextCell(dc, CRect(middle, top + h, right, top + lh),
                     CString(LoadStringText(kBakeChartSiteLabel).c_str()) + "  " + site, nullptr,
                     kBakeChartHeaderFormat);
    // One text is enough for the row and its rules, the other half then staying blank. This is the
    // same condition under which the layout reserves the row.
    if (!company.IsEmpty() || !site.IsEmpty()) {
        DrawRule(dc, middle, top + h, middle, top + lh);
        DrawRule(dc, left, top + lh, right, top + lh);
        end = top + lh;
    }
    // Later pages stop here, which is why the table can start higher on them than the graph does
    // on page 1.
    if (page != 1)
        return;
    const CCureWindow* window = GetFirstCureWindow();
    if (window != nullptr && !window->GetName().IsEmpty()) {
        DrawTextCell(dc, CRect(left, end, right, end + h),
                     CString(LoadStringText(kBakeChartCureWindowLabel).c_str()) + ": " + window->GetName(), nullptr,
                     kBakeChartHeaderFormat);
        end += h;
        DrawRule(dc, left, end, right, end);
    }
    // The rectangle is empty when the layout found no readable logo.
    if (m_bakeChartLogoRect.IsRectEmpty() || m_options == nullptr)
        return;
    const QImage logo = LoadBakeChartLogo(m_options->CompanyLogo);
    // The file is read a second time here and may no longer load, even though the layout reserved
    // its space.
    if (logo.isNull())
        return;
    const CRect& area = m_bakeChartLogoRect;
    // A margin of a twentieth of the height on all four sides: a logo area 100 high gets 5.
    const int inset = area.Height() / 20;
    CRect fit(area.left + inset, area.top + inset, area.right - inset, area.bottom - inset);
    // Scaled to fit, in its proportions, centred.
    const double scale = std::min(static_cast<double>(fit.Width()) / logo.width(),
                                  static_cast<double>(fit.Height()) / logo.height());
    const int w = static_cast<int>(logo.width() * scale);
    const int hh = static_cast<int>(logo.height() * scale);
    const CRect target(fit.left + (fit.Width() - w) / 2, fit.top + (fit.Height() - hh) / 2,
                       fit.left + (fit.Width() - w) / 2 + w, fit.top + (fit.Height() - hh) / 2 + hh);
    const int saved = dc.SaveDC();
    CRect clip(area.left - 1, area.top - 1, area.right + 1, area.bottom + 1);
    dc.IntersectClipRect(&clip);
    const CRect source(0, 0, logo.width(), logo.height());
    dc.DrawImage(&target, logo, &source, SRCCOPY);
    // Lifts the clip before the rules above and below the logo are drawn.
    dc.RestoreDC(saved);
    DrawRule(dc, left, end, right, end);
    DrawRule(dc, left, area.bottom, right, area.bottom);
}

// Builds the table and its pager. Both stay null when the report type, its items or the
// installation rule the table out, and planning and drawing test the pager for that.
void CPrintView::BuildBakeChartGrid(CDC& dc)
{
    m_bakeChartGrid.reset();
    m_bakeChartGridPages.reset();
    m_bakeChartSlices.clear();
    const int type = m_report.reportType;
    if (m_run == nullptr || m_units == nullptr ||
        (type != REPORT_BAKE_CHART && type != REPORT_RESULTS_BAKE_CHART && type != REPORT_STANDARD) ||
        !(m_report.items & ITEM_BAKE_CHART_DATA) || !m_installation.bakeChartDataShown)
        return;
    auto grid = std::make_unique<CBakeChartReportGrid>(&dc);
    grid->SetNormalFont(m_textFont.get());
    grid->SetBoldFont(m_textBoldFont.get());
    grid->SetAlternateFont(m_largeBoldFont.get());
    grid->m_pVekfile = m_run;
    grid->m_pUnitsFormatter = m_units;
    if (m_globalOptions != nullptr) {
        grid->m_pProbeColours = m_globalOptions->GetProbeColors();
        grid->m_pLoggerColours = m_globalOptions->GetLoggerColors();
    }
    grid->SetDrawUnfittingText(1);
    grid->SetFramePenWidth(m_metrics.thickPen);
    grid->SetMonochrome(m_monochrome ? 1 : 0);
    // Fill takes no arguments, so the run, the units and the colours have to be set on the grid
    // before it.
    grid->Fill();
    // A grid with no more than one row has no data under its heading and is dropped, so the
    // section takes no pages.
    if (grid->GetRowCount() <= 1)
        return;
    m_bakeChartGrid = std::move(grid);
    m_bakeChartGridPages = std::make_unique<CReportGridPages>(m_bakeChartGrid.get());
}

// Plans all the table's pages in one go and raises the page count to match. Where the table starts
// depends on the report type; y and firstPage matter only when it follows other sections.
void CPrintView::PlanBakeChartPages(int firstPage, int y)
{
    if (!m_bakeChartGridPages)
        return;
    SGridBlocksLayout layout;
    const int gap = m_metrics.gap;
    if (m_report.reportType == REPORT_BAKE_CHART) {
        // After the graph page, under the header block.
        layout.firstPage = 2;
        layout.firstTop = layout.top = m_pageRect.top + m_bakeChartGridTop + gap;
    } else {
        // Where the sections before it end, below the note of the part of
        // the run the chart covers.
        const int note = ResultsWindowNoteHeight();
        layout.firstPage = std::max(1, firstPage);
        // Only the first page starts at y; the following ones start under the page's header line.
        // Both leave room for the note.
        layout.firstTop = y + gap + note;
        layout.top = m_pageRect.top + m_metrics.lineHeight + gap + note;
    }
    const std::vector<CReportGridPages*> grids{m_bakeChartGridPages.get()};
    // Asks for the pages in order from 1 until the planner refuses one, including those before the
    // table's first page.
    for (int page = 1;
         page <= kBakeChartPlanPageLimit && PlanGridBlocksPage(grids, m_bakeChartSlices, layout, page); ++page)
        m_pageCount = std::max(m_pageCount, page);
    // Covers the last page that holds a slice, and never lowers a count that other sections have
    // already raised.
    m_pageCount = std::max(m_pageCount, GetLastGridBlocksPage(m_bakeChartSlices));
}

void CPrintView::DrawBakeChartFirstPageBlocks(CDC& dc, int page)
{
    if (m_run == nullptr)
        return;
    // Below the bake chart: the run details and the notes side by side, the
    // run's own graph under its caption and the product with its probes.
    const unsigned items = m_report.items;
    // The block methods read their place from these members, not from an argument, so they are set
    // before the calls. An item that was not chosen gets an empty rectangle and is skipped.
    m_runDetailsRect = (items & ITEM_RUN_DETAILS) ? m_bakeChartBoxes[0] : CRect();
    m_notesRect = (items & ITEM_NOTES) ? m_bakeChartBoxes[1] : CRect();
    m_probeMapRect = (items & ITEM_PROBE_MAP) ? m_bakeChartBoxes[2] : CRect();
    if (!m_runDetailsRect.IsRectEmpty())
        DrawRunDetails(dc, true);
    if (!m_notesRect.IsRectEmpty())
        DrawNotesBlock(dc, page);
    if (!m_probeMapRect.IsRectEmpty())
        DrawProductBlock(dc, true);
    // Unlike the other three, this box depends on no item of the report.
    const CRect& box = m_bakeChartBoxes[3];
    m_bakeChartRunGraphRect = CRect();
    if (box.IsRectEmpty())
        return;
    const int band = m_metrics.lineHeight / 2;
    DrawTextCell(dc, CRect(box.left, box.top, box.right, box.top + band),
                 CString(LoadStringText(kBakeChartTraceCaption).c_str()) + ":", m_textBoldFont.get(),
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    DrawRule(dc, box.left, box.top + band, box.right, box.top + band);
    // The graph gets the box less its caption, and the rectangle is kept in a member.
    m_bakeChartRunGraphRect = CRect(box.left, box.top + band, box.right, box.bottom);
    PrintGraph(dc, m_graph, m_bakeChartRunGraphRect, page);
}

// The body rectangle shared by the bake chart page and the temperature difference page, so both
// graphs start under the header at the same height.
CRect CPrintView::GetBakeChartGraphPageRect() const
{
    // The graph-only report takes the body down to its bottom; a graph page
    // among other sections stops a unit short of it.
    const int bottom = m_report.reportType == REPORT_BAKE_CHART_GRAPH ? m_contentRect.bottom : m_contentRect.bottom - 1;
    return CRect(m_pageRect.left, m_pageRect.top + m_metrics.lineHeight + m_metrics.gap, m_pageRect.right, bottom);
}

// A page number of 0 or less means that the report has no such graph.
void CPrintView::DrawTemperatureDifferenceGraphPage(CDC& dc, int page)
{
    if (m_temperatureDifferenceGraphPage <= 0 || page != m_temperatureDifferenceGraphPage)
        return;
    // The chart across the page under the header, its caption its title.
    PrintGraph(dc, m_temperatureDifferenceGraph, GetBakeChartGraphPageRect(), page);
}

// Draws what the section has on this page, the graph, table slices or neither, and returns true
// once nothing of it is left for later pages.
bool CPrintView::DrawBakeChartPage(CDC& dc, int page)
{
    // The chart and its data cover the part of the run the results do: a
    // report without the run details says which above them.
    if (m_bakeChartGraphPage > 0 && page == m_bakeChartGraphPage && m_report.reportType != REPORT_BAKE_CHART) {
        CRect rect = GetBakeChartGraphPageRect();
        // The graph gives up the note's height: with a top of 100 and a note of 30 it starts at
        // 130, and the note goes in the space above.
        rect.top += ResultsWindowNoteHeight();
        DrawResultsWindowNoteAbove(dc, rect.left, rect.top, rect.right);
        PrintGraph(dc, m_bakeChartGraph, rect, page);
    }
    // Without a table the section ends with the graph page, or at once if that page is 0.
    if (!m_bakeChartGridPages)
        return page >= m_bakeChartGraphPage;
    // A page can hold several slices; the note goes above the first of them and is drawn once.
    const auto first = std::find_if(m_bakeChartSlices.begin(), m_bakeChartSlices.end(),
                                    [page](const SF0DataGridInfo& slice) { return slice.page == page; });
    if (first != m_bakeChartSlices.end())
        DrawResultsWindowNoteAbove(dc, first->rect.left, first->rect.top, m_contentRect.right);
    DrawGridBlocksPage({m_bakeChartGridPages.get()}, m_bakeChartSlices, page);
    // Finished at the later of the two ends: with the graph on page 2 and the last slice on page
    // 5, the result is true from page 5 on.
    return page >= std::max(m_bakeChartGraphPage, GetLastGridBlocksPage(m_bakeChartSlices));
}
