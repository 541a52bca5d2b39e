// Entry points the document calls on a predictor: the straight prediction of
// result recipe 0, the single result recipe and the run type of a predicted
// run.
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/product/noded_pcb.h"

#include <cmath>
#include <memory>

// The run type follows m_searchMode by table position, so mode 1, which PredictStraightRun sets,
// gives run type 10. A null run or a mode outside 0 to 3 leaves the run type as it was.
void CPredictor::SetRunType(CVekfile* run) const
{
    static const int kTypes[] = {9, 10, 3, 8};
    if (run && m_searchMode >= 0 && m_searchMode < 4)
        run->SetRunType(kTypes[m_searchMode]);
}

void CPredictor::SetSingleRecipe(CRecipe* recipe)
{
    // Null is turned away before the list is touched, so such a call keeps the present recipes and
    // selection.
    if (!recipe)
        return;
    DeleteRecipeList(m_recipes);
    m_selectedRecipe = 0;
    m_recipes.push_back(recipe);
}

// The product mark depends on whether a run was stored, not on the returned number: a run that
// could not be scaled to the line speed returns 0 and still marks the product as predicted.
int CPredictor::PredictStraight()
{
    const int result = PredictStraightRun();
    MarkProductPredicted(m_predictedRun != nullptr);
    return result;
}

void CPredictor::MarkProductPredicted(bool predicted) const
{
    // The board remembers, for this session, whether its last prediction
    // gave a profile.
    if (CProduct* product = m_product)
        product->SetPredicted(predicted ? 1 : 0);
}

int CPredictor::PredictStraightRun()
{
    m_lastError.SetCode(0);
    m_searchMode = 1;
    if (const CCharacterizedOven* oven = GetCharacterizedOven())
    {
        CDegreesC start;
        if (oven->GetSensorStartTemperature(&start))
            m_startTemperature = start;
    }
    DeletePredictedRuns();
    const CRecipe* recipe = GetRecipe(0);
    if (!recipe)
        return 0;
    delete m_baseRecipe;
    m_baseRecipe = recipe->Clone();
    const double speed = recipe->GetLineSpeed().GetSpeedCount() > 0 ? recipe->GetLineSpeed().GetSpeed(0) : 0.0;
    // Written as a negated comparison so that NaN fails too; a plain speed <= 0 would let it
    // through.
    if (!(speed > 0) || IsInvalidValue(speed))
        return 0;
    m_lineSpeed = speed;
    SelectPredictionNodes(0, 0, 0);
    // The unique_ptr owns the run until release() hands it to m_predictedRun at the end.
    std::unique_ptr<CVekfile> run(SimulateProfile(recipe, SProfileSimulation{}));
    if (!run)
        return 0;
    run->ConvertProbeDataKelvinToCelsius();
    const CCharacterizedOven* oven = GetCharacterizedOven();
    const int scaled = oven && oven->ScaleRunToLineSpeed(run.get(), m_lineSpeed, TRUE) ? 1 : 0;
    NameProbesFromProbeMap(run.get());
    // One probe without a usable first sample is enough for error code 4. The run is still stored
    // and the return value does not change.
    for (int p = 0; p < GetProbeCount(); ++p)
    {
        const CProbeResult* probe = run->GetProbeResult(p);
        const CMeasurements* values = probe ? probe->GetMeasurements() : nullptr;
        if (!values || values->GetCount() == 0 || IsUnsetSample(values->GetValue(0)))
        {
            m_lastError.SetCode(4);
            break;
        }
    }
    m_selectedRecipe = 0;
    m_predictedRun = run.release();
    return scaled;
}
