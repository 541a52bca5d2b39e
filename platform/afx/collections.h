#pragma once
// Arrays, lists and maps with the class library's interfaces.
//
// None of them owns what its pointers point to: CObArray, CObList and the
// CMap...ToOb maps keep pointers, and the code that fills them deletes the
// objects. Element access outside the array throws CInvalidArgException*.
//
// Archive forms: every collection writes its count (CArchive::WriteCount),
// then its elements: CObject* by WriteObject, CString with its length
// prefix, BYTE/WORD/DWORD arrays and CArray<plain type> as raw
// little-endian bytes; maps write key then value for each pair.

#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <cstring>
#include <utility>
#include <vector>

struct __POSITION
{};
using POSITION = __POSITION*;
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(static_cast<INT_PTR>(-1)))

namespace kalvix::afx::detail {
[[noreturn]] void ThrowInvalidArg();
// Element types without an archive form of their own.
[[noreturn]] void ThrowNotSupported();
// Raw little-endian element bytes; counts above what the file can hold end
// in CArchiveException::endOfFile instead of a huge allocation.
void SerializeRaw(CArchive& ar, std::vector<unsigned char>& bytes, bool storing, std::size_t elementSize,
                  std::size_t count);
bool ArchiveIsStoring(const CArchive& ar);
void ArchiveWriteCount(CArchive& ar, DWORD_PTR n);
DWORD_PTR ArchiveReadCount(CArchive& ar);
void ArchiveWriteString(CArchive& ar, const CString& s);
void ArchiveReadString(CArchive& ar, CString& s);
void ArchiveWriteBytes(CArchive& ar, const void* p, std::size_t n);
void ArchiveReadBytes(CArchive& ar, void* p, std::size_t n);

inline UINT HashKeyOf(const char* key)
{
    UINT nHash = 0;
    if (key)
        while (*key)
            nHash = (nHash << 5) + nHash + static_cast<UINT>(static_cast<int>(*key++));
    return nHash;
}
inline UINT HashKeyOf(const CString& key)
{
    return HashKeyOf(key.GetString());
}
template <typename K>
inline UINT HashKeyOf(const K& key) requires(std::is_integral_v<K> || std::is_enum_v<K> || std::is_pointer_v<K>)
{
    if constexpr (std::is_pointer_v<K>)
        return static_cast<UINT>(reinterpret_cast<UINT_PTR>(key) >> 4);
    else
        return static_cast<UINT>(static_cast<UINT_PTR>(key) >> 4);
}
}  // namespace kalvix::afx::detail

// Hash of a map key; overload for key types of your own.
template <typename ARG_KEY>
inline UINT HashKey(ARG_KEY key)
{
    return kalvix::afx::detail::HashKeyOf(key);
}

// ---------------------------------------------------------------- arrays

template <typename TYPE, typename ARG_TYPE = const TYPE&>
class CArray : public CObject
{
public:
    CArray() = default;
    CArray(const CArray& o) : CObject(), m_data(o.m_data) {}
    CArray& operator=(const CArray& o)
    {
        m_data = o.m_data;
        return *this;
    }
    ~CArray() override = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    // New elements are value-initialised (0 for numbers and pointers).
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1)
    {
        (void)nGrowBy;
        if (nNewSize < 0)
            kalvix::afx::detail::ThrowInvalidArg();
        m_data.resize(static_cast<std::size_t>(nNewSize));
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    const TYPE& GetAt(INT_PTR nIndex) const { return m_data[Checked(nIndex)]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_data[Checked(nIndex)]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_data[Checked(nIndex)] = newElement; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_data[Checked(nIndex)]; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return m_data[Checked(nIndex)]; }
    const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
    TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }
    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }

    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
    {
        if (nIndex < 0)
            kalvix::afx::detail::ThrowInvalidArg();
        if (nIndex >= GetSize())
            m_data.resize(static_cast<std::size_t>(nIndex) + 1);
        m_data[static_cast<std::size_t>(nIndex)] = newElement;
    }
    INT_PTR Add(ARG_TYPE newElement)
    {
        m_data.push_back(newElement);
        return GetSize() - 1;
    }
    INT_PTR Append(const CArray& src)
    {
        const INT_PTR nOldSize = GetSize();
        m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        return nOldSize;
    }
    void Copy(const CArray& src)
    {
        if (this != &src)
            m_data = src.m_data;
    }
    // Inserting past the end grows the array first.
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1)
    {
        if (nIndex < 0 || nCount < 0)
            kalvix::afx::detail::ThrowInvalidArg();
        if (nIndex > GetSize())
            m_data.resize(static_cast<std::size_t>(nIndex));
        TYPE copy(newElement);
        m_data.insert(m_data.begin() + nIndex, static_cast<std::size_t>(nCount), copy);
    }
    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray)
    {
        if (nStartIndex < 0 || !pNewArray)
            kalvix::afx::detail::ThrowInvalidArg();
        if (nStartIndex > GetSize())
            m_data.resize(static_cast<std::size_t>(nStartIndex));
        std::vector<TYPE> copy(pNewArray->m_data);
        m_data.insert(m_data.begin() + nStartIndex, copy.begin(), copy.end());
    }
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1)
    {
        if (nIndex < 0 || nCount < 0 || nIndex + nCount > GetSize())
            kalvix::afx::detail::ThrowInvalidArg();
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
    }

    // Plain element types as raw bytes, CString with length prefixes; other
    // element types need a Serialize of their own (CNotSupportedException*).
    void Serialize(CArchive& ar) override
    {
        using namespace kalvix::afx::detail;
        if (ArchiveIsStoring(ar)) {
            ArchiveWriteCount(ar, m_data.size());
            if constexpr (std::is_same_v<TYPE, CString>) {
                for (const auto& s : m_data)
                    ArchiveWriteString(ar, s);
            } else if constexpr (std::is_trivially_copyable_v<TYPE> && !std::is_pointer_v<TYPE>) {
                if (!m_data.empty())
                    ArchiveWriteBytes(ar, m_data.data(), m_data.size() * sizeof(TYPE));
            } else
                ThrowNotSupported();
        } else {
            const DWORD_PTR n = ArchiveReadCount(ar);
            if constexpr (std::is_same_v<TYPE, CString>) {
                std::vector<TYPE> loaded;
                for (DWORD_PTR i = 0; i < n; ++i) {
                    CString s;
                    ArchiveReadString(ar, s);
                    loaded.push_back(std::move(s));
                }
                m_data.swap(loaded);
            } else if constexpr (std::is_trivially_copyable_v<TYPE> && !std::is_pointer_v<TYPE>) {
                std::vector<unsigned char> bytes;
                SerializeRaw(ar, bytes, false, sizeof(TYPE), n);
                std::vector<TYPE> loaded(n);
                if (n)
                    std::memcpy(static_cast<void*>(loaded.data()), bytes.data(), bytes.size());
                m_data.swap(loaded);
            } else
                ThrowNotSupported();
        }
    }

    // Range-for over the elements.
    auto begin() { return m_data.begin(); }
    auto end() { return m_data.end(); }
    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }

protected:
    std::size_t Checked(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= GetSize())
            kalvix::afx::detail::ThrowInvalidArg();
        return static_cast<std::size_t>(nIndex);
    }

    std::vector<TYPE> m_data;
};

class CObArray : public CArray<CObject*, CObject*>
{
    DECLARE_SERIAL(CObArray)
public:
    void Serialize(CArchive& ar) override;  // count, then each object
};

class CPtrArray : public CArray<void*, void*>
{
    DECLARE_DYNAMIC(CPtrArray)
};

class CByteArray : public CArray<BYTE, BYTE>
{
    DECLARE_SERIAL(CByteArray)
};

class CWordArray : public CArray<WORD, WORD>
{
    DECLARE_SERIAL(CWordArray)
};

class CDWordArray : public CArray<DWORD, DWORD>
{
    DECLARE_SERIAL(CDWordArray)
};

class CUIntArray : public CArray<UINT, UINT>
{
    DECLARE_DYNAMIC(CUIntArray)
};

class CStringArray : public CArray<CString, LPCTSTR>
{
    DECLARE_SERIAL(CStringArray)
public:
    INT_PTR Add(LPCTSTR s) { return CArray::Add(s); }
    INT_PTR Add(const CString& s)
    {
        m_data.push_back(s);
        return GetSize() - 1;
    }
};

// A typed view of a pointer array: CTypedPtrArray<CObArray, CProbe*>.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS
{
public:
    TYPE GetAt(INT_PTR nIndex) const { return static_cast<TYPE>(BASE_CLASS::GetAt(nIndex)); }
    TYPE& ElementAt(INT_PTR nIndex) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(nIndex)); }
    void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
    INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
    INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
    void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
    void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1)
    {
        BASE_CLASS::InsertAt(nIndex, newElement, nCount);
    }
    void InsertAt(INT_PTR nStartIndex, CTypedPtrArray* pNewArray) { BASE_CLASS::InsertAt(nStartIndex, pNewArray); }
    TYPE operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
};

// ---------------------------------------------------------------- lists

template <typename TYPE, typename ARG_TYPE = const TYPE&>
class CList : public CObject
{
protected:
    struct CNode : __POSITION
    {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    CList() = default;
    explicit CList(INT_PTR nBlockSize) { (void)nBlockSize; }
    CList(const CList& o) : CObject() { AddTail(&o); }
    CList& operator=(const CList& o)
    {
        if (this != &o) {
            RemoveAll();
            AddTail(&o);
        }
        return *this;
    }
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return Head()->data; }
    const TYPE& GetHead() const { return Head()->data; }
    TYPE& GetTail() { return Tail()->data; }
    const TYPE& GetTail() const { return Tail()->data; }

    TYPE RemoveHead()
    {
        CNode* p = Head();
        TYPE v = p->data;
        Unlink(p);
        return v;
    }
    TYPE RemoveTail()
    {
        CNode* p = Tail();
        TYPE v = p->data;
        Unlink(p);
        return v;
    }
    POSITION AddHead(ARG_TYPE newElement) { return InsertNode(nullptr, m_pHead, newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return InsertNode(m_pTail, nullptr, newElement); }
    void AddHead(const CList* pNewList)
    {
        if (!pNewList)
            return;
        std::vector<TYPE> items;
        for (CNode* p = pNewList->m_pHead; p; p = p->pNext)
            items.push_back(p->data);
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            AddHead(*it);
    }
    void AddTail(const CList* pNewList)
    {
        if (!pNewList)
            return;
        std::vector<TYPE> items;
        for (CNode* p = pNewList->m_pHead; p; p = p->pNext)
            items.push_back(p->data);
        for (auto& v : items)
            AddTail(v);
    }
    void RemoveAll()
    {
        CNode* p = m_pHead;
        while (p) {
            CNode* next = p->pNext;
            delete p;
            p = next;
        }
        m_pHead = m_pTail = nullptr;
        m_nCount = 0;
    }

    POSITION GetHeadPosition() const { return m_pHead; }
    POSITION GetTailPosition() const { return m_pTail; }
    // Returns the element at rPosition and moves rPosition on (nullptr after the last).
    TYPE& GetNext(POSITION& rPosition)
    {
        CNode* p = Node(rPosition);
        rPosition = p->pNext;
        return p->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const
    {
        CNode* p = Node(rPosition);
        rPosition = p->pNext;
        return p->data;
    }
    TYPE& GetPrev(POSITION& rPosition)
    {
        CNode* p = Node(rPosition);
        rPosition = p->pPrev;
        return p->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const
    {
        CNode* p = Node(rPosition);
        rPosition = p->pPrev;
        return p->data;
    }
    TYPE& GetAt(POSITION position) { return Node(position)->data; }
    const TYPE& GetAt(POSITION position) const { return Node(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { Node(pos)->data = newElement; }
    void RemoveAt(POSITION position) { Unlink(Node(position)); }
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        if (!position)
            return AddHead(newElement);
        CNode* p = Node(position);
        return InsertNode(p->pPrev, p, newElement);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        if (!position)
            return AddTail(newElement);
        CNode* p = Node(position);
        return InsertNode(p, p->pNext, newElement);
    }
    // First element equal to searchValue after startAfter (from the head when nullptr).
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const
    {
        CNode* p = startAfter ? Node(startAfter)->pNext : m_pHead;
        for (; p; p = p->pNext)
            if (p->data == searchValue)
                return p;
        return nullptr;
    }
    // nullptr when nIndex is outside the list.
    POSITION FindIndex(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        CNode* p = m_pHead;
        while (nIndex--)
            p = p->pNext;
        return p;
    }

    // Plain element types as raw bytes, CString with length prefixes; other
    // element types need a Serialize of their own (CNotSupportedException*).
    void Serialize(CArchive& ar) override
    {
        using namespace kalvix::afx::detail;
        if (ArchiveIsStoring(ar)) {
            ArchiveWriteCount(ar, static_cast<DWORD_PTR>(m_nCount));
            for (CNode* p = m_pHead; p; p = p->pNext) {
                if constexpr (std::is_same_v<TYPE, CString>)
                    ArchiveWriteString(ar, p->data);
                else if constexpr (std::is_trivially_copyable_v<TYPE> && !std::is_pointer_v<TYPE>)
                    ArchiveWriteBytes(ar, &p->data, sizeof(TYPE));
                else
                    ThrowNotSupported();
            }
        } else {
            DWORD_PTR n = ArchiveReadCount(ar);
            while (n--) {
                TYPE v{};
                if constexpr (std::is_same_v<TYPE, CString>)
                    ArchiveReadString(ar, v);
                else if constexpr (std::is_trivially_copyable_v<TYPE> && !std::is_pointer_v<TYPE>)
                    ArchiveReadBytes(ar, &v, sizeof(TYPE));
                else
                    ThrowNotSupported();
                AddTail(v);
            }
        }
    }

protected:
    CNode* Head() const
    {
        if (!m_pHead)
            kalvix::afx::detail::ThrowInvalidArg();
        return m_pHead;
    }
    CNode* Tail() const
    {
        if (!m_pTail)
            kalvix::afx::detail::ThrowInvalidArg();
        return m_pTail;
    }
    static CNode* Node(POSITION pos)
    {
        if (!pos || pos == BEFORE_START_POSITION)
            kalvix::afx::detail::ThrowInvalidArg();
        return static_cast<CNode*>(pos);
    }
    POSITION InsertNode(CNode* pPrev, CNode* pNext, ARG_TYPE value)
    {
        CNode* p = new CNode{{}, pNext, pPrev, TYPE(value)};
        if (pPrev)
            pPrev->pNext = p;
        else
            m_pHead = p;
        if (pNext)
            pNext->pPrev = p;
        else
            m_pTail = p;
        ++m_nCount;
        return p;
    }
    void Unlink(CNode* p)
    {
        if (p->pPrev)
            p->pPrev->pNext = p->pNext;
        else
            m_pHead = p->pNext;
        if (p->pNext)
            p->pNext->pPrev = p->pPrev;
        else
            m_pTail = p->pPrev;
        delete p;
        --m_nCount;
    }

    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    INT_PTR m_nCount = 0;
};

class CObList : public CList<CObject*, CObject*>
{
    DECLARE_SERIAL(CObList)
public:
    void Serialize(CArchive& ar) override;  // count, then each object
};

class CPtrList : public CList<void*, void*>
{
    DECLARE_DYNAMIC(CPtrList)
};

class CStringList : public CList<CString, LPCTSTR>
{
    DECLARE_SERIAL(CStringList)
public:
    POSITION AddHead(LPCTSTR s) { return CList::AddHead(s); }
    POSITION AddTail(LPCTSTR s) { return CList::AddTail(s); }
    void AddHead(const CStringList* p) { CList::AddHead(p); }
    void AddTail(const CStringList* p) { CList::AddTail(p); }
};

template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS
{
public:
    TYPE& GetHead() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetHead()); }
    TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
    TYPE& GetTail() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetTail()); }
    TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
    TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
    TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }
    TYPE& GetNext(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetNext(rPosition)); }
    TYPE GetNext(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetNext(rPosition)); }
    TYPE& GetPrev(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetPrev(rPosition)); }
    TYPE GetPrev(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetPrev(rPosition)); }
    TYPE& GetAt(POSITION position) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetAt(position)); }
    TYPE GetAt(POSITION position) const { return static_cast<TYPE>(BASE_CLASS::GetAt(position)); }
    void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, newElement); }
    POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
    POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
};

// ---------------------------------------------------------------- maps

// A chained hash table: the iteration order (bucket by bucket, newest first
// within a bucket) is that of the class library, so stored maps come out in
// the same order.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject
{
protected:
    struct CAssoc : __POSITION
    {
        CAssoc* pNext;
        UINT nHashValue;
        KEY key;
        VALUE value;
    };

public:
    explicit CMap(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
    CMap(const CMap& o) : CObject(), m_nHashTableSize(o.m_nHashTableSize) { CopyFrom(o); }
    CMap& operator=(const CMap& o)
    {
        if (this != &o) {
            RemoveAll();
            m_nHashTableSize = o.m_nHashTableSize;
            CopyFrom(o);
        }
        return *this;
    }
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        UINT nHash;
        CAssoc* p = GetAssocAt(key, nHash);
        if (!p)
            return FALSE;
        rValue = p->value;
        return TRUE;
    }
    VALUE& operator[](ARG_KEY key)
    {
        UINT nHash;
        CAssoc* p = GetAssocAt(key, nHash);
        if (!p) {
            if (m_buckets.empty())
                m_buckets.assign(m_nHashTableSize, nullptr);
            p = new CAssoc{{}, m_buckets[nHash], HashKey<ARG_KEY>(key), KEY(key), VALUE()};
            m_buckets[nHash] = p;
            ++m_nCount;
        }
        return p->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key)
    {
        if (m_buckets.empty())
            return FALSE;
        const UINT nHash = HashKey<ARG_KEY>(key) % m_nHashTableSize;
        for (CAssoc** pp = &m_buckets[nHash]; *pp; pp = &(*pp)->pNext) {
            if ((*pp)->key == key) {
                CAssoc* p = *pp;
                *pp = p->pNext;
                delete p;
                --m_nCount;
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll()
    {
        for (CAssoc* head : m_buckets) {
            while (head) {
                CAssoc* next = head->pNext;
                delete head;
                head = next;
            }
        }
        m_buckets.clear();
        m_nCount = 0;
    }

    // nullptr when the map is empty.
    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
    {
        CAssoc* p;
        if (rNextPosition == BEFORE_START_POSITION)
            p = NextFromBucket(0);
        else if (rNextPosition)
            p = static_cast<CAssoc*>(rNextPosition);
        else
            kalvix::afx::detail::ThrowInvalidArg();
        if (!p)
            kalvix::afx::detail::ThrowInvalidArg();
        CAssoc* next = p->pNext;
        if (!next)
            next = NextFromBucket(p->nHashValue % m_nHashTableSize + 1);
        rNextPosition = next;
        rKey = p->key;
        rValue = p->value;
    }

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Sets the number of buckets; only while the map is empty.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE)
    {
        if (m_nCount != 0 || hashSize == 0)
            return;
        m_buckets.clear();
        m_nHashTableSize = hashSize;
        if (bAllocNow)
            m_buckets.assign(m_nHashTableSize, nullptr);
    }

protected:
    CAssoc* GetAssocAt(ARG_KEY key, UINT& nHashBucket) const
    {
        nHashBucket = HashKey<ARG_KEY>(key) % m_nHashTableSize;
        if (m_buckets.empty())
            return nullptr;
        for (CAssoc* p = m_buckets[nHashBucket]; p; p = p->pNext)
            if (p->key == key)
                return p;
        return nullptr;
    }
    CAssoc* NextFromBucket(UINT nBucket) const
    {
        for (UINT b = nBucket; b < m_buckets.size(); ++b)
            if (m_buckets[b])
                return m_buckets[b];
        return nullptr;
    }
    void CopyFrom(const CMap& o)
    {
        // Bucket by bucket, oldest first, so the copy iterates like the original.
        for (CAssoc* head : o.m_buckets) {
            std::vector<CAssoc*> chain;
            for (CAssoc* p = head; p; p = p->pNext)
                chain.push_back(p);
            for (auto it = chain.rbegin(); it != chain.rend(); ++it)
                (*this)[(*it)->key] = (*it)->value;
        }
    }

    std::vector<CAssoc*> m_buckets;
    INT_PTR m_nCount = 0;
    UINT m_nHashTableSize = 17;
};

class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*>
{
    DECLARE_DYNAMIC(CMapStringToPtr)
};

class CMapStringToOb : public CMap<CString, LPCTSTR, CObject*, CObject*>
{
    DECLARE_SERIAL(CMapStringToOb)
public:
    void Serialize(CArchive& ar) override;
};

class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR>
{
    DECLARE_SERIAL(CMapStringToString)
public:
    void Serialize(CArchive& ar) override;
};

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*>
{
    DECLARE_DYNAMIC(CMapWordToPtr)
};

class CMapPtrToPtr : public CMap<void*, void*, void*, void*>
{
    DECLARE_DYNAMIC(CMapPtrToPtr)
};

class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*>
{
    DECLARE_SERIAL(CMapWordToOb)
public:
    void Serialize(CArchive& ar) override;
};

template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS
{
public:
    BOOL Lookup(KEY key, VALUE& rValue) const
    {
        typename std::remove_reference_t<decltype(std::declval<BASE_CLASS&>()[key])> v{};
        if (!BASE_CLASS::Lookup(key, v))
            return FALSE;
        rValue = static_cast<VALUE>(v);
        return TRUE;
    }
    VALUE& operator[](KEY key) { return reinterpret_cast<VALUE&>(BASE_CLASS::operator[](key)); }
    void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
    BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }
    template <class K>
    void GetNextAssoc(POSITION& rPosition, K& rKey, VALUE& rValue) const
    {
        typename std::remove_reference_t<decltype(std::declval<BASE_CLASS&>()[rKey])> v{};
        BASE_CLASS::GetNextAssoc(rPosition, rKey, v);
        rValue = static_cast<VALUE>(v);
    }
};
