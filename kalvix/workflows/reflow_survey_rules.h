#pragma once
// The rules of recording a reflow baseline survey that need no window: the
// order of the wizard's pages, the logger set-up of a survey run, the size
// of the envelope built around the survey's traces, and how the band widths
// and the band traces are stepped.

#include "kalvix/workflows/operator_mode_rules.h"

#include <vector>

class CResetParameters;

// The pages of the reflow baseline-survey wizard by number (from 1).
enum EReflowSurveyPage {
    kReflowSurveyPageNewOrExisting = 1,
    kReflowSurveyPageOvenRecipe = 2,
    kReflowSurveyPageOvenSetup = 3,
    kReflowSurveyPageStabilise = 4,
    kReflowSurveyPageConnect = 5,
    kReflowSurveyPageIdentify = 6,
    kReflowSurveyPageBattery = 7,
    kReflowSurveyPageProbes = 8,
    kReflowSurveyPageProgram = 9,
    kReflowSurveyPageInformReset = 10,
    kReflowSurveyPageInformDownload = 11,
    kReflowSurveyPageDownload = 12,
    kReflowSurveyPageBands = 13,
    kReflowSurveyPageOvenStart = 14,
    kReflowSurveyPageTolerance = 15,
    kReflowSurveyPageSave = 16,
    kReflowSurveyPageCorrections = 17,
};

// The successor lists: editing a survey shows the tolerance page alone; a
// new survey skips the logger steps after the connection page with the
// developer flag, and passes the correction-file page after the download
// when that page is offered.
SOperatorModeSequence ReflowSurveyWizardSequence(bool editMode, bool skipLoggerSteps, bool correctionPage);

// The band widths a new survey starts with, in degrees Celsius: outer 5,
// inner 3 (2.8 when temperatures are shown in Fahrenheit, so that the
// widths shown stay whole-ish).
inline constexpr double kSurveyDefaultOuterBand = 5.0;
double SurveyDefaultInnerBand(bool fahrenheit);

// The points of the envelope built from traces of the given largest sample
// count: that count, at least 50 and at most 150.
int SurveyEnvelopePointCount(int largestSampleCount);

// A survey run's sample interval: the option's value within 50 ms ...
// 3,000,000 ms.
long long ClampSurveySampleInterval(long long intervalMs);

// The probes a survey programs: the wizard's count (the template run's
// own probes for the reflow operator wizard, 6 without one), never more
// than the logger's list holds.
int SurveyProbesUsed(bool operatorWizard, bool hasTemplateRun, int templateProbes, int probesToUse, int loggerProbes);

// Writes the survey set-up into the parameters a logger of the type is
// programmed with: the first probesUsed probes on, one sample interval
// (per probe for a 21-series logger), and one trigger quantity: a start
// at triggerLevel degrees Celsius (type 1) with the trigger, else type 4.
void ApplyReflowSurveySetup(CResetParameters& target, int loggerType, int probesUsed, long long intervalMs,
                            bool trigger, double triggerLevel);

// One step of a width typed in the display unit: 1 more or 1 less (never
// below 0), as a difference in degrees Celsius no wider than maximumC.
double StepSurveyWidth(double shownValue, bool up, bool fahrenheit, double maximumC);

// The step of a band trace: one display degree in degrees Celsius.
double SurveyBandStep(bool fahrenheit);

// The four band traces of a survey envelope, sample by sample.
struct SSurveyBandTraces
{
    std::vector<double> outerUpper;
    std::vector<double> innerUpper;
    std::vector<double> innerLower;
    std::vector<double> outerLower;
};

// Widens or narrows the outer or the inner band by step at every sample
// where the traces concerned are set: the outer band never narrows inside
// the inner band, the inner band never widens past the outer band nor
// narrows past its own other side. Samples not set stay so.
void StepSurveyBandTraces(SSurveyBandTraces& traces, bool outerBand, bool widen, double step);

// The first and last sample at which the outer upper trace is set; false
// when it is set nowhere.
bool SurveyBandSpan(const SSurveyBandTraces& traces, int& first, int& last);

// The band widths in degrees Celsius a trimmed envelope is refilled with.
struct SSurveyTrimWidths
{
    double outerAbove = 0.0;
    double innerAbove = 0.0;
    double innerBelow = 0.0;
    double outerBelow = 0.0;
};

// Moves one end of the envelope to the sample: the start (startSide) to the
// first sample it keeps, the end to the last. Samples the envelope gives up
// are cleared; samples it takes on again are refilled from the maximum and
// minimum traces with the widths (a sample where either is not set stays
// clear). Nothing when the envelope is set nowhere.
void TrimSurveyBandTraces(SSurveyBandTraces& traces, const std::vector<double>& maximum,
                          const std::vector<double>& minimum, const SSurveyTrimWidths& widths, int sample,
                          bool startSide);

// The band widths of each zone inside the oven (degrees Celsius), as the
// reflow survey analysis keeps them.
struct SSurveyZoneWidths
{
    std::vector<double> innerAbove;
    std::vector<double> innerBelow;
    std::vector<double> outerAbove;
    std::vector<double> outerBelow;
};

// Re-shapes the envelope zone by zone: each set sample whose time lies in
// [start, end] takes the widths of the zone it falls in (the last zone
// starting at or before it; before the first zone, the first zone's) around
// the maximum and minimum traces. Samples outside the window, not set, or
// of a zone the widths do not reach keep their values.
void ApplySurveyZoneBands(SSurveyBandTraces& traces, const std::vector<double>& maximum,
                          const std::vector<double>& minimum, const std::vector<double>& sampleTimes,
                          const std::vector<double>& zoneStarts, const SSurveyZoneWidths& widths, double start,
                          double end);

// A clock time (ms after midnight) entered for a run that started at that
// time of day: the time after the start it falls on, on the start's day or,
// when earlier, the next.
long long SurveyClockTimeToRunTime(int startHour, int startMinute, int startSecond, long long clock);
