// The trend calculation: every run file loaded and calculated with one clone
// of each item's analysis, one value taken per item and probe (or one
// combined value per item), the runs ordered by date, then the statistics,
// fits and limit or forecast checks of every per-probe result and the
// overall capability of every item.
#include "kalvix/spc/trend_analysis.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/furnace_survey_analysis_results.h"
#include "kalvix/analysis/analysis_results.h"
#include "kalvix/analysis/result.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/maths/statistics.h"
#include "kalvix/model/documents/analysis_parameters_file.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/spc/trend_values.h"
#include "kalvix/spc/vekfile_analysis_results.h"
#include "kalvix/storage/file_list.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <ctime>
#include <numeric>

namespace trend_calculation {

// Describes one probe slot of a run. The defaulted comparison covers all three members, so two
// layouts match only when number, enabled state and measurement type agree entry by entry.
struct SProbeLayoutEntry
{
    int number;
    int enabled;
    int measurementType;
    bool operator==(const SProbeLayoutEntry&) const = default;
};

// Lists the probes in the run's own order, leaving out empty slots. Calculate compares these lists
// to set m_probeMismatch, so the same probes in a different order count as a different layout.
std::vector<SProbeLayoutEntry> ProbeLayoutOf(const CVekfile& run)
{
    std::vector<SProbeLayoutEntry> layout;
    const int count = run.GetProbeCount();
    for (int j = 0; j < count; ++j)
        if (const CProbeResult* probe = run.GetProbeResult(j))
            layout.push_back({probe->GetProbeNumber(), probe->IsEnabled(), probe->GetMeasurementType()});
    return layout;
}

// The file's first time stamp as a local date; invalid when it does not
// convert.
COleDateTime StampDate(const CFileStatus& status)
{
    COleDateTime date;
    struct tm parts {};
    const time_t stamp = static_cast<time_t>(status.m_ctime.GetTime());
    // A stamp of zero or less is taken as unset. The three tests run left to right, so the
    // broken-down time is read only after localtime_r has filled it, and a failure of any of them
    // ends in an invalid date.
    if (stamp <= 0 || localtime_r(&stamp, &parts) == nullptr
        || date.SetDateTime(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                            parts.tm_sec) != 0)
        date.SetStatus(COleDateTime::invalid);
    return date;
}

// A run date as a stamp (seconds since 1970, local time).
long long StampOf(const COleDateTime& date)
{
    struct tm parts {};
    parts.tm_year = date.GetYear() - 1900;
    parts.tm_mon = date.GetMonth() - 1;
    parts.tm_mday = date.GetDay();
    parts.tm_hour = date.GetHour();
    parts.tm_min = date.GetMinute();
    parts.tm_sec = date.GetSecond();
    // With -1 mktime works out itself whether daylight saving applied on that date. Left at 0, a
    // summer date would be read as standard time and come out shifted.
    parts.tm_isdst = -1;
    return static_cast<long long>(mktime(&parts));
}

// One set point's measure of a run's survey: its temperature (degrees C)
// and the value (no value where the survey gave none).
struct SSetPointValue
{
    double celsius;
    double value;
};

// The survey measure the result item names at every set point of the run's
// own survey, as the survey analysis worked them out: 1 the maximum spread
// (the highest maximum less the lowest minimum), 2 the overall Ppk over
// every probe's readings, 4 the furnace class under the survey's first
// class specification (a class not reached gives no value). False when the
// run holds no survey with a set point.
bool SurveyValuesOf(const CVekfile& run, const CAnalysis* analysis, unsigned resultItem,
                    std::vector<SSetPointValue>& values)
{
    values.clear();
    const auto* parameters = dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
        run.FindAnalysisParameters(CFurnaceSurveyAnalysisParameters::kTypeCode, 0));
    if (parameters == nullptr || parameters->GetSetPointCount() == 0)
        return false;
    // Missing analysis results do not make the run fail. Its set points are still listed, each
    // with kTrendNoValue, so the run keeps its place in the set-point columns.
    const auto* results = analysis != nullptr
                              ? dynamic_cast<const CFurnaceSurveyAnalysisResults*>(analysis->GetResults())
                              : nullptr;
    for (int s = 0; s < parameters->GetSetPointCount(); ++s) {
        const CFurnaceSurveyAnalysisSetPoint* point = parameters->GetSetPoint(s);
        if (point == nullptr)
            continue;
        const CFurnaceSurveyOverallResult* overall = results != nullptr ? results->GetOverallResult(s) : nullptr;
        double value = kTrendNoValue;
        if (overall != nullptr && overall->IsValid()) {
            // The bits are tested in the order 1, 2, 4 and the first one set wins, so a result
            // item of 3 gives the uniformity, not the Ppk.
            if ((resultItem & 1u) != 0)
                value = overall->GetUniformity();
            else if ((resultItem & 2u) != 0)
                value = overall->m_dCpk;
            else if ((resultItem & 4u) != 0 && overall->GetClass(0) != 0)
                value = overall->GetClass(0);
        }
        // Whatever else counts as invalid is turned into kTrendNoValue here, so that callers meet
        // a single marker for a missing value.
        values.push_back({point->GetSetPointTemperature().GetCelsius(),
                          IsValidValue(value) ? value : kTrendNoValue});
    }
    return true;
}

// The set-point temperatures of every run, ascending, those within a
// twentieth of a degree taken as one.
std::vector<double> SetPointColumnsOf(const std::vector<std::vector<std::vector<SSetPointValue>>>& runs)
{
    std::vector<double> all;
    for (const auto& items : runs)
        for (const auto& values : items)
            for (const SSetPointValue& v : values)
                all.push_back(v.celsius);
    std::sort(all.begin(), all.end());
    std::vector<double> columns;
    // Each temperature is compared with the last column kept, not with its neighbour, so a chain
    // of close values cannot merge without end: 800.00, 800.04 and 800.08 give the columns 800.00
    // and 800.08.
    for (double t : all)
        if (columns.empty() || t - columns.back() > 0.05)
            columns.push_back(t);
    return columns;
}

// Takes the first column within the tolerance used by SetPointColumnsOf, which is the one the
// temperature was merged into: 800.04 lies near both 800.00 and 800.08 and goes to 800.00. Every
// temperature that helped to build the columns finds one; -1 is left for others.
int SetPointColumnOf(const std::vector<double>& columns, double celsius)
{
    for (size_t c = 0; c < columns.size(); ++c)
        if (std::fabs(columns[c] - celsius) <= 0.05)
            return static_cast<int>(c);
    return -1;
}

// Decides in Calculate whether a run's own start date is kept or replaced by the file's time
// stamp. The status is tested first because the year of an invalid date means nothing.
bool IsUsableRunDate(const COleDateTime& date)
{
    if (date.GetStatus() != COleDateTime::valid)
        return false;
    const int year = date.GetYear();
    return year >= 1977 && year <= 2037;
}
} // namespace trend_calculation
using namespace trend_calculation;

// Fills the shared results set that Calculate adds to every loaded run, so it has to run before
// the first file is calculated. Each clone gets its item's settings, which leaves the prototype
// untouched.
bool CTrendAnalysis::BuildAnalyses()
{
    m_resultsSet->Clear();
    for (SSet& set : m_sets) {
        const CTrendAnalysisParameters& item = *set.parameters;
        const CAnalysis* prototype = item.GetAnalysis();
        if (prototype == nullptr)
            continue;
        std::unique_ptr<CAnalysis> clone(prototype->Clone());
        // The result item doubles as the analysis flags, so the analysis is told about the same
        // value that ExtractRunValues later asks for.
        clone->SetFlags(static_cast<unsigned>(item.GetResultItem()));
        // Without parameters of its own the analysis runs with the defaults
        // of its type.
        clone->SetParameters(item.GetAnalysisParameters() != nullptr ? item.GetAnalysisParameters()->Clone()
                                                                     : CreateAnalysisParameters(clone->GetType()));
        if (item.GetProbeUsage().GetMode() == CProbeUsage::kOneProbe)
            clone->SetProbeIndex(item.GetProbeUsage().GetProbe());
        clone->SetEnabled(0);
        m_resultsSet->AddAnalysis(clone.get());
    }
    return true;
}

// Writes one item's values for one run into that run's row of m_runResults and returns the number
// of columns the run needs. It returns 0 for unusable arguments and also in one-probe mode, where
// a single value goes to column 0. The run result must already have been appended, since runIndex
// is checked against it.
int CTrendAnalysis::ExtractRunValues(CVekfile* run, CAnalysis* analysis, int runIndex, int item, bool& missing)
{
    missing = false;
    if (run == nullptr || analysis == nullptr || item < 0 || item >= GetParameterSetCount() || runIndex < 0
        || runIndex >= GetRunResultCount())
        return 0;
    CVekfileAnalysisResults& target = *m_runResults[static_cast<size_t>(runIndex)];
    const CTrendAnalysisParameters& parameters = *m_sets[static_cast<size_t>(item)].parameters;
    const unsigned resultItem = static_cast<unsigned>(parameters.GetResultItem());
    const CProbeUsage& usage = parameters.GetProbeUsage();
    // The analysis instance serves as the measurement type: only probes of that type have a value
    // in its results.
    const int measurementType = analysis->GetInstance();
    CAnalysisResults* results = analysis->GetResults();
    if (usage.GetMode() == CProbeUsage::kOneProbe) {
        double value = kTrendNoValue;
        // A missing result and a failed read both end in kTrendNoValue. The value is set again
        // after a failed read so that nothing else can remain in it.
        if (results != nullptr)
            if (const CResult* result = results->GetResult(0); result == nullptr || !result->GetValue(resultItem, value))
                value = kTrendNoValue;
        target.SetValue(item, 0, value);
        return 0;
    }
    const int probes = run->GetProbeCount();
    const int n = std::min(probes, target.GetColumnCount());
    const int lastNumber = run->GetLastProbeNumber();
    // Columns follow probe numbers, so a run with gaps needs more columns than it has probes:
    // probes 1, 2 and 5 give n = 3 and a last number of 5, hence 5 columns. Growing comes before
    // the first write.
    const int columns = lastNumber != 0 ? std::max(n, lastNumber) : n;
    if (columns > target.GetColumnCount())
        target.GrowColumns(columns);
    const bool combining = usage.GetCombine() != CProbeUsage::kPerProbe;
    std::vector<double> scratch(static_cast<size_t>(std::max(columns, n)), kTrendNoValue);
    // Three separate positions are kept: the next column to write, the last probe number met, and
    // the count of probes of this measurement type, which is the index into the analysis results.
    int column = 0, lastSeen = 0, ofType = 0;
    for (int j = 0; j < n; ++j) {
        const CProbeResult* probe = run->GetProbeResult(j);
        if (probe == nullptr)
            continue;
        const int number = probe->GetProbeNumber();
        if (number != 0) {
            // Fills the columns of probe numbers the run lacks, which keeps column c for probe c +
            // 1 when numbers ascend from 1. For probes 1, 2 and 5, columns 2 and 3 get
            // kTrendNoValue and probe 5 lands in column 4.
            for (int skipped = lastSeen + 1; skipped < number; ++skipped)
                target.SetValue(item, column++, kTrendNoValue);
            lastSeen = number;
        }
        bool outside = false, foreign = false;
        double value = kTrendNoValue;
        if (usage.GetMode() == CProbeUsage::kProbeRange && !usage.IsInRange(number)) {
            // A probe outside the range gives no value but still has its place in the analysis
            // results, so it must be counted. With a range starting at probe 3 and all probes of
            // one type, probes 1 and 2 raise ofType to 2, the index at which probe 3 is read.
            outside = true;
            if (probe->GetMeasurementType() == measurementType)
                ++ofType;
        } else if (probe->GetMeasurementType() != measurementType) {
            // A probe of another measurement type has no entry in these results, so ofType stays
            // as it is; counting it would shift the values of all later probes.
            foreign = true;
        } else {
            value = results != nullptr ? results->GetResultValue(ofType, resultItem, 0) : kTrendNoValue;
            ++ofType;
            // The value is dropped only after ofType has moved on, so a disabled probe does not
            // disturb the index of the probes behind it.
            if (usage.GetMode() == CProbeUsage::kEnabledProbes && !run->IsProbeEnabled(j))
                value = kTrendNoValue;
        }
        if (combining) {
            scratch[static_cast<size_t>(j)] = value;
        } else {
            // Probes outside the range or of another type are expected to be empty and do not
            // count as missing. The flag reaches Calculate as m_missingValues, which suppresses
            // the overall capability. When values are combined it stays false.
            if (!outside && !foreign && IsInvalidValue(value))
                missing = true;
            target.SetValue(item, column++, value);
        }
    }
    if (combining) {
        double combined = kTrendNoValue;
        bool any = false;
        for (int j = 0; j < n; ++j) {
            const double v = scratch[static_cast<size_t>(j)];
            if (IsInvalidValue(v))
                continue;
            // The first valid value sets the start: the mean begins at 0 because the value is
            // added just below, while maximum and minimum begin at the value itself, so no
            // artificial bound can win.
            if (!any)
                combined = usage.GetCombine() == CProbeUsage::kMean ? 0.0 : v;
            if (usage.GetCombine() == CProbeUsage::kMean)
                combined += v;
            else if (usage.GetCombine() == CProbeUsage::kMaximum)
                combined = std::max(combined, v);
            else
                combined = std::min(combined, v);
            any = true;
        }
        if (any && usage.GetCombine() == CProbeUsage::kMean) {
            // Only valid values are counted: 850, no value and 854 give 1704 / 2 = 852. The count
            // cannot be zero here, since any is set only by a valid value.
            int count = 0;
            for (int j = 0; j < n; ++j)
                count += IsValidValue(scratch[static_cast<size_t>(j)]) ? 1 : 0;
            combined /= count;
        }
        // Written after the probe loop on purpose: the gap filling above also runs when combining
        // and may have put kTrendNoValue into column 0, which this overwrites.
        if (any)
            target.SetValue(item, 0, combined);
    }
    return columns;
}

void CTrendAnalysis::SortRunsByTime()
{
    // The stable sort keeps runs with equal dates in the order in which they were loaded.
    std::stable_sort(m_runResults.begin(), m_runResults.end(),
                     [](const auto& a, const auto& b) { return a->m_date < b->m_date; });
}

// Measures every run's distance from the first one, so the runs must already be in date order. The
// offsets are matched to the run results by index and have to be rebuilt whenever a run is added,
// removed or moved. Without runs the start time keeps its former value.
void CTrendAnalysis::CalculateRunOffsets()
{
    m_offsets.assign(m_runResults.size(), 0);
    if (m_runResults.empty())
        return;
    m_startTime = COleDateTime(m_runResults.front()->m_date);
    // The date is stored as a plain number, which carries no validity, so the status kept beside
    // it has to be put back.
    m_startTime.SetStatus(static_cast<COleDateTime::DateTimeStatus>(m_runResults.front()->m_dateStatus));
    const double start = m_runResults.front()->m_date;
    for (size_t i = 0; i < m_runResults.size(); ++i) {
        m_offsets[i] = TrendOffsetBetween(m_runResults[i]->m_date, start, m_timeUnit == 0);
    }
}

// Column c stands for probe number c + 1. A column that no run marked, or that lies beyond the end
// of the list, is switched off for every item.
void CTrendAnalysis::MarkUnusedProbes(const std::vector<unsigned>& used)
{
    for (int c = 0; c < m_probeCount; ++c)
        if (c >= static_cast<int>(used.size()) || used[static_cast<size_t>(c)] == 0)
            for (int item = 0; item < GetParameterSetCount(); ++item)
                if (CTrendAnalysisResult* result = GetResult(item, c))
                    result->SetUsed(0);
}

// Hands the stored values on run by run, so the n-th value of each per-probe result belongs to the
// n-th offset. It adds to what a result already holds; callers therefore allocate fresh results
// first.
void CTrendAnalysis::DistributeRunValues()
{
    for (const auto& run : m_runResults) {
        int rows = 0, columns = 0;
        run->GetSize(rows, columns);
        for (int i = 0; i < std::min(rows, GetParameterSetCount()); ++i)
            for (int c = 0; c < m_probeCount; ++c)
                if (CTrendAnalysisResult* result = GetResult(i, c))
                    result->AddValue(c < columns ? run->GetValue(i, c) : kTrendNoValue);
    }
}

// Only ever switches columns off, so a column already marked unused by MarkUnusedProbes stays
// unused.
void CTrendAnalysis::ApplyProbeUsage(int item)
{
    if (item < 0 || item >= GetParameterSetCount())
        return;
    const CProbeUsage& usage = m_sets[static_cast<size_t>(item)].parameters->GetProbeUsage();
    int first = 0, last = 0;
    usage.GetProbeRange(first, last);
    for (int c = 0; c < m_probeCount; ++c) {
        CTrendAnalysisResult* result = GetResult(item, c);
        if (result == nullptr)
            continue;
        if (usage.GetMode() == CProbeUsage::kOneProbe && c != usage.GetProbe())
            result->SetUsed(0);
        else if (usage.GetMode() == CProbeUsage::kProbeRange && (c < first - 1 || c > last - 1))
            result->SetUsed(0);
    }
}

// Extends the trend by its own length, but by no more than 1440 offset units: a last offset of 600
// gives 1200, one of 5000 gives 6440. Both branches meet at the switch, 1440 giving 2880 and 1441
// giving 2881. The horizon stays 0 without files or when there are fewer runs than files, which
// also guards the index.
void CTrendAnalysis::CalculateForecastHorizon()
{
    m_forecastHorizon = 0;
    const int files = GetFileCount();
    if (files < 1 || GetRunCount() < files)
        return;
    const unsigned last = m_offsets[static_cast<size_t>(files - 1)];
    m_forecastHorizon = static_cast<int>(last < 1441 ? 2 * last : last + 1440);
}

// Combines the enabled probes of one item into a single set of indices. It relies on the per-probe
// results being calculated already, because a lone probe's indices are simply taken over. A return
// of 0 leaves the overall result as it was.
int CTrendAnalysis::ComputeOverallCapability(int item)
{
    std::vector<unsigned> active;
    int first = 0;
    const int count = GetEnabledProbes(item, active, &first);
    CTrendAnalysisResult* overall = GetOverallResult(item);
    if (overall == nullptr)
        return 0;
    const CTrendAnalysisParameters& parameters = *m_sets[static_cast<size_t>(item)].parameters;
    double lower = 0, upper = 0;
    parameters.GetLimits(lower, upper, 0);
    if (parameters.GetOrderLimits() && lower > upper)
        std::swap(lower, upper);
    double cp = kTrendNoValue, cpk = kTrendNoValue, pp = kTrendNoValue, ppk = kTrendNoValue;
    if (count == 1) {
        const CTrendAnalysisResult* only = GetResult(item, first);
        if (only == nullptr)
            return 0;
        cp = only->GetCp(), cpk = only->GetCpk(), pp = only->GetPp(), ppk = only->GetPpk();
        // The four indices are taken over together or not at all.
        if (IsInvalidValue(cp) || IsInvalidValue(cpk) || IsInvalidValue(pp) || IsInvalidValue(ppk))
            return 0;
    } else {
        if (count <= 0)
            return 0;
        std::vector<std::vector<double>> table;
        table.reserve(m_runResults.size());
        // Builds one row per run and one column per enabled probe. Disabled probes are left out
        // entirely, not entered as missing values.
        for (const auto& run : m_runResults) {
            std::vector<double> row;
            for (int c = 0; c < static_cast<int>(active.size()); ++c)
                if (active[static_cast<size_t>(c)])
                    row.push_back(run->GetValue(item, c));
            // Every row must hold exactly count entries, because the calculation below is told
            // that width for all of them.
            row.resize(static_cast<size_t>(count), kTrendNoValue);
            table.push_back(std::move(row));
        }
        // These pointers refer to the storage of table, which must not change until the
        // calculation has returned.
        std::vector<const double*> rows;
        for (const auto& row : table)
            rows.push_back(row.data());
        // The upper limit comes before the lower one here, the reverse of GetLimits above.
        if (ComputeCapabilityIndices(static_cast<int>(rows.size()), count, rows.data(), upper, lower, &cp, &cpk, &pp,
                                     &ppk, 0)
            != kMathOk)
            return 0;
    }
    overall->SetCapability(cp, cpk, pp, ppk);
    return 1;
}

// Adds copies of the probes of the visible member runs to the run itself. A probe number that is
// already present is skipped, so the run's own probe wins, then that of the first member holding
// it. This has to happen before anything counts the probes or calculates the run.
void CTrendAnalysis::GatherLoggerProbes(CVekfile& run)
{
    if (!run.IsMultiLoggerRun() || run.IsOverlay())
        return;
    for (int i = 0; i < run.GetOverlayCount(); ++i) {
        const CVekfile* member = run.GetOverlay(i);
        if (member == nullptr || !member->IsMultiLoggerRun() || !run.IsOverlayVisible(i))
            continue;
        for (int p = 0; p < member->GetProbeCount(); ++p)
            if (const CProbeResult* probe = member->GetProbeResult(p, false, true);
                probe != nullptr && run.FindProbeIndex(probe->GetProbeNumber()) < 0)
                run.AddProbeResult(new CProbeResult(*probe));
    }
}

// With reload every file is loaded and calculated anew; without it the run values and offsets
// already held are used, as RemoveRun does. Returns 1 only if no check failed and at least one
// result has statistics. The option value matters only when setRunOption is set.
int CTrendAnalysis::Calculate(int reload, int setRunOption, int optionValue)
{
    if (m_nTrendKind == 1)
        m_bForecast = 1;
    if (reload) {
        if (!m_fileList)
            m_fileList = std::make_unique<CFileList>();
        const int items = GetParameterSetCount();
        m_failedRuns = 0;
        m_probeMismatch = 0;
        m_missingValues = 0;
        m_leftOut.clear();
        m_withoutSurvey.clear();
        m_setPointColumns.clear();
        // The survey items' values per run (in the order of the run
        // results), placed in their set points' columns once every run's
        // set points are known.
        std::vector<std::vector<std::vector<SSetPointValue>>> surveys;
        // Starts as false for an empty item list, so that a trend without items is not treated as
        // one made of survey items alone.
        bool anySurveyItem = false, onlySurveyItems = items > 0;
        for (int i = 0; i < items; ++i) {
            anySurveyItem = anySurveyItem || IsSurveyItem(i);
            onlySurveyItems = onlySurveyItems && IsSurveyItem(i);
        }
        int withoutSurvey = 0;
        std::vector<int> failed;
        std::vector<SProbeLayoutEntry> reference;
        std::vector<unsigned> used;
        int widest = 0;
        // Old results go first and the analyses are built once, before the loop, because each run
        // below receives the same results set.
        FreeResults(true);
        BuildAnalyses();
        const int files = GetFileCount();
        bool stopped = false;
        for (int f = 0; f < files; ++f) {
            if (stopped) {
                // Files the strict loading did not reach leave the list too,
                // so that files and run results keep pairing up.
                failed.push_back(f);
                continue;
            }
            CFileStatus* status = m_fileList->GetAt(f);
            CVekfile run;
            CString error;
            bool ok = status != nullptr && LoadVekfile(&run, status->m_szFullName, error, 0) != 0;
            // Only a file that cannot be loaded ends a strict run. One that loads but fails in its
            // calculation is dropped and the loop goes on.
            if (!ok && m_bStrict)
                stopped = true;
            if (ok) {
                // A run recorded by several loggers is trended with the
                // probes of its shown loggers.
                GatherLoggerProbes(run);
                // A failed thermocouple's readings are no temperatures:
                // the run's calculation leaves them out of every item, and
                // the page names them.
                for (const SFailedProbeReadings& probe : FindFailedProbeReadings(run))
                    m_leftOut.push_back({status->m_szFullName, probe});
                COleDateTime date = run.GetStartDateTime();
                // A run without a usable date of its own takes the file's stamp. It is written
                // back to the run before the calculation, so the run and its trend entry carry the
                // same date.
                if (!IsUsableRunDate(date)) {
                    date = StampDate(*status);
                    run.SetStartDateTime(date);
                }
                // Results sets stored with the run are dropped first, so that index 0 below is the
                // trend's own set.
                run.DeleteResultsSets();
                run.AddResultsSet(*m_resultsSet);
                CResultsSet* set = run.GetResultsSet(0);
                if (set != nullptr)
                    set->SetVekfile(&run);
                if (setRunOption)
                    run.SetRunFlag(1, optionValue != 0);
                ok = set != nullptr && run.CalculateRun(false, false, 99) != 0;
                std::vector<std::vector<SSetPointValue>> survey(static_cast<size_t>(anySurveyItem ? items : 0));
                // The loop ends with the first survey item that fails, because ok turns false; a
                // run without a survey is thus counted and named once, however many survey items
                // there are.
                for (int i = 0; ok && anySurveyItem && i < items; ++i)
                    if (IsSurveyItem(i)
                        && !SurveyValuesOf(run, set->GetAnalysis(i),
                                           static_cast<unsigned>(m_sets[static_cast<size_t>(i)].parameters->GetResultItem()),
                                           survey[static_cast<size_t>(i)])) {
                        // A run that was never surveyed has no set point
                        // to give: it is left out and named.
                        ok = false;
                        ++withoutSurvey;
                        m_withoutSurvey.push_back(status->m_szFullName);
                    }
                if (ok) {
                    // Appended only for runs that also get a run result further down, so both
                    // lists share their index until the runs are sorted.
                    if (anySurveyItem)
                        surveys.push_back(std::move(survey));
                    const std::vector<SProbeLayoutEntry> layout = ProbeLayoutOf(run);
                    // The first run that succeeds sets the reference layout. Survey-only trends
                    // ignore differences, since their columns are set points and not probes.
                    if (m_runResults.empty())
                        reference = layout;
                    else if (layout != reference && !onlySurveyItems)
                        m_probeMismatch = 1;
                    auto result = std::make_unique<CVekfileAnalysisResults>();
                    result->Initialize(items, run.GetProbeCount());
                    result->m_date = date;
                    result->m_dateStatus = date.GetStatus();
                    // The list entry takes over the run's date, so the file and its run result
                    // carry the same time when each is sorted. An invalid date leaves the stamp
                    // alone.
                    if (date.GetStatus() == COleDateTime::valid)
                        status->m_ctime = CTime(StampOf(date));
                    m_runResults.push_back(std::move(result));
                    const int runIndex = GetRunResultCount() - 1;
                    int needed = 0;
                    for (int i = 0; i < items; ++i) {
                        const CAnalysisParameters* parameters = m_sets[static_cast<size_t>(i)].parameters->GetAnalysisParameters();
                        if (parameters != nullptr && parameters->GetZoneCalculation().GetCalculationType() == 2) {
                            int firstZone = 0, secondZone = 0;
                            parameters->GetZoneCalculation().GetRange(firstZone, secondZone, 0);
                            // The first zone counts from 0 and the second is compared as it
                            // stands. With 6 heated zones a range of 5 and 6 passes, while 6 and 7
                            // is flagged. The run is only flagged, its values are still taken, and
                            // a run without an oven gets no flag.
                            if (const COven* oven = run.GetOven();
                                oven != nullptr
                                && (firstZone + 1 > oven->GetHeatedZoneCount() || secondZone > oven->GetHeatedZoneCount()))
                                m_runResults.back()->SetFlags(i, CVekfileAnalysisResults::kTooFewZones);
                        }
                        CAnalysis* analysis = set->GetAnalysis(i);
                        // Survey values cannot be placed yet, because their columns depend on the
                        // set points of all runs.
                        if (IsSurveyItem(i))
                            continue;
                        bool missing = false;
                        needed = ExtractRunValues(&run, analysis, runIndex, i, missing);
                        if (analysis != nullptr) {
                            // Notes which probe numbers have a matching analysis. The list is
                            // shared by all items and runs, so one match anywhere keeps the column
                            // in use. Numbers below 1 are skipped because number - 1 is the index.
                            for (int j = 0; j < run.GetProbeCount(); ++j) {
                                const CProbeResult* probe = run.GetProbeResult(j);
                                if (probe == nullptr || probe->GetProbeNumber() <= 0
                                    || probe->GetMeasurementType() != analysis->GetInstance()
                                    || (analysis->GetInstance() == 0 && probe->GetProbeType() == 7))
                                    continue;
                                if (static_cast<int>(used.size()) < probe->GetProbeNumber())
                                    used.resize(static_cast<size_t>(probe->GetProbeNumber()), 0);
                                used[static_cast<size_t>(probe->GetProbeNumber() - 1)] = 1;
                            }
                        }
                        if (missing)
                            m_missingValues = 1;
                    }
                    widest = std::max({widest, needed, run.GetProbeCount()});
                }
            }
            if (!ok)
                failed.push_back(f);
        }
        if (anySurveyItem) {
            m_setPointColumns = SetPointColumnsOf(surveys);
            const int columns = static_cast<int>(m_setPointColumns.size());
            // Must run before SortRunsByTime: until then entry r of surveys and run result r
            // belong to the same file. Items that are not survey items have empty lists here and
            // write nothing.
            for (size_t r = 0; r < surveys.size() && r < m_runResults.size(); ++r) {
                CVekfileAnalysisResults& target = *m_runResults[r];
                if (columns > target.GetColumnCount())
                    target.GrowColumns(columns);
                for (size_t i = 0; i < surveys[r].size(); ++i)
                    for (const SSetPointValue& v : surveys[r][i])
                        target.SetValue(static_cast<int>(i), SetPointColumnOf(m_setPointColumns, v.celsius), v.value);
            }
            if (static_cast<int>(used.size()) < columns)
                used.resize(static_cast<size_t>(columns), 0);
            // Set-point columns are not tied to probe numbers, so they are marked as used here;
            // otherwise MarkUnusedProbes would switch them off.
            std::fill(used.begin(), used.begin() + columns, 1u);
            widest = onlySurveyItems ? columns : std::max(widest, columns);
        }
        // Runs left out for lack of a survey are named separately and do not count as failed.
        // Files never reached after a strict stop do count.
        m_failedRuns = static_cast<int>(failed.size()) - withoutSurvey;
        // Removes from the back so that the remaining indices stay right: with 1 and 3 failed,
        // removing 1 first would turn 3 into 2.
        for (auto it = failed.rbegin(); it != failed.rend(); ++it) {
            m_fileList->RemoveAt(*it);
            if (*it < GetRunCount())
                m_offsets.erase(m_offsets.begin() + *it);
        }
        m_fileList->Sort(3, 1);
        SortRunsByTime();
        // The order matters: results must exist before they can be marked or filled, and they are
        // filled after sorting so that their values follow the run dates.
        AllocateAllResults(items, widest);
        MarkUnusedProbes(used);
        DistributeRunValues();
        CalculateRunOffsets();
    }
    // Overrides the request for a forecast, even the one forced by the trend kind above, when too
    // few files remain.
    if (GetFileCount() < m_minimumRunCount)
        m_bForecast = 0;
    if (m_bForecast)
        CalculateForecastHorizon();

    bool ok = true, any = false;
    // The first result stands for the whole trend here: if it is absent or has too few runs,
    // nothing is calculated.
    const CTrendAnalysisResult* first = GetResult(0, 0);
    if (first == nullptr || !first->HasMinimumRuns(GetRunCount()))
        return 0;
    for (int r = 0; r < GetParameterSetCount(); ++r) {
        ApplyProbeUsage(r);
        const CTrendAnalysisParameters& parameters = *m_sets[static_cast<size_t>(r)].parameters;
        int rows = 0, cols = 0;
        parameters.GetLimitDimensions(rows, cols);
        const double target = m_bForecast ? parameters.GetTarget(0) : 0.0;
        for (int p = 0; p < m_probeCount; ++p) {
            CTrendAnalysisResult* result = GetResult(r, p);
            if (result == nullptr || result->GetValueCount() == 0)
                continue;
            double lower = 0, upper = 0, lowerWarning = 0, upperWarning = 0;
            // Probes beyond the rows of the limit table share row 0, so a table with a single row
            // serves every probe.
            parameters.GetOrderedLimits(p < rows ? p : 0, lower, upper, lowerWarning, upperWarning);
            const int computed = result->Calculate(m_offsets, 1, upper, lower);
            if (!computed && m_bStrict)
                ok = false;
            // The check stands to the left of && so that it runs for every result, even after an
            // earlier one has failed; swapped round, later results would go unchecked.
            if (computed && m_bForecast)
                ok = result->CheckForecast(m_forecastHorizon, upper, upperWarning, target, lowerWarning, lower) && ok;
            if (computed && result->HasStatistics())
                any = true;
            // Limits are checked on past values only outside forecast mode, where CheckForecast
            // already receives them.
            if (parameters.m_bCheckLimits && !m_bForecast) {
                if (cols == 4)
                    result->CheckLimits4(lower, upper, lowerWarning, upperWarning);
                else
                    result->CheckLimits(lower, upper);
            }
        }
    }
    const int answer = ok && any ? 1 : 0;
    // Overall capability needs comparable and complete runs, so a differing probe layout or a
    // missing value skips it without changing the answer.
    if (!answer || m_probeMismatch || m_missingValues)
        return answer;
    for (int o = 0; o < GetParameterSetCount(); ++o)
        ComputeOverallCapability(o);
    return answer;
}

// Takes one run out and recalculates, reloading the files only if the probe layouts differed. The
// index is applied to the file list and the run results alike, so both must be in the same order.
// Returns 0 for a bad index, otherwise the answer of Calculate.
int CTrendAnalysis::RemoveRun(int run)
{
    if (!m_fileList || run < 0 || run >= GetFileCount())
        return 0;
    // Has to come before the removal, since the path is read from the list entry that is about to
    // go.
    if (const CFileStatus* gone = m_fileList->GetAt(run))
        std::erase_if(m_leftOut, [gone](const SLeftOutReadings& left) { return left.path == gone->m_szFullName; });
    m_fileList->RemoveAt(run);
    // The flags of every column survive: a column no run used stays unused,
    // as a fresh calculation would leave it.
    std::vector<std::vector<int>> flags(static_cast<size_t>(GetParameterSetCount()));
    for (int i = 0; i < GetParameterSetCount(); ++i)
        for (int c = 0; c < m_probeCount; ++c)
            flags[static_cast<size_t>(i)].push_back(GetResult(i, c) != nullptr ? GetResult(i, c)->GetFlags() : 0);
    if (run < GetRunResultCount())
        m_runResults.erase(m_runResults.begin() + run);
    bool reload = false;
    // The removed run may have been the one that differed, or the reference itself, so the layouts
    // must be compared again from the files.
    if (m_probeMismatch) {
        FreeResults(true);
        reload = true;
    } else {
        const int probes = m_probeCount;
        // Releases the per-probe results but keeps the run results, from which DistributeRunValues
        // fills the new ones.
        FreeResults(false);
        AllocateAllResults(GetParameterSetCount(), probes);
        DistributeRunValues();
    }
    // If the first run was removed, the start moves: offsets of 0, 10 and 25 become 0 and 15.
    CalculateRunOffsets();
    if (!reload)
        for (int i = 0; i < GetParameterSetCount(); ++i)
            for (int c = 0; c < static_cast<int>(flags[static_cast<size_t>(i)].size()); ++c)
                if (CTrendAnalysisResult* result = GetResult(i, c))
                    result->SetFlags(flags[static_cast<size_t>(i)][static_cast<size_t>(c)]);
    return Calculate(reload ? 1 : 0, 0, 0);
}

