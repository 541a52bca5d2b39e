/*
 * Holds the trend of chosen analysis results over a list of run files and judges it against
 * limits. A trend keeps one set per item, made of its parameters, a series per probe and an
 * overall series; the runs' offsets from the start time form the x axis of the fits. Series have
 * to be allocated before they take values. Calculate then derives statistics, fit and capability,
 * while separate checks set the alarm state that the trend combines into its worst case.
 * kTrendNoValue marks a gap in series and run tables alike.
 */
#include "kalvix/spc/trend_analysis.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/maths/line_fit.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/maths/statistics.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/spc/trend_values.h"
#include "kalvix/spc/vekfile_analysis_results.h"
#include "kalvix/storage/file_list.h"
#include "platform/afx/system_path.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <unistd.h>


// ---------------------------------------------------------------- probe usage

bool CProbeUsage::operator==(const CProbeUsage& o) const
{
    return m_mode == o.m_mode && m_combine == o.m_combine && m_probe == o.m_probe && m_perProbe == o.m_perProbe
           && m_firstProbe == o.m_firstProbe && m_lastProbe == o.m_lastProbe;
}

void CProbeUsage::GetProbeRange(int& first, int& last) const
{
    first = m_firstProbe;
    last = m_lastProbe;
}

void CProbeUsage::SetProbeRange(int first, int last)
{
    m_firstProbe = first;
    m_lastProbe = last;
}

// Both ends belong to the range. In another mode the stored range is ignored, and a first probe
// above the last matches nothing.
bool CProbeUsage::IsInRange(int probeNumber) const
{
    return m_mode == kProbeRange && m_firstProbe <= probeNumber && probeNumber <= m_lastProbe;
}

// ---------------------------------------------------------------- trended item

CTrendAnalysisParameters::CTrendAnalysisParameters() = default;
CTrendAnalysisParameters::~CTrendAnalysisParameters() = default;

// Goes through the assignment, so that copying and assigning share one list of members and both
// clone the owned objects.
CTrendAnalysisParameters::CTrendAnalysisParameters(const CTrendAnalysisParameters& other) : CObject()
{
    *this = other;
}

CTrendAnalysisParameters& CTrendAnalysisParameters::operator=(const CTrendAnalysisParameters& other)
{
    if (&other == this)
        return *this;
    // The setters clone, so the two items do not end up owning the same analysis or parameters.
    SetAnalysis(other.m_analysis.get());
    SetAnalysisParameters(other.m_analysisParameters.get());
    m_resultItem = other.m_resultItem;
    m_probeUsage = other.m_probeUsage;
    m_name = other.m_name;
    m_orderLimits = other.m_orderLimits;
    m_bCheckLimits = other.m_bCheckLimits;
    m_bOwnCaption = other.m_bOwnCaption;
    m_nCaptionId = other.m_nCaptionId;
    m_rows = other.m_rows;
    m_columns = other.m_columns;
    m_limits = other.m_limits;
    m_targets = other.m_targets;
    return *this;
}

// Analyses match when both are absent or both have the same type, and analysis parameters are
// compared just for presence. The remaining members are compared by value.
bool CTrendAnalysisParameters::operator==(const CTrendAnalysisParameters& o) const
{
    auto sameType = [](const CAnalysis* a, const CAnalysis* b) {
        // The presence test comes first, so GetType is reached only when both pointers are set.
        return (a == nullptr) == (b == nullptr) && (a == nullptr || a->GetType() == b->GetType());
    };
    return sameType(m_analysis.get(), o.m_analysis.get())
           && (m_analysisParameters == nullptr) == (o.m_analysisParameters == nullptr)
           && m_resultItem == o.m_resultItem && m_probeUsage == o.m_probeUsage && m_name == o.m_name
           && m_orderLimits == o.m_orderLimits && m_bCheckLimits == o.m_bCheckLimits
           && m_bOwnCaption == o.m_bOwnCaption && m_nCaptionId == o.m_nCaptionId && m_rows == o.m_rows
           && m_columns == o.m_columns && m_limits == o.m_limits && m_targets == o.m_targets;
}

// Returns a new object that the caller owns, or nullptr for a type not listed here. SetAnalysis
// clones its argument, so handing the object over there does not pass on ownership.
CAnalysis* CTrendAnalysisParameters::CreateAnalysis(int type)
{
    switch (type) {
    case 2: return new CMaximumMinimumAnalysis;
    case 3: return new CTimeAtMeasurementAnalysis;
    case 4: return new CRiseFallAnalysis;
    case 5: return new CSlopeAnalysis;
    case 6: return new CPeakDifferenceAnalysis;
    case 7: return new CVantrelValueAnalysis;
    case 8: return new CHWIAnalysis;
    case 9: return new CQIAnalysis;
    case 10: return new CF0Analysis;
    case 12: return new CAreaUnderCurveAnalysis;
    case 17: return new CReflowMarquonAnalysis;
    case 18: {
        // The survey works out its results only with display options of
        // its own.
        auto* survey = new CFurnaceSurveyAnalysis;
        survey->SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
        return survey;
    }
    case 23: return new CWaveSolderAnalysis;
    case 27:
    case 28: {
        auto* solar = new CSolarAnalysis;
        // Types 27 and 28 share one class, so the object has to be told which of the two it is.
        solar->SetType(static_cast<short>(type));
        return solar;
    }
    default: return nullptr;
    }
}

// Stores a clone and leaves the argument with the caller; nullptr clears the analysis. Passing the
// held object changes nothing, so pointers to it stay valid.
void CTrendAnalysisParameters::SetAnalysis(const CAnalysis* analysis)
{
    if (analysis == m_analysis.get())
        return;
    m_analysis.reset(analysis != nullptr ? analysis->Clone() : nullptr);
}

// Works like SetAnalysis: a clone is kept, nullptr clears it, and the held object itself is left
// alone.
void CTrendAnalysisParameters::SetAnalysisParameters(const CAnalysisParameters* parameters)
{
    if (parameters == m_analysisParameters.get())
        return;
    m_analysisParameters.reset(parameters != nullptr ? parameters->Clone() : nullptr);
}

// Resizes the table of limits and the targets, of which there is one per row. Unless zero is set,
// cells present in both sizes keep their row and column and new ones become 0: a 2 by 2 table 1,
// 2, 3, 4 widened to three columns becomes 1, 2, 0, 3, 4, 0. A size of zero or less changes
// nothing.
void CTrendAnalysisParameters::SetLimitDimensions(int rows, int columns, bool zero)
{
    if (rows <= 0 || columns <= 0)
        return;
    // A second array is needed because a new column count shifts the start of the later rows.
    std::vector<double> limits(static_cast<size_t>(rows) * static_cast<size_t>(columns), 0.0);
    if (!zero)
        for (int r = 0; r < std::min(rows, m_rows); ++r)
            for (int c = 0; c < std::min(columns, m_columns); ++c)
                limits[static_cast<size_t>(r * columns + c)] = m_limits[static_cast<size_t>(r * m_columns + c)];
    if (zero)
        m_targets.assign(static_cast<size_t>(rows), 0.0);
    else
        m_targets.resize(static_cast<size_t>(rows), 0.0);
    // The old dimensions are replaced last, since the copy above still needs them to index
    // m_limits.
    m_limits = std::move(limits);
    m_rows = rows;
    m_columns = columns;
}

void CTrendAnalysisParameters::GetLimitDimensions(int& rows, int& columns) const
{
    rows = m_rows;
    columns = m_columns;
}

// Note the order, column before row. A cell outside the table reads as 0, which cannot be told
// from a stored 0.
double CTrendAnalysisParameters::GetLimit(int column, int row) const
{
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return 0;
    return m_limits[static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column)];
}

void CTrendAnalysisParameters::SetLimit(int column, int row, double value)
{
    if (column >= 0 && row >= 0 && column < m_columns && row < m_rows)
        m_limits[static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column)] = value;
}

// The alarm limits sit in the last two columns, lower first: columns 0 and 1 of a two-column
// table, 2 and 3 of a four-column one.
void CTrendAnalysisParameters::GetLimits(double& lower, double& upper, int row) const
{
    lower = GetLimit(m_columns - 2, row);
    upper = GetLimit(m_columns - 1, row);
}

// Without four columns the warning limits equal the alarm limits, so no warning band is left
// between them. With ordering on, a pair stored as -2 and -5 comes back as lower -5 and upper -2;
// with it off, it comes back as stored.
void CTrendAnalysisParameters::GetOrderedLimits(int row, double& lower, double& upper, double& lowerWarning,
                                                double& upperWarning) const
{
    GetLimits(lower, upper, row);
    lowerWarning = m_columns == 4 ? GetLimit(0, row) : lower;
    upperWarning = m_columns == 4 ? GetLimit(1, row) : upper;
    if (m_orderLimits && lower > upper) {
        std::swap(lower, upper);
        // The warning limits follow the swap of the alarm limits and are not compared with each
        // other, so both pairs must be stored in the same direction.
        std::swap(lowerWarning, upperWarning);
    }
}

// Expects the five numbers from top to bottom: upper, upper warning, target, lower warning, lower.
// From 10, 8, 5, 2, 0 the four columns become 2, 8, 0, 10 with target 5; with oneSet the two
// columns become 0, 10 and the warnings are dropped. Either way the table shrinks to one row and
// earlier limits are lost.
void CTrendAnalysisParameters::SetLimitRow(const double limits[5], bool oneSet)
{
    if (oneSet) {
        SetLimitDimensions(1, 2, true);
        SetLimit(0, 0, limits[4]);
        SetLimit(1, 0, limits[0]);
    } else {
        SetLimitDimensions(1, 4, true);
        SetLimit(0, 0, limits[3]);
        SetLimit(1, 0, limits[1]);
        SetLimit(2, 0, limits[4]);
        SetLimit(3, 0, limits[0]);
    }
    // Must follow SetLimitDimensions, which sizes the targets and sets them to 0.
    SetTarget(0, limits[2]);
}

// Gives 0 for a row that does not exist, the same number an unset target has.
double CTrendAnalysisParameters::GetTarget(int row) const
{
    return row >= 0 && row < static_cast<int>(m_targets.size()) ? m_targets[static_cast<size_t>(row)] : 0;
}

void CTrendAnalysisParameters::SetTarget(int row, double value)
{
    if (row >= 0 && row < static_cast<int>(m_targets.size()))
        m_targets[static_cast<size_t>(row)] = value;
}

// ---------------------------------------------------------------- one series

CTrendAnalysisResult::CTrendAnalysisResult(int fitKind)
{
    Reset();
    SetFitKind(fitKind);
}

// Kind 0 is the quadratic fit, whose three coefficients need three runs; other kinds are the
// straight line, which needs two.
void CTrendAnalysisResult::SetFitKind(int kind)
{
    m_fitKind = kind;
    m_minimumRuns = kind == 0 ? 3 : 2;
}

// Clears what Calculate derives. The values, the fit kind, the flags and the alarm state stay as
// they are.
void CTrendAnalysisResult::Reset()
{
    std::fill(std::begin(m_statistics), std::end(m_statistics), kTrendNoValue);
    m_fitValid = 0;
    m_a = m_b = m_c = 0.0;
}

void CTrendAnalysisResult::SetCapability(double cp, double cpk, double pp, double ppk)
{
    m_statistics[kCp] = cp;
    m_statistics[kCpk] = cpk;
    m_statistics[kPp] = pp;
    m_statistics[kPpk] = ppk;
}

bool CTrendAnalysisResult::operator==(const CTrendAnalysisResult& o) const
{
    // NaN does not equal itself, so without this two results holding NaN in the same field would
    // count as different.
    auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    for (int i = 0; i < kStatistics; ++i)
        if (!same(m_statistics[i], o.m_statistics[i]))
            return false;
    return m_values == o.m_values && m_span == o.m_span && m_minimumRuns == o.m_minimumRuns
           && m_fitValid == o.m_fitValid && m_fitKind == o.m_fitKind && same(m_a, o.m_a) && same(m_b, o.m_b)
           && same(m_c, o.m_c) && m_alarmState == o.m_alarmState && m_flags == o.m_flags
           && m_magnitude == o.m_magnitude;
}

// Returns 1 on success and also for an inactive series, which is merely reset. It returns 0 when
// no value is valid or the standard deviation fails; a failed fit or capability does not change
// the return value. Value i belongs to offset i.
int CTrendAnalysisResult::Calculate(const std::vector<unsigned>& offsets, int withFit, double upper, double lower)
{
    if (!IsActive()) {
        Reset();
        return 1;
    }
    const int n = GetValueCount();
    // The fits may read only as many points as both arrays hold.
    const int m = std::min(n, static_cast<int>(offsets.size()));
    // Extremes and mean over the valid values.
    int valid = 0;
    double sum = 0, maximum = 0, minimum = 0;
    for (double v : m_values) {
        if (IsInvalidValue(v))
            continue;
        // With magnitude comparison the size decides but the signed value is stored: -7 and 5 give
        // maximum -7 and minimum 5, while the mean is still -1.
        const double key = m_magnitude ? std::fabs(v) : v;
        // The first valid value sets both extremes, so the starting zeros do not take part;
        // otherwise a series above zero would have minimum 0.
        if (valid == 0 || key > (m_magnitude ? std::fabs(maximum) : maximum))
            maximum = v;
        if (valid == 0 || key < (m_magnitude ? std::fabs(minimum) : minimum))
            minimum = v;
        sum += v;
        ++valid;
    }
    bool ok = valid > 0;
    if (ok) {
        m_statistics[kMaximum] = maximum;
        m_statistics[kMinimum] = minimum;
        m_statistics[kMean] = sum / valid;
        if (n > 1) {
            double sigma = kTrendNoValue;
            if (ComputeStdDev(n, m_values.data(), &sigma) == kMathOk)
                m_statistics[kStandardDeviation] = sigma;
            else
                ok = false;
        } else {
            // One entry has no spread. Sigma is marked as not set, and the call can still succeed.
            m_statistics[kStandardDeviation] = kTrendNoValue;
        }
    }
    // Leaving here skips the capability as well as the fit, so withFit governs both.
    if (!withFit)
        return ok ? 1 : 0;
    if (ok) {
        std::vector<double> x(static_cast<size_t>(m));
        for (int i = 0; i < m; ++i)
            x[static_cast<size_t>(i)] = static_cast<double>(offsets[static_cast<size_t>(i)]);
        // The fit's undefined coefficient (a vertical line).
        constexpr double kUndefined = kUnboundedValue;
        if (m_fitKind == 0 && n > 2) {
            double a = 0, b = 0, c = 0;
            if (QuadraticFit(m, x.data(), m_values.data(), &a, &b, &c) == kMathOk && a != kUndefined
                && b != kUndefined && c != kUndefined) {
                // The coefficients are stored only once the fit has succeeded with all three
                // defined, so a failed fit cannot leave a mixture of old and new ones.
                m_a = a, m_b = b, m_c = c;
                m_fitValid = 1;
            }
        } else if (m_fitKind != 0 && n > 1) {
            double b = 0, c = 0;
            if (LinearFit(m, x.data(), m_values.data(), &b, &c, 0) == kMathOk && b != kUndefined
                && c != kUndefined) {
                // The quadratic term is cleared so that a, b and c from GetFit describe the line
                // without regard to the fit kind.
                m_a = 0, m_b = b, m_c = c;
                m_fitValid = 1;
            }
        }
    }
    // Equal limits, or an upper limit of 0, count as no limits. Limits 0 and -5 therefore give no
    // capability, whereas 20 and 0 do.
    if (!IsEqualDouble(upper, lower, true) && !IsEqualDouble(upper, 0.0, true)) {
        double sigmaWithin = kTrendNoValue;
        // This sigma comes from the differences between neighbouring runs and feeds Cp and Cpk; Pp
        // and Ppk use the overall standard deviation stored above.
        if (SigmaFromMovingRange(n, m_values.data(), m_span, &sigmaWithin) == kMathOk) {
            double cp = kTrendNoValue, cpk = kTrendNoValue, pp = kTrendNoValue, ppk = kTrendNoValue;
            CapabilityFromSigmas(upper, lower, m_statistics[kMean], m_statistics[kStandardDeviation], sigmaWithin,
                                 &cp, &cpk, &pp, &ppk);
            SetCapability(cp, cpk, pp, ppk);
        }
    }
    return ok ? 1 : 0;
}

// Judges the series afresh against one pair of limits and returns 0 on an alarm. A value equal to
// a limit is still inside, gaps are skipped, and an empty series is in limits.
int CTrendAnalysisResult::CheckLimits(double lower, double upper)
{
    m_alarmState = kInLimits;
    for (double v : m_values)
        if (IsValidValue(v) && (v < lower || v > upper)) {
            m_alarmState = kAlarm;
            break;
        }
    return m_alarmState != kAlarm;
}

// Adds a warning band to CheckLimits. A warning still returns 1, so callers have to read the alarm
// state to tell it from in limits.
int CTrendAnalysisResult::CheckLimits4(double lower, double upper, double lowerWarning, double upperWarning)
{
    m_alarmState = kInLimits;
    for (double v : m_values) {
        if (IsInvalidValue(v))
            continue;
        if (v < lower || v > upper) {
            m_alarmState = kAlarm;
            // Nothing is worse than an alarm, so the search can stop. After a warning it goes on,
            // because a later value may still raise the alarm: 9 and then 11 against an upper
            // limit of 10 ends in alarm.
            break;
        }
        if (v < lowerWarning || v > upperWarning)
            m_alarmState = kWarning;
    }
    return m_alarmState != kAlarm;
}

// Judges the point of the line b * x + c at the horizon, given in the units of the run offsets.
// Here the return value tells whether a forecast could be made, not whether it lies within limits.
// Without usable coefficients the previous alarm state is kept.
int CTrendAnalysisResult::CheckForecast(int horizon, double upper, double upperWarning, double target,
                                        double lowerWarning, double lower)
{
    const double x = static_cast<double>(static_cast<unsigned>(horizon));
    double y = 0;
    if (IsInvalidValue(m_b) || IsInvalidValue(m_c) || EvaluateLinear(m_b, x, m_c, &y) != kMathOk)
        return 0;
    // The alarm limits come first: a forecast on the target (an unset target
    // is 0) outside them is still an alarm.
    if (y < std::min(lower, upper) || y > std::max(lower, upper))
        m_alarmState = kAlarm;
    else if (IsEqualDouble(y, target, true))
        m_alarmState = kInLimits;
    else if (y >= std::min(lowerWarning, upperWarning) && y <= std::max(lowerWarning, upperWarning))
        m_alarmState = kInLimits;
    else
        m_alarmState = kWarning;
    return 1;
}

// Fills the coefficients even when the fit is not valid, and after Reset they are 0. Check the
// return value before drawing or evaluating the curve.
int CTrendAnalysisResult::GetFit(double& a, double& b, double& c) const
{
    a = m_a;
    b = m_b;
    c = m_c;
    return m_fitValid;
}

// Stores a given fit without calculating it. The linear flag also sets the fit kind, and with it
// the minimum number of runs.
void CTrendAnalysisResult::SetFit(double a, double b, double c, int valid, int linear)
{
    m_a = a;
    m_b = b;
    m_c = c;
    m_fitValid = valid;
    SetFitKind(linear ? 1 : 0);
}

// A run outside the series reads like a gap, so callers can loop over the runs of a longer series.
double CTrendAnalysisResult::GetValue(int run) const
{
    return run >= 0 && run < GetValueCount() ? m_values[static_cast<size_t>(run)] : kTrendNoValue;
}

// ---------------------------------------------------------------- the trend

CTrendAnalysis::CTrendAnalysis()
    : m_fileSearch(std::make_unique<CFileSearch>()), m_resultsSet(std::make_unique<CResultsSet>()),
      m_zoom(std::make_unique<CZoom>()), m_fullZoom(std::make_unique<CZoom>())
{
}

// The trend owns the new search. Pointers to the previous one become invalid.
CFileSearch* CTrendAnalysis::CreateSearch()
{
    m_fileSearch = std::make_unique<CFileSearch>();
    return m_fileSearch.get();
}

// Carries over the excluded name and nothing else, and does nothing unless both searches exist.
void CTrendAnalysis::SetSearch(const CFileSearch* search)
{
    if (search != nullptr && m_fileSearch)
        m_fileSearch->SetExcludedName(search->GetExcludedName());
}

// Starts from a new search, so settings other than the excluded name return to their defaults. The
// argument must not be the search held here, since CreateSearch deletes that one before the name
// is read.
bool CTrendAnalysis::ReplaceSearch(const CFileSearch* search)
{
    CreateSearch();
    SetSearch(search);
    return true;
}

CTrendAnalysis::~CTrendAnalysis() = default;

// Makes a deep copy: parameters, series, run tables and file list are duplicated, so neither trend
// depends on the lifetime of the other.
void CTrendAnalysis::Copy(const CTrendAnalysis& other)
{
    // Needed because RemoveAll would otherwise empty the source before it is read.
    if (&other == this)
        return;
    // The loops below append to the sets and run results, so the old ones must go first. This also
    // sets the probe count to 0, so the count is copied afterwards.
    RemoveAll();
    if (other.m_fileSearch)
        ReplaceSearch(other.m_fileSearch.get());
    else
        m_fileSearch.reset();
    m_fileList.reset(other.m_fileList ? new CFileList(*other.m_fileList) : nullptr);
    m_offsets = other.m_offsets;
    m_startTime = other.m_startTime;
    m_failedRuns = other.m_failedRuns;
    m_probeCount = other.m_probeCount;
    for (const SSet& from : other.m_sets) {
        SSet set;
        set.parameters = std::make_unique<CTrendAnalysisParameters>(*from.parameters);
        // Missing series are copied as empty places, because the position in the list is the probe
        // number.
        for (const auto& result : from.results)
            set.results.push_back(result ? std::make_unique<CTrendAnalysisResult>(*result) : nullptr);
        if (from.overall)
            set.overall = std::make_unique<CTrendAnalysisResult>(*from.overall);
        m_sets.push_back(std::move(set));
    }
    for (const auto& run : other.m_runResults)
        m_runResults.push_back(std::make_unique<CVekfileAnalysisResults>(*run));
    *m_resultsSet = *other.m_resultsSet;
    m_pathName = other.m_pathName;
    m_templateRunPath = other.m_templateRunPath;
    m_bStrict = other.m_bStrict;
    m_probeMismatch = other.m_probeMismatch;
    m_missingValues = other.m_missingValues;
    m_leftOut = other.m_leftOut;
    m_withoutSurvey = other.m_withoutSurvey;
    m_setPointColumns = other.m_setPointColumns;
    *m_zoom = *other.m_zoom;
    *m_fullZoom = *other.m_fullZoom;
    m_zoomMode = other.m_zoomMode;
    m_currentItem = other.m_currentItem;
    m_forecastHorizon = other.m_forecastHorizon;
    m_minimumRunCount = other.m_minimumRunCount;
    m_bForecast = other.m_bForecast;
    m_searchStrings = other.m_searchStrings;
    m_nTrendKind = other.m_nTrendKind;
    m_timeUnit = other.m_timeUnit;
    m_autoUpdate = other.m_autoUpdate;
    m_alternativeHeading = other.m_alternativeHeading;
}

// The count is the number of probes. Existing series keep their contents, surplus ones are dropped
// and missing ones are added, in contrast to AllocateResults, which starts them all afresh.
void CTrendAnalysis::SetItemCount(int count)
{
    m_probeCount = std::max(0, count);
    for (SSet& set : m_sets) {
        set.results.resize(static_cast<size_t>(m_probeCount));
        for (auto& result : set.results)
            if (!result)
                result = std::make_unique<CTrendAnalysisResult>();
        if (!set.overall)
            set.overall = std::make_unique<CTrendAnalysisResult>();
    }
}

// When exactly one set exists, it is returned for an index out of range too, so an index of -1
// still finds it. Otherwise such an index gives nullptr. The trend keeps ownership.
CTrendAnalysisParameters* CTrendAnalysis::GetParameters(int index) const
{
    if (index >= 0 && index < GetParameterSetCount())
        return m_sets[static_cast<size_t>(index)].parameters.get();
    return m_sets.size() == 1 ? m_sets.front().parameters.get() : nullptr;
}

// Appends a copy of the parameters and returns its index. The new set has no series yet, so
// GetResult gives nullptr for it until they are allocated.
int CTrendAnalysis::AddParameters(const CTrendAnalysisParameters& parameters)
{
    SSet set;
    set.parameters = std::make_unique<CTrendAnalysisParameters>(parameters);
    m_sets.push_back(std::move(set));
    return GetParameterSetCount() - 1;
}

// Unlike AddParameters, this also creates the series for the present number of probes and the
// overall one, so the new item matches those already allocated.
int CTrendAnalysis::AddParameterSet()
{
    const int index = AddParameters(CTrendAnalysisParameters());
    SSet& set = m_sets.back();
    for (int i = 0; i < m_probeCount; ++i)
        set.results.push_back(std::make_unique<CTrendAnalysisResult>());
    set.overall = std::make_unique<CTrendAnalysisResult>();
    return index;
}

// Drops the items, their series and the run tables. The file list and the offsets stay.
void CTrendAnalysis::RemoveAll()
{
    FreeResults(true);
    m_sets.clear();
}

// Keeps the items and their parameters. The probe count goes back to 0, so loops over probes find
// nothing until results are allocated again.
void CTrendAnalysis::FreeResults(bool withRunResults)
{
    for (SSet& set : m_sets) {
        set.results.clear();
        set.overall.reset();
    }
    m_probeCount = 0;
    if (withRunResults)
        m_runResults.clear();
}

// Replaces the probe series with empty ones that use a straight-line fit. The overall series are
// not touched; AllocateAllResults renews those too.
void CTrendAnalysis::AllocateResults(int probeCount)
{
    m_probeCount = std::max(0, probeCount);
    for (SSet& set : m_sets) {
        set.results.clear();
        for (int p = 0; p < m_probeCount; ++p) {
            auto result = std::make_unique<CTrendAnalysisResult>(1);
            // The flag that lets GetOrderedLimits swap reversed limits also makes Calculate rank
            // values by magnitude.
            result->SetMagnitudeCompare(set.parameters->GetOrderLimits());
            set.results.push_back(std::move(result));
        }
    }
}

// The item count serves as a check: 0 stands for all sets, a number above the existing sets
// changes nothing, and a smaller one still allocates every set.
void CTrendAnalysis::AllocateAllResults(int itemCount, int probeCount)
{
    const int items = itemCount == 0 ? GetParameterSetCount() : itemCount;
    if (items > GetParameterSetCount())
        return;
    AllocateResults(probeCount);
    for (int i = 0; i < GetParameterSetCount(); ++i) {
        SSet& set = m_sets[static_cast<size_t>(i)];
        set.overall = std::make_unique<CTrendAnalysisResult>(1);
        set.overall->SetMagnitudeCompare(set.parameters->GetOrderLimits());
    }
}

CTrendAnalysisResult* CTrendAnalysis::GetResult(int item, int probe) const
{
    if (item < 0 || item >= GetParameterSetCount() || probe < 0)
        return nullptr;
    const SSet& set = m_sets[static_cast<size_t>(item)];
    // Tests the set's own list and not m_probeCount, since a set from AddParameters has no series
    // while others may.
    return probe < static_cast<int>(set.results.size()) ? set.results[static_cast<size_t>(probe)].get() : nullptr;
}

CTrendAnalysisResult* CTrendAnalysis::GetOverallResult(int item) const
{
    return item >= 0 && item < GetParameterSetCount() ? m_sets[static_cast<size_t>(item)].overall.get() : nullptr;
}

// Item 0 stands for all items, so a trend without items gives 0.
int CTrendAnalysis::GetUsedProbeCount(bool enabledOnly) const
{
    int count = 0;
    for (int p = 0; p < m_probeCount; ++p)
        if (const CTrendAnalysisResult* result = GetResult(0, p))
            count += (enabledOnly ? result->IsActive() : result->IsUsed()) ? 1 : 0;
    return count;
}

// Sets flags[p] to 1 for each active series and returns how many are enabled. With probes on, off,
// on the flags are 1, 0, 1, first is 0 and the result is 2. As first is also 0 when none is
// active, look at the flags before using it.
int CTrendAnalysis::GetEnabledProbes(int item, std::vector<unsigned>& flags, int* first) const
{
    if (first != nullptr)
        *first = 0;
    if (item < 0 || item >= GetParameterSetCount())
        return m_probeCount;
    flags.assign(static_cast<size_t>(m_probeCount), 0);
    int count = m_probeCount;
    bool found = false;
    for (int p = 0; p < m_probeCount; ++p) {
        const CTrendAnalysisResult* result = GetResult(item, p);
        if (result == nullptr)
            continue;
        if (result->IsActive()) {
            flags[static_cast<size_t>(p)] = 1;
            if (!found && first != nullptr)
                *first = p;
            found = true;
        } else {
            --count;
        }
    }
    return count;
}

// Leaves celsius unchanged and returns false when the column has no set point.
bool CTrendAnalysis::GetSetPointOfColumn(int column, double& celsius) const
{
    if (column < 0 || column >= static_cast<int>(m_setPointColumns.size()))
        return false;
    celsius = m_setPointColumns[static_cast<size_t>(column)];
    return true;
}

bool CTrendAnalysis::IsSurveyItem(int item) const
{
    // Looks the item up directly, because GetParameters would accept a wrong index when there is
    // just one set.
    const CTrendAnalysisParameters* parameters = item >= 0 && item < GetParameterSetCount()
                                                     ? m_sets[static_cast<size_t>(item)].parameters.get()
                                                     : nullptr;
    return parameters != nullptr && parameters->GetAnalysis() != nullptr
           && parameters->GetAnalysis()->GetType() == CFurnaceSurveyAnalysis::kType;
}

bool CTrendAnalysis::IsProbeInUse(int probe) const
{
    const CTrendAnalysisResult* result = GetResult(0, probe);
    return result != nullptr && result->IsUsed() != 0;
}

bool CTrendAnalysis::IsProbeEnabled(int probe) const
{
    const CTrendAnalysisResult* result = GetResult(0, probe);
    return result != nullptr && result->IsActive() != 0;
}

// Switches the probe for every item, which is what allows IsProbeEnabled to ask item 0 alone.
void CTrendAnalysis::EnableProbe(int probe, bool enabled)
{
    if (probe < 0 || probe >= m_probeCount)
        return;
    for (int item = 0; item < GetParameterSetCount(); ++item)
        if (CTrendAnalysisResult* result = GetResult(item, probe))
            result->SetEnabled(enabled ? 1 : 0);
}

// Gives the worst state among the active probe series; the overall series is not consulted. With
// no active probe, or an item out of range, the state is in limits.
int CTrendAnalysis::GetParametersAlarmState(int item) const
{
    int state = CTrendAnalysisResult::kInLimits;
    if (item < 0 || item >= GetParameterSetCount())
        return state;
    for (int p = 0; p < m_probeCount; ++p) {
        const CTrendAnalysisResult* result = GetResult(item, p);
        if (result == nullptr || !result->IsActive())
            continue;
        const int own = result->GetAlarmState();
        // An active series without statistics counts as an alarm, so missing results do not pass
        // as in limits.
        if (own == CTrendAnalysisResult::kAlarm || !result->HasStatistics())
            return CTrendAnalysisResult::kAlarm;
        if (own == CTrendAnalysisResult::kWarning)
            state = CTrendAnalysisResult::kWarning;
    }
    return state;
}

int CTrendAnalysis::GetAlarmState() const
{
    int state = CTrendAnalysisResult::kInLimits;
    for (int item = 0; item < GetParameterSetCount(); ++item) {
        const int own = GetParametersAlarmState(item);
        if (own == CTrendAnalysisResult::kAlarm)
            return own;
        // The states rise from alarm 0 over warning 1 to in limits 2, so the smaller one is the
        // worse.
        state = std::min(state, own);
    }
    return state;
}

// An index out of range selects item 0, even when there are no items.
void CTrendAnalysis::SetCurrentParameters(int index)
{
    m_currentItem = index >= 0 && index < GetParametersCount() ? index : 0;
}

// Keeps a copy of the list and reports whether files remain. Without computeOffsets the present
// offsets and start time stay, and the caller has to make sure they fit the files.
int CTrendAnalysis::SetFileList(const CFileList& files, bool computeOffsets)
{
    m_fileList = std::make_unique<CFileList>(files);
    if (computeOffsets) {
        // Sorting comes first because the first file that converts becomes the start time from
        // which the offsets are counted.
        m_fileList->Sort(3, 1);
        m_offsets.clear();
        // A stamp that does not convert has no offset: it leaves the list
        // (counted as failed), so that files and offsets keep pairing up.
        bool haveStart = false;
        // The index advances only for a file that is kept; after RemoveAt the next file stands at
        // the same index.
        for (int i = 0; i < m_fileList->GetCount();) {
            struct tm parts {};
            const time_t stamp = static_cast<time_t>(m_fileList->GetAt(i)->m_ctime.GetTime());
            COleDateTime date;
            // Minutes and seconds are dropped, and for time unit 1 the hour as well, so 10:50 and
            // 11:05 become 10:00 and 11:00. The struct tm counts years from 1900 and months from
            // 0, hence the additions.
            const bool converts = stamp > 0 && localtime_r(&stamp, &parts) != nullptr
                                  && date.SetDateTime(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                                                      m_timeUnit == 1 ? 0 : parts.tm_hour, 0, 0) == 0;
            if (!converts) {
                m_fileList->RemoveAt(i);
                ++m_failedRuns;
                continue;
            }
            if (!haveStart) {
                m_startTime = date;
                haveStart = true;
            }
            m_offsets.push_back(TrendOffsetBetween(date, m_startTime, m_timeUnit == 0));
            ++i;
        }
    }
    return m_fileList->GetCount() > 0;
}

// The caller owns the returned list. It is empty, not null, when the trend has no files.
CFileList* CTrendAnalysis::CopyFileList() const
{
    return m_fileList ? new CFileList(*m_fileList) : new CFileList;
}

int CTrendAnalysis::GetFileCount() const
{
    return m_fileList ? m_fileList->GetCount() : 0;
}

const CFileStatus* CTrendAnalysis::GetFileAt(int index) const
{
    return m_fileList ? m_fileList->GetAt(index) : nullptr;
}

CString CTrendAnalysis::GetFilePathAt(int index) const
{
    const CFileStatus* status = GetFileAt(index);
    return status != nullptr ? CString(status->m_szFullName) : CString();
}

// Compares the full names as they are written and returns -1 when none matches. Without a list the
// count is 0, so the loop does not reach the missing pointer.
int CTrendAnalysis::FindFile(const CString& path) const
{
    for (int i = 0; i < GetFileCount(); ++i)
        if (path == m_fileList->GetAt(i)->m_szFullName)
            return i;
    return -1;
}

// No list at all gives 0, but an empty list gives 1. The answer holds for the moment of the call,
// as files can change afterwards.
int CTrendAnalysis::AreAllFilesReadable() const
{
    if (!m_fileList)
        return 0;
    for (int i = 0; i < GetFileCount(); ++i) {
        const CString path = GetFilePathAt(i);
        if (path.IsEmpty() || kalvix::afx::AccessPath(path, R_OK) != 0)
            return 0;
    }
    return 1;
}

// Readable files are required only when the probe mismatch warning is set; otherwise the disk is
// not consulted.
int CTrendAnalysis::CanRemoveRun() const
{
    return !m_probeMismatch ? 1 : AreAllFilesReadable();
}

// A run out of range gives 0, which is also the offset of a run at the start time, so check the
// index first.
unsigned CTrendAnalysis::GetRunOffset(int run) const
{
    return run >= 0 && run < GetRunCount() ? m_offsets[static_cast<size_t>(run)] : 0;
}

// Finds the run closest to a date given in days, and -1 when no series holds a value. Of two
// equally close runs the earlier index wins.
int CTrendAnalysis::FindNearestRun(int item, double date) const
{
    if (item < 0 || item >= GetParameterSetCount())
        return -1;
    int best = -1;
    double nearest = 0;
    for (int p = 0; p < m_probeCount; ++p) {
        const CTrendAnalysisResult* result = GetResult(item, p);
        if (result == nullptr)
            continue;
        // A series may hold more or fewer values than there are offsets, so the shorter length
        // bounds the index.
        const int count = std::min(result->GetValueCount(), GetRunCount());
        for (int j = 0; j < count; ++j) {
            const double offset = m_offsets[static_cast<size_t>(j)];
            // Offsets are days for time unit 1 and hours otherwise: an offset of 36 hours from
            // start date 45000 gives 45001.5.
            const double at = GetStartDate() + (m_timeUnit == 1 ? offset : offset / 24.0);
            const double distance = std::fabs(at - date);
            if (best < 0 || distance < nearest) {
                best = j;
                nearest = distance;
            }
        }
    }
    return best;
}

// Rows of the run tables stand for items. Their flags are joined bit by bit, so a bit is set as
// soon as one run has it.
int CTrendAnalysis::GetZoneWarning(int item) const
{
    std::uint32_t flags = 0;
    for (const auto& run : m_runResults)
        flags |= run->GetFlags(item);
    return static_cast<int>(flags);
}

// The table stays with the trend, so the pointer is good until the run results are freed.
const CVekfileAnalysisResults* CTrendAnalysis::GetRunResult(int run) const
{
    return run >= 0 && run < GetRunResultCount() ? m_runResults[static_cast<size_t>(run)].get() : nullptr;
}

// Number 0 is the probe mismatch and 1 the missing values; other numbers read as 0, and
// SetCalculationWarning ignores them.
int CTrendAnalysis::GetCalculationWarning(int which) const
{
    return which == 0 ? m_probeMismatch : which == 1 ? m_missingValues : 0;
}

void CTrendAnalysis::SetCalculationWarning(int which, int on)
{
    if (which == 0)
        m_probeMismatch = on;
    else if (which == 1)
        m_missingValues = on;
}

CString CTrendAnalysis::GetSearchString(int index) const
{
    return index >= 0 && index < GetSearchStringCount() ? m_searchStrings[static_cast<size_t>(index)] : CString();
}

// Does not lengthen the list, so SetSearchStringCount has to come first; false means that nothing
// was stored.
bool CTrendAnalysis::SetSearchString(int index, const CString& text)
{
    if (index < 0 || index >= GetSearchStringCount())
        return false;
    m_searchStrings[static_cast<size_t>(index)] = text;
    return true;
}

// Empties the existing texts too, even if the count stays the same.
void CTrendAnalysis::SetSearchStringCount(int count)
{
    m_searchStrings.assign(static_cast<size_t>(std::max(0, count)), CString());
}

void CTrendAnalysis::SetZoom(const CZoom& zoom)
{
    *m_zoom = zoom;
    // Choosing a zoom also changes the mode, whereas SetFullZoom leaves it alone.
    m_zoomMode = 3;
}

void CTrendAnalysis::SetFullZoom(const CZoom& zoom)
{
    *m_fullZoom = zoom;
}

// ---------------------------------------------------------------- run results

bool CVekfileAnalysisResults::operator==(const CVekfileAnalysisResults& o) const
{
    return m_date == o.m_date && m_dateStatus == o.m_dateStatus && m_rows == o.m_rows && m_columns == o.m_columns
           && m_values == o.m_values && m_flags == o.m_flags;
}

// Discards earlier contents: each cell becomes a gap and each row's flags 0. Negative sizes count
// as 0.
void CVekfileAnalysisResults::Initialize(int rows, int columns)
{
    m_rows = std::max(0, rows);
    m_columns = std::max(0, columns);
    m_values.assign(static_cast<size_t>(m_rows) * static_cast<size_t>(m_columns), kTrendNoValue);
    m_flags.assign(static_cast<size_t>(m_rows), 0);
}

double CVekfileAnalysisResults::GetValue(int row, int column) const
{
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return kTrendNoValue;
    return m_values[static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column)];
}

// A write outside the table is dropped without notice, so GrowColumns has to come before values
// for new columns.
void CVekfileAnalysisResults::SetValue(int row, int column, double value)
{
    if (row >= 0 && column >= 0 && row < m_rows && column < m_columns)
        m_values[static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column)] = value;
}

// Widens the table and fills the new cells with gaps. It does not shrink, and the flags stay
// because they belong to rows.
void CVekfileAnalysisResults::GrowColumns(int columns)
{
    if (columns <= m_columns)
        return;
    std::vector<double> values(static_cast<size_t>(m_rows) * static_cast<size_t>(columns), kTrendNoValue);
    // Values are moved cell by cell since the row length changes: going from 2 to 3 columns, row 1
    // column 0 moves from place 2 to place 3.
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            values[static_cast<size_t>(r * columns + c)] = m_values[static_cast<size_t>(r * m_columns + c)];
    m_values = std::move(values);
    m_columns = columns;
}

void CVekfileAnalysisResults::GetSize(int& rows, int& columns) const
{
    rows = m_rows;
    columns = m_columns;
}

// A missing row gives 0, the same as a row without flags, so GetZoneWarning can ask every run for
// an item.
std::uint32_t CVekfileAnalysisResults::GetFlags(int row) const
{
    return row >= 0 && row < static_cast<int>(m_flags.size()) ? m_flags[static_cast<size_t>(row)] : 0;
}

// Replaces the row's flags and does not add to them; to keep earlier bits, combine them with
// GetFlags first.
void CVekfileAnalysisResults::SetFlags(int row, std::uint32_t flags)
{
    if (row >= 0 && row < static_cast<int>(m_flags.size()))
        m_flags[static_cast<size_t>(row)] = flags;
}
