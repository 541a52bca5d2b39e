// Helpers of the bake chart, cure, F0, rise/fall, slope and ramp-up parameter
// tests: archive bytes written by hand, records stored into and read from
// memory, and the alarm rules of a parameter record at a glance.
#pragma once

#include "kalvix/analysis/alarm_parameters.h"
#include "kalvix/analysis/analysis_parameters.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kinds_b {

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
    ArchiveBytes& Append(const Bytes& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    // A base record of schema 3: limit mask, instance, no probe calculations,
    // second mask; no alarm list yet.
    ArchiveBytes& OldBase(std::uint32_t limitMask, std::uint32_t secondMask = 0, int instance = 0)
    {
        return Class("CAnalysisParameters", 3).I32(static_cast<std::int32_t>(limitMask)).I32(instance).I32(0).I32(
            static_cast<std::int32_t>(secondMask));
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

inline Bytes FileBytes(CMemFile& file)
{
    const auto size = static_cast<std::size_t>(file.GetLength());
    Bytes out(size);
    file.SeekToBegin();
    if (size)
        file.Read(out.data(), static_cast<UINT>(size));
    return out;
}

// The bytes the record's Serialize writes into a plain archive.
inline Bytes ToBytes(CObject& record)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        record.Serialize(ar);
        ar.Close();
    }
    return FileBytes(file);
}

// The bytes of the base part alone, as the kind's record begins.
inline Bytes BaseBytes(CAnalysisParameters& record)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        record.CAnalysisParameters::Serialize(ar);
        ar.Close();
    }
    return FileBytes(file);
}

// The bytes after the base part; fails the test when the record does not
// begin with the base part.
inline Bytes OwnBytes(CAnalysisParameters& record)
{
    const Bytes all = ToBytes(record);
    const Bytes base = BaseBytes(record);
    EXPECT_TRUE(all.size() >= base.size() && std::equal(base.begin(), base.end(), all.begin()));
    return Bytes(all.begin() + static_cast<std::ptrdiff_t>(std::min(base.size(), all.size())), all.end());
}

// Reads the record; the archive exception's cause, or -1 when it read.
inline int LoadBytes(const Bytes& bytes, CObject& record)
{
    CMemFile file;
    if (!bytes.empty())
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    try {
        CArchive ar(&file, CArchive::load);
        record.Serialize(ar);
        return -1;
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    } catch (CException* e) {
        e->Delete();
        return -2;
    }
}

inline bool FromBytes(const Bytes& bytes, CObject& record)
{
    return LoadBytes(bytes, record) == -1;
}

// Alarm rules in list order as (id, kind) pairs; kind 0 number, 1 time.
struct Rule
{
    int id;
    int kind;
    bool operator==(const Rule&) const = default;
};

inline std::vector<Rule> RulesOf(const CAnalysisParameters& p)
{
    std::vector<Rule> out;
    for (int i = 0; i < p.GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* a = p.GetAlarmParameters(i);
        out.push_back({a->GetAlarmId(), a->IsTimeKind() ? 1 : 0});
    }
    return out;
}

inline void PrintTo(const Rule& r, std::ostream* os)
{
    *os << "{" << r.id << (r.kind ? ",time}" : ",number}");
}

// Every rule inactive, for every level, second switch off.
inline bool AllDefaultState(const CAnalysisParameters& p)
{
    for (int i = 0; i < p.GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* a = p.GetAlarmParameters(i);
        if (a->GetActive() != 0 || a->GetLevelIndex() != -1 || a->GetSecondSwitch() != 0)
            return false;
    }
    return true;
}

}  // namespace kinds_b
