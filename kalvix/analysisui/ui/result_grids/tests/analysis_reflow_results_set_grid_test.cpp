// The reflow results-set grid: the sections in the order of the profile
// zones with the profile section before the first zone that does not rise,
// the zone and profile values found by analysis type and zone, and the
// delta-T cell of each run.
#include "kalvix/analysisui/ui/result_grids/analysis_reflow_results_set_grid.h"

#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/profile_zone.h"
#include "platform/ui/qt_convert.h"

#include <gtest/gtest.h>

namespace analysis_reflow_results_set_grid_test {

using result_grid_fixture::CResultGridTest;
using result_grid_fixture::SRunShape;

class ReflowResultsSetGridTest : public CResultGridTest
{
protected:
    // The set as the document builds it for the zones (1 rising, 0 not).
    void BuildReflow(const std::vector<int>& zones, int orientation = 1, const SRunShape& shape = {})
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
        ShowWithSet();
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

} // namespace analysis_reflow_results_set_grid_test
