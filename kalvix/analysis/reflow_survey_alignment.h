// Placing the baseline of a reflow survey run: the baseline overlay's oven
// start is tried step by step around where it is, the survey analysis
// recalculated each time, and the best-graded position kept.
#pragma once

#include "kalvix/model/run/run_recalculation.h"

#include <functional>
#include <utility>

class CVekfile;

// What the search needs of the document that owns the run.
class IReflowSurveyDocument
{
public:
    virtual ~IReflowSurveyDocument() = default;
    // Recalculates the run: the document's settings applied again, over the
    // zoom window when asked, only the sets whose first analysis has the
    // type when restricted, with the run checks.
    virtual void RecalculateVekfile(CVekfile* run, bool reapplySettings, bool useZoomWindow, int flag,
                                    bool restrictToType, int analysisType, bool runChecks, bool last1,
                                    bool last2) = 0;
    virtual void UpdateAllViews(int hint) = 0;   // an EViewHint

    // The recalculation by its record: renewZooms reapplies the settings,
    // useProcessZoom asks for the zoom window, onlyAnalysisType restricts
    // to analysisType, calculateResults runs the checks, keepZoom and
    // resetLiveResults are the last two.
    void RecalculateVekfile(CVekfile* run, const SRunRecalculation& how)
    {
        RecalculateVekfile(run, how.renewZooms, how.useProcessZoom, 1, how.onlyAnalysisType, how.analysisType,
                           how.calculateResults, how.keepZoom, how.resetLiveResults);
    }
};

// The search's recalculations and view updates handed to functions (an
// empty one does nothing).
class CReflowSurveyRecalculation : public IReflowSurveyDocument
{
public:
    using Recalculate = std::function<void(CVekfile*, const SRunRecalculation&)>;
    using Update = std::function<void(int)>;
    explicit CReflowSurveyRecalculation(Recalculate recalculate, Update update = {})
        : m_recalculate(std::move(recalculate)), m_update(std::move(update))
    {
    }
    void RecalculateVekfile(CVekfile* run, bool reapplySettings, bool useZoomWindow, int flag, bool restrictToType,
                            int analysisType, bool runChecks, bool last1, bool last2) override
    {
        if (m_recalculate)
            m_recalculate(run, SRunRecalculation::FromArguments(reapplySettings, useZoomWindow, flag, restrictToType,
                                                                analysisType, runChecks, last1, last2));
    }
    void UpdateAllViews(int hint) override
    {
        if (m_update)
            m_update(hint);
    }

private:
    Recalculate m_recalculate;
    Update m_update;
};

// Nothing unless the run is a reflow survey run (type 7) with its survey
// results and a baseline overlay; at most 20 positions are tried, and the
// search ends early at a position that passes.
void CalculateAdjustedReflowMarquonAlignment(CVekfile* run, IReflowSurveyDocument* document, bool recalculateFirst,
                                             bool ignoreZoom, bool updateViews, bool recalculateAllAtEnd);
