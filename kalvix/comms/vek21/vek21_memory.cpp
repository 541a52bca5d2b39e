// Raw access to a 21-series logger: its data memory (with a scan that skips
// erased sectors), numbered calibration blocks, the EEPROM of its radio
// module or of a receiver behind it, the radio settings and the clock.
#include "kalvix/comms/vek21/vek21_protocol.h"

#include "kalvix/comms/vek21/vek21_wire.h"
#include "kalvix/foundation/debug_trace.h"
#include "platform/win/clock.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr long kVek21MemoryChunk = 512;
constexpr long kVek21EepromBusy = 14;

std::string MemoryReadRequest(unsigned long address, long length)
{
    return Vek21HexText(address, 8) + Vek21DecimalText(length, 5);
}

struct SVek21SectorTable {
    long sectorSize = 0;
    long sectors = 0;
    long skipped = 0;
    double share = 0.0;
};

// The sector scan of a logger type; sectorSize 0 when it has none.
SVek21SectorTable MemorySectorTable(int loggerType, unsigned requested)
{
    SVek21SectorTable table;
    if (loggerType == 10 || (loggerType >= 15 && loggerType <= 20) || loggerType == 22) {
        table.sectorSize = 65536;
        table.sectors = 256;
        table.share = 0.30;
    } else if (loggerType == 25) {
        table.sectorSize = 2048;
        table.sectors = static_cast<long>(requested / 2048);
        table.skipped = 17;
        table.share = 0.40;
    }
    return table;
}

bool IsBusyRefusal(CVek21Response& response)
{
    return response.IsValid() && response.GetStatus() == 'N' && response.GetDataLength() > 0 &&
           Vek21ParseDecimal(response.GetData(), static_cast<int>(response.GetDataLength())) == kVek21EepromBusy;
}

}  // namespace

int CVek21Protocol::ReadVek21Memory(std::vector<unsigned char>* buffer, unsigned* size, unsigned start,
                                    int loggerType, IVek21Progress* progress)
{
    if (buffer == nullptr || size == nullptr)
        return 0;
    buffer->clear();
    // One read of up to asked bytes; the bytes delivered (1 to asked), or
    // -1 for a failed exchange or a reply that does not hold them.
    const auto readChunk = [&](unsigned long address, long asked, std::vector<unsigned char>& bytes) -> long {
        CVek21Response response;
        if (!ExchangeService("DUMP", 'R', MemoryReadRequest(address, asked), response))
            return -1;
        const long length = response.GetDataLength();
        if (length < 13)
            return -1;
        // The reply names the address asked for and a count in digits: any
        // other answer would pass for an empty memory and end the dump early.
        const std::string request = MemoryReadRequest(address, asked);
        const unsigned char* data = response.GetData();
        if (!std::equal(request.begin(), request.begin() + 8, data) ||
            !std::all_of(data + 8, data + 13, [](unsigned char c) { return c >= '0' && c <= '9'; }))
            return -1;
        const long delivered = Vek21ParseDecimal(response.GetData() + 8, 5);
        if (delivered < 0 || delivered > asked || 13 + delivered > length)
            return -1;
        bytes.assign(response.GetData() + 13, response.GetData() + 13 + delivered);
        return delivered;
    };

    SVek21SectorTable table = MemorySectorTable(loggerType, *size);
    std::vector<char> erased;
    const bool scanned = table.sectorSize > 0;
    int step = 0;
    const auto report = [&](double percent, long stepLimit) {
        step += 2;
        if (step > stepLimit) {
            step = 0;
            if (progress != nullptr)
                progress->Report(1, percent, 0, 0);
        }
    };
    if (scanned) {
        if (progress != nullptr)
            progress->Report(3, 0.0, 1, 0);
        erased.assign(static_cast<size_t>(table.sectors), 0);
        const long sectors = table.sectors;
        for (long j = table.skipped; j < sectors; ++j) {
            std::vector<unsigned char> probe;
            const long delivered =
                readChunk(start + static_cast<unsigned long>(j) * static_cast<unsigned long>(table.sectorSize), 8, probe);
            if (delivered <= 0) {
                // The memory ends here.
                table.sectors = j;
                erased.resize(static_cast<size_t>(j));
                if (j > 0)
                    erased[static_cast<size_t>(j - 1)] = 0;
                break;
            }
            erased[static_cast<size_t>(j)] =
                std::all_of(probe.begin(), probe.end(), [](unsigned char b) { return b == 0xFF; }) ? 1 : 0;
            report((j + 1.0) / sectors * 100.0 * table.share, sectors / 100 - 1);
        }
        *size = static_cast<unsigned>(table.sectors * table.sectorSize);
        if (progress != nullptr)
            progress->Report(3, table.share * 100.0, 0, 1);
    }
    if (*size == 0)
        return 1;

    std::vector<unsigned char> bytes;
    const long first = readChunk(start, std::min<long>(static_cast<long>(*size), kVek21MemoryChunk), bytes);
    if (first < 0) {
        DebugTrace("CVek21Protocol::ReadVek21Memory() Failed to read packet\n");
        return 0;
    }
    if (first == 0) {
        *size = 0;
        return 1;
    }
    std::vector<unsigned char> memory(*size);
    std::memcpy(memory.data(), bytes.data(), static_cast<size_t>(first));
    unsigned long address = start + static_cast<unsigned long>(first);
    unsigned long position = static_cast<unsigned long>(first);
    unsigned long remaining = *size - position;
    const double share = scanned ? table.share : 0.0;
    const double chunks = std::max(1.0, *size / 512.0);
    long done = 1;
    step = 0;
    while (remaining > 0) {
        const long chunk = static_cast<long>(std::min<unsigned long>(remaining, kVek21MemoryChunk));
        long handled = 0;
        const unsigned long sector = scanned ? position / static_cast<unsigned long>(table.sectorSize) : 0;
        if (scanned && sector < erased.size() && erased[sector]) {
            std::memset(memory.data() + position, 0xFF, static_cast<size_t>(chunk));
            handled = chunk;
        } else {
            handled = readChunk(address, chunk, bytes);
            // No bytes for a request would ask for the same address for ever.
            if (handled <= 0) {
                DebugTrace("CVek21Protocol::ReadVek21Memory() Failed to read packet when reading memory.\n");
                return 0;
            }
            std::memcpy(memory.data() + position, bytes.data(), static_cast<size_t>(handled));
        }
        address += static_cast<unsigned long>(handled);
        position += static_cast<unsigned long>(handled);
        remaining -= static_cast<unsigned long>(handled);
        ++done;
        report(share * 100.0 + (1.0 - share) * (done / chunks) * 100.0, static_cast<long>(*size / 51200) - 1);
    }
    *buffer = std::move(memory);
    return 1;
}

int CVek21Protocol::ReadCalibrationBlock(unsigned char* buffer, int size, int block, int startOffset, int* count)
{
    if (buffer == nullptr || block >= 1000 || startOffset < 0 || startOffset > 65536 || size < 0)
        return 0;
    const bool toTheEnd = size == 0;
    if (toTheEnd)
        size = 65536 - startOffset;
    std::memset(buffer, 0, static_cast<size_t>(size));
    int copied = 0;
    int position = 0;
    int offset = startOffset;
    int remaining = size;
    int result = 1;
    while (remaining > 0) {
        const int chunk = std::min(remaining, 512);
        CVek21Response response;
        int error = 0;
        if (!CalibrationTransfer(block, offset, chunk, response, &error)) {
            if (response.IsValid() && response.GetStatus() == 'N')
                result = response.GetDataLength() > 0 &&
                                 Vek21ParseDecimal(response.GetData(), static_cast<int>(response.GetDataLength())) == 128
                             ? 1
                             : 0;
            else
                result = 0;
            break;
        }
        const long length = response.GetDataLength();
        const long n = length >= 11 ? Vek21ParseDecimal(response.GetData() + 8, 3) : 0;
        const unsigned char* data = response.GetData() + 11;
        if (toTheEnd && n > 1 && 11 + n <= length && data[0] == 0xFF && data[1] == 0xFF)
            break;
        if (length < 11 || n <= 0 || n > chunk || 11 + n > length) {
            // Nothing usable: the chunk stays zero.
            offset += chunk;
            position += chunk;
            remaining -= chunk;
            continue;
        }
        std::memcpy(buffer + position, data, static_cast<size_t>(n));
        copied += static_cast<int>(n);
        if (n == chunk && remaining > 512) {
            offset += chunk;
            position += chunk;
            remaining -= chunk;
            continue;
        }
        break;
    }
    if (count != nullptr)
        *count = copied;
    return result;
}

int CVek21Protocol::ReadRax21EEPROMSingleByte(unsigned char address, unsigned char* value, unsigned char bank)
{
    if (value == nullptr)
        return 0;
    *value = 255;
    const bool module = bank == 255;
    std::string data;
    if (!module)
        data += static_cast<char>(bank | 0x80);
    data += static_cast<char>(address);
    const long valueAt = module ? 1 : 2;
    int attempts = 0;
    int result = 0;
    while (attempts < 8) {
        ++attempts;
        CVek21Response response;
        if (ExchangeService(module ? "RAEE" : "RXEE", 'R', data, response, nullptr, 0)) {
            if (response.GetDataLength() > valueAt) {
                *value = response.GetData()[valueAt];
                result = 1;
            }
            break;
        }
        if (!IsBusyRefusal(response)) {
            DebugTrace("CVek21Protocol::ReadRax21EEPROMSingleByte() failed but not retrying.\n");
            break;
        }
        Sleep(100);
    }
    if (module && attempts > 1) {
        if (result)
            DebugTrace("CVek21Protocol::ReadRax21EEPROMSingleByte() tried %d times\n", attempts);
        else
            DebugTrace("CVek21Protocol::ReadRax21EEPROMSingleByte() tried %d times and still failed\n", attempts);
    }
    return result;
}

int CVek21Protocol::WriteRax21EEPROMSingleByte(unsigned char address, unsigned char value, unsigned char bank)
{
    const bool module = bank == 255;
    std::string data;
    if (!module)
        data += static_cast<char>(bank | 0x80);
    data += static_cast<char>(address);
    data += static_cast<char>(value);
    const long echoAt = module ? 1 : 2;
    for (int attempt = 0; attempt < 5; ++attempt) {
        CVek21Response response;
        if (ExchangeService(module ? "RAEE" : "RXEE", 'W', data, response, nullptr, 0))
            return response.GetDataLength() > echoAt && response.GetData()[echoAt] == value ? 1 : 0;
        if (!IsBusyRefusal(response)) {
            DebugTrace("CVek21Protocol::WriteRax21EEPROMSingleByte() failed but not retrying.\n");
            return 0;
        }
        Sleep(100);
    }
    return 0;
}

int CVek21Protocol::ReadRax21EEPROMByteVerified(unsigned char address, unsigned char* value, unsigned char bank,
                                                int pauseMs)
{
    if (value == nullptr)
        return 0;
    unsigned char first = 0;
    unsigned char second = 0;
    unsigned char third = 0;
    const int firstRead = ReadRax21EEPROMSingleByte(address, &first, bank);
    Sleep(static_cast<DWORD>(std::max(pauseMs, 0)));
    const int secondRead = ReadRax21EEPROMSingleByte(address, &second, bank);
    *value = 0;
    if (firstRead && secondRead && first == second) {
        *value = first;
        return 1;
    }
    if (!firstRead && !secondRead)
        return 0;
    Sleep(static_cast<DWORD>(std::max(pauseMs, 0)));
    if (!ReadRax21EEPROMSingleByte(address, &third, bank))
        return 0;
    if ((firstRead && third == first) || (secondRead && third == second)) {
        *value = third;
        return 1;
    }
    return 0;
}

int CVek21Protocol::ReadRax21EEPROMBlock(unsigned char start, unsigned char* buffer, int count, unsigned char bank,
                                         int pauseMs)
{
    if (buffer == nullptr || count < 0 || start + count > 256)
        return 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            Sleep(static_cast<DWORD>(std::max(pauseMs, 0)));
        if (!ReadRax21EEPROMByteVerified(static_cast<unsigned char>(start + i), buffer + i, bank, pauseMs))
            return 0;
    }
    return 1;
}

int CVek21Protocol::WriteRax21EEPROMBlock(unsigned char start, const unsigned char* buffer, int count,
                                          unsigned char bank, int pauseMs)
{
    if (buffer == nullptr || count < 0 || start + count > 256)
        return 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            Sleep(static_cast<DWORD>(std::max(pauseMs, 0)));
        if (!WriteRax21EEPROMSingleByte(static_cast<unsigned char>(start + i), buffer[i], bank))
            return 0;
    }
    return 1;
}

int CVek21Protocol::SetRax21Channel(int channel, int secondSetting)
{
    std::string data;
    data += static_cast<char>(channel % 10);
    data += static_cast<char>(secondSetting);
    CVek21Response response;
    const int acknowledged = ExchangeService("RACH", 'W', data, response);
    const int taken = acknowledged && response.GetDataLength() > 0 ? response.GetData()[0] : -1;
    DebugTrace("Rax21 Write Channel (reqd=%d, resp=%d)\n", channel % 10, taken);
    return acknowledged && response.GetDataLength() >= 3 ? 1 : 0;
}

int CVek21Protocol::SetRax21Interval(int interval, int mode)
{
    CVek21Response response;
    return ExchangeService("RAIL", 'W', Vek21DecimalText(interval, 2) + Vek21DecimalText(mode, 1), response);
}

CObject* CVek21Protocol::WriteRax21Channel(int channel, int secondSetting)
{
    return SetRax21Channel(channel, secondSetting) ? this : nullptr;
}

CObject* CVek21Protocol::WriteRax21Settings(int interval, int mode)
{
    return SetRax21Interval(interval, mode) ? this : nullptr;
}

int CVek21Protocol::SetReceiverConfiguration(int channel, int thirdSetting, int receiverNumber,
                                             std::vector<CRadioReceiver>* receivers)
{
    if (channel >= 40)
        return 0;
    const auto configure = [&](int number) {
        std::string data;
        data += static_cast<char>(number);
        data += static_cast<char>(channel);
        data += static_cast<char>(thirdSetting);
        CVek21Response response;
        return ExchangeService("RXCF", 'W', data, response) && response.GetDataLength() >= 4 ? 1 : 0;
    };
    if (receiverNumber != 0)
        return configure(receiverNumber);
    if (receivers == nullptr)
        return 1;
    for (CRadioReceiver& receiver : *receivers) {
        if (!configure(receiver.m_byIndex))
            return 0;
        receiver.SetBand(static_cast<unsigned char>(channel));
        Sleep(50);
    }
    return 1;
}

std::string CVek21Protocol::FormatClockPayload(std::time_t time)
{
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr)
        return std::string();
    return Vek21DecimalText(local.tm_year + 1900, 4) + Vek21DecimalText(local.tm_mon + 1, 2) +
           Vek21DecimalText(local.tm_mday, 2) + Vek21DecimalText(local.tm_hour, 2) + Vek21DecimalText(local.tm_min, 2) +
           Vek21DecimalText(local.tm_sec, 2);
}

int CVek21Protocol::WriteRealTimeClock()
{
    DebugTrace("CVek21Protocol::WriteRealTimeClock - Writing the Logger's Real Time Clock with current time.\n");
    const std::string payload = FormatClockPayload(std::time(nullptr));
    if (payload.size() != 14)
        return 0;
    CVek21Response response;
    return ExchangeService("CLOC", 'W', payload, response);
}
