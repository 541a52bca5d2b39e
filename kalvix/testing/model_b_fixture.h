// Helpers of the limit, settings and region record tests: a record's archive
// bytes, and a record read back from bytes.
#pragma once

#include "model_a_fixture.h"

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

namespace model_b {

using model_a::ArchiveBytes;
using model_a::Bytes;

inline Bytes ToBytes(CObject& record)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        record.Serialize(ar);
        ar.Close();
    }
    Bytes out(static_cast<std::size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!out.empty())
        file.Read(out.data(), static_cast<UINT>(out.size()));
    return out;
}

// Reads the record from the bytes; false when the archive throws.
inline bool FromBytes(const Bytes& bytes, CObject& record)
{
    CMemFile file;
    if (!bytes.empty())
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    try {
        CArchive ar(&file, CArchive::load);
        record.Serialize(ar);
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

}  // namespace model_b
