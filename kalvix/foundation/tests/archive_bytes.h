#pragma once
// Test helpers: the bytes an archive writes, and an archive that reads given
// bytes.

#include "platform/afx/archive.h"
#include "platform/afx/file.h"

#include <vector>

template <typename Writer>
std::vector<BYTE> ArchiveBytes(Writer write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<std::size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

template <typename Reader>
void ReadArchiveBytes(const std::vector<BYTE>& bytes, Reader read)
{
    std::vector<BYTE> copy = bytes;
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}
