/*
 * Stores bytes in a fixed array used as a circle: Write adds at m_write, Read takes from m_read,
 * and both wrap at the end of the array. The two positions are equal both when the ring is empty
 * and when it is full, so m_count decides which it is. The ring starts disabled, and Write, Read
 * and the peeks return 0 until SetEnabled turns it on; Discard, Find and Resize work either way.
 */
#include "kalvix/comms/transport/ring_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

// A negative size becomes an empty array, which counts as full, so Write returns before its modulo
// by size.
CRingBuffer::CRingBuffer(int size) : m_data(static_cast<size_t>(std::max(size, 0))) {}

int CRingBuffer::GetSize()
{
    CSingleLock lock(&m_lock, TRUE);
    return static_cast<int>(m_data.size());
}

int CRingBuffer::GetCount()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_count;
}

unsigned long long CRingBuffer::GetWrittenTotal()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_writtenTotal;
}

int CRingBuffer::GetFree()
{
    CSingleLock lock(&m_lock, TRUE);
    return static_cast<int>(m_data.size()) - m_count;
}

void CRingBuffer::SetEnabled(BOOL enabled)
{
    CSingleLock lock(&m_lock, TRUE);
    m_bEnabled = enabled;
}

BOOL CRingBuffer::IsEnabled()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_bEnabled;
}

void CRingBuffer::SetDataEvent(CEvent* event)
{
    CSingleLock lock(&m_lock, TRUE);
    // Write signals the event under this same lock, so once this returns no write uses the
    // previous event.
    m_pDataEvent = event;
}

int CRingBuffer::Write(const char* data, int n)
{
    CSingleLock lock(&m_lock, TRUE);
    const int size = static_cast<int>(m_data.size());
    if (!m_bEnabled || n <= 0 || data == nullptr || m_count >= size)
        return 0;
    const int todo = std::min(n, size - m_count);
    const int first = std::min(todo, size - m_write);
    std::memcpy(m_data.data() + m_write, data, static_cast<size_t>(first));
    if (todo > first)
        std::memcpy(m_data.data(), data + first, static_cast<size_t>(todo - first));
    m_write = (m_write + todo) % size;
    m_count += todo;
    m_writtenTotal += static_cast<unsigned long long>(todo);
    if (m_pDataEvent != nullptr)
        m_pDataEvent->SetEvent();
    return todo;
}

// Copies min(n, count - offset) bytes starting offset bytes after the read
// position; the caller holds the lock.
int CRingBuffer::CopyOut(char* buffer, int n, int offset)
{
    const int size = static_cast<int>(m_data.size());
    // An empty ring fails offset >= m_count, so the modulo below never sees a size of 0.
    if (n <= 0 || offset < 0 || offset >= m_count || buffer == nullptr)
        return 0;
    const int todo = std::min(n, m_count - offset);
    const int start = (m_read + offset) % size;
    const int first = std::min(todo, size - start);
    std::memcpy(buffer, m_data.data() + start, static_cast<size_t>(first));
    if (todo > first)
        std::memcpy(buffer + first, m_data.data(), static_cast<size_t>(todo - first));
    return todo;
}

int CRingBuffer::Read(char* buffer, int n)
{
    CSingleLock lock(&m_lock, TRUE);
    if (!m_bEnabled)
        return 0;
    const int done = CopyOut(buffer, n, 0);
    if (done > 0) {
        m_read = (m_read + done) % static_cast<int>(m_data.size());
        m_count -= done;
    }
    return done;
}

int CRingBuffer::Peek(char* buffer, int n)
{
    CSingleLock lock(&m_lock, TRUE);
    return m_bEnabled ? CopyOut(buffer, n, 0) : 0;
}

int CRingBuffer::PeekAt(char* buffer, int n, int offset)
{
    CSingleLock lock(&m_lock, TRUE);
    return m_bEnabled ? CopyOut(buffer, n, offset) : 0;
}

void CRingBuffer::Discard(int n)
{
    CSingleLock lock(&m_lock, TRUE);
    // Other negative values are ignored. The written total stays as it is, since it counts
    // arrivals only.
    if (n == -1 || n >= m_count) {
        m_read = m_write = 0;
        m_count = 0;
    } else if (n > 0) {
        m_read = (m_read + n) % static_cast<int>(m_data.size());
        m_count -= n;
    }
}

BOOL CRingBuffer::Find(const char* pattern, int n, int* offset)
{
    CSingleLock lock(&m_lock, TRUE);
    if (pattern == nullptr || n <= 0 || n > m_count)
        return FALSE;
    // The held bytes are laid out in one piece so that a match running over the end of the array
    // is found too.
    std::vector<char> held(static_cast<size_t>(m_count));
    CopyOut(held.data(), m_count, 0);
    const auto it = std::search(held.begin(), held.end(), pattern, pattern + n);
    if (it == held.end())
        return FALSE;
    if (offset != nullptr)
        *offset = static_cast<int>(it - held.begin());
    return TRUE;
}

BOOL CRingBuffer::Resize(int size)
{
    CSingleLock lock(&m_lock, TRUE);
    // The bytes are dropped before the size is checked, so a refused Resize empties the ring as
    // well.
    m_read = m_write = 0;
    m_count = 0;
    if (size <= 0)
        return FALSE;
    try {
        std::vector<char> data(static_cast<size_t>(size));
        // The swap comes after the allocation, so a failed one leaves the old array in place.
        m_data.swap(data);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}
