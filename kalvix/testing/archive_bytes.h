// Archive bytes written by hand for the record tests: numbers little-endian,
// strings and class records in the class library's form.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace archive_bytes {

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
    // A later record of a class this archive registered as the index-th
    // (classes and objects are counted from 1 in the order they appear).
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

    // The base record of a parameter object from before the alarm-rule list
    // (schema 3): limit mask, instance, no probe calculations, second mask.
    ArchiveBytes& OldBase(std::uint32_t limitMask, std::uint32_t secondMask = 0, std::int32_t instance = 0)
    {
        Class("CAnalysisParameters", 3);
        U32(limitMask);
        I32(instance);
        I32(0);
        return U32(secondMask);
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

}  // namespace archive_bytes
