/*
 * Defines how each analysis kind is built, cloned and given its results object, and overrides the
 * calculation and alarm tests where a kind departs from the base class. Constructing a kind with a
 * run sets its type and flags and then stores the run, which makes CreateResults build the
 * matching results object. Calculate and CanCalculate then hand the run to that object, which does
 * the actual work and keeps the outcome. An analysis without a run or a results object therefore
 * answers 0. Alarm tests read parameters instead of results, so they can be asked before anything
 * is calculated.
 */
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/area_under_curve_analysis_results.h"

#include "kalvix/analysis/results/entry_exit_analysis_results.h"
#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/analysis/results/furnace_survey_analysis_results.h"
#include "kalvix/analysis/results/hwi_analysis_results.h"
#include "kalvix/analysis/results/humidity_analysis_results.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/peak_difference_analysis_results.h"
#include "kalvix/analysis/results/qi_analysis_results.h"
#include "kalvix/analysis/results/ramp_up_analysis_results.h"
#include "kalvix/analysis/results/reflow_marquon_analysis_results.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysis/results/solar_analysis_results.h"
#include "kalvix/analysis/results/temperature_difference_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysis/results/vantrel_value_analysis_results.h"
#include "kalvix/analysis/results/wave_solder_analysis_results.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/analysis/results/bake_chart_analysis_results.h"
#include "kalvix/model/run/vekfile.h"

namespace {

// The run-level pass of a kind whose CanCalculate answers whether there is
// anything to form across the runs (and forms it): nothing to form is no
// failure; only a missing run or results object is.
int CalculateRunLevelWhereItApplies(CAnalysis& analysis)
{
    // Checked here because CanCalculate answers 0 for these cases as well as for nothing to form,
    // and its answer alone could not tell them apart.
    if (analysis.GetVekfile() == nullptr || analysis.GetResults() == nullptr)
        return 0;
    // Called for its effect; the answer is dropped on purpose. For an overlay, for instance,
    // CanCalculate gives 0 and the pass still reports 1.
    analysis.CanCalculate();
    return 1;
}

} // namespace

// Leaves the analysis without a run. SetVekfile has to follow before it can calculate, and that
// call also creates the results object.
CMaximumMinimumAnalysis::CMaximumMinimumAnalysis()
{
    InitKind(kType, kDefaultFlags);
}

CMaximumMinimumAnalysis::CMaximumMinimumAnalysis(CVekfile* run)
{
    InitKind(kType, kDefaultFlags);
    // Comes after InitKind so that the results object is built on an analysis whose type and flags
    // are set. The virtual CreateResults reached from a constructor is the one of this class, even
    // when a derived class is being constructed.
    SetVekfile(run);
}

CAnalysis* CMaximumMinimumAnalysis::Clone() const
{
    // Made without a run, so no results object is built only to be dropped by CopyTo. The caller
    // owns the clone, which has no results until CreateResults or SetVekfile is called on it.
    auto* copy = new CMaximumMinimumAnalysis;
    CopyTo(copy);
    return copy;
}

void CMaximumMinimumAnalysis::CreateResults()
{
    auto* results = new CMaximumMinimumAnalysisResults(this);
    // The instance doubles as the measurement type. It is read once, here: a later SetInstance
    // stores the new number but does not reach this results object, so CreateResults has to run
    // again.
    results->SetMeasurementType(GetInstance());
    SetResults(results);
}

CTimeAtMeasurementAnalysis::CTimeAtMeasurementAnalysis()
{
    InitKind(kType, kDefaultFlags);
}

CTimeAtMeasurementAnalysis::CTimeAtMeasurementAnalysis(CVekfile* run)
{
    InitKind(kType, kDefaultFlags);
    SetVekfile(run);
}

CAnalysis* CTimeAtMeasurementAnalysis::Clone() const
{
    auto* copy = new CTimeAtMeasurementAnalysis;
    CopyTo(copy);
    return copy;
}

void CTimeAtMeasurementAnalysis::CreateResults()
{
    auto* results = new CTimeAtMeasurementAnalysisResults(this);
    results->SetMeasurementType(GetInstance());
    // Handed over last, when the measurement type is already in place.
    SetResults(results);
}

CRiseFallAnalysis::CRiseFallAnalysis()
{
    InitKind(kType, kDefaultFlags);
}

CRiseFallAnalysis::CRiseFallAnalysis(CVekfile* run)
{
    // All flag bits are set when a run is given, whereas the constructor without a run takes the
    // kind's default flags.
    InitKind(kType, kAllFlags);
    SetVekfile(run);
}

CAnalysis* CRiseFallAnalysis::Clone() const
{
    auto* copy = new CRiseFallAnalysis;
    // Also carries the flags, so the defaults set by the constructor a line earlier give way to
    // those of the source.
    CopyTo(copy);
    return copy;
}

void CRiseFallAnalysis::CreateResults()
{
    auto* results = new CRiseFallAnalysisResults(this);
    results->SetMeasurementType(GetInstance());
    SetResults(results);
}

CSlopeAnalysis::CSlopeAnalysis()
{
    InitKind(kType, kDefaultFlags);
}

CSlopeAnalysis::CSlopeAnalysis(CVekfile* run)
{
    InitKind(kType, kDefaultFlags);
    SetVekfile(run);
}

CAnalysis* CSlopeAnalysis::Clone() const
{
    auto* copy = new CSlopeAnalysis;
    CopyTo(copy);
    return copy;
}

// Chooses between the whole run and a time window. Only the windowed path passes the probe index,
// and it also tells the results object whether this analysis has a window of its own.
int CSlopeAnalysis::Calculate()
{
    CVekfile* run = GetVekfile();
    CAnalysisResults* results = GetResults();
    if (run == nullptr || results == nullptr)
        return 0;
    // Both are filled in by GetCalculationZoom and mean nothing when it answers 0.
    const CZoom* zoom = nullptr;
    int owned = 0;
    if (!GetCalculationZoom(zoom, owned))
        return results->Calculate(run, GetFlags(), GetParameters(), 0);
    // 1 when SetWindow gave this analysis a window, 0 when the zoom comes from elsewhere, such as
    // the shared window or the run's.
    const int ownWindow = GetWindow() != nullptr ? 1 : 0;
    const int result = results->CalculateZoom(run, zoom, GetProbeIndex(), GetFlags(), GetParameters(), ownWindow);
    // Freed only after the calculation has used it, and only when it was made for this call;
    // otherwise the window belongs to someone else and must stay.
    if (owned)
        delete zoom;
    return result;
}

void CSlopeAnalysis::CreateResults()
{
    auto* results = new CSlopeAnalysisResults(this);
    results->SetMeasurementType(GetInstance());
    SetResults(results);
}

CPeakDifferenceAnalysis::CPeakDifferenceAnalysis()
{
    InitKind(kType, kDefaultFlags);
}

CPeakDifferenceAnalysis::CPeakDifferenceAnalysis(CVekfile* run)
{
    InitKind(kType, kDefaultFlags);
    SetVekfile(run);
}

CAnalysis* CPeakDifferenceAnalysis::Clone() const
{
    auto* copy = new CPeakDifferenceAnalysis;
    CopyTo(copy);
    return copy;
}

// Takes a single path for both cases: without a window the results object gets a null zoom and
// probe index -1, so a probe index set earlier has no effect on a calculation over the whole run.
int CPeakDifferenceAnalysis::Calculate()
{
    if (GetVekfile() == nullptr || GetResults() == nullptr)
        return 0;
    const CZoom* zoom = nullptr;
    int owned = 0;
    const int windowed = GetCalculationZoom(zoom, owned);
    // The display options go along here, unlike in the other calculations of this file, so the
    // call depends on what the views are set to show. The flags are not passed.
    const int result = GetResults()->CalculateZoomWithOptions(GetVekfile(), windowed ? zoom : nullptr,
                                                              windowed ? GetProbeIndex() : -1, GetParameters(),
                                                              GetDisplayOptions());
    if (windowed && owned)
        delete zoom;
    return result;
}

void CPeakDifferenceAnalysis::CreateResults()
{
    auto* results = new CPeakDifferenceAnalysisResults(this);
    results->SetMeasurementType(GetInstance());
    SetResults(results);
}

CVantrelValueAnalysis::CVantrelValueAnalysis()
{
    InitKind(kType, kDefaultFlags);
}

CVantrelValueAnalysis::CVantrelValueAnalysis(CVekfile* run)
{
    InitKind(kType, kDefaultFlags);
    SetVekfile(run);
}

CAnalysis* CVantrelValueAnalysis::Clone() const
{
    auto* copy = new CVantrelValueAnalysis;
    CopyTo(copy);
    return copy;
}

void CVantrelValueAnalysis::CreateResults()
{
    auto* results = new CVantrelValueAnalysisResults(this);
    // The results object receives the number as it stands; no range check is made on the instance.
    results->SetMeasurementType(GetInstance());
    SetResults(results);
}

CHWIAnalysis::CHWIAnalysis()
{
    InitKind(kType, kDefaultFlags);
}

CHWIAnalysis::CHWIAnalysis(CVekfile* run)
{
    InitKind(kType, kDefaultFlags);
    SetVekfile(run);
}

CAnalysis* CHWIAnalysis::Clone() const
{
    // The concrete class has to be named here, since the base class is abstract and cannot create
    // a copy itself.
    auto* copy = new CHWIAnalysis;
    CopyTo(copy);
    return copy;
}

void CHWIAnalysis::CreateResults()
{
    auto* results = new CHWIAnalysisResults(this);
    results->SetMeasurementType(GetInstance());
    SetResults(results);
}

CQIAnalysis::CQIAnalysis()
{
    InitKind(kType, kDefaultFlags);
}

CQIAnalysis::CQIAnalysis(CVekfile* run)
{
    InitKind(kType, kDefaultFlags);
    SetVekfile(run);
}

CAnalysis* CQIAnalysis::Clone() const
{
    auto* copy = new CQIAnalysis;
    CopyTo(copy);
    return copy;
}

void CQIAnalysis::CreateResults()
{
    auto* results = new CQIAnalysisResults(this);
    // For an analysis whose instance was never set this passes 0, the base class's initial value.
    results->SetMeasurementType(GetInstance());
    SetResults(results);
}

CF0Analysis::CF0Analysis()
{
    InitKind(kType, kDefaultFlags);
}

CF0Analysis::CF0Analysis(CVekfile* run)
{
    InitKind(kType, kDefaultFlags);
    SetVekfile(run);
}

CAnalysis* CF0Analysis::Clone() const
{
    auto* copy = new CF0Analysis;
    CopyTo(copy);
    return copy;
}

void CF0Analysis::CreateResults()
{
    auto* results = new CF0AnalysisResults(this);
    results->SetMeasurementType(GetInstance());
    SetResults(results);
}

CBakeChartAnalysis::CBakeChartAnalysis()
{
    InitKind(kType, kDefaultFlags);
}

CBakeChartAnalysis::CBakeChartAnalysis(CVekfile* run)
{
    // The constructor without a run uses the default flags instead; a clone of this analysis still
    // gets these, through CopyTo.
    InitKind(kType, kAllFlags);
    SetVekfile(run);
}

CAnalysis* CBakeChartAnalysis::Clone() const
{
    auto* copy = new CBakeChartAnalysis;
    CopyTo(copy);
    return copy;
}

int CBakeChartAnalysis::CanCalculate()
{
    // An overlay never forms the comparison itself; that is left to the run it is laid over. The
    // order of the tests matters, as IsOverlay needs a run.
    if (GetVekfile() == nullptr || GetVekfile()->IsOverlay() || GetResults() == nullptr)
        return 0;
    // Does more than answer: the results object forms its values across the runs in this call, so
    // asking has an effect on the results.
    return GetResults()->IsApplicable(GetVekfile());
}

// Succeeds even if there is nothing to compare, so that a single run does not count as a failed
// calculation.
int CBakeChartAnalysis::CalculateRunLevel()
{
    return CalculateRunLevelWhereItApplies(*this);
}

void CBakeChartAnalysis::CreateResults()
{
    auto* results = new CBakeChartAnalysisResults(this);
    results->SetMeasurementType(GetInstance());
    SetResults(results);
}

CAreaUnderCurveAnalysis::CAreaUnderCurveAnalysis()
{
    InitKind(kType, kDefaultFlags);
}

CAreaUnderCurveAnalysis::CAreaUnderCurveAnalysis(CVekfile* run)
{
    InitKind(kType, kDefaultFlags);
    SetVekfile(run);
}

CAnalysis* CAreaUnderCurveAnalysis::Clone() const
{
    auto* copy = new CAreaUnderCurveAnalysis;
    CopyTo(copy);
    return copy;
}

// Replaces the present results object, so a pointer obtained from GetResults earlier must not be
// kept across this call.
void CAreaUnderCurveAnalysis::CreateResults()
{
    auto* results = new CAreaUnderCurveAnalysisResults(this);
    results->SetMeasurementType(GetInstance());
    SetResults(results);
}

CEntryExitAnalysis::CEntryExitAnalysis()
{
    InitKind(kType, kDefaultFlags);
}

CEntryExitAnalysis::CEntryExitAnalysis(CVekfile* run)
{
    InitKind(kType, kDefaultFlags);
    SetVekfile(run);
}

CAnalysis* CEntryExitAnalysis::Clone() const
{
    auto* copy = new CEntryExitAnalysis;
    CopyTo(copy);
    return copy;
}

void CEntryExitAnalysis::CreateResults()
{
    auto* results = new CEntryExitAnalysisResults(this);
    // Has to precede any calculation, which is why it is done at creation and not in Calculate.
    results->SetMeasurementType(GetInstance());
    SetResults(results);
}

void CReflowMarquonAnalysis::CreateResults()
{
    auto* results = new CReflowMarquonAnalysisResults(this);
    results->SetMeasurementType(GetInstance());
    SetResults(results);
}

CReflowMarquonAnalysis::CReflowMarquonAnalysis()
{
    InitKind(kType, kDefaultFlags);
}

CReflowMarquonAnalysis::CReflowMarquonAnalysis(CVekfile* run)
{
    InitKind(kType, kDefaultFlags);
    // Calling SetVekfile again later with another run replaces the results object, so outcomes
    // never carry over from one run to the next.
    SetVekfile(run);
}

CAnalysis* CReflowMarquonAnalysis::Clone() const
{
    auto* copy = new CReflowMarquonAnalysis;
    CopyTo(copy);
    return copy;
}

CFurnaceSurveyAnalysis::CFurnaceSurveyAnalysis()
{
    InitKind(kType, kDefaultFlags);
}

CFurnaceSurveyAnalysis::CFurnaceSurveyAnalysis(CVekfile* run)
{
    InitKind(kType, kAllFlags);
    SetVekfile(run);
}

CAnalysis* CFurnaceSurveyAnalysis::Clone() const
{
    auto* copy = new CFurnaceSurveyAnalysis;
    CopyTo(copy);
    return copy;
}

// Answers 0 only without a run or results object. A skipped calculation counts as success, and the
// results object's own answer is not passed on.
int CFurnaceSurveyAnalysis::Calculate()
{
    CVekfile* run = GetVekfile();
    if (!run || !GetResults())
        return 0;
    // During a live run the survey is calculated only if live calculation is switched on.
    // Otherwise the results stay as they were and the answer is still 1.
    if (run->IsRealTimeRun() && !GetLiveCalculation())
        return 1;
    // With no flag bits set there is no quantity to compute, so the results object is not called.
    // The parameters are passed as null, not taken from this analysis.
    if (GetFlags() != 0)
        GetResults()->Calculate(run, GetFlags(), nullptr, 0);
    return 1;
}

int CFurnaceSurveyAnalysis::CanCalculate()
{
    CVekfile* run = GetVekfile();
    // A run whose loggers are shown on separate tabs keeps each logger's
    // survey to itself: the set is not combined.
    if (!run || run->IsOverlay() || run->IsRealTimeRun() || run->IsSeparateLoggerTabs() || !GetResults())
        return 0;
    return GetResults()->IsApplicable(run);
}

// For a live run, an overlay or separate logger tabs this answers 1 with nothing combined, since
// CanCalculate's refusal is not treated as a failure.
int CFurnaceSurveyAnalysis::CalculateRunLevel()
{
    return CalculateRunLevelWhereItApplies(*this);
}

void CFurnaceSurveyAnalysis::CreateResults()
{
    auto* results = new CFurnaceSurveyAnalysisResults(this);
    results->SetMeasurementType(GetInstance());
    SetResults(results);
}

CHumidityAnalysis::CHumidityAnalysis()
{
    InitKind(kType, kDefaultFlags);
    SetInstance(3);
}

CHumidityAnalysis::CHumidityAnalysis(CVekfile* run)
{
    InitKind(kType, kDefaultFlags);
    // Must come before SetVekfile: the results object created there takes the instance as its
    // measurement type and would otherwise get the base class's 0. The alarm test looks up recipe
    // parameters by the same number.
    SetInstance(3);
    SetVekfile(run);
}

CAnalysis* CHumidityAnalysis::Clone() const
{
    auto* copy = new CHumidityAnalysis;
    CopyTo(copy);
    // CopyTo works on CAnalysis, which has no such member, so it is carried over by hand. Without
    // this line the clone could create the other kind of results object.
    copy->m_nWetAndDryBulb = m_nWetAndDryBulb;
    return copy;
}

void CHumidityAnalysis::CreateResults()
{
    // The class is fixed when the object is created. Changing m_nWetAndDryBulb afterwards takes
    // effect at the next CreateResults.
    CAnalysisResults* results = m_nWetAndDryBulb != 0 ? new CWetAndDryBulbHumidityAnalysisResults(this)
                                                      : new CHumidityAnalysisResults(this);
    results->SetMeasurementType(GetInstance());
    SetResults(results);
}

CWaveSolderAnalysis::CWaveSolderAnalysis()
{
    InitKind(kType, kDefaultFlags);
}

CWaveSolderAnalysis::CWaveSolderAnalysis(CVekfile* run)
{
    InitKind(kType, kDefaultFlags);
    SetVekfile(run);
}

CAnalysis* CWaveSolderAnalysis::Clone() const
{
    auto* copy = new CWaveSolderAnalysis;
    CopyTo(copy);
    return copy;
}

int CWaveSolderAnalysis::Calculate()
{
    if (!GetVekfile() || !GetResults())
        return 0;
    // The null zoom and probe index -1 mean the whole run: a window or probe index set on this
    // analysis is not used for this kind.
    return GetResults()->CalculateZoom(GetVekfile(), nullptr, -1, GetFlags(), GetParameters(), 0);
}

// Looks at the recipe's parameters, not at the analysis's own copy. One active alarm in the main
// set or in any of the five sets nested in it is enough.
int CWaveSolderAnalysis::HasActiveAlarms()
{
    // The cast gives null both when the recipe has no parameters for this instance and when they
    // are of another class; either way there are no alarms.
    const auto* parameters =
        dynamic_cast<const CWaveSolderAnalysisParameters*>(GetRecipeParameters(GetVekfile(), kType, GetInstance()));
    if (!parameters)
        return 0;
    // The nested sets are members of the recipe's object and are only pointed to. A set added to
    // the parameters has to be listed here too, or its alarms go unnoticed.
    const CAnalysisParameters* sets[] = {parameters, &parameters->m_firstMaximumMinimum,
                                         &parameters->m_secondMaximumMinimum, &parameters->m_rise,
                                         &parameters->m_slope, &parameters->m_level};
    for (const CAnalysisParameters* set : sets)
        if (set->HasActiveAlarmParameters())
            return 1;
    return 0;
}

void CWaveSolderAnalysis::CreateResults()
{
    auto* results = new CWaveSolderAnalysisResults(this);
    results->SetMeasurementType(GetInstance());
    SetResults(results);
}

CTemperatureDifferenceAnalysis::CTemperatureDifferenceAnalysis()
{
    InitKind(kType, kDefaultFlags);
}

CTemperatureDifferenceAnalysis::CTemperatureDifferenceAnalysis(CVekfile* run)
{
    // Starts with every flag bit set, while the constructor without a run starts from the default
    // flags.
    InitKind(kType, kAllFlags);
    SetVekfile(run);
}

CAnalysis* CTemperatureDifferenceAnalysis::Clone() const
{
    auto* copy = new CTemperatureDifferenceAnalysis;
    CopyTo(copy);
    return copy;
}

void CTemperatureDifferenceAnalysis::CreateResults()
{
    auto* results = new CTemperatureDifferenceAnalysisResults(this);
    results->SetMeasurementType(GetInstance());
    SetResults(results);
}

CRampUpAnalysis::CRampUpAnalysis()
{
    InitKind(kType, kDefaultFlags);
}

CRampUpAnalysis::CRampUpAnalysis(CVekfile* run)
{
    InitKind(kType, kAllFlags);
    SetVekfile(run);
}

CAnalysis* CRampUpAnalysis::Clone() const
{
    auto* copy = new CRampUpAnalysis;
    // The run and the parameters' settings come across, the outcome does not: the clone has to be
    // calculated on its own.
    CopyTo(copy);
    return copy;
}

void CRampUpAnalysis::CreateResults()
{
    auto* results = new CRampUpAnalysisResults(this);
    results->SetMeasurementType(GetInstance());
    SetResults(results);
}

CSolarAnalysis::CSolarAnalysis()
{
    InitKind(kType, kDefaultFlags);
}

CSolarAnalysis::CSolarAnalysis(CVekfile* run)
{
    InitKind(kType, kDefaultFlags);
    SetVekfile(run);
}

CAnalysis* CSolarAnalysis::Clone() const
{
    auto* copy = new CSolarAnalysis;
    CopyTo(copy);
    return copy;
}

void CSolarAnalysis::CreateResults()
{
    auto* results = new CSolarAnalysisResults(this);
    results->SetMeasurementType(GetInstance());
    SetResults(results);
}

// ---------------------------------------------------------------------------
// Kinds with their own alarm tests

namespace {

// Compares the whole id, not single bits: a rule with id 6144 matches neither 2048 nor 4096. Empty
// slots and inactive rules are passed over.
bool HasActiveAlarmWithId(const CAnalysisParameters& parameters, int id)
{
    for (int i = 0; i < parameters.GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* rule = parameters.GetAlarmParameters(i);
        if (rule && rule->IsActive() && rule->GetAlarmId() == id)
            return true;
    }
    return false;
}

}  // namespace

int CF0Analysis::HasActiveAlarms()
{
    // With this type code and no flag bits set, alarms are not looked for at all. The type can
    // differ from the one set at construction because SetType may change it.
    if (GetType() == 24 && GetFlags() == 0)
        return 0;
    return CAnalysis::HasActiveAlarms();
}

int CHumidityAnalysis::HasActiveAlarms()
{
    // Parameters of its own decide alone: if none of their alarms is active the answer is 0, even
    // when the recipe has active ones.
    if (GetParameters())
        return GetParameters()->HasActiveAlarmParameters() ? 1 : 0;
    // Without own parameters, the recipe's sets for humidity, maximum/minimum and time at
    // measurement are tried in turn, all under this analysis's instance, and the first active
    // alarm ends the search.
    for (short type : {kType, CMaximumMinimumAnalysis::kType}) {
        const CAnalysisParameters* recipe = GetRecipeParameters(GetVekfile(), type, GetInstance());
        if (recipe && recipe->HasActiveAlarmParameters())
            return 1;
    }
    const CAnalysisParameters* timeAt =
        GetRecipeParameters(GetVekfile(), CTimeAtMeasurementAnalysis::kType, GetInstance());
    return timeAt && timeAt->HasActiveAlarmParameters() ? 1 : 0;
}

// Which alarms count depends on the type code, because analyses of different types read parts of
// the same parameters object.
int CSolarAnalysis::HasActiveAlarms()
{
    const CAnalysisParameters* own = GetParameters();
    // The recipe is asked under the parameters' type code, not under GetType, so each variant
    // finds the same set.
    if (!own)
        own = GetRecipeParameters(GetVekfile(), CSolarAnalysisParameters::kTypeCode, GetInstance());
    const auto* parameters = dynamic_cast<const CSolarAnalysisParameters*>(own);
    if (!parameters)
        return 0;
    const CMaximumMinimumAnalysisParameters& extremes = parameters->GetMaximumMinimumParameters();
    // This type looks at two ids of the maximum/minimum set and at nothing else, so an active time
    // or slope alarm leaves the answer at 0.
    if (GetType() == kType)
        return HasActiveAlarmWithId(extremes, 2048) || HasActiveAlarmWithId(extremes, 4096) ? 1 : 0;
    const bool batch = GetType() == CSolarAnalysisParameters::kTypeCode;
    // For any other type an active time or slope alarm counts. Ids 1 and 512 of the
    // maximum/minimum set count only for the batch type: with rule 512 as the sole active alarm,
    // that type answers 1 and the rest answer 0.
    return (batch && (HasActiveAlarmWithId(extremes, 1) || HasActiveAlarmWithId(extremes, 512))) ||
                   parameters->GetTimeAtParameters().HasActiveAlarmParameters() ||
                   parameters->GetSlopeParameters().HasActiveAlarmParameters()
               ? 1
               : 0;
}
