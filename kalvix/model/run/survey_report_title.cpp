/*
 * Keeps a survey report's title in two places, the run and its survey details, with the run's own
 * title read first.
 */
#include "kalvix/model/run/survey_report_title.h"

#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"

CString GetSurveyReportTitle(const CVekfile& run)
{
    if (!run.m_strReportTitle.IsEmpty())
        return run.m_strReportTitle;
    const CFurnaceSurveyVekfileDetails* details = run.GetFurnaceSurveyDetails();
    return details != nullptr ? details->GetReportTitle() : CString();
}

void SetSurveyReportTitle(CVekfile& run, const CString& title)
{
    run.m_strReportTitle = title;
    // Without details only the run's title is set.
    if (CFurnaceSurveyVekfileDetails* details = run.GetFurnaceSurveyDetails())
        details->m_strReportTitle = title;
}
