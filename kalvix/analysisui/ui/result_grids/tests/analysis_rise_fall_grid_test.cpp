// The rise/fall grid: one block per range with the values its display
// options show, the default block without ranges, the marks and the failed
// cells.
#include "kalvix/analysisui/ui/result_grids/analysis_rise_fall_grid.h"

#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/process/zone_calculation.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace analysis_rise_fall_grid_test {

using result_grid_fixture::CResultGridTest;
using result_grid_fixture::SRunShape;

// Each test calls BuildRiseFall, which hands a filled analysis and its parameters to the fixture's
// Build, then reads cells back through Grid(). Parameters hold the ranges and display options hold
// their switches, two lists matched by index, so a test can make them differ in length.
class RiseFallGridTest : public CResultGridTest
{
protected:
    // ranges: the show switches of each range (none: no ranges at all; an
    // empty list: the last ranges have no display options).
    void BuildRiseFall(const std::vector<std::vector<int>>& ranges, int orientation = 1, int calculation = 1,
                       unsigned flags = 0xFFFFFFFF)
    {
        // Flags and display options go on the analysis, ranges and calculation type on the
        // parameters; all of it is set before Build runs, so the first grid already reflects it.
        auto* analysis = new CRiseFallAnalysis;
        analysis->SetFlags(flags);
        auto* options = new CRiseFallAnalysisDisplayOptions;
        options->SetGridOrientation(orientation);
        analysis->SetDisplayOptions(options);
        auto* parameters = new CRiseFallAnalysisParameters;
        // Ranges already present in new parameters would shift the indexes, and an empty argument
        // would no longer mean "no ranges".
        parameters->ClearRanges();
        for (size_t i = 0; i < ranges.size(); ++i) {
            CRiseFallRange range;
            range.SetName(i == 0 ? "Low" : "High");
            // Range 0 runs from 50 to 100 and range 1 from 110 to 160, which gives the
            // temperatures in the expected labels.
            range.SetLow(50.0 + 60.0 * static_cast<double>(i));
            range.SetHigh(100.0 + 60.0 * static_cast<double>(i));
            parameters->AddRange(range);
            // Only trailing entries may be empty: the options are fetched by i below, so a full
            // list after an empty one would ask for an index the options do not have yet.
            if (ranges[i].empty())
                continue; // a range the display options do not list
            options->AddRangeDisplayOptions();
            // A list that is not empty needs kSwitches entries, as it is indexed without a check.
            for (int v = 0; v < CRangeDisplayOptions::kSwitches; ++v)
                options->GetRangeDisplayOptions(static_cast<int>(i))->m_show[v] = ranges[i][static_cast<size_t>(v)];
        }
        // Type 1 calculates over the whole run, type 0 per zone.
        CZoneCalculation zones;
        zones.SetCalculationType(calculation);
        parameters->GetZoneCalculation() = zones;
        Build({}, analysis, parameters);
    }
    // Null when the item built another kind of grid, hence the ASSERT_NE before the tests use it.
    CAnalysisRiseFallGrid* RiseFall() const { return dynamic_cast<CAnalysisRiseFallGrid*>(Grid()); }
    // Headings and labels contain a degree sign, so they are compared as UTF-8 with the literals
    // rather than as CString.
    std::string Utf8(int row, int col) const { return kalvix::ui::ToQString(Text(Grid(), row, col)).toStdString(); }
};

// The position decides the value: with all seven on, a block's column is the index plus one, so
// index 0 is the rise time, 2 the maximum rising slope, 3 the fall time and 6 rise plus fall.
const std::vector<int> kAll{1, 1, 1, 1, 1, 1, 1};

TEST_F(RiseFallGridTest, WithoutRangesOneDefaultBlockShowsTheInvalidText)
{
    BuildRiseFall({});
    ASSERT_NE(RiseFall(), nullptr);
    EXPECT_EQ(RiseFall()->ShowsNoRanges(), 1);
    EXPECT_EQ(Text(Grid(), 0, 1), CString("No ranges"));
    EXPECT_EQ(Grid()->GetColCount(), 7);   // five values and the two second values
    EXPECT_EQ(Utf8(1, 7), "Rise + fall\n(ms)");
    // Row 0 holds the range label and row 1 the value headings, so the first probe is on row 2 and
    // the fifth on row 6.
    for (int col = 1; col <= 7; ++col)
        EXPECT_EQ(Text(Grid(), 2, col), CString(units.GetInvalidValueText().c_str())) << col;
    EXPECT_TRUE(Text(Grid(), 6, 1).IsEmpty());   // probe 5 is off
}

TEST_F(RiseFallGridTest, BlocksFollowTheRangesAndTheirSwitches)
{
    struct Case {
        const char* name;
        std::vector<std::vector<int>> ranges;
        unsigned flags;
        int orientation;
        int rows, cols;
        // A label cell and its text, a header cell and its text.
        int labelRow, labelCol;
        const char* label;
        // With probes across, a block has its label on a line of its own: 1 + 7 lines for the
        // first range, then label 9 and value 10 for the second. The unit then follows the heading
        // without a line break.
        int headerRow, headerCol;
        const char* header;
    };
    // Clearing the flags removes the second values even though their switches are on, so column 3
    // moves from the maximum rising slope to the fall time. The label turns to "100.0 to 50.0"
    // when only fall values are shown.
    const Case cases[] = {
        {"two ranges, rows", {kAll, kAll}, 0xFFFFFFFF, 1, 7, 15, 0, 9, "High (110.0 to 160.0°C)", 1, 3,
         "Max. rising slope\n(°C/s)"},
        {"only fall values: the high temperature first", {{0, 0, 0, 1, 1, 0, 0}}, 0xFFFFFFFF, 1, 7, 2, 0, 1,
         "Low (100.0 to 50.0°C)", 1, 1, "Fall time\n(ms)"},
        {"a range without values has no block", {{0, 0, 0, 0, 0, 0, 0}, kAll}, 0xFFFFFFFF, 1, 7, 7, 0, 1,
         "High (110.0 to 160.0°C)", 1, 1, "Rise time\n(ms)"},
        {"a range added beyond the display options shows every value, as printed", {kAll, {}}, 0xFFFFFFFF, 1,
         7, 15, 0, 9, "High (110.0 to 160.0°C)", 1, 3, "Max. rising slope\n(°C/s)"},
        {"no second values without the options", {kAll}, 0, 1, 7, 5, 0, 1, "Low (50.0 to 100.0°C)", 1, 3,
         "Fall time\n(ms)"},
        {"two ranges, columns", {kAll, {1, 0, 0, 0, 0, 0, 0}}, 0xFFFFFFFF, 0, 10, 6, 9, 0,
         "High (110.0 to 160.0°C)", 10, 0, "Rise time (ms)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildRiseFall(c.ranges, c.orientation, 1, c.flags);
        ASSERT_NE(RiseFall(), nullptr);
        EXPECT_EQ(Grid()->GetRowCount(), c.rows);
        EXPECT_EQ(Grid()->GetColCount(), c.cols);
        EXPECT_EQ(Utf8(c.labelRow, c.labelCol), c.label);
        EXPECT_EQ(Utf8(c.headerRow, c.headerCol), c.header);
    }
}

TEST_F(RiseFallGridTest, ValuesCarryTheirMarksAndFailedStyles)
{
    BuildRiseFall({kAll});
    auto* results = dynamic_cast<CRiseFallAnalysisResults*>(Analysis()->GetResults());
    ASSERT_NE(results, nullptr);
    // Probe index 0 and range index 0, shown on row 2 from column 1.
    CRiseFallResult* first = results->GetResult(0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->IsValid());
    first->SetPartial(1);
    // An alarm bit belongs to one value, so column 2 turns bold while the rise time of the same
    // result stays plain.
    first->AddAlarmFlags(1);   // the rise rate
    // The cells were filled during the build; the rebuild carries the changed result into them.
    Item()->RebuildGrid();
    const CString riseTime = Text(Grid(), 2, 1);
    EXPECT_EQ(riseTime, CString((units.FormatTime(first->GetRiseTime().GetMilliseconds()) + "*").c_str()));
    EXPECT_TRUE(Grid()->LookupStyleRowCol(2, 2).GetFont().GetBold());
    EXPECT_FALSE(Grid()->LookupStyleRowCol(2, 1).GetFont().GetBold());
    EXPECT_FALSE(Grid()->LookupStyleRowCol(3, 2).GetFont().GetBold());
}

TEST_F(RiseFallGridTest, AMarkedRiseOrFallShowsTheItemsNote)
{
    // No entry marked: no note. A partial rise in the second range marks
    // the table (and that range only); the item's note explains it, in the
    // peak-and-valley wording when the analysis searches peaks and valleys.
    BuildRiseFall({kAll, kAll}, 1, 1, 0xFFFFFFFF & ~0x10u);
    auto* results = dynamic_cast<CRiseFallAnalysisResults*>(Analysis()->GetResults());
    ASSERT_NE(results, nullptr);
    // The calculated run may have set marks of its own, so each entry is cleared to start from a
    // table without any.
    for (int probe = 0; probe < results->GetRowCount(); ++probe)
        for (int range = 0; range < results->GetRangeCount(); ++range)
            if (CRiseFallResult* entry = results->GetResult(probe, range)) {
                entry->SetPartial(0);
                entry->SetRiseFromPeak(0);
                entry->SetFallFromValley(0);
            }
    Item()->RebuildGrid();
    EXPECT_FALSE(results->HasFlaggedResult());
    Item()->RefreshContents();
    ASSERT_NE(Item()->GetNoteStatic(), nullptr);
    EXPECT_TRUE(Item()->GetNoteStatic()->isHidden());

    // Second probe, second range; the column queries below take the range index, so only column 1
    // may report a mark.
    CRiseFallResult* entry = results->GetResult(1, 1);
    ASSERT_NE(entry, nullptr);
    // Set together with the partial mark, so the check does not depend on whether the run found a
    // rise for this probe.
    entry->SetRiseFound(1);
    entry->SetPartial(1);
    EXPECT_TRUE(results->HasFlaggedResult());
    EXPECT_TRUE(results->HasFlaggedResultInColumn(1));
    EXPECT_FALSE(results->HasFlaggedResultInColumn(0));
    EXPECT_FALSE(results->HasFlaggedResultInColumn(2));    // past the ranges
    EXPECT_FALSE(results->HasFlaggedResultInColumn(-1));
    entry->SetValid(0);
    EXPECT_FALSE(results->HasFlaggedResult());   // an entry without a result marks nothing
    // Restored because the note checks below need the marked entry to count again.
    entry->SetValid(1);

    struct Case { unsigned flags; UINT note; };
    for (const Case& c : {Case{0, 33754}, Case{0x10, 24131}}) {
        SCOPED_TRACE(c.note);
        Analysis()->SetFlags(c.flags);
        // Only the flags change between the passes, so the refresh alone has to show the note and
        // swap its wording.
        Item()->RefreshContents();
        EXPECT_FALSE(Item()->GetNoteStatic()->isHidden());
        EXPECT_EQ(Item()->GetNoteStatic()->text(),
                  QString(" ") + kalvix::ui::ToQString(kalvix::ui::LoadKitString(c.note)));
    }
}

TEST_F(RiseFallGridTest, PerZoneCalculationBuildsNothingAndALoneValueIsWide)
{
    // Calculation type 0 leaves the grid without columns even though a range with all values is
    // set.
    BuildRiseFall({kAll}, 1, 0);
    EXPECT_EQ(Grid()->GetColCount(), 0);
    BuildRiseFall({{0, 0, 0, 0, 0, 0, 1}});
    EXPECT_EQ(Grid()->GetColCount(), 1);
    // The width belongs to a grid whose only column is a single value, here the last switch.
    EXPECT_EQ(Grid()->GetColWidth(1), 120);
}

} // namespace analysis_rise_fall_grid_test
