#include "kalvix/comms/protocol/packet_checks.h"

#include "kalvix/foundation/debug_trace.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"
#include "platform/win/program_folder.h"

#include <array>
#include <cstring>

namespace {

constexpr std::array<std::uint16_t, 256> MakeReflectedCrcTable()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t value = static_cast<std::uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1U) ? static_cast<std::uint16_t>((value >> 1) ^ 0x8408U) : static_cast<std::uint16_t>(value >> 1);
        table[i] = value;
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kReflectedCrcTable = MakeReflectedCrcTable();


// Opens the diagnostic file at its end and hands it to write; errors are
// swallowed.
template <typename Writer>
void AppendToTelemetryFile(Writer write)
{
    try {
        CFile file;
        if (!file.Open(TelemetryOutputPath().c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite))
            return;
        file.SeekToEnd();
        write(file);
        file.Close();
    } catch (CException* e) {
        e->Delete();
    }
}

void DumpToTelemetryFile(const unsigned char* bytes, int length)
{
    if (!bytes)
        return;
    AppendToTelemetryFile([&](CFile& file) { DebugHexDump(bytes, length, 16, 1, &file, 0); });
}

}  // namespace

std::string TelemetryOutputPath()
{
    return kalvix::win::ProgramDataFolderPath() + "/TelemetryOutput.txt";
}

std::uint16_t Crc16(const unsigned char* bytes, std::uint16_t length)
{
    std::uint16_t crc = 0xFFFF;
    if (!bytes)
        return crc;
    for (std::uint16_t i = 0; i < length; ++i)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ kReflectedCrcTable[(crc ^ bytes[i]) & 0xFFU]);
    return crc;
}

std::uint16_t ByteSum16(const unsigned char* bytes, std::uint16_t length)
{
    std::uint16_t sum = 0;
    if (!bytes)
        return sum;
    for (std::uint16_t i = 0; i < length; ++i)
        sum = static_cast<std::uint16_t>(sum + bytes[i]);
    return sum;
}

void WritePacketToTelemetryFile(const unsigned char* packet, int length)
{
    DumpToTelemetryFile(packet, length);
}

void WritePacketWordsToTelemetryFile(const int* packet, int length)
{
    if (!packet)
        return;
    // An int and its unsigned counterpart may stand for each other.
    const auto* words = reinterpret_cast<const std::uint32_t*>(packet);
    AppendToTelemetryFile([&](CFile& file) { DebugHexDumpWords(words, length, 16, 1, &file, 0); });
}

void WriteBytesToTelemetryFile(const unsigned char* bytes, int length)
{
    DumpToTelemetryFile(bytes, length);
}

void WriteTextToTelemetryFile(const char* text)
{
    if (!text)
        return;
    AppendToTelemetryFile([&](CFile& file) { file.Write(text, static_cast<UINT>(std::strlen(text))); });
}
