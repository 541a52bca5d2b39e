// What a 21-series logger tells about itself besides its runs: status,
// battery, temperatures, lifetime statistics, live and calibration readings,
// the configuration and TI tables and the stored test sheet. Every reply is
// checked to hold each value read from it.
#include "kalvix/comms/vek21/vek21_protocol.h"

#include "kalvix/comms/vek21/vek21_wire.h"
#include "kalvix/foundation/debug_trace.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/logger/calibration_constants.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_statistics.h"
#include "kalvix/logger/logger_volatile.h"
#include "kalvix/logger/packet_data.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kVek21TITableLimit = 65536;
constexpr int kVek21TIHeaderSize = 20;
constexpr int kVek21TIEmptyStepLimit = 3;
constexpr int kVek21TestSheetPage0Size = 309;
constexpr size_t kVek21TestSheetDataLimit = 65535;
constexpr long kVek21CalibrationAreaLimit = 65534;
constexpr int kVek21StatisticsSize = 124;

std::int32_t ReadsLe32(const unsigned char* bytes)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                                     static_cast<std::uint32_t>(bytes[2]) << 16 |
                                     static_cast<std::uint32_t>(bytes[3]) << 24);
}

CDegreesC ReadsSixteenths(std::int32_t value)
{
    return CDegreesC(value / 16.0, kUnitCelsius);
}

// A value of the given kind from a 16-bit code: 5 voltage, 6 current,
// otherwise temperature.
double ReadsConvertCode(std::uint16_t code, int valueKind)
{
    if (valueKind == 5 || valueKind == 6)
        return Vek21RawToOffset(code);
    return Vek21RawToTemperature(code);
}

bool IsRefusalWithReason(CVek21Response& response, long reason)
{
    return response.IsValid() && response.GetStatus() == 'N' && response.GetDataLength() > 0 &&
           Vek21ParseDecimal(response.GetData(), static_cast<int>(response.GetDataLength())) == reason;
}

void CopySheetText(char* target, const unsigned char* source)
{
    std::memcpy(target, source, SVek21TestSheet::kTextSize);
}

}  // namespace

int CVek21Protocol::ExchangeService(const char* name, unsigned char access, const std::string& data,
                                    CVek21Response& response, int* error, int retry)
{
    CVek21Command command(name, access, static_cast<long>(data.size()),
                          reinterpret_cast<const unsigned char*>(data.data()));
    int ignored = 0;
    if (!ExchangeCommand(command, response, error != nullptr ? error : &ignored, retry))
        return 0;
    return response.IsValid() && response.GetStatus() == 'A' ? 1 : 0;
}

int CVek21Protocol::GetLoggerStatus(CLoggerCapabilities* holder)
{
    CVek21Response response;
    if (holder == nullptr || !ExchangeService("STAT", 'R', std::string(), response))
        return 0;
    CLoggerAttributes fresh;
    if (!GetLoggerAttributes(&fresh))
        return 0;
    holder->SetAttributes(fresh);
    return 1;
}

int CVek21Protocol::GetVolatile(CVolatile* state)
{
    CVek21Response response;
    if (state == nullptr || !ExchangeService("BATT", 'R', std::string(), response))
        return 0;
    const long length = response.GetDataLength();
    if (length <= 6)
        return 0;
    const unsigned char* data = response.GetData();
    const int type = static_cast<int>(Vek21ParseDecimal(data, 2));
    const int chargeable = static_cast<int>(Vek21ParseDecimal(data + 2, 1));
    long batteryState = Vek21ParseDecimal(data + 3, 4);
    const int hours = length > 10 ? static_cast<int>(Vek21ParseDecimal(data + 7, 4)) : 0;
    const int charger = length > 11 ? static_cast<int>(Vek21ParseDecimal(data + 11, 1)) : 0;
    double volts = 0.0;
    if (length > 16)
        volts = std::strtod(std::string(reinterpret_cast<const char*>(data + 12), 5).c_str(), nullptr);
    if (chargeable != 0 && batteryState > 100) {
        if (batteryState == 9997)
            batteryState = -4;
        else if (batteryState == 9998)
            batteryState = -3;
        else
            batteryState = -2;
    }
    DebugTrace("Logger Battery Type = %ld, Chargable = %s, State = %lu, BatteryHours = %ld, ChargerState = %ld, "
               "BatteryVolts = %.3f\n",
               static_cast<long>(type), chargeable ? "T" : "F", static_cast<unsigned long>(batteryState),
               static_cast<long>(hours), static_cast<long>(charger), volts);
    state->SetBatteryType(type);
    state->SetChargeable(chargeable);
    if (PumpWaitingMessages()) {
        state->SetBatteryState(static_cast<int>(batteryState));
        state->m_nBatteryHours = hours;
        state->m_nChargerState = charger;
        state->m_dBatteryVolts = volts;
        CDegreesC internal;
        if (GetInternalTemperature(&internal)) {
            state->SetInternalTemperature(internal);
            state->SetRecordingTime(CMilliseconds(0));
        }
    }
    return 1;
}

int CVek21Protocol::GetLoggerStatistics(CLoggerStatistics* statistics)
{
    DebugTrace("CVek21Protocol::GetLoggerStatistics - Getting Vek21 statistics table.\n");
    CVek21Response response;
    if (statistics == nullptr || !ExchangeService("STTS", 'R', std::string(), response))
        return 0;
    if (response.GetDataLength() < kVek21StatisticsSize)
        return 0;
    const unsigned char* data = response.GetData();
    for (int column = 0; column < 2; ++column) {
        const unsigned char* section = data + 20 + 48 * column;
        statistics->SetTemperature(column, ReadsSixteenths(ReadsLe32(section)));
        for (int counter = 1; counter <= CLoggerStatistics::kCounterCount; ++counter)
            statistics->SetCounter(counter, column, ReadsLe32(section + 4 * counter));
        statistics->SetFirstDuration(
            column, CMilliseconds(static_cast<__int64>(static_cast<std::uint32_t>(ReadsLe32(section + 40))) * 1000));
        statistics->SetSecondDuration(
            column, CMilliseconds(static_cast<__int64>(static_cast<std::uint32_t>(ReadsLe32(section + 44))) * 1000));
    }
    statistics->SetTemperature(2, ReadsSixteenths(ReadsLe32(data + 116)));
    statistics->SetSecondDuration(
        2, CMilliseconds(static_cast<__int64>(static_cast<std::uint32_t>(ReadsLe32(data + 120))) * 1000));
    return 1;
}

int CVek21Protocol::GetTemperatures(CDegreesC* first, CDegreesC* second, CDegreesC* third)
{
    CDegreesC* outputs[3] = {first, second, third};
    for (CDegreesC* output : outputs)
        if (output != nullptr)
            *output = CDegreesC(0.0, kUnitCelsius);
    CVek21Response response;
    if (!ExchangeService("TEMP", 'R', std::string(), response))
        return 0;
    const bool three = m_protocolVersion > 1.21;
    if (response.GetDataLength() != (three ? 15 : 10))
        return 0;
    const unsigned char* data = response.GetData();
    for (int i = 0; i < (three ? 3 : 2); ++i)
        if (outputs[i] != nullptr)
            *outputs[i] = CDegreesC(
                Vek21RawToTemperature(static_cast<std::uint16_t>(Vek21ParseDecimal(data + 5 * i, 5))), kUnitCelsius);
    return 1;
}

int CVek21Protocol::GetInternalTemperature(CDegreesC* temperature)
{
    return GetTemperatures(temperature, nullptr, nullptr);
}

int CVek21Protocol::GetMaximumInternalTemperature(CDegreesC* temperature)
{
    if (m_protocolVersion > 1.21)
        return GetTemperatures(nullptr, nullptr, temperature);
    return GetTemperatures(nullptr, temperature, nullptr);
}

int CVek21Protocol::GetNumberOfTIs(int* count)
{
    DebugTrace("CVek21Protocol::GetNumberOfTIs - Getting number of Orbix2 TIs\n");
    CVek21Response response;
    if (count == nullptr || !ExchangeService("TRIF", 'A', "00", response))
        return 0;
    if (response.GetDataLength() < 4)
        return 0;
    *count = static_cast<int>(Vek21ParseDecimal(response.GetData() + 2, 2));
    return 1;
}

int CVek21Protocol::GetVek21ConfigTable(unsigned char* table)
{
    DebugTrace("CVek21Protocol::GetVek21ConfigTable - Getting Vek21 logger config table.\n");
    if (table == nullptr)
        return 0;
    std::memset(table, 0, 244);
    CVek21Response response;
    if (!ExchangeService("CONF", 'R', std::string(), response))
        return 0;
    const long length = std::min<long>(response.GetDataLength(), 244);
    if (length > 0)
        std::memcpy(table, response.GetData(), static_cast<size_t>(length));
    return 1;
}

int CVek21Protocol::GetVek21TITable(int ti, unsigned char* buffer, int bufferSize, int tableNumber)
{
    DebugTrace("CVek21Protocol::GetVek21TITable - called to Get the TI table\n");
    if (!SelectTI(ti))
        return 0;
    const unsigned long base = static_cast<unsigned long>(tableNumber & 0xFFFF) << 16;
    // One read of up to asked bytes at offset; the bytes delivered, -1 on a
    // failure or a reply that does not hold what it says it delivers.
    const auto readStep = [&](long offset, long asked, std::vector<unsigned char>& bytes) -> long {
        CVek21Response response;
        if (!ExchangeService("TRIF", 'R', Vek21HexText(base + static_cast<unsigned long>(offset), 8) + Vek21DecimalText(asked, 5),
                             response) ||
            response.GetDataLength() <= 0) {
            DebugTrace("CVek21Protocol::GetVek21TITable() Failed to read packet when getting TI table.\n");
            return -1;
        }
        const long length = response.GetDataLength();
        if (length < 13)
            return -1;
        const long delivered = Vek21ParseDecimal(response.GetData() + 8, 5);
        if (delivered > asked || 13 + delivered > length)
            return -1;
        bytes.assign(response.GetData() + 13, response.GetData() + 13 + delivered);
        return delivered;
    };

    std::vector<unsigned char> header;
    if (readStep(0, kVek21TIHeaderSize, header) != kVek21TIHeaderSize)
        return 0;
    const std::int32_t size = ReadsLe32(header.data() + 12);
    const std::int32_t marker = ReadsLe32(header.data() + 16);
    if (marker == -1 || marker == -2 || size == 0) {
        DebugTrace("CVek21Protocol::GetVek21TITable() No TI table in the logger.\n");
        return 0;
    }
    if (size < 0 || size > kVek21TITableLimit)
        return 0;
    std::vector<unsigned char> table(static_cast<size_t>(size));
    long have = std::min<long>(size, kVek21TIHeaderSize);
    std::copy(header.begin(), header.begin() + have, table.begin());
    int emptySteps = 0;
    while (have < size) {
        std::vector<unsigned char> bytes;
        const long asked = std::min<long>(size - have, 512);
        const long delivered = readStep(have, asked, bytes);
        if (delivered < 0)
            return 0;
        if (delivered == 0) {
            if (++emptySteps > kVek21TIEmptyStepLimit)
                return 0;
            continue;
        }
        std::copy(bytes.begin(), bytes.end(), table.begin() + have);
        have += delivered;
    }
    if (buffer != nullptr && bufferSize > 0)
        std::memcpy(buffer, table.data(), static_cast<size_t>(std::min<long>(size, bufferSize)));
    return 1;
}

int CVek21Protocol::Calibrate(int channel, long reference, int board, int* resultCode)
{
    std::string data = Vek21DecimalText(channel, 2);
    if (board > 0)
        data[0] = static_cast<char>('0' + board % 10);
    data += Vek21DecimalText(std::labs(reference), 6);
    CVek21Response response;
    int error = 0;
    const int acknowledged = ExchangeService("CALI", 'A', data, response, &error);
    if (acknowledged && response.GetDataLength() == 11) {
        const int code = static_cast<int>(Vek21ParseDecimal(response.GetData() + 8, 3));
        if (resultCode != nullptr)
            *resultCode = code;
        if (code == 0)
            return 1;
        DebugTrace("Calibrate failed with return code %d\n", code);
        return 0;
    }
    if (resultCode != nullptr)
        *resultCode = error;
    return 0;
}

int CVek21Protocol::CalibrationTransfer(int area, int offset, int length, CVek21Response& response, int* error)
{
    return ExchangeService("CALI", 'R', Vek21DecimalText(area, 3) + Vek21DecimalText(offset, 5) + Vek21DecimalText(length, 3),
                           response, error);
}

int CVek21Protocol::ReadCalibrationArea(int area, std::vector<unsigned char>* data)
{
    if (data == nullptr)
        return 0;
    std::vector<unsigned char> collected;
    for (;;) {
        CVek21Response response;
        const long offset = static_cast<long>(collected.size());
        if (!CalibrationTransfer(area, static_cast<int>(offset), 512, response, nullptr)) {
            if (IsRefusalWithReason(response, 128)) {
                *data = std::move(collected);
                return 1;
            }
            return 0;
        }
        const long length = response.GetDataLength();
        if (length < 11)
            return 0;
        const long delivered = Vek21ParseDecimal(response.GetData() + 8, 3);
        // A step without bytes would ask for the same offset for ever.
        if (delivered <= 0 || delivered > 512 || 11 + delivered > length)
            return 0;
        if (offset + delivered > kVek21CalibrationAreaLimit)
            return 0;
        collected.insert(collected.end(), response.GetData() + 11, response.GetData() + 11 + delivered);
    }
}

int CVek21Protocol::ReadCalibrationRecord(int area, int offset, unsigned char record[20])
{
    if (area >= 1000 || record == nullptr)
        return 0;
    CVek21Response response;
    if (!CalibrationTransfer(area, offset, 20, response, nullptr))
        return 0;
    const long length = response.GetDataLength();
    if (length < 11)
        return 0;
    const long delivered = Vek21ParseDecimal(response.GetData() + 8, 3);
    if (delivered != 20 || 11 + delivered > length)
        return 0;
    std::memcpy(record, response.GetData() + 11, 20);
    return 1;
}

int CVek21Protocol::GetCalibrationReadings(int range, const int switches[4], std::vector<int>* values)
{
    if (values == nullptr)
        return 0;
    std::string data;
    for (int i = 0; i < 4; ++i)
        data += switches != nullptr && switches[i] ? '1' : '0';
    data += range == 1 ? "100" : range == 2 ? "150" : "050";
    CVek21Response response;
    if (!ExchangeService("CRDG", 'R', data, response))
        return 0;
    const long length = response.GetDataLength();
    if (length < 10)
        return 0;
    const unsigned char* reply = response.GetData();
    const long count = Vek21ParseDecimal(reply + 7, 3);
    if (length != count * 6 + 10)
        return 0;
    values->clear();
    for (long i = 0; i < count; ++i) {
        const int value = static_cast<int>(Vek21ParseDecimal(reply + 10 + 6 * i, 6));
        values->push_back(value == 65534 ? value : value - 2500);
    }
    return 1;
}

int CVek21Protocol::GetInstantReadings(CPacketData* data, int periodCode, int readingKind, int resynchronise,
                                       int valueKind, int allSamples)
{
    if (data == nullptr)
        return 0;
    if (resynchronise == 1) {
        CLowLevelComms* transport = FirstTransport();
        if (transport != nullptr)
            transport->Purge(0);
        if (!ResynchroniseLogger(transport, m_debugMask, m_pSupervisor))
            return 0;
    }
    const int period = CalibrationCodeToNumber(periodCode);
    const bool knownKind = (readingKind >= 1 && readingKind <= 5) || readingKind == 9;
    std::string request = Vek21DecimalText(period, 4);
    request += knownKind ? static_cast<char>('0' + readingKind) : '0';
    CVek21Response response;
    if (!ExchangeService("CIMP", 'R', request, response))
        return 0;
    const long length = response.GetDataLength();
    const unsigned char* reply = response.GetData();
    if (length < 13 || reply[0] != 'X')
        return 0;
    const long f = Vek21ParseDecimal(reply + 9, 2);
    // Bytes per value of each kind's layout: the length must cover them all.
    const long perValue = readingKind == 5 ? 18 : readingKind == 4 ? 2 : 4;
    if (readingKind == 9)
        return 1;
    long n = 1;
    if (allSamples)
        n = (length - perValue * f - 11) / perValue;
    if (n < 0)
        return 0;
    if (11 + perValue * (f + n) > length)
        return 0;
    const unsigned char* values = reply + 11;
    const auto sixteenths = [](std::int32_t value) { return value / 16.0; };
    if (readingKind == 5) {
        const long block = 4 * (f + n);
        for (int k = 0; k < 3; ++k) {
            for (long i = 0; i < f; ++i)
                data->AddReading(ReadsLe32(values + k * block + 4 * i));
            for (long i = f; i < f + n; ++i)
                data->AddReading(sixteenths(ReadsLe32(values + k * block + 4 * i)));
        }
        for (long i = 0; i < f + n; ++i)
            data->AddReading(sixteenths(ReadsLe32(values + 3 * block + 4 * i)));
        const unsigned char* words = values + 4 * block;
        for (long i = 0; i < f + n; ++i) {
            const std::uint16_t word = Vek21Read16(words + 2 * i, 0);
            data->AddReading(i < f ? ReadsConvertCode(word, valueKind) : sixteenths(static_cast<std::int16_t>(word)));
        }
    } else if (readingKind == 4) {
        for (long i = 0; i < f; ++i)
            data->AddReading(ReadsConvertCode(Vek21Read16(values + 2 * i, 0), valueKind));
        for (long i = f; i < f + n; ++i)
            data->AddReading(sixteenths(static_cast<std::int16_t>(Vek21Read16(values + 2 * i, 0))));
    } else {
        for (long i = 0; i < f + n; ++i) {
            const std::int32_t value = ReadsLe32(values + 4 * i);
            data->AddReading(readingKind != 3 && i < f ? static_cast<double>(value) : sixteenths(value));
        }
    }
    return 1;
}

int CVek21Protocol::ReadTestSheet(SVek21TestSheet* sheet)
{
    if (sheet == nullptr)
        return 0;
    CVek21Response response;
    if (!ExchangeService("TSHT", 'R', "000", response)) {
        if (IsRefusalWithReason(response, 128)) {
            *sheet = SVek21TestSheet();
            return 1;
        }
        return 0;
    }
    if (response.GetDataLength() < kVek21TestSheetPage0Size)
        return 0;
    const unsigned char* page = response.GetData();
    CopySheetText(sheet->m_firstText + 4, page + 3);
    sheet->m_firstValue = ReadsLe32(page + 19);
    CopySheetText(sheet->m_secondText, page + 23);
    sheet->m_secondValue = ReadsLe32(page + 39);
    CopySheetText(sheet->m_thirdText, page + 43);
    sheet->m_thirdValue = ReadsLe32(page + 59);
    CopySheetText(sheet->m_longText + 20, page + 63);
    sheet->m_longValue = ReadsLe32(page + 79);
    CopySheetText(sheet->m_fifthText, page + 83);
    sheet->m_fifthValue = ReadsLe32(page + 99);
    std::memcpy(sheet->m_comment, page + 103, sizeof sheet->m_comment);
    sheet->m_flag = page[203];
    for (int i = 0; i < SVek21TestSheet::kLaterFields; ++i) {
        CopySheetText(sheet->m_laterTexts[i], page + 209 + 20 * i);
        sheet->m_laterValues[i] = ReadsLe32(page + 225 + 20 * i);
    }

    std::vector<std::uint8_t> collected;
    int result = 1;
    for (int number = 1; collected.size() < kVek21TestSheetDataLimit; number = (number + 1) % 256) {
        CVek21Response pageResponse;
        if (!ExchangeService("TSHT", 'R', Vek21DecimalText(number, 3), pageResponse) ||
            pageResponse.GetDataLength() <= 0)
            break;
        const long length = pageResponse.GetDataLength();
        if (length < 3 || Vek21ParseDecimal(pageResponse.GetData(), 3) != number) {
            result = 0;
            break;
        }
        const size_t room = kVek21TestSheetDataLimit - collected.size();
        const size_t take = std::min(room, static_cast<size_t>(length - 3));
        collected.insert(collected.end(), pageResponse.GetData() + 3, pageResponse.GetData() + 3 + take);
    }
    sheet->m_data = std::move(collected);
    return result;
}
