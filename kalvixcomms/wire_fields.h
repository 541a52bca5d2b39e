#pragma once
// The number fields of the service commands' payloads as text.

#include "kalvix/comms/vek21/vek21_wire.h"

#include <cstdint>
#include <string>

namespace kalvixcomms {

// width zero-padded decimal digits (high digits dropped).
inline std::string DecimalField(long value, int width)
{
    std::string text(static_cast<size_t>(width), '0');
    Vek21WriteDecimal(value, reinterpret_cast<unsigned char*>(text.data()), width);
    return text;
}

// width upper-case hexadecimal digits.
inline std::string HexField(unsigned long value, int width)
{
    std::string text(static_cast<size_t>(width), '0');
    Vek21WriteHex(value, reinterpret_cast<unsigned char*>(text.data()), width);
    return text;
}

}  // namespace kalvixcomms

namespace kalvixcomms {

// Little-endian numbers in answers, EEPROM blocks and tables.
inline std::uint32_t ReadLe32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

inline std::uint16_t ReadLe16(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

inline void WriteLe32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void WriteLe16(std::uint8_t* at, std::uint16_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace kalvixcomms
