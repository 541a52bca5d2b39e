#include "kalvix/storage/bitmap_file.h"

#include "kalvix/foundation/pictures/imaging_kit.h"
#include "kalvix/storage/path_functions.h"
#include "platform/afx/system_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

std::mutex g_mutex;
std::vector<CString> g_pictureFolders;
FileMessageHandler g_messageHandler = nullptr;

// Largest picture file read whole into memory.
constexpr off_t kMaxPictureFileBytes = 256 * 1024 * 1024;

bool IsRegularFile(const char* path)
{
    return kalvix::afx::IsFilePath(path);
}

bool ReadRegularFile(const char* path, std::vector<uint8_t>& bytes)
{
    const int fd = kalvix::afx::OpenPath(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxPictureFileBytes) {
        ::close(fd);
        return false;
    }
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(done);
    return !bytes.empty();
}

} // namespace

void SetPictureFolders(const std::vector<CString>& folders)
{
    std::lock_guard<std::mutex> guard(g_mutex);
    g_pictureFolders = folders;
}

std::vector<CString> GetPictureFolders()
{
    std::lock_guard<std::mutex> guard(g_mutex);
    return g_pictureFolders;
}

void SetFileMessageHandler(FileMessageHandler handler)
{
    g_messageHandler = handler;
}

void ReportFileMessage(UINT stringId)
{
    if (g_messageHandler)
        g_messageHandler(stringId);
}

CString ResolvePictureFile(const char* path)
{
    if (!path || !*path)
        return CString();
    const CString local = ToLocalPath(path);
    if (local[0] == '/')
        return IsRegularFile(local) ? local : CString();
    // A relative name is looked up only in the configured folders, never in
    // the current directory, and may not climb out of them.
    const std::string relative(static_cast<const char*>(local));
    if (relative == ".." || relative.rfind("../", 0) == 0 || relative.find("/../") != std::string::npos ||
        (relative.size() >= 3 && relative.compare(relative.size() - 3, 3, "/..") == 0))
        return CString();
    for (const CString& folder : GetPictureFolders()) {
        if (folder.IsEmpty())
            continue;
        const CString candidate = JoinLocalPath(ToLocalPath(folder), local);
        if (IsRegularFile(candidate))
            return candidate;
    }
    return CString();
}

HDIB LoadBitmapFile(const char* path, CPngTextList* pTexts, BOOL bMessages)
{
    if (!path)
        return nullptr;
    if (static_cast<int>(std::strlen(path)) > kMaxPictureFilePath) {
        if (bMessages)
            ReportFileMessage(IDS_PICTURE_PATH_TOO_LONG);
        return nullptr;
    }
    const CString resolved = ResolvePictureFile(path);
    if (resolved.IsEmpty())
        return nullptr;
    std::vector<uint8_t> bytes;
    if (!ReadRegularFile(resolved, bytes))
        return nullptr;
    CPngTextList texts;
    DibPtr dib(LoadDibFromBuffer(bytes.data(), bytes.size(), &texts, true));
    if (!dib || !IsValidDib(dib.get()))
        return nullptr;
    if (pTexts)
        *pTexts = std::move(texts);
    return dib.release();
}

int SaveBitmapFile(const char* path, HDIB dib, const CPngTextList* pTexts)
{
    if (!path || !*path || !dib)
        return 0;
    DibPtr dib24(MakeDib24(dib));
    if (!dib24)
        return 0;
    return WritePngFile(ToLocalPath(path), dib24.get(), pTexts);
}

HDIB MakeDib24(HDIB dib)
{
    if (!dib || !IsValidDib(dib))
        return nullptr;
    DibPtr work(CopyGlobalBlock(dib));
    if (!work)
        return nullptr;
    const auto* header = reinterpret_cast<const DibInfoHeader*>(DibData(work.get()));
    if (header->biCompression == dib::kRle8 || header->biCompression == dib::kRle4) {
        work.reset(ExpandRleDib(work.get()));
        if (!work)
            return nullptr;
    }
    const int bits = DibBitCount(work.get());
    if (bits != 24) {
        work.reset(ConvertDibBitCount(bits, 24, work.get()));
        if (!work || DibBitCount(work.get()) != 24)
            return nullptr;
    }
    auto* h = reinterpret_cast<DibInfoHeader*>(DibData(work.get()));
    if (h->biHeight < 0) {
        // Rows from the bottom up, as every consumer of these pictures expects.
        const int height = -h->biHeight;
        const uint32_t row = DibRowSize(h->biWidth, 24);
        uint8_t* pixels = DibData(work.get()) + DibBitsOffset(*h);
        std::vector<uint8_t> swap(row);
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
            std::memcpy(swap.data(), pixels + static_cast<size_t>(top) * row, row);
            std::memcpy(pixels + static_cast<size_t>(top) * row, pixels + static_cast<size_t>(bottom) * row, row);
            std::memcpy(pixels + static_cast<size_t>(bottom) * row, swap.data(), row);
        }
        h->biHeight = height;
    }
    return work.release();
}
