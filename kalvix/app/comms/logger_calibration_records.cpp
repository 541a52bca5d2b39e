/*
 * Moves pass/fail parameters, certificates and debug logs between the logger's calibration memory
 * and the program's objects through the manager's block calls. Records are handled as raw
 * little-endian bytes behind a 20-byte header; the readers use the tag at byte 0, the version at
 * 4, the length at 12 and the word at 16, where -1 makes a certificate or extra value be passed
 * over. Certificates of firmware 1.0 with version 1 take one value from a separate record, which
 * is patched in before conversion.
 */
#include "kalvix/app/comms/logger_calibration_records.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/model/recipes/logger_pass_fail_block.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/model/run/records/cal_cert_records.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"

#include <cstring>

namespace {

constexpr int kHeaderSize = 20;
constexpr int kOldPassFailSize = 181;
constexpr int kPassFailSize = 208;
constexpr int kDebugLogBuffer = 65536;
// Two slots of kRunSlotSize, 2 * 3264 = 6528, so the areas of neighbouring run positions touch
// without overlapping.
constexpr int kRunSlotStride = 6528;
constexpr int kRunSlotBase = 32;
constexpr int kRunTableEntrySize = 24;
constexpr std::int32_t kExtraValueTag = -5;
constexpr int kExtraValueAt = 24;
// The last four bytes of the 1660-byte certificate.
constexpr int kCertificateExtraAt = 1656;
constexpr int kTITableCertificateArea = 3;
constexpr int kTITableExtraArea = 0;

std::int32_t Le32(const unsigned char* bytes)
{
    // Assembled unsigned so that the top byte is not shifted into a sign bit; FB FF FF FF comes
    // out as -5.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                                     static_cast<std::uint32_t>(bytes[2]) << 16 |
                                     static_cast<std::uint32_t>(bytes[3]) << 24);
}

void PutLe32(unsigned char* bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

bool IsFirmware10(int major, int minor) { return major == 1 && minor == 0; }

// A record's length field read as a count of bytes to keep: 1 to limit,
// else the limit.
int UsableLength(const unsigned char* header, int limit)
{
    const std::int32_t length = Le32(header + 12);
    // A length of 0, a negative one or one above the limit falls back to the limit, so callers can
    // copy or clear by the result without leaving their buffers.
    return length >= 1 && length <= limit ? length : limit;
}

// The extra value of an extra-value record, when it holds one.
bool ExtraValueOf(const std::vector<unsigned char>& record, std::int32_t* value)
{
    // On false *value stays untouched, and the callers then leave the certificate's own bytes
    // alone.
    if (Le32(record.data()) != kExtraValueTag || Le32(record.data() + 16) == -1)
        return false;
    *value = Le32(record.data() + kExtraValueAt);
    return true;
}

} // namespace

int DefaultPassFailProbeCount(const CGlobalOptions* options)
{
    if (options != nullptr && options->GetLastLoggerType() == 19)
        return options->GetDefaultProbeCount();
    return 8;
}

std::uint32_t PackCalibrationDateTime(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    // Only the low seven bits of the year are kept, so 2024 becomes 104 and the value repeats
    // after 128 years. Month, day, hour and minute follow from bits 16, 11, 6 and 0, and seconds
    // are dropped: 2024-03-05 14:07 packs to 0x06832B87.
    const auto year = static_cast<std::uint32_t>(local.tm_year + 1900) & 0x7F;
    return year << 20 | static_cast<std::uint32_t>(local.tm_mon + 1) << 16 |
           static_cast<std::uint32_t>(local.tm_mday) << 11 | static_cast<std::uint32_t>(local.tm_hour) << 6 |
           static_cast<std::uint32_t>(local.tm_min);
}

int WriteLoggerPassFailParameters(CCommsManager* manager, COvenPassFailParameters* parameters, int commit,
                                  const CGlobalOptions* options)
{
    if (manager == nullptr || parameters == nullptr || options == nullptr)
        return 0;
    // The replacement goes into the caller's own parameters, so it remains there after the call,
    // and it must be made before the block is built from them.
    if (parameters->m_nProbeCount < 1 || parameters->m_nProbeCount > CLoggerPassFailBlock::kMaxProbes)
        parameters->m_nProbeCount = DefaultPassFailProbeCount(options);
    CLoggerPassFailBlock block;
    parameters->ToLoggerBlock(block);
    // These header words are set after the conversion, so they hold whatever ToLoggerBlock put
    // there.
    block.SetI32(CLoggerPassFailBlock::offRecord, kPassFailRecord);
    block.SetU32(CLoggerPassFailBlock::offLayout, 2);
    block.SetU32(8, PackCalibrationDateTime(std::time(nullptr)));
    block.SetU32(12, 0x10000);
    block.SetU32(16, 0xFFFFFF00u);
    return manager->WriteCalibrationBlock(block.Data(), kPassFailSize, kPassFailRecord, 0, commit);
}

int ReadLoggerPassFailParameters(CCommsManager* manager, COvenPassFailParameters* parameters,
                                 const CGlobalOptions* options)
{
    if (parameters == nullptr)
        return 0;
    CLoggerPassFailBlock block;
    // The parameters are changed only once a whole block has been read and accepted.
    if (!ReadLoggerPassFailBlock(manager, &block, options))
        return 0;
    parameters->FromLoggerBlock(block);
    return 1;
}

int ReadLoggerPassFailBlock(CCommsManager* manager, CLoggerPassFailBlock* out, const CGlobalOptions* options)
{
    if (manager == nullptr || out == nullptr || options == nullptr)
        return 0;
    unsigned char header[kHeaderSize] = {};
    // A failed header read becomes version 0, which ends in the refusal below.
    if (!manager->ReadCalibrationHeader(header, kPassFailRecord, 0))
        std::memset(header, 0, sizeof header);
    const std::int32_t version = Le32(header + 4);
    int size = 0;
    // The version decides how many bytes are read and later loaded: 181 for version 1, 208 for
    // version 2.
    if (version == 1)
        size = kOldPassFailSize;
    else if (version == 2)
        size = kPassFailSize;
    else
        return 0;
    // Sized for the larger layout whichever version is read.
    std::vector<unsigned char> record(kPassFailSize, 0);
    int count = 0;
    if (!manager->ReadCalibrationBlock(record.data(), size, kPassFailRecord, 0, &count))
        return 0;
    // Loaded into a local block so that *out keeps its content on failure.
    CLoggerPassFailBlock block;
    if (!block.Load(record.data(), static_cast<std::size_t>(size)))
        return 0;
    block.NormaliseProbeCounts(DefaultPassFailProbeCount(options));
    *out = block;
    return 1;
}

int ReadLoggerDebugLog(CCommsManager* manager, CVekfile* run, int record)
{
    if (manager == nullptr || run == nullptr)
        return 0;
    std::vector<unsigned char> buffer(kDebugLogBuffer, 0);
    int count = 0;
    if (!manager->ReadCalibrationBlock(buffer.data(), 0, record, kHeaderSize, &count) || count <= 0)
        return 0;
    // At most 65536 - 20 = 65516 bytes are kept, which also holds the scan below inside the
    // buffer.
    int kept = std::min(count, kDebugLogBuffer - kHeaderSize);
    for (int i = 0; i + 1 < kept; ++i) {
        if (buffer[static_cast<size_t>(i)] == 0xFF && buffer[static_cast<size_t>(i) + 1] == 0xFF) {
            // The first 0xFF becomes a zero byte that is kept as the end of the log: 41 42 FF FF
            // is stored as 41 42 00. Without such a pair the bytes are added as read, with no zero
            // appended.
            buffer[static_cast<size_t>(i)] = 0;
            kept = i + 1;
            break;
        }
    }
    run->AddDebugLogBytes(buffer.data(), kept);
    return 1;
}

void ReadRunCalibrations(CCommsManager* manager, int position, std::vector<CCalCertInfo*>& list, int firmwareMajor,
                         int firmwareMinor)
{
    if (manager == nullptr)
        return;
    for (int slot = 0; slot < 2; ++slot) {
        // Position 2, slot 1 lies at 32 + 6528 * 2 + 3264 = 16352.
        const int offset = kRunSlotBase + kRunSlotStride * position + kRunSlotSize * slot;
        std::vector<unsigned char> bytes(kRunSlotSize, 0);
        int count = 0;
        // An unreadable or unused slot is skipped on its own, so the other slot can still give its
        // certificate.
        if (!manager->ReadCalibrationBlock(bytes.data(), kRunSlotSize, kCertificateRecord, offset, &count))
            continue;
        if (Le32(bytes.data()) != kCertificateRecord || Le32(bytes.data() + 16) == -1)
            continue;
        CalCertRecord certificate(kCertificateRecordSize, 0);
        // Bytes beyond the stated length stay zero from the buffer's construction.
        const int length = UsableLength(bytes.data(), kCertificateRecordSize);
        std::memcpy(certificate.data(), bytes.data(), static_cast<size_t>(length));
        // The value is reached in two steps: the run table gives an address for this position and
        // slot, and the record at that address holds the value. If either step fails, the
        // certificate is still converted, just without the patch.
        if (IsFirmware10(firmwareMajor, firmwareMinor) && Le32(bytes.data() + 4) == 1) {
            std::vector<unsigned char> table(kExtraValueRecordSize, 0);
            if (manager->ReadCalibrationBlock(table.data(), kExtraValueRecordSize, kRunTableRecord, 0, &count) &&
                Le32(table.data()) == kRunTableRecord && Le32(table.data() + 16) != -1) {
                const int kept = UsableLength(table.data(), kExtraValueRecordSize);
                std::fill(table.begin() + kept, table.end(), 0);
                // Ten 24-byte entries behind the 20-byte header fill the 260-byte table exactly,
                // so position 9 is the last that can be read.
                if (position >= 0 && position <= 9) {
                    const unsigned char* entry = table.data() + kHeaderSize + kRunTableEntrySize * position;
                    const std::int32_t base = Le32(entry);
                    const std::int32_t address = Le32(entry + 8 + 4 * slot);
                    if (base != -1 && address != -1) {
                        // The table holds addresses, while the block read takes an offset, so the
                        // upper half of the base is subtracted: base 0x00051234 and address
                        // 0x00050400 give 0x400.
                        const std::int32_t at = address - static_cast<std::int32_t>(static_cast<std::uint32_t>(base) &
                                                                                      0xFFFF0000u);
                        std::vector<unsigned char> extra(kExtraValueRecordSize, 0);
                        std::int32_t value = 0;
                        if (at >= 0 &&
                            manager->ReadCalibrationBlock(extra.data(), kExtraValueRecordSize, kRunTableRecord, at,
                                                          &count) &&
                            ExtraValueOf(extra, &value))
                            PutLe32(certificate.data() + kCertificateExtraAt, static_cast<std::uint32_t>(value));
                    }
                }
            }
        }
        // Once in the list the object belongs to the list's holder; one that could not be filled
        // is deleted here.
        auto* info = new CCalCertInfo;
        if (FillCalCertInfo(&certificate, info, nullptr))
            list.push_back(info);
        else
            delete info;
    }
}

int ReadLoggerCalibrations(CCommsManager* manager, int count, std::vector<CCalCertInfo*>& list, int loggerType,
                           int firmwareMajor, int firmwareMinor)
{
    if (manager == nullptr)
        return 0;
    // Records are gathered here first, so a failure at a later interface leaves the caller's list
    // as it was.
    std::vector<CalCertRecord> records;
    int expected = 1;
    bool failed = false;
    if (HasTransducerInterfaces(loggerType)) {
        expected = count;
        for (int ti = 0; ti < count; ++ti) {
            CalCertRecord record(kCertificateRecordSize, 0);
            if (!manager->GetVek21TITable(ti, record.data(), kCertificateRecordSize, kTITableCertificateArea)) {
                failed = true;
                break;
            }
            if (IsFirmware10(firmwareMajor, firmwareMinor) && Le32(record.data() + 4) == 1) {
                std::vector<unsigned char> extra(kExtraValueRecordSize, 0);
                // The result is not tested: a buffer still all zero has tag 0 rather than -5, so
                // ExtraValueOf rejects it.
                manager->GetVek21TITable(ti, extra.data(), kExtraValueRecordSize, kTITableExtraArea);
                std::int32_t value = 0;
                if (ExtraValueOf(extra, &value))
                    PutLe32(record.data() + kCertificateExtraAt, static_cast<std::uint32_t>(value));
            }
            records.push_back(std::move(record));
        }
    } else {
        CalCertRecord record(kCertificateRecordSize, 0);
        int read = 0;
        // A logger without the record answers with no bytes at all.
        if (manager->ReadCalibrationBlock(record.data(), kCertificateRecordSize, kCertificateRecord, 0, &read) &&
            read > 0)
            records.push_back(std::move(record));
        else
            failed = true;
    }
    // With interfaces and a count of 0 nothing is expected or read, and the call succeeds without
    // appending.
    if (failed || static_cast<int>(records.size()) != expected)
        return 0;
    std::vector<CCalCertInfo*> converted;
    BuildCalCertInfos(loggerType, records, converted);
    // Only the pointers are copied; the objects pass to the holder of the list.
    list.insert(list.end(), converted.begin(), converted.end());
    return 1;
}
