// A named group of analyses that the run calculates together and the
// analysis view shows as one tab group. The set owns its analyses and
// keeps clones of what it is given. Not stored in files.
#pragma once

#include "kalvix/analysis/display/display_options_keep.h"
#include "kalvix/model/run/records/alarm.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <cstddef>
#include <utility>
#include <vector>

class CAnalysis;
class CAnalysisDisplayOptions;
class CVekfile;

class CResultsSet : public CObject
{
public:
    static constexpr short kTypeNone = 99;

    CResultsSet() = default;
    CResultsSet(const CResultsSet& other);
    CResultsSet& operator=(const CResultsSet& other);
    ~CResultsSet() override;

    // 1 when every slot holds an analysis that can be calculated.
    virtual int CanCalculate();

    void Clear();
    // Appends a clone; the caller keeps its object.
    void AddAnalysis(const CAnalysis* analysis);
    CAnalysis* GetAnalysis(int index) const;
    int GetAnalysisCount() const { return static_cast<int>(m_analyses.size()); }
    CAnalysis* FindAnalysis(int type, int instance, int* index = nullptr) const;
    int GetAnalysisType(int index) const;

    int GetKind() const { return m_nKind; }
    void SetKind(int kind) { m_nKind = kind; }
    int GetCategory() const { return m_nCategory; }
    void SetCategory(int category) { m_nCategory = category; }
    CVekfile* GetVekfile() const { return m_pVekfile; }
    // Attaches every analysis (each gets a fresh, empty results object).
    void SetVekfile(CVekfile* run);

    CString GetName() const { return m_strName; }
    int GetNameId() const { return m_nNameId; }
    void SetNameId(int id);
    void SetName(const CString& name);
    int IsCalculated() const { return m_bCalculated; }

    // A copy of the set shows the same options and keeps them alive while
    // it does.
    void SetDisplayOptions(CAnalysisDisplayOptions* options, int owns) { m_displayOptions.Assign(options, owns); }
    CAnalysisDisplayOptions* GetDisplayOptions(int index) const;
    int OwnsDisplayOptions() const { return m_displayOptions.Owns(); }

    // 1 only when every analysis calculated; none is skipped after a failure.
    // The analyses run side by side on the shared worker pool
    // (CWorkerPool::Shared), but for the kinds calculated alone; results and
    // the runs' alarms come out as on one thread, in the set's order.
    int CalculateAll();
    // The sets as CalculateAll of each, one after the other, would calculate
    // them, their analyses side by side across the sets; 1 only when every
    // analysis of every set calculated.
    static int CalculateSets(const std::vector<CResultsSet*>& sets);
    // One analysis again after an edit of its own settings (an alarm limit,
    // a level), the others' results left as they are; the runs' alarms come
    // out as a calculation of the whole set leaves them. -1 (nothing done)
    // when it cannot: no calculation of the whole set before, the runs'
    // alarm lists changed since, or a kind that is calculated alone (the
    // caller then calculates the run).
    int RecalculateAnalysis(int index);
    // The results of a set of the same analyses, calculated on a copy of the
    // run, become this set's (its analyses and their objects stay). False,
    // changing nothing, when the analyses' kinds differ; with onlyCheck
    // nothing is taken either way. One analysis cannot then be recalculated
    // alone until the set is calculated here again.
    bool TakeResultsFrom(CResultsSet& calculated, bool onlyCheck);
    // The second pass, after the overlays: every analysis's run-level pass;
    // 1 only when all succeeded.
    virtual int CalculateRunLevel();
    // 0 fail, 1 warning, 2 pass.
    int GetPassFailStatus() const;
    int HasAlarmChecks() const;
    // 1 with the dot colour of the tab when the options show dots; 0 (no
    // dot) otherwise.
    int GetTabColour(int tabIndex, unsigned& colour) const;

private:
    // The runs the analyses raise alarms on (AddAlarmRuns).
    std::vector<CVekfile*> GetAlarmRuns() const;
    // What the last calculation raised on the run, in order.
    std::vector<CAlarm> GetRaisedAlarms(const CVekfile* run) const;
    struct SCalculation;
    // One analysis of a calculation on the calling thread, its alarms noted
    // as they come into the runs' lists.
    static void CalculateNoting(SCalculation& calculation, std::size_t i);
    // The analyses [first, end) of a calculation, none calculated alone but
    // for those that change only their own kind, side by side; those of one
    // kind one after the other, in their order.
    static void CalculateSideBySide(SCalculation& calculation, std::size_t first, std::size_t end);
    void CopyFrom(const CResultsSet& other);
    void CheckIndex(int index) const;

    CString m_strName;
    int m_nNameId = 0;
    CVekfile* m_pVekfile = nullptr;
    int m_bCalculated = 0;
    std::vector<CAnalysis*> m_analyses;
    int m_nKind = 0;
    CDisplayOptionsKeep m_displayOptions;
    int m_nCategory = 0;
    // The alarms each analysis raised in the last calculation of the whole
    // set, with their runs; m_bRaisedKnown once that calculation finished.
    std::vector<std::vector<std::pair<CVekfile*, CAlarm>>> m_raised;
    // Each run's alarm count when that calculation started.
    std::vector<std::pair<const CVekfile*, int>> m_alarmStarts;
    int m_bRaisedKnown = 0;
    // The thread time each analysis took in the last calculation side by
    // side on several threads, on every thread (0 before one): the longest
    // start first next time.
    std::vector<double> m_workMs;
};

// A run checked against limits: one of its results sets has an analysis
// with an alarm switched on (what the result lamps judge).
bool HasAlarmChecks(const CVekfile& run);
