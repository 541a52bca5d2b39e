// Writes the sample characterised oven (see sample_oven.h) as an oven file,
// and, when asked, the recipe it was characterised with and a reflow
// tolerance curve for it: the profile of the convection disc through the
// recipe, with bands of 5 and 10 degrees either side and the target profile
// (its regions) a recipe search aims at.
//
//   kalvix_sample_oven <oven path> [<recipe path> <tolerance curve path>]
//   kalvix_sample_oven --artefact <oven path> <trace path>
//
// With --artefact it writes instead the oven's description (its zones, not
// yet characterised) and the artefact run as a trace the simulated logger
// replays (kalvix-loggersim --trace), to characterise the oven anew.
#include "kalvix/model/curves/target_profile_construction.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/oven/sample_oven.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The convection disc's profile of the artefact run, its bands around it.
bool SaveSampleToleranceCurve(const CCharacterizedOven& oven, const char* path)
{
    std::unique_ptr<CVekfile> run(sample_oven::CreateSampleArtefactRun(oven));
    const CProbeResult* disc = run ? run->GetProbeResult(1) : nullptr;
    if (disc == nullptr)
        return false;
    std::vector<double> values;
    for (int i = 0; i < disc->GetSampleCount(); ++i)
        values.push_back(disc->GetValue(static_cast<unsigned>(i)));
    CToleranceCurve curve;
    curve.SetInterval(CMilliseconds(sample_oven::kSampleInterval));
    curve.SetPointCount(static_cast<int>(values.size()));
    curve.SetBandCount(2);
    // Outer upper, inner upper, ideal, inner lower, outer lower.
    const struct
    {
        int level, upper;
        double offset;
    } bands[] = {{2, 1, 10.0}, {1, 1, 5.0}, {0, 0, 0.0}, {1, 0, -5.0}, {2, 0, -10.0}};
    for (const auto& band : bands)
    {
        std::vector<double> shifted;
        for (double v : values)
            shifted.push_back(v + band.offset);
        curve.AddBandTrace(band.level, band.upper, shifted);
    }
    if (SaveToleranceCurve(&curve, path) == 0)
        return false;
    // The target profile the prediction's recipe search aims at: the
    // curve's regions, with a tin-silver-copper liquidus.
    std::unique_ptr<CTargetProfileEditParameters> regions =
        CTargetProfileConstruction::RegionsForCurve(curve, CString(), CDegreesC(217.0, kUnitCelsius));
    return regions && SaveToleranceCurveRecord(regions.get(), path, CTargetProfileConstruction::kEditParametersStream) != 0;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--artefact")
    {
        std::unique_ptr<CCharacterizedOven> description(sample_oven::CreateSampleOvenDescription());
        COven plain;
        plain = *description;
        if (!SaveOven(&plain, argv[2]))
            return 1;
        return sample_oven::WriteSampleArtefactTrace(argv[3]) ? 0 : 1;
    }
    if (argc < 2 || argc == 3)
    {
        std::fprintf(stderr, "usage: kalvix_sample_oven <oven path> [<recipe path> <tolerance curve path>]\n"
                             "       kalvix_sample_oven --artefact <oven path> <trace path>\n");
        return 2;
    }
    int code = 0;
    std::unique_ptr<CCharacterizedOven> oven(sample_oven::CreateSampleCharacterizedOven(&code));
    if (!oven)
    {
        std::fprintf(stderr, "the sample oven was not characterised (code %d)\n", code);
        return 1;
    }
    oven->SetDescription("Sample oven characterised from one artefact run at 0.8 m/min");
    if (!SaveOven(oven.get(), argv[1]))
        return 1;
    if (argc < 4)
        return 0;
    std::unique_ptr<CRecipe> recipe(sample_oven::CreateSampleRecipe());
    if (recipe)
        recipe->SetName("Sample Reflow Recipe");
    if (!recipe || !SaveRecipe(recipe.get(), argv[2]))
        return 1;
    return SaveSampleToleranceCurve(*oven, argv[3]) ? 0 : 1;
}
