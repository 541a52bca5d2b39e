// The logger service commands: details, configuration table, clock, flash
// commands, the logger's files, calibration, the debug table and the
// command-line mode.
#include "kalvixcomms/comms_manager.h"

#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvix/comms/vek21/vek21_packet.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/comms/vek21/vek21_wire.h"
#include "kalvixcomms/wire_fields.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace kalvixcomms {

namespace {

const unsigned char* Bytes(const std::string& text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

long ReadDecimal(const char* data, int at, int width)
{
    return Vek21ParseDecimal(reinterpret_cast<const unsigned char*>(data) + at, width);
}

long ReadHex(const char* data, int at, int width)
{
    return Vek21ParseHex(reinterpret_cast<const unsigned char*>(data) + at, width);
}

bool Accepted(CVek21Response& answer)
{
    return answer.GetStatus() == 'A';
}

std::string FileCommand(char operation, const char* mode, const CString& name)
{
    std::string data(1, operation);
    data += mode;
    data += name.GetString();
    data.push_back('\0');
    return data;
}

constexpr int kTableNumber = 23;
constexpr int kTableStart = 20;
constexpr int kTableSpan = 65516;
constexpr int kTableBuffer = 65536;
constexpr int kEndOfData = 128;

}  // namespace

int SLoggerDetails::ProbeCount() const
{
    int count = 0;
    for (int i = 0; i < std::min(boardCount, 4); ++i)
        if (boards[i].type != 0 && boards[i].type != 0x7F)
            count += boards[i].probeCount;
    return count;
}

BOOL CCommsManager::Exchange(const char* name, char kind, const std::string& data, CVek21Response& answer,
                             BOOL retry, int* error)
{
    if (!IsConnected())
        return FALSE;
    CVek21Command command(name, static_cast<unsigned char>(kind), static_cast<long>(data.size()), Bytes(data));
    int ignored = 0;
    return ExchangePackets(command, answer, error != nullptr ? *error : ignored, retry);
}

// ------------------------------------------------------------ the details

BOOL CCommsManager::ParseLoggerDetails(char* data, SLoggerDetails* details)
{
    if (data == nullptr || details == nullptr)
        return FALSE;
    SLoggerDetails& d = *details;
    d.type = static_cast<int>(ReadDecimal(data, 0, 5));
    d.serialNumber = static_cast<int>(ReadDecimal(data, 5, 6));
    d.versionMajor = static_cast<std::uint8_t>(ReadDecimal(data, 11, 2));
    d.versionMinor = static_cast<std::uint8_t>(ReadDecimal(data, 14, 2));
    d.firmwareMajor = static_cast<std::uint8_t>(ReadDecimal(data, 16, 2));
    d.firmwareMinor = static_cast<std::uint8_t>(ReadDecimal(data, 19, 2));
    for (int k = 0; k < 5; ++k) {
        char* pair = data + 21 + 5 * k;
        std::uint8_t flag = 1;
        if (pair[0] & 0x40) {
            pair[0] = static_cast<char>(pair[0] & ~0x40);
            flag = 2;
        } else if (pair[1] & 0x40) {
            pair[1] = static_cast<char>(pair[1] & ~0x40);
            flag = 0;
        }
        d.componentFlags[k] = flag;
        d.componentVersions[k][0] = static_cast<std::uint8_t>(ReadDecimal(pair, 0, 2));
        d.componentVersions[k][1] = static_cast<std::uint8_t>(ReadDecimal(pair, 3, 2));
    }
    d.options = static_cast<std::uint16_t>(ReadHex(data, 46, 4));
    d.boardCount = static_cast<int>(ReadDecimal(data, 50, 1));
    d.memoryFigure = static_cast<int>(ReadDecimal(data, 51, 3));
    for (int i = 0; i < 4; ++i) {
        d.boards[i].type = static_cast<std::uint8_t>(ReadDecimal(data, 54 + 3 * i, 3));
        d.boards[i].probeCount = static_cast<std::uint8_t>(ReadDecimal(data, 66 + 2 * i, 2));
    }
    d.optionByte = static_cast<std::uint8_t>(ReadHex(data, 74, 2));
    d.maxInternalTemperature = static_cast<std::uint16_t>(ReadDecimal(data, 76, 5));
    std::memcpy(d.startMode, data + 81, 2);
    std::memcpy(d.loggerMode, data + 83, 2);
    d.statusDigit = static_cast<int>(ReadHex(data, 85, 1));
    d.statusWord = static_cast<std::uint16_t>(ReadHex(data, 86, 4));
    d.flagDigit = static_cast<int>(ReadDecimal(data, 90, 1));
    d.memorySize = static_cast<int>(ReadDecimal(data, 91, 7));
    d.modeFlag = static_cast<int>(ReadDecimal(data, 98, 1));
    return TRUE;
}

BOOL CCommsManager::GetLoggerDetails(SLoggerDetails* details)
{
    CVek21Response answer;
    if (details != nullptr && Exchange("LDET", 'R', std::string(), answer, TRUE) && answer.IsValid() &&
        Accepted(answer) && answer.GetDataLength() == kDetailsLength) {
        std::string data(reinterpret_cast<const char*>(answer.GetData()), kDetailsLength);
        data.push_back('\0');
        return ParseLoggerDetails(data.data(), details);
    }
    m_lastError = kDetailsNotRead;
    return FALSE;
}

BOOL CCommsManager::SetLoggerDetails(const SLoggerDetails* details)
{
    if (details == nullptr)
        return FALSE;
    const SLoggerDetails& d = *details;
    std::string data = DecimalField(d.type, 5) + DecimalField(d.serialNumber, 6) + HexField(d.options, 4) +
                       DecimalField(d.boardCount, 1) + DecimalField(d.memoryFigure, 3);
    for (const SLoggerBoard& board : d.boards)
        data += DecimalField(board.type, 3);
    for (const SLoggerBoard& board : d.boards)
        data += DecimalField(board.probeCount, 2);
    data += HexField(d.optionByte, 2) + DecimalField(d.maxInternalTemperature, 5);
    CVek21Response answer;
    return Exchange("LDET", 'W', data, answer, TRUE) && Accepted(answer) ? TRUE : FALSE;
}

BOOL CCommsManager::GetVek21ConfigTable(std::uint8_t table[kConfigTableSize])
{
    std::memset(table, 0, kConfigTableSize);
    CVek21Response answer;
    if (!Exchange("CONF", 'R', std::string(), answer, TRUE) || !Accepted(answer))
        return FALSE;
    // Only what the answer holds: a short answer leaves the rest cleared.
    const long held = answer.GetData() != nullptr ? std::max(answer.GetDataLength(), 0L) : 0;
    std::memcpy(table, answer.GetData(), static_cast<size_t>(std::min<long>(held, kConfigTableSize)));
    return TRUE;
}

BOOL CCommsManager::SetVek21ConfigTable(const std::uint8_t table[kConfigTableSize])
{
    std::uint32_t kind = 0;
    std::memcpy(&kind, table + 4, 4);
    if (kind > 2)
        return FALSE;
    CVek21Response answer;
    const std::string data(reinterpret_cast<const char*>(table), kConfigTableSize);
    return Exchange("CONF", 'W', data, answer, TRUE) && Accepted(answer) ? TRUE : FALSE;
}

BOOL CCommsManager::WriteRealTimeClock()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string data = DecimalField(local.tm_year + 1900, 4) + DecimalField(local.tm_mon + 1, 2) +
                             DecimalField(local.tm_mday, 2) + DecimalField(local.tm_hour, 2) + DecimalField(local.tm_min, 2) +
                             DecimalField(local.tm_sec, 2);
    CVek21Response answer;
    return Exchange("CLOC", 'W', data, answer, TRUE) && Accepted(answer) ? TRUE : FALSE;
}

BOOL CCommsManager::SendFlashCommands()
{
    CVek21Response answer;
    if (!Exchange("FLSH", 'A', HexField(0xAA, 2) + "00", answer, TRUE) || !Accepted(answer))
        return FALSE;
    CVek21Response second;
    return Exchange("FLSH", 'A', HexField(0xAA, 2) + "76", second, TRUE) && Accepted(second) ? TRUE : FALSE;
}

// ------------------------------------------------------------------ files

BOOL CCommsManager::OpenFile(const CString& name)
{
    CVek21Response answer;
    return Exchange("FILE", 'A', FileCommand('O', "01", name), answer, TRUE) && Accepted(answer) ? TRUE : FALSE;
}

BOOL CCommsManager::CloseFile(const CString& name)
{
    CVek21Response answer;
    return Exchange("FILE", 'A', FileCommand('C', "00", name), answer, TRUE) && Accepted(answer) ? TRUE : FALSE;
}

BOOL CCommsManager::ReadFile(const CString& name, std::vector<char>* data)
{
    if (data != nullptr)
        data->clear();
    CVek21Response answer;
    if (data == nullptr || !Exchange("FILE", 'A', FileCommand('S', "01", name), answer, TRUE) || !Accepted(answer))
        return FALSE;
    std::uint32_t size = 0;
    if (answer.GetData() != nullptr && answer.GetDataLength() >= 32)
        std::memcpy(&size, answer.GetData() + 28, 4);
    if (size == 0)
        return TRUE;
    CloseFile(name);
    if (!OpenFile(name))
        return TRUE;
    std::vector<char> bytes(static_cast<size_t>(size) + 1, '\0');
    std::uint32_t offset = 0;
    BOOL complete = TRUE;
    while (offset < size) {
        const int count = static_cast<int>(std::min<std::uint32_t>(size - offset, kFileBlock));
        CVek21Response block;
        // A block must bring exactly what was asked: a failed, short or
        // oversized block would leave a hole in the file.
        if (!Exchange("FILE", 'R', DecimalField(offset, 8) + DecimalField(count, 3), block, TRUE) || !Accepted(block) ||
            block.GetData() == nullptr || block.GetDataLength() - 8 != count) {
            complete = FALSE;
            break;
        }
        std::memcpy(bytes.data() + offset, block.GetData() + 8, static_cast<size_t>(count));
        offset += static_cast<std::uint32_t>(count);
    }
    CloseFile(name);
    if (!complete)
        return FALSE;
    *data = std::move(bytes);
    return TRUE;
}

BOOL CCommsManager::Calibrate(int channel, int value)
{
    const std::string data = "1" + DecimalField(std::abs(channel) % 10, 1) + DecimalField(std::abs(value), 6);
    CVek21Response answer;
    if (!Exchange("CALI", 'A', data, answer, TRUE) || !Accepted(answer))
        return FALSE;
    const unsigned char* reply = answer.GetData();
    if (reply == nullptr)
        return TRUE;
    if (answer.GetDataLength() != 11)
        return FALSE;
    return Vek21ParseDecimal(reply + 8, 3) == 0 ? TRUE : FALSE;
}

// ---------------------------------------------------- table 23, the debug log

int CCommsManager::ReadLoggerTableBlock(char* buffer, unsigned* length)
{
    *length = 0;
    int offset = kTableStart;
    int remaining = kTableSpan;
    unsigned total = 0;
    while (remaining > 0 && total < static_cast<unsigned>(kTableSpan)) {
        const int count = std::min(remaining, kFileBlock);
        CVek21Response answer;
        if (!Exchange("CALI", 'R', DecimalField(kTableNumber, 3) + DecimalField(offset, 5) + DecimalField(count, 3), answer, TRUE))
            return 0;
        const unsigned char* data = answer.GetData();
        if (answer.GetStatus() == 'N') {
            *length = total;
            return data != nullptr && Vek21ParseDecimal(data, 3) == kEndOfData ? 1 : 0;
        }
        if (answer.GetStatus() != 'A' || data == nullptr || answer.GetDataLength() < 11)
            return 0;
        const int n = static_cast<int>(Vek21ParseDecimal(data + 8, 3));
        // An oversized or short block would leave a hole: the read fails.
        if (n > count || answer.GetDataLength() - 11 < n)
            return 0;
        if (n > 1 && data[11] == 0xFF && data[12] == 0xFF)
            break;
        std::memcpy(buffer + total, data + 11, static_cast<size_t>(n));
        total += static_cast<unsigned>(n);
        if (n < count || count < kFileBlock)
            break;
        offset += count;
        remaining -= count;
    }
    *length = total;
    return 1;
}

BOOL CCommsManager::ReadLoggerTable(std::vector<std::uint8_t>* out)
{
    std::vector<char> buffer(kTableBuffer, '\0');
    unsigned total = 0;
    if (!ReadLoggerTableBlock(buffer.data(), &total) || total == 0 || out == nullptr)
        return FALSE;
    for (unsigned i = 0; i + 1 < total; ++i) {
        if (static_cast<unsigned char>(buffer[i]) == 0xFF && static_cast<unsigned char>(buffer[i + 1]) == 0xFF) {
            buffer[i] = '\0';
            total = i + 1;
            break;
        }
    }
    out->assign(buffer.begin(), buffer.begin() + total);
    return TRUE;
}

// ------------------------------------------------------- the command line

BOOL CCommsManager::CLICommand(const CString& text, int maxLines, int timeoutMs, std::vector<std::string>* lines)
{
    if (!IsConnected())
        return FALSE;
    return CVek21Protocol::CommandLineExchange(m_transport.get(), text.GetString(), maxLines, timeoutMs, lines,
                                               [this] { PumpMessages(); })
               ? TRUE
               : FALSE;
}

BOOL CCommsManager::LoggerCLIMode(BOOL enter)
{
    return enter ? CLICommand("[QSSSS]]\r", 4, 100000, nullptr) : CLICommand("\rbye\r", 0, 100000, nullptr);
}

CString CCommsManager::LoggerTypeName(int type)
{
    static const char* const kNames[] = {"Multivek21", "Ambrel", nullptr, nullptr, nullptr, "Tvek21", "Zel18",
                                         "Zel6",       "Ambrel2", "Orbix2", "Zel4", "Tvek6",  "Nivo12", "Korb3",
                                         "Amb3",       "VT5",    "Korb6"};
    if (type >= 10 && type <= 26 && kNames[type - 10] != nullptr)
        return CString(kNames[type - 10]);
    return CString("Unknown");
}

}  // namespace kalvixcomms
