// The analysis-parameters base: its stored record with the side records in
// the object's storage, older schemas, copies, comparison and the rule list.

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/time_at_conditional_parameters.h"
#include "kalvix/testing/model_b_fixture.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace analysis_parameters_test {

namespace {

using model_a::ArchiveBytes;
using model_a::Bytes;
using model_a::ScratchDir;
using model_b::FromBytes;
using model_b::ToBytes;

// A later record of a class already written in the same archive.
ArchiveBytes& Ref(ArchiveBytes& b, int classIndex)
{
    return b.U16(static_cast<std::uint16_t>(0x8000 | classIndex));
}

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

CTimeAtConditionalParameters* MakeConditions(double first, double second)
{
    auto* c = new CTimeAtConditionalParameters;
    c->AddTemperature(CDegreesC(first, kUnitCelsius));
    c->AddTemperature(CDegreesC(second, kUnitCelsius));
    c->AddThresholdIndex(0);
    c->AddThresholdIndex(1);
    c->AddTime(CMilliseconds(60000));
    c->AddTime(CMilliseconds(30000));
    return c;
}

// Three rules: a number rule on all probes, a time rule on no probe and a
// second number rule on probe 3.
void AddThreeRules(CAnalysisParameters& p)
{
    auto* first = new CAlarmParametersDouble(1, 2.5, 1);
    first->GetProbes()->SelectAll();
    p.AddAlarmParameters(first);
    p.AddAlarmParameters(new CAlarmParametersTime(4, CMilliseconds(60000), 0, 2, 1));
    auto* third = new CAlarmParametersDouble(2);
    third->GetProbes()->AddProbe(3);
    p.AddAlarmParameters(third);
}

Bytes ZoneCalculationBytes(const CZoneCalculation& zones)
{
    CZoneCalculation copy(zones);
    return ToBytes(copy);
}

// --- stored record -----------------------------------------------------------

TEST(AnalysisParametersRecord, StoredFormOfTheBaseRecord)
{
    CAnalysisParameters p;
    p.SetInstance(3);
    p.SetName("Hot");
    p.SetDescription("d");
    p.SetNameFlag(1);   // not stored
    p.SetSecondValueAlarms(1);
    p.SetLegacyLimitMask(5);
    p.SetLegacySecondMask(6);
    p.SetFilePath("/recipes/hot.vnv");   // not stored
    AddThreeRules(p);

    ArchiveBytes b;
    b.Class("CAnalysisParameters", 8).I32(0).I32(3).I32(0).I32(0).I32(3);
    b.I32(0).Class("CAlarmParameters", 1).I32(1).I32(1).Class("CAlarmProbes", 1).I32(1).I32(-1).I32(-1).I32(0);
    b.Class("CAlarmParametersDouble", 1).F64(2.5);
    b.I32(1);
    Ref(b, 2).I32(4).I32(0);
    Ref(b, 3).I32(1).I32(-1).I32(2).I32(1);
    b.Class("CAlarmParametersTime", 1).I64(60000);
    b.I32(0);
    Ref(b, 2).I32(2).I32(0);
    Ref(b, 3).I32(1).I32(3).I32(-1).I32(0);
    Ref(b, 4).F64(0.0);
    b.Str("Hot").Str("d").I32(1);
    EXPECT_EQ(ToBytes(p), b.bytes);

    CAnalysisParameters back;
    ASSERT_TRUE(FromBytes(b.bytes, back));
    EXPECT_TRUE(back.IsEqual(&p) || back.GetNameFlag() != p.GetNameFlag());
    back.SetNameFlag(1);
    EXPECT_TRUE(back.IsEqual(&p));
    EXPECT_EQ(back.GetLegacyLimitMask(), 0u);
    EXPECT_EQ(back.GetLegacySecondMask(), 0u);
    EXPECT_TRUE(back.GetFilePath().IsEmpty());
    ASSERT_EQ(back.GetAlarmParametersCount(), 3);
    EXPECT_TRUE(back.GetAlarmParameters(1)->IsKindOf(RUNTIME_CLASS(CAlarmParametersTime)));
}

TEST(AnalysisParametersRecord, SideRecordsGoIntoTheObjectsStorage)
{
    ScratchDir dir;
    const std::string path = dir.File("params.cmp");

    CAnalysisParameters p;
    p.SetInstance(3);
    p.SetSecondValueAlarms(1);
    AddThreeRules(p);
    p.GetAlarmParameters(0)->SetZone(4);
    p.GetAlarmParameters(0)->SetSecondValue(1);
    p.GetAlarmParameters(0)->SetConditionalParameters(MakeConditions(150.0, 200.0));
    p.GetAlarmParameters(1)->SetZone(2);
    p.GetAlarmParameters(2)->SetSecondValue(1);
    p.GetAlarmParameters(2)->SetConditionalParameters(MakeConditions(100.0, 120.0));
    p.GetZoneCalculation().SetCalculationType(CZoneCalculation::typeRanges);
    p.GetZoneCalculation().SetRange(1, 3, 0);
    p.GetZoneCalculation().AddRange(4, 6);
    ASSERT_TRUE(model_a::StoreChild(path, p));

    const auto tree = model_a::DumpFile(path);
    ASSERT_TRUE(tree.count("Record\\ZoneCalculation"));
    EXPECT_EQ(tree.at("Record\\ZoneCalculation"), ZoneCalculationBytes(p.GetZoneCalculation()));
    ASSERT_TRUE(tree.count("Record\\AlarmParamsExtra"));
    EXPECT_EQ(tree.at("Record\\AlarmParamsExtra"), ArchiveBytes()
                                                        .Class("CAlarmParametersExtra", 2)
                                                        .I32(3).I32(4).I32(2).I32(-1)
                                                        .I32(3).I32(1).I32(0).I32(1)
                                                        .I32(3).I32(1).I32(0).I32(1)
                                                        .bytes);
    // Numbered over the rules that have conditions.
    std::unique_ptr<CTimeAtConditionalParameters> second(MakeConditions(100.0, 120.0));
    ASSERT_TRUE(tree.count("Record\\ConditionalParams\\ConditionalParam1\\ClassData"));
    EXPECT_EQ(tree.at("Record\\ConditionalParams\\ConditionalParam1\\ClassData"), ToBytes(*second));
    EXPECT_FALSE(tree.count("Record\\ConditionalParams\\ConditionalParam2\\ClassData"));

    CAnalysisParameters back;
    ASSERT_TRUE(model_a::LoadChild(path, back));
    EXPECT_TRUE(back.IsEqual(&p));
    EXPECT_EQ(back.GetAlarmParameters(0)->GetZone(), 4);
    EXPECT_EQ(back.GetAlarmParameters(1)->GetZone(), 2);
    EXPECT_EQ(back.GetAlarmParameters(2)->GetSecondValue(), 1);
    ASSERT_NE(back.GetAlarmParameters(2)->GetConditionalParameters(), nullptr);
    EXPECT_EQ(back.GetAlarmParameters(2)->GetConditionalParameters()->GetTemperature(0).GetCelsius(), 100.0);
    EXPECT_EQ(back.GetAlarmParameters(1)->GetConditionalParameters(), nullptr);
    EXPECT_TRUE(back.GetZoneCalculation() == p.GetZoneCalculation());
    EXPECT_EQ(back.GetSecondValueAlarms(), 1);
}

TEST(AnalysisParametersRecord, APasswordIsStoredAsItsHashOnlyWhenThereIsOne)
{
    ScratchDir dir;
    const std::string plainPath = dir.File("plain.cmp");
    CAnalysisParameters plain;
    AddThreeRules(plain);
    ASSERT_TRUE(model_a::StoreChild(plainPath, plain));
    EXPECT_FALSE(model_a::DumpFile(plainPath).count("Record\\Password")) << "files without one keep their form";
    CAnalysisParameters open;
    ASSERT_TRUE(model_a::LoadChild(plainPath, open));
    EXPECT_FALSE(open.IsPasswordProtected());
    EXPECT_TRUE(open.CheckPassword(""));

    const std::string lockedPath = dir.File("locked.cmp");
    CAnalysisParameters locked;
    AddThreeRules(locked);
    locked.SetPassword("secret");
    ASSERT_TRUE(locked.IsPasswordProtected());
    EXPECT_STRNE(locked.GetPassword().GetString(), "secret");
    ASSERT_TRUE(model_a::StoreChild(lockedPath, locked));
    const auto tree = model_a::DumpFile(lockedPath);
    ASSERT_TRUE(tree.count("Record\\Password"));
    const auto& stored = tree.at("Record\\Password");
    EXPECT_EQ(std::string(stored.begin(), stored.end()).find("secret"), std::string::npos) << "never in the clear";
    CAnalysisParameters back;
    ASSERT_TRUE(model_a::LoadChild(lockedPath, back));
    EXPECT_TRUE(back.IsEqual(&locked));
    EXPECT_TRUE(back.CheckPassword("secret"));
    EXPECT_FALSE(back.CheckPassword("Secret"));
    EXPECT_FALSE(back.CheckPassword(""));
    // An empty password takes it off again.
    back.SetPassword("");
    EXPECT_FALSE(back.IsPasswordProtected());
}

TEST(AnalysisParametersRecord, NoConditionsNoConditionStorage)
{
    ScratchDir dir;
    const std::string path = dir.File("plain.cmp");
    CAnalysisParameters p;
    AddThreeRules(p);
    ASSERT_TRUE(model_a::StoreChild(path, p));
    const auto tree = model_a::DumpFile(path);
    EXPECT_TRUE(tree.count("Record\\AlarmParamsExtra"));
    EXPECT_FALSE(tree.count("Record\\ConditionalParams\\"));
}

// A compound file holding a hand-written record and the side streams given.
struct OldFile
{
    ScratchDir dir;
    std::string path = dir.File("old.cmp");

    void Write(const Bytes& record, const std::vector<std::pair<std::string, Bytes>>& streams)
    {
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeCreate);
        {
            CStructuredStorage child("Record", &root);
            ASSERT_TRUE(model_a::WriteStream(child, "ClassData", record));
            for (const auto& [name, bytes] : streams) {
                const auto slash = name.rfind('\\');
                if (slash == std::string::npos) {
                    ASSERT_TRUE(model_a::WriteStream(child, name.c_str(), bytes));
                } else {
                    ASSERT_TRUE(child.CreatePath(name.substr(0, slash).c_str()));
                    CStructuredStorage sub(name.substr(0, slash).c_str(), &child);
                    ASSERT_TRUE(model_a::WriteStream(sub, name.substr(slash + 1).c_str(), bytes));
                }
            }
        }
        ASSERT_TRUE(root.Close());
    }
};

// The items 1 to 7 of a record of the schema with one number rule (id 1,
// limit 9) and a time rule (id 2), the name and description when the schema
// has them.
ArchiveBytes RecordWithTwoRules(int schema)
{
    ArchiveBytes b;
    b.Class("CAnalysisParameters", schema).I32(0).I32(7).I32(0).I32(0).I32(2);
    b.I32(0).Class("CAlarmParameters", 1).I32(1).I32(1).Class("CAlarmProbes", 1).I32(0).I32(-1).I32(0);
    b.Class("CAlarmParametersDouble", 1).F64(9.0);
    b.I32(1);
    Ref(b, 2).I32(2).I32(1);
    Ref(b, 3).I32(1).I32(5).I32(-1).I32(0);
    b.Class("CAlarmParametersTime", 1).I64(1000);
    if (schema >= 5)
        b.Str("n").Str("d");
    return b;
}

TEST(AnalysisParametersOldRecords, SchemaThreeKeepsTheRulesOfTheObjectAndSkipsProbeCalculations)
{
    ArchiveBytes b;
    b.Class("CAnalysisParameters", 3).I32(0x5).I32(2).I32(2);
    b.Class("CProbeCalculation", 1).I32(3).I32(2).I32(-1).I32(5);
    Ref(b, 2).I32(0);
    b.I32(0x4);

    CAnalysisParameters p;   // the rules a kind's constructor made
    p.SetName("kept");
    p.AddAlarmParameters(new CAlarmParametersDouble(1));
    p.AddAlarmParameters(new CAlarmParametersDouble(2));
    p.AddAlarmParameters(new CAlarmParametersTime(4));
    ASSERT_TRUE(FromBytes(b.bytes, p));
    EXPECT_EQ(p.GetInstance(), 2);
    EXPECT_EQ(p.GetLegacyLimitMask(), 5u);
    EXPECT_EQ(p.GetLegacySecondMask(), 4u);
    EXPECT_EQ(p.GetAlarmParametersCount(), 3);
    EXPECT_EQ(p.GetName(), CString("kept"));

    // The kinds hand the old limits to the rules by these masks.
    p.SetDoubleAlarmLimit(1, 150.0);   // in the limit mask
    p.SetDoubleAlarmLimit(2, 160.0);   // not in it
    p.SetTimeAlarmLimit(4, CMilliseconds(3000), 2);   // in both masks
    p.SetDoubleAlarmLimit(4, 170.0);   // a time rule: left alone
    const auto* first = static_cast<CAlarmParametersDouble*>(p.GetAlarmParameters(0));
    const auto* second = static_cast<CAlarmParametersDouble*>(p.GetAlarmParameters(1));
    const auto* third = static_cast<CAlarmParametersTime*>(p.GetAlarmParameters(2));
    EXPECT_EQ(first->GetValue(), 150.0);
    EXPECT_TRUE(first->IsEnabled());
    EXPECT_EQ(first->GetRealTime(), 0);
    EXPECT_EQ(second->GetValue(), 0.0);
    EXPECT_FALSE(second->IsEnabled());
    EXPECT_EQ(third->GetValue().GetMilliseconds(), 3000);
    EXPECT_TRUE(third->IsEnabled());
    EXPECT_EQ(third->GetRealTime(), 1);
    EXPECT_EQ(third->GetLevelIndex(), 2);

    // Stored again, both masks and the probe-calculation count are 0.
    const Bytes stored = ToBytes(p);
    const Bytes head = ArchiveBytes().Class("CAnalysisParameters", 8).I32(0).I32(2).I32(0).I32(0).I32(3).bytes;
    ASSERT_GE(stored.size(), head.size());
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + static_cast<long>(head.size())), head);

    // Records differing only in the masks compare equal.
    CAnalysisParameters reread;
    ASSERT_TRUE(FromBytes(stored, reread));
    reread.SetLegacyLimitMask(0);
    EXPECT_TRUE(reread.IsEqual(&p));
}

TEST(AnalysisParametersOldRecords, SchemaSixReadsTheZoneCalculationButNoSideRecord)
{
    OldFile file;
    CZoneCalculation zones;
    zones.SetCalculationType(CZoneCalculation::typePerZone);
    ArchiveBytes record = RecordWithTwoRules(6);
    // An extra stream that a schema 6 record does not know about is not read.
    file.Write(record.bytes, {{"ZoneCalculation", ZoneCalculationBytes(zones)},
                              {"AlarmParamsExtra", ArchiveBytes()
                                                       .Class("CAlarmParametersExtra", 2)
                                                       .I32(2).I32(8).I32(8)
                                                       .I32(2).I32(1).I32(1)
                                                       .I32(0)
                                                       .bytes}});
    CAnalysisParameters p;
    p.SetSecondValueAlarms(1);   // no such item in schema 6: kept
    ASSERT_TRUE(model_a::LoadChild(file.path, p));
    EXPECT_EQ(p.GetZoneCalculation().GetCalculationType(), CZoneCalculation::typePerZone);
    ASSERT_EQ(p.GetAlarmParametersCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(p.GetAlarmParameters(i)->GetZone(), -1);
        EXPECT_EQ(p.GetAlarmParameters(i)->GetSecondValue(), 0);
    }
    EXPECT_EQ(p.GetName(), CString("n"));
    EXPECT_EQ(p.GetSecondValueAlarms(), 1);
}

TEST(AnalysisParametersOldRecords, SchemaSevenTakesConditionsOnlyForConditionKindOne)
{
    OldFile file;
    std::unique_ptr<CTimeAtConditionalParameters> conditions(MakeConditions(150.0, 200.0));
    std::unique_ptr<CTimeAtConditionalParameters> unused(MakeConditions(1.0, 2.0));
    file.Write(RecordWithTwoRules(7).bytes,
               {{"AlarmParamsExtra", ArchiveBytes()
                                         .Class("CAlarmParametersExtra", 2)
                                         .I32(1).I32(4)            // shorter than the rule list
                                         .I32(2).I32(1).I32(1)
                                         .I32(2).I32(2).I32(1)     // kind 2 reads nothing
                                         .bytes},
                {"ConditionalParams\\ConditionalParam0\\ClassData", ToBytes(*conditions)},
                {"ConditionalParams\\ConditionalParam1\\ClassData", ToBytes(*unused)}});
    CAnalysisParameters p;
    ASSERT_TRUE(model_a::LoadChild(file.path, p));
    ASSERT_EQ(p.GetAlarmParametersCount(), 2);
    EXPECT_EQ(p.GetAlarmParameters(0)->GetZone(), 4);
    EXPECT_EQ(p.GetAlarmParameters(1)->GetZone(), -1);
    EXPECT_EQ(p.GetAlarmParameters(0)->GetSecondValue(), 1);
    EXPECT_EQ(p.GetAlarmParameters(0)->GetConditionalParameters(), nullptr);
    ASSERT_NE(p.GetAlarmParameters(1)->GetConditionalParameters(), nullptr);
    EXPECT_TRUE(p.GetAlarmParameters(1)->GetConditionalParameters()->IsEqual(conditions.get()));
    EXPECT_EQ(p.GetSecondValueAlarms(), 0);   // schema 7 has no such item
}

TEST(AnalysisParametersOldRecords, ExtraRecordOfSchemaOneHasNoConditionKinds)
{
    CAlarmParametersExtra extra;
    ASSERT_TRUE(FromBytes(ArchiveBytes()
                              .Class("CAlarmParametersExtra", 1)
                              .I32(2).I32(3).I32(5)
                              .I32(1).I32(1)
                              .bytes,
                          extra));
    EXPECT_EQ(extra.GetZone(0), 3);
    EXPECT_EQ(extra.GetZone(1), 5);
    EXPECT_EQ(extra.GetZone(2), -1);
    EXPECT_EQ(extra.GetZone(-1), -1);
    EXPECT_EQ(extra.GetConditional(0), 1);
    EXPECT_EQ(extra.GetConditional(1), 0);
    EXPECT_EQ(extra.GetConditionCountSize(), 0);
    EXPECT_EQ(extra.GetConditionCount(0), 0);
}

TEST(AnalysisParametersOldRecords, DamagedRecordsAreRefusedAndKeepWhatWasRead)
{
    CAnalysisParameters p;
    Bytes cut = RecordWithTwoRules(8).bytes;
    cut.resize(cut.size() - 12);   // into the second rule
    EXPECT_FALSE(FromBytes(cut, p));
    EXPECT_EQ(p.GetInstance(), 7);
    ASSERT_EQ(p.GetAlarmParametersCount(), 1);
    EXPECT_EQ(p.GetAlarmParameters(0)->GetAlarmType(), 1);

    CAnalysisParameters q;
    EXPECT_FALSE(FromBytes(ArchiveBytes().Class("CAnalysisParameters", 4).I32(0).I32(0).I32(0).I32(0).I32(-1).bytes, q));
    EXPECT_FALSE(FromBytes(ArchiveBytes().Class("CAnalysisParameters", 9).I32(0).I32(0).bytes, q));
}

// --- copies and comparison ---------------------------------------------------------

CAnalysisParameters* MakeFull()
{
    auto* p = new CAnalysisParameters;
    p->SetType(3);
    p->SetInstance(3);
    p->SetName("Name");
    p->SetDescription("Text");
    p->SetNameFlag(1);
    p->SetSecondValueAlarms(1);
    p->GetZoneCalculation().SetCalculationType(CZoneCalculation::typeRanges);
    AddThreeRules(*p);
    p->GetAlarmParameters(0)->SetConditionalParameters(MakeConditions(1.0, 2.0));
    return p;
}

TEST(AnalysisParametersCopy, DeepCopiesThatCompareEqual)
{
    std::unique_ptr<CAnalysisParameters> source(MakeFull());
    source->SetLegacyLimitMask(3);
    source->SetFilePath("/recipes/full.vnv");

    CAnalysisParameters constructed(*source);
    CAnalysisParameters copied;
    copied.AddAlarmParameters(new CAlarmParametersDouble(64));
    copied.CopyFrom(source.get());
    CAnalysisParameters target;
    source->CopyTo(&target);

    for (CAnalysisParameters* copy : {&constructed, &copied, &target}) {
        EXPECT_TRUE(copy->IsEqual(source.get()));
        EXPECT_FALSE(copy->IsDifferent(source.get()));
        EXPECT_EQ(copy->GetNameFlag(), 1);
        EXPECT_EQ(copy->GetLegacyLimitMask(), 3u);
        EXPECT_EQ(copy->GetFilePath(), CString("/recipes/full.vnv"));
        ASSERT_EQ(copy->GetAlarmParametersCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NE(copy->GetAlarmParameters(i), source->GetAlarmParameters(i));
            EXPECT_EQ(copy->GetAlarmParameters(i)->GetRuntimeClass(),
                      source->GetAlarmParameters(i)->GetRuntimeClass());
        }
    }
    source.reset();
    ASSERT_NE(constructed.GetAlarmParameters(0)->GetConditionalParameters(), nullptr);
    EXPECT_EQ(constructed.GetAlarmParameters(0)->GetConditionalParameters()->GetTime(1).GetMilliseconds(), 30000);
}

TEST(AnalysisParametersCopy, CopyingIntoItselfLosesNothing)
{
    std::unique_ptr<CAnalysisParameters> p(MakeFull());
    p->CopyFrom(p.get());
    p->CopyTo(p.get());
    p->CopyAlarmParametersTo(p.get(), TRUE);
    p->CopyFrom(nullptr);
    p->CopyTo(nullptr);
    EXPECT_EQ(p->GetAlarmParametersCount(), 3);
    EXPECT_EQ(p->Clone(), nullptr);   // only the kinds make copies of themselves
}

TEST(AnalysisParametersCopy, CopyRulesAppendingOrReplacing)
{
    std::unique_ptr<CAnalysisParameters> p(MakeFull());
    CAnalysisParameters target;
    target.AddAlarmParameters(new CAlarmParametersDouble(64));
    p->CopyAlarmParametersTo(&target, FALSE);
    ASSERT_EQ(target.GetAlarmParametersCount(), 4);
    EXPECT_EQ(target.GetAlarmParameters(0)->GetAlarmType(), 64);
    p->CopyAlarmParametersTo(&target, TRUE);
    EXPECT_EQ(target.GetAlarmParametersCount(), 3);
}

TEST(AnalysisParametersCopy, EachComparedFieldTakesPart)
{
    const std::vector<std::pair<const char*, std::function<void(CAnalysisParameters&)>>> changes = {
        {"type", [](CAnalysisParameters& p) { p.SetType(4); }},
        {"instance", [](CAnalysisParameters& p) { p.SetInstance(0); }},
        {"name", [](CAnalysisParameters& p) { p.SetName("name"); }},
        {"description", [](CAnalysisParameters& p) { p.SetDescription("Text "); }},
        {"name flag", [](CAnalysisParameters& p) { p.SetNameFlag(0); }},
        {"zone calculation", [](CAnalysisParameters& p) { p.GetZoneCalculation().SetRange(0, 1, 0); }},
        {"second-value alarms", [](CAnalysisParameters& p) { p.SetSecondValueAlarms(0); }},
        {"password", [](CAnalysisParameters& p) { p.SetPassword("secret"); }},
        {"rule count", [](CAnalysisParameters& p) { p.DeleteAlarmParametersAt(2); }},
        {"rule field", [](CAnalysisParameters& p) { p.GetAlarmParameters(1)->SetZone(1); }},
        {"rule conditions", [](CAnalysisParameters& p) { p.GetAlarmParameters(0)->SetConditionalParameters(nullptr); }},
        {"rule kind", [](CAnalysisParameters& p) {
             // a time rule with the fields of the number rule it replaces
             auto* time = new CAlarmParametersTime(2);
             time->GetProbes()->AddProbe(3);
             p.DeleteAlarmParametersAt(2);
             p.AddAlarmParameters(time);
         }},
    };
    std::unique_ptr<CAnalysisParameters> base(MakeFull());
    for (const auto& [what, change] : changes) {
        std::unique_ptr<CAnalysisParameters> other(MakeFull());
        change(*other);
        EXPECT_TRUE(base->IsDifferent(other.get())) << what;
        EXPECT_TRUE(other->IsDifferent(base.get())) << what;
    }
    std::unique_ptr<CAnalysisParameters> masks(MakeFull());
    masks->SetLegacyLimitMask(1);
    masks->SetLegacySecondMask(2);
    // Where a set was last read from or written to is no part of it.
    masks->SetFilePath("/recipes/elsewhere.vnv");
    EXPECT_TRUE(base->IsEqual(masks.get()));
    EXPECT_FALSE(base->IsEqual(nullptr));
}

TEST(AnalysisParametersCopy, ZoneCalculationTakesTypeAndFirstPair)
{
    CAnalysisParameters p;
    p.GetZoneCalculation().AddRange(8, 9);
    CZoneCalculation given;
    given.SetCalculationType(CZoneCalculation::typeRanges);
    given.SetRange(2, 4, 0);
    given.AddRange(5, 7);
    p.SetZoneCalculation(&given);
    EXPECT_EQ(p.GetZoneCalculation().GetCalculationType(), CZoneCalculation::typeRanges);
    int first = 0, last = 0;
    p.GetZoneCalculation().GetRange(first, last, 0);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 4);
    p.GetZoneCalculation().GetRange(first, last, 1);
    EXPECT_EQ(first, 8);   // only the first pair is taken
    p.SetZoneCalculation(nullptr);
    EXPECT_EQ(p.GetZoneCalculation().GetCalculationType(), CZoneCalculation::typeRanges);
}

// --- rule list -------------------------------------------------------------------------

TEST(AnalysisParametersList, DefaultsOfTheBase)
{
    CAnalysisParameters p;
    EXPECT_EQ(p.GetType(), 99);
    EXPECT_EQ(p.GetInstance(), 0);
    EXPECT_FALSE(p.HasName());
    EXPECT_FALSE(p.HasAlarms());
    EXPECT_EQ(p.GetZoneCalculation().GetCalculationType(), CZoneCalculation::typeWholeRun);
    EXPECT_EQ(p.GetZoneCalculation().GetRangeCount(), 1);
}

TEST(AnalysisParametersList, IndexPastTheEndIsNeutralAndNegativeIsRefused)
{
    std::unique_ptr<CAnalysisParameters> p(MakeFull());
    EXPECT_EQ(p->GetAlarmParameters(3), nullptr);
    EXPECT_FALSE(p->DeleteAlarmParametersAt(3));
    EXPECT_EQ(p->GetAlarmParametersCount(), 3);
    EXPECT_TRUE(ThrowsInvalidArg([&] { p->GetAlarmParameters(-1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { p->DeleteAlarmParametersAt(-1); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { p->RemoveAlarmProbeAt(-1); }));
    EXPECT_EQ(p->FindAlarmParameters(128), nullptr);
    EXPECT_EQ(p->FindAlarmParametersIndex(128), -1);
}

TEST(AnalysisParametersList, FindAndDeleteById)
{
    CAnalysisParameters p;
    p.AddAlarmParameters(new CAlarmParametersTime(1, CMilliseconds(), 0, 2));
    p.AddAlarmParameters(new CAlarmParametersTime(2, CMilliseconds(), 0, 3));
    p.AddAlarmParameters(new CAlarmParametersTime(1, CMilliseconds(), 0, -1));
    p.AddAlarmParameters(new CAlarmParametersTime(1, CMilliseconds(), 0, 5));
    EXPECT_EQ(p.FindAlarmParametersIndex(2), 1);
    EXPECT_EQ(p.FindAlarmParameters(1), p.GetAlarmParameters(0));
    EXPECT_EQ(p.FindAlarmParametersForLevel(1, 2), p.GetAlarmParameters(0));
    EXPECT_EQ(p.FindAlarmParametersForLevel(1, 5), p.GetAlarmParameters(2));   // level -1 comes first
    EXPECT_EQ(p.FindAlarmParametersForLevel(2, 9), nullptr);
    EXPECT_EQ(p.FindAlarmParametersForLevel(2, 3), p.GetAlarmParameters(1));
    p.DeleteAlarmParametersById(1);
    ASSERT_EQ(p.GetAlarmParametersCount(), 1);
    EXPECT_EQ(p.GetAlarmParameters(0)->GetAlarmType(), 2);
    p.ResetAlarmParameters(0);   // the base has no default rules
    EXPECT_FALSE(p.HasAlarms());
}

TEST(AnalysisParametersList, ActiveSwitchesAndSecondValues)
{
    std::unique_ptr<CAnalysisParameters> p(MakeFull());
    EXPECT_TRUE(p->HasActiveAlarmParameters());   // rule 0 is on
    EXPECT_FALSE(p->HasActiveSecondValueAlarms());
    p->GetAlarmParameters(2)->SetSecondValue(1);
    EXPECT_FALSE(p->HasActiveSecondValueAlarms());   // rule 2 is off
    p->GetAlarmParameters(0)->SetSecondValue(1);
    EXPECT_TRUE(p->HasActiveSecondValueAlarms());
    p->SetSecondValueAlarms(0);
    EXPECT_FALSE(p->HasActiveSecondValueAlarms());
    p->SetSecondValueAlarms(1);

    int enabled2 = -5, enabled1 = -5;
    p->GetAlarmEnables(enabled2, enabled1);
    EXPECT_EQ(enabled2, 0);
    EXPECT_EQ(enabled1, 1);
    CAnalysisParameters none;
    none.AddAlarmParameters(new CAlarmParametersTime(4, CMilliseconds(), 1));
    none.AddAlarmParameters(new CAlarmParametersDouble(1, 0.0, 1));
    none.AddAlarmParameters(new CAlarmParametersDouble(1, 0.0, 0));   // the last one counts
    enabled2 = enabled1 = -5;
    none.GetAlarmEnables(enabled2, enabled1);
    EXPECT_EQ(enabled2, -5);
    EXPECT_EQ(enabled1, 0);

    p->GetAlarmParameters(2)->SetEnabled(1);
    p->ClearActive(1);
    EXPECT_FALSE(p->GetAlarmParameters(0)->IsEnabled());
    EXPECT_TRUE(p->GetAlarmParameters(2)->IsEnabled());
    p->ClearAllActive();
    EXPECT_FALSE(p->HasActiveAlarmParameters());
}

TEST(AnalysisParametersList, RemovingAProbePositionFromEveryRule)
{
    CAnalysisParameters p;
    auto* a = new CAlarmParametersDouble(1);
    a->GetProbes()->SelectFirst(3);
    auto* b = new CAlarmParametersDouble(2);
    b->GetProbes()->AddProbe(7);
    p.AddAlarmParameters(a);
    p.AddAlarmParameters(b);
    p.RemoveAlarmProbeAt(1);
    EXPECT_EQ(a->GetProbes()->GetProbes(), (std::vector<int>{0, 2}));
    EXPECT_EQ(b->GetProbes()->GetProbes(), std::vector<int>{7});
}

}  // namespace

}  // namespace analysis_parameters_test
