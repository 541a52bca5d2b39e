#pragma once
// The title of a furnace survey run's report, kept with the run so that it
// is saved in the run file and read back with it. The run's survey details
// carry a copy for the report windows that read it there.

class CString;
class CVekfile;

// The stored title; a run saved before it held one answers the survey
// details' copy.
CString GetSurveyReportTitle(const CVekfile& run);
// Sets the stored title and the survey details' copy.
void SetSurveyReportTitle(CVekfile& run, const CString& title);
