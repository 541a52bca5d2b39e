/*
 * Builds the two-column parameter block printed for an F0 or cook value analysis. Run, results,
 * recipe and units are checked before a grid is made, then the lethality set to show is settled,
 * since the set's values and the choice of alarm rules depend on it. The enabled alarm limits are
 * gathered into two lists first because their number sets the grid's row count. Only then are
 * title, set values and limits written from top to bottom.
 */
#include "kalvix/reports/ui/printview/grids/f0_parameter_grid.h"

#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"

#include <vector>

namespace {

constexpr UINT kF0BlockTitle = 2644;
constexpr UINT kF0BlockPuTitle = 569;
constexpr UINT kCookBlockTitle = 40250;
constexpr UINT kF0BlockSetName = 2648;
constexpr UINT kF0BlockReference = 2649;
constexpr UINT kF0BlockZValue = 2650;
constexpr UINT kF0BlockDValue = 2651;
constexpr UINT kF0BlockMinimumTime = 2652;
constexpr UINT kF0BlockPuMinimumTime = 572;
constexpr UINT kCookBlockMinimumTime = 40251;
constexpr UINT kF0BlockMinimumReductions = 2653;
// Alarm rules listed: the minimum F value (a time) and, for F0, the minimum
// decimal reductions (a number).
constexpr int kF0MinimumTimeAlarm = CF0AnalysisParameters::alarmValueBelow;
constexpr int kF0MinimumReductionsAlarm = CF0AnalysisParameters::alarmReductionsBelow;
constexpr int kF0BlockTitleFormat = 5;
constexpr int kF0BlockFirstLabelFormat = 9;
constexpr int kF0BlockLabelFormat = 8;
constexpr int kF0BlockValueFormat = 4;

CString F0BlockText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

} // namespace

std::unique_ptr<CReportGrid> BuildF0ParameterGrid(CDC* dc, const SF0ParameterGridSource& source, int analysisType)
{
    const bool f0 = analysisType == CF0AnalysisParameters::kTypeCode;
    if (source.run == nullptr || source.units == nullptr ||
        (!f0 && analysisType != CF0AnalysisParameters::kCookValueTypeCode))
        return nullptr;
    const CResultsSet* set = source.run->FindResultsSet(0, 0, CF0AnalysisParameters::kTypeCode);
    const CRecipe* recipe = source.run->GetRecipe();
    // Parameters in the recipe are not enough: without a calculated result of this type in the run
    // no block is built.
    if (set == nullptr || set->FindAnalysis(analysisType, 0) == nullptr || recipe == nullptr)
        return nullptr;
    const auto* parameters =
        dynamic_cast<const CF0AnalysisParameters*>(recipe->FindAnalysisParameters(analysisType, 0));
    if (parameters == nullptr)
        return nullptr;
    // The cook value block ignores the requested set and shows set 0; for F0 a negative request,
    // the default, falls back to the set chosen in the parameters.
    const int lethality = !f0 ? 0 : source.lethalitySet < 0 ? parameters->GetSelectedSet() : source.lethalitySet;
    const CUnitsFormatter& units = *source.units;
    // Changes only the title and the minimum time label, and only those of the F0 block; without
    // global options the F0 wording is used.
    const bool pu = source.globalOptions != nullptr && source.globalOptions->GetShowPuForFo() != 0;

    // With one set for every probe the limits are those of the chosen set
    // only; with limits per set a rule belongs to its set or to all (-1).
    std::vector<double> minutes;
    std::vector<double> reductions;
    // With shared limits, chosen set 1 and set 2 shown, the loop does not run and the block ends
    // after the D value.
    const bool listLimits = parameters->GetAlarmsPerSet() != 0 || !f0 || lethality == parameters->GetSelectedSet();
    for (int i = 0; listLimits && i < parameters->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* alarm = parameters->GetAlarmParameters(i);
        if (alarm == nullptr || alarm->GetEnabled() == 0)
            continue;
        // With limits per set and set 2 shown, rules of level 2 and -1 pass and a rule of level 0
        // is skipped.
        if (parameters->GetAlarmsPerSet() != 0 && alarm->GetLevelIndex() != lethality && alarm->GetLevelIndex() != -1)
            continue;
        // Both the alarm's class and its id must fit, and each match adds its own row, so two
        // equal limits print twice. The reductions rule is passed over for the cook value.
        if (const auto* time = dynamic_cast<const CAlarmParametersTime*>(alarm);
            time != nullptr && alarm->GetAlarmId() == kF0MinimumTimeAlarm)
            minutes.push_back(MillisecondsToMinutes(static_cast<double>(time->GetLimit().GetMilliseconds())));
        else if (const auto* number = dynamic_cast<const CAlarmParametersDouble*>(alarm);
                 f0 && number != nullptr && alarm->GetAlarmId() == kF0MinimumReductionsAlarm)
            reductions.push_back(number->GetLimit());
    }

    const int detailRows = f0 ? 4 : 3;
    // Title, set rows and limits: F0 with two time limits and one reductions limit gives 1 + 4 + 3
    // = 8 rows. A row added below must be counted here too.
    const int rows = 1 + detailRows + static_cast<int>(minutes.size() + reductions.size());
    auto grid = std::make_unique<CReportGrid>(dc);
    grid->SetSize(rows, 2);
    grid->SetNormalFont(source.text);
    grid->SetBoldFont(source.bold);
    grid->SetHeaderRowCount(0);
    grid->SetDrawFrame(1);
    grid->MergeCells(0, 0, 0, 1);
    grid->SetCellText(0, 0, F0BlockText(!f0 ? kCookBlockTitle : pu ? kF0BlockPuTitle : kF0BlockTitle), 0,
                      kF0BlockTitleFormat);
    grid->SetCellBold(0, 0, 1);

    auto setRow = [&grid](int row, const CString& label, const CString& value) {
        grid->SetCellText(row, 0, label, 1, row == 1 ? kF0BlockFirstLabelFormat : kF0BlockLabelFormat);
        grid->SetCellText(row, 1, value, 1, row == 1 ? kF0BlockTitleFormat : kF0BlockValueFormat);
    };
    auto withUnit = [](const std::string& value, const std::string& unit) {
        return CString((value + " " + unit).c_str());
    };
    const std::string temperatureUnit = units.GetTemperatureUnitText();
    setRow(1, F0BlockText(kF0BlockSetName), parameters->GetLethalityName(lethality));
    setRow(2, F0BlockText(kF0BlockReference),
           withUnit(units.FormatDegreesC(parameters->GetReferenceTemperature(lethality)), temperatureUnit));
    // The z value is a difference, not a reading: 10 °C is 18 °F here, where converting it like
    // the reference temperature would give 50 °F.
    setRow(3, F0BlockText(kF0BlockZValue),
           withUnit(units.FormatTemperatureDifference(parameters->GetZValue(lethality).GetCelsius()), temperatureUnit));
    if (f0)
        setRow(4, F0BlockText(kF0BlockDValue),
               CString(FormatTimeWithUnit(units, parameters->GetDValue(lethality).GetMilliseconds()).c_str()));
    // First limit row: 5 for F0, 4 for the cook value, which has no D value row.
    int row = 1 + detailRows;
    const std::string minutesUnit = units.GetTimeUnitName(true, 2, true);
    const CString timeLabel = F0BlockText(!f0 ? kCookBlockMinimumTime : pu ? kF0BlockPuMinimumTime : kF0BlockMinimumTime);
    for (const double value : minutes)
        setRow(row++, timeLabel, withUnit(units.FormatValue(value, 2), minutesUnit));
    for (const double value : reductions)
        setRow(row++, F0BlockText(kF0BlockMinimumReductions), CString(units.FormatValue(value, 2).c_str()));
    grid->SetFirstRow(0);
    grid->SetFirstColumn(0);
    grid->SetLastRow(rows - 1);
    grid->SetLastColumn(1);
    return grid;
}
