#include "kalvix/foundation/xstring_array.h"

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

IMPLEMENT_SERIAL(CXStringArray, CObject, 0)

namespace {
CString** AllocateItems(int count)
{
    try {
        return new CString*[static_cast<std::size_t>(count)];
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

CString* NewString(const char* text = nullptr)
{
    try {
        return new CString(text);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}
} // namespace

CXStringArray::CXStringArray(const CXStringArray& other) : CObject()
{
    *this = other;
}

CXStringArray& CXStringArray::operator=(const CXStringArray& other)
{
    if (this == &other)
        return *this;
    SetSize(other.m_size);
    for (int i = 0; i < other.m_size; ++i)
        *m_items[i] = *other.m_items[i];
    return *this;
}

CXStringArray::~CXStringArray()
{
    for (int i = 0; i < m_size; ++i)
        delete m_items[i];
    delete[] m_items;
}

void CXStringArray::SetSize(int newSize, int growBy)
{
    if (growBy != -1)
        m_growBy = growBy;
    if (newSize < 0)
        AfxThrowInvalidArgException();

    // Strings beyond the new size go first.
    for (int i = newSize; i < m_size; ++i) {
        delete m_items[i];
        m_items[i] = nullptr;
    }
    if (newSize == 0) {
        delete[] m_items;
        m_items = nullptr;
        m_size = m_capacity = 0;
        return;
    }
    if (!m_items) {
        m_items = AllocateItems(newSize);
        std::fill(m_items, m_items + newSize, nullptr);
        m_capacity = newSize;
        m_size = 0;
    } else if (newSize > m_capacity) {
        int step = m_growBy;
        if (step == 0)
            step = std::clamp(m_size / 8, 4, 1024);
        const int newCapacity = std::max(newSize, m_capacity + step);
        CString** grown = AllocateItems(newCapacity);
        std::copy(m_items, m_items + m_size, grown);
        std::fill(grown + m_size, grown + newCapacity, nullptr);
        delete[] m_items;
        m_items = grown;
        m_capacity = newCapacity;
    }
    // Fill the new slots one at a time, so that a failed allocation leaves a
    // consistent array behind.
    while (m_size < newSize) {
        m_items[m_size] = NewString();
        ++m_size;
    }
    m_size = newSize;
}

void CXStringArray::FreeExtra()
{
    if (m_size == m_capacity)
        return;
    CString** exact = nullptr;
    if (m_size > 0) {
        exact = AllocateItems(m_size);
        std::copy(m_items, m_items + m_size, exact);
    }
    delete[] m_items;
    m_items = exact;
    m_capacity = m_size;
}

void CXStringArray::SetAtGrow(int index, const CString& text)
{
    if (index >= m_size)
        SetSize(index + 1);
    *m_items[index] = text;
}

void CXStringArray::SetAtGrow(int index, const char* text)
{
    if (index >= m_size)
        SetSize(index + 1);
    *m_items[index] = text;
}

int CXStringArray::Add(const CString& text)
{
    const int index = m_size;
    SetAtGrow(index, text);
    return index;
}

int CXStringArray::AddText(const char* text)
{
    const int index = m_size;
    SetAtGrow(index, text);
    return index;
}

void CXStringArray::RemoveAt(int index, int count)
{
    if (count <= 0)
        return;
    for (int i = index; i < index + count; ++i)
        delete m_items[i];
    std::copy(m_items + index + count, m_items + m_size, m_items + index);
    m_size -= count;
    std::fill(m_items + m_size, m_items + m_size + count, nullptr);
}

void CXStringArray::Sort(CompareFunction compare)
{
    if (m_size > 1 && compare)
        std::qsort(m_items, static_cast<std::size_t>(m_size), sizeof(CString*), compare);
}

int CompareXStrings(const void* left, const void* right)
{
    const CString* a = *static_cast<CString* const*>(left);
    const CString* b = *static_cast<CString* const*>(right);
    // Byte-wise, unsigned: the order of the single-byte code page.
    return std::strcmp(a->GetString(), b->GetString());
}

void CXStringArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_size));
        for (int i = 0; i < m_size; ++i)
            ar << *m_items[i];
    } else {
        const DWORD_PTR count = ar.ReadCount();
        if (count > 0x7FFFFFFFu)
            AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
        // Every string takes at least its one-byte prefix: a count beyond the
        // size of the whole file comes from a damaged file and cannot be read.
        if (CFile* file = ar.GetFile()) {
            ULONGLONG length = 0;
            bool known = false;
            try {
                length = file->GetLength();
                known = true;
            } catch (CException* e) {
                e->Delete();
            }
            if (known && count > length)
                AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
        }
        SetSize(static_cast<int>(count));
        for (int i = 0; i < m_size; ++i)
            ar >> *m_items[i];
    }
}
