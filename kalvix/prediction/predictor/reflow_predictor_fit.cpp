// Fitting the board's node areal masses to a measured run (a bisection per
// probe node on the predicted peak), undoing that fit, and the fine tuning
// that raises zones of the best result while the process window holds.
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/nodes/logical_node.h"
#include "kalvix/prediction/nodes/node_holder.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/prediction_tolerances.h"
#include "kalvix/prediction/predictor/reflow_predictor.h"
#include "kalvix/prediction/product/noded_pcb.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// A probe's bisection stops after this many halvings or when its bounds are
// this close (relative to the upper bound): a measured peak outside what the
// bounds can give would otherwise halve forever.
constexpr int kFitMaximumHalvings = 60;
// Each halving cuts the gap in two, so about 30 of them (2^30 is about 1.07e9) reach this when the
// upper bound stays near its start. With a lower bound of 0 the gap equals the upper bound itself
// and never passes this test, so the halving count ends the search.
constexpr double kFitBoundsTolerance = 1e-9;

// One probe's search state. The node's wanted areal mass is sought between lower and upper, and
// peak is the measured peak in degC. A probe whose done is set takes no further part in the
// bisection, though its measured peak must still have been found.
struct SFitProbe
{
    CLogicalNode* node = nullptr;
    double lower = 0;
    double upper = 0;
    double peak = 0;
    int halvings = 0;
    bool done = false;
};
}  // namespace

CVekfile* CReflowPredictor::GetFitRun() const
{
    return m_predictedRun && m_predictedRun->GetOverlayCount() > 0 ? m_predictedRun->GetOverlay(0) : nullptr;
}

// Detaches the overlay before deleting it, with the pointer fetched first because after the
// removal index 0 no longer names it.
void CReflowPredictor::ClearOverlayRun()
{
    if (!m_predictedRun || m_predictedRun->GetOverlayCount() == 0)
        return;
    CVekfile* overlay = m_predictedRun->GetOverlay(0);
    m_predictedRun->RemoveOverlay(0);
    delete overlay;
}

BOOL CReflowPredictor::HasFitProfile() const
{
    const auto* board = dynamic_cast<const CNodedPcb*>(m_product);
    return board && board->GetFitProfile() ? TRUE : FALSE;
}

// Checks the preconditions, then backs up the masses, fits, and either drops the overlay or undoes
// the fit. The error code tells the caller which check failed: 1 no overlay run, 2 no oven, 5 a
// product that is not a noded board, 3 recipes that differ or do not suit the oven. A missing
// product returns FALSE with the code left at 0.
BOOL CReflowPredictor::FitProductToMeasuredRun()
{
    m_lastError.SetCode(0);
    const CVekfile* measured = GetFitRun();
    if (!measured)
    {
        m_lastError.SetCode(1);
        return FALSE;
    }
    const CCharacterizedOven* oven = GetCharacterizedOven();
    if (!oven)
    {
        m_lastError.SetCode(2);
        return FALSE;
    }
    if (!m_product)
        return FALSE;
    auto* board = dynamic_cast<CNodedPcb*>(m_product);
    if (!board)
    {
        m_lastError.SetCode(5);
        return FALSE;
    }
    const CRecipe* predicted =
        m_predictedRun->GetProcessFile() ? m_predictedRun->GetProcessFile()->GetRecipe() : nullptr;
    const CRecipe* measuredRecipe = measured->GetRecipe();
    if (!predicted || !measuredRecipe || !oven->IsRecipeCompatible(predicted) ||
        !IsSameRecipeSettings(measuredRecipe, predicted))
    {
        m_lastError.SetCode(3);
        return FALSE;
    }
    board->SetFitProfile(measured);
    // FitArealMasses reads m_measuredRun, not the overlay. It gets an independent copy because a
    // successful fit deletes the overlay.
    SetMeasuredRun(CVekfile::CreateIndependentCopy(*measured));
    // Must come before the fit, which overwrites the nodes' masses; ResetProductFit restores from
    // these stored values.
    board->StoreProbeArealMasses();
    if (FitArealMasses())
    {
        ClearOverlayRun();
        board->SetModified(1);
        return TRUE;
    }
    ResetProductFit();
    // Has to follow ResetProductFit, which marks the board as modified.
    board->SetModified(0);
    return FALSE;
}

// Bisects the areal mass of all probe nodes side by side, with one simulation of the board per
// pass. A FALSE return can leave nodes with trial masses, so the caller must then call
// ResetProductFit.
BOOL CReflowPredictor::FitArealMasses()
{
    const CRecipe* recipe = m_measuredRun ? m_measuredRun->GetRecipe() : nullptr;
    if (!recipe)
        return FALSE;
    // A line speed that is already set is kept; only 0 is replaced by the recipe's first speed.
    if (m_lineSpeed == 0)
        m_lineSpeed = recipe->GetLineSpeed().GetSpeed(0);
    if (m_lineSpeed == 0)
        return FALSE;
    auto* board = dynamic_cast<CNodedPcb*>(m_product);
    const CCharacterizedOven* oven = GetCharacterizedOven();
    if (!board || !oven || !oven->IsCharacterised())
        return FALSE;
    // The recipe and oven stay the same during the fit and only node masses change, so both
    // temperature series are computed once and reused by every simulation.
    std::unique_ptr<CProbeResult> air(oven->PredictAirTemperatures(recipe));
    std::unique_ptr<CProbeResult> radiant;
    if (air)
        radiant.reset(m_simulationFlags & UseEffectiveHeaterTemperatures
                          ? oven->PredictRadiantTemperatures(recipe, air.get())
                          : oven->PredictAirTemperatures(recipe));
    if (!air || !radiant)
        return FALSE;
    CNodeHolder* grid = board->GetNodeHolder();
    if (!board->GetPcb() || !grid)
        return FALSE;
    board->CheckProbesShareOneNode();
    const double lo = grid->GetMinimumArealMass(board->GetPcb());
    const double hi = grid->GetMaximumArealMass(board->GetPcb());
    const double start = (hi - lo) * 0.5;

    const int probes = board->GetProbeMapEntryCount();
    std::vector<SFitProbe> fit(static_cast<std::size_t>(probes));
    for (int i = 0; i < probes; ++i)
    {
        SFitProbe& f = fit[static_cast<std::size_t>(i)];
        int row = 0;
        int column = 0;
        if (board->GetProbeNode(i, row, column))
        {
            f.node = board->GetNode(row, column);
            f.lower = lo;
            f.upper = hi;
            if (f.node)
                f.node->SetArealMass(start);
        }
        // A probe placed on a node is measured on its channel; one without a
        // node position by its place in the run.
        const CProbeMapEntry* entry = f.node ? board->GetProbeMapEntry(i) : nullptr;
        const int channel = entry ? entry->GetProbeNumber() : 0;
        const CProbeResult* measured =
            channel != 0 ? m_measuredRun->FindProbeByNumber(channel) : m_measuredRun->GetProbeResult(i);
        int index = -1;
        // A measured probe without a peak fails the whole fit, even when that probe has no node to
        // adjust.
        if (!FindPeak(measured, &f.peak, &index))
            return FALSE;
        f.done = !f.node;
        // When probes share a node only the first one drives it. If probes 0 and 2 sit on one
        // node, probe 2 is done from the start; otherwise two searches would overwrite the same
        // mass.
        for (int j = 0; j < i && !f.done; ++j)
            if (fit[static_cast<std::size_t>(j)].node == f.node)
                f.done = true;
    }
    // Per-area simulation reads the grid's nodes, not explicit copies.
    DeletePredictionNodes();
    // Ends on the first pass that moves no probe. Each pass either finishes a probe or adds one to
    // its halvings, so at most 61 simulations are run.
    for (bool all = false; !all;)
    {
        std::unique_ptr<CVekfile> run(
            SimulateProfile(recipe, {.airSeries = air.get(), .radiantSeries = radiant.get()}));
        if (!run)
            return FALSE;
        all = true;
        for (int i = 0; i < probes; ++i)
        {
            SFitProbe& f = fit[static_cast<std::size_t>(i)];
            if (f.done)
                continue;
            double peak = 0;
            int index = -1;
            double areal = 0;
            if (!FindPeak(run->GetProbeResult(i), &peak, &index) || !f.node->GetArealMass(areal))
                return FALSE;
            // The simulated peak is in kelvin and the measured one in degC. A predicted 518.15 K
            // against a measured 240 degC gives an error of +5.
            const double e = peak - 273.15 - f.peak;
            if (i == 0)
            {
                CString line;
                line.Format("%d: min=%f, max=%f, areal=%f, error=%f", f.halvings, f.lower, f.upper, areal, e);
                Trace(line);
            }
            // Within 1 degree counts as a match. The other two limits also end the probe, keeping
            // its present mass, and do not make the fit fail.
            if (std::fabs(e) <= 1 || f.upper - f.lower <= kFitBoundsTolerance * std::fabs(f.upper) ||
                f.halvings >= kFitMaximumHalvings)
            {
                f.done = true;
                continue;
            }
            // The search relies on a heavier node peaking lower. With bounds 2 and 6 and a present
            // mass of 4, an error of +5 means the node is too light, so the lower bound becomes 4
            // and the next trial is 5.
            if (e > 0)
                f.lower = areal;
            else
                f.upper = areal;
            f.node->SetArealMass(f.lower + (f.upper - f.lower) * 0.5);
            ++f.halvings;
            all = false;
        }
    }
    return TRUE;
}

// Puts back the masses saved by StoreProbeArealMasses and drops the fit profile.
BOOL CReflowPredictor::ResetProductFit()
{
    auto* board = dynamic_cast<CNodedPcb*>(m_product);
    if (!board)
        return FALSE;
    board->ClearFitProfile();
    for (int i = 0; i < board->GetProbeMapEntryCount(); ++i)
    {
        int row = 0;
        int column = 0;
        if (!board->GetProbeNode(i, row, column))
            return FALSE;
        if (CLogicalNode* node = board->GetNode(row, column))
        {
            double stored = 0;
            // A stored value at or above kUnsetNoReading stands for a node that had no mass of its
            // own, so the node's mass is cleared instead of set.
            if (board->GetProbeArealMass(i, stored) && stored < kUnsetNoReading)
                node->SetArealMass(stored);
            else
                node->ClearArealMass();
        }
    }
    // The board changed back: closing the prediction asks to save it.
    board->SetModified(1);
    return TRUE;
}

// Raises one zone at a time by 5 degrees on a copy of the first recipe, simulates, and takes the
// raise back if the process window is violated. A zone leaves the search when its raise fails or
// it needs none. The first recipe itself is never altered; a tuned one is added beside it.
void CReflowPredictor::FineTune()
{
    Trace("Fine Tuning");
    const CRecipe* best = GetRecipe(0);
    const CCharacterizedOven* oven = GetCharacterizedOven();
    int lightest = -1;
    int average = -1;
    int heaviest = -1;
    int row = 0;
    int column = 0;
    if (!best || !oven || !m_product || !GetRepresentativeProbes(&lightest, &average, &heaviest) ||
        !m_product->GetProbeNode(average, row, column))
        return;
    std::unique_ptr<CRecipe> working(best->Clone());
    int count = 0;
    std::unique_ptr<double[]> setPoints(ReadSetPoints(working.get(), &count));
    if (!setPoints)
        return;
    const int n = oven->GetMetaZoneCount() + 1;
    std::vector<int> active(static_cast<std::size_t>(n), 0);
    for (int k = 0; k < n; ++k)
        active[static_cast<std::size_t>(k)] = oven->IsZoneHeated(k) ? 1 : 0;
    int c = 1;
    // The last working recipe that passed the window check after the first pass. A stop request, a
    // failed simulation or the pass limit can leave an unchecked raise in the working recipe, but
    // not here, so whatever is saved can still be added.
    std::unique_ptr<CRecipe> saved;
    bool firstPass = true;
    bool rerun = true;
    std::unique_ptr<CVekfile> run;
    bool stopped = false;
    for (int iteration = 0; iteration < 100 && !stopped; ++iteration)
    {
        // A pass that only retired a zone left the set points alone, so the earlier run still
        // holds and is not simulated again.
        if (rerun || firstPass)
        {
            if (IsStopRequested())
                break;
            run.reset(PredictRepresentativeProfile(working.get(), lightest, average, heaviest));
            if (run)
                ScaleRunToRecipeSpeed(run.get(), working.get());
        }
        if (!run)
            break;
        const int v = CountProcessWindowViolations(run.get(), TRUE);
        // The starting recipe already violates the window. Raising zones has no valid base then,
        // so the tuning ends with nothing saved.
        if (v > 0 && firstPass)
            break;
        if (v > 0)
        {
            // c still names the zone raised last, because a new zone is chosen only after a pass
            // without violations.
            setPoints[static_cast<std::size_t>(c)] -= 5;
            active[static_cast<std::size_t>(c)] = 0;
            WriteSetPoints(working.get(), setPoints.get(), count);
            rerun = true;
            continue;
        }
        rerun = false;
        if (firstPass)
            firstPass = false;
        else
            saved.reset(working->Clone());
        // The next active zone after c, wrapping to 1.
        int next = -1;
        for (int step = 1; step < n && next < 0; ++step)
        {
            // Index 0 is never chosen. With n = 5 and c = 4, step 1 gives 1 + (3 + 1) % 4 = 1, and
            // the last step comes back to c itself.
            const int k = 1 + (c - 1 + step) % (n - 1 > 0 ? n - 1 : 1);
            if (k < n && active[static_cast<std::size_t>(k)])
                next = k;
        }
        if (next < 0 && c < n && active[static_cast<std::size_t>(c)])
            next = c;
        if (next < 0)
            break;
        c = next;
        // Zone numbers start at 1, while the run's zone ends start at 0 and their bands lie at
        // even indexes: zone 3 reads band 4 and zone end 2.
        const CPredictionTolerances* band = GetPredictionTolerance(2 * (c - 1));
        bool raised = false;
        if (oven->IsZoneHeated(c) && band)
        {
            const double e = GetMetaZoneEndTemperature(run->GetProbeResult(1), c - 1) - 273.15 - band->GetTarget();
            // With a target of 180, an end temperature of 172 gives -8 and a raise; 176 gives -4
            // and the zone is retired.
            if (e < -5 && c < count)
            {
                setPoints[static_cast<std::size_t>(c)] += 5;
                WriteSetPoints(working.get(), setPoints.get(), count);
                rerun = true;
                raised = true;
            }
        }
        if (!raised)
            active[static_cast<std::size_t>(c)] = 0;
    }
    // A tuning whose every raise was undone ends on the best recipe itself:
    // nothing to add.
    if (saved && !HaveSameSetPoints(saved.get(), best))
    {
        // Simulated afresh because the last run may belong to a later raise that was rejected or
        // never checked, and the rating must describe the saved recipe.
        std::unique_ptr<CVekfile> check(PredictRepresentativeProfile(saved.get(), lightest, average, heaviest));
        if (check)
        {
            ScaleRunToRecipeSpeed(check.get(), saved.get());
            // The rating is set before the recipe joins the list and the list is sorted.
            saved->SetPredictionRating(GetToleranceScore(check.get(), saved.get(), GetSpeedRatio(saved.get()), TRUE));
            AddRecipe(saved.release(), FALSE);
            SortRecipes(&m_recipes, 0, false, 0, 0, 0);
        }
    }
}
