// The run check of furnace installations: besides the base checks it
// follows a furnace survey live, set point by set point: when all probes
// have come into tolerance, when they have stabilised, when the survey time
// has been held, and when a probe has left the band; it raises alerts and
// alarms for those events and marks them on the graph.
#pragma once

#include "kalvix/analysis/checks/run_check.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"

#include <vector>

class CFurnaceSurveyAnalysisParameters;

// The live state of one set point of the survey.
class CFurnaceSurveySetPointCheck : public CObject
{
public:
    enum State { stateWaiting = 0, stateInTolerance = 1, stateSearching = 2, stateStabilised = 3 };

    // 1 when none of the four alarms is still to be raised.
    int IsClear() const
    {
        return !m_bOvershootPending && !m_bInTolerancePending && !m_bSetPointStartPending && !m_bSurveyTimePending;
    }
    void ClearPendingFlags()
    {
        m_bOvershootPending = m_bInTolerancePending = m_bSetPointStartPending = m_bSurveyTimePending = 0;
    }

    CDegreesC m_setPoint;
    CDegreesC m_lowerTolerance;   // the lower limit is the set point plus this
    CDegreesC m_upperTolerance;
    int m_bStabiliseByTime = 1;
    CMilliseconds m_byTimeHold{600000};
    int m_nStabilisationProbeCount = 5;
    CDegreesC m_stabilisationBand{5.0, kUnitCelsius};
    CMilliseconds m_byTempHold{600000};
    int m_bOvershootPending = 0;
    int m_bInTolerancePending = 0;
    int m_bSetPointStartPending = 0;
    int m_bSurveyTimePending = 0;
    CMilliseconds m_inToleranceTime;
    CMilliseconds m_searchStart;
    CMilliseconds m_setPointStart;
    int m_bSetPointStartFound = 0;
    int m_nState = stateWaiting;
    int m_nPrevious = -1;
    int m_bActivated = 0;
    CMilliseconds m_activationTime;
    int m_bSurveyComplete = 0;
    int m_bNextHasSameTemperature = 0;
};

class CFurnaceRunCheck : public CRunCheck
{
    DECLARE_DYNAMIC(CFurnaceRunCheck)
public:
    // Message ids of the survey alerts.
    enum MessageId { msgInTolerance = 34113, msgSetPointStart = 33042, msgSurveyTime = 34112,
                     msgSurveyTimeOther = 33071 };
    // Alarm code of a probe leaving the band.
    static constexpr int kOutOfToleranceCode = 5;

    CFurnaceRunCheck() = default;
    ~CFurnaceRunCheck() override = default;

    int CheckFinishedRun(CVekfile* run) override;
    int CheckTelemetryData(CVekfile* run, const CMilliseconds& time, int* surveyChanged) override;
    void BuildChecks(CVekfile* run, int type) override { CRunCheck::BuildChecks(run, type); }
    int HasChecks(const CVekfile* run) const override;
    // Every set point reached.
    int IsEveryCheckPassed() const override { return AllSetPointsReached(); }
    // The value says which set points leave the parameters (RemoveSetPoints).
    void ApplyFurnaceSurveyParameters(CFurnaceSurveyAnalysisParameters* parameters, int value) override
    {
        RemoveSetPoints(parameters, value);
    }

    // One set point check per set point, with the four alarm switches.
    void SetUp(const CFurnaceSurveyAnalysisParameters* parameters, int outOfTolerance, int setPointStart,
               int surveyTime, int inTolerance);
    int AllSetPointsReached() const;
    // Removes the reached (or the unreached) set points from the parameters
    // when they match the checks one for one.
    void RemoveSetPoints(CFurnaceSurveyAnalysisParameters* parameters, int reached) const;
    void ShiftTimes(const CMilliseconds& offset);

    int GetSetPointCheckCount() const { return static_cast<int>(m_setPointChecks.size()); }
    CFurnaceSurveySetPointCheck* GetSetPointCheck(int index);
    const CMilliseconds& GetMinimumSurveyTime() const { return m_minimumSurveyTime; }
    void SetAddMarkers(int on) { m_bAddMarkers = on; }

private:
    // Steps of the survey for one set point; true when it raised an event.
    // startKnown and watchStart: where its searches begin.
    bool CheckSetPoint(int index, CVekfile* run, CFurnaceSurveyAnalysisParameters* survey, bool liveGroup,
                       int probeCount, bool& changed, int& raisedAny, int startKnown,
                       const CMilliseconds& watchStart);
    void AddMarker(const char* text, const CMilliseconds& time, CVekfile* run) const;
    void RaiseAlert(int messageId, double limit, CVekfile* run, double measured = 0.0, int secondProbe = -1);

    std::vector<CFurnaceSurveySetPointCheck> m_setPointChecks;
    CMilliseconds m_minimumSurveyTime;
    int m_bAddMarkers = 0;
};
