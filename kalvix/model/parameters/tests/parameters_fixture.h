// Helpers of the parameter-record tests: archive bytes written by hand,
// records stored into and read back from memory, the archive error a load
// raises, and the alarm rules of a parameter record at a glance.
#pragma once

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/testing/archive_bytes.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

namespace parameters_fixture {

using archive_bytes::ArchiveBytes;
using archive_bytes::Bytes;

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
inline Bytes StoreToBytes(CObject& record)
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
    const Bytes all = StoreToBytes(record);
    const Bytes base = BaseBytes(record);
    EXPECT_TRUE(all.size() >= base.size() && std::equal(base.begin(), base.end(), all.begin()));
    return Bytes(all.begin() + static_cast<std::ptrdiff_t>(std::min(base.size(), all.size())), all.end());
}

// Reads the record from the bytes: the archive error's cause, -2 for any
// other error the load raised, or -1 when the load succeeded.
inline int LoadFromBytes(CObject& record, const Bytes& bytes)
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
    return LoadFromBytes(record, bytes) == -1;
}

inline bool EndsWith(const Bytes& bytes, const Bytes& tail)
{
    return bytes.size() >= tail.size() && std::equal(tail.begin(), tail.end(), bytes.end() - tail.size());
}

inline Bytes Truncated(Bytes bytes, std::size_t drop)
{
    bytes.erase(bytes.end() - static_cast<std::ptrdiff_t>(std::min(drop, bytes.size())), bytes.end());
    return bytes;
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

}  // namespace parameters_fixture
