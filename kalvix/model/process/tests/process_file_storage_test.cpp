// Process files and the recipes they carry: every recipe kind saved in a
// process file and read back gives the same file, older stored forms, load
// masks, refused counts and the zone windows of a stored process.
#include "kalvix/testing/model_a_fixture.h"
#include "kalvix/testing/model_b_fixture.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/documents/creation_hooks.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/recipes/solar_recipe.h"
#include "kalvix/model/process/temperature_limits.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

namespace process_file_storage_test {

namespace {

using model_a::ArchiveBytes;
using model_a::Bytes;
using model_a::ScratchDir;

CMillimeters Mm(double v)
{
    return CMillimeters(v, kLengthMillimeters);
}

CDegreesC C(double v)
{
    return CDegreesC(v, kUnitCelsius);
}

// The first stream that differs between two dumped files, empty when none.
std::string FirstDifference(const std::map<std::string, Bytes>& a, const std::map<std::string, Bytes>& b)
{
    // The maps are walked in name order, so the result is the first mismatch by name, not by
    // position in the file. This pass finds streams absent from b and streams whose bytes differ.
    for (const auto& [name, bytes] : a) {
        const auto it = b.find(name);
        if (it == b.end())
            return name + " only in the first";
        if (it->second != bytes)
            return name + " differs";
    }
    // Shared names were already compared above, so this pass looks just for names that a lacks.
    for (const auto& entry : b)
        if (!a.count(entry.first))
            return entry.first + " only in the second";
    return {};
}

// Makes the program's recipes of one kind while a test runs.
class KindHook
{
public:
    // The creator is program-wide state, so the hook must be alive before a process file creates
    // or loads its recipe.
    explicit KindHook(std::function<CRecipe*()> make)
    {
        struct Creator : CRecipeCreator {
            std::function<CRecipe*()> make;
            CRecipe* CreateRecipe() override { return make(); }
        };
        auto* creator = new Creator;
        creator->make = std::move(make);
        SetRecipeCreator(creator);
    }
    // The destructor sets the creator to null and does not restore an earlier one. Two hooks must
    // therefore not overlap: when the inner one ended, the outer one would have lost its creator
    // too.
    ~KindHook() { SetRecipeCreator(nullptr); }
};

COven OvenOfLengths(std::initializer_list<double> lengths)
{
    // Two zones more than the lengths are created: zone 0 for the entry and the last one for the
    // exit, both left as CreateZones made them. The inner zones start at index 1 and lie end to
    // end. {500, 1000} gives four zones, with zone 1 at 0 mm and zone 2 at 500 mm.
    COven oven;
    oven.CreateZones(static_cast<int>(lengths.size()) + 2);
    double at = 0.0;
    int i = 1;
    for (double l : lengths) {
        oven.GetZone(i)->SetStartPosition(Mm(at));
        oven.GetZone(i)->SetLength(Mm(l));
        at += l;
        ++i;
    }
    return oven;
}

// A recipe with something in every part the base record stores.
void FillRecipe(CRecipe& r)
{
    r.SetName("Lead-free 7");
    r.SetFamily("SAC");
    r.SetComments("two passes");
    r.SetRecipeType(3);
    r.SetIndexTime(CMilliseconds(45000));
    r.AddMemo(CMemo("check conveyor", CMilliseconds(1000), 150.0, CMilliseconds(2000), 160.0, 1));
    r.GetLineSpeed().SetFirstSpeed(0.015);
    // The settings for four zones go in first, because the next line sets the temperatures of zone
    // 1 in them.
    r.SetOvenSettings(COvenSettings(4));
    r.GetOvenSettings().SetZoneTemperatures(1, C(180.0), C(185.0));
    r.SetPredictionZoneFlag(2, 1);
    r.m_dValueRangeHigh = 300.0;
    // The three analysis entries take indexes 0 to 2. The tests below count on that number, both
    // for the loaded count of 3 and for the place of the food recipe's own record,
    // AnalysisParameter3.
    auto* maxMin = new CMaximumMinimumAnalysisParameters(0);
    maxMin->SetName("peaks");
    r.AddAnalysisParameters(maxMin);
    r.AddAnalysisParameters(new CSlopeAnalysisParameters);
    r.AddAnalysisParameters(new CAreaUnderCurveAnalysisParameters);
}

// One row of the round-trip test. make serves twice, for the recipe that is saved and for the one
// the loader creates, while fill runs after FillRecipe and can rely on the base part being set.
struct KindCase {
    const char* name;
    std::function<CRecipe*()> make;
    std::function<void(CRecipe&)> fill;   // the kind's own members
};

std::vector<KindCase> Kinds()
{
    return {
        {"plain", [] { return new CRecipe; }, [](CRecipe&) {}},
        {"oven", [] { return new COvenRecipe; }, [](CRecipe&) {}},
        {"solar", [] { return new CSolarRecipe; }, [](CRecipe&) {}},
        {"reflow", [] { return new CReflowRecipe; },
         [](CRecipe& r) {
             // The cast to a reference throws std::bad_cast if the recipe is not of the expected
             // kind, so a hook that was not used fails the test here.
             auto& reflow = dynamic_cast<CReflowRecipe&>(r);
             // Both zones are locals that end with this lambda, while the recipe is saved later.
             // The test thus depends on AddProfileZone not keeping the pointers.
             CProfileZone soak("soak", 1, 2, 1);
             reflow.AddProfileZone(&soak);
             CProfileZone peak("peak", 3, 3, 0);
             reflow.AddProfileZone(&peak);
             reflow.SetReflowTemperature(C(217.0));
             reflow.SetLimitTemperature5(C(7.5));
         }},
        {"kiln", [] { return new CKilnRecipe; },
         [](CRecipe& r) {
             auto& kiln = dynamic_cast<CKilnRecipe&>(r);
             kiln.SetCarPositions(12);
             kiln.SetCarLength(Mm(1250.0));
         }},
        {"furnace", [] { return new CFurnaceRecipe; },
         [](CRecipe& r) {
             auto& furnace = dynamic_cast<CFurnaceRecipe&>(r);
             // A failure here leaves just the lambda. The round trip then continues with a recipe
             // whose own settings were not filled, but the test is already marked as failed.
             ASSERT_NE(furnace.GetMaximumMinimumParameters(), nullptr);
             furnace.GetMaximumMinimumParameters()->SetName("furnace peaks");
             furnace.GetTemperatureLimits()->SetUpperFail(1100.0);
             furnace.GetTimeLimits()->SetUpperFail(CMilliseconds(600000));
         }},
        {"food", [] { return new CFoodRecipe; },
         [](CRecipe& r) {
             auto& food = dynamic_cast<CFoodRecipe&>(r);
             ASSERT_NE(food.GetRiseFallParameters(), nullptr);
             food.GetRiseFallParameters()->SetName("chill");
         }},
    };
}

TEST(ProcessFileStorage, EveryRecipeKindReadsBackAsItselfAndSavesTheSameFile)
{
    ScratchDir dir;
    for (const KindCase& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        // The hook lives for the whole pass, so CreateDefaultParts and LoadProcessFile below both
        // get a recipe of this kind.
        KindHook hook(kind.make);
        CProcessFile original;
        original.CreateDefaultParts();
        original.SetProcessName("Line 3");
        original.SetNotes("night shift");
        original.GetOven()->SetManufacturer("Furnax");
        original.GetProduct()->SetProductName("board A");
        FillRecipe(*original.GetRecipe());
        kind.fill(*original.GetRecipe());

        const std::string first = dir.File(std::string(kind.name) + "1.pro");
        const std::string second = dir.File(std::string(kind.name) + "2.pro");
        ASSERT_EQ(SaveProcessFile(&original, first.c_str()), 1);

        CProcessFile loaded;
        ASSERT_EQ(LoadProcessFile(&loaded, first.c_str(), 0, 0), 1);
        ASSERT_NE(loaded.GetRecipe(), nullptr);
        // typeid on the dereferenced pointers compares the exact dynamic types. A dynamic_cast
        // would also accept a class derived from the expected one.
        EXPECT_EQ(typeid(*loaded.GetRecipe()), typeid(*original.GetRecipe()));
        EXPECT_EQ(loaded.GetRecipe()->IsKindConverted(), 0);
        EXPECT_TRUE(loaded.GetRecipe()->IsEqual(*original.GetRecipe()));
        EXPECT_TRUE(loaded.IsEqual(original));

        // Saving the loaded file again and comparing the streams byte by byte also covers stored
        // values that IsEqual does not look at, such as a field the reader drops or replaces by a
        // default.
        ASSERT_EQ(SaveProcessFile(&loaded, second.c_str()), 1);
        const auto before = model_a::DumpFile(first);
        const auto after = model_a::DumpFile(second);
        EXPECT_EQ(FirstDifference(before, after), "");
        if (std::string(kind.name) == "food") {
            // The food recipe's own rise/fall settings follow the three base entries.
            EXPECT_EQ(before.count("ProcessFile\\Recipe\\AnalysisParameters\\AnalysisParameter3\\ClassData"), 1u);
            // The trailing backslash names the storage itself rather than a stream in it. Its
            // absence shows that the food settings were written once, as entry 3, and no further
            // entry followed.
            EXPECT_EQ(before.count("ProcessFile\\Recipe\\AnalysisParameters\\AnalysisParameter4\\"), 0u);
            auto* food = dynamic_cast<CFoodRecipe*>(loaded.GetRecipe());
            ASSERT_NE(food, nullptr);
            EXPECT_EQ(food->GetRiseFallParameters()->GetName(), CString("chill"));
            EXPECT_EQ(food->GetRiseFallParameters()->GetInstance(), CFoodRecipe::kRiseFallInstance);
            // Four analysis records are stored but the count is 3: the food recipe's own settings
            // are reached through GetRiseFallParameters and are not part of the general list.
            EXPECT_EQ(food->GetAnalysisParametersCount(), 3);
        }
    }
}

TEST(ProcessFileStorage, ARecipeOfAnotherKindKeepsTheKindTheProgramWants)
{
    ScratchDir dir;
    const std::string path = dir.File("furnace.pro");
    {
        // This hook ends with the block, before the oven hook below is set. In the other order its
        // destructor would clear the creator that the load needs.
        KindHook hook([] { return new CFurnaceRecipe; });
        CProcessFile original;
        original.CreateDefaultParts();
        FillRecipe(*original.GetRecipe());
        ASSERT_EQ(SaveProcessFile(&original, path.c_str()), 1);
    }
    KindHook hook([] { return new COvenRecipe; });
    CProcessFile loaded;
    // A stored furnace recipe is no load error for a program that wants oven recipes. The result
    // has the wanted class and keeps the base record, here the name and the three analysis
    // entries.
    ASSERT_EQ(LoadProcessFile(&loaded, path.c_str(), 0, 0), 1);
    ASSERT_NE(dynamic_cast<COvenRecipe*>(loaded.GetRecipe()), nullptr);
    EXPECT_EQ(loaded.GetRecipe()->GetName(), CString("Lead-free 7"));
    EXPECT_EQ(loaded.GetRecipe()->GetAnalysisParametersCount(), 3);

    // Read straight into an oven recipe, the furnace part is noticed.
    CStructuredStorage root(path.c_str(), CStructuredStorage::modeRead);
    // SaveProcessFile puts the record under "ProcessFile", so the recipe is one level further
    // down. Opening the storages by hand hands the reader a COvenRecipe directly, without going
    // through a process file.
    CStructuredStorage process("ProcessFile", &root);
    COvenRecipe direct;
    ASSERT_EQ(process.SerializeChildObject("Recipe", &direct), 1);
    EXPECT_EQ(direct.IsKindConverted(), 1);
    EXPECT_EQ(direct.GetName(), CString("Lead-free 7"));
}

// ---------------------------------------------------------------------------
// Older stored forms

// The base record of a recipe as the program writes it (no sub-records).
Bytes BaseRecipeBytes(CRecipe& recipe)
{
    return model_b::ToBytes(static_cast<CRecipe&>(recipe));
}

// A recipe kind stores its part directly behind the base record. The tests below use this to put a
// hand-laid older kind part after a base record written by the program.
Bytes Join(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Writes the bytes as "Record\ClassData" and lets fill add beside it.
void WriteRecord(const std::string& path, const Bytes& bytes,
                 const std::function<void(CStructuredStorage& record)>& fill = {})
{
    CStructuredStorage root(path.c_str(), CStructuredStorage::modeCreate);
    {
        // The inner block destroys the record storage before the root is closed.
        CStructuredStorage record("Record", &root);
        ASSERT_TRUE(model_a::WriteStream(record, "ClassData", bytes));
        // An empty std::function converts to false, so callers without sub-records can leave fill
        // out.
        if (fill)
            fill(record);
    }
    ASSERT_NE(root.Close(), 0);
}

// Rows 2 to 19 of a recipe record with no memos, analyses or curves.
ArchiveBytes RecipeHead(int schema)
{
    ArchiveBytes b;
    // The fields have no names or markers, so a reader finds each one by its order and size alone.
    // A row added or left out here shifts everything that follows.
    b.Class("CRecipe", schema).Str("comments").Str("old name").Str("family").I64(0).I32(0).I32(0).I32(0).F64(0).F64(0);
    b.I32(0).I32(0).I32(0).I32(0);   // memos, analyses, tolerance and ideal curves
    // This row exists from schema 7 on. A schema 1 head is one 32-bit value shorter, and a reader
    // that took the row regardless would start the oven file text four bytes late.
    if (schema >= 7)
        b.I32(0);   // no target profile
    b.I32(0).Str("oven.ovn");
    return b;
}

TEST(RecipeOldForms, Schema8TakesTypeZeroAndTheDefaultIndexTime)
{
    ScratchDir dir;
    ArchiveBytes b = RecipeHead(8);
    // The rows after the oven file, in stored order. The checks below pick out the file path and
    // the last two numbers, 2 for the prediction selection and 1 for the tolerance alarm curve.
    // They come out right only if the rows before them were read with the right sizes.
    b.I32(0).I32(0).Str("").Str("C:\\recipes\\old.rcp").I32(4).F64(55.5).I32(2).I32(1);
    WriteRecord(dir.File("r8"), b.bytes);
    CRecipe r;
    // Both values are set to something other than the expected result, which shows that loading
    // overwrites them: type 12 becomes 0 and 5000 ms becomes 30000 ms, although schema 8 stores
    // neither.
    r.SetRecipeType(12);
    r.SetIndexTime(CMilliseconds(5000));
    ASSERT_TRUE(model_a::LoadChild(dir.File("r8"), r));
    EXPECT_EQ(r.GetName(), CString("old name"));
    EXPECT_EQ(r.GetRecipeType(), 0);
    EXPECT_EQ(r.GetIndexTime().GetMilliseconds(), 30000);
    EXPECT_EQ(r.GetFilePath(), CString("C:\\recipes\\old.rcp"));
    EXPECT_EQ(r.GetPredictionSelection(), 2);
    EXPECT_EQ(r.GetToleranceAlarmCurve(), 1);
}

TEST(RecipeOldForms, StoredTypeAndIndexTimeOutsideTheirRangeAreCorrected)
{
    CRecipe stored;
    // The two values are corrected in different ways. Type 17 falls back to 0, while an index time
    // of 500 ms is raised to 1000 ms.
    stored.SetRecipeType(17);
    stored.SetIndexTime(CMilliseconds(500));
    CRecipe loaded;
    ASSERT_TRUE(model_b::FromBytes(BaseRecipeBytes(stored), loaded));
    EXPECT_EQ(loaded.GetRecipeType(), 0);
    EXPECT_EQ(loaded.GetIndexTime().GetMilliseconds(), 1000);
}

TEST(RecipeOldForms, Schema1StopsAfterTheOvenFileAndTheKindPartStillReads)
{
    // A schema 1 record has no curve selections and nothing after the oven
    // file: the kiln part right after it must be read from the right place.
    ScratchDir dir;
    ArchiveBytes b = RecipeHead(1);
    // The kiln part starts directly after the oven file text. Had the base reader looked for the
    // later rows, it would have consumed the 9 and the 800.0 that belong to the car positions and
    // the car length.
    b.Class("CKilnRecipe", 2).I32(9).F64(800.0);
    WriteRecord(dir.File("r1"), b.bytes);
    CKilnRecipe r;
    // These two values must survive the load, since a schema 1 record ends before the rows that
    // would set them. Compare schema 8, where the recipe type is reset to 0.
    r.SetFilePath("kept.rcx");
    r.SetRecipeType(10);
    ASSERT_TRUE(model_a::LoadChild(dir.File("r1"), r));
    EXPECT_EQ(r.GetOvenFile(), CString("oven.ovn"));
    EXPECT_EQ(r.GetFilePath(), CString("kept.rcx"));
    EXPECT_EQ(r.GetRecipeType(), 10);
    EXPECT_EQ(r.GetCarPositions(), 9);
    EXPECT_DOUBLE_EQ(r.GetCarLength().GetMillimeters(), 800.0);
}

TEST(RecipeOldForms, AMissingMemoStaysANewMemoInsteadOfItsNeighbour)
{
    ScratchDir dir;
    ArchiveBytes b;
    // The row is written out here because RecipeHead fixes the memo count at 0, and this record
    // has to announce two memos.
    b.Class("CRecipe", 1).Str("").Str("").Str("").I64(0).I32(0).I32(0).I32(0).F64(0).F64(0);
    b.I32(2).I32(0).I32(0).I32(0).I32(0).Str("");   // two memos, only the second stored
    WriteRecord(dir.File("memos"), b.bytes, [](CStructuredStorage& record) {
        CStructuredStorage memos("Memos", &record);
        CMemo second("second", CMilliseconds(5), 1.0, CMilliseconds(6), 2.0, 1);
        // The stream name carries the memo's index, so Memo1 belongs at index 1. No Memo0 is
        // written, although the count covers it.
        ASSERT_EQ(memos.SerializeStream("Memo1", &second), 1);
    });
    CRecipe r;
    ASSERT_TRUE(model_a::LoadChild(dir.File("memos"), r));
    ASSERT_EQ(r.GetMemoCount(), 2);
    // Index 0 must equal a default memo and index 1 must not. Had the reader closed the gap, the
    // stored memo would sit at index 0.
    EXPECT_TRUE(*r.GetMemo(0) == CMemo());
    EXPECT_FALSE(*r.GetMemo(1) == CMemo());
}

TEST(RecipeOldForms, ReflowSchema3TakesTheOlderDefaults)
{
    CRecipe base;
    ArchiveBytes kind;
    // The leading 0 is the profile zone count. Then come 120 for the reflow value, 190 for the
    // temperature, 250 for the length, and as last value 170, which is read back as limit
    // temperature 3.
    kind.Class("CReflowRecipe", 3).I32(0).I32(120).F64(190.0).F64(250.0).F64(110.0).F64(170.0);
    CReflowRecipe r;
    // Schema 3 has no values for the later limits, so loading must set them itself. The flag and
    // the 30 degrees set here have to be gone afterwards, and limits 4 and 5 must come out as 50
    // and 5.
    r.m_bLimitTemperature1Used = 1;
    r.m_limitTemperature1 = C(30.0);
    ASSERT_TRUE(model_b::FromBytes(Join(BaseRecipeBytes(base), kind.bytes), r));
    EXPECT_EQ(r.GetReflowValue(), 120);
    EXPECT_DOUBLE_EQ(r.GetReflowTemperature().GetCelsius(), 190.0);
    EXPECT_DOUBLE_EQ(r.GetReflowLength().GetMillimeters(), 250.0);
    EXPECT_DOUBLE_EQ(r.GetLimitTemperature3().GetCelsius(), 170.0);
    EXPECT_EQ(r.m_bLimitTemperature1Used, 0);
    EXPECT_DOUBLE_EQ(r.m_limitTemperature1.GetCelsius(), 0.0);
    EXPECT_DOUBLE_EQ(r.GetLimitTemperature4().GetCelsius(), 50.0);
    EXPECT_DOUBLE_EQ(r.GetLimitTemperature5().GetCelsius(), 5.0);
    EXPECT_EQ(r.IsKindConverted(), 0);
}

TEST(RecipeOldForms, EarlierReflowClassReadsItsLogicalZones)
{
    ScratchDir dir;
    CRecipe base;
    base.SetName("marquon");
    ArchiveBytes kind;
    // The class name differs from CReflowRecipe, but the values are taken over into the reflow
    // recipe. The leading 2 is the number of zone records, which lie in LogicalZones beside the
    // stream.
    kind.Class("CMarquonRecipe", 1).I32(2).I32(100).F64(200.0).F64(300.0).F64(120.0).F64(160.0).I32(0).F64(0.0)
        .F64(50.0).F64(5.0);
    const std::string path = dir.File("marquon.pro");
    // As the recipe of a process file, so the loader's kind test is covered too.
    ArchiveBytes process;
    // Of the three numbers after the texts, the third announces the recipe. The other two are 0,
    // so no storage for another part has to be written.
    process.Class("CProcessFile", 6).Str("").Str("").Str("").I32(0).I32(0).I32(1).Str("").Str("").Str("").Str("");
    WriteRecord(path, process.bytes, [&](CStructuredStorage& record) {
        CStructuredStorage recipe("Recipe", &record);
        ASSERT_TRUE(model_a::WriteStream(recipe, "ClassData", Join(BaseRecipeBytes(base), kind.bytes)));
        CStructuredStorage zones("LogicalZones", &recipe);
        CProfileZone a("preheat", 1, 2, 1);
        CProfileZone b("reflow", 3, 4, 0);
        ASSERT_EQ(zones.SerializeStream("LogicalZoneNumber0", &a), 1);
        ASSERT_EQ(zones.SerializeStream("LogicalZoneNumber1", &b), 1);
    });

    KindHook hook([] { return new CReflowRecipe; });
    CProcessFile loaded;
    ASSERT_TRUE(model_a::LoadChild(path, loaded));
    auto* reflow = dynamic_cast<CReflowRecipe*>(loaded.GetRecipe());
    ASSERT_NE(reflow, nullptr);
    EXPECT_EQ(reflow->GetName(), CString("marquon"));
    // The zones and temperatures are read in full, yet the recipe counts as converted because the
    // stored class was another one. The schema 3 record above, stored under the class's own name,
    // gives 0.
    EXPECT_EQ(reflow->IsKindConverted(), 1);
    ASSERT_EQ(reflow->GetProfileZoneCount(), 2);
    EXPECT_EQ(reflow->GetProfileZone(1)->GetName(), CString("reflow"));
    EXPECT_EQ(reflow->GetProfileZone(1)->GetLastZone(), 4);
    EXPECT_DOUBLE_EQ(reflow->GetReflowTemperature().GetCelsius(), 200.0);
    EXPECT_DOUBLE_EQ(reflow->GetLimitTemperature5().GetCelsius(), 5.0);
}

TEST(RecipeOldForms, FurnaceSchema2ReadsItsSettingsUnderTheLongerNames)
{
    ScratchDir dir;
    CRecipe base;
    ArchiveBytes kind;
    // The kind part is just the class name and schema. The settings themselves are in the
    // sub-storage written below.
    kind.Class("CFurnaceRecipe", 2);
    WriteRecord(dir.File("f2"), Join(BaseRecipeBytes(base), kind.bytes), [](CStructuredStorage& record) {
        CStructuredStorage sub("FurnaceRecipeAnalysisParameters", &record);
        CMaximumMinimumAnalysisParameters maxMin(0);
        maxMin.SetName("stored peaks");
        ASSERT_EQ(sub.SerializeChildObject("FurnaceRecipeAnalysisParameter0", &maxMin), 1);
    });
    CFurnaceRecipe r;
    // A marker value: this schema has no limit records, so the limits the recipe already holds
    // must stay as they are.
    r.GetTemperatureLimits()->SetUpperFail(5.0);
    ASSERT_TRUE(model_a::LoadChild(dir.File("f2"), r));
    EXPECT_EQ(r.GetMaximumMinimumParameters()->GetName(), CString("stored peaks"));
    EXPECT_DOUBLE_EQ(r.GetTemperatureLimits()->GetUpperFail(), 5.0) << "no limit records before schema 3";
    EXPECT_EQ(r.IsKindConverted(), 0);
}

TEST(ProcessFileOldForms, Schema1HasOnlyTheTwoTexts)
{
    ScratchDir dir;
    ArchiveBytes b;
    // Two texts and three part flags. With the flags at 0 no recipe is made, and the fields that
    // later schemas added must stay empty.
    b.Class("CProcessFile", 1).Str("ID-1").Str("Plant 2").I32(0).I32(0).I32(0);
    WriteRecord(dir.File("p1"), b.bytes);
    CProcessFile p;
    ASSERT_TRUE(model_a::LoadChild(dir.File("p1"), p));
    EXPECT_EQ(p.GetIdentityText(), CString("ID-1"));
    EXPECT_EQ(p.GetSiteText(), CString("Plant 2"));
    EXPECT_TRUE(p.GetProcessName().IsEmpty());
    EXPECT_TRUE(p.GetPassword().IsEmpty());
    EXPECT_TRUE(p.GetNotes().IsEmpty());
    EXPECT_EQ(p.GetRecipe(), nullptr);
}

TEST(ProcessFileOldForms, Schema3GetsEntryAndExitZoneTemperaturesAndATypedPassword)
{
    ScratchDir dir;
    ArchiveBytes b;
    // The 1 announces the recipe as the one stored part, and the text after it is the password in
    // plain form.
    b.Class("CProcessFile", 3).Str("").Str("").Str("reflow line").I32(0).I32(0).I32(1).Str("Secret");
    WriteRecord(dir.File("p3"), b.bytes, [](CStructuredStorage& record) {
        CRecipe inner;
        inner.SetOvenSettings(COvenSettings(3));
        // The inner zones get 100, 101 and 102 degrees, so that a shift by one place would show.
        // After loading they are zones 1 to 3 of five, and the added zones 0 and 4 have 0 degrees.
        for (int i = 0; i < 3; ++i)
            inner.GetOvenSettings().SetZoneTemperatures(i, C(100.0 + i), C(100.0 + i));
        ASSERT_EQ(record.SerializeChildObject("Recipe", &inner), 1);
    });
    CProcessFile p;
    ASSERT_TRUE(model_a::LoadChild(dir.File("p3"), p));
    ASSERT_NE(p.GetRecipe(), nullptr);
    const COvenSettings& zones = p.GetRecipe()->GetOvenSettings();
    ASSERT_EQ(zones.GetZoneCount(), 5);
    CDegreesC first, second;
    ASSERT_TRUE(zones.GetZoneTemperatures(0, first, second));
    EXPECT_DOUBLE_EQ(first.GetCelsius(), 0.0);
    ASSERT_TRUE(zones.GetZoneTemperatures(1, first, second));
    EXPECT_DOUBLE_EQ(first.GetCelsius(), 100.0);
    ASSERT_TRUE(zones.GetZoneTemperatures(4, first, second));
    EXPECT_DOUBLE_EQ(second.GetCelsius(), 0.0);
    // The comparison respects case: "Secret" is accepted and "secret" is not.
    EXPECT_EQ(p.CheckPassword("Secret"), 1);
    EXPECT_EQ(p.CheckPassword("secret"), 0);

    // Stored again, the password is kept as its hash and still accepted.
    ASSERT_TRUE(model_a::StoreChild(dir.File("p3b"), p));
    CProcessFile again;
    ASSERT_TRUE(model_a::LoadChild(dir.File("p3b"), again));
    EXPECT_NE(again.GetPassword(), CString("Secret"));
    EXPECT_EQ(again.CheckPassword("Secret"), 1);
}

// ---------------------------------------------------------------------------
// Load masks

TEST(LoadMasks, ProcessFileReadsOnlyTheChosenPartsAndStaysAligned)
{
    ScratchDir dir;
    CProcessFile original;
    original.CreateDefaultParts();
    original.GetOven()->SetManufacturer("Furnax");
    original.GetProduct()->SetProductName("board A");
    original.GetRecipe()->SetName("stored recipe");
    // The notes follow the part flags in the stream, which makes them the check that leaving out
    // parts does not disturb the reading position.
    original.SetNotes("after the parts");
    ASSERT_TRUE(model_a::StoreChild(dir.File("mask"), original));

    CProcessFile p;
    // The mask has to be set before the load. Parts outside it are still created but keep their
    // empty state, so callers get a blank oven and product here and not null.
    p.SetLoadMask(CProcessFile::kLoadRecipe);
    ASSERT_TRUE(model_a::LoadChild(dir.File("mask"), p));
    ASSERT_NE(p.GetOven(), nullptr);
    ASSERT_NE(p.GetProduct(), nullptr);
    EXPECT_TRUE(p.GetOven()->GetManufacturer().IsEmpty());
    EXPECT_TRUE(p.GetProduct()->GetProductName().IsEmpty());
    EXPECT_EQ(p.GetRecipe()->GetName(), CString("stored recipe"));
    EXPECT_EQ(p.GetNotes(), CString("after the parts"));
}

TEST(LoadMasks, RecipeWithoutListsStillReadsTheFieldsAfterThem)
{
    ScratchDir dir;
    CReflowRecipe original;
    FillRecipe(original);
    CProfileZone zone("soak", 1, 2, 1);
    original.AddProfileZone(&zone);
    // Replaces the 0.015 that FillRecipe set, so the value checked after loading belongs to this
    // test.
    original.GetLineSpeed().SetFirstSpeed(0.02);
    original.SetFilePath("C:\\r.rcx");
    original.m_dReserved4 = 6.5;
    ASSERT_TRUE(model_a::StoreChild(dir.File("rmask"), original));

    CReflowRecipe r;
    // Neither the lists nor the oven settings are chosen, so they must stay empty. Their stored
    // rows still have to be passed over, since the file path, m_dReserved4 and the profile zones
    // come after them.
    r.SetLoadMask(CRecipe::loadCustomUnits | CRecipe::loadLineSpeed);
    ASSERT_TRUE(model_a::LoadChild(dir.File("rmask"), r));
    EXPECT_DOUBLE_EQ(r.GetLineSpeed().GetSpeed(0), 0.02);
    EXPECT_EQ(r.GetMemoCount(), 0);
    EXPECT_EQ(r.GetOvenSettings().GetZoneCount(), 0);
    EXPECT_EQ(r.FindAnalysisParameters(2, 0), nullptr);
    EXPECT_EQ(r.GetFilePath(), CString("C:\\r.rcx"));
    EXPECT_DOUBLE_EQ(r.m_dReserved4, 6.5);
    EXPECT_EQ(r.GetProfileZoneCount(), 1) << "the kind part follows the whole base record";
}

// ---------------------------------------------------------------------------
// Damaged records

TEST(DamagedRecords, CountsOutsideTheDataAreRefused)
{
    // The base rows are the same in the first three cases and the bad count moves along: -1 as the
    // memo count, then a valid 0 before the analysis count, then two zeros before the curve count.
    // Each record ends at its bad count.
    const struct {
        const char* what;
        std::function<Bytes()> bytes;
    } cases[] = {
        {"negative memo count",
         [] {
             ArchiveBytes b;
             b.Class("CRecipe", 14).Str("").Str("").Str("").I64(0).I32(0).I32(0).I32(0).F64(0).F64(0).I32(-1);
             return b.bytes;
         }},
        {"huge analysis count",
         [] {
             ArchiveBytes b;
             // 0x7FFFFFF0 is 2147483632, a positive number, so a test for negative counts would
             // let it through. It has to be refused because the record cannot hold that many
             // entries.
             b.Class("CRecipe", 14).Str("").Str("").Str("").I64(0).I32(0).I32(0).I32(0).F64(0).F64(0).I32(0)
                 .I32(0x7FFFFFF0);
             return b.bytes;
         }},
        {"negative curve count",
         [] {
             ArchiveBytes b;
             b.Class("CRecipe", 14).Str("").Str("").Str("").I64(0).I32(0).I32(0).I32(0).F64(0).F64(0).I32(0)
                 .I32(0).I32(-3);
             return b.bytes;
         }},
        {"negative profile zone count",
         [] {
             // The base record is a valid one written by the program, so the refusal must come
             // from the -5 in the reflow part behind it.
             CRecipe base;
             ArchiveBytes kind;
             kind.Class("CReflowRecipe", 6).I32(-5);
             return Join(model_b::ToBytes(base), kind.bytes);
         }},
    };
    for (const auto& c : cases) {
        // A reflow recipe can take all four records, as it reads the base record first and its own
        // part after it. A new one is used each time so that no state carries over.
        CReflowRecipe r;
        EXPECT_FALSE(model_b::FromBytes(c.bytes(), r)) << c.what;
    }
}

// ---------------------------------------------------------------------------
// Copies and zone windows

TEST(ProcessFileCopies, PartsAreClonedAsTheirOwnKinds)
{
    CProcessFile source;
    source.SetOven(new COven, 1);
    source.SetProduct(new CProduct);
    auto* reflow = new CReflowRecipe;
    reflow->AddAnalysisParameters(new CSlopeAnalysisParameters);
    source.SetRecipe(reflow, 1);
    // The source is narrowed to the oven, yet the copy reports 7, so the load mask is not taken
    // over by copying.
    source.SetLoadMask(CProcessFile::kLoadOven);

    CProcessFile copy(source);
    EXPECT_EQ(copy.GetLoadMask(), 7);
    ASSERT_NE(dynamic_cast<CReflowRecipe*>(copy.GetRecipe()), nullptr);
    // Different addresses for the recipe and its analysis entry show a deep copy, and the casts
    // show that the clones kept their derived classes. A shared recipe would make the rename below
    // reach the source.
    ASSERT_NE(copy.GetRecipe(), source.GetRecipe());
    ASSERT_NE(copy.GetRecipe()->GetAnalysisParameters(0), reflow->GetAnalysisParameters(0));
    EXPECT_NE(dynamic_cast<CSlopeAnalysisParameters*>(copy.GetRecipe()->GetAnalysisParameters(0)), nullptr);
    copy.GetRecipe()->SetName("changed");
    EXPECT_TRUE(source.GetRecipe()->GetName().IsEmpty());
    EXPECT_FALSE(copy.IsEqual(source));
    // Taking the rename back makes the two equal again, so the name was the one difference that
    // counted. The unlocked flag is set at the same time to show that it is ignored.
    copy.GetRecipe()->SetName("");
    copy.SetUnlocked(1);
    EXPECT_TRUE(copy.IsEqual(source)) << "the unlocked flag does not count";
}

TEST(ProcessFileZones, WindowsOfAStoredProcess)
{
    const struct {
        const char* what;
        std::function<void(CLineSpeed&)> speeds;
        std::vector<std::pair<long long, long long>> windows;
    } cases[] = {
        {"one speed", [](CLineSpeed& l) { l.SetFirstSpeed(0.01); }, {{0, 50000}, {50000, 150000}}},
        {"faster from 700 mm",
         [](CLineSpeed& l) {
             // A position is where the speed of the same index begins. The second zone runs from
             // 500 to 1500 mm: 200 mm at 0.01 take 20000 ms and 800 mm at 0.02 take 40000 ms. It
             // therefore ends at 50000 + 60000 = 110000.
             l.m_nMode = CLineSpeed::modeMulti;
             l.m_speeds = {0.01, 0.02};
             l.m_positions = {Mm(0), Mm(700)};
         },
         {{0, 50000}, {50000, 110000}}},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CProcessFile original;
        original.SetOven(new COven(OvenOfLengths({500, 1000})), 1);
        original.SetRecipe(new CRecipe, 1);
        c.speeds(original.GetRecipe()->GetLineSpeed());
        ASSERT_TRUE(model_a::StoreChild(dir.File("zones"), original));
        CProcessFile p;
        ASSERT_TRUE(model_a::LoadChild(dir.File("zones"), p));
        std::vector<CZoneTimeWindow> windows;
        // The oven has four zones but two windows are expected, since the entry and exit zones get
        // none of their own.
        ASSERT_EQ(p.GetAllZoneTimes(windows), 1);
        std::vector<std::pair<long long, long long>> got;
        for (const CZoneTimeWindow& w : windows)
            got.emplace_back(w.m_startMs, w.m_endMs);
        EXPECT_EQ(got, c.windows);
        CZoneTimeWindow last;
        // Index 0 is the entry, 1 and 2 are the inner zones and 3 is the exit. Asking for the exit
        // succeeds and returns the window of zone 2.
        ASSERT_EQ(p.GetZoneTime(3, last), 1) << "the exit zone gives the last inner window";
        EXPECT_EQ(last.m_endMs, c.windows.back().second);
    }
}

TEST(ProcessFileAlarms, ProbeSelectionsAgainstARunsProbeCount)
{
    CProcessFile p;
    p.SetRecipe(new CRecipe, 1);
    // The pointer is used again after the entry is added, so the test depends on the recipe
    // holding this very object.
    auto* maxMin = new CMaximumMinimumAnalysisParameters(0);
    p.GetRecipe()->AddAnalysisParameters(maxMin);
    ASSERT_GT(maxMin->GetAlarmParametersCount(), 0);
    CAlarmProbes* probes = maxMin->GetAlarmParameters(0)->GetProbes();
    ASSERT_NE(probes, nullptr);
    probes->RemoveAll();
    // Probe numbers count from zero here: with 8 probes the highest one is 7, so 7 is within the
    // run and 8 is the first one outside.
    probes->AddProbe(7);
    EXPECT_EQ(p.AreAlarmProbesWithin(8), 1);
    probes->AddProbe(8);
    EXPECT_EQ(p.AreAlarmProbesWithin(8), 0);
    p.ResetAlarmProbesBeyond(8);
    // The reset does not just drop probe 8 and keep probe 7. The whole selection turns into "all
    // probes", which fits a run with 8 probes, as the next check shows.
    EXPECT_TRUE(probes->IsAllProbes());
    EXPECT_EQ(p.AreAlarmProbesWithin(8), 1);
}

}  // namespace

}  // namespace process_file_storage_test
