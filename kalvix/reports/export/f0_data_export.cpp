/*
 * Writes the F0 values of one lethality set as a text table over the run's user zoom, one row per
 * time step and a group of columns per enabled temperature probe. SetRun has to come first, since
 * it binds the run, the separator and the column switches that the later steps read. Export then
 * writes the optional probe header, the titles and the rows in that order. WriteHeader and
 * WriteRows walk the probes separately, so both must keep the same filter, order and switches, or
 * the titles no longer match the values.
 */
#include "kalvix/reports/export/f0_data_export.h"

#include "kalvix/analysis/display/lethality_description.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "platform/afx/exceptions.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/export/data_export.h"
#include "kalvix/reports/export/probe_results_export.h"
#include "kalvix/reports/export/view_data_table.h"

#include <cstdio>
#include <vector>

namespace f0_data_export {

constexpr int kF0Type = 10;
constexpr unsigned kTextPeriod = 33649;
constexpr unsigned kTextTemperature = 33645;
constexpr unsigned kTextF0 = 33501;
constexpr unsigned kTextPu = 33903;
constexpr unsigned kTextReduction = 33506;
constexpr unsigned kTextOverlay = 33653;
constexpr unsigned kTextBaseRun = 33846;
constexpr double kLargestF0 = 1000000.0;

// Fills one string into a format from the string table. The format may hold at most one %s and no
// other conversion; the result is cut at 1023 characters, as snprintf keeps the last byte for the
// terminator.
std::string Printf(const std::string& format, const std::string& argument)
{
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, format.c_str(), argument.c_str());
    return buffer;
}

}  // namespace f0_data_export


CF0DataExport::CF0DataExport(void* parent, CUnitsFormatter* formatter, int csv)
    : CClipboardTextExport(parent, formatter, csv), m_units(formatter)
{
}

// Column switches set by the caller before this call survive only when the run has no F0 analysis
// with enough display options; otherwise they are overwritten here. To force them, set them after
// this call.
void CF0DataExport::SetRun(CVekfile* run)
{
    m_run = run;
    if (m_units)
        SetSeparator(m_units->GetListSeparator());
    const CAnalysis* analysis = FindRunAnalysis(run, f0_data_export::kF0Type);
    const CAnalysisDisplayOptions* options = analysis ? analysis->GetDisplayOptions() : nullptr;
    if (options && options->GetSwitchCount() > CF0AnalysisDisplayOptions::kDisplayTemperatureValue) {
        m_bDecimalReduction = options->GetSwitch(CF0AnalysisDisplayOptions::kDisplayDecimalReduction);
        m_bTemperature = options->GetSwitch(CF0AnalysisDisplayOptions::kDisplayTemperatureValue);
    }
}

// Looks only at the first analysis of each results set. The first set that starts with an F0
// analysis decides: if its results are not of the F0 class the cast gives null, and later sets are
// not tried. For a null result WriteRows leaves that run's F0 columns empty.
const CF0AnalysisResults* CF0DataExport::GetF0Results(int runIndex) const
{
    const CVekfile* run = !m_run ? nullptr : runIndex < 0 ? m_run : m_run->GetOverlay(runIndex);
    if (!run)
        return nullptr;
    for (int s = 0; const CResultsSet* set = run->GetResultsSet(s); ++s) {
        const CAnalysis* first = set->GetAnalysis(0);
        if (first && first->GetType() == f0_data_export::kF0Type)
            return dynamic_cast<const CF0AnalysisResults*>(first->GetResults());
    }
    return nullptr;
}

int CF0DataExport::Export()
{
    return WriteAndFinish([this] {
        if (m_bProbeHeader)
            WriteProbeHeader();
        WriteHeader();
        WriteRows();
    });
}

void CF0DataExport::WriteProbeHeader()
{
    CProbeResultsExport::WriteEmbeddedHeader(*this, m_run, m_units, m_settings.useUSLocale);
}

// Names a probe by its number, its run and its own label. The caller must have checked m_run,
// which is used here at once. An index that leads to no probe gives an empty label.
std::string CF0DataExport::ProbeLabel(int globalIndex) const
{
    int probeIndex = 0, runIndex = -1;
    m_run->LocateProbe(probeIndex, runIndex, globalIndex, true);
    const CVekfile* run = runIndex < 0 ? m_run : m_run->GetOverlay(runIndex);
    const CProbeResult* probe = run ? run->GetProbeResult(probeIndex) : nullptr;
    if (!probe)
        return {};
    // For such a run the tag changes sides: the base run's probes get the base-run text and the
    // overlays' probes get none, unless the multi-logger branch below applies first.
    const bool mergedTag = m_run->GetSourceType() == 1 && m_run->GetRunType() == 11;
    std::string label = "#" + std::to_string(probe->GetProbeNumber());
    if (m_run->IsMultiLoggerRun() && run->IsMultiLoggerRun()) {
        // Runs count from 1 with the base run first: the base run (-1) gives [1], overlay 0 gives
        // [2].
        label = "[" + std::to_string(runIndex < 0 ? 1 : runIndex + 2) + "] " + label;
    } else if (runIndex >= 0 && !mergedTag) {
        // Under a multi-logger base run the overlay's own number is used; under any other base run
        // its place counts, so overlay 0 becomes number 1.
        const int number = m_run->IsMultiLoggerRun() ? run->GetOverlayNumber() : runIndex + 1;
        // The text of the run number may bring its own brackets.
        const std::string text = f0_data_export::Printf(LoadStringText(f0_data_export::kTextOverlay), std::to_string(number));
        label += !text.empty() && text.front() == '(' ? " " + text : " (" + text + ")";
    } else if (runIndex < 0 && mergedTag) {
        label += " (" + LoadStringText(f0_data_export::kTextBaseRun) + ")";
    }
    if (!probe->GetLabel().IsEmpty())
        label += " " + probe->GetLabel().str();
    return OneLineText(label);
}

void CF0DataExport::WriteHeader()
{
    if (!m_run || !m_units)
        return;
    const CRecipe* recipe = m_run->GetRecipe();
    if (!recipe)
        return;
    if (const auto* parameters = dynamic_cast<const CF0AnalysisParameters*>(recipe->FindAnalysisParameters(f0_data_export::kF0Type, 0))) {
        AddTitleLine("#" + std::to_string(m_nLethalityIndex + 1) + ". " +
                     parameters->GetLethalityName(m_nLethalityIndex).str());
        // The set's reference temperature, z value and (with the decimal
        // reductions) D value, as the F0 grids show them beside its name.
        AddTitleLine(FormatLethalityDescription(*m_units, *parameters, m_nLethalityIndex, m_bDecimalReduction != 0));
        EndLine();
    }
    const std::string temperatureUnit = m_units->GetTemperatureUnitText();
    const std::string minutes = m_units->GetTimeUnitName(true, 2, true);
    const int count = m_run->GetProbeCount(false, true);
    // One row names the columns, each whole: the probe's label with what
    // the column holds of it.
    AddTextField(GroupedColumnName(
        FormatMessageText(LoadStringText(f0_data_export::kTextPeriod), {TimeUnitLabel(*m_units)}), {}));
    // The same test as in WriteRows: enabled probes of measurement type 0, in global order. Each
    // takes its titles in the order temperature, F0, decimal reduction, which is the order the row
    // callback adds the values in.
    for (int g = 0; g < count; ++g) {
        const CProbeResult* probe = m_run->GetProbeResultGlobal(g, true);
        if (!probe || !probe->IsEnabled() || probe->GetMeasurementType() != 0)
            continue;
        const std::string label = ProbeLabel(g);
        if (m_bTemperature)
            AddTextField(GroupedColumnName(
                label, FormatMessageText(LoadStringText(f0_data_export::kTextTemperature), {temperatureUnit})));
        AddTextField(GroupedColumnName(
            label, f0_data_export::Printf(LoadStringText(m_settings.showPuForFo ? f0_data_export::kTextPu
                                                                                : f0_data_export::kTextF0),
                                          minutes)));
        if (m_bDecimalReduction)
            AddTextField(GroupedColumnName(label, LoadStringText(f0_data_export::kTextReduction)));
    }
    EndLine();
}

void CF0DataExport::WriteRows()
{
    if (!m_run || !m_units)
        return;
    // The user zoom is in the probes' sample time: onto the sample grid only.
    CZoom zoom = m_run->GetUserZoom();
    m_run->RoundZoomToSampleGrid(&zoom, 0);
    const long long first = zoom.GetStartTime().GetMilliseconds();
    const long long last = zoom.GetEndTime().GetMilliseconds();
    // The step: the greatest common divisor of the visible runs' intervals.
    long long step = 0;
    // Intervals of zero or less are left out of the divisor. Probes sampled every 2000 ms and
    // every 3000 ms give a step of 1000 ms, so that the readings of both can fall on a row.
    auto addIntervals = [&](const CVekfile& run) {
        for (int p = 0; p < run.GetProbeCount(true); ++p)
            if (const CProbeResult* probe = run.GetProbeResult(p))
                for (int s = 0; s < probe->GetSampleIntervalCount(); ++s)
                    if (const long long interval = probe->GetSegmentInterval(s).GetMilliseconds(); interval > 0)
                        step = step == 0 ? interval
                                         : CalcGreatestCommonDivisor(CMilliseconds(step), CMilliseconds(interval));
    };
    addIntervals(*m_run);
    for (int o = 0; o < m_run->GetOverlayCount(); ++o)
        if (m_run->IsOverlayVisible(o) && m_run->GetOverlay(o))
            addIntervals(*m_run->GetOverlay(o));
    // Without one positive interval there is no time grid, and the titles stay without rows.
    if (step <= 0)
        return;
    // What a group of columns needs at each time, looked up once. The probe index counts within
    // the probe's own run, as the result traces are asked by it. The pointers are borrowed, so the
    // runs must not change while the rows are written.
    struct SColumn
    {
        const CProbeResult* probe;
        const CF0AnalysisResults* results;
        int probeIndex;
        long long offset;
    };
    std::vector<SColumn> columns;
    for (int g = 0; g < m_run->GetProbeCount(false, true); ++g) {
        int probeIndex = 0, runIndex = -1;
        if (!m_run->LocateProbe(probeIndex, runIndex, g, true))
            continue;
        const CVekfile* run = runIndex < 0 ? m_run : m_run->GetOverlay(runIndex);
        const CProbeResult* probe = run ? run->GetProbeResult(probeIndex) : nullptr;
        if (!probe || !probe->IsEnabled() || probe->GetMeasurementType() != 0)
            continue;
        CMilliseconds offset;
        if (!run->GetProbeTimeOffset(probeIndex, offset))
            offset = CMilliseconds(0);
        columns.push_back({probe, GetF0Results(runIndex), probeIndex, offset.GetMilliseconds()});
    }
    const std::string invalid = m_units->GetInvalidValueText();
    // Gives the invalid-value text for a value that is unset, negative or above the limit. F0
    // comes in milliseconds, so 90000 becomes 1.5 minutes, and the limit is tested after that
    // division; reductions are tested as they are.
    auto limited = [&](double value, bool toMinutes) -> std::string {
        if (IsInvalidValue(value))
            return invalid;
        if (toMinutes)
            value /= 60000.0;
        if (value < 0.0 || value > f0_data_export::kLargestF0)
            return invalid;
        return m_units->FormatDouble(value, kNumPrecision, 2);
    };
    const long long runStart = m_run->GetStartTimeCount() > 0 ? m_run->GetStartTime(0).GetMilliseconds() : 0;
    const long long duration = m_run->GetRunDuration().GetMilliseconds();
    const COleDateTime startDate = m_run->GetStartDateTime();
    // The field count allows for the temperature even when it is switched off: four probes with
    // reductions give 4 * 3 + 1 = 13. m_bDecimalReduction is used as a number here and in the
    // insert below, so it has to be 0 or 1.
    WriteTimedRows(first, last, step, columns.size() * (2 + m_bDecimalReduction) + 1,
                   [&](long long t, std::vector<std::string>& fields) {
        fields.push_back(m_units->FormatRunTime(startDate, runStart, duration, t, false, 0));
        bool found = false;
        for (const SColumn& column : columns) {
            // From the base run's time to the probe's own; the temperature, F0 and reduction
            // lookups all use this shifted time.
            const CMilliseconds at(t + column.offset);
            double value = 0.0;
            int index = 0;
            if (m_bTemperature) {
                const bool has = column.probe->GetValueAtTime(at, value, index);
                // A hit in any column marks the row as found. A probe with nothing at this time
                // still adds an empty field, so that later columns keep their place.
                found |= has;
                fields.push_back(has ? m_units->FormatReadingField(value) : std::string());
            }
            if (!column.results) {
                // A run without F0 results keeps its columns, empty, so that
                // the rows stay under their titles.
                fields.insert(fields.end(), 1 + m_bDecimalReduction, std::string());
                continue;
            }
            const CProbeResult* trace = column.results->GetFTrace(column.probeIndex, m_nLethalityIndex);
            const bool hasF0 = trace && trace->GetValueAtTime(at, value, index);
            found |= hasF0;
            fields.push_back(hasF0 ? limited(value, true) : std::string());
            if (m_bDecimalReduction) {
                const CProbeResult* reduction =
                    column.results->GetDecimalReductionTrace(column.probeIndex, m_nLethalityIndex);
                const bool hasReduction = reduction && reduction->GetValueAtTime(at, value, index);
                found |= hasReduction;
                fields.push_back(hasReduction ? limited(value, false) : std::string());
            }
        }
        return found;
    });
}
