// Logger records laid out by hand (tests/data): the radio module settings a
// run keeps, with their byte and word fields, and the trigger condition of a
// reset profile, each in the schemas that changed their layout.
#include "kalvix/logger/rax21.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace logger_records_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

namespace {

// Returns void because ASSERT_EQ needs that. A failed assertion leaves only this helper, not the
// calling test, which then goes on to check a record that was not read whole.
void ReadReference(const std::string& file, CObject& record)
{
    const std::string path = std::string(KALVIX_SOURCE_DIR) + "/kalvix/logger/tests/data/" + file;
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(path), record), RecordRead::Whole) << file;
}

}  // namespace

TEST(LoggerRecordsReferenceFile, RadioSettingsReadTheirNarrowFields)
{
    for (int schema : {1, 2}) {
        SCOPED_TRACE(schema);
        CRax21 rax;
        ReadReference("rax21_schema" + std::to_string(schema) + ".hex", rax);
        // Supplies the expected values for the two fields that schema 1 does not store: after
        // reading such a record they must still equal those of a fresh object.
        const CRax21 fresh;
        EXPECT_EQ(rax.m_nChannel, 3);
        EXPECT_DOUBLE_EQ(rax.m_dBaseFrequency, 868.1);
        EXPECT_DOUBLE_EQ(rax.m_dChannelSpacing, 0.2);
        // 513 is 0x0201, two different bytes that are both non-zero. Reading a single byte would
        // give 1 and swapped bytes 258, so a wrong width or byte order shows up here.
        EXPECT_EQ(rax.m_nWordSetting, 513);
        EXPECT_EQ(rax.m_nInterleaveCount, 4);
        EXPECT_EQ(rax.m_nByteSetting, 5);
        EXPECT_EQ(rax.m_nSecondChannel, 6);
        EXPECT_DOUBLE_EQ(rax.m_dSecondBaseFrequency, 869.5);
        EXPECT_DOUBLE_EQ(rax.m_dSecondChannelSpacing, 0.1);
        EXPECT_EQ(rax.m_nMode, 2);
        EXPECT_EQ(rax.m_nChannelCount, 8);
        EXPECT_EQ(rax.m_nBandMask, 0x0F);
        EXPECT_EQ(rax.m_nSecondBandMask, schema >= 2 ? 0x03 : fresh.m_nSecondBandMask);
        EXPECT_EQ(rax.m_nSecondChannelCount, schema >= 2 ? 7 : fresh.m_nSecondChannelCount);
    }
}

TEST(LoggerRecordsReferenceFile, TriggerConditionTakesItsChannelFromSchemaTwo)
{
    for (int schema : {1, 2}) {
        SCOPED_TRACE(schema);
        CTriggerQuantity trigger;
        // Set to 9 before reading so that an untouched channel is noticed: schema 1 has no
        // channel, and the read must put it back to 0, not leave the old 9.
        trigger.SetTriggerChannel(9);
        ReadReference("trigger_quantity_schema" + std::to_string(schema) + ".hex", trigger);
        EXPECT_EQ(trigger.GetTriggerType(), 2);
        EXPECT_DOUBLE_EQ(trigger.GetTriggerLevel(), 150.0);
        EXPECT_DOUBLE_EQ(static_cast<double>(trigger.GetTriggerTime()), 45020.5);
        EXPECT_EQ(trigger.GetDefinedFlag(), 1);
        EXPECT_EQ(trigger.GetTriggerChannel(), schema >= 2 ? 4 : 0);
    }
}

}  // namespace logger_records_reference_test
