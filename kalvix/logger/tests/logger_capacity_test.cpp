// Recording time by logger type, the probe-type and thermocouple code
// tables, the offset list's names and the logger's temperature limit.
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capacity.h"
#include "kalvix/logger/probe_profile.h"

#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/string_table.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace logger_capacity_test {

// Keeps the order of the pairs, which matters because runs of equal neighbouring types are counted
// later. Enabled is bit 0 of the interval mask.
CProbeProfile ProfileOfTypes(std::initializer_list<std::pair<int, bool>> probes)
{
    CProbeProfile profile;
    for (const auto& [probeType, enabled] : probes) {
        CProbe probe;
        probe.SetProbeType(probeType);
        probe.SetIntervalMaskBit(0, enabled ? 1 : 0);
        profile.AddProbe(probe);
    }
    return profile;
}

TEST(RecordingDuration, ByLoggerType)
{
    const CProbeProfile mixed = ProfileOfTypes({{0, true}, {0, true}, {2, true}, {9, false}, {0, true}});
    struct Case {
        const char* name;
        const CProbeProfile* profile;
        int type, probes, memory, firmware, channels;
        long long intervalMs;
        int divisor;
        long long expectedMs;
    };
    // Most results are whole intervals times the interval length. Type 9 with 60000 bytes and 2
    // channels gives 30000 intervals of 1 s, while 100000 bytes would give 50000 and is capped at
    // 32754. Type 19 rounds down: 655360 / 92 is 7123.4. Types 23 and 24 do not round to whole
    // intervals, as 477838600 ms shows. Type 7 ignores the 99999 passed in and uses its default of
    // 3000.
    const Case cases[] = {
        {"type 9 capped", nullptr, 9, 2, 100000, 0, 2, 1000, 1, 32754000},
        {"type 9 below the cap", nullptr, 9, 2, 60000, 0, 2, 1000, 1, 30000000},
        {"type 23, 8 probes, 4 channels", nullptr, 23, 8, 0, 0, 4, 1000, 1, 477838600},
        {"type 24 ignores memory", nullptr, 24, 8, 5, 0, 4, 1000, 1, 477838600},
        {"type 26 uses it", nullptr, 26, 12, 1000, 0, 4, 1000, 1, 20480000},  // 1024000 / 50
        {"type 16 firmware 2", nullptr, 16, 8, 0, 2, 4, 1000, 1, 18000000},   // 1152000 / 64
        {"type 16 firmware 3", nullptr, 16, 8, 0, 3, 4, 1000, 1, 32000000},   // 1152000 / 36
        {"type 18 one interval short", nullptr, 18, 4, 0, 9, 2, 1000, 1, 5999000},  // 384000 / 64 - 1
        {"type 19 with 16 channels", nullptr, 19, 16, 0, 0, 16, 1000, 1, 7123000},  // 655360 / 92
        {"type 22 counts type runs", &mixed, 22, 5, 0, 0, 4, 1000, 1, 22152000},  // 1152000 / 52 - 1
        {"type 22 without profile", nullptr, 22, 5, 0, 0, 4, 1000, 1, 31999000},  // 1152000 / 36 - 1
        {"type 25", nullptr, 25, 4, 0, 0, 4, 1000, 1, 49999000},
        {"type 10 with divisor", nullptr, 10, 8, 1000000, 0, 4, 100, 2, 12500000},
        {"type 10 divisor 0", nullptr, 10, 8, 1000000, 0, 4, 100, 0, 0},
        {"type 14 no probes", nullptr, 14, 0, 1000, 0, 0, 1000, 1, 0},
        {"type 7 default memory", nullptr, 7, 4, 99999, 0, 4, 1000, 1, 3000000},
        {"no channels", nullptr, 15, 4, 0, 0, 0, 1000, 1, 0},
        {"unknown type", nullptr, 27, 4, 0, 0, 4, 1000, 1, 0},
    };
    for (const Case& c : cases) {
        // Starts at -1, so the rows that expect 0, such as divisor 0, no channels or an unknown
        // type, show that the function sets the result and does not just return early.
        CMilliseconds duration(-1);
        GetMaximumRecordingDuration(duration, c.profile, c.type, c.probes, c.memory, c.firmware, c.channels,
                                    CMilliseconds(c.intervalMs), c.divisor);
        EXPECT_EQ(duration.GetMilliseconds(), c.expectedMs) << c.name;
    }

    // The same numbers as the first row of the table, now taken from the attributes record, so the
    // wrapper must reach the same capped 32754000 ms.
    CLoggerAttributes attributes;
    attributes.SetLoggerType(9);
    attributes.SetProbeCount(2);
    attributes.SetMemoryCapacity(100000);
    CMilliseconds duration;
    GetLoggerMaximumRecordingDuration(duration, nullptr, attributes, 2, CMilliseconds(1000), 1);
    EXPECT_EQ(duration.GetMilliseconds(), 32754000);
}

TEST(RecordingDuration, ProbeTypeRuns)
{
    const CProbeProfile mixed = ProfileOfTypes({{0, true}, {0, true}, {2, true}, {9, false}, {0, true}});
    // Neighbours of the same type form one run: 0 0, 2, 9, 0 makes 4. With true, the disabled 9 is
    // skipped and 0 0, 2, 0 makes 3; the last 0 does not join the first two, because the 2 stands
    // between them.
    EXPECT_EQ(CountProbeTypeRuns(&mixed, false), 4);
    EXPECT_EQ(CountProbeTypeRuns(&mixed, true), 3);
    EXPECT_EQ(CountProbeTypeRuns(nullptr, true), 0);
    const CProbeProfile empty;
    // An empty profile counts as one run while a missing one counts as none, so the two must not
    // be treated as equal.
    EXPECT_EQ(CountProbeTypeRuns(&empty, false), 1);
}

TEST(ProbeTypeCodes, ThermocoupleCodesAndPictures)
{
    struct Case {
        int probeType, measurementType, code;
        unsigned small, large;
    };
    // The probe type alone does not decide the code: 18 gives 17 under measurement 3 but 101 under
    // measurement 6. Probe type 7 gives 127 and has no picture, which is reported as id 0.
    const Case cases[] = {
        {0, 0, 2, 24254, 24283},  {1, 0, 3, 24251, 24280}, {2, 0, 7, 24258, 24287},
        {9, 0, 9, 24253, 24282},  {15, 0, 10, 24254, 24283}, {7, 0, 127, 0, 0},
        {18, 3, 17, 0, 0},        {17, 5, 100, 24508, 24288}, {18, 6, 101, 24509, 24289},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetThermocoupleTypeCode(c.probeType, c.measurementType), c.code) << c.probeType;
        // The two functions take their arguments in opposite order, probe type first above and
        // measurement type first here. Both are plain ints, so a swap compiles without a warning.
        EXPECT_EQ(GetProbeTypeBitmapId(c.measurementType, c.probeType, false), c.small) << c.probeType;
        EXPECT_EQ(GetProbeTypeBitmapId(c.measurementType, c.probeType, true), c.large) << c.probeType;
    }
    // Probe type 15 is K too, but K reads back as probe type 0.
    EXPECT_EQ(GetProbeTypeFromThermocoupleCode(10), 15);
    EXPECT_EQ(GetProbeTypeFromThermocoupleCode(2), 0);
    EXPECT_EQ(GetProbeTypeFromThermocoupleCode(7), 2);
    EXPECT_EQ(GetProbeTypeFromThermocoupleCode(17), 18);
}

TEST(ProbeTypeCodes, OffsetListNamesAndLoggerPictures)
{
    // Replaces the texts for the length of this test, so the lookups below do not depend on a
    // language pack.
    const CScopedStringTable texts({{2401, "K"}, {2402, "B"}, {2404, "N"}, {2406, "R"},
                                    {2405, "S"}, {2403, "T"}, {2407, "E"}, {2715, "J"}});
    EXPECT_EQ(FindOffsetProbeType("N"), 2);
    EXPECT_EQ(FindOffsetProbeType("J"), 7);
    // The search is case-sensitive, and -1 means not found.
    EXPECT_EQ(FindOffsetProbeType("n"), -1);
    // Index 8 is one past the last name and falls back to K, the name at index 0. An out-of-range
    // index therefore looks like a valid K.
    EXPECT_EQ(GetOffsetProbeTypeName(8), CString("K"));
    EXPECT_EQ(GetOffsetProbeTypeName(5), CString("T"));
    EXPECT_EQ(GetOffsetProbeTypeBitmapId(3), 24256u);

    EXPECT_EQ(GetLoggerBitmapId(23), 4642u);
    EXPECT_EQ(GetLoggerBitmapId(15), 3187u);
    EXPECT_EQ(GetLoggerBitmapId(2), 3318u);
}

// The offset pages' type bank, the run's probe types and the certificates'
// sensor codes all name their thermocouples from the shipped English pack:
// a letter there must sit on the picture of the same thermocouple.
TEST(ProbeTypeCodes, EnglishPackNamesTheOffsetTypesByTheirThermocouple)
{
    // Opened in binary so that the parser sees the line ends exactly as they are in the shipped
    // file.
    std::ifstream in(std::string(KALVIX_SOURCE_DIR) + "/langpack/en/strings.tsv", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::stringstream content;
    content << in.rdbuf();
    CStringTable::Texts pack;
    ASSERT_TRUE(CStringTable::ParseTsv(content.str(), pack));
    const CScopedStringTable texts(pack);

    // The order is that of the offset index, so index 2 must be N in both the name lookup and the
    // search back.
    const char* const letters[] = {"K", "B", "N", "R", "S", "T", "E", "J"};
    for (int index = 0; index < 8; ++index) {
        const CString name = GetOffsetProbeTypeName(index);
        EXPECT_EQ(name, CString(letters[index])) << index;
        EXPECT_EQ(FindOffsetProbeType(name), index) << index;
        // The run's probe type of that name shows the same picture.
        int probeType = -1;
        // The loop does not stop at a match, so the last one wins. Type 15 is left out because it
        // is K as well and would displace type 0.
        for (int type : {0, 1, 2, 3, 4, 5, 6, 9})
            if (CString(GetProbeTypeName(type).c_str()) == name)
                probeType = type;
        // Stops the test here, because the checks below would otherwise look up a picture and a
        // code for type -1.
        ASSERT_NE(probeType, -1) << index;
        EXPECT_EQ(GetProbeTypeBitmapId(0, probeType, false), GetOffsetProbeTypeBitmapId(index)) << index;
        // Goes the long way round: probe type to thermocouple code to certificate name. For K that
        // is type 0, then code 2, whose name must again be K.
        EXPECT_EQ(CString(GetCalibrationSensorTypeName(GetThermocoupleTypeCode(probeType, 0)).c_str()), name)
            << index;
    }
}

}  // namespace logger_capacity_test
