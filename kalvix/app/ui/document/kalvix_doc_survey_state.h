#pragma once
// What the document keeps of the temperature-uniformity survey it runs:
// the survey's set-up as it is stored for a resume, the survey's loggers
// in the wizard's order with their corrections, and the copy of the
// current run taken before the survey changed it.

#include "kalvix/workflows/uniformity_survey_data.h"

#include <functional>
#include <memory>
#include <vector>

class CMeasurementCorrection;
class CVekfile;

// How the survey is applied to a finished run.
struct SSurveyRunFinish
{
    const CFurnaceSurveyAnalysisParameters* parameters = nullptr;
    bool rename = false;
    // The runs keep their own corrections (the per-logger ones decide).
    bool keepCorrections = false;
    const CMeasurementCorrection* correction = nullptr;
    bool stabilisationAlarms = false;
    bool runCheck = false;
    int setPointMode = 0;
    bool setPointTimes = false;
    // A survey measured from a logger places every set point on the run
    // itself; otherwise only set points without a window are placed.
    bool locateSetPoints = false;
    // Each run of the set takes the correction chosen for its logger.
    bool loggerCorrections = true;
    // The user is told of every thermocouple the survey found failed.
    bool tellFailedProbes = false;
    // The run has just come in (downloaded, opened or imported for the
    // survey): it is shown whole on its own axes; a survey applied to the
    // run already shown keeps its zoom.
    bool newRun = false;
};

struct SKalvixDocSurvey
{
    SKalvixDocSurvey();
    ~SKalvixDocSurvey();
    SKalvixDocSurvey(const SKalvixDocSurvey&) = delete;
    SKalvixDocSurvey& operator=(const SKalvixDocSurvey&) = delete;

    // Empties everything a survey fills (the stored set-up stays).
    void Clear();

    bool running = false;
    // The survey's own settings, as the wizard (or the stored set-up) gave
    // them: stabilisation alarms on the finished run, the live checks'
    // three other alarm switches, the set-point mode and the live mode.
    int stabilisationAlarms = 0;
    int checks[3] = {0, 0, 0};
    int setPointMode = 0;
    int liveMode = 0;
    bool loggerSet = false;
    // The temperature a survey measured from a logger subtracts (Celsius).
    double temperatureToSubtract = 55.0;
    // The survey parameters a live survey gives its run and its checks.
    CFurnaceSurveyAnalysisParameters parameters;
    // A failed write of the resume point is told once a survey.
    bool resumeWriteFailureTold = false;
    // The application's offer to resume a stored survey before a new one
    // starts; true when it took over (answered Yes or Cancel).
    std::function<bool()> offerResume;
    // The live set held every logger the survey names and was put in the
    // survey's order: done once a session.
    bool loggerSetArranged = false;
    bool applyCorrections = true;
    bool renumberLiveProbes = true;
    std::vector<CString> loggerNames;
    std::vector<int> probeCounts;
    // The loggers' Bluetooth devices when the set-up reached them that way.
    std::vector<CString> deviceIds;
    // Per logger, 1 its own correction, 2 its stored offsets, 3 the run's
    // correction kept, else none.
    std::vector<int> correctionKinds;
    // Owned; an entry may be null.
    std::vector<CMeasurementCorrection*> corrections;
    // The survey's one correction for all runs; null: none.
    std::unique_ptr<CMeasurementCorrection> correction;
    std::unique_ptr<CVekfile> backupRun;
    // Set while a survey applied to the open run awaits the choice of its
    // set points: cancelling it then puts the run back as it was.
    bool backupExpected = false;
    // The set-up kept in "TusParameters.tus" of the program folder.
    CUniformitySurveyData data;
    // The window of the set point the range panel shows, as it was when the
    // panel opened: a window stored different from it is told in the run's
    // audit trail.
    int windowSetPoint = -1;
    CMilliseconds windowStart;
    CMilliseconds windowEnd;
};
