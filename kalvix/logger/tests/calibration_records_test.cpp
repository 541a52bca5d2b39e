// The calibration records a run file carries: calibration details with
// their board constants and run settings.
#include "kalvix/logger/calibration_details.h"

#include "kalvix/testing/model_b_fixture.h"

#include "platform/afx/exceptions.h"

#include <gtest/gtest.h>

namespace calibration_records_test {

using model_a::ArchiveBytes;
using model_a::Bytes;
using model_b::FromBytes;
using model_b::ToBytes;

namespace {

// A quarter of a day is exact in binary, so kDate1 + 90.0 can be compared without rounding.
constexpr double kDate1 = 45000.25;

// A calibration details record of the given format version, written by
// hand: two boards, one equipment line, no run settings or constants.
ArchiveBytes DetailsOfVersion(int version, int firstWord = -1)
{
    ArchiveBytes b;
    // The first word packs the board count into its low byte and the version into the next:
    // version 12 with two boards is 2 + 3072 = 0x0C02.
    b.I32(firstWord >= 0 ? firstWord : 2 + version * 256);
    b.I32(7).I32(8).I32(9).I32(4);   // boards: type 7 with 8 probes, type 9 with 4
    b.Str("t1").Str("t3").Str("t4").Str("i0").Str("i1").Str("i2").Str("i3").Str("t5");
    // A date is stored as its status followed by its day number; status 0 is a valid date.
    b.I32(0).F64(kDate1);
    b.Str("t6").Str("t7").F64(21.5).Str("t8").Str("t9");
    // One equipment line, its texts stored in the order 4, 2, 3, 1. A fifth text follows from
    // version 2, inside the line and not at the end of the record.
    b.I32(1).Str("e4").Str("e2").Str("e3").Str("e1");
    if (version >= 2)
        b.Str("e5");
    // The counts of run settings and constants, both zero, so no nested records follow.
    b.I32(0).I32(0);
    for (const char* s : {"b7", "b6", "b9", "b13", "b10", "b12", "b1", "b0", "b8"})
        b.Str(s);
    b.F64(1.25).F64(2.5).Str("t2").I32(22).I32(33).I32(44);
    // From here each version appends its fields to those of the one before, so these blocks must
    // stay in rising order.
    if (version >= 2) {
        for (const char* s : {"b2", "b4", "b3", "b5", "b11"})
            b.Str(s);
        b.F64(3.75);
    }
    // The third value takes two bytes, unlike the two before it; a wider one would shift
    // everything after it.
    if (version >= 4)
        b.I32(-1).I32(16).U16(3200);
    if (version >= 5)
        b.I32(55).I32(66).Str("t10");
    if (version >= 6)
        b.Str("t11").I32(0).F64(46000.0);
    if (version >= 7)
        b.F64(2.5);
    // Status 1 marks date 3 as invalid, so its day number means nothing.
    if (version >= 8)
        b.I32(1).F64(0.0);
    if (version >= 9)
        b.Str("t12");
    if (version >= 10)
        b.Str("t13");
    // The list is stored as its count and then its values.
    if (version >= 11)
        b.I32(2).F64(9.0).F64(8.0);
    // Integer 1 is the last field of the newest version, so a record cut short at the end loses
    // part of it first.
    if (version >= 12)
        b.I32(11);
    return b;
}

}  // namespace

TEST(CalibrationConstants, RowsOfKeyedValues)
{
    CCalibrationConstants table;
    // Initialise numbers the keys of each row by column, here 0 to 2, which is why key 2 is found
    // at position 2 below.
    table.Initialise(2, 3);
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetColumnCount(), 3);
    // Values are looked up by row and key, and the setter returns the position found. A missing
    // key gives the row's length, 3.
    EXPECT_EQ(table.SetFirstValue(1, 2, 4.5), 2);
    EXPECT_DOUBLE_EQ(table.GetFirstValue(1, 2), 4.5);
    EXPECT_EQ(table.SetSecondValue(0, 7, 1.0), 3);   // no such key: the row's length
    EXPECT_EQ(table.SetSecondValue(5, 0, 1.0), 0);   // no such row
    EXPECT_EQ(table.GetFirstValue(1, 7), 0.0);
    EXPECT_EQ(table.GetFirstValue(2, 0), 0.0);
    SCalConstant k;
    table.GetConstant(1, 2, k);
    EXPECT_EQ(k.key, 2);
    EXPECT_FLOAT_EQ(k.first, 4.5f);
    // SetConstant goes by position, not by key. Position 1 of row 0 takes key 40 together with the
    // value 4.5 copied from row 1.
    k.key = 40;
    table.SetConstant(0, 1, k);
    EXPECT_DOUBLE_EQ(table.GetFirstValue(0, 40), 4.5);
    table.SetConstant(0, 3, k);   // past the row: nothing
    bool thrown = false;
    try {
        // A negative row throws, while a row past the end merely reads as 0.
        table.GetFirstValue(-1, 0);
    } catch (CInvalidArgException* e) {
        // These exceptions are caught by pointer, and the handler has to free them with Delete.
        e->Delete();
        thrown = true;
    }
    EXPECT_TRUE(thrown);

    table.AddValue(1.5);
    table.SetIdentifier(3);
    table.SetKind(99);
    CCalibrationConstants copy(table);
    EXPECT_EQ(copy, table);
    // Clear resets the identifier to 127 but does not touch the values added with AddValue.
    copy.Clear();
    EXPECT_EQ(copy.GetIdentifier(), 127);
    EXPECT_EQ(copy.GetValue(0), 1.5);   // the list stays

    EXPECT_EQ(CalibrationCodeToNumber(3), 500);
    EXPECT_EQ(CalibrationCodeToNumber(9), 50);
    EXPECT_EQ(CalibrationNumberToCode(60), 1);
    EXPECT_EQ(CalibrationNumberToCode(70), 5);
    EXPECT_EQ(CalibrationCodeToSecondNumber(4), 250);
    EXPECT_EQ(CalibrationSecondNumberToCode(150), 2);
}

TEST(CalibrationConstants, ExtraValueOnlyFromOwnerVersionThree)
{
    CCalibrationConstants table;
    table.Initialise(1, 2);
    table.SetFirstValue(0, 1, 0.5);
    table.SetExtraValue(77);
    const Bytes stored = ToBytes(table);
    // Each cell is its key and two four-byte floats. 0.5f is 00 00 00 3f with the low byte first,
    // and the extra value comes last.
    const Bytes expected =
        ArchiveBytes().I32(1).I32(2).I32(127).I32(0).I32(0).Raw("\0\0\0\0\0\0\0\0", 8).I32(1).Raw("\0\0\0\x3f\0\0\0\0", 8).I32(77).bytes;
    EXPECT_EQ(stored, expected);

    struct Case {
        int ownerVersion;
        int extra;
    } cases[] = {{2, 0}, {3, 77}, {12, 77}};
    for (const Case& c : cases) {
        CCalibrationConstants back;
        // The table's bytes carry no version, so the owner's must be set before reading. The same
        // bytes give 77 or 0 depending on it.
        back.SetOwnerVersion(c.ownerVersion);
        ASSERT_TRUE(FromBytes(stored, back));
        EXPECT_EQ(back.GetExtraValue(), c.extra) << c.ownerVersion;
        EXPECT_DOUBLE_EQ(back.GetFirstValue(0, 1), 0.5);
    }
}

TEST(CalibrationRunSettings, FirstWordCarriesCountAndVersion)
{
    CCalibrationRunSettings s;
    s.SetCountValue(5);
    s.SetDuration(CMilliseconds(90000));
    s.AddValue(150.0);
    s.SetValuePair(1.0, 2.0);
    s.SetInteger(3);
    s.SetStep(0.5);
    s.AddSecondListValue(7.0);
    s.SetSecondInteger(4);
    // Test results are not stored, and equality ignores them: the record read back has none and
    // still equals this one.
    s.AddTestResult(2);
    const Bytes expected = ArchiveBytes()
                               .I32(517)
                               .I64(90000)
                               .I32(1)
                               .F64(150.0)
                               .F64(1.0)
                               .F64(2.0)
                               .I32(3)
                               .F64(0.5)
                               .I32(1)
                               .F64(7.0)
                               .I32(4)
                               .bytes;
    EXPECT_EQ(ToBytes(s), expected);
    CCalibrationRunSettings back;
    ASSERT_TRUE(FromBytes(expected, back));
    EXPECT_EQ(back, s);
    EXPECT_EQ(back.GetCountValue(), 5);
    EXPECT_EQ(back.GetTestResultCount(), 0);   // not stored

    CCalibrationRunSettings old;
    // Version 1 with count 5. The record ends after the value pair, so the step takes its default
    // of 0.1 and the second list stays empty.
    ASSERT_TRUE(FromBytes(ArchiveBytes().I32(0x0105).I64(1).I32(0).F64(1).F64(2).bytes, old));
    EXPECT_EQ(old.GetCountValue(), 5);
    EXPECT_DOUBLE_EQ(old.GetStep(), 0.1);
    EXPECT_EQ(old.GetSecondListCount(), 0);
}

// The count shares the first word with the format version; a count that
// does not fit its byte is refused rather than stored as its lowest byte.
TEST(CalibrationRunSettings, CountAboveOneByteIsRefused)
{
    // 255 is the largest count that fits. Cut to its lowest byte, 300 would read back as 44 and -1
    // as 255.
    for (const int count : {255, 256, 300, -1}) {
        SCOPED_TRACE(count);
        CCalibrationRunSettings s;
        s.SetCountValue(count);
        CMemFile file;
        bool refused = false;
        try {
            CArchive ar(&file, CArchive::store);
            s.Serialize(ar);
            ar.Close();
        } catch (CException* e) {
            // Caught through the base class, so whichever exception type refuses the count is
            // accepted.
            e->Delete();
            refused = true;
        }
        EXPECT_EQ(refused, count != 255);
        if (!refused) {
            CCalibrationRunSettings back;
            ASSERT_TRUE(FromBytes(ToBytes(s), back));
            EXPECT_EQ(back.GetCountValue(), 255);
        }
    }
}

TEST(CalibrationDetails, NewRecordRoundTrips)
{
    CCalibrationDetails details;
    // A new record already has four constants tables, which a load replaces with the stored ones.
    EXPECT_EQ(details.GetConstantsCount(), 4);
    EXPECT_EQ(details.GetTextBlock()[12], CString("P"));
    EXPECT_EQ(details.m_strText5, CString("0"));
    EXPECT_EQ(details.FindDefaultConstants(), 0);
    EXPECT_EQ(details.FindConstantsOfKind99(), nullptr);

    const Bytes plain = ToBytes(details);
    ASSERT_GE(plain.size(), 4u);
    // The same packing seen as bytes: the low byte comes first and holds the board count, the
    // second holds the version.
    EXPECT_EQ(plain[0], 0);    // no boards
    EXPECT_EQ(plain[1], 12);   // format version
    CCalibrationDetails back;
    // Must be overwritten by the load, or the two records would not compare equal.
    back.m_strText1 = "stale";
    ASSERT_TRUE(FromBytes(plain, back));
    EXPECT_EQ(back, details);

    // A filled record, every list and field.
    details.SetBoardList({{8, 7}, {4, 9}});
    details.SetIndexedText(2, "idx");
    // Indexed texts run from 0 to 3, so this write has no effect.
    details.SetIndexedText(4, "ignored");
    SEquipmentDetails line;
    for (int i = 0; i < 5; ++i)
        line.text[i].Format("eq%d", i);
    details.AddEquipment(line);
    CCalibrationRunSettings run;
    run.SetCountValue(3);
    run.AddValue(1.0);
    run.AddValue(2.0);
    details.AddRunSettings(run);
    details.GetConstants(1)->Initialise(2, 2);
    details.GetConstants(1)->SetKind(99);
    details.GetConstants(1)->SetExtraValue(5);
    // Table 0 no longer counts as the default once its identifier changes, so FindDefaultConstants
    // moves from 0 to 1 below.
    details.GetConstants(0)->SetIdentifier(1);
    details.m_temperature = CDegreesC(-12.5, 1);
    details.m_nInteger1 = 1;
    details.m_nInteger2 = 2;
    details.SetListValue(6.5, 2);
    // The status is stored beside the day number, so an invalid date must come back invalid and
    // compare equal.
    details.m_date3.SetStatus(COleDateTime::invalid);
    ASSERT_TRUE(FromBytes(ToBytes(details), back));
    EXPECT_EQ(back, details);
    EXPECT_EQ(back.GetIndexedText(2), CString("idx"));
    EXPECT_EQ(back.GetEquipment(0).text[4], CString("eq4"));
    EXPECT_EQ(back.FindDefaultConstants(), 1);
    ASSERT_NE(back.FindConstantsOfKind99(), nullptr);
    EXPECT_EQ(back.FindConstantsOfKind99()->GetExtraValue(), 5);
    EXPECT_EQ(back.GetRunSettingsValueTotal(), 6);
    // Boards are numbered from 1 and channels from 0. Board 1 takes channels 0 to 7, so board 2
    // starts at 8 and its four probes end at 11.
    EXPECT_EQ(CCalibrationDetails::GetFirstChannelOfBoard(back.GetBoards(), 2), 8);
    int type = 0;
    std::vector<int> channels;
    ASSERT_TRUE(CCalibrationDetails::GetChannelsOfBoard(back.GetBoards(), 2, type, channels));
    EXPECT_EQ(type, 9);
    EXPECT_EQ(channels, (std::vector<int>{8, 9, 10, 11}));
    // Only two boards exist, so asking for a third returns false.
    EXPECT_FALSE(CCalibrationDetails::GetChannelsOfBoard(back.GetBoards(), 3, type, channels));
}

TEST(CalibrationDetails, OlderVersionsFillWhatTheyLack)
{
    const COleDateTime date1(kDate1);
    // The versions sit on both sides of each change: 5 and 6 for date 2, 10 and 11 for the list,
    // 11 and 12 for integer 1.
    struct Case {
        int version;
        int integer1;
        double date2;
        std::vector<double> list;
        CString text5;
        CString block2;
        double value3;
    } cases[] = {
        {1, 22, kDate1 + 90.0, {}, "", "", 0.0},
        {5, 22, kDate1 + 90.0, {}, "e5", "b2", 3.75},
        {6, 22, 46000.0, {}, "e5", "b2", 3.75},
        {10, 22, 46000.0, {2.5}, "e5", "b2", 3.75},
        {11, 22, 46000.0, {9.0, 8.0}, "e5", "b2", 3.75},
        {12, 11, 46000.0, {9.0, 8.0}, "e5", "b2", 3.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CCalibrationDetails back;
        ASSERT_TRUE(FromBytes(DetailsOfVersion(c.version).bytes, back));
        ASSERT_NE(back.GetBoard(1), nullptr);
        EXPECT_EQ(back.GetBoard(1)->boardType, 9);
        EXPECT_EQ(back.GetBoard(2), nullptr);
        EXPECT_EQ(back.m_nInteger2, 22);
        EXPECT_EQ(back.m_nInteger1, c.integer1);
        EXPECT_DOUBLE_EQ(static_cast<double>(back.m_date2), c.date2);
        // A date 2 worked out from date 1 must be marked valid, just like one that was read.
        EXPECT_EQ(back.m_date2.GetStatus(), COleDateTime::valid);
        EXPECT_EQ(back.GetListCount(), static_cast<int>(c.list.size()));
        for (std::size_t i = 0; i < c.list.size(); ++i)
            EXPECT_EQ(back.GetListValue(static_cast<int>(i)), c.list[i]);
        EXPECT_EQ(back.GetEquipment(0).text[4], c.text5);
        EXPECT_EQ(back.GetEquipment(0).text[0], CString("e1"));
        EXPECT_EQ(back.GetTextBlock()[2], c.block2);
        EXPECT_EQ(back.GetTextBlock()[12], CString("b12"));
        EXPECT_EQ(back.m_dValue3, c.value3);
        // The stored count of 0 removes the four tables a new record starts with.
        EXPECT_EQ(back.GetConstantsCount(), 0);
    }

    // Version 10: the value list is value 4 alone, and reads past it give
    // value 4.
    CCalibrationDetails ten;
    ASSERT_TRUE(FromBytes(DetailsOfVersion(10).bytes, ten));
    EXPECT_EQ(ten.GetListValue(3), 2.5);

    // A first word without a version byte is version 1.
    CCalibrationDetails three;
    ArchiveBytes b;
    b.I32(0x0003).I32(1).I32(2).I32(3).I32(4).I32(5).I32(6);
    const ArchiveBytes rest = DetailsOfVersion(1);
    // The 20 bytes left out are the four-byte first word and two boards of eight bytes each; three
    // boards written above take their place.
    b.Raw(rest.bytes.data() + 20, rest.bytes.size() - 20);   // after the first word and the two boards
    ASSERT_TRUE(FromBytes(b.bytes, three));
    ASSERT_NE(three.GetBoard(2), nullptr);
    EXPECT_EQ(three.GetBoard(2)->boardType, 5);
    EXPECT_EQ(three.GetBoard(2)->probeCount, 6);
}

TEST(CalibrationDetails, ValueListAndDamage)
{
    CCalibrationDetails details;
    details.m_dValue4 = 1.5;
    // With no list yet, reading any position falls back to value 4.
    EXPECT_EQ(details.GetListValue(0), 1.5);
    // Setting position 2 lengthens the list to three and fills positions 0 and 1 with 0.0. Reads
    // past the end still give value 4.
    details.SetListValue(4.0, 2);
    EXPECT_EQ(details.GetListCount(), 3);
    EXPECT_EQ(details.GetListValue(0), 0.0);
    EXPECT_EQ(details.GetListValue(7), 1.5);
    // Position 0 is tied to value 4, so setting it changes both.
    details.SetListValue(3.0, 0);
    EXPECT_EQ(details.m_dValue4, 3.0);

    // A cut record fails and leaves the record as it was.
    details.m_strText1 = "kept";
    const Bytes whole = DetailsOfVersion(12).bytes;
    // Two bytes off the end leave integer 1 half present. Every earlier field can be read by then,
    // so this shows that nothing is taken over until the whole record is in.
    const Bytes cut(whole.begin(), whole.end() - 2);
    EXPECT_FALSE(FromBytes(cut, details));
    EXPECT_EQ(details.m_strText1, CString("kept"));
    EXPECT_EQ(details.GetListCount(), 3);
}

}  // namespace calibration_records_test
