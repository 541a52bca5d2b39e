/*
 * Reads hexadecimal dump text line by line and turns each block of lines into one packet's bytes.
 * ReadPacket drives the helpers: a line is read, tested as a block end and otherwise decoded. The
 * file position is the one state carried between packets, so blocks come in file order.
 */
#include "kalvix/comms/telemetry/test_telemetry_file.h"

#include "platform/afx/system_path.h"
#include "platform/win/clock.h"

namespace test_telemetry_file {

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsClosingLine(const std::string& line)
{
    // rfind with position 0 can match just at the start, which makes it a prefix test.
    return line.rfind("BOF", 0) == 0 || line.rfind("No B", 0) == 0 || line.rfind("---", 0) == 0;
}

// One line without its end; false at the end of the file.
bool ReadTextLine(std::FILE* file, std::string& line)
{
    line.clear();
    int c = 0;
    // Tells an empty line, which returns true, from the end of the file.
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        line.push_back(static_cast<char>(c));
    }
    // The file is opened in binary mode, so the carriage return of a Windows line end is still
    // there.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}

}  // namespace test_telemetry_file

CTestTelemetryFile::CTestTelemetryFile(const CString& path)
    : m_pFile(kalvix::afx::OpenStream(path.GetString(), "rb"))
{
}

CTestTelemetryFile::~CTestTelemetryFile()
{
    if (m_pFile)
        std::fclose(m_pFile);
}

void CTestTelemetryFile::AppendHexBytes(const std::string& text, std::vector<std::uint8_t>& bytes)
{
    // Starts afresh with each call, so a pair cannot span two lines. "1 2F" gives 0x2F alone, and
    // "0x1B" gives 0x1B because the x drops the 0.
    int high = -1;
    for (char c : text) {
        const int digit = test_telemetry_file::HexDigitValue(c);
        if (digit < 0) {
            high = -1;
            continue;
        }
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
}

int CTestTelemetryFile::ReadPacket(std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    if (m_pFile) {
        std::string line;
        // The closing line is consumed here, so two closing lines in a row yield an empty packet
        // between them.
        while (test_telemetry_file::ReadTextLine(m_pFile, line) && !test_telemetry_file::IsClosingLine(line))
            AppendHexBytes(line, bytes);
    }
    if (m_nDelayMs > 0)
        Sleep(static_cast<DWORD>(m_nDelayMs));
    return static_cast<int>(bytes.size());
}
