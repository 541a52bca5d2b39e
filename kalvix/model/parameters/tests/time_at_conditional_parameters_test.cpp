// Conditions of a time-at alarm rule: the entries, their stored record, the
// entry a peak temperature chooses, and copies between the condition kinds.

#include "kalvix/model/parameters/time_at_conditional_parameters.h"
#include "kalvix/testing/model_b_fixture.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <memory>

namespace time_at_conditional_parameters_test {

namespace {

using model_a::ArchiveBytes;
using model_a::Bytes;
using model_b::FromBytes;
using model_b::ToBytes;

CDegreesC C(double celsius)
{
    return CDegreesC(celsius, kUnitCelsius);
}

// Entries (150 degrees, threshold 0, 60 s) and (200 degrees, threshold 1, 30 s).
void AddTwoEntries(CTimeAtConditionalParameters& c)
{
    // An entry is spread over three separate lists and is held together by its index alone, so
    // each list needs one value per entry, added in the same order.
    c.AddTemperature(C(150.0));
    c.AddTemperature(C(200.0));
    c.AddThresholdIndex(0);
    c.AddThresholdIndex(1);
    c.AddTime(CMilliseconds(60000));
    c.AddTime(CMilliseconds(30000));
}

// Reading outside a list gives -1 for a threshold index and zero for a time or a temperature.
// Setting or removing there changes nothing and raises no error.
TEST(TimeAtConditions, NewObjectAndNeutralAnswersOutsideTheLists)
{
    CTimeAtConditionalParameters c;
    EXPECT_EQ(c.GetKind(), 1);
    EXPECT_EQ(c.GetTemperatureCount(), 0);
    EXPECT_EQ(c.GetThresholdIndex(0), -1);
    EXPECT_EQ(c.GetTime(0).GetMilliseconds(), 0);
    EXPECT_EQ(c.GetTemperature(0).GetCelsius(), 0.0);

    AddTwoEntries(c);
    EXPECT_EQ(c.GetThresholdIndex(-1), -1);
    EXPECT_EQ(c.GetTime(2).GetMilliseconds(), 0);
    // With two entries, index 2 is the first one past the end. Setting it must not append, which
    // the counts checked below confirm.
    c.SetTime(2, CMilliseconds(5));
    c.SetThresholdIndex(-1, 5);
    c.SetTemperature(5, C(1.0));
    c.RemoveTime(-1);
    c.RemoveTemperature(2);
    EXPECT_EQ(c.GetTimeCount(), 2);
    EXPECT_EQ(c.GetTemperatureCount(), 2);

    c.SetTime(1, CMilliseconds(45000));
    // Removing from one list does not touch the others: threshold 1 moves down to index 0, while
    // the time of entry 1 stays at index 1. To remove a whole entry, a caller has to remove it
    // from all three lists.
    c.RemoveThresholdIndex(0);
    EXPECT_EQ(c.GetTime(1).GetMilliseconds(), 45000);
    EXPECT_EQ(c.GetThresholdIndex(0), 1);
    c.ClearTemperatures();
    c.ClearThresholdIndices();
    c.ClearTimes();
    EXPECT_EQ(c.GetTemperatureCount() + c.GetThresholdIndexCount() + c.GetTimeCount(), 0);
}

TEST(TimeAtConditions, StoredRecordAndRoundTrip)
{
    CTimeAtConditionalParameters c;
    AddTwoEntries(c);
    // The base class record comes first, then the three lists, each with a count of its own:
    // temperatures as doubles in Celsius, threshold indices as 32-bit numbers, times as 64-bit
    // milliseconds.
    const Bytes expected = ArchiveBytes()
                               .Class("CConditionalParameters", 1)
                               .Class("CTimeAtConditionalParameters", 1)
                               .I32(2).F64(150.0).F64(200.0)
                               .I32(2).I32(0).I32(1)
                               .I32(2).I64(60000).I64(30000)
                               .bytes;
    EXPECT_EQ(ToBytes(c), expected);

    CTimeAtConditionalParameters back;
    back.AddTime(CMilliseconds(1));   // replaced by the load
    ASSERT_TRUE(FromBytes(expected, back));
    EXPECT_TRUE(back.IsEqual(&c));
    EXPECT_EQ(back.GetTimeCount(), 2);

    Bytes cut = expected;
    // Four bytes less leaves half of the last 64-bit time, so the counts are still right and the
    // failure has to come from the missing data.
    cut.resize(cut.size() - 4);
    CTimeAtConditionalParameters shortRecord;
    EXPECT_FALSE(FromBytes(cut, shortRecord));
}

TEST(TimeAtConditions, PeakChoosesTheEntry)
{
    CTimeAtConditionalParameters c;
    AddTwoEntries(c);
    struct Case
    {
        double peak;
        int entry;
    };
    // The peak has to be above an entry's temperature, not equal to it. 210 passes both and takes
    // entry 1, exactly 200 passes just 150 and takes entry 0, and exactly 150 passes none and
    // gives -1. An unset peak gives -1 too.
    const Case cases[] = {{210.0, 1}, {200.0, 0}, {180.0, 0}, {150.0, -1}, {20.0, -1}, {kUnsetValue, -1}};
    for (const Case& k : cases)
        EXPECT_EQ(c.ChooseEntry(k.peak), k.entry) << k.peak;
    // The chosen entry is used as the index into the other two lists. When no entry is chosen, the
    // -1 leads to their neutral answers, a threshold index of -1 and a time of 0.
    EXPECT_EQ(c.GetThresholdIndex(c.ChooseEntry(210.0)), 1);
    EXPECT_EQ(c.GetTime(c.ChooseEntry(210.0)).GetMilliseconds(), 30000);

    CTimeAtConditionalParameters one;
    // This object has a temperature but no threshold index and no time; the choice depends on the
    // temperatures alone.
    one.AddTemperature(C(100.0));
    EXPECT_EQ(one.ChooseEntry(300.0), 0);
}

TEST(TimeAtConditions, CompareAndCopyAcrossKinds)
{
    CTimeAtConditionalParameters c;
    AddTwoEntries(c);
    // A null pointer counts as equal here, so a true answer does not tell a caller that there was
    // an object to compare with.
    EXPECT_TRUE(c.IsEqual(nullptr));
    EXPECT_TRUE(c.IsEqual(&c));

    CConditionalParameters plain;
    EXPECT_FALSE(c.IsEqual(&plain));
    c.CopyTo(&plain);   // the kind only
    EXPECT_EQ(plain.GetKind(), 1);
    EXPECT_FALSE(c.IsEqual(&plain));   // not a time-at object
    EXPECT_TRUE(plain.IsEqual(&c));    // the base compares kinds

    CTimeAtConditionalParameters other;
    AddTwoEntries(other);
    EXPECT_TRUE(c.IsEqual(&other));
    other.SetThresholdIndex(0, 1);
    EXPECT_TRUE(c.IsDifferent(&other));
    // Puts the threshold index back so that the next difference can come from nothing but the
    // extra time, three against two.
    other.SetThresholdIndex(0, 0);
    other.AddTime(CMilliseconds(1));
    EXPECT_TRUE(c.IsDifferent(&other));

    // The copy replaces the lists and does not add to them: the third time has to be gone for the
    // objects to be equal.
    other.CopyFrom(&c);
    EXPECT_TRUE(other.IsEqual(&c));
    // The caller owns the clone. Its runtime class is checked because a clone made through the
    // base pointer must still be a time-at object with its lists.
    std::unique_ptr<CConditionalParameters> clone(c.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsKindOf(RUNTIME_CLASS(CTimeAtConditionalParameters)));
    EXPECT_TRUE(c.IsEqual(clone.get()));
    CTimeAtConditionalParameters constructed(c);
    EXPECT_TRUE(c.IsEqual(&constructed));
}

}  // namespace

}  // namespace time_at_conditional_parameters_test
