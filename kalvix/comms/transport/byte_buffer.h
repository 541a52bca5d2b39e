#pragma once
// SByteBuffer: a growable byte array for socket receive buffers and the
// socket and address lists of the socket wrapper. The consumer reads data
// and length directly and removes what it has taken from the front.

#include <cstdint>
#include <memory>

struct SByteBuffer {
    SByteBuffer() = default;
    explicit SByteBuffer(uint32_t initialCapacity);

    // Grows to twice the capacity, or to what is needed when that is more.
    void Append(const void* bytes, uint32_t n);
    // Removes min(n, length) bytes from the front; -1 empties the buffer.
    void DeleteLeft(int64_t n);

    const char* data() const { return m_data.get(); }
    uint32_t capacity() const { return m_capacity; }
    uint32_t length() const { return m_length; }

private:
    std::unique_ptr<char[]> m_data;
    uint32_t m_capacity = 0;
    uint32_t m_length = 0;
};
