#pragma once
// CHackMemFile: a memory file that also hands out its own memory block, so
// that data read into it can be parsed in place. The storage layer reads a
// stream into one (growth step 1024 bytes), seeks to the start and passes the
// buffer and the file's length to its parsers.
//
// The pointer stays valid only until the next write that grows the file and
// until the file is destroyed; the valid bytes are GetLength(), not the size
// of the block.

#include "platform/afx/file.h"

class CHackMemFile : public CMemFile {
public:
    explicit CHackMemFile(UINT growBytes = 1024) : CMemFile(growBytes) {}
    ~CHackMemFile() override = default;

    // The first byte of the block; null while nothing has been written.
    BYTE* GetBuffer() const { return m_lpBuffer; }
};
