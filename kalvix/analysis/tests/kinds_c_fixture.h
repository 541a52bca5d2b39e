// Helpers of the furnace survey, wave solder, solar and record tests: archive
// bytes written by hand, records stored into and read from memory, and the
// archive errors a load raises.
#pragma once

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace kinds_c {

using Bytes = std::vector<std::uint8_t>;

class ArchiveBytes
{
public:
    ArchiveBytes& Class(const char* name, int schema)
    {
        U16(0xFFFF);
        U16(static_cast<std::uint16_t>(schema));
        U16(static_cast<std::uint16_t>(std::strlen(name)));
        return Raw(name, std::strlen(name));
    }
    // A later record of the class registered with the given index.
    ArchiveBytes& ClassRef(int index) { return U16(static_cast<std::uint16_t>(0x8000 | index)); }
    ArchiveBytes& I32(std::int32_t v) { return Le(static_cast<std::uint32_t>(v), 4); }
    ArchiveBytes& U32(std::uint32_t v) { return Le(v, 4); }
    ArchiveBytes& I64(std::int64_t v) { return Le(static_cast<std::uint64_t>(v), 8); }
    ArchiveBytes& U16(std::uint16_t v) { return Le(v, 2); }
    ArchiveBytes& U8(std::uint8_t v) { return Le(v, 1); }
    ArchiveBytes& F64(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return Le(bits, 8);
    }
    ArchiveBytes& Str(const char* s)   // short texts only
    {
        const std::size_t n = std::strlen(s);
        bytes.push_back(static_cast<std::uint8_t>(n));
        return Raw(s, n);
    }
    ArchiveBytes& Raw(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const std::uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
    ArchiveBytes& Append(const Bytes& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    Bytes bytes;

private:
    ArchiveBytes& Le(std::uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
};

// The bytes the record's Serialize writes into a plain archive.
inline Bytes StoreToBytes(CObject& record)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        record.Serialize(ar);
        ar.Close();
    }
    const auto size = static_cast<std::size_t>(file.GetLength());
    Bytes out(size);
    file.SeekToBegin();
    if (size)
        file.Read(out.data(), static_cast<UINT>(size));
    return out;
}

// Reads the record from the bytes; the archive error's cause, or -1 when the
// load succeeded.
inline int LoadFromBytes(CObject& record, const Bytes& bytes)
{
    CMemFile file;
    if (!bytes.empty())
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    try {
        record.Serialize(ar);
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

inline Bytes Truncated(Bytes bytes, std::size_t drop)
{
    bytes.resize(bytes.size() > drop ? bytes.size() - drop : 0);
    return bytes;
}

}  // namespace kinds_c
