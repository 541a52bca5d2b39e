// Furnace classes: finding the class of a pair of deviations, and the stored list.
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/testing/model_b_fixture.h"

#include <gtest/gtest.h>

namespace furnace_class_test {

using namespace model_b;

namespace {

// The classes widen from first to last, which the search relies on to give the narrowest fitting
// class. AddClass takes the lower deviation first.
CFurnaceClassSpecification ThreeClasses()
{
    CFurnaceClassSpecification spec;
    spec.AddClass(-3, 3);
    spec.AddClass(-6, 6);
    spec.AddClass(-10, 10);
    spec.m_strName = "AMS class";
    return spec;
}

TEST(FurnaceClass, FindClassTakesTheFirstThatFits)
{
    const CFurnaceClassSpecification spec = ThreeClasses();
    // Results count from 1, and 0 means no class fits. Limits are inclusive: -3 to 3 is class 1,
    // while -3.0001 moves on to class 2. Both ends must fit, so -12 to 0.5 fits none.
    const struct { double minimum, maximum; int expected; } cases[] = {
        {-2.5, 2.9, 1}, {-5, 1, 2}, {-12, 0.5, 0}, {-3, 3, 1}, {-3.0001, 0, 2}, {0, 10, 3}, {0, 10.5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spec.FindClass(c.minimum, c.maximum), c.expected) << c.minimum << " " << c.maximum;
    EXPECT_EQ(CFurnaceClassSpecification().FindClass(0, 0), 0);
}

TEST(FurnaceClass, EditsAndEquality)
{
    CFurnaceClassSpecification spec = ThreeClasses();
    // An index beyond the three classes appends one, so the new limits are found at index 3, not
    // 5.
    spec.SetClass(5, -20, 20);
    ASSERT_EQ(spec.GetClassCount(), 4);
    double value = 0;
    ASSERT_TRUE(spec.GetLowerDeviation(3, value));
    EXPECT_DOUBLE_EQ(value, -20);
    EXPECT_FALSE(spec.GetUpperDeviation(4, value));
    EXPECT_FALSE(spec.SetLowerDeviation(-1, 1));
    spec.RemoveClass(0);
    EXPECT_EQ(spec.FindClass(-2, 2), 1);   // now the former class 2

    CFurnaceClassSpecification a = ThreeClasses();
    CFurnaceClassSpecification b = a;
    EXPECT_TRUE(a.IsEqual(&b));
    // Names compare with case, so one capital letter makes the two differ.
    b.m_strName = "AMS Class";
    EXPECT_FALSE(a.IsEqual(&b));
    CFurnaceClassLimits limits;
    // An object of another class is unequal, even though the call accepts it.
    EXPECT_FALSE(a.IsEqual(&limits));
    b = a;
    b.m_classes.push_back(nullptr);
    a.m_classes.push_back(nullptr);
    EXPECT_FALSE(a.IsEqual(&b));   // a missing class object never equals
}

TEST(FurnaceClass, StoredForm)
{
    CFurnaceClassSpecification empty;
    empty.m_strName = "n";
    empty.m_strFilePath = "p";
    EXPECT_EQ(ToBytes(empty), ArchiveBytes().Class("CFurnaceClassSpecification", 1).I32(0).Str("n").Str("p").bytes);

    CFurnaceClassSpecification spec = ThreeClasses();
    const Bytes stored = ToBytes(spec);
    CFurnaceClassSpecification back;
    // This class must be gone after loading: were the stored ones appended to it, the comparison
    // below would fail.
    back.AddClass(-1, 1);
    ASSERT_TRUE(FromBytes(stored, back));
    EXPECT_TRUE(back.IsEqual(&spec));
    EXPECT_EQ(ToBytes(back), stored);

    // The class record is written in full once, then referred to.
    CFurnaceClassSpecification one;
    one.AddClass(-2, 4);
    // The record holds the upper deviation before the lower, the reverse of the argument order of
    // AddClass.
    Bytes expected = ArchiveBytes().Class("CFurnaceClassSpecification", 1).I32(1).Class("CFurnaceClassLimits", 1).I32(0).F64(4).F64(-2).Str("").Str("").bytes;
    EXPECT_EQ(ToBytes(one), expected);

    // A negative count, a huge one and a plausible 5 with no class records behind it must each
    // make loading fail.
    for (int count : {-1, 1 << 30, 5}) {
        CFurnaceClassSpecification damaged = ThreeClasses();
        EXPECT_FALSE(FromBytes(ArchiveBytes().Class("CFurnaceClassSpecification", 1).I32(count).bytes, damaged)) << count;
    }
}

}  // namespace

}  // namespace furnace_class_test
