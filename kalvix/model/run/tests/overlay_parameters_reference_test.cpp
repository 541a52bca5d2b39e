// Overlay parameters laid out by hand (tests/data): the alignment mode, the
// flag and the count in the record, the line speed (its hand-laid record) in
// a stream beside it, and the probe copies (hand-laid probe traces) in the
// streams of a sub-storage, read only while the flag is set.
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace overlay_parameters_reference_test {

std::string SourceFile(const std::string& path)
{
    return std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/" + path;
}

TEST(OverlayParametersReferenceFile, LineSpeedAndProbeCopiesBesideTheRecord)
{
    model_a::ScratchDir dir;
    for (bool copies : {true, false}) {
        SCOPED_TRACE(copies);
        const std::string path = dir.File(copies ? "copies.ovl" : "plain.ovl");
        archive_bytes::WriteReferenceStorage(
            path, {{"Record/ClassData", SourceFile(copies ? "run/tests/data/overlay_parameters_schema1.hex"
                                                          : "run/tests/data/overlay_parameters_schema1_no_copies.hex")},
                   {"Record/LineSpeed", SourceFile("process/tests/data/line_speed_schema2.hex")},
                   {"Record/ProbeResults/ProbeResult0", SourceFile("probes/tests/data/probe_result_schema3.hex")},
                   {"Record/ProbeResults/ProbeResult1", SourceFile("probes/tests/data/probe_result_schema3.hex")}});
        CVekfileOverlayParameters parameters;
        ASSERT_TRUE(model_a::LoadChild(path, parameters));
        EXPECT_EQ(parameters.GetProbeAlignmentMode(), 2);
        EXPECT_EQ(parameters.GetLineSpeed().GetMode(), 1);
        EXPECT_DOUBLE_EQ(parameters.GetLineSpeed().GetPosition(1).GetMillimeters(), 1500.0);
        EXPECT_DOUBLE_EQ(parameters.GetLineSpeed().GetSpeed(1), 0.025);
        EXPECT_EQ(parameters.ProbeCopiesPresent(), copies ? 1 : 0);
        ASSERT_EQ(parameters.GetProbeResultCount(), copies ? 2 : 0);
        for (int i = 0; i < parameters.GetProbeResultCount(); ++i) {
            SCOPED_TRACE(i);
            const CProbeResult* probe = parameters.GetProbeResult(i);
            ASSERT_NE(probe, nullptr);
            EXPECT_EQ(probe->GetLabel(), CString("TC1"));
            EXPECT_EQ(probe->GetProbeNumber(), 4);
        }
    }
}

}  // namespace overlay_parameters_reference_test
