/*
 * Checks how the typed fields of a custom unit become a stored entry whose input limits are in
 * thousandths of the typed unit. Storing and previewing treat bad input differently: a store
 * refuses it and leaves the entry alone, while a preview clamps it and still gives a range.
 */
#include "kalvix/app/custom_unit_entry.h"

namespace custom_unit_entry_test {

// LimitMax starts at 11000, which no store here expects, so a store that did nothing would fail
// the checks.
CAxisCustomUnits Entry(int type)
{
    CAxisCustomUnits entry;
    entry.SensorType = type;
    entry.Use = 1;
    entry.Name = "Pressure";
    entry.Unit = "bar";
    entry.Min = 0.0;
    entry.Max = 100.0;
    entry.LimitMin = 0.0;
    entry.LimitMax = 11000.0;
    return entry;
}

TEST(CustomUnitEntry, InputRangesInTheStoredUnit)
{
    // 5 V typed with the volt unit is stored as 5000 millivolts.
    CAxisCustomUnits voltage = Entry(SCustomUnitScale::kVoltage);
    ASSERT_TRUE(StoreCustomUnitFields(voltage, {true, "Pressure", "bar", 0.0, 5.0, 0.0, 10.0}, true));
    EXPECT_EQ(voltage.LimitMax, 5000.0);
    // Current 20 and 4 (milliamperes) come in order, in microamperes.
    CAxisCustomUnits current = Entry(SCustomUnitScale::kCurrent);
    ASSERT_TRUE(StoreCustomUnitFields(current, {true, "Flow", "l/min", 20.0, 4.0, 0.0, 50.0}, false));
    EXPECT_EQ(current.LimitMin, 4000.0);
    EXPECT_EQ(current.LimitMax, 20000.0);
    // Out of range: refused, the entry as it was.
    const CAxisCustomUnits before = current;
    EXPECT_FALSE(StoreCustomUnitFields(current, {true, "x", "y", 0.0, 120.0, 0.0, 1.0}, false));
    // The input limits 0 and 10 are acceptable here; the last pair, 5 down to 1, causes the
    // refusal. Only the input limits are put in order, not that pair.
    EXPECT_FALSE(StoreCustomUnitFields(current, {true, "x", "y", 0.0, 10.0, 5.0, 1.0}, false));
    EXPECT_TRUE(current == before);
}

TEST(CustomUnitEntry, ClearedBoxOnlyClearsTheFlag)
{
    CAxisCustomUnits entry = Entry(SCustomUnitScale::kVoltage);
    const CAxisCustomUnits before = entry;
    ASSERT_TRUE(StoreCustomUnitFields(entry, {false, "other", "z", 1.0, 2.0, 3.0, 4.0}, true));
    EXPECT_EQ(entry.Use, 0);
    // Setting the flag back by hand lets the comparison show that none of the other typed values
    // got through.
    entry.Use = 1;
    EXPECT_TRUE(entry == before);
}

TEST(CustomUnitEntry, PreviewClampsAndOrders)
{
    double low = 0, high = 0;
    // 200 is cut to 100 and becomes 100000, -3 becomes -3000, and the two are then swapped into
    // order.
    SCustomUnitScale::PreviewInputRange(SCustomUnitScale::kVoltage, true, 200.0, -3.0, low, high);
    EXPECT_EQ(low, -3000.0);
    EXPECT_EQ(high, 100000.0);
    SCustomUnitScale::PreviewInputRange(SCustomUnitScale::kCurrent, false, -5.0, 20.0, low, high);
    EXPECT_EQ(low, 0.0);
    EXPECT_EQ(high, 20000.0);
    // The outputs still hold 0 and 20000 from the call before, so a type without a range must
    // overwrite them with zeros.
    SCustomUnitScale::PreviewInputRange(3, false, 5.0, 20.0, low, high);
    EXPECT_EQ(low, 0.0);
    EXPECT_EQ(high, 0.0);
}

} // namespace custom_unit_entry_test
