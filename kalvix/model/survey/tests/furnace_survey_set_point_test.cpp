/*
 * Checks survey set points and run details against archive records assembled field by field, and
 * checks the arithmetic of tolerances, limits and label/value pairs. The storage tests fill an
 * object, compare its stored bytes with the expected record, then load that record into a second
 * object and compare again. Records of older schemas are built by leaving out the later fields,
 * which shows what loading derives and what it leaves alone. Loading reports -1 on success and an
 * archive exception cause on damaged input. Each test builds its own objects, so the tests can run
 * in any order.
 */
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"

#include "kalvix/model/parameters/tests/parameters_fixture.h"

#include <gtest/gtest.h>

namespace furnace_survey_set_point_test {

using namespace parameters_fixture;

namespace {

CDegreesC C(double value)
{
    return CDegreesC(value, kUnitCelsius);
}

// The tolerances are signed offsets from the set point, lower first, so callers pass a negative
// lower one: 800, -5, 10 stands for limits of 795 and 810. Times, mark and stabilisation values
// keep their defaults.
CFurnaceSurveyAnalysisSetPoint MakeSetPoint(double temperature, double lower, double upper)
{
    CFurnaceSurveyAnalysisSetPoint sp;
    sp.SetSetPointTemperature(C(temperature));
    sp.SetLowerTolerance(C(lower));
    sp.SetUpperTolerance(C(upper));
    return sp;
}

}  // namespace

TEST(FurnaceSurveySetPoint, NewSetPointHasTheDocumentedDefaults)
{
    CFurnaceSurveyAnalysisSetPoint sp;
    EXPECT_EQ(sp.GetStartTime().GetMilliseconds(), 0);
    // The default approach start is the lowest 32-bit value, not 0, though the record holds it in
    // 64 bits.
    EXPECT_EQ(sp.GetApproachStart().GetMilliseconds(), -2147483648LL);
    EXPECT_EQ(sp.m_nStabilisationProbeCount, 5);
    EXPECT_DOUBLE_EQ(sp.GetStabilisationBand().GetCelsius(), 5.0);
    EXPECT_EQ(sp.GetStabilisationTime().GetMilliseconds(), 600000);
    EXPECT_EQ(sp.m_nRemovable, 0);
}

TEST(FurnaceSurveySetPoint, StoresEveryFieldInItsPlaceAndReadsItBack)
{
    // The tolerances differ in size as well as sign, so a record that swaps them or mirrors one
    // into the other does not match.
    CFurnaceSurveyAnalysisSetPoint sp = MakeSetPoint(850.0, -6.0, 8.0);
    sp.SetStartTime(CMilliseconds(1000));
    sp.SetEndTime(CMilliseconds(2000));
    sp.m_nRemovable = 1;
    sp.m_nStabilisationProbeCount = 3;
    sp.SetAdvancedStabilizeByTempTemp(C(2.5));
    sp.SetAdvancedStabilizeByTempTime(CMilliseconds(90000));

    // The window was set to 1000 and 2000, yet the range is expected as 0 and 0: setting the
    // window does not move the range. Any change in the order or width of these fields breaks the
    // reading of records already stored under schema 6.
    const Bytes expected = ArchiveBytes()
                               .Class("CFurnaceSurveyAnalysisSetPoint", 6)
                               .I64(1000)
                               .I64(2000)
                               .F64(850.0)
                               .F64(8.0)    // upper before lower
                               .F64(-6.0)
                               .I64(-2147483648LL)
                               .I32(1)
                               .I64(0)      // range start and end
                               .I64(0)
                               .I32(3)
                               .F64(2.5)
                               .I64(90000)
                               .bytes;
    EXPECT_EQ(StoreToBytes(sp), expected);

    CFurnaceSurveyAnalysisSetPoint back;
    // The load must succeed before the comparison means anything, hence ASSERT here and EXPECT
    // below.
    ASSERT_EQ(LoadFromBytes(back, expected), -1);
    EXPECT_TRUE(back.IsEqual(sp));
}

TEST(FurnaceSurveySetPoint, MovedInnerWindowAndLeadInAreStoredInTheirPlaces)
{
    // Window, range and approach start get five different times, so two of them stored in each
    // other's place would change the bytes. The stabilisation fields are left alone and appear in
    // the record as 5, 5.0 and 600000.
    CFurnaceSurveyAnalysisSetPoint sp = MakeSetPoint(500.0, -5.0, 5.0);
    sp.SetStartTime(CMilliseconds(10000));
    sp.SetEndTime(CMilliseconds(90000));
    sp.SetSecondStartTime(CMilliseconds(20000));
    sp.SetSecondEndTime(CMilliseconds(80000));
    sp.SetApproachStart(CMilliseconds(4000));
    EXPECT_EQ(sp.GetSecondStartTime().GetMilliseconds(), 20000);
    EXPECT_EQ(sp.GetSecondEndTime().GetMilliseconds(), 80000);
    EXPECT_EQ(sp.GetApproachStart().GetMilliseconds(), 4000);

    const Bytes expected = ArchiveBytes()
                               .Class("CFurnaceSurveyAnalysisSetPoint", 6)
                               .I64(10000)
                               .I64(90000)
                               .F64(500.0)
                               .F64(5.0)
                               .F64(-5.0)
                               .I64(4000)   // approach start
                               .I32(0)
                               .I64(20000)  // range start and end
                               .I64(80000)
                               .I32(5)
                               .F64(5.0)
                               .I64(600000)
                               .bytes;
    EXPECT_EQ(StoreToBytes(sp), expected);
    CFurnaceSurveyAnalysisSetPoint back;
    ASSERT_EQ(LoadFromBytes(back, expected), -1);
    EXPECT_TRUE(back.IsEqual(sp));
    // Equality sees a moved inner window.
    back.SetSecondEndTime(CMilliseconds(80001));
    // One millisecond is enough, 80001 against 80000: times are compared without the margin that
    // temperatures get.
    EXPECT_FALSE(back.IsEqual(sp));
}

TEST(FurnaceSurveySetPoint, OlderRecordsFillWhatTheyLackFromTheirOwnFields)
{
    struct Case {
        int schema;
        double expectLower;
        long long expectApproach;
        int expectRemovable;
    };
    // Every old record: window 100 .. 700 ms, set point 900, upper 10.
    const Case cases[] = {
        {1, -10.0, -2147483648LL, 0},   // lower = -upper; approach and mark not stored
        {2, -4.0, -2147483648LL, 0},
        {3, -4.0, 55000, 0},
        {4, -4.0, 55000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schema);
        ArchiveBytes b;
        // The record grows in the order in which the schemas added fields: lower tolerance from 2,
        // approach start from 3, mark from 4. Schema 3, for example, holds 100, 700, 900, 10, -4
        // and 55000, and ends there.
        b.Class("CFurnaceSurveyAnalysisSetPoint", c.schema).I64(100).I64(700).F64(900.0).F64(10.0);
        if (c.schema >= 2)
            b.F64(-4.0);
        if (c.schema >= 3)
            b.I64(55000);
        if (c.schema >= 4)
            b.I32(1);

        // A new object for each case matters, because a field missing from the record can keep
        // what the object held before; a reused one could carry values over from the previous
        // schema.
        CFurnaceSurveyAnalysisSetPoint sp;
        ASSERT_EQ(LoadFromBytes(sp, b.bytes), -1);
        EXPECT_DOUBLE_EQ(sp.GetLowerTolerance().GetCelsius(), c.expectLower);
        EXPECT_EQ(sp.GetApproachStart().GetMilliseconds(), c.expectApproach);
        EXPECT_EQ(sp.m_nRemovable, c.expectRemovable);
        EXPECT_EQ(sp.GetSecondStartTime().GetMilliseconds(), 100);   // range = window before schema 5
        EXPECT_EQ(sp.GetSecondEndTime().GetMilliseconds(), 700);
        // No record here holds stabilisation values, so these are the constructor's.
        EXPECT_EQ(sp.m_nStabilisationProbeCount, 5);
        EXPECT_EQ(sp.GetStabilisationTime().GetMilliseconds(), 600000);
    }
}

TEST(FurnaceSurveySetPoint, SchemaFiveKeepsItsStoredRangeAndDefaultStabilisation)
{
    // The stored range of 40 to 900 is wider than the window of 100 to 700, so deriving it from
    // the window, as for older schemas, would show up.
    const Bytes bytes = ArchiveBytes()
                            .Class("CFurnaceSurveyAnalysisSetPoint", 5)
                            .I64(100).I64(700).F64(900.0).F64(10.0).F64(-10.0).I64(0).I32(0)
                            .I64(40).I64(900)
                            .bytes;
    CFurnaceSurveyAnalysisSetPoint sp;
    // 9 differs from the default of 5, so the check below tells a field left alone from one reset
    // on loading. To get the defaults, a caller has to load into a new object.
    sp.m_nStabilisationProbeCount = 9;   // a field the record does not hold stays
    ASSERT_EQ(LoadFromBytes(sp, bytes), -1);
    EXPECT_EQ(sp.GetSecondStartTime().GetMilliseconds(), 40);
    EXPECT_EQ(sp.GetSecondEndTime().GetMilliseconds(), 900);
    EXPECT_EQ(sp.m_nStabilisationProbeCount, 9);
}

TEST(FurnaceSurveySetPoint, ShortOrUnknownRecordsAreRefused)
{
    CFurnaceSurveyAnalysisSetPoint sp;
    const Bytes full = StoreToBytes(sp);
    EXPECT_EQ(LoadFromBytes(sp, Truncated(full, 3)), CArchiveException::endOfFile);

    // Schema 7 is one above the schema that storing writes. The test asks only that the load
    // fails, not for a particular cause.
    const Bytes newer = ArchiveBytes().Class("CFurnaceSurveyAnalysisSetPoint", 7).I64(0).bytes;
    CFurnaceSurveyAnalysisSetPoint other;
    EXPECT_NE(LoadFromBytes(other, newer), -1);
}

TEST(FurnaceSurveySetPoint, EqualityToleratesTinyTemperatureDifferencesOnly)
{
    // The two differences, 0.00000005 and 0.001 degrees, lie on either side of the margin used for
    // equality.
    const CFurnaceSurveyAnalysisSetPoint a = MakeSetPoint(800.0, -5.0, 5.0);
    CFurnaceSurveyAnalysisSetPoint b = MakeSetPoint(800.00000005, -5.0, 5.0);
    EXPECT_TRUE(a.IsEqual(b));
    b.SetSetPointTemperature(C(800.001));
    EXPECT_FALSE(a.IsEqual(b));

    // Starting from a copy of a and changing one field means that only this field can make the two
    // unequal.
    CFurnaceSurveyAnalysisSetPoint c = a;
    c.m_nRemovable = 1;
    EXPECT_FALSE(a.IsEqual(c));
    CFurnaceSurveyAnalysisSetPoint d = a;
    d.SetAdvancedStabilizeByTempTime(CMilliseconds(1));
    EXPECT_FALSE(a.IsEqual(d));
    const CFurnaceSurveyAnalysisSetPoint& alias = d;
    d = alias;   // assignment to itself leaves the set point as it was
    // The value is 1 and not the default of 600000, so an assignment that cleared the object
    // before copying would be noticed.
    EXPECT_EQ(d.GetStabilisationTime().GetMilliseconds(), 1);
}

TEST(FurnaceSurveySetPoint, LimitChecksAllowAMarginOfOneTenThousandth)
{
    const CFurnaceSurveyAnalysisSetPoint sp = MakeSetPoint(800.0, -5.0, 10.0);
    // above tells on which side of the set point the value lies, not whether a limit is passed:
    // 800.0 gives 1 and 799.9 gives 0, both within the limits, and 794.9998 gives 0 outside them.
    struct Case {
        double value;
        bool within;
        int above;
    };
    const Case cases[] = {
        {810.00005, true, 1},  {810.0002, false, 1}, {794.99995, true, 0},
        {794.9998, false, 0},  {800.0, true, 1},     {799.9, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // -1 is neither of the two answers, so a call that leaves above unset fails, also for
        // values outside the limits.
        int above = -1;
        EXPECT_EQ(sp.IsWithinLimits(C(c.value), above), c.within);
        EXPECT_EQ(above, c.above);
    }
    EXPECT_FALSE(sp.IsAboveUpperLimit(C(810.00005)));
    EXPECT_TRUE(sp.IsAboveUpperLimit(C(810.0002)));

    CDegreesC lower;
    CDegreesC upper;
    // The limits come back without the margin: 800 + (-5) = 795 and 800 + 10 = 810.
    sp.GetLimits(lower, upper);
    EXPECT_DOUBLE_EQ(lower.GetCelsius(), 795.0);
    EXPECT_DOUBLE_EQ(upper.GetCelsius(), 810.0);
}

TEST(FurnaceSurveySetPoint, DeviationsAreComparedAtFourDecimals)
{
    const CFurnaceSurveyAnalysisSetPoint sp = MakeSetPoint(800.0, -5.0, 10.0);
    struct Case {
        double deviation;
        bool within;
    };
    // Rounding decides, not a margin: -5.00004 becomes -5.0000 and passes, while -5.00006 becomes
    // -5.0001 and fails, although it is less than 0.0001 beyond the tolerance. This check and the
    // one on limits can therefore disagree close to the edge.
    const Case cases[] = {
        {0.0, true}, {10.00004, true}, {10.0001, false}, {-5.00004, true}, {-5.00006, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviation);
        EXPECT_EQ(sp.IsDeviationWithinTolerance(C(c.deviation)), c.within);
    }
    // Deviation 0 fails only against a negative upper tolerance.
    EXPECT_FALSE(MakeSetPoint(800.0, -5.0, -1.0).IsDeviationWithinTolerance(C(0.0)));
}

TEST(FurnaceSurveySetPoint, ToleranceSizesUseTheMagnitudeOfTheLowerOne)
{
    const CFurnaceSurveyAnalysisSetPoint asymmetric = MakeSetPoint(800.0, -3.0, 7.0);
    EXPECT_FALSE(asymmetric.HasSymmetricTolerance());
    // The lower tolerance of -3 counts as 3. Compared with its sign, it would come out as -3.
    EXPECT_DOUBLE_EQ(asymmetric.GetSmallerTolerance().GetCelsius(), 3.0);
    EXPECT_DOUBLE_EQ(asymmetric.GetLargerTolerance().GetCelsius(), 7.0);
    EXPECT_TRUE(MakeSetPoint(800.0, -7.0, 7.0).HasSymmetricTolerance());

    CFurnaceSurveyAnalysisSetPoint windowed;
    windowed.SetStartTime(CMilliseconds(5000));
    windowed.SetEndTime(CMilliseconds(65000));
    EXPECT_EQ(windowed.GetDuration().GetMilliseconds(), 60000);
}

TEST(FurnaceSurveySetPoint, EditorDefaultsComeInACelsiusAndAFahrenheitColumn)
{
    struct Case {
        CDegreesC (*function)(int);
        double celsius;
        double fahrenheit;
    };
    // Argument 1 selects the Celsius column and 0 the Fahrenheit one, but both are read back in
    // Celsius. Steps and tolerances are differences and convert without the offset of 32: 200 °F
    // gives 111.11 as a step, but 93.33 as the first set point, from (200 - 32) / 1.8.
    const Case cases[] = {
        {GetDefaultSetPointStep, 100.0, 111.11112}, {GetDefaultFirstSetPoint, 100.0, 93.33334},
        {GetMaximumSetPoint, 2000.0, 1982.22223},   {GetMinimumSetPoint, -200.0, -195.55556},
        {GetDefaultTolerance, 10.0, 11.11112},      {GetMaximumTolerance, 350.0, 333.35},
        {GetMinimumTolerance, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.function(1).GetCelsius(), c.celsius);
        EXPECT_DOUBLE_EQ(c.function(0).GetCelsius(), c.fahrenheit);
    }
}

// ---------------------------------------------------------------------------
// Run details

namespace {

// Builds the part of the record that the tests below share across schemas. The schema number goes
// only into the class header, so the caller has to append the fields that belong to that schema.
ArchiveBytes DetailsHead(int schema)
{
    ArchiveBytes b;
    b.Class("CFurnaceSurveyVekfileDetails", schema).Str("t1").Str("t2").Str("t3").F64(870.0).Str("t4").Str("t5");
    // The count is of strings, not pairs: two pairs make 4, each label followed by its value.
    b.I32(4).Str("Furnace").Str("F7").Str("Operator").Str("Jo");
    return b;
}

}  // namespace

TEST(FurnaceSurveyVekfileDetails, StoresEveryTextInItsPlace)
{
    CFurnaceSurveyVekfileDetails details;
    // These values have to match those written by DetailsHead, which supplies the first part of
    // the expected record.
    details.m_strText1 = "t1";
    details.m_strText2 = "t2";
    details.m_strText3 = "t3";
    details.m_surveyTemperature = C(870.0);
    details.m_strText4 = "t4";
    details.m_strText5 = "t5";
    details.AddItem("Furnace", "F7");
    details.AddItem("Operator", "Jo");
    details.m_strText6 = "t6";
    details.m_strText7 = "t7";
    details.m_surveyDate = COleDateTime(2026, 3, 14, 12, 0, 0);
    details.m_strText8 = "t8";
    details.m_strLogoPath = "C:\\logo.bmp";
    details.m_strInstructions = "Load";

    // The date takes two fields, its status (0 for valid) and then its day number. Noon is exactly
    // half a day, so the number has no rounding in it.
    const Bytes expected = DetailsHead(5)
                               .Str("t6").Str("t7")
                               .I32(0).F64(static_cast<double>(details.m_surveyDate.m_dt))
                               .Str("t8").Str("C:\\logo.bmp").Str("Load")
                               .bytes;
    EXPECT_EQ(StoreToBytes(details), expected);

    CFurnaceSurveyVekfileDetails back;
    ASSERT_EQ(LoadFromBytes(back, expected), -1);
    EXPECT_EQ(back.GetItemCount(), 2);
    CString label;
    CString value;
    ASSERT_TRUE(back.GetItem(1, label, value));
    EXPECT_EQ(label, "Operator");
    EXPECT_EQ(value, "Jo");
    EXPECT_EQ(back.m_surveyDate, details.m_surveyDate);
    EXPECT_EQ(back.GetLogoPath(), "C:\\logo.bmp");
    EXPECT_EQ(back.GetInstructions(), "Load");
    // Storing the loaded object again also covers the texts that are not compared one by one
    // above.
    EXPECT_EQ(StoreToBytes(back), expected);
}

TEST(FurnaceSurveyVekfileDetails, SchemaTwoRecordKeepsTheDateOfLoadingAndEmptyLaterTexts)
{
    const Bytes bytes = DetailsHead(2).Str("t6").Str("t7").bytes;
    // Taken before the object exists, so the date it ends up with cannot be earlier, whether it is
    // set on construction or on loading.
    const COleDateTime before = COleDateTime::GetCurrentTime();
    CFurnaceSurveyVekfileDetails details;
    ASSERT_EQ(LoadFromBytes(details, bytes), -1);
    EXPECT_EQ(details.m_surveyDate.GetStatus(), COleDateTime::valid);
    // The span is days, hours, minutes, seconds, so this allows one minute of slack.
    EXPECT_GE(details.m_surveyDate, before - COleDateTimeSpan(0, 0, 1, 0));
    EXPECT_EQ(details.m_strText7, "t7");
    EXPECT_TRUE(details.m_strText8.IsEmpty());
    EXPECT_TRUE(details.GetLogoPath().IsEmpty());
    EXPECT_TRUE(details.GetInstructions().IsEmpty());
    EXPECT_EQ(details.GetItemCount(), 2);
}

TEST(FurnaceSurveyVekfileDetails, DamagedRecordsAreRefused)
{
    CFurnaceSurveyVekfileDetails details;
    ArchiveBytes negative;
    // The record ends right after the count of -2. badIndex, not endOfFile, shows that the count
    // is refused before any string is read.
    negative.Class("CFurnaceSurveyVekfileDetails", 1).Str("").Str("").Str("").F64(0).Str("").Str("").I32(-2);
    EXPECT_EQ(LoadFromBytes(details, negative.bytes), CArchiveException::badIndex);
    EXPECT_EQ(LoadFromBytes(details, Truncated(DetailsHead(1).bytes, 1)), CArchiveException::endOfFile);
}

TEST(FurnaceSurveyVekfileDetails, PairsNeedBothStrings)
{
    CFurnaceSurveyVekfileDetails details;
    details.m_items = {"a", "1", "b"};   // an odd count: the last pair is incomplete
    EXPECT_EQ(details.GetItemCount(), 1);
    CString label;
    CString value;
    EXPECT_TRUE(details.GetItem(0, label, value));
    // Pair 1 would need strings 2 and 3, and only string 2 exists.
    EXPECT_FALSE(details.GetItem(1, label, value));
    EXPECT_FALSE(details.GetItem(-1, label, value));

    details.SetItem(1, "x", "y");   // out of range: nothing
    details.RemoveItem(1);
    EXPECT_EQ(details.GetItemStringCount(), 3);

    details.SetItem(0, "c", "2");
    // Removing a pair takes out both of its strings, so the unpaired "b" moves from index 2 to
    // index 0.
    details.RemoveItem(0);
    EXPECT_EQ(details.GetItemStringCount(), 1);
    EXPECT_EQ(details.m_items[0], "b");

    // The argument counts pairs, so 3 gives 6 strings, and the single string left over becomes
    // part of the first pair. A negative count changes nothing.
    details.SetItemCount(3);
    EXPECT_EQ(details.GetItemStringCount(), 6);
    details.SetItemCount(-1);
    EXPECT_EQ(details.GetItemStringCount(), 6);

    const CFurnaceSurveyVekfileDetails copy(details);
    EXPECT_EQ(copy.m_items, details.m_items);
}

}  // namespace furnace_survey_set_point_test
