#pragma once
// What the reflow operator wizard decides about a downloaded run without a
// window: its name after the baseline survey it is judged against, and which
// alarms of the reflow survey analysis are on for the survey's bands.

#include "platform/afx/afxstring.h"

#include <functional>

class CAnalysisParameters;
class COleDateTime;

// The survey's folder and title, the run's start as " %Y-%m-%d %H-%M" and
// the extension; a name already taken gets " (2)", " (3)" ... before the
// extension, so that a second run of the same minute is kept beside the
// first.
CString ReflowOperatorRunPath(const CString& surveyPath, const COleDateTime& start, const CString& extension,
                              const std::function<bool(const CString&)>& exists);
// Alarms of type 1 are on; those of type 2 (the inner band) only for a
// survey of two bands.
void EnableReflowSurveyAlarms(CAnalysisParameters* surveyParameters, int bandCount);

// The lamps and texts a verdict (0 fail, 1 warning, 2 pass) lights. Three
// lamps when the survey's curve has two bands: red, amber or green with its
// text; two lamps otherwise: red or green, and a warning lights nothing.
struct SReflowTrafficLights
{
    bool red = false;
    bool amber = false;
    bool green = false;
    bool failText = false;
    bool warningText = false;
    bool passText = false;
};
SReflowTrafficLights ReflowTrafficLights(int verdict, bool threeLights);
// A forward visit prepares the run again when it has lost its file name,
// the first time, or every time the correction factors are asked for first.
bool ShouldPrepareReflowRun(bool hasRun, bool runNamed, bool prepared, bool correctionPrompt);
