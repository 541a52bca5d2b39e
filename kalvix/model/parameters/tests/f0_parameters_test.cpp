// Lethality sets and the parameters of the F0 analysis.
#include "kalvix/model/parameters/f0_analysis_parameters.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/testing/model_a_fixture.h"
#include "parameters_fixture.h"

#include <gtest/gtest.h>

namespace f0_parameters_test {

using namespace parameters_fixture;

namespace {

// The set is allocated with new and belongs to the caller. The tests pass it on to
// AddLethalityParameters or SetLethalityParameters, or hold it in a unique_ptr where the list is
// going to refuse it. Reference and z are Celsius values and d is in milliseconds, so 12000 stands
// for 12 seconds.
CLethalityParameters* Set(double reference, double z, long long d, const char* name)
{
    return new CLethalityParameters(CDegreesC(reference, kUnitCelsius), CDegreesC(z, kUnitCelsius), CMilliseconds(d),
                                    name);
}

// Common starting state of the tests below. The three sets differ in every field, and the
// selection (2) and the alarms-per-set value (1) both differ from the 0 of a new object, so a copy
// or load that drops one of them shows up in a comparison.
CF0AnalysisParameters ThreeSets()
{
    CF0AnalysisParameters p;
    // A new object already holds one empty set. Without this call that set would stay at index 0
    // and the count would be 4.
    p.RemoveAllLethalityParameters();
    p.AddLethalityParameters(Set(121.1, 10, 12000, "Sterile"));
    p.AddLethalityParameters(Set(70, 7.5, 60000, "Pasteur"));
    p.AddLethalityParameters(Set(100, 33, 72000, "Cook"));
    p.SetSelectedSet(2);
    p.SetAlarmsPerSet(1);
    return p;
}

// Writes the start of the F0 record, which schemas 1 to 4 share: the class tag, then the first
// set's reference, z and D value. The caller goes on with what its schema adds: the name from 2,
// the set count from 3, the selection and the alarms-per-set value from 4. Returning b lets those
// calls be chained.
ArchiveBytes& AppendHead(ArchiveBytes& b, int schema, double reference, double z, long long d)
{
    b.Class("CF0AnalysisParameters", schema).F64(reference).F64(z).I64(d);
    // Four more doubles lie between the D value and the name. If their number changed, every later
    // field would be read from the wrong place.
    for (int i = 0; i < 4; ++i)
        b.F64(0.0);
    return b;
}

}  // namespace

TEST(F0Parameters, NewObjectHasOneEmptySetAndFourRules)
{
    const CF0AnalysisParameters p;
    EXPECT_EQ(p.GetType(), 10);
    ASSERT_EQ(p.GetLethalityParametersCount(), 1);
    // The one set of a new object equals a default-constructed one, so index 0 is usable before
    // anything has been added.
    EXPECT_EQ(*p.GetLethalityParameters(0), CLethalityParameters());
    EXPECT_DOUBLE_EQ(p.GetReferenceTemperature(0).GetCelsius(), 0.0);
    EXPECT_EQ(p.GetSelectedSet(), 0);
    EXPECT_EQ(p.GetAlarmsPerSet(), 0);
    EXPECT_EQ(RulesOf(p), (std::vector<Rule>{{1, 1}, {2, 1}, {4, 0}, {8, 0}}));
    EXPECT_TRUE(AllDefaultState(p));

    // The cook value keeps the rules it was made with until they are cleared.
    CF0AnalysisParameters cook;
    // Changing the type leaves the rule list alone, hence still four rules. ClearAlarmParameters
    // does not leave an empty list: it rebuilds the defaults for the current type, which for the
    // cook value are ids 1 and 2 without 4 and 8.
    cook.SetType(CF0AnalysisParameters::kCookValueTypeCode);
    EXPECT_EQ(cook.GetAlarmParametersCount(), 4);
    cook.ClearAlarmParameters();
    EXPECT_EQ(RulesOf(cook), (std::vector<Rule>{{1, 1}, {2, 1}}));
}

TEST(F0Parameters, DefaultSetsOfEachKindAndDisplayUnit)
{
    // The default names are looked up by string id, so the test supplies the two texts itself.
    CScopedStringTable texts({{33079, "F0"}, {34106, "Cook value"}});
    struct Case { int celsius; short type; double reference; double z; const char* name; };
    // The rows with celsius 0 are round Fahrenheit numbers: (145 - 32) * 5/9 = 62.777778 and (210
    // - 32) * 5/9 = 98.888889. Their z values are temperature differences, converted without the
    // 32: 10 * 5/9 = 5.555556 and 60 * 5/9 = 33.333333. Type 7 is neither of the two kinds and
    // gets zero temperatures, yet still the cook value's name.
    const Case cases[] = {
        {1, 10, 63.0, 5.5, "F0"},
        {0, 10, 62.777778, 5.555556, "F0"},
        {1, 24, 100.0, 33.0, "Cook value"},
        {0, 24, 98.888889, 33.333333, "Cook value"},
        {1, 7, 0.0, 0.0, "Cook value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.celsius << " " << c.type);
        // Starting from three sets shows that the defaults replace the list; appending would give
        // a count of 4.
        CF0AnalysisParameters p = ThreeSets();
        p.SetDefaultLethalityParameters(c.celsius, c.type);
        ASSERT_EQ(p.GetLethalityParametersCount(), 1);
        EXPECT_NEAR(p.GetReferenceTemperature(0).GetCelsius(), c.reference, 1e-6);
        EXPECT_NEAR(p.GetZValue(0).GetCelsius(), c.z, 1e-6);
        // The D value is 72 seconds in all five rows, whatever the type or unit.
        EXPECT_EQ(p.GetDValue(0).GetMilliseconds(), 72000);
        EXPECT_EQ(p.GetLethalityName(0), c.name);
    }
}

TEST(F0Parameters, SetListOperations)
{
    CF0AnalysisParameters p = ThreeSets();
    // A null set is ignored. Stored, it would have to be checked for by everything that walks the
    // list.
    p.AddLethalityParameters(nullptr);
    EXPECT_EQ(p.GetLethalityParametersCount(), 3);
    EXPECT_EQ(p.GetLethalityParameters(3), nullptr);
    EXPECT_EQ(p.GetLethalityParameters(-1), nullptr);

    // Replacing hands the old set back to the caller.
    std::unique_ptr<CLethalityParameters> old(p.GetLethalityParameters(1));
    // The old pointer has to be fetched before this call, because afterwards index 1 answers the
    // new set. The replaced set is not deleted here, so the caller must free it; the unique_ptr
    // above does.
    p.SetLethalityParameters(1, Set(72, 8, 1000, "New"));
    EXPECT_EQ(p.GetLethalityName(1), "New");
    EXPECT_EQ(old->m_strName, "Pasteur");
    // A set refused because of its index stays with the caller. The unique_ptr frees it, and
    // passing get() keeps that ownership in place.
    std::unique_ptr<CLethalityParameters> unused(Set(1, 1, 1, "unused"));
    p.SetLethalityParameters(3, unused.get());   // outside: nothing
    p.SetLethalityParameters(0, nullptr);
    EXPECT_EQ(p.GetLethalityName(0), "Sterile");

    // Per-set accessors outside the list answer defaults and change nothing.
    p.SetReferenceTemperature(5, CDegreesC(1, kUnitCelsius));
    p.SetZValue(-1, CDegreesC(1, kUnitCelsius));
    p.SetDValue(9, CMilliseconds(1));
    p.SetLethalityName(3, "x");
    EXPECT_DOUBLE_EQ(p.GetReferenceTemperature(5).GetCelsius(), 0.0);
    EXPECT_DOUBLE_EQ(p.GetZValue(-1).GetCelsius(), 0.0);
    EXPECT_EQ(p.GetDValue(9).GetMilliseconds(), 0);
    EXPECT_EQ(p.GetLethalityName(3), "");
    // The counterpart inside the list: index 2 is the last valid one, and here the same setter
    // does take effect.
    p.SetDValue(2, CMilliseconds(5));
    EXPECT_EQ(p.GetDValue(2).GetMilliseconds(), 5);

    // Index 3 equals the count, which makes it the first one outside the list. Both calls must
    // leave all three sets in place.
    p.RemoveLethalityParameters(3);
    p.RemoveLethalityParameters(-1);
    EXPECT_EQ(p.GetLethalityParametersCount(), 3);
    // Later sets move down by one, so "New" goes from index 1 to index 0. Indexes held across a
    // removal no longer name the same set.
    p.RemoveLethalityParameters(0);
    EXPECT_EQ(p.GetLethalityName(0), "New");
}

TEST(F0Parameters, TruncatingMovesTheSelectionToTheLastKeptSet)
{
    struct Case { int selected; int keep; int expectedCount; int expectedSelected; };
    // The selection ends as the smaller of its old value and the last index left. Selecting 2 and
    // keeping 2 sets gives 1, while selecting 1 stays 1. Keeping 5 of 3 removes nothing. Keeping 0
    // gives -1, meaning no set. In the last row SetSelectedSet has accepted 4, and truncating to 3
    // brings it down to 2 although no set is dropped.
    const Case cases[] = {{2, 2, 2, 1}, {1, 2, 2, 1}, {2, 5, 3, 2}, {0, 0, 0, -1}, {4, 3, 3, 2}};
    for (const Case& c : cases) {
        CF0AnalysisParameters p = ThreeSets();
        p.SetSelectedSet(c.selected);
        p.TruncateLethalityParameters(c.keep);
        EXPECT_EQ(p.GetLethalityParametersCount(), c.expectedCount);
        EXPECT_EQ(p.GetSelectedSet(), c.expectedSelected);
    }
}

TEST(F0Parameters, CopiesAreDeepAndComparisonsSeeEveryField)
{
    const CF0AnalysisParameters source = ThreeSets();
    std::unique_ptr<CAnalysisParameters> clone(source.Clone());
    EXPECT_TRUE(clone->IsEqual(&source));
    auto* cloned = static_cast<CF0AnalysisParameters*>(clone.get());
    // Equal contents at different addresses: the clone owns its own sets. With shared pointers the
    // rename below would reach the source, and both objects would free the same set.
    EXPECT_NE(cloned->GetLethalityParameters(0), source.GetLethalityParameters(0));
    cloned->SetLethalityName(0, "changed");
    EXPECT_EQ(source.GetLethalityName(0), "Sterile");

    CF0AnalysisParameters assigned;
    assigned = source;
    EXPECT_TRUE(assigned.IsEqual(&source));
    CF0AnalysisParameters target;
    source.CopyTo(&target);
    EXPECT_TRUE(target.IsEqual(&source));
    CF0AnalysisParameters from;
    from.CopyFrom(&source);
    EXPECT_TRUE(from.IsEqual(&source));
    CF0AnalysisParameters sets;
    // Only the list is copied: the target's single empty set gives way to three, but its selection
    // stays 0 although the source has 2.
    source.CopyLethalityParametersTo(&sets);
    EXPECT_EQ(sets.GetLethalityParametersCount(), 3);
    EXPECT_EQ(sets.GetSelectedSet(), 0);

    struct Change { const char* what; void (*apply)(CF0AnalysisParameters&); };
    // Each row changes one field from its value in ThreeSets, some of them slightly: 70 to 70.001
    // degrees, 60000 to 60001 ms, and a name differing only in case. A field added to the class
    // and its comparison needs a row here too.
    const Change changes[] = {
        {"reference", [](CF0AnalysisParameters& p) { p.SetReferenceTemperature(1, CDegreesC(70.001, kUnitCelsius)); }},
        {"z", [](CF0AnalysisParameters& p) { p.SetZValue(1, CDegreesC(7.6, kUnitCelsius)); }},
        {"D", [](CF0AnalysisParameters& p) { p.SetDValue(1, CMilliseconds(60001)); }},
        {"name", [](CF0AnalysisParameters& p) { p.SetLethalityName(1, "pasteur"); }},
        {"set count", [](CF0AnalysisParameters& p) { p.RemoveLethalityParameters(2); }},
        {"selected", [](CF0AnalysisParameters& p) { p.SetSelectedSet(0); }},
        {"per set", [](CF0AnalysisParameters& p) { p.SetAlarmsPerSet(0); }},
        {"type", [](CF0AnalysisParameters& p) { p.SetType(24); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // A fresh copy per row keeps the changes from adding up. It is compared before the change
        // as well, so the later inequality can come from that one field alone.
        CF0AnalysisParameters other(source);
        EXPECT_TRUE(other.IsEqual(&source));
        c.apply(other);
        EXPECT_FALSE(other.IsEqual(&source));
    }
}

TEST(F0Parameters, LethalitySetRecord)
{
    CLethalityParameters set(CDegreesC(121.1, kUnitCelsius), CDegreesC(10, kUnitCelsius), CMilliseconds(12000), "S");
    ArchiveBytes expected;
    // A lethality set is a record of its own, with its own schema number, and keeps the order
    // reference, z, D value, name.
    expected.Class("CLethalityParameters", 1).F64(121.1).F64(10).I64(12000).Str("S");
    EXPECT_EQ(StoreToBytes(set), expected.bytes);
    CLethalityParameters loaded;
    ASSERT_TRUE(FromBytes(expected.bytes, loaded));
    EXPECT_EQ(loaded, set);
}

TEST(F0Parameters, StoredBytesWithTheFirstSetUpFront)
{
    CF0AnalysisParameters p = ThreeSets();
    ArchiveBytes expected;
    // The first set is written into the record itself, ahead of the count (3), the selection (2)
    // and the alarms-per-set value (1). This keeps it in the place where schemas 1 and 2 have
    // their only set.
    AppendHead(expected, 4, 121.1, 10, 12000).Str("Sterile").I32(3).I32(2).I32(1);
    EXPECT_EQ(OwnBytes(p), expected.bytes);

    CF0AnalysisParameters none;
    none.RemoveAllLethalityParameters();
    ArchiveBytes empty;
    // With no sets the head is still written, with zeros and an empty name, so the fields after it
    // keep their places. The count of 0 tells a reader that those zeros are not a set.
    AppendHead(empty, 4, 0, 0, 0).Str("").I32(0).I32(0).I32(0);
    EXPECT_EQ(OwnBytes(none), empty.bytes);
}

TEST(F0Parameters, SetsLiveInASubStorageOfTheRecord)
{
    model_a::ScratchDir dir;
    const std::string path = dir.File("f0.pro");
    CF0AnalysisParameters p = ThreeSets();
    ASSERT_TRUE(model_a::StoreChild(path, p));
    const auto tree = model_a::DumpFile(path);
    // Streams are numbered from 0 by list index, so three sets end at LethalityParam2 and the set
    // at index 1 is in LethalityParam1.
    ASSERT_EQ(tree.count("Record\\LethalityParams\\LethalityParam2"), 1u);
    EXPECT_EQ(tree.count("Record\\LethalityParams\\LethalityParam3"), 0u);
    CLethalityParameters second;
    ASSERT_TRUE(FromBytes(tree.at("Record\\LethalityParams\\LethalityParam1"), second));
    EXPECT_EQ(second.m_strName, "Pasteur");

    CF0AnalysisParameters loaded;
    ASSERT_TRUE(model_a::LoadChild(path, loaded));
    EXPECT_TRUE(loaded.IsEqual(&p));

    // Without sets no sub-storage is made.
    const std::string emptyPath = dir.File("none.pro");
    CF0AnalysisParameters none;
    none.RemoveAllLethalityParameters();
    ASSERT_TRUE(model_a::StoreChild(emptyPath, none));
    for (const auto& entry : model_a::DumpFile(emptyPath))
        EXPECT_EQ(entry.first.find("LethalityParams"), std::string::npos) << entry.first;
    // A new object starts with one empty set, so a count of 0 shows that loading removed it.
    CF0AnalysisParameters reloaded;
    ASSERT_TRUE(model_a::LoadChild(emptyPath, reloaded));
    EXPECT_EQ(reloaded.GetLethalityParametersCount(), 0);
}

TEST(F0Parameters, OlderSchemasMakeOneSet)
{
    struct Case { int schema; const char* expectedName; };
    for (const Case& c : {Case{1, ""}, Case{2, "Old name"}}) {
        SCOPED_TRACE(c.schema);
        ArchiveBytes b;
        b.OldBase(0);
        AppendHead(b, c.schema, 70, 7.5, 60000);
        if (c.schema > 1)
            b.Str("Old name");
        // Loading into an object with three sets, selection 2 and alarms-per-set 1 shows that
        // fields the old record lacks are reset, not left over from before.
        CF0AnalysisParameters loaded = ThreeSets();
        ASSERT_TRUE(FromBytes(b.bytes, loaded));
        ASSERT_EQ(loaded.GetLethalityParametersCount(), 1);
        EXPECT_DOUBLE_EQ(loaded.GetReferenceTemperature(0).GetCelsius(), 70);
        EXPECT_DOUBLE_EQ(loaded.GetZValue(0).GetCelsius(), 7.5);
        EXPECT_EQ(loaded.GetDValue(0).GetMilliseconds(), 60000);
        EXPECT_EQ(loaded.GetLethalityName(0), c.expectedName);
        EXPECT_EQ(loaded.GetSelectedSet(), 0);
        EXPECT_EQ(loaded.GetAlarmsPerSet(), 0);
    }

    // Schema 3 has the set list but neither selection nor switch.
    ArchiveBytes b;
    b.OldBase(0);
    // The count decides even against the head: it says 0, so the 70 degrees and the name "First"
    // make no set. Schemas 1 and 2 have no count and do get one set from the same head.
    AppendHead(b, 3, 70, 7.5, 60000).Str("First").I32(0);
    CF0AnalysisParameters loaded = ThreeSets();
    ASSERT_TRUE(FromBytes(b.bytes, loaded));
    EXPECT_EQ(loaded.GetLethalityParametersCount(), 0);
    EXPECT_EQ(loaded.GetSelectedSet(), 0);
    EXPECT_EQ(loaded.GetAlarmsPerSet(), 0);
}

TEST(F0Parameters, SetsWhoseStreamsAreMissing)
{
    // Read outside a document (no storage): the first set comes from the
    // values in the record, the others keep their defaults.
    CF0AnalysisParameters p = ThreeSets();
    CF0AnalysisParameters loaded;
    ASSERT_TRUE(FromBytes(StoreToBytes(p), loaded));
    ASSERT_EQ(loaded.GetLethalityParametersCount(), 3);
    EXPECT_EQ(*loaded.GetLethalityParameters(0), *p.GetLethalityParameters(0));
    EXPECT_EQ(*loaded.GetLethalityParameters(1), CLethalityParameters());
    // The selection comes from the record and is kept, even though the set it points to holds only
    // defaults here.
    EXPECT_EQ(loaded.GetSelectedSet(), 2);
}

TEST(F0Parameters, DamagedRecordsAreRefused)
{
    CF0AnalysisParameters p = ThreeSets();
    const Bytes good = StoreToBytes(p);
    CF0AnalysisParameters loaded;
    // LoadFromBytes answers -1 for success and otherwise the cause of the archive exception. One
    // missing byte cuts into the last integer, so the read runs past the end.
    EXPECT_EQ(LoadFromBytes(loaded, Bytes(good.begin(), good.end() - 1)), CArchiveException::endOfFile);
    Bytes negative = good;
    // The record ends with three 4-byte integers: count, selection and alarms-per-set. The count
    // therefore starts 12 bytes before the end, and four 0xFF bytes turn it into -1. A field added
    // at the end of the record would move this offset.
    const std::size_t countAt = good.size() - 12;
    for (int i = 0; i < 4; ++i)
        negative[countAt + static_cast<std::size_t>(i)] = 0xFF;
    EXPECT_NE(LoadFromBytes(loaded, negative), -1);
}

}  // namespace f0_parameters_test
