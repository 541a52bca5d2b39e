#pragma once
// The traced reset and download of the logger on the link: each step
// goes to the report file and the output window.

namespace kalvixcomms {

class CCommsManager;
class IToolHost;

// Reset: ten probes at one second. Download: every run the logger holds.
// True when the main step succeeded.
bool RunResetProcedure(CCommsManager& manager, IToolHost& host);
bool RunDownloadProcedure(CCommsManager& manager, IToolHost& host);

}  // namespace kalvixcomms
