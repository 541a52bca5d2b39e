// The predicted run of a chosen result recipe (one trace per probe of the
// board) and its board map (one trace per display block), both simulated
// through the characterised oven and shown in degrees Celsius.
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/product/noded_pcb.h"

CVekfile* CPredictor::PredictRecipe(int index)
{
    DeletePredictedRuns();
    m_selectedRecipe = -1;
    CRecipe* recipe = GetRecipe(index);
    if (!recipe)
        return nullptr;
    CVekfile* run = SimulateProfile(recipe, 0, 0, 0, nullptr, FALSE, nullptr, nullptr, TRUE);
    if (run) {
        run->ConvertProbeDataKelvinToCelsius();
        m_selectedRecipe = index;
        ScaleRunToRecipeSpeed(run, recipe);
        NameProbesFromProbeMap(run);
    }
    m_predictedRun = run;
    return run;
}

CVekfile* CPredictor::PredictBoardMap(int index)
{
    CRecipe* recipe = GetRecipe(index);
    if (!recipe)
        return nullptr;
    const CRecipe* predicted =
        m_predictedRun && m_predictedRun->GetProcessFile() ? m_predictedRun->GetProcessFile()->GetRecipe() : nullptr;
    if (!predicted || !IsSameRecipeSettings(predicted, recipe))
        PredictRecipe(index);
    delete m_boardMapRun;
    m_boardMapRun = SimulateProfile(recipe, 2, 0, 0, nullptr, FALSE, nullptr, nullptr, TRUE);
    if (m_boardMapRun) {
        m_boardMapRun->ConvertProbeDataKelvinToCelsius();
        m_selectedRecipe = index;
        if (const CCharacterizedOven* oven = GetCharacterizedOven())
            oven->ScaleRunToLineSpeed(m_boardMapRun, recipe->GetLineSpeed().GetSpeed(0), 1);
    }
    return m_boardMapRun;
}

CProbeResult* CPredictor::GetBoardMapProbe(int column, int row) const
{
    const auto* board = dynamic_cast<const CNodedPcb*>(m_product);
    int perRow = 0;
    int perColumn = 0;
    int size = 0;
    if (!m_boardMapRun || !board || !board->GetDisplayBlockInfo(perRow, perColumn, size) || column < 0 || row < 0 ||
        column >= perColumn || row >= perRow)
        return nullptr;
    return m_boardMapRun->GetProbeResult(column + row * perColumn);
}
