// The list reports: the runs chosen for an SPC (in up to three columns side
// by side a page), the loggers of a survey measured by several loggers and
// the offsets of a measurement correction (one slice a page), each from what
// its caller handed to the print options.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/grids/file_list_report_grids.h"
#include "kalvix/reports/ui/printview/grids/measurement_offsets_report_grid.h"
#include "kalvix/reports/ui/printview/report_grid_pages.h"
#include "platform/ui/dc.h"

namespace {

constexpr int kListPlanPageLimit = 100000;
constexpr int kSpcFileListColumns = 3;

} // namespace

void CPrintView::BuildListReportGrids(CDC& dc)
{
    m_listGrid.reset();
    m_listGridPages.reset();
    m_listColumnPages.clear();
    m_listSlicePages.clear();
    const int type = m_report.reportType;
    if (m_options == nullptr || (type != REPORT_SPC_FILE_LIST && type != REPORT_CORRECTION_DETAILS))
        return;
    SListGridFonts fonts = GetListGridFonts();
    if (type == REPORT_CORRECTION_DETAILS) {
        // The logger list reads as a section of its own: its headings in
        // the section title font, its lines in the section text font.
        fonts.title = SurveyTitleFont();
        fonts.text = SurveyPlainFont();
    }
    if (type == REPORT_SPC_FILE_LIST)
        m_listGrid = BuildSpcFileListGrid(&dc, m_options->GetSPCFileList(), m_units, fonts, m_monochrome);
    else
        m_listGrid = BuildSurveyLoggerGrid(&dc, m_options->GetMultipleLoggerPrintData(), fonts, m_pageRect.Width());
    if (m_listGrid)
        m_listGridPages = std::make_unique<CReportGridPages>(m_listGrid.get());
}

void CPrintView::PlanListReportPages()
{
    if (!m_listGridPages)
        return;
    if (m_report.reportType == REPORT_SPC_FILE_LIST) {
        SListColumnsLayout layout;
        layout.firstPage = 1;
        layout.firstTop = layout.top = m_pageRect.top + m_metrics.lineHeight / 2;
        layout.headingRows = 1;
        layout.maxColumns = kSpcFileListColumns;
        for (int page = 1;
             page <= kListPlanPageLimit && PlanListColumnsPage(*m_listGridPages, m_listColumnPages, layout, page);
             ++page)
            m_pageCount = std::max(m_pageCount, page);
        return;
    }
    SGridSliceLayout layout;
    layout.firstDataRow = 1;
    const int top = m_pageRect.top + m_metrics.lineHeight;
    for (int page = 1; page <= kListPlanPageLimit &&
                       PaginateGridSlices(*m_listGridPages, m_listSlicePages, layout, page, 1, top);
         ++page)
        m_pageCount = std::max(m_pageCount, page);
}

bool CPrintView::DrawListReportPage(CDC& dc, int page)
{
    if (!m_listGridPages)
        return true;
    if (m_report.reportType == REPORT_SPC_FILE_LIST)
        return DrawListColumnsPage(m_listGridPages.get(), m_listColumnPages, page);
    return DrawGridSlicePage(dc, page, m_listGridPages.get(), m_listSlicePages) ||
           page >= static_cast<int>(m_listSlicePages.size());
}
