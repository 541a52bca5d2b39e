// Calibration certificates of schemas 1 and 2 laid out by hand (tests/data):
// the record with its two-byte numbers and four-byte floats, the table header,
// a board and the probe readings in streams beside it; schema 2 adds the full
// serial number.
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace cal_cert_info_reference_test {

// Builds the path from the source directory given at compile time, so the test does not depend on
// the working directory.
std::string DataFile(const std::string& name)
{
    return std::string(KALVIX_SOURCE_DIR) + "/kalvix/logger/tests/data/" + name;
}

TEST(CalCertInfoReferenceFile, RecordAndStreamsBesideIt)
{
    model_a::ScratchDir dir;
    // Only the ClassData file changes with the schema; the header, board and readings come from
    // the same schema 1 files in both passes.
    for (int s : {1, 2}) {
        SCOPED_TRACE(s);
        const std::string path = dir.File("cert" + std::to_string(s) + ".vek");
        archive_bytes::WriteReferenceStorage(
            path, {{"Record/ClassData", DataFile("cal_cert_info_schema" + std::to_string(s) + ".hex")},
                   {"Record/Vek21TableHeader", DataFile("vek21_table_header_schema1.hex")},
                   {"Record/CalibrationRunBoardSettings/CalibrationRunBoardSetting0",
                    DataFile("calibration_run_board_settings_schema1.hex")},
                   {"Record/CalCertRunResults/CalCertRunResult0", DataFile("cal_cert_run_results_schema1.hex")}});
        // A new object in each pass keeps values read under schema 1 from hiding a field that
        // schema 2 fails to read.
        CCalCertInfo cert;
        ASSERT_TRUE(model_a::LoadChild(path, cert));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(cert.m_header.m_words[i], 100 + i) << i;
        EXPECT_EQ(cert.GetReferenceText(), CString("VC"));
        EXPECT_EQ(cert.m_nReferenceNumber, 42);
        EXPECT_EQ(cert.GetCertificateText(), CString("UKAS-0042"));
        EXPECT_EQ(cert.m_nShortSerialNumber, 1234);
        EXPECT_FLOAT_EQ(cert.m_fDate, 46100.5f);
        EXPECT_EQ(cert.m_nLoggerType, 21);
        ASSERT_EQ(cert.m_equipment.size(), 1u);
        // These checks follow the stored order of an equipment line, in which text3 comes before
        // the name.
        EXPECT_EQ(cert.m_equipment[0].text3, CString("2026"));
        EXPECT_EQ(cert.m_equipment[0].name, CString("Reference probe"));
        EXPECT_EQ(cert.m_equipment[0].text2, CString("SN 77"));
        EXPECT_EQ(cert.m_equipment[0].keyText, CString("K1"));
        EXPECT_DOUBLE_EQ(cert.m_equipment[0].date, 46000.0);
        EXPECT_FLOAT_EQ(cert.m_fValue, 0.25f);
        ASSERT_EQ(cert.m_boards.size(), 1u);
        const CCalibrationRunBoardSettings& board = cert.m_boards[0];
        EXPECT_EQ(board.m_nProbeType, 7);
        EXPECT_EQ(board.m_nProbeCount, 3);
        ASSERT_EQ(board.GetSetPointCount(), 2);
        // The set points are stored as four-byte floats. Values such as 250.0 and -0.25 are exact
        // in that width, so comparing them as doubles holds.
        EXPECT_DOUBLE_EQ(board.GetSetPoint(1), 250.0);
        ASSERT_EQ(board.GetSetPointDifferenceCount(), 2);
        EXPECT_DOUBLE_EQ(board.GetSetPointDifference(1), -0.25);
        ASSERT_EQ(cert.m_results.size(), 1u);
        // The count is asserted before the readings are compared, so a short list ends the test
        // here.
        ASSERT_EQ(cert.m_results[0].GetReadingCount(), 3);
        EXPECT_DOUBLE_EQ(cert.m_results[0].GetReading(0), 99.75);
        EXPECT_DOUBLE_EQ(cert.m_results[0].GetReading(2), -1.5);
        EXPECT_EQ(cert.m_nWord, -7);
        // Schema 1 has no full serial number, so the field is 0 and GetSerialNumber falls back to
        // the short one, 1234.
        EXPECT_EQ(cert.m_nSerialNumber, s >= 2 ? 555001 : 0);
        EXPECT_EQ(cert.GetSerialNumber(), s >= 2 ? 555001 : 1234);
    }
}

}  // namespace cal_cert_info_reference_test
