// What a 21-series download start tells the status monitor about the
// logger besides its status word and last error: how the run ended, the
// temperatures against the internal temperature limit and the lifetime
// statistics; and the two maintenance commands of the logger.
#include "kalvix/comms/vek21/vek21_protocol.h"

#include "kalvix/comms/layer/comms_monitors.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/logger/logger_statistics.h"

namespace {

// The types that keep lifetime statistics.
bool KeepsVek21Statistics(int type)
{
    return (type >= 16 && type <= 20) || (type >= 22 && type <= 26);
}

}  // namespace

CVek21Protocol::SRunConditions CVek21Protocol::GetRunConditions() const
{
    SRunConditions conditions;
    if (m_protocolVersion < 1.3) {
        // Before protocol 1.3 the logger's last error and status word say it.
        const std::uint32_t word = m_loggerDetails.m_statusWord;
        conditions.flatBattery = m_loggerLastError == 71 ? 1 : 0;
        conditions.outOfMemory = m_loggerLastError == 73 || (word & 0x0104) == 0x0104 ? 1 : 0;
        conditions.overTemperature = m_loggerLastError == 72 || (word & 0x1004) == 0x1004 ? 1 : 0;
        return conditions;
    }
    const int reason = GetTerminationReason(m_eventIndex);
    conditions.flatBattery = reason == 2 ? 1 : 0;
    conditions.overTemperature = reason == 3 ? 1 : 0;
    conditions.outOfMemory = reason == 4 ? 1 : 0;
    return conditions;
}

void CVek21Protocol::ReportDownloadTemperatures(CLoggerStatusMonitor* monitor, int overTemperature)
{
    CDegreesC internal;
    CDegreesC second;
    CDegreesC third;
    if (monitor == nullptr || !GetTemperatures(&internal, &second, &third))
        return;
    // Firmware up to 1.21 gives the highest temperature reached second.
    const double firmware = m_loggerDetails.m_firmwareMajor + m_loggerDetails.m_firmwareMinor / 100.0;
    CDegreesC maximum = firmware <= 1.21 + 1e-9 ? second : third;
    monitor->ReportTemperatureCheck(internal, *m_attributes.GetMaximumWorkingTemperature(), &maximum, 1,
                                    overTemperature);
}

void CVek21Protocol::ReportDownloadStatistics(CLoggerStatusMonitor* monitor)
{
    if (monitor == nullptr || !KeepsVek21Statistics(m_attributes.GetLoggerType()))
        return;
    CLoggerStatistics statistics;
    if (GetLoggerStatistics(&statistics))
        monitor->ReportLoggerStatistics(&statistics);
}

int CVek21Protocol::RunTelemetryTest()
{
    return ExchangeSimple("TTST", 'A', std::string(), nullptr);
}

int CVek21Protocol::CompactMemory()
{
    return ExchangeSimple("CMPT", 'A', std::string(), nullptr);
}
