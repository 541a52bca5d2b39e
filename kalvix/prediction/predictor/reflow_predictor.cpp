// The reflow predictor: its defaults and entry points, the reflow recipe
// every predicted run carries, the reflow bands and scores, and the process
// window of a predicted run.
#include "kalvix/prediction/predictor/reflow_predictor.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/prediction/nodes/node_holder.h"
#include "kalvix/prediction/predictor/prediction_tolerances.h"
#include "kalvix/prediction/predictor/prediction_worker.h"
#include "kalvix/prediction/product/noded_pcb.h"

namespace
{
constexpr double kReflowKelvin = 273.15;

// Whether a value of a kelvin trace lies within 10 to 450 degC.
bool IsUsableKelvin(double v)
{
    return v < kUnsetNoReading && v >= 283.15 && v <= 723.15;
}

// Builds a band that reaches equally far to both sides of the target. The caller takes over the
// new object; CreateDefaultTolerances puts it into m_tolerances.
CPredictionTolerances* MakeReflowBand(double target, double tolerance, double weight, double step)
{
    auto* band = new CPredictionTolerances;
    band->SetTarget(target);
    band->SetMaximum(target + tolerance);
    band->SetMinimum(target - tolerance);
    band->SetMatchTolerance(0.5);
    band->SetWeight(weight);
    band->SetWideningStep(step);
    return band;
}
}  // namespace

CReflowPredictor::CReflowPredictor()
{
    // Holds until SetSingleRecipe receives a reflow recipe, whose own reflow temperature then
    // replaces it.
    m_liquidusTemperature = CDegreesC(183.0, 1);
}

CReflowPredictor::~CReflowPredictor()
{
    // The thread is stopped before anything is deleted, so that it cannot go on working with a
    // predictor that is being taken apart.
    StopPredictionThreadOf(this);
    delete m_measuredRun;
    delete m_recipeTemplate;
}

// Takes ownership: the previous run is deleted here, the last one by the destructor. Setting the
// same pointer again keeps it alive, and null just drops the old run.
void CReflowPredictor::SetMeasuredRun(CVekfile* run)
{
    if (run != m_measuredRun)
        delete m_measuredRun;
    m_measuredRun = run;
}

// Takes ownership in the same way. After a null, AttachReflowRecipe creates a default template at
// its next use.
void CReflowPredictor::SetRecipeTemplate(CReflowRecipe* recipe)
{
    if (recipe != m_recipeTemplate)
        delete m_recipeTemplate;
    m_recipeTemplate = recipe;
}

int CReflowPredictor::PredictStraight()
{
    const int result = CPredictor::PredictStraight();
    if (result && m_predictedRun)
        AttachReflowRecipe(m_predictedRun);
    return result;
}

// Expects kelvin values, and a single reading out of range rejects the whole trace.
// HasUsableProbes is the looser test and takes degrees Celsius.
BOOL CReflowPredictor::IsValidProfile(const CProbeResult* probe) const
{
    const CMeasurements* values = probe ? probe->GetMeasurements() : nullptr;
    if (!values)
        return FALSE;
    for (int i = 0; i < values->GetCount(); ++i)
        if (!IsUsableKelvin(values->GetValue(i)))
            return FALSE;
    return TRUE;
}

BOOL CReflowPredictor::IsProductUsable(const CNodedProduct* product) const
{
    const auto* board = dynamic_cast<const CNodedPcb*>(product);
    return CPredictor::IsProductUsable(product) && board && board->GetNodeHolder() ? TRUE : FALSE;
}

CVekfile* CReflowPredictor::PredictRecipe(int index)
{
    CVekfile* run = CPredictor::PredictRecipe(index);
    // Accepts a null run, so a failed prediction passes through as null.
    AttachReflowRecipe(run);
    return run;
}

CVekfile* CReflowPredictor::PredictBoardMap(int index)
{
    // Has to come before the base call, which makes the map. The block size is changed on the
    // product's own node holder and is not put back afterwards.
    if (auto* board = dynamic_cast<CNodedPcb*>(m_product); board && board->GetNodeHolder())
        board->GetNodeHolder()->SetDisplayBlockSize(1);
    return CPredictor::PredictBoardMap(index);
}

// A reflow board is mapped node by node.
CVekfile* CReflowPredictor::MakeBoardMap(int index)
{
    if (auto* board = dynamic_cast<CNodedPcb*>(m_product); board && board->GetNodeHolder())
        board->GetNodeHolder()->SetDisplayBlockSize(1);
    CVekfile* run = CPredictor::MakeBoardMap(index);
    AttachReflowRecipe(run);
    return run;
}

void CReflowPredictor::SetSingleRecipe(CRecipe* recipe)
{
    CPredictor::SetSingleRecipe(recipe);
    // A null or a recipe of another type leaves the liquidus temperature as it was.
    // CreateDefaultTolerances measures with this temperature, so bands built earlier do not follow
    // a later change.
    if (const auto* reflow = dynamic_cast<const CReflowRecipe*>(recipe))
        m_liquidusTemperature = reflow->GetReflowTemperature();
}

// Gives the caller a new recipe that is a CReflowRecipe even when the source is not. From such a
// source only line speed, oven settings and rating are taken over; the reflow temperature comes
// from the predictor.
CRecipe* CReflowPredictor::CloneRecipe(const CRecipe* recipe) const
{
    if (!recipe)
        return nullptr;
    if (dynamic_cast<const CReflowRecipe*>(recipe))
        return recipe->Clone();
    auto* copy = new CReflowRecipe;
    copy->SetLineSpeed(recipe->GetLineSpeed());
    copy->SetOvenSettings(recipe->GetOvenSettings());
    copy->SetPredictionRating(recipe->GetPredictionRating());
    copy->SetReflowTemperature(m_liquidusTemperature);
    return copy;
}

// Replaces the run's recipe by a clone of the template that carries the run's own speed, oven
// settings, oven start and rating. A run without a process file or recipe stays unchanged.
void CReflowPredictor::AttachReflowRecipe(CVekfile* run)
{
    if (!run)
        return;
    if (!m_recipeTemplate)
        m_recipeTemplate = new CReflowRecipe;
    CProcessFile* file = run->GetProcessFile();
    const CRecipe* own = file ? file->GetRecipe() : nullptr;
    if (!own)
        return;
    auto* recipe = static_cast<CReflowRecipe*>(m_recipeTemplate->Clone());
    recipe->SetLineSpeed(own->GetLineSpeed());
    recipe->SetOvenSettings(own->GetOvenSettings());
    recipe->SetOvenStart(own->GetOvenStart());
    recipe->SetPredictionRating(own->GetPredictionRating());
    // In the other search modes the clone keeps the reflow temperature of the template.
    if (m_searchMode == 0)
        recipe->SetReflowTemperature(m_liquidusTemperature);
    // The old recipe may be released here, so everything needed from own is read above. The
    // ownership flag passed in still describes the old recipe, which is why it is set for the
    // clone only afterwards.
    file->SetRecipe(recipe, file->OwnsRecipe());
    file->SetOwnsRecipe(1);
    if (recipe->GetAnalysisParametersCount() == 0)
        recipe->CreateDefaultAnalyses();
    // Added only when missing, so a template that already has this analysis does not end up with
    // two.
    if (!recipe->FindAnalysisParameters(12, 0))
        if (CAnalysisParameters* area = recipe->CreateAnalysisParameters(12))
            recipe->AddAnalysisParameters(area);
}

// Appends the band for time above liquidus and then the one for the peak behind those of the base
// class. GetProbeToleranceScore finds them by position, so this order must stay. A false return
// can leave the bands added so far in the list.
bool CReflowPredictor::CreateDefaultTolerances()
{
    if (!CPredictor::CreateDefaultTolerances())
        return false;
    const CProbeResult* ideal = m_idealProfile ? m_idealProfile->GetIdealTrace() : nullptr;
    double seconds = 0;
    int first = -1;
    int last = -1;
    if (!GetTimeAbove(ideal, m_liquidusTemperature.GetCelsius(), &seconds, &first, &last))
        return false;
    m_tolerances.push_back(MakeReflowBand(seconds, m_timeAboveLiquidusTolerance, 24, 10));
    double peak = 0;
    int index = -1;
    if (!FindPeak(ideal, &peak, &index))
        return false;
    m_tolerances.push_back(MakeReflowBand(peak, m_peakTolerance, 16, 5));
    return true;
}

double CReflowPredictor::GetRecipeShapeBonus(const CRecipe* recipe) const
{
    if (!recipe || !m_idealProfile || !m_idealProfile->GetIdealTrace() || !m_oven)
        return 0;
    const int zones = m_oven->GetZoneCount();
    // With two zones or fewer the bonus is given without checking neighbouring zones.
    if (zones - 1 <= 1)
        return 20;
    return CheckAdjacentZones(const_cast<CRecipe*>(recipe), FALSE) ? 20 : 0;
}

// Adds the two reflow bands and the shape bonus to the base score. The kelvin flag tells the unit
// of the trace: a liquidus of 183 degC is looked for at 456.15 in a kelvin trace.
double CReflowPredictor::GetProbeToleranceScore(const CProbeResult* probe, const CRecipe* recipe, double scale,
                                                BOOL kelvin) const
{
    double score = CPredictor::GetProbeToleranceScore(probe, recipe, scale, kelvin);
    const CCharacterizedOven* oven = GetCharacterizedOven();
    const int n = oven ? oven->GetMetaZoneCount() : 0;
    const double offset = kelvin ? kReflowKelvin : 0.0;
    double seconds = 0;
    int first = -1;
    int last = -1;
    // A trace for which no time above liquidus is found is still scored, as 0 seconds.
    if (!GetTimeAbove(probe, m_liquidusTemperature.GetCelsius() + offset, &seconds, &first, &last))
        seconds = 0;
    // The reflow bands follow two bands per meta zone: with 7 meta zones they are at 14 and 15.
    if (const CPredictionTolerances* band = GetPredictionTolerance(2 * n))
        score += band->Score(seconds, scale);
    double peak = 0;
    int index = -1;
    if (FindPeak(probe, &peak, &index))
    {
        if (const CPredictionTolerances* band = GetPredictionTolerance(2 * n + 1))
            score += band->Score(peak - offset, 1.0);
        score += GetRecipeShapeBonus(recipe);
    }
    return score;
}

double CReflowPredictor::GetToleranceScore(CVekfile* run, const CRecipe* recipe, double scale, BOOL kelvin) const
{
    if (!run || !recipe)
        return 0;
    const CProbeResult* average = run->GetProbeResult(1);
    const double p = average ? GetProbeToleranceScore(average, recipe, scale, kelvin) : 0.0;
    const int v = CountProcessWindowViolations(run, kelvin);
    // Six checks without a violation are worth 100 points, and the result is the mean of that and
    // the band score p. One violation and p = 70 give (83.33 + 70) / 2, about 76.7.
    return ((6 - v) * 16.666667 + p) * 0.5;
}

// Checks time above liquidus and peak for probe results 0 to 2, so the count is at most 6, the
// number GetToleranceScore subtracts from. A missing probe adds nothing, and values exactly on a
// limit pass.
int CReflowPredictor::CountProcessWindowViolations(CVekfile* run, BOOL kelvin) const
{
    if (!run)
        return 0;
    const double offset = kelvin ? kReflowKelvin : 0.0;
    // The limits are held in milliseconds, while GetTimeAbove reports seconds.
    const double minimumTal = m_minimumTimeAboveLiquidus.GetMillisecondsAsDouble() / 1000.0;
    const double maximumTal = m_maximumTimeAboveLiquidus.GetMillisecondsAsDouble() / 1000.0;
    const double minimumPeak = m_minimumPeakTemperature.GetCelsius() + offset;
    const double maximumPeak = m_maximumPeakTemperature.GetCelsius() + offset;
    int count = 0;
    for (int p = 0; p < 3; ++p)
    {
        const CProbeResult* probe = run->GetProbeResult(p);
        if (!probe)
            continue;
        double seconds = 0;
        int first = -1;
        int last = -1;
        if (!GetTimeAbove(probe, m_liquidusTemperature.GetCelsius() + offset, &seconds, &first, &last))
            seconds = 0;
        if (seconds > maximumTal || seconds < minimumTal)
            ++count;
        double peak = 0;
        int index = -1;
        // A trace without a peak is judged as 0, which counts as a violation whenever the minimum
        // is above 0.
        if (!FindPeak(probe, &peak, &index))
            peak = 0;
        if (peak > maximumPeak || peak < minimumPeak)
            ++count;
    }
    return count;
}

// Every probe needs at least ten usable readings, not necessarily in a row; counting stops at the
// tenth. A probe without measurements stays at 0 and fails the whole run.
BOOL CReflowPredictor::HasUsableProbes(const CVekfile* run)
{
    if (!run || run->GetProbeCount() == 0)
        return FALSE;
    for (int p = 0; p < run->GetProbeCount(); ++p)
    {
        const CProbeResult* probe = run->GetProbeResult(p);
        const CMeasurements* values = probe ? probe->GetMeasurements() : nullptr;
        int usable = 0;
        for (int i = 0; values && i < values->GetCount() && usable < 10; ++i)
            if (IsUsableKelvin(values->GetValue(i) + kReflowKelvin))
                ++usable;
        if (usable < 10)
            return FALSE;
    }
    return TRUE;
}
