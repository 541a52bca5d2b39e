// The run settings of a simplified variant carried between the recipe of a
// run and the variant's settings, and the default measurement correction.

#include "kalvix/options/global_options.h"

#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/lite_options.h"

namespace {

// The run's own probes in list order, whether shown or not.
int RunProbeCount(const CVekfile& run)
{
    return run.GetProbeCount(true, false, true);
}

CProbeResult* RunProbe(const CVekfile& run, int index)
{
    return run.GetProbeResult(index, false, true);
}

// Analysis codes of the recipe's analyses the variants follow.
constexpr int kTimeAtCode = 21;
constexpr int kValueCode = 22;
constexpr int kSlopeCode = CSlopeAnalysisParameters::kTypeCode;
constexpr int kFahrenheit = 1;

CRecipe* RecipeOf(const CVekfile* run)
{
    if (!run)
        return nullptr;
    const CProcessFile* process = run->GetProcessFile();
    return process ? process->GetRecipe() : nullptr;
}

template <class T>
T* FindParameters(const CRecipe& recipe, int code)
{
    return dynamic_cast<T*>(recipe.FindAnalysisParameters(code, 0));
}

// The name of the probe at the index in the run's own probe list, empty
// beyond the last probe.
CString RunProbeName(const CVekfile& run, int index)
{
    const CProbeResult* probe = RunProbe(run, index);
    return probe ? probe->GetLabel() : CString();
}

// Names the probe at the index and the probe-map entry at the same index of
// the run's product; an index beyond the last probe changes nothing.
void SetRunProbeName(CVekfile& run, int index, const CString& name)
{
    CProbeResult* probe = RunProbe(run, index);
    if (!probe)
        return;
    probe->SetLabel(name);
    const CProcessFile* process = run.GetProcessFile();
    CProduct* product = process ? process->GetProduct() : nullptr;
    if (product && index < product->GetProbeMapEntryCount())
        if (CProbeMapEntry* entry = product->GetProbeMapEntry(index))
            entry->SetLabel(name);
}

} // namespace

void CGlobalOptions::SetMeasurementCorrection(const CMeasurementCorrection* correction)
{
    if (correction && correction != m_measurementCorrection.get())
        *m_measurementCorrection = *correction;
}

void CGlobalOptions::StoreSimplifiedVariantSettings(const CVekfile* run)
{
    CLiteOptions* variant = m_liteOptions.get();
    CRecipe* recipe = RecipeOf(run);
    if (!variant || !recipe)
        return;

    if (const auto* timeAt = FindParameters<CTimeAtMeasurementAnalysisParameters>(*recipe, kTimeAtCode))
        variant->GetLevels().CopyFrom(timeAt);

    variant->ClearProbeNames();
    const int probes = RunProbeCount(*run);
    for (int i = 0; i < probes; ++i)
        variant->AddProbeName(RunProbeName(*run, i));

    if (auto* oven = dynamic_cast<COvenLiteOptions*>(variant))
    {
        if (const auto* value = FindParameters<CVantrelValueAnalysisParameters>(*recipe, kValueCode))
            oven->GetValueParameters().CopyFrom(value);
    }
    else if (auto* reflow = dynamic_cast<CDuvozuZidiOptions*>(variant))
    {
        if (const auto* reflowRecipe = dynamic_cast<const CReflowRecipe*>(recipe))
        {
            reflow->SetLimitTemperature2(reflowRecipe->GetLimitTemperature2());
            reflow->SetLimitTemperature3(reflowRecipe->GetLimitTemperature3());
            reflow->SetReflowTemperature(reflowRecipe->GetReflowTemperature());
        }
        if (const auto* slope = FindParameters<CSlopeAnalysisParameters>(*recipe, kSlopeCode))
            reflow->SetTime(slope->GetSlopePeriod());
    }
}

void CGlobalOptions::ApplySimplifiedVariantSettings(CVekfile* run)
{
    CLiteOptions* variant = m_liteOptions.get();
    CRecipe* recipe = RecipeOf(run);
    if (!variant || !recipe)
        return;

    if (auto* timeAt = FindParameters<CTimeAtMeasurementAnalysisParameters>(*recipe, kTimeAtCode))
        timeAt->CopyFrom(&variant->GetLevels());

    // A name the variant does not know (empty) leaves the probe the label
    // its logger or set-up gave it.
    for (int i = 0; i < variant->GetProbeNameCount(); ++i)
        if (const CString name = variant->GetProbeName(i); !name.IsEmpty())
            SetRunProbeName(*run, i, name);

    if (auto* oven = dynamic_cast<COvenLiteOptions*>(variant))
    {
        if (auto* value = FindParameters<CVantrelValueAnalysisParameters>(*recipe, kValueCode))
        {
            CVantrelValueAnalysisParameters& own = oven->GetValueParameters();
            if (own.GetCureScheduleCount() == 0)
            {
                own.AddCureSchedule(CCureSchedule(GetTemperatureUnit() == kFahrenheit ? 0 : 1));
                own.SetSelectedCureSchedule(-1);
            }
            value->CopyFrom(&own);
        }
    }
    else if (auto* reflow = dynamic_cast<CDuvozuZidiOptions*>(variant))
    {
        if (auto* reflowRecipe = dynamic_cast<CReflowRecipe*>(recipe))
        {
            reflowRecipe->SetLimitTemperature2(reflow->GetLimitTemperature2());
            reflowRecipe->SetLimitTemperature3(reflow->GetLimitTemperature3());
            reflowRecipe->SetReflowTemperature(reflow->GetReflowTemperature());
        }
        if (auto* slope = FindParameters<CSlopeAnalysisParameters>(*recipe, kSlopeCode))
            slope->SetSlopePeriod(reflow->GetTime());
    }
}
