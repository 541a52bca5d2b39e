// Reading and writing steps the records of the model library share (not part
// of its interface).
#pragma once

#include "kalvix/model/documents/model_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cstddef>
#include <utility>
#include <vector>

// A stored element count; a negative one or one above the limit is damage
// (archive exception).
inline int ReadCount(CArchive& ar, int limit = CModelStorage::kMaxElements)
{
    int count = 0;
    ar >> count;
    return CModelStorage::CheckCount(count, limit);
}

// The archive exception of a part that could not be written.
inline void ThrowWriteFailure()
{
    AfxThrowArchiveException(CArchiveException::genericException);
}

// A negative index is a caller's error.
inline void CheckIndex(int index)
{
    if (index < 0)
        AfxThrowInvalidArgException();
}

// The class record of a part stored at schema 1; any other schema is damage.
inline void ReadHeader(CArchive& ar, const CRuntimeClass* cls)
{
    UINT schema = 0;
    ar.ReadClass(cls, &schema);
    if (schema != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
}

// A list of numbers as stored: the count, then each value.
template <class T> void WriteList(CArchive& ar, const std::vector<T>& list)
{
    ar << static_cast<int>(list.size());
    for (T v : list)
        ar << v;
}

// Reads what WriteList wrote; the list stays as it was when the read fails.
template <class T> void ReadList(CArchive& ar, std::vector<T>& list)
{
    int n = 0;
    ar >> n;
    std::vector<T> values(static_cast<std::size_t>(CModelStorage::CheckCount(n)));
    for (T& v : values)
        ar >> v;
    list = std::move(values);
}

// A copy of an owned part, null for none.
template <class T> T* CopyOrNull(const T* source)
{
    return source ? new T(*source) : nullptr;
}
