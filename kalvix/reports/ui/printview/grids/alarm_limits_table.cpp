/*
 * Builds the printed table of alarm limits in three passes. The first walks the recipe and
 * collects the parameter sets whose alarms are to be listed, merging scattered alarms into working
 * copies. The second sets up the matching on-screen alarm grid for each set and lets it word the
 * alarm, limit, probe and zone texts, which are gathered as plain rows. The last writes the rows
 * into a report grid and fits it to the page area. The rows come before the grid because their
 * number fixes its size, and because no grid is made when there are none.
 */
#include "kalvix/reports/ui/printview/grids/alarm_limits_table.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/alarm_grids/area_under_curve_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/f0_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/humidity_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/hwi_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/max_min_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/peak_difference_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/qi_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/ramp_rate_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/rise_fall_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/rising_temp_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/slope_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/solar_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/temperature_difference_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/time_at_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/vantrel_value_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/wave_solder_alarm_grid.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/solar_recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/model/run/vekfile.h"

#include <algorithm>
#include <vector>

namespace {

constexpr UINT kAlarmLimitsTitle = 1837;
constexpr UINT kAlarmLimitsAnalysisHeading = 33713;
constexpr UINT kAlarmLimitsAlarmHeading = 33659;
constexpr UINT kAlarmLimitsLimitHeading = 33660;
constexpr UINT kAlarmLimitsProbesHeading = 33661;
constexpr UINT kAlarmLimitsZoneHeading = 33736;
// Column 0 is hidden, column 1 holds the row number, and columns 2 to 6 hold analysis, alarm,
// limit, probes and zone. The probe and zone positions below must stay in step with the order of
// the headings array.
constexpr int kAlarmLimitsColumns = 7;
constexpr int kAlarmLimitsProbeColumn = 5;
constexpr int kAlarmLimitsZoneColumn = 6;
constexpr int kAlarmLimitsCentred = 1;
constexpr int kAlarmLimitsRight = 2;
constexpr int kAlarmLimitsCentredLine = 33;   // centre, single line
constexpr int kAlarmLimitsWordBreak = 0x10;
// The analysis types the table treats apart.
constexpr int kHumidityType = 19;
// A parameter set with this instance is taken for the humidity analysis whatever type it reports
// itself.
constexpr int kHumidityInstance = 3;
constexpr int kWaveSolderType = 23;
constexpr int kCookValueType = 24;
constexpr int kSolarType = 28;
constexpr int kRisingTemperatureType = 29;
// Run type code of a run the oven and food families report one analysis of.
constexpr int kSingleAnalysisRunType = 11;

// The on-screen alarm grid of the analysis type (none for a type whose
// alarms the table does not list).
std::unique_ptr<CAlarmGrid> MakeAlarmLimitsGrid(int type)
{
    switch (type) {
    case 2: return std::make_unique<CMaxMinAlarmGrid>();
    case 3: return std::make_unique<CTimeAtAlarmGrid>();
    case 4: return std::make_unique<CRiseFallAlarmGrid>();
    case 5: return std::make_unique<CSlopeAlarmGrid>();
    case 6: return std::make_unique<CPeakDifferenceAlarmGrid>();
    case 7: return std::make_unique<CVantrelValueAlarmGrid>();
    case 8: return std::make_unique<CHWIAlarmGrid>();
    case 9: return std::make_unique<CQIAlarmGrid>();
    // The cook value has a type of its own but is worded by the same grid as type 10.
    case 10:
    case kCookValueType: return std::make_unique<CF0AlarmGrid>();
    case 12: return std::make_unique<CAreaUnderCurveAlarmGrid>();
    case kHumidityType: return std::make_unique<CHumidityAlarmGrid>();
    case kWaveSolderType: return std::make_unique<CWaveSolderAlarmGrid>();
    case 25: return std::make_unique<CTemperatureDifferenceAlarmGrid>();
    case 26: return std::make_unique<CRampRateAlarmGrid>();
    case kSolarType: return std::make_unique<CSolarAlarmGrid>();
    case kRisingTemperatureType: return std::make_unique<CRisingTempAlarmGrid>();
    default: return nullptr;
    }
}

// The analysis' description as the run's results show it, else the
// parameters'; without either, the analysis' name (as the alarms table
// names it), so that no row stands without its analysis.
CString AlarmLimitsAnalysisTitle(const CVekfile& run, const CAnalysisParameters& parameters)
{
    // Holds the first name met among the matching results while the search goes on for a
    // description. A description found in a later results set therefore still wins over this name,
    // and the name is used only when the parameters have no description either.
    CString name;
    for (int s = 0; s < run.GetResultsSetCount(); ++s) {
        const CResultsSet* set = run.GetResultsSet(s);
        for (int a = 0; set != nullptr && a < set->GetAnalysisCount(); ++a) {
            const CAnalysis* analysis = set->GetAnalysis(a);
            if (analysis == nullptr || analysis->GetType() != parameters.GetType() ||
                analysis->GetInstance() != parameters.GetInstance())
                continue;
            if (!analysis->GetDescription().IsEmpty())
                return analysis->GetDescription();
            if (name.IsEmpty())
                name = analysis->GetName();
        }
    }
    return parameters.GetDescription().IsEmpty() ? name : parameters.GetDescription();
}

// One analysis of the table: the parameters whose alarms make its rows (a
// working copy where the alarms are gathered from several sets), the alarm
// grid type that words them and the parameters that name the analysis.
struct SAlarmLimitsEntry
{
    // Both pointers are borrowed: alarms points into the recipe or into one of the working copies,
    // named into the recipe. They differ where the alarms were merged, because title and zone
    // settings are still read from the original set.
    CAnalysisParameters* alarms;
    int type;
    int instance;
    const CAnalysisParameters* named;
};

struct SAlarmLimitsRow
{
    CString analysis;
    CString alarm;
    CString limit;
    CString probes;
    CString zone;
};

} // namespace

std::unique_ptr<CReportGrid> BuildAlarmLimitsGrid(CDC* dc, const SAlarmLimitsSource& source, const CRect& area)
{
    CVekfile* run = source.run;
    if (run == nullptr || source.units == nullptr || run->GetRecipe() == nullptr || run->GetOven() == nullptr)
        return nullptr;
    const CRecipe& recipe = *run->GetRecipe();
    const CGlobalOptions* options = source.globalOptions;
    const int family = options != nullptr ? options->GetProductFamily() : 0;
    const bool cookValue = options != nullptr && options->GetShowF0CookValue() != 0;
    const bool puTexts = options != nullptr && options->GetShowPuForFo() != 0;
    auto shown = [&source](int kind, int category, unsigned type) {
        return !source.analysisShown || source.analysisShown(kind, category, type);
    };

    std::vector<SAlarmLimitsEntry> entries;
    // Owns the merged sets that entries refer to by plain pointer, so it has to live until the
    // rows are built. Growth of the vector moves the unique_ptrs, not the sets, so the pointers in
    // entries stay valid.
    std::vector<std::unique_ptr<CAnalysisParameters>> copies;
    // A reflow recipe of a wave soldering machine: the alarms of the nested
    // sets in the list its editor shows.
    const int recipeType = recipe.GetRecipeType();
    if (family == kFamilyReflow && (recipeType == 7 || recipeType == 11) && shown(0, 4, kWaveSolderType))
        if (auto* wave = dynamic_cast<CWaveSolderAnalysisParameters*>(
                recipe.FindAnalysisParameters(kWaveSolderType, 0))) {
            auto copy = std::make_unique<CWaveSolderAnalysisParameters>(*wave);
            // The copy keeps the wave-solder settings but starts without alarms, so that the
            // gathering below fills it from nothing and the recipe itself is not changed.
            copy->DeleteAlarmParameters();
            wave->GatherAlarmParameters(copy.get());
            // The raw pointer is taken before the move below, which leaves copy null.
            entries.push_back({copy.get(), kWaveSolderType, 0, wave});
            copies.push_back(std::move(copy));
        }
    // The food recipe's own rise/fall set.
    if (family == kFamilyFood && shown(1, 3, 4))
        if (const auto* food = dynamic_cast<const CFoodRecipe*>(&recipe))
            if (CAnalysisParameters* riseFall = food->GetRiseFallParameters())
                entries.push_back({riseFall, 4, riseFall->GetInstance(), riseFall});
    // The humidity analysis keeps its limits in a maximum/minimum and a
    // time-at-level set of its own instance.
    const bool humidity = (family == kFamilyFood || family == kFamilyKiln || family == kFamilyOven) &&
                          shown(0, 0, kHumidityType);
    const CTimeAtMeasurementAnalysisParameters* humidityTimes = nullptr;
    const CAnalysisParameters* humidityValues = nullptr;
    // Finds the two sets the humidity limits are kept in. The first set of each type wins, and the
    // main loop lists humidity only when both were found.
    for (int i = 0; humidity && i < recipe.GetAnalysisParametersCount(); ++i) {
        const CAnalysisParameters* parameters = recipe.GetAnalysisParameters(i);
        if (parameters == nullptr || parameters->GetInstance() != kHumidityInstance)
            continue;
        if (humidityTimes == nullptr && parameters->GetType() == 3)
            humidityTimes = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(parameters);
        if (humidityValues == nullptr && parameters->GetType() == 2)
            humidityValues = parameters;
    }
    const int runType = run->GetRunType();
    for (int i = 0; i < recipe.GetAnalysisParametersCount(); ++i) {
        CAnalysisParameters* parameters = recipe.GetAnalysisParameters(i);
        if (parameters == nullptr)
            continue;
        const int instance = parameters->GetInstance();
        // The sets of the humidity instance count as the humidity analysis.
        const int type = instance == kHumidityInstance ? kHumidityType : parameters->GetType();
        // Wave solder is left out here because its alarms come from the merged entry above;
        // listing the set again would repeat them. For the humidity instance the question put to
        // shown is about type 19, not about the set's own type.
        if (type == kWaveSolderType || !shown(0, 0, static_cast<unsigned>(type)))
            continue;
        // For this run type an oven report keeps type 7 alone and a food report type 10 alone.
        // Other families are not narrowed. The test applies to the sets of this loop, not to the
        // entries added before it.
        if (runType == kSingleAnalysisRunType &&
            ((family == kFamilyOven && type != 7) || (family == kFamilyFood && type != 10)))
            continue;
        // Sets of a non-zero instance are dropped, with the humidity set as the one exception. The
        // test asks for the set's own type, since the variable type reads 19 for the whole
        // instance: the type 2 and type 3 sets of instance 3 stop here, and their alarms enter the
        // table through the merged copy.
        if (instance != 0) {
            if (!humidity || instance != kHumidityInstance || parameters->GetType() != kHumidityType ||
                humidityTimes == nullptr || humidityValues == nullptr)
                continue;
            // The copy is made from the time-at-level set so that it is of that class; the row
            // pass casts the entry's alarms to it to read the per-level setting for the humidity
            // grid.
            auto copy = std::make_unique<CTimeAtMeasurementAnalysisParameters>(*humidityTimes);
            humidityValues->CopyAlarmParametersTo(copy.get(), TRUE);
            humidityTimes->CopyAlarmParametersTo(copy.get(), FALSE);
            entries.push_back({copy.get(), kHumidityType, instance, parameters});
            copies.push_back(std::move(copy));
            continue;
        }
        if (type == kCookValueType && !cookValue)
            continue;
        if (type == kRisingTemperatureType && family != kFamilyFood && family != kFamilyOven)
            continue;
        entries.push_back({parameters, type, instance, parameters});
    }

    std::vector<SAlarmLimitsRow> rows;
    for (SAlarmLimitsEntry& entry : entries) {
        // A type without an alarm grid has nothing to word its alarms with, so its entry yields no
        // rows.
        std::unique_ptr<CAlarmGrid> texts = MakeAlarmLimitsGrid(entry.type);
        if (!texts)
            continue;
        texts->m_pUnitsFormatter = source.units;
        texts->m_nProbeCount = run->GetProbeCount();
        texts->m_nRecipeKind = recipeType;
        texts->SetVekfile(run);
        if (auto* f0 = dynamic_cast<CF0AlarmGrid*>(texts.get()))
            f0->m_bAlternativeTexts = puTexts ? 1 : 0;
        if (auto* levels = dynamic_cast<CHumidityAlarmGrid*>(texts.get()))
            if (const auto* times = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(entry.alarms))
                levels->m_bCustomAlarms = times->GetAlarmsPerLevel();
        // The solar alarms are gathered from its three parts; their rows
        // count from 1.
        CAnalysisParameters* alarms = entry.alarms;
        int rowBase = 0;
        // Declared outside the if so that the gathered list lives as long as the loop below reads
        // it through alarms.
        std::unique_ptr<CAnalysisParameters> solarList;
        if (auto* solar = dynamic_cast<CSolarAlarmGrid*>(texts.get())) {
            solarList = solar->BuildAlarmList(static_cast<unsigned>(CSolarRecipe::GetSolarResultMask(recipeType)),
                                              dynamic_cast<const CSolarAnalysisParameters*>(entry.alarms), FALSE);
            if (!solarList)
                continue;
            alarms = solarList.get();
            rowBase = 1;
        }
        // Set after the solar case, so that the grid words the same list whose alarms are counted
        // below.
        texts->m_pAnalysisParameters = alarms;
        const int zoneType = entry.named->GetZoneCalculation().GetCalculationType();
        // The zone text is asked for only when the limits are set per zone or per range; otherwise
        // it stays empty, and the zone column is hidden if no row has one.
        const bool zones = zoneType == CZoneCalculation::typePerZone || zoneType == CZoneCalculation::typeRanges;
        const CString title = AlarmLimitsAnalysisTitle(*run, *entry.named);
        for (int k = 0; k < alarms->GetAlarmParametersCount(); ++k) {
            const CAlarmParameters* alarm = alarms->GetAlarmParameters(k);
            if (alarm == nullptr || !alarm->IsEnabled())
                continue;
            SAlarmLimitsRow row;
            row.analysis = title;
            // The level is added to the title for instance 0 alone, which keeps the humidity
            // analysis, listed under instance 3, without it.
            if (const auto* levels = dynamic_cast<const CTimeAtAlarmGrid*>(texts.get()); levels && entry.instance == 0)
                row.analysis += levels->GetLevelText(alarm);
            // The index is the alarm's place in its list, disabled alarms included, not its row in
            // the table. With the middle one of three alarms disabled, the grid is asked for 0 and
            // 2, or for 1 and 3 in the solar case.
            row.alarm = texts->GetAlarmText(alarm, k + rowBase);
            row.limit = texts->GetValueText(alarm, k + rowBase);
            row.probes = texts->FormatProbeRangeText(alarm, k + rowBase);
            if (zones)
                row.zone = texts->GetZoneText(alarm);
            rows.push_back(row);
        }
    }
    if (rows.empty())
        return nullptr;

    // Two heading rows, the title and the column headings, come before the alarms: five alarms
    // make seven rows, the last with index 6.
    const int count = static_cast<int>(rows.size()) + 2;
    auto grid = std::make_unique<CReportGrid>(dc);
    grid->SetSize(count, kAlarmLimitsColumns);
    grid->SetNormalFont(source.text);
    grid->SetBoldFont(source.bold);
    grid->SetAlternateFont(source.title);
    grid->HideColumns(0, 0, 1);
    grid->SetHeaderRowCount(2);
    grid->SetDrawFrame(1);
    grid->MergeCells(0, 1, 0, kAlarmLimitsColumns - 1);
    grid->SetCellText(0, 1, CString(LoadStringText(kAlarmLimitsTitle).c_str()), 0, kAlarmLimitsCentred);
    grid->SetCellBold(0, 1, 1);
    const UINT headings[] = {kAlarmLimitsAnalysisHeading, kAlarmLimitsAlarmHeading, kAlarmLimitsLimitHeading,
                             kAlarmLimitsProbesHeading, kAlarmLimitsZoneHeading};
    for (int c = 0; c < 5; ++c) {
        grid->SetCellText(1, 2 + c, CString(LoadStringText(headings[c]).c_str()), 1, kAlarmLimitsCentredLine);
        grid->SetCellBold(1, 2 + c, 1);
    }
    bool anyZone = false;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const SAlarmLimitsRow& row = rows[static_cast<std::size_t>(r)];
        const int at = 2 + r;
        CString number;
        // The number is the row's place in the whole table and runs on across analyses.
        number.Format("%d", r + 1);
        grid->SetCellText(at, 1, number, 1, 0);
        grid->SetCellText(at, 2, row.analysis, 1, 0);
        grid->SetCellText(at, 3, row.alarm, 1, 0);
        grid->SetCellText(at, 4, row.limit, 1, kAlarmLimitsRight);
        grid->SetCellText(at, kAlarmLimitsProbeColumn, row.probes, 1, 0);
        grid->SetCellText(at, kAlarmLimitsZoneColumn, row.zone, 1, 0);
        anyZone = anyZone || !row.zone.IsEmpty();
    }
    if (!anyZone)
        grid->HideColumns(kAlarmLimitsZoneColumn, kAlarmLimitsZoneColumn, 1);

    // The whole table in the area; probes too long for what the other
    // columns leave wrap in their column, the rows growing to fit.
    grid->SetFirstRow(0);
    grid->SetFirstColumn(0);
    grid->SetPageArea(area.left, area.top, area.right, area.bottom);
    // The bounds and the page area are set before UpdateTableRect, so that the rectangle read back
    // covers all rows and the columns that are visible, with the zone column already hidden where
    // it is empty.
    grid->SetLastRow(count - 1);
    grid->SetLastColumn(grid->GetLastVisibleColumn());
    grid->UpdateTableRect();
    CRect whole;
    grid->GetTableRect(&whole);
    if (whole.Width() > area.Width()) {
        // The probe column gets what the others leave: with an area 1000 wide and 700 taken by the
        // other columns, it becomes 300. The zone width counts only while that column is visible.
        // The lower bound of 1 keeps the width positive when the others alone fill the area.
        const int others = grid->GetColumnsWidth(0, kAlarmLimitsProbeColumn - 1) +
                           (anyZone ? grid->GetColumnWidth(kAlarmLimitsZoneColumn) : 0);
        // The flag is added to the format the cell already has, and from row 2 on, so the headings
        // keep their single line.
        for (int r = 2; r < count; ++r)
            grid->GetCell(r, kAlarmLimitsProbeColumn)->textFormat |= kAlarmLimitsWordBreak;
        grid->SetColumnWidth(kAlarmLimitsProbeColumn, std::max(1, area.Width() - others), 1);
    }
    return grid;
}
