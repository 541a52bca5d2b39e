// The boxed blocks of a run report's first page beside the graph: the
// notes, the signature box and the oven settings grid under the graph.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/predictor/reflow_predictor.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/grids/oven_settings_grid.h"
#include "kalvix/reports/ui/printview/grids/pass_fail_limits_grids.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>

namespace {

constexpr UINT kNotesBlockTitle = 1013;
constexpr UINT kSurveyNotesBlockTitle = 2501;
constexpr UINT kSignatureBoxText = 2716;
constexpr UINT kNotesTextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;
// Built on the drawing format so that measuring breaks the lines where drawing does.
constexpr UINT kNotesMeasureFormat = kNotesTextFormat | DT_CALCRECT | DT_EXTERNALLEADING;
constexpr UINT kNotesTitleFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kSignatureTextFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
// The share of the page height the oven settings grid may take under the
// graph before it is built again with short zone labels.
constexpr double kOvenSettingsHeightPercent = 30.0;

// The height the text takes when broken into the width.
int MeasureNotesText(CDC& dc, const CString& text, const CRect& area)
{
    // Starts with no height; DT_CALCRECT draws nothing and moves the bottom down to fit the text.
    // The result depends on the font selected in the DC, so the caller must select the printing
    // font first.
    CRect r(area.left, area.top, area.right, area.top);
    dc.DrawText(text, &r, kNotesMeasureFormat);
    return r.Height();
}

} // namespace

// Joins the notes of process, oven, recipe and product, in that order, each on a new line and only
// if its option is on. The result is empty without the extended header, and DrawNotesBlock then
// prints no second text.
CString CPrintView::CollectExtraNotes() const
{
    CString extra;
    if (m_run == nullptr || m_options == nullptr || !m_extendedHeader)
        return extra;
    // Skips empty texts before adding the line break, so no blank lines appear between the notes.
    auto add = [&extra](bool on, const CString& text) {
        if (!on || text.IsEmpty())
            return;
        if (!extra.IsEmpty())
            extra += "\n";
        extra += text;
    };
    const CProcessFile* process = m_run->GetProcessFile();
    const COven* oven = m_run->GetOven();
    const CRecipe* recipe = m_run->GetRecipe();
    const CProduct* product = m_run->GetProduct();
    // Both arguments are evaluated before the call, so the null test in the first does not protect
    // the second, which has to repeat it.
    add(m_options->ShowProcessNotesInPrintOut != 0 && process != nullptr,
        process != nullptr ? process->GetNotes() : CString());
    add(m_options->ShowOvenNotesInPrintOut != 0 && oven != nullptr, oven != nullptr ? oven->GetComments() : CString());
    add(m_options->ShowRecipeNotesInPrintOut != 0 && recipe != nullptr,
        recipe != nullptr ? recipe->GetComments() : CString());
    add(m_options->ShowProductNotesInPrintOut != 0 && product != nullptr,
        product != nullptr ? product->GetComments() : CString());
    return extra;
}

// Works in two passes: it first measures the run's notes and the extra notes and places them one
// below the other, then draws the frame, the texts and the picture. The positions are left in
// m_notesLayout; the return value is 0 on every path.
int CPrintView::DrawNotesBlock(CDC& dc, int page)
{
    m_notesLayout = SNotesBlockLayout{};
    const CRect box = m_notesRect;
    if (m_run == nullptr || m_options == nullptr || box.top >= box.bottom || !m_textFont)
        return 0;
    const int type = m_report.reportType;
    // The furnace survey report's block: a title band as high as its other
    // captions, its own notes, text on the left and the picture on the right.
    const bool survey = type == REPORT_FURNACE_SURVEY;
    const bool surveyPicture = survey && m_run->GetNotesImage() != nullptr;
    const int middle = box.left + box.Width() / 2;
    const int titleBottom = box.top + (survey ? GetSurveyTitleBandHeight() : m_metrics.lineHeight / 2);
    // A box lower than its title band prints nothing.
    if (box.Height() < titleBottom - box.top)
        return 0;
    // Selected before anything is measured, because the metrics and both text heights depend on
    // it, and kept until the end of the method.
    CFont* previousFont = dc.SelectObject(survey ? SurveyPlainFont() : m_textFont.get());
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    // The vertical spacing is half a text line and the horizontal margin is the average character
    // width.
    const int d = (tm.tmHeight + tm.tmExternalLeading) / 2;
    const int a = tm.tmAveCharWidth;
    // With a box from 0 to 600 and a character width of 6 the text runs from 6 to 588; beside a
    // survey picture it stops at 288, short of the middle.
    const CRect area(box.left + a, titleBottom + d, (surveyPicture ? middle : static_cast<int>(box.right)) - 2 * a,
                     box.bottom - d);
    const CString extra = CollectExtraNotes();
    // A predicted profile prints the prediction's own notes.
    const CString main = survey                  ? m_run->GetSurveyNotes()
                         : m_predictor != nullptr ? m_predictor->GetDescription()
                                                  : m_run->GetNotes();

    // The top of the next free line. It moves on by the full measured height even when the
    // rectangle is cut at the bottom: in an area from 100 to 200, a text 150 high is cut at 200
    // but pushes y past 250, so the extra notes are left out.
    int y = area.top;
    CRect mainRect;
    CRect extraRect;
    if (!main.IsEmpty() && area.Height() > 0) {
        const int height = MeasureNotesText(dc, main, area);
        mainRect = CRect(area.left, y, area.right, std::min(static_cast<int>(area.bottom), y + height));
        y += height + d;
    }
    if (!extra.IsEmpty() && y < area.bottom) {
        // A null rectangle means that there were no main notes, and so nothing to separate the
        // extra notes from.
        if (!mainRect.IsRectNull()) {
            m_notesLayout.separatorY = y;
            y += d;
        }
        const int height = MeasureNotesText(dc, extra, CRect(area.left, y, area.right, area.bottom));
        extraRect = CRect(area.left, y, area.right, std::min(static_cast<int>(area.bottom), y + height));
        y += height + d;
    }

    DrawRule(dc, box.left, titleBottom, box.right, titleBottom);
    // A survey block draws no outer frame here, only the rule under its title and, with a picture,
    // the one down the middle.
    if (!survey) {
        DrawRule(dc, box.left, box.top, box.right, box.top);
        DrawRule(dc, box.right, box.top, box.right, box.bottom);
        DrawRule(dc, box.right, box.bottom, box.left, box.bottom);
        DrawRule(dc, box.left, box.bottom, box.left, box.top);
    } else if (surveyPicture) {
        DrawRule(dc, middle, titleBottom, middle, box.bottom);
    }
    DrawTextCell(dc, CRect(box.left, box.top, box.right, titleBottom),
                 LoadReportText(survey ? kSurveyNotesBlockTitle : kNotesBlockTitle),
                 survey ? SurveyTitleFont() : m_largeBoldFont.get(),
                 kNotesTitleFormat);
    dc.SetBkMode(TRANSPARENT);
    if (!mainRect.IsRectNull()) {
        // The text may run to the bottom of the area, and DrawText clips what goes beyond it.
        CRect r(area.left, mainRect.top, area.right, area.bottom);
        dc.DrawText(main, &r, kNotesTextFormat);
    }
    if (!extraRect.IsRectNull()) {
        if (m_notesLayout.separatorY >= 0) {
            CPen dotted(PS_DOT, 1, RGB(0, 0, 0));
            CPen* previousPen = dc.SelectObject(&dotted);
            dc.MoveTo(box.left, m_notesLayout.separatorY);
            dc.LineTo(box.right, m_notesLayout.separatorY);
            // The old pen goes back before the dotted one leaves its scope, as a pen must not be
            // deleted while it is selected in a DC.
            if (previousPen != nullptr)
                dc.SelectObject(previousPen);
        }
        CRect r(area.left, extraRect.top, area.right, area.bottom);
        dc.DrawText(extra, &r, kNotesTextFormat);
    }
    m_notesLayout.mainRect = mainRect;
    m_notesLayout.extraRect = extraRect;

    static constexpr int kNotesPictureTypes[] = {REPORT_STANDARD, REPORT_FURNACE_SURVEY, REPORT_BAKE_CHART,
                                                 REPORT_BASELINE_SURVEY, REPORT_SURVEY};
    const bool pictureType = std::find(std::begin(kNotesPictureTypes), std::end(kNotesPictureTypes), type) !=
                             std::end(kNotesPictureTypes);
    // Outside a survey the picture shares the column with the texts, so it needs room below them
    // and prints on page 1 only. A survey's picture has the right half to itself and prints on any
    // page, however long the text is.
    if (m_run->GetNotesImage() != nullptr && (y < area.bottom || survey) && pictureType && (page == 1 || survey)) {
        // The line parts the picture from the text above it; with no text it is left out and the
        // picture starts at the top.
        if (!survey && (!mainRect.IsRectNull() || !extraRect.IsRectNull())) {
            CPen solid(PS_SOLID, 1, RGB(0, 0, 0));
            CPen* previousPen = dc.SelectObject(&solid);
            dc.MoveTo(box.left, y);
            dc.LineTo(box.right, y);
            if (previousPen != nullptr)
                dc.SelectObject(previousPen);
            y += d;
        }
        // Goes back to the top, since the height of the text in the left half does not matter to
        // the right one.
        if (survey)
            y = titleBottom + d;
        // A twentieth of the height left: with y at 200 and a bottom of 400 the picture is set in
        // by 10.
        const int inset = std::max(0, static_cast<int>(area.bottom) - y) / 20;
        CRect picture(area.left + inset, y + inset, area.right - inset, area.bottom - inset);
        if (survey)
            picture = CRect(middle + 2 * inset, y + inset, box.right - inset, area.bottom - inset);
        if (picture.Width() > 0 && picture.Height() > 0) {
            if (std::unique_ptr<CBitmap> bitmap = BitmapFromDib(m_run->GetNotesImage(), nullptr)) {
                const int saved = dc.SaveDC();
                dc.IntersectClipRect(&picture);
                DrawBitmapInRect(&dc, bitmap.get(), picture, TRUE, FALSE, FALSE, RGB(0, 0, 0), nullptr, SRCCOPY);
                dc.RestoreDC(saved);
                // Recorded only when the bitmap could be made, so an empty rectangle means that no
                // picture was printed.
                m_notesLayout.pictureRect = picture;
            }
        }
    }
    if (previousFont != nullptr)
        dc.SelectObject(previousFont);
    return 0;
}

// Prints the signature box's label and frame. If the box is less than half a line high or the font
// is missing it returns early and does not set m_signatureBoxDrawn.
void CPrintView::DrawCommentBox(CDC& dc)
{
    const CRect box = m_signatureBoxRect;
    if (box.Height() < m_metrics.lineHeight / 2 || box.Height() <= 0 || !m_largeBoldFont)
        return;
    // Selected only to read its character width, which sets the label in from the left edge.
    CFont* previous = dc.SelectObject(m_largeBoldFont.get());
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    if (previous != nullptr)
        dc.SelectObject(previous);
    CRect text = box;
    text.OffsetRect(tm.tmAveCharWidth, 0);
    DrawTextCell(dc, text, LoadReportText(kSignatureBoxText), m_largeBoldFont.get(), kSignatureTextFormat);
    DrawRule(dc, box.left, box.top, box.right, box.top);
    DrawRule(dc, box.right, box.top, box.right, box.bottom);
    DrawRule(dc, box.right, box.bottom, box.left, box.bottom);
    DrawRule(dc, box.left, box.bottom, box.left, box.top);
    m_signatureBoxDrawn = true;
}

// Keeps a grid that already exists, so shortLabels has an effect only after the caller has reset
// m_ovenSettingsGrid.
void CPrintView::BuildProcessSettingsGrid(CDC& dc, bool shortLabels)
{
    if (m_ovenSettingsGrid || m_run == nullptr || m_units == nullptr)
        return;
    SOvenSettingsGridSource source;
    source.oven = m_run->GetOven();
    source.recipe = m_run->GetRecipe();
    source.units = m_units;
    source.normalFont = m_normalFont.get();
    source.shortLabels = shortLabels;
    // The oven family lets its option say whether zones heat from below and
    // above.
    if (m_globalOptions != nullptr && m_globalOptions->GetProductFamily() == kFamilyOven) {
        source.heaterOptionFamily = true;
        source.zonesHaveTwoHeaters = m_globalOptions->GetOvenZonesHaveLowerAndUpperHeaters() != 0;
    }
    // The zone temperatures noted with the run (its notes).
    source.measuredFirst = m_run->m_adNotesX;
    source.measuredSecond = m_run->m_adNotesY;
    // A recipe search prints the recipe it started from beside the one it
    // found.
    if (const auto* prediction = dynamic_cast<const CReflowPredictor*>(m_predictor);
        prediction != nullptr && (prediction->GetKind() == 1 || prediction->GetKind() == 2))
        source.comparisonRecipe = prediction->GetBaseRecipe();
    m_ovenSettingsGrid = ::BuildOvenSettingsGrid(&dc, source);
}

// Reserves the place of the oven settings under the graph. It first tries the full labels within
// the height limit, then builds the grid again with short labels and lets it run down to the
// content's bottom.
void CPrintView::LayOutProcessSettingsGrid(CDC& dc)
{
    static constexpr int kNoOvenSettingsTypes[] = {REPORT_GRAPH, REPORT_F0, REPORT_TREND, REPORT_BASELINE_SURVEY,
                                                   REPORT_RESULTS};
    const int type = m_report.reportType;
    if ((m_report.items & ITEM_OVEN_SETTINGS) == 0 ||
        std::find(std::begin(kNoOvenSettingsTypes), std::end(kNoOvenSettingsTypes), type) !=
            std::end(kNoOvenSettingsTypes))
        return;
    m_ovenSettingsGrid.reset();
    BuildProcessSettingsGrid(dc, false);
    if (!m_ovenSettingsGrid)
        return;
    // Gives the grid's extent if all its visible rows and columns fit between the graph and the
    // given bottom, and an empty rectangle if any is left over.
    auto fit = [this](int bottom) {
        CReportGrid& grid = *m_ovenSettingsGrid;
        grid.SetFirstRow(0);
        grid.SetFirstColumn(0);
        grid.SetPageArea(m_graphRect.left, m_graphRect.bottom, m_graphRect.right, bottom);
        grid.FitPage(0);
        CRect extent;
        grid.GetTableRect(&extent);
        const bool whole = grid.GetLastRow() >= grid.GetLastVisibleRow() &&
                           grid.GetLastColumn() >= grid.GetLastVisibleColumn();
        return whole ? extent : CRect();
    };
    CRect extent = fit(m_graphRect.bottom + PercentOfPageHeight(kOvenSettingsHeightPercent));
    if (extent.IsRectEmpty()) {
        // Without this reset the next call would keep the grid with the long labels.
        m_ovenSettingsGrid.reset();
        BuildProcessSettingsGrid(dc, true);
        if (!m_ovenSettingsGrid)
            return;
        extent = fit(m_contentRect.bottom);
    }
    if (extent.IsRectEmpty())
        return;
    // Aligned with the graph's right edge: under a graph ending at 1000 across and 600 down, an
    // extent of 400 by 120 takes 600 to 1000 and 600 to 720.
    m_ovenSettingsRect = CRect(m_graphRect.right - extent.Width(), m_graphRect.bottom, m_graphRect.right,
                               m_graphRect.bottom + extent.Height());
    m_currentY = m_ovenSettingsRect.bottom;
}

// Draws the grid in the place LayOutProcessSettingsGrid reserved and moves the graph's bottom to
// meet it, so it must run before the graph is drawn into m_graphRect.
void CPrintView::PlaceProcessSettingsGrid(CDC& dc)
{
    if (!m_ovenSettingsGrid)
        return;
    // A reference, so the change to its top below changes m_ovenSettingsRect itself.
    CRect& area = m_ovenSettingsRect;
    CReportGrid& grid = *m_ovenSettingsGrid;
    const CRect extent = LayOutWholeGrid(grid, area, 0);
    const int w = extent.Width();
    const int e = extent.Height();
    // The grid is measured again and sits at the bottom right of its place: in an area from 600 to
    // 720 a grid 100 high prints from 620, and the graph grows down to 620. If it is empty or too
    // large, nothing is drawn and the graph takes the whole area.
    if (w > 0 && w <= area.Width() && e <= area.Height()) {
        DrawRule(dc, area.right, area.top, area.right, area.bottom);
        // Measuring left the grid at the area's top left, so its page area is set again, and its
        // table rectangle updated, before drawing.
        grid.SetPageArea(area.right - w, area.bottom - e, area.right, area.bottom);
        grid.UpdateTableRect();
        grid.Draw();
        area.top = area.bottom - e;
        m_ovenSettingsPrinted = CRect(area.right - w, area.bottom - e, area.right, area.bottom);
        m_graphRect.bottom = area.bottom - e;
    } else {
        m_graphRect.bottom = area.bottom;
    }
}

// Builds the two limit grids as a pair: if either is missing both are dropped, and the methods
// that place and draw the block then skip it.
void CPrintView::BuildPassFailLimitsGrids(CDC& dc)
{
    m_passFailGrid1.reset();
    m_passFailGrid2.reset();
    m_passFailLimitsRect = CRect();
    // Page 0 marks a block that has not been placed yet.
    m_passFailLimitsPage = 0;
    const COvenPassFailParameters* limits = m_run != nullptr ? m_run->m_pLoggerPassFailParameters : nullptr;
    if (limits == nullptr)
        return;
    SPassFailLimitsFonts fonts;
    fonts.title = m_largeBoldFont.get();
    fonts.text = m_textFont.get();
    fonts.bold = m_textBoldFont.get();
    m_passFailGrid1 = ::BuildCureScheduleGrid(&dc, limits, m_units, fonts);
    m_passFailGrid2 = ::BuildTimeAtTemperatureGrid(&dc, limits, m_units, fonts);
    if (!m_passFailGrid1 || !m_passFailGrid2) {
        m_passFailGrid1.reset();
        m_passFailGrid2.reset();
    }
}

// Measures a grid with all its visible rows and columns, whether or not they fit, so callers
// compare the result with their space. It changes the grid's page area and its row and column
// range; to print elsewhere, set the page area and update the table rectangle afterwards.
CRect CPrintView::LayOutWholeGrid(CReportGrid& grid, const CRect& area, int keepColumnGroups)
{
    grid.SetFirstRow(0);
    grid.SetFirstColumn(0);
    grid.SetPageArea(area.left, area.top, area.right, area.bottom);
    grid.FitPage(keepColumnGroups);
    // Overrides the end that the page fit chose, which may be short of the last row.
    grid.SetLastRow(grid.GetLastVisibleRow());
    grid.SetLastColumn(grid.GetLastVisibleColumn());
    grid.UpdateTableRect();
    CRect extent;
    grid.GetTableRect(&extent);
    return extent;
}

// Measures the two grids and the recipe's comments and reserves a single rectangle for them, on
// this page or the next. The block is not split over pages.
void CPrintView::PlacePassFailLimitsBlock(CDC& dc, int page, int y)
{
    const COvenPassFailParameters* limits = m_run != nullptr ? m_run->m_pLoggerPassFailParameters : nullptr;
    if (limits == nullptr || !m_passFailGrid1 || !m_passFailGrid2)
        return;
    const int g = m_metrics.gap;
    const CRect first = LayOutWholeGrid(*m_passFailGrid1, m_pageRect, 1);
    const CRect second = LayOutWholeGrid(*m_passFailGrid2, m_pageRect, 1);
    const int width = std::max(first.right, second.right) - first.left;
    int textHeight = 0;
    const CRecipe* recipe = limits->GetRecipe();
    if (recipe != nullptr && !recipe->GetComments().IsEmpty() && m_textFont) {
        CFont* previous = dc.SelectObject(m_textFont.get());
        CRect area(first.left + g, 0, first.left + width - g, 0);
        // Measured with the font, width and break flags that DrawPassFailBlock uses; a difference
        // would make the reserved height wrong.
        dc.DrawText(recipe->GetComments(), &area, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
        if (previous != nullptr)
            dc.SelectObject(previous);
        textHeight = area.Height() + 2 * g;
    }
    int height = first.Height() + second.Height() + PercentOfPageHeight(1.0);
    // With grids of 200 and 150, a spacing of 10, a gap of 5 and comments 40 high, the text part
    // is 50 and the block 200 + 150 + 10 + 10 + 50 = 420, the height DrawPassFailBlock arrives at
    // step by step.
    if (textHeight > 0)
        height += PercentOfPageHeight(1.0) + textHeight;
    int top = 0;
    // Needs room for the block and two gaps; otherwise it moves to the top of the next page, under
    // the header line.
    if (y + height + 2 * g < m_contentRect.bottom) {
        top = y + g;
        m_passFailLimitsPage = page;
    } else {
        top = m_pageRect.top + m_metrics.lineHeight + g;
        m_passFailLimitsPage = page + 1;
    }
    // Makes sure that the page the block moved to gets printed.
    m_pageCount = std::max(m_pageCount, m_passFailLimitsPage);
    const int left = m_pageRect.left + g;
    m_passFailLimitsRect = CRect(left, top, left + width, top + height);
}

// Prints the block on the page PlacePassFailLimitsBlock chose. Earlier pages return without
// setting the done flag, so the block stays pending; later pages, or a missing block, set it and
// draw nothing.
void CPrintView::DrawPassFailBlock(CDC& dc, int page)
{
    const COvenPassFailParameters* limits = m_run != nullptr ? m_run->m_pLoggerPassFailParameters : nullptr;
    if (limits == nullptr || !m_passFailGrid1 || !m_passFailGrid2 || m_passFailLimitsPage <= 0) {
        m_passFailLimitsDone = true;
        return;
    }
    if (page < m_passFailLimitsPage)
        return;
    m_passFailLimitsDone = true;
    if (page > m_passFailLimitsPage)
        return;
    const int g = m_metrics.gap;
    const int spacing = PercentOfPageHeight(1.0);
    const int left = m_passFailLimitsRect.left;
    // Measures the grid again, moves it to the given corner and returns the rectangle it covers,
    // from which the next part takes its position.
    auto printAt = [this](CReportGrid& grid, int x, int y) {
        const CRect extent = LayOutWholeGrid(grid, m_pageRect, 1);
        grid.SetMonochrome(m_monochrome ? 1 : 0);
        grid.SetPageArea(x, y, x + extent.Width(), y + extent.Height());
        grid.UpdateTableRect();
        grid.Draw();
        return CRect(x, y, x + extent.Width(), y + extent.Height());
    };
    const CRect first = printAt(*m_passFailGrid1, left, m_passFailLimitsRect.top);
    const CRect second = printAt(*m_passFailGrid2, left, first.bottom + spacing);
    const int right = std::max(first.right, second.right);
    int bottom = second.bottom;
    const CRecipe* recipe = limits->GetRecipe();
    if (recipe != nullptr && !recipe->GetComments().IsEmpty() && m_textFont) {
        CFont* previous = dc.SelectObject(m_textFont.get());
        const int textTop = second.bottom + spacing + g;
        // Starts with no height, and the measuring call moves the bottom down to fit the comments.
        CRect area(left + g, textTop, right - g, textTop);
        dc.DrawText(recipe->GetComments(), &area, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
        // DT_CALCRECT can change the right edge too, so it is put back before the text is drawn.
        area.right = right - g;
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText(recipe->GetComments(), &area, DT_WORDBREAK | DT_NOPREFIX);
        if (previous != nullptr)
            dc.SelectObject(previous);
        bottom = area.bottom + g;
        DrawRule(dc, left, second.bottom + spacing, right, second.bottom + spacing);
        DrawRule(dc, right, second.bottom + spacing, right, bottom);
        DrawRule(dc, right, bottom, left, bottom);
        DrawRule(dc, left, bottom, left, second.bottom + spacing);
    }
    // The thick outline goes round the whole block last, over the thin rules of the comments'
    // frame.
    CPen thick(PS_SOLID, m_metrics.thickPen, RGB(0, 0, 0));
    CPen* previousPen = dc.SelectObject(&thick);
    dc.MoveTo(left, m_passFailLimitsRect.top);
    dc.LineTo(right, m_passFailLimitsRect.top);
    dc.LineTo(right, bottom);
    dc.LineTo(left, bottom);
    dc.LineTo(left, m_passFailLimitsRect.top);
    // Puts the old pen back before the thick one is destroyed at the end of the method.
    if (previousPen != nullptr)
        dc.SelectObject(previousPen);
    // The next section starts a gap below the block.
    m_resultsTop = bottom + g;
}
