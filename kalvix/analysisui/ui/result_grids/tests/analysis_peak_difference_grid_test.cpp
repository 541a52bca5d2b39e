// The peak-difference grid: one block per shown run or per probe number,
// covered over its probe lines, with the range, the difference and its time,
// and the marks of unselected probes.
#include "kalvix/analysisui/ui/result_grids/analysis_peak_difference_grid.h"

#include "kalvix/analysis/results/peak_difference_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/process/zone_calculation.h"
#include "platform/ui/qt_convert.h"

#include <gtest/gtest.h>

namespace analysis_peak_difference_grid_test {

using result_grid_fixture::CResultGridTest;
using result_grid_fixture::SRunShape;

// Each test calls BuildPeak first and then reads the grid through Grid() or Peak(). Peak() casts
// whatever grid the fixture currently holds, so it gives null when that grid is of another type,
// and its result must be fetched again after another build.
class PeakDifferenceGridTest : public CResultGridTest
{
protected:
    // The unselected index counts from 0, and a negative value leaves the probe flags untouched.
    // With unselected = 1, flag 1 is cleared, which is probe 2 on grid row 2. The adjust callback
    // goes on to Build, where a test can change the run and its overlays.
    void BuildPeak(const SRunShape& shape, int calculation = 1, int unselected = -1,
                   const std::function<void(CVekfile&)>& adjust = {})
    {
        auto* analysis = new CPeakDifferenceAnalysis;
        analysis->SetDisplayOptions(new CAnalysisDisplayOptions);
        auto* parameters = new CPeakDifferenceAnalysisParameters;
        CZoneCalculation zones;
        zones.SetCalculationType(calculation);
        parameters->GetZoneCalculation() = zones;
        if (unselected >= 0) {
            // The flags get their count first, so that the one cleared next exists.
            parameters->SetProbeFlagCount(7, 1);
            parameters->SetProbeIncluded(unselected, 0);
        }
        Build(shape, analysis, parameters, adjust);
    }
    CAnalysisPeakDifferenceGrid* Peak() const { return dynamic_cast<CAnalysisPeakDifferenceGrid*>(Grid()); }
};

TEST_F(PeakDifferenceGridTest, ByRunEachRunHasACoveredBlock)
{
    BuildPeak({.overlays = {3}});
    ASSERT_NE(Peak(), nullptr);
    EXPECT_EQ(Grid()->GetColCount(), 3);
    EXPECT_EQ(Grid()->GetRowCount(), 10);   // 6 + separator + 3
    CGXRange covered;
    // The base run's block covers rows 1 to 6, row 7 is the separator, and the overlay's three
    // probes make the block of rows 8 to 10.
    ASSERT_TRUE(Grid()->GetCoveredCellsRowCol(1, 2, covered));
    EXPECT_EQ(covered.bottom, 6u);
    ASSERT_TRUE(Grid()->GetCoveredCellsRowCol(8, 2, covered));
    EXPECT_EQ(covered.top, 8u);
    EXPECT_EQ(covered.bottom, 10u);
    const CPeakDifferenceResult* base = Peak()->GetPeakDifferenceResult(-1, 1, 0);
    ASSERT_NE(base, nullptr);
    // Whether the base run has a valid difference is left to the calculation, so either outcome is
    // accepted as long as the cell's text agrees with it.
    if (base->IsValid()) {
        std::string text;
        units.FormatTemperatureDifferenceEx(text, base->GetPeakDifference());
        EXPECT_EQ(Text(Grid(), 1, 2), CString(text.c_str()));
        DWORD control = 0;
        ASSERT_TRUE(Grid()->GetControlID(1, 1, control));
        EXPECT_EQ(control, GX_IDS_CTRL_RANGE);
    } else {
        EXPECT_EQ(Text(Grid(), 1, 2), CString(units.GetInvalidValueText().c_str()));
    }
    // The refresh keeps the values where the blocks are.
    const CString before = Text(Grid(), 8, 2);
    EXPECT_EQ(Grid()->UpdateValues(), 1);
    EXPECT_EQ(Text(Grid(), 8, 2), before);
}

TEST_F(PeakDifferenceGridTest, ByProbeNumberEachNumberIsABlock)
{
    BuildPeak({.overlays = {2}, .probeOrder = 0});
    ASSERT_NE(Peak(), nullptr);
    CGXRange covered;
    ASSERT_TRUE(Grid()->GetCoveredCellsRowCol(1, 3, covered));
    EXPECT_EQ(covered.bottom, 2u);   // number 1 on both runs
    // Number 3 is on one logger only: the invalid texts.
    int row = 0;
    // The reference probe's line is looked up by its heading, because its row depends on how the
    // numbers are grouped. Row stays 0 if no heading matches, and the assertion then stops the
    // test before the heading row is read as a value.
    for (int r = 1; r <= Grid()->GetRowCount(); ++r)
        if (kalvix::ui::ToQString(Text(Grid(), r, 0)).startsWith("Ref."))
            row = r;
    ASSERT_GT(row, 0);
    EXPECT_EQ(Text(Grid(), row, 2), CString(units.GetInvalidValueText().c_str()));
}

TEST_F(PeakDifferenceGridTest, AnUnselectedProbeIsMarkedAndZonesAreLeftByARefresh)
{
    BuildPeak({}, 1, 1);
    EXPECT_EQ(Text(Grid(), 2, 0), CString("-"));
    EXPECT_NE(Text(Grid(), 1, 0), CString("-"));
    BuildPeak({}, 0);
    // Each zone takes three value columns and a separator, except that the last has no separator:
    // 4 * 4 - 1 = 15.
    EXPECT_EQ(Grid()->GetColCount(), 4 * 4 - 1);
    EXPECT_EQ(Grid()->UpdateValues(), 1);
}

TEST_F(PeakDifferenceGridTest, OverlayProbesTakeTheMarkOnlyWhenEveryShownOverlayHasTheBaseProbes)
{
    // Overlay 0 gets the base run's probes: probe 3 a reference probe and
    // a humidity probe 7. Probe 2 is left out of the selection; its line
    // in overlay 0 is row 9 (six base lines and a separator before it).
    auto likeBase = [](bool sameTypes) {
        // The flag is captured by value because the returned callback runs after likeBase has
        // returned.
        return [sameTypes](CVekfile& run) {
            CVekfile* overlay = run.GetOverlay(0);
            if (sameTypes)
                overlay->GetProbeResult(2)->SetProbeType(7);
            // The seventh probe is added in both cases, so with sameTypes false the probe counts
            // agree and only the type of probe 3 differs.
            overlay->AddProbeResult(result_grid_fixture::MakeTrace(7, 240, result_grid_fixture::kHumidityType));
        };
    };
    struct Case {
        const char* name;
        std::vector<int> overlays;
        bool sameTypes;
        bool overlayMarked;
    };
    // The callback changes overlay 0 only. In the last case overlay 1 keeps its three probes, and
    // that one mismatch takes the mark from overlay 0 as well.
    const Case cases[] = {
        {"one overlay with the base probes", {6}, true, true},
        {"as many probes, another probe type", {6}, false, false},
        {"a second overlay with other probes", {6, 3}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildPeak({.overlays = c.overlays}, 1, 1, likeBase(c.sameTypes));
        ASSERT_NE(Peak(), nullptr);
        EXPECT_EQ(Text(Grid(), 2, 0), CString("-"));
        // Comparing the two booleans checks both the presence and the absence of the mark. Row 8
        // is the overlay's probe 1, which is selected and must stay unmarked in every case.
        EXPECT_EQ(Text(Grid(), 9, 0) == CString("-"), c.overlayMarked);
        EXPECT_NE(Text(Grid(), 8, 0), CString("-"));
    }
}

} // namespace analysis_peak_difference_grid_test
