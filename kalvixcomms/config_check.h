#pragma once
// The configuration check of a 21-series logger: its details and
// configuration table dumped into the report file, and the factory sets
// that can be written back (after the technician confirmed the logger).

#include "kalvixcomms/logger_details.h"
#include "platform/afx/afxstring.h"

#include <cstdint>

namespace kalvixcomms {

class CCommsManager;
class IToolHost;

// The report file's text, each line ending in "\r\n"; empty when it cannot
// be read.
CString ReadOutputFileText(const CString& fileName);
// The details and configuration table in words, ending with the verdict:
// PASS when the table's logger type, serial number and channel count agree
// with the details, else FAIL with each difference. Without a table (the
// older loggers keep none) only the details.
CString DescribeConfiguration(const SLoggerDetails& details, const std::uint8_t* table);

// Fills and writes one factory set: kind 15 (the older loggers, details
// only) or 18 (the 21-series: details and configuration table). False for
// another kind or a failed write.
bool WriteLoggerDefaults(CCommsManager& manager, SLoggerDetails* details, std::uint8_t* table, int kind,
                         int serialNumber, int channels, bool lowTemperature, const CString& reportFile);

// The check (and with defaults, the factory set) of the logger on the
// link; the report goes to the manager's report file and the output window.
void CheckLoggerConfiguration(CCommsManager& manager, IToolHost& host, bool defaults);

}  // namespace kalvixcomms
