// The reflow results-set grid: the sections in the order of the profile
// zones with the profile section before the first zone that does not rise,
// the zone and profile values found by analysis type and zone, and the
// delta-T cell of each run, and the specification line of a prediction's
// run.
#include "kalvix/analysisui/ui/result_grids/analysis_reflow_results_set_grid.h"

#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "grid/range_cells.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/process/profile_zone.h"
#include "platform/ui/qt_convert.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace analysis_reflow_results_set_grid_test {

using result_grid_fixture::CResultGridTest;
using result_grid_fixture::SRunShape;

class ReflowResultsSetGridTest : public CResultGridTest
{
protected:
    // The set as the document builds it for the zones (1 rising, 0 not).
    // shapeSet changes the set (and the run) before the run is calculated.
    void BuildReflow(const std::vector<int>& zones, int orientation = 1, const SRunShape& shape = {},
                     const std::function<void(CResultsSet&)>& shapeSet = {})
    {
        MakeRun(shape);
        for (size_t z = 0; z < zones.size(); ++z) {
            CProfileZone zone(CString(), static_cast<int>(z) + 1, static_cast<int>(z) + 1, zones[z]);
            recipe->AddProfileZone(&zone);
        }
        recipe->AddAnalysisParameters(new CSlopeAnalysisParameters);
        recipe->AddAnalysisParameters(new CMaximumMinimumAnalysisParameters);
        auto* timeAt = new CTimeAtMeasurementAnalysisParameters;
        timeAt->ClearLevels();
        timeAt->AddLevel(183.0, 1, -1);
        timeAt->AddLevel(150.0, 1, -1);
        recipe->AddAnalysisParameters(timeAt);
        recipe->AddAnalysisParameters(new CRiseFallAnalysisParameters);
        prototypeSet = std::make_unique<CResultsSet>();
        prototypeSet->SetCategory(1);
        auto* options = new CReflowAnalysisDisplayOptions;
        options->SetProfileZoneCount(static_cast<int>(zones.size()));
        options->SetGridOrientation(orientation);
        options->SetSortBy(shape.probeOrder);
        prototypeSet->SetDisplayOptions(options, 1);
        for (size_t z = 0; z < zones.size(); ++z) {
            CEntryExitAnalysis entryExit;
            prototypeSet->AddAnalysis(&entryExit);
            CSlopeAnalysis slope;
            prototypeSet->AddAnalysis(&slope);
        }
        CMaximumMinimumAnalysis maxMin;
        prototypeSet->AddAnalysis(&maxMin);
        CTimeAtMeasurementAnalysis timeAtAnalysis;
        prototypeSet->AddAnalysis(&timeAtAnalysis);
        CSlopeAnalysis profileSlope;
        profileSlope.SetName("REFLOW_SLOPE_ANALYSIS");
        prototypeSet->AddAnalysis(&profileSlope);
        CRiseFallAnalysis riseFall;
        prototypeSet->AddAnalysis(&riseFall);
        if (shapeSet)
            shapeSet(*prototypeSet);
        ShowWithSet();
    }
    CReflowAnalysisDisplayOptions* Options() const
    {
        return dynamic_cast<CReflowAnalysisDisplayOptions*>(prototypeSet->GetDisplayOptions(-1));
    }
    int ProfileFirst() const
    {
        for (const auto& section : Reflow()->GetSections())
            if (section.zone < 0)
                return section.first;
        return -1;
    }
    // A range cell's user attribute (its marked rows, its value).
    CString RangeAttribute(int row, int col, WORD id) const
    {
        return Grid()->LookupStyleRowCol(static_cast<DWORD>(row), static_cast<DWORD>(col)).GetUserAttribute(id);
    }
    CAnalysisReflowResultsSetGrid* Reflow() const { return dynamic_cast<CAnalysisReflowResultsSetGrid*>(Grid()); }
    // The sections' zones in layout order (-1 the profile) with their
    // first lines and last marks.
    std::vector<int> SectionZones() const
    {
        std::vector<int> zones;
        for (const auto& section : Reflow()->GetSections())
            zones.push_back(section.zone);
        return zones;
    }
    std::string Utf8(int row, int col) const { return kalvix::ui::ToQString(Text(Grid(), row, col)).toStdString(); }
};

TEST_F(ReflowResultsSetGridTest, TheProfileSectionComesBeforeTheFirstZoneThatDoesNotRise)
{
    struct Case {
        const char* name;
        std::vector<int> zones;
        std::vector<int> order;
        int columns;
    };
    const Case cases[] = {
        {"rising, rising, cooling, cooling", {1, 1, 0, 0}, {0, 1, -1, 2, 3}, 28},
        {"every zone rising", {1, 1}, {0, 1, -1}, 20},
        {"no profile zones", {}, {-1}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildReflow(c.zones);
        ASSERT_NE(Reflow(), nullptr);
        EXPECT_EQ(SectionZones(), c.order);
        EXPECT_TRUE(Reflow()->GetSections().back().last);
        EXPECT_EQ(Grid()->GetColCount(), c.columns);
        EXPECT_EQ(Grid()->GetRowCount(), 7);   // two heading rows and six probes
    }
}

TEST_F(ReflowResultsSetGridTest, ZonesShowTheirOwnSlopesAndTheProfileItsFigures)
{
    BuildReflow({1, 1, 0, 0});
    ASSERT_NE(Reflow(), nullptr);
    const auto& sections = Reflow()->GetSections();
    // Zone titles and the profile section's headings.
    EXPECT_EQ(Utf8(0, sections[0].first), "Zone 1");
    EXPECT_EQ(Utf8(0, sections[3].first), "Zone 3");
    EXPECT_EQ(Utf8(0, sections[2].first + 8), "Peak\n(°C)");
    // The steepest rise above the slope level names the level it is taken
    // from (the second level, 183 by default), not the first level.
    const std::string unit = units.GetTemperatureUnitText();
    const std::string rate = unit + "/" + units.GetSlopeUnitText();
    EXPECT_EQ(Text(Grid(), 0, sections[2].first + 2),
              CString(("Slope above\n" + units.FormatDegreesC(183.0) + unit + " (" + rate + ")").c_str()));
    // The maximum of the profile section is the max/min analysis's.
    const CResultsSet* set = run->GetResultsSet(0);
    const auto* maxMin = dynamic_cast<const CMaximumMinimumAnalysisResults*>(set->FindAnalysis(2, 0)->GetResults());
    ASSERT_NE(maxMin, nullptr);
    EXPECT_EQ(Text(Grid(), 2, sections[2].first + 8),
              CString(units.FormatTemperature(maxMin->GetResult(0, 0)->GetMaximum(), true).c_str()));
    // A cooling zone shows the steepest fall as its maximum slope, a rising
    // zone the steepest rise.
    int index = 0;
    CAnalysis* coolingSlope = Reflow()->FindReflowAnalysis(index, 5, 2, 1, 0);
    index = 0;
    CAnalysis* risingSlope = Reflow()->FindReflowAnalysis(index, 5, 0, 1, 0);
    ASSERT_NE(coolingSlope, nullptr);
    ASSERT_NE(risingSlope, nullptr);
    EXPECT_NE(coolingSlope, risingSlope);
    EXPECT_EQ(coolingSlope, set->GetAnalysis(5));   // the slope after the third entry/exit
    index = 0;
    EXPECT_EQ(Reflow()->FindReflowAnalysis(index, 5, -1, 1, 0)->GetName(), CString("REFLOW_SLOPE_ANALYSIS"));
    const auto* cooling = dynamic_cast<const CSlopeAnalysisResults*>(coolingSlope->GetResults());
    if (cooling != nullptr && cooling->GetSlopeResult(0, 0) != nullptr && cooling->GetSlopeResult(0, 0)->IsValid()) {
        EXPECT_EQ(Text(Grid(), 2, sections[3].first + 1),
                  CString(units.FormatSlope(cooling->GetSlopeResult(0, 0)->GetSteepestFall()).c_str()));
    }
    // The last section has no separator after it.
    EXPECT_EQ(Grid()->GetColCount(), sections.back().first + 2);
}

TEST_F(ReflowResultsSetGridTest, ColumnsLayoutAndTheDeltaTPerRun)
{
    BuildReflow({1, 0}, 0, {.overlays = {2}});
    ASSERT_NE(Reflow(), nullptr);
    EXPECT_EQ(Grid()->GetRowCount(), 5 * 2 + 13);
    EXPECT_EQ(Grid()->GetColCount(), 9);   // eight probes and a run separator
    EXPECT_EQ(Grid()->GetSeparators().size(), 1u);
    // By probe number with two runs shown the delta T is hidden.
    BuildReflow({1, 0}, 1, {.overlays = {2}, .probeOrder = 0});
    const auto& sections = Reflow()->GetSections();
    EXPECT_TRUE(Grid()->IsColHidden(static_cast<ROWCOL>(sections[1].first + 10)));
}

TEST_F(ReflowResultsSetGridTest, UpdatingStepsOverTheRunSeparators)
{
    BuildReflow({1, 0}, 1, {.overlays = {2}});
    const auto& sections = Reflow()->GetSections();
    const int peak = sections[1].first + 8;
    const CString firstOverlay = Text(Grid(), 9, peak);   // after six probes, the separator at row 8
    EXPECT_FALSE(firstOverlay.IsEmpty());
    EXPECT_TRUE(Text(Grid(), 8, peak).IsEmpty());
    EXPECT_EQ(Grid()->UpdateValues(), 1);
    EXPECT_EQ(Text(Grid(), 9, peak), firstOverlay);
    EXPECT_TRUE(Text(Grid(), 8, peak).IsEmpty());
}

TEST_F(ReflowResultsSetGridTest, TheDeltaTRangeMarksTheHottestAndColdestProbeOfEachRun)
{
    // Peaks 225 - 3n: probe 1 the hottest of every run; probe 5 of the base
    // run is switched off, so its coldest is probe 6, 15 degrees below.
    struct Case {
        const char* name;
        int unit;
        double baseSpread;
        double overlaySpread;
    };
    const Case cases[] = {{"Celsius", 0, 15.0, 3.0}, {"Fahrenheit, as a difference", 1, 27.0, 5.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        units.SetTemperatureUnit(c.unit);
        BuildReflow({1, 0}, 1, {.overlays = {2, 1}});
        ASSERT_NE(Reflow(), nullptr);
        const int at = ProfileFirst() + 10;
        ASSERT_FALSE(Grid()->IsColHidden(static_cast<ROWCOL>(at)));
        // Base run rows 2-7, a separator, the overlays' rows 9-10 and 12.
        for (const bool updated : {false, true}) {
            SCOPED_TRACE(updated ? "after UpdateValues" : "after FillGrid");
            if (updated) {
                EXPECT_EQ(Grid()->UpdateValues(), 1);
            }
            EXPECT_EQ(Grid()->GetRangeMode(2, static_cast<DWORD>(at)), 5);
            EXPECT_EQ(RangeAttribute(2, at, GX_UA_RANGE_MAX_ROWS), CString("1"));
            EXPECT_EQ(RangeAttribute(2, at, GX_UA_RANGE_MIN_ROWS), CString("6"));
            EXPECT_NEAR(std::atof(RangeAttribute(2, at, GX_UA_RANGE_MIN_VALUE).GetString()), c.baseSpread, 1e-3);
            CGXRange block;
            ASSERT_TRUE(Grid()->GetCoveredCellsRowCol(2, static_cast<ROWCOL>(at), block));
            EXPECT_EQ(block.bottom, 7u);
            EXPECT_EQ(RangeAttribute(9, at, GX_UA_RANGE_MAX_ROWS), CString("1"));
            EXPECT_EQ(RangeAttribute(9, at, GX_UA_RANGE_MIN_ROWS), CString("2"));
            EXPECT_NEAR(std::atof(RangeAttribute(9, at, GX_UA_RANGE_MIN_VALUE).GetString()), c.overlaySpread, 1e-3);
        }
        // A run of a single probe has no spread: its cell is blank.
        EXPECT_TRUE(Text(Grid(), 12, at).IsEmpty());
        EXPECT_EQ(CellBackground(Grid(), 12, at), kResultGridBlankColour);
        EXPECT_EQ(Grid()->LookupStyleRowCol(12, static_cast<DWORD>(at)).GetTextColor(), kResultGridBlankColour);
    }
    units.SetTemperatureUnit(0);
}

TEST_F(ReflowResultsSetGridTest, AZoneShowingNothingTakesOneSeparatorWithIt)
{
    // Zones rising, rising, cooling, cooling; the second shows nothing.
    const auto hideSecondZone = [this](CResultsSet& set) {
        auto* options = dynamic_cast<CReflowAnalysisDisplayOptions*>(set.GetDisplayOptions(-1));
        for (int value = 0; value < kReflowZoneValues; ++value)
            options->SetProfileZoneSwitch(1, value, 0);
    };
    BuildReflow({1, 1, 0, 0}, 1, {}, hideSecondZone);
    ASSERT_NE(Reflow(), nullptr);
    int b = Reflow()->GetSections()[1].first;
    for (int col = b; col <= b + 3; ++col)
        EXPECT_TRUE(Grid()->IsColHidden(static_cast<ROWCOL>(col))) << "column " << col;
    EXPECT_FALSE(Grid()->IsColHidden(static_cast<ROWCOL>(b - 1)));   // the first zone's separator
    // Probes across the columns: the separator before it goes instead.
    BuildReflow({1, 1, 0, 0}, 0, {}, hideSecondZone);
    b = Reflow()->GetSections()[1].first;
    for (int row = b - 1; row <= b + 3; ++row)
        EXPECT_TRUE(Grid()->IsRowHidden(static_cast<ROWCOL>(row))) << "row " << row;
    EXPECT_FALSE(Grid()->IsRowHidden(static_cast<ROWCOL>(b + 4)));
    // The first section has no separator before it: the probe buttons stay.
    const auto hideFirstZone = [](CResultsSet& set) {
        auto* options = dynamic_cast<CReflowAnalysisDisplayOptions*>(set.GetDisplayOptions(-1));
        for (int value = 0; value < kReflowZoneValues; ++value)
            options->SetProfileZoneSwitch(0, value, 0);
    };
    BuildReflow({1, 1, 0, 0}, 0, {}, hideFirstZone);
    EXPECT_FALSE(Grid()->IsRowHidden(0));
    EXPECT_TRUE(Grid()->IsRowHidden(1));
}

TEST_F(ReflowResultsSetGridTest, APredictionsRunShowsItsTargetsOnTheSpecificationLine)
{
    struct Case {
        const char* name;
        double rise;
        double fall;
        // The blank blocks take in the slope items too.
        bool wide;
    };
    const Case cases[] = {{"slope limits set", 3.0, -2.5, false}, {"no slope limits", 0.0, 0.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The set of a two-zone recipe: entry/exit and slope per zone, then
        // peak (4), time above (5), profile slope (6) and rise/fall.
        BuildReflow({1, 0}, 1, {}, [&](CResultsSet& set) {
            run->SetSourceType(1);
            run->SetRunType(9);
            auto* peak = new CMaximumMinimumAnalysisParameters;
            peak->SetTargetPeak(245.0);
            set.GetAnalysis(4)->SetParameters(peak);
            auto* above = new CTimeAtMeasurementAnalysisParameters;
            above->ClearLevels();
            above->AddLevel(217.0, 1, -1);
            above->SetReferenceTime(CMilliseconds(75000));
            set.GetAnalysis(5)->SetParameters(above);
            auto* slope = new CSlopeAnalysisParameters;
            slope->DeleteAlarmParameters();
            if (c.rise != 0.0 || c.fall != 0.0) {
                slope->AddAlarmParameters(new CAlarmParametersDouble(1, c.rise, 0));
                slope->AddAlarmParameters(new CAlarmParametersDouble(2, c.fall, 0));
            }
            set.GetAnalysis(6)->SetParameters(slope);
        });
        ASSERT_NE(Reflow(), nullptr);
        ASSERT_EQ(Reflow()->HasSpecificationLine(), 1);
        const int row = Grid()->GetRowCount();
        EXPECT_EQ(row, 8);   // two heading rows, six probes, the line
        EXPECT_EQ(Utf8(row, 0), "Specification");
        const int b = ProfileFirst();
        EXPECT_EQ(Text(Grid(), row, b + 8), CString(units.FormatTemperature(245.0).c_str()));
        EXPECT_EQ(Text(Grid(), row, b + 7), CString(units.FormatTime(75000).c_str()));
        if (!c.wide) {
            EXPECT_EQ(Text(Grid(), row, b), CString(units.FormatSlope(c.rise).c_str()));
            EXPECT_EQ(Text(Grid(), row, b + 11), CString(units.FormatSlope(c.fall).c_str()));
        }
        CGXRange first;
        CGXRange second;
        ASSERT_TRUE(Grid()->GetCoveredCellsRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(b + 1), first));
        ASSERT_TRUE(Grid()->GetCoveredCellsRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(b + 9), second));
        EXPECT_EQ(first.left, static_cast<ROWCOL>(c.wide ? b : b + 1));
        EXPECT_EQ(first.right, static_cast<ROWCOL>(b + 5));
        EXPECT_EQ(second.left, static_cast<ROWCOL>(b + 9));
        EXPECT_EQ(second.right, static_cast<ROWCOL>(c.wide ? b + 11 : b + 10));
        EXPECT_EQ(CellBackground(Grid(), row, b + 1), kResultGridBlankColour);
    }
}

} // namespace analysis_reflow_results_set_grid_test
