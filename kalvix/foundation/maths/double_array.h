#pragma once
// CDoubleArray: the program's growable array of doubles. Carries run-time
// type information only; it is not stored in documents.
//
// Indexes are not checked (as with the class library's arrays): reading,
// storing, removing and inserting in the middle need an index inside the
// array. The only guards are for an array without a buffer: GetAt gives 0.0,
// ElementAt gives null and SetAt does nothing.

#include "platform/afx/object.h"

class CDoubleArray : public CObject {
    DECLARE_DYNAMIC(CDoubleArray)
public:
    CDoubleArray() = default;
    CDoubleArray(const CDoubleArray& other);
    CDoubleArray& operator=(const CDoubleArray& other);
    ~CDoubleArray() override;

    void Copy(const CDoubleArray& other);

    int GetSize() const { return m_size; }
    int GetCount() const { return m_size; }
    int GetUpperBound() const { return m_size - 1; }
    int GetCapacity() const { return m_capacity; }
    int GetGrowBy() const { return m_growBy; }
    bool IsEmpty() const { return m_size == 0; }

    double GetAt(int index) const { return m_data ? m_data[index] : 0.0; }
    double operator[](int index) const { return GetAt(index); }
    double* ElementAt(int index) { return m_data ? m_data + index : nullptr; }
    double* GetPtrAt(int index) { return ElementAt(index); }
    const double* GetData() const { return m_data; }
    double* GetData() { return m_data; }

    void SetAt(int index, double value)
    {
        if (m_data)
            m_data[index] = value;
    }
    void SetAtGrow(int index, double value);
    int Add(double value);
    // Inserts count copies of value at index (growing to index + count when
    // index is at or beyond the size).
    void InsertAt(int index, double value, int count = 1);
    void RemoveAt(int index, int count = 1);
    void RemoveAll() { SetSize(0); }
    // New size; growBy -1 keeps the stored grow-by (0 = automatic).
    void SetSize(int newSize, int growBy = -1);
    void FreeExtra();

private:
    double* m_data = nullptr;
    int m_size = 0;
    int m_capacity = 0;
    int m_growBy = 0;
};
