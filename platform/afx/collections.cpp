#include "platform/afx/collections.h"

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_SERIAL(CMapWordToOb, CObject, 0)

namespace kalvix::afx::detail {

void ThrowInvalidArg()
{
    AfxThrowInvalidArgException();
}
void ThrowNotSupported()
{
    AfxThrowNotSupportedException();
}

bool ArchiveIsStoring(const CArchive& ar)
{
    return ar.IsStoring() != FALSE;
}
void ArchiveWriteCount(CArchive& ar, DWORD_PTR n)
{
    ar.WriteCount(n);
}
DWORD_PTR ArchiveReadCount(CArchive& ar)
{
    return ar.ReadCount();
}
void ArchiveWriteString(CArchive& ar, const CString& s)
{
    ar << s;
}
void ArchiveReadString(CArchive& ar, CString& s)
{
    ar >> s;
}

void ArchiveWriteBytes(CArchive& ar, const void* p, std::size_t n)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(p);
    while (n > 0) {
        const UINT chunk = static_cast<UINT>(std::min<std::size_t>(n, 1u << 30));
        ar.Write(bytes, chunk);
        bytes += chunk;
        n -= chunk;
    }
}

void ArchiveReadBytes(CArchive& ar, void* p, std::size_t n)
{
    unsigned char* bytes = static_cast<unsigned char*>(p);
    while (n > 0) {
        const UINT chunk = static_cast<UINT>(std::min<std::size_t>(n, 1u << 30));
        if (ar.Read(bytes, chunk) != chunk)
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
        bytes += chunk;
        n -= chunk;
    }
}

void SerializeRaw(CArchive& ar, std::vector<unsigned char>& bytes, bool storing, std::size_t elementSize,
                  std::size_t count)
{
    if (storing) {
        ArchiveWriteBytes(ar, bytes.data(), bytes.size());
        return;
    }
    // Read in slices so a damaged count meets the end of the file before it
    // can ask for an enormous block.
    constexpr std::size_t kSlice = 1u << 20;
    bytes.clear();
    std::size_t remaining = count * elementSize;
    if (elementSize != 0 && remaining / elementSize != count)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    while (remaining > 0) {
        const std::size_t n = std::min(remaining, kSlice);
        const std::size_t at = bytes.size();
        bytes.resize(at + n);
        ArchiveReadBytes(ar, bytes.data() + at, n);
        remaining -= n;
    }
}

}  // namespace kalvix::afx::detail

namespace {

// Grows the array as objects arrive, so a damaged count cannot allocate
// more than the archive holds.
template <typename Array, typename Reader>
void LoadGrowing(Array& target, DWORD_PTR n, Reader read)
{
    Array loaded;
    for (DWORD_PTR i = 0; i < n; ++i)
        loaded.push_back(read());
    target.swap(loaded);
}

}  // namespace

void CObArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(m_data.size());
        for (CObject* p : m_data)
            ar << p;
    } else {
        const DWORD_PTR n = ar.ReadCount();
        LoadGrowing(m_data, n, [&ar] { return ar.ReadObject(nullptr); });
    }
}

void CObList::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
        for (CNode* p = m_pHead; p; p = p->pNext)
            ar << p->data;
    } else {
        DWORD_PTR n = ar.ReadCount();
        while (n--)
            AddTail(ar.ReadObject(nullptr));
    }
}

namespace {

void ReadMapValue(CArchive& ar, CObject*& value)
{
    value = ar.ReadObject(nullptr);
}
void ReadMapValue(CArchive& ar, CString& value)
{
    ar >> value;
}

// A stored map is its count, then each key and value in iteration order.
template <class KEY, class VALUE, class MAP>
void SerializeMap(MAP& map, CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(map.GetCount()));
        POSITION pos = map.GetStartPosition();
        while (pos) {
            KEY key;
            VALUE value;
            map.GetNextAssoc(pos, key, value);
            ar << key;
            ar << value;
        }
    } else {
        DWORD_PTR n = ar.ReadCount();
        while (n--) {
            KEY key;
            ar >> key;
            VALUE value;
            ReadMapValue(ar, value);
            map.SetAt(key, value);
        }
    }
}

}  // namespace

void CMapStringToOb::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    SerializeMap<CString, CObject*>(*this, ar);
}

void CMapStringToString::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    SerializeMap<CString, CString>(*this, ar);
}

void CMapWordToOb::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    SerializeMap<WORD, CObject*>(*this, ar);
}
