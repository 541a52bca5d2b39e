/*
 * Builds and fills the operator wizard's results table: probes run down the rows, and the analyses
 * switched on in the options run across in groups of columns. SetupColumns gathers the options,
 * the recipe's counts and the run's results sets, has LayOutOperatorResults turn them into
 * m_layout, and writes the two header rows. FillResults then walks the same groups and hands each
 * to the filler for its kind and type, which reads the run's analysis results and writes texts and
 * alarm states. Headers and values meet only through m_layout, so a group's column order must be
 * the same in both halves. A click on a probe's button comes back through FillResults without a
 * new layout, unless an owner's callback takes it over.
 */
#include "kalvix/workflows/ui/operator_mode_results_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/analysis_results.h"
#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/analysis/results/humidity_analysis_results.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/peak_difference_analysis_results.h"
#include "kalvix/analysis/results/reflow_marquon_analysis_results.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysis/results/vantrel_value_analysis_results.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "kalvix/workflows/ui/operator_run_services.h"

#include <algorithm>
#include <string>

namespace operator_mode_results_grid {
namespace {

// COLORREF keeps red in its lowest byte, so this is red 255, green 251, blue 240, a warm
// off-white.
constexpr COLORREF kOperatorFillerColour = 0xF0FBFF;
// This doubles as the mark for "no probe colour found": FillProbeColumn starts from it and later
// compares against it to decide whether a text colour is set at all.
constexpr COLORREF kOperatorDisabledText = 0xA4A0A0;
constexpr UINT kOperatorProbeCorner = 399;
constexpr UINT kOperatorProbeLabel = 33886;
constexpr UINT kOperatorReferenceProbeLabel = 33995;
constexpr UINT kOperatorMaximumHeader = 33606;
constexpr UINT kOperatorMaximumTimeHeader = 33607;
constexpr UINT kOperatorMinimumHeader = 33608;
constexpr UINT kOperatorMinimumTimeHeader = 33609;
constexpr UINT kOperatorF0LimitTip = 33719;
constexpr UINT kOperatorMeanHeader = 33612;
constexpr UINT kOperatorPeakDifferenceHeader = 33655;
constexpr UINT kOperatorPeakDifferenceTimeHeader = 33656;
constexpr UINT kOperatorF0Header = 33501;
constexpr UINT kOperatorLargestDifferenceHeader = 24096;
constexpr UINT kOperatorLargestDifferenceTimeHeader = 24097;
constexpr UINT kOperatorMeanDifferenceHeader = 24098;
constexpr UINT kOperatorReductionsHeader = 33502;
constexpr UINT kOperatorPuHeader = 33903;
constexpr UINT kOperatorCookValueHeader = 24077;
constexpr UINT kOperatorCookF0RatioHeader = 24079;
constexpr UINT kOperatorCookPuRatioHeader = 24092;
constexpr UINT kOperatorRiseTimeHeader = 33613;
constexpr UINT kOperatorFallTimeHeader = 33615;
constexpr UINT kOperatorRisingSlopeHeader = 33626;
constexpr UINT kOperatorRiseTimeOfHeader = 33627;
constexpr UINT kOperatorFallingSlopeHeader = 33628;
constexpr UINT kOperatorFallTimeOfHeader = 33629;
constexpr UINT kOperatorRangeTo = 33677;
constexpr UINT kOperatorScheduleHeader = 33972;
constexpr UINT kOperatorTimeAboveCureHeader = 33974;
constexpr UINT kOperatorValueHeader = 33975;
constexpr UINT kOperatorTimeAboveLevelHeader = 33709;
constexpr UINT kOperatorTimeBelowLevelHeader = 33710;
constexpr UINT kOperatorTimeReachedHeader = 33640;
// The limit itself is still shown: a cure value of 9999.0 reads "9999.00", while 10000 gives the
// formatter's invalid text.
constexpr double kOperatorLargestValueShown = 9999.0;
// The language's column width lists.
constexpr UINT kOperatorValueWidths = 33976;
constexpr UINT kOperatorF0Widths = 33503;
constexpr UINT kOperatorHumidityWidths = 33518;
constexpr UINT kOperatorRiseFallWidths = 33618;
constexpr UINT kOperatorMaximumWidths = 33587;
constexpr UINT kOperatorReflowSurveyWidths = 24099;
// Entry 0 of this list also sets the width of the probe column in FormatGrid, so changing the list
// touches the grid even when no level group is laid out.
constexpr UINT kOperatorLevelWidths = 33641;
constexpr UINT kOperatorSlopeWidths = 33632;
constexpr UINT kOperatorPeakWidths = 33654;
// A column the list gives no width (or none at all) keeps this one.
constexpr int kOperatorDefaultWidth = 85;
// Handed to GroupResults with type 19. Where the set has no analysis of this instance,
// GroupResults falls back to the set's first one.
constexpr int kHumidityInstance = 3;

// A header of the user's units: the pattern's %s filled in order.
CString OperatorGridHeader(UINT id, const char* fallback, const std::vector<CString>& parts)
{
    // The id's own text wins and the fallback serves only when it is empty, so both must take the
    // same parts in the same order. "Time above\n%s%s (%s)", for one, needs the level, the
    // temperature unit and the time unit.
    CString pattern = LoadWizardString(id);
    return FillWizardFormat(pattern.IsEmpty() ? CString(fallback) : pattern, parts);
}

// For texts with a single unit: Replace puts the same unit in place of each %s, so "Maximum (%s)"
// with "°C" becomes "Maximum (°C)". A text that mixes two units needs OperatorGridHeader.
CString OperatorGridText(UINT id, const char* fallback, const std::string& unit)
{
    CString text = LoadWizardString(id);
    if (text.IsEmpty())
        text = fallback;
    text.Replace("%s", unit.c_str());
    return text;
}

// Entry index of the list, or the default width where the list has none.
int OperatorColumnWidth(UINT list, int index)
{
    // The helper takes the index before the list, the reverse of this function. Both are integers,
    // so swapped arguments would still compile and quietly read another width.
    return GetResourceListWidth(index, list, kOperatorDefaultWidth);
}

// The list and entries whose widths the group's columns take, repeating per
// level, range, schedule or set.
std::vector<int> OperatorGroupWidths(const SOperatorResultsGroup& group, UINT& list)
{
    // The combined group must be caught before the switch. It also carries type 4, so it would
    // otherwise match the plain rise and fall case and take entry 2 instead of entry 5.
    if (group.kind == 1) {
        list = kOperatorRiseFallWidths;
        return {5};
    }
    // The number of entries is the length of the repeating pattern, so it must match the columns
    // one level, range, schedule or set takes up. A group narrower than its pattern, such as a
    // maximum group of two columns, uses just the first entries.
    switch (group.type) {
    case 2: list = kOperatorMaximumWidths; return {1, 2, 3, 4};
    case 3: list = kOperatorLevelWidths; return {1, 2};
    case 4: list = kOperatorRiseFallWidths; return {2};
    case 5: list = kOperatorSlopeWidths; return {1, 2, 3, 4};
    case 6: list = kOperatorPeakWidths; return {1, 2, 3};
    case 7: list = kOperatorValueWidths; return {0, 1, 2, 3};
    case 10: list = kOperatorF0Widths; return {1, 2};
    case 17: list = kOperatorReflowSurveyWidths; return {1, 2, 3};
    case 19: list = kOperatorHumidityWidths; return {0};
    // An empty pattern makes FormatGrid pass over the group, which leaves its columns at the width
    // they already have.
    default: list = 0; return {};
    }
}

} // namespace
} // namespace operator_mode_results_grid

// Switching is on from the start, so FillProbeColumn draws buttons. With it off, the same column
// would hold plain centred text.
COperatorModeWizardResultsGrid::COperatorModeWizardResultsGrid(QWidget* parent) : CResultsGrid(parent)
{
    // Column 0 holds the probes' buttons, which switch them.
    SetProbeSwitching(true);
}

// Leaves the grid with column 0 and the two header rows. The counts leave out row 0 and column 0,
// which is why zero columns and one row are asked for; SetupColumns sets the real size later.
void COperatorModeWizardResultsGrid::InitGrid()
{
    Initialize();
    ApplyOptionsGridFont(this, IDS_GRID_FACE_NAME, FALSE);
    SetColCount(0);
    SetRowCount(1);
}

// Works out the layout afresh and writes the headers, but no results. If the options, formatter,
// process file or recipe are missing, it returns before touching m_layout; a grid that was never
// laid out then stays unfilled, since FillResults stops on an empty list of groups.
void COperatorModeWizardResultsGrid::SetupColumns()
{
    using namespace operator_mode_results_grid;
    const COperatorModeWizardOptions* settings = GetOptions() != nullptr ? GetOptions()->GetOperatorModeWizardOptions() : nullptr;
    const CProcessFile* file = GetRun() != nullptr ? GetRun()->GetProcessFile() : nullptr;
    if (settings == nullptr || settings->GetAnalysisOptions() == nullptr || m_pFormatter == nullptr || file == nullptr
        || file->GetRecipe() == nullptr)
        return;
    m_nVariant = OperatorResultsVariant(GetOptions()->GetProductFamily());
    IOperatorRunServices* services = GetOperatorRunServices();
    std::vector<SOperatorResultsEntry> entries;
    // Each option carries three separate answers to the layout: whether the user switched it on,
    // whether the services allow it, and whether this run holds results for it.
    for (const CResultsSetOption& option : settings->GetAnalysisOptions()->GetOptions()) {
        SOperatorResultsEntry entry;
        entry.kind = option.m_kind;
        entry.category = option.m_category;
        entry.type = option.m_analysisType;
        entry.on = option.m_on != 0;
        // With no run services installed, an analysis counts as shown, so the services can only
        // take columns away.
        entry.shown = services == nullptr || services->IsAnalysisShown(entry.kind, entry.category, entry.type);
        entry.present = GetRun()->FindResultsSet(entry.kind, entry.category, entry.type) != nullptr;
        entries.push_back(entry);
    }
    SOperatorResultsCounts counts;
    const CRecipe* recipe = file->GetRecipe();
    // The casts double as the null check, because dynamic_cast of a null pointer gives null. A
    // recipe without these parameters leaves the count at its initial value. The type numbers 3,
    // 4, 7 and 10 are the same ones the groups carry later.
    if (const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(recipe->FindAnalysisParameters(3, 0)))
        counts.timeAtLevels = levels->GetLevelCount();
    if (const auto* ranges = dynamic_cast<const CRiseFallAnalysisParameters*>(recipe->FindAnalysisParameters(4, 0)))
        counts.riseFallRanges = ranges->GetRangeCount();
    if (const auto* cures = dynamic_cast<const CVantrelValueAnalysisParameters*>(recipe->FindAnalysisParameters(7, 0)))
        counts.cureSchedules = cures->GetCureScheduleCount();
    if (const auto* lethality = dynamic_cast<const CF0AnalysisParameters*>(recipe->FindAnalysisParameters(10, 0)))
        counts.f0Sets = lethality->GetLethalityParametersCount();
    // These ranges may come from the food recipe or from the run's chill analysis. The headers ask
    // the same method again, so the number of columns and the header texts rest on one source.
    if (const CRiseFallAnalysisParameters* chilling = CombinedRiseFallParameters())
        counts.combinedRiseFallRanges = chilling->GetRangeCount();
    counts.f0CookValue = GetOptions()->GetShowF0CookValue() != 0;
    // One probe of measurement type 3 is enough. Whether it is switched on is not asked, so
    // switching probes off does not change this flag.
    for (int p = 0; p < GetRun()->GetProbeCount(); ++p)
        if (const CProbeResult* probe = GetRun()->GetProbeResult(p); probe != nullptr && probe->GetMeasurementType() == 3)
            counts.humidityProbes = true;
    // The sizes, headers, separators and widths below are all read from m_layout, so it has to be
    // in place before any of them.
    m_layout = LayOutOperatorResults(entries, counts, m_nVariant);

    const int probes = GetRun()->GetProbeCount();
    // columnCount includes column 0, while the grid's own count does not. A columnCount of 8 gives
    // SetColCount(7), that is columns 0 to 7.
    SetColCount(static_cast<ROWCOL>(m_layout.columnCount - 1));
    // One more than the probes, for header row 1; row 0 is not counted. Four probes give a count
    // of 5: rows 0 and 1 are headers and rows 2 to 5 belong to the probes.
    SetRowCount(static_cast<ROWCOL>(probes + 1));
    SetValueRange(CGXRange(0, 0), LoadWizardString(kOperatorProbeCorner));
    // The arguments run top, left, bottom, right, so the corner text spans both header rows of the
    // probe column.
    SetCoveredCellsRowCol(0, 0, 1, 0);
    const std::string temperature = m_pFormatter->GetTemperatureUnitText();
    const std::string time = TimeUnitLabel(*m_pFormatter);
    for (const SOperatorResultsGroup& group : m_layout.groups) {
        if (group.kind == 1) {
            SetupCombinedRiseFallHeaders(group);
            continue;
        }
        // These types have headers that depend on the recipe or need units of their own. Maximum
        // and minimum and the peak difference are handled below, and a group of another type ends
        // up with blank headers.
        if (group.kind == 0 && (group.type == 7 || group.type == 3 || group.type == 19 || group.type == 4 ||
                                group.type == 5 || group.type == 10 || group.type == 17)) {
            SetupGroupHeaders(group, *recipe);
            continue;
        }
        std::vector<CString> headers;
        if (group.kind == 0 && group.type == 2) {
            headers = {OperatorGridText(kOperatorMaximumHeader, "Maximum (%s)", temperature),
                       OperatorGridText(kOperatorMaximumTimeHeader, "Time of Maximum (%s)", time)};
            // Minimum columns exist only in the four-column form. FillMaximumMinimum makes the
            // same test, so the two must change together.
            if (group.columns == 4) {
                headers.push_back(OperatorGridText(kOperatorMinimumHeader, "Minimum (%s)", temperature));
                headers.push_back(OperatorGridText(kOperatorMinimumTimeHeader, "Time of Minimum (%s)", time));
            }
        } else if (group.kind == 0 && group.type == 6) {
            // The range of the probes' peaks goes unnamed.
            headers = {CString(), OperatorGridText(kOperatorPeakDifferenceHeader, "Peak difference\n(%s)", temperature),
                       OperatorGridText(kOperatorPeakDifferenceTimeHeader, "Time of difference\n(%s)", time)};
        }
        // Columns past the prepared texts get an empty header, which also overwrites what an
        // earlier layout left there. Each header is merged over rows 0 and 1.
        for (int c = 0; c < group.columns; ++c) {
            const ROWCOL column = static_cast<ROWCOL>(group.firstColumn + c);
            SetValueRange(CGXRange(0, column), c < static_cast<int>(headers.size()) ? headers[static_cast<size_t>(c)]
                                                                                  : CString());
            SetCoveredCellsRowCol(0, column, 1, column);
        }
    }
    // A separator is one merged, disabled strip from row 0 to the last probe's row, so it can be
    // neither clicked into nor edited.
    for (int separator : m_layout.separators) {
        const ROWCOL column = static_cast<ROWCOL>(separator);
        MakeSeparatorColumn(column);
        SetStyleRange(CGXRange(0, column, static_cast<ROWCOL>(probes + 1), column),
                      CGXStyle().SetReadOnly(TRUE).SetEnabled(FALSE));
        SetCoveredCellsRowCol(0, column, static_cast<ROWCOL>(probes + 1), column);
        // FormatGrid runs afterwards but sets widths only for column 0 and the groups' columns, so
        // a separator keeps this width as long as it lies outside the groups.
        SetColWidth(static_cast<int>(separator), 3);
    }
    FormatGrid();
}

// Applies widths, row heights and the read-only state. It relies on the current m_layout, so
// SetupColumns calls it last; without groups only the probe column gets a width.
void COperatorModeWizardResultsGrid::FormatGrid()
{
    using namespace operator_mode_results_grid;
    SetColWidth(0, OperatorColumnWidth(kOperatorLevelWidths, 0));
    for (const SOperatorResultsGroup& group : m_layout.groups) {
        UINT list = 0;
        const std::vector<int> entries = OperatorGroupWidths(group, list);
        // The widths repeat per level, range, schedule or set; the
        // lethality sets' cook value columns follow the sets' pattern.
        for (int c = 0; c < group.columns && !entries.empty(); ++c) {
            // The remainder repeats the pattern along the group. With the four entries of a cure
            // schedule, column 5 of the group takes entry 1 again. With the two entries of the
            // lethality sets, column 4, the first one after two sets, takes entry 1.
            const int entry = entries[static_cast<size_t>(c) % entries.size()];
            SetColWidth(static_cast<int>(group.firstColumn + c), OperatorColumnWidth(list, entry));
        }
    }
    // Row 0 holds the short names and ranges; row 1 is taller because many of its texts break over
    // two lines.
    SetRowHeight(0, 15);
    SetRowHeight(1, 35);
    SetStyleRange(CGXRange().SetTable(), CGXStyle().SetReadOnly(TRUE));
    EnableCellSelection(FALSE);
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
}

// Pass true when the run, the recipe or the options may have changed, and false when only the
// probes' state or the values did. A false call keeps the columns as they are and just writes the
// cells again.
void COperatorModeWizardResultsGrid::FillResults(bool rebuildColumns)
{
    if (rebuildColumns)
        SetupColumns();
    // The fillers use the run and mostly the formatter without testing them, so this check is what
    // lets them do so. It also stops before the probe column when no group was laid out.
    if (GetRun() == nullptr || m_pFormatter == nullptr || m_layout.groups.empty())
        return;
    // Sets the look of the result cells as well as the names: the cells of a probe that is off are
    // tinted and disabled here. Most fillers then pass over that probe, so its cells keep the text
    // they had.
    FillProbeColumn();
    // This chain has to know the same kinds and types as SetupColumns. A group it does not
    // recognise gets the invalid text in each cell instead of staying blank.
    for (const SOperatorResultsGroup& group : m_layout.groups) {
        if (group.kind == 0 && group.type == 2)
            FillMaximumMinimum(group);
        else if (group.kind == 0 && group.type == 7)
            FillValue(group);
        else if (group.kind == 0 && group.type == 3)
            FillTimeAtMeasurement(group);
        else if (group.kind == 0 && group.type == 19)
            FillHumidity(group);
        else if (group.kind == 0 && group.type == 4)
            FillRiseFall(group);
        else if (group.kind == 0 && group.type == 5)
            FillSlope(group);
        else if (group.kind == 0 && group.type == 10)
            FillF0(group);
        else if (group.kind == 0 && group.type == 17)
            FillReflowSurvey(group);
        else if (group.kind == 0 && group.type == 6)
            FillPeakDifference(group);
        else if (group.kind == 1 && group.category == 3 && group.type == 4)
            FillCombinedRiseFall(group);
        else
            FillInvalid(group);
    }
    // Runs to GetRowCount() inclusive because that count leaves out row 0. Column 0 is left alone,
    // so the probe names keep their own alignment.
    for (int row = kHeaderRows; row <= GetRowCount(); ++row)
        for (int column = 1; column < m_layout.columnCount; ++column)
            SetStyleRange(CGXRange(row, static_cast<ROWCOL>(column)), CGXStyle().SetHorizontalAlignment(GX_RIGHT));
}

// The right button singles a probe out and the left one switches it. Returns 0 when the base class
// did not take the click as one on a probe's button, which tells the caller to pass it on.
int COperatorModeWizardResultsGrid::OnProbeButtonClick(ROWCOL row, ROWCOL column, bool right)
{
    if (!(right ? OnProbeButtonSolo(row, column) : OnProbeButtonClicked(row, column)))
        return 0;
    // An owner that sets the callback takes over the refresh: the grid does not fill itself then,
    // so the callback must see to it. Without one, only the cells are written again, since
    // switching probes here does not lay out new columns.
    if (m_probesChanged)
        m_probesChanged();
    else
        FillResults(false);
    return 1;
}

BOOL COperatorModeWizardResultsGrid::OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt)
{
    // A click that worked a probe's button ends here; any other goes to the base class for its
    // normal handling.
    if (OnProbeButtonClick(row, col, false))
        return TRUE;
    return CResultsGrid::OnLButtonClickedRowCol(row, col, flags, pt);
}

BOOL COperatorModeWizardResultsGrid::OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt)
{
    if (OnProbeButtonClick(row, col, true))
        return TRUE;
    return CResultsGrid::OnRButtonClickedRowCol(row, col, flags, pt);
}

void COperatorModeWizardResultsGrid::FillProbeColumn()
{
    using namespace operator_mode_results_grid;
    // The probe's index fixes its row. A missing probe leaves its row unwritten but does not move
    // the later ones up, which the fillers count on when they work out rows from the same index.
    for (int p = 0; p < GetRun()->GetProbeCount(); ++p) {
        const CProbeResult* probe = GetRun()->GetProbeResult(p);
        if (probe == nullptr)
            continue;
        // "#3 (°C)": the reference probe by its name, any other by its
        // number, with the unit of what it measures.
        CString text;
        if (probe->IsProbeTypeCode7()) {
            text = LoadWizardString(kOperatorReferenceProbeLabel);
        } else {
            CString label = LoadWizardString(kOperatorProbeLabel);
            if (label.IsEmpty())
                label = "#%1";
            // The fallback uses %1 and not the %s of the headers. Probe number 3 becomes "#3".
            text = FillWizardFormat(label, {CString(std::to_string(probe->GetProbeNumber()).c_str())});
        }
        // The unit follows what the probe measures, so rows of one grid can differ. A quantity
        // without a unit text gets no brackets.
        const std::string unit = m_pFormatter->GetQuantityUnitText(probe->GetMeasurementType());
        if (!unit.empty())
            text += CString(" (") + unit.c_str() + ")";
        const ROWCOL row = static_cast<ROWCOL>(p + kHeaderRows);
        // The probe's colour of the graph; a probe switched off is greyed
        // and its results stand on the filler colour, not to be read.
        COLORREF colour = kOperatorDisabledText;
        // Only a probe that is on takes its own colour. One that is on while the options offer no
        // colours still holds the grey here, which the plain-text branch below recognises.
        if (probe->IsEnabled())
            if (CProbeColors* colours = GetOptions() != nullptr ? GetOptions()->GetProbeColors() : nullptr)
                colour = colours->GetProbeColour(p, -1);
        if (GetProbeSwitching()) {
            // Its button, up while the probe is on.
            MakeCellAProbeButton(row, 0, text.GetString(), p, probe->IsEnabled() ? GX_PROBE_ON : GX_PROBE_OFF, colour);
        } else {
            CGXStyle style;
            style.SetValue(text).SetHorizontalAlignment(GX_CENTER);
            // A probe that is off gets the grey on purpose. One that is on but has no colour of
            // its own keeps the grid's normal text colour, so it does not look switched off.
            if (!probe->IsEnabled() || colour != kOperatorDisabledText)
                style.SetTextColor(colour);
            SetStyleRange(CGXRange(row, 0), style);
        }
        for (const SOperatorResultsGroup& group : m_layout.groups) {
            const CGXRange cells(row, static_cast<ROWCOL>(group.firstColumn), row,
                                 static_cast<ROWCOL>(group.firstColumn + group.columns - 1));
            // With gxExclude the attributes named in the style are taken out of the cells instead
            // of being set. Without that branch, a probe switched on again would keep the tint and
            // stay disabled.
            if (!probe->IsEnabled())
                SetStyleRange(cells, CGXStyle().SetInterior(kOperatorFillerColour).SetEnabled(FALSE));
            else
                SetStyleRange(cells, CGXStyle().SetInterior(kOperatorFillerColour).SetEnabled(FALSE), gxExclude);
        }
        // The probe's own label, when it has one, as the name's tip.
        const CString label = probe->GetLabel();
        // Tooltips are turned on for the grid only once a probe has a label to show.
        if (!label.IsEmpty())
            EnableGridTooltips(TRUE);
        // Called for an empty label too, with FALSE, so that a tip from a label since removed does
        // not stay behind.
        SetCellTooltip(static_cast<DWORD>(row), 0, label.IsEmpty() ? FALSE : TRUE, label.GetString());
    }
}

// Common way to write a result cell: first the text, then the alarm state. The state goes along
// with each write, false as well as true, so a caller must give it even for invalid or empty
// texts.
void COperatorModeWizardResultsGrid::SetCell(int row, int column, const CString& text, bool alarm)
{
    const ROWCOL r = static_cast<ROWCOL>(row);
    const ROWCOL c = static_cast<ROWCOL>(column);
    SetStyleRange(CGXRange(r, c), CGXStyle().SetValue(text));
    SetCellPassFail(r, c, alarm);
}

// Writes a time in minutes with two decimals and returns 1, or returns 0 with the invalid text
// when IsShownOperatorF0Time refuses the value. FillF0 uses the 0 to leave out ratios that would
// rest on a time the operator cannot see.
int COperatorModeWizardResultsGrid::SetF0TimeCell(int row, int column, double minutes, bool alarm)
{
    if (m_pFormatter == nullptr)
        return 0;
    if (IsShownOperatorF0Time(minutes)) {
        CString text;
        text.Format("%.2f", minutes);
        SetCell(row, column, text, alarm);
        // Takes away the limit tip that an earlier fill may have put on this cell when its value
        // was out of range.
        SetCellTooltip(static_cast<DWORD>(row), static_cast<DWORD>(column), FALSE, "");
        return 1;
    }
    // The alarm argument plays no part on this path: the cell shows no value, so it is written
    // without an alarm.
    SetCell(row, column, CString(m_pFormatter->GetInvalidValueText().c_str()), false);
    CString tip = LoadWizardString(operator_mode_results_grid::kOperatorF0LimitTip);
    if (tip.IsEmpty())
        tip = "Shown up to";
    CString limit;
    // The tip tells why no number is shown: the loaded text, or "Shown up to", followed by the
    // limit without decimals.
    limit.Format("%s %.0f", tip.GetString(), kOperatorF0TimeLimit);
    EnableGridTooltips(TRUE);
    SetCellTooltip(static_cast<DWORD>(row), static_cast<DWORD>(column), TRUE, limit.GetString());
    return 0;
}

// Covers each probe's row, also of those switched off, unlike most of the other fillers.
void COperatorModeWizardResultsGrid::FillInvalid(const SOperatorResultsGroup& group)
{
    for (int p = 0; p < GetRun()->GetProbeCount(); ++p)
        SetInvalidRow(p + kHeaderRows, group);
}

// Writes the group's whole width in one row and clears any alarm there, so no value of an earlier
// fill is left standing among the invalid texts.
void COperatorModeWizardResultsGrid::SetInvalidRow(int row, const SOperatorResultsGroup& group)
{
    const CString invalid(m_pFormatter->GetInvalidValueText().c_str());
    for (int c = 0; c < group.columns; ++c)
        SetCell(row, group.firstColumn + c, invalid, false);
}

// This analysis gives one result for the whole run, not one per probe. Each column is therefore
// merged over all probe rows and its value is written into the top one.
void COperatorModeWizardResultsGrid::FillPeakDifference(const SOperatorResultsGroup& group)
{
    CAnalysisResults* results = GroupResults(6);
    const auto* result = results != nullptr ? dynamic_cast<const CPeakDifferenceResult*>(results->GetResult(0)) : nullptr;
    const int probes = GetRun()->GetProbeCount();
    // Without probes the last row would lie above the first and there would be nothing to merge.
    if (probes <= 0)
        return;
    const ROWCOL last = static_cast<ROWCOL>(probes + kHeaderRows - 1);
    for (int c = 0; c < group.columns; ++c) {
        const ROWCOL column = static_cast<ROWCOL>(group.firstColumn + c);
        SetCoveredCellsRowCol(kHeaderRows, column, last, column);
    }
    const CString invalid(m_pFormatter->GetInvalidValueText().c_str());
    if (result == nullptr || !result->IsValid()) {
        for (int c = 0; c < group.columns; ++c)
            SetCell(kHeaderRows, group.firstColumn + c, invalid, false);
        return;
    }
    const unsigned flags = result->GetAlarmFlags();
    // A bar from the coolest probe's row to the hottest one's, labelled
    // with both peaks in the user's unit.
    const bool fahrenheit = m_pFormatter->GetTemperatureUnit() == 1;
    auto shown = [&](double celsius) { return fahrenheit ? celsius * 9.0 / 5.0 + 32.0 : celsius; };
    SetCell(kHeaderRows, group.firstColumn, CString(), false);
    // The positions in the bar count from 1, so the first probe, at index 0, is given as 1. The
    // cell's text was emptied just before, which leaves only the bar and its two labels.
    MakeCellARange(static_cast<DWORD>(kHeaderRows), static_cast<DWORD>(group.firstColumn),
                   GetRun()->FindProbeIndex(result->GetMinimumProbe()) + 1, shown(result->GetMinimumValue()),
                   GetRun()->FindProbeIndex(result->GetMaximumProbe()) + 1, shown(result->GetMaximumValue()),
                   static_cast<WORD>(m_pFormatter->GetTemperatureDecimals()));
    // A valid result can still lack its difference or its time. Such a cell stays empty, while a
    // missing or invalid result shows the invalid text in each column.
    SetCell(kHeaderRows, group.firstColumn + 1,
            IsUnsetSample(result->GetPeakDifference())
                ? CString()
                : CString(m_pFormatter->FormatTemperatureDifference(result->GetPeakDifference(), true).c_str()),
            (flags & CPeakDifferenceAnalysisResults::alarmDifferenceAbove) != 0);
    SetCell(kHeaderRows, group.firstColumn + 2,
            IsTimeNotSet(result->GetTime().GetMilliseconds())
                ? CString()
                : CString(m_pFormatter->FormatTime(result->GetTime()).c_str()),
            (flags & (CPeakDifferenceAnalysisResults::alarmTimeLater | CPeakDifferenceAnalysisResults::alarmTimeEarlier))
                != 0);
}

void COperatorModeWizardResultsGrid::FillMaximumMinimum(const SOperatorResultsGroup& group)
{
    CAnalysisResults* results = GroupResults(2);
    // The duration and the first start let FormatRunTime express the time of a peak in relation to
    // the run.
    const long long duration = GetRun()->GetRunDuration().GetMilliseconds();
    const long long first = GetRun()->GetFirstStartTime().GetMilliseconds();
    for (int p = 0; p < GetRun()->GetProbeCount(); ++p) {
        const CProbeResult* probe = GetRun()->GetProbeResult(p);
        if (probe == nullptr || !probe->IsEnabled())
            continue;
        const int row = p + kHeaderRows;
        const auto* result =
            results != nullptr ? dynamic_cast<const CMaximumMinimumResult*>(results->GetResult(TypeIndex(p))) : nullptr;
        // The type test matters because TypeIndex counts within a probe's own type. With probes of
        // types 0, 3 and 0, the middle one has index 0, which is the first temperature probe's
        // row, and without the test it would show that probe's maximum.
        if (result == nullptr || !result->IsValid() || probe->GetMeasurementType() != 0) {
            SetInvalidRow(row, group);
            continue;
        }
        auto runTime = [&](const CMilliseconds& at) {
            return CString(
                m_pFormatter->FormatRunTime(GetRun()->GetStartDateTime(), first, duration, at.GetMilliseconds(), false, 0)
                    .c_str());
        };
        const unsigned flags = result->GetAlarmFlags();
        // Bit 1 or bit 256 marks the maximum and bit 2 the minimum; the times carry no alarm.
        // Flags of 258, which is 256 + 2, mark both. In the two-column form the minimum's alarm
        // has no cell to appear in.
        SetCell(row, group.firstColumn, CString(m_pFormatter->FormatTemperature(result->GetMaximum(), true).c_str()),
                (flags & (1u | 256u)) != 0);
        SetCell(row, group.firstColumn + 1, runTime(result->GetTimeOfMaximum()), false);
        if (group.columns == 4) {
            SetCell(row, group.firstColumn + 2,
                    CString(m_pFormatter->FormatTemperature(result->GetMinimum(), true).c_str()), (flags & 2u) != 0);
            SetCell(row, group.firstColumn + 3, runTime(result->GetTimeOfMinimum()), false);
        }
    }
}

// Finds the results of a plain analysis, that is in kind 0 and category 0. If the set lacks the
// type and instance asked for, its first analysis is taken, so the object may be of another class:
// callers must cast it dynamically and be ready for null.
CAnalysisResults* COperatorModeWizardResultsGrid::GroupResults(int type, int instance) const
{
    const CResultsSet* set = GetRun() != nullptr ? GetRun()->FindResultsSet(0, 0, type) : nullptr;
    const CAnalysis* analysis = set != nullptr ? set->FindAnalysis(type, instance) : nullptr;
    if (analysis == nullptr && set != nullptr && set->GetAnalysisCount() > 0)
        analysis = set->GetAnalysis(0);
    return analysis != nullptr ? analysis->GetResults() : nullptr;
}

// Writes both header rows of a group whose headers come from the recipe or from special units.
// Each block ends with a return, and whatever type is left is treated as time at a level, so only
// the types listed in SetupColumns may be passed in.
void COperatorModeWizardResultsGrid::SetupGroupHeaders(const SOperatorResultsGroup& group, const CRecipe& recipe)
{
    using namespace operator_mode_results_grid;
    const CString temperatureUnit(m_pFormatter->GetTemperatureUnitText().c_str());
    const CString timeUnit(TimeUnitLabel(*m_pFormatter).c_str());
    // Writes into row 1 only, below a name or range that stands in row 0. Headers without such an
    // upper part are merged over both rows instead.
    auto header = [this](int column, const CString& text) {
        SetValueRange(CGXRange(1, static_cast<ROWCOL>(column)), text);
    };
    auto temperature = [this](double celsius) { return CString(m_pFormatter->FormatTemperature(celsius).c_str()); };
    if (group.type == 7) {
        // Per cure schedule: its name over its four columns, then the time
        // above each of its temperatures, the third first, and the value.
        const auto* cures = dynamic_cast<const CVantrelValueAnalysisParameters*>(recipe.FindAnalysisParameters(7, 0));
        // Four columns per schedule: schedule 1 starts at the group's first column and schedule 2
        // four further on. A schedule the recipe cannot give still gets its number and the value
        // header, but no temperatures.
        for (int k = 0; cures != nullptr && 4 * k < group.columns; ++k) {
            const CCureSchedule* schedule = cures->GetCureSchedule(k);
            const int first = group.firstColumn + 4 * k;
            CString name;
            // The pattern passes through the header helper with no parts and must come out with
            // its %d, which is filled here. The number shown counts from 1, so k = 0 reads
            // "Schedule 1".
            name.Format(OperatorGridHeader(kOperatorScheduleHeader, "Schedule %d", {}).GetString(), k + 1);
            SetValueRange(CGXRange(0, static_cast<ROWCOL>(first)), name);
            SetCoveredCellsRowCol(0, static_cast<ROWCOL>(first), 0, static_cast<ROWCOL>(first + 3));
            if (schedule != nullptr) {
                // The order third, second, first must match the times in FillValue, which writes
                // the times above low, mid and high. Reordering one alone would put times under
                // the wrong temperatures.
                const double levels[3] = {schedule->GetTemperature3().GetCelsius(),
                                          schedule->GetTemperature2().GetCelsius(),
                                          schedule->GetTemperature1().GetCelsius()};
                for (int i = 0; i < 3; ++i)
                    header(first + i, OperatorGridHeader(kOperatorTimeAboveCureHeader, "Time above\n%s%s (%s)",
                                                         {temperature(levels[i]), temperatureUnit, timeUnit}));
            }
            header(first + 3, OperatorGridHeader(kOperatorValueHeader, "Value", {}));
        }
        return;
    }
    if (group.type == 5) {
        const CString slopeUnit(m_pFormatter->GetSlopeUnitText().c_str());
        const std::vector<CString> headers = {
            OperatorGridHeader(kOperatorRisingSlopeHeader, "Max. rising slope\n(%s/%s)", {temperatureUnit, slopeUnit}),
            OperatorGridHeader(kOperatorRiseTimeOfHeader, "Time of rise\n(%s)", {timeUnit}),
            OperatorGridHeader(kOperatorFallingSlopeHeader, "Max. falling slope\n(%s/%s)", {temperatureUnit, slopeUnit}),
            OperatorGridHeader(kOperatorFallTimeOfHeader, "Time of fall\n(%s)", {timeUnit})};
        // The two-column form shows the rising slope only. The limit of 4 keeps the index inside
        // the list of headers.
        for (int c = 0; c < group.columns && c < 4; ++c) {
            const ROWCOL column = static_cast<ROWCOL>(group.firstColumn + c);
            SetValueRange(CGXRange(0, column), headers[static_cast<size_t>(c)]);
            SetCoveredCellsRowCol(0, column, 1, column);
        }
        return;
    }
    if (group.type == 4) {
        // Per range: the range over its rise time.
        const auto* ranges = dynamic_cast<const CRiseFallAnalysisParameters*>(recipe.FindAnalysisParameters(4, 0));
        // Bounded by the layout and by the recipe, so a recipe with fewer ranges than the group
        // has columns is not read past its end.
        for (int k = 0; ranges != nullptr && k < group.columns && k < ranges->GetRangeCount(); ++k) {
            const CRiseFallRange* range = ranges->GetRange(k);
            const int column = group.firstColumn + k;
            if (range != nullptr) {
                const CString to = OperatorGridHeader(kOperatorRangeTo, "to", {});
                // Low end first, since this is a rise: 50 and 200 read "(50 to 200°C)" where the
                // formatter gives no decimals. The combined group turns the order round.
                SetValueRange(CGXRange(0, static_cast<ROWCOL>(column)),
                              "(" + temperature(range->GetLow()) + " " + to + " " +
                                  temperature(range->GetHigh()) + temperatureUnit + ")");
                SetStyleRange(CGXRange(0, static_cast<ROWCOL>(column)), CGXStyle().SetHorizontalAlignment(GX_CENTER));
            }
            header(column, OperatorGridHeader(kOperatorRiseTimeHeader, "Rise time\n(%s)", {timeUnit}));
        }
        return;
    }
    if (group.type == 17) {
        const std::vector<CString> headers = {
            OperatorGridHeader(kOperatorLargestDifferenceHeader, "Largest\ndifference\n(%s)", {temperatureUnit}),
            OperatorGridHeader(kOperatorLargestDifferenceTimeHeader, "Time of largest\ndifference\n(%s)", {timeUnit}),
            OperatorGridHeader(kOperatorMeanDifferenceHeader, "Mean\ndifference\n(%s)", {temperatureUnit})};
        for (int c = 0; c < group.columns && c < 3; ++c) {
            const ROWCOL column = static_cast<ROWCOL>(group.firstColumn + c);
            SetValueRange(CGXRange(0, column), headers[static_cast<size_t>(c)]);
            SetCoveredCellsRowCol(0, column, 1, column);
        }
        return;
    }
    if (group.type == 10) {
        // Per lethality set: its number and name over its F time and its
        // decimal reductions.
        const auto* lethality = dynamic_cast<const CF0AnalysisParameters*>(recipe.FindAnalysisParameters(10, 0));
        // The heading names minutes whatever time unit the user has chosen, because FillF0 divides
        // milliseconds by 60000. Both places must keep to the same unit.
        const CString minutes(m_pFormatter->GetTimeUnitName(true, 2, true).c_str());
        // The test 2 * k + 1 < columns makes sure that both columns of the pair exist. In a group
        // of three columns, set 0 passes with 1 < 3 and set 1 stops with 3 < 3.
        for (int k = 0; lethality != nullptr && 2 * k + 1 < group.columns && k < lethality->GetLethalityParametersCount();
             ++k) {
            const CLethalityParameters* set = lethality->GetLethalityParameters(k);
            const int first = group.firstColumn + 2 * k;
            CString name;
            // The full name is also given as a tip, since a long one may not fit over two narrow
            // columns.
            name.Format("#%d. %s", k + 1, set != nullptr ? set->m_strName.GetString() : "");
            SetValueRange(CGXRange(0, static_cast<ROWCOL>(first)), name);
            SetCoveredCellsRowCol(0, static_cast<ROWCOL>(first), 0, static_cast<ROWCOL>(first + 1));
            EnableGridTooltips(TRUE);
            SetCellTooltip(0, static_cast<DWORD>(first), TRUE, name.GetString());
            // This option only exchanges the heading. FillF0 does not look at it and writes the
            // same numbers either way.
            const bool pasteurising = GetOptions() != nullptr && GetOptions()->GetShowPuForFo() != 0;
            header(first, pasteurising ? OperatorGridHeader(kOperatorPuHeader, "PU\n(%s)", {minutes})
                                       : OperatorGridHeader(kOperatorF0Header, "F0\n(%s)", {minutes}));
            header(first + 1, OperatorGridHeader(kOperatorReductionsHeader, "Decimal\nreductions", {}));
        }
        // The cook value: the combined parameters' name over its time and
        // its ratio to each set's F time.
        const int sets = F0SetCount(group);
        // Columns beyond the sets' pairs are what shows that the cook value was laid out. With two
        // sets, offsets 0 to 3 are the pairs, offset 4 is the cook value and offsets 5 and 6 are
        // its ratios.
        if (group.columns <= 2 * sets)
            return;
        const auto* cook = dynamic_cast<const CF0AnalysisParameters*>(
            recipe.FindAnalysisParameters(CF0AnalysisParameters::kCookValueTypeCode, 0));
        const int first = group.firstColumn + 2 * sets;
        SetValueRange(CGXRange(0, static_cast<ROWCOL>(first)), cook != nullptr ? cook->GetLethalityName(0) : CString());
        // The name spans the cook value's column and one ratio column per set, sets + 1 columns in
        // all.
        SetCoveredCellsRowCol(0, static_cast<ROWCOL>(first), 0, static_cast<ROWCOL>(first + sets));
        header(first, OperatorGridHeader(kOperatorCookValueHeader, "C0\n(%s)", {minutes}));
        const bool pasteurising = GetOptions() != nullptr && GetOptions()->GetShowPuForFo() != 0;
        CString ratio = LoadWizardString(pasteurising ? kOperatorCookPuRatioHeader : kOperatorCookF0RatioHeader);
        if (ratio.IsEmpty())
            ratio = pasteurising ? "C0 / PU" : "C0 / F0";
        // The number ties the ratio to the set of the same number in the pairs to the left, as in
        // "#2. C0 / F0".
        for (int k = 0; k < sets; ++k) {
            CString name;
            name.Format("#%d. %s", k + 1, ratio.GetString());
            header(first + 1 + k, name);
        }
        return;
    }
    if (group.type == 19) {
        const std::string unit = m_pFormatter->GetHumidityUnitText();
        // The order maximum, mean, minimum is repeated in FillHumidity. The first and last ids are
        // shared with the temperature headers, so a change to those strings shows in both groups.
        const UINT ids[3] = {kOperatorMaximumHeader, kOperatorMeanHeader, kOperatorMinimumHeader};
        const char* fallbacks[3] = {"Maximum\n(%s)", "Mean\n(%s)", "Minimum\n(%s)"};
        for (int c = 0; c < 3 && c < group.columns; ++c) {
            const ROWCOL column = static_cast<ROWCOL>(group.firstColumn + c);
            SetValueRange(CGXRange(0, column), OperatorGridText(ids[c], fallbacks[c], unit));
            SetCoveredCellsRowCol(0, column, 1, column);
        }
        return;
    }
    // Per level: the time counted above (or below) it and when it was
    // reached.
    const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(recipe.FindAnalysisParameters(3, 0));
    // Only the time at a level is left here, two columns for each level. Both the layout and the
    // recipe's count limit the loop.
    for (int k = 0; levels != nullptr && 2 * k < group.columns && k < levels->GetLevelCount(); ++k) {
        const int first = group.firstColumn + 2 * k;
        const CString level = temperature(levels->GetLevel(k));
        // The direction changes the wording alone: FillTimeAtMeasurement writes the same counted
        // time for either, and its alarm mask covers both directions.
        const bool above = levels->IsLevelAbove(k) != 0;
        header(first, OperatorGridHeader(above ? kOperatorTimeAboveLevelHeader : kOperatorTimeBelowLevelHeader,
                                         above ? "Time above\n%s%s (%s)" : "Time below\n%s%s (%s)",
                                         {level, temperatureUnit, timeUnit}));
        header(first + 1, OperatorGridHeader(kOperatorTimeReachedHeader, "Time reached\n%s%s (%s)",
                                             {level, temperatureUnit, timeUnit}));
    }
}

void COperatorModeWizardResultsGrid::FillValue(const SOperatorResultsGroup& group)
{
    using namespace operator_mode_results_grid;
    const auto* results = dynamic_cast<const CVantrelValueAnalysisResults*>(GroupResults(7));
    const CString invalid(m_pFormatter->GetInvalidValueText().c_str());
    // The peak's upper limit has no column of its own, so its alarm is shown on the value along
    // with the value's two limits. The three times are written without alarms.
    const unsigned valueAlarms = CVantrelValueAnalysisResults::alarmValueAbove |
                                 CVantrelValueAnalysisResults::alarmValueBelow |
                                 CVantrelValueAnalysisResults::alarmPeakAboveUpperLimit;
    for (int p = 0; p < GetRun()->GetProbeCount(); ++p) {
        const CProbeResult* probe = GetRun()->GetProbeResult(p);
        if (probe == nullptr || !probe->IsEnabled())
            continue;
        const int row = p + kHeaderRows;
        for (int k = 0; 4 * k < group.columns; ++k) {
            const int first = group.firstColumn + 4 * k;
            // The last index picks the schedule, and a missing result affects only that schedule's
            // four cells; the loop goes on to the next. Probes that do not measure type 0 get the
            // invalid text for each schedule.
            const CVantrelValueResult* result = results != nullptr && probe->GetMeasurementType() == 0
                                                    ? results->GetResultAt(TypeIndex(p), 0, k)
                                                    : nullptr;
            if (result == nullptr || !result->IsValid()) {
                for (int c = 0; c < 4; ++c)
                    SetCell(row, first + c, invalid, false);
                continue;
            }
            // Above the third, the second and the first temperature, as
            // the headers name them.
            const CMilliseconds times[3] = {result->GetTimeAboveLow(), result->GetTimeAboveMid(),
                                            result->GetTimeAboveHigh()};
            for (int i = 0; i < 3; ++i)
                SetCell(row, first + i, CString(m_pFormatter->FormatTime(times[i]).c_str()), false);
            // A negative value is shown as 0, so -0.3 reads "0.00". A value that is not a number
            // passes through std::max unchanged, fails the comparison below and keeps the invalid
            // text.
            const double value = std::max(result->GetCureValue(), 0.0);
            CString text = invalid;
            if (value <= kOperatorLargestValueShown)
                text.Format("%.2f", value);
            SetCell(row, first + 3, text, (result->GetAlarmFlags() & valueAlarms) != 0);
        }
    }
}

void COperatorModeWizardResultsGrid::FillTimeAtMeasurement(const SOperatorResultsGroup& group)
{
    const auto* results = dynamic_cast<const CTimeAtMeasurementAnalysisResults*>(GroupResults(3));
    const CString invalid(m_pFormatter->GetInvalidValueText().c_str());
    // A level counts either above or below, yet all four flags are tested, so the direction need
    // not be looked up here.
    const unsigned timeAlarms = CTimeAtMeasurementAnalysisResults::alarmAboveTooLong |
                                CTimeAtMeasurementAnalysisResults::alarmAboveTooShort |
                                CTimeAtMeasurementAnalysisResults::alarmBelowTooLong |
                                CTimeAtMeasurementAnalysisResults::alarmBelowTooShort;
    const unsigned reachedAlarms =
        CTimeAtMeasurementAnalysisResults::alarmReachedTooLate | CTimeAtMeasurementAnalysisResults::alarmReachedTooEarly;
    for (int p = 0; p < GetRun()->GetProbeCount(); ++p) {
        const CProbeResult* probe = GetRun()->GetProbeResult(p);
        if (probe == nullptr || !probe->IsEnabled())
            continue;
        const int row = p + kHeaderRows;
        for (int k = 0; 2 * k < group.columns; ++k) {
            const int first = group.firstColumn + 2 * k;
            // The columns come from the recipe, the results from the run's analysis. The check
            // against GetLevelCount keeps a level the analysis does not hold from being read and
            // shows it as invalid.
            const CTimeAtMeasurementResult* result =
                results != nullptr && probe->GetMeasurementType() == 0 && k < results->GetLevelCount()
                    ? results->GetResult(TypeIndex(p), k, 0)
                    : nullptr;
            if (result == nullptr || !result->IsValid()) {
                SetCell(row, first, invalid, false);
                SetCell(row, first + 1, invalid, false);
                continue;
            }
            const unsigned flags = result->GetAlarmFlags();
            SetCell(row, first, CString(m_pFormatter->FormatTime(result->GetTime()).c_str()), (flags & timeAlarms) != 0);
            SetCell(row, first + 1, CString(m_pFormatter->FormatTime(result->GetFirstTime()).c_str()),
                    (flags & reachedAlarms) != 0);
        }
    }
}

void COperatorModeWizardResultsGrid::FillHumidity(const SOperatorResultsGroup& group)
{
    using operator_mode_results_grid::kHumidityInstance;
    // The humidity analysis works on a copy of the run holding every probe
    // at its own index; its maximum/minimum there gives the three values.
    const auto* humidity = dynamic_cast<const CHumidityAnalysisResults*>(GroupResults(19, kHumidityInstance));
    // The values come from a maximum and minimum analysis kept inside the humidity results, not
    // from the run's own one. That is why a second cast is needed here.
    const auto* peaks = humidity != nullptr ? dynamic_cast<const CMaximumMinimumAnalysisResults*>(
                                                  humidity->GetMaximumMinimumAnalysis().GetResults())
                                            : nullptr;
    const CString invalid(m_pFormatter->GetInvalidValueText().c_str());
    // A dew point is a temperature and goes through the temperature formatter, which follows the
    // user's unit. The other humidity units are plain numbers with one decimal, so 45.26 reads
    // "45.3".
    const bool dewPoint = m_pFormatter->GetHumidityUnit() == 4;
    auto text = [&](double value) {
        if (dewPoint)
            return CString(m_pFormatter->FormatTemperature(value).c_str());
        if (!IsValidFiniteValue(value))
            return invalid;
        CString shown;
        // Format writes the number first; LocalizeDecimalPoints then adapts its decimal point for
        // display.
        shown.Format("%.1f", value);
        return CString(m_pFormatter->LocalizeDecimalPoints(shown.GetString()).c_str());
    };
    for (int p = 0; p < GetRun()->GetProbeCount(); ++p) {
        const CProbeResult* probe = GetRun()->GetProbeResult(p);
        if (probe == nullptr || !probe->IsEnabled())
            continue;
        const int row = p + kHeaderRows;
        const CMaximumMinimumResult* peak =
            peaks != nullptr && probe->GetMeasurementType() == CHumidityAnalysisResults::kHumidityType
                ? peaks->GetResult(TypeIndex(p), 0)
                : nullptr;
        if (peak == nullptr || !peak->IsValid()) {
            SetInvalidRow(row, group);
            continue;
        }
        // Bits 1 and 2 mark the maximum and the minimum, as in FillMaximumMinimum; 32 or 64 marks
        // the mean. Flags of 65, which is 64 + 1, mark the maximum and the mean.
        const unsigned flags = peak->GetAlarmFlags();
        SetCell(row, group.firstColumn, text(peak->GetMaximum()), (flags & 1u) != 0);
        SetCell(row, group.firstColumn + 1, text(peak->GetMean()), (flags & (32u | 64u)) != 0);
        SetCell(row, group.firstColumn + 2, text(peak->GetMinimum()), (flags & 2u) != 0);
    }
}

int COperatorModeWizardResultsGrid::TypeIndex(int probe) const
{
    // The analyses keep one row per probe of the measurement type they
    // judge, in the run's order.
    const CProbeResult* own = GetRun()->GetProbeResult(probe);
    // With probes of types 0, 3, 0 and 0, probe 3 gets index 2 and probe 1 gets index 0. Probes
    // switched off are counted too, so an index does not move when one is switched. Callers must
    // check the type themselves, because the index alone does not tell it.
    const int type = own != nullptr ? own->GetMeasurementType() : 0;
    int index = 0;
    for (int p = 0; p < probe; ++p)
        if (const CProbeResult* other = GetRun()->GetProbeResult(p); other != nullptr && other->GetMeasurementType() == type)
            ++index;
    return index;
}

void COperatorModeWizardResultsGrid::FillRiseFall(const SOperatorResultsGroup& group)
{
    const auto* results = dynamic_cast<const CRiseFallAnalysisResults*>(GroupResults(4));
    const CString invalid(m_pFormatter->GetInvalidValueText().c_str());
    // Only the rise time's limits are tested, as this group has no column for the fall.
    const unsigned timeAlarms =
        CRiseFallAnalysisResults::alarmRiseTimeAbove | CRiseFallAnalysisResults::alarmRiseTimeBelow;
    for (int p = 0; p < GetRun()->GetProbeCount(); ++p) {
        const CProbeResult* probe = GetRun()->GetProbeResult(p);
        if (probe == nullptr || !probe->IsEnabled())
            continue;
        const int row = p + kHeaderRows;
        for (int k = 0; k < group.columns; ++k) {
            const CRiseFallResult* result = results != nullptr && probe->GetMeasurementType() == 0
                                                ? results->GetResult(TypeIndex(p), k)
                                                : nullptr;
            // A valid result may still hold no rise, when the range was not passed through. That
            // is shown as invalid and not as a time of zero.
            if (result == nullptr || !result->IsValid() || !result->IsRiseFound()) {
                SetCell(row, group.firstColumn + k, invalid, false);
                continue;
            }
            // An estimated rise (partial, or counted from a peak) carries "*".
            CString text(m_pFormatter->FormatTime(result->GetRiseTime()).c_str());
            if (result->IsRiseMarked())
                text += "*";
            SetCell(row, group.firstColumn + k, text, (result->GetAlarmFlags() & timeAlarms) != 0);
        }
    }
}

// Writes the steepest rise and its time, and in the four-column form the fall as well. Each value
// and each time has its own alarm, so a slope within its limit can stand beside a time that is too
// early or too late.
void COperatorModeWizardResultsGrid::FillSlope(const SOperatorResultsGroup& group)
{
    const auto* results = dynamic_cast<const CSlopeAnalysisResults*>(GroupResults(5));
    for (int p = 0; p < GetRun()->GetProbeCount(); ++p) {
        const CProbeResult* probe = GetRun()->GetProbeResult(p);
        if (probe == nullptr || !probe->IsEnabled())
            continue;
        const int row = p + kHeaderRows;
        const CSlopeResult* result = results != nullptr && probe->GetMeasurementType() == 0
                                         ? results->GetSlopeResult(TypeIndex(p), 0)
                                         : nullptr;
        if (result == nullptr || !result->IsValid()) {
            SetInvalidRow(row, group);
            continue;
        }
        const unsigned flags = result->GetAlarmFlags();
        SetCell(row, group.firstColumn, CString(m_pFormatter->FormatSlope(result->GetSteepestRise()).c_str()),
                (flags & CSlopeAnalysisResults::alarmRiseAbove) != 0);
        SetCell(row, group.firstColumn + 1, CString(m_pFormatter->FormatTime(result->GetSteepestRiseTime()).c_str()),
                (flags & (CSlopeAnalysisResults::alarmRiseAfter | CSlopeAnalysisResults::alarmRiseBefore)) != 0);
        // Same test of the width as for the minimum: with two columns the fall is left out, and
        // its alarms have no cell.
        if (group.columns == 4) {
            SetCell(row, group.firstColumn + 2, CString(m_pFormatter->FormatSlope(result->GetSteepestFall()).c_str()),
                    (flags & CSlopeAnalysisResults::alarmFallAbove) != 0);
            SetCell(row, group.firstColumn + 3,
                    CString(m_pFormatter->FormatTime(result->GetSteepestFallTime()).c_str()),
                    (flags & (CSlopeAnalysisResults::alarmFallAfter | CSlopeAnalysisResults::alarmFallBefore)) != 0);
        }
    }
}

void COperatorModeWizardResultsGrid::FillF0(const SOperatorResultsGroup& group)
{
    const auto* results = dynamic_cast<const CF0AnalysisResults*>(GroupResults(10));
    const CString invalid(m_pFormatter->GetInvalidValueText().c_str());
    // Taken from the same method as the headers use, so the pairs, the cook value and the ratios
    // begin at the same offsets in both.
    const int sets = F0SetCount(group);
    // The cook value is the second analysis of the F0 set.
    const CResultsSet* set = GetRun()->FindResultsSet(0, 0, 10);
    // The cook value is looked up only when the group has columns for it. Otherwise cooks stays
    // null, and the loop below ends each probe after its pairs.
    const CAnalysis* cookAnalysis =
        group.columns > 2 * sets && set != nullptr ? set->FindAnalysis(CF0AnalysisParameters::kCookValueTypeCode, 0)
                                                   : nullptr;
    const auto* cooks = cookAnalysis != nullptr ? dynamic_cast<const CF0AnalysisResults*>(cookAnalysis->GetResults())
                                                : nullptr;
    const unsigned timeAlarms = CF0AnalysisResults::alarmFAbove | CF0AnalysisResults::alarmFBelow;
    const unsigned reductionAlarms = CF0AnalysisResults::alarmReductionsAbove | CF0AnalysisResults::alarmReductionsBelow;
    for (int p = 0; p < GetRun()->GetProbeCount(); ++p) {
        const CProbeResult* probe = GetRun()->GetProbeResult(p);
        if (probe == nullptr || !probe->IsEnabled())
            continue;
        const int row = p + kHeaderRows;
        // The sets' pairs, then (with the cook value) what is left shows the
        // invalid text.
        SetInvalidRow(row, group);
        // A set without a valid result is simply passed over, because the whole row already holds
        // the invalid text.
        for (int k = 0; k < sets; ++k) {
            const int first = group.firstColumn + 2 * k;
            const CF0Result* result = results != nullptr && probe->GetMeasurementType() == 0
                                          ? results->GetResultAt(TypeIndex(p), 0, k)
                                          : nullptr;
            if (result == nullptr || !result->IsValid())
                continue;
            const unsigned flags = result->GetAlarmFlags();
            // Milliseconds to minutes: 90000 reads "1.50".
            SetF0TimeCell(row, first, static_cast<double>(result->GetFTime().GetMilliseconds()) / 60000.0,
                          (flags & timeAlarms) != 0);
            // The reductions go through the same display test as the times, so that limit applies
            // to both columns of the pair.
            const double reductions = result->GetDecimalReductions();
            CString text = invalid;
            if (IsShownOperatorF0Time(reductions))
                text.Format("%.2f", reductions);
            SetCell(row, first + 1, text, (flags & reductionAlarms) != 0);
        }
        const CF0Result* cook =
            cooks != nullptr && probe->GetMeasurementType() == 0 ? cooks->GetResultAt(TypeIndex(p), 0, 0) : nullptr;
        if (cook == nullptr || !cook->IsValid())
            continue;
        const int first = group.firstColumn + 2 * sets;
        const double cookMinutes = static_cast<double>(cook->GetFTime().GetMilliseconds()) / 60000.0;
        // Without a cook time to show, the ratios would have no visible basis, so their cells keep
        // the invalid text.
        if (!SetF0TimeCell(row, first, cookMinutes, (cook->GetAlarmFlags() & timeAlarms) != 0))
            continue;
        // Per set the cook value against the set's F time.
        for (int k = 0; k < sets; ++k) {
            const CF0Result* f0 = results != nullptr ? results->GetResultAt(TypeIndex(p), 0, k) : nullptr;
            // The same rule for the other half of the ratio: the set's F time must be valid and
            // itself be shown.
            if (f0 == nullptr || !f0->IsValid()
                || !IsShownOperatorF0Time(static_cast<double>(f0->GetFTime().GetMilliseconds()) / 60000.0))
                continue;
            const double f0Time = static_cast<double>(f0->GetFTime().GetMilliseconds());
            // Both times are in milliseconds, so the units cancel: 600000 against 300000 gives 2.
            // An F time of zero gives 0 instead of a division by zero.
            const double ratio = f0Time == 0.0 ? 0.0 : static_cast<double>(cook->GetFTime().GetMilliseconds()) / f0Time;
            SetCell(row, first + 1 + k, CString(m_pFormatter->FormatValue(ratio, 4).c_str()), false);
        }
    }
}

int COperatorModeWizardResultsGrid::F0SetCount(const SOperatorResultsGroup& group) const
{
    const CProcessFile* file = GetRun() != nullptr ? GetRun()->GetProcessFile() : nullptr;
    const auto* lethality = file != nullptr && file->GetRecipe() != nullptr
                                ? dynamic_cast<const CF0AnalysisParameters*>(file->GetRecipe()->FindAnalysisParameters(10, 0))
                                : nullptr;
    const int sets = lethality != nullptr ? lethality->GetLethalityParametersCount() : 0;
    // Half the width, rounded down, caps the count when the layout holds fewer pairs than the
    // recipe has sets. With the cook value, three sets take 3 * 2 + 1 + 3 = 10 columns; half of
    // that is 5, so the recipe's 3 decides.
    return std::min(sets, group.columns / 2);
}

// The three cells of a probe share one grade, unlike the other groups where each cell has its own
// alarm. The invalid row still goes through SetCell.
void COperatorModeWizardResultsGrid::FillReflowSurvey(const SOperatorResultsGroup& group)
{
    const auto* results = dynamic_cast<const CReflowMarquonAnalysisResults*>(GroupResults(17));
    const long long duration = GetRun()->GetRunDuration().GetMilliseconds();
    const long long start = GetRun()->GetFirstStartTime().GetMilliseconds();
    for (int p = 0; p < GetRun()->GetProbeCount(); ++p) {
        const CProbeResult* probe = GetRun()->GetProbeResult(p);
        if (probe == nullptr || !probe->IsEnabled())
            continue;
        const int row = p + kHeaderRows;
        const CReflowMarquonResult* result = results != nullptr && probe->GetMeasurementType() == 0
                                                 ? results->GetEntry(TypeIndex(p), 0)
                                                 : nullptr;
        if (result == nullptr || !result->IsValid()) {
            SetInvalidRow(row, group);
            continue;
        }
        // Each cell in the colour of the probe's grade against the survey.
        const CString texts[3] = {
            CString(m_pFormatter->FormatTemperatureDifference(result->GetLargestDifference(), true).c_str()),
            CString(m_pFormatter
                        ->FormatRunTime(GetRun()->GetStartDateTime(), start, duration,
                                        result->GetLargestDifferenceTime().GetMilliseconds(), false, 0)
                        .c_str()),
            CString(m_pFormatter->FormatTemperatureDifference(result->GetMeanDifferenceDegrees(), true).c_str())};
        for (int c = 0; c < 3 && c < group.columns; ++c)
            SetStateCell(row, group.firstColumn + c, texts[c], result->GetStatus());
    }
}

// Counterpart of SetCell for results that have a grade and not just pass or fail; the state is
// passed on to the grid as it is.
void COperatorModeWizardResultsGrid::SetStateCell(int row, int column, const CString& text, int state)
{
    const ROWCOL r = static_cast<ROWCOL>(row);
    const ROWCOL c = static_cast<ROWCOL>(column);
    SetStyleRange(CGXRange(r, c), CGXStyle().SetValue(text));
    SetCellResultState(r, c, state);
}

const CRiseFallAnalysisParameters* COperatorModeWizardResultsGrid::CombinedRiseFallParameters() const
{
    // The food recipe's chilling ranges; the run's chill analysis keeps a
    // copy of them.
    const CProcessFile* file = GetRun() != nullptr ? GetRun()->GetProcessFile() : nullptr;
    // The recipe comes first, and a recipe that is not a food recipe simply fails the cast.
    // SetupColumns uses the count before any layout exists, so this method must not depend on
    // m_layout.
    if (const auto* food = file != nullptr ? dynamic_cast<const CFoodRecipe*>(file->GetRecipe()) : nullptr)
        if (const auto* own = dynamic_cast<const CRiseFallAnalysisParameters*>(food->GetRiseFallParameters()))
            return own;
    // Null is a normal answer when there is no chill analysis either; the layout's count then
    // stays at its initial value and no headers are written.
    const CResultsSet* set = GetRun() != nullptr ? GetRun()->FindResultsSet(1, 3, 4) : nullptr;
    const CAnalysis* chill = set != nullptr ? set->FindAnalysis(4, 0) : nullptr;
    return chill != nullptr ? dynamic_cast<const CRiseFallAnalysisParameters*>(chill->GetParameters()) : nullptr;
}

void COperatorModeWizardResultsGrid::SetupCombinedRiseFallHeaders(const SOperatorResultsGroup& group)
{
    using namespace operator_mode_results_grid;
    const CRiseFallAnalysisParameters* ranges = CombinedRiseFallParameters();
    const CString temperatureUnit(m_pFormatter->GetTemperatureUnitText().c_str());
    const CString timeUnit(TimeUnitLabel(*m_pFormatter).c_str());
    const CString to = OperatorGridHeader(kOperatorRangeTo, "to", {});
    // Per range: from its high end down to its low end, over the fall time.
    for (int k = 0; ranges != nullptr && k < group.columns && k < ranges->GetRangeCount(); ++k) {
        const CRiseFallRange* range = ranges->GetRange(k);
        const ROWCOL column = static_cast<ROWCOL>(group.firstColumn + k);
        if (range != nullptr) {
            // The high end comes first because the product cools: 60 and 10 read "(60 to 10°C)"
            // where the formatter gives no decimals.
            SetValueRange(CGXRange(0, column), "(" + CString(m_pFormatter->FormatTemperature(range->GetHigh()).c_str()) +
                                                   " " + to + " " +
                                                   CString(m_pFormatter->FormatTemperature(range->GetLow()).c_str()) +
                                                   temperatureUnit + ")");
            SetStyleRange(CGXRange(0, column), CGXStyle().SetHorizontalAlignment(GX_CENTER));
        }
        // Stands outside the test for a missing range, so the column is still headed when its
        // range cannot be named.
        SetValueRange(CGXRange(1, column), OperatorGridHeader(kOperatorFallTimeHeader, "Fall time\n(%s)", {timeUnit}));
    }
}

void COperatorModeWizardResultsGrid::FillCombinedRiseFall(const SOperatorResultsGroup& group)
{
    // Looked up directly because GroupResults searches kind 0 only, while the chill results are
    // filed under kind 1, category 3.
    const CResultsSet* set = GetRun()->FindResultsSet(1, 3, 4);
    const CAnalysis* chill = set != nullptr ? set->FindAnalysis(4, 0) : nullptr;
    const auto* results = chill != nullptr ? dynamic_cast<const CRiseFallAnalysisResults*>(chill->GetResults()) : nullptr;
    const CString invalid(m_pFormatter->GetInvalidValueText().c_str());
    for (int p = 0; p < GetRun()->GetProbeCount(); ++p) {
        const CProbeResult* probe = GetRun()->GetProbeResult(p);
        if (probe == nullptr || !probe->IsEnabled())
            continue;
        const int row = p + kHeaderRows;
        for (int k = 0; k < group.columns; ++k) {
            const CRiseFallResult* result = results != nullptr && probe->GetMeasurementType() == 0
                                                ? results->GetResult(TypeIndex(p), k)
                                                : nullptr;
            // The group is about cooling, so the fall must have been found; a result that holds
            // only a rise shows the invalid text.
            if (result == nullptr || !result->IsValid() || !result->IsFallFound()) {
                SetCell(row, group.firstColumn + k, invalid, false);
                continue;
            }
            // Only a fall that takes too long is marked. Unlike the rise times, these have no
            // lower limit tested here.
            SetCell(row, group.firstColumn + k, CString(m_pFormatter->FormatTime(result->GetFallTime()).c_str()),
                    (result->GetAlarmFlags() & CRiseFallAnalysisResults::alarmFallTimeAbove) != 0);
        }
    }
}
