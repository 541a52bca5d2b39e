#pragma once
// What the reflow operator wizard decides about a downloaded run without a
// window: its name after the baseline survey it is judged against, and which
// alarms of the reflow survey analysis are on for the survey's bands.

#include "platform/afx/afxstring.h"

#include <functional>

class CAnalysisParameters;
class COleDateTime;
class CProcessFile;
class CVekfile;

// The survey's folder and title, the run's start as " %Y-%m-%d %H-%M" and
// the extension; a name already taken gets " (2)", " (3)" ... before the
// extension, so that a second run of the same minute is kept beside the
// first.
CString ReflowOperatorRunPath(const CString& surveyPath, const COleDateTime& start, const CString& extension,
                              const std::function<bool(const CString&)>& exists);
// Alarms of type 1 are on; those of type 2 (the inner band) only for a
// survey of two bands.
void EnableReflowSurveyAlarms(CAnalysisParameters* surveyParameters, int bandCount);

// The survey's mean probes on the run: the run's own derived-probe
// definitions and derived probes go, and each mean definition of the survey
// comes over with its entries of the survey's measured temperature probes,
// in probe order; the derived probes are then built again.
void TakeSurveyMeanProbes(const CVekfile& survey, CVekfile& run);
// Whether one of the run's temperature probes has an alignment offset.
bool HasAlignedTemperatureProbe(const CVekfile& run);
// Lays the run on its baseline overlay in time: the run's oven start moves
// so that its probe with the most samples lies on the baseline's (the
// baseline stays where it is), the baseline's alignment is switched on, its
// probe offsets cleared unless keepProbeOffsets (a survey whose probes were
// laid over each other keeps them), the recipe's first tolerance curve's
// offsets cleared, and the recipe's oven start becomes that time (with its
// distance at the run's line speed). False, changing nothing, when the
// baseline is no overlay with overlay parameters.
bool AlignRunOnBaseline(CVekfile& run, CVekfile& baseline, bool keepProbeOffsets);
// The set-up flag of a prepared run: 0 when its process file has an oven
// (named by its file or its maker) and a recipe with a name, else 1. The recipe's first tolerance
// curve is given the curve name on the way.
int PrepareReflowRunSetUp(CProcessFile* file, const CString& curveName);

// Whether the run's reflow survey analysis judged any probe: a valid entry
// in its results. A survey without a tolerance curve (no oven or recipe of
// its own) leaves every result unset, and a run that nothing judged must
// not read as a pass.
bool ReflowSurveyJudgedRun(const CVekfile& run);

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
    bool notJudgedText = false;
};
SReflowTrafficLights ReflowTrafficLights(int verdict, bool threeLights);
// A run nothing could judge: the amber lamp with the cannot-judge text
// alone, whatever the number of lamps.
SReflowTrafficLights ReflowNotJudgedLights();
// A forward visit prepares the run again when it has lost its file name,
// the first time, or every time the correction factors are asked for first.
bool ShouldPrepareReflowRun(bool hasRun, bool runNamed, bool prepared, bool correctionPrompt);
