#include "platform/afx/object.h"

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};

namespace {

// Class names are looked up as they are read, without a string of their own.
struct ClassNameHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
};
using ClassMap = std::unordered_map<std::string, CRuntimeClass*, ClassNameHash, std::equal_to<>>;

struct Registry
{
    std::mutex mutex;
    ClassMap classes;
    ClassMap aliases;
};

// Built on first use, so registrations from any static initialiser find it.
Registry& TheRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

}  // namespace

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}
CRuntimeClass* CObject::GetThisClass()
{
    return RUNTIME_CLASS(CObject);
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->IsSerializable();
}

void CObject::Serialize(CArchive&) {}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass)
        if (p == pBaseClass)
            return TRUE;
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName)
{
    if (!lpszClassName)
        return nullptr;
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    const std::string_view name(lpszClassName);
    if (auto it = r.classes.find(name); it != r.classes.end())
        return it->second;
    if (auto it = r.aliases.find(name); it != r.aliases.end())
        return it->second;
    return nullptr;
}

void CRuntimeClass::AddAlias(const char* lpszOldName, CRuntimeClass* pClass)
{
    if (!lpszOldName || !pClass)
        return;
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.aliases[lpszOldName] = pClass;
}

void AfxRegisterClass(CRuntimeClass* pClass)
{
    if (!pClass || !pClass->m_lpszClassName)
        return;
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.classes[pClass->m_lpszClassName] = pClass;
}

void CRuntimeClass::Store(CArchive& ar) const
{
    const WORD nLen = static_cast<WORD>(std::strlen(m_lpszClassName));
    ar << static_cast<WORD>(m_wSchema) << nLen;
    ar.Write(m_lpszClassName, nLen);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    // Class names are short; a longer one means a damaged archive.
    char szClassName[64];
    WORD wSchema = 0;
    WORD nLen = 0;
    ar >> wSchema >> nLen;
    if (pwSchemaNum)
        *pwSchemaNum = wSchema;
    if (nLen >= sizeof szClassName)
        return nullptr;
    if (ar.Read(szClassName, nLen) != nLen)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    szClassName[nLen] = '\0';
    return FromName(szClassName);
}

CObject* AfxReadObjectFromArchive(CArchive& ar, const CRuntimeClass* pClass)
{
    return ar.ReadObject(pClass);
}

CObject* AfxDynamicDownCast(const CRuntimeClass* pClass, const CObject* pObject)
{
    if (pObject && pObject->IsKindOf(pClass))
        return const_cast<CObject*>(pObject);
    return nullptr;
}

CObject* AfxStaticDownCast(const CRuntimeClass* pClass, const CObject* pObject)
{
    if (pObject && !pObject->IsKindOf(pClass))
        AfxThrowInvalidArgException();
    return const_cast<CObject*>(pObject);
}
