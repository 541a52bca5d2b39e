/*
 * Exercises CDoubleArray through its size, capacity and contents: reads outside the array, growth
 * in steps, shrinking, insertion, removal and copying. Size and capacity are checked separately,
 * because spare room decides when the buffer is replaced and must never expose old values.
 */
#include "kalvix/foundation/maths/double_array.h"

#include <gtest/gtest.h>

namespace double_array_test {

namespace {

TEST(DoubleArray, EmptyArrayGuardsAndFirstAdd)
{
    CDoubleArray a;
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_EQ(a.GetUpperBound(), -1);
    EXPECT_EQ(a.GetAt(7), 0.0);
    EXPECT_EQ(a.ElementAt(3), nullptr);
    EXPECT_EQ(a.GetData(), nullptr);
    a.SetAt(0, 5.0);  // no buffer: nothing happens
    EXPECT_EQ(a.GetSize(), 0);

    // Add returns the index of the new element.
    EXPECT_EQ(a.Add(2.5), 0);
    EXPECT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a.GetCapacity(), 1);
    EXPECT_EQ(a[0], 2.5);
}

TEST(DoubleArray, AutomaticGrowthSteps)
{
    struct {
        int size;
        int expectedCapacity;
    } const cases[] = {
        {40, 45},        // step 40 / 8 = 5
        {16, 20},        // 16 / 8 = 2, raised to 4
        {16000, 17024},  // 2000, lowered to 1024
    };
    for (const auto& c : cases) {
        CDoubleArray a;
        a.SetSize(c.size);
        // The first allocation is exact; the growth step only applies once an existing buffer is
        // too small.
        ASSERT_EQ(a.GetCapacity(), c.size);
        // Written to the last old element, so a reallocation that copies too few is noticed.
        a.SetAt(c.size - 1, 9.0);
        a.SetSize(c.size + 1);
        EXPECT_EQ(a.GetCapacity(), c.expectedCapacity) << c.size;
        EXPECT_EQ(a.GetAt(c.size - 1), 9.0);  // old elements kept
        EXPECT_EQ(a.GetAt(c.size), 0.0);      // new ones cleared
    }

    CDoubleArray fixed;
    fixed.SetSize(10, 100);
    // The step of 100 set with the first call is kept: 10 + 100 = 110.
    fixed.SetSize(11);
    EXPECT_EQ(fixed.GetCapacity(), 110);
    EXPECT_EQ(fixed.GetGrowBy(), 100);
    // 300 exceeds 110 + 100 = 210, so the step does not decide the capacity; -1 leaves the step as
    // it is.
    fixed.SetSize(300, -1);  // beyond capacity + step: exactly the size
    EXPECT_EQ(fixed.GetCapacity(), 300);
}

TEST(DoubleArray, ShrinkKeepsCapacityAndRegrowClears)
{
    CDoubleArray a;
    // The values 1 to 10 are all nonzero, so any that survive the shrinking are visible as stale.
    for (int i = 0; i < 10; ++i)
        a.Add(i + 1.0);
    const int capacity = a.GetCapacity();
    a.SetSize(3);
    EXPECT_EQ(a.GetCapacity(), capacity);
    a.SetSize(5);
    EXPECT_EQ(a.GetAt(3), 0.0);  // stale values are not revived
    EXPECT_EQ(a.GetAt(4), 0.0);
    a.FreeExtra();
    EXPECT_EQ(a.GetCapacity(), 5);
    a.RemoveAll();
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_EQ(a.GetCapacity(), 0);
}

TEST(DoubleArray, InsertAndRemove)
{
    CDoubleArray a;
    a.Add(1);
    a.Add(2);
    a.Add(3);
    // With three elements, inserting at 5 first fills indexes 3 and 4 with zeros.
    a.InsertAt(5, 7.0, 1);  // beyond the end
    ASSERT_EQ(a.GetSize(), 6);
    EXPECT_EQ(a[3], 0.0);
    EXPECT_EQ(a[4], 0.0);
    EXPECT_EQ(a[5], 7.0);

    // Two copies go in at index 1 and everything from there moves up by two.
    a.InsertAt(1, 9.0, 2);  // in the middle
    ASSERT_EQ(a.GetSize(), 8);
    const double expected[] = {1, 9, 9, 2, 3, 0, 0, 7};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(a[i], expected[i]) << i;

    // Takes out 9, 9 and 2, leaving 1, 3, 0, 0, 7.
    a.RemoveAt(1, 3);
    ASSERT_EQ(a.GetSize(), 5);
    EXPECT_EQ(a[0], 1.0);
    EXPECT_EQ(a[1], 3.0);
    EXPECT_EQ(a[4], 7.0);

    a.SetAtGrow(9, 4.0);
    EXPECT_EQ(a.GetSize(), 10);
    EXPECT_EQ(a[9], 4.0);
}

TEST(DoubleArray, CopiesAreIndependent)
{
    CDoubleArray a;
    a.Add(1);
    a.Add(2);
    CDoubleArray b(a);
    b.SetAt(0, 10);
    EXPECT_EQ(a[0], 1.0);
    CDoubleArray c;
    c = a;
    c = c;  // self-assignment changes nothing
    ASSERT_EQ(c.GetSize(), 2);
    EXPECT_EQ(c[1], 2.0);
    CDoubleArray empty;
    // Copying an empty array must also drop the two elements already held.
    c.Copy(empty);
    EXPECT_EQ(c.GetSize(), 0);
}

} // namespace

}  // namespace double_array_test
