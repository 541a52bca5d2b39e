// What every parameter record of the analysis kinds shares: type code and
// default alarm rules, creation from the stored class name, the own part of
// the stored form, a store-and-load round trip, copies and comparison, and
// refusal of damaged or newer records. One table row per kind.
#include "parameters_fixture.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/humidity_analysis_parameters.h"
#include "kalvix/model/parameters/hwi_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/testing/model_a_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace analysis_kind_parameters_test {

using namespace parameters_fixture;

namespace {

// An expected default rule. The limit is compared for number rules; a time rule is expected to
// start at 0 ms, whatever stands here.
struct Rule
{
    int id;
    bool time;
    double limit;
};

// A table row. The order of the rules counts, because they are compared by index, and ownRecord
// has to match the stored bytes exactly, since its length also locates the schema word in the test
// of newer records.
struct KindCase
{
    const char* className;
    short type;
    std::vector<Rule> rules;
    Bytes ownRecord;   // class record and fields of a new object
    std::function<void(CAnalysisParameters&)> change;   // alters one field of the kind's own
};

// Checks the runtime class before the static cast. EXPECT is used because the ASSERT macros return
// without a value and so do not compile in a function that returns a reference.
template <class T>
T& As(CAnalysisParameters& p)
{
    EXPECT_TRUE(p.IsKindOf(T::GetThisClass()));
    return static_cast<T&>(p);
}

// Builds the table anew on each call. A block writes the kind's class name, its current schema and
// the fields of a new object in stored order, so a new field or a raised schema has to be entered
// here as well.
std::vector<KindCase> Kinds()
{
    std::vector<KindCase> kinds;
    {
        ArchiveBytes b;
        b.Class("CMaximumMinimumAnalysisParameters", 5);
        // Eleven doubles: 1 nominal, 8 legacy limits, 1 second reference and 1 legacy spread
        // limit. The legacy values still take up their place in the record.
        for (int i = 0; i < 11; ++i)
            b.F64(0.0);   // nominal, eight legacy limits, second reference, legacy spread limit
        b.I32(0).I32(0).F64(0.0);
        kinds.push_back({"CMaximumMinimumAnalysisParameters", 2,
                         {{1, false, 0}, {2, false, 0}, {256, false, 0}, {4, false, 0}, {128, false, 0}},
                         b.bytes,
                         [](CAnalysisParameters& p) { As<CMaximumMinimumAnalysisParameters>(p).m_dThreshold = 150; }});
    }
    {
        ArchiveBytes b;
        b.Class("CTimeAtMeasurementAnalysisParameters", 5).I32(0);
        for (int i = 0; i < 6; ++i)
            b.I64(0);
        b.I32(-1).I64(0).I32(0).I32(0);   // without levels no level is selected
        kinds.push_back({"CTimeAtMeasurementAnalysisParameters", 3,
                         {{1, true, 0}, {2, true, 0}, {4, true, 0}, {8, true, 0}, {16, true, 0}, {32, true, 0}},
                         b.bytes,
                         [](CAnalysisParameters& p) { As<CTimeAtMeasurementAnalysisParameters>(p).AddLevel(180, 1, 2); }});
    }
    {
        ArchiveBytes b;
        b.Class("CPeakDifferenceAnalysisParameters", 4).F64(0).I64(0).I64(0).I32(0).I32(0);
        kinds.push_back({"CPeakDifferenceAnalysisParameters", 6, {{1, false, 0}, {2, true, 0}, {4, true, 0}}, b.bytes,
                         [](CAnalysisParameters& p) { As<CPeakDifferenceAnalysisParameters>(p).AddProbeFlag(0); }});
    }
    {
        ArchiveBytes b;
        // Probe A 0 in the run itself (-1), then probe B 1 in the run itself. The change moves B
        // to the overlay at index 0.
        b.Class("CTemperatureDifferenceAnalysisParameters", 2).I32(0).I32(-1).I32(1).I32(-1);
        kinds.push_back({"CTemperatureDifferenceAnalysisParameters", 25, {{1, false, 4.0}}, b.bytes,
                         [](CAnalysisParameters& p) { As<CTemperatureDifferenceAnalysisParameters>(p).SetRunB(0); }});
    }
    {
        ArchiveBytes b;
        // The default threshold is 750; the change has to pick another value, here 800, or the
        // comparison tests would find no difference.
        b.Class("CHWIAnalysisParameters", 2).F64(750.0);
        kinds.push_back({"CHWIAnalysisParameters", 8, {{1, false, 0}, {2, false, 0}}, b.bytes,
                         [](CAnalysisParameters& p) {
                             As<CHWIAnalysisParameters>(p).SetThresholdTemperature(CDegreesC(800, kUnitCelsius));
                         }});
    }
    {
        ArchiveBytes b;
        b.Class("CAreaUnderCurveAnalysisParameters", 1).F64(20.0).I64(0).I64(60000).I32(0).I32(0);
        kinds.push_back({"CAreaUnderCurveAnalysisParameters", 12, {{1, false, 0}, {2, false, 0}}, b.bytes,
                         [](CAnalysisParameters& p) { As<CAreaUnderCurveAnalysisParameters>(p).UseTimeLimits = 1; }});
    }
    {
        ArchiveBytes b;
        b.Class("CQIAnalysisParameters", 2).F64(10.0).F64(10.0).I32(0);
        kinds.push_back({"CQIAnalysisParameters", 9, {{1, false, 0}, {4, false, 0}, {32, false, 0}, {16, false, 0}},
                         b.bytes, [](CAnalysisParameters& p) { As<CQIAnalysisParameters>(p).SetRelativeSlopes(1); }});
    }
    {
        ArchiveBytes b;
        // Two lists of four, each led by its count. The kind has no default rules, so a test that
        // needs a rule has to add one first.
        b.Class("CHumidityAnalysisParameters", 3).I32(4).I32(0).I32(1).I32(2).I32(3);
        b.I32(4).I32(-1).I32(-1).I32(-1).I32(-1);
        kinds.push_back({"CHumidityAnalysisParameters", 19, {}, b.bytes,
                         [](CAnalysisParameters& p) { As<CHumidityAnalysisParameters>(p).SetBulbProbe(0, 9); }});
    }
    {
        ArchiveBytes b;
        // The default limits of this kind are not zero: 5.0 for rule 1 and 3.0 for rule 2.
        b.Class("CReflowMarquonAnalysisParameters", 2).I32(0).I32(0).I32(0).I32(0).I32(0);
        kinds.push_back({"CReflowMarquonAnalysisParameters", 17, {{1, false, 5.0}, {2, false, 3.0}}, b.bytes,
                         [](CAnalysisParameters& p) { As<CReflowMarquonAnalysisParameters>(p).SetZoneCount(3); }});
    }
    return kinds;
}

// A new record of the kind, made the way a document creates it from its
// stored class name.
std::unique_ptr<CAnalysisParameters> Make(const KindCase& kind)
{
    // The lookup by name finds classes registered through their serial macros. An unknown name
    // gives null, which the callers turn into a test failure.
    CRuntimeClass* cls = CRuntimeClass::FromName(kind.className);
    if (!cls)
        return nullptr;
    return std::unique_ptr<CAnalysisParameters>(DYNAMIC_DOWNCAST(CAnalysisParameters, cls->CreateObject()));
}

// Base fields and one rule changed, so that a round trip has something to keep.
void ChangeBase(CAnalysisParameters& p)
{
    p.SetName("Line 4");
    p.SetDescription("Night shift");
    p.SetInstance(3);
    p.SetSecondValueAlarms(1);
    // Id 64 is not used by the default rules in the table, so this adds a rule and does not
    // resemble an existing one. Its active state, level index and second switch all differ from
    // the defaults. The record takes over the new object.
    p.AddAlarmParameters(new CAlarmParametersDouble(64, 12.5, 1, 2, 1));
}

}  // namespace

TEST(AnalysisKindParameters, NewRecordsCarryTheirTypeCodeAndDefaultRules)
{
    for (const KindCase& kind : Kinds()) {
        SCOPED_TRACE(kind.className);
        auto p = Make(kind);
        ASSERT_TRUE(p) << "not created from its stored class name";
        EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, kind.className);
        EXPECT_EQ(p->GetType(), kind.type);
        EXPECT_EQ(p->GetInstance(), 0);
        ASSERT_EQ(p->GetAlarmParametersCount(), static_cast<int>(kind.rules.size()));
        // Going by index checks the order of the default rules too, not just that they are
        // present.
        for (std::size_t i = 0; i < kind.rules.size(); ++i) {
            const CAlarmParameters* rule = p->GetAlarmParameters(static_cast<int>(i));
            ASSERT_TRUE(rule);
            EXPECT_EQ(rule->GetAlarmId(), kind.rules[i].id) << "rule " << i;
            EXPECT_EQ(rule->IsTimeKind() != 0, kind.rules[i].time) << "rule " << i;
            if (kind.rules[i].time)
                EXPECT_EQ(rule->GetTimeValue(), CMilliseconds(0)) << "rule " << i;
            else
                EXPECT_EQ(rule->GetDoubleValue(), kind.rules[i].limit) << "rule " << i;
            EXPECT_EQ(rule->GetActive(), 0) << "rule " << i;
            EXPECT_EQ(rule->GetLevelIndex(), -1) << "rule " << i;
            EXPECT_EQ(rule->GetSecondSwitch(), 0) << "rule " << i;
        }
        // Default rules exist but are switched off, so a new record raises no alarm until a rule
        // is activated.
        EXPECT_FALSE(p->HasActiveAlarmParameters());
    }
}

// The base class is stored before the kind's own fields, which is why ownRecord is looked for at
// the end. At the front just the class record with schema 8 is compared, not the base fields
// behind it.
TEST(AnalysisKindParameters, StoredFormEndsWithTheKindsOwnRecord)
{
    for (const KindCase& kind : Kinds()) {
        SCOPED_TRACE(kind.className);
        auto p = Make(kind);
        ASSERT_TRUE(p);
        const Bytes stored = StoreToBytes(*p);
        EXPECT_TRUE(EndsWith(stored, kind.ownRecord));
        // The base record comes first.
        ArchiveBytes head;
        head.Class("CAnalysisParameters", 8);
        ASSERT_GE(stored.size(), head.bytes.size());
        EXPECT_TRUE(std::equal(head.bytes.begin(), head.bytes.end(), stored.begin()));
    }
}

// Loading goes into a new record with default values, so what ChangeBase and the row's change
// altered must come from the bytes.
TEST(AnalysisKindParameters, StoredRecordReadsBackEqual)
{
    for (const KindCase& kind : Kinds()) {
        SCOPED_TRACE(kind.className);
        auto p = Make(kind);
        ASSERT_TRUE(p);
        ChangeBase(*p);
        kind.change(*p);
        const Bytes stored = StoreToBytes(*p);

        auto loaded = Make(kind);
        // -1 means that no archive exception was raised; a failed load gives the exception's cause
        // instead.
        ASSERT_EQ(LoadFromBytes(*loaded, stored), -1);
        EXPECT_TRUE(loaded->IsEqual(p.get()));
        EXPECT_TRUE(p->IsEqual(loaded.get()));
        EXPECT_EQ(loaded->GetName(), CString("Line 4"));
        EXPECT_EQ(loaded->GetInstance(), 3);
        // Storing the loaded record again compares the bytes, which also catches a field that is
        // stored but missing from IsEqual.
        EXPECT_EQ(StoreToBytes(*loaded), stored);
    }
}

// Goes through a document file instead of a plain archive, because the zone calculation and a
// rule's zone are kept beside the record and need the document to travel with it.
TEST(AnalysisKindParameters, RecordInADocumentKeepsItsSideStreams)
{
    for (const KindCase& kind : Kinds()) {
        SCOPED_TRACE(kind.className);
        model_a::ScratchDir dir;
        const std::string path = dir.File("kind.cmp");
        auto p = Make(kind);
        ChangeBase(*p);
        kind.change(*p);
        CZoneCalculation zones;
        zones.SetCalculationType(CZoneCalculation::typeRanges);
        zones.AddRange(1, 3);
        p->SetZoneCalculation(zones);
        // The last rule is the one ChangeBase added, so the index is valid even for the kind
        // without default rules.
        p->GetAlarmParameters(p->GetAlarmParametersCount() - 1)->SetZone(2);
        ASSERT_TRUE(model_a::StoreChild(path, *p));

        auto loaded = Make(kind);
        ASSERT_TRUE(model_a::LoadChild(path, *loaded));
        EXPECT_TRUE(loaded->IsEqual(p.get()));
        EXPECT_EQ(loaded->GetZoneCalculation().GetCalculationType(), CZoneCalculation::typeRanges);
        EXPECT_EQ(loaded->GetAlarmParameters(loaded->GetAlarmParametersCount() - 1)->GetZone(), 2);
    }
}

TEST(AnalysisKindParameters, ClonesAndCopiesCarryTheOwnFields)
{
    const std::vector<KindCase> kinds = Kinds();
    for (const KindCase& kind : kinds) {
        SCOPED_TRACE(kind.className);
        auto original = Make(kind);
        ASSERT_TRUE(original);
        ChangeBase(*original);
        kind.change(*original);

        std::unique_ptr<CAnalysisParameters> clone(original->Clone());
        ASSERT_TRUE(clone);
        EXPECT_EQ(clone->GetRuntimeClass(), original->GetRuntimeClass());
        EXPECT_TRUE(clone->IsEqual(original.get()));

        // The own field alone makes a difference.
        auto fresh = Make(kind);
        // Gives the new record the same base fields as the original. Only the row's own change is
        // left as a difference, so a kind that forgets its fields in IsEqual fails here.
        ChangeBase(*fresh);
        EXPECT_FALSE(fresh->IsEqual(original.get()));
        EXPECT_TRUE(fresh->IsDifferent(original.get()));
        fresh->CopyFrom(original.get());
        EXPECT_TRUE(fresh->IsEqual(original.get()));

        // The target still has its default base fields, so CopyTo has to carry the base, the rules
        // and the own fields in one call.
        auto target = Make(kind);
        original->CopyTo(target.get());
        EXPECT_TRUE(target->IsEqual(original.get()));

        // Nothing happens for none or the object itself.
        target->CopyFrom(nullptr);
        target->CopyFrom(target.get());
        original->CopyTo(nullptr);
        EXPECT_TRUE(target->IsEqual(original.get()));
        EXPECT_FALSE(target->IsEqual(nullptr));
    }
}

TEST(AnalysisKindParameters, RecordsOfAnotherKindShareOnlyTheBase)
{
    const std::vector<KindCase> kinds = Kinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const KindCase& kind = kinds[i];
        // Pairs each kind with the next one; the remainder wraps the last of the nine rows, index
        // 8, round to index 0.
        const KindCase& other = kinds[(i + 1) % kinds.size()];
        SCOPED_TRACE(kind.className);
        auto p = Make(kind);
        auto q = Make(other);
        // Equal base records do not make records of two kinds equal.
        q->CopyFrom(p.get());
        // The type code belongs to the base and is copied with it, so q now reports p's type while
        // its class stays the same. IsEqual therefore has to look at the class and cannot rely on
        // the type code.
        EXPECT_EQ(q->GetType(), kind.type);
        EXPECT_FALSE(p->IsEqual(q.get()));
        EXPECT_FALSE(q->IsEqual(p.get()));

        // Copying from another kind takes its base and leaves the own fields.
        q->SetName("Other");
        p->CopyFrom(q.get());
        EXPECT_EQ(p->GetName(), CString("Other"));
        EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, kind.className);
        // Taking over a foreign base must leave the kind's own bytes exactly as in a new object.
        EXPECT_TRUE(EndsWith(StoreToBytes(*p), kind.ownRecord));
    }
}

TEST(AnalysisKindParameters, DamagedOrNewerRecordsAreRefused)
{
    for (const KindCase& kind : Kinds()) {
        SCOPED_TRACE(kind.className);
        auto p = Make(kind);
        // Uses a changed record for the cut, so the missing byte belongs to a record with real
        // contents.
        kind.change(*p);
        const Bytes stored = StoreToBytes(*p);

        // One byte short: the last field cannot be read in full, and the load has to end with
        // endOfFile instead of keeping a partial value.
        Bytes shortRecord(stored.begin(), stored.end() - 1);
        auto loaded = Make(kind);
        EXPECT_EQ(LoadFromBytes(*loaded, shortRecord), CArchiveException::endOfFile);

        // The schema word of the kind's own class record, one above the newest.
        Bytes newer = StoreToBytes(*Make(kind));
        // The own record starts ownRecord.size() bytes before the end, and its schema follows a
        // two-byte class tag. This holds for an unchanged object, whose own part has exactly that
        // length. Raising the low byte turns schema 2, for example, into 3, which the kind does
        // not know.
        const std::size_t schemaAt = newer.size() - kind.ownRecord.size() + 2;
        newer[schemaAt] = static_cast<std::uint8_t>(newer[schemaAt] + 1);
        // A new object again, since the failed load above may have filled part of the previous
        // one.
        loaded = Make(kind);
        EXPECT_EQ(LoadFromBytes(*loaded, newer), CArchiveException::badSchema);
    }
}

}  // namespace analysis_kind_parameters_test
