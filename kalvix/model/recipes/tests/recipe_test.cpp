// Recipes: copies and comparison, checks against an oven, adaptation to an oven
// and the queries over zone temperatures and line speeds.
#include "kalvix/model/process/oven.h"
#include "kalvix/model/recipes/recipe.h"

#include <gtest/gtest.h>

#include <vector>

namespace recipe_test {

namespace {

// Checks how a CRecipe compares, copies, resets, adapts to a COven and answers questions about its
// zone temperatures and line speeds. Most tests start from a default recipe or from
// RecipeWithSetpoints; the oven tests pair that recipe with an oven from OvenWithInnerZones. There
// IsCompatibleWithOven is asked before and after AdaptToOven, so a pass shows that the adaptation
// made the recipe fit. The tests build their own objects and share no state, so they can run in
// any order. Speeds are in millimetres per millisecond, temperatures in degrees Celsius.
CDegreesC C(double v)
{
    return CDegreesC(v, kUnitCelsius);
}

CMillimeters Mm(double v)
{
    return CMillimeters(v, kLengthMillimeters);
}

// An oven with `inner` zones inside plus the entry and exit pseudo-zones.
COven OvenWithInnerZones(int inner, int ovenType = 0)
{
    COven oven;
    // The entry takes index 0 and the exit the last index, so a matching recipe needs inner + 2
    // zone entries: OvenWithInnerZones(4) goes with six.
    oven.CreateZones(inner + 2);
    oven.SetOvenTypeCode(ovenType);
    return oven;
}

// Zone temperatures with both set points equal to the given values.
CRecipe RecipeWithSetpoints(const std::vector<double>& temps)
{
    CRecipe recipe;
    // A value's place in the vector becomes its zone index, entry and exit included. With both set
    // points equal, a query gives the same answer whichever of the two it reads.
    for (double t : temps)
        recipe.GetOvenSettings().AddZone(C(t), C(t), 0);
    return recipe;
}

TEST(Recipe, DefaultsMatchTheDocumentedValues)
{
    CRecipe r;
    EXPECT_EQ(r.GetRecipeType(), 0);
    EXPECT_EQ(r.GetIndexTime().GetMilliseconds(), 30000);
    EXPECT_EQ(r.GetToleranceAlarmCurve(), -1);
    EXPECT_EQ(r.GetLoadMask(), -1);
    ASSERT_EQ(r.GetLineSpeed().GetSpeedCount(), 1);
    // ResetSettings and the adaptation of a type-10 recipe fall back to this same 0.01, so a new
    // default has to be changed in those tests as well.
    EXPECT_DOUBLE_EQ(r.GetLineSpeed().GetSpeed(0), 0.01);
    EXPECT_EQ(r.m_dValueRangeHigh, 1000.0);
    EXPECT_EQ(r.m_dReserved3, 10.0);
    EXPECT_EQ(r.m_dReserved4, 5.0);
}

TEST(Recipe, EqualityIgnoresRunTimeStateButNotStoredFields)
{
    CRecipe a;
    a.SetName("Lead-free");
    // One memo makes the copy below prove that the memo list is carried over, and lets the "memo
    // count" case compare one memo with two.
    a.AddMemo(CMemo());
    CRecipe b(a);
    EXPECT_TRUE(a.IsEqual(b));

    b.SetLegacyValue(7);
    b.SetUnlocked(1);
    b.m_bSlopeTimeDefaulted = 1;
    b.SetLoadMask(0x3);
    // The four changes above pile up on b, so a failure here may come from any one of them, the
    // slope time flag included.
    EXPECT_TRUE(a.IsEqual(b)) << "legacy value, unlock state and load mask do not count";

    struct Case {
        const char* what;
        void (*change)(CRecipe&);
    };
    // Lambdas without captures convert to the plain function pointer in Case. The name case shows
    // that upper and lower case count, and the change of 5.0 to 5.0000001 must be seen, so a wider
    // tolerance for this field would break the test.
    const Case cases[] = {
        {"file path", [](CRecipe& r) { r.SetFilePath("x.rcp"); }},
        {"name case", [](CRecipe& r) { r.SetName("LEAD-FREE"); }},
        {"memo count", [](CRecipe& r) { r.AddMemo(CMemo()); }},
        {"index time", [](CRecipe& r) { r.SetIndexTime(CMilliseconds(1000)); }},
        {"reserved double 4", [](CRecipe& r) { r.m_dReserved4 = 5.0000001; }},
        {"kind converted", [](CRecipe& r) { r.SetKindConverted(1); }},
        {"zone flags", [](CRecipe& r) { r.SetPredictionZoneFlag(3, 1); }},
    };
    for (const Case& c : cases) {
        // A new copy for each case keeps the changes apart, so the printed text names the one
        // field that was overlooked.
        CRecipe changed(a);
        c.change(changed);
        EXPECT_FALSE(a.IsEqual(changed)) << c.what;
        EXPECT_TRUE(a.IsDifferent(changed)) << c.what;
    }
}

TEST(Recipe, SettingsEqualityLooksAtTypeSpeedsAndZoneTemperaturesOnly)
{
    CRecipe a;
    CRecipe b;
    b.SetName("other");
    EXPECT_TRUE(a.IsSettingsEqual(&b));
    EXPECT_FALSE(a.IsSettingsEqual(nullptr));
    b.GetLineSpeed().SetSpeed(0, 0.02);
    EXPECT_FALSE(a.IsSettingsEqual(&b));
    // Type and speed of c are still the defaults, as in a, so the single zone entry alone must
    // make the two unequal.
    CRecipe c;
    c.GetOvenSettings().AddZone(C(100), C(100));
    EXPECT_FALSE(a.IsSettingsEqual(&c));
}

TEST(Recipe, CopyAndAssignmentCarryEveryStoredField)
{
    CRecipe a;
    a.SetRecipeType(9);
    a.SetComments("c");
    a.SetOvenFile("oven.ovn");
    a.SetPassword("secret");
    a.SetPredictionRating(55.5);
    a.m_bFixedValueRange = 1;
    a.m_dValueRangeLow = -20.0;
    a.GetOvenSettings().AddZone(C(25), C(25));
    a.SetLoadMask(0x1);

    CRecipe b;
    b = a;
    EXPECT_TRUE(b.IsEqual(a));
    // IsEqual ignores the load mask, which is why it needs its own check. Since b is new, -1 is
    // its default: the check shows that 0x1 was not copied, but cannot tell an untouched mask from
    // a reset one.
    EXPECT_EQ(b.GetLoadMask(), -1) << "the load mask is not copied";
    EXPECT_EQ(b.CheckPassword("secret"), 1);
    // Self-assignment must keep the contents. An operator that emptied the zone list before
    // copying would lose the 25 degree entry here.
    b = b;
    EXPECT_TRUE(b.IsEqual(a));
}

TEST(Recipe, PasswordIsKeptInItsOneWayFormAndChecked)
{
    CRecipe r;
    EXPECT_FALSE(r.IsPasswordProtected());
    r.SetPassword("Oven42");
    EXPECT_TRUE(r.IsPasswordProtected());
    EXPECT_NE(r.GetPassword(), CString("Oven42")) << "the password is never kept as typed";
    EXPECT_EQ(r.CheckPassword("Oven42"), 1);
    EXPECT_EQ(r.CheckPassword("oven42"), 0);
}

TEST(Recipe, PredictionRatingLevelsAndZoneFlags)
{
    // Levels go up in steps of 20 and a lower bound belongs to the higher level: 19.99 gives 1, 20
    // gives 2. Zero and below give 0, anything just above zero already gives 1, and 100 stays in
    // level 5 instead of opening a sixth.
    const struct {
        double rating;
        int level;
    } levels[] = {{-1, 0}, {0, 0}, {0.001, 1}, {19.99, 1}, {20, 2}, {59.9, 3}, {60, 4}, {80, 5}, {100, 5}};
    CRecipe r;
    for (const auto& c : levels) {
        r.SetPredictionRating(c.rating);
        EXPECT_EQ(r.GetPredictionRatingLevel(), c.level) << c.rating;
    }
    r.SetPredictionZoneFlag(31, 1);
    r.SetPredictionZoneFlag(0, 1);
    // Indices 32 and -1 lie outside a 32-bit mask and must be ignored; shifting by them would be
    // undefined behaviour. What remains is bit 31 plus bit 0, that is 0x80000001.
    r.SetPredictionZoneFlag(32, 1);
    r.SetPredictionZoneFlag(-1, 1);
    EXPECT_EQ(static_cast<unsigned>(r.GetPredictionZoneFlags()), 0x80000001u);
    r.SetPredictionZoneFlag(0, 0);
    EXPECT_EQ(static_cast<unsigned>(r.GetPredictionZoneFlags()), 0x80000000u);
}

TEST(Recipe, MemoAccessOutsideTheListGivesNothing)
{
    CRecipe r;
    // AddMemo returns the index of the new memo. After two calls index 1 is the last valid one,
    // and index 2, equal to the count, already gives null.
    EXPECT_EQ(r.AddMemo(CMemo()), 0);
    EXPECT_EQ(r.AddMemo(CMemo()), 1);
    EXPECT_NE(r.GetMemo(1), nullptr);
    EXPECT_EQ(r.GetMemo(2), nullptr);
    EXPECT_EQ(r.GetMemo(-1), nullptr);
    r.RemoveAllMemos();
    EXPECT_EQ(r.GetMemoCount(), 0);
}

TEST(Recipe, ResetSettingsClearsTextsSpeedAndOvenStartValue)
{
    CRecipe r;
    r.SetName("n");
    r.SetFilePath("p");
    r.GetLineSpeed().SetSpeed(0, 0.5);
    r.GetOvenStart().SetStartMode(COvenStart::modeValue);
    r.GetOvenStart().SetStartType(COvenStart::typeTime);
    r.GetOvenStart().SetTime(CMilliseconds(5000));
    r.ResetSettings();
    EXPECT_TRUE(r.GetName().IsEmpty());
    EXPECT_TRUE(r.GetFilePath().IsEmpty());
    EXPECT_DOUBLE_EQ(r.GetLineSpeed().GetSpeed(0), 0.01);
    EXPECT_EQ(r.GetOvenStart().GetTime().GetMilliseconds(), 0);

    // The start holds a different value in each mode, so the reset is run again with a
    // temperature: 150 must go back to 0 as the 5000 ms did.
    r.GetOvenStart().SetStartMode(COvenStart::modeTemperature);
    r.GetOvenStart().SetTemperature(C(150));
    r.ResetSettings();
    EXPECT_EQ(r.GetOvenStart().GetTemperature().GetCelsius(), 0.0);
}

TEST(RecipeTypes, OvenTypeMappingAndFamilies)
{
    // The index is the oven type. Types 1 to 3 map downwards to 9, 8 and 7, types 4 to 10 map to
    // the type plus 6, and 0 and 11 both give 0.
    const int expected[] = {0, 9, 8, 7, 10, 11, 12, 13, 14, 15, 16, 0};
    for (int ovenType = 0; ovenType <= 11; ++ovenType)
        EXPECT_EQ(RecipeTypeForOvenType(ovenType), expected[ovenType]) << ovenType;
    EXPECT_EQ(RecipeTypeForOvenType(-1), 0);
    for (int t = 0; t <= 17; ++t) {
        // Type 14 is both timed and solar batch, while 15 is solar batch without being timed, so
        // neither family can be derived from the other.
        const bool timed = t == 8 || t == 9 || t == 12 || t == 14 || t == 16;
        EXPECT_EQ(IsTimedRecipeType(t), timed ? 1 : 0) << t;
        EXPECT_EQ(IsSolarBatchRecipeType(t), (t == 14 || t == 15) ? 1 : 0) << t;
    }
}

// ---------------------------------------------------------------------------
// Recipe and oven

TEST(RecipeOven, TooFewZoneEntriesAreIncompatibleAndAdaptationAddsThemBeforeTheExit)
{
    const COven oven = OvenWithInnerZones(4);
    CRecipe r = RecipeWithSetpoints({20, 100, 150, 200, 30});
    EXPECT_EQ(r.IsCompatibleWithOven(&oven, 0), 0);
    EXPECT_EQ(r.IsCompatibleWithOven(nullptr, 0), 0);

    r.AdaptToOven(oven);
    const COvenSettings& s = r.GetOvenSettings();
    ASSERT_EQ(s.GetZoneCount(), 6);
    // The old exit value 30 keeps index 4 and so becomes an inner zone's value, while the new
    // entry of 0 degrees takes the exit's place at index 5.
    EXPECT_EQ(s.m_first[4].GetCelsius(), 30.0) << "entries are appended after the old last entry";
    EXPECT_EQ(s.m_first[5].GetCelsius(), 0.0);
    EXPECT_EQ(r.IsCompatibleWithOven(&oven, 0), 1);
}

TEST(RecipeOven, TooManyZoneEntriesAreCutFromTheInnerEndAndTheExitStays)
{
    const COven oven = OvenWithInnerZones(3);
    CRecipe r = RecipeWithSetpoints({10, 11, 12, 13, 14, 15, 16});
    r.AdaptToOven(oven);
    std::vector<double> kept;
    for (const CDegreesC& t : r.GetOvenSettings().m_first)
        kept.push_back(t.GetCelsius());
    // Five entries are needed and seven are there, so the two just before the exit, 14 and 15, are
    // dropped and 16 moves from index 6 to 4.
    EXPECT_EQ(kept, (std::vector<double>{10, 11, 12, 13, 16}));
}

TEST(RecipeOven, AdaptationSetsTimedFlagsSpeedsTypeAndStart)
{
    struct Case {
        int ovenType;
        int recipeTypeBefore;
        int recipeTypeAfter;
        int startTypeAfter;
    };
    // Recipe types 9 and 8 are timed, hence the change of start type for ovens 1 and 2. Oven type
    // 11 replaces recipe type 12 by 0 but leaves type 6 as it is.
    const Case cases[] = {
        {0, 9, 0, COvenStart::typeDistance},
        {3, 9, 7, COvenStart::typeDistance},
        {1, 0, 9, COvenStart::typeTime},      // timed oven: a start at a distance becomes a time
        {2, 0, 8, COvenStart::typeTime},
        {11, 12, 0, COvenStart::typeDistance},
        {11, 6, 6, COvenStart::typeDistance},
    };
    for (const Case& c : cases) {
        COven oven = OvenWithInnerZones(3, c.ovenType);
        // Zone 2 is the middle one of the three inner zones, as the entry is zone 0. The recipe's
        // own flags all start at 0, so the 1 expected in m_timed must come from the oven.
        oven.GetZone(2)->SetTimedZone(1);
        CRecipe r = RecipeWithSetpoints({0, 0, 0, 0, 0});
        r.SetRecipeType(c.recipeTypeBefore);
        r.GetOvenStart().SetStartMode(COvenStart::modeValue);
        r.GetOvenStart().SetStartType(COvenStart::typeDistance);
        r.GetLineSpeed().SetSpeed(0, 0.02);
        r.GetLineSpeed().m_nMode = CLineSpeed::modeMulti;
        EXPECT_EQ(r.IsCompatibleWithOven(&oven, 1), 0) << c.ovenType;

        r.AdaptToOven(oven);
        EXPECT_EQ(r.GetRecipeType(), c.recipeTypeAfter) << c.ovenType;
        EXPECT_EQ(r.GetOvenStart().GetStartType(), c.startTypeAfter) << c.ovenType;
        EXPECT_EQ(r.GetOvenSettings().m_timed, (std::vector<int>{0, 0, 1, 0, 0})) << c.ovenType;
        // The one speed is repeated for the three inner zones; entry and exit get none, so the
        // list has three values and not five.
        EXPECT_EQ(r.GetLineSpeed().m_speeds, (std::vector<double>{0.02, 0.02, 0.02})) << c.ovenType;
        EXPECT_EQ(r.IsCompatibleWithOven(&oven, 1), 1) << c.ovenType;
    }
}

TEST(RecipeOven, SpeedCountRulesOfTheCompatibilityCheck)
{
    const COven oven = OvenWithInnerZones(3);
    CRecipe r = RecipeWithSetpoints({0, 0, 0, 0, 0});
    EXPECT_EQ(r.IsCompatibleWithOven(&oven, 0), 1) << "one speed in single-speed mode, not strict";
    EXPECT_EQ(r.IsCompatibleWithOven(&oven, 1), 0) << "strict wants one speed per zone";
    r.GetLineSpeed().m_speeds.clear();
    EXPECT_EQ(r.IsCompatibleWithOven(&oven, 0), 0) << "no speed at all";

    // Oven type 4 maps to recipe type 10, so the types match. The recipe still has a single speed
    // for three inner zones, which the strict check refused above for the type 0 oven.
    const COven kiln = OvenWithInnerZones(3, 4);
    CRecipe k = RecipeWithSetpoints({0, 0, 0, 0, 0});
    k.SetRecipeType(10);
    EXPECT_EQ(k.IsCompatibleWithOven(&kiln, 1), 1) << "a kiln oven does not count speeds here";
}

TEST(RecipeOven, KilnCarRecipeOnAnotherOvenGetsDefaultSpeeds)
{
    // An oven of type 0 turns a type-10 recipe into type 0, after the speeds are reset.
    const COven oven = OvenWithInnerZones(2, 0);
    CRecipe r = RecipeWithSetpoints({0, 0, 0, 0});
    r.SetRecipeType(10);
    r.GetLineSpeed().SetSpeed(0, 0.3);
    r.AdaptToOven(oven);
    // The 0.3 is discarded and each of the two inner zones gets 0.01, whereas the recipes of other
    // types in the test above kept their 0.02.
    EXPECT_EQ(r.GetLineSpeed().m_speeds, (std::vector<double>{0.01, 0.01}));
    EXPECT_EQ(r.GetRecipeType(), 0);

    const COven empty = OvenWithInnerZones(0);
    CRecipe none;
    none.GetLineSpeed().m_speeds.clear();
    none.AdaptToOven(empty);
    // Even without inner zones one default speed is put in, because a recipe with no speed at all
    // fails the compatibility check.
    EXPECT_EQ(none.GetLineSpeed().m_speeds, (std::vector<double>{0.01}));
}

// ---------------------------------------------------------------------------
// Queries

TEST(RecipeQueries, HottestZonesAndPeakWindow)
{
    int first = -1, last = -1;
    // The outputs are the outermost zones at the maximum, so the range 1 to 3 also spans the
    // cooler zone 2 at 180.
    EXPECT_EQ(RecipeWithSetpoints({150, 200, 180, 200}).FindHottestZones(first, last), 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 3);
    EXPECT_EQ(CRecipe().FindHottestZones(first, last), 0);

    int found = 0, tie = 0;
    const CRecipe r = RecipeWithSetpoints({100, 150, 200, 190, 120});
    // The window grows around the hottest zone, index 2: three zones cover 1 to 3. A window of
    // nine is clipped to the five zones there are and starts at 0.
    EXPECT_EQ(r.FindPeakWindow(3, 0, found, tie), 1);
    EXPECT_EQ(found, 3);
    EXPECT_EQ(tie, 0);
    EXPECT_EQ(r.FindPeakWindow(1, 0, found, tie), 2);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(r.FindPeakWindow(9, 0, found, tie), 0) << "the window stops at the list's ends";
    EXPECT_EQ(found, 5);
    EXPECT_EQ(CRecipe().FindPeakWindow(3, 0, found, tie), -1);

    const CRecipe even = RecipeWithSetpoints({100, 190, 200, 190});
    // The pairs 190, 200 and 200, 190 are equally hot. The second argument settles the tie: 1
    // takes the earlier start, 0 the later, and the tie is reported either way.
    EXPECT_EQ(even.FindPeakWindow(2, 1, found, tie), 1);
    EXPECT_EQ(tie, 1);
    EXPECT_EQ(even.FindPeakWindow(2, 0, found, tie), 2);
    EXPECT_EQ(tie, 1);
}

TEST(RecipeQueries, InnerExtremesSkipEntryAndExitAndKeepTheirStartValues)
{
    CRecipe r;
    COvenSettings& s = r.GetOvenSettings();
    s.AddZone(C(500), C(500));
    s.AddZone(C(120), C(180));
    s.AddZone(C(220), C(90));
    s.AddZone(C(-400), C(-400));
    double v = 0;
    // The entry's 500 and the exit's -400 would win if they were counted. With both flags set the
    // inner values are 120, 180, 220 and 90; with the last flag 0 only the second set points, 180
    // and 90, remain.
    EXPECT_EQ(r.GetMaximumInnerTemperature(v, 1, 1), 1);
    EXPECT_EQ(v, 220.0);
    EXPECT_EQ(r.GetMaximumInnerTemperature(v, 1, 0), 1);
    EXPECT_EQ(v, 180.0);
    EXPECT_EQ(r.GetMinimumInnerTemperature(v, 1, 1), 1);
    EXPECT_EQ(v, 90.0);

    CRecipe cold;
    cold.GetOvenSettings().AddZone(C(0), C(0));
    cold.GetOvenSettings().AddZone(C(-300), C(-300));
    cold.GetOvenSettings().AddZone(C(0), C(0));
    // The search starts from -273, and the inner -300 does not exceed it. The call returns 0 but
    // still overwrites v, so callers must look at the result first.
    EXPECT_EQ(cold.GetMaximumInnerTemperature(v, 1, 1), 0);
    EXPECT_EQ(v, -273.0) << "nothing above the floor";
}

TEST(RecipeQueries, MeanAboveAndSetTemperatures)
{
    CRecipe r;
    EXPECT_EQ(r.HasSetTemperatures(), 0);
    double mean = 42;
    EXPECT_EQ(r.GetMeanZoneTemperature(mean, -1, -1), 0);
    EXPECT_EQ(mean, 42.0) << "untouched when nothing was counted";

    r.GetOvenSettings().AddZone(C(0), C(0));
    r.GetOvenSettings().AddZone(C(100), C(0));
    r.GetOvenSettings().AddZone(C(200), C(200));
    r.GetOvenSettings().AddZone(C(0), C(0));
    EXPECT_EQ(r.HasSetTemperatures(), 1);
    EXPECT_EQ(r.GetMeanZoneTemperature(mean, -1, 3), 1);
    // Four zones with two set points each give eight values with a sum of 500, hence 62.5; a first
    // index of -1 starts at zone 0. Zones 1 and 2 alone give 500 / 4 = 125.
    EXPECT_DOUBLE_EQ(mean, 500.0 / 8.0) << "zero values count";
    EXPECT_EQ(r.GetMeanZoneTemperature(mean, 1, 2), 1);
    EXPECT_DOUBLE_EQ(mean, 125.0);

    int first = 0, last = 0;
    EXPECT_EQ(r.FindZonesAbove(99.0, first, last), 1);
    EXPECT_EQ(first, 1) << "a zone with one set point of 0 uses the other";
    EXPECT_EQ(last, 2);
    // The limit itself does not count as above, so zone 2 at exactly 200 is not found. Unlike the
    // mean, this query overwrites its outputs with -1 when it fails.
    EXPECT_EQ(r.FindZonesAbove(200.0, first, last), 0);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
}

TEST(RecipeQueries, LineSpeedSegmentMergesEntriesAtTheSameEnd)
{
    CRecipe r;
    CLineSpeed& s = r.GetLineSpeed();
    s.m_nMode = CLineSpeed::modeMulti;
    s.m_speeds = {0.01, 0.02, 0.03};
    s.m_positions = {Mm(0), Mm(500), Mm(500)};
    int found = 0, hasNext = 0, merged = 0;
    double speed = 0, start = 0, next = 0, end = 0;
    // Entry 0 runs from 0 to 500, where entries 1 and 2 both sit. Entry 1 has no length, so the
    // next speed is 0.03 from entry 2 and not 0.02.
    ASSERT_EQ(r.GetLineSpeedSegment(0, found, speed, start, hasNext, next, end, merged), 1);
    EXPECT_EQ(speed, 0.01);
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(hasNext, 1);
    EXPECT_EQ(next, 0.03);
    EXPECT_EQ(end, 500.0);
    EXPECT_EQ(merged, 2);

    EXPECT_EQ(r.GetLineSpeedSegment(3, found, speed, start, hasNext, next, end, merged), 0);
    // In single mode index 0 is the one valid segment and nothing follows it, although the lists
    // still hold three entries.
    s.m_nMode = CLineSpeed::modeSingle;
    EXPECT_EQ(r.GetLineSpeedSegment(1, found, speed, start, hasNext, next, end, merged), 0);
    ASSERT_EQ(r.GetLineSpeedSegment(0, found, speed, start, hasNext, next, end, merged), 1);
    EXPECT_EQ(hasNext, 0);
}

}  // namespace

}  // namespace recipe_test
