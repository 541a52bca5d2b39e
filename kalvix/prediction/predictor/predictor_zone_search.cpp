// The zone-correction search: from the oven's characterisation recipe the
// zone set-points are corrected iteration by iteration until the board's
// simulated profile meets the ideal profile's zone bands; every acceptable
// recipe met on the way is a result. Also its refinements (matching the
// peak and the time above liquidus, correcting meta zones) and the scoring
// of given recipes. Traces of simulations are in kelvin.
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/prediction_tolerances.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/product/noded_pcb.h"

#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Subtracted from simulated temperatures before they are compared with the ideal profile and the
// bands, which are in Celsius.
constexpr double kSearchKelvin = 273.15;

// The search's own set-point array.
struct SSetPoints
{
    // The array is a working copy: changes reach the recipe just when Write is called, and
    // whatever else changes the recipe makes a new Read necessary.
    std::unique_ptr<double[]> values;
    int count = 0;

    void Read(const CRecipe* recipe) { values = CPredictor::ReadSetPoints(recipe, &count); }
    void Write(CRecipe* recipe) const
    {
        // Without an array the recipe stays as it is.
        if (values)
            CPredictor::WriteSetPoints(recipe, values.get(), count);
    }
};

// The working recipe of a pass: the characterisation recipe without its
// texts at the predictor's line speed.
void ResetWorkingRecipe(CRecipe* working, const CRecipe& start, double speed)
{
    working->CopyFrom(start);
    working->ClearTexts();
    // The copy has replaced the line speed as well, so the predictor's speed is set after it. A
    // recipe without any speed needs an entry added, as there is no first one to change.
    if (working->GetLineSpeed().GetSpeedCount() == 0)
        working->GetLineSpeed().AddSpeed(speed);
    else
        working->GetLineSpeed().SetFirstSpeed(speed);
}
}  // namespace

bool CPredictor::PrepareIdealProfile()
{
    CCharacterizedOven* oven = GetCharacterizedOven();
    CDegreesC start;
    // The start temperature changes just when the oven's sensor supplies one.
    if (oven && oven->GetSensorStartTemperature(&start))
        m_startTemperature = start;
    if (oven && m_idealProfile) {
        m_idealProfile->FitToOven(oven, m_matchTargetToOven, m_moveInvalidTargetPeak, 1);
        oven->FitCurveToOvenLength(m_idealProfile);
    }
    // The bands come last because their targets are read from the profile as fitted above. The
    // result is false without an oven, an ideal trace or a peak zone.
    return CreateDefaultTolerances();
}

// Moves one entry of the working array by d as far as the zone's limits allow. False also covers a
// missing array and an index outside it, so callers can treat it as "this zone cannot move".
bool CPredictor::AdjustSetPoint(double* setPoints, int count, int zone, double d) const
{
    if (!setPoints || zone < 0 || zone >= count)
        return false;
    return AddWithinZoneLimits(zone, setPoints[zone], d) != FALSE;
}

// Chooses which of the two zones at a meta zone's end to correct, so that the correction brings
// their set points closer together. With 180 and 200, an error of +8 picks the second zone to be
// cooled and -8 the first to be heated. Equal set points give the second zone for a positive error
// and the first otherwise.
int CPredictor::GetCorrectionZone(int metaZone, const CRecipe* recipe, double error) const
{
    CDegreesC t1;
    CDegreesC t2;
    if (!recipe || !GetSetPoint(recipe, metaZone + 1, &t1) || !GetSetPoint(recipe, metaZone + 2, &t2))
        return -1;
    const bool firstHotter = t1.GetCelsius() > t2.GetCelsius();
    if (error > 0)
        return firstHotter ? metaZone + 1 : metaZone + 2;
    return firstHotter ? metaZone + 2 : metaZone + 1;
}

namespace
{
// The nearest heated inner zone before (step -1) or after (step 1) zone z.
int NextHeatedZone(const COven* oven, int z, int step)
{
    // The first and the last oven zone are left out: with 10 zones the search stays within 1 to 8.
    // A missing oven or no heated zone in that direction gives -1.
    for (int k = z + step; oven && k >= 1 && k <= oven->GetZoneCount() - 2; k += step)
        if (oven->IsZoneHeated(k))
            return k;
    return -1;
}

// Uses the same range as NextHeatedZone, so a zone found there also passes this test.
bool IsHeatedInnerZone(const COven* oven, int z)
{
    return oven && z >= 1 && z <= oven->GetZoneCount() - 2 && oven->IsZoneHeated(z);
}
}  // namespace

// Finds the heated zones that act on the start and the end of the time above the threshold. The
// first is needed for success; the second may be -1 with a result of true, so callers must test
// it.
bool CPredictor::GetTalZones(const CProbeResult* probe, double threshold, int* first, int* second) const
{
    *first = *second = -1;
    const CCharacterizedOven* oven = GetCharacterizedOven();
    const CProbeResult* ideal = m_idealProfile ? m_idealProfile->GetIdealTrace() : nullptr;
    double idealPeak = 0;
    int idealIndex = -1;
    double peak = 0;
    int peakIndex = -1;
    double seconds = 0;
    int a = -1;
    int b = -1;
    if (!probe || threshold >= kNotSet || !oven || !ideal || !FindPeak(ideal, &idealPeak, &idealIndex) ||
        !FindPeak(probe, &peak, &peakIndex) || !GetTimeAbove(probe, threshold, &seconds, &a, &b))
        return false;
    const int d = idealIndex - peakIndex;
    // Without a start sample both ends are placed at the ideal peak.
    if (a < 0)
        a = b = idealIndex;
    else
    {
        a -= d;
        b -= d;
    }
    // When the peak lies in a zone that cannot be heated, the nearest heated zone before it takes
    // its part.
    int pz = GetPeakZone(probe);
    if (!IsHeatedInnerZone(oven, pz))
        pz = NextHeatedZone(oven, pz, -1);
    if (pz < 0)
        return false;
    if (!oven->FindZoneAtSample(a, first, 0))
    {
        *first = -1;
        return false;
    }
    if (!oven->FindZoneAtSample(b, second, 0))
    {
        *second = -1;
        return false;
    }
    // The first zone looks forward and the second backward for a heated one, so both move inwards
    // from the ends.
    if (!IsHeatedInnerZone(oven, *first) && (*first = NextHeatedZone(oven, *first, 1)) < 0)
        return false;
    // The peak zone is kept out of the pair where possible, since changing it would shift the peak
    // as well. The first zone gives way to an earlier heated one if there is one; the second is
    // dropped.
    if (*first == pz && NextHeatedZone(oven, pz, -1) >= 0)
        *first = NextHeatedZone(oven, pz, -1);
    if (!IsHeatedInnerZone(oven, *second) && (*second = NextHeatedZone(oven, *second, -1)) < 0)
        return false;
    if (*second == pz)
        *second = -1;
    return true;
}

// Repeats simulation and correction of the peak zone until the peak of this node meets the ideal
// one. The recipe is changed in place and keeps its last set points even when the result is false.
// The score is set just on success.
bool CPredictor::MatchPeak(CRecipe* recipe, int column, int row, double* score)
{
    *score = 0;
    const CProbeResult* ideal = m_idealProfile ? m_idealProfile->GetIdealTrace() : nullptr;
    double idealPeak = 0;
    int index = -1;
    if (!recipe || !ideal || !FindPeak(ideal, &idealPeak, &index))
        return false;
    int z = GetPeakZone(ideal);
    if (!IsHeatedInnerZone(m_oven, z))
        z = NextHeatedZone(m_oven, z, -1);
    if (z < 0)
        return false;
    SSetPoints p;
    p.Read(recipe);
    // With this start value the first round cannot count as stalled.
    double previous = DBL_MAX;
    for (;;)
    {
        if (IsStopRequested())
            return false;
        std::unique_ptr<CVekfile> run(
            SimulateProfile(recipe, {.points = ESimulatedPoints::OneNode, .row = row, .column = column}));
        const CProbeResult* trace = run ? run->GetProbeResult(0) : nullptr;
        double peak = 0;
        if (!trace || !FindPeak(trace, &peak, &index))
            return false;
        // The trace is in kelvin and the ideal peak in Celsius: 518.15 against 240 gives an error
        // of 5, and the set point goes down by 5.
        const double e = peak - kSearchKelvin - idealPeak;
        const bool matched = std::fabs(e) < m_peakMatchTolerance;
        // An error that grows or stays the same ends the loop. The second case covers a set point
        // held at its limit, where each further simulation would give the same peak.
        const bool stalled =
            !matched && (std::fabs(e) > previous || std::fabs(std::fabs(e) - previous) <= 1e-9);
        if (!matched && !stalled)
            AdjustSetPoint(p.values.get(), p.count, z, -e);
        previous = std::fabs(e);
        p.Write(recipe);
        if (stalled)
            return false;
        if (matched)
        {
            if (!IsValidProfile(trace))
                return false;
            *score = GetProbeToleranceScore(trace, recipe, 1, TRUE);
            return true;
        }
    }
}

// Brings the time above liquidus of one node to the ideal one by moving the zones around the peak
// in steps of one degree. Like MatchPeak it works on the recipe itself, which stays changed after
// a failure.
bool CPredictor::MatchTimeAboveLiquidus(CRecipe* recipe, int column, int row, double* score)
{
    *score = 0;
    const CProbeResult* ideal = m_idealProfile ? m_idealProfile->GetIdealTrace() : nullptr;
    double target = 0;
    int a = -1;
    int b = -1;
    if (!recipe || !ideal || !GetTimeAbove(ideal, m_liquidusTemperature.GetCelsius(), &target, &a, &b))
        return false;
    // The zones are chosen and the time measured at the same liquidus.
    const double threshold = m_liquidusTemperature.GetCelsius() + kSearchKelvin;
    SSetPoints p;
    p.Read(recipe);
    double previous = DBL_MAX;
    int stall = 0;
    bool fixed = false;
    int zA = -1;
    int zB = -1;
    while (!IsStopRequested())
    {
        std::unique_ptr<CVekfile> run(
            SimulateProfile(recipe, {.points = ESimulatedPoints::OneNode, .row = row, .column = column}));
        const CProbeResult* trace = run ? run->GetProbeResult(0) : nullptr;
        // The zones are chosen anew from each trace until the stall handling below has moved them
        // outwards. From then on they are fixed, or the next round would undo the move.
        if (!trace || (!fixed && !GetTalZones(trace, threshold, &zA, &zB)))
            return false;
        double t = 0;
        if (!GetTimeAbove(trace, threshold, &t, &a, &b))
            return false;
        const double e = t - target;
        bool done = std::fabs(e) < m_peakMatchTolerance;
        // A growing error ends the search at once. An unchanged one is counted instead, because a
        // single degree may be too little to change the measured time.
        bool stop = !done && std::fabs(e) > previous;
        if (!done && !stop)
        {
            if (std::fabs(std::fabs(e) - previous) <= 1e-9)
            {
                // Three unchanged rounds are let pass; the fourth moves the pair outwards to the
                // next heated zones. The counter stays up until the error changes, so each further
                // unchanged round moves them again, until no zone is left before the peak.
                if (stall > 2)
                {
                    zA = NextHeatedZone(m_oven, zA, -1);
                    if (zB >= 0)
                        zB = NextHeatedZone(m_oven, zB, 1);
                    fixed = true;
                    stop = zA < 0;
                }
                else
                    ++stall;
            }
            else
                stall = 0;
            if (!stop)
            {
                // Too long a time lowers the set points, too short a time raises them.
                const double step = e > 0 ? -1.0 : 1.0;
                bool taken = AdjustSetPoint(p.values.get(), p.count, zA, step);
                const int before = NextHeatedZone(m_oven, zA, -1);
                if (before >= 0)
                    taken = AdjustSetPoint(p.values.get(), p.count, before, step);
                if (zB >= 0)
                {
                    taken = AdjustSetPoint(p.values.get(), p.count, zB, step);
                    const int after = NextHeatedZone(m_oven, zB, 1);
                    if (after >= 0)
                        taken = AdjustSetPoint(p.values.get(), p.count, after, step);
                }
                // When the last zone tried cannot move any more, the search settles for what it
                // has reached, and the recipe is still checked and rated below.
                done = !taken;
            }
        }
        previous = std::fabs(e);
        p.Write(recipe);
        if (done)
        {
            if (!IsValidProfile(trace))
                return false;
            *score = GetProbeToleranceScore(trace, recipe, 1, TRUE);
            return true;
        }
        if (stop)
            return false;
    }
    return false;
}

// Takes the first recipe of the list and removes the larger errors at the meta zone ends one zone
// at a time. Improved recipes are added as results.
void CPredictor::CorrectRecipes(const std::vector<CRecipe*>& list, int column, int row)
{
    const CCharacterizedOven* oven = GetCharacterizedOven();
    const CProbeResult* ideal = m_idealProfile ? m_idealProfile->GetIdealTrace() : nullptr;
    if (!oven || !ideal || list.empty() || !list.front() || oven->GetHeatedZoneCount() <= 2)
        return;
    const int pz = GetPeakMetaZone(ideal);
    if (pz < 0)
        return;
    // The work is done on a clone because the list may be m_recipes itself, which addCopy changes.
    // The list must not be read again after this point.
    std::unique_ptr<CRecipe> working(list.front()->Clone());
    SSetPoints p;
    p.Read(working.get());
    // Simulates the working recipe as it stands at the time of the call. Null means a stop request
    // or a failed simulation, and the caller owns the run.
    auto simulate = [&]() -> CVekfile* {
        if (IsStopRequested())
            return nullptr;
        return SimulateProfile(working.get(), 1, row, column, nullptr, FALSE, nullptr, nullptr, FALSE);
    };
    // A copy goes to the results, so the working recipe can be changed further without touching
    // them.
    auto addCopy = [&](double score) {
        CRecipe* copy = CloneRecipe(working.get());
        copy->SetPredictionRating(score);
        AddRecipe(copy, TRUE);
    };
    std::unique_ptr<CVekfile> run(simulate());
    if (!run)
        return;
    bool changed = false;
    for (int m = 0; m < oven->GetMetaZoneCount(); ++m)
    {
        const CPredictionTolerances* band = GetPredictionTolerance(2 * m);
        if (!band)
            return;
        const double e = GetMetaZoneEndTemperature(run->GetProbeResult(0), m) - kSearchKelvin - band->GetTarget();
        const int g = GetCorrectionZone(m, working.get(), e);
        // Errors up to 5 degrees are left alone here, as are zones without heating.
        if (g == -1 || std::fabs(e) <= 5 || !oven->IsZoneHeated(g))
            continue;
        changed = true;
        // The two zones at the end of the peak meta zone set the peak, so MatchPeak handles them
        // instead of the loop below.
        if (g == pz + 1 || g == pz + 2)
        {
            double score = 0;
            if (MatchPeak(working.get(), column, row, &score))
                addCopy(score);
            // MatchPeak wrote to the recipe directly. Without this read the next Write would put
            // the old set points back.
            p.Read(working.get());
            continue;
        }
        double c = 0;
        // The limit ends a correction that neither settles nor meets one of the tests below.
        for (int i = 0; i < 500; ++i)
        {
            run.reset(simulate());
            if (!run)
                return;
            const double e2 =
                GetMetaZoneEndTemperature(run->GetProbeResult(0), m) - kSearchKelvin - band->GetTarget();
            if (std::fabs(e2) <= 0.5)
                break;
            // Gives up when a correction in the same direction has changed the error by less than
            // a twenty-fifth. After a correction of -10 an error of 9.8 remains: 10 / 25 = 0.4 is
            // more than the gain of 0.2.
            if (c != 0 && (c > 0) == (-e2 > 0) && std::fabs(c) / 25 > std::fabs(std::fabs(c) - std::fabs(e2)))
                break;
            c = -e2;
            if (!AdjustSetPoint(p.values.get(), p.count, g, -e2))
                break;
            p.Write(working.get());
        }
    }
    if (changed && IsValidProfile(run->GetProbeResult(0)))
    {
        Trace("Corrected Recipe");
        addCopy(GetProbeToleranceScore(run->GetProbeResult(0), working.get(), 1, TRUE));
    }
    const int z = GetPeakZone(ideal);
    // SplitPeakStep works on the array, so the recipe has to be written and simulated again before
    // it can be rated.
    if (p.values && SplitPeakStep(z, p.values.get(), p.count))
    {
        p.Write(working.get());
        run.reset(simulate());
        if (!run)
            return;
        Trace("Corrected Recipe after difference correction");
        addCopy(GetProbeToleranceScore(run->GetProbeResult(0), working.get(), 1, TRUE));
    }
}

// Builds the first guess: each oven zone behind the first gets the ideal temperature at the exit
// of its meta zone, with meta zone i belonging to oven zone i + 1. An oven must be present.
void CPredictor::PrepareCorrectionRecipe(CRecipe* working, const CRecipe& characterisation,
                                         const CProbeResult* ideal)
{
    const CCharacterizedOven* oven = GetCharacterizedOven();
    ResetWorkingRecipe(working, characterisation, m_lineSpeed);
    const int d = oven->GetMetaZoneCount();
    for (int i = 0; i < d; ++i)
        SetZoneSetPoint(working, i + 1, CDegreesC(GetZoneEndTemperature(ideal, i), 1));
    // The last inner zone, index 8 of 10 zones, is set separately: to the exit temperature of the
    // last meta zone if it is heated, otherwise to the start temperature.
    const int f = oven->GetZoneCount() - 2;
    if (f >= 1)
        SetZoneSetPoint(working, f,
                        oven->IsZoneHeated(f) ? CDegreesC(GetZoneEndTemperature(ideal, d - 1), 1) : m_startTemperature);
    SSetPoints clamp;
    clamp.Read(working);
    for (int k = 0; k < clamp.count; ++k)
    {
        double low = 0;
        double high = 0;
        // Ideal temperatures may lie outside what a zone can be set to. With limits 60 and 300, a
        // value of 350 becomes 300; a zone without limits keeps its value.
        if (GetZoneLimits(k, &low, &high))
            clamp.values[k] = std::min(std::max(clamp.values[k], low), high);
    }
    clamp.Write(working);
}

// Gives the board nodes to search as (column, row) pairs, the average probe before the lightest.
// The search works through them in this order. The caller must have made sure that there is a
// board.
std::vector<std::pair<int, int>> CPredictor::CorrectionSearchNodes()
{
    int lightest = -1;
    int average = -1;
    int heaviest = -1;
    std::vector<std::pair<int, int>> nodes;
    if (GetRepresentativeProbes(&lightest, &average, &heaviest))
        for (int probe : {average, lightest})
        {
            int row = 0;
            int column = 0;
            // GetProbeNode takes the row first, while the pair holds the column first.
            if (m_product->GetProbeNode(probe, row, column))
                nodes.emplace_back(column, row);
        }
    if (!nodes.empty() && average >= 0)
        MarkProbe(nodes.front().first, nodes.front().second);
    return nodes;
}

// Does one round of the search: compares the trace with each zone's exit band and moves the set
// points against the error. The caller must set both flags to true beforehand, as they are just
// cleared here. The corrections and adjustable marks carry over between rounds. False means that a
// band or set point is missing and ends the whole search.
bool CPredictor::CorrectZoneSetPoints(const CProbeResult* trace, const CRecipe* characterisation, int pass, int j,
                                      double* values, int count, std::vector<double>& corrections,
                                      std::vector<int>& adjustable, bool* allWithin, bool* converged)
{
    const CCharacterizedOven* oven = GetCharacterizedOven();
    const int d = oven->GetMetaZoneCount();
    for (int m = 0; m < d; ++m)
    {
        const int k = m + 1;
        const CPredictionTolerances* band = GetPredictionTolerance(2 * m + 1);
        if (!band || k >= count)
            return false;
        const double value = GetZoneEndTemperature(trace, m) - kSearchKelvin;
        const double e = value - band->GetTarget();
        double& c = corrections[static_cast<std::size_t>(k)];
        int& a = adjustable[static_cast<std::size_t>(k)];
        if (a && oven->IsZoneHeated(k))
        {
            if (std::fabs(e) >= m_peakMatchTolerance)
            {
                if (!band->IsWithinLimits(value))
                    *allWithin = false;
                if (c != 0)
                {
                    // In pass 0 this stall test holds for every zone. In pass 1 it is held back to
                    // zones after the first whose last correction was already small, so the others
                    // go on being corrected.
                    const bool stallTest =
                        pass == 0 || (pass == 1 && m > 0 && std::fabs(c) <= m_peakMatchTolerance);
                    // After a correction of -10 an error of 9.8 is hardly better: the gain of 0.2
                    // is below 10 / 25 = 0.4. The zone is then frozen for the following rounds.
                    if ((c > 0) == (-e > 0) && stallTest &&
                        std::fabs(std::fabs(c) - std::fabs(e)) < std::fabs(c) / 25)
                        a = 0;
                }
                // Past the iteration limit every zone still out of tolerance is frozen, which lets
                // the round converge. A limit of 0 means none.
                if (m_recipeSearchIterations > 0 && j > m_recipeSearchIterations)
                    a = 0;
                // Convergence waits just for zones that really moved. A frozen zone or one at its
                // limit does not hold it up.
                if (a && AdjustSetPoint(values, count, k, -e))
                {
                    c = -e;
                    *converged = false;
                }
            }
        }
        else if (a)
        {
            CDegreesC fixed;
            if (!GetSetPoint(characterisation, k, &fixed))
                return false;
            // A zone without heating takes its set point from the characterisation recipe, not
            // from the first guess.
            values[k] = fixed.GetCelsius();
        }
        // Oven zone d + 1 has no meta zone of its own, so it is corrected by the end temperature
        // of the last one. The test against count - 1 keeps the last array entry out.
        if (m == d - 1 && oven->IsZoneHeated(d + 1) && d + 1 < count - 1)
        {
            const CPredictionTolerances* meta = GetPredictionTolerance(2 * m);
            if (!meta)
                return false;
            const double metaValue = GetMetaZoneEndTemperature(trace, m) - kSearchKelvin;
            const double e2 = metaValue - meta->GetTarget();
            if (std::fabs(e2) >= m_peakMatchTolerance)
            {
                if (!meta->IsWithinLimits(metaValue))
                    *allWithin = false;
                if (AdjustSetPoint(values, count, d + 1, -e2))
                    *converged = false;
            }
        }
    }
    return true;
}

void CPredictor::KeepConvergedRecipe(CRecipe* working, const CProbeResult* trace, int pass, int column, int row)
{
    // The acceptable recipes met on the way join the results as clones, and then the originals are
    // deleted, so no recipe is owned twice.
    AppendClones(m_recipes, m_scoredRecipes);
    DeleteRecipeList(m_scoredRecipes);
    CRecipe* result = CloneRecipe(working);
    result->SetPredictionRating(GetProbeToleranceScore(trace, working, 1, TRUE));
    AddRecipe(result, TRUE);
    // The later passes add just the converged recipe, without the matched variants.
    if (pass >= 2)
        return;
    double score = 0;
    // The score is captured by reference, so each copy gets the rating of the match made just
    // before.
    auto addMatched = [&]() {
        CRecipe* copy = CloneRecipe(working);
        copy->SetPredictionRating(score);
        AddRecipe(copy, TRUE);
    };
    // The three matches build on each other, since each one changes the working recipe, also when
    // it fails.
    if (MatchPeak(working, column, row, &score))
        addMatched();
    if (MatchTimeAboveLiquidus(working, column, row, &score))
    {
        addMatched();
        // Matching the time above liquidus can shift the peak, so the peak is matched once more.
        if (MatchPeak(working, column, row, &score))
            addMatched();
    }
}

// Runs up to four passes for each search node, then sorts, fine-tunes and rounds the results.
// Returns 0 when the preparation fails or a stop is requested, otherwise 1.
int CPredictor::RunZoneCorrectionSearch()
{
    m_searchMode = 0;
    DeleteRecipeList(m_candidateRecipes);
    DeleteRecipeList(m_scoredRecipes);
    DeleteRecipeList(m_recipes);
    if (!PrepareIdealProfile())
        return 0;
    CCharacterizedOven* oven = GetCharacterizedOven();
    // PrepareIdealProfile returns true just with an oven and an ideal trace, so neither pointer
    // needs a test here.
    const CProbeResult* ideal = m_idealProfile->GetIdealTrace();
    const CVekfile* characterisation = oven->GetArtefactRun(0);
    const CRecipe* w0 = characterisation ? characterisation->GetRecipe() : nullptr;
    int step = 1;
    if (w0 && m_product)
    {
        auto working = std::make_unique<CRecipe>();
        auto prepare = [&]() { PrepareCorrectionRecipe(working.get(), *w0, ideal); };
        prepare();
        const std::vector<std::pair<int, int>> nodes = CorrectionSearchNodes();
        SSetPoints p;
        p.Read(working.get());
        std::vector<double> corrections(static_cast<std::size_t>(p.count), 0.0);
        std::vector<int> adjustable(static_cast<std::size_t>(p.count), 1);
        bool ended = false;
        for (const auto& node : nodes)
        {
            if (ended)
                break;
            const int column = node.first;
            const int row = node.second;
            SelectPredictionNodes(1, column, row);
            bool flatFailed = true;
            // Passes 1 and 2 start again from the first guess, pass 2 with its peak matched. Pass
            // 3 starts from the first result with its descending zones smoothed.
            for (int pass = 0; pass < 4 && !ended; ++pass)
            {
                // Repeats are looked for within a single pass.
                DeleteRecipeList(m_recipeHistory);
                // Progress advances once per two passes, so two nodes take it from 1 to 5.
                if (pass % 2 == 1)
                    ++step;
                NotifyStatus(step);
                CString heading;
                heading.Format("----------- Node: %d Pass: %d ----------", column, pass);
                Trace(heading);
                if (pass > 0)
                {
                    prepare();
                    if (pass == 2)
                    {
                        double score = 0;
                        // The result is not needed: the set points reached so far are a better
                        // start even if the peak was not met.
                        MatchPeak(working.get(), column, row, &score);
                    }
                    std::fill(corrections.begin(), corrections.end(), 0.0);
                    std::fill(adjustable.begin(), adjustable.end(), 1);
                    if (pass == 3 && GetRecipe(0))
                    {
                        working->CopyFrom(*GetRecipe(0));
                        // The marks are filled with 1 before this call, so that the smoothing gets
                        // a fresh array and its changes to it last. Without a first result, or
                        // when smoothing fails, the pass is skipped.
                        flatFailed = !SmoothDescendingZones(working.get(), adjustable.data());
                    }
                    // The recipe was rebuilt above, so the array has to be read again before the
                    // corrections work on it.
                    p.Read(working.get());
                    corrections.resize(static_cast<std::size_t>(p.count), 0.0);
                    adjustable.resize(static_cast<std::size_t>(p.count), 1);
                }
                const bool skip = pass == 3 && flatFailed;
                // The loop has no upper limit of its own. It ends on convergence, a repeated
                // recipe, a stop request or a failure.
                for (int j = 0; !skip && !ended; ++j)
                {
                    if (IsStopRequested())
                    {
                        ended = true;
                        break;
                    }
                    std::unique_ptr<CVekfile> run(SimulateProfile(
                        working.get(), {.points = ESimulatedPoints::OneNode, .row = row, .column = column}));
                    const CProbeResult* trace = run ? run->GetProbeResult(0) : nullptr;
                    if (!trace)
                    {
                        ended = true;
                        break;
                    }
                    bool allWithin = true;
                    bool converged = true;
                    ended = !CorrectZoneSetPoints(trace, w0, pass, j, p.values.get(), p.count, corrections, adjustable,
                                                  &allWithin, &converged);
                    if (ended)
                        break;
                    // The corrections are still just in the array, so the working recipe is the
                    // one that produced this trace. Writing first would rate a recipe with another
                    // one's profile.
                    if (allWithin && !converged && IsValidProfile(trace))
                    {
                        CRecipe* found = CloneRecipe(working.get());
                        found->SetPredictionRating(GetProbeToleranceScore(trace, found, 1, TRUE));
                        AddScoredRecipe(found, 0, TRUE);
                    }
                    p.Write(working.get());
                    if (converged)
                    {
                        if (IsValidProfile(trace))
                            KeepConvergedRecipe(working.get(), trace, pass, column, row);
                        break;
                    }
                    // From the 52nd round on, each recipe is compared with the earlier ones. A
                    // repeat means that the corrections run in a circle and would not converge.
                    if (j > 50)
                    {
                        if (IsInHistory(working.get()))
                        {
                            Trace("Repeated Recipe");
                            break;
                        }
                        AddToHistory(working->Clone());
                    }
                }
                // Returns at once when no result has been found yet.
                if (!ended)
                    CorrectRecipes(m_recipes, column, row);
            }
        }
        if (!IsStopRequested())
        {
            AddRoundedCopies(&m_recipes);
            RoundResultsToWholeDegrees(&m_recipes);
            SortAndRemoveSimilar(&m_recipes);
            NotifyStatus(step);
            // The search left a single node selected. The selection is reset before the results
            // are scored again.
            SelectPredictionNodes(0, 0, 0);
            ScoreRecipesByTolerance(m_recipes);
        }
    }
    // After a stop the recipes found so far stay in m_recipes, but NotifyComplete is not called.
    if (IsStopRequested())
        return 0;
    SortRecipes(&m_recipes, 0, false, 0, 0, 0);
    FineTune();
    // Rounding comes after the fine tuning, whose changes would otherwise leave unrounded set
    // points.
    if (m_celsiusUnits)
        RoundListToSetPointResolution(&m_recipes);
    SelectPredictionNodes(0, 0, 0);
    Trace("Final Recipes:");
    NotifyComplete();
    return 1;
}

// Rates the given recipes without correcting them and keeps up to five copies as results. Returns
// 0 when none could be rated.
int CPredictor::EvaluateRecipes(const std::vector<CRecipe*>& list)
{
    if (list.empty())
        return 0;
    m_searchMode = 0;
    if (!PrepareIdealProfile())
        return 0;
    // The old results are deleted once the profile is ready, so a failed preparation leaves them.
    // The list must not hold recipes owned by m_recipes, as it is read after this.
    DeleteRecipeList(m_recipes);
    int lightest = -1;
    int average = -1;
    int heaviest = -1;
    if (!GetRepresentativeProbes(&lightest, &average, &heaviest))
        return 0;
    int row = 0;
    int column = 0;
    if (m_product && m_product->GetProbeNode(average, row, column))
        MarkProbe(column, row);
    SelectPredictionNodes(0, 0, 0);
    for (const CRecipe* q : list)
    {
        if (!q)
            continue;
        std::unique_ptr<CVekfile> run(PredictRepresentativeProfile(q, lightest, average, heaviest));
        if (!run)
            continue;
        // The run has to be at the recipe's speed before it is scored.
        ScaleRunToRecipeSpeed(run.get(), q);
        CRecipe* copy = CloneRecipe(q);
        copy->SetPredictionRating(GetToleranceScore(run.get(), q, GetSpeedRatio(q), TRUE));
        AddRecipe(copy, FALSE);
    }
    if (!m_recipes.empty())
    {
        SortRecipes(&m_recipes, 0, false, 0, 0, 0);
        // The list must be sorted first, since the cut just keeps the front.
        KeepFirst(&m_recipes, 5);
    }
    SelectPredictionNodes(0, 0, 0);
    return m_recipes.empty() ? 0 : 1;
}
