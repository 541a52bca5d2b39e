#pragma once
// The changes an engineer makes to a surveyed run that can alter its
// verdict, told in the run's audit trail: what changed, from what to what
// (the entry itself keeps who and when). Each answers the entry's index, -1
// when nothing was recorded (nothing changed, or the run has no trail).

#include "kalvix/foundation/milliseconds.h"

#include <string>
#include <vector>

class CFurnaceSurveyAnalysisParameters;
class CFurnaceSurveyAnalysisSetPoint;
class CUnitsFormatter;
class CVekfile;

// A set point's window moved or edited by hand (index from 0; the point as
// it is now, for its temperature).
int RecordSurveyWindowChange(CVekfile& run, int index, const CFurnaceSurveyAnalysisSetPoint& point,
                             const CMilliseconds& fromStart, const CMilliseconds& fromEnd, const CMilliseconds& toStart,
                             const CMilliseconds& toEnd, const CUnitsFormatter* units);

// Set point index of before (the parameters before it went) deleted: the
// set point with its window, and the set points after it with their new
// numbers.
int RecordSurveySetPointDeleted(CVekfile& run, const CFurnaceSurveyAnalysisParameters& before, int index,
                                const CUnitsFormatter* units);

// A thermocouple the survey found failed (its number, the run time of its
// first failed reading): told once, however often the survey is made again.
int RecordSurveyProbeFailed(CVekfile& run, int probeNumber, const CMilliseconds& failedAt,
                            const CUnitsFormatter* units);

// The survey worked out again with new settings: the minimum survey time,
// the stabilisation rule, the set points and their windows, each where it
// differs from before (null before: the run's first survey, every one of
// them told as it was set up).
int RecordSurveyRedone(CVekfile& run, const CFurnaceSurveyAnalysisParameters* before,
                       const CFurnaceSurveyAnalysisParameters& after, const CUnitsFormatter* units);

// The survey's settings edited in its settings sheet (before: as they
// were; after: as the sheet leaves them; kept: for each set point of after
// the index in before of the set point it was, -1 for one added): each set
// point of before not kept is told deleted with the new numbers of those
// after it, then what else differs in one entry; nothing when nothing
// changed.
int RecordSurveySettingsEdited(CVekfile& run, const CFurnaceSurveyAnalysisParameters& before,
                               const CFurnaceSurveyAnalysisParameters& after, const std::vector<int>& kept,
                               const CUnitsFormatter* units);

// The texts the entries and the report use: a window ("1800.00 s –
// 4080.00 s"), the minimum survey time and the rule a survey's windows
// were stabilised by (a set point's own with advanced stabilisation; -1:
// the survey's).
std::string SurveyWindowText(const CMilliseconds& start, const CMilliseconds& end, const CUnitsFormatter* units);
std::string SurveyStabilisationText(const CFurnaceSurveyAnalysisParameters& parameters, int setPoint,
                                    const CUnitsFormatter* units);
std::string SurveyMinimumTimeText(const CFurnaceSurveyAnalysisParameters& parameters, const CUnitsFormatter* units);
