// Check values of logger packets and the telemetry diagnostic file.
//
// Crc16 is CRC-16/MCRF4XX: polynomial 0x1021 processed bit-reflected (0x8408),
// initial value 0xFFFF, no final XOR; "123456789" gives 0x6F91. Every frame
// check of the protocols goes through it.
#pragma once

#include <cstdint>
#include <string>

std::uint16_t Crc16(const unsigned char* bytes, std::uint16_t length);
// The bytes summed as unsigned values, modulo 65536.
std::uint16_t ByteSum16(const unsigned char* bytes, std::uint16_t length);

// The diagnostic file "TelemetryOutput.txt" in the program's folder (the
// working directory of the running program; the name is fixed, never taken
// from a logger), opened for each write (created when missing, never truncated) and written at its
// end. A null pointer writes nothing; a file that cannot be written is
// ignored, so telemetry goes on.
void WritePacketToTelemetryFile(const unsigned char* packet, int length);
void WriteBytesToTelemetryFile(const unsigned char* bytes, int length);
// A packet held one byte to an int, as the CM telemetry keeps it, dumped in
// the same format (the offsets count the bytes of the packet).
void WritePacketWordsToTelemetryFile(const int* packet, int length);
void WriteTextToTelemetryFile(const char* text);
std::string TelemetryOutputPath();
