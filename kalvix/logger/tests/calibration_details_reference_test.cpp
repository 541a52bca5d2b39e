// Calibration details of every format version (1 to 12, carried in the first
// word of the record) laid out by hand (tests/data), each with one run
// settings record and one constants table inside it.
#include "kalvix/logger/calibration_details.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace calibration_details_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

namespace {

// The number is padded to two digits, so version 3 gives calibration_details_version03.hex.
std::string DataFile(int version)
{
    char name[48];
    std::snprintf(name, sizeof name, "calibration_details_version%02d.hex", version);
    return std::string(KALVIX_SOURCE_DIR) + "/kalvix/logger/tests/data/" + name;
}

// The nested records: the run settings carry their own version 2 in every
// file but the oldest; the constants read their extra value from version 3.
void ExpectNestedRecords(CCalibrationDetails& details, int v)
{
    // A failed ASSERT leaves only this helper, not the calling test. It comes before the
    // dereference because the record below exists only if the count is 1.
    ASSERT_EQ(details.GetRunSettingsCount(), 1);
    CCalibrationRunSettings& run = *details.GetRunSettings(0);
    EXPECT_EQ(run.GetCountValue(), 5);
    EXPECT_EQ(run.GetDuration().GetMilliseconds(), 60000);
    ASSERT_EQ(run.GetValueCount(), 1);
    EXPECT_DOUBLE_EQ(run.GetValue(0), 1.5);
    double a = 0.0, b = 0.0;
    run.GetValuePair(a, b);
    EXPECT_DOUBLE_EQ(a, 2.0);
    EXPECT_DOUBLE_EQ(b, 3.0);
    // A fresh object supplies the expected defaults for the integers a version 1 record lacks, so
    // the test does not repeat those numbers.
    const CCalibrationRunSettings freshRun;
    EXPECT_EQ(run.GetInteger(), v >= 2 ? 4 : freshRun.GetInteger());
    EXPECT_DOUBLE_EQ(run.GetStep(), v >= 2 ? 0.5 : 0.1);
    // The second list is empty under version 1, hence the guard around reading its first value.
    ASSERT_EQ(run.GetSecondListCount(), v >= 2 ? 1 : 0);
    if (v >= 2) {
        EXPECT_DOUBLE_EQ(run.GetSecondListValue(0), 7.0);
    }
    EXPECT_EQ(run.GetSecondInteger(), v >= 2 ? 8 : freshRun.GetSecondInteger());

    ASSERT_EQ(details.GetConstantsCount(), 1);
    const CCalibrationConstants& constants = *details.GetConstants(0);
    EXPECT_EQ(constants.GetRowCount(), 1);
    EXPECT_EQ(constants.GetColumnCount(), 2);
    EXPECT_EQ(constants.GetIdentifier(), 127);
    EXPECT_EQ(constants.GetKind(), 99);
    // One cell is reused; each GetConstant call overwrites its key and both values.
    SCalConstant cell;
    constants.GetConstant(0, 0, cell);
    EXPECT_EQ(cell.key, 1);
    EXPECT_FLOAT_EQ(cell.first, 1.5f);
    EXPECT_FLOAT_EQ(cell.second, 2.5f);
    constants.GetConstant(0, 1, cell);
    EXPECT_EQ(cell.key, 2);
    EXPECT_FLOAT_EQ(cell.first, 0.25f);
    EXPECT_FLOAT_EQ(cell.second, 0.75f);
    // The constants take this value from owner version 3 on; under versions 1 and 2 it stays 0.
    EXPECT_EQ(constants.GetExtraValue(), v >= 3 ? 6 : 0);
}

}  // namespace

TEST(CalibrationDetailsReferenceFile, ReadsEachVersionAndKeepsWhatItLacks)
{
    for (int v = 1; v <= 12; ++v) {
        SCOPED_TRACE(v);
        CCalibrationDetails details;
        // Copied before reading, to hold the defaults of a new record. Fields that an older
        // version does not store are compared with this copy.
        const CCalibrationDetails before(details);
        ASSERT_EQ(ReadWholeRecord(ReadHexFile(DataFile(v)), details), RecordRead::Whole);

        // Asserted first, because the checks below dereference boards 0 and 1.
        ASSERT_EQ(details.GetBoards()->boards.size(), 2u);
        EXPECT_EQ(details.GetBoard(0)->boardType, 3);
        EXPECT_EQ(details.GetBoard(0)->probeCount, 8);
        EXPECT_EQ(details.GetBoard(1)->boardType, 5);
        EXPECT_EQ(details.GetBoard(1)->probeCount, 4);
        EXPECT_EQ(details.m_strText1, CString("T1"));
        EXPECT_EQ(details.m_strText3, CString("T3"));
        EXPECT_EQ(details.m_strText4, CString("T4"));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(details.GetIndexedText(i), CString(("I" + std::to_string(i)).c_str()));
        EXPECT_EQ(details.m_strText5, CString("T5"));
        // The fraction is part of a day, so 45000.5 is noon; the half is exact in binary and
        // survives storing unchanged.
        EXPECT_EQ(details.m_date1, COleDateTime(45000.5));
        EXPECT_EQ(details.m_strText6, CString("T6"));
        EXPECT_EQ(details.m_strText7, CString("T7"));
        EXPECT_DOUBLE_EQ(details.m_temperature.GetCelsius(), 23.5);
        EXPECT_EQ(details.m_strText8, CString("T8"));
        EXPECT_EQ(details.m_strText9, CString("T9"));

        ASSERT_EQ(details.GetEquipmentCount(), 1);
        const SEquipmentDetails line = details.GetEquipment(0);
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ(line.text[t], CString(("E" + std::to_string(t + 1)).c_str()));
        // The fifth text of an equipment line came with version 2; a version 1 line leaves it
        // empty.
        EXPECT_EQ(line.text[4], CString(v >= 2 ? "E5" : ""));

        ExpectNestedRecords(details, v);

        const CString* block = details.GetTextBlock();
        // The indexes are listed in the order the record stores them, not in rising order. These
        // nine are in every version.
        for (int i : {7, 6, 9, 13, 10, 12, 1, 0, 8})
            EXPECT_EQ(block[i], CString(("B" + std::to_string(i)).c_str()));
        // The other five of the 14 texts came with version 2; before that they keep what a new
        // record holds.
        for (int i : {2, 4, 3, 5, 11})
            EXPECT_EQ(block[i], v >= 2 ? CString(("B" + std::to_string(i)).c_str()) : before.GetTextBlock()[i]);
        EXPECT_DOUBLE_EQ(details.m_dPairA, 1.25);
        EXPECT_DOUBLE_EQ(details.m_dPairB, 2.75);
        EXPECT_EQ(details.m_strText2, CString("T2"));
        EXPECT_EQ(details.m_nInteger2, 22);
        EXPECT_EQ(details.m_nInteger3, 33);
        EXPECT_EQ(details.m_nInteger4, 44);
        // Before version 12 integer 1 takes the value of integer 2.
        EXPECT_EQ(details.m_nInteger1, v >= 12 ? 11 : 22);
        // Also added with version 2, so a version 1 record leaves the default.
        EXPECT_DOUBLE_EQ(details.m_dValue3, v >= 2 ? 3.5 : before.m_dValue3);

        EXPECT_EQ(details.GetBoards()->valueC, v >= 4 ? 9 : 0);
        // Without stored values the boards get 15 and 3150, which differ from the 17 and 3000 in
        // the files, so a skipped read would show.
        EXPECT_EQ(details.GetBoards()->valueA, v >= 4 ? 17 : 15);
        EXPECT_EQ(details.GetBoards()->valueB, v >= 4 ? 3000 : 3150);
        EXPECT_EQ(details.m_nInteger5, v >= 5 ? 55 : 0);
        EXPECT_EQ(details.m_nInteger6, v >= 5 ? 66 : 0);
        EXPECT_EQ(details.m_strText10, CString(v >= 5 ? "T10" : ""));
        EXPECT_EQ(details.m_strText11, CString(v >= 6 ? "T11" : ""));
        // Before version 6 date 2 is 90 days after date 1.
        EXPECT_EQ(details.m_date2, COleDateTime(v >= 6 ? 45100.0 : 45090.5));
        // Versions 7 to 9 store this value but still give an empty list; only version 10 turns it
        // into one.
        EXPECT_DOUBLE_EQ(details.m_dValue4, v >= 7 ? 2.5 : 0.0);
        // Version 8 is the first to store date 3. Unlike date 2, it is not worked out from another
        // date but keeps its default.
        EXPECT_EQ(details.m_date3, v >= 8 ? COleDateTime(45200.25) : before.m_date3);
        EXPECT_EQ(details.m_strText12, CString(v >= 9 ? "T12" : ""));
        EXPECT_EQ(details.m_strText13, CString(v >= 10 ? "T13" : ""));

        // Version 10 makes a list of value 4; from 11 the list is stored.
        if (v >= 11) {
            // A stored list replaces the one made from value 4, so 2.5 does not appear in it.
            ASSERT_EQ(details.GetListCount(), 2);
            EXPECT_DOUBLE_EQ(details.GetListValue(0), 4.5);
            EXPECT_DOUBLE_EQ(details.GetListValue(1), 5.5);
        } else if (v == 10) {
            ASSERT_EQ(details.GetListCount(), 1);
            EXPECT_DOUBLE_EQ(details.GetListValue(0), 2.5);
        } else {
            EXPECT_EQ(details.GetListCount(), 0);
        }
    }
}

}  // namespace calibration_details_reference_test
