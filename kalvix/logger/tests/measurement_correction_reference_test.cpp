// Measurement corrections laid out by hand (tests/data): the oldest record,
// one from the middle and the current one, each with a correction group of
// the schema of its time, read through the real reader field by field.
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace measurement_correction_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

namespace {

// Reads stored correction records of three schemas and checks each field against either the value
// in the file or the default of a fresh object. The correction and the group inside it carry
// separate schema numbers, so a parameter holds both. The test body checks the outer record and
// hands the group and its own schema to ExpectGroup. Each "s >= n" condition marks the schema from
// which a field is stored.
struct CorrectionFile {
    int schema;
    int groupSchema;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CorrectionFile. Failures then show the schema, not raw bytes.
void PrintTo(const CorrectionFile& f, std::ostream* os)
{
    *os << "schema " << f.schema;
}

// The number s is the schema of the group, not of the correction around it. A failed ASSERT leaves
// only this helper, and the caller goes on with its own checks.
void ExpectGroup(const CMeasurementCorrectionProbes& g, int s)
{
    // Supplies the defaults expected for fields that the schema does not store yet.
    const CMeasurementCorrectionProbes fresh;
    // Must hold before the set points are dereferenced below.
    ASSERT_EQ(g.GetSetPointCount(), 2);
    const CMeasurementCorrectionSetPoint& first = *g.GetSetPoint(0);
    EXPECT_DOUBLE_EQ(first.m_dReference, 100.0);
    EXPECT_DOUBLE_EQ(first.m_dFirstReading, 99.0);
    EXPECT_DOUBLE_EQ(first.m_dSecondReading, 101.0);
    EXPECT_DOUBLE_EQ(first.m_dSlope, 0.01);
    // The coefficients fit the readings: at the mean reading 100 the offset is 0.01 x 100 - 1 = 0,
    // which is reference 100 minus mean 100.
    EXPECT_DOUBLE_EQ(first.m_dIntercept, -1.0);
    EXPECT_DOUBLE_EQ(g.GetSetPoint(1)->m_dSecondReading, 198.5);
    ASSERT_EQ(g.GetProbeCount(), 2);
    EXPECT_EQ(g.GetProbe(1), 5u);
    EXPECT_EQ(g.m_nAttribute, 7);
    EXPECT_EQ(g.m_strGroupText, CString("grp"));
    EXPECT_EQ(g.m_strProbeType, CString("K"));
    EXPECT_EQ(g.m_strProbeIdentifier, CString("12"));
    EXPECT_DOUBLE_EQ(static_cast<double>(g.m_expiryDate), 46000.0);
    EXPECT_EQ(g.m_strComment, CString("checked"));
    EXPECT_DOUBLE_EQ(g.m_dLowerLimit, 0.0);
    EXPECT_DOUBLE_EQ(g.m_dUpperLimit, 300.0);
    EXPECT_EQ(g.m_strLoggerName, s >= 2 ? CString("LG-7") : fresh.m_strLoggerName);
    EXPECT_EQ(g.m_strLoggerText, s >= 2 ? CString("cert 9") : fresh.m_strLoggerText);
    // Before schema 3 the index must come out as -1, because 0 already points at the first source
    // name.
    EXPECT_EQ(g.m_nSourceIndex, s >= 3 ? 0 : -1);
    EXPECT_EQ(g.m_nStatus, s >= 4 ? 2 : 0);
    EXPECT_DOUBLE_EQ(static_cast<double>(g.m_secondDate), s >= 4 ? 45500.0 : static_cast<double>(fresh.m_secondDate));
    EXPECT_EQ(g.m_usageTime.GetMilliseconds(), s >= 5 ? 7200000 : 0);
    EXPECT_EQ(g.m_nUseCount, s >= 5 ? 4 : 0);
    EXPECT_EQ(g.m_previousUsageTime.GetMilliseconds(), s >= 5 ? 3600000 : 0);
    EXPECT_DOUBLE_EQ(static_cast<double>(g.m_firstUseDate),
                     s >= 6 ? 45600.0 : static_cast<double>(fresh.m_firstUseDate));
    EXPECT_DOUBLE_EQ(static_cast<double>(g.m_lastUseDate), s >= 6 ? 45700.0 : static_cast<double>(fresh.m_lastUseDate));
}

}  // namespace

// Adds nothing of its own, but TEST_P needs a class to carry the parameter type.
class MeasurementCorrectionReferenceFile : public ::testing::TestWithParam<CorrectionFile>
{
};

TEST_P(MeasurementCorrectionReferenceFile, ReadsTheGroupsAndEveryFieldOfItsSchema)
{
    const int s = GetParam().schema;
    char name[48];
    // Two digits with a leading zero, so schema 1 opens the file ending in schema01.hex.
    std::snprintf(name, sizeof name, "measurement_correction_schema%02d.hex", s);
    CMeasurementCorrection correction;
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(std::string(KALVIX_SOURCE_DIR) + "/kalvix/logger/tests/data/" + name),
                              correction),
              RecordRead::Whole);
    const CMeasurementCorrection fresh;
    // Guards the dereference of group 0 in the next statement.
    ASSERT_EQ(correction.GetCorrectionProbesCount(), 1);
    ExpectGroup(*correction.GetCorrectionProbes(0), GetParam().groupSchema);
    EXPECT_EQ(correction.GetFilePath(), CString("C:\\Corr\\a.cor"));
    EXPECT_EQ(correction.m_nAttribute, s >= 2 ? 1 : 0);
    EXPECT_EQ(correction.m_nLoggerCorrection, s >= 3 ? 1 : 0);
    ASSERT_EQ(correction.GetSourceNameCount(), s >= 4 ? 1 : 0);
    // Older records have no source names, so entry 0 may be asked for only from schema 4 on.
    if (s >= 4) {
        EXPECT_EQ(correction.GetSourceName(0), CString("C:\\Corr\\src.cor"));
    }
    EXPECT_EQ(correction.m_usageTime.GetMilliseconds(), s >= 5 ? 9000000 : 0);
    EXPECT_EQ(correction.m_nUsed, s >= 6 ? 1 : 0);
    EXPECT_EQ(correction.m_nUseCount, s >= 7 ? 6 : 0);
    EXPECT_DOUBLE_EQ(static_cast<double>(correction.m_firstUseDate),
                     s >= 8 ? 45100.0 : static_cast<double>(fresh.m_firstUseDate));
    EXPECT_DOUBLE_EQ(static_cast<double>(correction.m_lastUseDate),
                     s >= 9 ? 45200.0 : static_cast<double>(fresh.m_lastUseDate));
    EXPECT_EQ(correction.m_previousUsageTime.GetMilliseconds(), s >= 9 ? 8000000 : 0);
    EXPECT_EQ(correction.m_nUsagePerGroup, s >= 10 ? 1 : 0);
    EXPECT_EQ(correction.m_nVariant, s >= 11 ? 1 : 0);
}

// The middle pair shows both kinds of field at once. Correction schema 4 has source names but no
// usage time, and its schema 3 group has a source index but no status.
INSTANTIATE_TEST_SUITE_P(HandLaid, MeasurementCorrectionReferenceFile,
                         ::testing::Values(CorrectionFile{1, 1}, CorrectionFile{4, 3}, CorrectionFile{11, 6}),
                         [](const ::testing::TestParamInfo<CorrectionFile>& info) {
                             // Test name suffixes must be unique and may hold only letters, digits
                             // and underscores, so the bare schema number is appended to a word.
                             return "Schema" + std::to_string(info.param.schema);
                         });

}  // namespace measurement_correction_reference_test
