#include "storage_test_util.h"

#include <cstring>

namespace {

constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kEnd = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kNone = 0xFFFFFFFF;

void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::size_t SectorOffset(std::uint32_t sector)
{
    return 512 + 512 * static_cast<std::size_t>(sector);
}

void DirEntry(std::vector<std::uint8_t>& b, std::uint32_t id, const char* name, std::uint8_t type,
              std::uint8_t colour, std::uint32_t left, std::uint32_t right, std::uint32_t child,
              std::uint32_t start, std::uint32_t size)
{
    const std::size_t at = SectorOffset(1) + 128 * static_cast<std::size_t>(id);
    const std::size_t length = std::strlen(name);
    for (std::size_t i = 0; i < length; ++i)
        Put16(b, at + 2 * i, static_cast<std::uint8_t>(name[i]));
    Put16(b, at + 64, static_cast<std::uint16_t>(2 * (length + 1)));
    b[at + 66] = type;
    b[at + 67] = colour;
    Put32(b, at + 68, left);
    Put32(b, at + 72, right);
    Put32(b, at + 76, child);
    Put32(b, at + 116, start);
    Put32(b, at + 120, size);
}

} // namespace

std::vector<std::uint8_t> HandMadeCompoundFile()
{
    // Sectors: 0 FAT, 1 directory, 2 mini FAT, 3 mini stream, 4..11 ClassData.
    std::vector<std::uint8_t> b(SectorOffset(12), 0);
    const std::uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(b.data(), signature, 8);
    Put16(b, 24, 0x003E); // minor version
    Put16(b, 26, 0x0003); // major version
    Put16(b, 28, 0xFFFE); // byte order
    Put16(b, 30, 9);      // 512-byte sectors
    Put16(b, 32, 6);      // 64-byte mini sectors
    Put32(b, 44, 1);      // FAT sectors
    Put32(b, 48, 1);      // first directory sector
    Put32(b, 56, 4096);   // mini stream cut-off
    Put32(b, 60, 2);      // first mini FAT sector
    Put32(b, 64, 1);      // mini FAT sectors
    Put32(b, 68, kEnd);   // no DIFAT sectors
    Put32(b, 72, 0);
    Put32(b, 76, 0); // the FAT is sector 0
    for (std::size_t i = 1; i < 109; ++i)
        Put32(b, 76 + 4 * i, kFree);

    // FAT
    for (std::uint32_t i = 0; i < 128; ++i)
        Put32(b, SectorOffset(0) + 4 * i, kFree);
    Put32(b, SectorOffset(0) + 0, kFatSector);
    Put32(b, SectorOffset(0) + 4, kEnd);  // directory
    Put32(b, SectorOffset(0) + 8, kEnd);  // mini FAT
    Put32(b, SectorOffset(0) + 12, kEnd); // mini stream
    for (std::uint32_t s = 4; s < 11; ++s)
        Put32(b, SectorOffset(0) + 4 * s, s + 1);
    Put32(b, SectorOffset(0) + 4 * 11, kEnd);

    // Mini FAT: Zone0 takes mini sector 0.
    for (std::uint32_t i = 0; i < 128; ++i)
        Put32(b, SectorOffset(2) + 4 * i, kFree);
    Put32(b, SectorOffset(2), kEnd);

    // Directory: root; ClassData (black) with Zones (red) as its left sibling;
    // Zones holds Zone0.
    DirEntry(b, 0, "Root Entry", 5, 1, kNone, kNone, 1, 3, 64);
    DirEntry(b, 1, "ClassData", 2, 1, 2, kNone, kNone, 4, 4096);
    DirEntry(b, 2, "Zones", 1, 0, kNone, kNone, 3, 0, 0);
    DirEntry(b, 3, "Zone0", 2, 1, kNone, kNone, kNone, 0, 10);

    const auto zone0 = Pattern(10, 7);
    std::memcpy(b.data() + SectorOffset(3), zone0.data(), zone0.size());
    const auto classData = Pattern(4096, 8);
    std::memcpy(b.data() + SectorOffset(4), classData.data(), classData.size());
    return b;
}
