// The furnace survey report's logger measurement offsets: a table for every
// probe set of the measurement corrections of the run and of its loggers'
// runs that covers a probe of that run, after the result tables, under a
// caption band on every page they reach.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/controls/ui/report_grid.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/file_list_report_grids.h"
#include "kalvix/reports/ui/printview/measurement_offsets_report_grid.h"
#include "kalvix/reports/ui/printview/report_grid_pages.h"
#include "platform/ui/dc.h"

#include <algorithm>

namespace {

constexpr UINT kSurveyOffsetsCaption = 42201;
constexpr UINT kSurveyOffsetsCaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
// A table moves whole to the next page unless it ends on this one or more
// than this many of its rows below the first fit.
constexpr int kSurveyOffsetsLeastRows = 5;
constexpr int kSurveyOffsetsPlanLimit = 100000;

bool ProbeSetCoversRun(const CMeasurementCorrectionProbes& set, const CVekfile& run)
{
    for (int i = 0; i < run.GetProbeCount(); ++i) {
        const int number = run.GetProbeNumber(i);
        if (number > 0 && set.ContainsProbe(static_cast<unsigned>(number)))
            return true;
    }
    return false;
}

} // namespace

CReportGrid* CPrintView::GetSurveyOffsetTable(int i) const
{
    return i >= 0 && i < static_cast<int>(m_surveyOffsetTables.size()) ? m_surveyOffsetTables[static_cast<std::size_t>(i)].get()
                                                                         : nullptr;
}

void CPrintView::BuildSurveyOffsetTables(CDC& dc)
{
    m_surveyOffsetTablePages.clear();
    m_surveyOffsetTables.clear();
    m_surveyOffsetSlices.clear();
    if (m_run == nullptr || m_options == nullptr || (m_report.items & ITEM_SURVEY_CORRECTIONS) == 0)
        return;
    std::vector<CVekfile*> sources{m_run};
    if (m_run->IsMultiLoggerRun())
        for (int i = 0; i < m_run->GetOverlayCount(); ++i)
            if (CVekfile* overlay = m_run->GetOverlay(i); overlay != nullptr && overlay->IsMultiLoggerRun())
                sources.push_back(overlay);
    SListGridFonts fonts;
    fonts.text = m_textFont.get();
    fonts.bold = m_textBoldFont.get();
    fonts.title = m_largeBoldFont.get();
    const int width = m_contentRect.Width() - 2 * m_metrics.gap;
    for (CVekfile* source : sources) {
        CMeasurementCorrection* correction = source->GetCorrection(0);
        if (correction == nullptr)
            continue;
        const bool single = IsSingleReadingCorrection(*correction);
        for (int k = 0; k < correction->GetCorrectionProbesCount(); ++k) {
            const CMeasurementCorrectionProbes* set = correction->GetCorrectionProbes(k);
            if (set == nullptr || !ProbeSetCoversRun(*set, *source))
                continue;
            std::unique_ptr<CReportGrid> table = BuildProbeSetOffsetsGrid(&dc, *set, single, m_units, fonts, width);
            if (!table)
                continue;
            m_surveyOffsetTablePages.push_back(std::make_unique<CReportGridPages>(table.get()));
            m_surveyOffsetTables.push_back(std::move(table));
        }
    }
}

void CPrintView::PlanSurveyOffsetPages(int page, int y)
{
    m_surveyOffsetSlices.clear();
    const int tables = static_cast<int>(m_surveyOffsetTablePages.size());
    if (tables == 0)
        return;
    const int gap = m_metrics.gap;
    const int band = GetSurveyTitleBandHeight();
    int table = 0;
    int row = 0;
    // The section's first page holds the blocks before it; a page of its
    // own takes a slice of any size, so that a table too tall for any page
    // is still printed and the plan goes on.
    bool ownPage = false;
    bool entryOnPage = false;
    for (int guard = 0; table < tables && guard < kSurveyOffsetsPlanLimit; ++guard) {
        CReportGridPages& pages = *m_surveyOffsetTablePages[static_cast<std::size_t>(table)];
        const int top = y + (entryOnPage ? 0 : band) + gap;
        CRect area(m_contentRect.left + gap, top, m_contentRect.right - gap, m_contentRect.bottom - 2 * gap);
        const int last = pages.GetLastVisibleRow();
        IPaginatedGrid::SFit fit;
        if (area.Height() > 0)
            fit = pages.Fit(row, 0, false, area, true);
        const bool placed = fit.endRow >= row && !fit.rect.IsRectEmpty();
        const bool accepted =
            placed && (fit.endRow >= last || fit.endRow > row + kSurveyOffsetsLeastRows || (ownPage && !entryOnPage));
        if (!accepted) {
            if (ownPage && !entryOnPage && area.Height() > 0) {
                // Not even one row fits a page of its own: that row is
                // printed cut at the page's bottom.
                m_surveyOffsetSlices.push_back({page, table, row, row, area, true});
                if (row >= last) {
                    ++table;
                    row = 0;
                } else {
                    ++row;
                }
            }
            ++page;
            y = GetSurveyTop();
            ownPage = true;
            entryOnPage = false;
            continue;
        }
        m_surveyOffsetSlices.push_back({page, table, row, fit.endRow, fit.rect, false});
        entryOnPage = true;
        y = fit.rect.bottom + gap;
        if (fit.endRow >= last) {
            ++table;
            row = 0;
        } else {
            row = fit.endRow + 1;
            ++page;
            y = GetSurveyTop();
            ownPage = true;
            entryOnPage = false;
        }
    }
    if (!m_surveyOffsetSlices.empty())
        m_pageCount = std::max(m_pageCount, m_surveyOffsetSlices.back().page);
}

int CPrintView::DrawSurveyOffsetPage(CDC& dc, int page)
{
    bool first = true;
    for (const SSurveyOffsetSlice& slice : m_surveyOffsetSlices) {
        if (slice.page != page)
            continue;
        if (first) {
            const int bottom = slice.rect.top - m_metrics.gap;
            const int top = bottom - GetSurveyTitleBandHeight();
            const int left = m_contentRect.left;
            const int right = m_contentRect.right;
            DrawTextCell(dc, CRect(left, top, right, bottom), LoadReportText(kSurveyOffsetsCaption),
                         m_largeBoldFont.get(), kSurveyOffsetsCaptionFormat);
            DrawRule(dc, left, top, right, top);
            DrawRule(dc, left, bottom, right, bottom);
            first = false;
        }
        PrintRowsSlice(dc, *m_surveyOffsetTablePages[static_cast<std::size_t>(slice.table)], slice.startRow,
                       slice.endRow, slice.rect, slice.cut);
    }
    return m_surveyOffsetSlices.empty() ? 0 : m_surveyOffsetSlices.back().page;
}
