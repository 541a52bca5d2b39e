/*
 * Lists the peak and the time above a level for a run's probes of measurement type 0 and grades
 * both against the recipe's limits. BuildLayout picks the probes, gives each a row and resets the
 * grades. FillValues then writes the results by position and hands the grades to SetGrade, which
 * keeps them and sets the state of the cells. The grade list gets its size in BuildLayout, so that
 * has to run before grades can be kept. Without a run or a formatter neither step does anything.
 */
#include "kalvix/workflows/ui/baseline_results_grid.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/temperature_limits.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/workflows/baseline_limits.h"
#include "platform/gridkit/gx_range.h"
#include "platform/gridkit/gx_style.h"

#include <algorithm>
#include <string>

namespace baseline_results_grid {
namespace {

constexpr UINT kBaselineProbeHeader = 399;
constexpr UINT kBaselineResultsWidths = 795;
constexpr UINT kBaselinePeakColumn = 24060;
constexpr UINT kBaselineTimeColumn = 33479;
constexpr UINT kBaselineReferenceProbe = 33995;
constexpr UINT kBaselineProbeNumber = 33886;
constexpr int kBaselineReferenceProbeType = 7;

std::string BaselineFill(UINT id, const std::string& marker, const std::string& value)
{
    std::string text = LoadStringText(id);
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at))
        text.replace(at, 2, "\n");
    const std::size_t at = text.find(marker);
    if (at != std::string::npos)
        text.replace(at, marker.size(), value);
    return text;
}

int BaselineResultsWidth(int entry, int fallback)
{
    // The language's list, where it has the entry.
    return GetResourceListWidth(entry, kBaselineResultsWidths, fallback);
}

} // namespace
} // namespace baseline_results_grid

CBaseLineSurveyResultsGrid::CBaseLineSurveyResultsGrid(QWidget* parent) : CResultsGrid(parent)
{
    SetProbeSwitching(false);
}

void CBaseLineSurveyResultsGrid::InitialiseGrid()
{
    Initialize();
    // Colours that are already set stay. If the services or options are missing, m_colours remains
    // null and BuildLayout sets no text colour on the labels.
    if (m_colours == nullptr)
        if (IAppServices* services = GetAppServices())
            if (CGlobalOptions* options = services->GetGlobalOptions()) {
                m_colours = options->GetProbeColors();
                SetOptions(options);
            }
    EnableHeaders(TRUE, TRUE);
    SetRowCount(4);
    SetColCount(2);
    SetRowHeight(0, 0, GetRowHeight(0) * 2);
}

void CBaseLineSurveyResultsGrid::BuildLayout()
{
    using namespace baseline_results_grid;
    CVekfile* run = GetRun();
    if (m_formatter == nullptr || run == nullptr)
        return;
    const std::string unit = m_formatter->GetTemperatureUnitText();
    std::vector<const CProbeResult*> probes;
    // Rows follow the probes kept here, not the run's index: if index 1 has another type, index 2
    // stands in row 2. FillValues matches results to rows by position, so its list has to follow
    // the same selection.
    for (int i = 0; i < run->GetProbeCount(); ++i)
        if (const CProbeResult* probe = run->GetProbeResult(i); probe != nullptr && probe->GetMeasurementType() == 0)
            probes.push_back(probe);
    const auto rows = static_cast<ROWCOL>(probes.size());
    SetRowCount(rows);
    SetColCount(2);
    // Two grades per row, stored row by row, with -1 for not graded yet; 3 probes need 6 entries.
    m_grades.assign(probes.size() * 2, -1);
    SetValueRange(CGXRange(0, 0), CString(LoadStringText(kBaselineProbeHeader)));
    SetStyleRange(CGXRange(0, 0), CGXStyle().SetWrapText(TRUE).SetHorizontalAlignment(1));
    SetValueRange(CGXRange(0, 1), CString(BaselineFill(kBaselinePeakColumn, "%s", unit)));
    // The level is part of the header, so a new m_level shows there only after another
    // BuildLayout.
    SetValueRange(CGXRange(0, 2),
                  CString(BaselineFill(kBaselineTimeColumn, "%s",
                                       m_formatter->FormatTemperature(m_level) + m_formatter->GetQuantityUnitText(0))));
    for (ROWCOL row = 1; row <= rows; ++row) {
        const CProbeResult* probe = probes[row - 1];
        std::string label = probe->GetProbeType() == kBaselineReferenceProbeType
                                ? LoadStringText(kBaselineReferenceProbe)
                                : BaselineFill(kBaselineProbeNumber, "%1", std::to_string(probe->GetProbeNumber()));
        label += " (" + unit + ")";
        SetValueRange(CGXRange(row, 0), CString(label));
        // Probe numbers start at 1 and colour indexes at 0.
        if (m_colours != nullptr)
            SetCellTextColor(DWORD{row}, DWORD{0}, m_colours->GetProbeColour(probe->GetProbeNumber() - 1, -1));
        SetCellHorizontalAlignment(row, 0, 1);
    }
    SetColWidth(0, 0, BaselineResultsWidth(3, 110));
    SetColWidth(1, 1, BaselineResultsWidth(1, 90));
    SetColWidth(2, 2, BaselineResultsWidth(2, 110));
    EnableCellSelection(FALSE);
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableAllCells(FALSE);
    ResizeToFit(std::min<ROWCOL>(rows, 6), 2);
}

void CBaseLineSurveyResultsGrid::SetGrade(ROWCOL row, ROWCOL column, int grade)
{
    // Row 2, column 1 is entry (2 - 1) * 2 + 0 = 2. The index is worked out before the checks but
    // used after them, and a cell outside the list gets no state either.
    const std::size_t at = (row - 1) * 2 + (column - 1);
    if (row < 1 || column < 1 || column > 2 || at >= m_grades.size())
        return;
    m_grades[at] = grade;
    SetCellResultState(row, column, grade);
}

int CBaseLineSurveyResultsGrid::GetGrade(int row, int column) const
{
    if (row < 1 || column < 1 || column > 2)
        return -1;
    const std::size_t at = static_cast<std::size_t>(row - 1) * 2 + static_cast<std::size_t>(column - 1);
    return at < m_grades.size() ? m_grades[at] : -1;
}

void CBaseLineSurveyResultsGrid::FillValues(bool relayout)
{
    if (relayout)
        BuildLayout();
    CVekfile* run = GetRun();
    if (m_formatter == nullptr || run == nullptr)
        return;
    // The cast gives null for a missing recipe or one of another kind, and both sets of limits are
    // then null too.
    const auto* recipe = dynamic_cast<const CFurnaceRecipe*>(run->GetRecipe());
    const CTemperatureLimits* peaks = recipe != nullptr ? recipe->GetTemperatureLimits() : nullptr;
    const CTimeLimits* times = recipe != nullptr ? recipe->GetTimeLimits() : nullptr;
    const std::vector<SBaselineProbeResult> results = BaselineProbeResults(run, m_level, true, true);
    // The shorter of list and table sets the end, so neither is used past it. Rows beyond the
    // results keep their content.
    const auto rows = std::min<ROWCOL>(static_cast<ROWCOL>(results.size()), GetRowCount());
    for (ROWCOL row = 1; row <= rows; ++row) {
        const SBaselineProbeResult& r = results[row - 1];
        const bool peakKnown = IsValidValue(r.maximum);
        const bool timeKnown = r.timeAbove != kBaselineNoTime;
        SetValueRange(CGXRange(row, 1), CString(peakKnown ? m_formatter->FormatTemperature(r.maximum) : std::string()));
        SetValueRange(CGXRange(row, 2),
                      CString(timeKnown ? m_formatter->FormatTime(CMilliseconds(r.timeAbove)) : std::string()));
        // A missing limit or an unknown value counts as a pass, so gradePass does not prove that
        // anything was compared.
        SetGrade(row, 1, peaks != nullptr && peakKnown ? peaks->Classify(r.maximum) : CTemperatureLimits::gradePass);
        SetGrade(row, 2, times != nullptr && timeKnown ? times->Classify(CMilliseconds(r.timeAbove))
                                                       : CTemperatureLimits::gradePass);
    }
    // With no rows the range would run from row 1 back to row 0.
    if (rows > 0)
        SetCellsHorizontalAlignment(1, 1, rows, 2, 2);
}
