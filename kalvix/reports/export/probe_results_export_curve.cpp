// The curve data export: a run or a stored curve sample by sample.
#include "kalvix/reports/export/probe_results_export.h"

#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"

namespace probe_results_export_curve {

// Every probe has one segment of one interval, or every probe of the run
// and its overlays has the segments of the first.
bool SharesTimeBase(const CVekfile& run)
{
    const CProbeResult* first = run.GetProbeResult(0);
    // A run without a first probe counts as not shared, so in ExportCurveData only mode 0 gets
    // past the layout checks.
    if (!first)
        return false;
    const int count = run.GetProbeCount(false, true);
    for (int g = 0; g < count; ++g) {
        const CProbeResult* probe = run.GetProbeResultGlobal(g, true);
        if (!probe || probe->GetSampleIntervalCount() != first->GetSampleIntervalCount())
            return false;
        for (int s = 0; s < first->GetSampleIntervalCount(); ++s)
            if (*probe->GetSampleIntervalSegment(s) != *first->GetSampleIntervalSegment(s))
                return false;
    }
    return true;
}

}  // namespace probe_results_export_curve

// Picks between two layouts by SharesTimeBase: one time column for the chosen probes, or, for mode
// 1 on differing time bases, two time and temperature pairs side by side. A return of 1 doesn't
// prove that text was written, as several early exits give it too.
int CProbeResultsExport::ExportCurveData(CVekfile* run, int mode, int probeIndex, int header)
{
    if (!run)
        return 0;
    if (!m_units)
        return 1;
    CUnitsFormatter& units = *m_units;
    SetSeparator(units.GetListSeparator());
    const int decimals = units.GetTemperatureDecimals();
    const bool fahrenheit = units.GetTemperatureUnit() == 1;
    auto valueText = [&](const CProbeResult* probe, double value) -> std::string {
        // The invalid marker must be tested before the Fahrenheit conversion, which would turn it
        // into an ordinary number. A valid 100 becomes 212.
        if (!probe || IsInvalidValue(value))
            return {};
        return units.FormatDouble(fahrenheit ? value * 9.0 / 5.0 + 32.0 : value, kNumPrecision, decimals);
    };
    const bool shared = probe_results_export_curve::SharesTimeBase(*run);

    // This layout takes probes 0 and 4 whatever probeIndex says, and ignores the header flag.
    if (!shared && mode == 1) {
        const CProbeResult* a = run->GetProbeResult(0);
        const CProbeResult* b = run->GetProbeResult(4);
        if (!a || !b)
            return 1;
        const std::string timeUnit = units.GetTimeUnitText();
        const std::string temperatureUnit = units.GetTemperatureUnitText();
        AddField(timeUnit);
        AddField(temperatureUnit);
        AddField("");
        AddField(timeUnit);
        AddField(temperatureUnit);
        EndLine();
        const int rows = std::max(a->GetSampleCount(), b->GetSampleCount());
        auto sampleCells = [&](const CProbeResult* probe, int i) {
            double value = 0.0;
            CMilliseconds time, interval;
            if (i < probe->GetSampleCount() && probe->GetSample(i, value, time, interval)) {
                AddField(units.FormatTime(time.GetMilliseconds()));
                AddField(valueText(probe, value));
            } else {
                // Two empty cells keep the second probe's columns in place: with 3 and 5 samples,
                // rows 3 and 4 start with blanks.
                AddField("");
                AddField("");
            }
        };
        for (int i = 0; i < rows; ++i) {
            sampleCells(a, i);
            AddField("");
            sampleCells(b, i);
            EndLine();
        }
        Finish();
        return 1;
    }
    // Mode 0 may go on because a single probe needs no common time base.
    if (!shared && mode != 0)
        return 1;

    const int probeCount = run->GetProbeCount(true);
    const CProbeResult* first = run->GetProbeResult(0);
    const long long interval = first ? first->GetSegmentInterval(0).GetMilliseconds() : 0;
    const int savedFormat = units.GetTimeUnit();
    // An interval of 500 or 1500 ms switches format 3 to 2, one of 2000 ms doesn't. The switch
    // precedes the header so that its unit text matches the rows, and any exit added below must
    // restore the saved format.
    const bool switchFormat = savedFormat == 3 && (interval < 1000 || interval % 1000 != 0);
    if (switchFormat)
        units.SetTimeUnit(2);
    if (header) {
        AddKeyLine("#time column", "1");
        AddKeyLine("#interval", units.FormatTime(interval));
        // Separators are written as character codes, so ';' gives 59.
        AddKeyLine("#list separator", std::to_string(static_cast<unsigned char>(GetSeparator())));
        AddKeyLine("#decimal separator", std::to_string(static_cast<unsigned char>(units.GetDecimalSeparator())));
        AddKeyLine("#time length format", units.GetTimeUnitText());
        AddKeyLine("#temperature unit", fahrenheit ? "F" : "C");
    }
    std::vector<int> columns;
    // An index out of range falls back to probe 0.
    if (mode == 0)
        columns.push_back(probeIndex >= 0 && probeIndex < probeCount ? probeIndex : 0);
    else if (mode == 1)
        for (int p = 0; p < probeCount; p += 2)
            columns.push_back(p);
    else if (mode == 2)
        for (int p = 0; p < probeCount; ++p)
            columns.push_back(p);
    // The first probe sets the row count: longer probes are cut off there, shorter ones leave
    // empty cells.
    const int rows = first ? first->GetSampleCount() : 0;
    long long t = 0;
    for (int r = 0; r < rows; ++r) {
        AddField(units.FormatTime(t));
        const CProbeResult* last = first;
        for (int p : columns) {
            const CProbeResult* probe = run->GetProbeResult(p);
            AddField(probe && r < probe->GetSampleCount() ? valueText(probe, probe->GetValue(static_cast<unsigned>(r)))
                                                          : std::string());
            if (probe)
                last = probe;
        }
        CMilliseconds step;
        // The time advances by the interval of the last probe found in this row, after the row's
        // time is written. Steps of 500, 500 and 1000 ms give 0, 500, 1000, 2000. If no interval
        // is found, the next row repeats the time.
        if (last && last->GetSampleInterval(r, step))
            t += step.GetMilliseconds();
        EndLine();
    }
    Finish();
    if (switchFormat)
        units.SetTimeUnit(savedFormat);
    return 1;
}
