// The Vantrel value grid: the value limits, the alarm style on the value
// cell alone, and a group per schedule in either orientation.
#include "kalvix/analysisui/ui/result_grids/analysis_vantrel_value_grid.h"

#include "kalvix/analysis/results/vantrel_value_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/process/zone_calculation.h"

#include <gtest/gtest.h>

namespace analysis_vantrel_value_grid_test {

using result_grid_fixture::CResultGridTest;

class VantrelValueGridTest : public CResultGridTest
{
protected:
    void BuildValue(int schedules, int orientation = 1)
    {
        auto* analysis = new CVantrelValueAnalysis;
        auto* options = new CVantrelValueAnalysisDisplayOptions;
        options->SetGridOrientation(orientation);
        analysis->SetDisplayOptions(options);
        auto* parameters = new CVantrelValueAnalysisParameters;
        for (int k = 0; k < schedules; ++k) {
            CCureSchedule schedule(1);
            schedule.SetTemperature1(CDegreesC(180.0, kUnitCelsius));
            schedule.SetTemperature2(CDegreesC(160.0, kUnitCelsius));
            schedule.SetTemperature3(CDegreesC(140.0, kUnitCelsius));
            parameters->AddCureSchedule(schedule);
        }
        CZoneCalculation zones;
        zones.SetCalculationType(1);
        parameters->GetZoneCalculation() = zones;
        Build({}, analysis, parameters);
    }
    CAnalysisVantrelValueGrid* Value() const { return dynamic_cast<CAnalysisVantrelValueGrid*>(Grid()); }
};

TEST_F(VantrelValueGridTest, ValueLimits)
{
    BuildValue(1);
    ASSERT_NE(Value(), nullptr);
    const CString invalid(units.GetInvalidValueText().c_str());
    EXPECT_EQ(Value()->FormatValue(9999.0), CString("9999"));
    EXPECT_EQ(Value()->FormatValue(9998.6), CString("9999"));
    EXPECT_EQ(Value()->FormatValue(9999.01), invalid);
    EXPECT_EQ(Value()->FormatValue(-3.0), CString("0"));
}

TEST_F(VantrelValueGridTest, AnAlarmMarksTheValueCellNotTheTimes)
{
    BuildValue(2);
    ASSERT_NE(Value(), nullptr);
    // Three times and the value per schedule, a separator between.
    EXPECT_EQ(Grid()->GetColCount(), 9);
    auto* results = dynamic_cast<CVantrelValueAnalysisResults*>(Analysis()->GetResults());
    ASSERT_NE(results, nullptr);
    CVantrelValueResult* first = results->GetResultAt(0, 0, 0);
    ASSERT_NE(first, nullptr);
    first->SetValid(1);
    first->SetCureValue(42.0);
    first->AddAlarmFlags(2);
    EXPECT_EQ(Grid()->UpdateValues(), 1);
    EXPECT_EQ(Text(Grid(), 2, 4), CString("42"));
    EXPECT_TRUE(Grid()->LookupStyleRowCol(2, 4).GetFont().GetBold());
    EXPECT_FALSE(Grid()->LookupStyleRowCol(2, 1).GetFont().GetBold());
    BuildValue(2, 0);
    EXPECT_EQ(Grid()->GetRowCount(), 10);
    EXPECT_EQ(Grid()->GetColCount(), 6);
}

} // namespace analysis_vantrel_value_grid_test
