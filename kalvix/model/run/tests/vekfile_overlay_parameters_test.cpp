#include "kalvix/model/run/vekfile_overlay_parameters.h"

#include "kalvix/testing/model_a_fixture.h"
#include "kalvix/testing/model_b_fixture.h"

#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/derived_probe_result.h"
#include "kalvix/model/probes/probe_result.h"
#include "platform/afx/exceptions.h"
#include "kalvix/testing/invalid_argument.h"

#include <gtest/gtest.h>

namespace vekfile_overlay_parameters_test {

using model_a::ArchiveBytes;
using model_a::Bytes;
using model_a::ScratchDir;
using model_b::FromBytes;
using model_b::ToBytes;

namespace {

CProbeResult Probe(int number, double first)
{
    CProbeResult probe(number);
    const double values[] = {first, first + 1.5, first + 3.0};
    probe.SetData(values, 3, CMilliseconds(1000), 0);
    probe.SetLabel(CString("TC"));
    return probe;
}

double FirstValue(const CProbeResult* probe)
{
    return probe && probe->GetRawMeasurements() && probe->GetRawMeasurements()->GetCount() > 0
               ? probe->GetRawMeasurements()->GetValue(0)
               : -1.0;
}

CLineSpeed TwoSpeeds()
{
    CLineSpeed speed;
    speed.Initialise(CLineSpeed::modeMulti, 2);
    speed.SetSpeedAndPosition(0, 0.02, CMillimeters(0.0, 0));
    speed.SetSpeedAndPosition(1, 0.035, CMillimeters(1500.0, 0));
    return speed;
}

}  // namespace

TEST(VekfileOverlayParameters, ProbeCopyList)
{
    CVekfileOverlayParameters record;
    EXPECT_EQ(record.GetProbeAlignmentMode(), 0);
    EXPECT_EQ(record.ProbeCopiesPresent(), 0);
    EXPECT_EQ(record.GetLineSpeed(), CLineSpeed());

    CProbeResult a = Probe(1, 10.0), b = Probe(2, 20.0), c = Probe(3, 30.0);
    EXPECT_EQ(record.AddProbeResult(a), 0);
    EXPECT_EQ(record.AddProbeResult(c), 1);
    EXPECT_TRUE(record.InsertProbeResult(1, b));
    EXPECT_FALSE(record.InsertProbeResult(-1, b));
    EXPECT_TRUE(record.InsertProbeResult(3, a));   // at the count: appended
    ASSERT_EQ(record.GetProbeResultCount(), 4);
    const int numbers[] = {1, 2, 3, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(record.GetProbeResult(i)->GetProbeNumber(), numbers[i]);

    // Copies, not the caller's traces.
    a.SetProbeNumber(50);
    EXPECT_EQ(record.GetProbeResult(0)->GetProbeNumber(), 1);

    EXPECT_EQ(record.GetProbeResult(4), nullptr);
    EXPECT_FALSE(record.SetProbeResult(4, a));
    EXPECT_FALSE(record.RemoveProbeResult(4));
    EXPECT_TRUE(record.SetProbeResult(3, a));
    EXPECT_EQ(record.GetProbeResult(3)->GetProbeNumber(), 50);
    EXPECT_TRUE(record.RemoveProbeResult(0));
    EXPECT_EQ(record.GetProbeResult(0)->GetProbeNumber(), 2);
    EXPECT_EQ(record.GetProbeResultCount(), 3);

    EXPECT_TRUE(kalvix::testing::RaisesInvalidArgument([&] { record.GetProbeResult(-1); }));
    EXPECT_TRUE(kalvix::testing::RaisesInvalidArgument([&] { record.SetProbeResult(-1, a); }));
    EXPECT_TRUE(kalvix::testing::RaisesInvalidArgument([&] { record.RemoveProbeResult(-1); }));
}

TEST(VekfileOverlayParameters, CopiesAreDeepAndPlain)
{
    CVekfileOverlayParameters record;
    record.SetProbeAlignmentMode(2);
    record.SetLineSpeed(TwoSpeeds());
    record.SetProbeCopiesPresent(1);
    CMeanDerivedProbeResult mean(4);
    record.AddProbeResult(mean);
    record.AddProbeResult(Probe(5, 40.0));
    // A derived trace is kept as a plain trace.
    EXPECT_EQ(record.GetProbeResult(0)->IsDerived(), 0);

    CVekfileOverlayParameters copy(record);
    EXPECT_EQ(copy.GetProbeAlignmentMode(), 2);
    EXPECT_EQ(copy.GetLineSpeed(), TwoSpeeds());
    EXPECT_EQ(copy.ProbeCopiesPresent(), 1);
    ASSERT_EQ(copy.GetProbeResultCount(), 2);
    EXPECT_NE(copy.GetProbeResult(1), record.GetProbeResult(1));
    copy.GetProbeResult(1)->GetRawMeasurements()->SetValue(0, -7.0);
    EXPECT_EQ(FirstValue(record.GetProbeResult(1)), 40.0);

    CVekfileOverlayParameters assigned;
    assigned.AddProbeResult(Probe(9, 0.0));
    assigned = copy;
    assigned = assigned;
    ASSERT_EQ(assigned.GetProbeResultCount(), 2);
    EXPECT_EQ(FirstValue(assigned.GetProbeResult(1)), -7.0);
}

TEST(VekfileOverlayParameters, StoredFormBesideTheRecord)
{
    ScratchDir dir;
    struct Case {
        const char* name;
        int flag;
        int copies;
        int storedCount;
        bool probeStorage;
    } cases[] = {
        {"flag off, three copies", 0, 3, 0, false},
        {"flag on, no copies", 1, 0, 0, false},
        {"flag on, two copies", 1, 2, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.File(std::string(c.name) + ".vek");
        CVekfileOverlayParameters record;
        record.SetProbeAlignmentMode(3);
        record.SetLineSpeed(TwoSpeeds());
        record.SetProbeCopiesPresent(c.flag);
        for (int i = 0; i < c.copies; ++i)
            record.AddProbeResult(Probe(i + 1, 100.0 * (i + 1)));
        ASSERT_TRUE(model_a::StoreChild(file, record));

        const auto tree = model_a::DumpFile(file);
        EXPECT_EQ(tree.at("Record\\ClassData"),
                  ArchiveBytes().Class("CVekfileOverlayParameters", 1).I32(3).I32(c.flag).I32(c.storedCount).bytes);
        CLineSpeed speed = TwoSpeeds();
        EXPECT_EQ(tree.at("Record\\LineSpeed"), ToBytes(speed));
        EXPECT_EQ(tree.count("Record\\ProbeResults\\") != 0, c.probeStorage);
        for (int i = 0; i < c.storedCount; ++i) {
            CProbeResult probe = *record.GetProbeResult(i);
            EXPECT_EQ(tree.at("Record\\ProbeResults\\ProbeResult" + std::to_string(i)), ToBytes(probe));
        }

        CVekfileOverlayParameters back;
        back.AddProbeResult(Probe(9, 9.0));
        ASSERT_TRUE(model_a::LoadChild(file, back));
        EXPECT_EQ(back.GetProbeAlignmentMode(), 3);
        EXPECT_EQ(back.GetLineSpeed(), TwoSpeeds());
        EXPECT_EQ(back.ProbeCopiesPresent(), c.flag);
        ASSERT_EQ(back.GetProbeResultCount(), c.storedCount);
        for (int i = 0; i < c.storedCount; ++i) {
            CProbeResult stored = *record.GetProbeResult(i);
            CProbeResult loaded = *back.GetProbeResult(i);
            EXPECT_EQ(ToBytes(loaded), ToBytes(stored));
        }
    }
}

TEST(VekfileOverlayParameters, OnlyFlagOneLoadsCopies)
{
    ScratchDir dir;
    struct Case {
        const char* name;
        int flag;
        bool withProbeStorage;
    } cases[] = {
        // The flag is not 1: "ProbeResults" is never opened, so even a
        // damaged stream there does no harm.
        {"flag two", 2, true},
        // The flag is 1 but the sub-storage is missing: default traces.
        {"no sub-storage", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.File(std::string(c.name) + ".vek");
        {
            CStructuredStorage root(file.c_str(), CStructuredStorage::modeCreate);
            CStructuredStorage record("Record", &root);
            ASSERT_TRUE(model_a::WriteStream(
                record, "ClassData", ArchiveBytes().Class("CVekfileOverlayParameters", 1).I32(1).I32(c.flag).I32(3).bytes));
            CLineSpeed speed;
            ASSERT_TRUE(model_a::WriteStream(record, "LineSpeed", ToBytes(speed)));
            if (c.withProbeStorage) {
                CStructuredStorage probes("ProbeResults", &record);
                ASSERT_TRUE(model_a::WriteStream(probes, "ProbeResult0", Bytes{1, 2, 3}));
            }
            ASSERT_TRUE(root.Close());
        }
        CVekfileOverlayParameters back;
        ASSERT_TRUE(model_a::LoadChild(file, back));
        EXPECT_EQ(back.ProbeCopiesPresent(), c.flag);
        ASSERT_EQ(back.GetProbeResultCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(back.GetProbeResult(i)->GetProbeNumber(), 0);
            EXPECT_EQ(back.GetProbeResult(i)->GetSampleCount(), 0);
        }
    }
}

TEST(VekfileOverlayParameters, DamagedRecordsAreRefused)
{
    ScratchDir dir;
    struct Case {
        const char* name;
        bool lineSpeed;
        int count;
        int streams;
    } cases[] = {
        {"no line speed", false, 0, 0},
        {"a copy stream missing", true, 2, 1},
        {"negative count", true, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.File(std::string(c.name) + ".vek");
        {
            CStructuredStorage root(file.c_str(), CStructuredStorage::modeCreate);
            CStructuredStorage record("Record", &root);
            ASSERT_TRUE(model_a::WriteStream(
                record, "ClassData", ArchiveBytes().Class("CVekfileOverlayParameters", 1).I32(0).I32(1).I32(c.count).bytes));
            if (c.lineSpeed) {
                CLineSpeed speed;
                ASSERT_TRUE(model_a::WriteStream(record, "LineSpeed", ToBytes(speed)));
            }
            CStructuredStorage probes("ProbeResults", &record);
            for (int i = 0; i < c.streams; ++i) {
                CProbeResult probe = Probe(i, 1.0);
                ASSERT_TRUE(model_a::WriteStream(probes, ("ProbeResult" + std::to_string(i)).c_str(), ToBytes(probe)));
            }
            ASSERT_TRUE(root.Close());
        }
        CVekfileOverlayParameters back;
        EXPECT_FALSE(model_a::LoadChild(file, back));
    }

    // Outside a document there is nowhere to put the line speed.
    CVekfileOverlayParameters record;
    CVekfileOverlayParameters back;
    EXPECT_FALSE(FromBytes(ArchiveBytes().Class("CVekfileOverlayParameters", 1).I32(0).I32(0).I32(0).bytes, back));
    bool refused = false;
    try {
        ToBytes(record);
    } catch (CArchiveException* e) {
        e->Delete();
        refused = true;
    }
    EXPECT_TRUE(refused);
}

TEST(VekfileOverlayParameters, RewriteInPlaceKeepsStoredCopies)
{
    ScratchDir dir;
    const std::string file = dir.File("overlay.vek");
    CVekfileOverlayParameters record;
    record.SetProbeCopiesPresent(1);
    record.AddProbeResult(Probe(1, 10.0));
    record.AddProbeResult(Probe(2, 20.0));
    ASSERT_TRUE(model_a::StoreChild(file, record));

    // Rewritten in place: the copies in the file stay as they were, a copy
    // that has no stream yet is added so the count matches the streams.
    record.GetProbeResult(0)->GetRawMeasurements()->SetValue(0, 99.0);
    record.AddProbeResult(Probe(3, 30.0));
    record.SetProbeAlignmentMode(1);
    {
        CStructuredStorage root(file.c_str(), CStructuredStorage::modeReadWrite);
        ASSERT_TRUE(root.SerializeChildObject("Record", &record));
        ASSERT_TRUE(root.Close());
    }
    CVekfileOverlayParameters back;
    ASSERT_TRUE(model_a::LoadChild(file, back));
    EXPECT_EQ(back.GetProbeAlignmentMode(), 1);
    ASSERT_EQ(back.GetProbeResultCount(), 3);
    EXPECT_EQ(FirstValue(back.GetProbeResult(0)), 10.0);
    EXPECT_EQ(FirstValue(back.GetProbeResult(1)), 20.0);
    EXPECT_EQ(FirstValue(back.GetProbeResult(2)), 30.0);
    EXPECT_EQ(back.GetProbeResult(2)->GetProbeNumber(), 3);
}

}  // namespace vekfile_overlay_parameters_test
