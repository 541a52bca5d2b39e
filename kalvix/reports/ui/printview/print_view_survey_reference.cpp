// The survey report's reference: the window of the reference profile a
// survey run is compared with, as a small grid at the bottom of page 1 or,
// for a run compared with another run, as a boxed list at the bottom of the
// run details column.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/controls/ui/grids/print_grid.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/storage/path_functions.h"
#include "platform/afx/datetime.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>

namespace {

// Works out the time window of the reference profile and prints it in one of two forms.
// GetReferenceWindow finds start and end, and FormatRunTime turns them into text for both forms.
// BuildSurveyReferenceGrid prepares a grid and its rectangle for later drawing, while
// DrawSurveyReferenceBox draws its list directly. GetSurveyReferenceBoxTop gives the box's upper
// edge without drawing it, so its arithmetic and that of the box must stay the same.
constexpr UINT kSurveyReferenceTitle = 2723;
constexpr UINT kSurveyReferenceStart = 1423;
constexpr UINT kSurveyReferenceEnd = 1425;
constexpr UINT kSurveyReferenceFile = 406;
constexpr UINT kSurveyReferenceStarted = 1026;
constexpr UINT kSurveyReferenceLogger = 1028;
constexpr int kSurveyReferenceTitleFormat = 36;   // vertical centre, single line
constexpr UINT kSurveyReferenceCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

} // namespace

// Both times count from the profile's first start time. They stay zero when the recipe, profile,
// probe or samples are missing, and callers get no other sign of that.
void CPrintView::GetReferenceWindow(CMilliseconds& start, CMilliseconds& end) const
{
    start = CMilliseconds();
    end = CMilliseconds();
    const CRecipe* recipe = m_run != nullptr ? m_run->GetRecipe() : nullptr;
    if (recipe == nullptr || m_units == nullptr)
        return;
    const CToleranceCurve* profile = recipe->GetToleranceCurve(0);
    const CProbeResult* probe = profile != nullptr ? profile->GetProbeResult(0) : nullptr;
    if (probe == nullptr)
        return;
    const CSampleInterval* segment = probe->GetSampleIntervalSegment(0);
    const int first = segment != nullptr ? static_cast<int>(segment->GetFirstSampleIndex()) : 0;
    int count = probe->GetSampleCount() - first;
    // A second segment ends the window one sample before it begins. With segments starting at
    // samples 10 and 70 the count is 60, and the last sample used is 10 + 60 - 1 = 69.
    if (const CSampleInterval* next = probe->GetSampleIntervalSegment(1))
        count = static_cast<int>(next->GetFirstSampleIndex()) - first;
    if (count <= 0)
        return;
    const CMilliseconds origin = profile->GetFirstStartTime();
    CMilliseconds time;
    // Start and end are worked out separately; if one sample time cannot be calculated, that end
    // alone stays zero.
    if (probe->CalculateSampleTime(first, time))
        start = time - origin;
    if (probe->CalculateSampleTime(first + count - 1, time))
        end = time - origin;
}

// Formats against the start and duration of the survey run itself, not those of the reference.
// Without a run or units the text is empty.
CString CPrintView::FormatRunTime(const CMilliseconds& time) const
{
    if (m_run == nullptr || m_units == nullptr)
        return CString();
    return CString(m_units
                       ->FormatRunTime(m_run->GetStartDateTime(), m_run->GetFirstStartTime().GetMilliseconds(),
                                       m_run->GetRunDuration().GetMilliseconds(), time.GetMilliseconds(), false, 0)
                       .c_str());
}

void CPrintView::BuildSurveyReferenceGrid(CDC& dc)
{
    // Dropped before the checks, so an early return leaves neither an old grid nor its rectangle
    // behind.
    m_surveyReferenceGrid.reset();
    m_surveyReferenceRect = CRect();
    if (m_run == nullptr || m_units == nullptr)
        return;
    CMilliseconds start;
    CMilliseconds end;
    GetReferenceWindow(start, end);
    auto grid = std::make_unique<CPrintGrid>(&dc);
    grid->SetSize(3, 2);
    grid->SetHeightFactor(1.05);
    grid->SetWidthMarginPercent(1.0);
    grid->SetAutoColumnWidths(1);
    grid->SetAttributeMeasure(1);
    grid->SetGridLines(1);
    CFont* font = m_normalFont.get();
    const CString unit = CString(" (") + TimeUnitLabel(*m_units).c_str() + ")";
    grid->SetCell(0, 0, LoadReportText(kSurveyReferenceTitle), font, kSurveyReferenceTitleFormat, RGB(255, 255, 255));
    grid->SetSpan(0, 0, 0, 1);
    grid->SetCell(1, 0, LoadReportText(kSurveyReferenceStart) + unit, font, DT_VCENTER, RGB(255, 255, 255));
    grid->SetCell(1, 1, FormatRunTime(start), font, DT_VCENTER, RGB(255, 255, 255));
    grid->SetCell(2, 0, LoadReportText(kSurveyReferenceEnd) + unit, font, DT_VCENTER, RGB(255, 255, 255));
    grid->SetCell(2, 1, FormatRunTime(end), font, DT_VCENTER, RGB(255, 255, 255));
    // Laid out in the whole content area only to learn its size; the final position follows from
    // that.
    grid->Layout(m_contentRect.left, m_contentRect.top, m_contentRect.right, m_contentRect.bottom);
    const CRect laid = grid->GetLayoutRect();
    // Moves the measured size to the bottom left corner: a grid 90 high above a content bottom of
    // 2900 gets its top at 2810.
    m_surveyReferenceRect =
        CRect(m_contentRect.left, m_contentRect.bottom - laid.Height(), m_contentRect.left + laid.Width(),
              m_contentRect.bottom);
    m_surveyReferenceGrid = std::move(grid);
}

// Must give the same value as a in DrawSurveyReferenceBox. With a content bottom of 3000, text
// lines of 40 and a metrics line height of 60 it is 3000 - 240 - 30 = 2730. Without the normal
// font it returns the content bottom, as the box is not drawn then either.
int CPrintView::GetSurveyReferenceBoxTop(CDC& dc) const
{
    if (!m_normalFont)
        return m_contentRect.bottom;
    CFont* previous = dc.SelectObject(m_normalFont.get());
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    // The font was selected only to be measured; the caller gets its own font back.
    if (previous != nullptr)
        dc.SelectObject(previous);
    const int lineHeight = tm.tmHeight + tm.tmExternalLeading;
    return m_contentRect.bottom - 6 * lineHeight - m_metrics.lineHeight / 2;
}

void CPrintView::DrawSurveyReferenceBox(CDC& dc)
{
    m_surveyReferenceLabels.clear();
    // May be null: the box then shows only the start and end rows.
    const CVekfile* reference = m_run != nullptr ? m_run->GetOverlay(0) : nullptr;
    if (m_run == nullptr || m_units == nullptr || !m_normalFont)
        return;
    // Selected before anything is measured, since the line height, the average character width and
    // the label widths below all depend on the current font.
    CFont* previous = dc.SelectObject(m_normalFont.get());
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    const int lineHeight = tm.tmHeight + tm.tmExternalLeading;
    // b is the rule under the caption and a the top of the box. The six text lines below b hold up
    // to five rows, with half a line to spare above and below when each row takes one line.
    const int b = m_contentRect.bottom - 6 * lineHeight;
    const int a = b - m_metrics.lineHeight / 2;
    const CRect& column = m_runDetailsRect;
    DrawTextCell(dc, CRect(column.left, a, column.right, b), LoadReportText(kSurveyReferenceTitle), m_normalFont.get(),
                 kSurveyReferenceCentred);
    DrawRule(dc, column.left, a, column.right, a);
    DrawRule(dc, column.left, b, column.right, b);
    DrawRule(dc, column.left, a, column.left, m_contentRect.bottom);

    static constexpr UINT kLabelIds[] = {kSurveyReferenceFile, kSurveyReferenceStarted, kSurveyReferenceLogger,
                                         kSurveyReferenceStart, kSurveyReferenceEnd};
    int labelWidth = 0;
    // Measures every label, including those of rows that may be left out, so the values start at
    // the same place with or without a reference run.
    for (UINT id : kLabelIds)
        labelWidth = std::max(labelWidth, static_cast<int>(dc.GetTextExtent(LoadReportText(id)).cx));
    labelWidth += 4 * tm.tmAveCharWidth;
    const int x = column.left + tm.tmAveCharWidth;
    // Half a text line below the caption's rule: with a at 2730, text lines of 40 and a metrics
    // line height of 60, b is 2760 and the first row starts at 2780.
    int y = a + lineHeight / 2 + m_metrics.lineHeight / 2;
    CMilliseconds start;
    CMilliseconds end;
    GetReferenceWindow(start, end);
    // Each call moves y to where the next row starts, so the order of the calls is the order on
    // paper, and m_surveyReferenceLabels records it.
    auto row = [&](UINT id, const CString& value) {
        y = DrawLabelValueRow(dc, LoadReportText(id), value, x, column.right, labelWidth, lineHeight, y, true);
        m_surveyReferenceLabels.push_back(id);
    };
    if (reference != nullptr) {
        row(kSurveyReferenceFile, GetFileNameFromPath(reference->GetFilename()));
        const COleDateTime started = reference->GetStartDateTime();
        // A start time on or before this date leaves the row out, and the rows after it move up.
        if (started > COleDateTime(1977, 1, 1, 0, 0, 0))
            row(kSurveyReferenceStarted,
                CString((m_units->FormatDate(started) + " " + m_units->FormatClockTime(started, false)).c_str()));
        row(kSurveyReferenceLogger, reference->GetLoggerName());
    }
    row(kSurveyReferenceStart, FormatRunTime(start));
    row(kSurveyReferenceEnd, FormatRunTime(end));
    if (previous != nullptr)
        dc.SelectObject(previous);
}
