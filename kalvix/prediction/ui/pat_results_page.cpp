/*
 * Calculates the maximum, mean and minimum of a run's probes and lists them in a grid with one row
 * per probe. On entering the page going forward, OnActivatePage replaces the run's results sets
 * with a single maximum/minimum set, calculates it and then lets the inherited activation
 * continue. The grid looks the figures up in the run by the kind and category held in the page's
 * options list, which it reaches through a pointer, so both sides work from the same entry.
 * IsPageComplete then decides from the probes' state whether the wizard may go on.
 */
#include "kalvix/prediction/ui/pat_results_page.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/analysis_results.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/ui/pat_wizard.h"
#include "kalvix/reports/print_options.h"
#include "grid/probe_button.h"
#include "platform/gridkit/gx_range.h"
#include "platform/gridkit/gx_style.h"
#include "platform/ui/message_box.h"

#include <vector>

namespace pat_results_page_local {
constexpr UINT kPatResultsCaption = 745;
constexpr UINT kPatResultsProbeHeader = 399;
constexpr UINT kPatResultsMaximumHeader = 33606;
constexpr UINT kPatResultsMeanHeader = 33612;
constexpr UINT kPatResultsMinimumHeader = 33608;
constexpr UINT kPatResultsColumnWidths = 33587;
constexpr COLORREF kPatResultsFiller = 0xF0FBFF;
constexpr COLORREF kPatResultsGreyName = 0xA4A0A0;
// Probe p is shown in row p + 2, because the headings take rows 0 and 1.
constexpr int kPatResultsHeaderRows = 2;
// The one results set the page calculates: kind 0, category 0, the
// maximum/minimum analysis.
constexpr int kPatResultsSetKind = 0;
constexpr int kPatResultsSetCategory = 0;
constexpr int kPatResultsAnalysisType = 2;

// Measurement type 0 is also the one type for which FillResults writes figures, so the probes
// counted here match those with values in the grid.
bool IsPatResultsProbeUsable(const CProbeResult* probe)
{
    return probe != nullptr && probe->IsEnabled() && probe->GetMeasurementType() == 0;
}

// The built-in text steps in when the string resource is empty. With the unit °C, "Maximum (%s)"
// becomes "Maximum (°C)".
CString PatResultsHeader(UINT id, const char* fallback, const std::string& unit)
{
    CString text = LoadWizardString(id);
    if (text.IsEmpty())
        text = fallback;
    return FillWizardFormat(text, {CString(unit.c_str())});
}
} // namespace pat_results_page_local

// ---------------------------------------------------------------------------
// The grid

CProfileAdjustedTemperatureWizardResultsGrid::CProfileAdjustedTemperatureWizardResultsGrid(QWidget* parent)
    : COperatorModeWizardResultsGrid(parent)
{
}

void CProfileAdjustedTemperatureWizardResultsGrid::SetupColumns()
{
    using namespace pat_results_page_local;
    const CVekfile* run = GetRun();
    const CUnitsFormatter* formatter = GetFormatter();
    if (run == nullptr || formatter == nullptr)
        return;
    const int probes = run->GetProbeCount();
    // Both counts go to zero before the new ones are set, so the grid is built up from empty when
    // the run or its number of probes has changed.
    SetColCount(0);
    SetRowCount(0);
    SetColCount(3);
    // The count leaves out row 0. Four probes give a count of 5, that is rows 0 to 5, with the
    // probes in rows 2 to 5.
    SetRowCount(static_cast<ROWCOL>(probes + 1));
    SetStyleRange(CGXRange(0, 0),
                  CGXStyle()
                      .SetValue(LoadWizardString(kPatResultsProbeHeader))
                      .SetFont(CGXFont().SetBold(TRUE))
                      .SetHorizontalAlignment(GX_CENTER));
    // Each heading is one cell covering both header rows.
    SetCoveredCellsRowCol(0, 0, 1, 0);
    const std::string unit = formatter->GetTemperatureUnitText();
    const CString headers[3] = {PatResultsHeader(kPatResultsMaximumHeader, "Maximum (%s)", unit),
                                PatResultsHeader(kPatResultsMeanHeader, "Mean (%s)", unit),
                                PatResultsHeader(kPatResultsMinimumHeader, "Minimum (%s)", unit)};
    // Widths: items 1, 7 and 3 of the list; a missing one repeats the one
    // before it.
    const int items[3] = {1, 7, 3};
    // Used if the first item is missing. With 100 for item 1, nothing for item 7 and 80 for item
    // 3, the columns become 100, 100 and 80 wide.
    int width = 90;
    for (int c = 0; c < 3; ++c) {
        const auto column = static_cast<ROWCOL>(c + 1);
        SetValueRange(CGXRange(0, column), headers[c]);
        SetCoveredCellsRowCol(0, column, 1, column);
        int item = width;
        if (GetResourceListInt(items[c], kPatResultsColumnWidths, &item))
            width = item;
        SetColWidth(column, column, width);
    }
    FillProbeColumn();
    FormatGrid();
    // The probe buttons take clicks.
    if (probes > 0)
        SetStyleRange(CGXRange(kPatResultsHeaderRows, 0, static_cast<ROWCOL>(probes + 1), 0),
                      CGXStyle().SetEnabled(TRUE));
    Redraw();
}

// Can run repeatedly on the same grid: without rebuildColumns it keeps the columns and rewrites
// the probe buttons and figures.
void CProfileAdjustedTemperatureWizardResultsGrid::FillResults(bool rebuildColumns)
{
    using namespace pat_results_page_local;
    if (rebuildColumns)
        SetupColumns();
    CVekfile* run = GetRun();
    const CUnitsFormatter* formatter = GetFormatter();
    CGlobalOptions* options = GetOptions();
    // Fewer than three columns means SetupColumns has not built the grid, so there is nowhere to
    // write the figures.
    if (run == nullptr || formatter == nullptr || GetColCount() < 3)
        return;
    const CProbeColors* palette = options != nullptr ? options->GetProbeColors() : nullptr;
    const int probes = run->GetProbeCount();
    // Without an options list the constants stand in; they equal what the page's constructor puts
    // into its entry. The analysis type is fixed in both cases.
    const bool listed = m_pResultsSetOptions != nullptr && !m_pResultsSetOptions->empty();
    CAnalysisResults* results =
        run->GetAnalysisResults(listed ? m_pResultsSetOptions->front().m_kind : kPatResultsSetKind,
                                listed ? m_pResultsSetOptions->front().m_category : kPatResultsSetCategory,
                                kPatResultsAnalysisType);
    const CString invalid(formatter->GetInvalidValueText().c_str());
    for (int p = 0; p < probes; ++p) {
        const CProbeResult* probe = run->GetProbeResult(p);
        const auto row = static_cast<ROWCOL>(p + kPatResultsHeaderRows);
        // A row beyond the grid is skipped, which matters if the run has gained probes since the
        // columns were set up.
        if (probe == nullptr || row > CGXGridCore::GetRowCount())
            continue;
        const bool on = probe->IsEnabled() != 0;
        // The name already in the cell is read back and handed to the button, so turning the cell
        // into a button keeps it.
        const CString label = GetValueRowCol(row, 0);
        // Grey marks a disabled probe whatever its own colour. Probe numbers start at 1 and
        // palette entries at 0, hence the subtraction; without a palette the name is black.
        const COLORREF colour = !on ? kPatResultsGreyName
                                : palette != nullptr ? palette->GetProbeColour(probe->GetProbeNumber() - 1, -1)
                                                     : RGB(0, 0, 0);
        MakeCellAProbeButton(row, 0, label.GetString(), p, on ? GX_PROBE_ON : GX_PROBE_OFF, colour);
        SetCellsTextColor(row, 0, row, 0, colour);
        if (!on) {
            // Blanking the cells removes figures from an earlier fill, made when the probe was
            // still enabled.
            SetStyleRange(CGXRange(row, 1, row, 3),
                          CGXStyle().SetValue("").SetInterior(kPatResultsFiller).SetControl(GX_IDS_CTRL_STATIC));
            continue;
        }
        // White replaces the filler colour a row may still carry from a time when its probe was
        // disabled.
        SetStyleRange(CGXRange(row, 1, row, 3), CGXStyle().SetInterior(RGB(255, 255, 255)));
        // An enabled probe of another measurement type keeps its coloured button but gets neither
        // figures nor the invalid text.
        if (probe->GetMeasurementType() != 0)
            continue;
        // Null if there are no results, none for this probe, or one of another class; all three
        // columns then show the formatter's invalid text.
        const auto* result =
            results != nullptr ? dynamic_cast<const CMaximumMinimumResult*>(results->GetResult(p)) : nullptr;
        const bool valid = result != nullptr && result->IsValid();
        SetValueRange(CGXRange(row, 1),
                      valid ? CString(formatter->FormatTemperature(result->GetMaximum()).c_str()) : invalid);
        SetValueRange(CGXRange(row, 2), valid ? CString(formatter->FormatTemperature(result->GetMean()).c_str()) : invalid);
        SetValueRange(CGXRange(row, 3),
                      valid ? CString(formatter->FormatTemperature(result->GetMinimum()).c_str()) : invalid);
    }
    // With no probes the range would run backwards, from row 2 to row 1.
    if (probes > 0)
        SetStyleRange(CGXRange(kPatResultsHeaderRows, 0, static_cast<ROWCOL>(probes + 1), 3),
                      CGXStyle().SetHorizontalAlignment(GX_CENTER));
}

// ---------------------------------------------------------------------------
// The page

CProfileAdjustedTemperatureWizardDisplayResults::CProfileAdjustedTemperatureWizardDisplayResults(
    CProfileAdjustedTemperatureWizard* wizard)
    : COperatorModeWizardDisplayResults(wizard, nullptr), m_pPatWizard(wizard)
{
    m_nHelpId = IDD;
    m_namePrefix = "ProfileAdjustedTemperatureWizardDisplayResults";
    m_bShowOvenStartControls = 0;
    m_pPatGrid = new CProfileAdjustedTemperatureWizardResultsGrid(this);
    ReplaceGrid(m_pPatGrid);
    // The single entry that both OnActivatePage and the grid read. Changing its kind or category
    // changes what is calculated and what is looked up together.
    CResultsSetOption maximumMinimum;
    maximumMinimum.m_kind = pat_results_page_local::kPatResultsSetKind;
    maximumMinimum.m_category = pat_results_page_local::kPatResultsSetCategory;
    maximumMinimum.m_analysisType = pat_results_page_local::kPatResultsAnalysisType;
    maximumMinimum.m_on = 1;
    m_resultsSetOptions.push_back(maximumMinimum);
}

CProfileAdjustedTemperatureWizardDisplayResults::~CProfileAdjustedTemperatureWizardDisplayResults() = default;

CString CProfileAdjustedTemperatureWizardDisplayResults::GetPageTitle()
{
    return LoadWizardString(pat_results_page_local::kPatResultsCaption);
}

CVekfile* CProfileAdjustedTemperatureWizardDisplayResults::GetWizardRun() const
{
    return m_pPatWizard != nullptr ? m_pPatWizard->GetRunFile() : nullptr;
}

void CProfileAdjustedTemperatureWizardDisplayResults::OnActivatePage(BOOL show, BOOL forward)
{
    using namespace pat_results_page_local;
    // The grid keeps a pointer to the page's list, so the page must not go away while the grid
    // still fills itself from it.
    if (forward)
        m_pPatGrid->SetResultsSetOptions(&m_resultsSetOptions);
    CVekfile* run = GetWizardRun();
    if (show && forward && run != nullptr && !m_resultsSetOptions.empty()) {
        const CResultsSetOption& chosen = m_resultsSetOptions.front();
        // Old sets go first, so entering the page again does not pile up a further set each time.
        run->DeleteResultsSets();
        CResultsSet set;
        set.SetKind(chosen.m_kind);
        set.SetCategory(chosen.m_category);
        CMaximumMinimumAnalysis analysis;
        // A recipe without maximum/minimum settings still gets its figures.
        if (run->FindAnalysisParameters(kPatResultsAnalysisType, 0) == nullptr)
            analysis.SetParameters(new CMaximumMinimumAnalysisParameters);
        set.AddAnalysis(&analysis);
        run->AddResultsSet(set);
        // The set built above is a local, so the calculation runs on the one found in the run. It
        // is given its run before CalculateAll, which needs the probe data.
        if (CResultsSet* added = run->FindResultsSet(chosen.m_kind, chosen.m_category, kPatResultsAnalysisType)) {
            added->SetVekfile(run);
            added->CalculateAll();
        }
        run->CalculateRun(false, false, CResultsSet::kTypeNone);
    }
    // Called after the calculation, so that whatever the inherited activation displays finds the
    // new results.
    COperatorModeWizardDisplayResults::OnActivatePage(show, forward);
}

int CProfileAdjustedTemperatureWizardDisplayResults::IsPageComplete(BOOL /*isCurrent*/)
{
    using namespace pat_results_page_local;
    const CVekfile* run = GetWizardRun();
    // With no run there is nothing to check and the page does not hold the wizard up.
    if (run == nullptr)
        return 1;
    std::vector<int> selection;
    int usable = 0;
    const int probes = run->GetProbeCount();
    for (int i = 0; i < probes; ++i) {
        const bool on = IsPatResultsProbeUsable(run->GetProbeResult(i));
        // One entry per probe, usable or not, so positions match probe indexes: three probes with
        // the second disabled give 1, 0, 1 and a usable count of 2.
        selection.push_back(on ? 1 : 0);
        usable += on ? 1 : 0;
    }
    if (usable == 0) {
        ShowMessageBoxText(LoadWizardString(kNoUsableProbeMessage), MB_ICONEXCLAMATION);
        return 0;
    }
    // A single usable probe has nothing to be compatible with, so the test starts at two.
    if (usable >= 2 && !run->AreSelectedProbesCompatible(&selection, true)) {
        ShowMessageBoxText(LoadWizardString(kProbesNotCombinedMessage), MB_ICONEXCLAMATION);
        return 0;
    }
    return 1;
}
