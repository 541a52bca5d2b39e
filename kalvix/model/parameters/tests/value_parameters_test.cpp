// Cure schedules and the parameters of the value analysis.
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"

#include "parameters_fixture.h"

#include <gtest/gtest.h>

namespace value_parameters_test {

using namespace parameters_fixture;

namespace {

// Starts from the defaults of flag 1, so the two temperature limits stay at 160 and 220 unless a
// test changes them. The arguments go in pairs of Celsius degrees and milliseconds, one pair per
// cure point.
CCureSchedule Schedule(double t1, long long ms1, double t2, long long ms2, double t3, long long ms3)
{
    CCureSchedule s(1);
    s.SetTemperature1(CDegreesC(t1, kUnitCelsius));
    s.SetTime1(CMilliseconds(ms1));
    s.SetTemperature2(CDegreesC(t2, kUnitCelsius));
    s.SetTime2(CMilliseconds(ms2));
    s.SetTemperature3(CDegreesC(t3, kUnitCelsius));
    s.SetTime3(CMilliseconds(ms3));
    return s;
}

// The stored order is not that of the Schedule arguments: all three times come first, then the
// three temperatures, then the lower and the upper limit. The buffer is returned so that a caller
// can go on appending the fields behind the schedule.
ArchiveBytes& AppendSchedule(ArchiveBytes& b, const CCureSchedule& s)
{
    return b.Class("CCureSchedule", 1)
        .I64(s.GetTime1().GetMilliseconds())
        .I64(s.GetTime2().GetMilliseconds())
        .I64(s.GetTime3().GetMilliseconds())
        .F64(s.GetTemperature1().GetCelsius())
        .F64(s.GetTemperature2().GetCelsius())
        .F64(s.GetTemperature3().GetCelsius())
        .F64(s.GetLowerTemperatureLimit().GetCelsius())
        .F64(s.GetUpperTemperatureLimit().GetCelsius());
}

}  // namespace

TEST(CureSchedule, DefaultsOfBothDisplayUnits)
{
    struct Case { int celsius; double t1, t2, t3, lower, upper; };
    // The defaults are compared as numbers rounded to a tenth: 390 degrees Fahrenheit is 198.89
    // Celsius, but with flag 0 the second temperature has to be 198.9. Replacing the constants
    // with an exact conversion would make these comparisons fail.
    for (const Case& c : {Case{1, 210, 200, 190, 160, 220}, Case{0, 210, 198.9, 187.8, 160, 221.1}}) {
        SCOPED_TRACE(c.celsius);
        const CCureSchedule s(c.celsius);
        // The times are 9, 10 and 12 minutes and do not depend on the flag.
        EXPECT_EQ(s.GetTime1().GetMilliseconds(), 540000);
        EXPECT_EQ(s.GetTime2().GetMilliseconds(), 600000);
        EXPECT_EQ(s.GetTime3().GetMilliseconds(), 720000);
        EXPECT_DOUBLE_EQ(s.GetTemperature1().GetCelsius(), c.t1);
        EXPECT_DOUBLE_EQ(s.GetTemperature2().GetCelsius(), c.t2);
        EXPECT_DOUBLE_EQ(s.GetTemperature3().GetCelsius(), c.t3);
        EXPECT_DOUBLE_EQ(s.GetLowerTemperatureLimit().GetCelsius(), c.lower);
        EXPECT_DOUBLE_EQ(s.GetUpperTemperatureLimit().GetCelsius(), c.upper);
    }
}

TEST(CureSchedule, SortingOrdersThePointsByFallingTemperatureWithTheirTimes)
{
    struct Case { double in[3]; long long inMs[3]; double out[3]; long long outMs[3]; };
    // In the first row the point at 180 degrees with 1200000 ms moves from place 1 to place 3 and
    // takes its time along. Sorting the temperatures alone would leave the times in the order
    // given.
    const Case cases[] = {
        // points 1, 2, 3 as given -> points 1, 2, 3 sorted
        {{180, 200, 190}, {1200000, 600000, 900000}, {200, 190, 180}, {600000, 900000, 1200000}},
        {{210, 200, 190}, {1, 2, 3}, {210, 200, 190}, {1, 2, 3}},
        {{150, 170, 190}, {1, 2, 3}, {190, 170, 150}, {3, 2, 1}},
        // equal temperatures keep the order of the list (point 3 first)
        {{200, 200, 180}, {1, 2, 3}, {200, 200, 180}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        CCureSchedule s = Schedule(c.in[0], c.inMs[0], c.in[1], c.inMs[1], c.in[2], c.inMs[2]);
        // Gives the lower limit a value that differs from the default 160, to show that sorting
        // the points neither moves nor resets it.
        s.SetLowerTemperatureLimit(CDegreesC(77, kUnitCelsius));
        s.SortCurePoints();
        EXPECT_DOUBLE_EQ(s.GetTemperature1().GetCelsius(), c.out[0]);
        EXPECT_DOUBLE_EQ(s.GetTemperature2().GetCelsius(), c.out[1]);
        EXPECT_DOUBLE_EQ(s.GetTemperature3().GetCelsius(), c.out[2]);
        EXPECT_EQ(s.GetTime1().GetMilliseconds(), c.outMs[0]);
        EXPECT_EQ(s.GetTime2().GetMilliseconds(), c.outMs[1]);
        EXPECT_EQ(s.GetTime3().GetMilliseconds(), c.outMs[2]);
        EXPECT_DOUBLE_EQ(s.GetLowerTemperatureLimit().GetCelsius(), 77);
    }
}

TEST(CureSchedule, EqualityLooksAtEveryValue)
{
    const CCureSchedule base(1);
    // There is one copy for each of the eight stored values, and each differs from the base in
    // just that one. A value left out of the comparison would make its copy equal to the base.
    std::vector<CCureSchedule> changed(8, base);
    changed[0].SetTime1(CMilliseconds(1));
    changed[1].SetTime2(CMilliseconds(1));
    changed[2].SetTime3(CMilliseconds(1));
    changed[3].SetTemperature1(CDegreesC(1, kUnitCelsius));
    changed[4].SetTemperature2(CDegreesC(1, kUnitCelsius));
    changed[5].SetTemperature3(CDegreesC(1, kUnitCelsius));
    changed[6].SetLowerTemperatureLimit(CDegreesC(1, kUnitCelsius));
    changed[7].SetUpperTemperatureLimit(CDegreesC(1, kUnitCelsius));
    for (const CCureSchedule& c : changed)
        EXPECT_NE(c, base);
    CCureSchedule near(base);
    // The difference is 0.00000001 degrees, so temperatures must not be compared bit by bit.
    near.SetTemperature1(CDegreesC(210.00000001, kUnitCelsius));   // within the temperature tolerance
    EXPECT_EQ(near, base);
}

TEST(CureSchedule, StoredBytes)
{
    CCureSchedule s = Schedule(205.5, 500000, 195, 610000, 185, 730000);
    ArchiveBytes expected;
    AppendSchedule(expected, s);
    EXPECT_EQ(StoreToBytes(s), expected.bytes);

    // The target starts with the defaults of the other flag, whose upper limit is 221.1 and not
    // 220. It can be equal to s only if the limits are read as well.
    CCureSchedule loaded(0);
    ASSERT_TRUE(FromBytes(expected.bytes, loaded));
    EXPECT_EQ(loaded, s);

    ArchiveBytes future;
    // The schema has to be refused before the fields are read. One number follows the header, so a
    // reader that went on would report the end of the file instead of the bad schema.
    future.Class("CCureSchedule", 2).I64(1);
    EXPECT_EQ(LoadFromBytes(loaded, future.bytes), CArchiveException::badSchema);
    Bytes shortRecord = expected.bytes;
    // Three bytes less leaves the last double, the upper limit, incomplete.
    shortRecord.resize(shortRecord.size() - 3);
    EXPECT_EQ(LoadFromBytes(loaded, shortRecord), CArchiveException::endOfFile);
}

TEST(ValueParameters, NewObjectHasFourInactiveNumberRules)
{
    CVantrelValueAnalysisParameters p;
    EXPECT_EQ(p.GetType(), 7);
    EXPECT_EQ(p.GetCureScheduleCount(), 0);
    EXPECT_EQ(p.GetSelectedCureSchedule(), -1);
    EXPECT_EQ(p.GetAlarmsPerSchedule(), 0);
    // The rules are not sorted by id: 8 comes second. The comparison takes the order into account.
    EXPECT_EQ(RulesOf(p), (std::vector<Rule>{{1, 0}, {8, 0}, {2, 0}, {4, 0}}));
    EXPECT_TRUE(AllDefaultState(p));

    // Removing the rules does not leave the list empty. After both calls the four default rules
    // are there in their usual order.
    p.DeleteAlarmParameters();
    p.ClearAlarmParameters();
    EXPECT_EQ(RulesOf(p), (std::vector<Rule>{{1, 0}, {8, 0}, {2, 0}, {4, 0}}));
}

TEST(ValueParameters, ScheduleListOperations)
{
    CVantrelValueAnalysisParameters p;
    const CCureSchedule a(1), b(0);
    p.AddCureSchedule(a);
    p.AddCureSchedule(b);
    ASSERT_EQ(p.GetCureScheduleCount(), 2);
    EXPECT_EQ(*p.GetCureSchedule(1), b);
    EXPECT_EQ(p.GetCureSchedule(2), nullptr);
    EXPECT_EQ(p.GetCureSchedule(-1), nullptr);

    // Replacing a schedule leaves the count as it was, and an index outside the list does not add
    // one.
    p.SetCureSchedule(0, b);
    EXPECT_EQ(*p.GetCureSchedule(0), b);
    p.SetCureSchedule(5, a);   // ignored
    p.SetCureSchedule(-1, a);
    EXPECT_EQ(p.GetCureScheduleCount(), 2);

    p.RemoveCureSchedule(7);
    p.RemoveCureSchedule(-1);
    EXPECT_EQ(p.GetCureScheduleCount(), 2);
    p.RemoveCureSchedule(0);
    EXPECT_EQ(p.GetCureScheduleCount(), 1);
    p.RemoveAllCureSchedules();
    EXPECT_EQ(p.GetCureScheduleCount(), 0);
}

TEST(ValueParameters, TruncatingResetsASelectionThatFallsOff)
{
    struct Case { int count; int selected; int keep; int expectedSelection; };
    // The selection is compared with the number of schedules left: with 2 kept, a selected 2 lies
    // outside and becomes 0, while 1 stays. A selection of -1 is not outside in this sense and is
    // kept.
    const Case cases[] = {
        {3, 2, 2, 0},    // the third was selected: back to the first, not the last kept
        {3, 1, 2, 1},
        {3, -1, 2, -1},
        {2, 1, 5, 1},    // nothing to remove
        {2, 5, 5, 0},    // a selection at or past the count is reset even then
        {3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CVantrelValueAnalysisParameters p;
        // The first time serves as a mark, 1 for the first schedule, 2 for the second and so on.
        // The last loop reads it back to show that the schedules at the front were kept, in order.
        for (int i = 0; i < c.count; ++i)
            p.AddCureSchedule(Schedule(210, i + 1, 200, 600000, 190, 720000));
        p.SetSelectedCureSchedule(c.selected);
        p.TruncateCureSchedules(c.keep);
        EXPECT_EQ(p.GetCureScheduleCount(), std::min(c.count, c.keep));
        EXPECT_EQ(p.GetSelectedCureSchedule(), c.expectedSelection);
        for (int i = 0; i < p.GetCureScheduleCount(); ++i)
            EXPECT_EQ(p.GetCureSchedule(i)->GetTime1().GetMilliseconds(), i + 1);
    }
}

TEST(ValueParameters, ReducingAlarmsLeavesTheValueRules)
{
    CVantrelValueAnalysisParameters perSchedule;
    perSchedule.SetAlarmsPerSchedule(1);
    // Adds a second rule with id 1 to the default one, so that there is something for the
    // reduction to remove.
    perSchedule.AddAlarmParameters(new CAlarmParametersDouble(1, 80.0, 1, 2));
    perSchedule.ReduceAlarms();
    EXPECT_EQ(perSchedule.GetAlarmsPerSchedule(), 0);
    // The per-schedule rules went: the defaults of ids 1 and 2 remain.
    EXPECT_EQ(RulesOf(perSchedule), (std::vector<Rule>{{1, 0}, {2, 0}}));
    EXPECT_TRUE(AllDefaultState(perSchedule));

    // With the switch off the rules are kept, not rebuilt. Rules 8 and 4 go, but rule 1 must come
    // through with its limit of 95 and its active state.
    CVantrelValueAnalysisParameters single;
    // The limit can be set through the derived type alone. The cast is not checked at run time, so
    // it relies on the default rule 1 being a number rule.
    static_cast<CAlarmParametersDouble*>(single.FindAlarmParameters(1))->SetLimit(95.0);
    single.FindAlarmParameters(1)->SetActive(1);
    single.ReduceAlarms();
    EXPECT_EQ(RulesOf(single), (std::vector<Rule>{{1, 0}, {2, 0}}));
    EXPECT_EQ(single.FindAlarmParameters(1)->GetActive(), 1);
    EXPECT_DOUBLE_EQ(single.FindAlarmParameters(1)->GetDoubleValue(), 95.0);
}

TEST(ValueParameters, CopiesClonesAndComparisons)
{
    CVantrelValueAnalysisParameters source;
    // A new object has type 7 and this code is 22, so a clone that kept the type of its
    // constructor would be noticed.
    source.SetType(CVantrelValueAnalysisParameters::kSimplifiedTypeCode);
    source.SetName("Powder");
    source.AddCureSchedule(Schedule(200, 1, 190, 2, 180, 3));
    source.AddCureSchedule(CCureSchedule(1));
    source.SetSelectedCureSchedule(1);
    source.SetAlarmsPerSchedule(1);
    source.FindAlarmParameters(2)->SetActive(1);

    std::unique_ptr<CAnalysisParameters> clone(source.Clone());
    ASSERT_TRUE(clone->IsKindOf(RUNTIME_CLASS(CVantrelValueAnalysisParameters)));
    EXPECT_TRUE(clone->IsEqual(&source));
    EXPECT_EQ(clone->GetType(), 22);

    CVantrelValueAnalysisParameters copied(source);
    EXPECT_TRUE(copied.IsEqual(&source));
    CVantrelValueAnalysisParameters assigned;
    // The target already has a schedule, which the assignment must replace; if the lists were
    // joined, it would end up with three instead of two.
    assigned.AddCureSchedule(CCureSchedule(0));
    assigned = source;
    EXPECT_TRUE(assigned.IsEqual(&source));
    // Self-assignment must not empty the schedules or the rules before they are copied.
    assigned = assigned;
    EXPECT_TRUE(assigned.IsEqual(&source));

    CVantrelValueAnalysisParameters target;
    source.CopyTo(&target);
    EXPECT_TRUE(target.IsEqual(&source));
    CVantrelValueAnalysisParameters from;
    from.CopyFrom(&source);
    EXPECT_TRUE(from.IsEqual(&source));

    // Another kind takes only the base part and never compares equal.
    CAnalysisParameters plain;
    source.CopyTo(&plain);
    EXPECT_EQ(plain.GetName(), "Powder");
    EXPECT_FALSE(source.IsEqual(&plain));
    EXPECT_TRUE(source.IsEqual(&source));

    // Each entry names a change and applies it to its own copy of the source. The lambdas capture
    // nothing, which is what allows them to be held as plain function pointers.
    struct Change { const char* what; void (*apply)(CVantrelValueAnalysisParameters&); };
    const Change changes[] = {
        {"schedule order", [](CVantrelValueAnalysisParameters& p) {
             // Takes a copy of the first schedule, because the next call overwrites it. After the
             // swap the count and the selection are unchanged, so the order is all that differs.
             const CCureSchedule first = *p.GetCureSchedule(0);
             p.SetCureSchedule(0, *p.GetCureSchedule(1));
             p.SetCureSchedule(1, first);
         }},
        {"schedule count", [](CVantrelValueAnalysisParameters& p) { p.TruncateCureSchedules(1); }},
        {"selection", [](CVantrelValueAnalysisParameters& p) { p.SetSelectedCureSchedule(0); }},
        {"per schedule", [](CVantrelValueAnalysisParameters& p) { p.SetAlarmsPerSchedule(0); }},
        {"type code", [](CVantrelValueAnalysisParameters& p) { p.SetType(7); }},
        {"a rule", [](CVantrelValueAnalysisParameters& p) { p.FindAlarmParameters(4)->SetActive(1); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // A new copy per change keeps the earlier changes from hiding one that the comparison
        // misses.
        CVantrelValueAnalysisParameters other(source);
        c.apply(other);
        EXPECT_FALSE(other.IsEqual(&source));
        EXPECT_TRUE(other.IsDifferent(&source));
    }
}

TEST(ValueParameters, StoredBytesAfterTheBaseRecord)
{
    CVantrelValueAnalysisParameters p;
    const CCureSchedule s = Schedule(205, 500000, 195, 610000, 185, 730000);
    p.AddCureSchedule(s);
    p.SetSelectedCureSchedule(0);
    p.SetAlarmsPerSchedule(1);
    ArchiveBytes expected;
    // Schema 2 with one schedule. The bytes of the base class are not part of this comparison,
    // since OwnBytes gives what follows them.
    expected.Class("CVantrelValueAnalysisParameters", 2).I32(1);
    // After the schedule come two zero doubles in the places of the older limits, then the
    // selection 0 and the switch 1. The zeros have to stay, as the reader finds the last two
    // fields behind them.
    AppendSchedule(expected, s).F64(0.0).F64(0.0).I32(0).I32(1);
    EXPECT_EQ(OwnBytes(p), expected.bytes);
}

TEST(ValueParameters, StoredAndReloaded)
{
    CVantrelValueAnalysisParameters p;
    p.AddCureSchedule(Schedule(200, 1, 190, 2, 180, 3));
    p.AddCureSchedule(CCureSchedule(0));
    p.AddCureSchedule(CCureSchedule(1));
    p.SetSelectedCureSchedule(2);
    p.SetAlarmsPerSchedule(1);
    // Changes a rule as well, since equality after the load includes the alarm rules and not just
    // the schedules.
    static_cast<CAlarmParametersDouble*>(p.FindAlarmParameters(8))->SetLimit(101.0);
    p.FindAlarmParameters(8)->SetActive(1);

    CVantrelValueAnalysisParameters loaded;
    loaded.AddCureSchedule(CCureSchedule(1));   // replaced by the load
    ASSERT_TRUE(FromBytes(StoreToBytes(p), loaded));
    EXPECT_TRUE(loaded.IsEqual(&p));
    EXPECT_EQ(loaded.GetCureScheduleCount(), 3);
}

TEST(ValueParameters, CurrentRecordIgnoresTheReservedLimits)
{
    // Non-zero values in the places of the older limits do not reach the rules.
    CVantrelValueAnalysisParameters p;
    p.SetSelectedCureSchedule(0);
    Bytes bytes = StoreToBytes(p);
    // The tail is 24 bytes long. Counting from the end avoids having to know the length of the
    // base record in front.
    const std::size_t tail = 8 + 8 + 4 + 4;   // two reserved doubles, selection, switch
    ArchiveBytes limits;
    limits.F64(95.0).F64(80.0);
    // Overwrites the first 16 bytes of the tail, the two doubles, and leaves the selection and the
    // switch behind them as they were.
    std::copy(limits.bytes.begin(), limits.bytes.end(), bytes.end() - static_cast<std::ptrdiff_t>(tail));

    CVantrelValueAnalysisParameters loaded;
    ASSERT_TRUE(FromBytes(bytes, loaded));
    EXPECT_TRUE(loaded.IsEqual(&p));
    EXPECT_TRUE(AllDefaultState(loaded));
}

TEST(ValueParameters, OldestRecordConvertsItsLimitsIntoRules)
{
    struct Case { unsigned mask; unsigned secondMask; bool above, below, peak; bool belowSecond; };
    // The bits 1, 2 and 4 switch on the rules with the same ids, while bit 8 has no effect. The
    // second mask goes to the second switch: bit 2 there sets it for rule 2.
    const Case cases[] = {
        {1 | 2, 0, true, true, false, false},
        {2, 2, false, true, false, true},
        {1 | 2 | 4 | 8, 0, true, true, true, false},
        {0, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        ArchiveBytes b;
        b.OldBase(c.mask, c.secondMask).Class("CVantrelValueAnalysisParameters", 1).I32(1);
        // The limits are 95 for rule 1 and 80 for rule 2, and the 1 after them is the selection.
        // Schema 1 ends there.
        AppendSchedule(b, CCureSchedule(1)).F64(95.0).F64(80.0).I32(1);

        CVantrelValueAnalysisParameters loaded;
        loaded.SetAlarmsPerSchedule(1);   // schema 1 has no switch: it stays
        ASSERT_TRUE(FromBytes(b.bytes, loaded));
        EXPECT_EQ(loaded.GetCureScheduleCount(), 1);
        // There is one schedule, so index 1 lies outside the list. The load keeps the stored
        // selection as it is; TruncateCureSchedules is what resets one of this kind.
        EXPECT_EQ(loaded.GetSelectedCureSchedule(), 1);
        EXPECT_EQ(loaded.GetAlarmsPerSchedule(), 1);
        EXPECT_EQ(RulesOf(loaded), (std::vector<Rule>{{1, 0}, {8, 0}, {2, 0}, {4, 0}}));
        EXPECT_EQ(loaded.FindAlarmParameters(1)->GetActive(), c.above ? 1 : 0);
        EXPECT_EQ(loaded.FindAlarmParameters(2)->GetActive(), c.below ? 1 : 0);
        EXPECT_EQ(loaded.FindAlarmParameters(4)->GetActive(), c.peak ? 1 : 0);
        EXPECT_EQ(loaded.FindAlarmParameters(8)->GetActive(), 0);   // never converted
        EXPECT_EQ(loaded.FindAlarmParameters(2)->GetSecondSwitch(), c.belowSecond ? 1 : 0);
        // A limit is taken over together with its bit. With the mask 2 the record still holds 95,
        // but rule 1 stays inactive at 0.0.
        EXPECT_DOUBLE_EQ(loaded.FindAlarmParameters(1)->GetDoubleValue(), c.above ? 95.0 : 0.0);
        EXPECT_DOUBLE_EQ(loaded.FindAlarmParameters(2)->GetDoubleValue(), c.below ? 80.0 : 0.0);
        // Rule 4 can become active, but the record has no limit for it, so its value stays at 0.0
        // in each case.
        EXPECT_DOUBLE_EQ(loaded.FindAlarmParameters(4)->GetDoubleValue(), 0.0);
    }
}

TEST(ValueParameters, DamagedRecordsAreRefused)
{
    CVantrelValueAnalysisParameters p;
    p.AddCureSchedule(CCureSchedule(1));
    const Bytes good = StoreToBytes(p);
    const Bytes own = OwnBytes(p);
    // The offset of the class's own part: the stored bytes end with it, so what is left in front
    // belongs to the base record.
    const std::size_t start = good.size() - own.size();

    // The record ends with the 32-bit switch, and two bytes less cut it in half.
    Bytes shortRecord(good.begin(), good.end() - 2);
    CVantrelValueAnalysisParameters loaded;
    EXPECT_EQ(LoadFromBytes(loaded, shortRecord), CArchiveException::endOfFile);

    Bytes negative = good;
    // The class header is 6 bytes plus the class name, and the schedule count follows directly.
    // The schema lies inside those 6 bytes, at offset 2, where the last part of this test changes
    // it.
    const std::size_t countAt = start + 6 + std::strlen("CVantrelValueAnalysisParameters");
    // Four bytes of 0xFF make the 32-bit count -1.
    negative[countAt] = 0xFF;
    negative[countAt + 1] = 0xFF;
    negative[countAt + 2] = 0xFF;
    negative[countAt + 3] = 0xFF;
    EXPECT_NE(LoadFromBytes(loaded, negative), -1);

    Bytes future = good;
    // Changes the low byte of the schema from 2 to 3, one above the schema that the class writes.
    // The rest of the record is intact, so the schema is the one reason to refuse it.
    future[start + 2] = 3;   // schema 3
    EXPECT_EQ(LoadFromBytes(loaded, future), CArchiveException::badSchema);
}

}  // namespace value_parameters_test
