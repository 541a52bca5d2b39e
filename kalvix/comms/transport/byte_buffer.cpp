#include "kalvix/comms/transport/byte_buffer.h"

#include <algorithm>
#include <cstring>

SByteBuffer::SByteBuffer(uint32_t initialCapacity)
    : m_data(initialCapacity ? std::make_unique<char[]>(initialCapacity) : nullptr), m_capacity(initialCapacity)
{
}

void SByteBuffer::Append(const void* bytes, uint32_t n)
{
    if (n == 0 || bytes == nullptr)
        return;
    const uint64_t needed = static_cast<uint64_t>(m_length) + n;
    if (needed > m_capacity) {
        const uint64_t grown = std::max<uint64_t>(static_cast<uint64_t>(m_capacity) * 2, needed);
        const auto capacity = static_cast<uint32_t>(std::min<uint64_t>(grown, UINT32_MAX));
        if (capacity < needed)
            return;  // would pass 4 GiB: nothing is appended
        auto data = std::make_unique<char[]>(capacity);
        if (m_length != 0)
            std::memcpy(data.get(), m_data.get(), m_length);
        m_data = std::move(data);
        m_capacity = capacity;
    }
    std::memcpy(m_data.get() + m_length, bytes, n);
    m_length += n;
}

void SByteBuffer::DeleteLeft(int64_t n)
{
    if (n < 0 || n >= m_length) {
        m_length = 0;
        return;
    }
    const auto drop = static_cast<uint32_t>(n);
    std::memmove(m_data.get(), m_data.get() + drop, m_length - drop);
    m_length -= drop;
}
