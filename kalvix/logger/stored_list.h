// Lists of the logger records as they are stored: the count in the record,
// each element in its own numbered stream or storage below the record's.
#pragma once

#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cstdio>
#include <vector>

namespace stored_list {

// Lists read from a file: a count this large is damage, not data.
constexpr int kMaxStoredCount = 1 << 20;
// The most entries of a stored sample or trigger profile.
constexpr int kMostStored = 100000;

// A stored element count; a negative or implausible one is a damaged record.
inline int ReadCount(CArchive& ar, int most)
{
    int count = 0;
    ar >> count;
    if (count < 0 || count > most)
        AfxThrowArchiveException(CArchiveException::badIndex);
    return count;
}

// A stored element count of at most kMaxStoredCount.
inline int ReadCount(CArchive& ar)
{
    return ReadCount(ar, kMaxStoredCount);
}

// The storage the archive writes into; storing elements needs one.
inline CStructuredStorage* StorageFor(CArchive& ar, bool needed)
{
    CStructuredStorage* storage = CStructuredStorage::FromArchive(ar);
    if (!storage && needed && ar.IsStoring())
        AfxThrowArchiveException(CArchiveException::genericException);
    return storage;
}

enum class Place { stream, storage };

inline bool SerializeElement(CStructuredStorage& storage, Place place, const char* name, CObject* element)
{
    return place == Place::stream ? storage.SerializeStream(name, element) != 0
                                  : storage.SerializeChildObject(name, element) != 0;
}

// Writes the count and every element as "<prefix><index>".
template <typename T>
void Store(CArchive& ar, CStructuredStorage* storage, Place place, const char* prefix, std::vector<T>& items)
{
    ar << static_cast<int>(items.size());
    char name[40];
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::snprintf(name, sizeof name, "%s%zu", prefix, i);
        if (!SerializeElement(*storage, place, name, &items[i]))
            AfxThrowArchiveException(CArchiveException::genericException);
    }
}

// Reads the count and the elements; an element whose part is missing or
// unreadable stays default.
template <typename T>
std::vector<T> Load(CArchive& ar, CStructuredStorage* storage, Place place, const char* prefix, int most)
{
    const int count = ReadCount(ar, most);
    std::vector<T> items(static_cast<std::size_t>(count));
    char name[40];
    for (std::size_t i = 0; i < items.size() && storage; ++i) {
        std::snprintf(name, sizeof name, "%s%zu", prefix, i);
        T element;
        if (SerializeElement(*storage, place, name, &element))
            items[i] = element;
    }
    return items;
}

}  // namespace stored_list
