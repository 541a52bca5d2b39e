// The value store under a trace: growth, bounded access, inserts and
// removals at the ends, and the tests that tell readings from markers.
#include "kalvix/logger/measurements.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace probe_result_values_test {

namespace {

std::vector<double> All(const CMeasurements& m)
{
    std::vector<double> out;
    for (int i = 0; i < m.GetCount(); ++i)
        out.push_back(m.GetValue(i));
    return out;
}

}  // namespace

TEST(ProbeResultValues, AccessOutsideTheArrayIsHarmless)
{
    CMeasurements m;
    const double v[] = {1, 2, 3};
    m.Append(v, 3);
    EXPECT_EQ(m.GetValue(3), 0.0);
    EXPECT_EQ(m.GetValue(-1), 0.0);
    EXPECT_EQ(m.GetValuePointer(3), nullptr);
    m.SetValue(3, 9);
    m.SetValue(-1, 9);
    m.AddToValue(7, 1);
    m.ClearValue(5);
    EXPECT_EQ(All(m), (std::vector<double>{1, 2, 3}));
    m.InsertAt(3, v, 3);  // at the end: ignored
    EXPECT_EQ(m.GetCount(), 3);
    m.InsertAt(1, v, 2);
    EXPECT_EQ(All(m), (std::vector<double>{1, 1, 2, 2, 3}));
    m.RemoveRange(3, 99);  // the end is clipped
    EXPECT_EQ(All(m), (std::vector<double>{1, 1, 2}));
    m.RemoveRange(2, 1);
    EXPECT_EQ(m.GetCount(), 3);
    m.SetSize(5);
    EXPECT_EQ(All(m), (std::vector<double>{1, 1, 2, 0, 0}));
    m.SetSize(-4);
    EXPECT_EQ(m.GetCount(), 0);
}

TEST(ProbeResultValues, ReadingsAndMarkers)
{
    CMeasurements m;
    const double v[] = {10, kMeasurementNoReading, 8999999999999993.0, kMeasurementNoValueAtTime, -5};
    m.Replace(v, 5);
    EXPECT_EQ(m.GetReadingCount(), 2);
    EXPECT_EQ(m.HasReading(), 1);
    EXPECT_EQ(m.IsReading(0), 1);
    EXPECT_EQ(m.IsReading(2), 0);
    EXPECT_EQ(m.IsNoReading(1), 1);
    EXPECT_EQ(m.IsNoReading(2), 0);
    EXPECT_EQ(m.IsNoValueAtTime(3), 1);
    EXPECT_EQ(IsValidMeasurement(8999999999999989.0), 1);
    EXPECT_EQ(IsValidMeasurement(kMeasurementNoReading), 0);

    CMeasurements scaled(m);
    scaled.MultiplyReadings(2);
    EXPECT_EQ(All(scaled), (std::vector<double>{20, kMeasurementNoReading, 8999999999999993.0,
                                                kMeasurementNoValueAtTime, -10}));
    scaled.AddToAll(1);  // markers included
    EXPECT_EQ(scaled.GetValue(0), 21.0);
    EXPECT_EQ(scaled.GetValue(1), kMeasurementNoReading + 1);
    scaled.SetAll(kMeasurementNoReading);
    EXPECT_EQ(scaled.HasReading(), 0);
    EXPECT_EQ(m.GetValue(0), 10.0);

    // Growth keeps every value.
    CMeasurements big;
    for (int i = 0; i < 5000; ++i)
        big.Append(static_cast<double>(i));
    EXPECT_EQ(big.GetCount(), 5000);
    EXPECT_EQ(big.GetValue(4999), 4999.0);
    EXPECT_EQ(*big.GetValuePointer(1024), 1024.0);
}

// Copies made while sharing hold the source's values without a copy of
// their own; whichever side then changes its values through a member takes
// its own first, so the other keeps what it had.
TEST(ProbeResultValues, SharedValuesStayWithTheSideThatDidNotChange)
{
    struct Change {
        std::string name;
        std::function<void(CMeasurements&)> apply;
    };
    const double extra[] = {7, 8};
    const std::vector<Change> changes = {
        {"SetValue", [](CMeasurements& m) { m.SetValue(1, 9); }},
        {"SetSize", [](CMeasurements& m) { m.SetSize(2); }},
        {"SetSizeForOverwrite", [](CMeasurements& m) { m.SetSizeForOverwrite(5); }},
        {"Append", [](CMeasurements& m) { m.Append(4.0); }},
        {"AppendMany", [&](CMeasurements& m) { m.Append(extra, 2); }},
        {"InsertAt", [&](CMeasurements& m) { m.InsertAt(1, extra, 2); }},
        {"RemoveRange", [](CMeasurements& m) { m.RemoveRange(0, 1); }},
        {"RemoveAll", [](CMeasurements& m) { m.RemoveAll(); }},
        {"SetAll", [](CMeasurements& m) { m.SetAll(5.0); }},
        {"AddToAll", [](CMeasurements& m) { m.AddToAll(1.0); }},
        {"AddToValue", [](CMeasurements& m) { m.AddToValue(0, 1.0); }},
        {"MultiplyReadings", [](CMeasurements& m) { m.MultiplyReadings(2.0); }},
        {"ClearValue", [](CMeasurements& m) { m.ClearValue(2); }},
        {"Replace", [&](CMeasurements& m) { m.Replace(extra, 2); }},
        {"Unshare then write", [](CMeasurements& m) {
             m.Unshare();
             *m.GetValuePointer(0) = -1.0;
         }},
    };
    const double start[] = {1, 2, 3};
    for (const Change& change : changes) {
        for (const bool changeCopy : {true, false}) {
            SCOPED_TRACE(change.name + (changeCopy ? " on the copy" : " on the source"));
            CMeasurements source;
            source.Append(start, 3);
            std::unique_ptr<CMeasurements> copy;
            {
                CMeasurements::CSharingCopies sharing;
                copy = std::make_unique<CMeasurements>(source);
            }
            EXPECT_TRUE(source.IsShared());
            EXPECT_EQ(copy->GetValuePointer(0), source.GetValuePointer(0));
            CMeasurements& changed = changeCopy ? *copy : source;
            const CMeasurements& kept = changeCopy ? source : *copy;
            change.apply(changed);
            EXPECT_EQ(All(kept), (std::vector<double>{1, 2, 3}));
            EXPECT_FALSE(kept.IsShared());
            EXPECT_FALSE(changed.IsShared());
        }
    }
    // Without the scope a copy has values of its own from the start, and the
    // scope ends with its block.
    CMeasurements source;
    source.Append(start, 3);
    { CMeasurements::CSharingCopies sharing; }
    CMeasurements own(source);
    EXPECT_FALSE(source.IsShared());
    EXPECT_NE(own.GetValuePointer(0), source.GetValuePointer(0));
    CMeasurements shared;
    shared.ShareFrom(source);
    EXPECT_TRUE(shared.IsShared());
    shared = own;  // an assignment outside the scope copies
    EXPECT_FALSE(source.IsShared());
    EXPECT_EQ(All(shared), (std::vector<double>{1, 2, 3}));
}

}  // namespace probe_result_values_test
