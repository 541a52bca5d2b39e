#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace kalvix::afx {

// Whether no byte is above 127 (the text reads the same in Windows-1252 and
// UTF-8): the bytes or'ed together eight at a time, several times faster
// than a search that stops at the first such byte, over a file of a hundred
// megabytes.
inline bool IsPlainAscii(std::string_view bytes)
{
    std::uint64_t bits = 0;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        bits |= word;
    }
    for (; i < bytes.size(); ++i)
        bits |= static_cast<unsigned char>(bytes[i]);
    return (bits & 0x8080808080808080ull) == 0;
}

}  // namespace kalvix::afx
