// Kiln-car recipes: car track taken from the oven, push rates in the line speeds,
// copies that keep the kind.
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/process/oven.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

namespace kiln_recipe_test {

namespace {

// A kiln oven of 20 inner zones of 1000 mm (20000 mm), scale 2.0 and count 10.
COven KilnOven(double scale = 2.0, int count = 10)
{
    COven oven;
    // Two of the 22 zones are not inner ones, so the track is 20 x 1000 mm = 20000 mm, a length
    // the first test asserts before it builds on it.
    oven.CreateZones(22);
    oven.SetOvenTypeCode(CKilnRecipe::kKilnOvenType);
    oven.SetScale(scale);
    oven.SetCount(count);
    return oven;
}

// The expected track fits 2.0 * 10 = 20 car positions, and 20000 mm / 20 = 1000 mm for a car.
TEST(KilnRecipe, AdaptationTakesTheCarTrackAndAFiftyMinutePush)
{
    const COven oven = KilnOven();
    ASSERT_DOUBLE_EQ(oven.GetLength().GetMillimeters(), 20000.0);
    CKilnRecipe r;
    EXPECT_EQ(r.IsCompatibleWithOven(&oven, 0), 0);
    r.AdaptToOven(oven);
    EXPECT_EQ(r.GetRecipeType(), 10);
    EXPECT_EQ(r.GetCarLength().GetMillimeters(), 1000.0);
    EXPECT_EQ(r.GetCarPositions(), 20);
    ASSERT_EQ(r.GetLineSpeed().GetSpeedCount(), 1);
    // Line speeds are held in millimetres per millisecond: one car length of 1000 mm in 50
    // minutes, which is 50 * 60000 = 3000000 ms.
    EXPECT_DOUBLE_EQ(r.GetLineSpeed().GetSpeed(0), 1000.0 / 3000000.0);
    EXPECT_EQ(r.GetLineSpeed().GetPosition(0).GetMillimeters(), 0.0);
    EXPECT_EQ(r.IsCompatibleWithOven(&oven, 1), 1);

    double minutes = 0;
    int car = 0;
    // The interval is worked back from speed and car length, the car from the position: 0 mm is
    // car 1, as cars count from 1.
    ASSERT_EQ(r.GetPushIntervalAndCar(0, minutes, car), 1);
    EXPECT_DOUBLE_EQ(minutes, 50.0);
    EXPECT_EQ(car, 1);

    // Nothing else changes after the accepted check, so the refusal can only come from 19
    // positions against the oven's 20.
    r.SetCarPositions(19);
    EXPECT_EQ(r.IsCompatibleWithOven(&oven, 1), 0) << "the car positions must match the oven";
}

TEST(KilnRecipe, AnExistingKilnRecipeKeepsHalfTheCarPositionsOfSpeeds)
{
    const COven oven = KilnOven();
    CKilnRecipe r;
    // Being type 10 before the adaptation is what makes it keep speeds; the new recipe in the test
    // above got a single default push instead.
    r.SetRecipeType(10);
    r.SetCarLength(CMillimeters(1000.0, kLengthMillimeters));
    r.GetLineSpeed().Initialise(1, 25);
    // Each speed differs from the others, so entry 9 reading 0.010 shows that the first 10 of the
    // 25 entries survive in order (20 positions / 2).
    for (int i = 0; i < 25; ++i)
        r.GetLineSpeed().SetSpeed(i, 0.001 * (i + 1));
    r.AdaptToOven(oven);
    ASSERT_EQ(r.GetLineSpeed().GetSpeedCount(), 10);
    EXPECT_DOUBLE_EQ(r.GetLineSpeed().GetSpeed(0), 0.001) << "the push rates are kept, not reset";
    EXPECT_DOUBLE_EQ(r.GetLineSpeed().GetSpeed(9), 0.010);
}

// A refusal returns 0 and, for a wrong recipe type, leaves DBL_MAX in the output, so callers have
// to look at the return value before using the minutes.
TEST(KilnRecipe, PushIntervalRefusesOtherTypesMissingEntriesAndZeroSpeeds)
{
    CKilnRecipe r;
    r.SetCarLength(CMillimeters(1000.0, kLengthMillimeters));
    double minutes = 0;
    int car = 0;
    r.SetRecipeType(9);
    EXPECT_EQ(r.GetPushInterval(0, minutes), 0);
    EXPECT_EQ(minutes, DBL_MAX);

    r.SetRecipeType(10);
    EXPECT_EQ(r.GetPushInterval(1, minutes), 0);
    r.GetLineSpeed().SetSpeed(0, 0.0);
    EXPECT_EQ(r.GetPushInterval(0, minutes), 1);
    EXPECT_EQ(minutes, 0.0) << "a stopped line has no push interval, and no division by zero";

    // Cars count from 1, so car 3 is stored as the position (3 - 1) * 1000 = 2000 mm; an interval
    // of 0 is stored as speed 0.
    r.SetPushInterval(0, 0.0, 3);
    EXPECT_EQ(r.GetLineSpeed().GetSpeed(0), 0.0);
    EXPECT_EQ(r.GetLineSpeed().GetPosition(0).GetMillimeters(), 2000.0);
    // 25 minutes is 1500000 ms, stored as 1000 / 1500000 mm per ms; reading back gives 25 again,
    // and 2000 / 1000 + 1 gives car 3.
    r.SetPushInterval(0, 25.0, 3);
    ASSERT_EQ(r.GetPushIntervalAndCar(0, minutes, car), 1);
    EXPECT_DOUBLE_EQ(minutes, 25.0);
    EXPECT_EQ(car, 3);

    r.SetCarLength(CMillimeters(0.0, kLengthMillimeters));
    EXPECT_EQ(r.GetPushIntervalAndCar(0, minutes, car), 0) << "no car length, no car number";
}

TEST(KilnRecipe, OvenWithoutUsableTrackIsNotDividedBy)
{
    // Either factor being 0 makes scale * count 0, which would otherwise be the divisor for the
    // car length.
    for (const COven& oven : {KilnOven(0.0, 10), KilnOven(2.0, 0)}) {
        CKilnRecipe r;
        r.AdaptToOven(oven);
        EXPECT_EQ(r.GetCarPositions(), 0);
        EXPECT_EQ(r.GetCarLength().GetMillimeters(), 0.0);
    }
}

TEST(KilnRecipe, LeavingAKilnOvenResetsTheSpeeds)
{
    COven oven;
    // No kiln type code is set here, so adapting takes the recipe out of type 10.
    oven.CreateZones(4);
    CKilnRecipe r;
    r.SetRecipeType(10);
    r.GetLineSpeed().SetSpeed(0, 0.5);
    r.AdaptToOven(oven);
    EXPECT_EQ(r.GetRecipeType(), 0);
    // Comparing the whole vector checks both that one entry is left and that the 0.5 is gone.
    EXPECT_EQ(r.GetLineSpeed().m_speeds, (std::vector<double>{0.01}));
}

TEST(KilnRecipe, CopiesClonesAndComparisonKeepTheKind)
{
    CKilnRecipe a;
    a.SetName("bisque");
    a.SetCarPositions(20);
    a.SetCarLength(CMillimeters(1000.0, kLengthMillimeters));

    std::unique_ptr<CRecipe> clone(a.Clone());
    ASSERT_NE(dynamic_cast<CKilnRecipe*>(clone.get()), nullptr) << "a clone keeps its kind";
    EXPECT_TRUE(clone->IsEqual(a));
    EXPECT_TRUE(a.IsEqual(*clone));

    // Copying into a CRecipe keeps the base part only, so the two differ in kind while name and
    // settings still match.
    CRecipe plain(a);
    EXPECT_FALSE(a.IsEqual(plain)) << "a plain recipe is not a kiln recipe";

    CKilnRecipe b;
    // The difference of 5e-8 mm is half the tolerance.
    b.SetCarLength(CMillimeters(1000.0 + 5e-8, kLengthMillimeters));
    b.SetCarPositions(20);
    b.SetName("bisque");
    EXPECT_TRUE(a.IsEqual(b)) << "car lengths compare within 1e-7 mm";
    b.SetCarPositions(21);
    EXPECT_FALSE(a.IsEqual(b));

    CKilnRecipe c;
    c.CopyFrom(plain);
    EXPECT_EQ(c.GetName(), CString("bisque"));
    EXPECT_EQ(c.GetCarPositions(), 0) << "a plain source has no car track to copy";

    a.ResetSettings();
    EXPECT_EQ(a.GetCarPositions(), 0);
    EXPECT_EQ(a.GetCarLength().GetMillimeters(), 0.0);
}

}  // namespace

}  // namespace kiln_recipe_test
