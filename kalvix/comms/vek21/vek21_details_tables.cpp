// The tables the details refresh reads besides "LDET": the temperature range
// of the configuration table, the TI tables of the loggers with transducer
// interfaces and the module table a type 19 logger keeps per run in its
// calibration area; and the details record handed out whole.
#include "kalvix/comms/vek21/vek21_protocol.h"

#include "kalvix/comms/vek21/vek21_wire.h"
#include "kalvix/foundation/debug_trace.h"
#include "kalvix/logger/logger_types.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kVek21ConfigTableBytes = 244;
constexpr int kVek21ModuleCalibrationBlock = 17;
constexpr int kVek21ModuleRecordBytes = 3264;
// Two-digit TI numbers.
constexpr int kVek21MaxTiCount = 99;

// A temperature in 1/16 degree as the configuration table holds it.
std::uint16_t ConfigTemperatureCode(const unsigned char* bytes)
{
    const auto sixteenths = static_cast<std::int32_t>(Vek21Read32(bytes));
    return Vek21TemperatureToRaw(static_cast<double>(sixteenths / 16));
}

}  // namespace

void CVek21Protocol::ApplyConfigTable(const unsigned char* table, SVek21LoggerDetails* details)
{
    if (table == nullptr || details == nullptr)
        return;
    details->m_minimumTemperature = ConfigTemperatureCode(table + 84);
    details->m_maximumTemperature = ConfigTemperatureCode(table + 132);
}

void CVek21Protocol::ReadDetailsTables(SVek21LoggerDetails* details)
{
    if (HasTransducerInterfaces(static_cast<int>(details->m_loggerType))) {
        int count = 0;
        if (!GetNumberOfTIs(&count) || count < 1)
            return;
        count = std::min(count, kVek21MaxTiCount);
        // A TI whose table cannot be read is left out.
        std::vector<std::vector<unsigned char>> buffers(static_cast<size_t>(count),
                                                        std::vector<unsigned char>(kTiTableSize, 0));
        std::vector<const unsigned char*> tables;
        for (int ti = 0; ti < count; ++ti) {
            std::vector<unsigned char>& buffer = buffers[static_cast<size_t>(ti)];
            tables.push_back(GetVek21TITable(ti, buffer.data(), kTiTableSize, 0) ? buffer.data() : nullptr);
        }
        ApplyTiTables(tables, details);
        return;
    }
    if (m_protocolVersion > 4.01) {
        unsigned char table[kVek21ConfigTableBytes];
        if (GetVek21ConfigTable(table))
            ApplyConfigTable(table, details);
    }
}

int CVek21Protocol::ReadModuleTable(int eventIndex)
{
    if (eventIndex < 0 || eventIndex >= kEventHeaders || m_bCalibrationBoardsRead)
        return 0;
    std::vector<unsigned char> record(kVek21ModuleRecordBytes);
    int read = 0;
    int modules = 0;
    SVek21LoggerDetails::Module found[2];
    for (int half = 0; half < 2; ++half) {
        const int offset = eventIndex * 2 * kVek21ModuleRecordBytes + 32 + half * kVek21ModuleRecordBytes;
        if (!ReadCalibrationBlock(record.data(), kVek21ModuleRecordBytes, kVek21ModuleCalibrationBlock, offset,
                                  nullptr))
            continue;
        ++read;
        if (record[0] != kVek21ModuleCalibrationBlock)
            continue;
        found[modules].type = record[660];
        found[modules].channels = record[664];
        ++modules;
    }
    m_bCalibrationBoardsRead = 1;
    if (read == 0)
        return 0;
    // The boards of the run replace the modules of the "LDET" answer until
    // the details are read again.
    for (int i = 0; i < 4; ++i)
        m_loggerDetails.m_modules[i] = i < modules ? found[i] : SVek21LoggerDetails::Module();
    m_loggerDetails.m_moduleCount = static_cast<std::uint32_t>(modules);
    return 1;
}

int CVek21Protocol::GetLoggerDetails(SVek21LoggerDetails* details)
{
    if (CLowLevelComms* transport = FirstTransport())
        transport->Purge(0);
    if (!CacheLoggerDetails())
        return 0;
    if (details != nullptr)
        *details = m_loggerDetails;
    return 1;
}
