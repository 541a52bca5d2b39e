// Audit-trail entries with an extra of every stored form, the trail that
// keeps them in streams beside its record, the version information and the
// byte block of a run, laid out by hand (tests/data).
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace audit_trail_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

std::string DataFile(const std::string& name)
{
    // The macro is wrapped in a std::string first, because two string literals cannot be joined
    // with +.
    return std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/run/tests/data/" + name;
}

TEST(AuditTrailReferenceFile, EntryWithAnExtraOfEveryStoredForm)
{
    CAuditTrailEntry entry;
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(DataFile("audit_trail_entry_schema1.hex")), entry), RecordRead::Whole);
    EXPECT_EQ(entry.GetTime().GetStatus(), COleDateTime::valid);
    // The value counts days, with the time of day as the fraction: 46000.75 is 9 December 2025,
    // 18:00.
    EXPECT_DOUBLE_EQ(static_cast<DATE>(entry.GetTime()), 46000.75);
    EXPECT_EQ(entry.GetUserName(), CString("alice"));
    EXPECT_EQ(entry.GetEventCode(), 17);
    const std::vector<CAuditTrailExtra>& extras = entry.GetExtras();
    // ASSERT rather than EXPECT, so that a short list ends the test before extras[0] to extras[5]
    // are indexed.
    ASSERT_EQ(extras.size(), 6u);

    EXPECT_EQ(extras[0].GetType(), CAuditTrailExtra::typeText);
    EXPECT_EQ(extras[0].GetText(), CString("Oven 3"));
    EXPECT_EQ(extras[1].GetType(), CAuditTrailExtra::typeInteger);
    EXPECT_EQ(extras[1].GetInteger(), 42);
    // Types without a named constant are compared by number. The type picks the form of the value:
    // 5 carries a double, 9 a date.
    EXPECT_EQ(extras[2].GetType(), 5);
    EXPECT_DOUBLE_EQ(extras[2].GetNumber(), 183.5);
    EXPECT_EQ(extras[3].GetType(), 9);
    EXPECT_DOUBLE_EQ(static_cast<DATE>(extras[3].GetDateTime()), 46001.5);
    EXPECT_EQ(extras[4].GetType(), 0);
    EXPECT_FALSE(extras[4].HasValue());
    EXPECT_EQ(extras[5].GetType(), CAuditTrailExtra::typeAlarm);
    ASSERT_TRUE(extras[5].HasValue());
    // The extra hands out its alarm as a base object. The cast gives null unless the archive
    // really rebuilt a CAlarm, so it checks the class as well as the pointer.
    const auto* alarm = dynamic_cast<const CAlarm*>(extras[5].GetAlarm());
    ASSERT_NE(alarm, nullptr);
    EXPECT_EQ(alarm->GetText(), CString("too hot"));
    EXPECT_EQ(alarm->GetAnalysisType(), 12);
    EXPECT_DOUBLE_EQ(alarm->GetMeasuredValue(), 251.5);
}

TEST(AuditTrailReferenceFile, TrailReadsItsEntriesFromTheStreamsBesideIt)
{
    model_a::ScratchDir dir;
    const std::string path = dir.File("trail.vek");
    // The record's own data and its entry streams sit side by side under Record. Both entry
    // streams are filled from the file the test above reads, so each entry must show the same
    // user, code and six extras.
    archive_bytes::WriteReferenceStorage(path, {{"Record/ClassData", DataFile("audit_trail_schema1.hex")},
                                                {"Record/AuditTrail0", DataFile("audit_trail_entry_schema1.hex")},
                                                {"Record/AuditTrail1", DataFile("audit_trail_entry_schema1.hex")}});
    CAuditTrail trail;
    ASSERT_TRUE(model_a::LoadChild(path, trail));
    ASSERT_EQ(trail.GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const CAuditTrailEntry* entry = trail.GetEntry(i);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetUserName(), CString("alice"));
        EXPECT_EQ(entry->GetEventCode(), 17);
        EXPECT_EQ(entry->GetExtras().size(), 6u);
    }
}

TEST(AuditTrailReferenceFile, VersionInformationAndByteBlock)
{
    CVersionInfo version;
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(DataFile("version_info_schema1.hex")), version), RecordRead::Whole);
    EXPECT_EQ(version.m_nFirstMajor, 8);
    EXPECT_EQ(version.m_nFirstMinor, 15);
    EXPECT_EQ(version.m_nLastMajor, 8);
    EXPECT_EQ(version.m_nLastMinor, 100);
    EXPECT_EQ(version.m_nFirmwareMajor, 3);
    // Firmware major 3 with minor -1 shows that the two are read separately and that the sign
    // survives.
    EXPECT_EQ(version.m_nFirmwareMinor, -1);

    CByteDataArray block;
    // The block starts with eight bytes, more than the five stored, so a load that only overwrote
    // the front would leave three behind.
    block.m_bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(DataFile("byte_data_array_schema1.hex")), block), RecordRead::Whole);
    // The zero in the middle must not end the block as it would end a string.
    EXPECT_EQ(block.m_bytes, (std::vector<unsigned char>{0xde, 0xad, 0x00, 0xbe, 0xef}));
}

}  // namespace audit_trail_reference_test
