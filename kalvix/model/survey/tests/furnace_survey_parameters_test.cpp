/*
 * Checks the survey parameters through their stored bytes, their lists and their comparison. Small
 * helpers build set points and lay out records by hand, field by field in storing order, so a
 * change to the stored form has to be followed in them. Bytes go out through StoreToBytes and come
 * back through LoadFromBytes, which answers -1 for success and the archive exception's cause
 * otherwise. Each test builds its own objects, so none depends on another having run.
 */
#include "kalvix/model/survey/furnace_survey_parameters.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/model/probes/zoom.h"

#include "kalvix/model/parameters/tests/parameters_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace furnace_survey_parameters_test {

using namespace parameters_fixture;

namespace {

CDegreesC C(double value)
{
    return CDegreesC(value, kUnitCelsius);
}

// One positive tolerance gives both limits: 5 becomes +5 and -5, since the lower tolerance is kept
// as a signed offset. Fields not set here keep their defaults, which SetPointBody relies on.
CFurnaceSurveyAnalysisSetPoint SetPoint(double temperature, double tolerance = 10.0)
{
    CFurnaceSurveyAnalysisSetPoint sp;
    sp.SetSetPointTemperature(C(temperature));
    sp.SetUpperTolerance(C(tolerance));
    sp.SetLowerTolerance(C(-tolerance));
    return sp;
}

// The base record of parameters without alarm rules, name or description.
ArchiveBytes BaseRecord()
{
    ArchiveBytes b;
    // The base class stores its own record, with its own schema, ahead of the survey's fields, so
    // each hand-made record below starts with it.
    b.Class("CAnalysisParameters", 8).I32(0).I32(0).I32(0).I32(0).I32(0).Str("").Str("").I32(0);
    return b;
}

// A set point record in the current form (window 0 .. 0).
ArchiveBytes& SetPointBody(ArchiveBytes& b, double temperature, double tolerance)
{
    // Temperature, upper and lower tolerance vary; the rest are fixed values that match a set
    // point left at its defaults. A set point with other fields changed needs a different body.
    return b.I64(0).I64(0).F64(temperature).F64(tolerance).F64(-tolerance).I64(-2147483648LL).I32(0).I64(0).I64(0)
        .I32(5).F64(5.0).I64(600000);
}

}  // namespace

TEST(FurnaceSurveyParameters, NewParametersHaveTheDocumentedDefaults)
{
    CFurnaceSurveyAnalysisParameters p;
    EXPECT_EQ(p.GetType(), 18);
    // All five check bits are set (1 + 2 + 4 + 8 + 16).
    EXPECT_EQ(p.GetCheckFlags(), 31);
    EXPECT_EQ(p.GetMinimumSurveyTime().GetMilliseconds(), 1800000);
    // The selection starts at 0 although there is no set point yet.
    EXPECT_EQ(p.GetSelectedSetPoint(), 0);
    EXPECT_EQ(p.m_nStabiliseByTime, 1);
    EXPECT_EQ(p.GetStabilizeByTimeTime().GetMilliseconds(), 600000);
    EXPECT_EQ(p.m_nStabiliseByTempProbeCount, 5);
    EXPECT_DOUBLE_EQ(p.GetStabilizeByTempTemp().GetCelsius(), 5.0);
    EXPECT_EQ(p.m_nApproachBandMode, 1);
    EXPECT_DOUBLE_EQ(p.GetApproachBand().GetCelsius(), 55.0);
    EXPECT_EQ(p.m_nOvershootCheck, 1);
    EXPECT_EQ(p.m_nShowApproachStart, 0);
    EXPECT_EQ(p.GetAlarmParametersCount(), 0);
    // The default band depends on the argument; new parameters start with the one for 1, which is
    // 55.0.
    EXPECT_DOUBLE_EQ(CFurnaceSurveyAnalysisParameters::GetDefaultApproachBand(0).GetCelsius(), 55.6);
    EXPECT_DOUBLE_EQ(CFurnaceSurveyAnalysisParameters::GetDefaultApproachBand(1).GetCelsius(), 55.0);
    EXPECT_EQ(GetDefaultMinimumSurveyTime().GetMilliseconds(), 1800000);
    // In milliseconds the bounds are 5 seconds and 5 hours, and the default of 30 minutes lies
    // between them.
    EXPECT_EQ(GetMinimumSurveyTimeLowerBound().GetMilliseconds(), 5000);
    EXPECT_EQ(GetMinimumSurveyTimeUpperBound().GetMilliseconds(), 18000000);
}

// Compares storing with a hand-laid record first and loads that same record afterwards, so an
// order changed alike in both directions is still caught.
TEST(FurnaceSurveyParameters, StoredFormFollowsTheBaseRecord)
{
    CFurnaceSurveyAnalysisParameters p;
    p.AddSetPoint(SetPoint(800.0, 5.0));
    p.AddSetPoint(SetPoint(900.0, 6.0));
    p.SetMinimumSurveyTime(CMilliseconds(900000));
    p.SetCheckFlags(5);
    p.m_nStabiliseByTime = 0;
    p.m_nStabiliseByTempProbeCount = 4;
    p.SetStabilizeByTempTemp(C(3.0));
    p.m_nApproachBandMode = 0;
    p.SetApproachBand(C(40.0));
    // Two runs are created but just run 0 gets probes, all selected at first. Run 1 stays empty
    // and is stored as a bare zero count.
    p.CreateProbeSelection(2);
    p.ResetProbeSelection(0, 3);
    p.SetProbeSelected(0, 1, 0);
    p.m_nReportFlags = 16;
    p.m_nShowApproachStart = 1;
    p.m_nAdvancedStabilisation = 1;
    p.m_nIncludeToleranceInFurnaceClass = 1;
    p.m_nOvershootCheck = 0;

    ArchiveBytes b = BaseRecord();
    b.Class("CFurnaceSurveyAnalysisParameters", 11).I32(2);
    // The set point class is written in full before the first set point; the second uses a
    // reference to it.
    b.Class("CFurnaceSurveyAnalysisSetPoint", 6);
    SetPointBody(b, 800.0, 5.0);
    b.ClassRef(3);   // the set point class, third class of the archive
    SetPointBody(b, 900.0, 6.0);
    b.I64(900000).I32(5);
    // By-time flag and time, then probe count, temperature and time of the by-temperature rule.
    // Both times were left at their default of 600000.
    b.I32(0).I64(600000).I32(4).F64(3.0).I64(600000);
    b.I32(0);                              // no class specifications
    b.I32(0).F64(40.0);
    b.I32(2).I32(3).U8(1).U8(0).U8(1).I32(0);   // probe selection of two runs
    // Report flags, approach start, advanced stabilisation, tolerance in class and overshoot
    // check, in the order their schemas added them.
    b.I32(16).I32(1).I32(1).I32(1).I32(0);
    EXPECT_EQ(StoreToBytes(p), b.bytes);

    CFurnaceSurveyAnalysisParameters back;
    ASSERT_EQ(LoadFromBytes(back, b.bytes), -1);
    EXPECT_TRUE(back.IsEqual(&p));
    EXPECT_EQ(back.IsProbeSelected(0, 1), 0);
    EXPECT_EQ(back.GetRunProbeCount(1), 0);
    EXPECT_EQ(back.m_nShowApproachStart, 1);   // kept: the approach band is off
}

TEST(FurnaceSurveyParameters, ClassSpecificationsAndEveryFieldSurviveARoundTrip)
{
    CFurnaceSurveyAnalysisParameters p;
    p.AddSetPoint(SetPoint(750.0));
    CFurnaceClassSpecification spec;
    spec.m_strName = "Class 2";
    spec.AddClass(-3.0, 3.0);
    spec.AddClass(-6.0, 6.0);
    // The address of a local is passed, so the parameters can't take ownership of it. The alarm
    // rule below is allocated with new and handed over instead.
    p.AddClassSpecification(&spec);
    p.AddClassSpecification(nullptr);   // nothing
    p.AddAlarmParameters(new CAlarmParametersDouble(1, 12.5, 1));
    p.m_nApproachBandMode = 0;

    CFurnaceSurveyAnalysisParameters back;
    ASSERT_EQ(LoadFromBytes(back, StoreToBytes(p)), -1);
    ASSERT_EQ(back.GetClassSpecificationCount(), 1);
    EXPECT_TRUE(back.GetClassSpecification(0)->IsEqual(&spec));
    // The null added above left no entry, so index 1 is already past the end.
    EXPECT_EQ(back.GetClassSpecification(1), nullptr);
    EXPECT_EQ(back.GetAlarmParametersCount(), 1);
    EXPECT_TRUE(back.IsEqual(&p));
}

TEST(FurnaceSurveyParameters, OlderRecordsKeepTheDefaultsOfWhatTheyLack)
{
    // Schema 1: set points and minimum survey time only.
    ArchiveBytes one = BaseRecord();
    // The set point record has a schema of its own, here 6 even inside parameters of schema 1; the
    // two numbers move independently.
    one.Class("CFurnaceSurveyAnalysisParameters", 1).I32(1).Class("CFurnaceSurveyAnalysisSetPoint", 6);
    SetPointBody(one, 600.0, 8.0);
    one.I64(1200000);
    CFurnaceSurveyAnalysisParameters p1;
    ASSERT_EQ(LoadFromBytes(p1, one.bytes), -1);
    EXPECT_EQ(p1.GetSetPointCount(), 1);
    EXPECT_EQ(p1.GetMinimumSurveyTime().GetMilliseconds(), 1200000);
    EXPECT_EQ(p1.GetCheckFlags(), 31);
    EXPECT_EQ(p1.m_nStabiliseByTime, 1);
    EXPECT_EQ(p1.m_nStabiliseByTempProbeCount, 5);
    // A schema 1 record ends after the minimum survey time, so this and the other later fields
    // must still be at their defaults.
    EXPECT_EQ(p1.GetStabilizeByTempTime().GetMilliseconds(), 600000);

    // Schema 4: approach settings not stored, so the approach band stays on
    // and the separate approach start is switched off.
    ArchiveBytes four = BaseRecord();
    four.Class("CFurnaceSurveyAnalysisParameters", 4).I32(0).I64(1800000).I32(7);
    // The four stabilisation values all differ from the defaults, and the last zero is the empty
    // list of class specifications.
    four.I32(0).I64(300000).I32(2).F64(4.0).I64(400000).I32(0);
    CFurnaceSurveyAnalysisParameters p4;
    // Set beforehand so that the 0 expected below can come from nothing but loading, as this
    // record does not hold the flag.
    p4.m_nShowApproachStart = 1;
    ASSERT_EQ(LoadFromBytes(p4, four.bytes), -1);
    EXPECT_EQ(p4.GetCheckFlags(), 7);
    EXPECT_EQ(p4.m_nStabiliseByTime, 0);
    EXPECT_EQ(p4.GetStabilizeByTimeTime().GetMilliseconds(), 300000);
    EXPECT_EQ(p4.m_nApproachBandMode, 1);
    EXPECT_DOUBLE_EQ(p4.GetApproachBand().GetCelsius(), 55.0);
    EXPECT_EQ(p4.m_nShowApproachStart, 0);
    EXPECT_EQ(p4.m_nOvershootCheck, 1);
}

// The counterpart of the stored form test, where the flag survived: there the band was off, here
// it is on, and loading clears the flag.
TEST(FurnaceSurveyParameters, StoredApproachBandSwitchesTheSeparateApproachStartOff)
{
    CFurnaceSurveyAnalysisParameters p;
    p.m_nApproachBandMode = 1;
    p.m_nShowApproachStart = 1;
    CFurnaceSurveyAnalysisParameters back;
    ASSERT_EQ(LoadFromBytes(back, StoreToBytes(p)), -1);
    EXPECT_EQ(back.m_nShowApproachStart, 0);
}

TEST(FurnaceSurveyParameters, DamagedRecordsAreRefused)
{
    CFurnaceSurveyAnalysisParameters p;
    p.AddSetPoint(SetPoint(800.0));
    p.CreateProbeSelection(1);
    p.ResetProbeSelection(0, 4);
    const Bytes full = StoreToBytes(p);
    // Counted back from the end, 1 byte lies in the last flag, 25 in the length of the probe list
    // (20 bytes of flags, 4 of probes, then the length) and 60 in the stabilisation temperature. A
    // cut in any of them must end as end of file.
    for (std::size_t drop : {1u, 25u, 60u}) {
        CFurnaceSurveyAnalysisParameters back;
        EXPECT_EQ(LoadFromBytes(back, Truncated(full, drop)), CArchiveException::endOfFile) << drop;
    }

    ArchiveBytes negative = BaseRecord();
    // A negative set point count is a bad index, not an end of file, although nothing follows it.
    negative.Class("CFurnaceSurveyAnalysisParameters", 11).I32(-1);
    CFurnaceSurveyAnalysisParameters back;
    EXPECT_EQ(LoadFromBytes(back, negative.bytes), CArchiveException::badIndex);
}

TEST(FurnaceSurveyParameters, ProbeSelectionAnswersSelectedOutsideItsLists)
{
    CFurnaceSurveyAnalysisParameters p;
    EXPECT_EQ(p.IsProbeSelected(0, 0), 1);   // no lists at all
    // Run 0 gets four probes, run 1 none and run 2 two, so the total below is 6.
    p.CreateProbeSelection(3);
    p.ResetProbeSelection(0, 4);
    p.ResetProbeSelection(2, 2);
    p.ResetProbeSelection(5, 2);   // no such run: nothing
    p.SetProbeSelected(0, 3, 0);
    p.SetProbeSelected(0, 9, 0);   // beyond the list: nothing
    EXPECT_EQ(p.IsProbeSelected(0, 3), 0);
    // The list holds indices 0 to 3, so 4 is the first one outside and counts as selected,
    // although probe 3 beside it is not.
    EXPECT_EQ(p.IsProbeSelected(0, 4), 1);
    EXPECT_EQ(p.IsProbeSelected(1, 0), 1);   // empty list
    EXPECT_EQ(p.IsProbeSelected(7, 0), 1);
    EXPECT_EQ(p.IsProbeSelected(-1, 0), 1);
    EXPECT_EQ(p.GetProbeSelectionTotal(), 6);
    EXPECT_EQ(p.GetRunProbeCount(9), 0);

    p.RemoveProbeSelectionEntry(0, 0);
    EXPECT_EQ(p.GetRunProbeCount(0), 3);
    EXPECT_EQ(p.IsProbeSelected(0, 2), 0);   // the unselected probe moved down
    // Run 1 was the empty one; run 2 moves into its place and brings its two probes.
    p.RemoveProbeSelectionRun(1);
    EXPECT_EQ(p.GetProbeSelectionRunCount(), 2);
    EXPECT_EQ(p.GetRunProbeCount(1), 2);
    p.ClearProbeSelection();
    EXPECT_EQ(p.GetProbeSelectionTotal(), 0);
}

TEST(FurnaceSurveyParameters, SetPointListKeepsItsSelectionInside)
{
    CFurnaceSurveyAnalysisParameters source;
    CFurnaceSurveyAnalysisParameters target;
    target.AddSetPoint(SetPoint(100.0));
    // Copying replaces the target's list instead of adding to it, and an empty list takes the
    // selection to -1.
    CopySetPoints(&source, &target);
    EXPECT_EQ(target.GetSetPointCount(), 0);
    EXPECT_EQ(target.GetSelectedSetPoint(), -1);

    for (double t : {200.0, 300.0, 400.0})
        source.AddSetPoint(SetPoint(t));
    // The setter keeps 5 as given; copying then pulls it to the last of the three set points,
    // index 2. In the same way -4 becomes 0.
    target.SetSelectedSetPoint(5);
    CopySetPoints(&source, &target);
    EXPECT_EQ(target.GetSetPointCount(), 3);
    EXPECT_EQ(target.GetSelectedSetPoint(), 2);
    target.SetSelectedSetPoint(-4);
    CopySetPoints(&source, &target);
    EXPECT_EQ(target.GetSelectedSetPoint(), 0);
    // A null source leaves the target as it is, unlike an empty one, which clears it.
    CopySetPoints(nullptr, &target);
    EXPECT_EQ(target.GetSetPointCount(), 3);

    target.GetSetPoint(0)->m_nRemovable = 1;
    target.GetSetPoint(2)->m_nRemovable = 1;
    // The selected set point is itself marked. Removing indices 0 and 2 leaves 300.0 alone, and
    // the selection must follow to index 0.
    target.SetSelectedSetPoint(2);
    target.RemoveMarkedSetPoints();
    ASSERT_EQ(target.GetSetPointCount(), 1);
    EXPECT_DOUBLE_EQ(target.GetSetPoint(0)->GetSetPointTemperature().GetCelsius(), 300.0);
    EXPECT_EQ(target.GetSelectedSetPoint(), 0);

    target.RemoveSetPoint(4);   // out of range: nothing
    target.RemoveSetPoint(0);
    EXPECT_EQ(target.GetSetPoint(0), nullptr);
    EXPECT_EQ(target.GetSetPoint(-1), nullptr);
}

TEST(FurnaceSurveyParameters, OrderAndRangesOfTheSetPoints)
{
    CFurnaceSurveyAnalysisParameters p;
    // An empty list counts as ordered, whereas the ranges and the zoom below report failure for
    // it.
    EXPECT_EQ(p.AreSetPointsInOrder(1), 1);
    EXPECT_EQ(p.AreSetPointsInOrder(0), 1);
    CDegreesC low;
    CDegreesC high;
    EXPECT_EQ(p.GetSetPointTemperatureRange(low, high), 0);
    EXPECT_EQ(p.GetLimitRange(low, high), 0);
    EXPECT_EQ(p.CreateSetPointZoom(0), nullptr);

    p.AddSetPoint(SetPoint(200.0, 5.0));
    p.AddSetPoint(SetPoint(200.0, 20.0));
    p.AddSetPoint(SetPoint(300.0, 2.0));
    // A nonzero argument lets equal neighbours pass, and 0 demands rising temperatures: 200, 200,
    // 300 is in order for the first and not for the second.
    EXPECT_EQ(p.AreSetPointsInOrder(1), 1);
    EXPECT_EQ(p.AreSetPointsInOrder(0), 0);

    ASSERT_EQ(p.GetSetPointTemperatureRange(low, high), 1);
    EXPECT_DOUBLE_EQ(low.GetCelsius(), 200.0);
    EXPECT_DOUBLE_EQ(high.GetCelsius(), 300.0);
    // The limits span all set points: the lower ones are 195, 180 and 298, the upper ones 205, 220
    // and 302. The ends thus come from different set points, 180 from the second and 302 from the
    // third.
    ASSERT_EQ(p.GetLimitRange(low, high), 1);
    EXPECT_DOUBLE_EQ(low.GetCelsius(), 180.0);
    EXPECT_DOUBLE_EQ(high.GetCelsius(), 302.0);

    p.GetSetPoint(1)->SetStartTime(CMilliseconds(1000));
    p.GetSetPoint(1)->SetEndTime(CMilliseconds(5000));
    // The zoom is a new object that belongs to the caller, hence the unique_ptr.
    std::unique_ptr<CZoom> zoom(p.CreateSetPointZoom(1));
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->GetStartTime().GetMilliseconds(), 1000);
    EXPECT_EQ(zoom->GetEndTime().GetMilliseconds(), 5000);
}

TEST(FurnaceSurveyParameters, ChecksFallBackToTheAlarmRules)
{
    CFurnaceSurveyAnalysisParameters p;
    EXPECT_EQ(p.HasActiveChecks(), 1);
    EXPECT_EQ(p.IsCheckEnabled(CFurnaceSurveyAnalysisParameters::kCheckSurveyTime), 1);
    // With every check cleared, what remains is whether an alarm rule is active.
    p.SetCheckEnabled(CFurnaceSurveyAnalysisParameters::kCheckAll, 0);
    EXPECT_EQ(p.IsCheckEnabled(CFurnaceSurveyAnalysisParameters::kCheckMean), 0);
    EXPECT_EQ(p.HasActiveChecks(), 0);
    // Having a rule is not enough: it counts once it has been made active.
    p.AddAlarmParameters(new CAlarmParametersDouble(1, 0.0, 0));
    EXPECT_EQ(p.HasActiveChecks(), 0);
    p.GetAlarmParameters(0)->SetActive(1);
    EXPECT_EQ(p.HasActiveChecks(), 1);
}

TEST(FurnaceSurveyParameters, StabilisationCriteriaComeFromTheSetPointOnlyInAdvancedMode)
{
    CFurnaceSurveyAnalysisParameters p;
    CFurnaceSurveyAnalysisSetPoint sp = SetPoint(500.0);
    sp.m_nStabilisationProbeCount = 2;
    sp.SetAdvancedStabilizeByTempTemp(C(1.5));
    sp.SetAdvancedStabilizeByTempTime(CMilliseconds(120000));
    p.AddSetPoint(sp);

    int count = 0;
    CDegreesC band;
    CMilliseconds time;
    // The set point has criteria of its own, but they are ignored until the advanced mode is on.
    p.GetStabilisationCriteria(count, band, time, 0);
    EXPECT_EQ(count, 5);   // the survey's own
    EXPECT_EQ(time.GetMilliseconds(), 600000);

    p.m_nAdvancedStabilisation = 1;
    p.GetStabilisationCriteria(count, band, time, 0);
    EXPECT_EQ(count, 2);
    EXPECT_DOUBLE_EQ(band.GetCelsius(), 1.5);
    EXPECT_EQ(time.GetMilliseconds(), 120000);
    // Even in advanced mode an index without a set point falls back to the survey's values.
    p.GetStabilisationCriteria(count, band, time, 3);   // no such set point
    EXPECT_EQ(count, 5);

    // Setting follows the same choice as getting: index 0 writes to the set point and leaves the
    // survey's count at 5, while -1 writes to the survey.
    p.SetStabilisationCriteria(7, C(2.0), CMilliseconds(1000), 0);
    EXPECT_EQ(p.GetSetPoint(0)->m_nStabilisationProbeCount, 7);
    EXPECT_EQ(p.m_nStabiliseByTempProbeCount, 5);
    p.SetStabilisationCriteria(8, C(2.0), CMilliseconds(1000), -1);
    EXPECT_EQ(p.m_nStabiliseByTempProbeCount, 8);
}

TEST(FurnaceSurveyParameters, CopiesAndComparisons)
{
    CFurnaceSurveyAnalysisParameters p;
    p.SetName("Survey");
    p.AddSetPoint(SetPoint(650.0));
    p.CreateProbeSelection(1);
    p.ResetProbeSelection(0, 2);
    CFurnaceClassSpecification spec;
    spec.AddClass(-1.0, 1.0);
    p.AddClassSpecification(&spec);

    // Clone returns a base class pointer the caller has to delete; the cast checks that the copy
    // kept its full type.
    std::unique_ptr<CAnalysisParameters> clone(p.Clone());
    ASSERT_NE(dynamic_cast<CFurnaceSurveyAnalysisParameters*>(clone.get()), nullptr);
    EXPECT_TRUE(clone->IsEqual(&p));
    EXPECT_EQ(clone->GetName(), "Survey");

    CFurnaceSurveyAnalysisParameters copy(p);
    EXPECT_TRUE(copy.IsEqual(&p));
    // The selection is part of the comparison, so moving it alone makes two surveys differ.
    copy.SetSelectedSetPoint(-1);
    EXPECT_FALSE(copy.IsEqual(&p));
    EXPECT_TRUE(copy.IsDifferent(&p));

    CFurnaceSurveyAnalysisParameters assigned;
    assigned = p;
    EXPECT_TRUE(assigned.IsEqual(&p));
    assigned.SetProbeSelected(0, 1, 0);
    EXPECT_FALSE(assigned.IsEqual(&p));
    EXPECT_EQ(p.IsProbeSelected(0, 1), 1);   // the lists are copies

    // Assigning again undoes the probe change, so the next difference can come from the added
    // class alone.
    assigned = p;
    // If both surveys shared the specification, each would gain the class and they would still be
    // equal.
    assigned.GetClassSpecification(0)->AddClass(-2.0, 2.0);
    EXPECT_FALSE(assigned.IsEqual(&p));

    // A plain base object is unequal to a survey whatever its fields hold.
    CAnalysisParameters other;
    EXPECT_FALSE(p.IsEqual(&other));
}

}  // namespace furnace_survey_parameters_test
