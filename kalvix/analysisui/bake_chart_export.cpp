#include "kalvix/analysisui/bake_chart_export.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results/bake_chart_analysis_results.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/time_measurement_pair.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/export/data_export.h"
#include "kalvix/reports/export/probe_results_export.h"

#include <algorithm>
#include <cstdio>

namespace bake_chart_export {

constexpr int kBakeChartType = 11;
constexpr unsigned kTextIsoCureTemperature = 2596;
constexpr unsigned kTextCureWindow = 34015;
constexpr unsigned kTextWindowPass = 42502;
constexpr unsigned kTextWindowFail = 42503;
constexpr unsigned kTextMeanColumn = 33612;
constexpr unsigned kTextCurvesReaching = 43184;
constexpr unsigned kTextCurves = 43185;
constexpr unsigned kTextTimeColumn = 33478;
constexpr unsigned kTextTemperatureColumn = 33645;
constexpr unsigned kTextWindowRule = 43252;
constexpr unsigned kTextWindowPoint = 43253;
constexpr unsigned kTextWindowName = 43254;

}  // namespace bake_chart_export

CBakeChartExport::CBakeChartExport(void* parent, CUnitsFormatter* formatter, int csv)
    : CClipboardTextExport(parent, formatter, csv), m_units(formatter), m_csv(csv == 1)
{
}

void CBakeChartExport::SetRun(CVekfile* run)
{
    m_run = run;
    if (m_units)
        SetSeparator(m_units->GetListSeparator());
}

CBakeChartAnalysisResults* CBakeChartExport::GetBakeChartResults(const CVekfile* run)
{
    const CAnalysis* analysis = FindRunAnalysis(run, bake_chart_export::kBakeChartType);
    return analysis ? dynamic_cast<CBakeChartAnalysisResults*>(analysis->GetResults()) : nullptr;
}

void CBakeChartExport::AddTimeField(const CMilliseconds& time, const std::string& invalid)
{
    AddField(time.GetMilliseconds() > 0 ? m_units->FormatTime(time) : invalid);
}

int CBakeChartExport::Export(int definition)
{
    m_bNothing = true;
    if (!m_run || !m_units || !m_run->GetRecipe())
        return 0;
    return definition ? ExportCureWindows() : ExportResults();
}

int CBakeChartExport::ExportCureWindows()
{
    const auto* parameters = dynamic_cast<const CBakeChartAnalysisParameters*>(
        m_run->GetRecipe()->FindAnalysisParameters(bake_chart_export::kBakeChartType, 0));
    if (!parameters)
        return 0;
    m_bNothing = false;
    // No cure window: an empty text, so that the clipboard or the file
    // does not keep windows that are no longer there.
    if (parameters->GetCureWindowCount() == 0)
        return Finish(true) ? 1 : 0;
    AddKeyLine("#list separator", std::to_string(static_cast<unsigned char>(GetSeparator())));
    AddKeyLine("#decimal separator", std::to_string(static_cast<unsigned char>(m_units->GetDecimalSeparator())));
    AddKeyLine("#time format", m_units->GetTimeUnitText());
    AddKeyLine("#temperature unit", m_units->GetTemperatureUnit() == 1 ? "F" : "C");
    // The points' columns are named, as a spreadsheet or a script reads
    // them (the importer passes over a row without a time).
    const auto named = [](unsigned id, const char* english, const std::string& unit) {
        const std::string text = LoadStringText(id);
        return FormatMessageText(text.empty() ? std::string(english) : text, {unit});
    };
    AddTextField(named(bake_chart_export::kTextTimeColumn, "Time (%1)", TimeUnitLabel(*m_units)));
    AddTextField(named(bake_chart_export::kTextTemperatureColumn, "Temperature (%1)", m_units->GetTemperatureUnitText()));
    EndLine();
    for (int w = 0; w < parameters->GetCureWindowCount(); ++w) {
        if (w > 0)
            AddTitleLine("#window");
        const CCureWindow* window = parameters->GetCureWindow(w);
        for (int p = 0; window && p < window->GetPointCount(); ++p) {
            const CTimeMeasurementPair point = window->GetPoint(p);
            AddField(m_units->FormatTime(point.GetTime()));
            AddField(m_units->FormatTemperature(point.GetValue()));
            EndLine();
        }
    }
    return Finish() ? 1 : 0;
}

void CBakeChartExport::AddJudgedWindows(char separator)
{
    using namespace bake_chart_export;
    const CRecipe* recipe = m_run->GetRecipe();
    const auto* parameters = recipe != nullptr ? dynamic_cast<const CBakeChartAnalysisParameters*>(
                                                     recipe->FindAnalysisParameters(kBakeChartType, 0))
                                               : nullptr;
    if (parameters == nullptr)
        return;
    const std::string mark = m_csv ? "#" : std::string();
    // How a curve is judged: its time at each level is the whole time the
    // probe spent at or above it, a dip in the middle of a hold included.
    std::string rule = mark;
    AppendField(rule, LoadStringText(kTextWindowRule), separator);
    rule.back() = '\r';
    rule.push_back('\n');
    AddFields(rule);
    int number = 0;
    for (const CCureWindow* window : CBakeChartAnalysisResults::GetJudgedCureWindows(*parameters)) {
        ++number;
        const std::string name = window->GetName().IsEmpty()
                                     ? FormatMessageText(LoadStringText(kTextWindowName), {std::to_string(number)})
                                     : std::string(window->GetName().GetString());
        for (int p = 0; p < window->GetPointCount(); ++p) {
            const CTimeMeasurementPair point = window->GetPoint(p);
            std::string line = mark;
            AppendField(line, LoadStringText(kTextWindowPoint), separator);
            AppendField(line, name, separator);
            AppendField(line, m_units->FormatTime(point.GetTime()), separator);
            AppendField(line, m_units->FormatTemperature(point.GetValue()), separator);
            line.back() = '\r';
            line.push_back('\n');
            AddFields(line);
        }
    }
}

int CBakeChartExport::ExportResults()
{
    using namespace bake_chart_export;
    if (!FindRunAnalysis(m_run, kBakeChartType)) {
        // A run without a bake chart has no results: an empty text.
        m_bNothing = false;
        return Finish(true) ? 1 : 0;
    }
    auto holds = [](const CBakeChartAnalysisResults* results) {
        return results && results->GetLevelCount() > 0 && results->GetRowCount() > 0;
    };
    // The rows come from the run's results, else from the first visible
    // overlay that holds some; the columns from the run the rows came from
    // (the run itself: the run and its overlays).
    const CBakeChartAnalysisResults* levels = GetBakeChartResults(m_run);
    int source = -1;
    for (int o = 0; !holds(levels) && o < m_run->GetOverlayCount(); ++o)
        if (m_run->IsOverlayVisible(o))
            if (const CBakeChartAnalysisResults* overlay = GetBakeChartResults(m_run->GetOverlay(o)); holds(overlay)) {
                levels = overlay;
                source = o;
            }
    if (!holds(levels))
        return 0;
    m_bNothing = false;

    if (m_bProbeHeader)
        CProbeResultsExport::WriteEmbeddedHeader(*this, m_run, m_units, m_bUseUSLocale);

    // The probe columns: every enabled probe with a result, run by run.
    struct SColumn
    {
        const CBakeChartResult* result;
        std::string title;
    };
    // After each run's probes, the run's mean as the grid shows it: the mean
    // over the curves that reached the level, how many did and of how many.
    struct SMean
    {
        const CBakeChartResult* result;
        size_t after;   // the number of probe columns before it
        const CVekfile* run;
        int runIndex;   // -1 the run itself, else the overlay's index
    };
    std::vector<SColumn> columns;
    std::vector<SMean> means;
    {
        int lastRun = -2;
        const CVekfile* current = nullptr;
        const CBakeChartAnalysisResults* results = nullptr;
        size_t firstOfRun = 0;
        // A run's mean, where its grid shows one: the analysis works out the
        // mean, and at least two of the run's curves take part.
        auto closeRun = [&] {
            const CAnalysis* analysis = FindRunAnalysis(current, bake_chart_export::kBakeChartType);
            const unsigned both = CBakeChartAnalysisResults::flagCalculate | CBakeChartAnalysisResults::flagMean;
            if (results != nullptr && analysis != nullptr && (analysis->GetFlags() & both) == both
                && columns.size() - firstOfRun >= 2)
                if (const CBakeChartResult* mean = results->GetMeanResult(0); mean != nullptr)
                    means.push_back({mean, columns.size(), current, lastRun});
        };
        for (int g = 0; g < m_run->GetProbeCount(false, true); ++g) {
            int probeIndex = 0, runIndex = -1;
            if (!m_run->LocateProbe(probeIndex, runIndex, g, true) || (source >= 0 && runIndex != source))
                continue;
            const CVekfile* run = runIndex < 0 ? m_run : m_run->GetOverlay(runIndex);
            if (runIndex != lastRun) {
                closeRun();
                current = run;
                results = GetBakeChartResults(run);
                firstOfRun = columns.size();
                lastRun = runIndex;
            }
            // A probe's row is found by its number: the rows hold the probes
            // the bake chart took (its temperatures), then the mean.
            const CProbeResult* probe = run ? run->GetProbeResult(probeIndex) : nullptr;
            const int row = results && probe && probe->GetMeasurementType() == 0
                                ? results->FindProbeRow(static_cast<unsigned>(probe->GetProbeNumber()))
                                : -1;
            const CBakeChartResult* result = row >= 0 ? results->GetResult(row, 0) : nullptr;
            if (result && probe->IsEnabled())
                columns.push_back({result, FormatDataExportProbeLabel(m_run->IsMultiLoggerRun(), run, runIndex, probe)});
        }
        closeRun();
    }
    const std::string invalid = m_units->GetInvalidValueText();
    char title[512];
    std::snprintf(title, sizeof title, LoadStringText(kTextIsoCureTemperature).c_str(),
                  ("(" + m_units->GetQuantityUnitText(0) + ")").c_str());
    std::string meanTitle(512, '\0');
    meanTitle.resize(static_cast<size_t>(std::max(
        0, std::snprintf(meanTitle.data(), meanTitle.size(), LoadStringText(kTextMeanColumn).c_str(),
                         TimeUnitLabel(*m_units).c_str()))));
    std::replace(meanTitle.begin(), meanTitle.end(), '\n', ' ');
    // The columns in order, a mean's three after the probes of its run.
    auto eachColumn = [&](auto probeColumn, auto meanColumns) {
        size_t m = 0;
        for (size_t c = 0; c <= columns.size(); ++c) {
            for (; m < means.size() && means[m].after == c; ++m)
                meanColumns(*means[m].result);
            if (c < columns.size())
                probeColumn(columns[c]);
        }
    };
    AddTextField(title);
    // Each run's mean columns named after their run as its probes are, so
    // that every column has a name of its own.
    size_t named = 0;
    eachColumn([&](const SColumn& column) { AddTextField(column.title); },
               [&](const CBakeChartResult&) {
                   const SMean& mean = means[named++];
                   for (const std::string& name :
                        {meanTitle, LoadStringText(kTextCurvesReaching), LoadStringText(kTextCurves)})
                       AddTextField(FormatDataExportRunColumnName(name, m_run->IsMultiLoggerRun(), mean.run,
                                                                  mean.runIndex));
               });
    EndLine();
    for (int level = 0; level < levels->GetLevelCount(); ++level) {
        AddField(m_units->FormatDegreesC(levels->GetLevelTemperature(level)));
        eachColumn([&](const SColumn& column) { AddTimeField(column.result->GetTime(level), invalid); },
                   [&](const CBakeChartResult& mean) {
                       AddTimeField(mean.GetTime(level), invalid);
                       AddField(std::to_string(mean.GetReachedCount(level)));
                       AddField(std::to_string(mean.GetCurveCount()));
                   });
        EndLine();
    }
    // Each curve's verdict against the cure windows, when they were judged,
    // and the windows it was judged by. In text last rows of the table; in
    // CSV the table holds numbers only (a script reads every probe column as
    // numbers), and the verdicts and windows come on '#' lines of their own
    // after the table, which a reader with '#' as its comment mark passes
    // over.
    const bool judged = std::any_of(columns.begin(), columns.end(), [](const SColumn& column) {
        return column.result->GetCureWindowVerdict() != CBakeChartResult::kCureWindowNotJudged;
    });
    if (judged) {
        auto verdictText = [](const CBakeChartResult& result) {
            const int verdict = result.GetCureWindowVerdict();
            return verdict == CBakeChartResult::kCureWindowNotJudged
                       ? std::string()
                       : LoadStringText(verdict == CBakeChartResult::kCureWindowThrough ? kTextWindowPass
                                                                                        : kTextWindowFail);
        };
        const char separator = GetSeparator();
        std::string row = m_csv ? "#" : std::string();
        AppendField(row, LoadStringText(kTextCureWindow), separator);
        eachColumn([&](const SColumn& column) { AppendField(row, verdictText(*column.result), separator); },
                   [&](const CBakeChartResult& mean) {
                       AppendField(row, verdictText(mean), separator);
                       AppendField(row, std::string(), separator);
                       AppendField(row, std::string(), separator);
                   });
        // A cell for every column, empty ones at the end too.
        row.back() = '\r';
        row.push_back('\n');
        AddFields(row);
        AddJudgedWindows(separator);
    }
    return Finish() ? 1 : 0;
}
