// The 21-series logger details ("ERRO", "VPRO", "LDET"), the attributes and
// capabilities built from them, and the texts of their bits.
#include "kalvix/comms/vek21/vek21_protocol.h"

#include "kalvix/comms/vek21/vek21_wire.h"
#include "kalvix/foundation/debug_trace.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/probe_profile.h"
#include "platform/win/clock.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned kCapabilitySerialTelemetry = 0x0004;
constexpr unsigned kCapabilityRadioTelemetry = 0x0008;
constexpr unsigned kPeripheralRadio = 0x20;
constexpr unsigned kStatusHotData = 0x0400;

const char* const kCapabilityNames[16] = {
    "SERIAL_COMMS ", "USB_COMMS ",   "SERIAL_TELEM ", "RADIO_TELEM ", "BINARY_COMMS ", "PC_TIME ",
    "DOWNLD_CJ ",    "NO_TRIGGER ",  "TRIGG_RISE ",   "TRIGG_FALL ",  "TRIGG_TIME ",   "TRIGG_START ",
    "TRIGG_EXT ",    "AUTOERASE ",   "Rax21 RF ",     "BT_COMMS ",
};
const char* const kPeripheralNames[8] = {
    "PERIPH_EXT0 ", "PERIPH_EXT1 ", nullptr, nullptr, "PERIPH_USB ", "PERIPH_RFT ", "PERIPH_IRDA ", "PERIPH_LCD ",
};
// Bit 15 first.
const char* const kStatusNames[16] = {
    "NEW_EVENT ", "NEW_RESET ", "SERIAL_TELE_START ", "OVER_TEMP ", "MULTIPLE_RUNS ", "HOTDATA ",
    "SERIAL_COMMS ", "MEM_OUT ", "EVENT_TRIGGERED ", "DATA_VALID ", "DOWNLOAD ", "RF_TEL_ON ",
    "LOW_BAT ", "LOG_ERR ", "USE_60HZ_REJECTION ", "LOGGER_STOPPED ",
};

std::uint8_t DetailsDigits(const unsigned char* text, int n)
{
    return static_cast<std::uint8_t>(Vek21ParseDecimal(text, n));
}

// A board version: two digits, a separator and two digits; bit 0x40 on the
// first character means state 2, on the second state 0, else state 1.
void ParseBoardVersion(const unsigned char* text, std::uint8_t* version, std::uint8_t* state)
{
    unsigned char copy[5];
    std::memcpy(copy, text, 5);
    *state = 1;
    if (copy[0] & 0x40) {
        *state = 2;
        copy[0] &= static_cast<unsigned char>(~0x40);
    } else if (copy[1] & 0x40) {
        *state = 0;
        copy[1] &= static_cast<unsigned char>(~0x40);
    }
    version[0] = DetailsDigits(copy, 2);
    version[1] = DetailsDigits(copy + 3, 2);
}

CDegreesC DetailsCelsius(std::uint16_t code)
{
    return CDegreesC((static_cast<int>(code) - 2000) / 10.0, kUnitCelsius);
}

std::uint16_t DetailsCode(double celsius)
{
    return Vek21TemperatureToRaw(celsius);
}

std::int32_t TiField(const unsigned char* bytes)
{
    return static_cast<std::int32_t>(Vek21Read32(bytes));
}

}  // namespace

// ---- the details record

int CVek21Protocol::ParseLoggerDetails(const unsigned char* t, int length, SVek21LoggerDetails* d)
{
    if (t == nullptr || d == nullptr || length != kDetailsLength)
        return 0;
    *d = SVek21LoggerDetails();
    d->m_loggerType = static_cast<std::uint32_t>(Vek21ParseDecimal(t, 5));
    d->m_serialNumber = static_cast<std::uint32_t>(Vek21ParseDecimal(t + 5, 6));
    d->m_protocolMajor = DetailsDigits(t + 11, 2);
    d->m_protocolMinor = DetailsDigits(t + 14, 2);
    d->m_firmwareMajor = DetailsDigits(t + 16, 2);
    d->m_firmwareMinor = DetailsDigits(t + 19, 2);
    std::uint8_t version[2];
    ParseBoardVersion(t + 21, version, &d->m_boardStates[0]);
    d->m_digitalBoardMajor = version[0];
    d->m_digitalBoardMinor = version[1];
    for (int i = 0; i < 4; ++i) {
        ParseBoardVersion(t + 26 + 5 * i, version, &d->m_boardStates[i + 1]);
        d->m_analogBoards[i][0] = version[0];
        d->m_analogBoards[i][1] = version[1];
    }
    d->m_capabilities = static_cast<std::uint16_t>(Vek21ParseHex(t + 46, 4));
    d->m_moduleCount = static_cast<std::uint32_t>(Vek21ParseDecimal(t + 50, 1));
    d->m_minimumSamplePeriod = static_cast<std::uint32_t>(Vek21ParseDecimal(t + 51, 3));
    for (int i = 0; i < 4; ++i) {
        d->m_modules[i].type = static_cast<std::uint8_t>(Vek21ParseDecimal(t + 54 + 3 * i, 3));
        d->m_modules[i].channels = DetailsDigits(t + 66 + 2 * i, 2);
    }
    d->m_peripheral = static_cast<std::uint8_t>(Vek21ParseHex(t + 74, 2));
    d->m_maximumWorkingTemperature = static_cast<std::uint16_t>(Vek21ParseDecimal(t + 76, 5));
    d->m_commsMode[0] = static_cast<char>(t[81]);
    d->m_commsMode[1] = static_cast<char>(t[82]);
    d->m_loggerMode[0] = static_cast<char>(t[83]);
    d->m_loggerMode[1] = static_cast<char>(t[84]);
    d->m_activeEvents = static_cast<std::uint32_t>(Vek21ParseHex(t + 85, 1));
    d->m_statusWord = static_cast<std::uint32_t>(Vek21ParseHex(t + 86, 4));
    d->m_calibrationComplete = static_cast<std::uint32_t>(Vek21ParseDecimal(t + 90, 1));
    d->m_dataMemorySize = static_cast<std::uint32_t>(Vek21ParseDecimal(t + 91, 7));
    d->m_optionDigit = static_cast<std::uint32_t>(Vek21ParseDecimal(t + 98, 1));
    return 1;
}

void CVek21Protocol::ApplyTiTables(const std::vector<const unsigned char*>& tables, SVek21LoggerDetails* d)
{
    long lowest = 2147483647L;
    long highest = -2147483647L;
    std::uint32_t firstSerial = 0;
    for (size_t ti = 0; ti < tables.size(); ++ti) {
        const unsigned char* table = tables[ti];
        if (table == nullptr)
            continue;
        const std::uint32_t serial = static_cast<std::uint32_t>(TiField(table + 24));
        if (d->m_loggerType == 19) {
            const long minimum = TiField(table + 104) / 16;
            const long maximum = TiField(table + 168) / 16;
            if (ti < 4) {
                d->m_tiTable[ti].minimumTemperature = DetailsCode(static_cast<double>(minimum));
                d->m_tiTable[ti].maximumTemperature = DetailsCode(static_cast<double>(maximum));
                d->m_tiTable[ti].serialNumber = serial;
            }
            lowest = std::min(lowest, minimum);
            highest = std::max(highest, maximum);
            continue;
        }
        if (ti == 0)
            firstSerial = serial;
        // The channel count comes from the device: at most 16 channels fit
        // the kind, minimum and maximum tables of the 260 bytes.
        const int channels = std::clamp(static_cast<int>(TiField(table + 36)), 0, kMaxTiChannels);
        for (int c = 0; c < channels; ++c) {
            const std::int32_t kind = TiField(table + 40 + 4 * c);
            if (kind < 2 || kind > 10)
                continue;
            lowest = std::min(lowest, static_cast<long>(TiField(table + 104 + 4 * c) / 16));
            highest = std::max(highest, static_cast<long>(TiField(table + 168 + 4 * c) / 16));
        }
    }
    if (lowest > highest)
        return;
    d->m_minimumTemperature = DetailsCode(static_cast<double>(lowest));
    d->m_maximumTemperature = DetailsCode(static_cast<double>(highest));
    if (d->m_loggerType != 19) {
        d->m_tiTable[0].minimumTemperature = d->m_minimumTemperature;
        d->m_tiTable[0].maximumTemperature = d->m_maximumTemperature;
        d->m_tiTable[0].serialNumber = firstSerial;
    }
}

int CVek21Protocol::CacheLoggerDetails()
{
    DebugTrace("CVek21Protocol::CacheLoggerDetails - m_bLoggerDetailsValid = %d, m_bResetCompleted = %d\r\n",
               m_bLoggerDetailsValid, m_bResetCompleted);
    if (m_bLoggerDetailsValid) {
        if (m_bResetCompleted)
            return 1;
        const long long age = static_cast<long long>(GetTickCount64()) - static_cast<long long>(m_detailsReadTick);
        if (age <= static_cast<long long>(kCacheLifetimeMs))
            return 1;
        DebugTrace("CVek21Protocol::CacheLoggerDetails - Logger details have timedout\n");
    }
    DebugTrace("CVek21Protocol::CacheLoggerDetails - Getting logger details\n");
    CVek21Response response;
    if (ExchangeSimple("ERRO", 'R', "", &response) && response.GetDataLength() == 3) {
        DebugTrace("Logger last error - %.3s\n", reinterpret_cast<const char*>(response.GetData()));
        m_loggerLastError = static_cast<int>(Vek21ParseDecimal(response.GetData(), 3));
    }
    if (ExchangeSimple("VPRO", 'R', "", &response) && response.GetDataLength() == 5) {
        DebugTrace("Logger protocol version - %.5s\n", reinterpret_cast<const char*>(response.GetData()));
        const std::string text(reinterpret_cast<const char*>(response.GetData()), 5);
        m_protocolVersion = std::strtod(text.c_str(), nullptr);
    }
    SVek21LoggerDetails details;
    if (!ExchangeSimple("LDET", 'R', "", &response) ||
        !ParseLoggerDetails(response.GetData(), static_cast<int>(response.GetDataLength()), &details)) {
        // The record read before stays; it is no longer current.
        m_bLoggerDetailsValid = 0;
        return 0;
    }
    ReadDetailsTables(&details);
    m_loggerDetails = details;
    m_bLoggerDetailsValid = 1;
    m_detailsReadTick = GetTickCount64();
    m_loggerDetailsReadTime = std::time(nullptr);
    m_bCalibrationBoardsRead = 0;
    TraceLoggerDetails();
    return m_bLoggerDetailsValid;
}

void CVek21Protocol::TraceLoggerDetails() const
{
    if (!m_bLoggerDetailsValid)
        return;
    const SVek21LoggerDetails& d = m_loggerDetails;
    const auto l = [](unsigned value) { return static_cast<long>(value); };
    DebugTrace("**** OUTPUTING LOGGER DETAILS ****\n");
    DebugTrace("Type = %ld, SerialNo = %ld, ProtocolVersion = %02ld.%02ld, FirmwareVersion = %02ld.%02ld\n",
               l(d.m_loggerType), l(d.m_serialNumber), l(d.m_protocolMajor), l(d.m_protocolMinor), l(d.m_firmwareMajor),
               l(d.m_firmwareMinor));
    DebugTrace("DigPicFirmware = %02ld.%02ld, AnaPicFirmware = %02ld.%02ld, %02ld.%02ld, %02ld.%02ld, %02ld.%02ld\n",
               l(d.m_digitalBoardMajor), l(d.m_digitalBoardMinor), l(d.m_analogBoards[0][0]), l(d.m_analogBoards[0][1]),
               l(d.m_analogBoards[1][0]), l(d.m_analogBoards[1][1]), l(d.m_analogBoards[2][0]), l(d.m_analogBoards[2][1]),
               l(d.m_analogBoards[3][0]), l(d.m_analogBoards[3][1]));
    DebugTrace("Capabilities = %04X - %s\n", static_cast<unsigned>(d.m_capabilities),
               FormatCapabilities(d.m_capabilities).GetString());
    DebugTrace("NumberModules = %d, MinSamplePeriod = %ld\n", static_cast<int>(d.m_moduleCount),
               l(d.m_minimumSamplePeriod));
    for (int i = 0; i < std::min<int>(static_cast<int>(d.m_moduleCount), 4); ++i)
        DebugTrace("Module %1d Type = %s, Channels = %d\n", i + 1, FormatModuleType(d.m_modules[i].type).GetString(),
                   static_cast<int>(d.m_modules[i].channels));
    DebugTrace("PeripheralByte = %02X - %s\n", static_cast<unsigned>(d.m_peripheral),
               FormatPeripherals(d.m_peripheral).GetString());
    DebugTrace("MaxWorkTemp = %ld, NumberOfActiveEvents = %ld, CommsMode = %.2s, LoggerMode = %.2s\n",
               l(d.m_maximumWorkingTemperature), l(d.m_activeEvents), d.m_commsMode, d.m_loggerMode);
    DebugTrace("LoggerStatus = %04X - %s\nCalibrationComplete = %d, DataMemorySize = %d\n",
               static_cast<unsigned>(d.m_statusWord), FormatLoggerStatus(d.m_statusWord).GetString(),
               static_cast<int>(d.m_calibrationComplete), static_cast<int>(d.m_dataMemorySize));
}

void CVek21Protocol::SetLoggerDetails(const SVek21LoggerDetails& details, double protocolVersion)
{
    m_loggerDetails = details;
    m_protocolVersion = protocolVersion;
    m_bLoggerDetailsValid = 1;
    m_detailsReadTick = GetTickCount64();
}

int CVek21Protocol::GetModuleChannelCount() const
{
    int channels = 0;
    const int modules = std::min<int>(static_cast<int>(m_loggerDetails.m_moduleCount), 4);
    for (int i = 0; i < modules; ++i) {
        const int type = m_loggerDetails.m_modules[i].type;
        if (type != 0 && type != 127)
            channels += m_loggerDetails.m_modules[i].channels;
    }
    return channels;
}

int CVek21Protocol::GetEventCount() const
{
    int count = 0;
    for (const SVek21EventHeader& header : m_eventHeaders)
        if (header.m_status == SVek21EventHeader::kStatusRecorded || header.m_status == SVek21EventHeader::kStatusToWrite)
            ++count;
    return count;
}

int CVek21Protocol::GetRecordedRunCount() const
{
    int count = 0;
    for (const SVek21EventHeader& header : m_eventHeaders)
        if (header.m_status == SVek21EventHeader::kStatusRecorded)
            ++count;
    const std::uint32_t type = m_loggerDetails.m_loggerType;
    if (IsMultiEventMode() && count >= 2 && type != 15 && type != 16 && type != 23 && type != 26)
        count = 1;
    return count;
}

int CVek21Protocol::IsMultiEventMode() const
{
    return m_loggerDetails.m_loggerMode[0] == 'M' && m_loggerDetails.m_loggerMode[1] == 'R' ? 0 : 1;
}

int CVek21Protocol::IsTelemetryPresent() const
{
    return HasCapability(kCapabilitySerialTelemetry) ||
                   (HasCapability(kCapabilityRadioTelemetry) && (m_loggerDetails.m_peripheral & kPeripheralRadio))
               ? 1
               : 0;
}

int CVek21Protocol::UpdateLoggerAttributes(int eventIndex)
{
    if (!CacheLoggerDetails())
        return 0;
    ReadEventHeaders();
    // A type 19 logger keeps the boards of each run in its calibration area.
    if (GetEventCount() > 1 && m_loggerDetails.m_loggerType == 19)
        ReadModuleTable(eventIndex);
    const SVek21LoggerDetails& d = m_loggerDetails;
    CLoggerAttributes& a = m_attributes;
    a.SetEventCount(GetEventCount());
    a.SetRecordedRunCount(GetRecordedRunCount());
    a.SetLoggerType(static_cast<int>(d.m_loggerType));
    a.SetFirmwareMajor(d.m_firmwareMajor);
    a.SetFirmwareMinor(d.m_firmwareMinor);
    a.SetMaximumWorkingTemperature(DetailsCelsius(d.m_maximumWorkingTemperature));
    a.SetProbeCount(GetModuleChannelCount());
    a.SetMemoryCapacity(static_cast<int>(d.m_dataMemorySize));
    char text[64];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(d.m_serialNumber));
    a.SetIdentityString(CString(text), 0);
    a.SetRecordedSampleCount(0);
    a.SetCmFlag(0);
    a.SetMainsRejection(static_cast<int>(d.m_optionDigit));
    a.SetSingleRunFlag(IsMultiEventMode());
    if (d.m_maximumTemperature != 0) {
        a.SetHighestTriggerTemperature(DetailsCelsius(d.m_maximumTemperature));
        a.SetLowestTriggerTemperature(DetailsCelsius(d.m_minimumTemperature));
    } else {
        a.SetHighestTriggerTemperature(CDegreesC(0.0, kUnitCelsius));
        a.SetLowestTriggerTemperature(CDegreesC(0.0, kUnitCelsius));
    }
    std::snprintf(text, sizeof text, "d=%ld.%02ld, a=%ld.%02ld, h=%ld.%02ld", static_cast<long>(d.m_digitalBoardMajor),
                  static_cast<long>(d.m_digitalBoardMinor), static_cast<long>(d.m_analogBoards[0][0]),
                  static_cast<long>(d.m_analogBoards[0][1]), static_cast<long>(d.m_analogBoards[1][0]),
                  static_cast<long>(d.m_analogBoards[1][1]));
    a.SetVersionText(CString(text));
    a.SetHotDataFlag((d.m_statusWord & kStatusHotData) != 0 ? 1 : 0);
    if (HasTransducerInterfaces(static_cast<int>(d.m_loggerType)) && d.m_tiTable[0].serialNumber != 0) {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(d.m_tiTable[0].serialNumber));
        a.SetIdentityString(CString(text), 1);
        a.SetLowestTriggerTemperature(DetailsCelsius(d.m_tiTable[0].minimumTemperature));
        a.SetHighestTriggerTemperature(DetailsCelsius(d.m_tiTable[0].maximumTemperature));
        if (d.m_tiTable[1].serialNumber != 0) {
            std::snprintf(text, sizeof text, "%d", static_cast<int>(d.m_tiTable[1].serialNumber));
            a.SetIdentityString(CString(text), 2);
        }
    }
    if (d.m_loggerType == 22) {
        // Building the probe profile refreshes the channel information.
        CProbeProfile probes;
        GetDefaultProbeProfile(&probes, 0);
    }
    ApplyLoggerTypeLimits();
    return 1;
}

void CVek21Protocol::ApplyLoggerTypeLimits()
{
    CLoggerAttributes& a = m_attributes;
    const int type = a.GetLoggerType();
    // The internal temperature limit: 85 degrees for type 10; a type 15
    // logger's 110 degrees is taken as 70.
    if (type == 10)
        a.SetMaximumWorkingTemperature(CDegreesC(85.0, kUnitCelsius));
    else if (type == 15 && a.GetMaximumWorkingTemperature()->GetCelsius() == 110.0)
        a.SetMaximumWorkingTemperature(CDegreesC(70.0, kUnitCelsius));
    if (type == 15 && a.GetProbeCount() == 6)
        a.SetLoggerType(21);
    const double firmware = m_loggerDetails.m_firmwareMajor + m_loggerDetails.m_firmwareMinor / 100.0;
    if (firmware <= 4.01 + 1e-9 || m_loggerDetails.m_maximumTemperature == 0) {
        const int t = a.GetLoggerType();
        double lower = 0.0;
        double upper = 0.0;
        switch (m_loggerDetails.m_modules[0].type) {
        case 2:
            lower = (t == 16 || t == 22) ? -200.0 : t == 10 ? -150.0 : (t == 17 || t == 20 || t == 21) ? -100.0 : -190.0;
            upper = (t == 17 || t == 20) ? 400.0 : 1370.0;
            break;
        case 3: lower = 55.0; upper = 1815.0; break;
        case 4: lower = -190.0; upper = 1300.0; break;
        case 5:
        case 6:
            lower = t == 21 ? 0.0 : -40.0;
            upper = t == 21 ? 1650.0 : 1760.0;
            break;
        case 7: lower = -196.0; upper = 400.0; break;
        case 9: lower = 0.0; upper = 800.0; break;
        case 10: lower = -150.0; upper = 400.0; break;
        default: break;
        }
        a.SetLowestTriggerTemperature(CDegreesC(lower, kUnitCelsius));
        a.SetHighestTriggerTemperature(CDegreesC(upper, kUnitCelsius));
    } else if ((type == 18 || type == 24) && a.GetHighestTriggerTemperature()->GetCelsius() == 520.0) {
        a.SetHighestTriggerTemperature(CDegreesC(500.0, kUnitCelsius));
    }
}

// ---- capability texts and mappings

CString CVek21Protocol::FormatCapabilities(unsigned word)
{
    std::string text;
    for (int bit = 0; bit < 16; ++bit)
        if (word & (1u << bit))
            text += kCapabilityNames[bit];
    return CString(text.c_str());
}

CString CVek21Protocol::FormatPeripherals(unsigned byte)
{
    std::string text;
    for (int bit = 0; bit < 8; ++bit)
        if ((byte & (1u << bit)) && kPeripheralNames[bit] != nullptr)
            text += kPeripheralNames[bit];
    return CString(text.c_str());
}

CString CVek21Protocol::FormatLoggerStatus(unsigned word)
{
    std::string text;
    for (int bit = 15; bit >= 0; --bit)
        if (word & (1u << bit))
            text += kStatusNames[15 - bit];
    return CString(text.c_str());
}

CString CVek21Protocol::FormatModuleType(int code)
{
    static const char* const names[] = {
        "INVALID",   "TC_UNCAL",  "TC_TYPEK",     "TC_TYPEB",   "TC_TYPEN",  "TC_TYPER",       "TC_TYPES",
        "TC_TYPET",  "TC_TYPEE",  "TC_TYPEJ",     "TC_TYPEK_LOW", "TC_TYPE1", "RTD_UNCAL",     "RTD_PT100",
        "RTD_PT1000", "RTD_PT50", "RTD_UNKNWN",   "HUMIDITY_TYPE1", "HUMIDITY_TYPE2",
    };
    if (code >= 0 && code <= 18)
        return CString(names[code]);
    if (code == 100)
        return CString("VOLTAGE_IP");
    if (code == 101)
        return CString("CURRENT_IP");
    if (code == 127)
        return CString("MISSING");
    return CString();
}

int CVek21Protocol::ProbeTypeOfChannelType(int code)
{
    switch (code) {
    case 2: return 0;
    case 3: return 1;
    case 4: return 3;
    case 5: return 5;
    case 6: return 4;
    case 7: return 2;
    case 8: return 6;
    case 9: return 9;
    case 10: return 15;
    default: return 18;
    }
}

int CVek21Protocol::MeasurementTypeOfSensor(int code)
{
    if (code & 0x80)
        return 8;
    if (code >= 1 && code <= 16)
        return 0;
    if (code == 17 || code == 18)
        return 3;
    if (code == 100)
        return 5;
    if (code == 101)
        return 6;
    return 8;
}

// ---- attribute and capability slots

int CVek21Protocol::GetDefaultLoggerAttributes(CLoggerAttributes* attributes, int)
{
    if (attributes == nullptr)
        return 0;
    *attributes = m_attributes;
    attributes->SetMemoryCapacity(GetDefaultMemoryCapacity(attributes->GetLoggerType(), attributes->GetProbeCount()));
    return 1;
}

int CVek21Protocol::GetLoggerAttributes(CLoggerAttributes* attributes)
{
    if (CLowLevelComms* transport = FirstTransport())
        transport->Purge(0);
    m_bGettingAttributes = 1;
    const int result = UpdateLoggerAttributes(-1);
    m_bGettingAttributes = 0;
    if (result && attributes != nullptr)
        *attributes = m_attributes;
    return result;
}

int CVek21Protocol::GetDefaultCommunicationCapabilities(CLoggerCommunicationCapabilities* c, int defaults)
{
    if (c == nullptr)
        return 0;
    if (defaults) {
        c->SetCanCommunicate(1);
        c->SetWord6(1);
        c->SetWord7(1);
        c->SetWord8(0);
        c->SetSecondTelemetryFlag(1);
        c->SetTelemetrySupported(1);
        c->SetWord12(1);
        c->SetWord4(0);
        c->SetTelemetryKind(0);
        c->SetReadMode(0);
        c->AddBaudRate(9600);
        c->SetSlot(0, 1);
        return 1;
    }
    const SVek21LoggerDetails& d = m_loggerDetails;
    c->SetCanCommunicate(1);
    if (IsTelemetryPresent()) {
        c->SetTelemetrySupported(HasCapability(kCapabilityRadioTelemetry) && (d.m_peripheral & kPeripheralRadio) ? 1 : 0);
        c->SetSecondTelemetryFlag(HasCapability(kCapabilitySerialTelemetry));
        c->SetWord4(0);
        c->SetTelemetryKind(HasCapability(0x4000) ? 2 : 1);
    } else {
        c->SetTelemetrySupported(0);
        c->SetSecondTelemetryFlag(0);
    }
    c->SetWord6(HasCapability(0x0010));
    c->SetWord7(HasCapability(0x0020));
    c->SetWord8(HasCapability(0x0040));
    const std::string mode(d.m_commsMode, 2);
    c->SetReadMode(mode == "ST" ? 1 : mode == "RT" ? 2 : mode == "BT" ? 3 : 0);
    c->AddBaudRate(9600);
    c->AddBaudRate(19200);
    c->AddBaudRate(38400);
    c->SetSlot(0, 1);
    c->SetWord12(HasCapability(0x8000));
    return 1;
}

int CVek21Protocol::GetCommunicationCapabilities(CLoggerCommunicationCapabilities* target)
{
    CacheLoggerDetails();
    return GetDefaultCommunicationCapabilities(target, 0);
}

int CVek21Protocol::GetDefaultLimitProfile(CLimitProfile* target, int defaults)
{
    if (defaults)
        return 1;
    if (target == nullptr)
        return 0;
    CTemperatureTriggerLimit span;
    span.SetRange(*m_attributes.GetHighestTriggerTemperature(), *m_attributes.GetLowestTriggerTemperature());
    const CTemperatureTriggerLimit zero;
    static const long long shortest[4] = {100, 200, 200, 200};
    for (unsigned i = 0; i < CLimitProfile::kDefinitionCount; ++i) {
        CLimitDefinition* definition = target->GetLimitDefinition(i);
        CIntervalLimit interval;
        interval.SetRange(CMilliseconds(3600000), CMilliseconds(shortest[i]));
        const int enabled = i == 0 ? 1 : IsTelemetryPresent();
        definition->SetIntervalLimit(i, interval);
        definition->SetAvailable(i, enabled);
        definition->SetTemperatureLimit(i, enabled ? span : zero);
    }
    return 1;
}

int CVek21Protocol::GetLimitProfile(CLimitProfile* target)
{
    CacheLoggerDetails();
    return GetDefaultLimitProfile(target, 0);
}

int CVek21Protocol::GetDefaultTriggerCapabilities(CTriggerCapabilities* target, int defaults)
{
    if (defaults)
        return 1;
    if (target == nullptr)
        return 0;
    unsigned flags = 0;
    if (HasCapability(0x0080)) flags |= 0x01;
    if (HasCapability(0x0100)) flags |= 0x02;
    if (HasCapability(0x0200)) flags |= 0x04;
    if (HasCapability(0x0400)) flags |= 0x08;
    if (IsTelemetryPresent() || HasCapability(0x0800)) flags |= 0x10;
    if (HasCapability(0x1000)) flags |= 0x20;
    const std::uint32_t type = m_loggerDetails.m_loggerType;
    if (type == 23 || type == 26) flags |= 0x40;
    target->SetFlags(flags);
    return 1;
}

int CVek21Protocol::GetTriggerCapabilities(CTriggerCapabilities* target)
{
    if (!UpdateLoggerAttributes(-1))
        return 0;
    return GetDefaultTriggerCapabilities(target, 0);
}

// ---- exchanges

int CVek21Protocol::ExchangeSimple(const char* name, unsigned char access, const std::string& data,
                                   CVek21Response* response, int* error)
{
    CVek21Command command(name, access, static_cast<long>(data.size()),
                          reinterpret_cast<const unsigned char*>(data.data()));
    CVek21Response local;
    CVek21Response& reply = response != nullptr ? *response : local;
    int exchangeError = 0;
    const int result = ExchangeCommand(command, reply, &exchangeError, 1);
    if (error != nullptr)
        *error = exchangeError;
    return result && reply.IsValid() && reply.GetStatus() == 'A' ? 1 : 0;
}
