#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/app/analysis_catalogue.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

#include <memory>

namespace analysis_catalogue_test {

std::vector<int> SetNames(const CAnalysisCatalogue& catalogue)
{
    std::vector<int> names;
    for (int i = 0; i < catalogue.GetCount(); ++i)
        names.push_back(catalogue.GetSet(i)->GetNameId());
    return names;
}

std::unique_ptr<CVekfile> RunWithOven(int runType, int ovenType = 1)
{
    auto run = std::make_unique<CVekfile>(0);
    run->SetRunType(runType);
    auto* process = new CProcessFile;
    auto* oven = new COven;
    oven->SetOvenTypeCode(ovenType);
    process->SetOven(oven, 0);
    process->SetRecipe(new COvenRecipe, 0);
    run->SetProcessFile(process);
    return run;
}

std::vector<std::pair<int, int>> CategoriesAndTypes(const CVekfile& run)
{
    std::vector<std::pair<int, int>> sets;
    for (int i = 0; i < run.GetResultsSetCount(); ++i)
        sets.emplace_back(run.GetResultsSet(i)->GetCategory(), run.GetResultsSet(i)->GetAnalysisType(0));
    return sets;
}

TEST(AnalysisCatalogue, EachFamilyInItsOrder)
{
    struct Row
    {
        int family;
        std::vector<int> names;
    };
    const std::vector<Row> rows = {
        {kProductOven, {605, 2610, 2640, 499, 500, 1641, 501, 502, 503, 1642, 945}},
        {kProductReflow, {1411, 1051, 1051, 171, 499, 500, 501, 502, 503, 945}},
        {kProductKiln, {322, 324, 2640, 499, 500, 501, 502, 503, 945}},
        {kProductFurnace, {745, 499, 500, 501, 502, 503, 1202, 945}},
        {kProductFood, {2637, 2640, 148, 499, 500, 501, 502, 503, 945}},
        {kProductSolar, {1704, 1714, 499, 500, 501, 502, 503, 945}},
    };
    for (const Row& row : rows) {
        CAnalysisCatalogue catalogue;
        catalogue.Build(row.family, SCatalogueOptions());
        EXPECT_EQ(SetNames(catalogue), row.names) << row.family;
    }
    CAnalysisCatalogue food;
    SCatalogueOptions cook;
    cook.showF0CookValue = true;
    food.Build(kProductFood, cook);
    ASSERT_EQ(food.GetSet(0)->GetAnalysisCount(), 2);
    EXPECT_EQ(food.GetSet(0)->GetAnalysis(1)->GetFlags(), 1u);
    food.Build(kProductFood, SCatalogueOptions());
    EXPECT_EQ(food.GetSet(0)->GetAnalysis(1)->GetFlags(), 0u);
    EXPECT_EQ(food.FindSet(1, 3, 99), 2);
    EXPECT_EQ(food.FindSet(0, 0, 0x10002), 3);
    EXPECT_EQ(food.FindCategory(3), 2);
    EXPECT_EQ(food.FindSet(2, 0, 2), -1);
}

TEST(AnalysisCatalogue, DefaultAnalysesFollowRunTypeCustomisationAndBuilders)
{
    CAnalysisCatalogue reflow;
    reflow.Build(kProductReflow, SCatalogueOptions());
    CCustomizeableFeatures reflowFeatures(kProductReflow);
    reflowFeatures.BuildDefaults();

    // Wave solder only for run type 2; the reflow sets, whose builder is not
    // there, are left out instead of staying unattached.
    std::unique_ptr<CVekfile> wave = RunWithOven(2);
    ASSERT_EQ(reflow.AddDefaultAnalyses(wave.get(), &reflowFeatures, false), 1);
    const auto waveSets = CategoriesAndTypes(*wave);
    EXPECT_NE(std::find(waveSets.begin(), waveSets.end(), std::make_pair(4, 23)), waveSets.end());
    std::unique_ptr<CVekfile> plain = RunWithOven(0);
    ASSERT_EQ(reflow.AddDefaultAnalyses(plain.get(), &reflowFeatures, false), 1);
    for (const auto& [category, type] : CategoriesAndTypes(*plain)) {
        EXPECT_NE(category, 4);
        EXPECT_NE(category, 1);
        EXPECT_NE(type, 17);   // the survey analysis only for run types 6 and 7
    }
    for (int i = 0; i < plain->GetResultsSetCount(); ++i)
        EXPECT_EQ(plain->GetResultsSet(i)->GetVekfile(), plain.get());

    // Hidden is never added.
    reflowFeatures.SetAnalysisShown(0, 0, 5, 0);
    ASSERT_EQ(reflow.AddDefaultAnalyses(plain.get(), &reflowFeatures, false), 1);
    for (const auto& set : CategoriesAndTypes(*plain))
        EXPECT_NE(set.second, 5);

    // A run of type 11 in an oven installation takes only the value analysis.
    CAnalysisCatalogue oven;
    oven.Build(kProductOven, SCatalogueOptions());
    CCustomizeableFeatures ovenFeatures(kProductOven);
    ovenFeatures.BuildDefaults();
    std::unique_ptr<CVekfile> derived = RunWithOven(11);
    ASSERT_EQ(oven.AddDefaultAnalyses(derived.get(), &ovenFeatures, false), 1);
    EXPECT_EQ(CategoriesAndTypes(*derived), (std::vector<std::pair<int, int>>{{0, 7}}));

    // Overlays get their own sets, decided by the base run's type.
    std::unique_ptr<CVekfile> base = RunWithOven(11);
    base->AddOverlay(RunWithOven(0).release());
    ASSERT_EQ(oven.AddDefaultAnalyses(base.get(), &ovenFeatures, false), 1);
    ASSERT_EQ(base->GetOverlayCount(), 1);
    EXPECT_EQ(CategoriesAndTypes(*base->GetOverlay(0)), (std::vector<std::pair<int, int>>{{0, 7}}));

    // No oven, no customisation, no run: nothing.
    auto bare = std::make_unique<CVekfile>(0);
    EXPECT_EQ(oven.AddDefaultAnalyses(bare.get(), &ovenFeatures, false), 0);
    EXPECT_EQ(oven.AddDefaultAnalyses(plain.get(), nullptr, false), 0);
    EXPECT_EQ(oven.AddDefaultAnalyses(nullptr, &ovenFeatures, false), 0);
}

}  // namespace analysis_catalogue_test
