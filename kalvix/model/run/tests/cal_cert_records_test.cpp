// Calibration certificates from the logger's records: where each field is
// read, equipment entries that continue the one before, blocks that end at
// a value above 5000 (or not a number), short records refused, and two
// records of one certificate joined for the loggers that split it.
#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/run/records/cal_cert_records.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace cal_cert_records_test {

namespace {

// A record with every block ended at once; fields are written where the
// layout puts them.
struct RecordWriter {
    // The zeros also end each text that is shorter than its field.
    CalCertRecord bytes = CalCertRecord(kCalCertRecordSize, 0);
    RecordWriter()
    {
        // The four board blocks of 88 bytes run from 660 to 1012, where the sixteen result blocks
        // of 40 bytes begin and run to 1652. A block left at zero would not count as ended, since
        // 0 is not above 5000, so each gets 9999 as its first value.
        for (int b = 0; b < 4; ++b)
            Float(660 + 88 * b + 8, 9999.0f);
        for (int b = 0; b < 16; ++b)
            Float(1012 + 40 * b, 9999.0f);
    }
    // Writes the low byte first, whatever the machine's own order: 100 becomes 64 00 00 00 in hex.
    // The cast to unsigned makes the shifts well defined for negative values.
    RecordWriter& Int(std::size_t at, std::int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
        return *this;
    }
    RecordWriter& Short(std::size_t at, std::int16_t v)
    {
        bytes[at] = static_cast<std::uint8_t>(v & 0xFF);
        bytes[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
        return *this;
    }
    // Copies the bit pattern, not the number, and lets Int set the byte order. NaN passes through
    // this way too.
    RecordWriter& Float(std::size_t at, float v)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        return Int(at, static_cast<std::int32_t>(bits));
    }
    // Adds no terminator and checks no length, so the caller must keep the text within its field.
    RecordWriter& Text(std::size_t at, const std::string& text)
    {
        std::memcpy(&bytes[at], text.data(), text.size());
        return *this;
    }
    // Writes the three values that decide whether two records belong to one certificate. The code
    // has two bytes, 20 and 21; a longer one would run into the number at 22.
    RecordWriter& Code(const char* code, std::int16_t number, float value)
    {
        Text(20, code);
        Short(22, number);
        return Float(36, value);
    }
    // Entries are 68 bytes apart, starting at 44, so entry 1 begins at 112. The date at offset 64
    // of an entry is not written here.
    RecordWriter& Equipment(int e, const std::string& name, const std::string& second, const std::string& third)
    {
        const std::size_t at = 44 + 68 * static_cast<std::size_t>(e);
        return Text(at, name).Text(at + 28, second).Text(at + 48, third);
    }
    // A block holds ten set points from offset 8 and their ten differences from offset 48. Each
    // call moves the end mark to the next set point, so pairs must be written in rising j; going
    // back would overwrite a later one. For b 0 and j 1 the set point goes to 672, the mark to 676
    // and the difference to 712.
    RecordWriter& BoardPair(int b, int j, float setPoint, float difference)
    {
        const std::size_t at = 660 + 88 * static_cast<std::size_t>(b);
        Float(at + 8 + 4 * j, setPoint);
        if (j + 1 < 10)
            Float(at + 8 + 4 * (j + 1), 9999.0f);
        return Float(at + 48 + 4 * j, difference);
    }
    // Overwrites the leading 9999 and sets no new end mark. A block that should stop early must
    // bring its own, such as 6000 or NaN; otherwise zeros follow the values.
    RecordWriter& Results(int b, std::initializer_list<float> values)
    {
        std::size_t at = 1012 + 40 * static_cast<std::size_t>(b);
        for (float v : values) {
            Float(at, v);
            at += 4;
        }
        return *this;
    }
};

std::vector<double> Readings(const CCalCertRunResults& results)
{
    std::vector<double> out;
    for (int k = 0; k < results.GetReadingCount(); ++k)
        out.push_back(results.GetReading(k));
    return out;
}

}  // namespace

TEST(CalCertRecords, FieldsEquipmentAndBlocks)
{
    // Comparisons with NaN are false, so a test for values above 5000 alone would not stop at it.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    RecordWriter w;
    for (int i = 0; i < 5; ++i)
        w.Int(4 * static_cast<std::size_t>(i), 100 + i);
    // The text fills its 10 bytes: the number after it is no part of it.
    w.Code("AB", 12, 2.5f).Text(24, "CERT123456").Short(34, 77).Int(40, 23);
    w.Equipment(0, "", "lost", "lost");                 // nothing before it: dropped
    w.Equipment(1, "Bath", "Serial A", "x");
    w.Equipment(2, "", "-continued", "");               // carries on the bath
    w.Equipment(3, "Reference probe", "PRT", "y");
    // 44 + 68 * 3 + 64 is 312, the date of entry 3.
    w.Float(44 + 68 * 3 + 64, 46000.0f);
    w.Float(656, 3.25f).Int(1652, 5).Int(1656, 123456);
    w.Int(660, 2).Int(664, 8);
    w.BoardPair(0, 0, 100.0f, 0.5f).BoardPair(0, 1, 200.0f, 0.75f);   // then 9999
    w.BoardPair(1, 0, 5001.0f, 1.0f);                                   // empty, still kept
    w.BoardPair(2, 0, 150.0f, 0.25f).BoardPair(2, 1, kNaN, 1.0f);       // NaN ends it
    w.Results(0, {1.5f, 2.5f, 6000.0f});
    w.Results(1, {5001.0f});
    w.Results(2, {kNaN, 1.0f});
    w.Results(3, {4.0f, kNaN, 3.0f});

    CCalCertInfo certificate;
    ASSERT_TRUE(FillCalCertInfo(&w.bytes, &certificate, nullptr));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(certificate.m_header.m_words[i], 100 + i);
    EXPECT_EQ(certificate.m_strReference, CString("AB"));
    EXPECT_EQ(certificate.m_nReferenceNumber, 12);
    EXPECT_EQ(certificate.m_strCertificate, CString("CERT123456"));
    EXPECT_EQ(certificate.m_nShortSerialNumber, 77);
    EXPECT_FLOAT_EQ(certificate.m_fDate, 2.5f);
    EXPECT_EQ(certificate.m_nLoggerType, 23);
    EXPECT_FLOAT_EQ(certificate.m_fValue, 3.25f);
    EXPECT_EQ(certificate.m_nWord, 5);
    EXPECT_EQ(certificate.GetSerialNumber(), 123456);

    // Four entries were written: the first is dropped and the third is added to the bath, which
    // leaves two.
    ASSERT_EQ(certificate.m_equipment.size(), 2u);
    EXPECT_EQ(certificate.m_equipment[0].name, CString("Bath"));
    EXPECT_EQ(certificate.m_equipment[0].text2, CString("Serial A-continued"));
    EXPECT_EQ(certificate.m_equipment[0].text3, CString("x"));
    EXPECT_EQ(certificate.m_equipment[1].name, CString("Reference probe"));
    EXPECT_DOUBLE_EQ(certificate.m_equipment[1].date, 46000.0);

    // Boards without set points are kept, so a board's index stays equal to its block number.
    ASSERT_EQ(certificate.m_boards.size(), 4u);
    EXPECT_EQ(certificate.m_boards[0].m_nProbeType, 2);
    EXPECT_EQ(certificate.m_boards[0].m_nProbeCount, 8);
    ASSERT_EQ(certificate.m_boards[0].GetSetPointCount(), 2);
    EXPECT_DOUBLE_EQ(certificate.m_boards[0].GetSetPoint(1), 200.0);
    EXPECT_DOUBLE_EQ(certificate.m_boards[0].GetSetPointDifference(1), 0.75);
    EXPECT_EQ(certificate.m_boards[1].GetSetPointCount(), 0);
    EXPECT_EQ(certificate.m_boards[2].GetSetPointCount(), 1);
    EXPECT_EQ(certificate.m_boards[3].GetSetPointCount(), 0);

    // Result blocks without values are dropped, unlike boards, so index 1 holds block 3. The 3.0
    // behind its NaN is not read.
    ASSERT_EQ(certificate.m_results.size(), 2u);
    EXPECT_EQ(Readings(certificate.m_results[0]), (std::vector<double>{1.5, 2.5}));
    EXPECT_EQ(Readings(certificate.m_results[1]), std::vector<double>{4.0});
}

TEST(CalCertRecords, ShortOrMissingRecordsAreRefused)
{
    RecordWriter w;
    w.Code("AB", 1, 1.0f);
    CCalCertInfo certificate;
    certificate.m_strReference = CString("kept");
    // One byte too few is enough for a refusal.
    CalCertRecord shortRecord(w.bytes.begin(), w.bytes.end() - 1);
    EXPECT_FALSE(FillCalCertInfo(&shortRecord, &certificate, nullptr));
    // The second record is checked before anything is filled from the first, which is why the
    // reference is still "kept" below.
    EXPECT_FALSE(FillCalCertInfo(&w.bytes, &certificate, &shortRecord));
    EXPECT_FALSE(FillCalCertInfo(nullptr, &certificate, nullptr));
    EXPECT_FALSE(FillCalCertInfo(&w.bytes, nullptr, nullptr));
    EXPECT_EQ(certificate.m_strReference, CString("kept"));

    std::vector<CCalCertInfo*> out;
    // The short record is skipped without stopping the rest. The certificates put into out belong
    // to the caller, who deletes them.
    EXPECT_EQ(BuildCalCertInfos(19, {shortRecord, w.bytes}, out), 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->m_strReference, CString("AB"));
    for (CCalCertInfo* c : out)
        delete c;
}

TEST(CalCertRecords, TwoRecordsOfOneCertificate)
{
    // Types 23 and 26 join two records only if code, number and float all agree; each of the
    // middle rows changes just one of them.
    struct Case {
        const char* name;
        int loggerType;
        const char* secondCode;
        std::int16_t secondNumber;
        float secondValue;
        std::size_t certificates;
    };
    const Case cases[] = {
        {"type 23, same certificate", 23, "AB", 7, 1.5f, 1},
        {"type 26, same certificate", 26, "AB", 7, 1.5f, 1},
        {"type 23, other code", 23, "AC", 7, 1.5f, 2},
        {"type 23, other number", 23, "AB", 8, 1.5f, 2},
        {"type 23, other float", 23, "AB", 7, 1.75f, 2},
        {"type 19 never joins", 19, "AB", 7, 1.5f, 2},
    };
    for (const Case& c : cases) {
        RecordWriter first, second;
        first.Code("AB", 7, 1.5f).Results(0, {1.0f});
        // One result block in the first record and two in the second make 3 when joined.
        second.Code(c.secondCode, c.secondNumber, c.secondValue).Results(0, {2.0f}).Results(1, {3.0f});
        std::vector<CCalCertInfo*> out;
        BuildCalCertInfos(c.loggerType, {first.bytes, second.bytes}, out);
        ASSERT_EQ(out.size(), c.certificates) << c.name;
        // Joined, the first record's results come first, then the second's.
        EXPECT_EQ(out[0]->m_results.size(), c.certificates == 1 ? 3u : 1u) << c.name;
        for (CCalCertInfo* certificate : out)
            delete certificate;
    }
}

TEST(CalCertCorrections, OneSetPerChannelNumberedOnAcrossTheBoards)
{
    CCalCertInfo certificate;
    certificate.m_strReference = "AB";
    certificate.m_nReferenceNumber = 12;
    certificate.m_nSerialNumber = 4321;
    CCalibrationRunBoardSettings typeK;
    typeK.m_nProbeType = 2;
    typeK.m_nProbeCount = 2;
    typeK.AddSetPoint(100.0);
    typeK.AddSetPoint(200.0);
    // Its three probes must not use up channel numbers: the single board below gets channel 3, not
    // 6.
    CCalibrationRunBoardSettings empty;   // no set point: left out
    empty.m_nProbeCount = 3;
    CCalibrationRunBoardSettings single;
    single.m_nProbeType = 2;
    single.m_nProbeCount = 1;
    single.AddSetPoint(50.0);
    certificate.m_boards = {typeK, empty, single};
    // Block n belongs to channel n + 1, and reading k to set point k: channel 2 gets -0.25 at 100
    // and -0.5 at 200.
    for (float offset : {0.5f, -0.25f}) {
        CCalCertRunResults results;
        results.AddReading(offset);
        results.AddReading(2.0f * offset);
        certificate.m_results.push_back(results);
    }
    // The third channel has no results block: its offsets stay 0.
    CCalCertInfo bare;
    const std::vector<CCalCertInfo*> certificates{&certificate, &bare};
    // The table must outlive the call below, which takes the comment's text from it.
    const CScopedStringTable texts({{34129, "Certificate %1"}});
    std::vector<CMeasurementCorrection*> corrections;
    EXPECT_EQ(CVekfile::BuildCorrectionsFromCalCertInfo(&certificates, corrections), &certificates);
    ASSERT_EQ(corrections.size(), 2u);
    // The corrections belong to the caller; the unique_ptrs free them even if an ASSERT ends the
    // test.
    std::unique_ptr<CMeasurementCorrection> first(corrections[0]);
    std::unique_ptr<CMeasurementCorrection> second(corrections[1]);
    EXPECT_EQ(first->m_nAttribute, 1);
    ASSERT_EQ(first->GetCorrectionProbesCount(), 3);
    const double expected[3][2] = {{0.5, 1.0}, {-0.25, -0.5}, {0.0, 0.0}};
    for (int i = 0; i < 3; ++i) {
        const CMeasurementCorrectionProbes* set = first->GetCorrectionProbes(i);
        ASSERT_EQ(set->GetProbeCount(), 1);
        EXPECT_EQ(set->GetProbe(0), static_cast<unsigned>(i + 1));
        EXPECT_STREQ(set->m_strLoggerName, "004321");
        // The reference number is padded to four digits here and the serial number to six above,
        // while the comment checked below shows the number unpadded, as AB12.
        EXPECT_STREQ(set->m_strLoggerText, "AB0012");
        for (int k = 0; k < set->GetSetPointCount(); ++k)
            EXPECT_NEAR(set->GetSetPoint(k)->GetFirstOffset(), expected[i][k], 1e-6) << i << "," << k;
    }
    EXPECT_EQ(first->GetCorrectionProbes(2)->GetSetPointCount(), 1);
    EXPECT_STREQ(first->GetCorrectionProbes(0)->m_strComment, "Certificate (AB12)");
    // A certificate without boards still yields a correction, only with no sets in it, so
    // corrections and certificates stay in step.
    EXPECT_EQ(second->GetCorrectionProbesCount(), 0);
    // Null input gives null back and leaves the list as it was.
    EXPECT_EQ(CVekfile::BuildCorrectionsFromCalCertInfo(nullptr, corrections), nullptr);
    EXPECT_EQ(corrections.size(), 2u);
}

}  // namespace cal_cert_records_test
