#pragma once
// CObject and run-time class information: class names, schema numbers,
// creation by stored class name, and the declaration macros.
//
// Registration rule (static libraries): IMPLEMENT_DYNCREATE/IMPLEMENT_SERIAL
// register the class from a static initialiser in the .cpp file that holds
// them. The linker only keeps that object file when something else in it is
// used, so put the IMPLEMENT_ macro in the .cpp file that defines the class's
// other members (constructor, Serialize, ...): any use of the class then keeps
// its registration. A class that is only ever created from a stored name and
// never named in code must be named once where it is linked, for example with
// AfxRegisterClass(RUNTIME_CLASS(CMyClass)) in its subsystem's start-up.
//
// Class-name aliases let a name found in an older document create the
// current class: IMPLEMENT_SERIAL_ALIAS(CCurrent, "COldName") next to
// IMPLEMENT_SERIAL, or CRuntimeClass::AddAlias at run time.

#include "platform/afx/types.h"

class CArchive;
class CObject;

// A schema number ORed with VERSIONABLE_SCHEMA accepts older stored schemas:
// the object's Serialize asks CArchive::GetObjectSchema which one it reads.
#define VERSIONABLE_SCHEMA (0x80000000u)

struct CRuntimeClass
{
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                   // 0xFFFF for classes that cannot be stored
    CObject* (*m_pfnCreateObject)();  // nullptr for classes without a factory
    CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const;  // nullptr when the class has no factory
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
    BOOL IsSerializable() const { return m_wSchema != 0xFFFF; }

    // Registered class for a stored name (aliases included), nullptr if none.
    static CRuntimeClass* FromName(const char* lpszClassName);
    static void AddAlias(const char* lpszOldName, CRuntimeClass* pClass);

    // The class part of an archive record: schema WORD, name length WORD, name.
    void Store(CArchive& ar) const;
    static CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);
};

// Adds a class to the by-name registry (done by the IMPLEMENT_ macros).
void AfxRegisterClass(CRuntimeClass* pClass);

struct AFX_CLASSINIT
{
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass) { AfxRegisterClass(pNewClass); }
};
struct AFX_CLASSALIAS
{
    AFX_CLASSALIAS(const char* lpszOldName, CRuntimeClass* pClass) { CRuntimeClass::AddAlias(lpszOldName, pClass); }
};

class CObject
{
public:
    virtual ~CObject() = default;

    virtual CRuntimeClass* GetRuntimeClass() const;
    static CRuntimeClass* GetThisClass();
    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    BOOL IsSerializable() const;
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const {}

    static CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                                                                    \
public:                                                                                                                \
    static CRuntimeClass class##class_name;                                                                            \
    static CRuntimeClass* GetThisClass();                                                                              \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                                  \
    DECLARE_DYNAMIC(class_name)                                                                                        \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name)                                                                                     \
    DECLARE_DYNCREATE(class_name)                                                                                      \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                                       \
    CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class_name), (wSchema), pfnNew,                 \
                                                   RUNTIME_CLASS(base_class_name)};                                    \
    CRuntimeClass* class_name::GetThisClass()                                                                          \
    {                                                                                                                  \
        return RUNTIME_CLASS(class_name);                                                                              \
    }                                                                                                                  \
    CRuntimeClass* class_name::GetRuntimeClass() const                                                                 \
    {                                                                                                                  \
        return RUNTIME_CLASS(class_name);                                                                              \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                                 \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                               \
    CObject* class_name::CreateObject()                                                                                \
    {                                                                                                                  \
        return new class_name;                                                                                         \
    }                                                                                                                  \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)                          \
    static const AFX_CLASSINIT _afx_init_##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                                         \
    CObject* class_name::CreateObject()                                                                                \
    {                                                                                                                  \
        return new class_name;                                                                                         \
    }                                                                                                                  \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)                         \
    static const AFX_CLASSINIT _afx_init_##class_name(RUNTIME_CLASS(class_name));                                      \
    CArchive& operator>>(CArchive& ar, class_name*& pOb)                                                               \
    {                                                                                                                  \
        pOb = static_cast<class_name*>(AfxReadObjectFromArchive(ar, RUNTIME_CLASS(class_name)));                       \
        return ar;                                                                                                     \
    }

// Makes a class name from older documents create class_name (in the same .cpp).
#define AFX_CONCAT_INNER(a, b) a##b
#define AFX_CONCAT(a, b) AFX_CONCAT_INNER(a, b)
#define IMPLEMENT_SERIAL_ALIAS(class_name, old_name)                                                                   \
    static const AFX_CLASSALIAS AFX_CONCAT(_afx_alias_, __LINE__)(old_name, RUNTIME_CLASS(class_name));

// CArchive::ReadObject without including archive.h here.
CObject* AfxReadObjectFromArchive(CArchive& ar, const CRuntimeClass* pClass);

// nullptr when pObject is not a class_name (or is nullptr).
#define DYNAMIC_DOWNCAST(class_name, object)                                                                           \
    (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object))))
// A checked cast: throws CInvalidArgException when the object is of another class.
#define STATIC_DOWNCAST(class_name, object)                                                                            \
    (static_cast<class_name*>(AfxStaticDownCast(RUNTIME_CLASS(class_name), (object))))

CObject* AfxDynamicDownCast(const CRuntimeClass* pClass, const CObject* pObject);
CObject* AfxStaticDownCast(const CRuntimeClass* pClass, const CObject* pObject);
