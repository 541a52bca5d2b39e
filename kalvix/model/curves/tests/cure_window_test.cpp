// Cure windows: vertices, comparison and the stored record.
#include "kalvix/model/curves/cure_window.h"

#include "kalvix/model/parameters/tests/parameters_fixture.h"

#include <gtest/gtest.h>

namespace cure_window_test {

using namespace parameters_fixture;

namespace {

CTimeMeasurementPair Pt(long long ms, double c)
{
    return CTimeMeasurementPair(CMilliseconds(ms), c);
}

}  // namespace

// The return values differ in meaning: AddPoint gives the new vertex's index, so its 0 is a
// success, while 0 from InsertPoint, SetPoint or RemovePoint means that the window was left as it
// was.
TEST(CureWindow, VertexListOperations)
{
    CCureWindow w;
    EXPECT_EQ(w.GetPointCount(), 0);
    EXPECT_EQ(w.GetExtraValue1(), 0);
    EXPECT_EQ(w.GetExtraValue2(), -1);
    EXPECT_EQ(w.GetPoint(0), Pt(0, 0.0));   // past the end of an empty window

    EXPECT_EQ(w.AddPoint(Pt(300000, 180)), 0);
    EXPECT_EQ(w.AddPoint(Pt(1500000, 160)), 1);
    EXPECT_EQ(w.InsertPoint(1, Pt(900000, 170)), 1);
    // With three vertices, index 3 equals the count and is already out of range, so InsertPoint
    // cannot append; AddPoint has to be used for that.
    EXPECT_EQ(w.InsertPoint(3, Pt(1, 1)), 0);   // past the last vertex: nothing
    EXPECT_EQ(w.GetPointCount(), 3);
    EXPECT_EQ(w.GetPoint(1), Pt(900000, 170));
    EXPECT_EQ(w.GetPoint(2), Pt(1500000, 160));
    EXPECT_EQ(w.GetPoint(3), Pt(0, 0.0));

    EXPECT_EQ(w.SetPoint(0, Pt(1, 2)), 1);
    EXPECT_EQ(w.SetPoint(3, Pt(1, 2)), 0);
    EXPECT_EQ(w.GetPoint(0), Pt(1, 2));
    EXPECT_EQ(w.RemovePoint(3), 0);
    // Removing vertex 0 moves the later ones down by one, so the vertex at 900000 ms is then found
    // at index 0.
    EXPECT_EQ(w.RemovePoint(0), 1);
    EXPECT_EQ(w.GetPoint(0), Pt(900000, 170));
    w.RemoveAllPoints();
    EXPECT_EQ(w.GetPointCount(), 0);
}

// Time here is a duration held at a temperature, not a moment of a run, so a curve's points go
// from long times at low temperatures to short times at high ones. The window counts as met when a
// point or a stretch between two points touches the polygon, border included.
TEST(CureWindow, ACurveRunsThroughTheEnclosedRegion)
{
    // The default window of a bake chart: 5 to 45 minutes, 160 to 220 degrees.
    CCureWindow window;
    for (const CTimeMeasurementPair& p : {Pt(300000, 180), Pt(1500000, 160), Pt(2700000, 160), Pt(2700000, 200),
                                          Pt(1500000, 220), Pt(300000, 220)})
        window.AddPoint(p);
    const long long min = 60000;
    struct Case
    {
        const char* label;
        std::vector<CTimeMeasurementPair> curve;
        bool through;
    };
    // In the crossing case both ends lie outside, but the straight stretch from 50 minutes at 150
    // to 1 minute at 230 passes about 191 degrees at 25 minutes, where the window spans 160 to
    // 220. In the sixth case 165 and 190 degrees are within the window's temperatures, yet 48 and
    // 50 minutes lie beyond its 45-minute edge.
    const Case cases[] = {
        {"a point inside", {Pt(40 * min, 140), Pt(20 * min, 190), Pt(2 * min, 230)}, true},
        {"a stretch crossing, no point inside", {Pt(50 * min, 150), Pt(1 * min, 230)}, true},
        {"a point on the border", {Pt(45 * min, 180)}, true},
        {"the curve stops below the window", {Pt(50 * min, 100), Pt(30 * min, 140), Pt(10 * min, 155)}, false},
        {"too short at every level", {Pt(1 * min, 170), Pt(2 * min, 160), Pt(0, 230)}, false},
        {"long enough only below it", {Pt(50 * min, 165), Pt(48 * min, 190)}, false},
        {"no curve", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(window.IsRunThroughBy(c.curve), c.through);
    }

    CCureWindow line;   // two vertices enclose nothing
    line.AddPoint(Pt(0, 100));
    line.AddPoint(Pt(60 * min, 100));
    // The point lies exactly on the line between the two vertices, so a border check made without
    // first asking for an enclosed area would wrongly report true.
    EXPECT_FALSE(line.IsRunThroughBy({Pt(30 * min, 100)}));
}

// A negative index raises, whereas an index past the end is answered quietly with 0 or a zero
// pair. Callers may therefore run off the end but must never pass -1 as "no vertex".
TEST(CureWindow, NegativeIndexIsACallerError)
{
    CCureWindow w;
    w.AddPoint(Pt(1, 1));
    auto raises = [](auto&& call) {
        try {
            call();
        } catch (CInvalidArgException* e) {
            // The exception is thrown as a pointer, so the catcher has to release it with Delete.
            // An exception of another type is not caught here and fails the test.
            e->Delete();
            return true;
        }
        return false;
    };
    EXPECT_TRUE(raises([&] { w.GetPoint(-1); }));
    EXPECT_TRUE(raises([&] { w.SetPoint(-1, Pt(0, 0)); }));
    EXPECT_TRUE(raises([&] { w.InsertPoint(-1, Pt(0, 0)); }));
    EXPECT_TRUE(raises([&] { w.RemovePoint(-1); }));
    EXPECT_EQ(w.GetPointCount(), 1);
}

// Equality covers the name with its case, the vertices in order and both extra values; a field
// added to the window needs its own row in the table below.
TEST(CureWindow, EqualityCopyAndAssignment)
{
    CCureWindow a;
    a.SetName("Oven A");
    a.AddPoint(Pt(1, 100));
    a.AddPoint(Pt(2, 200));
    a.SetExtraValue1(4);
    const CCureWindow copy(a);
    EXPECT_EQ(copy, a);
    EXPECT_EQ(a, a);

    struct Change { const char* what; void (*apply)(CCureWindow&); };
    // Each row leaves b different from a in one respect only. The order row removes vertex 0 and
    // appends it again, so the same two vertices remain but in swapped places.
    const Change changes[] = {
        {"name case", [](CCureWindow& w) { w.SetName("oven A"); }},
        {"vertex time", [](CCureWindow& w) { w.SetPoint(1, Pt(3, 200)); }},
        {"vertex temperature", [](CCureWindow& w) { w.SetPoint(0, Pt(1, 100.5)); }},
        {"vertex count", [](CCureWindow& w) { w.AddPoint(Pt(0, 0)); }},
        {"vertex order", [](CCureWindow& w) { w.RemovePoint(0); w.AddPoint(Pt(1, 100)); }},
        {"first extra", [](CCureWindow& w) { w.SetExtraValue1(0); }},
        {"second extra", [](CCureWindow& w) { w.SetExtraValue2(0); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        CCureWindow b;
        // b is assigned afresh for each row, so changes do not add up. It also shows that
        // assignment copies the vertices: if they were shared, a would change along with b and the
        // two would still compare equal.
        b = a;
        c.apply(b);
        EXPECT_NE(b, a);
    }
    CCureWindow self(a);
    // An assignment that clears its own vertices before copying would lose them here.
    self = self;
    EXPECT_EQ(self, a);
}

TEST(CureWindow, StoredBytesTemperatureBeforeTime)
{
    CCureWindow w;
    w.SetName("W1");
    w.AddPoint(Pt(300000, 180));
    w.AddPoint(Pt(1500000, 160.5));
    w.SetExtraValue1(7);
    ArchiveBytes expected;
    // The stored order is the vertex count, each vertex, the name and the two extras. Within a
    // vertex the temperature comes first, the reverse of the constructor's order, so 180 degrees
    // precedes 300000 ms; swapping them would make existing records unreadable.
    expected.Class("CCureWindow", 1).I32(2).F64(180).I64(300000).F64(160.5).I64(1500000).Str("W1").I32(7).I32(-1);
    EXPECT_EQ(StoreToBytes(w), expected.bytes);

    CCureWindow loaded;
    loaded.AddPoint(Pt(5, 5));   // the load replaces the vertices
    ASSERT_TRUE(FromBytes(expected.bytes, loaded));
    EXPECT_EQ(loaded, w);
}

TEST(CureWindow, EmptyWindowStillReadsNameAndExtras)
{
    ArchiveBytes b;
    // With a count of 0 the name follows at once. The vertex added before loading must disappear
    // even though the record brings none to replace it.
    b.Class("CCureWindow", 1).I32(0).Str("none").I32(3).I32(-1);
    CCureWindow loaded;
    loaded.AddPoint(Pt(1, 1));
    ASSERT_TRUE(FromBytes(b.bytes, loaded));
    EXPECT_EQ(loaded.GetPointCount(), 0);
    EXPECT_EQ(loaded.GetName(), "none");
    EXPECT_EQ(loaded.GetExtraValue1(), 3);
    EXPECT_EQ(loaded.GetExtraValue2(), -1);
}

TEST(CureWindow, DamagedRecordsAreRefused)
{
    CCureWindow loaded;
    ArchiveBytes shortRecord;
    // The count promises two vertices but the bytes end after the first, so the reader runs into
    // the end of the file.
    shortRecord.Class("CCureWindow", 1).I32(2).F64(180).I64(300000);
    EXPECT_EQ(LoadFromBytes(loaded, shortRecord.bytes), CArchiveException::endOfFile);

    ArchiveBytes negative;
    // Everything after the count is well formed, so the record can only be refused because of the
    // -5 itself; treating a negative count as an empty list would let it through.
    negative.Class("CCureWindow", 1).I32(-5).Str("").I32(0).I32(-1);
    EXPECT_NE(LoadFromBytes(loaded, negative.bytes), -1);

    // A huge count from a damaged file is refused before anything is read.
    ArchiveBytes huge;
    // At 16 stored bytes per vertex this count would ask for about 32 GiB, so it has to be checked
    // before memory is reserved for it.
    huge.Class("CCureWindow", 1).I32(0x7FFFFFFF);
    EXPECT_NE(LoadFromBytes(loaded, huge.bytes), -1);

    ArchiveBytes future;
    // The fields are those of schema 1 and only the schema number is higher, so the refusal must
    // come from the number and not from the contents.
    future.Class("CCureWindow", 2).I32(0).Str("").I32(0).I32(-1);
    EXPECT_EQ(LoadFromBytes(loaded, future.bytes), CArchiveException::badSchema);
}

TEST(CureWindow, ListOfWindowsInsideARecord)
{
    std::vector<CCureWindow> windows(3);
    windows[0].SetName("a");
    windows[1].AddPoint(Pt(1, 2));
    windows[2].SetExtraValue2(9);

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CCureWindow::StoreList(ar, windows);
        // Closing flushes the archive's buffer into the file; without it the bytes compared below
        // could be incomplete.
        ar.Close();
    }
    const Bytes bytes = FileBytes(file);
    // Count, then the first window with its class record; later ones refer to it.
    ArchiveBytes head;
    head.I32(3).Class("CCureWindow", 1).I32(0).Str("a").I32(0).I32(-1);
    // Stops the test when the output is too short, since the comparison below would otherwise read
    // past its end.
    ASSERT_GE(bytes.size(), head.bytes.size());
    EXPECT_TRUE(std::equal(head.bytes.begin(), head.bytes.end(), bytes.begin()));

    // The list starts with one window in it, so the comparison fails if loading appends instead of
    // replacing. The seek is needed because storing left the file position at the end.
    std::vector<CCureWindow> loaded(1);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CCureWindow::LoadList(ar, loaded);
    EXPECT_EQ(loaded, windows);
}

}  // namespace cure_window_test
