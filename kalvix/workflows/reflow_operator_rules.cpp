#include "kalvix/workflows/reflow_operator_rules.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/workflows/operator_mode_rules.h"
#include "platform/afx/datetime.h"

#include <algorithm>

CString ReflowOperatorRunPath(const CString& surveyPath, const COleDateTime& start, const CString& extension,
                              const std::function<bool(const CString&)>& exists)
{
    const int separator = std::max(surveyPath.ReverseFind('/'), surveyPath.ReverseFind('\\'));
    const CString folder = surveyPath.Left(separator + 1);
    const CString title = surveyPath.IsEmpty() ? CString() : PathTitle(surveyPath);
    return UniqueRunFilePath(folder + title + start.Format(" %Y-%m-%d %H-%M") + extension, exists);
}

void EnableReflowSurveyAlarms(CAnalysisParameters* surveyParameters, int bandCount)
{
    if (surveyParameters == nullptr)
        return;
    for (int i = 0; i < surveyParameters->GetAlarmParametersCount(); ++i) {
        CAlarmParameters* alarm = surveyParameters->GetAlarmParameters(i);
        if (alarm == nullptr)
            continue;
        if (alarm->GetAlarmType() == 1)
            alarm->SetEnabled(1);
        else if (alarm->GetAlarmType() == 2)
            alarm->SetEnabled(bandCount == 2 ? 1 : 0);
    }
}

SReflowTrafficLights ReflowTrafficLights(int verdict, bool threeLights)
{
    SReflowTrafficLights lights;
    if (verdict == 0) {
        lights.red = lights.failText = true;
    } else if (verdict == 2) {
        lights.green = lights.passText = true;
    } else if (verdict == 1 && threeLights) {
        lights.amber = lights.warningText = true;
    }
    return lights;
}

bool ShouldPrepareReflowRun(bool hasRun, bool runNamed, bool prepared, bool correctionPrompt)
{
    if (hasRun && !runNamed)
        return true;
    return !prepared || correctionPrompt;
}
