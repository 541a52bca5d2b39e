#include "q_ring_buffer.h"

#include <new>

QRingBuffer::QRingBuffer(int capacity) : m_storage(capacity) {}

bool QRingBuffer::resize(int capacity)
{
    try {
        QVector<char> storage(capacity);
        m_storage.swap(storage);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_read = m_write = m_count = 0;
    return true;
}

QByteArray QRingBuffer::peek(int n) const
{
    const int take = qMin(n, count());
    QByteArray bytes(take, Qt::Uninitialized);
    for (int i = 0; i < take; ++i)
        bytes[i] = m_storage[(m_read + i) % m_storage.size()];
    return bytes;
}

QByteArray QRingBuffer::read(int n)
{
    QByteArray bytes = peek(n);
    skip(bytes.size());
    return bytes;
}

void QRingBuffer::skip(int n)
{
    if (!m_active)
        return;
    if (n < 0 || n >= m_count) {
        m_read = m_write = m_count = 0;
        return;
    }
    m_read = (m_read + n) % m_storage.size();
    m_count -= n;
}

int QRingBuffer::write(const QByteArray& bytes)
{
    if (!m_active || m_storage.isEmpty())
        return 0;
    const int store = qMin(bytes.size(), m_storage.size() - m_count);
    for (int i = 0; i < store; ++i) {
        m_storage[m_write] = bytes[i];
        m_write = (m_write + 1) % m_storage.size();
    }
    m_count += store;
    return store;
}

bool QRingBuffer::contains(const QByteArray& pattern) const
{
    return !pattern.isEmpty() && peek(count()).contains(pattern);
}
