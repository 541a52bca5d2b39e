/*
 * Writes a run as a text table, either temperature and value per probe (mode 1) or the difference
 * between two probes (mode 0). SetRun supplies the run and the separator, then Export writes an
 * optional probe header, one row of column names and the timed rows. In mode 1 the names and the
 * rows both take their columns from TemperatureColumns, which keeps them aligned. Rows lie on a
 * time grid whose step comes from the sample intervals, and each row looks up its samples by time
 * plus the probe's offset.
 */
#include "kalvix/reports/export/data_export.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results/temperature_difference_analysis_results.h"
#include "kalvix/analysis/results/vantrel_value_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/export/probe_results_export.h"
#include "kalvix/reports/export/view_data_table.h"
#include "platform/afx/exceptions.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace data_export {

// The two types select an analysis or its parameters, and the kText numbers are ids for
// LoadStringText.
constexpr int kValueType = 7;
constexpr int kDifferenceType = 25;
constexpr unsigned kTextSchedule = 33972;
constexpr unsigned kTextPeriod = 33649;
constexpr unsigned kTextTemperature = 33645;
constexpr unsigned kTextValue = 33848;
constexpr unsigned kTextDifference = 24149;
constexpr unsigned kTextOverlay = 1569;
constexpr unsigned kTextBaseRun = 33846;
// Upper limit of a printable value in the value columns; 9999 itself is still printed, anything
// larger becomes the invalid text.
constexpr double kLargestWholeValue = 9999.0;

std::string PrintfText(const std::string& format, const std::string& argument)
{
    // The format may consume one argument only, as %s; a result beyond 1023 characters is cut.
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, format.c_str(), argument.c_str());
    return buffer;
}

std::string PrintfNumber(const std::string& format, int number)
{
    // As in PrintfText, but the one conversion must take an int.
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, format.c_str(), number);
    return buffer;
}

// A resource text on one line without trailing blanks.
std::string Text(unsigned id)
{
    std::string text = OneLineText(LoadStringText(id));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The smallest sample interval of a probe's segments that reach into the
// window; 0 when none does.
long long SmallestInterval(const CProbeResult& probe, long long first, long long last)
{
    // Zero stands for "none found yet", so the first positive interval is always taken and
    // intervals of zero or less never count.
    long long smallest = 0;
    for (int s = 0; s < probe.GetSampleIntervalCount(); ++s) {
        int firstIndex = 0, lastIndex = 0;
        CMilliseconds start, end;
        if (!probe.GetSegmentBounds(s, firstIndex, start, lastIndex, end, 0, 0))
            continue;
        // Both ends are inclusive: with a window of 1000 to 5000 ms, a segment that ends at
        // exactly 1000 still counts.
        if (end.GetMilliseconds() < first || start.GetMilliseconds() > last)
            continue;
        const long long interval = probe.GetSegmentInterval(s).GetMilliseconds();
        if (interval > 0 && (smallest == 0 || interval < smallest))
            smallest = interval;
    }
    return smallest;
}

long long SmallestInterval(const CVekfile& run, long long first, long long last)
{
    long long smallest = 0;
    for (int p = 0; p < run.GetProbeCount(true); ++p)
        if (const CProbeResult* probe = run.GetProbeResult(p))
            if (const long long interval = SmallestInterval(*probe, first, last);
                interval > 0 && (smallest == 0 || interval < smallest))
                smallest = interval;
    return smallest;
}

// Per enabled temperature probe of the run and its overlays (global order):
// the probe, its run and its place there.
struct SProbeColumn
{
    const CProbeResult* probe;
    const CVekfile* run;
    // Negative for the run itself, otherwise the position of the overlay in that run.
    int overlayIndex;
    // Counts within the owning run, not across all runs, so it fits that run's GetProbeTimeOffset
    // and GetValueTrace.
    int probeIndex;
};

std::vector<SProbeColumn> TemperatureColumns(const CVekfile& run)
{
    std::vector<SProbeColumn> columns;
    for (int g = 0; g < run.GetProbeCount(false, true); ++g) {
        int probeIndex = 0, runIndex = -1;
        if (!run.LocateProbe(probeIndex, runIndex, g, true))
            continue;
        const CVekfile* owner = runIndex < 0 ? &run : run.GetOverlay(runIndex);
        const CProbeResult* probe = owner ? owner->GetProbeResult(probeIndex) : nullptr;
        // Probes that are disabled or of another measurement type leave no gap, so a column's
        // position in the result is not its global index.
        if (probe && probe->IsEnabled() && probe->GetMeasurementType() == 0)
            columns.push_back({probe, owner, runIndex, probeIndex});
    }
    return columns;
}

}  // namespace data_export

const CAnalysis* FindRunAnalysis(const CVekfile* run, int type)
{
    // Results sets are searched in order and the first hit wins; a null run gives null.
    for (int s = 0; run && s < run->GetResultsSetCount(); ++s)
        if (const CResultsSet* set = run->GetResultsSet(s))
            if (const CAnalysis* analysis = set->FindAnalysis(type, 0))
                return analysis;
    return nullptr;
}

namespace data_export {

// How a probe's column names its run: a "[k]" tag in front (merged
// multi-logger runs), or a run text in brackets after.
struct SRunName
{
    std::string tag, runText;
};

SRunName RunName(bool mergedRun, const CVekfile* probeRun, int overlayIndex)
{
    // At most one of the two texts is set up to the derived-run step. Overlay index 0 gives the
    // tag "[2]" when both runs are merged, because "[1]" is the run itself; otherwise it gives the
    // overlay text with a number.
    SRunName name;
    const bool probeRunMerged = probeRun && probeRun->IsMultiLoggerRun();
    if (overlayIndex < 0) {
        if (mergedRun && probeRunMerged)
            name.tag = "[1]";
    } else if (mergedRun && probeRunMerged) {
        name.tag = "[" + std::to_string(overlayIndex + 2) + "]";
    } else {
        // A probe run that is not merged inside a merged run uses its own overlay number; in the
        // other cases the number is the position plus one.
        const int number = mergedRun && probeRun ? probeRun->GetOverlayNumber() : overlayIndex + 1;
        name.runText = Text(kTextOverlay) + " " + std::to_string(number);
    }
    // A run with a base run is judged by that base run as well as by itself.
    const CVekfile* owner = probeRun && probeRun->GetBaseRun() ? probeRun->GetBaseRun() : probeRun;
    const bool derivedRun = (probeRun && probeRun->GetSourceType() == 1 && probeRun->GetRunType() == 11) ||
                            (owner && owner->GetSourceType() == 1 && owner->GetRunType() == 11);
    // This comes last because it replaces the run text chosen above: the run itself gets the
    // base-run text and an overlay loses its text. A tag stays as it is.
    if (derivedRun)
        name.runText = overlayIndex < 0 ? Text(kTextBaseRun) : std::string();
    return name;
}

}  // namespace data_export

std::string FormatDataExportProbeLabel(bool mergedRun, const CVekfile* probeRun, int overlayIndex,
                                       const CProbeResult* probe)
{
    using namespace data_export;
    // A null probe gives an empty label. Otherwise probe 3 labelled "Left" reads "[2] #3 Left"
    // with a tag, or "#3 (T) Left" with a run text T.
    if (!probe)
        return {};
    const SRunName run = RunName(mergedRun, probeRun, overlayIndex);
    std::string label = "#" + std::to_string(probe->GetProbeNumber());
    if (!run.tag.empty())
        label = run.tag + " " + label;
    if (!run.runText.empty())
        label += " (" + run.runText + ")";
    if (!probe->GetLabel().IsEmpty())
        label += " " + probe->GetLabel().str();
    return OneLineText(label);
}

std::string FormatDataExportRunColumnName(const std::string& name, bool mergedRun, const CVekfile* probeRun,
                                          int overlayIndex)
{
    using namespace data_export;
    // Here the tag follows the name, so "Peak" with tag "[2]" becomes "Peak [2]", while a probe
    // label carries its tag in front.
    const SRunName run = RunName(mergedRun, probeRun, overlayIndex);
    std::string label = name;
    if (!run.tag.empty())
        label += " " + run.tag;
    if (!run.runText.empty())
        label += " (" + run.runText + ")";
    return OneLineText(label);
}

CDataExport::CDataExport(void* parent, CUnitsFormatter* formatter, int csv)
    : CClipboardTextExport(parent, formatter, csv), m_units(formatter)
{
}

void CDataExport::SetRun(CVekfile* run)
{
    m_run = run;
    // The separator is set here and not in Export, so SetRun has to come before Export for the
    // fields to be split as the formatter asks.
    if (run && m_units)
        SetSeparator(m_units->GetListSeparator());
}

int CDataExport::Export()
{
    // The order inside the lambda is the order in the output: the column names must directly
    // precede the rows they describe.
    return WriteAndFinish([this] {
        if (m_bProbeHeader)
            WriteProbeHeader();
        WriteHeader();
        WriteRows();
    });
}

void CDataExport::WriteProbeHeader()
{
    CProbeResultsExport::WriteEmbeddedHeader(*this, m_run, m_units, m_settings.useUSLocale);
}

void CDataExport::WriteHeader()
{
    using namespace data_export;
    if (!m_run || !m_units || !m_run->GetRecipe())
        return;
    const std::string period = FormatMessageText(Text(kTextPeriod), {TimeUnitLabel(*m_units)});
    // One row names the columns, each whole (the probe's label with what
    // the column holds of it), so that a spreadsheet or a script reads the
    // table by its names.
    if (m_nMode == 1) {
        // The schedule's title comes with the '#' header (and in text): a CSV
        // file without the header is the column names and the data.
        if (m_bProbeHeader || GetClipboardFormat() != kCsvFormat)
            AddTitleLine(PrintfNumber(Text(kTextSchedule), m_nResultIndex + 1));
        AddTextField(GroupedColumnName(period, {}));
        const std::string temperature = FormatMessageText(Text(kTextTemperature), {m_units->GetTemperatureUnitText()});
        const std::string value = Text(kTextValue);
        // Each probe takes two columns, temperature then value, in the order WriteValueRows fills
        // them. A change to one of the two methods needs the same change in the other.
        for (const SProbeColumn& column : TemperatureColumns(*m_run)) {
            const std::string label =
                FormatDataExportProbeLabel(m_run->IsMultiLoggerRun(), column.run, column.overlayIndex, column.probe);
            AddTextField(GroupedColumnName(label, temperature));
            AddTextField(GroupedColumnName(label, value));
        }
        EndLine();
    } else if (m_nMode == 0) {
        // Without difference parameters the caption stays empty, but the two column names are
        // still written.
        const auto* parameters = dynamic_cast<const CTemperatureDifferenceAnalysisParameters*>(
            m_run->GetRecipe()->FindAnalysisParameters(kDifferenceType, 0));
        std::string caption;
        if (parameters) {
            // The pair as "#A - #B", each probe by its number in its run.
            auto name = [this](int run, int probe) {
                // A negative run index means the exported run itself, as in TemperatureColumns.
                const CVekfile* owner = run < 0 ? m_run : m_run->GetOverlay(run);
                const CProbeResult* result = owner ? owner->GetProbeResult(probe) : nullptr;
                // If the probe cannot be found its index plus one stands in, so index 4 shows as
                // "#5".
                return "#" + std::to_string(result ? result->GetProbeNumber() : probe + 1);
            };
            caption = name(parameters->GetRunA(), parameters->GetProbeA()) + " - " +
                      name(parameters->GetRunB(), parameters->GetProbeB());
        }
        AddTextField(GroupedColumnName(period, {}));
        AddTextField(GroupedColumnName(caption, PrintfText(Text(kTextDifference), m_units->GetTemperatureUnitText())));
        EndLine();
    }
}

void CDataExport::WriteRows()
{
    if (!m_run || !m_units)
        return;
    // A mode other than 0 or 1 writes no rows, and WriteHeader writes no column names for it
    // either.
    if (m_nMode == 1)
        WriteValueRows();
    else if (m_nMode == 0)
        WriteDifferenceRows();
}

void CDataExport::WriteValueRows()
{
    using namespace data_export;
    // The user zoom counts in the probes' own sample time already: it is
    // only put on the sample grid, so the rows are those the data page shows.
    CZoom zoom = m_run->GetUserZoom();
    m_run->RoundZoomToSampleGrid(&zoom, 0);
    const long long first = zoom.GetStartTime().GetMilliseconds();
    const long long last = zoom.GetEndTime().GetMilliseconds();
    if (last <= first)
        return;
    long long step = SmallestInterval(*m_run, first, last);
    for (int o = 0; o < m_run->GetOverlayCount(); ++o) {
        const CVekfile* overlay = m_run->GetOverlay(o);
        if (!overlay || !m_run->IsOverlayVisible(o))
            continue;
        // The common divisor makes the grid hit the samples of both runs: 1000 ms and 1500 ms give
        // a step of 500 ms. If the run itself has no interval in the window, the overlay's is
        // taken as it is.
        if (const long long interval = SmallestInterval(*overlay, first, last); interval > 0)
            step = step == 0 ? interval : CalcGreatestCommonDivisor(CMilliseconds(step), CMilliseconds(interval));
    }
    if (step <= 0)
        return;

    struct SColumn
    {
        // Supplies the temperature and also the sample index used to read the value trace.
        const CProbeResult* probe;
        // Null when the owning run has no such analysis or no trace for this result; the value
        // column then shows the invalid text.
        const CProbeResult* values;
        // Milliseconds added to the row time to get the probe's own sample time; 0 when the run
        // reports no offset.
        long long offset;
    };
    std::vector<SColumn> columns;
    // The analysis is looked up in the run that owns the probe, so an overlay shows its own
    // results and not those of the exported run.
    for (const SProbeColumn& column : TemperatureColumns(*m_run)) {
        const CAnalysis* analysis = FindRunAnalysis(column.run, kValueType);
        const auto* results =
            analysis ? dynamic_cast<const CVantrelValueAnalysisResults*>(analysis->GetResults()) : nullptr;
        CMilliseconds offset;
        if (!column.run->GetProbeTimeOffset(column.probeIndex, offset))
            offset = CMilliseconds(0);
        columns.push_back({column.probe, results ? results->GetValueTrace(column.probeIndex, m_nResultIndex) : nullptr,
                           offset.GetMilliseconds()});
    }
    const std::string invalid = m_units->GetInvalidValueText();
    const long long runStart = m_run->GetStartTimeCount() > 0 ? m_run->GetStartTime(0).GetMilliseconds() : 0;
    const long long duration = m_run->GetRunDuration().GetMilliseconds();
    const COleDateTime startDate = m_run->GetStartDateTime();
    // One time field plus two fields per probe, so three probes make seven. The lambda returns
    // whether any probe had a sample at this time.
    WriteTimedRows(first, last, step, 2 * columns.size() + 1, [&](long long t, std::vector<std::string>& fields) {
        fields.push_back(m_units->FormatRunTime(startDate, runStart, duration, t, false, 0));
        bool found = false;
        for (const SColumn& column : columns) {
            double value = 0.0;
            int index = 0;
            if (!column.probe->GetValueAtTime(CMilliseconds(t + column.offset), value, index)) {
                // Two empty fields keep the columns of the following probes in place.
                fields.insert(fields.end(), 2, std::string());
                continue;
            }
            found = true;
            fields.push_back(m_units->FormatReadingField(value));
            // The trace is read at the index of the temperature sample, so the two must run sample
            // for sample. The bounds check covers a trace shorter than the probe's data and leaves
            // the value unset.
            const double cure = column.values && index >= 0 && index < column.values->GetSampleCount()
                                    ? column.values->GetValue(static_cast<unsigned>(index))
                                    : kUnsetValue;
            // Unset values, negative ones and those above the limit show the invalid text, while 0
            // is printed as a number.
            fields.push_back(!IsInvalidValue(cure) && cure >= 0.0 && cure <= kLargestWholeValue
                                 ? m_units->FormatDouble(cure, kNumPrecision, 0)
                                 : invalid);
        }
        return found;
    });
}

void CDataExport::WriteDifferenceRows()
{
    using namespace data_export;
    CRecipe* recipe = m_run->GetRecipe();
    if (!recipe || !m_run->GetProduct())
        return;
    // The trace the page shows: the first of the run set that holds one (the
    // run itself when it is shown, then its visible overlays). A saved run
    // holds its own: looking at the overlays alone exported the names only.
    int position = -1, swapped = 0;
    const CProbeResult* trace = CTemperatureDifferenceAnalysisResults::FindDifferenceTrace(m_run, position, swapped);
    if (!trace)
        return;
    CMilliseconds start, end;
    if (!trace->GetTimeSpan(start, end, 0, 0))
        return;
    // Only the trace's own segments set the step here; no other run takes part, unlike in
    // WriteValueRows.
    const long long step = SmallestInterval(*trace, start.GetMilliseconds(), end.GetMilliseconds());
    if (step <= 0)
        return;
    const auto* parameters =
        dynamic_cast<const CTemperatureDifferenceAnalysisParameters*>(recipe->FindAnalysisParameters(kDifferenceType, 0));
    if (!parameters)
        return;
    // The reference is the probe whose samples the trace follows: A normally, B when
    // FindDifferenceTrace reports the pair as swapped. Picking the wrong one would pair
    // differences with the wrong times.
    const int referenceRun = swapped ? parameters->GetRunB() : parameters->GetRunA();
    const int referenceProbe = swapped ? parameters->GetProbeB() : parameters->GetProbeA();
    const CVekfile* run = referenceRun < 0 ? m_run : m_run->GetOverlay(referenceRun);
    const CProbeResult* reference = run ? run->GetProbeResult(referenceProbe) : nullptr;
    CMilliseconds offset;
    // The offset belongs to the reference probe in its own run, and without it row times cannot be
    // turned into sample times, so no rows are written.
    if (!reference || !run->GetProbeTimeOffset(referenceProbe, offset))
        return;
    const long long runStart = m_run->GetStartTimeCount() > 0 ? m_run->GetStartTime(0).GetMilliseconds() : 0;
    const long long duration = m_run->GetRunDuration().GetMilliseconds();
    const COleDateTime startDate = m_run->GetStartDateTime();
    WriteTimedRows(start.GetMilliseconds(), end.GetMilliseconds(), step, 2,
                   [&](long long t, std::vector<std::string>& fields) {
                       fields.push_back(m_units->FormatRunTime(startDate, runStart, duration, t, false, 0));
                       double value = 0.0;
                       int index = 0;
                       // The reference probe serves only to turn a time into a sample index. With
                       // an offset of 2000 ms the row at 5000 looks it up at 7000, and if that is
                       // sample 7, the trace's value 7 is printed.
                       if (reference->GetValueAtTime(CMilliseconds(t + offset.GetMilliseconds()), value, index) &&
                           index >= 0 && index < trace->GetSampleCount())
                           fields.push_back(
                               m_units->FormatTemperatureDifference(trace->GetValue(static_cast<unsigned>(index)), true));
                       // A row counts even when no difference was found; it then holds just its
                       // time.
                       return true;
                   });
}
