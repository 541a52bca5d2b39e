#pragma once
// The OPC items of the telemetry loggers: each logger known by its
// transmitter number publishes 18 property items named after its logger
// number ("Logger1234.TransmitterID" ...), and element items for the
// elements of its list properties ("Logger1234.Reading[0]" ...). The texts
// the document feeds them are built by the plain functions below.

#include <functional>
#include <string>
#include <utility>
#include <vector>

class COPCServer;

enum EOPCLoggerProperty : int {
    kOpcTransmitterID = 0,
    kOpcDeviceType = 1,
    kOpcStopped = 2,
    kOpcReadings = 3,
    kOpcModuleType = 4,
    kOpcModuleUnits = 5,
    kOpcProbeNumbers = 6,
    kOpcSequenceID = 7,
    kOpcInternalTemperature = 8,
    kOpcBatteryType = 9,
    kOpcBatteryLevel = 10,
    kOpcSerialNumber = 11,
    kOpcSampleInterval = 12,
    kOpcFirmwareVersion = 13,
    kOpcRunAlarmsCount = 14,
    kOpcLastRunAlarmDescription = 15,
    kOpcRunAlertsCount = 16,
    kOpcLastRunAlertDescription = 17,
    kOpcPropertyCount = 18,
    // The text kind of the F0 values (element items only).
    kOpcF0Values = 18,
};

// "Logger" and the number.
std::string OPCLoggerPrefix(long loggerNumber);
// prefix.property for the 18 properties, empty otherwise.
std::string OPCTagName(const std::string& prefix, int property);
// The logger number of a logger text: the text the program names loggers
// with (`nameFormat`, "Logger #%s") taken off around the number, every '#'
// removed, read as a decimal integer (0: none, the logger gets no items).
long OPCLoggerNumberFromText(const std::string& loggerText, const std::string& nameFormat = "Logger #%s");

// What kind of value a probe measures, for the sensor-type text.
enum class EOPCMeasurement { kTemperature, kVoltage, kCurrent, kHumidity, kOther };
// A probe's element of the sensor-type text: the thermocouple letter of a
// temperature probe's type, "V", "I", "%RH", or empty.
std::string OPCSensorTypeText(EOPCMeasurement measurement, int probeType);
// A custom unit's text as published: its first 8 characters.
std::string OPCCustomUnitText(const std::string& unitText);
// Elements joined by the list separator and one blank.
std::string OPCJoinList(const std::vector<std::string>& elements, char separator);

// One probe's F0 result for the F0 text.
struct SOPCF0Result {
    bool temperatureProbe = true;
    int probeType = 0;
    bool valid = false;
    double milliseconds = 0;
};
// The F0 values in minutes, 2 decimals (`format` formats a number with the
// given decimals); the cold-junction sensor (probe type 7), non-temperature
// probes and invalid results left out.
std::string OPCF0Text(const std::vector<SOPCF0Result>& results, char separator,
                      const std::function<std::string(double value, int decimals)>& format);

class COPCLoggerTags
{
public:
    explicit COPCLoggerTags(COPCServer& server) : m_server(server) {}

    bool IsKnown(int transmitter) const;
    // The logger number a known transmitter's items are named after, 0 for
    // one not known.
    long LoggerNumberOf(int transmitter) const;
    // Creates the 18 property items of a logger (loggerNumber from its
    // logger text); false for logger number 0. A known logger keeps its
    // items (true).
    bool Create(int transmitter, long loggerNumber);
    // Sets one property: `value` points at an int32 (1, 7, 9, 10, 12, 14,
    // 16), an int16 flag (2) or a Windows-1252 text (3-6, 8, 11, 13, 15, 17).
    // A logger not known yet gets its items first (named after
    // `loggerNumber`); a known one keeps the items it has, whatever number
    // is given (0 when its run is gone, at the session's end). The list
    // properties update their element items too.
    void UpdateProperty(int transmitter, long loggerNumber, int property, const void* value);
    // The F0 values (kind 18) of a logger; other kinds do nothing. Known or
    // not, as UpdateProperty.
    void UpdateText(int transmitter, long loggerNumber, int kind, const std::string& text);
    // Creates or updates the element items of a list text: one per
    // non-empty element, numbered from 0.
    void UpdateElementTags(const std::string& prefix, const char* pattern, int kind, const std::string& text);
    // Empties the server's items and forgets the known loggers.
    void Reset();

private:
    // The prefix of a transmitter's items, creating them when not known;
    // empty when it has none.
    std::string PrefixFor(int transmitter, long loggerNumber);

    COPCServer& m_server;
    // The known transmitters and the logger numbers their items bear.
    std::vector<std::pair<int, long>> m_known;
};
