// The file system a 21-series logger keeps: directories listed, made and
// removed, files opened, closed, deleted, read whole and written whole in
// chunks of 512 bytes.
#include "kalvix/comms/vek21/vek21_protocol.h"

#include "kalvix/comms/vek21/vek21_wire.h"
#include "kalvix/foundation/debug_trace.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned kVek21FileChunk = 512;
// Files above this are refused rather than allocated.
constexpr unsigned long kVek21FileLimit = 32UL * 1024 * 1024;

// The path as the logger takes it: its bytes and a zero byte.
std::string FilePathField(const std::string& path)
{
    return path + std::string(1, '\0');
}

}  // namespace

int CVek21Protocol::ReadDirectory(const std::string& path, std::vector<std::string>* entries)
{
    DebugTrace("CVek21Protocol::ReadDirectory called\n");
    if (entries == nullptr)
        return 0;
    entries->clear();
    CVek21Response response;
    if (!ExchangeService("DIRE", 'R', FilePathField(path), response))
        return 0;
    // An empty folder answers with no listing.
    if (response.GetDataLength() <= 0)
        return 1;
    const char* text = reinterpret_cast<const char*>(response.GetData());
    const std::string listing(text, static_cast<size_t>(response.GetDataLength()));
    size_t begin = 0;
    for (size_t end = listing.find('\n'); end != std::string::npos; end = listing.find('\n', begin)) {
        entries->push_back(listing.substr(begin, end - begin));
        begin = end + 1;
    }
    return 1;
}

int CVek21Protocol::CreateDirectory(const std::string& path)
{
    CVek21Response response;
    return ExchangeService("DIRE", 'A', "C" + FilePathField(path), response);
}

int CVek21Protocol::RemoveDirectory(const std::string& path)
{
    CVek21Response response;
    return ExchangeService("DIRE", 'A', "D" + FilePathField(path), response);
}

int CVek21Protocol::OpenFile(const std::string& path, int mode)
{
    DebugTrace("CVek21Protocol::OpenFile called\n");
    CVek21Response response;
    return ExchangeService("FILE", 'A', "O" + Vek21DecimalText(static_cast<unsigned long>(mode), 2) + FilePathField(path),
                           response);
}

int CVek21Protocol::CloseFile(const std::string& path)
{
    DebugTrace("CVek21Protocol::CloseFile called\n");
    CVek21Response response;
    return ExchangeService("FILE", 'A', "C00" + FilePathField(path), response);
}

int CVek21Protocol::DeleteFile(const std::string& path)
{
    DebugTrace("CVek21Protocol::DeleteFile called\n");
    CVek21Response response;
    return ExchangeService("FILE", 'A', "D00" + FilePathField(path), response);
}

int CVek21Protocol::ReadFile(const std::string& path, std::vector<unsigned char>* data)
{
    DebugTrace("CVek21Protocol::ReadFile called\n");
    if (data == nullptr)
        return 0;
    data->clear();
    CVek21Response information;
    if (!ExchangeService("FILE", 'A', "S01" + FilePathField(path), information))
        return 0;
    // The size is a 32-bit value at byte 28: a shorter reply has none.
    if (information.GetDataLength() < 32)
        return 1;
    const unsigned char* size_bytes = information.GetData() + 28;
    const unsigned long size = static_cast<unsigned long>(size_bytes[0]) | static_cast<unsigned long>(size_bytes[1]) << 8 |
                               static_cast<unsigned long>(size_bytes[2]) << 16 |
                               static_cast<unsigned long>(size_bytes[3]) << 24;
    if (size == 0)
        return 1;
    if (size > kVek21FileLimit) {
        DebugTrace("CVek21Protocol::ReadFile - %lu bytes is too large a file\n", size);
        return 0;
    }
    // A file the logger names with its size but will not open, or whose
    // reads break off, is not read: handing on what came with the rest
    // left as zeros would pass a damaged copy for the file (a rename writes
    // it back and deletes the original).
    CloseFile(path);
    if (!OpenFile(path, 1)) {
        DebugTrace("CVek21Protocol::ReadFile - the file could not be opened\n");
        return 0;
    }
    std::vector<unsigned char> file(size + 1, 0);
    unsigned long offset = 0;
    unsigned long remaining = size;
    bool whole = true;
    while (remaining > 0) {
        const unsigned long chunk = std::min<unsigned long>(remaining, kVek21FileChunk);
        CVek21Response response;
        if (!ExchangeService("FILE", 'R', Vek21DecimalText(offset, 8) + Vek21DecimalText(chunk, 3), response) ||
            response.GetDataLength() <= 0) {
            whole = false;
            break;
        }
        const long length = response.GetDataLength() - 8;
        if (length <= 0 || static_cast<unsigned long>(length) != chunk) {
            whole = false;
            break;
        }
        std::memcpy(file.data() + offset, response.GetData() + 8, static_cast<size_t>(length));
        offset += chunk;
        remaining -= chunk;
    }
    CloseFile(path);
    if (!whole) {
        DebugTrace("CVek21Protocol::ReadFile - the read broke off after %lu of %lu bytes\n", offset, size);
        return 0;
    }
    file[size] = 0;
    *data = std::move(file);
    return 1;
}

int CVek21Protocol::WriteFile(const std::string& path, const unsigned char* data, unsigned length)
{
    DebugTrace("CVek21Protocol::WriteFile called\n");
    if (data == nullptr && length > 0)
        return 0;
    CloseFile(path);
    if (!OpenFile(path, 8) || !CloseFile(path) || !OpenFile(path, 2))
        return 0;
    int result = 1;
    unsigned offset = 0;
    while (offset < length) {
        const unsigned chunk = std::min(length - offset, kVek21FileChunk);
        const std::string payload = Vek21DecimalText(offset, 8) + Vek21DecimalText(chunk, 3) +
                                    std::string(reinterpret_cast<const char*>(data + offset), chunk);
        CVek21Response response;
        if (!ExchangeService("FILE", 'W', payload, response)) {
            result = 0;
            break;
        }
        offset += chunk;
    }
    CloseFile(path);
    return result;
}
