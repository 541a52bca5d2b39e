// A record written to and read from archive bytes in memory, for the tests of
// the report settings' stored forms.
#pragma once

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"
#include "platform/afx/object.h"

#include <cstdlib>
#include <vector>

namespace record_bytes {

using Bytes = std::vector<unsigned char>;

inline Bytes Store(CObject& record)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        record.Serialize(ar);
        ar.Close();
    }
    const auto n = static_cast<size_t>(file.GetLength());
    BYTE* data = file.Detach();
    Bytes bytes(data, data + n);
    free(data);
    return bytes;
}

// Reads the bytes into the record; false when the archive gave up.
inline bool Load(Bytes bytes, CObject& record)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        record.Serialize(ar);
        return true;
    } catch (CArchiveException* e) {
        e->Delete();
        return false;
    }
}

}  // namespace record_bytes
