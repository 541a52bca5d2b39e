#include "kalvix/storage/stored_class.h"

#include "kalvix/foundation/hack_mem_file.h"
#include "kalvix/storage/structured_storage.h"
#include "kalvix/storage/vek_store.h"
#include "platform/afx/exceptions.h"
#include "platform/storage/compound_tree.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

// Enough for a record's own class record and those of a long chain of bases.
constexpr DWORD kLeadingBytes = 64 * 1024;
constexpr WORD kNewClassTag = 0xFFFF;

WORD ReadWord(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

bool NamesClassOrBase(const CRuntimeClass* pClass, const char* className)
{
    for (const CRuntimeClass* c = pClass; c; c = c->m_pBaseClass)
        if (c->m_lpszClassName && std::strcmp(c->m_lpszClassName, className) == 0)
            return true;
    return false;
}

// The stream's leading bytes; false when it cannot be read.
bool ReadLeadingBytes(CStructuredStorage* pStorage, const char* streamPath, CHackMemFile& file)
{
    try {
        return pStorage->ReadStreamToFile(streamPath, &file, kLeadingBytes) != 0;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

// Whether a class record of the name stands anywhere in the stream's
// leading bytes: a kind that stores its base record first writes its own
// class record after the base's fields.
bool ContainsClassRecord(CStructuredStorage* pStorage, const char* streamPath, const char* className)
{
    CHackMemFile file;
    if (!ReadLeadingBytes(pStorage, streamPath, file))
        return false;
    const BYTE* data = file.GetBuffer();
    const ULONGLONG size = file.GetLength();
    const std::size_t length = std::strlen(className);
    if (!data || length == 0 || length > 0xFFFE)
        return false;
    for (ULONGLONG pos = 0; pos + 6 + length <= size; ++pos) {
        if (ReadWord(data + pos) == kNewClassTag && ReadWord(data + pos + 4) == length &&
            std::memcmp(data + pos + 6, className, length) == 0)
            return true;
    }
    return false;
}

} // namespace

bool HoldsClassRecord(CStructuredStorage* pStorage, const char* streamPath, const char* className)
{
    return pStorage && streamPath && className && ContainsClassRecord(pStorage, streamPath, className);
}

std::vector<CString> ReadLeadingClassNames(CStructuredStorage* pStorage, const char* streamPath)
{
    std::vector<CString> names;
    if (!pStorage || !streamPath)
        return names;
    CHackMemFile file;
    if (!ReadLeadingBytes(pStorage, streamPath, file))
        return names;
    const BYTE* data = file.GetBuffer();
    const ULONGLONG size = file.GetLength();
    ULONGLONG pos = 0;
    while (data && pos + 6 <= size && ReadWord(data + pos) == kNewClassTag) {
        const WORD length = ReadWord(data + pos + 4);
        if (length == 0 || pos + 6 + length > size)
            break;
        names.emplace_back(CString(reinterpret_cast<const char*>(data + pos + 6), length));
        pos += 6 + length;
    }
    return names;
}

// The record's kind is read from its class records (the leading ones, then
// any class record of the name within the leading bytes), not by finding
// the name's bytes anywhere in the stream: a file whose only mention of a
// class is inside a text field or a nested record of another kind (a run
// whose note names "CRecipe", say) is not taken for a document of that
// kind, and a large stream is not read whole to answer.
int IsStoredClass(CVekStore* pStore, const char* className, const char* rootPath)
{
    if (!pStore || !className || !rootPath || !pStore->IsOpen())
        return 0;
    if (pStore->GetVersion() >= CVekStore::kMinimumVersion) {
        CString streamPath;
        streamPath.Format("%s\\ClassData", rootPath);
        const std::vector<CString> names = ReadLeadingClassNames(pStore->GetRootStorage(), streamPath);
        if (names.empty())
            return 0;
        for (const CString& name : names)
            if (std::strcmp(name, className) == 0)
                return 1;
        // Aliases map an older stored name to the current class.
        const CRuntimeClass* own = CRuntimeClass::FromName(names.front());
        if (!own)
            return ContainsClassRecord(pStore->GetRootStorage(), streamPath, className) ? 1 : 0;
        if (NamesClassOrBase(own, className))
            return 1;
        const CRuntimeClass* wanted = CRuntimeClass::FromName(className);
        if (wanted && own->IsDerivedFrom(wanted))
            return 1;
        return ContainsClassRecord(pStore->GetRootStorage(), streamPath, className) ? 1 : 0;
    }
    CRuntimeClass found{};
    if (!pStore->ReadClassInfo(&found, nullptr, rootPath) || !found.m_lpszClassName)
        return 0;
    return std::strncmp(found.m_lpszClassName, className, std::strlen(className)) == 0 ? 1 : 0;
}

bool IsDamagedDocumentFile(const char* path)
{
    if (path == nullptr)
        return false;
    std::uint8_t head[8] = {};
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(head), sizeof head) || !StgHasSignature(head, sizeof head))
        return false;
    file.close();
    try {
        CVekStore store;
        return !store.Open(FALSE, path);
    } catch (CException* e) {
        e->Delete();
        return true;
    }
}
