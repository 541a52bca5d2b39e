// Run alarms: the stored record of every schema, the message ids and the
// alarm value that audit-trail extras carry.

#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/testing/model_b_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace alarm_test {

namespace {

using model_a::ArchiveBytes;
using model_a::Bytes;
using model_b::FromBytes;
using model_b::ToBytes;

// Each field that the defaults test checks gets a value other than its default here, so a field
// lost in storing or copying shows up. The run indices differ as well (3 and 5), which would
// reveal a swap.
CAlarm MakeFullAlarm()
{
    CAlarm alarm;
    alarm.SetText("note");
    alarm.SetWarning(0);
    alarm.SetSource(CAlarm::sourceAnalysis);
    alarm.SetValueFormat(CAlarm::formatMeasurement);
    alarm.SetUnitKind(3);
    alarm.SetAnalysisType(7);
    alarm.m_nProbe = 4;
    alarm.SetMeasuredValue(212.5);
    alarm.SetLimit(200.0);
    alarm.SetAbove(0);
    alarm.m_nSecondProbe = 9;
    alarm.SetAnalysisName("Peak");
    alarm.SetNotificationLevel(CAlarm::notifyAlertWindow);
    alarm.SetRaisedTime(COleDateTime(46000.25));
    alarm.SetTextCode(33035);
    alarm.SetFirstZone(2);
    alarm.m_nItemIndex = 1;
    alarm.m_nRunIndex = 3;
    alarm.m_nSecondRunIndex = 5;
    alarm.SetLastZone(6);
    return alarm;
}

// The record as the alarm above is stored, cut after the items of schema.
Bytes FullAlarmBytes(int schema)
{
    // Each step below appends what one schema added, so the order of the steps is the order of the
    // record. A schema 3 record, for instance, ends after the second probe, 9.
    ArchiveBytes b;
    b.Class("CAlarm", schema).Str("note").I32(0).I32(0);
    // The analysis type takes 16 bits, unlike the 32-bit integers around it; a wider one would
    // shift everything after it.
    if (schema >= 2)
        b.I32(0).I32(3).U16(7).I32(4).F64(212.5).F64(200.0).I32(0);
    if (schema >= 3)
        b.I32(9);
    if (schema >= 4)
        b.Str("Peak");
    // The level comes first, then the date as its status (0, valid) and its day number.
    if (schema >= 5)
        b.I32(2).I32(0).F64(46000.25);
    if (schema >= 6)
        b.I32(33035);
    if (schema >= 7)
        b.I32(2);
    if (schema >= 8)
        b.I32(1);
    if (schema >= 9)
        b.I32(3).I32(5);
    if (schema >= 10)
        b.I32(6);
    return b.bytes;
}

TEST(AlarmRecord, DefaultsOfANewAlarm)
{
    const CAlarm alarm;
    EXPECT_EQ(alarm.GetSource(), 1);
    EXPECT_EQ(alarm.GetWarning(), 1);
    EXPECT_EQ(alarm.GetValueFormat(), 5);
    EXPECT_EQ(alarm.GetNotificationLevel(), 0);
    EXPECT_EQ(alarm.GetAnalysisType(), 2);
    EXPECT_EQ(alarm.m_nProbe, -1);
    EXPECT_EQ(alarm.m_nSecondProbe, -1);
    EXPECT_EQ(alarm.GetAbove(), 1);
    EXPECT_EQ(alarm.GetTextCode(), 0);
    EXPECT_EQ(alarm.GetFirstZone(), -1);
    EXPECT_EQ(alarm.GetLastZone(), -1);
    EXPECT_EQ(alarm.m_nItemIndex, -1);
    EXPECT_EQ(alarm.m_nRunIndex, -1);
    EXPECT_EQ(alarm.m_nSecondRunIndex, -1);
    EXPECT_EQ(static_cast<double>(alarm.GetRaisedTime()), 0.0);
    // A new alarm's time is day 0 yet valid, so the status alone does not tell whether the alarm
    // was raised.
    EXPECT_EQ(alarm.GetRaisedTime().GetStatus(), COleDateTime::valid);
}

TEST(AlarmRecord, StoresEveryItemInItsPlaceAndReadsItBack)
{
    CAlarm alarm = MakeFullAlarm();
    // Comparing with bytes laid out by hand pins the layout itself. The round trip below would
    // still succeed if writer and reader changed in the same way.
    EXPECT_EQ(ToBytes(alarm), FullAlarmBytes(10));

    CAlarm back;
    ASSERT_TRUE(FromBytes(ToBytes(alarm), back));
    EXPECT_TRUE(back == alarm);
}

TEST(AlarmRecord, CopiesEveryField)
{
    const CAlarm alarm = MakeFullAlarm();
    CAlarm copy(alarm);
    EXPECT_TRUE(copy == alarm);
    CAlarm assigned;
    assigned = alarm;
    EXPECT_TRUE(assigned == alarm);
    // Self-assignment must leave the fields as they were.
    assigned = assigned;
    EXPECT_TRUE(assigned == alarm);
}

// Older records: what is missing takes its default, or keeps what the object
// held where the record's reader leaves it alone.
TEST(AlarmRecord, OlderSchemasFillWhatTheyLack)
{
    struct Case
    {
        int schema;
        int valueFormat, unitKind, analysisType, probe, secondProbe, above;
        const char* name;
        int notification;
        double raisedAt;
        int textCode, firstZone, itemIndex, runIndex, lastZone;
    };
    // The object read into holds these before the load.
    constexpr double kHeldTime = 123.0;
    // Three outcomes occur: read from the record, reset to a default, or held. The last zone shows
    // all three: schema 1 keeps the held 9, schemas 2 to 9 reset it to -1 and schema 10 reads 6.
    // The text code is reset to 0 by every schema before 6, even schema 1.
    const Case cases[] = {
        // schema 1 ends after the source: name, level, time, zones, indices kept
        {1, 5, 0, 2, -1, -1, 1, "held", 1, kHeldTime, 0, 8, 7, 6, 9},
        {2, 0, 3, 7, 4, -1, 0, "", 0, kHeldTime, 0, 8, 7, 6, -1},
        {3, 0, 3, 7, 4, 9, 0, "", 0, kHeldTime, 0, 8, 7, 6, -1},
        {4, 0, 3, 7, 4, 9, 0, "Peak", 0, kHeldTime, 0, 8, 7, 6, -1},
        {5, 0, 3, 7, 4, 9, 0, "Peak", 2, 46000.25, 0, 8, 7, 6, -1},
        {6, 0, 3, 7, 4, 9, 0, "Peak", 2, 46000.25, 33035, 8, 7, 6, -1},
        {7, 0, 3, 7, 4, 9, 0, "Peak", 2, 46000.25, 33035, 2, 7, 6, -1},
        {8, 0, 3, 7, 4, 9, 0, "Peak", 2, 46000.25, 33035, 2, 1, 6, -1},
        {9, 0, 3, 7, 4, 9, 0, "Peak", 2, 46000.25, 33035, 2, 1, 3, -1},
        {10, 0, 3, 7, 4, 9, 0, "Peak", 2, 46000.25, 33035, 2, 1, 3, 6},
    };
    for (const Case& c : cases) {
        // Names the schema in any failure below, as all the cases share the same checks.
        SCOPED_TRACE(c.schema);
        CAlarm alarm;
        // Held values mostly differ from both the default and the stored value, so a result tells
        // which of the three it came from.
        alarm.SetValueFormat(8);
        alarm.SetUnitKind(9);
        alarm.SetAnalysisType(40);
        alarm.m_nProbe = 40;
        alarm.m_nSecondProbe = 41;
        // The held 0 equals the stored value, so this field can only show that schema 1 resets it
        // to 1.
        alarm.SetAbove(0);
        alarm.SetMeasuredValue(1.0);
        alarm.SetAnalysisName("held");
        alarm.SetNotificationLevel(1);
        alarm.SetRaisedTime(COleDateTime(kHeldTime));
        alarm.SetTextCode(77);
        alarm.SetFirstZone(8);
        alarm.m_nItemIndex = 7;
        alarm.m_nRunIndex = 6;
        alarm.m_nSecondRunIndex = 6;
        alarm.SetLastZone(9);

        // A failed read ends the whole test, so the later schemas are then not tried.
        ASSERT_TRUE(FromBytes(FullAlarmBytes(c.schema), alarm));
        EXPECT_EQ(alarm.GetText(), CString("note"));
        EXPECT_EQ(alarm.GetWarning(), 0);
        EXPECT_EQ(alarm.GetSource(), 0);
        EXPECT_EQ(alarm.GetValueFormat(), c.valueFormat);
        EXPECT_EQ(alarm.GetUnitKind(), c.unitKind);
        EXPECT_EQ(alarm.GetAnalysisType(), c.analysisType);
        EXPECT_EQ(alarm.m_nProbe, c.probe);
        EXPECT_EQ(alarm.m_nSecondProbe, c.secondProbe);
        EXPECT_EQ(alarm.GetAbove(), c.above);
        // Schema 1 has no measured value and must clear the held 1.0 rather than keep it.
        EXPECT_EQ(alarm.GetMeasuredValue(), c.schema == 1 ? 0.0 : 212.5);
        EXPECT_EQ(alarm.GetAnalysisName(), CString(c.name));
        EXPECT_EQ(alarm.GetNotificationLevel(), c.notification);
        EXPECT_EQ(static_cast<double>(alarm.GetRaisedTime()), c.raisedAt);
        EXPECT_EQ(alarm.GetTextCode(), c.textCode);
        EXPECT_EQ(alarm.GetFirstZone(), c.firstZone);
        EXPECT_EQ(alarm.m_nItemIndex, c.itemIndex);
        EXPECT_EQ(alarm.m_nRunIndex, c.runIndex);
        EXPECT_EQ(alarm.GetLastZone(), c.lastZone);
    }
}

TEST(AlarmRecord, ShortOrNewerRecordsAreRefused)
{
    Bytes cut = FullAlarmBytes(10);
    // Two bytes less cuts the closing 32-bit last zone in half, so the reader runs out inside the
    // final item.
    cut.resize(cut.size() - 2);
    CAlarm alarm;
    EXPECT_FALSE(FromBytes(cut, alarm));

    Bytes newer = FullAlarmBytes(10);
    // This is the low byte of the schema, which goes from 10 to 11; the rest of the record stays
    // well formed, so only the schema can cause the refusal.
    newer[2] = 11;   // schema WORD after the new-class tag
    EXPECT_FALSE(FromBytes(newer, alarm));
}

TEST(AlarmRecord, MessageIdOfTheTextCode)
{
    struct Case
    {
        int source, code, id;
    };
    // For source 1, codes 1 to 13 and 16 to 19 are translated and the others come back unchanged.
    // Two pairs share a message: 6 and 12 give 33062, 7 and 13 give 33063. The source matters, as
    // code 12 stays 12 for source 0.
    const Case cases[] = {
        {1, 1, 33033},  {1, 2, 33034},  {1, 3, 33039},  {1, 4, 33040},  {1, 5, 33041},  {1, 6, 33062},
        {1, 7, 33063},  {1, 8, 33072},  {1, 9, 33080},  {1, 10, 33074}, {1, 11, 33076}, {1, 12, 33062},
        {1, 13, 33063}, {1, 16, 33098}, {1, 17, 34104}, {1, 18, 34124}, {1, 19, 34125},
        // codes without a message of their own, and ids put in directly
        {1, 0, 0},      {1, 14, 14},    {1, 15, 15},    {1, 20, 20},    {1, 33042, 33042},
        // analysis alarms carry the id itself, except 5
        {0, 5, 33041},  {0, 33000, 33000}, {0, 12, 12},
    };
    for (const Case& c : cases) {
        CAlarm alarm;
        alarm.SetSource(c.source);
        alarm.SetTextCode(c.code);
        EXPECT_EQ(alarm.GetTextId(), c.id) << "source " << c.source << " code " << c.code;
    }
}

TEST(AlarmRecord, RaisedNowIsAValidCurrentTime)
{
    CAlarm alarm;
    // The two clock readings bracket the call; equal times pass, since the clock need not advance
    // between them.
    const double before = COleDateTime::GetCurrentTime();
    alarm.SetRaisedTimeNow();
    const double after = COleDateTime::GetCurrentTime();
    EXPECT_EQ(alarm.GetRaisedTime().GetStatus(), COleDateTime::valid);
    EXPECT_GE(static_cast<double>(alarm.GetRaisedTime()), before);
    EXPECT_LE(static_cast<double>(alarm.GetRaisedTime()), after);
}

// An audit-trail extra of type 1 carries an alarm: it is created from its
// stored class name when the extra is read, and copied through its record.
TEST(AlarmRecord, AuditTrailExtraCarriesAnAlarm)
{
    std::unique_ptr<CAuditTrailExtra> extra(CAuditTrailExtra::MakeAlarm(new CAlarm(MakeFullAlarm())));
    const Bytes bytes = ToBytes(*extra);

    // The extra's own part is its class header and the type, 1. The alarm follows as a complete
    // record with a class header of its own, which is what lets the reader create the right class.
    Bytes expected = ArchiveBytes().Class("CAuditTrailExtra", 1).I32(1).bytes;
    const Bytes alarmBytes = FullAlarmBytes(10);
    expected.insert(expected.end(), alarmBytes.begin(), alarmBytes.end());
    EXPECT_EQ(bytes, expected);

    CAuditTrailExtra back;
    ASSERT_TRUE(FromBytes(bytes, back));
    ASSERT_TRUE(back.HasValue());
    // The cast yields null unless the object created from the stored name really is an alarm, and
    // the check after it stops the test before the pointer is used.
    const auto* alarm = dynamic_cast<const CAlarm*>(back.GetAlarm());
    ASSERT_NE(alarm, nullptr);
    EXPECT_TRUE(*alarm == MakeFullAlarm());

    std::unique_ptr<CAuditTrailExtra> copy(back.Clone());
    ASSERT_NE(copy, nullptr);
    const auto* copied = dynamic_cast<const CAlarm*>(copy->GetAlarm());
    ASSERT_NE(copied, nullptr);
    // Equal fields alone would also be seen if both extras pointed to one alarm, so the addresses
    // must differ.
    EXPECT_NE(copied, alarm);
    EXPECT_TRUE(*copied == MakeFullAlarm());
}

}  // namespace

}  // namespace alarm_test
