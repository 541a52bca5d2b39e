// Probe trace records of schemas 1 to 3 laid out by hand (tests/data): the
// channel description, the raw and edited values, the segments of the time
// base and the fields each schema added, read through the real reader.
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/derived_probe_result.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace probe_result_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

namespace {

// The path hangs on KALVIX_SOURCE_DIR rather than on the working directory. The closing slash is
// needed because file names are appended directly.
const std::string kDataDir = std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/probes/tests/data/";

}  // namespace

// Carries no state; the parameter is the schema number, which picks the file and decides which
// expectations apply.
class ProbeResultReferenceFile : public ::testing::TestWithParam<int>
{
};

// The same channel, values and segments are expected from each schema. Where an older record lacks
// a field, the expectation switches on the schema number.
TEST_P(ProbeResultReferenceFile, ReadsTheChannelTheValuesAndTheTimeBase)
{
    const int s = GetParam();
    CProbeResult probe(0);
    // Has to stop the test on anything but a whole read, since the checks below would otherwise
    // compare fields that were never filled.
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(kDataDir + "probe_result_schema" + std::to_string(s) + ".hex"), probe),
              RecordRead::Whole);
    // Supplies the constructor's defaults for fields that a schema does not store, so the
    // expectations follow those defaults instead of repeating them.
    const CProbeResult fresh(0);
    EXPECT_EQ(probe.GetMeasurementType(), 0);
    EXPECT_EQ(probe.GetProbeType(), 2);
    EXPECT_EQ(probe.GetVariant(), 1);
    // A channel record older than schema 2 turns a non-zero mask into all bits.
    EXPECT_EQ(probe.GetIntervalMask(), s == 1 ? 0xFFFFu : 0x5u);
    EXPECT_EQ(probe.GetLabel(), CString("TC1"));
    EXPECT_EQ(probe.GetProbeNumber(), 4);
    EXPECT_EQ(probe.IsEnabled(), 1);
    EXPECT_DOUBLE_EQ(probe.GetAuxValue1(), 0.5);
    EXPECT_DOUBLE_EQ(probe.GetAuxValue2(), -0.25);
    const CMeasurements* raw = probe.GetRawMeasurements();
    ASSERT_NE(raw, nullptr);
    ASSERT_EQ(raw->GetCount(), 4);
    EXPECT_DOUBLE_EQ(raw->GetValue(1), 25.5);
    EXPECT_DOUBLE_EQ(raw->GetValue(3), 36.5);
    // Before schema 2 the edited values are a null pointer, not an empty list, so callers must
    // test the pointer. The edited list may also be shorter than the raw one: here 2 against 4.
    if (s >= 2) {
        ASSERT_NE(probe.GetEditedMeasurements(), nullptr);
        ASSERT_EQ(probe.GetEditedMeasurements()->GetCount(), 2);
        EXPECT_DOUBLE_EQ(probe.GetEditedMeasurements()->GetValue(1), 26.0);
    } else {
        EXPECT_EQ(probe.GetEditedMeasurements(), nullptr);
    }
    // Guards the segment pointers used below. Samples 0 and 1 lie 1000 ms apart and the second
    // segment takes over at sample 2, which puts the four raw values at 0, 1000, 2000 and 4000 ms.
    ASSERT_EQ(probe.GetSampleIntervalCount(), 2);
    const CSampleInterval* second = probe.GetSampleIntervalSegment(1);
    EXPECT_EQ(second->GetInterval().GetMilliseconds(), 2000);
    EXPECT_EQ(second->GetFirstSampleIndex(), 2u);
    EXPECT_EQ(second->GetStartTime().GetMilliseconds(), 2000);
    EXPECT_EQ(probe.GetSampleIntervalSegment(0)->GetInterval().GetMilliseconds(), 1000);
    // A negative offset must keep its sign through the reader.
    EXPECT_EQ(probe.GetAlignmentOffset().GetMilliseconds(), -500);
    EXPECT_EQ(probe.GetStartTime().GetMilliseconds(), 60000);
    EXPECT_EQ(probe.IsCalculated(), s >= 2 ? 1 : fresh.IsCalculated());
    EXPECT_EQ(probe.GetProbeFlags(), s >= 3 ? 0x10 : fresh.GetProbeFlags());
}

// A further schema needs its number here, a data file with that number in its name, and a look at
// each condition on s above.
INSTANTIATE_TEST_SUITE_P(HandLaid, ProbeResultReferenceFile, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Schema" + std::to_string(info.param);
                         });

// A derived trace: the trace record, then the derived part of each schema.
TEST(ProbeResultReferenceFile, DerivedTraceReadsItsKindAndSourceLists)
{
    for (int s : {1, 2, 3}) {
        // Names the schema in a failure message, which the loop would otherwise hide.
        SCOPED_TRACE(s);
        // Made anew on each pass, so lists read from one schema cannot stand in for those absent
        // from another.
        CDerivedProbeResult derived;
        ASSERT_EQ(ReadWholeRecord(ReadHexFile(kDataDir + "derived_probe_result_schema" + std::to_string(s) + ".hex"),
                                  derived),
                  RecordRead::Whole);
        EXPECT_EQ(derived.GetProbeNumber(), 4);
        EXPECT_EQ(derived.GetSampleIntervalCount(), 2);
        EXPECT_EQ(derived.GetDerivedKind(), 11);
        EXPECT_EQ(derived.GetStoredSetting1(), 3);
        EXPECT_EQ(derived.GetStoredSetting2(), 9);
        // Source list A from schema 2, list B from schema 3.
        ASSERT_EQ(derived.GetSourceProbeCount(CDerivedProbeResult::listA), s >= 2 ? 2 : 0);
        // The counts are asserted before any entry is read, and an absent list counts as 0.
        ASSERT_EQ(derived.GetSourceProbeCount(CDerivedProbeResult::listB), s >= 3 ? 2 : 0);
        if (s >= 2) {
            EXPECT_EQ(derived.GetSourceProbe(1, CDerivedProbeResult::listA), 2);
        }
        if (s >= 3) {
            EXPECT_EQ(derived.GetSourceProbe(0, CDerivedProbeResult::listB), 1);
            // An entry of -1 is kept as stored and still counts towards the 2.
            EXPECT_EQ(derived.GetSourceProbe(1, CDerivedProbeResult::listB), -1);
        }
    }
}

}  // namespace probe_result_reference_test
