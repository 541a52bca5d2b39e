// The limits a baseline survey derives from its run, the ordering of the
// limits grid and the save page's folders and names.
#include "kalvix/workflows/baseline_limits.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/temperature_limits.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace baseline_limits_test {
namespace {

// A furnace run whose probes are literal traces, one sample a minute.
struct SBaselineRun
{
    std::unique_ptr<CVekfile> run = std::make_unique<CVekfile>(0);
    // The fixture does not delete the recipe after handing it to the process file; the pointer is
    // kept so that tests can read back what was written into it.
    CFurnaceRecipe* recipe = new CFurnaceRecipe;

    SBaselineRun()
    {
        auto* file = new CProcessFile;
        auto* oven = new COven;
        CZone outside;
        outside.SetInsideOven(0);
        oven->AddZone(outside);
        CZone inside;
        inside.SetDuration(CMilliseconds(60000));
        oven->AddZone(inside);
        oven->AddZone(outside);
        file->SetOven(oven, 0);
        file->SetRecipe(recipe, 0);
        run->SetProcessFile(file);
    }
    // Numbers the probe one above the present count, so the first is 1. Samples lie 60000 ms
    // apart: five values span 240000 ms from first to last.
    int Add(const std::vector<double>& values, int measurementType = 0, int enabled = 1)
    {
        auto* probe = new CProbeResult(static_cast<int>(run->GetProbeCount()) + 1);
        probe->SetMeasurementType(measurementType);
        probe->SetProbeType(2);
        probe->SetData(values.data(), static_cast<int>(values.size()), CMilliseconds(60000), 0);
        probe->SetEnabled(enabled);
        return run->AddProbeResult(probe);
    }
    // Call this after the last Add: the window comes from the time range of the probes present at
    // that moment. Its span of -1000 to 3000 holds the values used in these tests.
    void Zoom()
    {
        CMilliseconds start;
        CMilliseconds end;
        run->GetCombinedTimeRange(start, end, false);
        const CZoom whole(start, end, -1000.0, 3000.0);
        run->SetFullZoom(whole);
        run->SetUserZoom(whole);
        run->SetZoomMode(0);
    }
};

TEST(BaselinePeakLimits, MeanMaximumGivesTheBandAndTheSmallestMaximumTheLevel)
{
    struct Case {
        std::vector<double> maxima;
        double level;
    };
    // Both lists average 600, so their bands agree: 5 % either side gives 570 and 630, 11 % gives
    // 534 and 666. The level differs: a smallest maximum of 590 is used as it is, while 589 gives
    // 540, 10 % below the mean.
    const Case cases[] = {{{590, 600, 610}, 590}, {{589, 601, 610}, 540}};
    for (const Case& c : cases) {
        SBaselinePeakLimits limits;
        ASSERT_TRUE(DeriveBaselinePeakLimits(c.maxima, false, limits));
        EXPECT_DOUBLE_EQ(limits.target, 600);
        EXPECT_DOUBLE_EQ(limits.lowerWarning, 570);
        EXPECT_DOUBLE_EQ(limits.upperWarning, 630);
        EXPECT_DOUBLE_EQ(limits.lowerFail, 534);
        EXPECT_DOUBLE_EQ(limits.upperFail, 666);
        EXPECT_DOUBLE_EQ(limits.brazingLevel, c.level) << c.maxima.front();
    }
    // The 7 is a marker: an empty list has no mean, so the call reports false and leaves the
    // target alone.
    SBaselinePeakLimits untouched;
    untouched.target = 7;
    EXPECT_FALSE(DeriveBaselinePeakLimits({}, false, untouched));
    EXPECT_DOUBLE_EQ(untouched.target, 7);
}

TEST(BaselinePeakLimits, FahrenheitUsersGetWholeDegreesFahrenheit)
{
    SBaselinePeakLimits limits;
    // The mean is 600.1 °C, or 1112.18 °F, which becomes 1112 °F and is handed back as 600 °C.
    ASSERT_TRUE(DeriveBaselinePeakLimits({601.3, 600.0, 599.0}, true, limits));
    for (double v : {limits.target, limits.lowerWarning, limits.lowerFail, limits.upperWarning, limits.upperFail,
                     limits.brazingLevel}) {
        const double f = CelsiusToFahrenheit(v, 1);
        EXPECT_NEAR(f, std::round(f), 1e-9) << v;
    }
    // 600 °C is 1112 °F exactly.
    EXPECT_NEAR(limits.target, 600.0, 1e-9);
}

TEST(BaselineTimeLimits, BandOfThreeAndFivePercentOfTheRunCutToSeconds)
{
    struct Case {
        long long mean, lowerFail, lowerWarning, upperWarning, upperFail;
    };
    const long long hour = 3600000;
    // For a run of 3600000 ms the warnings lie 3 %, or 108000 ms, from the mean and the fails 5 %,
    // or 180000 ms. A negative lower bound is held at 0: 150000 less 180000 gives 0, while 150000
    // less 108000 gives 42000.
    const Case cases[] = {
        {600000, 420000, 492000, 708000, 780000},
        {150000, 0, 42000, 258000, 330000},   // under 5 % of the run: no lower fail
        {100000, 0, 0, 208000, 280000},
        {600500, 420000, 492000, 708000, 780000},   // cut, not rounded
    };
    for (const Case& c : cases) {
        CTimeLimits limits;
        ASSERT_TRUE(DeriveBaselineTimeLimits({c.mean}, hour, limits));
        EXPECT_EQ(limits.GetLowerFail().GetMilliseconds(), c.lowerFail) << c.mean;
        EXPECT_EQ(limits.GetLowerWarning().GetMilliseconds(), c.lowerWarning) << c.mean;
        EXPECT_EQ(limits.GetNominal().GetMilliseconds(), c.mean / 1000 * 1000) << c.mean;
        EXPECT_EQ(limits.GetUpperWarning().GetMilliseconds(), c.upperWarning) << c.mean;
        EXPECT_EQ(limits.GetUpperFail().GetMilliseconds(), c.upperFail) << c.mean;
    }
    CTimeLimits kept;
    kept.SetNominal(CMilliseconds(5000));
    EXPECT_FALSE(DeriveBaselineTimeLimits({}, hour, kept));
    EXPECT_EQ(kept.GetNominal().GetMilliseconds(), 5000);
}

TEST(BaselineRunLimits, OnlyEnabledTemperatureProbesThatReachTheLevelCount)
{
    SBaselineRun fixture;
    fixture.Add({20, 300, 590, 300, 20});
    fixture.Add({20, 300, 610, 300, 20});
    fixture.Add({20, 300, 900, 300, 20}, 0, 0);   // disabled
    fixture.Add({20, 300, 950, 300, 20}, 1);      // not a temperature
    fixture.Add({20, 100, 100, 100, 20});         // never reaches the level
    fixture.Zoom();

    // The disabled probe and the one of measurement type 1 are dropped here, but no level is
    // applied yet, so the probe that peaks at 100 still gives a maximum.
    std::vector<double> maxima = BaselineProbeMaxima(fixture.run.get());
    ASSERT_EQ(maxima.size(), 3u);
    EXPECT_DOUBLE_EQ(maxima[0], 590);
    EXPECT_DOUBLE_EQ(maxima[1], 610);
    EXPECT_DOUBLE_EQ(maxima[2], 100);

    // In the first two traces a single sample lies above 400, with neighbours at 300; the test
    // asks for a positive time without fixing its length.
    const std::vector<long long> times = BaselineProbeTimesAbove(fixture.run.get(), 400.0);
    ASSERT_EQ(times.size(), 2u) << "the probe that stays at 100 does not count";
    for (long long t : times)
        EXPECT_GT(t, 0);
}

TEST(BaselineRunLimits, ComputedPeakLimitsGoIntoTheFurnaceRecipeWithOneLevel)
{
    SBaselineRun fixture;
    fixture.Add({20, 590, 20});
    fixture.Add({20, 600, 20});
    fixture.Add({20, 610, 20});
    fixture.Zoom();
    auto* levels = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(fixture.recipe->GetTimeAtLevelParameters());
    ASSERT_NE(levels, nullptr);
    // This level is in the recipe beforehand. A count of 1 with the value 590 afterwards shows
    // that the computation replaces levels instead of adding to them.
    levels->AddLevel(150.0, 1, -1);

    ASSERT_TRUE(ComputeBaselinePeakLimits(fixture.run.get(), false));
    const CTemperatureLimits* limits = fixture.recipe->GetTemperatureLimits();
    EXPECT_DOUBLE_EQ(limits->GetUpperFail(), 666);
    EXPECT_DOUBLE_EQ(limits->GetUpperWarning(), 630);
    EXPECT_DOUBLE_EQ(limits->GetNominal(), 600);
    EXPECT_DOUBLE_EQ(limits->GetLowerWarning(), 570);
    EXPECT_DOUBLE_EQ(limits->GetLowerFail(), 534);
    ASSERT_EQ(levels->GetLevelCount(), 1);
    EXPECT_DOUBLE_EQ(levels->GetLevel(0), 590);

    SBaselineRun empty;
    empty.Zoom();
    EXPECT_FALSE(ComputeBaselinePeakLimits(empty.run.get(), false));
    EXPECT_DOUBLE_EQ(empty.recipe->GetTemperatureLimits()->GetUpperFail(), 0) << "nothing counted: unchanged";
}

TEST(BaselineLimitsGrid, TemperaturesStayFallingAndTimesRising)
{
    struct TemperatureCase {
        const char* what;
        double rows[5];
        int changed;
        double expected[5];
    };
    // Rows run from upper fail down to lower fail with the target third, and changed counts from
    // 1. The edited row keeps its value; rows that break the falling order move one degree beyond
    // their neighbour, passing over the target. A lower fail of 700 makes the rows above it 701,
    // 702 and 703 while 600 stays. Below an upper fail of 0.5 the rows stop at 0.
    const TemperatureCase temperatures[] = {
        {"upper warning equal to the upper fail", {666, 666, 600, 570, 534}, 2, {667, 666, 600, 570, 534}},
        {"lower fail above everything", {666, 630, 600, 570, 700}, 5, {703, 702, 600, 701, 700}},
        {"upper fail below the rest", {500, 630, 600, 570, 534}, 1, {500, 499, 600, 498, 497}},
        {"nothing pushed below zero", {0.5, 630, 600, 570, 534}, 1, {0.5, 0, 600, 0, 0}},
        {"the target moves nothing", {666, 630, 9999, 570, 534}, 3, {666, 630, 9999, 570, 534}},
    };
    for (const TemperatureCase& c : temperatures) {
        double rows[5];
        std::copy(std::begin(c.rows), std::end(c.rows), rows);
        OrderBaselineTemperatureRows(rows, c.changed);
        for (int i = 0; i < 5; ++i)
            EXPECT_DOUBLE_EQ(rows[i], c.expected[i]) << c.what << " row " << i + 1;
    }

    struct TimeCase {
        const char* what;
        long long rows[5];
        int changed;
        long long expected[5];
    };
    // Times run the other way, from lower fail up to upper fail, in steps of 1000 ms. A lower fail
    // of 800000 pushes the others to 801000, 802000 and 803000 but leaves the nominal at 600000.
    // Under a lower warning of 0 the lower fail stops at 0, so the two are equal.
    const TimeCase times[] = {
        {"lower warning 0", {420000, 0, 600000, 708000, 780000}, 2, {0, 0, 600000, 708000, 780000}},
        {"upper warning equal to the upper fail", {420000, 492000, 600000, 780000, 780000}, 4,
         {420000, 492000, 600000, 780000, 781000}},
        {"lower fail past the others", {800000, 492000, 600000, 708000, 780000}, 1,
         {800000, 801000, 600000, 802000, 803000}},
    };
    for (const TimeCase& c : times) {
        long long rows[5];
        std::copy(std::begin(c.rows), std::end(c.rows), rows);
        OrderBaselineTimeRows(rows, c.changed);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(rows[i], c.expected[i]) << c.what << " row " << i + 1;
    }
}

TEST(BaselineSaveTarget, OvenFolderInsideTheDefaultFolderAndTheRunInAFolderOfItsName)
{
    const CString folder = BaselineSaveFolder("/data/F", "Line 3", 13);
    EXPECT_STREQ(folder, "/data/F/Line 3/");
    const SBaselineSavePaths paths = BaselineSavePaths(folder, "Base1", ".vek");
    EXPECT_STREQ(paths.runFolder, "/data/F/Line 3/Base1");
    EXPECT_STREQ(paths.path, "/data/F/Line 3/Base1/Base1.vek");

    // Kind 10 names the file after oven and recipe and has no oven folder.
    EXPECT_STREQ(BaselineSaveFolder("/data/F/", "Oven A", 10), "/data/F/");
    // The hyphen appears only between two filled parts; with one part empty the other stands
    // alone.
    EXPECT_STREQ(SuggestBaselineFileName("Oven A", "R1"), "Oven A-R1");
    EXPECT_STREQ(SuggestBaselineFileName("", "R1"), "R1");
    EXPECT_STREQ(SuggestBaselineFileName("Oven A", ""), "Oven A");
}

TEST(BaselineSaveTarget, OvenTextNeverLeadsOutOfTheDefaultFolder)
{
    struct Case {
        const char* oven;
        const char* folder;
    };
    // Separators and colons are dropped, not replaced, and dots and spaces at the ends are
    // trimmed, so "../../etc" comes down to "etc". Text with nothing left, such as "..", adds no
    // folder level and gives the default folder itself.
    const Case cases[] = {
        {"..", "/data/F/"},
        {"../../etc", "/data/F/etc/"},
        {"/", "/data/F/"},
        {"A:B/C\\D", "/data/F/ABCD/"},
        {"  Line 4. ", "/data/F/Line 4/"},
        {"", "/data/F/"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(BaselineSaveFolder("/data/F", c.oven, 13), c.folder) << c.oven;
}

TEST(BaselineSaveTarget, TypedNamesLoseTheirExtensionAndMustBeFileTitles)
{
    struct Case {
        const char* typed;
        int message;
        const char* name;
    };
    // One extension is taken off before the check, so a.b.vek becomes a.b and is refused with 1182
    // because a dot is left. A blank entry gives 2725, an accepted name 0.
    const Case cases[] = {
        {"Base1", 0, "Base1"},   {"Base1.vek", 0, "Base1"}, {"   ", 2725, ""},
        {"a.b.vek", 1182, "a.b"}, {"a/b", 1182, "a/b"},      {"a?b", 1182, "a?b"},
    };
    for (const Case& c : cases) {
        CString name;
        EXPECT_EQ(CheckBaselineFileName(c.typed, name), c.message) << c.typed;
        if (c.message != 2725) {
            EXPECT_STREQ(name, c.name) << c.typed;
        }
    }
}

} // namespace
} // namespace baseline_limits_test
