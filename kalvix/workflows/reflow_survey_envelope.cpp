/*
 * Turns a survey run into its tolerance curve, and moves band widths and band traces between the
 * model and plain values. Building counts the samples, selects the probes with data, takes their
 * statistics traces and lays the widths around the maximum and minimum. Loading and storing the
 * widths go through one walk over the alarm rules, so that both agree on which rule counts. The
 * band traces leave the curve as vectors, can be changed without it, and are written back in the
 * same fixed order.
 */
#include "kalvix/workflows/reflow_survey_envelope.h"

#include "kalvix/analysis/statistics_traces.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/workflows/reflow_survey_rules.h"

#include <algorithm>
#include <vector>

namespace reflow_survey_envelope {
namespace {

constexpr UINT kSurveyEnvelopeName = 1435;

// Walks the rules as the recipe keeps them: each warning rule sets the mode
// the following alarm rule is read under.
template <class Visit>
void WalkSurveyRules(const CReflowMarquonAnalysisParameters& parameters, Visit visit)
{
    // An alarm rule is read under the kind of the nearest warning rule before it, so the order of
    // the rules matters. With a plain warning, an alarm, a warning of another kind and a second
    // alarm, the first alarm counts as plain and the second does not, whatever kind the alarms
    // themselves have.
    int carried = 0;
    for (int i = 0; i < parameters.GetAlarmParametersCount(); ++i) {
        CAlarmParameters* rule = parameters.GetAlarmParameters(i);
        if (rule == nullptr)
            continue;
        if (rule->GetAlarmId() == CReflowMarquonAnalysisParameters::warningLimit) {
            carried = rule->GetValueKind();
            visit(*rule, true, rule->GetValueKind() == CAlarmParameters::kindDouble);
        } else if (rule->GetAlarmId() == CReflowMarquonAnalysisParameters::alarmLimit) {
            visit(*rule, false, carried == CAlarmParameters::kindDouble);
        }
    }
}

} // namespace
} // namespace reflow_survey_envelope

int SurveyLargestSampleCount(const CVekfile& run, int* probesWithData)
{
    int largest = 0;
    int withData = 0;
    for (int p = 0; p < run.GetProbeCount(); ++p) {
        const CProbeResult* probe = run.GetProbeResult(p);
        if (probe == nullptr || !probe->HasData(1))
            continue;
        ++withData;
        largest = std::max(largest, probe->GetSampleCount());
    }
    if (probesWithData != nullptr)
        *probesWithData = withData;
    return largest;
}

std::unique_ptr<CToleranceCurve> BuildSurveyEnvelope(CVekfile& run, const SSurveyBandWidths& widths, bool singleBand)
{
    using namespace reflow_survey_envelope;
    int withData = 0;
    // The clamp lifts a count of 0 to 50 points, so an empty run is recognised by withData and not
    // by the number of points.
    const int points = SurveyEnvelopePointCount(SurveyLargestSampleCount(run, &withData));
    if (withData == 0)
        return nullptr;
    // One flag for each probe position, null probes included, so that an index means the same
    // probe in the selection and in the run.
    std::vector<int> selection(static_cast<size_t>(run.GetProbeCount()), 0);
    for (int p = 0; p < run.GetProbeCount(); ++p)
        if (const CProbeResult* probe = run.GetProbeResult(p))
            selection[static_cast<size_t>(p)] = probe->HasData(1) ? 1 : 0;
    const std::vector<std::unique_ptr<CProbeResult>> traces =
        GetStatisticsTraces(&run, &selection, kStatisticsAllTypes, 0, &run.GetFullZoom(), false);
    if (traces.size() < 3)
        return nullptr;
    auto curve = std::make_unique<CToleranceCurve>(
        traces[statisticsMaximum].get(), traces[statisticsMinimum].get(), points, CDegreesC(widths.innerAbove, kUnitCelsius),
        CDegreesC(widths.innerBelow, kUnitCelsius), CDegreesC(widths.outerAbove, kUnitCelsius),
        CDegreesC(widths.outerBelow, kUnitCelsius), nullptr);
    if (curve->GetBuildStatus() == 0)
        return nullptr;
    // Set only once the curve has proved valid, so a build that returned null above has not moved
    // the run's oven start.
    run.SetOvenStartOffset(CMilliseconds(0));
    curve->SetBandCount(singleBand ? 1 : 2);
    CString name;
    if (name.LoadString(kSurveyEnvelopeName))
        curve->SetFilename(name);
    curve->UpdateFullZoom();
    return curve;
}

void LoadSurveyBandWidths(const CReflowMarquonAnalysisParameters& parameters, double& inner, double& outer)
{
    // A width for which no plain rule is found keeps the value the caller passed in. If several
    // plain rules set the same width, the last one wins.
    reflow_survey_envelope::WalkSurveyRules(parameters, [&](CAlarmParameters& rule, bool warning, bool plain) {
        if (!plain)
            return;
        (warning ? inner : outer) = rule.GetDoubleValue();
    });
}

void StoreSurveyBandWidths(CReflowMarquonAnalysisParameters& parameters, double inner, double outer, bool surveyRun,
                           bool twoBands)
{
    reflow_survey_envelope::WalkSurveyRules(parameters, [&](CAlarmParameters& rule, bool warning, bool plain) {
        // The switch is set whatever the kind of limit, the width only under a plain one. A survey
        // run with one band therefore has its warning rules off and its alarm rules on.
        rule.SetEnabled(warning ? (surveyRun && twoBands ? 1 : 0) : (surveyRun ? 1 : 0));
        if (plain)
            rule.SetDoubleValue(warning ? inner : outer);
    });
}

bool ProcessFileHasOvenAndRecipeFiles(const CProcessFile* file)
{
    return file != nullptr && file->HasOvenAndRecipeFiles();
}

std::vector<double> SurveyTraceValues(const CProbeResult* trace)
{
    std::vector<double> values;
    if (trace == nullptr)
        return values;
    values.reserve(static_cast<std::size_t>(trace->GetSampleCount()));
    for (int i = 0; i < trace->GetSampleCount(); ++i)
        values.push_back(trace->GetValue(static_cast<unsigned>(i)));
    return values;
}

namespace reflow_survey_envelope {
namespace {

// The order must match the pointer arrays in the read and write functions below; changing one
// alone would swap bands.
constexpr int kSurveyEnvelopeBands[] = {CToleranceCurve::traceOuterUpper, CToleranceCurve::traceInnerUpper,
                                        CToleranceCurve::traceInnerLower, CToleranceCurve::traceOuterLower};

} // namespace
} // namespace reflow_survey_envelope

bool ReadSurveyBandTraces(const CToleranceCurve& curve, SSurveyBandTraces& traces)
{
    using namespace reflow_survey_envelope;
    std::vector<double>* into[] = {&traces.outerUpper, &traces.innerUpper, &traces.innerLower, &traces.outerLower};
    for (int i = 0; i < 4; ++i) {
        const CProbeResult* trace = curve.GetTrace(kSurveyEnvelopeBands[i]);
        // Traces before the missing one have already been copied, so after false the output may be
        // partly filled.
        if (trace == nullptr)
            return false;
        *into[i] = SurveyTraceValues(trace);
    }
    return true;
}

void WriteSurveyBandTraces(CToleranceCurve& curve, const SSurveyBandTraces& traces)
{
    using namespace reflow_survey_envelope;
    const std::vector<double>* from[] = {&traces.outerUpper, &traces.innerUpper, &traces.innerLower,
                                         &traces.outerLower};
    for (int i = 0; i < 4; ++i) {
        CProbeResult* trace = curve.GetTrace(kSurveyEnvelopeBands[i]);
        if (trace == nullptr)
            continue;
        const std::vector<double>& values = *from[i];
        // Stops at the shorter of the two: the trace never grows, and its samples beyond the
        // vector keep their values.
        for (int s = 0; s < trace->GetSampleCount() && s < static_cast<int>(values.size()); ++s)
            trace->SetValueAt(s, values[static_cast<std::size_t>(s)]);
    }
}
