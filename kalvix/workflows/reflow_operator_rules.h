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
