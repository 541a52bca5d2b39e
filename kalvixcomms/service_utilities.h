#pragma once
// The service program's small utilities: rounding for the radio module,
// the transports' error code, hex dumps, the report banner, and the
// close-server run that ends a Bluetooth server nobody uses.

#include "platform/afx/afxstring.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kalvixcomms {

// The value printed with four decimals and read back.
double RoundToFourDecimals(double value);

// An error code with its facility: a positive code is stored with the
// failure bit and the facility, zero or a negative one as it is.
class CCLErrorCode
{
public:
    void SetCode(int code);
    int GetCode() const { return m_code; }
    void SetFacility(int facility) { m_facility = facility; }
    int GetFacility() const { return m_facility; }

private:
    int m_code = 0;
    int m_facility = 0;
};

// Lines of up to perLine bytes: "%08lx  " of the offset within the
// data, "%02x " for each byte, with characters the bytes as
// text ('.' below 32, 127 and above), then "\r\n"; a last "\r\n". Empty
// without data.
std::string DumpBytesAsHex(const std::uint8_t* data, int length, int perLine, bool withCharacters);

// "\r\n----------------dd/mm/yy HH:MM:SS----------------\r\n" of the local
// time.
CString FormatTimeStampBanner();

// Whether a process of the current user runs the executable of that name
// (the last part of its path).
bool IsProcessRunning(const std::string& executableName);

// What the close-server run needs to know.
struct SCloseServerSettings {
    // Whether the main program runs (its running mark).
    std::function<bool()> mainProgramRunning;
    std::string serverExecutable = "VtlBTServer";
    std::uint32_t serverAddress = 0x7F000001;
    int serverPort = 42000;
    unsigned waitMs = 15000;
    // Dispatches the waiting window messages.
    std::function<void()> pumpMessages;
};

// Ends a running Bluetooth server unless the main program runs: 1 when no
// server runs afterwards, else 0. said (when given) receives what happened,
// in a technician's words.
int CloseBluetoothServer(const SCloseServerSettings& settings, std::string* said = nullptr);

}  // namespace kalvixcomms
