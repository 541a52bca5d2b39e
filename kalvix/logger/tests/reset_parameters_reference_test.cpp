// Reset parameters laid out by hand (tests/data), with the whole tree of
// records beside them: the probe profile and its channels in streams, the
// sample profile with a run list in a child storage and its interval in a
// stream, the trigger profile with a definition list and its condition; each
// record in schema 1 and in schema 2, which adds its trailing fields.
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace reset_parameters_reference_test {

// The path starts at KALVIX_SOURCE_DIR, so the data are read from the source tree and need not be
// copied beside the test binary.
std::string DataFile(const std::string& name)
{
    return std::string(KALVIX_SOURCE_DIR) + "/kalvix/logger/tests/data/" + name;
}

// Each pass builds a storage file from the hex files, loads it into a new object and walks the
// tree from there. A field that only schema 2 stores is expected to be 0 in the schema 1 pass.
TEST(ResetParametersReferenceFile, EveryRecordOfTheTreeInBothSchemas)
{
    model_a::ScratchDir dir;
    for (int s : {1, 2}) {
        SCOPED_TRACE(s);
        const std::string schema = "_schema" + std::to_string(s) + ".hex";
        const std::string path = dir.File("reset" + std::to_string(s) + ".lgr");
        // Only the class data of the reset record and its three profiles change with the pass. The
        // records below them keep one schema throughout, so a parent and its children need not
        // share a schema.
        archive_bytes::WriteReferenceStorage(
            path, {{"Record/ClassData", DataFile("reset_parameters" + schema)},
                   {"Record/ProbeProfiles/ClassData", DataFile("probe_profile" + schema)},
                   {"Record/ProbeProfiles/Probe0", DataFile("probe_schema1.hex")},
                   {"Record/ProbeProfiles/Probe1", DataFile("probe_schema2.hex")},
                   {"Record/SampleProfiles/ClassData", DataFile("sample_profile" + schema)},
                   {"Record/SampleProfiles/SampleProfile0/ClassData", DataFile("probe_sample_intervals_schema1.hex")},
                   {"Record/SampleProfiles/SampleProfile0/ProbeSampleInterval0", DataFile("sample_interval_schema1.hex")},
                   {"Record/TriggerProfiles/ClassData", DataFile("trigger_profile" + schema)},
                   {"Record/TriggerProfiles/TriggerProfile0/ClassData", DataFile("trigger_definitions_schema1.hex")},
                   {"Record/TriggerProfiles/TriggerProfile0/TriggerDefinition0",
                    DataFile("trigger_quantity_schema2.hex")}});
        CResetParameters reset;
        // The 5 is in neither expected result, so the 0 after a schema 1 load shows that loading
        // clears the value instead of leaving it alone.
        reset.SetManualReset(5);
        ASSERT_TRUE(model_a::LoadChild(path, reset));
        EXPECT_EQ(reset.GetManualReset(), s >= 2 ? 1u : 0u);

        const CProbeProfile* probes = reset.GetProbeProfile();
        ASSERT_EQ(probes->GetProbeCount(), 2);
        EXPECT_EQ(probes->GetProfileFlag(), s >= 2 ? 7 : 0);
        // Both channels hold the same values except for the interval mask. That depends on i and
        // not on s, because Probe0 is stored in schema 1 and Probe1 in schema 2 in both passes.
        // The stored mask 0x5 has bits 0 and 2 set.
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const CProbe* probe = probes->GetProbe(i);
            ASSERT_NE(probe, nullptr);
            EXPECT_EQ(probe->GetMeasurementType(), 3);
            EXPECT_EQ(probe->GetProbeType(), 7);
            EXPECT_EQ(probe->GetVariant(), 2);
            // A channel of schema 1 with a mask records in every run.
            EXPECT_EQ(probe->GetIntervalMask(), i == 0 ? 0xFFFFu : 0x5u);
            EXPECT_EQ(probe->GetLabel(), CString("TC 1"));
        }

        const CSampleProfile* samples = reset.GetSampleProfile();
        ASSERT_EQ(samples->GetCount(), 1);
        EXPECT_EQ(samples->GetSamplingMode(), 2);
        EXPECT_EQ(samples->GetReadBackFlag(), 1);
        EXPECT_EQ(samples->GetConfigurationCode(), s >= 2 ? 9 : 0);
        EXPECT_EQ(samples->m_nGroupSetting, s >= 2 ? 4 : 0);
        const CProbeSampleIntervals* run = samples->GetProbeSampleIntervals(0);
        ASSERT_NE(run, nullptr);
        ASSERT_EQ(run->GetIntervalCount(), 1);
        // The three values fit together: 120 samples at 500 ms take 60000 ms, which is the start
        // time of this interval.
        const CSampleInterval* interval = run->GetInterval(0);
        EXPECT_EQ(interval->GetInterval().GetMilliseconds(), 500);
        EXPECT_EQ(interval->GetFirstSampleIndex(), 120u);
        EXPECT_EQ(interval->GetStartTime().GetMilliseconds(), 60000);

        const CTriggerProfile* triggers = reset.GetTriggerProfile();
        ASSERT_EQ(triggers->GetCount(), 1);
        EXPECT_EQ(triggers->m_nProfileSetting, s >= 2 ? 6 : 0);
        const CTriggerDefinitions* definitions = triggers->GetTriggerDefinitions(0);
        ASSERT_NE(definitions, nullptr);
        ASSERT_EQ(definitions->GetCount(), 1);
        // This record is in schema 2 in both passes, so its channel 4 is there even when the
        // trigger profile above it is in schema 1.
        const CTriggerQuantity* quantity = definitions->GetTriggerQuantity(0);
        EXPECT_EQ(quantity->GetTriggerType(), 2);
        EXPECT_DOUBLE_EQ(quantity->GetTriggerLevel(), 150.0);
        EXPECT_EQ(quantity->GetDefinedFlag(), 1);
        EXPECT_EQ(quantity->GetTriggerChannel(), 4);
    }
}

}  // namespace reset_parameters_reference_test
