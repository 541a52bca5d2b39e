// Byte-level helpers of the 21-series logger protocol: check values, the
// escaping of special bytes on the wire, ASCII number fields, byte order,
// probe masks and the conversion of raw 16-bit readings.
#pragma once

#include <cstdint>
#include <string>

// CRC of a frame range (Crc16); 0xFFFF for no bytes or a count of zero or
// less. The count is taken as a 16-bit number.
std::uint16_t Vek21Crc(const unsigned char* bytes, long count);
// The 16-bit wrapping byte sum of a radio frame range (ByteSum16).
std::uint16_t Vek21ByteSum(const unsigned char* bytes, long count);

// The escape character and the bytes it stands before on the wire (each sent
// as 0x1B, byte XOR 0x50).
constexpr unsigned char kVek21Escape = 0x1B;
bool Vek21NeedsEscape(unsigned char byte);
// Escapes (escape set) or unescapes count source bytes into destination,
// which must hold twice the count; returns the bytes written.
long Vek21EscapeBytes(const unsigned char* source, unsigned char* destination, long count, int escape);

// ASCII number fields. ParseDecimal takes up to n digits and stops at the
// first character that is not one; ParseHex the same with the digits 0-9 and
// upper-case A-F.
long Vek21ParseDecimal(const unsigned char* text, int n);
long Vek21ParseHex(const unsigned char* text, int n);
// n digits, zero-padded, of the value modulo 10^n.
void Vek21WriteDecimal(long value, unsigned char* destination, int n);
// n upper-case hex digits (n even, 2 to 8) of the low n/2 bytes, most
// significant first; other n write nothing.
void Vek21WriteHex(unsigned long value, unsigned char* destination, int n);
// The same fields as text, for building command payloads.
std::string Vek21DecimalText(long value, int n);
std::string Vek21HexText(unsigned long value, int n);

// Little-endian unless bigEndian is set.
std::uint16_t Vek21Read16(const unsigned char* bytes, int bigEndian);
std::uint32_t Vek21Read24(const unsigned char* bytes, int bigEndian);
void Vek21Write16(unsigned char* destination, std::uint16_t value, int bigEndian);

// The top four bits of word moved to bits 16 to 19.
std::uint32_t Vek21HighNibbleToMaskBits(std::uint16_t word);

// Raw readings: below 0xFF00 a measurement in tenths of a degree above
// -200 (raw 2000 = 0 degrees); 0xFFF7 to 0xFFFE the states of a probe, turned
// into the program's marker values; any other raw value from 0xFF00 up is
// the plain number.
double Vek21RawToTemperature(std::uint16_t raw);
double Vek21RawToOffset(std::uint16_t raw);  // raw - 2000
double Vek21RawToTenths(std::uint16_t raw);  // raw / 10
// True with the marker value for a probe-state code.
bool Vek21SpecialValue(std::uint16_t raw, double* value);
// Whether a module type measures humidity (its first channel and every
// second one after it are temperatures).
bool Vek21IsHumidityModule(int type);
// A value by its channel's kind: 1 to 16 temperatures, 17 and 18 tenths,
// 100 and 101 offsets, anything else (and raw) the plain number.
double Vek21ConvertChannelValue(std::uint16_t code, int kind, int raw);
// value x 10 + 2000, truncated.
std::uint16_t Vek21TemperatureToRaw(double value);

// Appends a check dump to the telemetry diagnostic file: the checked bytes
// in decimal, the same bytes in hex, then tag, label ("CRC: " or "CSUM: ")
// and the value in the frame against the computed one.
void Vek21TraceCheck(const unsigned char* bytes, long count, const char* tag, const char* label,
                     std::uint16_t inFrame, std::uint16_t computed);
