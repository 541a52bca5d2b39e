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

// Reset: ten probes at one second. Download: every run the logger holds,
// followed by what was read. True when the main step succeeded.
bool RunResetProcedure(CCommsManager& manager, IToolHost& host);
bool RunDownloadProcedure(CCommsManager& manager, IToolHost& host);

}  // namespace kalvixcomms
