// BMP files: reading a DIB from a file image, writing the file image of a
// DIB, and the path-based loading and saving.
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/pictures/imaging_kit.h"
#include "platform/afx/system_path.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The bytes are combined by shifts, so the result does not depend on the host's byte order or on
// the alignment of p. The bytes 42 4D give 0x4D42.
uint16_t Le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Le32(const uint8_t* p)
{
    // Each byte is widened to uint32_t before shifting; a plain uint8_t would promote to signed
    // int, and a top byte of 0x80 or more would then shift into the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

void PutLe16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void PutLe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// 'systemPath' is the system's form of the path.
bool ReadWholeFile(const char* systemPath, std::vector<uint8_t>& out)
{
    int fd = ::open(systemPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // Only regular files pass, because st_size sizes the buffer and says nothing useful for a pipe
    // or device. The limit is the largest pixel size plus 1 MiB for headers and tables.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<uint64_t>(st.st_size) > dib::kMaxImageBytes + (1u << 20)) {
        ::close(fd);
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < out.size()) {
        ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    // If the file became shorter after fstat, read returns 0 early; the cut drops the unread zero
    // bytes so that the parsers see only what was read.
    out.resize(done);
    return true;
}

// A bare name is looked for in the working folder, then along PATH. The
// result is the system's form of the path.
std::string FindPictureFile(const char* path)
{
    const std::string p = kalvix::afx::ToSystemPath(path);
    if (p.empty())
        return {};
    // A path with a slash names one place, so it is tested there and PATH is not searched.
    if (p.find('/') != std::string::npos)
        return ::access(p.c_str(), F_OK) == 0 ? p : std::string();
    if (::access(p.c_str(), F_OK) == 0)
        return p;
    const char* env = std::getenv("PATH");
    if (!env)
        return {};
    std::string dirs(env);
    size_t start = 0;
    // The test is <= so that the last entry, which has no colon after it, still goes through the
    // body. For "/a:/b" start runs 0, 3, 6, and 6 exceeds the length 5 and ends the loop.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + p;
            if (::access(candidate.c_str(), F_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

}  // namespace

bool IsBmpBuffer(const uint8_t* data, size_t size)
{
    // 18 bytes cover the file header and the size field of the info header, which are the only
    // parts read here. Callers must check the rest of the header themselves.
    if (!data || size < dib::kFileHeaderSize + 4)
        return false;
    if (Le16(data) != dib::kBmpType)
        return false;
    uint32_t headerSize = Le32(data + dib::kFileHeaderSize);
    return headerSize == 40 || headerSize == 12;
}

// Accepts both the 40-byte and the 12-byte header and turns either into a block with a 40-byte
// header and 4-byte colour entries. The returned block belongs to the caller.
HDIB ReadDibFromBmpBuffer(const uint8_t* data, size_t size)
{
    if (!IsBmpBuffer(data, size))
        return nullptr;
    const uint32_t offBits = Le32(data + 10);
    const uint8_t* p = data + dib::kFileHeaderSize;
    const size_t rest = size - dib::kFileHeaderSize;
    const uint32_t headerSize = Le32(p);
    DibInfoHeader h{};
    size_t tableEntrySize = 4;
    if (headerSize == 40) {
        if (rest < 40)
            return nullptr;
        std::memcpy(&h, p, 40);
    } else {
        if (rest < 12)
            return nullptr;
        // The short header has 16-bit unsigned sizes and no compression, resolution or colour
        // count. Those fields are filled in here, and biClrUsed stays 0 so that the count is
        // derived below.
        h.biSize = 40;
        h.biWidth = Le16(p + 4);
        h.biHeight = Le16(p + 6);
        h.biPlanes = Le16(p + 8);
        h.biBitCount = Le16(p + 10);
        h.biCompression = dib::kRgb;
        h.biXPelsPerMeter = dib::kDefaultPelsPerMeter;
        h.biYPelsPerMeter = dib::kDefaultPelsPerMeter;
        // Colour entries behind the short header are three bytes, without the reserved byte.
        tableEntrySize = 3;
    }
    // Every header value is checked before it sizes anything.
    const int bits = h.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return nullptr;
    // The bounds also make later arithmetic fit: negating a height of at least -32768 cannot
    // overflow, and the row size stays within 32 bits.
    if (h.biWidth <= 0 || h.biWidth > dib::kMaxSide || h.biHeight == 0 || h.biHeight > dib::kMaxSide ||
        h.biHeight < -dib::kMaxSide)
        return nullptr;
    const bool rle = h.biCompression == dib::kRle8 || h.biCompression == dib::kRle4;
    if (h.biCompression > dib::kBitFields || (h.biCompression == dib::kRle8 && bits != 8) ||
        (h.biCompression == dib::kRle4 && bits != 4) ||
        (h.biCompression == dib::kBitFields && bits != 16 && bits != 32))
        return nullptr;
    if (rle && h.biHeight < 0)
        return nullptr;  // compressed pictures are always stored bottom-up
    // Zero means the count was left out, so it is derived from the header and stored, and the
    // block then states its table size explicitly.
    if (h.biClrUsed == 0)
        h.biClrUsed = DibColorCountOf(h);
    if (h.biClrUsed > 256)
        return nullptr;
    const uint32_t colours = h.biClrUsed;
    const uint32_t absHeight = static_cast<uint32_t>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
    const uint64_t computed = static_cast<uint64_t>(DibRowSize(h.biWidth, bits)) * absHeight;
    uint64_t image = computed;
    // The length of run-length data cannot be computed from width and height, so a stated size
    // wins. For other formats the computed size replaces whatever the file says: 3 by 2 pixels at
    // 24 bits give rows of 12 bytes and 24 in all.
    if (rle && h.biSizeImage != 0)
        image = h.biSizeImage;
    if (image == 0 || image > dib::kMaxImageBytes)
        return nullptr;
    h.biSizeImage = static_cast<uint32_t>(image);

    const size_t tableBytes = static_cast<size_t>(colours) * tableEntrySize;
    const size_t masksBytes = h.biCompression == dib::kBitFields ? 12 : 0;
    const size_t afterHeader = headerSize;
    if (rest < afterHeader + tableBytes + masksBytes)
        return nullptr;
    size_t bitsPos = dib::kFileHeaderSize + afterHeader + tableBytes + masksBytes;
    // An offset of 0 means the pixels follow the table and masks directly, at 14 + 40 + 1024 =
    // 1078 for a 256-colour picture with the long header. A non-zero offset may leave a gap, but
    // must not point into the headers.
    if (offBits != 0) {
        if (offBits < dib::kFileHeaderSize + afterHeader)
            return nullptr;
        bitsPos = offBits;
    }
    // The first comparison must come first, since size - bitsPos is unsigned and would wrap if
    // bitsPos were larger.
    if (bitsPos > size || size - bitsPos < image)
        return nullptr;  // truncated

    // The table in the block can be larger than in the file: 256 three-byte entries take 768 bytes
    // there and 1024 here. Positions in the block are therefore computed separately from those in
    // the file.
    const size_t blockTable = static_cast<size_t>(colours) * 4;
    HDIB out = DibAlloc(40 + blockTable + masksBytes + image);
    if (!out)
        return nullptr;
    uint8_t* o = out->Data();
    std::memcpy(o, &h, 40);
    const uint8_t* table = p + afterHeader;
    for (uint32_t i = 0; i < colours; ++i) {
        o[40 + i * 4] = table[i * tableEntrySize];
        o[40 + i * 4 + 1] = table[i * tableEntrySize + 1];
        o[40 + i * 4 + 2] = table[i * tableEntrySize + 2];
        o[40 + i * 4 + 3] = 0;
    }
    if (masksBytes)
        std::memcpy(o + 40 + blockTable, table + tableBytes, masksBytes);
    std::memcpy(o + 40 + blockTable + masksBytes, data + bitsPos, image);
    // The finished block must pass the same check that the other functions apply, and it is freed
    // here on failure because no caller has seen it yet.
    if (!IsValidDib(out)) {
        DibFree(out);
        return nullptr;
    }
    return out;
}

std::vector<uint8_t> BmpBytesFromDib(HDIB dib)
{
    std::vector<uint8_t> bytes;
    if (!IsValidDib(dib))
        return bytes;
    DibInfoHeader h;
    std::memcpy(&h, dib->Data(), 40);
    const size_t block = dib->Size();
    bytes.resize(dib::kFileHeaderSize + block);
    PutLe16(bytes.data(), dib::kBmpType);
    PutLe32(bytes.data() + 2, static_cast<uint32_t>(dib::kFileHeaderSize + block));
    PutLe16(bytes.data() + 6, 0);
    PutLe16(bytes.data() + 8, 0);
    // The pixel offset counts from the start of the file, so the 14 bytes of the file header are
    // added to the offset within the block.
    PutLe32(bytes.data() + 10, static_cast<uint32_t>(dib::kFileHeaderSize + DibBitsOffset(h)));
    std::memcpy(bytes.data() + dib::kFileHeaderSize, dib->Data(), block);
    return bytes;
}

HDIB LoadDibFromBuffer(const uint8_t* data, size_t size, CPngTextList* texts, bool allowPng)
{
    if (!data || size == 0)
        return nullptr;
    if (IsGifBuffer(data, size))
        return ReadGifBuffer(data, size);
    if (IsJpegBuffer(data, size))
        return ReadJpegBuffer(data, size);
    if (allowPng && IsPngBuffer(data, size))
        return ReadPngBuffer(data, size, texts);
    // BMP is the fallback without a test here, as the reader checks the signature itself and gives
    // null for unknown data. A PNG with allowPng false also ends up there.
    return ReadDibFromBmpBuffer(data, size);
}

HDIB LoadDibFromFile(const char* path, CPngTextList* texts)
{
    if (!path)
        return nullptr;
    std::string resolved = FindPictureFile(path);
    if (resolved.empty())
        return nullptr;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(resolved.c_str(), bytes))
        return nullptr;
    // An empty file arrives with size 0 and gives null.
    return LoadDibFromBuffer(bytes.data(), bytes.size(), texts, true);
}

int IsBmpFile(const char* path)
{
    if (!path)
        return 0;
    int fd = kalvix::afx::OpenPath(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    uint8_t head[dib::kFileHeaderSize + 4];
    size_t done = 0;
    // A read may return fewer bytes than asked, so it repeats until the head is full or the file
    // ends. A file under 18 bytes leaves done short, and IsBmpBuffer then answers false.
    while (done < sizeof head) {
        ssize_t n = ::read(fd, head + done, sizeof head - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return IsBmpBuffer(head, done) ? 1 : 0;
}

// Writes bytes to a temporary file beside the target and renames it over the
// target, so that a failed write leaves the file that was there untouched.
int WritePictureFile(const char* path, const uint8_t* data, size_t size)
{
    if (!path || !*path)
        return 0;
    const std::string target = kalvix::afx::ToSystemPath(path);
    // The temporary name extends the target's own path, which keeps both in one folder; rename
    // cannot move a file across file systems.
    std::string temp = target + ".XXXXXX";
    // mkstemp replaces the X characters in place, so it needs a writable, null-terminated copy,
    // which later holds the real name for rename and unlink.
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        return 0;
    size_t done = 0;
    bool ok = true;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as failure too, otherwise the loop could spin without progress.
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The data is flushed before the rename, so that after a crash the target name does not refer
    // to contents that never reached the disk.
    if (ok && ::fsync(fd) != 0)
        ok = false;
    // Keep the permissions an ordinary new file would get.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    // The descriptor is closed even after an earlier failure, and an error reported only at close
    // still prevents the rename.
    if (::close(fd) != 0)
        ok = false;
    if (ok && ::rename(name.data(), target.c_str()) != 0)
        ok = false;
    // After a successful rename the temporary name no longer exists, so it is removed only on
    // failure.
    if (!ok)
        ::unlink(name.data());
    return ok ? 1 : 0;
}

int SaveDibToFile(const char* path, HDIB dib)
{
    if (!path || !dib)
        return 0;
    std::vector<uint8_t> bytes = BmpBytesFromDib(dib);
    // An empty result means the block was invalid; stopping here keeps an existing file from being
    // replaced by an empty one.
    if (bytes.empty())
        return 0;
    return WritePictureFile(path, bytes.data(), bytes.size());
}
