// Telling a wave-solder run from its set-up.
#include "kalvix/model/run/vekfile.h"

#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"

namespace {

// Temperature probes of a run, its special built-in sensors left out,
// counted as if the run were shown.
int CountWaveProbes(CVekfile& run)
{
    const int shown = run.m_bShowBaseRun;
    run.m_bShowBaseRun = 1;
    const int count = run.CountProbesOfType(0, false, false, true);
    // Put back so that counting leaves the run's setting as it was.
    run.m_bShowBaseRun = shown;
    return count;
}

}  // namespace

void CVekfile::UpdateFromProcessFile()
{
    if (!m_pProcessFile)
        return;
    ApplyProbeMap();
    // Detection may change the oven type and the run type, so it comes before the zoom and the
    // overlays are updated.
    DetectWaveSolderRun();
    UpdateProcessZoom(false);
    SyncOverlays();
}

void CVekfile::DetectWaveSolderRun()
{
    COven* oven = m_pProcessFile ? m_pProcessFile->GetOven() : nullptr;
    CRecipe* recipe = m_pProcessFile ? m_pProcessFile->GetRecipe() : nullptr;
    const CProduct* product = m_pProcessFile ? m_pProcessFile->GetProduct() : nullptr;
    if (!oven || !recipe || !product)
        return;
    const int ovenType = oven->GetOvenTypeCode();
    const int recipeType = recipe->GetRecipeType();
    const int productType = product->GetProductType();
    // All three types must fit. Oven 3 and recipe 7 with product 4 turn a run of type 2 back to 0;
    // other run types stay.
    if ((ovenType != 3 && ovenType != 5) || (recipeType != 7 && recipeType != 11) ||
        (productType != 1 && productType != 2)) {
        if (m_nRunType == 2)
            m_nRunType = 0;
        return;
    }
    const int d = CountWaveProbes(*this);
    auto* wave = dynamic_cast<CWaveSolderAnalysisParameters*>(
        recipe->FindAnalysisParameters(CWaveSolderAnalysisParameters::kTypeCode, 0));
    bool fewProbes = d < 6;
    if (!m_bIsOverlay && ovenType == 3) {
        // One visible overlay below six probes is enough: with d = 6 and an overlay of 5, the oven
        // still changes from type 3 to 5.
        for (int i = 0; i < static_cast<int>(m_aOverlays.size()) && !fewProbes; ++i) {
            CVekfile* overlay = GetOverlay(i);
            if (overlay && IsOverlayVisible(i) && overlay->CountProbesOfType(0, false, false, true) < 6)
                fewProbes = true;
        }
    }
    if (!m_bIsOverlay && ovenType == 3 && fewProbes) {
        if (wave)
            wave->ResetAlarmParameters(nullptr, 5, d);
        oven->SetOvenTypeCode(5);
        m_pProcessFile->ApplyOvenType();
    } else if (wave && wave->m_nOvenTypeCode != ovenType) {
        wave->ResetAlarmParameters(nullptr, ovenType, d);
    }
    // No probes, exactly six, or a layout chosen earlier leave the layout alone.
    if (d > 0 && d != 6 && m_nWaveProbeLayout == 0)
        SetWaveSolderProbeLayout(1, d);
    m_nRunType = 2;
}
