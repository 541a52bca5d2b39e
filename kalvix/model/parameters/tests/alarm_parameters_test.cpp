// Alarm rules: probe selections, the stored form of both kinds, copies and
// comparisons, and the 64-bit probe masks.

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/time_at_conditional_parameters.h"
#include "kalvix/testing/model_b_fixture.h"
#include "platform/afx/exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace alarm_parameters_test {

namespace {

using model_a::ArchiveBytes;
using model_a::Bytes;
using model_b::FromBytes;
using model_b::ToBytes;

// True when f throws CInvalidArgException, false when it returns normally. MFC exceptions are
// thrown by pointer, so the handler has to call Delete; an exception of another type passes
// through and fails the test.
template <typename F>
bool ThrowsInvalidArg(F&& f)
{
    try {
        f();
    } catch (CInvalidArgException* e) {
        e->Delete();
        return true;
    }
    return false;
}

// A rule without a selection object gives the same empty vector as an empty selection, so
// comparisons through this helper do not tell the two apart.
std::vector<int> ProbesOf(const CAlarmParameters& alarm)
{
    return alarm.GetProbes() ? alarm.GetProbes()->GetProbes() : std::vector<int>{};
}

// One condition set: 150 °C, threshold index 0, 60000 ms. The object is new on each call and
// belongs to the rule it is handed to, so two rules must not be given the same one.
CTimeAtConditionalParameters* MakeConditions()
{
    auto* c = new CTimeAtConditionalParameters;
    c->AddTemperature(CDegreesC(150.0, kUnitCelsius));
    c->AddThresholdIndex(0);
    c->AddTime(CMilliseconds(60000));
    return c;
}

// --- CAlarmProbes ------------------------------------------------------------

TEST(AlarmProbes, SelectionOfAllOrOfListedProbes)
{
    CAlarmProbes probes;
    EXPECT_TRUE(probes.IsAllProbes());
    EXPECT_TRUE(probes.IncludesProbe(0));
    EXPECT_TRUE(probes.IncludesProbe(63));

    // The first probe added to a new selection replaces the -1 marker instead of joining it: {-1}
    // becomes {4}, and the result is the probe's position, 0. The next one is appended at position
    // 1.
    EXPECT_EQ(probes.AddProbe(4), 0);
    EXPECT_EQ(probes.GetProbes(), std::vector<int>{4});
    EXPECT_FALSE(probes.IsAllProbes());
    EXPECT_TRUE(probes.IncludesProbe(4));
    EXPECT_FALSE(probes.IncludesProbe(3));
    EXPECT_EQ(probes.AddProbe(9), 1);
    EXPECT_EQ(probes.FindProbe(9), 1);
    EXPECT_EQ(probes.FindProbe(5), -1);

    // An empty list is not the same state as {-1}: it includes no probe, and asking for -1 does
    // not match either.
    probes.RemoveAll();
    EXPECT_FALSE(probes.IsAllProbes());
    EXPECT_FALSE(probes.IncludesProbe(4));
    EXPECT_FALSE(probes.IncludesProbe(-1));

    // The result tells whether the list had entries before the call. The second call finds the
    // marker {-1} left by the first and so returns true.
    EXPECT_FALSE(probes.SelectAll());   // was empty
    EXPECT_EQ(probes.GetProbes(), std::vector<int>{-1});
    EXPECT_TRUE(probes.SelectAll());

    probes.SelectFirst(3);
    EXPECT_EQ(probes.GetProbes(), (std::vector<int>{0, 1, 2}));
    // Zero probes give an empty list, not the marker for all probes.
    probes.SelectFirst(0);
    EXPECT_EQ(probes.GetCount(), 0);
}

// Two kinds of bad index are told apart. With two probes, index 2 gives -1 or FALSE and leaves the
// list as it was, while a negative index throws.
TEST(AlarmProbes, IndexPastTheEndIsNeutralAndNegativeIsRefused)
{
    CAlarmProbes probes;
    probes.SelectFirst(2);
    EXPECT_EQ(probes.GetProbe(1), 1);
    EXPECT_EQ(probes.GetProbe(2), -1);
    EXPECT_FALSE(probes.SetProbe(2, 5));
    EXPECT_FALSE(probes.RemoveAt(2));
    EXPECT_EQ(probes.GetProbes(), (std::vector<int>{0, 1}));

    // {0, 1} becomes {0, 5}, and removing position 0 then leaves {5}.
    EXPECT_TRUE(probes.SetProbe(1, 5));
    EXPECT_TRUE(probes.RemoveAt(0));
    EXPECT_EQ(probes.GetProbes(), std::vector<int>{5});

    EXPECT_TRUE(ThrowsInvalidArg([&] { probes.GetProbe(-1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { probes.SetProbe(-1, 0); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { probes.RemoveAt(-1); }));
}

TEST(AlarmProbes, CopyCompareAndStoredForm)
{
    CAlarmProbes probes;
    probes.AddProbe(3);
    probes.AddProbe(1);
    // The count comes first, then the probes in the order they were added: 2, 3, 1. They are not
    // sorted on the way out.
    const Bytes expected = ArchiveBytes().Class("CAlarmProbes", 1).I32(2).I32(3).I32(1).bytes;
    EXPECT_EQ(ToBytes(probes), expected);

    CAlarmProbes back;   // {-1} before: loading replaces it
    ASSERT_TRUE(FromBytes(expected, back));
    EXPECT_TRUE(back.IsEqual(probes));

    // Order takes part in the comparison: {1, 3} and {3, 1} choose the same probes but are
    // different selections.
    CAlarmProbes reordered;
    reordered.AddProbe(1);
    reordered.AddProbe(3);
    EXPECT_TRUE(reordered.IsDifferent(probes));
    reordered = probes;
    EXPECT_TRUE(reordered.IsEqual(probes));

    // A damaged count is refused before anything is sized from it.
    CAlarmProbes damaged;
    EXPECT_FALSE(FromBytes(ArchiveBytes().Class("CAlarmProbes", 1).I32(-3).bytes, damaged));
    // The count promises two probes and the data ends after one, so the load has to fail.
    EXPECT_FALSE(FromBytes(ArchiveBytes().Class("CAlarmProbes", 1).I32(2).I32(3).bytes, damaged));
}

// --- stored form of both kinds -------------------------------------------------

struct KindCase
{
    const char* name;
    // Gives a new rule that the caller has to free; the tests put it straight into a unique_ptr.
    std::function<CAlarmParameters*()> make;
    // Appends the kind's own class record and limit, the part that follows the common fields.
    std::function<void(ArchiveBytes&)> limit;
    int kind;
};

// Both rows pass the same type 4, enabled 1, item index 3 and real-time 1, so the expected bytes
// of the common part can be written once for both kinds.
std::vector<KindCase> KindCases()
{
    return {
        {"double",
         [] { return new CAlarmParametersDouble(4, 2.5, 1, 3, 1); },
         [](ArchiveBytes& b) { b.Class("CAlarmParametersDouble", 1).F64(2.5); },
         CAlarmParameters::kindDouble},
        {"time",
         [] { return new CAlarmParametersTime(4, CMilliseconds(90000), 1, 3, 1); },
         [](ArchiveBytes& b) { b.Class("CAlarmParametersTime", 1).I64(90000); },
         CAlarmParameters::kindTime},
    };
}

TEST(AlarmParametersKinds, StoredFormAndRoundTrip)
{
    for (const KindCase& c : KindCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CAlarmParameters> alarm(c.make());
        EXPECT_EQ(alarm->GetValueKind(), c.kind);
        alarm->GetProbes()->AddProbe(1);
        alarm->GetProbes()->AddProbe(7);
        // Not part of the record: kept by the owning parameters.
        alarm->SetZone(5);
        alarm->SetConditional(1);
        alarm->SetConditionalParameters(MakeConditions());

        // Stored order: alarm type, enabled, the probe selection as a nested class record, item
        // index, real-time switch, then the limit under the kind's class name. A change of this
        // order breaks the reading of existing records.
        ArchiveBytes expected;
        expected.Class("CAlarmParameters", 1).I32(4).I32(1);
        expected.Class("CAlarmProbes", 1).I32(2).I32(1).I32(7);
        expected.I32(3).I32(1);
        c.limit(expected);
        EXPECT_EQ(ToBytes(*alarm), expected.bytes);

        // The zone and the conditions are set to match by hand, since the bytes do not carry them.
        // Type, enabled, item index and real-time start from other values, as does the selection,
        // so equality at the end shows that loading replaced them.
        std::unique_ptr<CAlarmParameters> back(c.make());
        back->SetZone(5);
        back->SetConditional(1);
        back->SetConditionalParameters(MakeConditions());
        back->SetAlarmType(0);
        back->SetEnabled(0);
        back->SetItemIndex(-1);
        back->SetRealTime(0);
        ASSERT_TRUE(FromBytes(expected.bytes, *back));
        EXPECT_TRUE(back->IsEqual(alarm.get()));
    }
}

// The common part has the same layout for both kinds. What differs is the class record before the
// limit, CAlarmParametersTime where the number rule expects its own name.
TEST(AlarmParametersKinds, ARecordOfTheOtherKindDoesNotRead)
{
    CAlarmParametersTime time(1, CMilliseconds(5));
    CAlarmParametersDouble number;
    EXPECT_FALSE(FromBytes(ToBytes(time), number));
}

TEST(AlarmParametersKinds, DefaultsAndKindOfEachClass)
{
    const CAlarmParametersDouble number;
    const CAlarmParametersTime time;
    for (const CAlarmParameters* alarm : {static_cast<const CAlarmParameters*>(&number),
                                          static_cast<const CAlarmParameters*>(&time)}) {
        EXPECT_EQ(alarm->GetAlarmType(), 0);
        EXPECT_FALSE(alarm->IsEnabled());
        ASSERT_NE(alarm->GetProbes(), nullptr);
        EXPECT_TRUE(alarm->GetProbes()->IsAllProbes());   // a new rule watches every probe
        EXPECT_EQ(alarm->GetItemIndex(), -1);
        EXPECT_EQ(alarm->GetRealTime(), 0);
        EXPECT_EQ(alarm->GetZone(), -1);
        EXPECT_EQ(alarm->GetConditional(), 0);
        EXPECT_EQ(alarm->GetConditionalParameters(), nullptr);
    }
    // The kinds are compared with plain numbers here, which pins the values 0 and 1 themselves and
    // not just the enumerator names.
    EXPECT_EQ(number.GetValueKind(), 0);
    EXPECT_EQ(time.GetValueKind(), 1);
    EXPECT_TRUE(number.IsEqual(&number));
    EXPECT_FALSE(number.IsEqual(&time));
}

// --- comparison ------------------------------------------------------------------

TEST(AlarmParametersCompare, EachFieldTakesPart)
{
    // Each entry alters one field of a rule with type 1 and limit 100. The last one shows that
    // limits are compared exactly: doubles near 100 lie about 1.4e-14 apart, so 100 + 1e-12 is a
    // different value and no tolerance hides it. A new field that takes part in IsEqual needs an
    // entry here.
    const std::vector<std::pair<const char*, std::function<void(CAlarmParametersDouble&)>>> changes = {
        {"alarm type", [](CAlarmParametersDouble& a) { a.SetAlarmType(2); }},
        {"enabled", [](CAlarmParametersDouble& a) { a.SetEnabled(1); }},
        {"item index", [](CAlarmParametersDouble& a) { a.SetItemIndex(0); }},
        {"real-time", [](CAlarmParametersDouble& a) { a.SetRealTime(1); }},
        {"zone", [](CAlarmParametersDouble& a) { a.SetZone(2); }},
        {"conditional", [](CAlarmParametersDouble& a) { a.SetConditional(1); }},
        {"probes", [](CAlarmParametersDouble& a) { a.GetProbes()->AddProbe(2); }},
        {"conditions", [](CAlarmParametersDouble& a) { a.SetConditionalParameters(MakeConditions()); }},
        {"limit by 1e-12", [](CAlarmParametersDouble& a) { a.SetValue(100.0 + 1e-12); }},
    };
    CAlarmParametersDouble base(1, 100.0);
    CAlarmParametersDouble same(1, 100.0);
    EXPECT_TRUE(base.IsEqual(&same));
    EXPECT_FALSE(base.IsDifferent(&same));
    EXPECT_FALSE(base.IsEqual(nullptr));
    for (const auto& [what, change] : changes) {
        CAlarmParametersDouble other(1, 100.0);
        change(other);
        // Asked from both sides, because a comparison that looks at just one object's conditions
        // or probes could answer differently when turned round.
        EXPECT_TRUE(base.IsDifferent(&other)) << what;
        EXPECT_TRUE(other.IsDifferent(&base)) << what;
    }
}

// The two rules hold separate condition objects, so equality has to come from their contents, not
// their addresses. One millisecond in the condition time, then one in the limit, is enough to make
// them differ; the condition is put back to 60000 in between so that the limit stands alone.
TEST(AlarmParametersCompare, TimeLimitsAndConditionsCompareByValue)
{
    CAlarmParametersTime a(2, CMilliseconds(1000));
    CAlarmParametersTime b(2, CMilliseconds(1000));
    a.SetConditionalParameters(MakeConditions());
    b.SetConditionalParameters(MakeConditions());
    EXPECT_TRUE(a.IsEqual(&b));
    b.GetConditionalParameters()->SetTime(0, CMilliseconds(60001));
    EXPECT_FALSE(a.IsEqual(&b));
    b.GetConditionalParameters()->SetTime(0, CMilliseconds(60000));
    b.SetValue(CMilliseconds(1001));
    EXPECT_FALSE(a.IsEqual(&b));
}

// --- copies ----------------------------------------------------------------------

TEST(AlarmParametersCopy, CloneIsADeepCopyOfTheSameClass)
{
    for (const KindCase& c : KindCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CAlarmParameters> source(c.make());
        source->GetProbes()->AddProbe(2);
        source->SetZone(3);
        source->SetConditional(1);
        source->SetConditionalParameters(MakeConditions());

        std::unique_ptr<CAlarmParameters> clone(source->Clone());
        ASSERT_NE(clone, nullptr);
        // The class is compared as well as the contents, since Clone is called through a base
        // pointer and must not return a plain base copy.
        EXPECT_EQ(clone->GetRuntimeClass(), source->GetRuntimeClass());
        EXPECT_TRUE(clone->IsEqual(source.get()));
        ASSERT_NE(clone->GetConditionalParameters(), nullptr);
        EXPECT_NE(clone->GetConditionalParameters(), source->GetConditionalParameters());
        EXPECT_NE(clone->GetProbes(), source->GetProbes());

        // With the source gone, a clone that shared its probes or conditions would read freed
        // memory in the next two checks.
        source.reset();   // the copy owns its own probes and conditions
        EXPECT_EQ(ProbesOf(*clone), std::vector<int>{2});
        EXPECT_EQ(clone->GetConditionalParameters()->GetTime(0).GetMilliseconds(), 60000);
    }
}

// Type 8, the enabled state and item index 2 come across, while the limit stays 7.5 because 4000
// ms has no place in a number rule. Afterwards GetValueKind says time although the object is still
// a CAlarmParametersDouble, so the kind alone does not prove the class.
TEST(AlarmParametersCopy, CopyBetweenKindsTakesTheCommonFieldsOnly)
{
    CAlarmParametersTime time(8, CMilliseconds(4000), 1, 2, 1);
    CAlarmParametersDouble number(1, 7.5);
    time.CopyTo(&number);
    EXPECT_EQ(number.GetAlarmType(), 8);
    EXPECT_TRUE(number.IsEnabled());
    EXPECT_EQ(number.GetItemIndex(), 2);
    EXPECT_EQ(number.GetValue(), 7.5);
    EXPECT_EQ(number.GetValueKind(), CAlarmParameters::kindTime);   // the base copy takes the kind

    CAlarmParametersDouble same(1, 7.5);
    same.CopyFrom(&same);   // itself: nothing
    same.CopyFrom(nullptr);
    EXPECT_EQ(same.GetValue(), 7.5);
}

TEST(AlarmParametersCopy, CopyLimitFromTakesLimitAndEnabledOfTheSameKindOnly)
{
    CAlarmParametersDouble target(1, 10.0, 0, -1, 0);
    target.SetZone(4);

    // A source of the other kind changes nothing at all: the enabled state stays off too, though
    // the source has it on.
    CAlarmParametersTime time(1, CMilliseconds(3000), 1);
    target.CopyLimitFrom(&time);
    target.CopyValueFrom(&time);
    EXPECT_EQ(target.GetValue(), 10.0);
    EXPECT_FALSE(target.IsEnabled());

    // The source differs in type, item index and real-time switch as well; those and the target's
    // zone 4 must survive, with just 55.0 and the enabled state taken over.
    CAlarmParametersDouble source(2, 55.0, 1, 6, 1);
    target.CopyValueFrom(&source);
    EXPECT_EQ(target.GetValue(), 55.0);
    EXPECT_TRUE(target.IsEnabled());
    EXPECT_EQ(target.GetAlarmType(), 1);
    EXPECT_EQ(target.GetItemIndex(), -1);
    EXPECT_EQ(target.GetRealTime(), 0);
    EXPECT_EQ(target.GetZone(), 4);

    CAlarmParametersTime timeTarget(1);
    timeTarget.CopyLimitFrom(&time);
    EXPECT_EQ(timeTarget.GetValue().GetMilliseconds(), 3000);
    EXPECT_EQ(timeTarget.GetTimeValue().GetMilliseconds(), 3000);
    EXPECT_EQ(target.GetTimeValue().GetMilliseconds(), 0);   // a number rule has no time
}

// The rule owns its conditions and frees them when others are set. Setting the same pointer again
// must be recognised first, or the rule would keep an object it has just freed.
TEST(AlarmParametersCopy, ReplacingConditionsFreesTheOldOnes)
{
    CAlarmParametersTime alarm(1);
    alarm.SetConditionalParameters(MakeConditions());
    alarm.SetConditionalParameters(MakeConditions());   // the first one is freed (checked by the sanitizer build)
    alarm.SetConditionalParameters(alarm.GetConditionalParameters());   // itself: kept
    ASSERT_NE(alarm.GetConditionalParameters(), nullptr);
    alarm.SetConditionalParameters(nullptr);
    EXPECT_EQ(alarm.GetConditionalParameters(), nullptr);
}

// --- probe masks -------------------------------------------------------------------

TEST(AlarmParametersMask, ProbesFromMask)
{
    struct Case
    {
        const char* what;
        std::uint64_t mask;
        int count;
        // Expected list; {-1} stands for all probes and {} for none.
        std::vector<int> probes;
    };
    // Worked row: 0x1FF & ~1 is 0x1FE, bits 1 to 8. With 8 probes bit 8 is dropped, and as bit 0
    // is clear the result is the list 1 to 7, not the marker. A count of 0 or less gives {-1}
    // whatever the mask holds. The rows with 32 and 64 probes sit at the integer widths, where
    // shifting by the full width is undefined in C++.
    const Case cases[] = {
        {"all 8 of 8", 0xFF, 8, {-1}},
        {"bits 2 and 5 of 8", (1u << 2) | (1u << 5), 8, {2, 5}},
        {"bits beyond the count are not probes", 0x1FF & ~1ull, 8, {1, 2, 3, 4, 5, 6, 7}},
        {"count 0", 0x5, 0, {-1}},
        {"negative count", 0, -4, {-1}},
        {"all 32 of 32", 0xFFFFFFFFull, 32, {-1}},
        {"31 of 32", 0x7FFFFFFFull, 32, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                         16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}},
        {"all 64 of 64", ~0ull, 64, {-1}},
        {"probe 63 of 64", 1ull << 63, 64, {63}},
        {"probes 0 and 40 of 64", 1ull | (1ull << 40), 64, {0, 40}},
        {"no bit set", 0, 16, {}},
    };
    for (const Case& c : cases) {
        CAlarmParametersDouble alarm;
        // Probe 11 is in the list beforehand and in no expected result, so the mask has to replace
        // the selection, not add to it.
        alarm.GetProbes()->AddProbe(11);
        alarm.SetProbesFromMask(c.mask, c.count);
        EXPECT_EQ(ProbesOf(alarm), c.probes) << c.what;
    }
}

TEST(AlarmParametersMask, MaskFromProbes)
{
    CAlarmParametersDouble alarm;
    // Starts with stray bits, so the call has to overwrite the mask. All probes of a count of 3
    // give bits 0 to 2, which is 7.
    std::uint64_t mask = 0xABCD;
    alarm.GetProbes()->SelectAll();
    alarm.GetProbeMask(mask, 3);
    EXPECT_EQ(mask, 7u);
    alarm.GetProbeMask(mask, 32);
    EXPECT_EQ(mask, 0xFFFFFFFFull);
    alarm.GetProbeMask(mask, 64);
    EXPECT_EQ(mask, ~0ull);

    alarm.GetProbes()->RemoveAll();
    for (int p : {0, 31, 63, 64, 100})
        alarm.GetProbes()->AddProbe(p);
    alarm.GetProbeMask(mask, 64);
    EXPECT_EQ(mask, 1ull | (1ull << 31) | (1ull << 63));   // 64 and above are left out

    // An empty list gives no bits, where the marker for all probes filled the mask up to the
    // count.
    alarm.GetProbes()->RemoveAll();
    alarm.GetProbeMask(mask, 64);
    EXPECT_EQ(mask, 0u);
}

TEST(AlarmParametersMask, MaskRoundTripAtThirtyTwoAndSixtyFourProbes)
{
    for (int count : {32, 64}) {
        for (std::uint64_t mask : {0x1ull, 0x80000001ull, 0xF0F0F0F0ull, 0x8000000000000000ull,
                                   0x7FFFFFFFFFFFFFFFull}) {
            // With 32 probes the upper half cannot be kept, so it is cut off before the
            // comparison. 0x7FFFFFFFFFFFFFFF then becomes 0xFFFFFFFF and travels as the marker for
            // all probes; 0x8000000000000000 becomes 0 and is skipped.
            const std::uint64_t usable = count == 64 ? mask : (mask & 0xFFFFFFFFull);
            if (usable == 0)
                continue;
            CAlarmParametersTime alarm;
            alarm.SetProbesFromMask(usable, count);
            std::uint64_t back = 0;
            alarm.GetProbeMask(back, count);
            EXPECT_EQ(back, usable) << count << " probes, mask " << std::hex << mask;
        }
    }
}

TEST(AlarmParametersProbes, IncludedProbes)
{
    CAlarmParametersDouble alarm;
    EXPECT_TRUE(alarm.IsProbeIncluded(0));   // every probe until probes are chosen
    alarm.GetProbes()->RemoveAll();
    EXPECT_FALSE(alarm.IsProbeIncluded(0));   // empty list
    alarm.GetProbes()->SelectAll();
    EXPECT_TRUE(alarm.IsProbeIncluded(0));
    // The marker has no upper limit: it covers probe 200, which a 64-bit mask could not express.
    EXPECT_TRUE(alarm.AppliesToProbe(200));
    alarm.GetProbes()->RemoveAll();
    alarm.GetProbes()->AddProbe(3);
    EXPECT_TRUE(alarm.IsProbeIncluded(3));
    EXPECT_FALSE(alarm.IsProbeIncluded(2));
}

}  // namespace

}  // namespace alarm_parameters_test
