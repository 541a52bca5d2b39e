// The predictor's members, lists and accessors, and the empty run every
// prediction is written into.
#include "kalvix/prediction/predictor/predictor.h"

#include "kalvix/foundation/owned_part.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/nodes/logical_node.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/prediction_lock.h"
#include "kalvix/prediction/predictor/prediction_tolerances.h"
#include "kalvix/prediction/predictor/prediction_worker.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/prediction/product/noded_pcb.h"

#include <cfloat>
#include <cmath>


CPredictor::CPredictor()
{
    m_lastError.SetFacility(kFacility);
}

// Members freed here are owned. The notification window and an oven held without ownership are
// left alone.
CPredictor::~CPredictor()
{
    // A search still running on this predictor ends before its data go.
    StopPredictionThreadOf(this);
    // Frees the oven only when it is owned; m_oven itself is a plain pointer and is not deleted.
    m_ownedOven.reset();
    delete m_product;
    delete m_idealProfile;
    delete m_scaledIdealProfile;
    // Each list owns its recipes, so a recipe may stand in one list only; the same pointer in two
    // lists would be deleted twice.
    DeleteRecipeList(m_candidateRecipes);
    DeleteRecipeList(m_scoredRecipes);
    DeleteRecipeList(m_recipes);
    DeleteRecipeList(m_recipeHistory);
    DeleteTolerances();
    DeletePredictedRuns();
    delete m_sourceRun;
    delete m_baseRecipe;
    delete m_processLimits;
    DeletePredictionNodes();
}

BOOL CPredictor::IsProductUsable(const CNodedProduct* product) const
{
    return product && product->GetProbeMapEntryCount() > 0 ? TRUE : FALSE;
}

CRecipe* CPredictor::CloneRecipe(const CRecipe* recipe) const
{
    return recipe ? recipe->Clone() : nullptr;
}

// Null both when no oven is set and when the oven is of another type, so callers need one check
// for the two cases.
CCharacterizedOven* CPredictor::GetCharacterizedOven() const
{
    return dynamic_cast<CCharacterizedOven*>(m_oven);
}

// The list takes the recipe over. With notify set, the call returns only after the window has
// handled the message.
void CPredictor::AddRecipe(CRecipe* recipe, BOOL notify)
{
    m_recipes.push_back(recipe);
    if (notify)
        NotifyMatchFound(GetRecipeCount());
}

// Stores the pointers themselves, unlike AppendClones, so the caller's list must not delete them
// afterwards. Null entries are dropped.
void CPredictor::AddRecipes(const std::vector<CRecipe*>& list)
{
    for (CRecipe* recipe : list)
        if (recipe)
            m_recipes.push_back(recipe);
}

void CPredictor::AddScoredRecipe(CRecipe* recipe, double scoreOffset, BOOL notify)
{
    // Only a positive offset counts: a rating of 80 with offset 5 becomes 85, while offset -5
    // leaves it at 80.
    if (scoreOffset > 0)
        recipe->SetPredictionRating(recipe->GetPredictionRating() + scoreOffset);
    m_scoredRecipes.push_back(recipe);
    // The count sent is that of the scored list, although the scores shared with it come from the
    // result list when that has entries.
    if (notify)
        NotifyMatchFound(static_cast<int>(m_scoredRecipes.size()));
}

void CPredictor::InsertCandidate(int index, CRecipe* recipe)
{
    // An index outside the list appends: with three candidates, -1 and 7 both become 3, the end.
    if (index < 0 || index > static_cast<int>(m_candidateRecipes.size()))
        index = static_cast<int>(m_candidateRecipes.size());
    m_candidateRecipes.insert(m_candidateRecipes.begin() + index, recipe);
}

void CPredictor::AddToHistory(CRecipe* recipe)
{
    // The history keeps the latest ten recipes. The eleventh deletes the oldest, so pointers to
    // history recipes must not be kept across this call.
    if (m_recipeHistory.size() >= 10)
    {
        delete m_recipeHistory.front();
        m_recipeHistory.erase(m_recipeHistory.begin());
    }
    m_recipeHistory.push_back(recipe);
}

void CPredictor::DeleteRecipeList(std::vector<CRecipe*>& list)
{
    for (CRecipe* recipe : list)
        delete recipe;
    list.clear();
}

void CPredictor::AppendClones(std::vector<CRecipe*>& target, const std::vector<CRecipe*>& source)
{
    for (const CRecipe* recipe : source)
        if (recipe)
            target.push_back(recipe->Clone());
}

void CPredictor::DeleteTolerances()
{
    for (CPredictionTolerances* band : m_tolerances)
        delete band;
    m_tolerances.clear();
}

void CPredictor::DeletePredictionNodes()
{
    // The nodes are held by unique_ptr, so clearing the vector deletes them.
    m_predictionNodes.clear();
}

void CPredictor::DeletePredictedRuns()
{
    // The curve is derived from the predicted run and goes with it.
    m_predictedCurve.reset();
    delete m_predictedRun;
    m_predictedRun = nullptr;
    delete m_boardMapRun;
    m_boardMapRun = nullptr;
}

void CPredictor::AdoptPredictedRun(CVekfile* run)
{
    // Adopting the run already held must not delete it. A null run just drops the present one.
    if (run != m_predictedRun)
        delete m_predictedRun;
    m_predictedRun = run;
}

void CPredictor::RequestStop()
{
    // Sets a flag and does not wait; the search ends once it reads the flag. The mutex is not
    // recursive, so a caller must not hold the prediction lock already.
    std::lock_guard<std::mutex> hold(GetPredictionLock());
    m_stopRequested = 1;
}

void CPredictor::ClearStopRequest()
{
    std::lock_guard<std::mutex> hold(GetPredictionLock());
    m_stopRequested = 0;
}

BOOL CPredictor::RunSearch()
{
    if (m_searchMode == 0)
        return RunZoneCorrectionSearch() ? TRUE : FALSE;
    if (m_searchMode == 3)
        return SearchEasyRecipes();
    // Any other mode has no search here. On the worker, this FALSE is reported as an aborted
    // prediction unless a stop was requested.
    return FALSE;
}

void CPredictor::BeginSharingScores()
{
    // The lists are read before the worker starts, while this thread may still touch them, and
    // outside the lock to keep it short.
    std::vector<double> scores = ResultScores();
    std::lock_guard<std::mutex> hold(GetPredictionLock());
    m_sharingScores = true;
    m_sharedScores = std::move(scores);
}

void CPredictor::EndSharingScores()
{
    std::lock_guard<std::mutex> hold(GetPredictionLock());
    m_sharingScores = false;
    m_sharedScores.clear();
}

std::vector<double> CPredictor::ResultScores() const
{
    // The scored list stands in only while the result list is empty; the two are never mixed.
    const std::vector<CRecipe*>& list = m_recipes.empty() ? m_scoredRecipes : m_recipes;
    std::vector<double> scores;
    scores.reserve(list.size());
    // Null entries are skipped, so a score's position matches its recipe's only in a list without
    // nulls.
    for (const CRecipe* recipe : list)
        if (recipe)
            scores.push_back(recipe->GetPredictionRating());
    return scores;
}

void CPredictor::HandOverScores()
{
    // Only the worker changes the flag while it is set, so it reads it
    // without the lock.
    if (!m_sharingScores)
        return;
    std::vector<double> scores = ResultScores();
    std::lock_guard<std::mutex> hold(GetPredictionLock());
    m_sharedScores = std::move(scores);
}

void CPredictor::NotifyMatchFound(int count)
{
    // The scores go first, so a window that copies them while handling the message already sees
    // this match.
    HandOverScores();
    if (m_notifyWindow)
        m_notifyWindow->SendPredictionMessage(PredictionMatchFound, count);
}

void CPredictor::NotifyStatus(int step)
{
    HandOverScores();
    if (m_notifyWindow)
        m_notifyWindow->SendPredictionMessage(PredictionStatus, step);
}

void CPredictor::NotifyComplete()
{
    if (m_notifyWindow)
        m_notifyWindow->PostPredictionMessage(PredictionComplete, 0);
}

void CPredictor::NotifyError()
{
    if (m_notifyWindow)
        m_notifyWindow->SendPredictionMessage(PredictionError, 0);
}

BOOL CPredictor::SetOven(COven* oven)
{
    // A null oven passes this check; only an oven of the wrong type is refused.
    if (oven && !dynamic_cast<CCharacterizedOven*>(oven))
        return FALSE;
    TakeOwnedPart(m_ownedOven, m_oven, oven, true);
    return TRUE;
}

void CPredictor::SetOwnsOven(int owns)
{
    KeepOwnedPart(m_ownedOven, m_oven, owns);
}

int CPredictor::IsStopRequested() const
{
    std::lock_guard<std::mutex> hold(GetPredictionLock());
    return m_stopRequested;
}

CRecipe* CPredictor::GetRecipe(int index) const
{
    // An index of -1, the value for no selection, gives null like any other outside the list.
    return index >= 0 && index < GetRecipeCount() ? m_recipes[static_cast<std::size_t>(index)] : nullptr;
}

void CPredictor::SetProduct(CNodedProduct* product)
{
    if (m_product != product)
        delete m_product;
    m_product = product;
}

CNodedProduct* CPredictor::ReleaseProduct()
{
    CNodedProduct* product = m_product;
    // Without this the destructor would delete a product that now belongs to the caller.
    m_product = nullptr;
    return product;
}

void CPredictor::SetIdealProfile(CToleranceCurve* profile)
{
    if (m_idealProfile != profile)
        delete m_idealProfile;
    m_idealProfile = profile;
}

void CPredictor::SetProcessLimits(CRecipePredictionProcessLimits* limits)
{
    if (m_processLimits != limits)
        delete m_processLimits;
    m_processLimits = limits;
    // Clearing the limits with null keeps the liquidus temperature taken from the earlier ones.
    if (limits)
        m_liquidusTemperature = limits->m_liquidusTemperature;
}

int CPredictor::GetProbeCount() const
{
    return m_product ? m_product->GetProbeMapEntryCount() : 0;
}

void CPredictor::SetPredictionName(const CString& name)
{
    m_predictionName = name;
    if (m_predictedRun)
        m_predictedRun->SetOperatorName(name);
}

CPredictionTolerances* CPredictor::GetPredictionTolerance(int i) const
{
    return i >= 0 && i < GetPredictionToleranceCount() ? m_tolerances[static_cast<std::size_t>(i)] : nullptr;
}

CLogicalNode* CPredictor::GetPredictionNode(int index) const
{
    return index >= 0 && index < GetPredictionNodeCount() ? m_predictionNodes[static_cast<std::size_t>(index)].get()
                                                           : nullptr;
}

// Builds a run with a process file and one empty probe per simulated point. The caller owns the
// run, but its oven and product are borrowed and must outlive its use.
CVekfile* CPredictor::CreatePredictionRun(const CRecipe* recipe, int probeCount, int sampleCount,
                                          CNodedProduct* givenProduct)
{
    const CCharacterizedOven* oven = GetCharacterizedOven();
    auto* run = new CVekfile;
    run->SetSourceType(1);
    run->SetRunType(9);
    SetRunType(run);
    auto* file = new CProcessFile;
    file->SetOven(m_oven, 0);
    file->SetOwnsOven(0);
    CProduct* product = givenProduct ? givenProduct : m_product;
    file->SetProduct(product);
    file->SetOwnsProduct(0);
    // The run gets its own copy, so later changes to the caller's recipe do not reach it.
    file->SetRecipe(recipe ? recipe->Clone() : nullptr, 1);
    file->SetOwnsRecipe(1);
    run->SetProcessFile(file);
    CMilliseconds interval(0);
    if (oven)
        oven->GetCoefficientSampleInterval(&interval);
    for (int i = 0; i < probeCount; ++i)
    {
        const CProbeMapEntry* entry = product ? product->GetProbeMapEntry(i) : nullptr;
        // The probe map's number wins when positive: at i = 2 an entry numbered 7 gives 7, while a
        // missing entry or number 0 gives 3.
        const int number = entry && entry->GetProbeNumber() > 0 ? entry->GetProbeNumber() : i + 1;
        auto* probe = new CProbeResult(number);
        probe->SetData(nullptr, 0, interval, 0);
        probe->GetRawMeasurements()->SetCount(sampleCount);
        run->AddProbeResult(probe);
    }
    double reference = 0;
    // The checks keep the division below from a zero speed and GetZone(0) from an oven without
    // zones.
    if (oven && oven->GetLineSpeed(&reference) && reference > 0 && oven->GetZoneCount() > 0)
    {
        CRecipe* own = run->GetRecipe();
        if (own)
        {
            // The first zone's length over the reference speed, cut to whole milliseconds: 350 mm
            // at 0.8 gives 437.5, stored as 437.
            own->GetOvenStart().SetTime(
                CMilliseconds(static_cast<__int64>(oven->GetZone(0)->GetLength().GetMillimeters() / reference)));
        }
    }
    run->SetStartDateTime(COleDateTime::GetCurrentTime());
    return run;
}
