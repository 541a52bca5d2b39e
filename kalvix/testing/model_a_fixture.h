// Shared helpers of the process-model record tests: a scratch compound file,
// hand-built archive bytes of older schemas, and a dump of a whole storage
// tree for byte comparisons.
#pragma once

#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/xstring_array.h"
#include "kalvix/testing/archive_bytes.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace model_a {

using archive_bytes::Bytes;

class ScratchDir
{
public:
    ScratchDir()
    {
        const char* base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/kalvix-model-a-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        m_path = mkdtemp(buffer.data());
    }
    ~ScratchDir()
    {
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

using archive_bytes::ArchiveBytes;

inline bool WriteStream(CStructuredStorage& storage, const char* name, const Bytes& bytes)
{
    CMemFile mem;
    if (!bytes.empty())
        mem.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    mem.SeekToBegin();
    return storage.WriteStreamFromFile(name, &mem) != 0;
}

inline Bytes ReadStream(CStructuredStorage& storage, const char* name)
{
    CMemFile mem;
    if (!storage.ReadStreamToFile(name, &mem))
        return {};
    const auto size = static_cast<std::size_t>(mem.GetLength());
    Bytes out(size);
    mem.SeekToBegin();
    if (size)
        mem.Read(out.data(), static_cast<UINT>(size));
    return out;
}

// Every stream below the storage, by backslash path, with its plain bytes.
inline void DumpTree(CStructuredStorage& storage, const std::string& prefix, std::map<std::string, Bytes>& out)
{
    std::unique_ptr<CXStringArray> list(storage.ListElements());
    if (!list)
        return;
    for (int i = 0; i < list->GetSize(); ++i) {
        const std::string entry = list->GetAt(i).GetString();
        const std::string name = entry.substr(2);
        if (entry[0] == 'f') {
            out[prefix + name] = ReadStream(storage, name.c_str());
        } else {
            CStructuredStorage child(name.c_str(), &storage);
            out[prefix + name + "\\"];
            DumpTree(child, prefix + name + "\\", out);
        }
    }
}

inline std::map<std::string, Bytes> DumpFile(const std::string& path)
{
    std::map<std::string, Bytes> out;
    CStructuredStorage root(path.c_str(), CStructuredStorage::modeRead);
    DumpTree(root, "", out);
    return out;
}

// Stores the record as "<child>"\"ClassData" of a new file.
inline bool StoreChild(const std::string& path, CObject& record, const char* child = "Record")
{
    CStructuredStorage root(path.c_str(), CStructuredStorage::modeCreate);
    const bool ok = root.SerializeChildObject(child, &record) != 0;
    return root.Close() != 0 && ok;
}

inline bool LoadChild(const std::string& path, CObject& record, const char* child = "Record")
{
    CStructuredStorage root(path.c_str(), CStructuredStorage::modeRead);
    return root.SerializeChildObject(child, &record) != 0;
}

// A small 24-bit picture whose pixels encode the seed.
inline HDIB MakePicture(int width, int height, std::uint8_t seed)
{
    HDIB dib = CreateDib24(width, height);
    std::uint8_t* bits = DibBitsPointer(DibData(dib));
    const std::uint32_t row = DibRowSize(width, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x)
            bits[y * row + static_cast<std::uint32_t>(x)] = static_cast<std::uint8_t>(seed + x + 7 * y);
    return dib;
}

inline Bytes PixelsOf(HDIB dib)
{
    if (!dib)
        return {};
    const std::uint8_t* bits = DibBitsPointer(DibData(dib));
    const std::size_t size = static_cast<std::size_t>(DibRowSize(DibWidth(dib), DibBitCount(dib))) *
                             static_cast<std::size_t>(DibHeight(dib));
    return Bytes(bits, bits + size);
}

}  // namespace model_a
