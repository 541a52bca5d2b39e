// The trend analysis over many runs: trended items (each with its analysis,
// the probes it takes, a limit table and targets), one result per item and
// probe column (a value per run, the statistics, capability indices, a
// fitted curve, the alarm state) and one overall result per item, the run
// files with their dates and time offsets from the earliest run, and what
// every run contributed. The calculation that loads the runs lives in
// trend_calculation.cpp, storing and loading in trend_storage.cpp.
#pragma once

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/run/failed_readings.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"
#include "platform/afx/object.h"

#include <memory>
#include <vector>

class CAnalysis;
class CAnalysisParameters;
class CArchive;
class CFileList;
class CFileSearch;
struct CFileStatus;
class CResultsSet;
class CVekfile;
class CVekfileAnalysisResults;
class CZoom;

// Which probes of a run a trended item takes and how their values combine.
class CProbeUsage : public CObject
{
    DECLARE_SERIAL(CProbeUsage)
public:
    // 0 and 1: every probe (1: a probe disabled in a run gives no value);
    // 2: one probe column; 3: a range of probe numbers.
    enum EMode { kAllProbes = 0, kEnabledProbes = 1, kOneProbe = 2, kProbeRange = 3 };
    // 0: a value per probe; 1 mean, 2 maximum, 3 minimum of a run's probes.
    enum ECombine { kPerProbe = 0, kMean = 1, kMaximum = 2, kMinimum = 3 };

    CProbeUsage() = default;
    CProbeUsage(const CProbeUsage& other) = default;
    CProbeUsage& operator=(const CProbeUsage& other) = default;
    bool operator==(const CProbeUsage& other) const;

    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    int GetCombine() const { return m_combine; }
    void SetCombine(int combine) { m_combine = combine; }
    int GetProbe() const { return m_probe; }
    void SetProbe(int probe) { m_probe = probe; }
    void GetProbeRange(int& first, int& last) const;
    void SetProbeRange(int first, int last);
    // Only in range mode: first <= probe number <= last.
    bool IsInRange(int probeNumber) const;
    // 1: results per probe; 0: only the overall result is presented.
    int GetPerProbe() const { return m_perProbe; }
    void SetPerProbe(int perProbe) { m_perProbe = perProbe; }
    // The tables leave out their probe column (row) when 0.
    int GetShowProbeColumn() const { return m_perProbe; }
    void SetShowProbeColumn(int show) { m_perProbe = show; }

    void Serialize(CArchive& ar) override;

private:
    int m_mode = kAllProbes;
    int m_combine = kPerProbe;
    int m_probe = -1;
    int m_perProbe = 1;
    int m_firstProbe = 0;
    int m_lastProbe = 0;
};

// One trended item. Owns its analysis (the prototype every run's analysis is
// cloned from) and its analysis parameters.
class CTrendAnalysisParameters : public CObject
{
    DECLARE_SERIAL(CTrendAnalysisParameters)
public:
    CTrendAnalysisParameters();
    CTrendAnalysisParameters(const CTrendAnalysisParameters& other);
    CTrendAnalysisParameters& operator=(const CTrendAnalysisParameters& other);
    ~CTrendAnalysisParameters() override;

    // An empty analysis of the type, none for a type that is not trended.
    static CAnalysis* CreateAnalysis(int type);

    CAnalysis* GetAnalysis() const { return m_analysis.get(); }
    // Keeps a clone (none for none).
    void SetAnalysis(const CAnalysis* analysis);
    CAnalysisParameters* GetAnalysisParameters() const { return m_analysisParameters.get(); }
    void SetAnalysisParameters(const CAnalysisParameters* parameters);

    // Which result value of the analysis is trended (its bit by type).
    int GetResultItem() const { return static_cast<int>(m_resultItem); }
    void SetResultItem(int item) { m_resultItem = static_cast<unsigned>(item); }
    int GetValueSelector() const { return GetResultItem(); }
    void SetValueSelector(int selector) { SetResultItem(selector); }
    unsigned GetValueFlags() const { return m_resultItem; }
    void SetValueFlags(unsigned flags) { m_resultItem = flags; }

    // A limit pair whose lower value exceeds the upper is swapped before use.
    int GetOrderLimits() const { return m_orderLimits; }
    void SetOrderLimits(int order) { m_orderLimits = order; }
    CProbeUsage* GetProbeUsagePtr() { return &m_probeUsage; }
    CProbeUsage& GetProbeUsage() { return m_probeUsage; }
    const CProbeUsage& GetProbeUsage() const { return m_probeUsage; }
    void SetProbeUsage(const CProbeUsage& usage) { m_probeUsage = usage; }
    CString GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }

    // The limit table: 2 columns (lower, upper) or 4 (lower and upper
    // warning, lower and upper limit), one row per probe column (row 0 for
    // the columns beyond). Resizing keeps the overlapping cells; with zero,
    // every cell and target becomes 0. Nothing for a count of 0 or less.
    void SetLimitDimensions(int rows, int columns, bool zero = true);
    void GetLimitDimensions(int& rows, int& columns) const;
    double GetLimit(int column, int row) const;
    void SetLimit(int column, int row, double value);
    // The limit pair of a row: its last two columns.
    void GetLimits(double& lower, double& upper, int row) const;
    // The limit pair, the warning pair (the pair itself with two columns) of
    // the row, ordered when the item orders its limits.
    void GetOrderedLimits(int row, double& lower, double& upper, double& lowerWarning, double& upperWarning) const;
    double GetTarget(int row) const;
    void SetTarget(int row, double value);
    // One row of limits as the limit pages give them (outer upper, inner
    // upper, target, inner lower, outer lower): one set makes a 1 x 2
    // table of the outer pair, two sets a 1 x 4 table; the target too.
    void SetLimitRow(const double limits[5], bool oneSet);

    bool operator==(const CTrendAnalysisParameters& other) const;
    void Serialize(CArchive& ar) override;

    // Every per-probe result is checked against its limits.
    short m_bCheckLimits = 0;
    // The title is the resource string of the id.
    int m_bOwnCaption = 0;
    int m_nCaptionId = -1;

private:
    std::unique_ptr<CAnalysis> m_analysis;
    std::unique_ptr<CAnalysisParameters> m_analysisParameters;
    // The first result of every analysis until a result is chosen.
    unsigned m_resultItem = 1;
    CProbeUsage m_probeUsage;
    CString m_name;
    int m_orderLimits = 0;
    int m_rows = 1;
    int m_columns = 2;
    std::vector<double> m_limits = std::vector<double>(2, 0.0);
    std::vector<double> m_targets = std::vector<double>(1, 0.0);
};

// The series of one item and probe (or an item's overall result) and what is
// computed from it.
class CTrendAnalysisResult : public CObject
{
    DECLARE_SERIAL(CTrendAnalysisResult)
public:
    // Bit 0 used: the probe exists and the item takes it; bit 1 enabled: the
    // user has not switched it off. Active: both.
    static constexpr int kHasValues = 1;
    static constexpr int kShown = 2;
    enum EStatistic { kMaximum, kMinimum, kMean, kStandardDeviation, kCp, kCpk, kPp, kPpk, kStatistics };
    enum EAlarmState { kAlarm = 0, kWarning = 1, kInLimits = 2 };

    // Fit kind 0 quadratic, anything else linear.
    explicit CTrendAnalysisResult(int fitKind = 1);
    CTrendAnalysisResult(const CTrendAnalysisResult& other) = default;
    CTrendAnalysisResult& operator=(const CTrendAnalysisResult& other) = default;

    // Statistics over the values, with withFit the fit over the offsets and
    // the capability against the limits; false when the statistics fail.
    virtual int Calculate(const std::vector<unsigned>& offsets, int withFit, double upper, double lower);
    virtual int IsCalculable() const { return 1; }
    // The alarm state against limits and warning limits; false in alarm.
    virtual int CheckLimits4(double lower, double upper, double lowerWarning, double upperWarning);
    virtual int CheckLimits(double lower, double upper);
    // The alarm state of the linear forecast at the horizon; false when it
    // cannot be evaluated (the state is then kept).
    int CheckForecast(int horizon, double upper, double upperWarning, double target, double lowerWarning,
                      double lower);
    void Reset();

    void AddValue(double value) { m_values.push_back(value); }
    void RemoveAllValues() { m_values.clear(); }
    double GetValue(int run) const;
    void SetValues(std::vector<double> values) { m_values = std::move(values); }
    const std::vector<double>& GetValues() const { return m_values; }
    int GetValueCount() const { return static_cast<int>(m_values.size()); }

    double GetMaximum() const { return m_statistics[kMaximum]; }
    double GetMinimum() const { return m_statistics[kMinimum]; }
    double GetMean() const { return m_statistics[kMean]; }
    double GetStandardDeviation() const { return m_statistics[kStandardDeviation]; }
    double GetCp() const { return m_statistics[kCp]; }
    double GetCpk() const { return m_statistics[kCpk]; }
    double GetPp() const { return m_statistics[kPp]; }
    double GetPpk() const { return m_statistics[kPpk]; }
    double GetStatistic(EStatistic which) const { return m_statistics[which]; }
    void SetStatistic(EStatistic which, double value) { m_statistics[which] = value; }
    void SetCapability(double cp, double cpk, double pp, double ppk);

    // The fit y = a x^2 + b x + c over the run offsets; the answer is its
    // validity flag.
    int GetFit(double& a, double& b, double& c) const;
    void SetFit(double a, double b, double c, int valid, int linear);
    double GetFitA() const { return m_a; }
    double GetFitB() const { return m_b; }
    double GetFitC() const { return m_c; }
    int IsFitValid() const { return m_fitValid; }
    int IsLinear() const { return m_fitKind != 0; }
    int GetFitKind() const { return m_fitKind; }
    // Kind 0 needs 3 runs, any other 2.
    void SetFitKind(int kind);
    int HasMinimumRuns(int runCount) const { return runCount >= m_minimumRuns; }
    int GetMovingRangeSpan() const { return m_span; }

    int GetAlarmState() const { return m_alarmState; }
    int IsAlarm() const { return m_alarmState == kAlarm; }
    int IsWarning() const { return m_alarmState == kWarning; }
    int GetSpecificationState() const { return m_alarmState; }
    void SetSpecificationState(int state) { m_alarmState = state; }

    int IsUsed() const { return (m_flags & kHasValues) != 0; }
    int IsActive() const { return (m_flags & (kHasValues | kShown)) == (kHasValues | kShown); }
    void SetUsed(int used) { m_flags = used ? (m_flags | kHasValues) : (m_flags & ~kHasValues); }
    void SetEnabled(int enabled) { m_flags = enabled ? (m_flags | kShown) : (m_flags & ~kShown); }
    int HasValues() const { return IsUsed(); }
    int IsShown() const { return IsActive(); }
    int IsIncluded() const { return IsActive(); }
    void SetFlags(int flags) { m_flags = flags; }
    int GetFlags() const { return m_flags; }

    bool HasStatistics() const { return IsValidValue(m_statistics[kMinimum]); }
    bool HasCapability() const { return IsValidValue(m_statistics[kCpk]); }
    bool HasIndices() const { return HasCapability(); }
    // Maximum and minimum chosen by magnitude.
    void SetMagnitudeCompare(int magnitude) { m_magnitude = magnitude; }
    int GetMagnitudeCompare() const { return m_magnitude; }

    bool operator==(const CTrendAnalysisResult& other) const;
    void Serialize(CArchive& ar) override;

private:
    double m_statistics[kStatistics];
    std::vector<double> m_values;
    int m_span = 2;
    int m_minimumRuns = 2;
    int m_fitValid = 0;
    int m_fitKind = 1;
    double m_a = 0, m_b = 0, m_c = 0;
    int m_alarmState = kInLimits;
    int m_flags = kHasValues | kShown;
    int m_magnitude = 0;
};

class CTrendAnalysis : public CObject
{
    DECLARE_SERIAL(CTrendAnalysis)
public:
    CTrendAnalysis();
    ~CTrendAnalysis() override;
    CTrendAnalysis(const CTrendAnalysis&) = delete;
    CTrendAnalysis& operator=(const CTrendAnalysis&) = delete;
    // A deep copy of everything but the results set (rebuilt by the next
    // full calculation).
    void Copy(const CTrendAnalysis& other);

    // ----- items and results
    // The probe columns of the result grid (its "items" for the charts).
    int GetItemCount() const { return m_probeCount; }
    void SetItemCount(int count);
    int GetParameterSetCount() const { return static_cast<int>(m_sets.size()); }
    int GetParametersCount() const { return GetParameterSetCount(); }
    // With exactly one item, that item for any index; none outside.
    CTrendAnalysisParameters* GetParameters(int index) const;
    // Appends a copy; returns its index.
    int AddParameters(const CTrendAnalysisParameters& parameters);
    // Adds an empty item with one result per probe column; its index.
    int AddParameterSet();
    // Removes every item and frees every result and run result.
    void RemoveAll();
    void FreeResults(bool withRunResults);
    // Per-probe grid items x probes of new results; the overall grid too.
    virtual void AllocateResults(int probeCount);
    virtual void AllocateAllResults(int itemCount, int probeCount);
    CTrendAnalysisResult* GetResult(int item, int probe) const;
    CTrendAnalysisResult* GetOverallResult(int item) const;
    int GetProbeCount() const { return m_probeCount; }
    int GetUsedProbeCount(bool enabledOnly) const;
    int GetPresentProbeCount(bool includedOnly) const { return GetUsedProbeCount(includedOnly); }
    // Active flag per column; the active count; the first active column.
    int GetEnabledProbes(int item, std::vector<unsigned>& flags, int* first) const;
    void EnableProbe(int probe, bool enabled);
    // Whether the probe has values in the first row of the analysis, and
    // whether it is switched on there (false out of range).
    bool IsProbeInUse(int probe) const;
    bool IsProbeEnabled(int probe) const;
    void SetProbeIncluded(int probe, bool included) { EnableProbe(probe, included); }
    int GetAlarmState() const;
    int GetParametersAlarmState(int item) const;
    int GetSelectedParameters() const { return m_currentItem; }
    void SetSelectedParameters(int index) { SetCurrentParameters(index); }
    void SetCurrentParameters(int index);
    int GetAlternativeHeading() const { return m_alternativeHeading; }
    void SetAlternativeHeading(int alternative) { m_alternativeHeading = alternative; }

    // ----- the file search that found the runs
    // A new empty search in place of the current one (the SPC trend's own
    // kind of search in the derived trend); returns it.
    virtual CFileSearch* CreateSearch();
    // Copies the given search into the own one: the excluded name here, the
    // whole criteria in the derived trend.
    virtual void SetSearch(const CFileSearch* search);
    // A new search copied from the given one.
    bool ReplaceSearch(const CFileSearch* search);
    CFileSearch* GetFileSearch() const { return m_fileSearch.get(); }

    // ----- runs and files
    // Replaces the file list; with offsets also sorts it by time stamp and
    // recomputes the run offsets and start time from the stamps. True when
    // the list is not empty.
    int SetFileList(const CFileList& files, bool computeOffsets);
    CFileList* CopyFileList() const;
    const CFileList* GetFileList() const { return m_fileList.get(); }
    int GetFileCount() const;
    const CFileStatus* GetFileAt(int index) const;
    CString GetFilePathAt(int index) const;
    int FindFile(const CString& path) const;
    int AreAllFilesReadable() const;
    int CanRemoveRun() const;
    int GetTimeUnit() const { return m_timeUnit; }
    void SetTimeUnit(int unit) { m_timeUnit = unit; }
    int IsOffsetInDays() const { return m_timeUnit; }
    void SetOffsetInDays(int days) { m_timeUnit = days; }
    int GetRunCount() const { return static_cast<int>(m_offsets.size()); }
    unsigned GetRunOffset(int run) const;
    const std::vector<unsigned>& GetRunOffsets() const { return m_offsets; }
    void SetRunOffsets(std::vector<unsigned> offsets) { m_offsets = std::move(offsets); }
    COleDateTime GetStartTime() const { return m_startTime; }
    double GetStartDate() const { return static_cast<double>(m_startTime); }
    void SetStartDate(double days) { m_startTime = COleDateTime(days); }
    int FindNearestRun(int item, double date) const;
    // What the runs noted of the item, their flag words or-ed: bit 0, some
    // runs' ovens have fewer heated zones than the item's zone range.
    int GetZoneWarning(int item) const;
    int GetRunResultCount() const { return static_cast<int>(m_runResults.size()); }
    const CVekfileAnalysisResults* GetRunResult(int run) const;
    int GetFailedRunCount() const { return m_failedRuns; }
    // The readings the calculation left out: those of each run's failed
    // thermocouples from the time they failed on, by run file.
    struct SLeftOutReadings
    {
        CString path;
        SFailedProbeReadings probe;
    };
    const std::vector<SLeftOutReadings>& GetLeftOutReadings() const { return m_leftOut; }
    // The run files the calculation left out as they hold no furnace survey
    // for an item that trends the survey's own measures.
    const std::vector<CString>& GetRunsWithoutSurvey() const { return m_withoutSurvey; }
    // A furnace survey's measures are one value per set point, not per
    // probe: an item of the survey lays its columns out by set point, each
    // column one set-point temperature (degrees C, ascending) over every
    // run surveyed at it. Empty for a trend of probes.
    const std::vector<double>& GetSetPointColumns() const { return m_setPointColumns; }
    void SetSetPointColumns(std::vector<double> temperatures) { m_setPointColumns = std::move(temperatures); }
    // The column's set-point temperature; false for a probe column.
    bool GetSetPointOfColumn(int column, double& celsius) const;
    // Whether the item trends a furnace survey's measures.
    bool IsSurveyItem(int item) const;
    int HasMinimumRuns() const { return GetFileCount() >= m_minimumRunCount; }

    // ----- the calculation (trend_calculation.cpp)
    // With reload every run file is loaded and calculated; the statistics
    // are computed in every case. True when some result got statistics and
    // nothing failed.
    virtual int Calculate(int reload, int setRunOption, int optionValue);
    // The probes of the shown loggers of a run recorded by several loggers,
    // copied into its base run where it lacks their numbers.
    static void GatherLoggerProbes(CVekfile& run);
    // Removes the run and recalculates (from the files only when the runs'
    // probes differ).
    int RemoveRun(int run);
    void SortRunsByTime();
    void CalculateRunOffsets();
    void DistributeRunValues();
    void CalculateForecastHorizon();
    // A run's values of one item into run result runIndex; the probe
    // columns the run needs.
    int ExtractRunValues(CVekfile* run, CAnalysis* analysis, int runIndex, int item, bool& missing);

    // ----- flags and settings
    int GetCalculationWarning(int which) const;
    void SetCalculationWarning(int which, int on);
    int GetProbeMismatch() const { return m_probeMismatch; }
    int GetMissingValues() const { return m_missingValues; }
    int m_bStrict = 0;
    int GetAutoUpdate() const { return m_autoUpdate; }
    void SetAutoUpdate(int update) { m_autoUpdate = update; }
    CString GetPathName() const { return m_pathName; }
    void SetPathName(const CString& path) { m_pathName = path; }
    CString GetFilePath() const { return m_pathName; }
    void SetFilePath(const CString& path) { m_pathName = path; }
    CString GetTemplateRunPath() const { return m_templateRunPath; }
    void SetTemplateRunPath(const CString& path) { m_templateRunPath = path; }
    CString GetSearchString(int index) const;
    bool SetSearchString(int index, const CString& text);
    void ClearSearchStrings() { m_searchStrings.clear(); }
    void SetSearchStringCount(int count);
    int GetSearchStringCount() const { return static_cast<int>(m_searchStrings.size()); }
    CZoom* GetZoom() const { return m_zoom.get(); }
    void SetZoom(const CZoom& zoom);
    CZoom* GetFullZoom() const { return m_fullZoom.get(); }
    void SetFullZoom(const CZoom& zoom);
    int GetZoomMode() const { return m_zoomMode; }
    void SetZoomMode(int mode) { m_zoomMode = mode; }
    int GetForecastHorizon() const { return m_forecastHorizon; }
    int GetMinimumRunCount() const { return m_minimumRunCount; }
    void SetMinimumRunCount(int count) { m_minimumRunCount = count; }

    // Public as the wizard, the document and the views use them.
    int m_bForecast = 0;
    // 0 ordinary, 1 ZAV trend, 2 the second product family's trend.
    int m_nTrendKind = 0;

    // ----- storage (trend_storage.cpp)
    void Serialize(CArchive& ar) override;

protected:
    void ApplyProbeUsage(int item);
    std::unique_ptr<CFileSearch> m_fileSearch;
    void MarkUnusedProbes(const std::vector<unsigned>& used);
    bool BuildAnalyses();
    std::unique_ptr<CFileList> m_fileList;

private:
    struct SSet
    {
        std::unique_ptr<CTrendAnalysisParameters> parameters;
        std::vector<std::unique_ptr<CTrendAnalysisResult>> results;
        std::unique_ptr<CTrendAnalysisResult> overall;
    };
    int ComputeOverallCapability(int item);
    std::vector<SSet> m_sets;
    int m_probeCount = 0;
    int m_alternativeHeading = 0;
    int m_autoUpdate = 0;
    int m_timeUnit = 1;
    std::vector<unsigned> m_offsets;
    COleDateTime m_startTime;
    int m_failedRuns = 0;
    std::vector<SLeftOutReadings> m_leftOut;
    std::vector<CString> m_withoutSurvey;
    std::vector<double> m_setPointColumns;
    std::vector<std::unique_ptr<CVekfileAnalysisResults>> m_runResults;
    std::unique_ptr<CResultsSet> m_resultsSet;
    CString m_pathName;
    CString m_templateRunPath;
    int m_probeMismatch = 0;
    int m_missingValues = 0;
    int m_zoomMode = 0;
    std::unique_ptr<CZoom> m_zoom;
    std::unique_ptr<CZoom> m_fullZoom;
    int m_currentItem = 0;
    int m_forecastHorizon = 0;
    int m_minimumRunCount = 5;
    std::vector<CString> m_searchStrings;

    friend class CTrendAnalysisStorage;
};
