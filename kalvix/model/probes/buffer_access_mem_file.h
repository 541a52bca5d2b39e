// A growable memory file whose bytes can be read in place after it has been
// filled from a stream.
#pragma once

#include "platform/afx/file.h"

class CBufferAccessMemFile : public CMemFile
{
public:
    CBufferAccessMemFile() : CMemFile(1024) {}

    const BYTE* GetBuffer() const { return m_lpBuffer; }
    SIZE_T GetBufferLength() const { return m_nFileSize; }

    // Rejects a null name with the invalid-argument exception.
    void SetFilePath(LPCTSTR lpszNewName) override;
};
