#pragma once
// Reading steps the stored board records share: counts checked against what
// the stream can still hold, and objects a list owns read so that one object
// never lands in two owners.

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <memory>

namespace board_archive
{

// A stored count (0 for a negative one); one whose elements (at least
// minBytesEach each) the rest of the stream cannot hold is damage.
inline int ReadCount(CArchive& ar, int minBytesEach)
{
    int count = 0;
    ar >> count;
    if (count < 0)
        return 0;
    if (static_cast<ULONGLONG>(count) * static_cast<ULONGLONG>(minBytesEach < 1 ? 1 : minBytesEach) > ar.GetBytesLeft())
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    return count;
}

// One object of class T (or derived) made by this read; a null object or a
// reference to an object read before is damage.
template <class T> std::unique_ptr<T> ReadOwned(CArchive& ar)
{
    BOOL created = FALSE;
    CObject* object = ar.ReadObject(T::GetThisClass(), &created);
    if (!object || !created)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    return std::unique_ptr<T>(static_cast<T*>(object));
}

// The same, null allowed.
template <class T> std::unique_ptr<T> ReadOwnedOrNull(CArchive& ar)
{
    BOOL created = FALSE;
    CObject* object = ar.ReadObject(T::GetThisClass(), &created);
    if (object && !created)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    return std::unique_ptr<T>(static_cast<T*>(object));
}

}  // namespace board_archive
