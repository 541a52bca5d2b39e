// Helpers of the parameter-record tests: archive bytes written by hand (the
// base record of older and current schemas included), records stored into
// and read back from memory, and the archive error a load raises.
#pragma once

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace kinds_a {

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
    ArchiveBytes& I32(std::int32_t v) { return Le(static_cast<std::uint32_t>(v), 4); }
    ArchiveBytes& I64(std::int64_t v) { return Le(static_cast<std::uint64_t>(v), 8); }
    ArchiveBytes& U16(std::uint16_t v) { return Le(v, 2); }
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

    // The base record of a parameter object from before the alarm-rule list
    // (schema 3): legacy masks, instance, no probe calculations.
    ArchiveBytes& OldBase(std::uint32_t limitMask, std::int32_t instance = 0, std::uint32_t secondMask = 0)
    {
        Class("CAnalysisParameters", 3);
        Le(limitMask, 4);
        I32(instance);
        I32(0);
        return Le(secondMask, 4);
    }
    // The base record of the current schema with an empty rule list, as a
    // plain archive (outside a storage) holds it.
    ArchiveBytes& Base(std::int32_t instance = 0, const char* name = "", const char* description = "")
    {
        Class("CAnalysisParameters", 8);
        I32(0).I32(instance).I32(0).I32(0);
        I32(0);   // no alarm rules
        Str(name).Str(description);
        return I32(0);   // second-value alarms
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

// Reads the record from the bytes: the archive error's cause, or -1 when
// the load succeeded.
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

inline bool EndsWith(const Bytes& bytes, const Bytes& tail)
{
    return bytes.size() >= tail.size() && std::equal(tail.begin(), tail.end(), bytes.end() - tail.size());
}

}  // namespace kinds_a
