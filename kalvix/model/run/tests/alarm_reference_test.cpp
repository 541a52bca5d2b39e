// Alarm records of every schema that changed the layout, laid out by hand
// (tests/data) and read through the real reader with the values each schema
// fills in for what it lacks.
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace alarm_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

class AlarmReferenceFile : public ::testing::TestWithParam<int>
{
};

TEST_P(AlarmReferenceFile, ReadsEveryFieldAndTheDefaultsOfItsSchema)
{
    const int s = GetParam();
    char name[32];
    std::snprintf(name, sizeof name, "alarm_schema%02d.hex", s);
    // An alarm that held other values: the reader sets what the schema says.
    CAlarm alarm;
    alarm.SetTextCode(77);
    alarm.SetLastZone(9);
    alarm.m_nSecondProbe = 8;
    alarm.SetAnalysisName(CString("old"));
    alarm.SetNotificationLevel(1);
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/run/tests/data/" + name),
                              alarm),
              RecordRead::Whole);
    const CAlarm fresh;
    EXPECT_EQ(alarm.GetText(), CString("too hot"));
    EXPECT_EQ(alarm.GetWarning(), 0);
    EXPECT_EQ(alarm.GetSource(), 0);
    EXPECT_EQ(alarm.GetValueFormat(), s >= 2 ? 1 : 5);
    EXPECT_EQ(alarm.GetUnitKind(), s >= 2 ? 3 : 0);
    EXPECT_EQ(alarm.GetAnalysisType(), s >= 2 ? 12 : 2);
    EXPECT_EQ(alarm.m_nProbe, s >= 2 ? 4 : -1);
    EXPECT_DOUBLE_EQ(alarm.GetMeasuredValue(), s >= 2 ? 251.5 : 0.0);
    EXPECT_DOUBLE_EQ(alarm.GetLimit(), s >= 2 ? 250.0 : 0.0);
    EXPECT_EQ(alarm.GetAbove(), s >= 2 ? 0 : 1);
    EXPECT_EQ(alarm.m_nSecondProbe, s >= 3 ? 6 : -1);
    // Schema 1 ends after the source: the later fields keep what was held.
    EXPECT_EQ(alarm.GetAnalysisName(), CString(s >= 4 ? "Peak" : s >= 2 ? "" : "old"));
    EXPECT_EQ(alarm.GetNotificationLevel(), s >= 5 ? 2 : s >= 2 ? 0 : 1);
    if (s >= 5) {
        EXPECT_DOUBLE_EQ(static_cast<double>(alarm.GetRaisedTime()), 45003.5);
    }
    EXPECT_EQ(alarm.GetTextCode(), s >= 6 ? 33041 : 0);
    EXPECT_EQ(alarm.GetFirstZone(), s >= 7 ? 2 : fresh.GetFirstZone());
    EXPECT_EQ(alarm.m_nItemIndex, s >= 8 ? 1 : fresh.m_nItemIndex);
    EXPECT_EQ(alarm.m_nRunIndex, s >= 9 ? 3 : fresh.m_nRunIndex);
    EXPECT_EQ(alarm.m_nSecondRunIndex, s >= 9 ? 5 : fresh.m_nSecondRunIndex);
    EXPECT_EQ(alarm.GetLastZone(), s >= 10 ? 4 : s >= 2 ? -1 : 9);
}

INSTANTIATE_TEST_SUITE_P(HandLaid, AlarmReferenceFile, ::testing::Values(1, 2, 3, 4, 5, 9, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Schema" + std::to_string(info.param);
                         });

}  // namespace alarm_reference_test
