#pragma once
// CXStringArray: the program's growable array of strings, stored in
// documents and option records. Every string is allocated separately and
// owned by the array; growing, inserting and removing move pointers only.
//
// Stored form: the count as the archive writes counts, then each string with
// the archive's string length prefix.

#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

class CXStringArray : public CObject {
    DECLARE_SERIAL(CXStringArray)
public:
    CXStringArray() = default;
    CXStringArray(const CXStringArray& other);
    CXStringArray& operator=(const CXStringArray& other);
    ~CXStringArray() override;

    int GetSize() const { return m_size; }
    int GetCount() const { return m_size; }
    int GetUpperBound() const { return m_size - 1; }
    int GetCapacity() const { return m_capacity; }

    CString GetAt(int index) const { return *m_items[index]; }
    CString* ElementAt(int index) { return m_items[index]; }
    const CString* ElementAt(int index) const { return m_items[index]; }
    void SetAt(int index, const CString& text) { *m_items[index] = text; }
    void SetAtGrow(int index, const CString& text);
    void SetAtGrow(int index, const char* text);
    int Add(const CString& text);
    int AddText(const char* text);
    void RemoveAt(int index, int count = 1);
    void RemoveAll() { SetSize(0); }
    // As CDoubleArray::SetSize; new slots get new empty strings, shrinking
    // deletes the strings beyond the new size.
    void SetSize(int newSize, int growBy = -1);
    void FreeExtra();

    using CompareFunction = int (*)(const void*, const void*);
    // Quick sort of the items; the function receives pointers to two items
    // (each a CString*).
    void Sort(CompareFunction compare);

    void Serialize(CArchive& ar) override;

private:
    CString** m_items = nullptr;
    int m_size = 0;
    int m_capacity = 0;
    int m_growBy = 0;
};

// Case-sensitive byte-wise comparison of two items for CXStringArray::Sort
// (ascending order).
int CompareXStrings(const void* left, const void* right);
