/*
 * Feeds hand-written bytes and texts to CV4VekHelper and compares the results with literal
 * expectations. Only the checked-word test builds a helper object, because the check error is
 * state of that object; the other tests call static functions and share nothing. The tables also
 * fix what undecodable input gives: a fallback date, a zero span or a name that quotes the unknown
 * number.
 */
#include "kalvix/model/legacy/v4_vek_helper.h"

#include "platform/afx/file.h"

#include <gtest/gtest.h>

#include <vector>

namespace v4_vek_helper_test {

// A checked word is a high byte, a low byte and a check byte that brings the sum to zero modulo
// 256: 0x00 + 0x18 + 0xE8 = 0x100. A wrong check byte and a file that ends early both return 0, so
// only HasCheckError tells them apart.
TEST(V4VekHelper, CheckedWordTellsShortReadFromBadCheckByte)
{
    struct Case
    {
        std::vector<unsigned char> bytes;
        int result;
        bool flag;
        unsigned value;
    };
    const Case cases[] = {
        {{0x00, 0x18, 0xE8}, 1, false, 24},
        {{0x00, 0x18, 0x00}, 0, true, 7},
        {{0x00, 0x00, 0x00}, 1, false, 0},
        {{0x00, 0x18}, 0, false, 7},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = c.bytes;
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CV4VekHelper helper;
        // Seven is a marker: both failing cases expect it back, so a failed read must leave the
        // caller's value alone.
        unsigned value = 7;
        EXPECT_EQ(helper.ReadCheckedWord(file, value), c.result);
        EXPECT_EQ(helper.HasCheckError(), c.flag);
        EXPECT_EQ(value, c.value);
    }
}

TEST(V4VekHelper, ByteOrderOfFields)
{
    unsigned char bytes[6] = {0x12, 0x34, 0x56, 0x78, 0, 0};
    EXPECT_EQ(CV4VekHelper::ReadBigEndian16(bytes, 0), 0x1234u);
    EXPECT_EQ(CV4VekHelper::ReadLittleEndian16(bytes, 0), 0x3412u);
    EXPECT_EQ(CV4VekHelper::ReadBigEndian32(bytes, 0), 0x12345678);
    // Overwrites bytes 2 to 5, so it has to follow the reads that need 0x56 and 0x78.
    CV4VekHelper::WriteBigEndian32(bytes, 2, -2);
    EXPECT_EQ(CV4VekHelper::ReadBigEndian32(bytes, 2), -2);
}

TEST(V4VekHelper, TemperatureDecoding)
{
    // Raw values are tenths of a degree shifted by 200: 2250 / 10 - 200 = 25. 65535 is not scaled
    // and comes back unchanged.
    EXPECT_DOUBLE_EQ(CV4VekHelper::DecodeTemperature(2250).GetCelsius(), 25.0);
    EXPECT_DOUBLE_EQ(CV4VekHelper::DecodeTemperature(0).GetCelsius(), -200.0);
    EXPECT_DOUBLE_EQ(CV4VekHelper::DecodeTemperature(65528).GetCelsius(), 6352.8);
    EXPECT_DOUBLE_EQ(CV4VekHelper::DecodeTemperature(65535).GetCelsius(), 65535.0);
}

TEST(V4VekHelper, DateCodes)
{
    struct Case
    {
        const char* text;
        int year, month, day, hour, minute;
    };
    // M49VN59 reads as month M = 12 (B is January), year 49, day V = 31, hour N = 23, minute 59;
    // digits above 9 go on with letters from A = 10. Years 49 and 50 fall on either side of the
    // century change, 2049 and 1950. Text after the seventh character is ignored. A month letter A
    // or a code of six characters gives 1950-01-01, which is a valid date, so the status does not
    // reveal the failure.
    const Case cases[] = {
        {"B9917302.VEK", 1999, 1, 1, 7, 30},
        {"B991730", 1999, 1, 1, 7, 30},
        {"A9917302.VEK", 1950, 1, 1, 0, 0},
        {"B99173", 1950, 1, 1, 0, 0},
        {"B501000", 1950, 1, 1, 0, 0},
        {"M49VN59X.VEK", 2049, 12, 31, 23, 59},
        {"C02F000", 2002, 2, 15, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const COleDateTime date = CV4VekHelper::DateFromCode(c.text);
        EXPECT_EQ(date.GetStatus(), COleDateTime::valid);
        EXPECT_EQ(date.GetYear(), c.year);
        EXPECT_EQ(date.GetMonth(), c.month);
        EXPECT_EQ(date.GetDay(), c.day);
        EXPECT_EQ(date.GetHour(), c.hour);
        EXPECT_EQ(date.GetMinute(), c.minute);
    }
    const COleDateTime impossible = CV4VekHelper::DateFromCode("C02V000");  // 31 February
    EXPECT_EQ(impossible.GetYear(), 1950);
}

TEST(V4VekHelper, DatesAndSpansFromSeconds)
{
    const COleDateTime epoch = CV4VekHelper::DateFromSeconds(0);
    EXPECT_EQ(epoch.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(epoch.GetYear(), 1970);
    EXPECT_EQ(epoch.GetMonth(), 1);
    EXPECT_EQ(epoch.GetDay(), 1);
    EXPECT_EQ(epoch.GetHour(), 0);
    EXPECT_NE(CV4VekHelper::DateFromSeconds(-1).GetStatus(), COleDateTime::valid);
    // 2001-09-09 01:46:40 UTC: the two-digit year rebuilds to 2001.
    EXPECT_EQ(CV4VekHelper::DateFromSeconds(1000000000).GetYear(), 2001);

    const COleDateTimeSpan span = CV4VekHelper::SpanFromSeconds(90061);
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetHours(), 1);
    EXPECT_EQ(span.GetMinutes(), 1);
    EXPECT_EQ(span.GetSeconds(), 1);
    // 2678400 seconds are exactly 31 days; that span and a negative one both come back as zero.
    EXPECT_DOUBLE_EQ(CV4VekHelper::SpanFromSeconds(2678400).GetTotalSeconds(), 0.0);
    EXPECT_DOUBLE_EQ(CV4VekHelper::SpanFromSeconds(-1).GetTotalSeconds(), 0.0);
}

TEST(V4VekHelper, FileNamesAndKinds)
{
    EXPECT_STREQ(CV4VekHelper::MakeValidFileName("a/b:c?").GetString(), "a-b.c!");
    EXPECT_STREQ(CV4VekHelper::MakeValidFileName("\"*<>\\|").GetString(), "~+---!");
    struct Case
    {
        const char* path;
        int kind;
    };
    // The start of the file name decides, in either letter case, and the folder does not count; a
    // path that ends in a backslash has no file name and gives 0.
    const Case cases[] = {
        {"C:\\Runs\\tol123.vek", 4}, {"SETUP.VEK", 2}, {"ID.VEK", 1}, {"C:\\Runs\\", 0},
        {"idlCurve.vek", 3}, {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CV4VekHelper::GetFileKind(c.path), c.kind) << c.path;
    EXPECT_STREQ(CV4VekHelper::GetFileName("C:\\Runs\\a.vek").GetString(), "a.vek");
    EXPECT_STREQ(CV4VekHelper::GetFileName("a.vek").GetString(), "a.vek");
}

TEST(V4VekHelper, NameTables)
{
    EXPECT_STREQ(CV4VekHelper::GetDeviceTypeName(17).GetString(), "Unknown device 17");
    EXPECT_STREQ(CV4VekHelper::GetDeviceTypeName(15).GetString(), "Fast Vantrel");
    EXPECT_STREQ(CV4VekHelper::GetRecordTypeName(5).GetString(), "User");
    EXPECT_STREQ(CV4VekHelper::GetRecordName(2, 30).GetString(), "TriggerTime");
    EXPECT_STREQ(CV4VekHelper::GetRecordName(2, 32).GetString(), "Unknown process type 32");
    EXPECT_STREQ(CV4VekHelper::GetRecordName(1, 4).GetString(), "CycleTime");
    EXPECT_STREQ(CV4VekHelper::GetRecordName(6, 3).GetString(), "Building");
    EXPECT_STREQ(CV4VekHelper::GetRecordName(9, 1).GetString(), "Unknown type 9 SubCode: 1");
}

}  // namespace v4_vek_helper_test
