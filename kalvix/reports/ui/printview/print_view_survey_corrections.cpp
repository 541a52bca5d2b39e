// The furnace survey report's logger measurement offsets: a table for every
// probe set of the measurement corrections of the run and of its loggers'
// runs that covers a probe of that run, after the result tables, under a
// caption band on every page they reach (in a standard report, after the
// alarm and limit tables, when it asks for the corrections). Above a
// table's first slice: a
// strip with the logger's badge, the set's details in the left half and its
// caption in the right.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/grids/file_list_report_grids.h"
#include "kalvix/reports/ui/printview/grids/measurement_offsets_report_grid.h"
#include "kalvix/reports/ui/printview/report_grid_pages.h"
#include "platform/ui/dc.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr UINT kSurveyOffsetsCaption = 42201;
constexpr UINT kSurveyOffsetsInterpolationNote = 2040;
constexpr UINT kSurveyOffsetsDetailsHeading = 2502;
constexpr UINT kSurveyOffsetsNotesHeading = 42500;
constexpr UINT kSurveyOffsetsCaptionMeasure = DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT;
constexpr UINT kSurveyOffsetsCaptionText = DT_WORDBREAK | DT_NOPREFIX;
// The interpolation note over the band's top, the caption under it.
constexpr double kSurveyOffsetsNoteShare = 0.37;
constexpr double kSurveyOffsetsCaptionShare = 0.69;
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

std::vector<std::pair<CVekfile*, int>> CPrintView::GetCorrectionSources() const
{
    std::vector<std::pair<CVekfile*, int>> sources;
    if (m_run == nullptr)
        return sources;
    const bool multiLogger = m_run->IsMultiLoggerRun();
    sources.emplace_back(m_run, multiLogger ? 1 : 0);
    if (multiLogger)
        for (int i = 0; i < m_run->GetOverlayCount(); ++i)
            if (CVekfile* overlay = m_run->GetOverlay(i); overlay != nullptr && overlay->IsMultiLoggerRun())
                sources.emplace_back(overlay, i + 2);
    return sources;
}

CPrintView::SSurveyOffsetHead CPrintView::MakeCorrectionHead(CDC& dc, const SProbeSetDetailsInput& details,
                                                         const SListGridFonts& fonts, int width,
                                                         const CString& caption, int badge) const
{
    SSurveyOffsetHead head;
    head.details = BuildProbeSetDetailsGrid(&dc, details, fonts, width);
    if (head.details)
        head.pages = std::make_unique<CReportGridPages>(head.details.get());
    head.caption = caption;
    head.badge = badge;
    return head;
}

SListGridFonts CPrintView::GetListGridFonts() const
{
    SListGridFonts fonts;
    fonts.text = m_textFont.get();
    fonts.bold = m_textBoldFont.get();
    fonts.title = m_largeBoldFont.get();
    return fonts;
}

bool CPrintView::IsCorrectionSectionWanted() const
{
    return (m_report.reportType == REPORT_FURNACE_SURVEY && (m_report.items & ITEM_SURVEY_CORRECTIONS)) ||
           (m_report.reportType == REPORT_STANDARD && (m_report.items & ITEM_CORRECTIONS)) ||
           IsCorrectionReport();
}

bool CPrintView::IsCorrectionReport() const
{
    return m_report.reportType == REPORT_CO || m_report.reportType == REPORT_LMO;
}

std::vector<CPrintView::SCorrectionSource> CPrintView::GetPrintedCorrections(int kind) const
{
    std::vector<SCorrectionSource> corrections;
    if (IsCorrectionReport()) {
        // The report of one correction: the one the print settings hold.
        // It belongs to no run, whichever run the document has open: its
        // probe sets list their own probes, not the run's among them.
        const int wanted = m_report.reportType == REPORT_CO ? 0 : 1;
        if (kind == wanted && m_options != nullptr && m_options->GetMeasurementCorrection() != nullptr)
            corrections.push_back({m_options->GetMeasurementCorrection(), nullptr, 0});
        return corrections;
    }
    for (const auto& [source, badge] : GetCorrectionSources())
        if (const CMeasurementCorrection* correction = source->GetCorrection(kind))
            corrections.push_back({correction, source, badge});
    return corrections;
}

int CPrintView::GetCorrectionBandHeight() const
{
    if (IsCorrectionReport())
        return m_metrics.lineHeight;
    return m_report.reportType == REPORT_FURNACE_SURVEY ? GetSurveyTitleBandHeight() : m_metrics.lineHeight / 2;
}

int CPrintView::GetCorrectionPageTop() const
{
    if (IsCorrectionReport())
        return m_contentRect.top;
    return m_report.reportType == REPORT_FURNACE_SURVEY ? GetSurveyTop()
                                                        : m_contentRect.top + m_metrics.lineHeight + m_metrics.gap;
}

CReportGrid* CPrintView::GetSurveyOffsetDetails(int i) const
{
    return i >= 0 && i < static_cast<int>(m_surveyOffsetHeads.size())
               ? m_surveyOffsetHeads[static_cast<std::size_t>(i)].details.get()
               : nullptr;
}

int CPrintView::GetSurveyOffsetBadge(int i) const
{
    return i >= 0 && i < static_cast<int>(m_surveyOffsetHeads.size()) ? m_surveyOffsetHeads[static_cast<std::size_t>(i)].badge
                                                                       : 0;
}

void CPrintView::BuildSurveyOffsetTables(CDC& dc)
{
    m_surveyOffsetTablePages.clear();
    m_surveyOffsetTables.clear();
    m_surveyOffsetSlices.clear();
    m_surveyOffsetHeads.clear();
    // The offsets the user's customisation hides are not printed; a run's
    // section needs offsets to print.
    if ((!IsCorrectionReport() && (m_run == nullptr || m_report.coCount == 0)) || m_options == nullptr ||
        !IsCorrectionSectionWanted())
        return;
    const SListGridFonts fonts = GetListGridFonts();
    const int width = m_contentRect.Width() - 2 * m_metrics.gap;
    const int detailsWidth = std::max(2, m_contentRect.Width() / 2 - 2 * m_metrics.gap);
    const bool roundE29 = m_globalOptions != nullptr && m_globalOptions->GetRoundAccordingToASTME29() != 0;
    const bool totals = m_globalOptions != nullptr && m_globalOptions->GetStoreThermocoupleTotalInOffsets() != 0;
    // Each run with the badge of its logger; a report of one correction
    // prints every probe set of it.
    for (const SCorrectionSource& printed : GetPrintedCorrections(0)) {
        const CMeasurementCorrection* correction = printed.correction;
        CVekfile* source = printed.run;
        const int badge = printed.badge;
        const bool single = IsSingleReadingCorrection(*correction);
        for (int k = 0; k < correction->GetCorrectionProbesCount(); ++k) {
            const CMeasurementCorrectionProbes* set = correction->GetCorrectionProbes(k);
            if (set == nullptr || (!IsCorrectionReport() && !ProbeSetCoversRun(*set, *source)))
                continue;
            std::unique_ptr<CReportGrid> table =
                BuildProbeSetOffsetsGrid(&dc, *set, single, m_units, fonts, width, roundE29);
            if (!table)
                continue;
            SProbeSetDetailsInput details;
            details.correction = correction;
            details.set = k;
            details.run = source;
            details.thermocoupleTotals = totals;
            details.units = m_units;
            m_surveyOffsetHeads.push_back(MakeCorrectionHead(dc, details, fonts, detailsWidth, set->m_strComment, badge));
            m_surveyOffsetTablePages.push_back(std::make_unique<CReportGridPages>(table.get()));
            m_surveyOffsetTables.push_back(std::move(table));
        }
    }
}

int CPrintView::MeasureCorrectionHead(CDC& dc, const SSurveyOffsetHead* entry, int top)
{
    if (entry == nullptr || !entry->pages)
        return 0;
    const SSurveyOffsetHead& head = *entry;
    const int gap = m_metrics.gap;
    const int strip = m_metrics.lineHeight / 2;
    const int middle = m_contentRect.left + m_contentRect.Width() / 2;
    const CRect half(m_contentRect.left + 2 * gap, top + strip, middle, m_contentRect.bottom);
    const IPaginatedGrid::SFit details = head.pages->Fit(0, 0, false, half, true);
    int height = details.rect.Height();
    if (!head.caption.IsEmpty() && m_textFont) {
        CFont* previous = dc.SelectObject(m_textFont.get());
        CRect measure(middle + gap, 0, std::max(middle + gap + 1, static_cast<int>(m_contentRect.right) - gap), 0);
        dc.DrawText(head.caption, &measure, kSurveyOffsetsCaptionMeasure);
        if (previous != nullptr)
            dc.SelectObject(previous);
        height = std::max(height, measure.Height());
    }
    // A long caption is cut: the details never take more than half a page,
    // so a page of its own always has room for the table under them.
    height = std::min(height, m_contentRect.Height() / 2);
    return strip + height + 2 * gap;
}

void CPrintView::PlanSurveyOffsetPages(CDC& dc, int page, int y)
{
    m_surveyOffsetSlices.clear();
    const int tables = static_cast<int>(m_surveyOffsetTablePages.size());
    if (tables == 0)
        return;
    const int gap = m_metrics.gap;
    const int band = GetCorrectionBandHeight();
    int table = 0;
    int row = 0;
    // The section's first page holds the blocks before it; a page of its
    // own takes a slice of any size, so that a table too tall for any page
    // is still printed and the plan goes on.
    bool ownPage = false;
    bool entryOnPage = false;
    for (int guard = 0; table < tables && guard < kSurveyOffsetsPlanLimit; ++guard) {
        CReportGridPages& pages = *m_surveyOffsetTablePages[static_cast<std::size_t>(table)];
        const int headTop = y + (entryOnPage ? 0 : band) + gap;
        const SSurveyOffsetHead* head =
            table < static_cast<int>(m_surveyOffsetHeads.size()) ? &m_surveyOffsetHeads[static_cast<std::size_t>(table)]
                                                                 : nullptr;
        const int headHeight = row == 0 ? MeasureCorrectionHead(dc, head, headTop) : 0;
        const int top = headTop + headHeight;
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
                m_surveyOffsetSlices.push_back({page, table, row, row, area, true, headHeight > 0, headTop});
                if (row >= last) {
                    ++table;
                    row = 0;
                } else {
                    ++row;
                }
            }
            ++page;
            y = GetCorrectionPageTop();
            ownPage = true;
            entryOnPage = false;
            continue;
        }
        m_surveyOffsetSlices.push_back({page, table, row, fit.endRow, fit.rect, false, headHeight > 0, headTop});
        entryOnPage = true;
        y = fit.rect.bottom + gap;
        if (fit.endRow >= last) {
            ++table;
            row = 0;
        } else {
            row = fit.endRow + 1;
            ++page;
            y = GetCorrectionPageTop();
            ownPage = true;
            entryOnPage = false;
        }
    }
    if (!m_surveyOffsetSlices.empty())
        m_pageCount = std::max(m_pageCount, m_surveyOffsetSlices.back().page);
}

void CPrintView::DrawSurveyOffsetBand(CDC& dc, int top, int bottom, UINT captionText)
{
    const int left = m_contentRect.left;
    const int right = m_contentRect.right;
    const int band = bottom - top;
    CRect caption(left, top, right, bottom);
    if (m_report.reportType == REPORT_FURNACE_SURVEY && m_globalOptions != nullptr &&
        m_globalOptions->GetShowTUSLinearInterpolationText() != 0) {
        // The note on how readings between set points are corrected, over
        // the caption.
        const int noteBottom = bottom - static_cast<int>(kSurveyOffsetsNoteShare * band) - 1;
        DrawTextCell(dc, CRect(left, top, right, std::max(top, noteBottom)),
                     LoadReportText(kSurveyOffsetsInterpolationNote), m_smallFont.get(), kSurveyOffsetsCaptionFormat);
        caption.top = top + static_cast<int>(kSurveyOffsetsCaptionShare * band);
    }
    // The section title font of the reports that are sections alone (the
    // title font in the standard report).
    DrawTextCell(dc, caption, LoadReportText(captionText), SurveyTitleFont(), kSurveyOffsetsCaptionFormat);
    DrawRule(dc, left, top, right, top);
    DrawRule(dc, left, bottom, right, bottom);
}

void CPrintView::DrawCorrectionHead(CDC& dc, const SSurveyOffsetHead* entry, int headTop, int tableTop)
{
    if (entry == nullptr || !entry->pages)
        return;
    const SSurveyOffsetHead& head = *entry;
    const int gap = m_metrics.gap;
    const int left = m_contentRect.left;
    const int right = m_contentRect.right;
    const int middle = left + m_contentRect.Width() / 2;
    const int stripBottom = headTop + m_metrics.lineHeight / 2;
    if (head.badge > 0) {
        const CLoggerColors* colours = m_globalOptions != nullptr ? m_globalOptions->GetLoggerColors() : nullptr;
        const COLORREF colour = colours != nullptr ? colours->GetLoggerColour(head.badge - 1) : RGB(255, 255, 255);
        CFont* previous = m_textFont ? dc.SelectObject(m_textFont.get()) : nullptr;
        DrawNumberSwatch(&dc, CRect(left, headTop, middle, stripBottom), FALSE, colour, head.badge);
        if (previous != nullptr)
            dc.SelectObject(previous);
    }
    DrawTextCell(dc, CRect(left, headTop, middle, stripBottom), LoadReportText(kSurveyOffsetsDetailsHeading),
                 m_largeBoldFont.get(), kSurveyOffsetsCaptionFormat);
    DrawTextCell(dc, CRect(middle, headTop, right, stripBottom), LoadReportText(kSurveyOffsetsNotesHeading),
                 m_largeBoldFont.get(), kSurveyOffsetsCaptionFormat);
    // The details centred in the left half, the caption wrapped in the right.
    const CRect half(left + 2 * gap, stripBottom, middle, m_contentRect.bottom);
    IPaginatedGrid::SFit fit = head.pages->Fit(0, 0, false, half, true);
    const int shift = std::max(0, (middle - left - fit.rect.Width()) / 2 - 2 * gap);
    fit.rect.OffsetRect(shift, 0);
    SAnalysisResultsInfo details;
    details.startRow = 0;
    details.endRow = fit.endRow;
    details.startColumn = 0;
    details.endColumn = fit.endColumn;
    details.rect = fit.rect;
    head.pages->PrintSlice(details);
    // The strip's lines over the cells' white.
    DrawRule(dc, left, headTop, right, headTop);
    DrawRule(dc, left, stripBottom, right, stripBottom);
    int bottom = fit.rect.bottom;
    if (!head.caption.IsEmpty()) {
        const int inset = m_metrics.thinPen;
        CRect box(middle + gap, stripBottom, right - gap, tableTop - gap);
        box.DeflateRect(inset, inset);
        CRect measure = box;
        CFont* previous = m_textFont ? dc.SelectObject(m_textFont.get()) : nullptr;
        dc.DrawText(head.caption, &measure, kSurveyOffsetsCaptionMeasure);
        const int saved = dc.SaveDC();
        CRect clip = box;
        dc.IntersectClipRect(&clip);
        dc.DrawText(head.caption, &box, kSurveyOffsetsCaptionText);
        dc.RestoreDC(saved);
        if (previous != nullptr)
            dc.SelectObject(previous);
        measure.bottom = std::min(measure.bottom, box.bottom);
        bottom = std::max(bottom, measure.bottom);
    }
    const int line = std::min(bottom + gap, static_cast<int>(tableTop) - gap / 2);
    DrawRule(dc, left, line, right, line);
}

int CPrintView::DrawSurveyOffsetPage(CDC& dc, int page)
{
    bool first = true;
    for (const SSurveyOffsetSlice& slice : m_surveyOffsetSlices) {
        if (slice.page != page)
            continue;
        if (first) {
            const int bottom = (slice.head ? slice.headTop : static_cast<int>(slice.rect.top)) - m_metrics.gap;
            DrawSurveyOffsetBand(dc, bottom - GetCorrectionBandHeight(), bottom, kSurveyOffsetsCaption);
            first = false;
        }
        if (slice.head && slice.table < static_cast<int>(m_surveyOffsetHeads.size()))
            DrawCorrectionHead(dc, &m_surveyOffsetHeads[static_cast<std::size_t>(slice.table)], slice.headTop,
                               slice.rect.top);
        PrintRowsSlice(dc, *m_surveyOffsetTablePages[static_cast<std::size_t>(slice.table)], slice.startRow,
                       slice.endRow, slice.rect, slice.cut);
    }
    return m_surveyOffsetSlices.empty() ? 0 : m_surveyOffsetSlices.back().page;
}
