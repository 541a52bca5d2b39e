// Newly made tolerance curves: stored, read back and stored again, alone and
// inside the recipe of a process file, give the same bytes; the kind of a
// curve file is read from its record, not guessed from its text.
#include "kalvix/testing/model_a_fixture.h"

#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/analysis/curves/bake_chart_tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/registry/stored_classes.h"
#include "kalvix/storage/structured_storage.h"
#include "kalvix/storage/vek_store.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve_kinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace curve_round_trip_test {

namespace {

using model_a::Bytes;
using model_a::ScratchDir;

// Shorthand for a temperature given in degrees Celsius.
CDegreesC C(double v)
{
    return CDegreesC(v, kUnitCelsius);
}

// Every stream of both files under the prefix, byte for byte, naming the
// first difference.
std::map<std::string, Bytes> Streams(const std::string& path, const std::string& prefix)
{
    // The prefix is looked for anywhere in a stream's name, not only at its start, so it also
    // matches below a parent storage. An empty prefix is found in every name and keeps the whole
    // file.
    std::map<std::string, Bytes> out;
    for (auto& [name, bytes] : model_a::DumpFile(path))
        if (name.find(prefix) != std::string::npos)
            out[name] = bytes;
    return out;
}

// The ASSERT checks in here leave only this helper and not the test that called it, so callers
// make it their last step and let nothing depend on its result.
void ExpectSameFiles(const std::string& first, const std::string& second, const std::string& prefix = "")
{
    const auto before = Streams(first, prefix);
    const auto after = Streams(second, prefix);
    // Two empty maps would compare as equal, so a prefix that matches no stream has to fail here
    // instead of passing without a single byte compared.
    ASSERT_FALSE(before.empty());
    // Equal counts, together with the lookup of each name below, prove that both files hold the
    // same set of streams. A stream found only in the second file shows up here.
    ASSERT_EQ(before.size(), after.size());
    for (const auto& [name, bytes] : before) {
        SCOPED_TRACE(name);
        // Must stay ahead of at(), which throws when the name is missing.
        ASSERT_EQ(after.count(name), 1u);
        const Bytes& other = after.at(name);
        EXPECT_EQ(bytes.size(), other.size());
        // Stops at the shorter stream: with 10 and 12 bytes the first 10 are compared, and the
        // differing length has already been reported above.
        for (std::size_t i = 0; i < bytes.size() && i < other.size(); ++i)
            if (bytes[i] != other[i]) {
                // One report for each stream is enough. The break leaves only the byte loop, so
                // the remaining streams are still compared.
                ADD_FAILURE() << "first difference at byte " << i << ": " << int(bytes[i]) << " then "
                              << int(other[i]);
                break;
            }
    }
}

using CurveMaker = std::function<std::unique_ptr<CToleranceCurve>()>;

// A label for the failure trace and a maker instead of a finished curve, because each test needs a
// fresh object that it may change or give away.
struct MadeCurve {
    const char* name;
    CurveMaker make;
};

// Covers a curve without any setup, one whose band comes from the constructor, and one of a
// derived class whose band is built after construction. 600000 ms is 10 minutes and 900000 ms is
// 15.
const MadeCurve kCurves[] = {
    {"default plain", [] { return std::make_unique<CToleranceCurve>(); }},
    {"template plain",
     [] {
         return std::make_unique<CToleranceCurve>(CMilliseconds(600000), C(20), C(220), C(5), C(5), C(10), C(10));
     }},
    {"template oven",
     [] {
         auto curve = std::make_unique<COvenToleranceCurve>();
         curve->BuildBandFromTemplate(CMilliseconds(900000), C(25), C(245), C(5), C(5), C(10), C(10));
         return curve;
     }},
};

TEST(NewCurveRoundTrip, CurveFileStoresTheSameBytesAfterItsFirstLoad)
{
    for (const MadeCurve& made : kCurves) {
        SCOPED_TRACE(made.name);
        ScratchDir dir;
        const std::string first = dir.File("first.tol");
        const std::string second = dir.File("second.tol");
        auto curve = made.make();
        curve->SetFilename(first.c_str());  // a load names the curve after its file
        ASSERT_EQ(SaveToleranceCurve(curve.get(), first.c_str()), 1);
        // The target is created from the runtime class of the source, so the oven case is read
        // into an oven curve and its second save writes the same kind. The cast holds because each
        // maker returns a CToleranceCurve or a class derived from it.
        std::unique_ptr<CToleranceCurve> loaded(
            static_cast<CToleranceCurve*>(curve->GetRuntimeClass()->CreateObject()));
        ASSERT_EQ(LoadToleranceCurve(loaded.get(), first.c_str(), 0), 1);
        ASSERT_EQ(SaveToleranceCurve(loaded.get(), second.c_str()), 1);
        ExpectSameFiles(first, second);
    }
}

TEST(NewCurveRoundTrip, ProcessFileWithARecipeCurveStoresTheSameBytesAfterItsFirstLoad)
{
    for (const MadeCurve& made : kCurves) {
        SCOPED_TRACE(made.name);
        ScratchDir dir;
        const std::string first = dir.File("first.pro");
        const std::string second = dir.File("second.pro");
        CProcessFile original;
        auto* recipe = new CRecipe;
        // release() ends the test's hold on the curve, and the recipe is passed on in the same way
        // below. The test deletes neither of them.
        ASSERT_GE(recipe->AddToleranceCurve(made.make().release()), 0);
        original.SetRecipe(recipe, 1);
        ASSERT_EQ(SaveProcessFile(&original, first.c_str()), 1);
        CProcessFile loaded;
        ASSERT_EQ(LoadProcessFile(&loaded, first.c_str(), 0, 0), 1);
        // Ends the test before the next line would go through a null recipe.
        ASSERT_NE(loaded.GetRecipe(), nullptr);
        ASSERT_EQ(loaded.GetRecipe()->GetToleranceCurveCount(), 1);
        ASSERT_EQ(SaveProcessFile(&loaded, second.c_str()), 1);
        // (A recipe without analyses gets its defaults when read: only the
        // curve's part is compared.)
        ExpectSameFiles(first, second, "ToleranceCurves\\ToleranceCurve0");
    }
}

// Collects the messages that document functions report during a test, using texts set up here so
// that a test can look for their wording.
class CurveKindFromRecord : public ::testing::Test
{
protected:
    CurveKindFromRecord() : m_texts({{24305, "Could not read %1."}, {24327, "%1 holds no tolerance curve."}})
    {
        SetDocumentMessageHandler([this](const CString& text, unsigned) { m_messages.push_back(text.GetString()); });
    }
    // The handler captures this fixture, so it has to be detached before m_messages is destroyed.
    // The destructor body runs ahead of the members' own destruction.
    ~CurveKindFromRecord() override { SetDocumentMessageHandler(nullptr); }

    // A store whose curve path holds the record.
    void WriteAtCurvePath(const std::string& path, CObject& record)
    {
        // Takes any CObject, which lets a test put a record that is no curve where a curve is
        // expected. The storage is created before the object is written into it, and the store is
        // closed before a test opens the same path for reading.
        CVekStore store(path.c_str());
        ASSERT_NE(store.Create(), 0);
        ASSERT_NE(store.GetRootStorage()->CreatePath("ToleranceCurves"), 0);
        ASSERT_NE(store.WriteObject(&record, nullptr, "ToleranceCurves\\ToleranceCurve0"), 0);
        ASSERT_NE(store.Close(), 0);
    }

    CScopedStringTable m_texts;
    std::vector<std::string> m_messages;
    ScratchDir m_dir;
};

TEST_F(CurveKindFromRecord, RunWhoseTextsNameACurveClassIsRefused)
{
    const std::string path = m_dir.File("run.tol");
    // A run whose own texts spell out curve class names: a search of the bytes for such a name
    // would succeed, yet the load has to return 0.
    CVekfile run(0);
    run.SetNotes("CToleranceCurve CIdealCurve");
    run.SetOperatorName("CToleranceCurve");
    WriteAtCurvePath(path, run);
    CToleranceCurve curve;
    EXPECT_EQ(LoadToleranceCurve(&curve, path.c_str(), 0), 0);
    // Exactly one message is expected, and the check must end the test on failure because the next
    // line reads element 0.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("holds no tolerance curve"), std::string::npos);
    EXPECT_EQ(curve.GetProbeCount(), 0);
}

TEST_F(CurveKindFromRecord, KindIsTheClassStoredAfterTheCommonPart)
{
    // Texts naming another kind do not make the record that kind.
    CToleranceCurve plain(CMilliseconds(600000), C(20), C(220), C(5), C(5), C(10), C(10));
    plain.SetNotes("COvenToleranceCurve CFurnaceToleranceCurve");
    COvenToleranceCurve oven;
    oven.BuildBandFromTemplate(CMilliseconds(600000), C(20), C(220), C(5), C(5), C(10), C(10));
    CFurnaceToleranceCurve furnace;
    furnace.BuildBandFromTemplate(CMilliseconds(600000), C(20), C(220), C(5), C(5), C(10), C(10));
    const struct {
        const char* name;
        CToleranceCurve* record;
        const char* kind;
    } cases[] = {
        {"plain naming kinds", &plain, "CToleranceCurve"},
        {"oven", &oven, "COvenToleranceCurve"},
        {"furnace", &furnace, "CFurnaceToleranceCurve"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file, such as oven.tol, since all of them share one directory.
        const std::string path = m_dir.File(std::string(c.name) + ".tol");
        WriteAtCurvePath(path, *c.record);
        {
            // The inner block ends the life of this storage before LoadToleranceCurve opens the
            // same file.
            CStructuredStorage root(path.c_str(), CStructuredStorage::modeRead);
            EXPECT_EQ(CToleranceCurve::ReadStoredKindName(&root, "ToleranceCurves\\ToleranceCurve0"),
                      CString(c.kind));
            // A path that does not exist gives an empty name, and the check after the loop shows
            // that no message is reported for it either.
            EXPECT_EQ(CToleranceCurve::ReadStoredKindName(&root, "Missing"), CString());
        }
        // Every kind loads its common part into an oven curve.
        COvenToleranceCurve loaded;
        ASSERT_EQ(LoadToleranceCurve(&loaded, path.c_str(), 0), 1);
        EXPECT_EQ(loaded.GetProbeCount(), 5);
        // For the plain curve this also shows that notes naming other kinds come back unchanged.
        EXPECT_EQ(loaded.GetNotes(), c.record->GetNotes());
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST(RecipeCurveKinds, RecipeFileGivesBackEachCurveOfItsStoredKind)
{
    ScratchDir dir;
    const std::string path = dir.File("kinds.rcx");
    CRecipe recipe;
    auto* furnace = new CFurnaceToleranceCurve;
    furnace->BuildBandFromTemplate(CMilliseconds(600000), C(20), C(220), C(5), C(5), C(10), C(10));
    auto* reflow = new CReflowToleranceCurve;
    reflow->BuildBandFromTemplate(CMilliseconds(300000), C(25), C(245), C(5), C(5), C(10), C(10));
    auto* plain = new CToleranceCurve(CMilliseconds(600000), C(20), C(220), C(5), C(5), C(10), C(10));
    // The notes name the class of the curve added just before, so a kind guessed from the text
    // would turn this plain curve into a reflow curve.
    plain->SetNotes("CReflowToleranceCurve");
    ASSERT_GE(recipe.AddToleranceCurve(furnace), 0);
    ASSERT_GE(recipe.AddToleranceCurve(reflow), 0);
    ASSERT_GE(recipe.AddToleranceCurve(plain), 0);
    ASSERT_EQ(SaveRecipe(&recipe, path.c_str()), 1);

    CRecipe loaded;
    ASSERT_EQ(LoadRecipe(&loaded, path.c_str(), 0, 0), 1);
    ASSERT_EQ(loaded.GetToleranceCurveCount(), 3);
    // Listed in the order of the AddToleranceCurve calls above, because the loaded curves are
    // compared by index.
    const CRuntimeClass* expected[] = {RUNTIME_CLASS(CFurnaceToleranceCurve), RUNTIME_CLASS(CReflowToleranceCurve),
                                       RUNTIME_CLASS(CToleranceCurve)};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(loaded.GetToleranceCurve(i), nullptr);
        // Compares the exact class. An IsKindOf check would also accept a derived curve where the
        // plain one is expected.
        EXPECT_EQ(loaded.GetToleranceCurve(i)->GetRuntimeClass(), expected[i]);
        EXPECT_EQ(loaded.GetToleranceCurve(i)->GetProbeCount(), 5);
    }
}

TEST(FoodCurveLethality, NewFoodCurvesStartWithTheF0PresetAndCopiesKeepTheirOwn)
{
    CMultiToleranceCurve food;
    ASSERT_NE(food.GetF0Parameters(), nullptr);
    ASSERT_EQ(food.GetF0Parameters()->GetLethalityParametersCount(), 1);
    const CLethalityParameters* set = food.GetF0Parameters()->GetLethalityParameters(0);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(*set, CLethalityParameters(CF0AnalysisParameters::GetDefaultReferenceTemperature(1, 10),
                                         CF0AnalysisParameters::GetDefaultZValue(1, 10),
                                         CF0AnalysisParameters::GetDefaultDValue(),
                                         CF0AnalysisParameters::GetDefaultLethalityName(10)));

    // The preset replaces whatever sets there were by one.
    CF0AnalysisParameters parameters;
    // Two sets go in first, so that a count of 1 afterwards proves replacement: a preset that only
    // added its set would leave 3.
    parameters.AddLethalityParameters(new CLethalityParameters);
    parameters.AddLethalityParameters(new CLethalityParameters);
    parameters.SetPreset(1, CF0AnalysisParameters::kCookValueTypeCode);
    ASSERT_EQ(parameters.GetLethalityParametersCount(), 1);
    EXPECT_DOUBLE_EQ(parameters.GetReferenceTemperature(0).GetCelsius(), 100.0);

    // A copy keeps the sets of its source, not the preset.
    food.GetF0Parameters()->SetPreset(1, CF0AnalysisParameters::kCookValueTypeCode);
    CMultiToleranceCurve copy(food);
    ASSERT_EQ(copy.GetF0Parameters()->GetLethalityParametersCount(), 1);
    EXPECT_EQ(*copy.GetF0Parameters()->GetLethalityParameters(0), *food.GetF0Parameters()->GetLethalityParameters(0));
}

TEST(BakeChartParameterCurves, CopyCompareAndStoreThroughTheRegisteredOperations)
{
    // Has to come before any use of the parameters below, as it registers the bake chart curve
    // operations that copying, comparing and storing go through. Further calls in the same process
    // do nothing, because the work sits behind a once_flag.
    RegisterStoredClasses();
    CCureWindow window;
    window.AddPoint(CTimeMeasurementPair(CMilliseconds(600000), 150.0));
    window.AddPoint(CTimeMeasurementPair(CMilliseconds(1200000), 180.0));
    auto* curve = new CBakeChartToleranceCurve;
    curve->SetFilename("chart.tol");
    curve->m_aCureWindows.push_back(window);
    CBakeChartAnalysisParameters parameters;
    ASSERT_GE(parameters.AddToleranceCurve(curve), 0);

    CBakeChartAnalysisParameters copy(parameters);
    // The cast gives null both for a missing curve and for one of another class, so the check
    // below covers the two cases.
    auto* copied = dynamic_cast<CBakeChartToleranceCurve*>(copy.GetToleranceCurve(0));
    ASSERT_NE(copied, nullptr);
    // The copy must own a separate curve. With a shared one, the edits below would change both
    // sides at once and could not make them differ.
    EXPECT_NE(copied, curve);
    EXPECT_EQ(copied->GetFilename(), CString("chart.tol"));
    ASSERT_EQ(copied->m_aCureWindows.size(), 1u);
    EXPECT_TRUE(copy.IsEqual(&parameters));

    // Curves differing in their file name or their cure windows differ.
    copied->SetFilename("other.tol");
    EXPECT_FALSE(copy.IsEqual(&parameters));
    // Restores the name first, so that the next inequality can come only from the cleared cure
    // windows.
    copied->SetFilename("chart.tol");
    copied->m_aCureWindows.clear();
    EXPECT_FALSE(copy.IsEqual(&parameters));

    ScratchDir dir;
    const std::string path = dir.File("bake.rec");
    ASSERT_TRUE(model_a::StoreChild(path, parameters));
    CBakeChartAnalysisParameters loaded;
    ASSERT_TRUE(model_a::LoadChild(path, loaded));
    ASSERT_EQ(loaded.GetToleranceCurveCount(), 1);
    auto* read = dynamic_cast<CBakeChartToleranceCurve*>(loaded.GetToleranceCurve(0));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->m_aCureWindows.size(), 1u);
    EXPECT_TRUE(read->m_aCureWindows[0] == window);
    // The edits above touched only the copy, so the original parameters still serve as the
    // reference for what was stored.
    EXPECT_TRUE(loaded.IsEqual(&parameters));
}

}  // namespace

}  // namespace curve_round_trip_test
