// The graph options command hands the run what the sheet changed of its
// right axis: the fixed range, its type and the unit in force.
#include "kalvix/app/ui/graph_options_runner.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/options/graph_options_dlg.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

namespace graph_options_runner_test {

TEST(GraphOptionsRunner, TheRunKeepsTheRangeWithItsTypeAndUnit)
{
    struct Case
    {
        const char* name;
        int storedType;         // the run's range before: type, ends
        double storedLow, storedHigh;
        int rangeType;          // what the sheet hands back
        double low, high;
        int rangeEdited;
        bool sensorTypeChanged;
        bool changed;
        int expectedUnit;
    };
    const Case cases[] = {
        {"a typed range of type 5", 8, 0, 0, 5, -3300, 14300, 1, false, true, 1},
        {"humidity keeps the humidity unit", 8, 0, 0, 3, 10, 90, 1, false, true, 2},
        {"back to following the data", 6, 10, 30, 8, 10, 30, 0, false, true, 0},
        {"nothing touched", 6, 10, 30, 6, 10, 30, 0, false, false, 0},
        {"the type shown changed, the range the same", 6, 10, 30, 6, 10, 30, 0, true, false, 0},
    };
    CUnitsFormatter formatter;
    formatter.SetHumidityUnit(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVekfile run(0);
        run.m_nAxisMeasurementType = c.storedType;
        run.SetAxisPair(c.storedLow, c.storedHigh);
        CGraphOptionsDlg dialog;
        dialog.RangeSensorType = c.rangeType;
        dialog.SetRightAxisRange(c.low, c.high);
        dialog.RightAxisRangeChanged = c.rangeEdited;
        EXPECT_EQ(StoreRightAxisRange(run, dialog, c.sensorTypeChanged, &formatter), c.changed);
        double low = 0, high = 0;
        run.GetAxisPair(low, high);
        EXPECT_EQ(run.m_nAxisMeasurementType, c.rangeType);
        EXPECT_DOUBLE_EQ(low, c.low);
        EXPECT_DOUBLE_EQ(high, c.high);
        EXPECT_EQ(run.m_nAxisUnit, c.expectedUnit);
    }
}

} // namespace graph_options_runner_test
