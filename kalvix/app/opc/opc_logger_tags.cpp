/*
 * Keeps one set of tags per telemetry logger on a COPCServer and fills them from the raw values
 * and list texts it is given. UpdateProperty and UpdateText first ask PrefixFor for the logger's
 * name prefix, which creates the property tags on first contact; the tag is then found by name,
 * changed as a copy and handed back through UpdateTag. List texts also go to UpdateElementTags,
 * which splits them into numbered tags. m_known must agree with the server's table, so Create
 * fills both and Reset empties both. The free functions build names and texts from their arguments
 * alone.
 */
#include "kalvix/app/opc/opc_logger_tags.h"

#include "kalvix/app/opc/opc_server.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace opc_logger_tags {

// Indexed by EOPCLoggerProperty, so the order must follow the enum and stay in step with
// kPropertyTypes. A changed name also changes the tag name that clients ask for.
const char* const kPropertyNames[kOpcPropertyCount] = {
    "TransmitterID", "DeviceType",   "Stopped",        "Readings",        "ModuleType",
    "ModuleUnits",   "ProbeNumbers", "SequenceID",     "InternalTemperature", "BatteryType",
    "BatteryLevel",  "SerialNumber", "SampleInterval", "FirmwareVersion", "RunAlarmsCount",
    "LastRunAlarmDescription", "RunAlertsCount", "LastRunAlertDescription",
};

// Create gives each tag its type from here, and later updates keep it. InternalTemperature is a
// text, not a number, and the four list properties are arrays.
const uint16_t kPropertyTypes[kOpcPropertyCount] = {
    kOpcI4, kOpcI4, kOpcBool, kOpcArray | kOpcBstr, kOpcArray | kOpcBstr, kOpcArray | kOpcBstr, kOpcArray | kOpcI2,
    kOpcI4, kOpcBstr, kOpcI4, kOpcI4, kOpcBstr, kOpcI4, kOpcBstr, kOpcI4, kOpcBstr, kOpcI4, kOpcBstr,
};

// The properties whose value pointer UpdateProperty reads as an int32. TransmitterID is an integer
// tag too but is absent here, so an update leaves the number Create stored in it.
bool IsIntegerProperty(int p)
{
    return p == kOpcDeviceType || p == kOpcSequenceID || p == kOpcBatteryType || p == kOpcBatteryLevel ||
           p == kOpcSampleInterval || p == kOpcRunAlarmsCount || p == kOpcRunAlertsCount;
}

// The properties whose value pointer is read as null-terminated text. The range covers the four
// list properties, which relies on their enum values being adjacent.
bool IsTextProperty(int p)
{
    return (p >= kOpcReadings && p <= kOpcProbeNumbers) || p == kOpcInternalTemperature || p == kOpcSerialNumber ||
           p == kOpcFirmwareVersion || p == kOpcLastRunAlarmDescription || p == kOpcLastRunAlertDescription;
}

// The pattern must hold exactly one %d: "Logger1234", "Reading[%d]" and 2 give
// "Logger1234.Reading[2]". Only the element part is limited to 63 characters, since the prefix is
// joined outside the buffer.
std::string ElementName(const std::string& prefix, const char* pattern, int index)
{
    char element[64];
    std::snprintf(element, sizeof element, pattern, index);
    return prefix + "." + element;
}

} // namespace opc_logger_tags

std::string OPCLoggerPrefix(long loggerNumber)
{
    return "Logger" + std::to_string(loggerNumber);
}

std::string OPCTagName(const std::string& prefix, int property)
{
    // kOpcF0Values equals kOpcPropertyCount, so it is turned away here too: the F0 values have
    // element tags but no property tag.
    if (property < 0 || property >= kOpcPropertyCount)
        return {};
    return prefix + "." + opc_logger_tags::kPropertyNames[property];
}

long OPCLoggerNumberFromText(const std::string& loggerText, const std::string& nameFormat)
{
    // Every live run's logger is named in the program's wording ("Logger
    // #4711"): the number is what the wording holds.
    std::string text = loggerText;
    // With "Logger #%s", before is "Logger #" and after is empty, so "Logger #4711" leaves "4711".
    // A format without %s takes nothing off, and only the '#' removal below applies.
    const std::size_t at = nameFormat.find("%s");
    if (at != std::string::npos) {
        const std::string before = nameFormat.substr(0, at);
        const std::string after = nameFormat.substr(at + 2);
        if (!before.empty() && text.size() >= before.size() && text.compare(0, before.size(), before) == 0)
            text.erase(0, before.size());
        // Tested on what the prefix step left, so the same characters are never taken off twice.
        if (!after.empty() && text.size() >= after.size() &&
            text.compare(text.size() - after.size(), after.size(), after) == 0)
            text.erase(text.size() - after.size());
    }
    std::string digits;
    for (char c : text)
        if (c != '#')
            digits += c;
    // atol stops at the first character that is not part of a number and gives 0 when there is
    // none at the start: "12a" reads as 12, "abc" as 0, and Create refuses 0.
    return std::atol(digits.c_str());
}

std::string OPCSensorTypeText(EOPCMeasurement measurement, int probeType)
{
    switch (measurement) {
    case EOPCMeasurement::kTemperature:
        switch (probeType) {
        case 0:
        case 15:
            return "K";
        case 1:
            return "B";
        case 2:
            return "T";
        case 3:
            return "N";
        case 4:
            return "S";
        case 5:
            return "R";
        case 6:
            return "E";
        case 7:
            // The cold-junction sensor, the same type that OPCF0Text leaves out.
            return "CJ";
        case 9:
            return "J";
        default:
            return "Unknown";
        }
    case EOPCMeasurement::kVoltage:
        return "V";
    case EOPCMeasurement::kCurrent:
        return "I";
    case EOPCMeasurement::kHumidity:
        return "%RH";
    // An empty element still takes its place in a joined list, but UpdateElementTags makes no tag
    // for it and numbers the next one in its stead.
    default:
        return {};
    }
}

std::string OPCCustomUnitText(const std::string& unitText)
{
    return unitText.substr(0, 8);
}

std::string OPCJoinList(const std::vector<std::string>& elements, char separator)
{
    std::string out;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // The separator goes before every element but the first, so "K", "" and "V" with ','
        // become "K, , V".
        if (i)
            out += separator, out += ' ';
        out += elements[i];
    }
    return out;
}

std::string OPCF0Text(const std::vector<SOPCF0Result>& results, char separator,
                      const std::function<std::string(double, int)>& format)
{
    std::vector<std::string> values;
    // Skipped probes leave no gap, so a value's place in the text is not its probe's place in
    // results. 90000 ms is passed to format as 1.5 with 2 decimals.
    for (const SOPCF0Result& r : results)
        if (r.temperatureProbe && r.probeType != 7 && r.valid)
            values.push_back(format(r.milliseconds / 60000.0, 2));
    return OPCJoinList(values, separator);
}

bool COPCLoggerTags::IsKnown(int transmitter) const
{
    // Works because Create never records logger number 0, which stands for not known.
    return LoggerNumberOf(transmitter) != 0;
}

long COPCLoggerTags::LoggerNumberOf(int transmitter) const
{
    const auto found = std::find_if(m_known.begin(), m_known.end(),
                                    [transmitter](const auto& known) { return known.first == transmitter; });
    return found == m_known.end() ? 0 : found->second;
}

std::string COPCLoggerTags::PrefixFor(int transmitter, long loggerNumber)
{
    // The recorded number wins over the argument: a transmitter known as 1234 still gets
    // "Logger1234" when called with 0.
    if (const long known = LoggerNumberOf(transmitter))
        return OPCLoggerPrefix(known);
    return Create(transmitter, loggerNumber) ? OPCLoggerPrefix(loggerNumber) : std::string();
}

bool COPCLoggerTags::Create(int transmitter, long loggerNumber)
{
    using namespace opc_logger_tags;
    // A logger heard again keeps the items it has.
    if (IsKnown(transmitter))
        return true;
    if (loggerNumber == 0)
        return false;
    const std::string prefix = OPCLoggerPrefix(loggerNumber);
    for (int p = 0; p < kOpcPropertyCount; ++p) {
        COPCTag tag;
        tag.name = OPCTagName(prefix, p);
        tag.value = COPCValue(kPropertyTypes[p]);
        switch (p) {
        case kOpcTransmitterID:
            tag.value.integer = transmitter;
            break;
        case kOpcDeviceType:
            tag.value.integer = 999;
            break;
        case kOpcSerialNumber:
            m_server.SetValueFromText(tag.value, std::to_string(static_cast<int>(loggerNumber)), false);
            break;
        default:
            // Texts and lists start out from an empty text; the remaining integer and flag tags
            // keep what the COPCValue constructor gave them.
            if (tag.value.Type() == kOpcBstr || tag.value.IsArray())
                m_server.SetValueFromText(tag.value, "", false);
            break;
        }
        // AddTag writes the kit's handle into this local tag, and UpdateTag publishes through that
        // handle, so the order matters.
        m_server.AddTag(tag);
        m_server.UpdateTag(tag);
    }
    m_known.emplace_back(transmitter, loggerNumber);
    return true;
}

void COPCLoggerTags::UpdateProperty(int transmitter, long loggerNumber, int property, const void* value)
{
    using namespace opc_logger_tags;
    if (!value)
        return;
    const std::string prefix = PrefixFor(transmitter, loggerNumber);
    if (prefix.empty())
        return;
    // A property outside 0 to 17 gives an empty name, which no tag made here bears, so the update
    // ends at the next test.
    const int index = m_server.FindTag(OPCTagName(prefix, property));
    COPCTag tag;
    if (index < 0 || !m_server.GetTag(index, tag))
        return;
    if (IsIntegerProperty(property)) {
        int32_t v;
        // The caller's pointer carries no type, so the property alone decides how many bytes are
        // read; memcpy also puts no alignment demand on it.
        std::memcpy(&v, value, sizeof v);
        tag.value.integer = v;
    } else if (property == kOpcStopped) {
        int16_t v;
        std::memcpy(&v, value, sizeof v);
        tag.value.integer = v;
    } else if (IsTextProperty(property)) {
        m_server.SetValueFromText(tag.value, static_cast<const char*>(value), true);
    }
    m_server.UpdateTag(tag);
    // Ordered as the enum from kOpcReadings on, because the property minus kOpcReadings is the
    // index. The names are singular, unlike the property's own: ModuleUnits has elements
    // "ModuleUnit[0]" and so on.
    static const char* const kPatterns[] = {"Reading[%d]", "ModuleType[%d]", "ModuleUnit[%d]", "ProbeNumber[%d]"};
    if (property >= kOpcReadings && property <= kOpcProbeNumbers)
        UpdateElementTags(prefix, kPatterns[property - kOpcReadings], property, static_cast<const char*>(value));
}

void COPCLoggerTags::UpdateText(int transmitter, long loggerNumber, int kind, const std::string& text)
{
    // Runs before the kind is looked at, so the first call for a logger creates its property tags
    // whatever the kind.
    const std::string prefix = PrefixFor(transmitter, loggerNumber);
    if (!prefix.empty() && kind == kOpcF0Values)
        UpdateElementTags(prefix, "FoReading[%d]", kind, text);
}

void COPCLoggerTags::UpdateElementTags(const std::string& prefix, const char* pattern, int kind,
                                       const std::string& text)
{
    using namespace opc_logger_tags;
    const char separator = m_server.GetListSeparator();
    int counter = 0;
    std::string element;
    // Publishes the collected element and clears it. The counter moves only for a non-empty one:
    // "21.5, , 22.0" with ',' gives Reading[0] = 21.5 and Reading[1] = 22.0.
    const auto flush = [&] {
        if (element.empty())
            return;
        const std::string name = ElementName(prefix, pattern, counter++);
        uint16_t type = kOpcEmpty;
        if (kind == kOpcReadings || kind == kOpcF0Values)
            type = kOpcR4;
        else if (kind == kOpcModuleType || kind == kOpcModuleUnits)
            type = kOpcBstr;
        else if (kind == kOpcProbeNumbers)
            type = kOpcI4;
        COPCTag tag;
        const int index = m_server.FindTag(name);
        // An existing tag comes back with its handle and type, so only its value is replaced
        // below.
        const bool exists = index >= 0 && m_server.GetTag(index, tag);
        if (!exists) {
            tag.name = name;
            tag.value = COPCValue(type);
        }
        if (type == kOpcR4)
            tag.value.real = static_cast<float>(std::atof(element.c_str()));
        else if (type == kOpcI4)
            tag.value.integer = std::atoi(element.c_str());
        else if (type == kOpcBstr)
            m_server.SetValueFromText(tag.value, element, true);
        if (!exists)
            m_server.AddTag(tag);
        m_server.UpdateTag(tag);
        element.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == separator) {
            flush();
            // Takes off the one blank OPCJoinList puts after a separator; further blanks become
            // part of the element.
            if (i + 1 < text.size() && text[i + 1] == ' ')
                ++i;
        } else {
            element += text[i];
        }
    }
    // The last element has no separator after it.
    flush();
}

void COPCLoggerTags::Reset()
{
    m_server.RemoveAllTags();
    // If the entries stayed, PrefixFor would take the loggers for known and never create their
    // tags again.
    m_known.clear();
}
