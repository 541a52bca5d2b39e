/*
 * Takes the analysis catalogue through its use: it is built for a product family, which fills it
 * with template results sets, and then attaches sets to a run or fills a copy of a template from
 * the run's recipe. The expectations are mostly numbers: name ids, pairs of category and type,
 * analysis flags and alarm values. Small helpers make the runs, with an oven and a recipe in the
 * process file, because a run without them gets no default analyses. A prediction is handed to the
 * catalogue by pointer before a set is built, and it changes which analyses are enabled and which
 * limits they carry.
 */
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/app/analysis_catalogue.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/process/profile_zone.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/recipes/solar_recipe.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/options/global_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <memory>

namespace analysis_catalogue_test {

// Name ids in catalogue order. Comparing the whole vector checks order and count too, so an id
// that occurs twice, such as 1051 in the reflow family, must be found twice.
std::vector<int> SetNames(const CAnalysisCatalogue& catalogue)
{
    std::vector<int> names;
    for (int i = 0; i < catalogue.GetCount(); ++i)
        names.push_back(catalogue.GetSet(i)->GetNameId());
    return names;
}

// The process file, oven and recipe are made with new and handed on through the setters; nothing
// is deleted here. The recipe is an oven recipe, which is why the reflow builder refuses such a
// run. Tests that need another kind of recipe set it on the process file afterwards.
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

// A set is recognised by its category and the type of its first analysis only. Further analyses in
// the same set do not show up in the pairs.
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
    // The ids 499 to 503 stand in rising order in each family and 945 closes each list. Oven puts
    // 1641 after 500 and 1642 after 503, and furnace puts 1202 just before 945. A set added to one
    // family changes only that family's row; one added to the standard sets changes them all.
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
    // The solar profile's result tab has its own dot colour; the
    // uniformity's keeps its class's.
    CAnalysisCatalogue solar;
    solar.Build(kProductSolar, SCatalogueOptions());
    EXPECT_EQ(solar.GetSet(0)->GetAnalysis(0)->GetDisplayOptions()->GetTabColour(0), 128u);
    EXPECT_EQ(solar.GetSet(1)->GetAnalysis(0)->GetDisplayOptions()->GetTabColour(0),
              CSolarAnalysisDisplayOptions().GetTabColour(0));
    CAnalysisCatalogue food;
    SCatalogueOptions cook;
    // The option neither adds nor removes an analysis: the F0 set holds two either way, and only
    // the flags of the second one go from 0 to 1.
    cook.showF0CookValue = true;
    food.Build(kProductFood, cook);
    ASSERT_EQ(food.GetSet(0)->GetAnalysisCount(), 2);
    EXPECT_EQ(food.GetSet(0)->GetAnalysis(1)->GetFlags(), 1u);
    // Building again replaces the earlier content instead of adding to it. If the new sets were
    // appended, index 0 would still be the set with the cook value and its flags would still be 1.
    food.Build(kProductFood, SCatalogueOptions());
    EXPECT_EQ(food.GetSet(0)->GetAnalysis(1)->GetFlags(), 0u);
    // The arguments are kind, category and analysis type. Kind 1 with category 3 and type 99 is
    // the set with id 148 at index 2, the same one that the search by category finds. The type
    // 0x10002, with 2 in its low 16 bits, finds index 3, id 499. No set of this catalogue has kind
    // 2 with category 0 and type 2, and -1 is the answer for that.
    EXPECT_EQ(food.FindSet(1, 3, 99), 2);
    EXPECT_EQ(food.FindSet(0, 0, 0x10002), 3);
    EXPECT_EQ(food.FindCategory(3), 2);
    EXPECT_EQ(food.FindSet(2, 0, 2), -1);
}

// The catalogue's display options come from the options file, the ramp-up
// grid's among them (at least its ramp rate shown) and the reflow one's.
TEST(AnalysisCatalogue, RampUpAndReflowDisplayOptionsComeFromTheOptionsFile)
{
    // The process id in the folder name keeps test processes that run at the same time from
    // writing over each other's options file.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("kalvix_catalogue_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string ini = (folder / "Vantrel.ini").string();
    struct SCase {
        int rate, cure, shownRate, shownCure;
    };
    // With both columns off in the file (0 and 0) the ramp rate comes back as 1, so the grid is
    // never left without a column. When the cure column is on (0 and 1), the ramp rate stays off
    // as written.
    for (const SCase& c : {SCase{0, 1, 0, 1}, SCase{0, 0, 1, 0}, SCase{1, 0, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.rate) + std::to_string(c.cure));
        // Opening the file empties it, so nothing is left from the case before. The stream is a
        // temporary that is destroyed at the end of this statement; the text is therefore on disk
        // before the settings are pointed at the file.
        std::ofstream(ini) << "[RAMP_UP_ANALYSIS_DISPLAY]\nShowRampRate=" << c.rate << "\nShowNominalCure=" << c.cure
                           << "\n[REFLOW_MARQUON_ANALYSIS_DISPLAY]\nReflowMarquonShowProbesPicture=" << c.cure << "\n";
        CGlobalOptions settings;
        settings.SetIniFile(ini);
        SCatalogueOptions options;
        // The options hold only the address of the settings, so the settings object has to live at
        // least until both catalogues of this case are built.
        options.settings = &settings;
        CAnalysisCatalogue oven;
        oven.Build(kProductOven, options);
        const auto* ramp = dynamic_cast<const CRampUpAnalysisDisplayOptions*>(oven.FindDisplayOptions(26, 0));
        ASSERT_NE(ramp, nullptr);
        EXPECT_EQ(ramp->GetShowRampRate(), c.shownRate);
        EXPECT_EQ(ramp->GetSwitch(CRampUpAnalysisDisplayOptions::kShowNominalCure), c.shownCure);
        CAnalysisCatalogue reflow;
        reflow.Build(kProductReflow, options);
        const auto* marquon = reflow.FindDisplayOptions(17, 0);
        ASSERT_NE(marquon, nullptr);
        // The cure value was also written under the reflow key, so one case value serves two
        // checks. Here it comes back as it was written, 1, 0 and 0 over the three cases, because
        // the forced column belongs to the ramp-up grid alone.
        EXPECT_EQ(marquon->GetSwitch(CReflowMarquonAnalysisDisplayOptions::kShowProbesPicture), c.cure);
    }
    std::filesystem::remove_all(folder);
}

// The bake chart's colours, patterns and switches, and whether it shows the
// mean curve, come back from the options file they were saved to.
TEST(AnalysisCatalogue, BakeChartDisplayOptionsAndMeanCurveComeFromTheOptionsFile)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("kalvix_catalogue_bake_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string ini = (folder / "Vantrel.ini").string();
    // Looks through the sets in order and returns the first analysis of type 11, whichever set
    // holds it, or null when there is none. The pointer leads into the catalogue passed in, so it
    // is used only while that catalogue is alive.
    auto bakeChart = [](const CAnalysisCatalogue& catalogue) -> const CAnalysis* {
        for (int i = 0; i < catalogue.GetCount(); ++i)
            for (int a = 0; a < catalogue.GetSet(i)->GetAnalysisCount(); ++a)
                if (const CAnalysis* analysis = catalogue.GetSet(i)->GetAnalysis(a); analysis && analysis->GetType() == 11)
                    return analysis;
        return nullptr;
    };
    struct SCase {
        int mean;
        unsigned flags;
    };
    // The template bake chart of an oven catalogue built from the settings,
    // with the options the file holds.
    auto expectBuilt = [&bakeChart](const SCatalogueOptions& options, unsigned flags) {
        CAnalysisCatalogue oven;
        oven.Build(kProductOven, options);
        const CAnalysis* analysis = bakeChart(oven);
        // A failed ASSERT leaves only this lambda, not the test. The failure is reported, but the
        // caller goes on with the second pass, which then reads whatever file is there at that
        // moment.
        ASSERT_NE(analysis, nullptr);
        EXPECT_EQ(analysis->GetFlags(), flags);
        const auto* shown = dynamic_cast<const CBakeChartAnalysisDisplayOptions*>(analysis->GetDisplayOptions());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetColour(0), 7);
        EXPECT_EQ(shown->GetPattern(1), 4);
        EXPECT_EQ(shown->GetSwitch(CBakeChartAnalysisDisplayOptions::kDisplayMeanOnly), 1);
        EXPECT_EQ(shown->GetSwitch(CBakeChartAnalysisDisplayOptions::kLineThickness), 5);
        // Saved with the analysis's flags, as the program saves them on exit.
        std::filesystem::remove(options.settings->GetIniFilePath());
        // The options file was removed just before, so the second build can find only what this
        // save writes. With the old text still in place, a key that the save leaves out would go
        // unnoticed. The flags are passed beside the display options because the choice of the
        // mean curve is kept in the analysis's flags.
        const int saved = static_cast<int>(analysis->GetFlags());
        ASSERT_EQ(options.settings->SaveBakeChartDisplayOptions(shown, &saved), 1);
    };
    // The mean curve is the bit of value 2 in the analysis's flags: 0 in the file gives flags 1,
    // and 1 gives 1 + 2 = 3.
    for (const SCase& c : {SCase{0, 1u}, SCase{1, 3u}}) {
        SCOPED_TRACE(c.mean);
        std::ofstream(ini) << "[BAKE_CHART_ANALYSIS_DISPLAY]\nBakeChartColorsVersion=2\nBakeChartDisplayMean=" << c.mean
                           << "\nBakeChartColor0=7\nBakeChartPattern1=4\nBakeChartDisplayMeanOnly=1\nBakeChartLineThickness=5\n";
        CGlobalOptions settings;
        settings.SetIniFile(ini);
        SCatalogueOptions options;
        options.settings = &settings;
        // This pass reads the text written by hand above and leaves the program's own saved form
        // in its place for the next pass.
        expectBuilt(options, c.flags);
        // Built again from what was saved: the same options.
        expectBuilt(options, c.flags);
    }
    std::filesystem::remove_all(folder);
}

TEST(AnalysisCatalogue, DefaultAnalysesFollowRunTypeCustomisationAndBuilders)
{
    CAnalysisCatalogue reflow;
    reflow.Build(kProductReflow, SCatalogueOptions());
    CCustomizeableFeatures reflowFeatures(kProductReflow);
    reflowFeatures.BuildDefaults();

    // Wave solder only for run type 2; the reflow sets, whose builder needs a
    // reflow recipe, are left out instead of staying unattached.
    std::unique_ptr<CVekfile> wave = RunWithOven(2);
    // The answer is 1 even though the reflow sets could not be built from the oven recipe. A set
    // whose builder refuses the run is skipped, and the call as a whole still succeeds.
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
    // The set attached to a run must name that run as its own. A set that still pointed to another
    // run, or to none, would be caught here.
    for (int i = 0; i < plain->GetResultsSetCount(); ++i)
        EXPECT_EQ(plain->GetResultsSet(i)->GetVekfile(), plain.get());

    // Hidden is never added.
    reflowFeatures.SetAnalysisShown(0, 0, 5, 0);
    // The same run is filled a second time. The call replaces the sets attached earlier; otherwise
    // a set of type 5 from the first call would still be found although the type is now hidden.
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
    // The overlay is handed over with release, so the base run takes it from here. Its own run
    // type is 0, which would not limit it to the value analysis; that it still gets just the pair
    // 0 and 7 shows that type 11 of the base run decides.
    base->AddOverlay(RunWithOven(0).release());
    ASSERT_EQ(oven.AddDefaultAnalyses(base.get(), &ovenFeatures, false), 1);
    ASSERT_EQ(base->GetOverlayCount(), 1);
    EXPECT_EQ(CategoriesAndTypes(*base->GetOverlay(0)), (std::vector<std::pair<int, int>>{{0, 7}}));

    // No oven, no customisation, no run: nothing.
    auto bare = std::make_unique<CVekfile>(0);
    EXPECT_EQ(oven.AddDefaultAnalyses(bare.get(), &ovenFeatures, false), 0);
    // This run has an oven and was filled with success above, so the missing customisation alone
    // is what makes the answer 0 here. The line after it does the same for a missing run.
    EXPECT_EQ(oven.AddDefaultAnalyses(plain.get(), nullptr, false), 0);
    EXPECT_EQ(oven.AddDefaultAnalyses(nullptr, &ovenFeatures, false), 0);
}

// A solar run's solar analysis calculates what its recipe's kind of firing
// asks and is named for it, set and analysis alike; its slopes are measured
// over the recipe's slope windows.
TEST(AnalysisCatalogue, TheSolarSetFollowsTheRecipeType)
{
    CAnalysisCatalogue solar;
    solar.Build(kProductSolar, SCatalogueOptions());
    CCustomizeableFeatures features(kProductSolar);
    features.BuildDefaults();
    struct Case
    {
        int recipeType;
        unsigned flags;
        int name;
    };
    // The flags are sums of bits: 28 is 16 + 8 + 4, and 296 is 256 + 32 + 8. Recipe types 14 and
    // 15 share both flags and name. A type outside 12 to 16, here 3, still gets the set attached,
    // but with flags 0 and name id 0.
    const Case cases[] = {{12, 28, 1710}, {13, 380, 1711}, {14, 296, 1712}, {15, 296, 1712}, {16, 444, 1713},
                          {3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipeType);
        std::unique_ptr<CVekfile> run = RunWithOven(0);
        auto* recipe = new CSolarRecipe;
        recipe->SetRecipeType(c.recipeType);
        recipe->CreateDefaultAnalyses();
        auto* slope = dynamic_cast<CSlopeAnalysisParameters*>(recipe->FindAnalysisParameters(5, 0));
        ASSERT_NE(slope, nullptr);
        // The 25 s go into the recipe's slope parameters and must come out of its solar parameters
        // at the end of this case. The value has to be set before the default analyses are added,
        // since that call is what carries it across.
        slope->SetSlopePeriod(CMilliseconds(25000));
        // The process file keeps this very object and not a copy. The test relies on that when it
        // reads the solar parameters through the recipe pointer after the analyses were added.
        run->GetProcessFile()->SetRecipe(recipe, 1);
        ASSERT_EQ(solar.AddDefaultAnalyses(run.get(), &features, false), 1);
        // The position of the solar set among the attached sets is not assumed; the set is found
        // by the type 28 of its first analysis.
        const CResultsSet* set = nullptr;
        for (int i = 0; i < run->GetResultsSetCount(); ++i)
            if (run->GetResultsSet(i)->GetAnalysisType(0) == 28)
                set = run->GetResultsSet(i);
        ASSERT_NE(set, nullptr);
        const CAnalysis* analysis = set->FindAnalysis(28, 0);
        ASSERT_NE(analysis, nullptr);
        EXPECT_EQ(analysis->GetFlags(), c.flags);
        EXPECT_EQ(analysis->GetNameId(), c.name);
        EXPECT_EQ(set->GetNameId(), c.name);
        const auto* parameters = dynamic_cast<const CSolarAnalysisParameters*>(recipe->FindAnalysisParameters(28, 0));
        ASSERT_NE(parameters, nullptr);
        EXPECT_EQ(parameters->GetSlopeParameters().GetSlopePeriod().GetMilliseconds(), 25000);
    }
    // The catalogue's own set keeps its name for the next run.
    EXPECT_EQ(solar.GetSet(0)->GetNameId(), 1704);
}

// Kind, category and analysis type together name a catalogue entry, in the same order as the
// arguments of FindSet; the last value shows the entry with 1 and hides it with 0. The type is
// narrowed to 16 bits because the option stores it that way.
CResultsSetOption Choice(int kind, int category, int type, int on)
{
    CResultsSetOption choice;
    choice.m_kind = kind;
    choice.m_category = category;
    choice.m_analysisType = static_cast<unsigned short>(type);
    choice.m_on = on;
    return choice;
}

// The operator-mode catalogue: the entries of the installation that the
// operator's choices show (an entry they do not list counts as shown), in
// the fixed order; the standard sets in a reflow installation only with
// the analysis alarms of the profile check; nothing outside oven, food and
// reflow.
TEST(AnalysisCatalogue, TheOperatorModeCatalogueFollowsTheOperatorsChoices)
{
    struct Row
    {
        const char* name;
        int family;
        std::vector<CResultsSetOption> choices;
        bool standard;
        std::vector<int> names;
    };
    // The first row shows which choice governs which id: with type 7 off 2610 goes, with type 5
    // off 502 goes. In food, type 19 is 2640; in reflow, type 6 is 503 and type 17 is 1411. The
    // chill set, 148, is chosen here by type 4, whereas a search in the catalogue finds it under
    // type 99. Furnace and kiln stay empty even when the standard sets are asked for.
    const std::vector<Row> rows = {
        {"oven, nothing listed", kProductOven, {}, false, {2610, 2640, 499, 500, 501, 502, 503}},
        {"oven, value and slope off", kProductOven, {Choice(0, 0, 7, 0), Choice(0, 0, 5, 0)}, false,
         {2640, 499, 500, 501, 503}},
        {"food", kProductFood, {Choice(1, 3, 4, 1), Choice(0, 0, 19, 0)}, false, {2637, 148, 499, 500, 501, 502, 503}},
        {"food, chill off", kProductFood, {Choice(1, 3, 4, 0)}, false, {2637, 2640, 499, 500, 501, 502, 503}},
        {"reflow without the standard sets", kProductReflow, {}, false, {1411}},
        {"reflow with them", kProductReflow, {Choice(0, 0, 6, 0)}, true, {1411, 499, 500, 501, 502}},
        {"reflow, survey off", kProductReflow, {Choice(0, 0, 17, 0)}, false, {}},
        {"furnace", kProductFurnace, {}, true, {}},
        {"kiln", kProductKiln, {}, true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CAnalysisCatalogue catalogue;
        catalogue.Build(row.family, SCatalogueOptions());
        // The catalogue was filled for the family just before, so this call has to clear it first.
        // The furnace and kiln rows show it: they expect no names at all, although the normal
        // build gave them several.
        catalogue.BuildOperatorMode(row.family, SCatalogueOptions(), row.choices, row.standard);
        EXPECT_EQ(SetNames(catalogue), row.names);
        for (int i = 0; i < catalogue.GetCount(); ++i)
            for (int a = 0; a < catalogue.GetSet(i)->GetAnalysisCount(); ++a)
                EXPECT_EQ(catalogue.GetSet(i)->GetAnalysis(a)->IsEnabled(), 1);
    }
}

// Flags and shown columns of the operator-mode sets by installation, and
// the F0 set's Pu and cook-value choices.
TEST(AnalysisCatalogue, OperatorModeSetsShowTheOperatorsColumns)
{
    struct Case
    {
        int family;
        unsigned maxMinFlags, riseFallFlags, slopeFlags;
        int minimumShown;
    };
    // The last column goes together with the bit of value 2 in the maximum/minimum and slope
    // flags: oven has flags 1 and shows neither the minimum nor the negative slope, while food and
    // reflow have 3 and show both. The rise/fall flags of reflow are the 4 of the others plus 16.
    for (const Case& c : {Case{kProductOven, 1u, 4u, 1u, 0}, Case{kProductFood, 3u, 4u, 3u, 1},
                          Case{kProductReflow, 3u, 20u, 3u, 1}}) {
        SCOPED_TRACE(c.family);
        CAnalysisCatalogue catalogue;
        // The last argument asks for the standard sets. Without it a reflow catalogue would hold
        // none of them, and the search for the maximum/minimum set would give -1.
        catalogue.BuildOperatorMode(c.family, SCatalogueOptions(), {}, true);
        const int maxMinIndex = catalogue.FindSet(0, 0, 2);
        ASSERT_GE(maxMinIndex, 0);
        const CAnalysis* maxMin = catalogue.GetSet(maxMinIndex)->GetAnalysis(0);
        EXPECT_EQ(maxMin->GetFlags(), c.maxMinFlags);
        EXPECT_EQ(maxMin->GetNameId(), 400);
        const auto* maxMinShown = dynamic_cast<const CMaximumMinimumAnalysisDisplayOptions*>(maxMin->GetDisplayOptions());
        ASSERT_NE(maxMinShown, nullptr);
        EXPECT_EQ(maxMinShown->GetShowMaximum(), 1);
        EXPECT_EQ(maxMinShown->GetShowTimeMaximumReached(), 1);
        EXPECT_EQ(maxMinShown->GetShowMinimum(), c.minimumShown);
        EXPECT_EQ(maxMinShown->GetShowTimeMinimumReached(), c.minimumShown);
        // The four switches are summed, so a result of 0 means that none of these columns is
        // shown.
        EXPECT_EQ(maxMinShown->GetShowDeviation() + maxMinShown->GetShowStandardDeviation() + maxMinShown->GetShowMean()
                      + maxMinShown->GetShowDeltaT(),
                  0);
        EXPECT_EQ(catalogue.GetSet(catalogue.FindSet(0, 0, 4))->GetAnalysis(0)->GetFlags(), c.riseFallFlags);
        const CAnalysis* slope = catalogue.GetSet(catalogue.FindSet(0, 0, 5))->GetAnalysis(0);
        EXPECT_EQ(slope->GetFlags(), c.slopeFlags);
        const auto* slopeShown = dynamic_cast<const CSlopeAnalysisDisplayOptions*>(slope->GetDisplayOptions());
        ASSERT_NE(slopeShown, nullptr);
        EXPECT_EQ(slopeShown->GetShowPositiveSlope(), 1);
        EXPECT_EQ(slopeShown->GetShowNegativeSlope(), c.minimumShown);
        EXPECT_EQ(slopeShown->GetShowMeanSlope(), 0);
    }

    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        SCatalogueOptions options;
        // Both options are turned together. When they are on, the F0 set's name id goes from 2637
        // to 565 and its first analysis's from 2638 to 567, and the Pu column appears. The cook
        // analysis is present in both passes and only its flags and extra switch change.
        options.showPuForFo = on;
        options.showF0CookValue = on;
        CAnalysisCatalogue food;
        food.BuildOperatorMode(kProductFood, options, {}, false);
        const CResultsSet* f0 = food.GetSet(0);
        EXPECT_EQ(f0->GetNameId(), on ? 565 : 2637);
        ASSERT_EQ(f0->GetAnalysisCount(), 2);
        EXPECT_EQ(f0->GetAnalysis(0)->GetFlags(), 3u);
        EXPECT_EQ(f0->GetAnalysis(0)->GetNameId(), on ? 567 : 2638);
        const auto* shown = dynamic_cast<const CF0AnalysisDisplayOptions*>(f0->GetAnalysis(0)->GetDisplayOptions());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetDecimalReductionShown(), 1);
        EXPECT_EQ(shown->GetSwitch(CF0AnalysisDisplayOptions::kShowPu), on ? 1 : 0);
        const CAnalysis* cook = f0->GetAnalysis(1);
        EXPECT_EQ(cook->GetType(), 24);
        EXPECT_EQ(cook->GetFlags(), on ? 1u : 0u);
        const auto* cookShown = dynamic_cast<const CF0AnalysisDisplayOptions*>(cook->GetDisplayOptions());
        ASSERT_NE(cookShown, nullptr);
        EXPECT_EQ(cookShown->GetExtraSwitch(), on ? 1 : 0);
        EXPECT_EQ(cookShown->GetC0ToF0RatioShown(), 1);
        const CResultsSet* humidity = food.GetSet(food.FindSet(0, 0, 19));
        const auto* humidityShown = dynamic_cast<const CHumidityAnalysisDisplayOptions*>(humidity->GetAnalysis(0)->GetDisplayOptions());
        ASSERT_NE(humidityShown, nullptr);
        // Three switches of 0 or 1 add up to 3 only when all three are on. Maximum, minimum and
        // mean of the humidity are shown whatever the two options say.
        EXPECT_EQ(humidityShown->GetShowMaximum() + humidityShown->GetShowMinimum() + humidityShown->GetShowMean(), 3);
        EXPECT_EQ(food.GetSet(food.FindSet(1, 3, 99))->GetKind(), 1);
    }
}

// The chill set's rise/fall analysis works on a copy of the food recipe's
// chilling parameters; a recipe without them leaves it on the recipe's own
// rise/fall settings. Its flags follow the installation.
TEST(AnalysisCatalogue, TheChillSetTakesACopyOfTheRecipesChilling)
{
    struct Case
    {
        int family;
        bool foodRecipe;
        unsigned flags;
    };
    // The reflow flags are the food flags plus 16 (10 + 16 = 26), the same step as for the
    // rise/fall set of the operator mode. The second case keeps the oven recipe of the helper,
    // which has no chilling parameters to copy.
    for (const Case& c : {Case{kProductFood, true, 10u}, Case{kProductFood, false, 10u}, Case{kProductReflow, true, 26u}}) {
        SCOPED_TRACE(testing::Message() << "family " << c.family << (c.foodRecipe ? " food recipe" : " oven recipe"));
        CAnalysisCatalogue catalogue;
        catalogue.Build(c.family, SCatalogueOptions());
        std::unique_ptr<CVekfile> run = RunWithOven(0);
        CFoodRecipe* food = nullptr;
        if (c.foodRecipe) {
            food = new CFoodRecipe;
            run->GetProcessFile()->SetRecipe(food, 1);
            auto* chilling = dynamic_cast<CRiseFallAnalysisParameters*>(food->GetRiseFallParameters());
            ASSERT_NE(chilling, nullptr);
            // The extra range sets these parameters apart from freshly made ones. A builder that
            // gave the analysis a new default object instead of a copy would then fail the
            // comparison further down.
            chilling->AddRange(CRiseFallRange());
        }
        CResultsSet set;
        ASSERT_EQ(catalogue.BuildChillResultsSet(run.get(), &set), 1);
        ASSERT_EQ(set.GetAnalysisCount(), 1);
        const CAnalysis* chill = set.GetAnalysis(0);
        EXPECT_EQ(chill->GetType(), 4);
        EXPECT_EQ(chill->GetFlags(), c.flags);
        EXPECT_EQ(chill->GetDescriptionId(), 148);
        // Without a food recipe the build still succeeds with the same type, flags and
        // description; only the parameters stay null.
        if (food == nullptr) {
            EXPECT_EQ(chill->GetParameters(), nullptr);
            continue;
        }
        ASSERT_NE(chill->GetParameters(), nullptr);
        // Another object with equal content is wanted. If the analysis pointed to the recipe's own
        // parameters, a later edit of the recipe would change the limits of a set that was already
        // built.
        EXPECT_NE(chill->GetParameters(), food->GetRiseFallParameters());
        EXPECT_TRUE(chill->GetParameters()->IsEqual(food->GetRiseFallParameters()));
        // A copy of the set, as a run receives it, keeps the copy.
        CResultsSet copy(set);
        ASSERT_NE(copy.GetAnalysis(0)->GetParameters(), nullptr);
        EXPECT_TRUE(copy.GetAnalysis(0)->GetParameters()->IsEqual(food->GetRiseFallParameters()));
    }
    CAnalysisCatalogue food;
    food.Build(kProductFood, SCatalogueOptions());
    CResultsSet set;
    EXPECT_EQ(food.BuildChillResultsSet(nullptr, &set), 0);
    std::unique_ptr<CVekfile> run = RunWithOven(0);
    EXPECT_EQ(food.BuildChillResultsSet(run.get(), nullptr), 0);
}

// A reflow run: an oven of five zones 1000 mm long, a line speed of
// 0.02 mm/ms and one profile zone per oven zone with the given flags.
std::unique_ptr<CVekfile> ReflowRun(const std::vector<int>& profileFlags, CReflowRecipe** recipeOut)
{
    auto run = std::make_unique<CVekfile>(0);
    auto* process = new CProcessFile;
    auto* oven = new COven;
    // The zones lie edge to edge. At the line speed of 0.02 mm/ms each takes 1000 / 0.02 = 50000
    // ms, so oven zone z lasts from 50000 z to 50000 (z + 1) ms; the zone windows expected further
    // down follow from this.
    for (int z = 0; z < 5; ++z) {
        CZone zone;
        zone.SetStartPosition(CMillimeters(1000.0 * z, kLengthMillimeters));
        zone.SetLength(CMillimeters(1000.0, kLengthMillimeters));
        oven->AddZone(zone);
    }
    process->SetOven(oven, 0);
    auto* recipe = new CReflowRecipe;
    // The list is emptied first, so that the recipe holds exactly one profile zone per flag passed
    // in, and none when the vector is empty.
    recipe->RemoveAllProfileZones();
    recipe->GetLineSpeed().SetFirstSpeed(0.02);
    // These temperatures come back in the built set: 217 as the level of the time above, 150 and
    // 180 as the ends of the first rise/fall range, and 200 as the lower end of the second.
    // Changing one here changes the expected numbers in several tests.
    recipe->SetReflowTemperature(CDegreesC(217.0, kUnitCelsius));
    recipe->SetLimitTemperature2(CDegreesC(150.0, kUnitCelsius));
    recipe->SetLimitTemperature3(CDegreesC(180.0, kUnitCelsius));
    recipe->SetLimitTemperature4(CDegreesC(200.0, kUnitCelsius));
    for (size_t z = 0; z < profileFlags.size(); ++z) {
        // Profile zone z begins and ends at oven zone z. The object lasts only for this turn of
        // the loop, so the recipe must take its own copy from the address it gets.
        const CProfileZone zone("zone", static_cast<int>(z), static_cast<int>(z), profileFlags[z]);
        recipe->AddProfileZone(&zone);
    }
    process->SetRecipe(recipe, 0);
    run->SetProcessFile(process);
    // The recipe belongs to the run's process file by now. The caller gets the pointer only to
    // change the recipe before a build and may use it as long as the run lives.
    if (recipeOut != nullptr)
        *recipeOut = recipe;
    return run;
}

// Returns a copy, because the builder fills the set it is given. Working on the template itself
// would carry the analyses of one run over into the next case.
CResultsSet ReflowSetOf(const CAnalysisCatalogue& catalogue)
{
    return CResultsSet(*catalogue.GetSet(catalogue.FindSet(1, 1, 0)));
}

// Checks the order, flags and windows of the built analyses, and then that a set which fails to
// build stays out of the run without harming the catalogue.
TEST(ReflowResultsSet, ZonesAroundThePeakTimeAboveSlopeAndRiseFall)
{
    CAnalysisCatalogue reflow;
    reflow.Build(kProductReflow, SCatalogueOptions());
    std::unique_ptr<CVekfile> run = ReflowRun({1, 0, 1}, nullptr);
    CResultsSet set = ReflowSetOf(reflow);
    ASSERT_EQ(reflow.BuildReflowResultsSet(run.get(), &set), 1);

    // One leading zone (its flag set), then the profile analyses, then the
    // two zones from the first clear flag on.
    std::vector<std::pair<int, unsigned>> typesAndFlags;
    for (int i = 0; i < set.GetAnalysisCount(); ++i) {
        typesAndFlags.emplace_back(set.GetAnalysis(i)->GetType(), set.GetAnalysis(i)->GetFlags());
        EXPECT_FALSE(set.GetAnalysis(i)->IsEnabled());
    }
    // Each profile zone gives a pair, type 15 followed by type 5, and the slope of the pair has
    // flags 5 before the profile analyses and 6 after them. The third zone has its flag set again
    // but still comes after them, because the count of leading zones ends at the first clear flag.
    // The four profile analyses thus sit at indexes 2 to 5, which the checks below rely on.
    const std::vector<std::pair<int, unsigned>> expected = {{15, 2}, {5, 5}, {2, 65}, {3, 17}, {5, 59},
                                                            {4, 20}, {15, 2}, {5, 6}, {15, 2}, {5, 6}};
    EXPECT_EQ(typesAndFlags, expected);
    // Zone windows from the zone positions and the line speed.
    const CZoom* second = set.GetAnalysis(6)->GetWindow();
    ASSERT_NE(second, nullptr);
    // Index 6 opens the pair of oven zone 1, which lies from 1000 to 2000 mm: 1000 / 0.02 = 50000
    // ms and 2000 / 0.02 = 100000 ms.
    EXPECT_EQ(second->GetStartTime().GetMilliseconds(), 50000);
    EXPECT_EQ(second->GetEndTime().GetMilliseconds(), 100000);
    EXPECT_EQ(std::string(set.GetAnalysis(4)->GetName()), "REFLOW_SLOPE_ANALYSIS");
    const auto* ranges = dynamic_cast<const CRiseFallAnalysisParameters*>(set.GetAnalysis(5)->GetParameters());
    ASSERT_NE(ranges, nullptr);
    ASSERT_EQ(ranges->GetRangeCount(), 2);
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(std::string(ranges->GetRange(r)->GetName()), "Test");
    // The first range lies between limit temperatures 2 and 3. The second starts at limit
    // temperature 4 and has the fixed upper end of 5000 instead of a value from the recipe.
    EXPECT_DOUBLE_EQ(ranges->GetRange(0)->GetLow(), 150.0);
    EXPECT_DOUBLE_EQ(ranges->GetRange(0)->GetHigh(), 180.0);
    EXPECT_DOUBLE_EQ(ranges->GetRange(1)->GetLow(), 200.0);
    EXPECT_DOUBLE_EQ(ranges->GetRange(1)->GetHigh(), 5000.0);

    // A zone without a time window fails the whole set, which then stays
    // out of the run.
    CReflowRecipe* recipe = nullptr;
    std::unique_ptr<CVekfile> broken = ReflowRun({1, 1}, &recipe);
    // The oven has only zones 0 to 4, so a profile zone from 7 to 8 has no position from which a
    // window could be worked out.
    const CProfileZone beyond("far", 7, 8, 0);
    recipe->AddProfileZone(&beyond);
    CResultsSet failed = ReflowSetOf(reflow);
    EXPECT_EQ(reflow.BuildReflowResultsSet(broken.get(), &failed), 0);
    CCustomizeableFeatures features(kProductReflow);
    features.BuildDefaults();
    // The call reports success although the reflow set failed, just as it does for a recipe of the
    // wrong kind; the loop then makes sure that no half-built set of category 1 was attached.
    ASSERT_EQ(reflow.AddDefaultAnalyses(broken.get(), &features, false), 1);
    for (int i = 0; i < broken->GetResultsSetCount(); ++i)
        EXPECT_NE(broken->GetResultsSet(i)->GetCategory(), 1);
    // The same catalogue now serves the intact run. The set is attached again, so the failed build
    // before it left no trace in the template.
    ASSERT_EQ(reflow.AddDefaultAnalyses(run.get(), &features, false), 1);
    bool attached = false;
    for (int i = 0; i < run->GetResultsSetCount(); ++i)
        attached = attached || run->GetResultsSet(i)->GetCategory() == 1;
    EXPECT_TRUE(attached);
}

// The recipe's two-way choice of spread reaches the reflow set's peak and
// the recipe's own maximum/minimum parameters, with the reflow temperature
// as the level the spread is measured at.
TEST(ReflowResultsSet, ThePeakSpreadFollowsTheRecipesChoice)
{
    CAnalysisCatalogue reflow;
    reflow.Build(kProductReflow, SCatalogueOptions());
    for (const int choice : {0, 1}) {
        SCOPED_TRACE(choice);
        CReflowRecipe* recipe = nullptr;
        std::unique_ptr<CVekfile> run = ReflowRun({0}, &recipe);
        recipe->m_bLimitTemperature1Used = choice;
        auto* own = dynamic_cast<CMaximumMinimumAnalysisParameters*>(recipe->FindAnalysisParameters(2, 0));
        if (own == nullptr) {
            own = new CMaximumMinimumAnalysisParameters;
            recipe->AddAnalysisParameters(own);
        }
        // The recipe's own parameters start with the opposite mode, 1 for choice 0 and 0 for
        // choice 1. The check at the end can therefore pass only if the build really writes the
        // choice back into the recipe.
        own->m_nSpreadMode = 1 - choice;
        CResultsSet set = ReflowSetOf(reflow);
        ASSERT_EQ(reflow.BuildReflowResultsSet(run.get(), &set), 1);
        const CAnalysis* peak = nullptr;
        // The search stops at the first analysis of type 2. Its index depends on how many leading
        // zones the recipe has, so it is looked up instead of being fixed.
        for (int i = 0; i < set.GetAnalysisCount() && peak == nullptr; ++i)
            if (set.GetAnalysis(i)->GetType() == 2)
                peak = set.GetAnalysis(i);
        ASSERT_NE(peak, nullptr);
        const auto* parameters = dynamic_cast<const CMaximumMinimumAnalysisParameters*>(peak->GetParameters());
        ASSERT_NE(parameters, nullptr);
        EXPECT_EQ(parameters->m_nSpreadMode, choice);
        EXPECT_DOUBLE_EQ(parameters->m_dThreshold, 217.0);
        EXPECT_EQ(own->m_nSpreadMode, choice);
        EXPECT_DOUBLE_EQ(own->m_dThreshold, 217.0);
    }
}

// "CalculateLiquidusTo": the reflow set's time above liquidus counts on
// down to that temperature once the liquidus was met; without it, no such
// level.
TEST(ReflowResultsSet, TheTimeAboveLiquidusCountsDownToTheOptionsTemperature)
{
    for (const double to : {205.0, 0.0}) {
        SCOPED_TRACE(to);
        CAnalysisCatalogue reflow;
        SCatalogueOptions options;
        // The temperature enters the catalogue with its options when it is built; the later call
        // that fills the reflow set has no parameter for it. 0 means that no such level is wanted.
        options.calculateLiquidusTo = to;
        reflow.Build(kProductReflow, options);
        std::unique_ptr<CVekfile> run = ReflowRun({1, 0, 1}, nullptr);
        CResultsSet set = ReflowSetOf(reflow);
        ASSERT_EQ(reflow.BuildReflowResultsSet(run.get(), &set), 1);
        // With the flags 1, 0 and 1 there is one leading pair and then the peak, which puts the
        // time above liquidus at index 3.
        const CAnalysis* above = set.GetAnalysis(3);
        ASSERT_EQ(above->GetType(), 3);
        const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(above->GetParameters());
        ASSERT_NE(levels, nullptr);
        EXPECT_DOUBLE_EQ(levels->GetLevel(0), 217.0);
        // With 205 a probe that has met 217 still counts at 210 on its way down. The first level
        // stays 217 in both cases, and the lower temperature is kept in a list of its own.
        EXPECT_EQ(levels->GetHysteresisLevelCount(), to > 0 ? 1 : 0);
        if (to > 0) {
            EXPECT_DOUBLE_EQ(levels->GetHysteresisLevel(0), to);
        }
    }
}

// Covers the rule that fills in missing slope windows, both in the values handed back and in the
// recipe's own parameters.
TEST(ReflowResultsSet, SlopeWindowsFromTheRecipe)
{
    struct Case
    {
        bool slopeSet;
        long long first, second;
        long long windowFirst, windowSecond;
    };
    // A first window of 0 becomes 10000 ms, and a second window of 0 takes the value of the first:
    // 30000 and 0 give 30000 twice, whereas 0 and 20000 give 10000 and keep the 20000. A recipe
    // without slope parameters gives 10000 for both.
    const Case cases[] = {{false, 0, 0, 10000, 10000}, {true, 0, 20000, 10000, 20000}, {true, 30000, 0, 30000, 30000}};
    CAnalysisCatalogue reflow;
    reflow.Build(kProductReflow, SCatalogueOptions());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "/" << c.second);
        CReflowRecipe recipe;
        // The parameters a new recipe may bring along are removed, so that the case without slope
        // parameters really has none and the others have just the one added below.
        recipe.RemoveAllAnalysisParameters();
        if (c.slopeSet) {
            auto* slope = new CSlopeAnalysisParameters;
            slope->SetType(5);
            slope->SetSlopePeriod(CMilliseconds(c.first));
            slope->SetNegativeSlopePeriod(CMilliseconds(c.second));
            slope->SetReferenceTemperature(150.0);
            recipe.AddAnalysisParameters(slope);
        }
        long long first = 0, second = 0;
        // The two windows come back through the reference arguments. When the recipe has slope
        // parameters, the call also writes the windows and the temperature of 217 into them, so it
        // changes the recipe it is given.
        reflow.ApplySlopeTimeRule(&recipe, 217.0, first, second);
        EXPECT_EQ(first, c.windowFirst);
        EXPECT_EQ(second, c.windowSecond);
        if (c.slopeSet) {
            const auto* written = dynamic_cast<const CSlopeAnalysisParameters*>(recipe.FindAnalysisParameters(5, 0));
            EXPECT_EQ(written->GetSlopePeriod().GetMilliseconds(), c.windowFirst);
            EXPECT_EQ(written->GetNegativeSlopePeriod().GetMilliseconds(), c.windowSecond);
            EXPECT_EQ(written->GetCalculationSwitch(), 1);
            // The slope to the peak is taken from the reflow temperature;
            // the slope level the steepest rise starts from stays the user's.
            EXPECT_DOUBLE_EQ(written->GetThresholdTemperature(), 217.0);
            EXPECT_DOUBLE_EQ(written->GetReferenceTemperature(), 150.0);
        }
    }
}

// The profile slope of the reflow set on a small run (one reading a second,
// two-second windows): the slope to the peak from the reflow temperature
// starts where a probe first reaches it, and a probe that never does has
// none; the steepest rise above the slope level stays with the user's level.
TEST(ReflowResultsSet, TheProfileSlopeStartsAtTheReflowTemperature)
{
    results_run::TestRun run;
    CReflowRecipe* recipe = run.recipe;
    // Without profile zones and without earlier parameters, the slope settings made below are the
    // only ones that the built set can take over.
    recipe->RemoveAllProfileZones();
    recipe->RemoveAllAnalysisParameters();
    recipe->SetReflowTemperature(CDegreesC(25.0, kUnitCelsius));
    auto* slope = new CSlopeAnalysisParameters;
    slope->SetType(5);
    slope->DeleteAlarmParameters();
    // Both windows are set above 0, so the rule for missing windows leaves them at 2 s. The
    // default of 10 s would be longer than the traces, which run over only 7 s.
    slope->SetSlopePeriod(CMilliseconds(2000));
    slope->SetNegativeSlopePeriod(CMilliseconds(2000));
    slope->SetReferenceTemperature(15.0);
    recipe->AddAnalysisParameters(slope);

    struct Case
    {
        const char* name;
        std::vector<double> values;
        double fromLevel;     // kUnsetValue: the level is never reached
        bool riseAfterLevel;
    };
    // The levels are 25, the reflow temperature, and 15, the slope level. The first trace passes
    // 25 with the reading 30 at 3 s, so its slope is (50 - 30) / 2000 ms = 0.01 degrees per ms.
    // The second peaks at 20, between the two levels, and the third at 10, below both.
    const Case cases[] = {
        // From 30 at 3 s to the peak 50 at 5 s; all the way up the slope to
        // the peak is flatter.
        {"reaches the reflow temperature", {0, 0, 0, 30, 40, 50, 40, 30}, 0.01, true},
        {"stays below it", {0, 0, 10, 20, 20, 10, 0, 0}, kUnsetValue, true},
        {"stays below both levels", {0, 0, 5, 10, 10, 5, 0, 0}, kUnsetValue, false},
    };
    // The traces are numbered from 1, while the results further down are fetched by an index from
    // 0 in the same order.
    for (size_t i = 0; i < std::size(cases); ++i)
        run.Add(results_run::Trace(static_cast<int>(i + 1), cases[i].values));

    CAnalysisCatalogue reflow;
    reflow.Build(kProductReflow, SCatalogueOptions());
    CResultsSet set = ReflowSetOf(reflow);
    ASSERT_EQ(reflow.BuildReflowResultsSet(run.get(), &set), 1);
    CAnalysis* profile = nullptr;
    for (int i = 0; i < set.GetAnalysisCount(); ++i)
        if (std::string(set.GetAnalysis(i)->GetName()) == "REFLOW_SLOPE_ANALYSIS")
            profile = set.GetAnalysis(i);
    ASSERT_NE(profile, nullptr);
    // This set was built on its own and not attached by the catalogue's default call, so the
    // analysis is given its run by hand before it calculates.
    profile->SetVekfile(run.get());
    ASSERT_EQ(profile->Calculate(), 1);
    const auto* results = dynamic_cast<const CSlopeAnalysisResults*>(profile->GetResults());
    ASSERT_NE(results, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const CSlopeResult* entry = results->GetSlopeResult(static_cast<int>(i), 0);
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->IsValid());
        if (c.fromLevel == kUnsetValue)
            EXPECT_EQ(entry->GetSlopeFromLevelToPeak(), kUnsetValue);
        else
            EXPECT_NEAR(entry->GetSlopeFromLevelToPeak(), c.fromLevel, 1e-12);
        // The slope to the peak without a level is a separate result. For the two probes that
        // never reach 25 this also shows that it still has a value while the one from the level is
        // unset.
        EXPECT_NE(entry->GetSlopeFromLevelToPeak(), entry->GetSlopeToPeak());
        EXPECT_EQ(entry->GetSteepestRiseAfterLevel() != kUnsetValue, c.riseAfterLevel);
    }
}

// The alarms of an analysis' parameters as (kind, value); times in ms.
std::vector<std::pair<int, double>> LimitAlarms(const CAnalysis* analysis)
{
    // The pairs keep the order of the parameters' alarm list, and parameters that are null give an
    // empty list. An alarm of some other value class adds no pair and so shows as a missing entry.
    // The helper itself expects alarms that are enabled and set for all probes, so it does not
    // suit targets that are switched off.
    std::vector<std::pair<int, double>> alarms;
    const CAnalysisParameters* parameters = analysis->GetParameters();
    for (int i = 0; parameters != nullptr && i < parameters->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* alarm = parameters->GetAlarmParameters(i);
        EXPECT_TRUE(alarm->IsEnabled());
        EXPECT_TRUE(alarm->GetProbes()->IsAllProbes());
        if (const auto* time = dynamic_cast<const CAlarmParametersTime*>(alarm))
            alarms.emplace_back(alarm->GetAlarmId(), time->GetValue().GetMillisecondsAsDouble());
        else if (const auto* value = dynamic_cast<const CAlarmParametersDouble*>(alarm))
            alarms.emplace_back(alarm->GetAlarmId(), value->GetValue());
    }
    return alarms;
}

// A prediction whose targets are peaks of 225, 235 and 245 degrees, times
// above of 60 and 90 s with 75 s predicted, and slopes of 3 and -2.5.
void SetPredictionTargets(CPredictor& prediction)
{
    prediction.SetMinimumPeakTemperature(CDegreesC(225.0, kUnitCelsius));
    prediction.SetTargetPeakTemperature(CDegreesC(235.0, kUnitCelsius));
    prediction.SetMaximumPeakTemperature(CDegreesC(245.0, kUnitCelsius));
    prediction.SetMinimumTimeAboveLiquidus(CMilliseconds(60000));
    prediction.SetMaximumTimeAboveLiquidus(CMilliseconds(90000));
    prediction.SetTargetTimeAboveLiquidus(CMilliseconds(75000));
    // The two slope targets are passed through the region temperature setters. They come back as
    // the values of the slope alarms, 3 with id 1 and -2.5 with id 2.
    prediction.SetHighestRegionTemperature(3.0);
    prediction.SetLowestRegionTemperature(-2.5);
}

// Only the run of the current recipe-search prediction is judged by the
// prediction's targets: peak and time above enabled with their alarms, the
// profile slope with the slope targets switched off.
TEST(ReflowResultsSet, PredictionTargetsOnlyForTheCurrentRecipeSearch)
{
    CAnalysisCatalogue reflow;
    reflow.Build(kProductReflow, SCatalogueOptions());
    CPredictor prediction;
    SetPredictionTargets(prediction);
    struct Case
    {
        const char* name;
        bool given;
        bool current;
        int kind;
        bool predicted;
    };
    // The targets apply only when a prediction is given, is the current one and has kind 0. The
    // second row fails on being current and the third on its kind 2, although in both the targets
    // themselves are filled in.
    const Case cases[] = {
        {"no prediction", false, false, 0, false},
        {"recipe search not current", true, false, 0, false},
        {"current prediction from the run", true, true, 2, false},
        {"current recipe search", true, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CReflowRecipe* recipe = nullptr;
        std::unique_ptr<CVekfile> run = ReflowRun({0}, &recipe);
        auto* ownSlope = new CSlopeAnalysisParameters;
        ownSlope->SetType(5);
        // Both windows are 0 on purpose: the 10000 ms expected below show that the rule for
        // missing windows also works when the slope parameters are made for a prediction.
        ownSlope->SetSlopePeriod(CMilliseconds(0));
        ownSlope->SetNegativeSlopePeriod(CMilliseconds(0));
        ownSlope->SetReferenceTemperature(150.0);
        recipe->AddAnalysisParameters(ownSlope);
        prediction.SetKind(c.kind);
        // The prediction object is shared by the cases, so its kind and its hand-over are set
        // afresh in each turn before the set is built.
        reflow.SetPrediction(c.given ? &prediction : nullptr, c.current);
        CResultsSet set = ReflowSetOf(reflow);
        ASSERT_EQ(reflow.BuildReflowResultsSet(run.get(), &set), 1);
        // The only profile zone has a clear flag, so nothing comes before the profile analyses:
        // peak, time above, slope and rise/fall are at 0 to 3, and the zone's pair follows at 4
        // and 5.
        ASSERT_EQ(set.GetAnalysisCount(), 6);
        const CAnalysis* peak = set.GetAnalysis(0);
        const CAnalysis* above = set.GetAnalysis(1);
        const CAnalysis* slope = set.GetAnalysis(2);
        EXPECT_EQ(peak->IsEnabled() != 0, c.predicted);
        EXPECT_EQ(above->IsEnabled() != 0, c.predicted);
        EXPECT_FALSE(slope->IsEnabled());
        EXPECT_FALSE(set.GetAnalysis(3)->IsEnabled());
        // Without the targets the slope analysis has no parameters of its own, and the peak keeps
        // another description than 1331, the id that marks analyses judged by a prediction.
        if (!c.predicted) {
            EXPECT_NE(peak->GetDescriptionId(), 1331);
            EXPECT_EQ(slope->GetParameters(), nullptr);
            continue;
        }
        EXPECT_EQ(peak->GetDescriptionId(), 1331);
        EXPECT_EQ(above->GetDescriptionId(), 1331);
        // The highest peak comes first here, with id 1, and the lowest second, with id 256. The
        // prediction-limits set lists the same two in the opposite order. The target of 235 is not
        // an alarm but goes into the second reference.
        EXPECT_EQ(LimitAlarms(peak), (std::vector<std::pair<int, double>>{{1, 245.0}, {256, 225.0}}));
        EXPECT_DOUBLE_EQ(dynamic_cast<const CMaximumMinimumAnalysisParameters*>(peak->GetParameters())->m_dSecondReference,
                         235.0);
        EXPECT_EQ(LimitAlarms(above), (std::vector<std::pair<int, double>>{{2, 60000.0}, {1, 90000.0}}));
        const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(above->GetParameters());
        ASSERT_NE(levels, nullptr);
        EXPECT_EQ(levels->GetReferenceTime().GetMilliseconds(), 75000);
        // The level comes from the recipe's reflow temperature, while the reference time next to
        // it and the alarms come from the prediction.
        EXPECT_DOUBLE_EQ(levels->GetLevel(0), 217.0);

        // The slope targets: off, on no probe, beside the windows, the
        // reflow temperature and the recipe's slope level.
        const auto* slopeParameters = dynamic_cast<const CSlopeAnalysisParameters*>(slope->GetParameters());
        ASSERT_NE(slopeParameters, nullptr);
        EXPECT_EQ(slopeParameters->GetSlopePeriod().GetMilliseconds(), 10000);
        EXPECT_EQ(slopeParameters->GetCalculationSwitch(), 1);
        EXPECT_DOUBLE_EQ(slopeParameters->GetThresholdTemperature(), 217.0);
        EXPECT_DOUBLE_EQ(slopeParameters->GetReferenceTemperature(), 150.0);
        // The alarms are read here directly, because these must be switched off and set for no
        // probe, the opposite of what LimitAlarms expects.
        std::vector<std::pair<int, double>> slopeAlarms;
        for (int i = 0; i < slopeParameters->GetAlarmParametersCount(); ++i) {
            const auto* alarm = dynamic_cast<const CAlarmParametersDouble*>(slopeParameters->GetAlarmParameters(i));
            ASSERT_NE(alarm, nullptr);
            EXPECT_FALSE(alarm->IsEnabled());
            EXPECT_EQ(alarm->GetProbes()->GetCount(), 0);
            slopeAlarms.emplace_back(alarm->GetAlarmId(), alarm->GetValue());
        }
        EXPECT_EQ(slopeAlarms, (std::vector<std::pair<int, double>>{{1, 3.0}, {2, -2.5}}));
    }
    // The prediction is declared after the catalogue and is destroyed before it. Taking the
    // pointer back keeps the catalogue from holding the address of an object that is gone.
    reflow.SetPrediction(nullptr);
}

// A reflow catalogue, a reflow run and a prediction holding process limits
// for the prediction-limits set to be built from.
class PredictionLimitsResultsSet : public ::testing::Test
{
protected:
    // The members are initialised before this body runs, so the limits exist when they are handed
    // to the prediction. The test class deletes nothing and keeps its own pointer only to turn the
    // switches between builds.
    PredictionLimitsResultsSet()
    {
        reflow.Build(kProductReflow, SCatalogueOptions());
        limitsIndex = reflow.FindSet(1, 7, 0);
        prediction.SetProcessLimits(limits);
    }
    CAnalysisCatalogue reflow;
    int limitsIndex = -1;
    std::unique_ptr<CVekfile> run = ReflowRun({0}, nullptr);
    CPredictor prediction;
    CRecipePredictionProcessLimits* limits = new CRecipePredictionProcessLimits;
};

// The prediction-limits set follows the switches of the prediction's process
// limits: peak and time above always, the checks only when switched on.
TEST_F(PredictionLimitsResultsSet, AnalysesFollowTheProcessLimitsSwitches)
{
    // A search that fails gives -1, which must not be used as an index for the template below.
    ASSERT_GE(limitsIndex, 0);

    struct Case
    {
        bool on;
        std::vector<std::pair<int, unsigned>> typesAndFlags;
        std::vector<int> enabled;
    };
    // With the checks on the order is slope, ramp, soak, spike, peak, time above liquidus and
    // second time above. Ramp and spike are in the set but not enabled. With the checks off only
    // the peak and the time above liquidus are left, both enabled.
    const Case cases[] = {
        {false, {{2, 1}, {3, 1}}, {1, 1}},
        {true, {{5, 3}, {4, 17}, {4, 21}, {4, 17}, {2, 1}, {3, 1}, {3, 1}}, {1, 0, 1, 0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on ? "every check on" : "every check off");
        limits->m_checkSlope = limits->m_checkRamp = limits->m_checkSoak = limits->m_checkSpike =
            limits->m_checkTimeAboveThreshold = c.on ? 1 : 0;
        limits->m_thresholdTemperature = CDegreesC(183.0, kUnitCelsius);
        limits->m_minimumTimeAboveThreshold = CMilliseconds(30000);
        limits->m_maximumTimeAboveThreshold = CMilliseconds(120000);
        // A fresh copy of the template is taken for each case, so the seven analyses of one case
        // cannot mix with the two of the other.
        CResultsSet set(*reflow.GetSet(limitsIndex));
        // Without the prediction nothing is built.
        reflow.SetPrediction(nullptr);
        EXPECT_EQ(reflow.BuildPredictionLimitsResultsSet(run.get(), &set), 0);
        reflow.SetPrediction(&prediction);
        // This is the same set that was refused one step before without a prediction; the refused
        // call has left it fit to be filled.
        ASSERT_EQ(reflow.BuildPredictionLimitsResultsSet(run.get(), &set), 1);

        std::vector<std::pair<int, unsigned>> typesAndFlags;
        std::vector<int> enabled;
        for (int i = 0; i < set.GetAnalysisCount(); ++i) {
            const CAnalysis* analysis = set.GetAnalysis(i);
            typesAndFlags.emplace_back(analysis->GetType(), analysis->GetFlags());
            enabled.push_back(analysis->IsEnabled());
            EXPECT_EQ(analysis->GetDescriptionId(), 1331);
            if (const auto* ranges = dynamic_cast<const CRiseFallAnalysisParameters*>(analysis->GetParameters())) {
                for (int r = 0; r < ranges->GetRangeCount(); ++r)
                    EXPECT_EQ(std::string(ranges->GetRange(r)->GetName()), "Test");
            }
        }
        EXPECT_EQ(typesAndFlags, c.typesAndFlags);
        EXPECT_EQ(enabled, c.enabled);
        // The index -1 asks for the display options of the set as a whole and not for those of one
        // of its analyses.
        const auto* shown = dynamic_cast<const CEasyRecipePredictionReflowAnalysisDisplayOptions*>(set.GetDisplayOptions(-1));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetSwitch(CEasyRecipePredictionReflowAnalysisDisplayOptions::kShowSoak), c.on ? 1 : 0);

        // Peak: kind 256 at the lowest, kind 1 at the highest peak, the
        // target as second value; time above liquidus: kind 2 at the shortest,
        // kind 1 at the longest time, the target as reference time.
        const int peakAt = static_cast<int>(set.GetAnalysisCount()) - (c.on ? 3 : 2);
        // The position is counted from the end because the checks stand in front: 7 - 3 = 4 with
        // them, where the second time above also follows, and 2 - 2 = 0 without them.
        const CAnalysis* peak = set.GetAnalysis(peakAt);
        // No peak or liquidus time is set in this test, so 225, 235 and 245 degrees and the times
        // of 60, 75 and 90 s are what a new prediction with new process limits starts with.
        EXPECT_EQ(LimitAlarms(peak), (std::vector<std::pair<int, double>>{{256, 225.0}, {1, 245.0}}));
        EXPECT_DOUBLE_EQ(dynamic_cast<const CMaximumMinimumAnalysisParameters*>(peak->GetParameters())->m_dSecondReference,
                         235.0);
        const CAnalysis* above = set.GetAnalysis(peakAt + 1);
        EXPECT_EQ(LimitAlarms(above), (std::vector<std::pair<int, double>>{{2, 60000.0}, {1, 90000.0}}));
        const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(above->GetParameters());
        ASSERT_NE(levels, nullptr);
        ASSERT_EQ(levels->GetLevelCount(), 1);
        EXPECT_EQ(levels->GetReferenceTime().GetMilliseconds(), 75000);
        if (!c.on)
            continue;
        // Soak: kind 16 at the longest, kind 32 at the shortest soak; the
        // spike range runs up to 5000 degrees; the second time above its own.
        EXPECT_EQ(LimitAlarms(set.GetAnalysis(2)), (std::vector<std::pair<int, double>>{{16, 180000.0}, {32, 60000.0}}));
        const auto* spike = dynamic_cast<const CRiseFallAnalysisParameters*>(set.GetAnalysis(3)->GetParameters());
        ASSERT_NE(spike, nullptr);
        EXPECT_DOUBLE_EQ(spike->GetRange(0)->GetLow(), 225.0);
        EXPECT_DOUBLE_EQ(spike->GetRange(0)->GetHigh(), 5000.0);
        // The slope limits are not set here either, so 0.004 and -0.004 are starting values. The
        // 30 and 120 s of the last analysis, by contrast, are the ones given at the top of the
        // loop.
        EXPECT_EQ(LimitAlarms(set.GetAnalysis(0)), (std::vector<std::pair<int, double>>{{1, 0.004}, {2, -0.004}}));
        EXPECT_EQ(LimitAlarms(set.GetAnalysis(6)), (std::vector<std::pair<int, double>>{{2, 30000.0}, {1, 120000.0}}));
    }

    // Only the prediction's run of run type 8 carries the set, and only when
    // the prediction is there to fill it.
    CCustomizeableFeatures features(kProductReflow);
    features.BuildDefaults();
    auto hasLimitsSet = [](const CVekfile& each) {
        for (int i = 0; i < each.GetResultsSetCount(); ++i)
            if (each.GetResultsSet(i)->GetCategory() == 7)
                return true;
        return false;
    };
    run->SetRunType(8);
    // The last argument tells the catalogue that this is the prediction's run. It is passed as
    // true here and false in the next call on the same run, and the set disappears again because
    // the call replaces what it attached before.
    ASSERT_EQ(reflow.AddDefaultAnalyses(run.get(), &features, true), 1);
    EXPECT_TRUE(hasLimitsSet(*run));
    ASSERT_EQ(reflow.AddDefaultAnalyses(run.get(), &features, false), 1);
    EXPECT_FALSE(hasLimitsSet(*run));
    // The prediction itself is still known to the catalogue, but without process limits the
    // builder has nothing to fill the set from. The call still answers 1 and only leaves the set
    // out. The pointer to the limits is not used any more after this line.
    prediction.SetProcessLimits(nullptr);
    ASSERT_EQ(reflow.AddDefaultAnalyses(run.get(), &features, true), 1);
    EXPECT_FALSE(hasLimitsSet(*run));
}

// The set's display options say which checks it holds, so that the result
// grid and the report count its rise/fall analyses right (a soak without a
// ramp is the first of them), and show a target only where the limits use
// one.
TEST_F(PredictionLimitsResultsSet, DisplayOptionsSayWhatTheSetHoldsAndWhichTargetsShow)
{
    using Shown = CEasyRecipePredictionReflowAnalysisDisplayOptions;
    ASSERT_GE(limitsIndex, 0);
    reflow.SetPrediction(&prediction);

    struct Case
    {
        int slope, ramp, soak, spike, second;
        int slopeTarget, peakTarget, timeTarget;
    };
    // The first row is the soak without a ramp, the second has every check but the soak, and the
    // third has no check at all but does use the target for the peak. Checks and targets are thus
    // shown to be independent of each other.
    const Case cases[] = {
        {0, 0, 1, 0, 0, 0, 0, 0},
        {1, 1, 0, 1, 1, 1, 0, 1},
        {0, 0, 0, 0, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slope << c.ramp << c.soak << c.spike << c.second);
        limits->m_checkSlope = c.slope;
        limits->m_checkRamp = c.ramp;
        limits->m_checkSoak = c.soak;
        limits->m_checkSpike = c.spike;
        limits->m_checkTimeAboveThreshold = c.second;
        limits->m_useTargetRisingSlope = c.slopeTarget;
        limits->m_useTargetPeakTemperature = c.peakTarget;
        limits->m_useTargetTimeAboveLiquidus = c.timeTarget;
        CResultsSet set(*reflow.GetSet(limitsIndex));
        ASSERT_EQ(reflow.BuildPredictionLimitsResultsSet(run.get(), &set), 1);
        const auto* shown = dynamic_cast<const Shown*>(set.GetDisplayOptions(-1));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetSwitch(Shown::kOverallProfileSlopesAvailable), c.slope);
        EXPECT_EQ(shown->GetSwitch(Shown::kRampAvailable), c.ramp);
        EXPECT_EQ(shown->GetSwitch(Shown::kSoakAvailable), c.soak);
        EXPECT_EQ(shown->GetSwitch(Shown::kSpikeAvailable), c.spike);
        EXPECT_EQ(shown->GetSwitch(Shown::kTimeAboveAvailable), c.second);
        EXPECT_EQ(shown->GetSwitch(Shown::kShowSlopeTarget), c.slopeTarget);
        EXPECT_EQ(shown->GetSwitch(Shown::kShowPeakTarget), c.peakTarget);
        EXPECT_EQ(shown->GetSwitch(Shown::kShowTimeAboveTarget), c.timeTarget);
        // The rise/fall analyses in the set are exactly those available.
        int riseFalls = 0;
        // Ramp, soak and spike are the three checks made with type 4. The sum expected is 1, 2 and
        // 0 over the rows, so a switch that is on without its analysis, or the other way round, is
        // noticed.
        for (int i = 0; i < set.GetAnalysisCount(); ++i)
            riseFalls += set.GetAnalysis(i)->GetType() == 4 ? 1 : 0;
        EXPECT_EQ(riseFalls, c.ramp + c.soak + c.spike);
    }
    // In the test class, too, the prediction is declared after the catalogue and goes first, so
    // the pointer is taken back before the members are destroyed.
    reflow.SetPrediction(nullptr);
}

}  // namespace analysis_catalogue_test
