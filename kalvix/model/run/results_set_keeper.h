// How a run keeps the results sets it is given. What a results set holds
// (analyses that calculate) belongs to the analysis side, which sits above
// the run: the run copies, frees and searches its sets only through the
// keeper that the analysis side installs at start-up, when its results-set
// code is part of the program.
#pragma once

#include <vector>

class CAnalysis;
class CAnalysisParameters;
class CAnalysisResults;
class CMilliseconds;
class CResultsSet;
class CRunCheck;
class CVekfile;
class CZoom;

class CResultsSetKeeper
{
public:
    virtual ~CResultsSetKeeper() = default;
    virtual CResultsSet* Copy(const CResultsSet& set) const = 0;
    virtual void Delete(CResultsSet* set) const = 0;
    // The analysis of the type and instance in the set when the set is of
    // the category, or null.
    virtual CAnalysis* FindAnalysis(const CResultsSet& set, int type, int category, int instance) const = 0;

    // What the run's calculation asks of a set.
    // Calculates every analysis of the set; 1 when all succeeded.
    virtual int Calculate(CResultsSet& set) const = 0;
    // The sets as Calculate of each in turn would leave them (results and
    // the runs' alarms); their analyses may run side by side. 1 when all
    // succeeded.
    virtual int CalculateSets(const std::vector<CResultsSet*>& sets) const = 0;
    // The set's second pass, which sees the overlays' results; 1 when all
    // its analyses succeeded.
    virtual int CalculateSecondPass(CResultsSet& set) const = 0;
    // The 16-bit type of the set's first analysis (99 for none).
    virtual int GetFirstAnalysisType(const CResultsSet& set) const = 0;
    // Attaches the set and its analyses to the run.
    virtual void Attach(CResultsSet& set, CVekfile* run) const = 0;
    // Empties the set.
    virtual void Clear(CResultsSet& set) const = 0;
    // The results of calculated (a set of the same analyses on a copy of the
    // run) become the set's; false, taking nothing, when the analyses differ.
    // With onlyCheck nothing is taken.
    virtual bool TakeResults(CResultsSet& /*set*/, CResultsSet& /*calculated*/, bool /*onlyCheck*/) const
    {
        return false;
    }
    // 0 failed, 1 in between, 2 passed.
    virtual int GetPassFailStatus(const CResultsSet& set) const = 0;
    // Every analysis of the set calculates over a copy of the window (none:
    // over its usual span again).
    virtual void SetAnalysesWindow(CResultsSet& set, const CZoom* window) const = 0;
    // The status of a reflow-survey set (first analysis of type 17 with
    // results): false when the set is none such.
    virtual bool GetReflowSurveyStatus(const CResultsSet& set, int& status) const = 0;

    // What the run's queries read of a set and its analyses.
    virtual int GetKind(const CResultsSet& set) const = 0;
    virtual int GetCategory(const CResultsSet& set) const = 0;
    // The set's first analysis of the type (any instance), or null.
    virtual CAnalysis* FindFirstOfType(const CResultsSet& set, int type) const = 0;
    virtual unsigned GetFlags(const CAnalysis& analysis) const = 0;
    virtual void SetFlags(CAnalysis& analysis, unsigned flags) const = 0;
    virtual CAnalysisResults* GetResults(const CAnalysis& analysis) const = 0;
    // Whether an analysis of the set is active and reports results.
    virtual bool ReportsResults(const CResultsSet& set) const = 0;
    // The lower and upper extreme probes (run: -1 the run itself, k overlay
    // k; and probe number) that furnace-survey results name for a set point;
    // false when they hold no result for it.
    virtual bool GetSurveyExtremeProbes(const CAnalysisResults& /*results*/, int /*setPoint*/, int& /*lowerRun*/,
                                        int& /*lowerNumber*/, int& /*upperRun*/, int& /*upperNumber*/) const
    {
        return false;
    }
    // The steepest rise of the slope results' entry for the n-th probe of
    // the analysed measurement type (first window) and its time; false when
    // the analysis has no slope results or the entry is missing or invalid.
    virtual bool GetSlopeResult(const CAnalysis& analysis, int number, double& value, CMilliseconds& time) const = 0;
    // The check state kept in the analysis's display options (0 without).
    virtual int GetDisplayCheckState(const CAnalysis& analysis) const = 0;

    // The humidity range of the run: a results set of one humidity analysis
    // (the humidity unit given, no alarms) calculated for the run and freed,
    // whose maximum/minimum results widen low and high; false when no result
    // was valid.
    virtual bool GetHumidityRange(CVekfile& /*run*/, int /*humidityUnit*/, double& /*low*/, double& /*high*/) const
    {
        return false;
    }

    // What a run asks of the run check the document lends it.
    virtual bool IsEveryCheckPassed(const CRunCheck& check) const = 0;
    // Hands furnace-survey parameters and a value to the check.
    virtual void ApplyFurnaceSurveyParameters(CRunCheck& check, CAnalysisParameters* parameters, int value) const = 0;
};

// The keeper is not owned; null removes it.
void SetResultsSetKeeper(const CResultsSetKeeper* keeper);
const CResultsSetKeeper* GetResultsSetKeeper();
