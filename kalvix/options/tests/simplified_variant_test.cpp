// The run settings of the simplified variants carried between a run's recipe
// and the variant settings of the options, and the default measurement
// correction the options hold.

#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/foundation/ini_file.h"
#include "kalvix/options/lite_options.h"

#include "test_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace simplified_variant_test {

namespace {

constexpr int kUnitC = 1; // CDegreesC unit code for Celsius

CDegreesC C(double v) { return CDegreesC(v, kUnitC); }

// A run of three probes "P1".."P3" whose process file holds a product with
// two probe-map entries and a recipe (a reflow recipe on request) with
// time-at levels 150 above / 80 below, one cure schedule and a slope period
// of 7 s.
struct SmallRun
{
    // Builds the run from the bottom up and hands the raw pointers over to it. The product maps
    // two of the three probes on purpose, so a transfer has to cope with a map shorter than the
    // run. Without analyses it returns early, and timeAt, value and slope stay null.
    explicit SmallRun(bool reflow = false, bool withAnalyses = true)
    {
        for (int i = 0; i < 3; ++i)
        {
            auto* probe = new CProbeResult(i + 1);
            probe->SetLabel(CString(("P" + std::to_string(i + 1)).c_str()));
            run.AddProbeResult(probe);
        }
        auto* process = new CProcessFile;
        auto* product = new CProduct;
        for (int i = 0; i < 2; ++i)
        {
            CProbeMapEntry entry;
            entry.SetProbeNumber(i + 1);
            // Differs from the probe labels, so a test can see whether a transfer reached the map
            // entries as well as the probes.
            entry.SetLabel("map");
            product->AddProbeMapEntry(entry);
        }
        process->SetProduct(product);
        if (reflow)
        {
            auto* r = new CReflowRecipe;
            r->SetLimitTemperature2(C(150.0));
            r->SetLimitTemperature3(C(183.0));
            r->SetReflowTemperature(C(217.0));
            recipe = r;
        }
        else
            recipe = new CRecipe;
        process->SetRecipe(recipe, 1);
        run.SetProcessFile(process);
        if (!withAnalyses)
            return;

        timeAt = new CTimeAtMeasurementAnalysisParameters(0);
        timeAt->SetType(21);
        timeAt->AddLevel(150.0, 1, -1);
        timeAt->AddLevel(80.0, 0, -1);
        recipe->AddAnalysisParameters(timeAt);

        value = new CVantrelValueAnalysisParameters;
        value->SetType(22);
        CCureSchedule schedule(1);
        schedule.SetTemperature1(C(140.0));
        schedule.SetTime1(CMilliseconds(600000));
        value->AddCureSchedule(schedule);
        // Selects the schedule explicitly, because an unselected state is -1. A transferred 0 is
        // therefore a real result.
        value->SetSelectedCureSchedule(0);
        recipe->AddAnalysisParameters(value);

        slope = new CSlopeAnalysisParameters;
        slope->SetSlopePeriod(CMilliseconds(7000));
        recipe->AddAnalysisParameters(slope);
    }

    CString Label(int i) const { return run.GetProbeResult(i, false, true)->GetLabel(); }
    CString MapLabel(int i) const
    {
        return run.GetProcessFile()->GetProduct()->GetProbeMapEntry(i)->GetLabel();
    }

    CVekfile run;
    // These pointers only observe objects held through the run's process file. Once a test takes
    // the process file or the recipe away, they must not be followed.
    CRecipe* recipe = nullptr;
    CTimeAtMeasurementAnalysisParameters* timeAt = nullptr;
    CVantrelValueAnalysisParameters* value = nullptr;
    CSlopeAnalysisParameters* slope = nullptr;
};

// Moves the variant into the options and returns a plain pointer to it, so a test can reach the
// concrete type. The options own the variant, so the pointer must not be used after they are gone.
template <class Variant>
Variant* Install(CGlobalOptions& options)
{
    auto variant = std::make_unique<Variant>();
    Variant* raw = variant.get();
    options.SetLiteOptions(std::move(variant));
    return raw;
}

} // namespace

TEST(SimplifiedVariantTransfer, StoreTakesLevelsAndEveryProbeNameOfTheRun)
{
    CGlobalOptions options;
    CLiteOptions* lite = Install<CLiteOptions>(options);
    SmallRun small;

    options.StoreSimplifiedVariantSettings(&small.run);

    // The levels keep their order, their above or below flag and the analysis type 21, which was
    // set on the run and not on the variant.
    const auto& levels = lite->GetLevels();
    ASSERT_EQ(levels.GetLevelCount(), 2);
    EXPECT_DOUBLE_EQ(levels.GetLevel(0), 150.0);
    EXPECT_EQ(levels.IsLevelAbove(0), 1);
    EXPECT_DOUBLE_EQ(levels.GetLevel(1), 80.0);
    EXPECT_EQ(levels.IsLevelAbove(1), 0);
    EXPECT_EQ(levels.GetType(), 21);
    // The six default names give way to the run's three.
    ASSERT_EQ(lite->GetProbeNameCount(), 3);
    EXPECT_EQ(lite->GetProbeName(0), "P1");
    EXPECT_EQ(lite->GetProbeName(2), "P3");
}

TEST(SimplifiedVariantTransfer, ApplyGivesLevelsAndNamesToTheRunAndItsProbeMap)
{
    CGlobalOptions options;
    CLiteOptions* lite = Install<CLiteOptions>(options);
    lite->GetLevels().AddLevel(200.0, 1, -1);
    // The variant starts with six names. Without clearing them the four added ones would follow at
    // index 6, and the run's three probes would get the default names.
    lite->ClearProbeNames();
    for (const char* name : {"Top", "Middle", "Bottom", "Beyond"})
        lite->AddProbeName(name);
    SmallRun small;

    options.ApplySimplifiedVariantSettings(&small.run);

    // The run's levels 150 and 80 are replaced, not extended, so one level is left. The analysis
    // still has type 21, although no type was set on the variant here.
    ASSERT_EQ(small.timeAt->GetLevelCount(), 1);
    EXPECT_DOUBLE_EQ(small.timeAt->GetLevel(0), 200.0);
    EXPECT_EQ(small.timeAt->GetType(), 21);
    EXPECT_EQ(small.Label(0), "Top");
    EXPECT_EQ(small.Label(2), "Bottom");
    // The product maps two probes: their entries follow; the fourth name has
    // no probe and is dropped.
    EXPECT_EQ(small.MapLabel(0), "Top");
    EXPECT_EQ(small.MapLabel(1), "Middle");
    // The name "Beyond" must not create a fourth probe in the run.
    EXPECT_EQ(small.run.GetProbeCount(true, false, true), 3);
}

TEST(SimplifiedVariantTransfer, OvenVariantCarriesTheValueParameters)
{
    CGlobalOptions options;
    COvenLiteOptions* oven = Install<COvenLiteOptions>(options);
    SmallRun small;

    options.StoreSimplifiedVariantSettings(&small.run);
    ASSERT_EQ(oven->GetValueParameters().GetCureScheduleCount(), 1);
    // Compares the schedules by value. Together with the selected index this shows that both the
    // list and the choice within it are taken over.
    EXPECT_EQ(*oven->GetValueParameters().GetCureSchedule(0), *small.value->GetCureSchedule(0));
    EXPECT_EQ(oven->GetValueParameters().GetSelectedCureSchedule(), 0);

    // Back into a fresh run: the schedules replace the recipe's.
    oven->GetValueParameters().GetCureSchedule(0)->SetTemperature1(C(155.0));
    // The second run is built with 140 and then emptied, so the 155 found later can only come from
    // the variant.
    SmallRun other;
    other.value->RemoveAllCureSchedules();
    options.ApplySimplifiedVariantSettings(&other.run);
    ASSERT_EQ(other.value->GetCureScheduleCount(), 1);
    EXPECT_DOUBLE_EQ(other.value->GetCureSchedule(0)->GetTemperature1().GetCelsius(), 155.0);
}

TEST(SimplifiedVariantTransfer, OvenVariantWithoutSchedulesAddsTheDefaultOfTheTemperatureUnit)
{
    struct Case { int temperatureUnit; int celsiusSwitch; };
    // The schedule's constructor argument is the reverse of the temperature unit: unit 0 goes with
    // 1, and unit 1 with 0.
    for (const Case c : {Case{0, 1}, Case{1, 0}})
    {
        SCOPED_TRACE(c.temperatureUnit);
        CGlobalOptions options;
        options.SetTemperatureUnit(c.temperatureUnit);
        COvenLiteOptions* oven = Install<COvenLiteOptions>(options);
        SmallRun small;

        // Apply changes the variant here as well as the run: the empty variant first receives a
        // default schedule, which then replaces the run's own. The selection in the run goes from
        // 0 to -1, the variant's unselected state.
        options.ApplySimplifiedVariantSettings(&small.run);

        ASSERT_EQ(oven->GetValueParameters().GetCureScheduleCount(), 1);
        EXPECT_EQ(*oven->GetValueParameters().GetCureSchedule(0), CCureSchedule(c.celsiusSwitch));
        EXPECT_EQ(oven->GetValueParameters().GetSelectedCureSchedule(), -1);
        ASSERT_EQ(small.value->GetCureScheduleCount(), 1);
        EXPECT_EQ(*small.value->GetCureSchedule(0), CCureSchedule(c.celsiusSwitch));
        EXPECT_EQ(small.value->GetSelectedCureSchedule(), -1);
    }
}

TEST(SimplifiedVariantTransfer, OvenVariantWithoutValueAnalysisAddsNoSchedule)
{
    CGlobalOptions options;
    COvenLiteOptions* oven = Install<COvenLiteOptions>(options);
    // Without a value analysis there is nowhere to put a schedule, so the default is not added to
    // the variant either.
    SmallRun small(false, false);

    options.ApplySimplifiedVariantSettings(&small.run);
    EXPECT_EQ(oven->GetValueParameters().GetCureScheduleCount(), 0);
    // The six default names are empty: the probe keeps its own label.
    EXPECT_EQ(small.Label(0), "P1");
}

TEST(SimplifiedVariantTransfer, ReflowVariantCarriesTheTemperaturesAndSlopePeriod)
{
    CGlobalOptions options;
    CDuvozuZidiOptions* reflow = Install<CDuvozuZidiOptions>(options);
    SmallRun small(true);

    options.StoreSimplifiedVariantSettings(&small.run);
    // The two limit temperatures and the reflow temperature come from the recipe, but the time
    // comes from the slope analysis, where it is the slope period of 7000 ms.
    EXPECT_DOUBLE_EQ(reflow->GetLimitTemperature2().GetCelsius(), 150.0);
    EXPECT_DOUBLE_EQ(reflow->GetLimitTemperature3().GetCelsius(), 183.0);
    EXPECT_DOUBLE_EQ(reflow->GetReflowTemperature().GetCelsius(), 217.0);
    EXPECT_EQ(reflow->GetTime(), CMilliseconds(7000));
    EXPECT_EQ(reflow->GetProbeNameCount(), 3);

    // The new values all differ from those SmallRun sets, so a field that Apply left out would
    // show its old value.
    reflow->SetLimitTemperature2(C(140.0));
    reflow->SetLimitTemperature3(C(190.0));
    reflow->SetReflowTemperature(C(235.0));
    reflow->SetTime(CMilliseconds(12000));
    SmallRun fresh(true);
    options.ApplySimplifiedVariantSettings(&fresh.run);
    // The cast is valid because SmallRun was built with its reflow flag, which makes the recipe a
    // CReflowRecipe.
    auto* recipe = static_cast<CReflowRecipe*>(fresh.recipe);
    EXPECT_DOUBLE_EQ(recipe->GetLimitTemperature2().GetCelsius(), 140.0);
    EXPECT_DOUBLE_EQ(recipe->GetLimitTemperature3().GetCelsius(), 190.0);
    EXPECT_DOUBLE_EQ(recipe->GetReflowTemperature().GetCelsius(), 235.0);
    EXPECT_EQ(fresh.slope->GetSlopePeriod(), CMilliseconds(12000));
    // The variant does not cure: the value analysis keeps its schedule.
    EXPECT_DOUBLE_EQ(fresh.value->GetCureSchedule(0)->GetTemperature1().GetCelsius(), 140.0);
}

TEST(SimplifiedVariantTransfer, ReflowVariantOnAPlainRecipeTakesOnlyTheSlopePeriod)
{
    CGlobalOptions options;
    CDuvozuZidiOptions* reflow = Install<CDuvozuZidiOptions>(options);
    // A marker value: a plain recipe has no reflow temperature, so Store must leave the 99. The
    // slope period does not depend on the recipe type and is still taken.
    reflow->SetReflowTemperature(C(99.0));
    SmallRun small(false);

    options.StoreSimplifiedVariantSettings(&small.run);
    EXPECT_DOUBLE_EQ(reflow->GetReflowTemperature().GetCelsius(), 99.0);
    EXPECT_EQ(reflow->GetTime(), CMilliseconds(7000));
}

TEST(SimplifiedVariantTransfer, NothingMovesWithoutVariantRunProcessFileOrRecipe)
{
    enum Missing { kVariant, kRun, kProcessFile, kRecipe };
    // Each round takes away one link of the chain from the options to the recipe. Store and Apply
    // must both return without a change, also for a null run.
    for (Missing m : {kVariant, kRun, kProcessFile, kRecipe})
    {
        SCOPED_TRACE(static_cast<int>(m));
        CGlobalOptions options;
        CLiteOptions* lite = m == kVariant ? nullptr : Install<CLiteOptions>(options);
        if (lite)
        {
            // The variant is given values unlike the run's, so a move in either direction would
            // show.
            lite->GetLevels().AddLevel(300.0, 1, -1);
            lite->SetProbeName(0, "Kept");
        }
        SmallRun small;
        if (m == kProcessFile)
        {
            small.run.SetProcessFile(nullptr);   // the run deletes the file it owns
        }
        if (m == kRecipe)
            small.run.GetProcessFile()->SetRecipe(nullptr, 1);
        CVekfile* run = m == kRun ? nullptr : &small.run;

        options.StoreSimplifiedVariantSettings(run);
        options.ApplySimplifiedVariantSettings(run);

        if (lite)
        {
            // Six names, not the run's three, show that Store did not even take the probe names,
            // which do not come from the recipe.
            EXPECT_EQ(lite->GetProbeNameCount(), 6);
            EXPECT_EQ(lite->GetProbeName(0), "Kept");
            ASSERT_EQ(lite->GetLevels().GetLevelCount(), 1);
            EXPECT_DOUBLE_EQ(lite->GetLevels().GetLevel(0), 300.0);
        }
        EXPECT_EQ(small.Label(0), "P1");
        // The time-at analysis belongs to the recipe. In the two rounds that take the recipe or
        // its process file away, the pointer may no longer be followed.
        if (m != kRecipe && m != kProcessFile)
        {
            EXPECT_EQ(small.timeAt->GetLevelCount(), 2);
        }
    }
}

TEST(SimplifiedVariantTransfer, RecipeWithoutTimeAtLevelsLeavesTheVariantLevels)
{
    CGlobalOptions options;
    CLiteOptions* lite = Install<CLiteOptions>(options);
    lite->GetLevels().AddLevel(120.0, 1, -1);
    SmallRun small(false, false);

    // Without a time-at analysis there is nothing to copy, and the variant keeps its 120 level
    // instead of ending up with an empty list.
    options.StoreSimplifiedVariantSettings(&small.run);
    ASSERT_EQ(lite->GetLevels().GetLevelCount(), 1);
    EXPECT_DOUBLE_EQ(lite->GetLevels().GetLevel(0), 120.0);
    EXPECT_EQ(lite->GetProbeNameCount(), 3); // the names still follow the run
}

TEST(SimplifiedVariantTransfer, SettingsTakenFromOneRunReachTheNextThroughTheOptionsFile)
{
    TestFolder folder;
    // The block ends the first file object, options and run before the file is opened again, so
    // what follows can come from the saved file alone.
    const std::string path = folder.Path("Vantrel.ini");
    {
        CIniFile ini(path);
        CGlobalOptions options;
        COvenLiteOptions* oven = Install<COvenLiteOptions>(options);
        SmallRun small;
        // Sets a second time that SmallRun does not set, so the file has to carry this field too.
        small.value->GetCureSchedule(0)->SetTime2(CMilliseconds(720000));
        options.StoreSimplifiedVariantSettings(&small.run);
        ASSERT_EQ(oven->Save(&ini), 1);
    }

    CIniFile ini(path);
    CGlobalOptions options;
    COvenLiteOptions* oven = Install<COvenLiteOptions>(options);
    ASSERT_EQ(oven->Load(&ini), 1);
    SmallRun next;
    // The next run is built with the same values as the first. Levels, schedules and labels are
    // cleared so that the checks cannot pass on what the constructor put there.
    next.timeAt->ClearLevels();
    next.value->RemoveAllCureSchedules();
    for (int i = 0; i < 3; ++i)
        next.run.GetProbeResult(i, false, true)->SetLabel("");
    options.ApplySimplifiedVariantSettings(&next.run);

    ASSERT_EQ(next.timeAt->GetLevelCount(), 2);
    EXPECT_DOUBLE_EQ(next.timeAt->GetLevel(0), 150.0);
    EXPECT_EQ(next.timeAt->IsLevelAbove(1), 0);
    EXPECT_EQ(next.Label(1), "P2");
    // The map entries started as "map", so "P2" shows that names from the file reach the product
    // too.
    EXPECT_EQ(next.MapLabel(1), "P2");
    ASSERT_EQ(next.value->GetCureScheduleCount(), 1);
    EXPECT_DOUBLE_EQ(next.value->GetCureSchedule(0)->GetTemperature1().GetCelsius(), 140.0);
    EXPECT_EQ(next.value->GetCureSchedule(0)->GetTime1(), CMilliseconds(600000));
    EXPECT_EQ(next.value->GetCureSchedule(0)->GetTime2(), CMilliseconds(720000));
}

TEST(DefaultMeasurementCorrection, SetterCopiesAndIgnoresNull)
{
    CGlobalOptions options;
    CMeasurementCorrection* held = options.GetMeasurementCorrection();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetCorrectionProbesCount(), 0);

    auto source = std::make_unique<CMeasurementCorrection>();
    source->SetFilePath("/corrections/oven.kmc");
    // One set with one set point is enough to tell a full copy from an empty correction, which has
    // a count of 0.
    CMeasurementCorrectionProbes group;
    group.AddSetPoint(CMeasurementCorrectionSetPoint());
    source->AddCorrectionProbes(&group);

    options.SetMeasurementCorrection(source.get());
    // The setter copies into the object the options already hold and does not replace it, so
    // pointers fetched earlier stay valid and show the new contents.
    EXPECT_EQ(options.GetMeasurementCorrection(), held); // the same held object
    EXPECT_TRUE(*held == *source);
    EXPECT_EQ(held->GetCorrectionProbesCount(), 1);

    // Destroys the source before the held copy is read again. A copy that shared the probe set
    // with it would fail from here on.
    source.reset(); // the held copy does not depend on the source
    EXPECT_EQ(held->GetFilePath(), "/corrections/oven.kmc");
    EXPECT_EQ(held->GetCorrectionProbesCount(), 1);

    options.SetMeasurementCorrection(nullptr);
    // Passing the held object to its own setter must leave it whole. A copy that cleared the
    // target first would lose the one set.
    options.SetMeasurementCorrection(held);
    EXPECT_EQ(held->GetCorrectionProbesCount(), 1);
}

}  // namespace simplified_variant_test
