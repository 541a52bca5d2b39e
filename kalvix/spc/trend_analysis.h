// The trend analysis over many runs as the trend charts read it: parameter
// sets (each with its analysis, a limit table and targets), one result per
// set and item (a value per run, a fitted curve and display flags), the
// runs' time offsets from a start date. What computes these belongs to the
// statistical process control; here they are held and read.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <memory>
#include <vector>

class CAnalysis;
class CAnalysisParameters;

class CTrendAnalysisParameters : public CObject
{
public:
    CTrendAnalysisParameters() = default;
    CAnalysis* GetAnalysis() const { return m_analysis; }
    void SetAnalysis(CAnalysis* analysis) { m_analysis = analysis; }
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
    CAnalysisParameters* m_analysisParameters = nullptr;
    unsigned m_valueFlags = 0;
    int m_rows = 0;
    int m_columns = 0;
    std::vector<double> m_limits;
    std::vector<double> m_targets;
};

class CTrendAnalysisResult : public CObject
{
public:
    static constexpr int kHasValues = 1;
    static constexpr int kShown = 2;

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
    void SetFlags(int flags) { m_flags = flags; }

private:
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
    CTrendAnalysisResult* GetResult(int set, int item) const;
    int GetRunCount() const { return static_cast<int>(m_offsets.size()); }
    unsigned GetRunOffset(int run) const;
    void SetRunOffsets(std::vector<unsigned> offsets) { m_offsets = std::move(offsets); }
    double GetStartDate() const { return m_startDate; }
    void SetStartDate(double days) { m_startDate = days; }
    int IsOffsetInDays() const { return m_offsetInDays; }
    void SetOffsetInDays(int days) { m_offsetInDays = days; }

private:
    struct SSet
    {
        std::unique_ptr<CTrendAnalysisParameters> parameters;
        std::vector<std::unique_ptr<CTrendAnalysisResult>> results;
    };
    std::vector<SSet> m_sets;
    int m_itemCount = 0;
    std::vector<unsigned> m_offsets;
    double m_startDate = 0;
    int m_offsetInDays = 1;
    int m_selected = 0;
    CString m_filePath;
};
