#pragma once
// What the document keeps of the temperature-uniformity survey it runs:
// the survey's set-up as it is stored for a resume, the survey's loggers
// in the wizard's order with their corrections, and the copy of the
// current run taken before the survey changed it.

#include "kalvix/workflows/uniformity_survey_data.h"

#include <memory>
#include <vector>

class CMeasurementCorrection;
class CVekfile;

struct SKalvixDocSurvey
{
    SKalvixDocSurvey();
    ~SKalvixDocSurvey();
    SKalvixDocSurvey(const SKalvixDocSurvey&) = delete;
    SKalvixDocSurvey& operator=(const SKalvixDocSurvey&) = delete;

    // Empties everything a survey fills (the stored set-up stays).
    void Clear();

    bool running = false;
    bool applyCorrections = true;
    bool renumberLiveProbes = true;
    std::vector<CString> loggerNames;
    std::vector<int> probeCounts;
    // Per logger, 1 its own correction, 2 its stored offsets, 3 the run's
    // correction kept, else none.
    std::vector<int> correctionKinds;
    // Owned; an entry may be null.
    std::vector<CMeasurementCorrection*> corrections;
    // The survey's one correction for all runs; null: none.
    std::unique_ptr<CMeasurementCorrection> correction;
    std::unique_ptr<CVekfile> backupRun;
    // The set-up kept in "TusParameters.tus" of the program folder.
    CUniformitySurveyData data;
};
