// The trend analysis over many runs as the trend charts read it: parameter
// sets (each with its analysis, a limit table and targets), one result per
// set and item (a value per run, a fitted curve and display flags), the
// runs' time offsets from a start date. What computes these belongs to the
// statistical process control; here they are held and read.
#pragma once

#include "kalvix/foundation/maths/unset.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <memory>
#include <vector>

class CAnalysis;
class CAnalysisParameters;

// Which probes a trend follows and how its tables show them.
class CProbeUsage
{
public:
    // 0: the tables leave out their probe column (row).
    int GetShowProbeColumn() const { return m_bProbeColumn; }
    void SetShowProbeColumn(int show) { m_bProbeColumn = show; }

private:
    int m_bProbeColumn = 1;
};

class CTrendAnalysisParameters : public CObject
{
public:
    CTrendAnalysisParameters() = default;
    CAnalysis* GetAnalysis() const { return m_analysis; }
    void SetAnalysis(CAnalysis* analysis) { m_analysis = analysis; }
    // Which value of the trended analysis the trend follows: its value
    // flags as one number.
    int GetValueSelector() const { return static_cast<int>(m_valueFlags); }
    void SetValueSelector(int selector) { m_valueFlags = static_cast<unsigned>(selector); }
    CProbeUsage& GetProbeUsage() { return m_probeUsage; }
    const CProbeUsage& GetProbeUsage() const { return m_probeUsage; }
    // The trended analysis's settings (not owned; none: only the value's
    // kind is known).
    CAnalysisParameters* GetAnalysisParameters() const { return m_analysisParameters; }
    void SetAnalysisParameters(CAnalysisParameters* parameters) { m_analysisParameters = parameters; }
    // Which value of the analysis is followed (its bits by analysis type).
    unsigned GetValueFlags() const { return m_valueFlags; }
    void SetValueFlags(unsigned flags) { m_valueFlags = flags; }
    // A caption of its own: the flag and the string id (0 or more).
    int m_bOwnCaption = 0;
    int m_nCaptionId = -1;
    // The limit table: two columns (lower and upper) or four (inner pair,
    // then outer pair), one row per limit set. 0 outside.
    void SetLimitDimensions(int rows, int columns);
    void GetLimitDimensions(int& rows, int& columns) const;
    double GetLimit(int column, int row) const;
    void SetLimit(int column, int row, double value);
    double GetTarget(int index) const;
    void SetTarget(int index, double value);

private:
    CAnalysis* m_analysis = nullptr;
    CProbeUsage m_probeUsage;
    CAnalysisParameters* m_analysisParameters = nullptr;
    unsigned m_valueFlags = 1;
    int m_rows = 0;
    int m_columns = 0;
    std::vector<double> m_limits;
    std::vector<double> m_targets;
};

class CTrendAnalysisResult : public CObject
{
public:
    // Bit 0: the probe is present in the trend; bits 0 and 1: it is
    // included in the statistics.
    static constexpr int kHasValues = 1;
    static constexpr int kShown = 2;
    // The statistics of the values: the maximum, minimum, mean, standard
    // deviation, the capability indices Cp, Cpk, Pp and Ppk, in that order.
    enum EStatistic { kMaximum, kMinimum, kMean, kStandardDeviation, kCp, kCpk, kPp, kPpk, kStatistics };

    CTrendAnalysisResult() = default;
    // The fit y = a h^2 + b h + c; the answer is its validity flag.
    int GetFit(double& a, double& b, double& c) const;
    void SetFit(double a, double b, double c, int valid, int linear);
    int IsLinear() const { return m_linear; }
    double GetValue(int run) const;
    void SetValues(std::vector<double> values) { m_values = std::move(values); }
    int GetValueCount() const { return static_cast<int>(m_values.size()); }
    int HasValues() const { return (m_flags & kHasValues) != 0; }
    int IsShown() const { return (m_flags & (kHasValues | kShown)) == (kHasValues | kShown); }
    int IsIncluded() const { return IsShown(); }
    void SetFlags(int flags) { m_flags = flags; }
    int GetFlags() const { return m_flags; }
    double GetStatistic(EStatistic which) const { return m_statistics[which]; }
    void SetStatistic(EStatistic which, double value) { m_statistics[which] = value; }
    // Available when the minimum (the statistics) or Cpk (the indices) is
    // set; unset values are kUnsetValue.
    bool HasStatistics() const { return m_statistics[kMinimum] < kUnsetValue; }
    bool HasIndices() const { return m_statistics[kCpk] < kUnsetValue; }
    // 0 outside the specification, 1 in its warning band, 2 within it.
    int GetSpecificationState() const { return m_specificationState; }
    void SetSpecificationState(int state) { m_specificationState = state; }

private:
    double m_statistics[kStatistics] = {kUnsetValue, kUnsetValue, kUnsetValue, kUnsetValue, kUnsetValue, kUnsetValue, kUnsetValue, kUnsetValue};
    int m_specificationState = 0;
    std::vector<double> m_values;
    double m_a = 0, m_b = 0, m_c = 0;
    int m_fitValid = 0;
    int m_linear = 0;
    int m_flags = 0;
};

class CTrendAnalysis : public CObject
{
public:
    CTrendAnalysis() = default;
    ~CTrendAnalysis() override;
    CTrendAnalysis(const CTrendAnalysis&) = delete;
    CTrendAnalysis& operator=(const CTrendAnalysis&) = delete;

    int GetItemCount() const { return m_itemCount; }
    void SetItemCount(int count);
    int GetParameterSetCount() const { return static_cast<int>(m_sets.size()); }
    int GetParametersCount() const { return GetParameterSetCount(); }
    // The parameter set the views show: the index when the selection held
    // so far lies inside the list, else 0.
    int GetSelectedParameters() const { return m_selected; }
    void SetSelectedParameters(int index);
    // The file the analysis was loaded from or saved to (empty when never).
    CString GetFilePath() const { return m_filePath; }
    void SetFilePath(const CString& path) { m_filePath = path; }
    // With exactly one set, that set for any index; none outside.
    CTrendAnalysisParameters* GetParameters(int index) const;
    // Adds a set with one empty result per item; returns its index.
    int AddParameterSet();
    // The result of a parameter set and item (a probe of the trend).
    CTrendAnalysisResult* GetResult(int set, int item) const;
    // The result over all probes of a parameter set; none outside.
    CTrendAnalysisResult* GetOverallResult(int set) const;
    // The probes of the trend (its items), and those present in parameter
    // set 0 (all present ones, or only the included ones).
    int GetProbeCount() const { return m_itemCount; }
    int GetPresentProbeCount(bool includedOnly) const;
    // Includes or excludes a probe in every parameter set's results.
    void SetProbeIncluded(int probe, bool included);
    // The grids head the within-specification column with the alternative
    // text.
    int GetAlternativeHeading() const { return m_alternativeHeading; }
    void SetAlternativeHeading(int alternative) { m_alternativeHeading = alternative; }
    int GetRunCount() const { return static_cast<int>(m_offsets.size()); }
    unsigned GetRunOffset(int run) const;
    void SetRunOffsets(std::vector<unsigned> offsets) { m_offsets = std::move(offsets); }
    double GetStartDate() const { return m_startDate; }
    void SetStartDate(double days) { m_startDate = days; }
    int IsOffsetInDays() const { return m_offsetInDays; }
    void SetOffsetInDays(int days) { m_offsetInDays = days; }
    // The two warnings a calculation raises when the runs do not match (0 or
    // 1 selects the warning; others read 0 and change nothing).
    int GetCalculationWarning(int which) const;
    void SetCalculationWarning(int which, int on);
    // The flags of the trended analysis at the index (0 without one).
    unsigned GetAnalysisFlags(int analysisIndex) const;

private:
    struct SSet
    {
        std::unique_ptr<CTrendAnalysisParameters> parameters;
        std::vector<std::unique_ptr<CTrendAnalysisResult>> results;
        std::unique_ptr<CTrendAnalysisResult> overall = std::make_unique<CTrendAnalysisResult>();
    };
    int m_alternativeHeading = 0;
    std::vector<SSet> m_sets;
    int m_itemCount = 0;
    std::vector<unsigned> m_offsets;
    double m_startDate = 0;
    int m_offsetInDays = 1;
    int m_selected = 0;
    CString m_filePath;
    int m_warnings[2] = {0, 0};
};
