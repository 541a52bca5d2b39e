// The time-at grid: two times per level over the whole run or per zone, a
// level restricted to one zone, and the empty layout.
#include "kalvix/analysisui/ui/result_grids/analysis_time_at_grid.h"

#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/zone_calculation.h"

#include <gtest/gtest.h>

namespace analysis_time_at_grid_test {

using result_grid_fixture::CResultGridTest;

class TimeAtGridTest : public CResultGridTest
{
protected:
    struct SLevel {
        double value;
        int zone;
        int showFirst;
        int showSecond;
    };
    void BuildTimeAt(const std::vector<SLevel>& levels, int calculation, int orientation = 1, int heatedZones = 4)
    {
        auto* analysis = new CTimeAtMeasurementAnalysis;
        auto* options = new CTimeAtMeasurementAnalysisDisplayOptions;
        options->SetGridOrientation(orientation);
        analysis->SetDisplayOptions(options);
        auto* parameters = new CTimeAtMeasurementAnalysisParameters;
        parameters->ClearLevels();
        for (const SLevel& level : levels) {
            parameters->AddLevel(level.value, 1, level.zone);
            options->AddShowTimeAboveBelow(level.showFirst);
            options->AddShowTimeReached(level.showSecond);
        }
        CZoneCalculation zones;
        zones.SetCalculationType(calculation);
        parameters->GetZoneCalculation() = zones;
        Build({.heatedZones = heatedZones}, analysis, parameters);
    }
    CAnalysisTimeAtGrid* TimeAt() const { return dynamic_cast<CAnalysisTimeAtGrid*>(Grid()); }
};

TEST_F(TimeAtGridTest, WholeRunShowsTwoTimesPerLevel)
{
    BuildTimeAt({{150.0, -1, 1, 1}, {180.0, -1, 1, 0}}, 1);
    ASSERT_NE(TimeAt(), nullptr);
    EXPECT_EQ(Grid()->GetRowCount(), 6);
    EXPECT_EQ(Grid()->GetColCount(), 4);
    EXPECT_TRUE(Grid()->IsColHidden(4));   // level 1's time reached is off
    const auto* results = dynamic_cast<const CTimeAtMeasurementAnalysisResults*>(Analysis()->GetResults());
    ASSERT_NE(results, nullptr);
    const CTimeAtMeasurementResult* first = results->GetResult(0, 0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->IsValid());
    EXPECT_EQ(Text(Grid(), 1, 1), CString(units.FormatTime(first->GetTime().GetMilliseconds()).c_str()));
    EXPECT_EQ(Text(Grid(), 1, 2), CString(units.FormatTime(first->GetFirstTime().GetMilliseconds()).c_str()));
    EXPECT_EQ(Grid()->UpdateValues(), 1);
    EXPECT_EQ(Text(Grid(), 1, 1), CString(units.FormatTime(first->GetTime().GetMilliseconds()).c_str()));
}

TEST_F(TimeAtGridTest, WithoutAShownLevelTheEmptyLayoutShowsTheInvalidText)
{
    for (const auto& levels : {std::vector<SLevel>{}, std::vector<SLevel>{{150.0, -1, 0, 0}}}) {
        BuildTimeAt(levels, 1);
        ASSERT_NE(TimeAt(), nullptr);
        EXPECT_EQ(Grid()->GetColCount(), 2);
        EXPECT_EQ(Text(Grid(), 0, 1), CString("Time at level"));
        EXPECT_EQ(Text(Grid(), 2, 1), CString(units.GetInvalidValueText().c_str()));
        EXPECT_EQ(Text(Grid(), 2, 2), CString(units.GetInvalidValueText().c_str()));
        EXPECT_TRUE(Text(Grid(), 6, 1).IsEmpty());   // probe 5 is off
    }
}

TEST_F(TimeAtGridTest, ALevelOnOneZoneShowsOnlyInThatHeatedZonesGroup)
{
    BuildTimeAt({{150.0, -1, 1, 1}, {100.0, 2, 1, 1}}, 0);
    ASSERT_NE(TimeAt(), nullptr);
    // Four groups of four columns, three separators.
    ASSERT_EQ(Grid()->GetColCount(), 4 * 5 - 1);
    for (int k = 0; k < 4; ++k) {
        const int f = k * 5 + 1;
        EXPECT_FALSE(Grid()->IsColHidden(static_cast<ROWCOL>(f))) << k;
        EXPECT_EQ(Grid()->IsColHidden(static_cast<ROWCOL>(f + 2)) == FALSE, k == 2) << k;
    }
    // The per-zone layout is left as it is by a refresh.
    EXPECT_EQ(Grid()->UpdateValues(), 1);
}

TEST_F(TimeAtGridTest, AllZonesWithoutAVisibleLevelShowNothing)
{
    BuildTimeAt({{100.0, 9, 1, 1}}, 0);
    ASSERT_NE(TimeAt(), nullptr);
    EXPECT_TRUE(Grid()->IsColHidden(0));
    for (int c = 1; c <= Grid()->GetColCount(); ++c)
        EXPECT_TRUE(Grid()->IsColHidden(static_cast<ROWCOL>(c))) << c;
}

} // namespace analysis_time_at_grid_test
