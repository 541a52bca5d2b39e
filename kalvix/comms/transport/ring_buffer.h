#pragma once
// CRingBuffer: the locked byte ring between a transport's reader thread and
// the protocol that takes the bytes. Every operation runs under the ring's
// own lock, so one producer and one consumer need nothing more.

#include "platform/afx/types.h"
#include "platform/win/sync.h"

#include <vector>

class CRingBuffer
{
public:
    explicit CRingBuffer(int size);
    virtual ~CRingBuffer() = default;
    CRingBuffer(const CRingBuffer&) = delete;
    CRingBuffer& operator=(const CRingBuffer&) = delete;

    // Copies as much of n as fits (nothing when full); sets the data event
    // when something went in. Returns the bytes written.
    int Write(const char* data, int n);
    int Read(char* buffer, int n);
    int Peek(char* buffer, int n);
    // Up to n bytes from offset bytes after the read position, not consumed.
    int PeekAt(char* buffer, int n, int offset);
    // -1 or n >= count empties the buffer.
    void Discard(int n);
    // First occurrence of the pattern among the held bytes; its offset from
    // the read position goes to *offset.
    BOOL Find(const char* pattern, int n, int* offset);
    // Empties the buffer; 0 (size kept) when the new array cannot be had.
    BOOL Resize(int size);

    int GetCount();
    // Every byte ever stored, never lowered: two readings that differ tell
    // a reader that bytes came in between them.
    unsigned long long GetWrittenTotal();
    int GetFree();
    BOOL IsEmpty() { return GetCount() == 0; }
    BOOL IsFull() { return GetFree() == 0; }
    int GetSize();
    void SetEnabled(BOOL enabled);
    BOOL IsEnabled();
    // The event set by every write that stored bytes; owned by the caller.
    void SetDataEvent(CEvent* event);

private:
    int CopyOut(char* buffer, int n, int offset);

    CCriticalSection m_lock;
    std::vector<char> m_data;
    int m_write = 0;
    int m_read = 0;
    BOOL m_bEnabled = FALSE;
    int m_count = 0;
    unsigned long long m_writtenTotal = 0;
    CEvent* m_pDataEvent = nullptr;
};
