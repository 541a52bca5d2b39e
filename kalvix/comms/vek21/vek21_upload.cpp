// What service and set-up write into a 21-series logger: TI tables, the
// configuration table, the details record, the mode, the test sheet,
// firmware images and calibration data.
#include "kalvix/comms/vek21/vek21_protocol.h"

#include "kalvix/comms/vek21/vek21_wire.h"
#include "kalvix/foundation/debug_trace.h"
#include "kalvix/logger/logger_types.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>

namespace {

constexpr long kVek21UploadChunk = 512;
constexpr unsigned long kVek21ProgramSpan = 0x80000;
constexpr long kVek21ProgramBlocks = 1024;
constexpr size_t kVek21ElfHeaderSize = 52;
constexpr unsigned kVek21ProgramHeaderSize = 32;
constexpr int kVek21TestSheetPageData = 500;

std::uint32_t UploadLe32(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void UploadPutLe32(std::string& target, size_t at, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        target[at + static_cast<size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

void UploadPutText(std::string& target, size_t at, const char* text)
{
    std::memcpy(target.data() + at, text, SVek21TestSheet::kTextSize);
}

std::string UploadString(const unsigned char* bytes, size_t count)
{
    return std::string(reinterpret_cast<const char*>(bytes), count);
}

// The first number in text at or after from: decimal, or hexadecimal after
// "0x"; where it ends goes to end. False when there is none.
bool ParseInfoNumber(const std::string& text, size_t from, bool hex, long long* value, size_t* end)
{
    size_t at = from;
    if (hex) {
        at = text.find("0x", from);
        if (at == std::string::npos)
            return false;
        at += 2;
    }
    size_t i = at;
    long long result = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            break;
        result = std::min<long long>(result * (hex ? 16 : 10) + digit, 0xFFFFFFFFLL);
    }
    if (i == at)
        return false;
    *value = result;
    *end = i;
    return true;
}

// Size (decimal after the label) and address (hexadecimal after the next
// "0x") of one memory in the information line; false when the label or a
// number is missing.
bool ParseInfoMemory(const std::string& line, const char* label, long long cap, std::int32_t* size,
                     std::int32_t* address)
{
    const size_t at = line.find(label);
    if (at == std::string::npos)
        return false;
    long long number = 0;
    size_t end = 0;
    if (!ParseInfoNumber(line, at + std::strlen(label), false, &number, &end))
        return false;
    *size = static_cast<std::int32_t>(std::min(number, cap));
    if (!ParseInfoNumber(line, end, true, &number, &end))
        return false;
    *address = static_cast<std::int32_t>(static_cast<std::uint32_t>(number));
    return true;
}

}  // namespace

int CVek21Protocol::QueryTI(int ti, unsigned char buffer[212])
{
    if (buffer == nullptr)
        return 0;
    std::memset(buffer, 0, 212);
    CVek21Response response;
    if (!ExchangeService("TRIF", 'A', "01" + Vek21DecimalText(static_cast<unsigned long>(ti), 2), response) ||
        response.GetDataLength() <= 0)
        return 0;
    std::memcpy(buffer, response.GetData(), static_cast<size_t>(std::min<long>(response.GetDataLength(), 212)));
    return 1;
}

int CVek21Protocol::SelectTI(int ti)
{
    CVek21Response response;
    return ExchangeService("TRIF", 'A', "02" + Vek21DecimalText(static_cast<unsigned long>(ti), 2), response);
}

int CVek21Protocol::SetVek21TITable(int ti, const unsigned char* table, int length, int area)
{
    DebugTrace("CVek21Protocol::SetVek21TITable - called to Set the TI config\n");
    if (table == nullptr || length < 0 || length > 65536)
        return 0;
    if (area == 0 && length >= 8 && static_cast<std::int32_t>(UploadLe32(table + 4)) > 1)
        return 0;
    if (!SelectTI(ti)) {
        DebugTrace("CVek21Protocol::SetVek21TITable() Selecting the TI failed.\n");
        return 0;
    }
    DebugTrace("CVek21Protocol::SetVek21TITable - Setting Vek21TI table.\n");
    for (long offset = 0; offset < length; offset += kVek21UploadChunk) {
        const long chunk = std::min<long>(length - offset, kVek21UploadChunk);
        const unsigned long address = (static_cast<unsigned long>(area & 0xFFFF) << 16) + static_cast<unsigned long>(offset);
        CVek21Response response;
        if (!ExchangeService("TRIF", 'W',
                             Vek21HexText(address, 8) + Vek21DecimalText(static_cast<unsigned long>(chunk), 5) +
                                 UploadString(table + offset, static_cast<size_t>(chunk)),
                             response)) {
            DebugTrace("CVek21Protocol::SetVek21TITable() Failed to write packet when setting TI table.\n");
            return 0;
        }
    }
    return 1;
}

int CVek21Protocol::SetVek21ConfigTable(const unsigned char* table)
{
    DebugTrace("CVek21Protocol::SetVek21ConfigTable - Setting Vek21 logger config table.\n");
    if (table == nullptr || static_cast<std::int32_t>(UploadLe32(table + 4)) > 2)
        return 0;
    CVek21Response response;
    return ExchangeService("CONF", 'W', UploadString(table, 244), response);
}

int CVek21Protocol::SetLoggerDetails(const SVek21LoggerDetails& details)
{
    std::string payload = Vek21DecimalText(details.m_loggerType, 5) + Vek21DecimalText(details.m_serialNumber, 6) +
                          Vek21HexText(details.m_capabilities, 4) + Vek21DecimalText(details.m_moduleCount, 1) +
                          Vek21DecimalText(details.m_minimumSamplePeriod, 3);
    for (const SVek21LoggerDetails::Module& module : details.m_modules)
        payload += Vek21DecimalText(module.type, 3);
    for (const SVek21LoggerDetails::Module& module : details.m_modules)
        payload += Vek21DecimalText(module.channels, 2);
    payload += Vek21HexText(details.m_peripheral, 2) + Vek21DecimalText(details.m_maximumWorkingTemperature, 5);
    CVek21Response response;
    return ExchangeService("LDET", 'W', payload, response);
}

int CVek21Protocol::SetLoggerMode(const unsigned char* mode)
{
    if (mode == nullptr)
        return 0;
    CVek21Response response;
    return ExchangeService("MODE", 'W', UploadString(mode, 3), response);
}

int CVek21Protocol::WriteTestSheet(const SVek21TestSheet& sheet)
{
    std::string page(309, '\0');
    page.replace(0, 3, "000");
    UploadPutText(page, 3, sheet.m_firstText + 4);
    UploadPutLe32(page, 19, sheet.m_firstValue);
    UploadPutText(page, 23, sheet.m_secondText);
    UploadPutLe32(page, 39, sheet.m_secondValue);
    UploadPutText(page, 43, sheet.m_thirdText);
    UploadPutLe32(page, 59, sheet.m_thirdValue);
    UploadPutText(page, 63, sheet.m_longText + 20);
    UploadPutLe32(page, 79, sheet.m_longValue);
    UploadPutText(page, 83, sheet.m_fifthText);
    UploadPutLe32(page, 99, sheet.m_fifthValue);
    std::memcpy(page.data() + 103, sheet.m_comment, sizeof sheet.m_comment);
    page[203] = static_cast<char>(sheet.m_flag);
    for (int i = 0; i < SVek21TestSheet::kLaterFields; ++i) {
        UploadPutText(page, static_cast<size_t>(209 + 20 * i), sheet.m_laterTexts[i]);
        UploadPutLe32(page, static_cast<size_t>(225 + 20 * i), sheet.m_laterValues[i]);
    }
    m_bDoubleNextTimeout = 1;
    CVek21Response response;
    if (!ExchangeService("TSHT", 'W', page, response))
        return 0;
    size_t sent = 0;
    for (unsigned long number = 1; sent < sheet.m_data.size(); ++number) {
        const size_t chunk = std::min<size_t>(sheet.m_data.size() - sent, kVek21TestSheetPageData);
        CVek21Response pageResponse;
        if (!ExchangeService("TSHT", 'W', Vek21DecimalText(number, 3) + UploadString(sheet.m_data.data() + sent, chunk),
                             pageResponse))
            return 0;
        sent += chunk;
    }
    return 1;
}

int CVek21Protocol::QueryInfo(const std::string& topic, SINFOCmdValues* values)
{
    if (values == nullptr || (topic != "MEM" && topic != "FLASH" && topic != "BT"))
        return 0;
    CVek21Response response;
    if (!ExchangeService("INFO", 'R', topic + std::string(2, '\0'), response) || response.GetDataLength() <= 0)
        return 0;
    std::string line = UploadString(response.GetData(), static_cast<size_t>(response.GetDataLength()));
    line = line.substr(0, line.find('\n'));
    const char* label = topic == "MEM" ? "MEM Prog: " : topic == "FLASH" ? "FLASH IO: " : "BT Mod: ";
    if (line.find(label) == std::string::npos)
        return 0;
    DebugTrace("CVek21Protocol INFO Command Return=%s\r\n", line.c_str());
    if (topic == "BT") {
        values->m_bluetoothModule = line;
        return 1;
    }
    if (topic == "FLASH") {
        if (!ParseInfoMemory(line, label, 0xA00000, &values->m_flashSize, &values->m_flashAddress))
            return 0;
        DebugTrace("FlashSize=%d\r\n", values->m_flashSize);
        DebugTrace("MemProgramAddress=%d\r\n", values->m_flashAddress);
        return 1;
    }
    const bool program = ParseInfoMemory(line, label, 0x100000, &values->m_programMemorySize, &values->m_programAddress);
    if (program) {
        DebugTrace("MemProgSize=%d\r\n", values->m_programMemorySize);
        DebugTrace("MemProgramAddress=%d\r\n", values->m_programAddress);
    }
    if (!ParseInfoMemory(line, "RAM: ", 0x20000, &values->m_ramSize, &values->m_ramAddress))
        return 0;
    DebugTrace("RamSize=%d\r\n", values->m_ramSize);
    DebugTrace("RamAddress=%d\r\n", values->m_ramAddress);
    return 1;
}

int CVek21Protocol::ProgramFirmware(const unsigned char* image, size_t imageSize, IVek21Progress* progress,
                                    int loggerType, double firmwareVersion)
{
    if (image == nullptr || imageSize < kVek21ElfHeaderSize)
        return 0;
    // The program header table must lie inside the image, and so must every
    // loadable segment: the image is checked before anything is erased.
    const unsigned long tableOffset = UploadLe32(image + 28);
    const unsigned entrySize = Vek21Read16(image + 42, 0);
    const unsigned entries = Vek21Read16(image + 44, 0);
    if (entries > 0 && (entrySize < kVek21ProgramHeaderSize || tableOffset > imageSize ||
                        static_cast<unsigned long long>(entrySize) * entries > imageSize - tableOffset))
        return 0;
    struct Segment {
        unsigned long offset;
        unsigned long address;
        unsigned long size;
    };
    std::vector<Segment> segments;
    for (unsigned i = 0; i < entries; ++i) {
        const unsigned char* entry = image + tableOffset + static_cast<size_t>(i) * entrySize;
        if (UploadLe32(entry) != 1)
            continue;
        const Segment segment{UploadLe32(entry + 4), UploadLe32(entry + 12), UploadLe32(entry + 16)};
        if (segment.offset > imageSize || segment.size > imageSize - segment.offset)
            return 0;
        segments.push_back(segment);
    }
    if (!WriteRealTimeClock())
        return 0;

    unsigned long lowest = 0xC8000000UL;
    SINFOCmdValues information;
    if (QueryInfo("MEM", &information))
        lowest = static_cast<std::uint32_t>(information.m_programAddress);
    else if ((loggerType >= 23 && loggerType <= 26) || IsFirmwareAtLeast6(loggerType, firmwareVersion))
        lowest = 0;

    CVek21Response erase;
    if (!ExchangeService("PROG", 'A', "E", erase))
        return 0;

    std::map<long, std::unique_ptr<std::array<unsigned char, kVek21UploadChunk>>> blocks;
    for (const Segment& segment : segments) {
        long block = 0;
        long offset = 0;
        SplitProgramAddress(segment.address, &block, &offset, lowest);
        if (block < 0)
            continue;
        unsigned long copied = 0;
        // A segment that runs past the last block is cut there.
        while (copied < segment.size && block < kVek21ProgramBlocks) {
            auto& target = blocks[block];
            if (!target) {
                target = std::make_unique<std::array<unsigned char, kVek21UploadChunk>>();
                target->fill(0xFF);
            }
            const unsigned long take = std::min<unsigned long>(segment.size - copied,
                                                               static_cast<unsigned long>(kVek21UploadChunk - offset));
            std::memcpy(target->data() + offset, image + segment.offset + copied, take);
            copied += take;
            offset = 0;
            ++block;
        }
    }

    const std::int64_t startTime = std::time(nullptr);
    if (progress != nullptr)
        progress->Report(6, static_cast<double>(blocks.size()), startTime, 0);
    long sent = 0;
    bool failed = false;
    bool stopped = false;
    for (auto& [number, bytes] : blocks) {
        if (progress != nullptr && progress->IsStopRequested()) {
            stopped = true;
            break;
        }
        bool written = false;
        for (int attempt = 0; attempt < 3 && !written; ++attempt) {
            CVek21Response response;
            written = ExchangeService("PROG", 'W',
                                      Vek21DecimalText(static_cast<unsigned long>(number), 4) +
                                          UploadString(bytes->data(), bytes->size()),
                                      response) != 0;
            if (!written)
                DebugTrace("Programming block failed.\r\n");
        }
        bytes.reset();
        if (!written) {
            failed = true;
            break;
        }
        ++sent;
        if (progress != nullptr)
            progress->Report(3, static_cast<double>(sent), startTime, 0);
    }
    if (failed || stopped) {
        DebugTrace(stopped ? "Not sending programming command as the upload was stopped.\r\n"
                           : "Not sending programming command as upload failed!\r\n");
        return 0;
    }
    CVek21Response program;
    return ExchangeService("PROG", 'A', "P", program);
}

int CVek21Protocol::WriteCalibrationChunks(const unsigned char* data, unsigned size, int table, int offset,
                                           IVek21Progress* progress)
{
    const std::int64_t startTime = std::time(nullptr);
    unsigned position = 0;
    long chunks = 0;
    int result = 1;
    while (position < size) {
        const unsigned length = std::min<unsigned>(size - position, kVek21UploadChunk);
        CVek21Response response;
        const int acknowledged =
            ExchangeService("CALI", 'W',
                            Vek21DecimalText(static_cast<unsigned long>(table), 3) +
                                Vek21DecimalText(static_cast<unsigned long>(offset) + position, 5) +
                                Vek21DecimalText(length, 3) + UploadString(data + position, length),
                            response);
        ++chunks;
        if (progress != nullptr)
            progress->Report(3, static_cast<double>(chunks), startTime, 0);
        if (!acknowledged) {
            result = 0;
            break;
        }
        position += length;
    }
    return result;
}

int CVek21Protocol::WriteCalibration(const unsigned char* data, unsigned size, int table, IVek21Progress* progress)
{
    if (data == nullptr || size == 0 || !WriteRealTimeClock())
        return 0;
    if (progress != nullptr)
        progress->Report(6, static_cast<double>(size / kVek21UploadChunk), std::time(nullptr), 0);
    m_bDoubleNextTimeout = 1;
    if (!WriteCalibrationChunks(data, size, table, 0, progress))
        return 0;
    CVek21Response response;
    return ExchangeService("CALI", 'W', Vek21DecimalText(static_cast<unsigned long>(table), 3) + "99999000", response);
}

int CVek21Protocol::UploadCalibration(const unsigned char* data, unsigned size, int table, int startOffset,
                                      int sendEndMarker)
{
    if (data == nullptr || size == 0 || !WriteRealTimeClock())
        return 0;
    if (!WriteCalibrationChunks(data, size, table, startOffset, nullptr))
        return 0;
    if (!sendEndMarker)
        return 1;
    CVek21Response response;
    return ExchangeService("CALI", 'W', Vek21DecimalText(static_cast<unsigned long>(table), 3) + "99999000", response);
}
