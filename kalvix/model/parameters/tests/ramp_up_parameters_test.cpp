// Ramp-up and rising-temperature parameters, and the factory of the kinds
// of this group.
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"

#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/documents/analysis_parameters_file.h"

#include "parameters_fixture.h"

#include <gtest/gtest.h>

namespace ramp_up_parameters_test {

using namespace parameters_fixture;

namespace {

// The constructor has already made rule 2, so adding rule 1 gives the two rules that the copy test
// counts.
CRampUpAnalysisParameters Filled()
{
    CRampUpAnalysisParameters p;
    p.SetRampStartTemperature(CDegreesC(60, kUnitCelsius));
    p.SetNominalCureTemperature(CDegreesC(180, kUnitCelsius));
    p.AddTimePeriod(CMilliseconds(60000));
    p.AddTimePeriod(CMilliseconds(120000));
    p.AddAlarmParameters(new CAlarmParametersDouble(1, 5.0, 1, 1));
    return p;
}

}  // namespace

TEST(RampUpParameters, NewObject)
{
    const CRampUpAnalysisParameters p;
    EXPECT_EQ(p.GetType(), 26);
    EXPECT_DOUBLE_EQ(p.GetRampStartTemperature().GetCelsius(), 50);
    EXPECT_DOUBLE_EQ(p.GetNominalCureTemperature().GetCelsius(), 100);
    EXPECT_EQ(p.GetTimePeriodCount(), 0);
    // The only default rule has id 2 and is of the time kind. Its value is 480000 ms, which is 8
    // minutes.
    EXPECT_EQ(RulesOf(p), (std::vector<Rule>{{2, 1}}));
    EXPECT_TRUE(AllDefaultState(p));
    EXPECT_EQ(p.GetAlarmParameters(0)->GetTimeValue().GetMilliseconds(), 480000);

    // Filled carries an extra rule 1, so this shows that a reset drops added rules and does not
    // merely restore the default one.
    CRampUpAnalysisParameters reset = Filled();
    reset.ResetAlarmParameters(5);   // the mode is not used
    EXPECT_EQ(RulesOf(reset), (std::vector<Rule>{{2, 1}}));
}

TEST(RampUpParameters, Periods)
{
    CRampUpAnalysisParameters p = Filled();
    EXPECT_EQ(p.GetTimePeriod(1).GetMilliseconds(), 120000);
    // An index past the end reads as zero time and is ignored on writing, while a negative index
    // raises an error further down.
    EXPECT_EQ(p.GetTimePeriod(3).GetMilliseconds(), 0);
    p.SetTimePeriod(3, CMilliseconds(1));   // ignored
    p.SetTimePeriod(0, CMilliseconds(30000));
    EXPECT_EQ(p.GetTimePeriodCount(), 2);
    EXPECT_EQ(p.GetTimePeriod(0).GetMilliseconds(), 30000);
    // Tells whether the call raises CInvalidArgException. The exception is caught by pointer and
    // must be released with Delete; any other exception leaves the lambda and fails the test.
    auto raises = [](auto&& call) {
        try {
            call();
        } catch (CInvalidArgException* e) {
            e->Delete();
            return true;
        }
        return false;
    };
    EXPECT_TRUE(raises([&] { p.GetTimePeriod(-1); }));
    EXPECT_TRUE(raises([&] { p.SetTimePeriod(-1, CMilliseconds(1)); }));
    p.ClearTimePeriods();
    EXPECT_EQ(p.GetTimePeriodCount(), 0);
}

TEST(RampUpParameters, CopiesAndComparisons)
{
    const CRampUpAnalysisParameters source = Filled();
    std::unique_ptr<CAnalysisParameters> clone(source.Clone());
    EXPECT_TRUE(clone->IsEqual(&source));
    CRampUpAnalysisParameters copied(source);
    EXPECT_TRUE(copied.IsEqual(&source));
    EXPECT_EQ(copied.GetAlarmParametersCount(), 2);
    CRampUpAnalysisParameters assigned;
    // The target starts with a period of its own. Assignment must replace the list: appending
    // would give three periods instead of two, and the comparison would fail.
    assigned.AddTimePeriod(CMilliseconds(5));
    assigned = source;
    EXPECT_TRUE(assigned.IsEqual(&source));
    CAnalysisParameters plain;
    source.CopyTo(&plain);
    // Even after the copy, a plain base object does not count as equal to a ramp-up record.
    EXPECT_FALSE(source.IsEqual(&plain));

    struct Change { const char* what; void (*apply)(CRampUpAnalysisParameters&); };
    // Each entry changes one thing, so a field left out of IsEqual shows up under its own name.
    // The lambdas capture nothing and therefore convert to the plain function pointers of the
    // table. The rule entry works because the reset removes rule 1.
    const Change changes[] = {
        {"start", [](CRampUpAnalysisParameters& p) { p.SetRampStartTemperature(CDegreesC(60.001, kUnitCelsius)); }},
        {"cure", [](CRampUpAnalysisParameters& p) { p.SetNominalCureTemperature(CDegreesC(0, kUnitCelsius)); }},
        {"period", [](CRampUpAnalysisParameters& p) { p.SetTimePeriod(1, CMilliseconds(1)); }},
        {"period count", [](CRampUpAnalysisParameters& p) { p.AddTimePeriod(CMilliseconds(1)); }},
        {"rule", [](CRampUpAnalysisParameters& p) { p.ResetAlarmParameters(0); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each change keeps the differences from adding up.
        CRampUpAnalysisParameters other(source);
        c.apply(other);
        EXPECT_FALSE(other.IsEqual(&source));
    }
    CRampUpAnalysisParameters near(source);
    // The start is off by 0.00000001 degrees and still equal, while the 0.001 of the first change
    // above is a difference.
    near.SetRampStartTemperature(CDegreesC(60.00000001, kUnitCelsius));   // within the tolerance
    EXPECT_TRUE(near.IsEqual(&source));
}

TEST(RampUpParameters, StoredForm)
{
    CRampUpAnalysisParameters p = Filled();
    ArchiveBytes expected;
    // Stored order is start temperature, period count, the periods in milliseconds, then the cure
    // temperature.
    expected.Class("CRampUpAnalysisParameters", 1).F64(60).I32(2).I64(60000).I64(120000).F64(180);
    EXPECT_EQ(OwnBytes(p), expected.bytes);
    CRampUpAnalysisParameters loaded;
    // The leftover period must disappear on loading, otherwise the record would hold three periods
    // and differ from the stored one.
    loaded.AddTimePeriod(CMilliseconds(9));
    ASSERT_TRUE(FromBytes(StoreToBytes(p), loaded));
    EXPECT_TRUE(loaded.IsEqual(&p));

    // A base record without rules gets the default rule.
    CRampUpAnalysisParameters bare = Filled();
    // With its rules deleted, the stored base part has none, which makes the load put in the
    // default rule. The periods are not affected.
    bare.DeleteAlarmParameters();
    CRampUpAnalysisParameters reloaded;
    ASSERT_TRUE(FromBytes(StoreToBytes(bare), reloaded));
    EXPECT_EQ(RulesOf(reloaded), (std::vector<Rule>{{2, 1}}));
    EXPECT_EQ(reloaded.GetTimePeriodCount(), 2);

    const Bytes good = StoreToBytes(p);
    // Dropping the last byte cuts into the cure temperature, the final double, so the read runs
    // out of data.
    EXPECT_EQ(LoadFromBytes(loaded, Bytes(good.begin(), good.end() - 1)), CArchiveException::endOfFile);
    Bytes negative = good;
    // Counted back from the end: 8 bytes of cure temperature, 16 for two periods and 4 for the
    // count itself. The offset holds only while Filled has exactly two periods and the stored
    // order stays the same.
    const std::size_t countAt = good.size() - 8 - 16 - 4;
    // Four 0xFF bytes turn the 32-bit count into -1.
    for (int i = 0; i < 4; ++i)
        negative[countAt + static_cast<std::size_t>(i)] = 0xFF;
    // Here -1 is the success code of LoadFromBytes, not the count; any kind of error satisfies the
    // test.
    EXPECT_NE(LoadFromBytes(loaded, negative), -1);
}

TEST(RisingTempParameters, BaseRecordWithItsHeaderOnly)
{
    CRisingTempAnalysisParameters p;
    EXPECT_EQ(p.GetType(), 29);
    EXPECT_EQ(p.GetAlarmParametersCount(), 0);
    p.AddAlarmParameters(new CAlarmParametersDouble(1, 150.0, 1));
    p.AddAlarmParameters(new CAlarmParametersDouble(2, 90.0, 1));
    ArchiveBytes expected;
    // The class header is all that follows the base part. The two rules are stored in the base
    // part, so they still survive the round trip below.
    expected.Class("CRisingTempAnalysisParameters", 1);
    EXPECT_EQ(OwnBytes(p), expected.bytes);

    CRisingTempAnalysisParameters loaded;
    ASSERT_TRUE(FromBytes(StoreToBytes(p), loaded));
    EXPECT_TRUE(loaded.IsEqual(&p));
    EXPECT_DOUBLE_EQ(loaded.FindAlarmParameters(2)->GetDoubleValue(), 90.0);

    std::unique_ptr<CAnalysisParameters> clone(p.Clone());
    EXPECT_TRUE(clone->IsEqual(&p));
    CRisingTempAnalysisParameters assigned;
    assigned = p;
    EXPECT_TRUE(assigned.IsEqual(&p));
    assigned.ClearAlarmParameters();
    EXPECT_EQ(assigned.GetAlarmParametersCount(), 0);
    EXPECT_FALSE(assigned.IsEqual(&p));
    CAnalysisParameters plain;
    p.CopyTo(&plain);
    EXPECT_FALSE(p.IsEqual(&plain));
}

TEST(ParameterFactory, MakesTheRecordOfEachCode)
{
    struct Case { int type; const CRuntimeClass* cls; };
    // Types 7 and 22 share a class, as do 10 and 24. The class check alone could not tell them
    // apart, so the type is compared as well.
    const Case cases[] = {
        {4, RUNTIME_CLASS(CRiseFallAnalysisParameters)},  {5, RUNTIME_CLASS(CSlopeAnalysisParameters)},
        {7, RUNTIME_CLASS(CVantrelValueAnalysisParameters)}, {10, RUNTIME_CLASS(CF0AnalysisParameters)},
        {11, RUNTIME_CLASS(CBakeChartAnalysisParameters)}, {22, RUNTIME_CLASS(CVantrelValueAnalysisParameters)},
        {24, RUNTIME_CLASS(CF0AnalysisParameters)},       {26, RUNTIME_CLASS(CRampUpAnalysisParameters)},
        {29, RUNTIME_CLASS(CRisingTempAnalysisParameters)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<CAnalysisParameters> p(CreateAnalysisParameters(c.type));
        ASSERT_NE(p, nullptr);
        // Each class has a single runtime class object, so comparing the pointers tests for the
        // exact class and not for a derived one.
        EXPECT_EQ(p->GetRuntimeClass(), c.cls);
        EXPECT_EQ(p->GetType(), c.type);
    }
}

}  // namespace ramp_up_parameters_test
