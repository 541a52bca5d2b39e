/*
 * Turns the bytes of 21-series frames into numbers and back, and raw 16-bit readings into values.
 * The functions keep no state between calls and work on buffers the caller owns, so they can be
 * called in any order. Vek21ConvertChannelValue picks one of three raw conversions by kind, and
 * each of these hands codes from 0xFF00 up to Vek21SpecialValue. The text functions size a string
 * first and let the matching writer fill it in place.
 */
#include "kalvix/comms/vek21/vek21_wire.h"

#include "kalvix/comms/protocol/packet_checks.h"
#include "kalvix/foundation/maths/unset.h"

#include <cstdio>

std::uint16_t Vek21Crc(const unsigned char* bytes, long count)
{
    if (!bytes || count <= 0)
        return 0xFFFF;
    return Crc16(bytes, static_cast<std::uint16_t>(count));
}

std::uint16_t Vek21ByteSum(const unsigned char* bytes, long count)
{
    if (!bytes || count <= 0)
        return 0;
    return ByteSum16(bytes, static_cast<std::uint16_t>(count));
}

// 0x11 and 0x13 are XON and XOFF, and the last four are the ASCII brackets and braces. The escape
// 0x1B has to be in the set itself, or a data byte of that value would be read back as the start
// of a pair.
bool Vek21NeedsEscape(unsigned char byte)
{
    switch (byte) {
    case 0x11: case 0x13: case 0x18: case 0x1B: case 0x5B: case 0x5D: case 0x7B: case 0x7D:
        return true;
    default:
        return false;
    }
}

long Vek21EscapeBytes(const unsigned char* source, unsigned char* destination, long count, int escape)
{
    // Unescaping may run in place, because written never passes i. Escaping may not, as each pair
    // would overwrite source bytes not yet read.
    if (!source || !destination || count <= 0)
        return 0;
    long written = 0;
    for (long i = 0; i < count; ++i) {
        const unsigned char byte = source[i];
        if (escape) {
            if (Vek21NeedsEscape(byte)) {
                destination[written++] = kVek21Escape;
                // 0x5B goes out as 0x1B 0x0B. None of the eight results is itself a special byte,
                // so the second half of a pair needs no escape.
                destination[written++] = static_cast<unsigned char>(byte ^ 0x50);
            } else {
                destination[written++] = byte;
            }
        } else if (byte == kVek21Escape && i + 1 < count) {
            // XOR with 0x50 undoes itself, so 0x1B 0x0B gives 0x5B again; ++i skips the second
            // byte of the pair. An escape in last place has no partner and is copied as it stands.
            destination[written++] = static_cast<unsigned char>(source[++i] ^ 0x50);
        } else {
            destination[written++] = byte;
        }
    }
    return written;
}

long Vek21ParseDecimal(const unsigned char* text, int n)
{
    long value = 0;
    // Null text, or no digit at the start, gives 0; "12A" gives 12.
    for (int i = 0; text && i < n && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

long Vek21ParseHex(const unsigned char* text, int n)
{
    long value = 0;
    for (int i = 0; text && i < n; ++i) {
        const unsigned char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = value * 16 + digit;
    }
    return value;
}

void Vek21WriteDecimal(long value, unsigned char* destination, int n)
{
    if (!destination)
        return;
    // Negating as unsigned keeps the most negative long defined. The sign is not written: -7 in
    // three digits is "007".
    unsigned long rest = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    // Filling from the right drops leading digits that do not fit: 1234 in three digits is "234".
    for (int i = n - 1; i >= 0; --i) {
        destination[i] = static_cast<unsigned char>('0' + rest % 10);
        rest /= 10;
    }
}

void Vek21WriteHex(unsigned long value, unsigned char* destination, int n)
{
    if (!destination || n < 2 || n > 8 || n % 2 != 0)
        return;
    static const char kDigits[] = "0123456789ABCDEF";
    for (int i = n - 1; i >= 0; --i) {
        destination[i] = static_cast<unsigned char>(kDigits[value & 0xF]);
        value >>= 4;
    }
}

std::string Vek21DecimalText(long value, int n)
{
    // A negative n must become 0 here, since the cast to size_t would turn it into a huge length.
    std::string text(static_cast<size_t>(n > 0 ? n : 0), '0');
    Vek21WriteDecimal(value, reinterpret_cast<unsigned char*>(text.data()), n);
    return text;
}

std::string Vek21HexText(unsigned long value, int n)
{
    std::string text(static_cast<size_t>(n > 0 ? n : 0), '0');
    // When Vek21WriteHex refuses n, the zeros set above remain, so n = 3 gives "000".
    Vek21WriteHex(value, reinterpret_cast<unsigned char*>(text.data()), n);
    return text;
}

std::uint16_t Vek21Read16(const unsigned char* bytes, int bigEndian)
{
    // There is no null check: two readable bytes are required. 0x12 0x34 reads as 0x1234
    // big-endian and 0x3412 otherwise.
    return bigEndian ? static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1])
                     : static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::uint32_t Vek21Read24(const unsigned char* bytes, int bigEndian)
{
    return bigEndian ? (std::uint32_t{bytes[0]} << 16) | (std::uint32_t{bytes[1]} << 8) | bytes[2]
                     : bytes[0] | (std::uint32_t{bytes[1]} << 8) | (std::uint32_t{bytes[2]} << 16);
}

void Vek21Write16(unsigned char* destination, std::uint16_t value, int bigEndian)
{
    const unsigned char low = static_cast<unsigned char>(value & 0xFF);
    const unsigned char high = static_cast<unsigned char>(value >> 8);
    destination[0] = bigEndian ? high : low;
    destination[1] = bigEndian ? low : high;
}

std::uint32_t Vek21HighNibbleToMaskBits(std::uint16_t word)
{
    return (std::uint32_t{word} & 0xF000U) << 4;
}

bool Vek21SpecialValue(std::uint16_t raw, double* value)
{
    double marker;
    switch (raw) {
    case 0xFFFE: marker = kUnsetGap; break;               // "*OC*"
    case 0xFFFD: marker = kUnsetBelowRange; break;        // "*LO*"
    case 0xFFF8: marker = kUnsetAboveRange; break;        // "*HI*"
    case 0xFFFC: marker = kUnsetNoValueAtTime; break;     // "*NA*"
    case 0xFFFB: marker = kUnsetEventMark; break;         // "*BZ*"
    case 0xFFFA: marker = kUnsetNotConnected; break;      // "*NC*"
    case 0xFFF9: marker = kUnsetBrokenConnection; break;  // "*BC*"
    case 0xFFF7: marker = kUnsetNoReading - 1.0; break;   // no text of its own
    default:
        return false;
    }
    // A null value just tests the code; when the result is false, the output is left untouched.
    if (value)
        *value = marker;
    return true;
}

double Vek21RawToTemperature(std::uint16_t raw)
{
    // Raw 2215 gives 21.5 and raw 1990 gives -1.0. Codes from 0xFF00 up must skip this formula, or
    // a probe state would look like a very high temperature.
    if (raw < 0xFF00)
        return (static_cast<double>(raw) - 2000.0) / 10.0;
    double marker = 0.0;
    return Vek21SpecialValue(raw, &marker) ? marker : static_cast<double>(raw);
}

double Vek21RawToOffset(std::uint16_t raw)
{
    if (raw < 0xFF00)
        return static_cast<double>(raw) - 2000.0;
    double marker = 0.0;
    return Vek21SpecialValue(raw, &marker) ? marker : static_cast<double>(raw);
}

double Vek21RawToTenths(std::uint16_t raw)
{
    if (raw < 0xFF00)
        return static_cast<double>(raw) / 10.0;
    double marker = 0.0;
    return Vek21SpecialValue(raw, &marker) ? marker : static_cast<double>(raw);
}

std::uint16_t Vek21TemperatureToRaw(double value)
{
    // The cast to long drops the fraction: 21.57 becomes 2215, which reads back as 21.5.
    return static_cast<std::uint16_t>(static_cast<long>(value * 10.0 + 2000.0));
}

void Vek21TraceCheck(const unsigned char* bytes, long count, const char* tag, const char* label,
                     std::uint16_t inFrame, std::uint16_t computed)
{
    std::string decimal;
    std::string hex;
    char field[16];
    // Null bytes leave both dump lines empty, but the check values are still written.
    for (long i = 0; bytes && i < count; ++i) {
        if (i > 0) {
            decimal += ",";
            hex += ",";
        }
        std::snprintf(field, sizeof field, "%d", bytes[i]);
        decimal += field;
        std::snprintf(field, sizeof field, "%02X", bytes[i]);
        hex += field;
    }
    char values[96];
    std::snprintf(values, sizeof values, "pkt=%d(0x%04X) calc=%d(0x%04X)\r\n", inFrame, inFrame, computed, computed);
    const std::string text = decimal + "\r\n" + hex + "\r\n" + (tag ? tag : "") + (label ? label : "") + values;
    WriteTextToTelemetryFile(text.c_str());
}

bool Vek21IsHumidityModule(int type)
{
    return type == 17 || type == 18;
}

double Vek21ConvertChannelValue(std::uint16_t code, int kind, int raw)
{
    // Tested before the kind, so probe states stay plain numbers too: 0xFFFD gives 65533.
    if (raw)
        return code;
    // The same code 2215 gives 21.5 for kinds 1 to 16, 221.5 for 17 and 18, and 215 for 100 and
    // 101.
    if (kind >= 1 && kind <= 16)
        return Vek21RawToTemperature(code);
    if (kind == 17 || kind == 18)
        return Vek21RawToTenths(code);
    if (kind == 100 || kind == 101)
        return Vek21RawToOffset(code);
    return code;
}
