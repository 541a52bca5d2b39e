// The pasted table: cells, rows and columns, the numbers' check and rounding,
// marker texts; the run built from it and the merge of its probes.
#include "kalvix/dialogs/import/clipboard_measurements.h"
#include "kalvix/dialogs/import/paste_run_builder.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace clipboard_import_test {
namespace {

// The stored text for a missing cell is the third marker text, 33103, which is why short rows are
// filled with "No peak" below. Text 149 is the file name MarkAsImportedRun gives.
CStringTable::Texts MarkerTexts()
{
    return {{33100, "n/a"},         {33101, "Not set"},      {33102, "Not reached"},
            {33103, "No peak"},     {33104, "No rise"},      {33105, "No fall"},
            {33106, "Out of range"}, {33107, "Not calculated"}, {33108, "Not applicable"},
            {149, "Untitled"}};
}

// The table is made in the constructor body, when the string table is already in place. It is also
// the last member, so it goes first on destruction, before the formatter it points to.
class PasteTest : public ::testing::Test
{
protected:
    PasteTest() : m_strings(MarkerTexts()) { m_table = std::make_unique<CImportClipBoardMeasurements>(); }

    // The source lives only as long as this call while the table keeps its address, so a test
    // calling ParseClipboard itself sets a source of its own first.
    bool Parse(const std::string& text, int& reason, char separator = '.')
    {
        CFixedClipboardText source(text);
        m_table->SetTextSource(&source);
        m_table->SetUnitsFormatter(&m_formatter);
        reason = 0;
        return m_table->ParseClipboard(separator, reason);
    }
    std::vector<std::string> Cells() const
    {
        std::vector<std::string> cells;
        CString text;
        // GetCellText returns false past the last cell, which ends the loop without asking for the
        // count.
        for (int i = 0; m_table->GetCellText(i, text); ++i)
            cells.push_back(text.str());
        return cells;
    }

    CScopedStringTable m_strings;
    CUnitsFormatter m_formatter;
    std::unique_ptr<CImportClipBoardMeasurements> m_table;
};

// The default formatter shows one decimal, so 123.456 is stored as 123.5, and -0.04 keeps its sign
// as -0.0. An empty text is a valid table of no rows, unlike a clipboard without text, which fails
// with reason 1.
TEST_F(PasteTest, RowsColumnsAndCells)
{
    struct Case
    {
        const char* text;
        int rows;
        int columns;
        std::vector<std::string> cells;
    };
    const Case cases[] = {
        {"12.5\t13.0\r\n12.7\t13.2\r\n", 2, 2, {"12.5", "13.0", "12.7", "13.2"}},
        // A lone line feed or carriage return ends a row as CR LF does.
        {"1\t2\n3\t4\n", 2, 2, {"1.0", "2.0", "3.0", "4.0"}},
        {"1\t2\r3\t4\r", 2, 2, {"1.0", "2.0", "3.0", "4.0"}},
        // A last line without a line end is a row of its own.
        {"1\t2\t3", 1, 3, {"1.0", "2.0", "3.0"}},
        {"1\t2\r\n3\t4", 2, 2, {"1.0", "2.0", "3.0", "4.0"}},
        // Adjacent tabs make an empty cell, read as 0.
        {"1\t\t3\r\n", 1, 3, {"1.0", "0.0", "3.0"}},
        // Rounded to the temperature decimals.
        {"123.456\r\n-0.04\r\n", 2, 1, {"123.5", "-0.0", }},
        // A short row is filled up in its own columns.
        {"1\t2\t3\r\n4\r\n5\t6\t7\r\n", 3, 3, {"1.0", "2.0", "3.0", "4.0", "No peak", "No peak", "5.0", "6.0", "7.0"}},
        // A marker in another case keeps its loaded wording.
        {"NOT SET\t1\r\n", 1, 2, {"Not set", "1.0"}},
        {"", 0, 0, {}},
    };
    for (const Case& c : cases) {
        int reason = 0;
        ASSERT_TRUE(Parse(c.text, reason)) << c.text;
        EXPECT_EQ(m_table->GetRowCount(), c.rows) << c.text;
        EXPECT_EQ(m_table->GetColumnCount(), c.columns) << c.text;
        EXPECT_EQ(Cells(), c.cells) << c.text;
    }
}

// Number cells take digits, one separator and a leading minus, nothing else: a blank, a plus, an
// exponent or a second separator is refused. In the last text the first cell is good, yet the
// whole parse fails and no rows or columns remain.
TEST_F(PasteTest, CellsThatAreNoNumberFailWithReasonTwo)
{
    for (const char* text : {" 1\r\n", "1e3\r\n", "+1\r\n", "1-2\r\n", "1.2.3\r\n", "-\r\n", "abc\r\n", "1\t*x\r\n"}) {
        int reason = 0;
        EXPECT_FALSE(Parse(text, reason)) << text;
        EXPECT_EQ(reason, 2) << text;
        EXPECT_EQ(m_table->GetRowCount(), 0) << text;
        EXPECT_EQ(m_table->GetColumnCount(), 0) << text;
    }
}

TEST_F(PasteTest, NoTextNoClipboardAndNoFormatter)
{
    CFixedClipboardText empty;
    m_table->SetTextSource(&empty);
    m_table->SetUnitsFormatter(&m_formatter);
    int reason = 0;
    EXPECT_FALSE(m_table->ParseClipboard('.', reason));
    EXPECT_EQ(reason, 1);

    // There is a text here, but opening comes first, so the parse fails without a reason instead
    // of reading it.
    CFixedClipboardText closed("1\r\n");
    closed.SetCanOpen(false);
    m_table->SetTextSource(&closed);
    // Cleared because the case before left 1 in it; otherwise the check for "no reason" would see
    // the old value.
    reason = 0;
    EXPECT_FALSE(m_table->ParseClipboard('.', reason));
    EXPECT_EQ(reason, 0);

    CFixedClipboardText text("1\r\n");
    m_table->SetTextSource(&text);
    // The source can be opened and holds a number, so the missing formatter alone makes this parse
    // fail.
    m_table->SetUnitsFormatter(nullptr);
    EXPECT_FALSE(m_table->ParseClipboard('.', reason));
    EXPECT_EQ(reason, 0);
}

TEST_F(PasteTest, CommaSeparatorIsKeptInTheCells)
{
    // Two separators are in play: the formatter's goes into the stored cells, the one given to
    // Parse is expected in the pasted text. Both are commas here, so 12,46 is read and stored as
    // 12,5.
    m_formatter.SetDecimalSeparator(',');
    int reason = 0;
    ASSERT_TRUE(Parse("12,46\t-3\r\n", reason, ','));
    EXPECT_EQ(Cells(), (std::vector<std::string>{"12,5", "-3,0"}));
    // Stored cells are converted back later, so the conversion has to read the same comma the
    // cells were written with.
    EXPECT_DOUBLE_EQ(m_table->ConvertCellValue("12,5", true), 12.5);
}

TEST_F(PasteTest, CellValues)
{
    int reason = 0;
    // ConvertCellValue takes its text as an argument, so the parsed cell itself does not matter
    // there. The parse sets the formatter and leaves exactly one cell, which makes index 1 the
    // first one past the end.
    ASSERT_TRUE(Parse("1\r\n", reason));
    // (212 - 32) * 5 / 9 = 100.
    EXPECT_DOUBLE_EQ(m_table->ConvertCellValue("212.0", false), 100.0);
    EXPECT_DOUBLE_EQ(m_table->ConvertCellValue("212.0", true), 212.0);
    // Compared exactly, not approximately: the marker values lie below 2^53, where a double holds
    // every whole number, so neighbours such as ...998 and ...999 stay distinct.
    EXPECT_EQ(m_table->ConvertCellValue("Not set", true), 8999999999999999.0);
    EXPECT_EQ(m_table->ConvertCellValue("Not reached", true), 8999999999999998.0);
    EXPECT_EQ(m_table->ConvertCellValue("No peak", true), 8999999999999994.0);
    // With Fahrenheit set the marker still comes back unchanged; converting it would turn it into
    // an ordinary, huge temperature.
    EXPECT_EQ(m_table->ConvertCellValue("Out of range", false), 8999999999999991.0);
    EXPECT_EQ(m_table->ConvertCellValue("Not applicable", true), 8999999999999996.0);
    // A text with a leading star that is no marker text gives the same value as "No peak",
    // although the parser refuses such a cell.
    EXPECT_EQ(m_table->ConvertCellValue("*other", true), 8999999999999994.0);
    EXPECT_TRUE(m_table->IsMarkerText("n/A"));
    EXPECT_FALSE(m_table->IsMarkerText("1.0"));
    CString text("unchanged");
    bool marker = false;
    EXPECT_FALSE(m_table->GetCellTextAndMarker(1, text, marker));
    EXPECT_EQ(text.str(), "unchanged");
}

// ---------------------------------------------------------------------------
// The run built from the table and the merge

class BuildTest : public PasteTest
{
protected:
    // The date is the same as that of Target, so the time of day alone decides whether the two
    // runs overlap.
    SPasteImport Import(int intervalMs, int hour, int minute, int second) const
    {
        SPasteImport import;
        import.interval = CMilliseconds(intervalMs);
        import.start = COleDateTime(2026, 3, 4, hour, minute, second);
        import.startEntered = true;
        return import;
    }
    // A table of columns x rows with every value 20.
    void ParseTable(int columns, int rows)
    {
        std::string text;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                text += c + 1 < columns ? "20\t" : "20\r\n";
        int reason = 0;
        ASSERT_TRUE(Parse(text, reason));
    }
    // A target with probes 1..8 recorded for 30 minutes from 10:00:00.
    std::unique_ptr<CVekfile> Target(int samples = 1801)
    {
        // 1801 samples span 1800 intervals, which makes the 30 minutes exact and the end 10:30:00.
        auto run = MakeSampleRun(8, samples, [](int, int) { return 25.0; }, false);
        run->SetStartDateTime(COleDateTime(2026, 3, 4, 10, 0, 0));
        return run;
    }
};

// Column one holds 212 and 32 °F, so 100 and 0 °C; column two holds a marker and 50 °F, so the
// marker value and 10 °C.
TEST_F(BuildTest, NewRunFromTheTable)
{
    int reason = 0;
    ASSERT_TRUE(Parse("212\tNot set\r\n32\t50\r\n", reason));
    SPasteImport import = Import(2000, 8, 0, 0);
    import.fahrenheit = true;
    import.probeNames = {"Top"};
    std::unique_ptr<CVekfile> run(BuildRunFromPaste(*m_table, import));
    ASSERT_TRUE(run);
    ASSERT_EQ(run->GetProbeCount(true), 2);
    const CProbeResult* first = run->GetProbeResult(0, false, true);
    const CProbeResult* second = run->GetProbeResult(1, false, true);
    EXPECT_EQ(first->GetProbeNumber(), 1);
    EXPECT_EQ(second->GetProbeNumber(), 2);
    EXPECT_EQ(first->GetLabel().str(), "Top");
    // Only one name was given for two columns, so the second probe stays without a label.
    EXPECT_TRUE(second->GetLabel().IsEmpty());
    ASSERT_EQ(first->GetSampleCount(), 2);
    EXPECT_DOUBLE_EQ(first->GetValue(0), 100.0);
    EXPECT_DOUBLE_EQ(first->GetValue(1), 0.0);
    // The marker has passed through the Fahrenheit path of the builder and must come out as the
    // exact unset value.
    EXPECT_EQ(second->GetValue(0), kUnsetGap);
    EXPECT_DOUBLE_EQ(second->GetValue(1), 10.0);
    EXPECT_EQ(first->GetSegmentInterval(0).GetMilliseconds(), 2000);

    MarkAsImportedRun(*run);
    EXPECT_EQ(run->GetSourceType(), 2);
    EXPECT_EQ(run->GetFilename().str(), "Untitled");
    ASSERT_TRUE(run->GetAuditTrail());
    // A single entry shows that building the run records nothing; the import entry comes from
    // MarkAsImportedRun.
    ASSERT_EQ(run->GetAuditTrail()->GetCount(), 1);
    EXPECT_EQ(run->GetAuditTrail()->GetEntry(0)->GetEventCode(), 13);

    // A table that never parsed anything has no rows, which the builder answers with null, not
    // with an empty run.
    CImportClipBoardMeasurements empty;
    EXPECT_EQ(BuildRunFromPaste(empty, import), nullptr);
}

TEST_F(BuildTest, MergedProbesFollowTheLastProbeWithTheirAuditEntry)
{
    struct Case
    {
        int columns;
        int code;
        std::vector<int> extras;
    };
    // The target ends with probe 8, so three pasted probes become 9 to 11 and the entry holds the
    // first and last. A single probe gives the other code and just one number, not 9 twice.
    for (const Case& c : {Case{3, 26, {9, 11}}, Case{1, 25, {9}}}) {
        ParseTable(c.columns, 10);
        const SPasteImport import = Import(10000, 10, 5, 0);
        auto target = Target();
        std::unique_ptr<CVekfile> pasted(BuildRunFromPaste(*m_table, import));
        const SPasteMergeResult result = MergePastedProbes(*target, *pasted, import);
        EXPECT_EQ(result.mergeRun, target.get());
        ASSERT_EQ(target->GetProbeCount(true), 8 + c.columns);
        for (int i = 0; i < c.columns; ++i)
            EXPECT_EQ(target->GetProbeResult(8 + i, false, true)->GetProbeNumber(), 9 + i);
        ASSERT_TRUE(target->GetAuditTrail());
        // The merge appends its entry, so it is the last one whatever the target's trail held
        // before.
        const CAuditTrailEntry* entry = target->GetAuditTrail()->GetEntry(target->GetAuditTrail()->GetCount() - 1);
        EXPECT_EQ(entry->GetEventCode(), c.code);
        std::vector<int> extras;
        for (const CAuditTrailExtra& extra : entry->GetExtras())
            extras.push_back(extra.GetInteger());
        EXPECT_EQ(extras, c.extras);
    }
}

// The offset is the target's start minus the pasted start. Five minutes later gives -300000; with
// 5:07 the -307 s go to the nearest multiple of the 10 s interval, -310. At 10:30:00 the pasted
// data begin in the target's last second and still count as overlapping.
TEST_F(BuildTest, TimeOffsetOfTheMerge)
{
    struct Case
    {
        int hour, minute, second;
        bool aligned;
        long long offset;
    };
    const Case cases[] = {
        {10, 5, 0, true, -300000},
        {10, 5, 7, true, -310000},
        {8, 0, 0, false, 0},           // 600 rows of 10 s from 8:00 end before 10:00
        {10, 30, 0, true, -1800000},  // touching at the target's end
        {10, 30, 1, false, 0},
    };
    for (const Case& c : cases) {
        ParseTable(2, 600);
        const SPasteImport import = Import(10000, c.hour, c.minute, c.second);
        auto target = Target();
        std::unique_ptr<CVekfile> pasted(BuildRunFromPaste(*m_table, import));
        // Starts at 0 because a refused alignment must leave it alone, which the expected 0 of
        // those cases checks.
        CMilliseconds offset(0);
        EXPECT_EQ(FindMergeTimeOffset(target.get(), pasted.get(), import, offset), c.aligned) << c.minute;
        EXPECT_EQ(offset.GetMilliseconds(), c.offset) << c.minute;
        const SPasteMergeResult result = MergePastedProbes(*target, *pasted, import);
        EXPECT_EQ(result.aligned, c.aligned);
        // Index 8 is the first pasted probe. When nothing was aligned its copy keeps an offset of
        // 0.
        EXPECT_EQ(target->GetProbeResult(8, false, true)->GetAlignmentOffset().GetMilliseconds(), c.offset);
    }
    // Without an entered start, or on another day, no alignment.
    ParseTable(2, 600);
    SPasteImport import = Import(10000, 10, 5, 0);
    auto target = Target();
    std::unique_ptr<CVekfile> pasted(BuildRunFromPaste(*m_table, import));
    CMilliseconds offset(0);
    import.startEntered = false;
    EXPECT_FALSE(FindMergeTimeOffset(target.get(), pasted.get(), import, offset));
    import.startEntered = true;
    // The same time of day on the next date: the starts no longer share a day, so no shift is
    // sought.
    pasted->SetStartDateTime(COleDateTime(2026, 3, 5, 10, 5, 0));
    EXPECT_FALSE(FindMergeTimeOffset(target.get(), pasted.get(), import, offset));
}

// The product places the merged probes: its map follows the run and takes
// the probes' names, and merged probes aligned in time stand where
// the conveyor had carried them by then, the map starting at 0 (unless the
// product does not align its probes by position: they keep their places).
TEST_F(BuildTest, TheProductPlacesTheMergedProbes)
{
    // The pairs are aligned in time and placed by position. Only the first moves the probes; the
    // other two each lack one of the conditions.
    for (const auto& [aligned, byPosition] : {std::pair{true, true}, {false, true}, {true, false}}) {
        SCOPED_TRACE(testing::Message() << aligned << byPosition);
        ParseTable(2, 600);
        // Starting at 8:05, 600 rows of 10 s end before 9:45, short of the target's 10:00, so the
        // merge is not aligned.
        SPasteImport import = Import(10000, aligned ? 10 : 8, 5, 0);
        import.probeNames = {"Top", "Bottom"};
        auto target = MakeSampleRun(8, 1801, [](int, int) { return 25.0; }, true);
        target->SetStartDateTime(COleDateTime(2026, 3, 4, 10, 0, 0));
        target->SetLineSpeed(0.01, 0);   // 10 mm/s
        auto* product = new CProduct;
        product->SetProbeCount(8, 1);
        for (int i = 0; i < 8; ++i) {
            product->GetProbeMapEntry(i)->SetX(CMillimeters(100.0 * i, kLengthMillimeters));
            product->GetProbeMapEntry(i)->SetLabel(CString(("P" + std::to_string(i + 1)).c_str()));
        }
        product->SetAlignmentOption(byPosition ? 1 : 0);
        target->GetProcessFile()->SetProduct(product);
        std::unique_ptr<CVekfile> pasted(BuildRunFromPaste(*m_table, import));
        const SPasteMergeResult merge = MergePastedProbes(*target, *pasted, import);
        ASSERT_EQ(merge.aligned, aligned);
        int syncs = 0;
        // Stands for the document's rules: it grows the map to the run's probe count and puts the
        // new entries at 50 mm on each call. Positions set before the last call would be lost, and
        // 50 left in an entry shows that it was not placed.
        PlaceMergedProbes(*target, merge, [&syncs](CProduct* p, CVekfile* run) {
            ++syncs;
            p->SetProbeCount(run->GetProbeCount(true), 0);
            for (int i = 8; i < p->GetProbeMapEntryCount(); ++i)
                p->GetProbeMapEntry(i)->SetX(CMillimeters(50.0, kLengthMillimeters));
        });
        // The second call belongs to the switch to aligned probes, which an unaligned merge never
        // reaches.
        EXPECT_EQ(syncs, aligned ? 2 : 1);
        ASSERT_EQ(product->GetProbeMapEntryCount(), 10);
        EXPECT_EQ(product->GetProbeMapEntry(8)->GetLabel().str(), "Top") << "the probes' names";
        EXPECT_EQ(product->GetProbeMapEntry(9)->GetLabel().str(), "Bottom");
        EXPECT_EQ(product->GetProbeAlignmentMode(), aligned ? 1 : 0);
        // 300 s before the target's start at 10 mm/s: 3 m back, the map
        // then shifted to start there.
        const bool placed = aligned && byPosition;
        // The merged entries are set to -300000 ms * 0.01 = -3000 mm. Shifting the map to start at
        // 0 brings them to 0 and moves the entry at 100 mm to 3100.
        const double shift = placed ? 3000.0 : 0.0;
        EXPECT_DOUBLE_EQ(product->GetProbeMapEntry(1)->GetX().GetMillimeters(), 100.0 + shift);
        for (int i : {8, 9})
            EXPECT_DOUBLE_EQ(product->GetProbeMapEntry(i)->GetX().GetMillimeters(), placed ? 0.0 : 50.0) << i;
    }
}

TEST_F(BuildTest, TargetLengthIsTakenInWholeSeconds)
{
    // A target of 1 h 2 min 3 s (and 400 ms) from 10:00:00 ends at 11:02:03:
    // data starting at 11:02:03 still overlap, at 11:02:04 not.
    auto target = MakeSampleRun(1, 2, [](int, int) { return 25.0; }, false);
    target->SetStartDateTime(COleDateTime(2026, 3, 4, 10, 0, 0));
    // Set directly, since the search for an offset reads the target's full zoom without
    // recomputing it. 3723400 ms become 3723 s, so the 400 ms do not stretch the target into
    // second 4.
    target->SetFullZoom(CZoom(CMilliseconds(0), CMilliseconds(3723400), 0.0, 100.0));
    ParseTable(1, 3);
    for (int second : {3, 4}) {
        const SPasteImport import = Import(1000, 11, 2, second);
        std::unique_ptr<CVekfile> pasted(BuildRunFromPaste(*m_table, import));
        CMilliseconds offset(0);
        EXPECT_EQ(FindMergeTimeOffset(target.get(), pasted.get(), import, offset), second == 3);
    }
}

TEST_F(BuildTest, AMultiLoggerTargetReceivesTheProbesInItsLastRun)
{
    auto target = Target();
    // Plain pointers, because each run is released to the target by AddOverlay but is still needed
    // for the checks.
    std::vector<CVekfile*> loggers;
    for (int i = 0; i < 2; ++i) {
        auto logger = Target();
        loggers.push_back(logger.get());
        target->AddOverlay(logger.release());
    }
    target->m_bMultiLogger = 1;
    for (CVekfile* logger : loggers)
        logger->m_bMultiLogger = 1;
    // The target and its two overlays, which makes overlay 1 the receiving run.
    ASSERT_EQ(target->CountMultiLoggerRuns(false), 3);
    ParseTable(2, 5);
    const SPasteImport import = Import(10000, 10, 5, 0);
    std::unique_ptr<CVekfile> pasted(BuildRunFromPaste(*m_table, import));
    const SPasteMergeResult result = MergePastedProbes(*target, *pasted, import);
    EXPECT_EQ(result.mergeRun, loggers[1]);
    EXPECT_EQ(loggers[1]->GetProbeCount(true), 10);
    // The target supplied the call but must keep its own eight probes; the new ones are in the
    // last logger only.
    EXPECT_EQ(target->GetProbeCount(true), 8);
}

}  // namespace
}  // namespace clipboard_import_test
