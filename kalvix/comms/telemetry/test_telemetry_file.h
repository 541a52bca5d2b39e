// Telemetry played back from a text file of hexadecimal dumps instead of a
// logger, for service staff: one packet per request, with an optional pause
// after each. A packet is the run of lines up to the next line that begins
// with "BOF", "No B" or "---" (that line belongs to no packet); its bytes are
// the hexadecimal digits of its lines taken in pairs.
#pragma once

#include "platform/afx/afxstring.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class CTestTelemetryFile
{
public:
    // Without the file every read gives no bytes.
    explicit CTestTelemetryFile(const CString& path);
    ~CTestTelemetryFile();
    CTestTelemetryFile(const CTestTelemetryFile&) = delete;
    CTestTelemetryFile& operator=(const CTestTelemetryFile&) = delete;

    bool IsOpen() const { return m_pFile != nullptr; }
    void SetDelay(int milliseconds) { m_nDelayMs = milliseconds; }
    int GetDelay() const { return m_nDelayMs; }

    // The next packet's bytes (replacing what bytes held) and their count;
    // 0 at the end of the file, for a packet without digits and without the
    // file. Sleeps the pause before it returns.
    int ReadPacket(std::vector<std::uint8_t>& bytes);

    // The bytes of a block's text: pairs of hexadecimal digits, a lone digit
    // before any other character dropped.
    static void AppendHexBytes(const std::string& text, std::vector<std::uint8_t>& bytes);

private:
    std::FILE* m_pFile = nullptr;
    int m_nDelayMs = 0;
};
