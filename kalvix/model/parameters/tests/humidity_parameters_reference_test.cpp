// Humidity parameter records of schemas 1 to 3 laid out by hand (tests/data):
// the bulb probe lists each schema added, and the defaults of what it lacks.
#include "kalvix/model/parameters/humidity_analysis_parameters.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace humidity_parameters_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

TEST(HumidityParametersReferenceFile, BulbProbeListsFollowTheSchema)
{
    // Both getters have the same signature, so a pointer to member lets one lambda read either
    // list. Each list is read to its own count, because the two can differ in length.
    const auto list = [](int count, int (CHumidityAnalysisParameters::*get)(int) const,
                         const CHumidityAnalysisParameters& p) {
        std::vector<int> out;
        for (int i = 0; i < count; ++i)
            out.push_back((p.*get)(i));
        return out;
    };
    for (int s : {1, 2, 3}) {
        SCOPED_TRACE(s);
        CHumidityAnalysisParameters parameters;
        ASSERT_EQ(ReadWholeRecord(ReadHexFile(std::string(KALVIX_SOURCE_DIR) +
                                              "/kalvix/model/parameters/tests/data/humidity_parameters_schema" +
                                              std::to_string(s) + ".hex"),
                                  parameters),
                  RecordRead::Whole);
        EXPECT_EQ(parameters.GetInstance(), 3);
        const std::vector<int> bulbs =
            list(parameters.GetBulbProbeCount(), &CHumidityAnalysisParameters::GetBulbProbe, parameters);
        const std::vector<int> previous = list(parameters.GetPreviousBulbProbeCount(),
                                               &CHumidityAnalysisParameters::GetPreviousBulbProbe, parameters);
        // Schema 1 has no probe lists, so the constructor's 0 to 3 remain; from schema 2 the
        // record's 4 to 7 replace them.
        EXPECT_EQ(bulbs, s >= 2 ? std::vector<int>({4, 5, 6, 7}) : std::vector<int>({0, 1, 2, 3}));
        // A schema 2 record changes the probes but leaves the previous list at four times -1, as
        // loading does not count as replacing a probe. In schema 3 that list has two entries
        // beside four probes, so neither length may be taken from the other.
        EXPECT_EQ(previous, s >= 3 ? std::vector<int>({4, 5}) : std::vector<int>({-1, -1, -1, -1}));
    }
}

}  // namespace humidity_parameters_reference_test
