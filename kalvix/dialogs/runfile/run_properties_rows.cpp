/*
 * Turns a run, the user's units and a context of facts the run does not hold into the ordered rows
 * of a properties grid. BuildRunPropertyRows walks the sections once from top to bottom, and
 * CRowWriter appends each row with one cell per run of PropertyRuns. An empty string means "no
 * value" throughout: the formatting helpers return it, and a per-run row whose cells are all empty
 * is dropped. Column order comes from PropertyRuns, and the battery records in the context are
 * matched to it by index, so both must list the runs in the same order.
 */
#include "kalvix/dialogs/runfile/run_properties_rows.h"

#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/storage/path_functions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace run_properties_rows {

constexpr double kLowestInternalTemperature = -150.0;
constexpr unsigned short kIncompleteRunBit = 0x1000;

CString Text(unsigned id)
{
    return CString(LoadStringText(id));
}

CString Label(unsigned id)
{
    return Text(id) + " ";
}

CString NameOf(const CString& path)
{
    return RemoveFileExtension(GetFileNameFromPath(path));
}

CString DateTimeText(const CUnitsFormatter& units, const COleDateTime& t)
{
    // A date that fails the check gives a truly empty text, without the trailing space, so that a
    // row made only of such dates disappears.
    if (!IsShownPropertyDate(t))
        return CString();
    return CString(units.FormatDate(t) + " " + units.FormatClockTime(t, false) + " ");
}

unsigned SourceTextId(const CVekfile& run)
{
    return GetRunSourceTextId(run.GetSourceType(), run.GetRunType(), run.IsTelemetryRun() != 0);
}

// The trigger's text by its type (logger types 19, 24 and 25 name the
// immediate start their own way).
unsigned TriggerTextId(int type, int loggerType)
{
    switch (type) {
    case CTriggerQuantity::typeNone: return loggerType == 19 ? 848 : loggerType == 24 || loggerType == 25 ? 2000 : 416;
    case CTriggerQuantity::typeRising: return 377;
    case CTriggerQuantity::typeFalling: return 378;
    case CTriggerQuantity::typeDateTime: return 417;
    case CTriggerQuantity::typeButton: return 418;
    case CTriggerQuantity::typeExternal: return 385;
    default: return 419;
    }
}

// A correction's file name followed by the files its probe sets came from;
// the tooltip is the path when the cell shows the name alone.
void CorrectionText(const CMeasurementCorrection& correction, CString& value, CString& tooltip)
{
    const CString& path = correction.GetFilePath();
    const CString name = NameOf(path);
    // The correction's own name loses its extension while the source names below keep theirs, so a
    // file "a.x" with sources "b.x" and "c.x" reads "a, b.x, c.x". Text 2504 stands in when the
    // path yields no name.
    value = name.IsEmpty() ? Text(2504) : name;
    CString sources;
    for (int i = 0; i < correction.GetSourceNameCount(); ++i) {
        const CString source = GetFileNameFromPath(correction.GetSourceName(i));
        if (!source.IsEmpty())
            sources += (sources.IsEmpty() ? "" : ", ") + source;
    }
    if (!sources.IsEmpty())
        value += ", " + sources;
    tooltip = sources.IsEmpty() && !name.IsEmpty() ? path : value;
}

int CountCalCerts(const CVekfile& run)
{
    int count = 0;
    // Counts up to the first index without an entry, so every index below the result has been seen
    // to return one. Callers rely on this when they use GetCalCertInfo without testing it.
    while (run.GetCalCertInfo(count))
        ++count;
    return count;
}

unsigned StopTextId(int reason)
{
    // 0 means the reason has no text, and the single-run caller then adds no row. A reason added
    // here must also go into the list that the multi-logger branch loops over.
    switch (reason) {
    case 1: return 2075;
    case 2: return 2074;
    case 7: return 1371;
    default: return 0;
    }
}

// The smallest interval of the run's probes, and whether another differs.
bool SmallestInterval(const CVekfile& run, long long& smallest, bool& mixed)
{
    // Gathers the interval of every segment of every probe found. Intervals of 1000, 1000 and 5000
    // ms give smallest 1000 and mixed true.
    std::vector<long long> intervals;
    for (int p = 0; p < run.GetProbeCount(true, false, true); ++p)
        if (const CProbeResult* probe = run.GetProbeResult(p, false, true))
            for (int s = 0; s < probe->GetSampleIntervalCount(); ++s)
                intervals.push_back(probe->GetSegmentInterval(s).GetMilliseconds());
    // Neither output is written in this case, so callers must test the result before reading them.
    if (intervals.empty())
        return false;
    smallest = intervals[0];
    for (long long i : intervals)
        smallest = std::min(smallest, i);
    mixed = false;
    for (long long i : intervals)
        mixed |= i != smallest;
    return true;
}

// Where the operator shown in the grid is changed.
constexpr const char* kOperatorChangedIn = "change it in Edit > Run Notes";

class CRowWriter
{
public:
    CRowWriter(std::vector<const CVekfile*> runs) : m_runs(std::move(runs)) {}

    SPropertyRow& Covered(const CString& label, const CString& value, const CString& tooltip = CString())
    {
        // The reference returned points into m_rows and goes stale when the next row is added, so
        // it must not be kept. Writing cell 0 needs at least one run, which PropertyRuns
        // guarantees by starting with the run itself.
        SPropertyRow& row = Add(SPropertyRow::covered, label);
        row.values[0] = value;
        row.tooltips[0] = tooltip;
        return row;
    }
    SPropertyRow& Spanning(const CString& label) { return Add(SPropertyRow::spanning, label); }
    // A per-run row, added when any run has a value.
    template <class Value>
    void PerRun(const CString& label, Value value, bool numbers = false)
    {
        PerRunWithTips(label, [&value](const CVekfile& run, CString&) { return value(run); }, numbers);
    }
    // As PerRun; the value also gives its cell's tooltip.
    template <class Value>
    void PerRunWithTips(const CString& label, Value value, bool numbers = false)
    {
        // The value function is called here, once per run in column order, and is not stored. That
        // is why callers can pass lambdas that capture their local variables by reference.
        std::vector<CString> values;
        std::vector<CString> tooltips;
        bool any = false;
        for (const CVekfile* run : m_runs) {
            CString tooltip;
            values.push_back(value(*run, tooltip));
            tooltips.push_back(tooltip);
            // One filled cell is enough to keep the row, and the other cells stay blank so the
            // columns still line up. A lone space counts as filled, so value functions must add
            // their trailing space only to a real value.
            any |= !values.back().IsEmpty();
        }
        if (!any)
            return;
        SPropertyRow& row = Add(SPropertyRow::perRun, label);
        row.values = std::move(values);
        row.tooltips = std::move(tooltips);
        row.numbers = numbers;
    }
    std::vector<SPropertyRow>& Rows() { return m_rows; }
    const std::vector<const CVekfile*>& Runs() const { return m_runs; }

private:
    SPropertyRow& Add(SPropertyRow::EKind kind, const CString& label)
    {
        SPropertyRow row;
        row.kind = kind;
        row.label = label;
        // Both lists get one entry per run for every kind of row, even a spanning one that uses
        // none, so a reader can index them by column.
        row.values.assign(m_runs.size(), CString());
        row.tooltips.assign(m_runs.size(), CString());
        m_rows.push_back(std::move(row));
        return m_rows.back();
    }

    // Borrowed pointers in column order; the runs must outlive the writer. Value functions receive
    // these same objects, which lets the battery lookup recognise a run by its address.
    std::vector<const CVekfile*> m_runs;
    std::vector<SPropertyRow> m_rows;
};

}  // namespace run_properties_rows

using namespace run_properties_rows;

bool IsShownPropertyDate(const COleDateTime& date)
{
    // The status is tested first, so an invalid date never decides the comparison. Midnight at the
    // start of 1 January 1977 is itself not shown, because the comparison is strict.
    return date.GetStatus() == COleDateTime::valid && date > COleDateTime(1977, 1, 1, 0, 0, 0);
}

bool IsShownInternalTemperature(double celsius)
{
    return celsius >= kLowestInternalTemperature;
}

void SRunBatteryRecord::Record(int level, int latestSample)
{
    constexpr int kLowBattery = -5;
    if (level >= 0) {
        // Each reported level replaces the one before, so the last packet wins. A level above 100
        // is cut to 100 and gives 0 percent used rather than a negative value, which would read as
        // "no level reported".
        usedPercent = 100.0 - std::min(level, 100);
    } else if (level == kLowBattery && !lowBattery) {
        lowBattery = true;
        // A warning that arrives before any sample is stored may come with a negative index; it is
        // kept as sample 0, since FormatLowBatteryTime rejects negative samples. Later warnings,
        // and later normal levels, leave this first sample as it is.
        lowBatterySample = std::max(latestSample, 0);
    }
}

CString FormatRemainingBattery(double usedPercent)
{
    double remaining = 100.0 - usedPercent;
    // One decimal would print 99.96 as 100.0 although some charge is gone; taking off 0.05 gives
    // 99.91 and prints 99.9. Values below 99.95 already round to 99.9 or less. The 1e-9 margin
    // keeps a full battery with a tiny arithmetic error at 100.0.
    if (remaining < 100.0 - 1e-9 && remaining >= 99.95)
        remaining -= 0.05;
    char text[32];
    std::snprintf(text, sizeof text, "%0.1f%%", remaining);
    return CString(text);
}

CString FormatLowBatteryTime(const CVekfile& run, const SRunBatteryRecord& battery, const CUnitsFormatter& units)
{
    // Filled by GetEarliestSampleTimeAt, which is reached only after the sample index has passed
    // both range checks. If any test fails the text is empty.
    CMilliseconds at;
    if (!battery.lowBattery || battery.lowBatterySample < 0 || battery.lowBatterySample >= run.GetLargestSampleCount() ||
        !run.GetEarliestSampleTimeAt(battery.lowBatterySample, at))
        return CString();
    CString text;
    text.Format(LoadStringText(2529).c_str(), units.FormatTime(at - run.GetFirstStartTime()).c_str());
    return text;
}

// Minutes and seconds in the minutes style, else hours, minutes and seconds
// with the hour kept when it is 0: "0:01" is never read against an hours
// picture.
CString FormatPropertyInterval(const CUnitsFormatter& units, long long milliseconds)
{
    const bool minutes = units.GetTimeFormat(false, 0) == 1;
    // A logger sampling faster than once a second shows its fraction rather
    // than an interval of nothing.
    const int digits = milliseconds % 1000 == 0 ? 0 : milliseconds % 100 == 0 ? 1 : 2;
    // The digits follow from divisibility: 2000 ms asks for 0, 500 ms for 1 and 250 ms for 2. Two
    // is the limit, so 125 ms also asks for 2.
    const std::string value = minutes ? units.FormatDurationEx(1, milliseconds, digits)
                                      : units.FormatDurationEx(0, milliseconds, digits, true);
    // The bracketed picture must be chosen by the same flag as the value, or the reader would take
    // minutes for hours.
    return CString(value + " (" + (minutes ? units.GetSpeedTimeUnitText(2, true) : units.GetSpeedTimeUnitText(0)) + ")");
}

std::vector<const CVekfile*> PropertyRuns(const CVekfile& run)
{
    // The run itself comes first and takes column 0; the pointers are borrowed from it and its
    // overlays.
    std::vector<const CVekfile*> runs{&run};
    const int count = run.IsMultiLoggerRun() ? run.CountMultiLoggerRuns(false) : 1;
    // The count includes the run itself, so a set of 3 reads overlays 0 and 1. A missing overlay
    // is skipped, which makes the list shorter than the count.
    for (int i = 0; i + 1 < count; ++i)
        if (const CVekfile* member = run.GetOverlay(i))
            runs.push_back(member);
    return runs;
}

std::vector<SPropertyRow> BuildRunPropertyRows(const CVekfile& run, const CUnitsFormatter& units,
                                               const SRunPropertiesContext& context)
{
    CRowWriter rows(PropertyRuns(run));
    // Taken from the runs really found, not from the count the run reports, so it matches the
    // number of columns.
    const int setSize = static_cast<int>(rows.Runs().size());
    const bool multiLogger = setSize > 1;

    rows.Covered(Label(406), NameOf(run.GetFilename()) + " ", run.GetFilename());
    rows.Covered(Label(2525), Text(SourceTextId(run)) + " ");
    // Either the operator or the source files are listed, never both: a run with source files
    // shows its operator only when its source type is 2.
    if (run.GetSourceFileCount() == 0 || run.GetSourceType() == 2) {
        // The grid only shows the operator: it is typed in Edit > Run Notes,
        // which the row names.
        const CString where(kOperatorChangedIn);
        const CString name = run.GetOperatorName();
        rows.Covered(Label(408), (name.IsEmpty() ? where : name + "  (" + where + ")") + " ",
                     CString("The operator is changed in Edit > Run Notes."));
    } else {
        const int count = run.GetSourceFileCount();
        for (int i = 0; i < count; ++i) {
            CString label;
            // A single source file gets an empty number in its label; with two or more they are
            // numbered from 1.
            label.Format(LoadStringText(1490).c_str(), count > 1 ? std::to_string(i + 1).c_str() : "");
            rows.Covered(label + " ", NameOf(run.GetSourceFileName(i)) + " ", run.GetSourceFileName(i));
        }
    }
    rows.PerRun(Label(409), [](const CVekfile& r) { return CString(std::to_string(r.GetProbeCount(true, false, true)) + " "); },
                true);
    rows.PerRun(Label(410), [&units](const CVekfile& r) {
        long long smallest = 0;
        bool mixed = false;
        if (!SmallestInterval(r, smallest, mixed))
            return CString();
        // With differing intervals the cell shows a fixed text instead of the smallest one, which
        // would misstate the other probes.
        if (mixed)
            return Text(1487) + " ";
        return FormatPropertyInterval(units, smallest) + " ";
    });
    auto start = [&units](const CVekfile& r) { return DateTimeText(units, r.GetStartDateTime()); };
    // The first run's source type picks the rows for all columns. Type 2 gets the start date only;
    // 0, negative types and those above 5 get the full logger block; 3 gets at most a serial
    // number, and 1, 4 and 5 add nothing here.
    const int source = run.GetSourceType();
    if (source == 2) {
        rows.PerRun(Label(412), start);
    } else if (source == 0 || source > 5 || source < 0) {
        rows.PerRun(Label(411), [&units](const CVekfile& r) { return DateTimeText(units, r.GetDownloadDateTime()); });
        rows.PerRun(Label(412), start);
        // The first start condition of a single logger's recorded run.
        const CTriggerQuantity* trigger =
            !multiLogger && run.GetResetParameters() && !run.IsTelemetryRun() ? run.GetTriggerQuantity(0, 0) : nullptr;
        if (trigger) {
            const int type = trigger->GetTriggerType();
            rows.Covered(Label(415), Text(TriggerTextId(type, run.GetLoggerType())) + " ");
            // The extra row depends on the trigger: a time for date and external triggers, if it
            // passes the date check, and a level for rising and falling ones. Other types show
            // only their name.
            if (type == CTriggerQuantity::typeDateTime || type == CTriggerQuantity::typeExternal) {
                const CString when = DateTimeText(units, trigger->GetTriggerTime());
                if (!when.IsEmpty())
                    rows.Covered(Label(421), when);
            } else if (type == CTriggerQuantity::typeRising || type == CTriggerQuantity::typeFalling) {
                rows.Covered(Label(420),
                             CString(units.FormatDegreesC(trigger->GetTriggerLevel()) + units.GetTemperatureUnitText() + " "));
            }
        }
        rows.PerRun(Label(413), [&units](const CVekfile& r) {
            const double celsius = r.GetLoggerInternalTemperature().GetCelsius();
            // Shown from -150 °C up to but not including kUnsetInvalid; outside that range the
            // cell stays blank.
            if (!IsShownInternalTemperature(celsius) || celsius >= kUnsetInvalid)
                return CString();
            return CString(units.FormatDegreesC(celsius) + units.GetTemperatureUnitText() + " ");
        });
        rows.PerRun(Label(710), [](const CVekfile& r) {
            return r.GetLoggerType() == 13 ? CString() : CString(GetLoggerTypeName(r.GetLoggerType()) + " ");
        });
        // The label follows the first run's logger type, even if another column holds a logger of
        // a different type.
        rows.PerRun(Label(run.GetLoggerType() == 19 ? 2822 : 414), [](const CVekfile& r) {
            const CString serial = r.GetLoggerSerialText();
            return serial.IsEmpty() ? serial : serial + " ";
        });
        // The thermocouple interfaces' calibration certificates.
        const int certificates = run.GetLoggerType() == 19 ? CountCalCerts(run) : 0;
        for (int k = 0; k < certificates; ++k) {
            CString label = Text(2823);
            // A lone certificate carries no number; two are labelled 1 and 2. The number of rows
            // comes from the first run, and the other runs are asked for the same index.
            if (certificates > 1)
                label += CString(std::to_string(k + 1));
            rows.PerRun(label + " ", [k](const CVekfile& r) {
                CString text;
                r.GetCalCertNumberText(k, text);
                return text;
            });
        }
    } else if (source == 3 && !run.GetLoggerSerialText().IsEmpty()) {
        rows.Covered(Label(414), run.GetLoggerSerialText() + " ");
    }

    // The probes' calibration offsets, with their usage totals when kept.
    rows.PerRunWithTips(Label(2392), [](const CVekfile& r, CString& tooltip) {
        const CMeasurementCorrection* correction = r.GetCorrection(0);
        if (!correction)
            return CString();
        CString value;
        CorrectionText(*correction, value, tooltip);
        return value + " ";
    });
    const int runType = run.GetRunType();
    bool totals = context.thermocoupleTotals && runType != 6 && runType != 7;
    if (totals) {
        // The option alone is not enough: the flag is cleared and set again only if some run's
        // correction has a usage time above zero. Otherwise both total rows are left out.
        totals = false;
        for (const CVekfile* r : rows.Runs())
            totals |= r->GetCorrection(0) && r->GetCorrection(0)->m_usageTime.GetMilliseconds() > 0;
    }
    if (totals) {
        rows.PerRun(Label(1977), [&units](const CVekfile& r) {
            const CMeasurementCorrection* correction = r.GetCorrection(0);
            // The status alone does not suffice, because a DATE of 0 is a valid value that stands
            // for 30 December 1899; such a date leaves the cell empty.
            if (!correction || correction->m_firstUseDate.GetStatus() != COleDateTime::valid ||
                static_cast<DATE>(correction->m_firstUseDate) <= 0)
                return CString();
            return CString(units.FormatDate(correction->m_firstUseDate) + " ");
        });
        rows.PerRun(Text(1860) + " (" + CString(units.GetTimeUnitText(false, true, 3)) + ") ", [&units](const CVekfile& r) {
            const CMeasurementCorrection* correction = r.GetCorrection(0);
            if (!correction)
                return CString();
            // The usage time is followed by the number of uses in brackets, such as "[12]", when
            // that number is above 0.
            CString text(units.FormatTime(correction->m_usageTime));
            if (correction->m_nUseCount > 0)
                text += CString(" [" + std::to_string(correction->m_nUseCount) + "]");
            return text + " ";
        });
    }

    // The logger's measurement offsets: per calibration certificate of a
    // thermocouple interface, the file of the set covering its probes.
    const int certificates = run.GetLoggerType() == 19 ? CountCalCerts(run) : 0;
    if (certificates > 0) {
        // Probes are numbered from 1 straight through the certificates, in index order. Counts of
        // 10 and 6 give the ranges 1 to 10 and 11 to 16.
        unsigned first = 1;
        for (int i = 0; i < certificates; ++i) {
            const int count = run.GetCalCertInfo(i)->GetNumberOfProbes();
            // At least one probe is assumed here so that last never falls below first: a count of
            // 0 at probe 11 gives 11 to 11. The step at the end of the loop uses the real count,
            // so the next certificate starts at 11 again.
            const unsigned last = first + static_cast<unsigned>(std::max(count, 1)) - 1;
            CString label;
            label.Format(LoadStringText(1695).c_str(), i + 1);
            rows.PerRunWithTips(Label(2422) + label + " ", [first, last](const CVekfile& r, CString& tooltip) {
                const CMeasurementCorrection* calibration = r.GetCorrection(1);
                // Stays -1 unless the search writes a set number; a negative number is refused
                // even if the search reports success, since it is used as an index next.
                int set = -1;
                if (!calibration || !calibration->FindCorrectionProbesForProbeRange(first, last, set) || set < 0)
                    return CString();
                const CMeasurementCorrectionProbes* probes = calibration->GetCorrectionProbes(set);
                // A set of the file itself names no source of its own.
                const CString path = !probes ? CString()
                                     : probes->m_nSourceIndex < 0 ? calibration->GetFilePath()
                                                                  : calibration->GetSourceName(probes->m_nSourceIndex);
                tooltip = path;
                return (path.IsEmpty() ? Text(2504) : NameOf(path)) + " ";
            });
            first += static_cast<unsigned>(std::max(count, 0));
        }
    } else {
        // Without certificates there are no probe ranges to split by, so one row names the whole
        // correction file with its sources.
        rows.PerRunWithTips(Label(2422), [](const CVekfile& r, CString& tooltip) {
            const CMeasurementCorrection* calibration = r.GetCorrection(1);
            if (!calibration)
                return CString();
            CString value;
            CorrectionText(*calibration, value, tooltip);
            return value + " ";
        });
    }

    // Overlays after the runs of the set, numbered from 1.
    if (run.GetOverlayCount(false, false) > 0) {
        const int last = run.GetOverlayCount(true, false) - 1;
        // In a set the first setSize - 1 overlays are its other runs and already have columns.
        // With 3 runs the loop starts at overlay 2, which is numbered 2 + 2 - 3 = 1; for a single
        // run overlay 0 is number 1.
        for (int i = multiLogger ? setSize - 1 : 0; i <= last; ++i) {
            const CVekfile* overlay = run.GetOverlay(i);
            // A hidden overlay still uses up its number: if the first is hidden, the next one is
            // shown as 2.
            if (!overlay || !run.IsOverlayVisible(i))
                continue;
            // The order of the tests matters: the last overlay takes label 467 in prediction mode
            // 2 or with a derived run shown, even if its run type is 4.
            CString label;
            if (i == last && (context.predictionMode == 2 || context.derivedRunShown))
                label = Label(467);
            else if (overlay->GetRunType() == 4)
                label = Label(33480);
            else
                label.Format(LoadStringText(1264).c_str(), multiLogger ? i + 2 - setSize : i + 1), label += " ";
            rows.Covered(label, NameOf(overlay->GetFilename()) + " ", overlay->GetFilename());
        }
    }
    if ((run.GetRunType() == 4 || run.GetRunType() == 5) && run.GetOven()) {
        const COven* oven = run.GetOven();
        const CString maker = oven->GetManufacturer();
        rows.Covered(Label(917), (maker.IsEmpty() ? NameOf(oven->GetFilePath()) : maker) + " ", oven->GetFilePath());
    }

    // The recipe's chosen tolerance curves.
    if (runType < 4 || runType > 7) {
        if (const CRecipe* recipe = run.GetRecipe()) {
            for (int i = 0; i < recipe->GetToleranceCurveCount(); ++i) {
                const CToleranceCurve* curve = recipe->GetToleranceCurve(i);
                if (!curve || !recipe->IsToleranceCurveSelected(i))
                    continue;
                const CString path = curve->GetFilename();
                rows.Covered(Label(static_cast<unsigned>(GetIndustryResourceId(1265, kIndustryResourceText))),
                             GetFileNameFromPath(path) + " ", path);
            }
        }
    }

    // What a shown prediction was made from.
    const SRunPropertiesContext::SPredictionSetUp& prediction = context.prediction;
    // Since only modes 0 and 1 get in, a reflow prediction ends with exactly one further row, the
    // recipe or the ideal profile.
    if (prediction.shown && (context.predictionMode == 0 || context.predictionMode == 1)) {
        auto file = [&rows](unsigned id, const CString& path) {
            rows.Covered(Label(id), GetFileNameFromPath(path) + " ", path);
        };
        file(1266, prediction.ovenPath);
        file(919, prediction.productPath);
        if (prediction.boardRun) {
            const CString name = GetFileNameFromPath(prediction.boardRunPath);
            rows.Covered(Label(1396), (name.IsEmpty() ? Text(1184) : name) + " ", prediction.boardRunPath);
        }
        if (prediction.reflow && context.predictionMode == 1)
            file(921, prediction.recipePath);
        else if (prediction.reflow && context.predictionMode == 0)
            file(948, prediction.idealProfilePath);
    }

    // Battery and stop reason, for runs downloaded from a logger.
    const auto batteryOf = [&context, &rows](const CVekfile& r) -> const SRunBatteryRecord* {
        // Finds the run's column by address, because the value function is given only the run. A
        // battery list shorter than the columns is allowed: runs beyond its end count as having no
        // record, as do runs that are not telemetry or not of source type 0.
        std::size_t index = 0;
        while (index < rows.Runs().size() && rows.Runs()[index] != &r)
            ++index;
        if (!r.IsTelemetryRun() || r.GetSourceType() != 0 || index >= context.battery.size())
            return nullptr;
        return &context.battery[index];
    };
    rows.PerRun(Label(889), [&batteryOf](const CVekfile& r) {
        const SRunBatteryRecord* battery = batteryOf(r);
        if (battery == nullptr || battery->usedPercent < 0)
            return CString();
        return FormatRemainingBattery(battery->usedPercent) + " ";
    });
    // When the logger first said its battery was low, from the first start.
    rows.PerRun(Label(2528), [&batteryOf, &units](const CVekfile& r) {
        const SRunBatteryRecord* battery = batteryOf(r);
        const CString text = battery != nullptr ? FormatLowBatteryTime(r, *battery, units) : CString();
        return text.IsEmpty() ? text : text + " ";
    });
    if (!multiLogger) {
        if (run.GetSourceType() == 0) {
            // An id of 0 skips the row, so text 0 is never loaded.
            if (const unsigned id = StopTextId(run.GetStopReason()))
                rows.Spanning(Text(id));
            // Stop reason 2 suppresses the incomplete-run row. A status word of 0x1000 with reason
            // 1 gives two rows, with reason 2 only the stop row.
            if ((run.GetStatusWord() & kIncompleteRunBit) && run.GetStopReason() != 2)
                rows.Spanning(Text(2674));
        }
    } else {
        // Runs are grouped by reason, giving one row for each reason that occurs with the serial
        // numbers after it: loggers 101 and 205 both stopped for reason 7 end in "(101,205)".
        // These are the values StopTextId has texts for.
        for (int reason : {1, 2, 7}) {
            CString serials;
            for (const CVekfile* r : rows.Runs())
                if (r->GetSourceType() == 0 && r->GetStopReason() == reason)
                    serials += (serials.IsEmpty() ? "" : ",") + r->GetLoggerSerialText();
            if (!serials.IsEmpty())
                rows.Spanning(Text(StopTextId(reason)) + " (" + serials + ")");
        }
        // The incomplete-run test is the same as for a single run, again leaving out reason 2,
        // with the serial numbers of the affected loggers in one row.
        CString serials;
        for (const CVekfile* r : rows.Runs())
            if (r->GetSourceType() == 0 && (r->GetStatusWord() & kIncompleteRunBit) && r->GetStopReason() != 2)
                serials += (serials.IsEmpty() ? "" : ",") + r->GetLoggerSerialText();
        if (!serials.IsEmpty())
            rows.Spanning(Text(2674) + " (" + serials + ")");
    }
    // Rows returns a reference to a member, so without the move the whole list would be copied.
    // The writer is not used after this.
    return std::move(rows.Rows());
}
