// Calibration certificates a run keeps from its logger.
#include "kalvix/logger/cal_cert_info.h"

#include "kalvix/testing/model_a_fixture.h"
#include "kalvix/testing/model_b_fixture.h"

#include <gtest/gtest.h>

namespace cal_cert_info_test {

using model_a::ArchiveBytes;
using model_a::Bytes;
using model_a::ScratchDir;
using model_b::ToBytes;

namespace {

// Gives every set point a matching difference of one hundredth, so 250.0 gets 2.5 and both lists
// have equal length.
CCalibrationRunBoardSettings Board(int type, int probes, std::initializer_list<double> setPoints)
{
    CCalibrationRunBoardSettings board;
    board.m_nProbeType = type;
    board.m_nProbeCount = probes;
    for (double s : setPoints) {
        board.AddSetPoint(s);
        board.AddSetPointDifference(s / 100.0);
    }
    return board;
}

// A certificate with every list filled: two boards with 4 + 3 probes and five result rows. The
// differing totals, 7 and 5, show which list a count comes from.
CCalCertInfo Certificate()
{
    CCalCertInfo cert;
    for (int i = 0; i < 5; ++i)
        cert.m_header.m_words[i] = 100 + i;
    cert.m_strReference = "VC";
    cert.m_nReferenceNumber = 42;
    cert.m_strCertificate = "UKAS-0042";
    cert.m_nShortSerialNumber = 1234;
    cert.m_fDate = 46100.5f;
    cert.m_nLoggerType = 21;
    SCalCertInfoEquipmentDetails line;
    line.name = "Reference probe";
    line.text2 = "SN 77";
    line.text3 = "2026";
    line.date = 46000.0;
    // keyText is left empty, which the stored bytes show as an empty string before the date.
    cert.m_equipment.push_back(line);
    cert.m_fValue = 0.25f;
    cert.m_boards.push_back(Board(2, 4, {100.0, 250.0}));
    cert.m_boards.push_back(Board(7, 3, {0.0}));
    for (int p = 0; p < 5; ++p) {
        CCalCertRunResults r;
        // Most of these readings have no exact float form, so they come back from a file slightly
        // rounded.
        r.AddReading(100.0 + p * 0.1);
        r.AddReading(250.0 - p * 0.1);
        cert.m_results.push_back(r);
    }
    cert.m_nWord = -7;
    cert.m_nSerialNumber = 0;
    return cert;
}

// Store and Load must use the same child name, which is also the root of the paths looked up in
// the dumped tree.
bool Store(const std::string& path, CCalCertInfo& cert)
{
    return model_a::StoreChild(path, cert, "LoggerCalCertInfo0");
}

bool Load(const std::string& path, CCalCertInfo& cert)
{
    return model_a::LoadChild(path, cert, "LoggerCalCertInfo0");
}

}  // namespace

TEST(CalCertInfo, SerialNumberProbesAndEquality)
{
    CCalCertInfo cert = Certificate();
    // The full number is 0 here, so the short one is returned.
    EXPECT_EQ(cert.GetSerialNumber(), 1234);
    CString shown;
    shown.Format("%06d", cert.GetSerialNumber());
    EXPECT_EQ(shown, CString("001234"));
    cert.m_nSerialNumber = 987654;
    EXPECT_EQ(cert.GetSerialNumber(), 987654);
    EXPECT_EQ(cert.GetNumberOfProbes(), 7);   // 4 + 3, whatever the results hold
    {
        // A garbled table (bytes of 0x5A) claims boards of 1,515,870,810
        // probes: they count none, and the sum does not overflow.
        CCalCertInfo garbled = cert;
        // Two such counts would add up to 3,031,741,620, more than an int can hold. The board with
        // -3 probes must not lower the sum either, so the result stays 4 + 3.
        garbled.m_boards.push_back(Board(1, 0x5A5A5A5A, {}));
        garbled.m_boards.push_back(Board(1, 0x5A5A5A5A, {}));
        garbled.m_boards.push_back(Board(1, -3, {}));
        EXPECT_EQ(garbled.GetNumberOfProbes(), 7);
    }

    CCalCertInfo copy(cert);
    EXPECT_TRUE(copy == cert);
    // 250.0 + 1e-10 is a different double from 250.0, yet the certificates still compare equal; a
    // change of 1.0 does not pass.
    copy.m_boards[0].SetSetPoint(1, 250.0 + 1e-10);
    EXPECT_TRUE(copy == cert);
    copy.m_boards[0].SetSetPoint(1, 251.0);
    EXPECT_TRUE(copy != cert);
    // The copy has its own boards, so changing it left the source alone.
    EXPECT_DOUBLE_EQ(cert.m_boards[0].GetSetPoint(1), 250.0);

    CCalCertInfo other(cert);
    other.m_results[4].SetReading(0, 0.0);
    EXPECT_FALSE(other.IsEqual(cert));
    // Restored first, so that the equipment text is the only difference the next comparison can
    // see.
    other = cert;
    other.m_equipment[0].keyText = "k";
    EXPECT_FALSE(other.IsEqual(cert));

    CCalibrationRunBoardSettings board;
    EXPECT_EQ(board.GetSetPoint(0), 0.0);
    board.SetSetPointCount(3);
    // Index 3 is one past the last of three set points: the write is ignored and does not lengthen
    // the list.
    board.SetSetPoint(3, 5.0);
    board.SetSetPoint(2, 5.0);
    EXPECT_EQ(board.GetSetPointCount(), 3);
    EXPECT_DOUBLE_EQ(board.GetSetPoint(2), 5.0);
    CCalCertRunResults readings;
    readings.SetReadingCount(2);
    readings.SetReading(2, 1.0);
    EXPECT_EQ(readings.GetReading(2), 0.0);
    EXPECT_EQ(readings.GetReadingCount(), 2);
}

TEST(CalCertInfo, StoredBesideItsRecord)
{
    ScratchDir dir;
    const std::string file = dir.File("cert.vek");
    CCalCertInfo cert = Certificate();
    // A value other than 0 shows that the full number, the last field of schema 2, really is
    // written and read.
    cert.m_nSerialNumber = 555001;
    ASSERT_TRUE(Store(file, cert));

    const auto tree = model_a::DumpFile(file);
    const std::string root = "LoggerCalCertInfo0\\";
    ArchiveBytes header;
    // The table header is a stream of its own with its own class, not part of the certificate's
    // record.
    header.Class("CVek21TableHeader", 1).I32(100).I32(101).I32(102).I32(103).I32(104);
    EXPECT_EQ(tree.at(root + "Vek21TableHeader"), header.bytes);
    ArchiveBytes record;
    record.Class("CCalCertInfo", 2).Str("VC").U16(42).Str("UKAS-0042").U16(1234);
    const float date = 46100.5f;
    // After the date come the logger type 21 and the equipment count 1, then the line as text3,
    // name, text2, keyText and an eight-byte date.
    record.Raw(&date, 4).I32(21).I32(1).Str("2026").Str("Reference probe").Str("SN 77").Str("").F64(46000.0);
    const float value = 0.25f;
    // The record holds only the counts of boards (2) and results (5); the elements themselves lie
    // in sub-storages.
    record.Raw(&value, 4).I32(2).I32(5).I32(-7).I32(555001);
    EXPECT_EQ(tree.at(root + "ClassData"), record.bytes);
    ArchiveBytes board;
    // Board 1 has the single set point 0.0 and so the difference 0.0, which lets the same four
    // bytes serve for both lists.
    const float sp[] = {0.0f};
    board.Class("CCalibrationRunBoardSettings", 1).I32(7).I32(3).I32(1).Raw(sp, 4).I32(1).Raw(sp, 4);
    EXPECT_EQ(tree.at(root + "CalibrationRunBoardSettings\\CalibrationRunBoardSetting1"), board.bytes);
    // Five results are numbered 0 to 4, so stream 4 must exist and stream 5 must not.
    EXPECT_TRUE(tree.count(root + "CalCertRunResults\\CalCertRunResult4"));
    EXPECT_FALSE(tree.count(root + "CalCertRunResults\\CalCertRunResult5"));

    CCalCertInfo back;
    ASSERT_TRUE(Load(file, back));
    EXPECT_TRUE(back == cert);
    EXPECT_EQ(back.m_header.m_words[4], 104);
    // The reading for p = 3 is 250.0 - 0.3. It was rounded to a float on the way, so both sides
    // are narrowed before comparing.
    EXPECT_FLOAT_EQ(static_cast<float>(back.m_results[3].GetReading(1)), static_cast<float>(250.0 - 0.3));
}

TEST(CalCertInfo, WithoutBoardsNoSubStorages)
{
    ScratchDir dir;
    const std::string file = dir.File("bare.vek");
    CCalCertInfo cert;
    cert.m_nShortSerialNumber = 9;
    ASSERT_TRUE(Store(file, cert));
    const auto tree = model_a::DumpFile(file);
    // An empty list leaves no sub-storage behind, not even an empty one.
    EXPECT_FALSE(tree.count("LoggerCalCertInfo0\\CalibrationRunBoardSettings\\"));
    EXPECT_FALSE(tree.count("LoggerCalCertInfo0\\CalCertRunResults\\"));
    // Starts filled, so the load must empty the lists and reset the fields for the comparison to
    // hold.
    CCalCertInfo back = Certificate();
    ASSERT_TRUE(Load(file, back));
    EXPECT_TRUE(back == cert);
}

TEST(CalCertInfo, SchemaOneAndDamage)
{
    ScratchDir dir;
    // The first case lacks the full serial number and must load; the second counts one board that
    // has no storage and must fail.
    struct Case {
        const char* name;
        int schema;
        int boards;
        bool ok;
    } cases[] = {
        {"schema 1", 1, 0, true},
        {"boards promised, no sub-storage", 2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.File(std::string(c.name) + ".vek");
        {
            // The inner block ends the life of the writing objects before Load opens the file
            // again.
            CStructuredStorage root(file.c_str(), CStructuredStorage::modeCreate);
            CStructuredStorage child("LoggerCalCertInfo0", &root);
            CVek21TableHeader header;
            ASSERT_TRUE(model_a::WriteStream(child, "Vek21TableHeader", ToBytes(header)));
            ArchiveBytes record;
            // The first I32(0) is the date: a float 0.0 is four zero bytes. The 15 is the logger
            // type, and the next zero is the equipment count.
            record.Class("CCalCertInfo", c.schema).Str("AB").U16(7).Str("").U16(4321).I32(0).I32(15).I32(0);
            record.I32(0).I32(c.boards).I32(0).I32(3);
            if (c.schema >= 2)
                record.I32(0);
            ASSERT_TRUE(model_a::WriteStream(child, "ClassData", record.bytes));
            ASSERT_TRUE(root.Close());
        }
        CCalCertInfo back;
        // A marker: a successful schema 1 load must replace it with 0, and a failed load must not
        // touch it.
        back.m_nSerialNumber = 77;
        EXPECT_EQ(Load(file, back), c.ok);
        if (c.ok) {
            EXPECT_EQ(back.m_nSerialNumber, 0);
            EXPECT_EQ(back.GetSerialNumber(), 4321);
            EXPECT_EQ(back.m_nWord, 3);
        } else {
            EXPECT_EQ(back.m_nSerialNumber, 77);   // left as it was
        }
    }
}

}  // namespace cal_cert_info_test
