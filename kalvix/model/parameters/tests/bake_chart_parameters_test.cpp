// Bake chart calculation parameters and the bake chart parameter record.
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"

#include "kalvix/testing/model_a_fixture.h"
#include "parameters_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace bake_chart_parameters_test {

using namespace parameters_fixture;

namespace bake_chart_test {

// A stand-in tolerance curve: a file name and a cure window count.
class CTestBakeCurve : public CObject
{
    // Works together with IMPLEMENT_SERIAL below and provides the runtime class that Serialize
    // hands to WriteClass and ReadClass.
    DECLARE_SERIAL(CTestBakeCurve)
public:
    CTestBakeCurve() = default;
    CTestBakeCurve(const char* file, int windows) : m_file(file), m_windows(windows) {}
    // Both branches must handle the class record first and then the same three fields in the same
    // order. m_other is stored too, although the comparison skips it.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteClass(RUNTIME_CLASS(CTestBakeCurve));
            ar << m_file << m_windows << m_other;
        } else {
            ar.ReadClass(RUNTIME_CLASS(CTestBakeCurve));
            ar >> m_file >> m_windows >> m_other;
        }
    }
    CString m_file;
    int m_windows = 0;
    int m_other = 0;   // not part of the comparison
};

IMPLEMENT_SERIAL(CTestBakeCurve, CObject, 1)

}  // namespace bake_chart_test

using bake_chart_test::CTestBakeCurve;

namespace {

// Registers the stand-in curve for the lifetime of a test.
class CurveOpsScope
{
public:
    CurveOpsScope()
    {
        // The record holds its curves as plain CObject pointers, so creating, copying and
        // comparing them goes through these callbacks.
        CBakeChartAnalysisParameters::ToleranceCurveOps ops;
        ops.create = [] { return static_cast<CObject*>(new CTestBakeCurve); };
        // The cast is unchecked and holds only because these tests add no other curve type. The
        // copy takes m_other along.
        ops.clone = [](const CObject* c) {
            return static_cast<CObject*>(new CTestBakeCurve(*static_cast<const CTestBakeCurve*>(c)));
        };
        // Both pointers are dereferenced, so this can compare only two curves that are present; an
        // empty entry has to be told apart before the call.
        ops.isSame = [](const CObject* a, const CObject* b) {
            const auto* x = static_cast<const CTestBakeCurve*>(a);
            const auto* y = static_cast<const CTestBakeCurve*>(b);
            return x->m_file == y->m_file && x->m_windows == y->m_windows;
        };
        CBakeChartAnalysisParameters::SetToleranceCurveOps(ops);
    }
    // The operations are shared by all records, so they are cleared for the next test. Declare the
    // scope before any record that holds curves: locals are destroyed in reverse order, and the
    // operations then outlive the records.
    ~CurveOpsScope() { CBakeChartAnalysisParameters::SetToleranceCurveOps({}); }
};

CTimeMeasurementPair Pt(long long ms, double c)
{
    return CTimeMeasurementPair(CMilliseconds(ms), c);
}

// Vertices are one minute and one degree apart, starting at 60000 ms and 150 degrees. Window("A",
// 3) gives (60000, 150), (120000, 151) and (180000, 152); 0 vertices gives a named window without
// points.
CCureWindow Window(const char* name, int vertices)
{
    CCureWindow w;
    w.SetName(name);
    for (int i = 0; i < vertices; ++i)
        w.AddPoint(Pt(60000 * (i + 1), 150.0 + i));
    return w;
}

// Memos made here differ only in their text, so a test can tell them apart by GetText alone.
CMemo Memo(const char* text)
{
    return CMemo(text, CMilliseconds(1000), 120.0, CMilliseconds(2000), 130.0, 1);
}

// Returns true only if the call throws CInvalidArgException, and false if it returns normally. Any
// other exception passes through to the test framework.
bool RaisesInvalidArgument(const std::function<void()>& call)
{
    try {
        call();
    } catch (CInvalidArgException* e) {
        // The exception is thrown as a pointer, so the handler has to release it with Delete.
        e->Delete();
        return true;
    }
    return false;
}

// A record with something in every list.
CBakeChartAnalysisParameters Filled()
{
    CBakeChartAnalysisParameters p;
    p.SetReserved(3);
    p.GetCalculationParameters().SetCalculationType(1);
    // A new record already has one window and one group, so both lists are emptied before they are
    // filled; otherwise there would be four windows.
    p.RemoveAllCureWindows();
    p.AddCureWindow(Window("A", 3));
    p.AddCureWindow(Window("B", 4));
    p.AddCureWindow(Window("C", 0));
    p.RemoveAllCureWindowGroups();
    // The group sizes must add up to the window count: 2 + 1 covers A, B and C.
    p.AddCureWindowGroup(2);
    p.AddCureWindowGroup(1);
    p.AddTargetPointMemo(Memo("target 1"));
    p.AddTargetPointMemo(Memo("target 2"));
    p.AddTargetNoteMemo(Memo("note"));
    // Three probes are switched on and then the middle one off, giving 1, 0, 1. The single 0 shows
    // whether a later step kept or reset the selections.
    p.SetAllProbeSelections(3, 1);
    p.SetProbeSelection(1, 0);
    p.ResetProbeValues(3);
    // Larger than a signed 32-bit integer can hold, so a signed conversion on the way through a
    // file would matter.
    p.SetProbeValue(2, 0xFFFFFFF0u);
    p.SetShowIsoCureLines(1);
    p.AddIsoCureLevel(50.0);
    p.AddIsoCureLevel(100.0);
    CCureSchedule schedule(1);
    // The mark by which the test of older schemas recognises that a load left this schedule alone.
    schedule.SetTime2(CMilliseconds(610000));
    p.SetCureSchedule(schedule);
    p.SetSourceDescription("Imported");
    return p;
}

// Loads the record from the bytes given as its stream in a scratch file.
bool LoadFromStream(const model_a::ScratchDir& dir, const Bytes& bytes, CObject& record)
{
    const std::string path = dir.File("raw.pro");
    {
        // The outer block ends the life of the root storage before LoadChild opens the same file
        // again.
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeCreate);
        {
            // The inner block destroys the child storage before the root that it belongs to is
            // closed.
            CStructuredStorage child("Record", &root);
            if (!model_a::WriteStream(child, "ClassData", bytes))
                return false;
        }
        if (!root.Close())
            return false;
    }
    return model_a::LoadChild(path, record);
}

// Returns only the record's own ClassData stream. Memos and curves lie in storages of their own
// and are not part of these bytes.
Bytes StoredRecord(const model_a::ScratchDir& dir, CBakeChartAnalysisParameters& p)
{
    const std::string path = dir.File("stored.pro");
    EXPECT_TRUE(model_a::StoreChild(path, p));
    return model_a::DumpFile(path)["Record\\ClassData"];
}

// The bytes of a record of an older schema (no memos, no curves), written
// through one archive so that later records refer to earlier class records.
Bytes OldRecord(CBakeChartAnalysisParameters& layout, int schema, std::vector<CCureWindow> windows)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // The qualified call writes just the base part; the derived part is laid out by hand
        // below.
        layout.CAnalysisParameters::Serialize(ar);
        ar.WriteClass(RUNTIME_CLASS(CBakeChartAnalysisParameters));
        // The reserved value, chosen to differ from the 3 that Filled sets.
        ar << 9;
        layout.GetCalculationParameters().Serialize(ar);
        CCureWindow::StoreList(ar, windows);
        ar << 0 << 0;                    // no memos
        ar << 2 << 0 << 1;               // probe selections
        // Each schema appends to the one before it, so the conditions build up: schema 3 writes
        // the probe values and the iso-cure part, schema 1 neither.
        if (schema >= 2)
            ar << 2 << 5 << 6;           // probe values
        if (schema >= 3) {
            // Lines shown, one level, and that level at 80 degrees.
            ar << 1 << 1 << 80.0;
            CCureSchedule schedule(0);
            schedule.Serialize(ar);
        }
        if (schema >= 4)
            ar << 0;                     // no curves
        // Closing flushes the archive's buffer; without it the memory file could still lack the
        // last bytes.
        ar.Close();
    }
    Bytes bytes = FileBytes(file);
    // The schema of the record's class record.
    const char name[] = "CBakeChartAnalysisParameters";
    // WriteClass stored the current schema, so the older number is patched in afterwards. The name
    // is preceded by a 16-bit schema and a 16-bit name length, which puts the low byte of the
    // schema 4 bytes before it. The search leaves out the terminating zero of the array, because
    // the stored name has none.
    const auto at = std::search(bytes.begin(), bytes.end(), name, name + sizeof name - 1);
    EXPECT_NE(at, bytes.end());
    *(at - 4) = static_cast<std::uint8_t>(schema);
    return bytes;
}

}  // namespace

TEST(BakeChartCalculation, DefaultsOfBothDisplayUnits)
{
    // The flag is 1 for Celsius and 0 for Fahrenheit, but the expected numbers are Celsius in both
    // rows. The second row is near round Fahrenheit values: 37.8 is about 100 °F and 82.2 about
    // 180 °F.
    struct Case { int celsius; double min, max, step; std::vector<double> points; };
    const Case cases[] = {
        {1, 40, 140, 5, {40, 60, 80, 100}},
        {0, 37.8, 148.87, 2.8, {37.8, 60, 82.2, 104.45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.celsius);
        CBakeChartCalculationParameters p;
        // Set away from 0 first, so that the 0 expected below proves SetDefaults resets it.
        p.SetCalculationType(1);
        p.SetDefaults(c.celsius);
        EXPECT_EQ(p.GetCalculationType(), 0);
        EXPECT_DOUBLE_EQ(p.GetMinimumTemperature().GetCelsius(), c.min);
        EXPECT_DOUBLE_EQ(p.GetMaximumTemperature().GetCelsius(), c.max);
        EXPECT_DOUBLE_EQ(p.GetTemperatureStep().GetCelsius(), c.step);
        ASSERT_EQ(p.GetSetPointCount(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(p.GetSetPoint(i).GetCelsius(), c.points[static_cast<std::size_t>(i)]);
    }
}

TEST(BakeChartCalculation, SetPointListAndSorting)
{
    CBakeChartCalculationParameters p;
    // A new object comes with four default set points, which would otherwise mix with the ones
    // added here.
    p.RemoveAllSetPoints();
    for (double c : {100.0, 40.0, 80.0, 40.0})
        p.AddSetPoint(CDegreesC(c, kUnitCelsius));
    // Sorting is ascending and keeps duplicates, so 40 appears twice.
    p.SortSetPoints();
    std::vector<double> sorted;
    for (int i = 0; i < p.GetSetPointCount(); ++i)
        sorted.push_back(p.GetSetPoint(i).GetCelsius());
    EXPECT_EQ(sorted, (std::vector<double>{40, 40, 80, 100}));

    // Index 4 is one past the end: reading gives 0 degrees and does not raise.
    EXPECT_DOUBLE_EQ(p.GetSetPoint(4).GetCelsius(), 0.0);
    // Inserting at the index equal to the count is refused; only AddSetPoint appends.
    EXPECT_EQ(p.InsertSetPoint(4, CDegreesC(1, kUnitCelsius)), 0);
    // The list is now 1, 40, 40, 80, 100, which makes index 4 valid and 5 the first one past the
    // end.
    EXPECT_EQ(p.InsertSetPoint(0, CDegreesC(1, kUnitCelsius)), 1);
    EXPECT_EQ(p.SetSetPoint(5, CDegreesC(1, kUnitCelsius)), 0);
    EXPECT_EQ(p.SetSetPoint(4, CDegreesC(101, kUnitCelsius)), 1);
    EXPECT_EQ(p.RemoveSetPoint(5), 0);
    // Removes one of the two 40s and leaves 1, 40, 80, 101.
    EXPECT_EQ(p.RemoveSetPoint(1), 1);
    EXPECT_EQ(p.GetSetPointCount(), 4);
    EXPECT_DOUBLE_EQ(p.GetSetPoint(3).GetCelsius(), 101);
    // A negative index raises, while an index past the end only gives a neutral answer.
    EXPECT_TRUE(RaisesInvalidArgument([&] { p.GetSetPoint(-1); }));
    EXPECT_TRUE(RaisesInvalidArgument([&] { p.RemoveSetPoint(-1); }));
}

TEST(BakeChartCalculation, EqualityAndStoredBytes)
{
    CBakeChartCalculationParameters a;
    CBakeChartCalculationParameters b(a);
    EXPECT_EQ(a, b);
    b.SetMinimumTemperature(CDegreesC(40.00000001, kUnitCelsius));   // within the tolerance
    EXPECT_EQ(a, b);
    // A difference of 0.01 degrees counts as a change, whereas the 0.00000001 above does not.
    b.SetSetPoint(3, CDegreesC(100.01, kUnitCelsius));
    EXPECT_NE(a, b);
    b = a;
    b.SetCalculationType(1);
    EXPECT_NE(a, b);

    ArchiveBytes expected;
    // The layout is the class record, the type, the minimum, maximum and step, then the set point
    // count and the points. Temperatures are stored as bare Celsius doubles without a unit.
    expected.Class("CBakeChartCalculationParameters", 1).I32(0).F64(40).F64(140).F64(5).I32(4);
    for (double c : {40.0, 60.0, 80.0, 100.0})
        expected.F64(c);
    EXPECT_EQ(StoreToBytes(a), expected.bytes);
    CBakeChartCalculationParameters loaded;
    // Starts from the other unit's defaults, so equality after the load shows that every value was
    // replaced and that the four points were not appended to the old ones.
    loaded.SetDefaults(0);
    ASSERT_TRUE(FromBytes(expected.bytes, loaded));
    EXPECT_EQ(loaded, a);

    ArchiveBytes negative;
    // A set point count of -1 with nothing after it must be rejected, not taken as an empty list.
    negative.Class("CBakeChartCalculationParameters", 1).I32(0).F64(40).F64(140).F64(5).I32(-1);
    EXPECT_NE(LoadFromBytes(loaded, negative.bytes), -1);
}

TEST(BakeChartParameters, NewRecordAndDefaults)
{
    const CBakeChartAnalysisParameters p;
    EXPECT_EQ(p.GetType(), 11);
    EXPECT_EQ(p.GetReserved(), 0);
    EXPECT_EQ(p.GetCalculationParameters(), CBakeChartCalculationParameters());
    // One window and one group of size 1 belong together, so a new record already meets the rule
    // that the group sizes add up to the window count.
    ASSERT_EQ(p.GetCureWindowCount(), 1);
    EXPECT_EQ(*p.GetCureWindow(0), CBakeChartAnalysisParameters::MakeDefaultCureWindow(1));
    EXPECT_EQ(p.GetCureWindow(0)->GetPoint(0), Pt(300000, 180));
    EXPECT_EQ(p.GetCureWindow(0)->GetPoint(3), Pt(2700000, 200));
    EXPECT_EQ(p.GetCureWindowGroupCount(), 1);
    EXPECT_EQ(p.GetCureWindowGroupSize(0), 1);
    EXPECT_EQ(p.GetTargetPointMemoCount(), 0);
    EXPECT_EQ(p.GetToleranceCurveCount(), 0);
    EXPECT_EQ(p.GetShowIsoCureLines(), 0);
    EXPECT_EQ(p.GetCureSchedule(), CCureSchedule(1));
    // Other tests use the result of FindAlarmParameters(1) and FindAlarmParameters(4) without a
    // null check, so these rules have to exist in every new record.
    EXPECT_EQ(RulesOf(p), (std::vector<Rule>{{1, 0}, {2, 0}, {4, 1}}));
    EXPECT_TRUE(AllDefaultState(p));

    const CCureWindow fahrenheit = CBakeChartAnalysisParameters::MakeDefaultCureWindow(0);
    ASSERT_EQ(fahrenheit.GetPointCount(), 6);
    // Again Celsius values near round Fahrenheit ones: 182.2 is about 360 °F, 160 is 320 °F and
    // 221.1 is about 430 °F.
    const double expected[] = {182.2, 160, 160, 198.9, 221.1, 221.1};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(fahrenheit.GetPoint(i).GetValue(), expected[i]);
    EXPECT_EQ(fahrenheit.GetPoint(4).GetTime().GetMilliseconds(), 1500000);
}

TEST(BakeChartParameters, SetDefaultsKeepsProbeCountSourceAndCurves)
{
    CurveOpsScope ops;
    CBakeChartAnalysisParameters p = Filled();
    // The record takes over the curve made with new; the test does not delete it.
    p.AddToleranceCurve(new CTestBakeCurve("a.tol", 1));
    // Moves one rule away from its default, so that AllDefaultState below has something to prove.
    p.FindAlarmParameters(4)->SetActive(1);
    p.SetDefaults(0);
    EXPECT_EQ(p.GetReserved(), 0);
    EXPECT_EQ(p.GetCureWindowCount(), 1);
    EXPECT_EQ(*p.GetCureWindow(0), CBakeChartAnalysisParameters::MakeDefaultCureWindow(0));
    EXPECT_EQ(p.GetCureWindowGroupCount(), 1);
    EXPECT_EQ(p.GetTargetPointMemoCount(), 0);
    EXPECT_EQ(p.GetTargetNoteMemoCount(), 0);
    // The number of probes survives but their switches do not: probe 1 was off in Filled and is on
    // again. The probe values, by contrast, are removed altogether.
    ASSERT_EQ(p.GetProbeSelectionCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(p.GetProbeSelection(i), 1);
    EXPECT_EQ(p.GetProbeValueCount(), 0);
    EXPECT_EQ(p.GetShowIsoCureLines(), 0);
    EXPECT_EQ(p.GetIsoCureLevelCount(), 0);
    EXPECT_EQ(p.GetCureSchedule(), CCureSchedule(0));
    EXPECT_TRUE(AllDefaultState(p));
    EXPECT_EQ(p.GetSourceDescription(), "Imported");
    EXPECT_EQ(p.GetToleranceCurveCount(), 1);
    EXPECT_DOUBLE_EQ(p.GetCalculationParameters().GetMinimumTemperature().GetCelsius(), 37.8);
}

TEST(BakeChartParameters, ListOperationsAnswerPastTheEnd)
{
    CBakeChartAnalysisParameters p = Filled();
    // With three windows, index 3 is the first past the end. Getters answer null or a neutral
    // value there and the changing calls answer 0, without raising.
    EXPECT_EQ(p.GetCureWindow(3), nullptr);
    EXPECT_EQ(p.InsertCureWindow(3, Window("x", 1)), 0);
    EXPECT_EQ(p.SetCureWindow(3, Window("x", 1)), 0);
    EXPECT_EQ(p.RemoveCureWindow(3), 0);
    EXPECT_EQ(p.GetCureWindowGroupSize(2), 0);
    EXPECT_EQ(p.SetCureWindowGroupSize(2, 1), 0);
    EXPECT_EQ(p.GetTargetPointMemo(2), nullptr);
    // The memo getters, the curve list and the probe selections also accept a negative index
    // quietly, unlike the calls collected further down.
    EXPECT_EQ(p.GetTargetPointMemo(-1), nullptr);
    EXPECT_EQ(p.GetTargetNoteMemo(-1), nullptr);
    EXPECT_EQ(p.SetTargetNoteMemo(1, Memo("x")), 0);
    EXPECT_EQ(p.GetToleranceCurve(0), nullptr);
    EXPECT_EQ(p.DeleteToleranceCurve(-1), 0);
    // A probe outside the list counts as switched on, so the answer is 1 before the start and past
    // the end; only probe 1 was switched off.
    EXPECT_EQ(p.GetProbeSelection(-1), 1);
    EXPECT_EQ(p.GetProbeSelection(1), 0);
    EXPECT_EQ(p.GetProbeSelection(3), 1);
    EXPECT_EQ(p.SetProbeSelection(-1, 0), 0);
    EXPECT_EQ(p.RemoveProbeSelection(3), 0);
    // A missing probe value reads as 1, not 0, while a missing iso-cure level reads as 0.
    EXPECT_EQ(p.GetProbeValue(3), 1u);
    EXPECT_EQ(p.SetProbeValue(3, 1), 0);
    EXPECT_DOUBLE_EQ(p.GetIsoCureLevel(2), 0.0);
    EXPECT_EQ(p.SetIsoCureLevel(2, 1.0), 0);

    // These calls raise on a negative index. The rule goes by method and not by list: setting a
    // target point memo at -1 raises, although reading one there gives null.
    for (auto call : std::vector<std::function<void()>>{
             [&] { p.GetCureWindow(-1); }, [&] { p.InsertCureWindow(-1, Window("x", 1)); },
             [&] { p.RemoveCureWindowGroup(-1); }, [&] { p.SetTargetPointMemo(-1, Memo("x")); },
             [&] { p.GetProbeValue(-1); }, [&] { p.RemoveIsoCureLevel(-1); }, [&] { p.GetIsoCureLevel(-1); }})
        EXPECT_TRUE(RaisesInvalidArgument(call));

    EXPECT_EQ(p.InsertTargetPointMemo(0, Memo("first")), 1);
    EXPECT_EQ(p.GetTargetPointMemo(0)->GetText(), "first");
    // The answer is the new list size. The call grows the list from three to five and overwrites
    // the existing switches as well.
    EXPECT_EQ(p.SetAllProbeSelections(5, 0), 5);
    EXPECT_EQ(p.GetProbeSelectionCount(), 5);
    EXPECT_EQ(p.GetProbeSelection(4), 0);
    // Setting the count does not keep the old levels: the first one was 50 and now reads 0.
    p.SetIsoCureLevelCount(3);
    EXPECT_EQ(p.GetIsoCureLevelCount(), 3);
    EXPECT_DOUBLE_EQ(p.GetIsoCureLevel(0), 0.0);

    CBakeChartAnalysisParameters other;
    p.AppendCureWindows(other);
    EXPECT_EQ(p.GetCureWindowCount(), 4);
    // Appending a record to itself must double the list once, from 4 to 8. A loop that asked for
    // the growing count on every step would never end.
    p.AppendCureWindows(p);
    EXPECT_EQ(p.GetCureWindowCount(), 8);
    const int groups = p.GetCureWindowGroupCount();
    // The eight windows are replaced by the single one of the other record, but the groups still
    // describe the former windows. A caller that uses the groups has to set them again.
    p.CopyCalculationAndCureWindows(other);
    EXPECT_EQ(p.GetCureWindowCount(), 1);
    EXPECT_EQ(p.GetCureWindowGroupCount(), groups);   // groups stay
    EXPECT_EQ(p.GetCalculationParameters().GetCalculationType(), 0);
}

TEST(BakeChartParameters, CopiesAndComparisons)
{
    CurveOpsScope ops;
    CBakeChartAnalysisParameters source = Filled();
    source.AddToleranceCurve(new CTestBakeCurve("a.tol", 2));
    // An empty entry is legal: it is counted, copied as null and compared like any other.
    source.AddToleranceCurve(nullptr);

    // Into a record with fewer windows: exactly the source's lists.
    CBakeChartAnalysisParameters target;
    source.CopyTo(&target);
    EXPECT_TRUE(target.IsEqual(&source));
    EXPECT_EQ(target.GetCureWindowCount(), 3);
    EXPECT_EQ(target.GetCureWindowGroupCount(), 2);
    EXPECT_EQ(target.GetTargetPointMemoCount(), 2);
    ASSERT_EQ(target.GetToleranceCurveCount(), 2);
    // The copy must own a different object, or a change to one record's curve would show in the
    // other.
    EXPECT_NE(target.GetToleranceCurve(0), source.GetToleranceCurve(0));   // a clone
    EXPECT_EQ(target.GetToleranceCurve(1), nullptr);

    // Clone hands ownership to the caller as a base class pointer.
    std::unique_ptr<CAnalysisParameters> clone(source.Clone());
    EXPECT_TRUE(clone->IsEqual(&source));
    CBakeChartAnalysisParameters assigned;
    assigned = source;
    EXPECT_TRUE(assigned.IsEqual(&source));
    CBakeChartAnalysisParameters from;
    from.CopyFrom(&source);
    EXPECT_TRUE(from.IsEqual(&source));
    // The base class does not have these lists. Copying into it must still work, and comparing
    // with it gives false and no failure.
    CAnalysisParameters plain;
    source.CopyTo(&plain);
    EXPECT_FALSE(source.IsEqual(&plain));

    struct Change { const char* what; std::function<void(CBakeChartAnalysisParameters&)> apply; };
    // Each entry changes one thing. Some changes are deliberately small: the source differs only
    // in the case of a letter, the iso-cure level by 0.0000001, and the added curve equals the
    // first one but fills an empty entry. A new field that takes part in IsEqual needs an entry
    // here.
    const Change changes[] = {
        {"reserved", [](auto& p) { p.SetReserved(0); }},
        {"calculation", [](auto& p) { p.GetCalculationParameters().SetTemperatureStep(CDegreesC(6, kUnitCelsius)); }},
        {"window", [](auto& p) { p.GetCureWindow(1)->SetName("b"); }},
        {"groups", [](auto& p) { p.SetCureWindowGroupSize(0, 1); }},
        {"target point", [](auto& p) { p.GetTargetPointMemo(1)->SetText("other"); }},
        {"target note", [](auto& p) { p.RemoveAllTargetNoteMemos(); }},
        {"probe selection", [](auto& p) { p.SetProbeSelection(1, 1); }},
        {"probe value", [](auto& p) { p.SetProbeValue(0, 4); }},
        {"source", [](auto& p) { p.SetSourceDescription("imported"); }},
        {"iso lines", [](auto& p) { p.SetShowIsoCureLines(0); }},
        {"iso level", [](auto& p) { p.SetIsoCureLevel(0, 50.0000001); }},
        {"schedule", [](auto& p) { p.GetCureSchedule().SetTime1(CMilliseconds(1)); }},
        {"curve file", [](auto& p) { static_cast<CTestBakeCurve*>(p.GetToleranceCurve(0))->m_file = "b.tol"; }},
        {"curve present", [](auto& p) { p.SetToleranceCurve(1, new CTestBakeCurve("a.tol", 2)); }},
        {"curve count", [](auto& p) { p.DeleteToleranceCurve(1); }},
        {"rule", [](auto& p) { p.FindAlarmParameters(1)->SetActive(1); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        CBakeChartAnalysisParameters other(source);
        // Confirms that the copy starts out equal, so the inequality after the change can come
        // only from that change.
        EXPECT_TRUE(other.IsEqual(&source));
        c.apply(other);
        EXPECT_FALSE(other.IsEqual(&source));
    }
    // Differences of a curve beyond its file name and windows are ignored.
    CBakeChartAnalysisParameters other(source);
    static_cast<CTestBakeCurve*>(other.GetToleranceCurve(0))->m_other = 5;
    EXPECT_TRUE(other.IsEqual(&source));
}

TEST(BakeChartParameters, NothingOutsideADocument)
{
    CBakeChartAnalysisParameters p = Filled();
    // Without a structured storage behind the archive the record writes nothing, not even its base
    // part.
    EXPECT_TRUE(StoreToBytes(p).empty());
    CBakeChartAnalysisParameters loaded = Filled();
    // The three bytes are no valid record, yet the load succeeds and leaves the object as it was,
    // because nothing is read from them.
    ASSERT_TRUE(FromBytes(Bytes{1, 2, 3}, loaded));
    EXPECT_TRUE(loaded.IsEqual(&p));
}

TEST(BakeChartParameters, StoredBytesAfterTheBaseRecord)
{
    model_a::ScratchDir dir;
    CBakeChartAnalysisParameters p;
    p.SetReserved(4);
    p.AddProbeSelection(0);
    p.AddProbeValue(7);
    p.AddIsoCureLevel(90.0);
    const Bytes stored = StoredRecord(dir, p);
    const Bytes base = BaseBytes(p);
    // Asserted first because the comparison below reads as many bytes from the stored stream as
    // the base part has.
    ASSERT_GT(stored.size(), base.size());
    ASSERT_TRUE(std::equal(base.begin(), base.end(), stored.begin()));

    ArchiveBytes expected;
    // Spells out the order of the fields in the stream; a change to it makes existing files
    // unreadable unless the schema number changes too.
    expected.Class("CBakeChartAnalysisParameters", 5).I32(4);
    expected.Append(StoreToBytes(p.GetCalculationParameters()));
    // Only one window is used, since a second one in the same archive would refer back to the
    // first class record and not repeat it as StoreToBytes does.
    expected.I32(1).Append(StoreToBytes(*p.GetCureWindow(0)));
    expected.I32(0).I32(0);             // memos
    expected.I32(1).I32(0);             // probe selections
    expected.I32(1).I32(7);             // probe values
    expected.I32(0).I32(1).F64(90.0);   // iso-cure lines
    expected.Append(StoreToBytes(p.GetCureSchedule()));
    expected.I32(0);                    // tolerance curves
    expected.I32(1).I32(1);             // window groups
    EXPECT_EQ(Bytes(stored.begin() + static_cast<std::ptrdiff_t>(base.size()), stored.end()), expected.bytes);
}

TEST(BakeChartParameters, StoredAndReloadedWithMemosInTheirStorage)
{
    model_a::ScratchDir dir;
    CBakeChartAnalysisParameters p = Filled();
    const std::string path = dir.File("bake.pro");
    ASSERT_TRUE(model_a::StoreChild(path, p));
    const auto tree = model_a::DumpFile(path);
    // Memo numbers start at 0, so the two point memos are 0 and 1 and the one note memo is 0.
    EXPECT_EQ(tree.count("Record\\Memos\\TargetPointMemo1\\ClassData"), 1u);
    EXPECT_EQ(tree.count("Record\\Memos\\TargetNoteMemo0\\ClassData"), 1u);
    EXPECT_EQ(tree.count("Record\\Memos\\TargetNoteMemo1\\ClassData"), 0u);
    // With an empty curve list the storage for curves is not created at all.
    EXPECT_EQ(tree.count("Record\\ToleranceCurves\\"), 0u);

    CBakeChartAnalysisParameters loaded;
    ASSERT_TRUE(model_a::LoadChild(path, loaded));
    // Every probe is switched on after a load; the source is never stored.
    EXPECT_EQ(loaded.GetProbeSelectionCount(), 3);
    EXPECT_EQ(loaded.GetProbeSelection(1), 1);
    EXPECT_EQ(loaded.GetSourceDescription(), "");
    // Undoes the two differences a reload is expected to make, so that IsEqual can check
    // everything else in one go.
    loaded.SetProbeSelection(1, 0);
    loaded.SetSourceDescription("Imported");
    EXPECT_TRUE(loaded.IsEqual(&p));
}

TEST(BakeChartParameters, EmptyCurveEntriesAreCountedButNotWritten)
{
    CurveOpsScope ops;
    model_a::ScratchDir dir;
    CBakeChartAnalysisParameters p;
    p.AddToleranceCurve(new CTestBakeCurve("first.tol", 1));
    p.AddToleranceCurve(nullptr);
    p.AddToleranceCurve(new CTestBakeCurve("third.tol", 3));
    const std::string path = dir.File("curves.pro");
    ASSERT_TRUE(model_a::StoreChild(path, p));
    const auto tree = model_a::DumpFile(path);
    EXPECT_EQ(tree.count("Record\\ToleranceCurves\\BakeChartToleranceCurve0\\ClassData"), 1u);
    // The empty entry gets no storage, and the third curve keeps number 2 instead of moving up.
    // The gap is what lets the load put it back in its place.
    EXPECT_EQ(tree.count("Record\\ToleranceCurves\\BakeChartToleranceCurve1\\"), 0u);
    EXPECT_EQ(tree.count("Record\\ToleranceCurves\\BakeChartToleranceCurve2\\ClassData"), 1u);

    CBakeChartAnalysisParameters loaded;
    ASSERT_TRUE(model_a::LoadChild(path, loaded));
    // The count comes from the record's stream and not from the number of storages found, so the
    // list has three entries again.
    ASSERT_EQ(loaded.GetToleranceCurveCount(), 3);
    EXPECT_EQ(loaded.GetToleranceCurve(1), nullptr);
    EXPECT_EQ(static_cast<CTestBakeCurve*>(loaded.GetToleranceCurve(2))->m_file, "third.tol");
    EXPECT_TRUE(loaded.IsEqual(&p));
}

TEST(BakeChartParameters, WindowGroupsAreCheckedAfterALoad)
{
    model_a::ScratchDir dir;
    // Filled has three windows. Sizes 2 and 1 add up to 3 and are kept, as is a single 3; 2 and 2
    // make 4 and an empty list makes 0, so both are replaced by one group for each window.
    struct Case { std::vector<int> groups; std::vector<int> expected; };
    const Case cases[] = {
        {{2, 1}, {2, 1}},
        {{2, 2}, {1, 1, 1}},
        {{}, {1, 1, 1}},
        {{3}, {3}},
    };
    for (const Case& c : cases) {
        CBakeChartAnalysisParameters p = Filled();
        p.RemoveAllCureWindowGroups();
        for (int size : c.groups)
            p.AddCureWindowGroup(size);
        const std::string path = dir.File("groups.pro");
        ASSERT_TRUE(model_a::StoreChild(path, p));
        CBakeChartAnalysisParameters loaded;
        ASSERT_TRUE(model_a::LoadChild(path, loaded));
        std::vector<int> groups;
        for (int i = 0; i < loaded.GetCureWindowGroupCount(); ++i)
            groups.push_back(loaded.GetCureWindowGroupSize(i));
        EXPECT_EQ(groups, c.expected);
    }
}

TEST(BakeChartParameters, NoStoredWindowsGiveTheSquareWindow)
{
    model_a::ScratchDir dir;
    CBakeChartAnalysisParameters p;
    // Removing the default window makes the stored window count 0, which the load answers with a
    // built-in window.
    p.RemoveAllCureWindows();
    p.RemoveAllCureWindowGroups();
    const std::string path = dir.File("square.pro");
    ASSERT_TRUE(model_a::StoreChild(path, p));
    CBakeChartAnalysisParameters loaded;
    ASSERT_TRUE(model_a::LoadChild(path, loaded));
    ASSERT_EQ(loaded.GetCureWindowCount(), 1);
    const CCureWindow* w = loaded.GetCureWindow(0);
    EXPECT_EQ(w->GetName(), "");
    ASSERT_EQ(w->GetPointCount(), 4);
    // The corners come row by row, first both at 0 degrees and then both at 100, and not in order
    // around the outline.
    EXPECT_EQ(w->GetPoint(0), Pt(0, 0));
    EXPECT_EQ(w->GetPoint(1), Pt(60000, 0));
    EXPECT_EQ(w->GetPoint(2), Pt(0, 100));
    EXPECT_EQ(w->GetPoint(3), Pt(60000, 100));
    // The stored group list was empty, so a group of 1 is made for the window that the load
    // supplied.
    EXPECT_EQ(loaded.GetCureWindowGroupCount(), 1);
    EXPECT_EQ(loaded.GetCureWindowGroupSize(0), 1);
}

TEST(BakeChartParameters, OlderSchemasKeepWhatTheyLack)
{
    model_a::ScratchDir dir;
    CBakeChartAnalysisParameters layout;
    const std::vector<CCureWindow> windows = {Window("one", 2), Window("two", 3)};

    // Schema 5 is left out because OldRecord writes no window groups.
    for (int schema = 1; schema <= 4; ++schema) {
        SCOPED_TRACE(schema);
        CBakeChartAnalysisParameters loaded = Filled();   // three windows, groups (2, 1)
        ASSERT_TRUE(LoadFromStream(dir, OldRecord(layout, schema, windows), loaded));
        EXPECT_EQ(loaded.GetReserved(), 9);
        ASSERT_EQ(loaded.GetCureWindowCount(), 2);
        EXPECT_EQ(*loaded.GetCureWindow(1), windows[1]);
        EXPECT_EQ(loaded.GetProbeSelectionCount(), 2);
        // Stored as 0 by OldRecord, but a load switches every probe on.
        EXPECT_EQ(loaded.GetProbeSelection(0), 1);
        // The groups of the object before the load no longer fit two windows.
        EXPECT_EQ(loaded.GetCureWindowGroupCount(), 2);
        // The old groups 2 and 1 add up to 3, not 2, so they were replaced by 1 and 1.
        EXPECT_EQ(loaded.GetCureWindowGroupSize(0), 1);
        if (schema >= 2) {
            ASSERT_EQ(loaded.GetProbeValueCount(), 2);
            EXPECT_EQ(loaded.GetProbeValue(1), 6u);
        } else {
            EXPECT_EQ(loaded.GetProbeValueCount(), 3);   // as before
        }
        if (schema >= 3) {
            // The stored level replaces the two from Filled and is not added to them.
            EXPECT_EQ(loaded.GetIsoCureLevelCount(), 1);
            EXPECT_EQ(loaded.GetCureSchedule(), CCureSchedule(0));
        } else {
            EXPECT_EQ(loaded.GetIsoCureLevelCount(), 2);
            EXPECT_EQ(loaded.GetShowIsoCureLines(), 1);
            EXPECT_EQ(loaded.GetCureSchedule().GetTime2().GetMilliseconds(), 610000);
        }
    }
}

TEST(BakeChartParameters, SchemaTwoWithoutSelectionsStillReadsValues)
{
    model_a::ScratchDir dir;
    CBakeChartAnalysisParameters layout;
    ArchiveBytes b;
    b.Append(BaseBytes(layout)).Class("CBakeChartAnalysisParameters", 2).I32(0);
    b.Append(StoreToBytes(layout.GetCalculationParameters()));
    b.I32(1).Append(StoreToBytes(*layout.GetCureWindow(0)));
    // No point memos, no note memos, no probe selections, then three probe values: 1, 2 and 3.
    b.I32(0).I32(0).I32(0).I32(3).I32(1).I32(2).I32(3);
    CBakeChartAnalysisParameters loaded;
    ASSERT_TRUE(LoadFromStream(dir, b.bytes, loaded));
    // The two lists have their own counts, so an empty selection list must not make the reader
    // skip the values that follow.
    EXPECT_EQ(loaded.GetProbeSelectionCount(), 0);
    ASSERT_EQ(loaded.GetProbeValueCount(), 3);
    EXPECT_EQ(loaded.GetProbeValue(2), 3u);
}

TEST(BakeChartParameters, DamagedRecordsAreRefused)
{
    model_a::ScratchDir dir;
    CBakeChartAnalysisParameters p = Filled();
    const Bytes good = StoredRecord(dir, p);

    CBakeChartAnalysisParameters loaded;
    // The stream ends with a 32-bit group size, so dropping two bytes cuts that last number in
    // half.
    EXPECT_FALSE(LoadFromStream(dir, Bytes(good.begin(), good.end() - 2), loaded));
    // The window groups still match the windows read.
    long long total = 0;
    for (int i = 0; i < loaded.GetCureWindowGroupCount(); ++i)
        total += loaded.GetCureWindowGroupSize(i);
    // Even after a failed load the sizes must add up to the window count, so code that walks the
    // windows group by group stays inside the list.
    EXPECT_EQ(total, loaded.GetCureWindowCount());

    // A negative window count.
    CBakeChartAnalysisParameters layout;
    ArchiveBytes b;
    b.Append(BaseBytes(layout)).Class("CBakeChartAnalysisParameters", 5).I32(0);
    // The bytes stop right after the count of -2, so the load has to fail at this point at the
    // latest.
    b.Append(StoreToBytes(layout.GetCalculationParameters())).I32(-2);
    EXPECT_FALSE(LoadFromStream(dir, b.bytes, loaded));
}

}  // namespace bake_chart_parameters_test
