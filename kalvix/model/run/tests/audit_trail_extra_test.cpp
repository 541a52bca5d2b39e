// Typed audit-trail values, raw byte blocks and the versions that saved a run.
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/model/process/temperature_limits.h"
#include "kalvix/testing/model_b_fixture.h"
#include "platform/afx/exceptions.h"

#include <gtest/gtest.h>

namespace audit_trail_extra_test {

using namespace model_b;

namespace {

// Two records one after the other in one archive: the second must read from
// the right place.
bool ReadPair(const Bytes& bytes, CAuditTrailExtra& first, CVersionInfo& second)
{
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    try {
        CArchive ar(&file, CArchive::load);
        first.Serialize(ar);
        second.Serialize(ar);
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

Bytes VersionTail()
{
    return ArchiveBytes().Class("CVersionInfo", 1).I32(8).I32(15).I32(8).I32(100).I32(-1).I32(-1).bytes;
}

Bytes Join(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(AuditTrailExtra, StoredValuesOfEachKind)
{
    struct Case {
        const char* name;
        std::unique_ptr<CAuditTrailExtra> extra;
        Bytes expected;
    };
    COleDateTime when(45000.25);
    Case cases[] = {
        {"integer", std::unique_ptr<CAuditTrailExtra>(CAuditTrailExtra::MakeInteger(7)),
         ArchiveBytes().Class("CAuditTrailExtra", 1).I32(3).I32(7).bytes},
        {"text", std::unique_ptr<CAuditTrailExtra>(CAuditTrailExtra::MakeText("offset")),
         ArchiveBytes().Class("CAuditTrailExtra", 1).I32(2).Str("offset").bytes},
        {"number", std::unique_ptr<CAuditTrailExtra>(CAuditTrailExtra::MakeNumber(5, 1.5)),
         ArchiveBytes().Class("CAuditTrailExtra", 1).I32(5).F64(1.5).bytes},
        {"date", std::unique_ptr<CAuditTrailExtra>(CAuditTrailExtra::MakeDateTime(8, when)),
         ArchiveBytes().Class("CAuditTrailExtra", 1).I32(8).I32(0).F64(45000.25).bytes},
        {"none", std::make_unique<CAuditTrailExtra>(), ArchiveBytes().Class("CAuditTrailExtra", 1).I32(0).I32(0).bytes},
    };
    for (Case& c : cases) {
        const Bytes stored = ToBytes(*c.extra);
        EXPECT_EQ(stored, c.expected) << c.name;
        // Read back with a record behind it in the same archive.
        CAuditTrailExtra back;
        CVersionInfo next;
        ASSERT_TRUE(ReadPair(Join(stored, VersionTail()), back, next)) << c.name;
        EXPECT_EQ(back.GetType(), c.extra->GetType()) << c.name;
        EXPECT_EQ(back.HasValue(), c.extra->HasValue()) << c.name;
        EXPECT_EQ(ToBytes(back), stored) << c.name;
        EXPECT_EQ(next.m_nLastMinor, 100) << c.name;
    }
}

TEST(AuditTrailExtra, ValueTypeWithoutValueIsStoredAsNone)
{
    // A value type whose value is missing (a failed copy) used to be written
    // as its type and a zero, which a reader then took for the typed value.
    for (int type : {1, 2, 5, 8}) {
        std::unique_ptr<CAuditTrailExtra> extra(CAuditTrailExtra::MakeAlarm(nullptr));
        if (type != 1) {
            extra.reset(type == 2 ? CAuditTrailExtra::MakeText("x")
                                  : type == 5 ? CAuditTrailExtra::MakeNumber(5, 1) : CAuditTrailExtra::MakeDateTime(8, COleDateTime()));
            extra->FreeValue();
        }
        const Bytes stored = ToBytes(*extra);
        EXPECT_EQ(stored, ArchiveBytes().Class("CAuditTrailExtra", 1).I32(0).I32(0).bytes) << type;
        CAuditTrailExtra back;
        CVersionInfo next;
        ASSERT_TRUE(ReadPair(Join(stored, VersionTail()), back, next)) << type;
        EXPECT_FALSE(back.HasValue());
        EXPECT_EQ(next.m_nFirstMajor, 8) << type;
    }
    // Unknown types carry a zero both ways.
    CAuditTrailExtra back;
    CVersionInfo next;
    ASSERT_TRUE(ReadPair(Join(ArchiveBytes().Class("CAuditTrailExtra", 1).I32(42).I32(0).bytes, VersionTail()), back, next));
    EXPECT_EQ(back.GetType(), 42);
    EXPECT_FALSE(back.HasValue());
    EXPECT_EQ(next.m_nFirstMinor, 15);
}

TEST(AuditTrailExtra, AlarmValuesAreCopiedIndependently)
{
    auto* alarm = new CTemperatureLimits;
    alarm->SetUpperFail(260.0);
    std::unique_ptr<CAuditTrailExtra> extra(CAuditTrailExtra::MakeAlarm(alarm));
    std::unique_ptr<CAuditTrailExtra> copy(extra->Clone());
    ASSERT_TRUE(copy && copy->HasValue());
    ASSERT_NE(copy->GetAlarm(), extra->GetAlarm());
    EXPECT_DOUBLE_EQ(static_cast<const CTemperatureLimits*>(copy->GetAlarm())->GetUpperFail(), 260.0);
    copy->FreeValue();
    EXPECT_DOUBLE_EQ(static_cast<const CTemperatureLimits*>(extra->GetAlarm())->GetUpperFail(), 260.0);
    CAuditTrailExtra assigned;
    assigned = *extra;
    assigned = assigned;
    EXPECT_TRUE(assigned.HasValue());

    // Without the alarm class registered an alarm extra cannot be read: the
    // load fails rather than skipping bytes it does not understand.
    if (!CRuntimeClass::FromName(CAuditTrailExtra::kAlarmClassName)) {
        CAuditTrailExtra back;
        EXPECT_FALSE(FromBytes(ArchiveBytes().Class("CAuditTrailExtra", 1).I32(1).Class("CAlarm", 1).bytes, back));
    }
}

TEST(ByteDataArray, BytesAndStoredForm)
{
    CByteDataArray bytes;
    EXPECT_EQ(bytes.SetFromString("abc"), 3);
    EXPECT_EQ(bytes.m_bytes, (std::vector<unsigned char>{0x61, 0x62, 0x63}));
    const Bytes stored = ToBytes(bytes);
    EXPECT_EQ(stored, ArchiveBytes().Class("CByteDataArray", 1).I32(3).Raw("abc", 3).bytes);
    CByteDataArray back;
    ASSERT_TRUE(FromBytes(stored, back));
    EXPECT_EQ(back.m_bytes, bytes.m_bytes);
    bytes.SetFromBuffer(nullptr, 4);
    EXPECT_EQ(bytes.m_bytes.size(), 3u);

    // A count larger than the bytes that follow, or negative, fails the load
    // and keeps what was there.
    for (int count : {-1, 4, 0x7FFFFFFF}) {
        CByteDataArray damaged;
        damaged.SetFromString("keep");
        EXPECT_FALSE(FromBytes(ArchiveBytes().Class("CByteDataArray", 1).I32(count).Raw("abc", 3).bytes, damaged)) << count;
        EXPECT_EQ(damaged.m_bytes.size(), 4u);
    }
}

TEST(VersionInfo, SavesAndFirmware)
{
    CVersionInfo info;
    EXPECT_EQ(ToBytes(info), ArchiveBytes().Class("CVersionInfo", 1).I32(-1).I32(-1).I32(-1).I32(-1).I32(-1).I32(-1).bytes);
    info.RecordSave(8.015);
    EXPECT_EQ(info.m_nFirstMajor, 8);
    EXPECT_EQ(info.m_nFirstMinor, 15);
    EXPECT_EQ(info.m_nLastMinor, 15);
    info.RecordSave(8.1);
    EXPECT_EQ(info.m_nFirstMinor, 15);
    EXPECT_EQ(info.m_nLastMajor, 8);
    EXPECT_EQ(info.m_nLastMinor, 100);
    info.RecordFirmware(3, 2);
    info.RecordFirmware(4, 0);
    EXPECT_EQ(info.m_nFirmwareMajor, 3);
    CVersionInfo back;
    ASSERT_TRUE(FromBytes(ToBytes(info), back));
    EXPECT_EQ(ToBytes(back), ToBytes(info));
}

}  // namespace

}  // namespace audit_trail_extra_test
