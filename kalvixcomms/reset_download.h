#pragma once
// The traced reset and download of the logger on the link: each step
// goes to the report file and the output window.

#include "kalvixcomms/run_records.h"
#include "platform/afx/afxstring.h"

#include <vector>

namespace kalvixcomms {

class CCommsManager;
class IToolHost;

// The downloaded readings in a technician's words: per probe how many
// readings came back, at which interval, and their range.
CString DescribeDownloadedProbes(const std::vector<SProbe>& probes);

// The downloaded readings as a table, one row a time (seconds from the
// start of the first run) and one column a probe, each value in the row of
// its own time; a marker as its code ("*BC*"). Fields are separated by
// commas, or by semicolons with a comma decimal separator. False when the
// file could not be written.
bool WriteDownloadedReadings(const std::vector<SProbe>& probes, const std::string& path,
                             const CString& decimalSeparator);

// Reset: ten probes at one second. Download: every run the logger holds,
// followed by what was read, the readings saved beside the report as
// "Readings_<serial>_<time>.csv". Both keep their report under the logger's
// serial number and the time. True when the main step succeeded.
bool RunResetProcedure(CCommsManager& manager, IToolHost& host);
bool RunDownloadProcedure(CCommsManager& manager, IToolHost& host, const CString& decimalSeparator = ".");

}  // namespace kalvixcomms
