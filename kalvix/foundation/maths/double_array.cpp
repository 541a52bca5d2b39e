#include "kalvix/foundation/maths/double_array.h"

#include "platform/afx/exceptions.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(CDoubleArray, CObject)

namespace {
double* AllocateDoubles(int count)
{
    try {
        return new double[static_cast<std::size_t>(count)];
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}
} // namespace

CDoubleArray::CDoubleArray(const CDoubleArray& other) : CObject()
{
    Copy(other);
}

CDoubleArray& CDoubleArray::operator=(const CDoubleArray& other)
{
    Copy(other);
    return *this;
}

CDoubleArray::~CDoubleArray()
{
    delete[] m_data;
}

void CDoubleArray::Copy(const CDoubleArray& other)
{
    if (this == &other)
        return;
    SetSize(other.m_size);
    if (other.m_size > 0)
        std::copy(other.m_data, other.m_data + other.m_size, m_data);
}

void CDoubleArray::SetSize(int newSize, int growBy)
{
    if (growBy != -1)
        m_growBy = growBy;
    if (newSize < 0)
        AfxThrowInvalidArgException();

    if (newSize == 0) {
        delete[] m_data;
        m_data = nullptr;
        m_size = m_capacity = 0;
        return;
    }
    if (!m_data) {
        m_data = AllocateDoubles(newSize);
        std::fill(m_data, m_data + newSize, 0.0);
        m_size = m_capacity = newSize;
        return;
    }
    if (newSize <= m_capacity) {
        if (newSize > m_size)
            std::fill(m_data + m_size, m_data + newSize, 0.0);
        m_size = newSize;
        return;
    }
    int step = m_growBy;
    if (step == 0)
        step = std::clamp(m_size / 8, 4, 1024);
    const int newCapacity = std::max(newSize, m_capacity + step);
    double* grown = AllocateDoubles(newCapacity);
    std::copy(m_data, m_data + m_size, grown);
    std::fill(grown + m_size, grown + newCapacity, 0.0);
    delete[] m_data;
    m_data = grown;
    m_size = newSize;
    m_capacity = newCapacity;
}

void CDoubleArray::FreeExtra()
{
    if (m_size == m_capacity)
        return;
    double* exact = nullptr;
    if (m_size > 0) {
        exact = AllocateDoubles(m_size);
        std::copy(m_data, m_data + m_size, exact);
    }
    delete[] m_data;
    m_data = exact;
    m_capacity = m_size;
}

void CDoubleArray::SetAtGrow(int index, double value)
{
    if (index >= m_size)
        SetSize(index + 1);
    m_data[index] = value;
}

int CDoubleArray::Add(double value)
{
    const int index = m_size;
    SetAtGrow(index, value);
    return index;
}

void CDoubleArray::InsertAt(int index, double value, int count)
{
    if (count <= 0)
        return;
    if (index < m_size) {
        const int oldSize = m_size;
        SetSize(m_size + count);
        std::move_backward(m_data + index, m_data + oldSize, m_data + oldSize + count);
        std::fill(m_data + index, m_data + index + count, 0.0);
    } else {
        SetSize(index + count);
    }
    std::fill(m_data + index, m_data + index + count, value);
}

void CDoubleArray::RemoveAt(int index, int count)
{
    const int moveCount = m_size - (index + count);
    if (moveCount > 0)
        std::copy(m_data + index + count, m_data + m_size, m_data + index);
    m_size -= count;
}
