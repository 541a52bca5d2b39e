#pragma once
// The envelope of a reflow baseline survey: a tolerance curve built around
// the highest and lowest of the survey's probe traces, and the band widths
// kept with the recipe's reflow survey analysis.

#include <memory>
#include <vector>

class CProbeResult;
class CProcessFile;
class CReflowMarquonAnalysisParameters;
class CToleranceCurve;
class CVekfile;
struct SSurveyBandTraces;

struct SSurveyBandWidths
{
    double innerAbove = 0.0;
    double innerBelow = 0.0;
    double outerAbove = 0.0;
    double outerBelow = 0.0;
};

// The largest sample count of the run's probes that hold readings, and the
// number of those probes.
int SurveyLargestSampleCount(const CVekfile& run, int* probesWithData = nullptr);

// The envelope of the run over its full zoom: the outer upper trace the
// maximum plus the outer width above, the inner upper the maximum plus the
// inner width above, the inner lower the minimum less the inner width below
// and the outer lower the minimum less the outer width below, with as many
// points as SurveyEnvelopePointCount gives. One band with singleBand.
// Null when the run gives no minimum and maximum traces or the curve is not
// valid; the run's oven-start offset becomes 0 otherwise.
std::unique_ptr<CToleranceCurve> BuildSurveyEnvelope(CVekfile& run, const SSurveyBandWidths& widths, bool singleBand);

// The band widths of the reflow survey analysis: its warning rule (id 2)
// of a plain limit gives the inner band; its alarm rule (id 1) gives the
// outer band while the last warning rule before it is a plain limit.
void LoadSurveyBandWidths(const CReflowMarquonAnalysisParameters& parameters, double& inner, double& outer);
// The widths written back under the same rule; the warning rule is on only
// for a survey run judged with two bands, the alarm rule for any survey run.
void StoreSurveyBandWidths(CReflowMarquonAnalysisParameters& parameters, double inner, double outer, bool surveyRun,
                           bool twoBands);

// Whether the process file holds an oven and a recipe that were both read
// from files (only then do zones and distances along the oven mean much).
bool ProcessFileHasOvenAndRecipeFiles(const CProcessFile* file);

// The values of a trace, sample by sample (empty without one).
std::vector<double> SurveyTraceValues(const CProbeResult* trace);
// The envelope's four band traces read out of the curve and written back
// (as many samples as both hold); false when the curve lacks one.
bool ReadSurveyBandTraces(const CToleranceCurve& curve, SSurveyBandTraces& traces);
void WriteSurveyBandTraces(CToleranceCurve& curve, const SSurveyBandTraces& traces);
