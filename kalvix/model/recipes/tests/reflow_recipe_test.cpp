// Reflow recipes: profile zones and their stored record, reflow settings,
// copies that keep the kind, and the time window of a profile zone.
#include "kalvix/model/process/oven.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/testing/model_b_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace reflow_recipe_test {

namespace {

// Checks the profile zones and reflow settings that CReflowRecipe adds to CRecipe. CProfileZone is
// written to bytes and read back, then the recipe's zone list is edited, copied, cloned and reset.
// The last test joins both sides: a profile zone names a first and last oven zone, and the recipe
// turns their positions and its first line speed into a start and end time. The tests share no
// state.
CDegreesC C(double v)
{
    return CDegreesC(v, kUnitCelsius);
}

CMillimeters Mm(double v)
{
    return CMillimeters(v, kLengthMillimeters);
}

// Returning the whole list in order lets one comparison after an edit catch a wrong position as
// well as a missing or doubled zone.
std::vector<std::string> Names(const CReflowRecipe& r)
{
    std::vector<std::string> names;
    for (const CProfileZone& z : r.m_aProfileZones)
        names.emplace_back(static_cast<const char*>(z.GetName()));
    return names;
}

TEST(ProfileZone, StoredRecordRoundTripsAndAForeignClassNameIsPassedOver)
{
    CProfileZone zone("Soak", 2, 4, 0);
    const model_b::Bytes bytes = model_b::ToBytes(zone);
    CProfileZone back;
    ASSERT_TRUE(model_b::FromBytes(bytes, back));
    EXPECT_TRUE(back.IsEqual(zone));
    // Comparing the bytes again also catches a stored field that IsEqual might not look at.
    EXPECT_EQ(model_b::ToBytes(back), bytes);

    // The same fields after the class reference of an earlier zone class.
    model_b::Bytes old = {0xFF, 0xFF, 0x01, 0x00, 12, 0x00};
    for (char ch : std::string("CLogicalZone"))
        old.push_back(static_cast<unsigned char>(ch));
    // Skips the six header bytes and the twelve letters of the class name, leaving the field
    // bytes. Both class names have twelve letters, so the length of 12 in the hand-made header
    // fits the new name too.
    old.insert(old.end(), bytes.begin() + 6 + 12, bytes.end());
    CProfileZone legacy;
    ASSERT_TRUE(model_b::FromBytes(old, legacy));
    EXPECT_TRUE(legacy.IsEqual(zone));

    CProfileZone fresh;
    // A new zone points at no oven zone until its indices are set; the time window test below
    // shows that an index of -1 is refused.
    EXPECT_EQ(fresh.GetFirstZone(), -1);
    EXPECT_EQ(fresh.GetLastZone(), -1);
    EXPECT_EQ(fresh.GetZoneFlag(), 1);
    EXPECT_FALSE(model_b::FromBytes(model_b::Bytes(bytes.begin(), bytes.end() - 2), fresh)) << "short record";
}

TEST(ReflowRecipe, DefaultsAndReset)
{
    CReflowRecipe r;
    EXPECT_EQ(r.GetReflowValue(), 100);
    EXPECT_EQ(r.GetReflowTemperature().GetCelsius(), 183.0);
    EXPECT_EQ(r.GetReflowLength().GetMillimeters(), 300.0);
    EXPECT_EQ(r.GetLimitTemperature2().GetCelsius(), 120.0);
    EXPECT_EQ(r.GetLimitTemperature3().GetCelsius(), 160.0);
    EXPECT_EQ(r.GetLimitTemperature4().GetCelsius(), 50.0);
    EXPECT_EQ(r.GetLimitTemperature5().GetCelsius(), 5.0);

    CProfileZone z("Peak", 3, 3, 1);
    r.AddProfileZone(&z);
    r.SetReflowTemperature(C(217));
    r.SetName("SAC305");
    // The reset has to reach both the reflow part, with its zones and temperature, and the name
    // held by the base recipe.
    r.ResetSettings();
    EXPECT_EQ(r.GetProfileZoneCount(), 0);
    EXPECT_EQ(r.GetReflowTemperature().GetCelsius(), 183.0);
    EXPECT_TRUE(r.GetName().IsEmpty());
}

TEST(ReflowRecipe, ProfileZoneListEditing)
{
    CReflowRecipe r;
    const CProfileZone a("A", 1, 1, 0), b("B", 1, 1, 0), c("C", 1, 1, 0), x("X", 1, 1, 0), y("Y", 1, 1, 0);
    EXPECT_EQ(r.AddProfileZone(nullptr), -1);
    EXPECT_EQ(r.InsertProfileZoneAfter(0, &x), 0) << "nothing to insert after";
    r.AddProfileZone(&a);
    r.AddProfileZone(&b);
    EXPECT_EQ(r.AddProfileZone(&c), 2);

    EXPECT_EQ(r.InsertProfileZoneAfter(0, &x), 1);
    EXPECT_EQ(Names(r), (std::vector<std::string>{"A", "X", "B", "C"}));
    EXPECT_EQ(r.InsertProfileZoneAfter(3, &y), 1) << "after the last zone appends";
    EXPECT_EQ(Names(r), (std::vector<std::string>{"A", "X", "B", "C", "Y"}));
    // Inserting at 0 gives Y, A, X, B, C, Y. Index 6, equal to the count, is refused, so this call
    // cannot append; InsertProfileZoneAfter with the last index can.
    EXPECT_EQ(r.InsertProfileZoneAt(0, &y), 1);
    EXPECT_EQ(r.InsertProfileZoneAt(6, &y), 0);
    // Takes out A at index 1 and leaves five zones, so index 5 is out of range for the remove, set
    // and get calls that follow.
    EXPECT_EQ(r.RemoveProfileZone(1), 1);
    EXPECT_EQ(r.RemoveProfileZone(5), 0);
    EXPECT_EQ(Names(r), (std::vector<std::string>{"Y", "X", "B", "C", "Y"}));
    EXPECT_EQ(r.SetProfileZone(4, &a), 1);
    EXPECT_EQ(r.SetProfileZone(5, &a), 0);
    EXPECT_EQ(r.SetProfileZone(0, nullptr), 0);
    EXPECT_EQ(r.GetProfileZone(5), nullptr);
    EXPECT_EQ(Names(r).back(), "A");
}

TEST(ReflowRecipe, CopiesAndClonesKeepTheKindAndEveryReflowSetting)
{
    CReflowRecipe a;
    const CProfileZone z("Reflow", 4, 5, 1);
    a.AddProfileZone(&z);
    a.SetReflowTemperature(C(217));
    a.m_bLimitTemperature1Used = 1;
    a.m_limitTemperature1 = C(250);
    a.SetName("SAC305");

    // The clone is a new object owned by the caller and handed over as a CRecipe pointer; the cast
    // below proves that its real class is still CReflowRecipe.
    std::unique_ptr<CRecipe> clone(a.Clone());
    auto* reflow = dynamic_cast<CReflowRecipe*>(clone.get());
    ASSERT_NE(reflow, nullptr);
    EXPECT_TRUE(reflow->IsEqual(a));
    EXPECT_EQ(reflow->GetProfileZoneCount(), 1);

    CReflowRecipe b;
    b = a;
    EXPECT_TRUE(b.IsEqual(a));
    b.m_limitTemperature5 = C(5.0 + 5e-8);
    EXPECT_TRUE(b.IsEqual(a)) << "temperatures compare within 1e-7";
    b.m_limitTemperature5 = C(5.001);
    EXPECT_FALSE(b.IsEqual(a));

    // Copying into a CRecipe keeps just the base part. The name survives, but the kind and the
    // profile zones are gone, so the comparison must fail even though the base fields came from a.
    const CRecipe plain(a);
    EXPECT_FALSE(a.IsEqual(plain));
    CReflowRecipe fromPlain;
    fromPlain.CopyFrom(plain);
    EXPECT_EQ(fromPlain.GetName(), CString("SAC305"));
    EXPECT_EQ(fromPlain.GetProfileZoneCount(), 0) << "a plain recipe has no profile zones to give";
}

TEST(ReflowRecipe, ProfileZoneTimeWindowAtTheFirstLineSpeed)
{
    COven oven;
    CZone z0, z1, z2;
    z0.SetStartPosition(Mm(0));
    z0.SetLength(Mm(500));
    z1.SetStartPosition(Mm(500));
    z1.SetLength(Mm(500));
    z2.SetStartPosition(Mm(1000));
    z2.SetLength(Mm(700));
    oven.AddZone(z0);
    oven.AddZone(z1);
    oven.AddZone(z2);

    CReflowRecipe r;
    r.GetLineSpeed().SetSpeed(0, 0.02);
    const CProfileZone span("Ramp", 1, 2, 1);
    r.AddProfileZone(&span);
    CMilliseconds start, end;
    ASSERT_EQ(r.GetProfileZoneTimeWindow(&oven, 0, start, end), 1);
    // The window opens where the first zone starts, 500 / 0.02 = 25000 ms, and closes where the
    // last one ends, (1000 + 700) / 0.02 = 85000 ms. Using the start of the last zone would give
    // 50000 instead.
    EXPECT_EQ(start.GetMilliseconds(), 25000);
    EXPECT_EQ(end.GetMilliseconds(), 85000);

    struct Refused {
        const char* what;
        int first, last;
        double speed;
    };
    // The oven has zones 0 to 2, so a last zone of 3 is too high. A speed of 0 must be refused
    // before the division, as no time could be computed from it.
    const Refused refused[] = {
        {"last before first", 2, 1, 0.02},
        {"past the oven", 1, 3, 0.02},
        {"unset zone", -1, 1, 0.02},
        {"stopped line", 1, 2, 0.0},
    };
    for (const Refused& c : refused) {
        CReflowRecipe bad;
        bad.GetLineSpeed().SetSpeed(0, c.speed);
        const CProfileZone zone("z", c.first, c.last, 1);
        bad.AddProfileZone(&zone);
        EXPECT_EQ(bad.GetProfileZoneTimeWindow(&oven, 0, start, end), 0) << c.what;
    }
    EXPECT_EQ(r.GetProfileZoneTimeWindow(&oven, 1, start, end), 0) << "no such profile zone";
    EXPECT_EQ(r.GetProfileZoneTimeWindow(nullptr, 0, start, end), 0);
}

}  // namespace

}  // namespace reflow_recipe_test
