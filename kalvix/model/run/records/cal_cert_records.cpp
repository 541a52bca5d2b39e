// The calibration certificate records a logger keeps, read field by field
// into the certificates a run keeps.
#include "kalvix/model/run/records/cal_cert_records.h"

#include "kalvix/logger/cal_cert_info.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Byte positions in a record. The areas follow each other without gaps: 44 + 9 * 68 = 656, 660 + 4
// * 88 = 1012, and 1012 + 16 * 40 = 1652, where the last two words begin. A changed size or count
// shifts what comes after it.
constexpr std::size_t kEquipmentOffset = 44;
constexpr std::size_t kEquipmentSize = 68;
constexpr int kEquipmentCount = 9;
constexpr std::size_t kSecondFloatOffset = 656;
constexpr std::size_t kBoardOffset = 660;
constexpr std::size_t kBoardSize = 88;
constexpr int kBoardCount = 4;
constexpr std::size_t kResultsOffset = 1012;
constexpr std::size_t kResultsSize = 40;
constexpr int kResultsCount = 16;
constexpr int kFloatsPerBlock = 10;
// A value above this (or not a number) ends a block.
constexpr float kBlockEnd = 5000.0f;

// Puts the value together from the low byte up, so the result does not depend on the byte order of
// the machine. The caller must have checked the record's length, as none of these readers does.
std::uint32_t ReadU32(const CalCertRecord& r, std::size_t at)
{
    return static_cast<std::uint32_t>(r[at]) | static_cast<std::uint32_t>(r[at + 1]) << 8 |
           static_cast<std::uint32_t>(r[at + 2]) << 16 | static_cast<std::uint32_t>(r[at + 3]) << 24;
}

std::int32_t ReadI32(const CalCertRecord& r, std::size_t at)
{
    return static_cast<std::int32_t>(ReadU32(r, at));
}

std::int16_t ReadI16(const CalCertRecord& r, std::size_t at)
{
    // The bytes 34 12 (hex) give 0x1234. Going through 16 unsigned bits first lets FF FF become
    // -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(r[at] | r[at + 1] << 8));
}

float ReadFloat(const CalCertRecord& r, std::size_t at)
{
    const std::uint32_t bits = ReadU32(r, at);
    float value = 0.0f;
    // Copies the bit pattern, since a cast from the integer would convert its numeric value
    // instead.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Up to width characters, ending at the first zero.
CString ReadText(const CalCertRecord& r, std::size_t at, std::size_t width)
{
    std::string text;
    // A text that fills its whole field has no zero, so the width has to stop the loop.
    for (std::size_t i = 0; i < width && r[at + i] != 0; ++i)
        text.push_back(static_cast<char>(r[at + i]));
    return CString(text.c_str());
}

bool EndsBlock(float value)
{
    // Written as a negated comparison because a comparison with NaN is false, which makes NaN end
    // the block too. Exactly 5000 still counts as a value.
    return !(value <= kBlockEnd);
}

bool IsLongEnough(const CalCertRecord* record)
{
    return record && record->size() >= kCalCertRecordSize;
}

void ReadEquipment(const CalCertRecord& r, CCalCertInfo& certificate)
{
    certificate.m_equipment.clear();
    for (int e = 0; e < kEquipmentCount; ++e) {
        const std::size_t at = kEquipmentOffset + static_cast<std::size_t>(e) * kEquipmentSize;
        SCalCertInfoEquipmentDetails details;
        // The three texts take 28, 20 and 16 bytes, which puts the date at 64 and fills the 68
        // bytes of an entry.
        details.name = ReadText(r, at, 28);
        details.text2 = ReadText(r, at + 28, 20);
        details.text3 = ReadText(r, at + 48, 16);
        details.date = ReadFloat(r, at + 64);
        if (!details.name.IsEmpty()) {
            certificate.m_equipment.push_back(details);
            continue;
        }
        // A nameless entry carries on the texts of the entry before it.
        if (certificate.m_equipment.empty() || certificate.m_equipment.back().name.IsEmpty())
            continue;
        // Only the texts are joined on; the date of a nameless entry is dropped. Nameless entries
        // ahead of the first named one have nothing to continue and are skipped.
        SCalCertInfoEquipmentDetails& last = certificate.m_equipment.back();
        if (!details.text2.IsEmpty())
            last.text2 += details.text2;
        if (!details.text3.IsEmpty())
            last.text3 += details.text3;
    }
}

void ReadBoards(const CalCertRecord& r, CCalCertInfo& certificate)
{
    certificate.m_boards.clear();
    for (int b = 0; b < kBoardCount; ++b) {
        const std::size_t at = kBoardOffset + static_cast<std::size_t>(b) * kBoardSize;
        CCalibrationRunBoardSettings board;
        board.m_nProbeType = ReadI32(r, at);
        board.m_nProbeCount = ReadI32(r, at + 4);
        // Ten set points start at 8 and their ten differences at 48, paired by position. Only the
        // set point is tested for the end, so both lists get the same number of values.
        for (int j = 0; j < kFloatsPerBlock; ++j) {
            const float setPoint = ReadFloat(r, at + 8 + 4 * static_cast<std::size_t>(j));
            if (EndsBlock(setPoint))
                break;
            board.AddSetPoint(setPoint);
            board.AddSetPointDifference(ReadFloat(r, at + 48 + 4 * static_cast<std::size_t>(j)));
        }
        // A board is added even without set points, so the index in m_boards stays the board's
        // position in the record.
        certificate.m_boards.push_back(board);
    }
}

// Adds to the results already there, so that a second record can follow the first; the caller
// clears the list beforehand.
void AppendResults(const CalCertRecord& r, CCalCertInfo& certificate)
{
    for (int b = 0; b < kResultsCount; ++b) {
        const std::size_t at = kResultsOffset + static_cast<std::size_t>(b) * kResultsSize;
        CCalCertRunResults results;
        for (int j = 0; j < kFloatsPerBlock; ++j) {
            const float reading = ReadFloat(r, at + 4 * static_cast<std::size_t>(j));
            if (EndsBlock(reading))
                break;
            results.AddReading(reading);
        }
        // Empty blocks are left out, so an index in m_results need not be the block's number in
        // the record.
        if (results.GetReadingCount() > 0)
            certificate.m_results.push_back(results);
    }
}

// Records that carry the same certificate: code, number and float at 36.
bool SameCertificate(const CalCertRecord& a, const CalCertRecord& b)
{
    // The float is compared by its bytes, so equal bit patterns match even if they are NaN.
    return a[20] == b[20] && a[21] == b[21] && ReadI16(a, 22) == ReadI16(b, 22) &&
           std::memcmp(&a[36], &b[36], 4) == 0;
}

}  // namespace

bool FillCalCertInfo(const CalCertRecord* record, CCalCertInfo* certificate, const CalCertRecord* second)
{
    // All checks come before the first write, so a false result leaves the certificate as it was.
    // A second record that is too short refuses the whole call.
    if (!IsLongEnough(record) || !certificate || (second && !IsLongEnough(second)))
        return false;
    const CalCertRecord& r = *record;
    for (int i = 0; i < 5; ++i)
        certificate->m_header.m_words[i] = ReadI32(r, 4 * static_cast<std::size_t>(i));
    // The two characters have no terminator in the record, so a zero is added.
    const char code[3] = {static_cast<char>(r[20]), static_cast<char>(r[21]), 0};
    certificate->m_strReference = CString(code);
    // The conversion back to unsigned keeps numbers above 32767: FF FF is read as -1 and stored as
    // 65535.
    certificate->m_nReferenceNumber = static_cast<unsigned short>(ReadI16(r, 22));
    certificate->m_strCertificate = ReadText(r, 24, 10);
    certificate->m_nShortSerialNumber = static_cast<unsigned short>(ReadI16(r, 34));
    certificate->m_fDate = ReadFloat(r, 36);
    certificate->m_nLoggerType = ReadI32(r, 40);
    ReadEquipment(r, *certificate);
    certificate->m_fValue = ReadFloat(r, kSecondFloatOffset);
    ReadBoards(r, *certificate);
    certificate->m_results.clear();
    AppendResults(r, *certificate);
    // The second record supplies results only, up to 16 more blocks. The other fields come from
    // the first.
    if (second)
        AppendResults(*second, *certificate);
    certificate->m_nWord = ReadI32(r, 1652);
    certificate->m_nSerialNumber = ReadI32(r, 1656);
    return true;
}

// Appends to out without clearing it and returns how many were added; the caller owns them.
// Records that are too short are passed over, so the number can be lower than that of the records.
int BuildCalCertInfos(int loggerType, const std::vector<CalCertRecord>& records, std::vector<CCalCertInfo*>& out)
{
    // The size is tested before the elements are accessed, and the lengths before SameCertificate
    // reads into them. Two records that do not match become two certificates.
    const bool paired = (loggerType == 23 || loggerType == 26) && records.size() == 2 &&
                        IsLongEnough(&records[0]) && IsLongEnough(&records[1]) &&
                        SameCertificate(records[0], records[1]);
    int appended = 0;
    auto append = [&](const CalCertRecord& record, const CalCertRecord* second) {
        auto certificate = std::make_unique<CCalCertInfo>();
        if (FillCalCertInfo(&record, certificate.get(), second)) {
            out.push_back(certificate.release());
            ++appended;
        }
    };
    if (paired) {
        append(records[0], &records[1]);
        return appended;
    }
    for (const CalCertRecord& record : records)
        append(record, nullptr);
    return appended;
}
